// The length, dice and clear bindings against the live track parameters and the pattern
// store's objects.

#include "ControlsTestSupport.h"

#include "controls/ClearTrackAttachment.h"
#include "controls/LengthButtonAttachment.h"
#include "controls/RandomizerAttachment.h"

#include "engine/ParameterSet.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tavro::ControlsTesting;

namespace
{
    class TrackBindingTest : public ::testing::Test
    {
    protected:
        // Gives each of the four buttons a 20 by 20 area.
        TrackBindingTest()
        {
            for (auto* b : { &plus, &minus, &dice, &clear })
                b->setSize (20, 20);
        }

        /** The stored object of `pattern`, lane index `t` for step value `k` of step `s`. */
        juce::RangedAudioParameter& stepObject (int pattern, int t, int s, int k) { return processor->patternStore.stepValue (pattern, t, s, k); }

        // The pattern store's own mask object for a pattern and lane index. It is separate from
        // the live track mask.
        juce::RangedAudioParameter& storedMask (int pattern, int t) { return processor->patternStore.mask (pattern, t); }

        std::unique_ptr<VEXDrumAudioProcessor> processor = makeProcessor();
        juce::TextButton plus { "+" }, minus { "-" }, dice { "dice" }, clear { "clear" };
    };
}

TEST_F (TrackBindingTest, LengthButtonsStepByOneWithinOneToSixteen)
{
    struct Case
    {
        float start;
        bool increment;
        float expected;
        int gestures;
    };

    // The cases are: at 16, plus stays at 16; at 8, plus gives 9; at 1, minus stays at 1; at 8,
    // minus gives 7. Only a real change counts a gesture.
    const Case cases[] = {
        { 16.0f, true, 16.0f, 0 },
        { 8.0f, true, 9.0f, 1 },
        { 1.0f, false, 1.0f, 0 },
        { 8.0f, false, 7.0f, 1 },
    };

    auto& length = trackParameter (*processor, 2, " LENGTH");
    VEX::LengthButtonAttachment binding (length, plus, minus, nullptr);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.start) + (c.increment ? " +" : " -"));
        setPlain (length, c.start);
        GestureCounter gestures (length);

        float seenByOnClick = -1.0f;
        auto& button = c.increment ? plus : minus;
        // onClick records the value it sees. That equals the expected value only if the binding
        // has already written the parameter.
        button.onClick = [&] { seenByOnClick = plainOf (length); };

        click (button);

        EXPECT_EQ (plainOf (length), c.expected);
        EXPECT_EQ (gestures.begins, c.gestures);
        EXPECT_EQ (seenByOnClick, c.expected);  // the binding runs before the button's onClick
    }
}

TEST_F (TrackBindingTest, TriggerViewDiceWritesOneDrawToTheLiveAndTheStoredMask)
{
    auto& live = trackParameter (*processor, 2, " MASK");
    // The live mask of track 2 is paired with lane index 1 of pattern 4's stored masks, just as
    // the clear test pairs track 1 with index 0.
    auto& stored = storedMask (4, 1);
    VEX::RandomizerAttachment binding (live, stored, dice, "TRACK 2 RANDOM", nullptr);

    EXPECT_EQ (dice.getComponentID(), "TRACK 2 RANDOM");

    for (unsigned seed : { 1u, 42u, 20240601u })
    {
        SCOPED_TRACE (seed);
        // The first seeding computes the one expected draw, rand() % 65535, which lies in 0 to
        // 65534. The second seeding makes the click replay that same draw.
        std::srand (seed);
        const auto expected = (float) (std::rand() % 65535);

        std::srand (seed);
        GestureCounter liveGestures (live), storedGestures (stored);
        click (dice);

        EXPECT_EQ (plainOf (live), expected);
        // Both masks get the same single draw, each in its own gesture.
        EXPECT_EQ (plainOf (stored), expected);
        EXPECT_EQ (liveGestures.begins, 1);
        EXPECT_EQ (storedGestures.begins, 1);
        // The dice button does not stay lit after the click.
        EXPECT_FALSE (dice.getToggleState());
    }
}

