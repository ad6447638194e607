// The reader of the factory program definitions: what a definition sets, and that every
// slip is an error naming its line rather than a quietly different program.

#include "tools/programs/ProgramParser.h"

#include <gtest/gtest.h>

using namespace tavro;

namespace
{
    // Six voices, lane 3 with every setting, the others with none.
    const char* const voices = R"(# six lanes
voice 1 kick
voice 2 snare
voice 3 hat
  level 0.3  pan 0.62  start 3000  end 2999.5  ratio 0.45  speed 0.01
  wave 0.86  feedback 1  release1 0.011  release2 1  algo mix  toggle off  solo on
voice 4 tom
voice 5 perc
voice 6 bass
)";

    // Parses text that must succeed. It uses EXPECT rather than ASSERT, so the caller still gets
    // whatever was filled in and can report further failures.
    ProgramDefinition parseOk (const juce::String& text)
    {
        ProgramDefinition definition;
        const auto result = ProgramParser::parse (text, definition);
        EXPECT_TRUE (result.wasOk()) << result.getErrorMessage();
        return definition;
    }
}

TEST (ProgramParser, ReadsVoiceSettingsAndLeavesTheRestToDefaults)
{
    const auto d = parseOk (voices);

    const auto& hat = d.voices[2];
    EXPECT_EQ (hat.name, "hat");
    // Listed in settings index order, the order settingName follows: level, pan, start, end,
    // ratio, speed, wave, feedback, release1, release2, algo. "algo mix" reads as 1.
    const float expected[] = { 0.3f, 0.62f, 3000.0f, 2999.5f, 0.45f, 0.01f, 0.86f, 1.0f, 0.011f, 1.0f, 1.0f };

    for (size_t i = 0; i < std::size (expected); ++i)
    {
        ASSERT_TRUE (hat.settings[i].has_value()) << ProgramParser::settingName (i);
        EXPECT_FLOAT_EQ (*hat.settings[i], expected[i]) << ProgramParser::settingName (i);
    }

    EXPECT_EQ (hat.toggle, std::optional<bool> (false));
    EXPECT_EQ (hat.solo, std::optional<bool> (true));

    // Voice 1 has no setting line, so every one of its settings stays empty.
    for (const auto& setting : d.voices[0].settings)
        EXPECT_FALSE (setting.has_value());

    EXPECT_FALSE (d.voices[0].toggle.has_value());

    // Patterns that are not defined are silent sixteen-step tracks at x4.
    for (const auto& pattern : d.patterns)
    {
        for (const auto& track : pattern.tracks)
        {
            EXPECT_EQ (track.mask, 0);
            EXPECT_EQ (track.speed, 7);
            EXPECT_EQ (track.length, 16);
        }
    }
}

TEST (ProgramParser, ReadsStepsSpeedsAndStepValues)
{
    // Patterns may appear in any order: C comes before A here, and B is left out.
    const auto d = parseOk (juce::String (voices) + R"(
pattern C
  kick   x4   x...x...x...x..x
  hat    x12  x.x          # a comment after the steps
  hat    time   .  .33
  hat    skip   1  .  .5
  3      level  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .05
  tom    /2   .
  tom    start  .25
pattern A
  bass   /1.5 xxxxxxxxxxxxxxxx
)");

    // Index 2 is pattern C, since patterns are numbered from A as 0.
    const auto& c = d.patterns[2];
    // Step n is bit n - 1 of the mask, reading the step string from left to right.
    EXPECT_EQ (c.tracks[0].mask, 0x9111);  // steps 1, 5, 9, 13 and 16
    EXPECT_EQ (c.tracks[0].speed, 7);
    EXPECT_EQ (c.tracks[0].length, 16);

    const auto& hat = c.tracks[2];
    // "x.x" gives hits on steps 1 and 3 and a length of 3, the number of step characters; x12
    // reads as speed 10.
    EXPECT_EQ (hat.mask, 0b101);
    EXPECT_EQ (hat.speed, 10);
    EXPECT_EQ (hat.length, 3);
    // A "." in a time, skip or step value line means 0, and steps beyond the end of the line stay
    // 0.
    EXPECT_FLOAT_EQ (hat.time[1], 0.33f);
    EXPECT_FLOAT_EQ (hat.skip[0], 1.0f);
    EXPECT_FLOAT_EQ (hat.skip[1], 0.0f);
    EXPECT_FLOAT_EQ (hat.skip[2], 0.5f);
    EXPECT_FLOAT_EQ (hat.skip[3], 0.0f);
    // The level line gives all 16 steps and names the lane by its number; level is step value
    // index 0.
    EXPECT_FLOAT_EQ (hat.stepValues[15][0], 0.05f);  // lane 3 named by number
    EXPECT_FLOAT_EQ (hat.stepValues[14][0], 0.0f);

    EXPECT_EQ (c.tracks[3].mask, 0);
    // "/2 ." is a single rest: speed 1, length 1 and no hits.
    EXPECT_EQ (c.tracks[3].speed, 1);
    EXPECT_EQ (c.tracks[3].length, 1);
    // start is step value index 2, and it is set on step 1 only.
    EXPECT_FLOAT_EQ (c.tracks[3].stepValues[0][2], 0.25f);

    // Sixteen hits fill every bit, giving 0xffff, and /1.5 reads as speed 2.
    EXPECT_EQ (d.patterns[0].tracks[5].mask, 0xffff);
    EXPECT_EQ (d.patterns[0].tracks[5].speed, 2);
    EXPECT_EQ (d.patterns[1].tracks[0].mask, 0);
}

