// The built render program: one full run, and its refusals of bad input.

#include "RenderTestSupport.h"
#include "support/ProcessorDefaults.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/wait.h>

using namespace tavro::RenderTestSupport;

namespace
{
    struct ToolRun
    {
        int exitCode = -1;
        juce::String out, err;
    };

    ToolRun runTool (const TemporaryFolder& folder, const juce::String& arguments)
    {
        const auto outFile = folder.get().getChildFile ("stdout.txt");
        const auto errFile = folder.get().getChildFile ("stderr.txt");
        const auto command = juce::String (TAVRO_RENDER_TOOL).quoted() + " " + arguments + " > " + outFile.getFullPathName().quoted()
                             + " 2> " + errFile.getFullPathName().quoted();

        ToolRun run;
        const int status = std::system (command.toRawUTF8());
        run.exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
        run.out = outFile.loadFileAsString();
        run.err = errFile.loadFileAsString();
        return run;
    }
}

TEST (RenderTool, RendersStateAndMidiFileIntoSevenWavFiles)
{
    TemporaryFolder folder { "tavro-render" };

    // Lane 2 silenced through the state file; notes on lanes 1 to 3.
    const auto stateFile = folder.get().getChildFile ("quiet2.bin");
    {
        auto processor = makeProcessor();
        tavro::ProcessorDefaults::resetAll (*processor);
        setPlain (*processor, "VOICE2 LEVEL", 0.0f);
        juce::MemoryBlock state;
        processor->getStateInformation (state);
        ASSERT_TRUE (stateFile.replaceWithData (state.getData(), state.getSize()));
    }

    const auto midiFile = folder.get().getChildFile ("notes.mid");
    writeMidiFile (midiFile, { { 0, 1, 60 }, { 960, 2, 60 }, { 1920, 3, 60 } }, 120.0);

    const auto out = folder.get().getChildFile ("out");
    const auto run = runTool (folder, "--state " + stateFile.getFullPathName().quoted() + " --midi " + midiFile.getFullPathName().quoted()
                                          + " --bars 1 --tempo 120 --sample-rate 48000 --block-size 256 --stopped --out "
                                          + out.getFullPathName().quoted());

    ASSERT_EQ (run.exitCode, 0) << run.err;
    EXPECT_TRUE (run.out.contains ("quiet2.bin")) << run.out;
    EXPECT_TRUE (run.out.contains ("96000 samples")) << run.out;
    EXPECT_TRUE (run.out.contains ("aux6.wav")) << run.out;

    const std::vector<int> expected[6] = { { 0 }, {}, { 48000 }, {}, {}, {} };

    for (int lane = 1; lane <= 6; ++lane)
    {
        const auto audio = readWav (out.getChildFile ("aux" + juce::String (lane) + ".wav"));
        ASSERT_EQ (audio.getNumSamples(), 96000) << "lane " << lane;
        EXPECT_EQ (onsets (audio, 0), expected[lane - 1]) << "lane " << lane;
    }

    EXPECT_EQ (readWav (out.getChildFile ("main.wav")).getNumChannels(), 2);
}

TEST (RenderTool, BadInputEndsWithAMessageAndNonZeroStatus)
{
    TemporaryFolder folder { "tavro-render" };
    const auto notMidi = folder.get().getChildFile ("not.mid");
    notMidi.replaceWithText ("hello");
    const auto aFile = folder.get().getChildFile ("plain.txt");
    aFile.replaceWithText ("x");

    struct Case
    {
        juce::String arguments;
        int exitCode;
        juce::String messagePart;
    };

    const Case cases[] {
        { "--state " + folder.get().getChildFile ("missing.bin").getFullPathName().quoted(), 1, "missing.bin" },
        { "--midi " + notMidi.getFullPathName().quoted(), 1, "not.mid" },
        { "--bars 1 --out " + aFile.getChildFile ("sub").getFullPathName().quoted(), 1, "output folder" },
        { "--bars two", 2, "--bars" },
        { "--program 99999", 2, "--program" },
        { "--program 500 --bars 1", 1, "no program 500" },
        { "--loud", 2, "--loud" },
    };

    for (const auto& c : cases)
    {
        const auto unusedOut = " --out " + folder.get().getChildFile ("unused").getFullPathName().quoted();
        const auto run = runTool (folder, c.arguments + (c.arguments.contains ("--out") ? juce::String() : unusedOut));
        EXPECT_EQ (run.exitCode, c.exitCode) << c.arguments;
        EXPECT_TRUE (run.err.contains (c.messagePart)) << c.arguments << " -> " << run.err;
    }
}
