// A save on a disk that is full or read-only, on a real file system: a small tmpfs mounted
// by a child process in a mount namespace of its own (SmallFileSystemChecks.cpp), so the
// mount never outlives the check. Needs root, as CI has; skipped where no tmpfs can be
// mounted.

#include "PresetTestSupport.h"
#include "tests/support/TemporaryFolder.h"

#include <unistd.h>

using namespace tavro::PresetTesting;

namespace
{
    void runOnSmallFileSystem (const juce::String& check)
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "mounting a tmpfs needs root";

        tavro::TestSupport::TemporaryFolder mountPoint ("tavro-presets-mount");
        const juce::StringArray command { "unshare", "--mount", "--propagation", "private", TAVRO_PRESETS_MOUNTED_CHECKS,
                                          "--gtest_filter=MountedFixture." + check };

        const auto run = runChild (command, "TAVRO_PRESETS_MOUNT_POINT", mountPoint.get().getFullPathName());

        if (! run.started || run.output.startsWith ("unshare:"))
            GTEST_SKIP() << "no mount namespace here: " << run.output;

        if (run.output.contains ("[  SKIPPED ]"))
            GTEST_SKIP() << run.output.fromFirstOccurrenceOf ("Skipped", false, false).upToFirstOccurrenceOf ("\n[", false, false);

        EXPECT_TRUE (run.finished);
        EXPECT_EQ (run.exitCode, 0u) << run.output;
        EXPECT_TRUE (run.output.contains ("[  PASSED  ] 1 test")) << run.output;
        EXPECT_EQ (mountPoint.get().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0) << "the mount went with the child";
    }
} // namespace

TEST (SmallFileSystem, ASaveOnAFullDiskSaysItFailedAndKeepsWhatWasThere)
{
    runOnSmallFileSystem ("FullDisk");
}

TEST (SmallFileSystem, AReadOnlyDiskShowsEverySlotUnavailableAndASaveFailed)
{
    runOnSmallFileSystem ("ReadOnly");
}
