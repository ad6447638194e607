// Paste and Clear of the voice, track and pattern menus: on the active and on another
// pattern, between voice lanes, the live track edits a track paste or clear keeps, and a
// step clicked after a paste or clear of the playing pattern before any audio block.

#include "MenuTestSupport.h"
#include "engine/VoiceSettings.h"

using namespace tavro::MenuTesting;

TEST (EditorMenus, PatternPasteAndClearOnTheActiveAndOnAnotherPattern)
{
    struct Case
    {
        const char* item;
        int target;
    };

    for (const auto& c : { Case { "Paste", activePattern }, Case { "Paste", 9 }, Case { "Clear", activePattern }, Case { "Clear", 9 } })
    {
        SCOPED_TRACE (c.item + juce::String (" on pattern ") + juce::String (c.target));
        MenuRig rig;
        auto& p = rig.p();
        const bool onActive = c.target == activePattern;

        rig.fillPattern (5, 0.2f);
        choose (rig.menu (Kind::pattern, 5), "Copy");
        const auto source = rig.patternValues (5);

        rig.fillPattern (c.target, 0.7f);
        auto expected = rig.wholeStore();
        rig.setLiveTrack (1, 0x0f0f, 4, 13);  // an unsaved live edit
        const auto liveBefore = rig.liveTrack (1);

        choose (rig.menu (Kind::pattern, c.target), c.item);

        // The target holds the copy, or a cleared pattern that keeps its Time and Skip.
        if (juce::String (c.item) == "Paste")
            expected[(size_t) c.target] = source;
        else
            for (int t = 0; t < numLanes; ++t)
            {
                auto& values = expected[(size_t) c.target];
                const size_t base = (size_t) t * (3 + numSteps * 13);
                values[base] = 0.0f;
                values[base + 1] = rig.store().speed (0, 0).convertTo0to1 (7.0f);
                values[base + 2] = rig.store().length (0, 0).convertTo0to1 (8.0f);
                for (size_t k = 0; k < (size_t) numSteps; ++k)
                    for (size_t i = 0; i < 11; ++i)
                        values[base + 3 + k * 13 + i] = 0.0f;
            }

        EXPECT_EQ (rig.wholeStore(), expected);

        // The changed pattern is live at once, before any audio block, and the block keeps it.
        const auto expectLiveTracks = [&] (const char* when)
        {
            EXPECT_EQ (p.activePattern.load(), activePattern) << when;

            if (onActive)
            {
                for (int t = 0; t < numLanes; ++t)
                    EXPECT_EQ (rig.liveTrack (t), rig.storedTrack (c.target, t)) << "track " << t << " reloaded " << when;
            }
            else
            {
                EXPECT_EQ (rig.liveTrack (1), liveBefore) << when;
            }
        };

        expectLiveTracks ("at once");

        rig.settle();  // the posted click on the pattern button
        processOneBlock (p);
        EXPECT_EQ ((int) p.patternValue->load(), activePattern);
        EXPECT_TRUE (rig.editor->patternButtons[activePattern].getToggleState());
        expectLiveTracks ("after the next block");
    }
}

TEST (EditorMenus, VoicePasteAndClearSetTheElevenSettingsAndLeaveMuteAndSoloAlone)
{
    for (const char* item : { "Paste", "Clear" })
    {
        SCOPED_TRACE (item);
        MenuRig rig;
        auto& p = rig.p();
        const auto voice = [&] (int lane, const char* suffix) -> juce::RangedAudioParameter&
        { return hostParameter (p, tavro::ParameterIds::voice (lane, suffix)); };

        for (int i = 0; i < 11; ++i)
            voice (2, tavro::voiceSettings[i].parameter.idSuffix).setValueNotifyingHost (0.05f + 0.09f * (float) i);
        setPlain (voice (5, " TOGGLE"), 0.0f);
        setPlain (voice (5, " SOLO"), 1.0f);

        choose (rig.menu (Kind::voice, 1), "Copy");
        choose (rig.menu (Kind::voice, 4), item);

        for (const auto& setting : tavro::voiceSettings)
        {
            const auto* suffix = setting.parameter.idSuffix;
            auto& target = voice (5, suffix);
            const float expected = juce::String (item) == "Paste" ? voice (2, suffix).getValue() : target.getDefaultValue();
            EXPECT_FLOAT_EQ (target.getValue(), expected) << suffix;
        }
        EXPECT_EQ (plainOf (voice (5, " TOGGLE")), 0.0f);
        EXPECT_EQ (plainOf (voice (5, " SOLO")), 1.0f);
        EXPECT_EQ (p.activePattern.load(), activePattern);
    }
}

