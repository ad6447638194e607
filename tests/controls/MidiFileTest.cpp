// Where the drag-out file goes and how it is written: a folder of the temporary folder
// that only the user may enter, refused when it is a link or someone else's, and a file
// truncated before each write.

#include "ControlsTestSupport.h"

#include "controls/MidiDragFile.h"
#include "controls/MidiExport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace tavro::ControlsTesting;

namespace
{
    // lstat reports on the path itself, so a symbolic link gives its own mode and not that of its
    // target. The mask 07777 keeps the permission bits plus the setuid, setgid and sticky bits. A
    // missing path gives -1, which can never equal 0700.
    int modeOf (const juce::File& f)
    {
        struct stat info {};
        return ::lstat (f.getFullPathName().toRawUTF8(), &info) == 0 ? (int) (info.st_mode & 07777) : -1;
    }

    class MidiFileTest : public ::testing::Test
    {
    protected:
        // Every path below comes from home, through midiDragFolder and home.tmp(), so each test's
        // files land under the fixture's home.
        ScopedTemporaryHome home;
    };
}

TEST_F (MidiFileTest, TheFileLivesInAnOwnerOnlyFolderOfTheTemporaryFolder)
{
    // The test creates no folder itself, so the 0700 check below passes only if location() leaves
    // the folder in place with owner-only access.
    const auto file = VEX::MidiDragFile::location();

    EXPECT_EQ (file, midiDragFolder (home).getChildFile ("tavroMidi.mid"));
    EXPECT_EQ (modeOf (midiDragFolder (home)), 0700);
}

TEST_F (MidiFileTest, AnExistingFolderOpenToOthersIsClosed)
{
    const auto folder = midiDragFolder (home);
    ASSERT_TRUE (folder.createDirectory());
    ::chmod (folder.getFullPathName().toRawUTF8(), 0777);

    // The folder already exists with mode 0777, which chmod set just above. privateFolder() must
    // still return it, narrowed to 0700, and not refuse it.
    EXPECT_EQ (VEX::MidiDragFile::privateFolder(), folder);
    EXPECT_EQ (modeOf (folder), 0700);
}

TEST_F (MidiFileTest, ALinkOrAFileInThePlaceOfTheFolderIsRefused)
{
    const auto folder = midiDragFolder (home);
    const auto elsewhere = home.tmp().getChildFile ("elsewhere");
    ASSERT_TRUE (elsewhere.createDirectory());
    // The link is made at the folder's own path and points at a real directory, so only the fact
    // that it is a link can cause the refusal.
    ASSERT_TRUE (elsewhere.createSymbolicLink (folder, true));

    EXPECT_EQ (VEX::MidiDragFile::location(), juce::File());

    // This removes the link so that a plain file can take the folder's path.
    ASSERT_TRUE (folder.deleteFile());
    ASSERT_TRUE (folder.replaceWithText ("not a folder"));
    EXPECT_EQ (VEX::MidiDragFile::location(), juce::File());
}

TEST_F (MidiFileTest, AFolderOwnedBySomeoneElseIsRefused)
{
    // chown to a different owner needs root, so the test is skipped for other users.
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a folder away needs root";

    const auto folder = midiDragFolder (home);
    ASSERT_TRUE (folder.createDirectory());
    ::chmod (folder.getFullPathName().toRawUTF8(), 0700);
    // Keeping the mode at 0700 while changing the owner leaves ownership as the only reason
    // location() can refuse the folder.
    ASSERT_EQ (::chown (folder.getFullPathName().toRawUTF8(), 12345, 12345), 0);

    EXPECT_EQ (VEX::MidiDragFile::location(), juce::File());
}

TEST_F (MidiFileTest, WritingTruncatesWhatWasThereBefore)
{
    const auto file = VEX::MidiDragFile::location();
    // 10000 bytes is far longer than the MIDI file written below. If write() kept the old length,
    // trailing 0x55 bytes would remain and the byte comparison would fail.
    juce::MemoryBlock junk (10000);
    junk.fillWith (0x55);
    ASSERT_TRUE (file.replaceWithData (junk.getData(), junk.getSize()));

    juce::MidiFile midi;
    midi.setTicksPerQuarterNote (1000);
    // A single empty track keeps the expected output short and fixed.
    midi.addTrack (juce::MidiMessageSequence());

    ASSERT_TRUE (VEX::MidiDragFile::write (midi, file));

    juce::MemoryBlock written;
    ASSERT_TRUE (file.loadFileAsData (written));
    // The whole file must equal MidiExport's serialisation byte for byte, with nothing left over
    // from the junk.
    EXPECT_EQ (written, VEX::MidiExport::toBytes (midi));
}
