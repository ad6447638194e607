// The copy, paste and clear menus of the voice, track and pattern buttons: what each copy
// puts into its clipboard and how it changes the menus, the pastes and clears on the active
// and on other patterns, the live track edits a track paste or clear keeps, and actions
// that arrive after the window has closed.

#include "EditorTestSupport.h"

#include "engine/ParameterIds.h"

#include <array>
#include <cmath>

using namespace EditorTesting;

namespace
{
    // The three menu families the tests drive; firstOf and countOf place them in describeAll's
    // order, voice menus first, then track menus, then the 16 pattern menus.
    enum class Kind
    {
        voice,
        track,
        pattern
    };

    constexpr int activePattern = 2;  // "C"

    /** A window whose engine plays pattern "C". */
    struct MenuRig : Rig
    {
        // Settles first so that nothing already queued runs after the switch. The audio block is
        // what moves the engine onto the pattern named by "PATTERN", and the timer call lets the
        // editor catch up before any menu is used.
        MenuRig()
        {
            settle();
            setPlain (hostParameter (*processor, "PATTERN"), (float) activePattern);
            processOneBlock (*processor);
            editor->timerCallback();
        }

        VEXDrumAudioProcessor& p() { return *processor; }
        // Builds a fresh view on the processor at each call, so callers can hold the result only
        // as long as the processor lives.
        tavro::StoreAccess store() { return tavro::StoreAccess (*processor); }

        juce::PopupMenu& menu (Kind kind, int index)
        {
            // The pattern case leaves the switch and falls through to the return below, so every
            // Kind value yields a menu. A track's menu lives on its drag-out button.
            switch (kind)
            {
                case Kind::voice: return editor->voiceButtons[index].popupMenu;
                case Kind::track: return editor->trackDragButtons[index].popupMenu;
                case Kind::pattern: break;
            }
            return editor->patternButtons[index].popupMenu;
        }

        // Track numbers here start at 0, while trackParameter counts from 1, hence the + 1.
        juce::RangedAudioParameter& live (int track, const char* suffix) { return trackParameter (*processor, track + 1, suffix); }

        /** The live mask, speed and length of a track as plain values. */
        std::array<float, 3> liveTrack (int track)
        {
            // Same order as storedTrack (mask, speed, length), so a live and a stored track
            // compare element by element.
            return { plainOf (live (track, " MASK")), plainOf (live (track, " SPEED")), plainOf (live (track, " LENGTH")) };
        }

        // Writes only the live parameters. The store keeps its values until some action copies the
        // live ones into it.
        void setLiveTrack (int track, int mask, int speed, int length)
        {
            setPlain (live (track, " MASK"), (float) mask);
            setPlain (live (track, " SPEED"), (float) speed);
            setPlain (live (track, " LENGTH"), (float) length);
        }

        /** The stored mask, speed and length of a track as plain values. */
        std::array<float, 3> storedTrack (int pattern, int track)
        {
            auto s = store();
            return { plainOf (s.mask (pattern, track)), plainOf (s.speed (pattern, track)), plainOf (s.length (pattern, track)) };
        }

        /** Every store value of one track of one pattern, normalised. */
        std::vector<float> trackValues (int pattern, int track)
        {
            auto s = store();
            // Layout per track: mask, speed and length, then for each step its step values
            // followed by Time and Skip. The clear test's offsets assume 13 values per step.
            std::vector<float> v { s.mask (pattern, track).getValue(), s.speed (pattern, track).getValue(),
                                   s.length (pattern, track).getValue() };
            for (int k = 0; k < numSteps; ++k)
            {
                for (int i = 0; i < ParameterSet::numStepValues; ++i)
                    v.push_back (s.stepValue (pattern, track, k, i).getValue());
                v.push_back (s.time (pattern, track, k).getValue());
                v.push_back (s.skip (pattern, track, k).getValue());
            }
            return v;
        }