TEST (ProgramParser, RejectsSlipsNamingTheLine)
{
    const juce::String head (voices);  // nine lines
    const struct { juce::String text; int line; const char* says; } cases[] = {
        { "voice 1 kick\nvoice 1 snare\n", 2, "defined twice" },
        { "voice 7 x\n", 1, "1 to 6" },
        { "pattern A\n", 1, "all six voices" },
        { head + "  lvl 0.5\n", 10, "unknown voice setting" },
        { head + "  level 0.505\n", 10, "steps of 0.01" },
        { head + "  level 1.5\n", 10, "0 to 1" },
        { head + "  start 19\n", 10, "20 to 3001" },
        { head + "  release2 0.005\n", 10, "0.010895" },
        { head + "  algo FM\n", 10, "'fm' or 'mix'" },
        { head + "  level 0.5 level 0.6\n", 10, "set twice" },
        { head + "  level\n", 10, "pairs" },
        { head + "pattern Q\n", 10, "pattern <A-P>" },
        { head + "pattern B\npattern B\n", 11, "defined twice" },
        { head + "pattern B\n  kik x4 x...\n", 11, "unknown lane" },
        { head + "pattern B\n  kick x5 x...\n", 11, "neither a track speed" },
        { head + "pattern B\n  kick x4 x..o\n", 11, "'x' (hit) and '.'" },
        { head + "pattern B\n  kick x4 x................\n", 11, "1 to 16" },
        { head + "pattern B\n  kick x4 x...\n  kick x4 x...\n", 12, "two step lines" },
        { head + "pattern B\n  kick time . . . . . . . . . . . . . . . . .\n", 11, "at most 16" },
        { head + "pattern B\n  kick skip . -1\n", 11, "step 2" },
        { head + "pattern B\n  kick skip .5\n  kick skip .5\n", 12, "given twice" },
        { head + "pattern B\n  kick x4\n", 11, "expected" },
        { head + "pattern B\nvoice 1 kick\n", 11, "before the first pattern" },
        { "voice 1 a\nvoice 2 b\nvoice 3 c\nvoice 4 d\nvoice 5 e\n", 5, "voice 6 is not defined" },
        { "voice 1 a\nvoice 2 a\n", 2, "two voices" },
    };

    // Each case must fail with a message that begins with its line number and contains the
    // expected fragment, so no slip can pass as a slightly different program.
    for (const auto& c : cases)
    {
        ProgramDefinition d;
        const auto result = ProgramParser::parse (c.text, d);
        ASSERT_TRUE (result.failed()) << c.text;
        EXPECT_TRUE (result.getErrorMessage().startsWith ("line " + juce::String (c.line) + ": ")) << result.getErrorMessage();
        EXPECT_TRUE (result.getErrorMessage().contains (c.says)) << result.getErrorMessage();
    }
}