TEST_F (TrackBindingTest, ValueViewDiceGivesEveryStepItsOwnSixteenthDraw)
{
    constexpr int pattern = 2, lane = 3, k = ParameterSet::feedback;
    std::vector<std::unique_ptr<VEX::RandomizerAttachment>> bindings;
    std::vector<std::unique_ptr<GestureCounter>> gestures;

    for (int s = 0; s < numSteps; ++s)
    {
        // Zeroing every step first means that, when the loop below starts from 0, a first draw
        // that quantises to 0 correctly counts as no change.
        stepObject (pattern, lane, s, k).setValue (0.0f);
        // All sixteen bindings listen to the same dice button, so one click fires every one of
        // them.
        bindings.push_back (std::make_unique<VEX::RandomizerAttachment> (stepObject (pattern, lane, s, k), dice, "TRACK 4 RANDOM MOD", nullptr));
        gestures.push_back (std::make_unique<GestureCounter> (stepObject (pattern, lane, s, k)));
    }

    // Each binding takes a run of 16 draws; the last one stays, quantised to 0.01 by the
    // store object, and a draw that quantises to the value already there sends nothing.
    // Which binding takes which run is the button's listener order, so compare as sets of
    // (value, gestures).
    auto& anyStep = stepObject (pattern, lane, 0, k);
    std::srand (77);
    std::vector<std::pair<float, int>> expected;
    for (int s = 0; s < numSteps; ++s)
    {
        float value = 0.0f;
        int sent = 0;
        for (int i = 0; i < 16; ++i)
        {
            // convertTo0to1 on the store object gives the quantised normalised value that the
            // object itself would keep for this draw.
            const auto x = anyStep.convertTo0to1 ((float) ((double) std::rand() / 2147483648.0));
            // A draw equal to the value already kept sends nothing, so only real changes are
            // counted.
            sent += x != value ? 1 : 0;
            value = x;
        }
        expected.emplace_back (value, sent);
    }

    // A different step value of the same step is recorded, to show that the dice touches only the
    // feedback values.
    const float untouched = stepObject (pattern, lane, 0, ParameterSet::level).getValue();
    std::srand (77);
    click (dice);

    std::vector<std::pair<float, int>> actual;
    for (int s = 0; s < numSteps; ++s)
    {
        const float v = stepObject (pattern, lane, s, k).getValue();
        EXPECT_GE (v, 0.0f);
        EXPECT_LE (v, 1.0f);
        actual.emplace_back (v, gestures[(size_t) s]->begins);
    }

    // Sorting both lists removes the unknown listener order before the comparison.
    std::sort (expected.begin(), expected.end());
    std::sort (actual.begin(), actual.end());
    EXPECT_EQ (actual, expected);
    EXPECT_EQ (stepObject (pattern, lane, 0, ParameterSet::level).getValue(), untouched) << "other step values untouched";
}

TEST_F (TrackBindingTest, TriggerViewClearZeroesBothMasksAndFlipsTheButton)
{
    auto& live = trackParameter (*processor, 1, " MASK");
    auto& stored = storedMask (0, 0);
    setPlain (live, 1234.0f);
    // Setting the stored mask to 99 through the host path ensures the clear has something to
    // change in both objects.
    stored.setValueNotifyingHost (stored.convertTo0to1 (99.0f));

    VEX::ClearTrackAttachment binding (live, stored, clear, "TRACK 1 CLEAR", nullptr);
    EXPECT_EQ (clear.getComponentID(), "TRACK 1 CLEAR");

    click (clear);
    EXPECT_EQ (plainOf (live), 0.0f);
    EXPECT_EQ (plainOf (stored), 0.0f);
    // The first clear zeroes both masks and leaves the button lit.
    EXPECT_TRUE (clear.getToggleState());

    GestureCounter gestures (live);
    // Both masks are already 0, so this second click sends nothing. It still flips the button back
    // off.
    click (clear);
    EXPECT_EQ (gestures.begins, 0) << "already clear: nothing to send";
    EXPECT_FALSE (clear.getToggleState());
}

TEST_F (TrackBindingTest, ValueViewClearZeroesItsStepAndLeavesTheButtonState)
{
    auto& step = stepObject (1, 5, 7, ParameterSet::pan);
    step.setValueNotifyingHost (0.5f);

    // The single-parameter form binds one step value, the pan of step 7 at lane index 5 of pattern
    // 1.
    VEX::ClearTrackAttachment binding (step, clear, "TRACK 6 CLEAR MOD", nullptr);
    GestureCounter gestures (step);
    click (clear);

    EXPECT_EQ (step.getValue(), 0.0f);
    EXPECT_EQ (gestures.begins, 1);
    // This form writes 0 in one gesture and leaves the button unlit.
    EXPECT_FALSE (clear.getToggleState());
}
