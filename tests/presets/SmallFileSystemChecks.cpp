// Run by SmallFileSystemTest in a child process of its own mount namespace, where it mounts a
// small tmpfs at the folder given in TAVRO_PRESETS_MOUNT_POINT and makes it HOME: a disk that
// fills up and one that turns read-only, as root sees them. The mount goes with the process.
// Run alone it skips everything.

#include "PresetTestSupport.h"
#include "presets/UserPresetListModel.h"
#include "presets/UserPresetRow.h"

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <unistd.h>

using namespace tavro::PresetTesting;

namespace
{
    juce::String mountNamespaceOf (const juce::String& process)
    {
        return juce::File ("/proc/" + process + "/ns/mnt").getLinkedTarget().getFullPathName();
    }

    struct MountedFixture : public ChildHomeFixture
    {
        void SetUp() override
        {
            const char* point = std::getenv ("TAVRO_PRESETS_MOUNT_POINT");

            if (point == nullptr)
                GTEST_SKIP() << "runs only as the child of SmallFileSystemTest";

            // Never mount over the parent's view of the disk.
            if (mountNamespaceOf ("self") == mountNamespaceOf (juce::String ((int) ::getppid())))
                GTEST_SKIP() << "not in a mount namespace of its own";

            // 128 KiB: room for empty slot files, none for a state of about 360 KB.
            if (::mount ("tmpfs", point, "tmpfs", MS_NOSUID | MS_NODEV, "size=128k,mode=0755") != 0)
                GTEST_SKIP() << "cannot mount a tmpfs: " << std::strerror (errno);

            useHome (point);
        }

        void remountReadOnly() const
        {
            ASSERT_EQ (::mount ("tmpfs", home.getFullPathName().toRawUTF8(), "tmpfs", MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV,
                                nullptr),
                       0)
                << std::strerror (errno);
        }

        juce::StringArray presetFolderEntries() const
        {
            juce::StringArray names;

            for (const auto& entry : juce::RangedDirectoryIterator (presetFolder(), false, "*", juce::File::findFilesAndDirectories))
                names.add (entry.getFile().getFileName());

            names.sort (false);
            return names;
        }
    };
} // namespace

TEST_F (MountedFixture, FullDisk)
{
    ASSERT_TRUE (presetFolder().createDirectory());
    ASSERT_TRUE (presetFolder().getChildFile ("TL5presetKick.bin").replaceWithText ("kick"));
    show();

    // A full disk still lets empty files be made: the slots are there to load.
    EXPECT_EQ (labelOf (0), "User 1");
    EXPECT_TRUE (findButton (row (0), "S")->isEnabled());

    click (*findButton (row (0), "S"));
    click (*findButton (row (4), "S"));

    EXPECT_EQ (labelOf (0), UserPresetRow::saveFailedText());
    EXPECT_EQ (presetFolder().getChildFile ("TL1presetUser 1.bin").getSize(), 0);
    EXPECT_EQ (labelOf (4), UserPresetRow::saveFailedText());
    EXPECT_EQ (presetFolder().getChildFile ("TL5presetKick.bin").loadFileAsString(), "kick");
    EXPECT_FALSE (presetFolderEntries().joinIntoString (" ").contains (".tavro")) << "no partial file is left";

    click (*findButton (row (4), "L"));
    EXPECT_EQ (labelOf (4), "Kick");
}

TEST_F (MountedFixture, ReadOnly)
{
    // Shown while the disk is writable, then the disk turns read-only: a save says it failed.
    ASSERT_TRUE (presetFolder().createDirectory());
    ASSERT_TRUE (presetFolder().getChildFile ("TL1presetKick.bin").replaceWithText ("kick"));
    show();
    remountReadOnly();
    const auto before = presetFolderEntries();

    click (*findButton (row (0), "S"));
    EXPECT_EQ (labelOf (0), UserPresetRow::saveFailedText());
    EXPECT_EQ (presetFolder().getChildFile ("TL1presetKick.bin").loadFileAsString(), "kick");

    // Shown again on the read-only disk, every slot is unavailable, root or not.
    processor->setCurrentProgram (3);
    const auto state = stateOf (*processor);
    processor->stateLoadedFlag = false;
    list.reset();
    show();

    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ (labelOf (i), UserPresetRow::unavailableText()) << i;

        for (const char* text : { "L", "S", "E" })
        {
            EXPECT_FALSE (findButton (row (i), text)->isEnabled()) << i << text;
            click (*findButton (row (i), text));
        }
    }

    EXPECT_EQ (stateOf (*processor), state);
    EXPECT_FALSE (processor->stateLoadedFlag.load());
    EXPECT_EQ (presetFolderEntries(), before);
}
