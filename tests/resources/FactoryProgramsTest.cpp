// The factory programs against their definitions: one definition per embedded program, in
// the same order, and each program, selected as a host selects it, holds exactly what its
// definition says (so the blob's trip through the saver and the loader loses nothing).

#include "engine/ParameterIds.h"
#include "engine/PluginProcessor.h"
#include "engine/VoiceSettings.h"
#include "tools/programs/ProgramParser.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tavro;

namespace
{
    namespace ParameterIds = tavro::ParameterIds;

    // One parsed definition file. stem is its file name without the extension; with underscores
    // turned into spaces it must equal the program's name.
    struct Definition
    {
        juce::String stem;
        ProgramDefinition program;
    };

    /** Every definition file, parsed, in ascending byte order of the file names. */
    std::vector<Definition> loadDefinitions()
    {
        // TAVRO_PROGRAM_DEFINITIONS_DIR comes from the build; only *.txt files directly inside it
        // are read, not files in subfolders.
        const juce::File folder (TAVRO_PROGRAM_DEFINITIONS_DIR);
        auto files = folder.findChildFiles (juce::File::findFiles, false, "*.txt");
        // Comparing the names as std::string sorts them by byte value, so the order does not
        // depend on how the file system lists them; it must match the processor's program table.
        std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b)
                   { return a.getFileName().toStdString() < b.getFileName().toStdString(); });

        std::vector<Definition> definitions;

        for (const auto& file : files)
        {
            // A failed parse is reported but the definition is still kept, so indices stay aligned
            // with program numbers and the count check keeps its meaning.
            Definition d { file.getFileNameWithoutExtension(), {} };
            const auto parsed = ProgramParser::parse (file.loadFileAsString(), d.program);
            EXPECT_TRUE (parsed.wasOk()) << file.getFileName() << ": " << parsed.getErrorMessage();
            definitions.push_back (std::move (d));
        }

        return definitions;
    }

    // Maps the parameter's normalised value back to its plain range, the units the definitions are
    // written in.
    float plainValue (const juce::RangedAudioParameter& p)
    {
        return p.convertFrom0to1 (p.getValue());
    }

    /** The first difference between the processor's state and the definition, or "". */
    juce::String firstDifference (VEXDrumAudioProcessor& proc, const ProgramDefinition& def)
    {
        auto& apvts = proc.apvts;

        // The tolerance is absolute below magnitude 1 and relative above it. With 1e-4, an
        // expected 3000 allows a difference of 0.3, and an expected 0.5 allows 0.0001.
        auto differs = [] (float actual, float expected, float tolerance)
        { return std::abs (actual - expected) > tolerance * juce::jmax (1.0f, std::abs (expected)); };

        for (int t = 0; t < ProgramDefinition::numLanes; ++t)
        {
            const int lane = t + 1;
            const auto& voice = def.voices[(size_t) t];

            for (int i = 0; i < ProgramDefinition::numStepValues; ++i)
            {
                auto* p = apvts.getParameter (ParameterIds::voice (lane, tavro::voiceSettingAt (i).parameter.idSuffix));
                // A setting the definition leaves out must equal the parameter's default,
                // converted to plain units.
                const float expected = voice.settings[(size_t) i].value_or (p->convertFrom0to1 (p->getDefaultValue()));

                // The frequency and release knobs are continuous: a plain value survives the
                // trip through its normalised value only to float precision.
                if (differs (plainValue (*p), expected, 1.0e-4f))
                    return p->paramID + " is " + juce::String (plainValue (*p)) + ", expected " + juce::String (expected);
            }

            // Switches compare as 0 or 1. An unset switch must match its default, read as on when
            // the default is non-zero.
            const std::pair<const char*, std::optional<bool>> switches[] = { { " TOGGLE", voice.toggle }, { " SOLO", voice.solo } };

            for (const auto& [suffix, setting] : switches)
            {
                auto* p = apvts.getParameter (ParameterIds::voice (lane, suffix));
                if (plainValue (*p) != (setting.value_or (p->getDefaultValue() != 0.0f) ? 1.0f : 0.0f))
                    return p->paramID + " differs";
            }

            // The live mask, length and speed parameters must hold pattern A's track, because a
            // selected program starts on pattern A.
            const auto& first = def.patterns[0].tracks[(size_t) t];
            const std::pair<const char*, int> live[] = { { " MASK", first.mask }, { " LENGTH", first.length }, { " SPEED", first.speed } };

            for (const auto& [suffix, expected] : live)
                if (plainValue (*apvts.getParameter (ParameterIds::track (lane, suffix))) != (float) expected)
                    return ParameterIds::track (lane, suffix) + " is not pattern A's";
        }

        // A plain PATTERN value of 0 is pattern A.
        if (plainValue (*apvts.getParameter (ParameterIds::pattern)) != 0.0f)
            return "PATTERN is not A";

        for (int p = 0; p < ProgramDefinition::numPatterns; ++p)
        {
            for (int t = 0; t < ProgramDefinition::numLanes; ++t)
            {
                const auto& track = def.patterns[(size_t) p].tracks[(size_t) t];
                const auto& store = proc.patternStore;
                // Pattern index 0 is A, 1 is B and so on; the letter only labels the reported
                // difference.
                const auto where = "pattern " + juce::String::charToString ((juce::juce_wchar) ('A' + p)) + " lane " + juce::String (t + 1);

                if (plainValue (store.mask (p, t)) != (float) track.mask || plainValue (store.speed (p, t)) != (float) track.speed
                    || plainValue (store.length (p, t)) != (float) track.length)
                    return where + ": mask, speed or length";

                for (int s = 0; s < ProgramDefinition::numSteps; ++s)
                {
                    const auto at = where + " step " + juce::String (s + 1);
                    const auto& expected = track.stepValues[(size_t) s];

                    // Step values, time and skip are compared through getValue with no conversion,
                    // so the definition's numbers must be the stored values themselves. The tight
                    // 1e-6 tolerance allows only float rounding.
                    for (int i = 0; i < ProgramDefinition::numStepValues; ++i)
                        if (differs (store.stepValue (p, t, s, i).getValue(), expected[(size_t) i], 1.0e-6f))
                            return at + ": " + ProgramParser::settingName (i);

                    if (differs (store.time (p, t, s).getValue(), track.time[(size_t) s], 1.0e-6f))
                        return at + ": time";

                    if (differs (store.skip (p, t, s).getValue(), track.skip[(size_t) s], 1.0e-6f))
                        return at + ": skip";
                }
            }
        }

        // An empty string means nothing differs; the selection test compares against exactly that.
        return {};
    }
}

