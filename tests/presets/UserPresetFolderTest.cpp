// The file operations behind the user slots, without widgets: slot look-up, bounded reads,
// whole-file replacement on save and renames that never replace another file.

#include "PresetTestSupport.h"
#include "presets/UserPresetFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using tavro::PresetTesting::contentOf;
using tavro::PresetTesting::ScopedFileSizeLimit;
using tavro::PresetTesting::TemporaryHome;
using tavro::UserPresetFolder;

namespace
{
    juce::MemoryBlock bytes (const char* text)
    {
        return juce::MemoryBlock (text, std::strlen (text));
    }

    juce::MemoryBlock bigBlock (size_t size)
    {
        juce::MemoryBlock block (size);

        for (size_t i = 0; i < size; ++i)
            static_cast<char*> (block.getData())[i] = (char) (i * 7);

        return block;
    }

    void setTime (const juce::File& f, timespec time)
    {
        const timespec times[2] { time, time };
        ASSERT_EQ (::utimensat (AT_FDCWD, f.getFullPathName().toRawUTF8(), times, AT_SYMLINK_NOFOLLOW), 0);
    }

    struct FolderFixture : public ::testing::Test
    {
        FolderFixture() { EXPECT_TRUE (folder.prepare()); }

        juce::File file (const char* name) const { return home.presetFolder().getChildFile (name); }

        TemporaryHome home;
        UserPresetFolder folder;
    };
} // namespace

TEST (UserPresetFolderLocation, IsThePresetFolderUnderTheDocumentsFolder)
{
    TemporaryHome home;
    EXPECT_EQ (UserPresetFolder::defaultLocation(), home.presetFolder());
    EXPECT_EQ (UserPresetFolder().getFolder(), home.presetFolder());

    EXPECT_FALSE (home.documents().exists());
    EXPECT_TRUE (UserPresetFolder().prepare());
    EXPECT_TRUE (home.presetFolder().isDirectory());
    EXPECT_EQ (home.presetFolderEntries(), 0) << "trying whether a file can be made leaves nothing behind";
}

TEST (UserPresetFolderLocation, AFileInThePlaceOfTheFolderMakesItUnusable)
{
    TemporaryHome home;
    home.documents().createDirectory();
    ASSERT_TRUE (home.presetFolder().replaceWithText ("not a folder"));

    UserPresetFolder folder;
    EXPECT_FALSE (folder.prepare());
    EXPECT_EQ (home.presetFolder().loadFileAsString(), "not a folder");
}

TEST_F (FolderFixture, FindsTheSlotsFileOrCreatesAnEmptyOne)
{
    ASSERT_TRUE (file ("TL12presetX.bin").replaceWithText ("x"));
    ASSERT_TRUE (file ("TL5presetKick.bin").replaceWithText ("kick"));
    ASSERT_TRUE (file ("TL7presetDir").createDirectory());

    EXPECT_EQ (folder.slotFile (5), file ("TL5presetKick.bin"));
    EXPECT_EQ (folder.slotFile (12), file ("TL12presetX.bin"));

    // TL12presetX.bin is slot 12's only; slot 1 and slot 7 (a folder is no file) get new files.
    EXPECT_EQ (folder.slotFile (1), file ("TL1presetUser 1.bin"));
    EXPECT_EQ (folder.slotFile (7), file ("TL7presetUser 7.bin"));
    EXPECT_EQ (file ("TL1presetUser 1.bin").getSize(), 0);
    EXPECT_TRUE (file ("TL7presetUser 7.bin").existsAsFile());
    EXPECT_EQ (file ("TL5presetKick.bin").loadFileAsString(), "kick");
}

TEST_F (FolderFixture, ASlotWithSeveralFilesTakesTheNewestThenTheFirstByNameAndDeletesNone)
{
    // Modification times in seconds (and nanoseconds) for TL5presetA.bin, TL5presetB.bin and
    // TL5presetC.bin; each row is tried with the times swapped round, so the choice cannot
    // come from the order the folder happens to list them in. `newest` is the position of
    // the newest time in the row; where all are equal the first name wins.
    const struct
    {
        timespec times[3];
        int newest;
    } cases[] {
        { { { 100, 0 }, { 200, 0 }, { 150, 0 } }, 1 },
        { { { 200, 0 }, { 100, 0 }, { 150, 0 } }, 0 },
        { { { 100, 0 }, { 100, 0 }, { 300, 0 } }, 2 },
        { { { 100, 1 }, { 100, 0 }, { 100, 0 } }, 0 },
        { { { 100, 0 }, { 100, 1 }, { 100, 0 } }, 1 },
        { { { 100, 0 }, { 100, 0 }, { 100, 0 } }, -1 },
        { { { 300, 0 }, { 300, 0 }, { 300, 0 } }, -1 },
    };
    const char* const names[] { "TL5presetA.bin", "TL5presetB.bin", "TL5presetC.bin" };

    for (const char* name : names)
        ASSERT_TRUE (file (name).replaceWithText (name));

    // Newer files of other slots, and a newer folder of this one, are not slot 5's.
    ASSERT_TRUE (file ("TL51presetX.bin").replaceWithText ("x"));
    ASSERT_TRUE (file ("TL5presetDir").createDirectory());
    setTime (file ("TL51presetX.bin"), { 1000, 0 });
    setTime (file ("TL5presetDir"), { 1000, 0 });

    for (const auto& c : cases)
    {
        // Rotation r gives file i the time at position (i + r) % 3.
        for (int r = 0; r < 3; ++r)
        {
            for (int i = 0; i < 3; ++i)
                setTime (file (names[i]), c.times[(i + r) % 3]);

            const auto chosen = file (names[c.newest < 0 ? 0 : (c.newest - r + 3) % 3]);
            EXPECT_EQ (folder.findSlotFile (5), chosen) << "row with newest " << c.newest << ", rotated by " << r;
            EXPECT_EQ (folder.slotFile (5), chosen);
        }
    }

    EXPECT_EQ (home.presetFileNames().joinIntoString (", "),
               "TL5presetA.bin, TL5presetB.bin, TL5presetC.bin, TL5presetDir, TL51presetX.bin");

    for (const char* name : names)
        EXPECT_EQ (file (name).loadFileAsString(), name);
}