TEST (EditorMenus, TrackPasteAndClearKeepTheOtherTracksLiveEdits)
{
    constexpr int target = 3;

    for (const char* item : { "Paste", "Clear" })
    {
        SCOPED_TRACE (item);
        MenuRig rig;
        auto& p = rig.p();

        rig.setLiveTrack (0, 0x00ff, 4, 12);
        choose (rig.menu (Kind::track, 0), "Copy");
        const auto copied = rig.trackValues (activePattern, 0);
        const auto otherPatterns = rig.wholeStore();

        // Unsaved live edits on every track.
        for (int t = 0; t < numLanes; ++t)
            rig.setLiveTrack (t, 0x1000 + t, 1 + t, 9 + t);

        choose (rig.menu (Kind::track, target), item);
        EXPECT_EQ (p.activePattern.load(), activePattern);

        const bool paste = juce::String (item) == "Paste";
        for (int t = 0; t < numLanes; ++t)
        {
            const std::array<float, 3> edited { (float) (0x1000 + t), (float) (1 + t), (float) (9 + t) };
            const std::array<float, 3> changed = paste ? std::array<float, 3> { (float) 0x00ff, 4.0f, 12.0f }
                                                       : std::array<float, 3> { 0.0f, 7.0f, 8.0f };
            EXPECT_EQ (rig.storedTrack (activePattern, t), t == target ? changed : edited) << "track " << t;
        }
        if (paste)
        {
            EXPECT_EQ (rig.trackValues (activePattern, target), copied);
        }

        for (int q = 0; q < 16; ++q)
        {
            if (q != activePattern)
            {
                EXPECT_EQ (rig.patternValues (q), otherPatterns[(size_t) q]) << "pattern " << q;
            }
        }

        // The live tracks are reloaded from the store at once, and the next block keeps them:
        // no edit is lost.
        for (int t = 0; t < numLanes; ++t)
            EXPECT_EQ (rig.liveTrack (t), rig.storedTrack (activePattern, t)) << "track " << t << " at once";

        rig.settle();
        processOneBlock (p);
        for (int t = 0; t < numLanes; ++t)
            EXPECT_EQ (rig.liveTrack (t), rig.storedTrack (activePattern, t)) << "track " << t << " after the next block";
    }
}

TEST (EditorMenus, AStepClickRightAfterAPasteOrClearOfThePlayingPatternIsKept)
{
    // Track 4 is the one the track items change; its step 7 is clicked.
    constexpr int track = 3;
    constexpr int step = 6;

    struct Case
    {
        Kind kind;
        int index;
        const char* item;
    };

    const Case cases[] = { { Kind::pattern, activePattern, "Paste" }, { Kind::pattern, activePattern, "Clear" },
                           { Kind::track, track, "Paste" }, { Kind::track, track, "Clear" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.item) + (c.kind == Kind::pattern ? " of the playing pattern" : " of a track"));
        MenuRig rig;
        auto& p = rig.p();

        rig.fillPattern (5, 0.2f);
        choose (rig.menu (Kind::pattern, 5), "Copy");
        rig.setLiveTrack (0, 0x00ff, 4, 12);
        choose (rig.menu (Kind::track, 0), "Copy");
        rig.setLiveTrack (track, 0x0f00, 3, 11);

        // No audio block comes between the menu item and the click: a suspended plug-in, or
        // a Standalone without an audio device.
        choose (rig.menu (c.kind, c.index), c.item);
        const int changedMask = (int) rig.storedTrack (activePattern, track)[0];
        click (rig.editor->stepButtons[track * numSteps + step]);
        const float expected = (float) (changedMask ^ (1 << step));
        EXPECT_EQ (plainOf (rig.live (track, " MASK")), expected) << "the click flips a step of the changed pattern";

        juce::MemoryBlock saved;
        p.getStateInformation (saved);
        auto reloaded = makeProcessor();
        reloaded->setStateInformation (saved.getData(), (int) saved.getSize());
        EXPECT_EQ (plainOf (trackParameter (*reloaded, track + 1, " MASK")), expected) << "after a save and reload";

        rig.settle();  // the posted click on the pattern button
        processOneBlock (p);
        EXPECT_EQ (plainOf (rig.live (track, " MASK")), expected) << "after the next audio block";
    }
}