        std::vector<float> patternValues (int pattern)
        {
            std::vector<float> v;
            for (int t = 0; t < numLanes; ++t)
            {
                const auto track = trackValues (pattern, t);
                v.insert (v.end(), track.begin(), track.end());
            }
            return v;
        }

        std::vector<std::vector<float>> wholeStore()
        {
            std::vector<std::vector<float>> all;
            // One entry per pattern, indexed by pattern number, so a test can replace one
            // pattern's expected values and compare the whole store at once.
            for (int q = 0; q < 16; ++q)
                all.push_back (patternValues (q));
            return all;
        }

        /** Gives a track of a pattern its own values: every step value differs from the next. */
        void fillTrack (int pattern, int track, float seed)
        {
            auto s = store();
            // Mask, speed and length are set through plain values. Speed is 2 + track and length
            // is 3 + track, so tracks differ even with equal seeds.
            s.mask (pattern, track).setValue (s.mask (pattern, track).convertTo0to1 ((float) (1000 + (int) (seed * 100))));
            s.speed (pattern, track).setValue (s.speed (pattern, track).convertTo0to1 (2.0f + (float) track));
            s.length (pattern, track).setValue (s.length (pattern, track).convertTo0to1 (3.0f + (float) track));
            for (int k = 0; k < numSteps; ++k)
            {
                for (int i = 0; i < ParameterSet::numStepValues; ++i)
                    s.stepValue (pattern, track, k, i).setValue (std::fmod (seed + 0.01f * (float) (k * 11 + i), 1.0f));
                // Time and Skip are offset by 0.3 and 0.6 from the step values, so they differ
                // from the step values taken at the same step.
                s.time (pattern, track, k).setValue (std::fmod (seed + 0.3f + 0.01f * (float) k, 1.0f));
                s.skip (pattern, track, k).setValue (std::fmod (seed + 0.6f + 0.01f * (float) k, 1.0f));
            }
        }

        void fillPattern (int pattern, float seed)
        {
            // Each track's seed is 0.05 higher than the previous track's, so no two tracks of a
            // pattern hold the same step values.
            for (int t = 0; t < numLanes; ++t)
                fillTrack (pattern, t, seed + 0.05f * (float) t);
        }
    };

    /** Each item's text, enabled and ticked state, as "Copy+v Paste- Clear+". */
    juce::String describe (const juce::PopupMenu& menu)
    {
        juce::StringArray items;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            // "+" marks an enabled item and "-" a disabled one. "v" follows only when the item is
            // ticked. Items are joined by spaces.
            items.add (item.text + (item.isEnabled ? "+" : "-") + (item.isTicked ? "v" : ""));
        }
        return items.joinIntoString (" ");
    }

    juce::StringArray describeAll (MenuRig& rig)
    {
        // The menus of each family are listed in index order; firstOf gives where each family
        // starts in this list.
        juce::StringArray all;
        for (int i = 0; i < numLanes; ++i)
            all.add (describe (rig.menu (Kind::voice, i)));
        for (int i = 0; i < numLanes; ++i)
            all.add (describe (rig.menu (Kind::track, i)));
        for (int i = 0; i < 16; ++i)
            all.add (describe (rig.menu (Kind::pattern, i)));
        return all;
    }

    int firstOf (Kind kind)
    {
        // Voice menus start at 0, track menus at numLanes, and pattern menus at 2 × numLanes.
        return kind == Kind::voice ? 0 : kind == Kind::track ? numLanes : 2 * numLanes;
    }

    int countOf (Kind kind)
    {
        return kind == Kind::pattern ? 16 : numLanes;
    }

    /** The normalised value of a clipboard property, as the engine's paste reads it. */
    float clipValue (const juce::ValueTree& node, const juce::Identifier& name)
    {
        // The property is read through double because that is how a stored number comes back. A
        // missing property reads as -1, which no normalised value equals, so a comparison fails
        // instead of passing on a default.
        return (float) (double) node.getProperty (name, -1.0);
    }
} // namespace

