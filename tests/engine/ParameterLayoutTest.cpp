/*
 * Checks the 97 host parameters the processor exposes, by position, identifier, display name, JUCE
 * parameter class, range, step interval and default. The first is the pattern selector, followed
 * by six lanes of 16 laid out as laneRows gives them. Further tests set values through
 * setValueNotifyingHost and read them back through the tree's raw values, to pin down the
 * exponential frequency map, the release curve and its floor, snapping to hundredths and the
 * integer ranges. The last tests fix the shared name, voice-setting and speed-division tables that
 * the saved state and the voice clipboard follow.
 */
#include "engine/ParameterSet.h"
#include "engine/PluginProcessor.h"
#include "engine/TrackManager.h"
#include "engine/VoiceSettings.h"
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    // Chooses which checks a row gets: booleans are checked for class and default only, integers
    // for an interval of 1, unit floats for an interval of 0.01 and a skew of 1, and frequency and
    // release for an interval of 0, that is, continuous.
    enum class Kind
    {
        boolean,
        unit,
        frequency,
        release,
        integer
    };

    struct Row
    {
        // The identifier is idPrefix, then the lane number, then idSuffix. Lane 3's first row
        // gives "VOICE3 TOGGLE" and its mask row gives "ACTIVE TRACK 3 MASK"; names are built the
        // same way, so the mask row is named just "Track 3".
        const char* idPrefix;  // lane number follows directly
        const char* idSuffix;
        const char* namePrefix;
        const char* nameSuffix;
        Kind kind;
        // Plain values. For a boolean only defaultValue is used, and it is compared with the
        // normalised default, which is the same for 0 and 1.
        float min, max, defaultValue;
    };

    // One lane's parameters in the order the host sees them.
    const Row laneRows[] = {
        { "VOICE", " TOGGLE", "Voice ", " Toggle", Kind::boolean, 0, 1, 1 },
        { "VOICE", " SOLO", "Voice ", " Solo", Kind::boolean, 0, 1, 0 },
        { "VOICE", " LEVEL", "Voice ", " Level", Kind::unit, 0, 1, 0.5f },
        { "VOICE", " PAN", "Voice ", " Pan", Kind::unit, 0, 1, 0.5f },
        { "VOICE", " FREQUENCY START", "Voice ", " Start Frequency", Kind::frequency, 20, 3001, 150 },
        { "VOICE", " FREQUENCY END", "Voice ", " End Frequency", Kind::frequency, 20, 3001, 150 },
        { "VOICE", " RATIO", "Voice ", " Ratio", Kind::unit, 0, 1, 0 },
        { "VOICE", " WAVE", "Voice ", " Wave", Kind::unit, 0, 1, 0 },
        { "VOICE", " FEEDBACK", "Voice ", " Feedback", Kind::unit, 0, 1, 0 },
        { "VOICE", " RELEASE1", "Voice ", " Release 1", Kind::release, 0.0002f, 1, 0.1f },
        { "VOICE", " RELEASE2", "Voice ", " Release 2", Kind::release, 0.0002f, 1, 0.1f },
        { "VOICE", " SPEED", "Voice ", " Speed", Kind::unit, 0, 1, 0 },
        { "VOICE", " ALGO", "Voice ", " Algorithm", Kind::integer, 0, 1, 0 },
        { "ACTIVE TRACK ", " MASK", "Track ", "", Kind::integer, 0, 65535, 0 },
        { "ACTIVE TRACK ", " LENGTH", "Track ", " Length", Kind::integer, 1, 16, 8 },
        { "ACTIVE TRACK ", " SPEED", "Track ", " Speed", Kind::integer, 1, 10, 7 },
    };

    class ParameterLayoutTest : public ::testing::Test
    {
    protected:
        // Each test gets a new processor with no tuning library, so values set in one test never
        // reach another.
        VEXDrumAudioProcessor processor { tavro::EngineTest::noTuning() };

        juce::RangedAudioParameter& at (int index)
        {
            // Index into the host's parameter list, cast to the ranged class that all the checks
            // below use.
            auto* p = dynamic_cast<juce::RangedAudioParameter*> (processor.getParameters()[index]);
            EXPECT_NE (p, nullptr);
            return *p;
        }

        // Looks the parameter up by identifier in the processor's tree instead of by position.
        juce::RangedAudioParameter& byId (const juce::String& id) { return *processor.apvts.getParameter (id); }
    };

}