TEST_F (FolderFixture, AFileSavedForASlotIsNewerThanEveryOtherFileOfTheSlot)
{
    const auto now = ::time (nullptr);
    const struct
    {
        const char* name;
        timespec other;
    } cases[] {
        { "an older file", { 100, 0 } },
        { "a file of this very second", { now, 999999999 } },
        { "a file a day ahead", { now + 86400, 0 } },
        { "a file two centuries ahead", { now + 200LL * 365 * 86400, 500000000 } },
    };

    const auto saved = file ("TL5presetSaved.bin");
    const auto other = file ("TL5presetOther.bin");
    ASSERT_TRUE (other.replaceWithText ("other"));

    for (const auto& c : cases)
    {
        setTime (other, c.other);
        ASSERT_TRUE (folder.writeSlotFile (5, saved, bytes ("saved"))) << c.name;

        EXPECT_EQ (folder.findSlotFile (5), saved) << c.name;
        EXPECT_EQ (contentOf (saved), bytes ("saved")) << c.name;
        EXPECT_EQ (other.loadFileAsString(), "other") << c.name;

        // Written again while it is already the newest, it stays so.
        ASSERT_TRUE (folder.writeSlotFile (5, saved, bytes ("again"))) << c.name;
        EXPECT_EQ (folder.findSlotFile (5), saved) << c.name;
    }

    // Files of other slots do not move the time.
    const auto otherSlot = file ("TL6presetAhead.bin");
    ASSERT_TRUE (otherSlot.replaceWithText ("ahead"));
    setTime (otherSlot, { now + 86400 * 1000LL, 0 });
    setTime (other, { 100, 0 });
    ASSERT_TRUE (folder.writeSlotFile (5, saved, bytes ("saved")));
    EXPECT_LT (saved.getLastModificationTime().toMilliseconds() / 1000, now + 86400);
    EXPECT_EQ (home.temporaryLeftovers(), 0);
}

TEST_F (FolderFixture, WritesExactlyTheBytesAndReadsThemBack)
{
    const auto target = file ("TL3presetUser 3.bin");
    const auto data = bigBlock (360000);

    ASSERT_TRUE (folder.write (target, data)); // a missing file is written anew
    EXPECT_EQ (contentOf (target), data);

    juce::MemoryBlock read;
    ASSERT_TRUE (folder.read (target, read));
    EXPECT_EQ (read, data);

    ASSERT_TRUE (folder.write (target, bytes ("short")));
    EXPECT_EQ (contentOf (target), bytes ("short"));

    // Nothing is left beside the preset.
    EXPECT_EQ (home.presetFolderEntries(), 1);
}

