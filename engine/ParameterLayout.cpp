/*
 * Builds the host parameter layout: the pattern selector first, then for each lane the two switch
 * rows, the voice settings table and the three track rows, in that order. makeParameter turns each
 * row into a finite bool, float or int parameter according to its kind. Identifiers come from the
 * ParameterIds helpers, so the engine and the editor find the same names.
 */
#include "engine/ExpParameterRange.h"
#include "engine/FiniteParameters.h"
#include "engine/ParameterIds.h"
#include "engine/PluginProcessor.h"
#include "engine/VoiceSettings.h"

namespace
{
    using tavro::ParameterKind;
    using tavro::ParameterRow;

    // A lane's sixteen parameters in creation order: these two switches, the eleven voice
    // settings, then the track rows. The order (not the identifiers) is what hosts see as
    // parameter indices: "PATTERN" is 0, row r of lane n is 16 (n - 1) + r.
    constexpr ParameterRow switchRows[] = {
        { tavro::ParameterIds::toggleSuffix, " Toggle", ParameterKind::toggle, 0, 1, 1 },
        { tavro::ParameterIds::soloSuffix, " Solo", ParameterKind::toggle, 0, 1, 0 },
    };

    // "ACTIVE TRACK " + lane + suffix; the mask's display name is "Track " + lane alone.
    constexpr ParameterRow trackRows[] = {
        { tavro::ParameterIds::maskSuffix, "", ParameterKind::integer, 0, 65535, 0 },
        { tavro::ParameterIds::lengthSuffix, " Length", ParameterKind::integer, 1, 16, 8 },
        { tavro::ParameterIds::trackSpeedSuffix, " Speed", ParameterKind::integer, 1, 10, 7 },
    };

    // Adding a row to any of the three tables without changing paramsPerLane stops the build here.
    static_assert (std::size (switchRows) + std::size (tavro::voiceSettings) + std::size (trackRows) == tavro::ParameterIds::paramsPerLane);

    std::unique_ptr<juce::RangedAudioParameter> makeParameter (const juce::String& id, const juce::String& name, const ParameterRow& row)
    {
        // Every parameter carries version hint 1.
        const juce::ParameterID pid { id, 1 };

        switch (row.kind)
        {
            case ParameterKind::toggle:
                // Any nonzero default turns the switch on, so the toggle row starts on (1) and
                // solo starts off (0).
                return std::make_unique<tavro::FiniteParameterBool> (pid, name, row.defaultValue != 0.0f);
            case ParameterKind::unit:
                return std::make_unique<tavro::FiniteParameterFloat> (pid, name, row.min, row.max, row.defaultValue);
            case ParameterKind::frequency:
                // Frequency and release rows get their range from getNormalisableRangeExp, with a
                // factor of e for frequency and 1.7 for release; unit rows pass min and max
                // straight through.
                return std::make_unique<tavro::FiniteParameterFloat> (
                    pid, name, getNormalisableRangeExp (row.min, row.max, juce::MathConstants<float>::euler), row.defaultValue);
            case ParameterKind::release:
                return std::make_unique<tavro::FiniteParameterFloat> (
                    pid, name, getNormalisableRangeExp (row.min, row.max, 1.7f), row.defaultValue);
            case ParameterKind::integer:
            default:
                // Also catches any kind not listed above; min, max and default are truncated to
                // int, e.g. the mask row gives 0 to 65535 with default 0.
                return std::make_unique<tavro::FiniteParameterInt> (pid, name, (int) row.min, (int) row.max, (int) row.defaultValue);
        }
    }
}

juce::AudioProcessorValueTreeState::ParameterLayout VEXDrumAudioProcessor::createParams()
{
    namespace Ids = tavro::ParameterIds;

    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    // Added before any lane, so it is host index 0; its 0 to 15 matches the store's sixteen
    // patterns.
    layout.add (std::make_unique<tavro::FiniteParameterInt> (juce::ParameterID { Ids::pattern, 1 }, "Selected Pattern", 0, 15, 0));

    for (int lane = 1; lane <= numLanes; ++lane)
    {
        const auto number = juce::String (lane);
        // Switch rows and voice settings share the "VOICE" identifiers and "Voice n" names, e.g.
        // lane 3's toggle is "VOICE3 TOGGLE", shown as "Voice 3 Toggle".
        auto addVoiceRow = [&] (const ParameterRow& row)
        { layout.add (makeParameter (Ids::voice (lane, row.idSuffix), "Voice " + number + row.nameSuffix, row)); };

        for (const auto& row : switchRows)
            addVoiceRow (row);

        for (const auto& setting : tavro::voiceSettings)
            addVoiceRow (setting.parameter);

        for (const auto& row : trackRows)
            layout.add (makeParameter (Ids::track (lane, row.idSuffix), "Track " + number + row.nameSuffix, row));
    }

    return layout;
}