TEST (FactoryPrograms, OneDefinitionPerProgramInTableOrder)
{
    const auto definitions = loadDefinitions();
    VEXDrumAudioProcessor proc;

    // The counts must match before names are compared by index.
    ASSERT_EQ ((int) definitions.size(), proc.getNumPrograms());

    for (size_t i = 0; i < definitions.size(); ++i)
        EXPECT_EQ (proc.getProgramName ((int) i), definitions[i].stem.replace ("_", " ")) << i;
}

TEST (FactoryPrograms, SelectedProgramsHoldTheirDefinitions)
{
    const auto definitions = loadDefinitions();
    VEXDrumAudioProcessor proc;
    ASSERT_EQ ((int) definitions.size(), proc.getNumPrograms());

    for (size_t i = 0; i < definitions.size(); ++i)
    {
        // setCurrentProgram is the call a host makes, so this checks the whole path from the
        // embedded blob into the parameters and the pattern store.
        proc.setCurrentProgram ((int) i);
        EXPECT_EQ (firstDifference (proc, definitions[i].program), juce::String()) << definitions[i].stem;
        // The pattern the processor plays from must agree with the PATTERN parameter once the
        // program has loaded.
        EXPECT_EQ (proc.activePattern.load(), juce::roundToInt (proc.patternValue->load())) << definitions[i].stem;
    }
}

// Each program needs hits in pattern A and in at least four patterns. Across all programs there
// are minimum counts for step modulation, time, skip and a speed other than the default.
TEST (FactoryPrograms, EachHasSeveralPatternsAndTogetherTheyUseEveryStepFeature)
{
    int usingModulation = 0, usingTime = 0, usingSkip = 0, usingSpeeds = 0;

    for (const auto& d : loadDefinitions())
    {
        int patternsWithHits = 0;
        bool modulation = false, time = false, skip = false, speeds = false;

        for (const auto& pattern : d.program.patterns)
        {
            bool hits = false;

            for (const auto& track : pattern.tracks)
            {
                hits = hits || track.mask != 0;
                // Speed 7 is the default; a changed speed counts only on a track with hits, where
                // it can be heard.
                speeds = speeds || (track.mask != 0 && track.speed != 7);

                for (int s = 0; s < ProgramDefinition::numSteps; ++s)
                {
                    time = time || track.time[(size_t) s] > 0.0f;
                    skip = skip || track.skip[(size_t) s] > 0.0f;

                    // Any step value above zero counts as modulation.
                    for (auto v : track.stepValues[(size_t) s])
                        modulation = modulation || v > 0.0f;
                }
            }

            patternsWithHits += hits ? 1 : 0;
        }

        // A program starts on pattern A.
        const auto& a = d.program.patterns[0].tracks;
        EXPECT_TRUE (std::any_of (a.begin(), a.end(), [] (const auto& track) { return track.mask != 0; })) << d.stem;
        EXPECT_GE (patternsWithHits, 4) << d.stem;
        usingModulation += modulation ? 1 : 0;
        usingTime += time ? 1 : 0;
        usingSkip += skip ? 1 : 0;
        usingSpeeds += speeds ? 1 : 0;
    }

    EXPECT_GE (usingModulation, 20);
    EXPECT_GE (usingTime, 10);
    EXPECT_GE (usingSkip, 10);
    EXPECT_GE (usingSpeeds, 10);
}
