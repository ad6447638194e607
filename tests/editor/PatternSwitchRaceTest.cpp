// Closing the window and the menus' stores of the live tracks, on the message thread, against
// the audio thread's pattern switch. The switch marks its new pattern active before that
// pattern's speeds and lengths are live. A listener on a live mask holds the audio thread
// just there while the window acts, so every round lands in that gap: an action that read
// the new pattern and wrote the live values of the pattern being left into it would change
// what is stored, which nothing here edits.

#include "MenuTestSupport.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

using namespace tavro::MenuTesting;

namespace
{
    constexpr int patternA = 0;
    constexpr int patternB = 1;
    constexpr int rounds = 6;

    /** Calls a function on every value change of one parameter, on the thread that makes it. */
    class ValueWatch : private juce::AudioProcessorParameter::Listener
    {
    public:
        ValueWatch (juce::AudioProcessorParameter& p, std::function<void()> f) : parameter (p), onChange (std::move (f))
        {
            parameter.addListener (this);
        }

        ~ValueWatch() override { parameter.removeListener (this); }

    private:
        void parameterValueChanged (int, float) override { onChange(); }
        void parameterGestureChanged (int, bool) override {}

        juce::AudioProcessorParameter& parameter;
        std::function<void()> onChange;
    };

    /** Holds the audio thread inside one pattern switch until the window's action has begun
        and has stored into the pattern store, or, where the action waits for the switch to
        end, for a short grace. Either way the outcome is judged on the store afterwards. */
    class SwitchGate
    {
    public:
        void arm()
        {
            const std::lock_guard<std::mutex> lock (mutex);
            armed = true;
            held = acting = stored = false;
        }

        /** Audio thread, inside the switch. */
        void holdSwitch()
        {
            if (juce::MessageManager::existsAndIsCurrentThread())
                return;

            std::unique_lock<std::mutex> lock (mutex);
            if (! armed)
                return;

            armed = false;
            held = true;
            changed.notify_all();
            changed.wait_for (lock, std::chrono::seconds (5), [this] { return acting; });
            changed.wait_for (lock, std::chrono::milliseconds (20), [this] { return stored; });
        }

        /** Message thread: true once the audio thread is held in the switch. */
        bool waitUntilHeld()
        {
            std::unique_lock<std::mutex> lock (mutex);
            return changed.wait_for (lock, std::chrono::seconds (5), [this] { return held; });
        }

        /** Message thread, right before the action. */
        void beginAction()
        {
            const std::lock_guard<std::mutex> lock (mutex);
            acting = true;
            changed.notify_all();
        }

        /** A stored speed of pattern A or B changed on the message thread. */
        void storeChanged()
        {
            if (! juce::MessageManager::existsAndIsCurrentThread())
                return;

            const std::lock_guard<std::mutex> lock (mutex);
            stored = acting;
            changed.notify_all();
        }

    private:
        std::mutex mutex;
        std::condition_variable changed;
        bool armed = false, held = false, acting = false, stored = false;
    };

    /** Everything stored of the tracks `firstTracks` of patterns A and B. */
    std::vector<float> storedTracks (MenuRig& rig, int firstTracks)
    {
        std::vector<float> values;
        for (const int pattern : { patternA, patternB })
            for (int t = 0; t < firstTracks; ++t)
            {
                const auto track = rig.trackValues (pattern, t);
                values.insert (values.end(), track.begin(), track.end());
            }
        return values;
    }

    int countChanged (const std::vector<float>& before, const std::vector<float>& after)
    {
        int changed = 0;
        for (size_t i = 0; i < before.size(); ++i)
            changed += after[i] != before[i] ? 1 : 0;
        return changed;
    }

    struct Action
    {
        const char* name;
        int tracksKept;  // the tracks the action must leave as they are stored
        std::function<void (MenuRig&, int enteredPattern)> run;
    };
} // namespace

TEST (PatternSwitchRace, NoCloseOrMenuStoreWritesThePatternBeingLeftIntoTheOneEntered)
{
    const Action actions[] = {
        { "closing the window", numLanes, [] (MenuRig& rig, int) { rig.editor.reset(); } },
        { "Copy of the playing pattern", numLanes,
          [] (MenuRig& rig, int entered) { choose (rig.menu (Kind::pattern, entered), "Copy"); } },
        { "Copy of a track", numLanes, [] (MenuRig& rig, int) { choose (rig.menu (Kind::track, 0), "Copy"); } },
        { "Clear of a track", numLanes - 1, [] (MenuRig& rig, int) { choose (rig.menu (Kind::track, numLanes - 1), "Clear"); } },
    };

    for (const auto& action : actions)
    {
        SCOPED_TRACE (action.name);
        MenuRig rig;
        auto& p = rig.p();
        p.prepareToPlay (48000.0, 16);

        // Patterns A and B differ in every mask, speed and length; the engine plays A.
        rig.fillPattern (patternA, 0.1f);
        rig.fillPattern (patternB, 0.6f);
        for (int t = 0; t < numLanes; ++t)
        {
            rig.store().speed (patternB, t).setValue (rig.store().speed (patternB, t).convertTo0to1 (8.0f + (float) (t % 3)));
            rig.store().length (patternB, t).setValue (rig.store().length (patternB, t).convertTo0to1 (16.0f - (float) t));
        }
        setPlain (hostParameter (p, "PATTERN"), (float) patternA);
        processOneBlock (p, 16);
        ASSERT_EQ (p.activePattern.load(), patternA);

        const auto before = storedTracks (rig, action.tracksKept);

        SwitchGate gate;
        const ValueWatch holdInSwitch (rig.live (0, " MASK"), [&gate] { gate.holdSwitch(); });
        const ValueWatch storeA (rig.store().speed (patternA, 0), [&gate] { gate.storeChanged(); });
        const ValueWatch storeB (rig.store().speed (patternB, 0), [&gate] { gate.storeChanged(); });

        for (int round = 0; round < rounds; ++round)
        {
            const int entered = round % 2 == 0 ? patternB : patternA;

            if (rig.editor == nullptr)
                rig.editor = std::make_unique<VEXDrumAudioProcessorEditor> (p);

            setPlain (hostParameter (p, "PATTERN"), (float) entered);
            gate.arm();

            std::thread audio ([&p] { processOneBlock (p, 16); });
            const bool held = gate.waitUntilHeld();
            gate.beginAction();
            action.run (rig, entered);
            audio.join();

            EXPECT_TRUE (held) << "round " << round << ": the audio block switched no pattern";
            const int changed = countChanged (before, storedTracks (rig, action.tracksKept));
            EXPECT_EQ (changed, 0) << "stored values rewritten in round " << round << ", entering pattern " << entered;

            if (! held || changed != 0)
                break;
        }
    }
}
