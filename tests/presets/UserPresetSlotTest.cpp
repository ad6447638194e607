// The user tab's rows on a private documents folder: slot files created and named, load and
// save of exactly the state bytes, rename and clearing a name, and the rules that keep a
// user's presets from being lost.

#include "SlotFixture.h"

#include <unistd.h>

using namespace tavro::PresetTesting;

TEST_F (SlotFixture, ShowingTheSlotsCreatesTheFolderAndOneEmptyFilePerShownSlot)
{
    show (16);

    EXPECT_EQ (model.getNumRows(), 32);
    EXPECT_EQ (model.getNameForRow (0), "User preset 0");

    juce::StringArray expected;
    for (int n = 1; n <= 16; ++n)
    {
        expected.add ("TL" + juce::String (n) + "presetUser " + juce::String (n) + ".bin");
        EXPECT_EQ (labelOf (n - 1), "User " + juce::String (n));
        EXPECT_EQ (file (expected[n - 1]).getSize(), 0);
    }

    // The list also builds a few rows beyond its visible area; those slots get their files
    // too, and nothing else appears.
    const auto names = home.presetFileNames();
    EXPECT_GE (names.size(), 16);
    EXPECT_LE (names.size(), 20);

    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ (names[i], "TL" + juce::String (i + 1) + "presetUser " + juce::String (i + 1) + ".bin");
}

TEST_F (SlotFixture, AListTallerThanTheSlotsShowsThirtyTwoAndMakesNoMoreFiles)
{
    show (40);

    for (int i = 0; i < 32; ++i)
        EXPECT_EQ (labelOf (i), "User " + juce::String (i + 1));

    EXPECT_EQ (list->row (32), nullptr);
    EXPECT_EQ (list->row (35), nullptr);
    EXPECT_EQ (home.presetFileNames().size(), 32);
    EXPECT_FALSE (file ("TL33presetUser 33.bin").exists());
}

TEST_F (SlotFixture, ARowShowsItsSlotsFileAndTheButtonsSitFromTheRight)
{
    plant ("TL5presetKick.bin", stateOf (*processor));
    plant ("TL12presetX.bin", {});
    show();

    EXPECT_EQ (labelOf (4), "Kick");
    EXPECT_EQ (row (4).getPresetFile(), file ("TL5presetKick.bin"));
    EXPECT_EQ (labelOf (11), "X");
    EXPECT_EQ (labelOf (0), "User 1");

    // The row is as wide as the list leaves beside its scroll bar.
    auto& r = row (4);
    const int w = r.getWidth();
    ASSERT_EQ (w, list->list.getViewport()->getMaximumVisibleWidth());
    ASSERT_EQ (r.getHeight(), 34);
    EXPECT_EQ (findButton (r, "L")->getBounds(), juce::Rectangle<int> (w - 59, 0, 34, 34));
    EXPECT_EQ (findButton (r, "S")->getBounds(), juce::Rectangle<int> (w - 98, 0, 34, 34));
    EXPECT_EQ (findButton (r, "E")->getBounds(), juce::Rectangle<int> (w - 137, 0, 34, 34));
    EXPECT_EQ (findLabel (r)->getBounds(), juce::Rectangle<int> (20, 0, w - 162, 34));
}

TEST_F (SlotFixture, SaveWritesExactlyTheStateAndLoadRestoresIt)
{
    show();
    const auto saved = stateOf (*processor);

    clickOn (2, "S");
    EXPECT_EQ (contentOf (file ("TL3presetUser 3.bin")), saved);

    changeState();
    ASSERT_NE (stateOf (*processor), saved);

    processor->stateLoadedFlag = false;
    clickOn (2, "L");
    EXPECT_TRUE (processor->stateLoadedFlag.load());
    EXPECT_EQ (processor->activePattern.load(), (int) processor->patternValue->load()) << "the loaded pattern plays at once";
    EXPECT_EQ (stateOf (*processor), saved);
}

