// What "S" leaves on disk: only bytes the plug-in loads again, and a file that stays the
// slot's file whatever modification times the slot's other files carry.

#include "SlotFixture.h"

#include <fcntl.h>
#include <sys/stat.h>

using namespace tavro::PresetTesting;

namespace
{
    /** The user tab of another window: a new processor, model and list. */
    struct Window
    {
        explicit Window (int visibleRows = 4) : list (model, visibleRows * rowHeight) {}

        juce::Component& row (int index) { return *list.row (index); }
        void clickOn (int index, const char* text) { click (*findButton (row (index), text)); }
        juce::String labelOf (int index) { return findLabel (row (index))->getText(); }

        std::unique_ptr<VEXDrumAudioProcessor> processor = makeProcessor();
        UserPresetListModel model { *processor };
        ListOf list;
    };

    void setTime (const juce::File& f, juce::Time time)
    {
        const auto ms = time.toMilliseconds();
        const timespec t { (time_t) (ms / 1000), (long) (ms % 1000) * 1000000 };
        const timespec times[2] { t, t };
        ASSERT_EQ (::utimensat (AT_FDCWD, f.getFullPathName().toRawUTF8(), times, AT_SYMLINK_NOFOLLOW), 0);
    }
} // namespace

TEST_F (SlotFixture, AStateWhoseSaveWouldBeRefusedNeverReachesASlot)
{
    // A file holding no pattern store and as many names as the structure check allows: a
    // save would add the store's names back, past the bound.
    plant ("TL1presetCrafted.bin", tavro::StateTest::stateWithNamesUpToTheBoundAndNoStore());
    auto old = makeProcessor();
    old->setCurrentProgram (20);
    plant ("TL2presetOld.bin", stateOf (*old));
    show();

    clickOn (0, "L");
    clickOn (1, "S");

    if (labelOf (1) == UserPresetRow::saveFailedText())
    {
        EXPECT_EQ (contentOf (file ("TL2presetOld.bin")), stateOf (*old)) << "a failed save keeps the slot's file";
        return;
    }

    EXPECT_EQ (labelOf (1), "Old");

    Window other;
    other.processor->stateLoadedFlag = false;
    other.clickOn (1, "L");
    EXPECT_TRUE (other.processor->stateLoadedFlag.load()) << "the new window loads what slot 2 saved";
    EXPECT_EQ (stateOf (*other.processor), stateOf (*processor));
}

TEST (UserPresetSave, BytesThePlugInWouldRefuseAreNotWrittenAndTheRowSaysSo)
{
    /** A processor whose save, whatever the reason, writes bytes that do not load. */
    struct RefusedSave : public VEXDrumAudioProcessor
    {
        RefusedSave() : VEXDrumAudioProcessor (tavro::TestSupport::noTuning()) {}

        void getStateInformation (juce::MemoryBlock& block) override
        {
            VEXDrumAudioProcessor::getStateInformation (block);
            block.setSize (block.getSize() - 1);
        }
    };

    TemporaryHome home;
    home.presetFolder().createDirectory();
    const auto kept = home.presetFolder().getChildFile ("TL3presetKick.bin");
    ASSERT_TRUE (kept.replaceWithText ("kick"));

    RefusedSave processor;
    UserPresetListModel model { processor };
    ListOf list (model, 4 * rowHeight);
    click (*findButton (*list.row (2), "S"));

    EXPECT_EQ (findLabel (*list.row (2))->getText(), UserPresetRow::saveFailedText());
    EXPECT_EQ (kept.loadFileAsString(), "kick");
    EXPECT_EQ (home.temporaryLeftovers(), 0);
}

TEST_F (SlotFixture, TheFileJustSavedStaysTheSlotsFileWhateverTimesTheOthersCarry)
{
    // Files copied from machines whose clocks run ahead: B is the slot's file, A is newer than
    // any save made now.
    plant ("TL5presetA.bin", juce::MemoryBlock ("a", 1));
    plant ("TL5presetB.bin", juce::MemoryBlock ("b", 1));
    setTime (file ("TL5presetA.bin"), juce::Time::getCurrentTime() + juce::RelativeTime::hours (1));
    setTime (file ("TL5presetB.bin"), juce::Time::getCurrentTime() + juce::RelativeTime::days (400));
    show();
    ASSERT_EQ (labelOf (4), "B");

    for (int program : { 3, 7 })
    {
        processor->setCurrentProgram (program);
        clickOn (4, "S");

        EXPECT_EQ (labelOf (4), "B") << "after saving program " << program;
        EXPECT_EQ (contentOf (file ("TL5presetB.bin")), stateOf (*processor));
        EXPECT_EQ (contentOf (file ("TL5presetA.bin")), juce::MemoryBlock ("a", 1));

        Window other (8);
        EXPECT_EQ (other.labelOf (4), "B");
        other.clickOn (4, "L");
        EXPECT_EQ (stateOf (*other.processor), stateOf (*processor)) << "a new window loads the file just saved";
    }
}
