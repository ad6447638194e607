/*
 * Checks that RenderCommandLine::parse reads options into RenderSettings and rejects bad values.
 * One line that sets every option must fill every field, with relative paths resolved against the
 * working directory. Then each line in a table of bad input must fail with a message that names
 * the option or rule it breaks. The program count of 27 is passed into the parser, so the valid
 * program indices are 0 to 26.
 */
#include "tools/render/RenderCommandLine.h"

#include <gtest/gtest.h>

using namespace tavro;

namespace
{
    // As many factory programs as the instrument has.
    constexpr int numPrograms = 27;

    // The line is split on single spaces with no quote characters, so no argument written in these
    // tests can contain a space.
    juce::Result parse (const juce::String& line, RenderSettings& settings, bool& help)
    {
        return RenderCommandLine::parse (juce::StringArray::fromTokens (line, " ", ""), settings, help, numPrograms);
    }
}

TEST (RenderCommandLine, ReadsEveryOption)
{
    RenderSettings s;
    bool help = true;
    const auto result = parse ("--state a.bin --midi b.mid --bars 3 --tempo 97.5 --sample-rate 44100 --block-size 64 --stopped --out x", s, help);

    ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();
    EXPECT_FALSE (help);
    EXPECT_EQ (s.stateFile, juce::File::getCurrentWorkingDirectory().getChildFile ("a.bin"));
    EXPECT_EQ (s.midiFile, juce::File::getCurrentWorkingDirectory().getChildFile ("b.mid"));
    EXPECT_EQ (s.outputFolder, juce::File::getCurrentWorkingDirectory().getChildFile ("x"));
    EXPECT_EQ (s.bars, 3);
    EXPECT_EQ (s.bpm, 97.5);
    EXPECT_EQ (s.sampleRate, 44100.0);
    EXPECT_EQ (s.blockSize, 64);
    EXPECT_FALSE (s.playing);
    // The parse that read every other option left program at -1, since that line has no --program.
    EXPECT_EQ (s.program, -1);

    RenderSettings p;
    ASSERT_TRUE (parse ("--program 3", p, help).wasOk());
    EXPECT_EQ (p.program, 3);
    // Index 26 is the last of 27 programs and is accepted, while 27 is rejected in the table
    // below.
    ASSERT_TRUE (parse ("--program 26", p, help).wasOk());
    EXPECT_EQ (p.program, 26);
    // The settings object is reused here; only help is checked, and --help must set it to true.
    ASSERT_TRUE (parse ("--help", p, help).wasOk());
    EXPECT_TRUE (help);
}

TEST (RenderCommandLine, RejectsBadValuesNamingTheOption)
{
    // The second column is text the error message must contain. It is usually the option's name,
    // but "0 to 26" needs the allowed range and "exclude" needs the conflict between --program and
    // --state. The rows cover fractions, trailing junk, a count past int range, a non-finite
    // tempo, a missing value and an unknown option.
    const char* cases[][2] {
        { "--bars 0", "--bars" },
        { "--bars 2.5", "--bars" },
        { "--bars 12abc", "--bars" },
        { "--bars 99999999999", "--bars" },
        { "--tempo 0", "--tempo" },
        { "--tempo -120", "--tempo" },
        { "--tempo inf", "--tempo" },
        { "--tempo fast", "--tempo" },
        { "--sample-rate 100", "--sample-rate" },
        { "--block-size 0", "--block-size" },
        { "--program -1", "--program" },
        { "--program 27", "0 to 26" },
        { "--program 500", "--program" },
        { "--bars", "--bars" },
        { "--volume 3", "--volume" },
        { "--program 2 --state a.bin", "exclude" },
    };

    for (const auto& [line, optionNamed] : cases)
    {
        RenderSettings s;
        bool help = false;
        const auto result = parse (line, s, help);
        EXPECT_TRUE (result.failed()) << line;
        EXPECT_TRUE (result.getErrorMessage().contains (optionNamed)) << line << " -> " << result.getErrorMessage();
    }
}
