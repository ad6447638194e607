// The built render program: one full run, and its failures: files it cannot read, state files
// the plug-in refuses, and bad command lines.

#include "RenderTestSupport.h"
#include "engine/StateBlobValidator.h"
#include "support/ProcessorDefaults.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/wait.h>

using namespace tavro::RenderTestSupport;

namespace
{
    // What one run of the tool left behind: its exit status and everything it wrote to standard
    // output and standard error.
    struct ToolRun
    {
        // Stays -1 when the shell does not end by a normal exit, for example when a signal kills
        // it, so it can never match an expected status of 0, 1 or 2.
        int exitCode = -1;
        juce::String out, err;
    };

    // Runs the tool through std::system with the caller's arguments. Standard output and standard
    // error go to two files in the test's folder, which are read back afterwards; each call
    // overwrites the two files of the call before it.
    ToolRun runTool (const TemporaryFolder& folder, const juce::String& arguments)
    {
        const auto outFile = folder.get().getChildFile ("stdout.txt");
        const auto errFile = folder.get().getChildFile ("stderr.txt");
        // Within 2 GiB of address space: a tool that reads an endless file ends in a failed
        // allocation rather than taking the machine's memory.
        const auto command = "ulimit -v 2097152; " + juce::String (TAVRO_RENDER_TOOL).quoted() + " " + arguments + " > "
                             + outFile.getFullPathName().quoted() + " 2> " + errFile.getFullPathName().quoted();

        ToolRun run;
        // std::system runs the line in a shell, so the ulimit applies to that shell and the tool
        // it starts, not to the test process.
        const int status = std::system (command.toRawUTF8());
        run.exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
        run.out = outFile.loadFileAsString();
        run.err = errFile.loadFileAsString();
        return run;
    }
}

// At 120 BPM and 48 kHz a bar is four quarter notes of 24000 samples, so --bars 1 gives 96000
// samples in every file, and the printed report and each aux file must show that count.
TEST (RenderTool, RendersStateAndMidiFileIntoSevenWavFiles)
{
    TemporaryFolder folder { "tavro-render" };

    // Lane 2 silenced through the state file; notes on lanes 1 to 3.
    const auto stateFile = folder.get().getChildFile ("quiet2.bin");
    {
        // A fresh processor, reset to its defaults, with only voice 2's level set to zero, then
        // saved as the state file the tool loads.
        auto processor = makeProcessor();
        tavro::ProcessorDefaults::resetAll (*processor);
        setPlain (*processor, "VOICE2 LEVEL", 0.0f);
        juce::MemoryBlock state;
        processor->getStateInformation (state);
        ASSERT_TRUE (stateFile.replaceWithData (state.getData(), state.getSize()));
    }

    const auto midiFile = folder.get().getChildFile ("notes.mid");
    // The notes sit at ticks 0, 960 and 1920. With lane 2 silenced, only lanes 1 and 3 should
    // sound, and the expected onsets place lane 3 on sample 48000, one second in.
    writeMidiFile (midiFile, { { 0, 1, 60 }, { 960, 2, 60 }, { 1920, 3, 60 } }, 120.0);

    const auto out = folder.get().getChildFile ("out");
    const auto run = runTool (folder, "--state " + stateFile.getFullPathName().quoted() + " --midi " + midiFile.getFullPathName().quoted()
                                          + " --bars 1 --tempo 120 --sample-rate 48000 --block-size 256 --stopped --out "
                                          + out.getFullPathName().quoted());

    // ASSERT rather than EXPECT, so a failed run stops here with its standard error and no missing
    // wav file is read.
    ASSERT_EQ (run.exitCode, 0) << run.err;
    EXPECT_TRUE (run.out.contains ("quiet2.bin")) << run.out;
    EXPECT_TRUE (run.out.contains ("96000 samples")) << run.out;
    EXPECT_TRUE (run.out.contains ("aux6.wav")) << run.out;

    // Indexed by lane minus one: lane 1 starts on sample 0, lane 3 on sample 48000, and lanes 2,
    // 4, 5 and 6 have no onset.
    const std::vector<int> expected[6] = { { 0 }, {}, { 48000 }, {}, {}, {} };

    for (int lane = 1; lane <= 6; ++lane)
    {
        const auto audio = readWav (out.getChildFile ("aux" + juce::String (lane) + ".wav"));
        ASSERT_EQ (audio.getNumSamples(), 96000) << "lane " << lane;
        EXPECT_EQ (onsets (audio, 0), expected[lane - 1]) << "lane " << lane;
    }

    // main.wav is the stereo mix written next to the six aux files.
    EXPECT_EQ (readWav (out.getChildFile ("main.wav")).getNumChannels(), 2);
}

