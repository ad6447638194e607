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
    void runChild (const juce::File& childHome, const juce::String& check)
    {
        juce::StringArray command;

        if (::geteuid() == 0)
            command.addArray ({ "setpriv", "--reuid=" + juce::String (nobody), "--regid=" + juce::String (nobody), "--clear-groups" });

        command.add (TAVRO_PRESETS_CHILD_CHECKS);
        command.add ("--gtest_filter=ChildFixture." + check);

        ::setenv ("TAVRO_PRESETS_CHILD_HOME", childHome.getFullPathName().toRawUTF8(), 1);
        juce::ChildProcess child;
        const bool started = child.start (command);
        ::unsetenv ("TAVRO_PRESETS_CHILD_HOME");
        ASSERT_TRUE (started) << command.joinIntoString (" ");

        const auto output = child.readAllProcessOutput();
        EXPECT_TRUE (child.waitForProcessToFinish (60000));
        EXPECT_EQ (child.getExitCode(), 0u) << output;
        EXPECT_TRUE (output.contains ("[  PASSED  ] 1 test")) << output;
        EXPECT_FALSE (output.contains ("SKIPPED")) << output;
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
    runChild (home, "DocumentsFolderNotWritable");

    EXPECT_EQ (home.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

TEST_F (UnwritableFixture, APresetFolderThatCannotBeWrittenKeepsItsPresets)
{
    const auto home = makeHome ("home", 0755);
    const auto folder = home.getChildFile ("Documents").getChildFile ("Tavro Lumeta Presets");
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (folder.getChildFile ("TL1presetKick.bin").replaceWithText ("kick"));
    ::chmod (folder.getFullPathName().toRawUTF8(), 0555);

    runChild (home, "PresetFolderNotWritable");

    makeWritable (temp.getRoot());
    EXPECT_EQ (folder.getChildFile ("TL1presetKick.bin").loadFileAsString(), "kick");
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles), 1);
}

TEST_F (UnwritableFixture, AFolderThatTurnsReadOnlyKeepsThePreviousPreset)
{
    runChild (makeOwnHome(), "FolderTurnsReadOnlyWhileShown");
}

TEST_F (UnwritableFixture, AReadOnlyPresetFileIsNotReplaced)
{
    runChild (makeOwnHome(), "AReadOnlyPresetFileIsNotReplaced");
}