TEST_F (SlotFixture, SaveOverwritesAPlantedPresetAndLoadReadsIt)
{
    auto other = makeProcessor();
    other->setCurrentProgram (20);
    const auto planted = stateOf (*other);
    plant ("TL5presetKick.bin", planted);
    show();

    clickOn (4, "L");
    EXPECT_EQ (stateOf (*processor), planted);

    changeState();
    const auto current = stateOf (*processor);
    clickOn (4, "S");
    EXPECT_EQ (contentOf (file ("TL5presetKick.bin")), current);
    EXPECT_EQ (home.temporaryLeftovers(), 0);
}

TEST_F (SlotFixture, LoadingAnEmptyOrBrokenFileChangesNothing)
{
    plant ("TL2presetBroken.bin", juce::MemoryBlock ("\x01garbage", 8));
    show();
    changeState();
    const auto before = stateOf (*processor);
    processor->stateLoadedFlag = false;

    clickOn (0, "L"); // the new empty slot file
    clickOn (1, "L");

    EXPECT_EQ (stateOf (*processor), before);
    EXPECT_FALSE (processor->stateLoadedFlag.load());
}

TEST_F (SlotFixture, RenamingMovesTheFileAndClearingTheNameMakesItUserN)
{
    plant ("TL5presetKick.bin", stateOf (*processor));
    show();

    typeName (row (4), "Snare");
    EXPECT_EQ (labelOf (4), "Snare");
    EXPECT_FALSE (file ("TL5presetKick.bin").exists());
    EXPECT_EQ (contentOf (file ("TL5presetSnare.bin")), stateOf (*processor));
    EXPECT_EQ (row (4).getPresetFile(), file ("TL5presetSnare.bin"));

    typeName (row (4), "");
    EXPECT_EQ (labelOf (4), "User 5");
    EXPECT_FALSE (file ("TL5presetSnare.bin").exists());
    EXPECT_TRUE (file ("TL5presetUser 5.bin").existsAsFile());

    // Closing the editor on the same text moves nothing.
    const auto names = home.presetFileNames();
    typeName (row (4), "User 5");
    EXPECT_EQ (home.presetFileNames(), names);
}