TEST (EditorMenus, ACopyOffersPasteOnEveryMenuOfItsKindAndTicksOnlyItsSource)
{
    struct Case
    {
        Kind kind;
        int source;
    };

    for (const auto& c : { Case { Kind::voice, 1 }, Case { Kind::track, 3 }, Case { Kind::pattern, 2 } })
    {
        MenuRig rig;
        const auto before = describeAll (rig);

        choose (rig.menu (c.kind, c.source), "Copy");

        const auto after = describeAll (rig);
        for (int i = 0; i < after.size(); ++i)
        {
            // Position of this menu within the copied kind. A negative value or one past countOf
            // means the menu belongs to another family, which the copy must leave unchanged.
            const int index = i - firstOf (c.kind);
            if (index < 0 || index >= countOf (c.kind))
                EXPECT_EQ (after[i], before[i]) << "menu " << i << " is of another kind";
            else
                EXPECT_EQ (after[i], index == c.source ? "Copy+v Paste+ Clear+" : "Copy+ Paste+ Clear+") << "menu " << i;
        }

        // A new window offers the voice and pattern copies but not the track copy, ticking none.
        rig.editor.reset();
        // The clipboards stay on the processor across windows. The expectations below say a fresh
        // window offers the voice and pattern pastes, but not the track paste, and ticks no
        // source.
        rig.editor = std::make_unique<VEXDrumAudioProcessorEditor> (*rig.processor);
        const auto reopened = describeAll (rig);
        for (int i = 0; i < reopened.size(); ++i)
        {
            const bool copiedKind = i >= firstOf (c.kind) && i < firstOf (c.kind) + countOf (c.kind);
            const bool offered = copiedKind && c.kind != Kind::track;
            EXPECT_EQ (reopened[i], offered ? "Copy+ Paste+ Clear+" : "Copy+ Paste- Clear+") << "menu " << i;
        }
    }
}