TEST_F (FolderFixture, ASaveKeepsTheFilesPermissions)
{
    const auto target = file ("TL3presetUser 3.bin");
    ASSERT_TRUE (target.replaceWithText ("old"));
    ::chmod (target.getFullPathName().toRawUTF8(), 0640);

    ASSERT_TRUE (folder.write (target, bytes ("new")));

    struct stat info;
    ASSERT_EQ (::stat (target.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_EQ (info.st_mode & 07777, 0640u);
}

TEST_F (FolderFixture, AFailedWriteKeepsThePreviousPreset)
{
    const auto target = file ("TL4presetGroove.bin");
    const auto previous = bigBlock (5000);
    ASSERT_TRUE (target.replaceWithData (previous.getData(), previous.getSize()));

    {
        ScopedFileSizeLimit fullDisk (20000);
        EXPECT_FALSE (folder.write (target, bigBlock (360000)));
    }

    EXPECT_EQ (contentOf (target), previous);
    EXPECT_EQ (home.temporaryLeftovers(), 0) << "the partial temporary file is removed";
}

TEST_F (FolderFixture, ReadsOnlyWholeRegularFilesOfAPresetsSize)
{
    juce::MemoryBlock data = bytes ("untouched");

    const auto empty = file ("TL1presetEmpty.bin");
    ASSERT_TRUE (empty.create());
    EXPECT_FALSE (folder.read (empty, data));

    EXPECT_FALSE (folder.read (file ("TL2presetMissing.bin"), data));

    // A sparse file just over the largest state the plug-in loads is refused without being
    // read; one of exactly that size is read whole.
    constexpr auto largestState = (off_t) tavro::StateBlobValidator::maxBytes;
    const auto huge = file ("TL3presetHuge.bin");
    ASSERT_TRUE (huge.create());
    ASSERT_EQ (::truncate (huge.getFullPathName().toRawUTF8(), largestState + 1), 0);
    EXPECT_FALSE (folder.read (huge, data));

    const auto atLimit = file ("TL4presetLimit.bin");
    ASSERT_TRUE (atLimit.create());
    ASSERT_EQ (::truncate (atLimit.getFullPathName().toRawUTF8(), largestState), 0);
    juce::MemoryBlock limitData;
    EXPECT_TRUE (folder.read (atLimit, limitData));
    EXPECT_EQ ((off_t) limitData.getSize(), largestState);

    // A pipe would block a plain read for ever.
    const auto pipe = file ("TL5presetPipe.bin");
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0644), 0);
    EXPECT_FALSE (folder.read (pipe, data));

    const auto dir = file ("TL6presetDir.bin");
    ASSERT_TRUE (dir.createDirectory());
    EXPECT_FALSE (folder.read (dir, data));

    // Files outside the folder are not presets.
    const auto outside = home.outside().getChildFile ("TL7presetOut.bin");
    ASSERT_TRUE (outside.replaceWithText ("outside"));
    EXPECT_FALSE (folder.read (outside, data));

    EXPECT_EQ (data, bytes ("untouched"));
}

TEST_F (FolderFixture, NeverReadsOrWritesThroughALink)
{
    const auto secret = home.outside().getChildFile ("secret.txt");
    ASSERT_TRUE (secret.replaceWithText ("keep me"));
    const auto link = file ("TL5presetLink.bin");
    ASSERT_TRUE (secret.createSymbolicLink (link, false));

    juce::MemoryBlock data;
    EXPECT_FALSE (folder.read (link, data));
    EXPECT_FALSE (folder.write (link, bytes ("overwritten")));

    EXPECT_EQ (secret.loadFileAsString(), "keep me");
    EXPECT_TRUE (link.isSymbolicLink());
    EXPECT_EQ (home.presetFolderEntries(), 1);

    // A dangling link is the slot's file too, and is never written through either.
    const auto dangling = file ("TL6presetGone.bin");
    ASSERT_TRUE (home.outside().getChildFile ("nothing").createSymbolicLink (dangling, false));
    EXPECT_EQ (folder.slotFile (6), dangling);
    EXPECT_FALSE (folder.write (dangling, bytes ("x")));
    EXPECT_FALSE (home.outside().getChildFile ("nothing").exists());
}

TEST_F (FolderFixture, ARenameNeverReplacesAnotherFile)
{
    const auto kick = file ("TL5presetKick.bin");
    const auto snare = file ("TL5presetSnare.bin");
    ASSERT_TRUE (kick.replaceWithText ("kick"));
    ASSERT_TRUE (snare.replaceWithText ("snare"));

    EXPECT_FALSE (folder.rename (kick, snare));
    EXPECT_EQ (kick.loadFileAsString(), "kick");
    EXPECT_EQ (snare.loadFileAsString(), "snare");

    const auto hat = file ("TL5presetHat.bin");
    EXPECT_TRUE (folder.rename (kick, hat));
    EXPECT_FALSE (kick.exists());
    EXPECT_EQ (hat.loadFileAsString(), "kick");

    // A file that has gone cannot be renamed, and nothing is created in its place.
    EXPECT_FALSE (folder.rename (kick, file ("TL5presetNew.bin")));
    EXPECT_FALSE (file ("TL5presetNew.bin").exists());
}

TEST_F (FolderFixture, NothingLeavesTheFolder)
{
    const auto kick = file ("TL5presetKick.bin");
    ASSERT_TRUE (kick.replaceWithText ("kick"));

    EXPECT_FALSE (folder.rename (kick, home.outside().getChildFile ("TL5presetKick.bin")));
    EXPECT_FALSE (folder.write (home.outside().getChildFile ("x.bin"), bytes ("x")));
    EXPECT_FALSE (folder.write (home.presetFolder().getChildFile ("sub").getChildFile ("x.bin"), bytes ("x")));
    EXPECT_EQ (kick.loadFileAsString(), "kick");
    EXPECT_EQ (home.outside().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);

    // Names that would climb out are not turned into paths.
    EXPECT_EQ (folder.fileFor (5, "/../../x"), juce::File());
    EXPECT_EQ (folder.fileFor (5, "a/b"), juce::File());
    EXPECT_EQ (folder.fileFor (5, "Kick"), kick);
}