TEST_F (ParameterLayoutTest, NinetySevenParametersInLaneOrderWithIdentifiersNamesKindsRangesAndDefaults)
{
    // Fatal, because the loop below reads indexes up to 96.
    ASSERT_EQ (processor.getParameters().size(), 97);

    auto& pattern = at (0);
    EXPECT_EQ (pattern.getParameterID(), "PATTERN");
    EXPECT_EQ (pattern.getName (100), "Selected Pattern");
    ASSERT_NE (dynamic_cast<juce::AudioParameterInt*> (&pattern), nullptr);
    EXPECT_EQ (pattern.getNormalisableRange().start, 0.0f);
    EXPECT_EQ (pattern.getNormalisableRange().end, 15.0f);
    EXPECT_EQ (pattern.convertFrom0to1 (pattern.getDefaultValue()), 0.0f);

    for (int lane = 1; lane <= 6; ++lane)
    {
        for (int r = 1; r <= 16; ++r)
        {
            const auto& row = laneRows[r - 1];
            // The pattern selector takes index 0, so lane 1 row 1 is index 1 and lane 6 row 16 is
            // index 96.
            const int index = 16 * (lane - 1) + r;
            SCOPED_TRACE ("lane " + std::to_string (lane) + " row " + std::to_string (r));

            auto& p = at (index);
            EXPECT_EQ (p.getParameterID(), row.idPrefix + juce::String (lane) + row.idSuffix);
            EXPECT_EQ (p.getName (100), row.namePrefix + juce::String (lane) + row.nameSuffix);
            EXPECT_TRUE (p.isAutomatable());

            const auto& range = p.getNormalisableRange();

            switch (row.kind)
            {
                case Kind::boolean:
                    EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (&p), nullptr);
                    EXPECT_EQ (p.getDefaultValue(), row.defaultValue);
                    // A boolean has no interval or plain range to check, so the range and default
                    // checks after the switch are skipped.
                    continue;
                case Kind::integer:
                    EXPECT_NE (dynamic_cast<juce::AudioParameterInt*> (&p), nullptr);
                    EXPECT_EQ (range.interval, 1.0f);
                    break;
                case Kind::unit:
                    EXPECT_NE (dynamic_cast<juce::AudioParameterFloat*> (&p), nullptr);
                    EXPECT_EQ (range.interval, 0.01f);
                    EXPECT_EQ (range.skew, 1.0f);
                    break;
                case Kind::frequency:
                case Kind::release:
                    EXPECT_NE (dynamic_cast<juce::AudioParameterFloat*> (&p), nullptr);
                    EXPECT_EQ (range.interval, 0.0f);
                    break;
            }

            EXPECT_EQ (range.start, row.min);
            EXPECT_EQ (range.end, row.max);
            // Compared to within float precision, because converting the default back through a
            // skewed range rounds.
            EXPECT_FLOAT_EQ (p.convertFrom0to1 (p.getDefaultValue()), row.defaultValue);
        }
    }

    EXPECT_EQ (at (96).getParameterID(), "ACTIVE TRACK 6 SPEED");
}