// Each failing run must print a message naming its cause and end with its status: 1 for an input
// the tool cannot use, 2 for a bad command line, as the cases show. It must also print nothing to
// standard output and leave no output folder.
TEST (RenderTool, FailuresEndWithAMessageTheirExitStatusAndNoOutput)
{
    TemporaryFolder folder { "tavro-render" };
    auto file = [&folder] (const juce::String& name) { return folder.get().getChildFile (name); };

    const auto notMidi = file ("not.mid");
    notMidi.replaceWithText ("hello");
    // A plain file, used at the end as the parent of an output folder that therefore cannot be
    // made.
    const auto aFile = file ("plain.txt");
    aFile.replaceWithText ("x");

    // State files the plug-in refuses, each for a reason of its own.
    juce::MemoryBlock ownState;
    makeProcessor()->getStateInformation (ownState);
    // The saved state must be large enough that cutting it in half leaves a blob that is neither
    // empty nor complete.
    ASSERT_GT (ownState.getSize(), (size_t) 1000);

    file ("truncated.bin").replaceWithData (ownState.getData(), ownState.getSize() / 2);
    file ("text.bin").replaceWithText ("abc");
    file ("empty.bin").create();
    // A folder with a state file's name, which the tool must report as a folder rather than as bad
    // data.
    file ("folder.bin").createDirectory();

    {
        // A well-formed ValueTree that must still be refused as malformed because of its 257
        // properties.
        juce::ValueTree root ("Parameters");
        for (int i = 0; i < 257; ++i)
            root.setProperty ("p" + juce::String (i), i, nullptr);

        juce::FileOutputStream out (file ("257properties.bin"));
        root.writeToStream (out);
    }

    // One byte over the bound, all of it a hole in the file.
    constexpr auto maxBytes = tavro::StateBlobValidator::maxBytes;
    {
        juce::FileOutputStream out (file ("large.bin"));
        // Moving to position maxBytes and writing one byte makes the file maxBytes + 1 bytes long
        // without writing the bytes before it.
        ASSERT_TRUE (out.setPosition ((juce::int64) maxBytes));
        out.writeByte (0);
    }
    ASSERT_EQ (file ("large.bin").getSize(), (juce::int64) maxBytes + 1);

    struct Case
    {
        juce::String arguments;
        int exitCode;
        juce::StringArray messageParts;
    };

    auto state = [&file] (const juce::String& name) { return "--state " + file (name).getFullPathName().quoted(); };
    const juce::String refuses ("refuses state file");
    const juce::String malformed ("not a well-formed saved state");
    // The bound is printed as an integer, so the message must contain its exact byte count.
    const auto tooLarge = "larger than the " + juce::String ((juce::int64) maxBytes) + " bytes";

    // Missing files and folders fail with status 1 but without the 'refuses' wording. --program 3
    // together with --state is a command-line slip with status 2 whose message must contain
    // 'exclude'.
    const Case cases[] {
        { state ("missing.bin"), 1, { "missing.bin", "no such file" } },
        { state ("folder.bin"), 1, { "folder.bin", "it is a folder" } },
        { state ("257properties.bin"), 1, { refuses, "257properties.bin", malformed } },
        { state ("text.bin"), 1, { refuses, "text.bin", malformed } },
        { state ("truncated.bin"), 1, { refuses, "truncated.bin", malformed } },
        { state ("empty.bin"), 1, { refuses, "empty.bin", "empty" } },
        { state ("large.bin"), 1, { refuses, "large.bin", tooLarge } },
        // Endless: read whole, it would take all the memory there is.
        { "--state /dev/zero", 1, { refuses, "/dev/zero", tooLarge } },
        { "--midi " + notMidi.getFullPathName().quoted(), 1, { "not.mid" } },
        { "--bars two", 2, { "--bars" } },
        { "--program 27", 2, { "--program", "0 to 26" } },
        { "--program 99999", 2, { "--program" } },
        { "--program 3 " + state ("text.bin"), 2, { "exclude" } },
        { "--loud", 2, { "--loud" } },
    };

    const auto out = file ("out");

    for (const auto& c : cases)
    {
        // Every case gets the same --bars and --out, so a failure can come only from the case's
        // own arguments.
        const auto run = runTool (folder, c.arguments + " --bars 1 --out " + out.getFullPathName().quoted());
        EXPECT_EQ (run.exitCode, c.exitCode) << c.arguments << " -> " << run.err;

        for (const auto& part : c.messageParts)
            EXPECT_TRUE (run.err.contains (part)) << c.arguments << " -> " << run.err << " (expected '" << part << "')";

        EXPECT_TRUE (run.out.isEmpty()) << c.arguments << " -> " << run.out;
        EXPECT_FALSE (out.exists()) << c.arguments << " wrote its output folder";
        // Removed in case a run did write the folder, so one failure does not carry over into the
        // next case's check.
        out.deleteRecursively();
    }

    // An output folder that cannot be made fails the same way, with nothing left behind.
    const auto run = runTool (folder, "--bars 1 --out " + aFile.getChildFile ("sub").getFullPathName().quoted());
    // An output folder that cannot be made gets status 1, the same as an input the tool cannot
    // use, not 2.
    EXPECT_EQ (run.exitCode, 1) << run.err;
    EXPECT_TRUE (run.err.contains ("output folder")) << run.err;
}
