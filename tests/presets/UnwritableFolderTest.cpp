// Where the documents folder cannot be written the user slots show as unavailable and
// nothing is written; a folder that turns read-only keeps its presets. Root may write
// anywhere, so the checks run in a child process dropped to an unprivileged user
// (UnwritableFolderChecks.cpp).

#include "PresetTestSupport.h"

#include <unistd.h>

using namespace tavro::PresetTesting;

namespace
{
    constexpr int nobody = 65534;

    /** Runs one check of the child executable with HOME at `childHome`. */
    void runUnprivileged (const juce::File& childHome, const juce::String& check)
    {
        juce::StringArray command;

        if (::geteuid() == 0)
            command.addArray ({ "setpriv", "--reuid=" + juce::String (nobody), "--regid=" + juce::String (nobody), "--clear-groups" });

        command.add (TAVRO_PRESETS_CHILD_CHECKS);
        command.add ("--gtest_filter=ChildFixture." + check);

        const auto run = runChild (command, "TAVRO_PRESETS_CHILD_HOME", childHome.getFullPathName());
        ASSERT_TRUE (run.started) << command.joinIntoString (" ");
        EXPECT_TRUE (run.finished);
        EXPECT_EQ (run.exitCode, 0u) << run.output;
        EXPECT_TRUE (run.output.contains ("[  PASSED  ] 1 test")) << run.output;
        EXPECT_FALSE (run.output.contains ("SKIPPED")) << run.output;
    }

    /** A temporary folder the unprivileged child can enter but not write. */
    struct UnwritableFixture : public ::testing::Test
    {
        UnwritableFixture() { ::chmod (temp.getRoot().getFullPathName().toRawUTF8(), 0755); }

        juce::File makeHome (const char* name, mode_t mode) const
        {
            auto home = temp.getRoot().getChildFile (name);
            EXPECT_TRUE (home.createDirectory());
            ::chmod (home.getFullPathName().toRawUTF8(), mode);
            return home;
        }

        /** A home the child owns and may write. */
        juce::File makeOwnHome() const
        {
            auto home = makeHome ("own-home", 0755);

            if (::geteuid() == 0)
            {
                EXPECT_EQ (::chown (home.getFullPathName().toRawUTF8(), nobody, nobody), 0);
            }

            return home;
        }

        TemporaryHome temp;
    };
} // namespace

TEST_F (UnwritableFixture, ADocumentsFolderThatCannotBeWrittenShowsSlotsUnavailable)
{
    const auto home = makeHome ("readonly-home", 0555);
    runUnprivileged (home, "DocumentsFolderNotWritable");

    EXPECT_EQ (home.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

TEST_F (UnwritableFixture, APresetFolderThatCannotBeWrittenKeepsItsPresets)
{
    const auto home = makeHome ("home", 0755);
    const auto folder = home.getChildFile ("Documents").getChildFile ("Tavro Lumeta Presets");
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (folder.getChildFile ("TL1presetKick.bin").replaceWithText ("kick"));
    ::chmod (folder.getFullPathName().toRawUTF8(), 0555);

    runUnprivileged (home, "PresetFolderNotWritable");

    makeWritable (temp.getRoot());
    EXPECT_EQ (folder.getChildFile ("TL1presetKick.bin").loadFileAsString(), "kick");
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles), 1);
}

TEST_F (UnwritableFixture, AFolderThatTurnsReadOnlyKeepsThePreviousPreset)
{
    runUnprivileged (makeOwnHome(), "FolderTurnsReadOnlyWhileShown");
}

TEST_F (UnwritableFixture, AReadOnlyPresetFileIsNotReplaced)
{
    runUnprivileged (makeOwnHome(), "AReadOnlyPresetFileIsNotReplaced");
}