TEST (EditorMenus, PatternCopyTakesTheActivePatternsLiveTracksAndAnotherPatternsStore)
{
    MenuRig rig;
    auto& p = rig.p();
    const auto& clipboard = p.patternClipboard;

    // Pattern 5 is filled and snapshotted before any copy, so the later copy of pattern 5 can be
    // shown to leave its store unchanged.
    rig.fillPattern (5, 0.1f);
    const auto storedFive = rig.patternValues (5);

    // Unsaved edits of the active pattern's live tracks.
    rig.setLiveTrack (0, 0x1234, 3, 11);
    // These live edits are never stored by hand. Only the copy of the active pattern can bring
    // them into the store and the clipboard.
    rig.setLiveTrack (5, 0x8001, 10, 1);

    choose (rig.menu (Kind::pattern, activePattern), "Copy");

    // The clipboard has one child per track. Each child carries three properties and one child per
    // step.
    ASSERT_EQ (clipboard.getType().toString(), "clipboard");
    ASSERT_EQ (clipboard.getNumChildren(), numLanes);
    for (int t = 0; t < numLanes; ++t)
    {
        const auto track = clipboard.getChild (t);
        const juce::String n (t + 1);
        ASSERT_EQ (track.getType().toString(), "track" + n);
        ASSERT_EQ (track.getNumProperties(), 3);
        EXPECT_EQ (track.getPropertyName (0).toString(), "mask" + n);
        EXPECT_EQ (track.getPropertyName (1).toString(), "trackspeed");
        EXPECT_EQ (track.getPropertyName (2).toString(), "tracklength");
        ASSERT_EQ (track.getNumChildren(), numSteps);

        const auto live = rig.liveTrack (t);
        // After copying the active pattern, its stored tracks equal the live ones, so the copy
        // first wrote the live mask, speed and length into the store.
        EXPECT_EQ (rig.storedTrack (activePattern, t), live) << "track " << t << " went into the store";
        EXPECT_EQ (clipValue (track, "mask" + n), rig.live (t, " MASK").getValue());
        EXPECT_EQ (clipValue (track, "trackspeed"), rig.live (t, " SPEED").getValue());
        EXPECT_EQ (clipValue (track, "tracklength"), rig.live (t, " LENGTH").getValue());

        for (int k = 0; k < numSteps; ++k)
        {
            const auto step = track.getChild (k);
            ASSERT_EQ (step.getType().toString(), "step" + juce::String (k + 1));
            ASSERT_EQ (step.getNumProperties(), 13);
            for (int i = 0; i < ParameterSet::numStepValues; ++i)
            {
                // The first numStepValues properties follow parameterStrs in order. Time and Skip
                // follow at indices 11 and 12, which is 13 properties in all.
                EXPECT_EQ (step.getPropertyName (i).toString(), ParameterSet::parameterStrs[i]);
                EXPECT_EQ (clipValue (step, ParameterSet::parameterStrs[i]), rig.store().stepValue (activePattern, t, k, i).getValue());
            }
            EXPECT_EQ (step.getPropertyName (11).toString(), "Time");
            EXPECT_EQ (step.getPropertyName (12).toString(), "Skip");
            EXPECT_EQ (clipValue (step, "Time"), rig.store().time (activePattern, t, k).getValue());
            EXPECT_EQ (clipValue (step, "Skip"), rig.store().skip (activePattern, t, k).getValue());
        }
    }

    // Another pattern is copied from the store alone; the live edits stay out of it.
    choose (rig.menu (Kind::pattern, 5), "Copy");
    // Copying a pattern other than the active one reads its store and writes nothing back.
    EXPECT_EQ (rig.patternValues (5), storedFive);
    for (int t = 0; t < numLanes; ++t)
    {
        const auto track = p.patternClipboard.getChild (t);
        EXPECT_EQ (clipValue (track, "mask" + juce::String (t + 1)), rig.store().mask (5, t).getValue());
        EXPECT_EQ (clipValue (track, "trackspeed"), rig.store().speed (5, t).getValue());
        EXPECT_EQ (clipValue (track.getChild (15), "Skip"), rig.store().skip (5, t, 15).getValue());
    }
}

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

        // The target is filled, and the expectation snapshotted, before the live edit. The
        // comparison at the end therefore also shows that this edit on track 1 reaches the store
        // in none of the four cases.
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
                // Each track takes 3 + numSteps × 13 values. With 16 steps, track 2 starts at 2 ×
                // 211 = 422.
                const size_t base = (size_t) t * (3 + numSteps * 13);
                values[base] = 0.0f;
                // A clear sets the mask to 0, the speed to plain 7 and the length to plain 8.
                // These are converted through pattern 0's track 0 parameters, taking every track's
                // range to be the same.
                values[base + 1] = rig.store().speed (0, 0).convertTo0to1 (7.0f);
                values[base + 2] = rig.store().length (0, 0).convertTo0to1 (8.0f);
                for (size_t k = 0; k < (size_t) numSteps; ++k)
                    for (size_t i = 0; i < 11; ++i)
                        values[base + 3 + k * 13 + i] = 0.0f;
            }

        EXPECT_EQ (rig.wholeStore(), expected);
        // Acting on the active pattern deactivates it (-1) until the posted click runs; acting on
        // another pattern leaves playback alone.
        EXPECT_EQ (p.activePattern.load(), onActive ? -1 : activePattern);

        // Running the posted click reselects the pattern button, and the next block makes the
        // pattern active again.
        rig.settle();  // the posted click on the pattern button
        processOneBlock (p);
        EXPECT_EQ (p.activePattern.load(), activePattern);
        EXPECT_EQ ((int) p.patternValue->load(), activePattern);
        EXPECT_TRUE (rig.editor->patternButtons[activePattern].getToggleState());

        if (onActive)
        {
            // On the active pattern, the reload replaces the live edit with the pasted or cleared
            // values. Elsewhere, the live edit survives untouched.
            for (int t = 0; t < numLanes; ++t)
                EXPECT_EQ (rig.liveTrack (t), rig.storedTrack (c.target, t)) << "track " << t << " reloaded";
        }
        else
        {
            EXPECT_EQ (rig.liveTrack (1), liveBefore);
        }
    }
}