// The map is f = 20 · (3001/20)^x. So 0.5 gives 20 · √150.05 ≈ 245.0 Hz, and 150 Hz gives ln 7.5 /
// ln 150.05 ≈ 2.0149 / 5.0110 ≈ 0.4021.
TEST_F (ParameterLayoutTest, FrequencyRangeIsExponentialFrom20To3001Hz)
{
    for (int lane = 1; lane <= 6; ++lane)
        for (const char* suffix : { " FREQUENCY START", " FREQUENCY END" })
        {
            auto& p = byId ("VOICE" + juce::String (lane) + suffix);
            // The map is a float pow of e on float logarithms: within 0.01 Hz of the exact map
            // (3001 comes out as 3000.998).
            EXPECT_NEAR (p.convertFrom0to1 (0.0f), 20.0f, 0.01f);
            EXPECT_NEAR (p.convertFrom0to1 (1.0f), 3001.0f, 0.01f);
            EXPECT_NEAR (p.convertFrom0to1 (0.5f), 20.0f * std::sqrt (3001.0f / 20.0f), 0.01f);
            EXPECT_NEAR (p.convertFrom0to1 (0.25f), 20.0f * std::pow (3001.0f / 20.0f, 0.25f), 0.01f);
            EXPECT_NEAR (p.convertTo0to1 (150.0f), 0.4021f, 1e-4f);
            EXPECT_NEAR (p.convertFrom0to1 (p.convertTo0to1 (440.0f)), 440.0f, 0.01f);
        }
}

// From 1.7^(ln 0.0002 · (1 − x)): x = 0 gives exp(ln 1.7 · ln 0.0002) ≈ exp(−4.519) ≈ 0.010895 s
// and x = 1 gives 1 s. For 0.1 s, 1 − x = ln 0.1 / (ln 1.7 · ln 0.0002) ≈ 0.5095, so x ≈ 0.4905.
TEST_F (ParameterLayoutTest, ReleaseRangeBottomsOutAt0_010895Seconds)
{
    auto& p = byId ("VOICE3 RELEASE2");

    EXPECT_NEAR (p.convertFrom0to1 (0.0f), 0.010895f, 1e-6f);
    EXPECT_FLOAT_EQ (p.convertFrom0to1 (1.0f), 1.0f);
    EXPECT_NEAR (p.convertTo0to1 (0.1f), 0.4905f, 1e-4f);
    EXPECT_EQ (p.convertTo0to1 (1.0f), 1.0f);

    // 1.7^(ln 0.0002 (1 - x)): not the plain exponential map from 0.0002 s.
    EXPECT_NEAR (p.convertFrom0to1 (0.5f), std::pow (1.7f, std::log (0.0002f) * 0.5f), 1e-6f);

    // A plain 0.005 s (below the floor, as a saved state may hold) is held as normalised 0.
    EXPECT_EQ (p.convertTo0to1 (0.005f), 0.0f);
    p.setValueNotifyingHost (p.convertTo0to1 (0.005f));
    EXPECT_EQ (p.getValue(), 0.0f);
    // The raw value reads back the range's floor, not the 0.005 s that was asked for.
    EXPECT_NEAR (processor.apvts.getRawParameterValue ("VOICE3 RELEASE2")->load(), 0.010895f, 1e-6f);
}

TEST_F (ParameterLayoutTest, UnitParametersSnapToHundredthsAndIntegerParametersCoverTheirRange)
{
    auto& level = byId ("VOICE2 LEVEL");
    level.setValueNotifyingHost (0.123f);
    // 0.123 on a 0 to 1 range snaps to 0.12. The comparison runs through snapToLegalValue so that
    // both sides hold the same float.
    EXPECT_EQ (processor.apvts.getRawParameterValue ("VOICE2 LEVEL")->load(), level.getNormalisableRange().snapToLegalValue (0.12f));

    struct Case
    {
        const char* id;
        float plain;
    };

    // The integer ranges must be reachable at both ends, and a mid value must survive the
    // normalised round trip exactly: the mask over the full 0 to 65535, length 1 to 16, speed 1 to
    // 10 and pattern up to 15.
    for (const auto& c : { Case { "ACTIVE TRACK 4 MASK", 65535.0f }, Case { "ACTIVE TRACK 4 MASK", 0.0f }, Case { "ACTIVE TRACK 4 MASK", 43690.0f },
                           Case { "ACTIVE TRACK 4 LENGTH", 1.0f }, Case { "ACTIVE TRACK 4 LENGTH", 16.0f }, Case { "ACTIVE TRACK 4 SPEED", 1.0f },
                           Case { "ACTIVE TRACK 4 SPEED", 10.0f }, Case { "PATTERN", 15.0f } })
    {
        auto& p = byId (c.id);
        p.setValueNotifyingHost (p.convertTo0to1 (c.plain));
        EXPECT_EQ (processor.apvts.getRawParameterValue (c.id)->load(), c.plain) << c.id;
    }
}

