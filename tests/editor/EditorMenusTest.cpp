// The copy, paste and clear menus: what each copy puts into its clipboard and how it
// changes the menus, the track items while no pattern is active, and actions that arrive
// after the window has closed.

#include "MenuTestSupport.h"

using namespace tavro::MenuTesting;

// For each kind, copies from one source menu and compares every menu's description with a snapshot
// taken before the copy. Menus of other kinds must stay unchanged, and within the copied kind only
// the source shows the tick "v" on Copy.
TEST (EditorMenus, ACopyOffersPasteOnEveryMenuOfItsKindAndTicksOnlyItsSource)
{
    struct Case
    {
        Kind kind;
        int source;
    };

    // Each kind uses a different source index, so the tick has to follow the index rather than sit
    // on a fixed menu.
    for (const auto& c : { Case { Kind::voice, 1 }, Case { Kind::track, 3 }, Case { Kind::pattern, 2 } })
    {
        MenuRig rig;
        const auto before = describeAll (rig);

        choose (rig.menu (c.kind, c.source), "Copy");

        const auto after = describeAll (rig);
        for (int i = 0; i < after.size(); ++i)
        {
            // describeAll lists the menus of all kinds in one sequence. Subtracting firstOf gives
            // the position within the copied kind: if i is firstOf plus 3, it is menu 3 of that
            // kind. Anything outside 0 to countOf minus 1 belongs to another kind.
            const int index = i - firstOf (c.kind);
            if (index < 0 || index >= countOf (c.kind))
                EXPECT_EQ (after[i], before[i]) << "menu " << i << " is of another kind";
            else
                EXPECT_EQ (after[i], index == c.source ? "Copy+v Paste+ Clear+" : "Copy+ Paste+ Clear+") << "menu " << i;
        }

        // A new window offers the voice and pattern copies but not the track copy, ticking none.
        rig.editor.reset();
        // The old editor is destroyed before a new one is built on the same processor. The
        // clipboard state lives on in the processor, but the rebuilt menus carry no ticks.
        rig.editor = std::make_unique<VEXDrumAudioProcessorEditor> (*rig.processor);
        const auto reopened = describeAll (rig);
        for (int i = 0; i < reopened.size(); ++i)
        {
            const bool copiedKind = i >= firstOf (c.kind) && i < firstOf (c.kind) + countOf (c.kind);
            // Paste stays offered only for voice and pattern copies. After a track copy, the
            // reopened window reads "Paste-" on every menu.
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

    // Pattern 5 gets stored values of its own, so a later copy of it can be told apart from the
    // active pattern's live tracks.
    rig.fillPattern (5, 0.1f);
    const auto storedFive = rig.patternValues (5);

    // Unsaved edits of the active pattern's live tracks.
    rig.setLiveTrack (0, 0x1234, 3, 11);
    rig.setLiveTrack (5, 0x8001, 10, 1);

    // Copying the active pattern first writes its live tracks into the store, which is checked per
    // track below, and then builds the clipboard tree.
    choose (rig.menu (Kind::pattern, activePattern), "Copy");

    // The clipboard is a tree with one child per lane. Each lane child has three properties and
    // one child per step, and each step holds the 11 step values followed by Time and Skip, 13 in
    // all.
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
                EXPECT_EQ (step.getPropertyName (i).toString(), ParameterSet::parameterStrs[i]);
                // Step values are compared with the store rather than the live parameters, because
                // the copy has just written the live tracks into the store.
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
    // Copying a pattern that is not active leaves its store untouched. Mask, speed and the Skip of
    // step 16 (child 15) come from the store, not from the live edits on tracks 0 and 5.
    EXPECT_EQ (rig.patternValues (5), storedFive);
    for (int t = 0; t < numLanes; ++t)
    {
        const auto track = p.patternClipboard.getChild (t);
        EXPECT_EQ (clipValue (track, "mask" + juce::String (t + 1)), rig.store().mask (5, t).getValue());
        EXPECT_EQ (clipValue (track, "trackspeed"), rig.store().speed (5, t).getValue());
        EXPECT_EQ (clipValue (track.getChild (15), "Skip"), rig.store().skip (5, t, 15).getValue());
    }
}

// With activePattern at -1 the track items have no pattern to read or write. Store, clipboard and
// menu descriptions must therefore equal their snapshots afterwards.
TEST (EditorMenus, TrackItemsDoNothingWhileNoPatternIsActive)
{
    MenuRig rig;
    auto& p = rig.p();

    // The copy is made while a pattern is still active, so Paste is offered and the later Paste
    // choice is really attempted.
    choose (rig.menu (Kind::track, 0), "Copy");
    p.activePattern = -1;
    rig.setLiveTrack (2, 0x0ff0, 2, 5);

    const auto store = rig.wholeStore();
    const auto clipboard = p.trackClipboard;
    const auto menus = describeAll (rig);

    for (const char* item : { "Copy", "Paste", "Clear" })
        choose (rig.menu (Kind::track, 2), item);

    EXPECT_EQ (rig.wholeStore(), store);
    // ValueTree == tests whether both refer to the same underlying tree. A replacement with equal
    // content would still fail this check.
    EXPECT_TRUE (p.trackClipboard == clipboard) << "the clipboard was replaced";
    EXPECT_EQ (describeAll (rig), menus);
    EXPECT_EQ (p.activePattern.load(), -1);
}

// Covers every kind, every item and both delivery paths. A posted action is queued before the
// editor is destroyed and then run by settle; a called action is invoked directly after
// destruction.
TEST (EditorMenus, AnActionThatArrivesAfterTheWindowClosedDoesNothing)
{
    for (const auto kind : { Kind::voice, Kind::track, Kind::pattern })
        for (const char* item : { "Copy", "Paste", "Clear" })
            for (const bool posted : { false, true })
            {
                SCOPED_TRACE (juce::String (item) + " of kind " + juce::String ((int) kind) + (posted ? ", posted" : ", called"));
                MenuRig rig;
                auto& p = rig.p();

                // Copies of every kind, so that every Paste is offered; voice 1 differs from voice 2.
                hostParameter (p, "VOICE1 LEVEL").setValueNotifyingHost (0.125f);
                // Voices 1 and 2 get different levels, so a paste from menu 0 onto menu 1 would
                // show up on VOICE2 LEVEL.
                hostParameter (p, "VOICE2 LEVEL").setValueNotifyingHost (0.875f);
                for (const auto k : { Kind::voice, Kind::track, Kind::pattern })
                    choose (rig.menu (k, 0), "Copy");
                rig.setLiveTrack (1, 0x0ff0, 2, 5);

                // The action is taken from menu 1 while the window is open and kept beyond the
                // editor's life.
                const auto action = menuItem (rig.menu (kind, 1), item).action;
                ASSERT_TRUE (action != nullptr);

                // Posted: the menu has closed and posted its action, then the host closes the
                // window (which stores the live speeds and lengths on its way out).
                if (posted)
                    juce::MessageManager::callAsync (action);
                rig.editor.reset();

                // The snapshots are taken after the editor is gone, because closing it stores the
                // live speeds and lengths. Only changes made by the action itself are then caught.
                const auto store = rig.wholeStore();
                const float voice = hostParameter (p, "VOICE2 LEVEL").getValue();
                const juce::ValueTree clipboards[] = { p.voiceClipboard, p.trackClipboard, p.patternClipboard };

                if (posted)
                    rig.settle();
                else
                    action();

                EXPECT_EQ (rig.wholeStore(), store);
                EXPECT_EQ (hostParameter (p, "VOICE2 LEVEL").getValue(), voice);
                EXPECT_EQ (p.activePattern.load(), activePattern);
                const juce::ValueTree now[] = { p.voiceClipboard, p.trackClipboard, p.patternClipboard };
                for (int i = 0; i < 3; ++i)
                    EXPECT_TRUE (clipboards[i] == now[i]) << "clipboard " << i << " was replaced";
            }
}