TEST (EditorMenus, VoicePasteAndClearSetTheElevenSettingsAndLeaveMuteAndSoloAlone)
{
    for (const char* item : { "Paste", "Clear" })
    {
        SCOPED_TRACE (item);
        MenuRig rig;
        auto& p = rig.p();
        // Lanes here count from 1, so voice 2 and voice 5 are the voice menus with indices 1 and
        // 4.
        const auto voice = [&] (int lane, const char* suffix) -> juce::RangedAudioParameter&
        { return hostParameter (p, ParameterIds::voice (lane, suffix)); };

        // The eleven settings get distinct values from 0.05 to 0.95 in steps of 0.09, so a paste
        // that mixed up settings would show.
        for (int i = 0; i < 11; ++i)
            voice (2, ParameterIds::voiceSettingSuffixes[i]).setValueNotifyingHost (0.05f + 0.09f * (float) i);
        // Mute and solo are not among the eleven settings. They are set on the target so the test
        // can show that neither paste nor clear touches them.
        setPlain (voice (5, " TOGGLE"), 0.0f);
        setPlain (voice (5, " SOLO"), 1.0f);

        choose (rig.menu (Kind::voice, 1), "Copy");
        choose (rig.menu (Kind::voice, 4), item);

        for (const auto* suffix : ParameterIds::voiceSettingSuffixes)
        {
            auto& target = voice (5, suffix);
            // A paste copies voice 2's normalised value; a clear restores each parameter's
            // default.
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

        // The expected values below rely on this copy having put track 0's live values (mask
        // 0x00ff, speed 4, length 12) into the store.
        rig.setLiveTrack (0, 0x00ff, 4, 12);
        choose (rig.menu (Kind::track, 0), "Copy");
        const auto copied = rig.trackValues (activePattern, 0);
        const auto otherPatterns = rig.wholeStore();

        // Unsaved live edits on every track.
        for (int t = 0; t < numLanes; ++t)
            rig.setLiveTrack (t, 0x1000 + t, 1 + t, 9 + t);

        choose (rig.menu (Kind::track, target), item);
        EXPECT_EQ (p.activePattern.load(), -1);

        const bool paste = juce::String (item) == "Paste";
        for (int t = 0; t < numLanes; ++t)
        {
            const std::array<float, 3> edited { (float) (0x1000 + t), (float) (1 + t), (float) (9 + t) };
            const std::array<float, 3> changed = paste ? std::array<float, 3> { (float) 0x00ff, 4.0f, 12.0f }
                                                       : std::array<float, 3> { 0.0f, 7.0f, 8.0f };
            // The other tracks of the active pattern have their live edits stored. The target
            // instead holds the pasted values, or 0, 7 and 8 after a clear.
            EXPECT_EQ (rig.storedTrack (activePattern, t), t == target ? changed : edited) << "track " << t;
        }
        if (paste)
        {
            EXPECT_EQ (rig.trackValues (activePattern, target), copied);
        }

        // Only the active pattern changes. Every other pattern matches the snapshot taken before
        // the live edits.
        for (int q = 0; q < 16; ++q)
        {
            if (q != activePattern)
            {
                EXPECT_EQ (rig.patternValues (q), otherPatterns[(size_t) q]) << "pattern " << q;
            }
        }

        // The next block reloads the live tracks from the store: no edit is lost.
        rig.settle();
        processOneBlock (p);
        for (int t = 0; t < numLanes; ++t)
            EXPECT_EQ (rig.liveTrack (t), rig.storedTrack (activePattern, t)) << "track " << t;
    }
}

TEST (EditorMenus, TrackItemsDoNothingWhileNoPatternIsActive)
{
    MenuRig rig;
    auto& p = rig.p();

    choose (rig.menu (Kind::track, 0), "Copy");
    // The copy was made while pattern 2 played, so the track clipboard holds something a paste
    // could use.
    p.activePattern = -1;
    rig.setLiveTrack (2, 0x0ff0, 2, 5);

    const auto store = rig.wholeStore();
    const auto clipboard = p.trackClipboard;
    const auto menus = describeAll (rig);

    for (const char* item : { "Copy", "Paste", "Clear" })
        choose (rig.menu (Kind::track, 2), item);

    EXPECT_EQ (rig.wholeStore(), store);
    // ValueTree's == compares object identity, so this checks that no copy installed a new
    // clipboard tree.
    EXPECT_TRUE (p.trackClipboard == clipboard) << "the clipboard was replaced";
    EXPECT_EQ (describeAll (rig), menus);
    EXPECT_EQ (p.activePattern.load(), -1);
}

TEST (EditorMenus, AnActionThatArrivesAfterTheWindowClosedDoesNothing)
{
    // Three kinds, three items, and called or posted: 18 cases, each with its own rig.
    for (const auto kind : { Kind::voice, Kind::track, Kind::pattern })
        for (const char* item : { "Copy", "Paste", "Clear" })
            for (const bool posted : { false, true })
            {
                SCOPED_TRACE (juce::String (item) + " of kind " + juce::String ((int) kind) + (posted ? ", posted" : ", called"));
                MenuRig rig;
                auto& p = rig.p();

                // Copies of every kind, so that every Paste is offered; voice 1 differs from voice 2.
                hostParameter (p, "VOICE1 LEVEL").setValueNotifyingHost (0.125f);
                hostParameter (p, "VOICE2 LEVEL").setValueNotifyingHost (0.875f);
                // Copying from menu 0 of every kind enables Paste on each menu 1, so menuItem
                // finds an action for every item.
                for (const auto k : { Kind::voice, Kind::track, Kind::pattern })
                    choose (rig.menu (k, 0), "Copy");
                rig.setLiveTrack (1, 0x0ff0, 2, 5);

                // The action is taken from the menu before the window goes away, which is how it
                // can outlive the window.
                const auto action = menuItem (rig.menu (kind, 1), item).action;
                ASSERT_TRUE (action != nullptr);

                // Posted: the menu has closed and posted its action, then the host closes the
                // window (which stores the live speeds and lengths on its way out).
                if (posted)
                    juce::MessageManager::callAsync (action);
                // Destroying the editor stores the live speeds and lengths itself, so the
                // snapshots below are taken only after this step.
                rig.editor.reset();

                const auto store = rig.wholeStore();
                const float voice = hostParameter (p, "VOICE2 LEVEL").getValue();
                const juce::ValueTree clipboards[] = { p.voiceClipboard, p.trackClipboard, p.patternClipboard };

                // A posted action runs from the message queue; otherwise it is called directly.
                // Either way it runs after the editor has been destroyed.
                if (posted)
                    rig.settle();
                else
                    action();

                EXPECT_EQ (rig.wholeStore(), store);
                EXPECT_EQ (hostParameter (p, "VOICE2 LEVEL").getValue(), voice);
                // A track or pattern action would have set this to -1, so pattern 2 still playing
                // shows that none ran.
                EXPECT_EQ (p.activePattern.load(), activePattern);
                const juce::ValueTree now[] = { p.voiceClipboard, p.trackClipboard, p.patternClipboard };
                for (int i = 0; i < 3; ++i)
                    EXPECT_TRUE (clipboards[i] == now[i]) << "clipboard " << i << " was replaced";
            }
}