// The eleven step-modulation names, in the order of the voice-setting indexes checked in the next
// test.
TEST (SharedTables, StepModulationNamesInVoiceSettingOrder)
{
    const char* expected[] = { "Level", "Pan", "Frequency Start", "Frequency End", "Ratio", "Speed",
                               "Wave", "Feedback", "Release 1", "Release 2", "Algorithm" };

    ASSERT_EQ (std::size (ParameterSet::parameterStrs), std::size (expected));
    for (size_t i = 0; i < std::size (expected); ++i)
        EXPECT_EQ (ParameterSet::parameterStrs[i], expected[i]) << i;
}

TEST (SharedTables, VoiceSettingsTableGivesTodaysIdentifiersAndClipboardOrder)
{
    // The saved state, the voice's raw values and the voice clipboard all follow these lists;
    // they come from one table, and a change to it must show here first.
    const char* inIndexOrder[] = { " LEVEL", " PAN", " FREQUENCY START", " FREQUENCY END", " RATIO", " SPEED",
                                   " WAVE", " FEEDBACK", " RELEASE1", " RELEASE2", " ALGO" };
    // Differs from index order only in Speed, which is sixth by index but tenth on the clipboard.
    const char* clipboardOrder[] = { "LEVEL", "PAN", "FREQUENCY START", "FREQUENCY END", "RATIO", "WAVE",
                                     "FEEDBACK", "RELEASE1", "RELEASE2", "SPEED", "ALGO" };

    VEXDrumAudioProcessor processor { tavro::TestSupport::noTuning() };

    for (int i = 0; i < ParameterSet::numStepValues; ++i)
    {
        EXPECT_STREQ (tavro::voiceSettingAt (i).parameter.idSuffix, inIndexOrder[i]) << i;
        EXPECT_EQ (juce::String (tavro::voiceSettingAt (i).storedName), ParameterSet::parameterStrs[i]) << i;

        // Each voice must hold, at index i, the same raw-value pointer that the tree gives for
        // that lane's identifier, so it reads the live parameter and not a copy.
        for (int lane = 1; lane <= 6; ++lane)
            EXPECT_EQ (processor.voices[lane - 1].paramValues[i],
                       processor.apvts.getRawParameterValue ("VOICE" + juce::String (lane) + inIndexOrder[i])) << "lane " << lane << ", " << i;
    }

    ASSERT_EQ (std::size (tavro::voiceSettings), std::size (clipboardOrder));
    for (size_t k = 0; k < std::size (clipboardOrder); ++k)
        EXPECT_STREQ (tavro::voiceSettings[k].clipboardName(), clipboardOrder[k]) << k;
}

// Each speed setting 1 to 10 picks a division, and its label is that division over 4: 2 → /2, 6 →
// x1.5, 48 → x12. The default speed of 7 gives 16, shown as x4.
TEST (SharedTables, TrackSpeedDivisionsAndLabels)
{
    const int divisions[] = { 2, 3, 4, 6, 8, 12, 16, 24, 32, 48 };
    const char* labels[] = { "/2", "/1.5", "x1", "x1.5", "x2", "x3", "x4", "x6", "x8", "x12" };

    ASSERT_EQ (TrackManager::divisionStr.size(), 10);
    for (int s = 0; s < 10; ++s)
    {
        EXPECT_EQ (TrackManager::division[s], divisions[s]) << "speed " << s + 1;
        EXPECT_EQ (TrackManager::divisionStr[s], labels[s]) << "speed " << s + 1;
    }
}
