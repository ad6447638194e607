// Where the drag-out file goes and how it is written: a folder of the temporary folder
// that only the user may enter, refused when it is a link or someone else's, and a file
// truncated before each write. Then the buttons' left and popup presses.

#include "ControlsTestSupport.h"

#include "controls/MidiDragButton.h"
#include "controls/MidiDragFile.h"
#include "controls/MidiExport.h"
#include "controls/TrackMidiDragButton.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace tavro::ControlsTesting;

namespace
{
    int modeOf (const juce::File& f)
    {
        struct stat info {};
        return ::lstat (f.getFullPathName().toRawUTF8(), &info) == 0 ? (int) (info.st_mode & 07777) : -1;
    }

    juce::File expectedFolder (const ScopedTemporaryHome& home)
    {
        return home.tmp().getChildFile ("tavro-" + juce::String ((juce::int64) ::geteuid()));
    }

    juce::MidiFile readBack (const juce::File& f)
    {
        juce::FileInputStream in (f);
        juce::MidiFile midi;
        EXPECT_TRUE (in.openedOk() && midi.readFrom (in));
        return midi;
    }

    class MidiFileTest : public ::testing::Test
    {
    protected:
        ScopedTemporaryHome home;
    };
}

TEST_F (MidiFileTest, TheFileLivesInAnOwnerOnlyFolderOfTheTemporaryFolder)
{
    const auto file = VEX::MidiDragFile::location();

    EXPECT_EQ (file, expectedFolder (home).getChildFile ("tavroMidi.mid"));
    EXPECT_EQ (modeOf (expectedFolder (home)), 0700);
}

TEST_F (MidiFileTest, AnExistingFolderOpenToOthersIsClosed)
{
    const auto folder = expectedFolder (home);
    ASSERT_TRUE (folder.createDirectory());
    ::chmod (folder.getFullPathName().toRawUTF8(), 0777);

    EXPECT_EQ (VEX::MidiDragFile::privateFolder(), folder);
    EXPECT_EQ (modeOf (folder), 0700);
}

TEST_F (MidiFileTest, ALinkOrAFileInThePlaceOfTheFolderIsRefused)
{
    const auto folder = expectedFolder (home);
    const auto elsewhere = home.tmp().getChildFile ("elsewhere");
    ASSERT_TRUE (elsewhere.createDirectory());
    ASSERT_TRUE (elsewhere.createSymbolicLink (folder, true));

    EXPECT_EQ (VEX::MidiDragFile::location(), juce::File());

    ASSERT_TRUE (folder.deleteFile());
    ASSERT_TRUE (folder.replaceWithText ("not a folder"));
    EXPECT_EQ (VEX::MidiDragFile::location(), juce::File());
}

TEST_F (MidiFileTest, AFolderOwnedBySomeoneElseIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a folder away needs root";

    const auto folder = expectedFolder (home);
    ASSERT_TRUE (folder.createDirectory());
    ::chmod (folder.getFullPathName().toRawUTF8(), 0700);
    ASSERT_EQ (::chown (folder.getFullPathName().toRawUTF8(), 12345, 12345), 0);

    EXPECT_EQ (VEX::MidiDragFile::location(), juce::File());
}

TEST_F (MidiFileTest, WritingTruncatesWhatWasThereBefore)
{
    const auto file = VEX::MidiDragFile::location();
    juce::MemoryBlock junk (10000);
    junk.fillWith (0x55);
    ASSERT_TRUE (file.replaceWithData (junk.getData(), junk.getSize()));

    juce::MidiFile midi;
    midi.setTicksPerQuarterNote (1000);
    midi.addTrack (juce::MidiMessageSequence());

    ASSERT_TRUE (VEX::MidiDragFile::write (midi, file));

    juce::MemoryBlock written;
    ASSERT_TRUE (file.loadFileAsData (written));
    EXPECT_EQ (written, VEX::MidiExport::toBytes (midi));
}

//==============================================================================
namespace
{
    template <typename Base>
    class MenuCounting : public Base
    {
    public:
        using Base::Base;
        int menusShown = 0;

    protected:
        void showPopupMenu() override { ++menusShown; }
    };

    class DragButtonTest : public MidiFileTest
    {
    protected:
        DragButtonTest()
        {
            processor->prepareToPlay (48000.0, 512);
            for (int lane = 1; lane <= numLanes; ++lane)
                setPlain (trackParameter (*processor, lane, " MASK"), lane == 4 ? 1.0f : 0.0f);
        }

        std::unique_ptr<VEXDrumAudioProcessor> processor = makeProcessor();
    };
}

TEST_F (DragButtonTest, ALeftPressWritesTheWholePatternAsSixChunks)
{
    VEX::MidiDragButton button (*processor);
    button.setSize (40, 20);
    EXPECT_EQ (button.getMidiFile(), juce::File());

    // Old bytes in the way must not survive the press.
    const auto file = VEX::MidiDragFile::location();
    ASSERT_TRUE (file.replaceWithText (juce::String::repeatedString ("x", 5000)));

    click (button);

    EXPECT_EQ (button.getMidiFile(), file);
    juce::MemoryBlock written;
    ASSERT_TRUE (file.loadFileAsData (written));
    EXPECT_EQ (written, VEX::MidiExport::toBytes (VEX::MidiExport::buildFile (*processor, VEX::MidiExport::allLanes)));
    EXPECT_EQ (readBack (file).getNumTracks(), 6);
}

TEST_F (DragButtonTest, ATrackButtonWritesOneChunkOnItsLanesChannel)
{
    VEX::TrackMidiDragButton button (*processor, 3);
    button.setSize (40, 20);
    click (button);

    const auto midi = readBack (button.getMidiFile());
    ASSERT_EQ (midi.getNumTracks(), 1);

    int notes = 0;
    for (const auto* e : *midi.getTrack (0))
        if (e->message.isNoteOnOrOff())
        {
            ++notes;
            EXPECT_EQ (e->message.getChannel(), 4);
        }
    EXPECT_EQ (notes, 2);
}

TEST_F (DragButtonTest, APopupPressOpensTheMenuAndWritesNothing)
{
    MenuCounting<VEX::TrackMidiDragButton> button (*processor, 0);
    button.setSize (40, 20);
    int clicks = 0;
    button.onClick = [&] { ++clicks; };

    click (button, rightButton);

    EXPECT_EQ (button.menusShown, 1);
    EXPECT_EQ (clicks, 0);
    EXPECT_EQ (button.getMidiFile(), juce::File());
    EXPECT_FALSE (VEX::MidiDragFile::location().exists());
}

TEST_F (DragButtonTest, WithoutASafeFolderAPressWritesNothingAndADragStartsNothing)
{
    const auto elsewhere = home.tmp().getChildFile ("elsewhere");
    ASSERT_TRUE (elsewhere.createDirectory());
    ASSERT_TRUE (elsewhere.createSymbolicLink (expectedFolder (home), true));

    VEX::MidiDragButton button (*processor);
    button.setSize (40, 20);
    const juce::Point<float> centre (20.0f, 10.0f);
    button.mouseDown (mouseEvent (button, leftButton, centre, centre));
    button.mouseDrag (mouseEvent (button, leftButton, centre.translated (30.0f, 0.0f), centre));
    button.mouseUp (mouseEvent (button, leftButton, centre.translated (30.0f, 0.0f), centre));

    EXPECT_EQ (button.getMidiFile(), juce::File());
    EXPECT_EQ (elsewhere.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}