TEST_F (SlotFixture, TypedNamesBecomeSafeFileNamesInsideTheFolder)
{
    show();
    const struct
    {
        const char* typed;
        const char* shown;
    } cases[] {
        { "Kick/Snare", "Kick-Snare" },
        { "../../escape", "-.-escape" },
        { ".hidden", "hidden" },
        { "  padded  ", "padded" },
        { "tab\tbeat", "tabbeat" },
    };

    for (const auto& c : cases)
    {
        typeName (row (6), c.typed);
        EXPECT_EQ (labelOf (6), c.shown) << c.typed;
        EXPECT_TRUE (file ("TL7preset" + juce::String (c.shown) + ".bin").existsAsFile()) << c.typed;
    }

    const auto longName = juce::String::repeatedString ("0123456789", 10);
    typeName (row (6), longName);
    EXPECT_EQ (labelOf (6), longName.substring (0, 64));
    EXPECT_TRUE (file ("TL7preset" + longName.substring (0, 64) + ".bin").existsAsFile());

    // Only the slot's own file ever moved, and nothing outside the folder appeared. (Opening
    // the editor scrolls the list, which builds rows and files for more slots.)
    int slotSevenFiles = 0;
    for (const auto& name : home.presetFileNames())
        slotSevenFiles += name.startsWith ("TL7preset") ? 1 : 0;

    EXPECT_EQ (slotSevenFiles, 1) << home.presetFileNames().joinIntoString (", ");
    EXPECT_EQ (home.presetFolderEntries(), home.presetFileNames().size());
    EXPECT_EQ (home.outside().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    EXPECT_EQ (home.getRoot().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2);
}

TEST_F (SlotFixture, ANameThatCannotBeMadeSafeIsRefused)
{
    plant ("TL5presetKick.bin", {});
    show();

    for (const char* typed : { "..", "...", ". . .", "\x01\x02" })
    {
        typeName (row (4), typed);
        EXPECT_EQ (labelOf (4), "Kick") << typed;
        EXPECT_TRUE (file ("TL5presetKick.bin").existsAsFile()) << typed;
    }
}

TEST_F (SlotFixture, RenamingOntoAnExistingFileIsRefused)
{
    plant ("TL5presetKick.bin", juce::MemoryBlock ("kick", 4));
    plant ("TL5presetSnare.bin", juce::MemoryBlock ("snare", 5));
    show();

    const auto mine = row (4).getPresetFile();
    const auto other = mine == file ("TL5presetKick.bin") ? file ("TL5presetSnare.bin") : file ("TL5presetKick.bin");
    const auto shown = labelOf (4);

    typeName (row (4), other == file ("TL5presetKick.bin") ? "Kick" : "Snare");

    EXPECT_EQ (labelOf (4), shown);
    EXPECT_EQ (row (4).getPresetFile(), mine);
    EXPECT_EQ (contentOf (file ("TL5presetKick.bin")), juce::MemoryBlock ("kick", 4));
    EXPECT_EQ (contentOf (file ("TL5presetSnare.bin")), juce::MemoryBlock ("snare", 5));

    // Clearing the name onto an existing "User 5" is refused the same way. (Planted older,
    // so it does not become the slot's file.)
    plant ("TL5presetUser 5.bin", juce::MemoryBlock ("user", 4));
    makeOlder (file ("TL5presetUser 5.bin"));
    typeName (row (4), "");
    EXPECT_EQ (labelOf (4), shown);
    EXPECT_EQ (contentOf (file ("TL5presetUser 5.bin")), juce::MemoryBlock ("user", 4));
}

TEST_F (SlotFixture, ASlotFileDeletedOutsideIsWrittenAnewBySaveAndCannotBeRenamed)
{
    show();
    ASSERT_TRUE (file ("TL3presetUser 3.bin").deleteFile());

    changeState();
    processor->stateLoadedFlag = false;
    clickOn (2, "L");
    EXPECT_FALSE (processor->stateLoadedFlag.load());

    typeName (row (2), "Ghost");
    EXPECT_EQ (labelOf (2), "User 3");
    EXPECT_FALSE (file ("TL3presetGhost.bin").exists());

    clickOn (2, "S");
    EXPECT_EQ (contentOf (file ("TL3presetUser 3.bin")), stateOf (*processor));
}

TEST_F (SlotFixture, ALinkPlantedAsASlotFileIsNeitherReadNorWrittenThrough)
{
    auto other = makeProcessor();
    other->setCurrentProgram (20);
    const auto target = home.outside().getChildFile ("elsewhere.bin");
    const auto targetBytes = stateOf (*other);
    ASSERT_TRUE (target.replaceWithData (targetBytes.getData(), targetBytes.getSize()));
    home.presetFolder().createDirectory();
    ASSERT_TRUE (target.createSymbolicLink (file ("TL5presetLinked.bin"), false));
    show();

    EXPECT_EQ (labelOf (4), "Linked");
    const auto before = stateOf (*processor);

    clickOn (4, "L");
    EXPECT_EQ (stateOf (*processor), before);

    clickOn (4, "S");
    EXPECT_EQ (contentOf (target), targetBytes);
    EXPECT_TRUE (file ("TL5presetLinked.bin").isSymbolicLink());
}

TEST_F (SlotFixture, AFailedSaveKeepsThePreviousPreset)
{
    plant ("TL5presetKick.bin", juce::MemoryBlock ("kick", 4));
    show();

    {
        ScopedFileSizeLimit fullDisk (1000);
        clickOn (4, "S");
    }

    EXPECT_EQ (contentOf (file ("TL5presetKick.bin")), juce::MemoryBlock ("kick", 4));
    EXPECT_EQ (home.temporaryLeftovers(), 0);

    // A folder in the place of the slot's file is not replaced either.
    ASSERT_TRUE (file ("TL5presetKick.bin").deleteFile());
    ASSERT_TRUE (file ("TL5presetKick.bin").createDirectory());
    clickOn (4, "S");
    EXPECT_TRUE (file ("TL5presetKick.bin").isDirectory());
    EXPECT_EQ (home.temporaryLeftovers(), 0);
}

TEST_F (SlotFixture, WhereThePresetFolderCannotBeMadeEverySlotIsUnavailable)
{
    home.documents().createDirectory();
    ASSERT_TRUE (home.presetFolder().replaceWithText ("in the way"));
    show();
    changeState();
    const auto before = stateOf (*processor);
    processor->stateLoadedFlag = false;

    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ (labelOf (i), UserPresetRow::unavailableText());
        EXPECT_EQ (row (i).getPresetFile(), juce::File());

        for (const char* text : { "L", "S", "E" })
        {
            EXPECT_FALSE (findButton (row (i), text)->isEnabled());
            clickOn (i, text);
        }
    }

    EXPECT_EQ (stateOf (*processor), before);
    EXPECT_FALSE (processor->stateLoadedFlag.load());
    EXPECT_EQ (home.presetFolder().loadFileAsString(), "in the way");
    EXPECT_EQ (home.documents().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST_F (SlotFixture, ARowKeepsItsFileWhileShownAndIsBuiltAgainAfterward)
{
    show();
    auto* first = &row (4);

    // Asked again for the same slot, the row stays as it is: its file is not looked up again.
    EXPECT_EQ (model.refreshComponentForRow (4, false, first), first);
    plant ("TL5presetAnother.bin", {});
    list->list.updateContent();
    EXPECT_EQ (&row (4), first);
    EXPECT_EQ (labelOf (4), "User 5");

    // A row for another slot is replaced by a new one.
    auto* replaced = model.refreshComponentForRow (6, false, model.refreshComponentForRow (5, false, nullptr));
    ASSERT_NE (replaced, nullptr);
    EXPECT_EQ (dynamic_cast<UserPresetRow&> (*replaced).getRowNumber(), 6);
    delete replaced;

    EXPECT_EQ (model.refreshComponentForRow (32, false, nullptr), nullptr);
    EXPECT_EQ (model.refreshComponentForRow (-1, false, nullptr), nullptr);
}

TEST_F (SlotFixture, OpeningTheNameEditorScrollsTheRowTowardsTheView)
{
    show (11); // 374 pixels: 714 of scrolling
    auto& list11 = list->list;
    auto* viewport = list11.getViewport();

    for (const int slotIndex : { 0, 5, 10 })
    {
        viewport->setViewPosition (0, 0);
        auto& r = row (slotIndex);
        click (*findButton (r, "E"));

        const int content = viewport->getViewedComponent()->getHeight();
        const int expected = juce::roundToInt ((content - viewport->getHeight()) * slotIndex * 1.5 / 32);
        EXPECT_EQ (viewport->getViewPositionY(), expected) << slotIndex;

        findLabel (r)->hideEditor (true);
    }

    // Far down the list the row being edited stays in view and alive.
    viewport->setViewPosition (0, 714);
    auto& last = row (31);
    click (*findButton (last, "E"));
    EXPECT_EQ (viewport->getViewPositionY(), 714);
    EXPECT_EQ (&row (31), &last);
    findLabel (last)->hideEditor (true);
}

TEST_F (SlotFixture, ClosingTheListWhileANameIsBeingEditedRenamesNothing)
{
    show();
    auto& r = row (4);
    click (*findButton (r, "E"));
    findLabel (r)->getCurrentTextEditor()->setText ("Half typed", false);

    list.reset();

    EXPECT_TRUE (file ("TL5presetUser 5.bin").existsAsFile());
    EXPECT_FALSE (file ("TL5presetHalf typed.bin").exists());
}

TEST_F (SlotFixture, InAShortListTheRowBeingEditedStaysInView)
{
    show (3);
    auto* viewport = list->list.getViewport();
    viewport->setViewPosition (0, 20 * rowHeight);

    auto& r = row (20);
    click (*findButton (r, "E"));

    EXPECT_EQ (&row (20), &r);
    EXPECT_LE (viewport->getViewPositionY(), 20 * rowHeight);
    EXPECT_GE (viewport->getViewPositionY() + viewport->getHeight(), 21 * rowHeight);
    findLabel (r)->hideEditor (true);
}

TEST_F (SlotFixture, TwoWindowsOnOneSlotActOnItsOneFileAndShowItsName)
{
    // Window A is the fixture's list; window B is another instance's, already showing slot 1
    // as "User 1" when A renames it.
    show();
    auto processorB = makeProcessor();
    processorB->setCurrentProgram (20);
    UserPresetListModel modelB { *processorB };
    ListOf windowB (modelB, 16 * rowHeight);
    auto& rowB = *windowB.row (0);
    const auto labelB = [&rowB] { return findLabel (rowB)->getText(); };
    ASSERT_EQ (labelB(), "User 1");

    typeName (row (0), "Kick");
    ASSERT_EQ (labelOf (0), "Kick");

    // B saves into the slot's file as it is named now, and shows that name.
    click (*findButton (rowB, "S"));
    EXPECT_EQ (slotFiles (1), "TL1presetKick.bin");
    EXPECT_EQ (contentOf (file ("TL1presetKick.bin")), stateOf (*processorB));
    EXPECT_EQ (labelB(), "Kick");

    // A new window shows the one file; A loads what B saved.
    {
        UserPresetListModel modelC { *processor };
        ListOf windowC (modelC, 4 * rowHeight);
        EXPECT_EQ (findLabel (*windowC.row (0))->getText(), "Kick");
    }

    clickOn (0, "L");
    EXPECT_EQ (stateOf (*processor), stateOf (*processorB));

    // B renames the slot while A still shows "Kick": A's rename moves B's file, and B's
    // load reads it under its new name.
    typeName (rowB, "Snare");
    ASSERT_EQ (slotFiles (1), "TL1presetSnare.bin");
    ASSERT_EQ (labelOf (0), "Kick");

    typeName (row (0), "Clap");
    EXPECT_EQ (slotFiles (1), "TL1presetClap.bin");
    EXPECT_EQ (labelOf (0), "Clap");

    changeState();
    clickOn (0, "S");
    click (*findButton (rowB, "L"));
    EXPECT_EQ (labelB(), "Clap");
    EXPECT_EQ (stateOf (*processorB), stateOf (*processor));
    EXPECT_EQ (slotFiles (1), "TL1presetClap.bin");

    // The rename editor opens on the name on disk, not on the one the row showed before.
    typeName (row (0), "Kick");
    click (*findButton (rowB, "E"));
    EXPECT_EQ (findLabel (rowB)->getCurrentTextEditor()->getText(), "Kick");
    findLabel (rowB)->hideEditor (true);
    EXPECT_EQ (slotFiles (1), "TL1presetKick.bin");
}

TEST_F (SlotFixture, ASlotWithSeveralFilesShowsAndUsesTheNewestAndDeletesNone)
{
    // Each of the two files is the newer one in turn, so the choice cannot come from the
    // order the folder lists them in.
    const struct
    {
        const char *newest, *older, *shown;
    } cases[] { { "TL5presetA.bin", "TL5presetB.bin", "A" }, { "TL5presetB.bin", "TL5presetA.bin", "B" } };

    for (const auto& [newest, older, shown] : cases)
    {
        plant ("TL5presetA.bin", juce::MemoryBlock ("a", 1));
        plant ("TL5presetB.bin", juce::MemoryBlock ("b", 1));
        makeOlder (file (older));
        const auto olderBytes = contentOf (file (older));
        show();

        EXPECT_EQ (labelOf (4), shown) << newest;

        changeState();
        clickOn (4, "S");
        EXPECT_EQ (contentOf (file (newest)), stateOf (*processor)) << newest;
        EXPECT_EQ (labelOf (4), shown);

        processor->setCurrentProgram (5);
        clickOn (4, "L");
        EXPECT_EQ (contentOf (file (newest)), stateOf (*processor)) << newest;

        typeName (row (4), "Renamed");
        EXPECT_EQ (labelOf (4), "Renamed");
        EXPECT_EQ (slotFiles (5), juce::String (older) + ", TL5presetRenamed.bin") << newest;
        EXPECT_EQ (contentOf (file (older)), olderBytes) << newest;

        // The renamed file keeps its time, so it stays the slot's.
        clickOn (4, "L");
        EXPECT_EQ (labelOf (4), "Renamed");

        list.reset();
        ASSERT_TRUE (file ("TL5presetRenamed.bin").deleteFile());
    }
}

TEST_F (SlotFixture, TheRowShowsExactlyTheNameBetweenThePrefixAndTheFinalBin)
{
    plant ("TL2presetA.binB.bin", {});
    plant ("TL3presetKick.BIN", {});
    show();
    EXPECT_EQ (labelOf (1), "A.binB");
    EXPECT_EQ (labelOf (2), "Kick.BIN");

    const struct
    {
        const char* typed;
        const char* shown;
    } cases[] {
        { "x.bin", "x.bin" },
        { "TL1presetA", "TL1presetA" },
        { "a.bin.b", "a.bin.b" },
        { "A.binB", "A.binB" },
        { "v1.", "v1" },
        { "Kick.", "Kick" },
        { "Kick. .", "Kick" },
        { "Kick.bin.", "Kick.bin" },
    };

    for (const auto& c : cases)
    {
        typeName (row (0), c.typed);
        EXPECT_EQ (labelOf (0), c.shown) << c.typed;
        EXPECT_EQ (slotFiles (1), "TL1preset" + juce::String (c.shown) + ".bin") << c.typed;
    }
}

TEST_F (SlotFixture, AFailedSaveSaysSoInTheLabelUntilTheNextAction)
{
    plant ("TL5presetKick.bin", juce::MemoryBlock ("kick", 4));
    show();
    const auto failed = UserPresetRow::saveFailedText();

    {
        ScopedFileSizeLimit fullDisk (1000);
        clickOn (0, "S");
        clickOn (4, "S");
    }

    // A new slot stays an empty file, a kept preset stays as it was; both rows say so.
    EXPECT_EQ (labelOf (0), failed);
    EXPECT_EQ (file ("TL1presetUser 1.bin").getSize(), 0);
    EXPECT_EQ (labelOf (4), failed);
    EXPECT_EQ (contentOf (file ("TL5presetKick.bin")), juce::MemoryBlock ("kick", 4));
    EXPECT_EQ (home.temporaryLeftovers(), 0);

    // The next load shows the name again; the rename editor opens on the name, not on the
    // message, and closing it unchanged moves nothing.
    clickOn (4, "L");
    EXPECT_EQ (labelOf (4), "Kick");

    click (*findButton (row (0), "E"));
    EXPECT_EQ (findLabel (row (0))->getCurrentTextEditor()->getText(), "User 1");
    findLabel (row (0))->hideEditor (false);
    EXPECT_EQ (labelOf (0), "User 1");
    EXPECT_EQ (slotFiles (1), "TL1presetUser 1.bin");

    // A save that works shows the name again.
    {
        ScopedFileSizeLimit fullDisk (1000);
        clickOn (0, "S");
    }
    EXPECT_EQ (labelOf (0), failed);
    clickOn (0, "S");
    EXPECT_EQ (labelOf (0), "User 1");
    EXPECT_EQ (contentOf (file ("TL1presetUser 1.bin")), stateOf (*processor));
}
