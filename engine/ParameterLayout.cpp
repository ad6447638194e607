#include "engine/ExpRange.h"
#include "engine/FiniteParameters.h"
#include "engine/PluginProcessor.h"

namespace
{
    enum class Kind
    {
        toggle,     // bool
        unit,       // float 0..1, step 0.01
        frequency,  // exponential 20..3001 Hz
        release,    // exponential, bottom 0.010895 s
        integer
    };

    struct LaneRow
    {
        bool isTrack;          // "ACTIVE TRACK " prefix instead of "VOICE"
        const char* idSuffix;
        const char* nameSuffix;
        Kind kind;
        float min, max, defaultValue;
    };

    // One lane's sixteen parameters in creation order. The order (not the identifiers) is
    // what hosts see as parameter indices: "PATTERN" is 0, row r of lane n is 16 (n - 1) + r.
    constexpr LaneRow laneRows[] = {
        { false, " TOGGLE", " Toggle", Kind::toggle, 0, 1, 1 },
        { false, " SOLO", " Solo", Kind::toggle, 0, 1, 0 },
        { false, " LEVEL", " Level", Kind::unit, 0, 1, 0.5f },
        { false, " PAN", " Pan", Kind::unit, 0, 1, 0.5f },
        { false, " FREQUENCY START", " Start Frequency", Kind::frequency, 20, 3001, 150 },
        { false, " FREQUENCY END", " End Frequency", Kind::frequency, 20, 3001, 150 },
        { false, " RATIO", " Ratio", Kind::unit, 0, 1, 0 },
        { false, " WAVE", " Wave", Kind::unit, 0, 1, 0 },
        { false, " FEEDBACK", " Feedback", Kind::unit, 0, 1, 0 },
        { false, " RELEASE1", " Release 1", Kind::release, 0.0002f, 1, 0.1f },
        { false, " RELEASE2", " Release 2", Kind::release, 0.0002f, 1, 0.1f },
        { false, " SPEED", " Speed", Kind::unit, 0, 1, 0 },
        { false, " ALGO", " Algorithm", Kind::integer, 0, 1, 0 },
        { true, " MASK", "", Kind::integer, 0, 65535, 0 },
        { true, " LENGTH", " Length", Kind::integer, 1, 16, 8 },
        { true, " SPEED", " Speed", Kind::integer, 1, 10, 7 },
    };

    static_assert (std::size (laneRows) == ParameterIds::paramsPerLane);

    std::unique_ptr<juce::RangedAudioParameter> makeParameter (const juce::String& id, const juce::String& name, const LaneRow& row)
    {
        const juce::ParameterID pid { id, 1 };

        switch (row.kind)
        {
            case Kind::toggle:
                return std::make_unique<tavro::FiniteParameterBool> (pid, name, row.defaultValue != 0.0f);
            case Kind::unit:
                return std::make_unique<tavro::FiniteParameterFloat> (pid, name, row.min, row.max, row.defaultValue);
            case Kind::frequency:
                return std::make_unique<tavro::FiniteParameterFloat> (
                    pid, name, getNormalisableRangeExp (row.min, row.max, juce::MathConstants<float>::euler), row.defaultValue);
            case Kind::release:
                return std::make_unique<tavro::FiniteParameterFloat> (
                    pid, name, getNormalisableRangeExp (row.min, row.max, 1.7f), row.defaultValue);
            case Kind::integer:
            default:
                return std::make_unique<tavro::FiniteParameterInt> (pid, name, (int) row.min, (int) row.max, (int) row.defaultValue);
        }
    }
}

juce::AudioProcessorValueTreeState::ParameterLayout VEXDrumAudioProcessor::createParams()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    layout.add (std::make_unique<tavro::FiniteParameterInt> (juce::ParameterID { ParameterIds::pattern, 1 }, "Selected Pattern", 0, 15, 0));

    for (int lane = 1; lane <= numLanes; ++lane)
    {
        for (const auto& row : laneRows)
        {
            const auto id = row.isTrack ? ParameterIds::track (lane, row.idSuffix) : ParameterIds::voice (lane, row.idSuffix);
            const auto name = (row.isTrack ? "Track " : "Voice ") + juce::String (lane) + row.nameSuffix;
            layout.add (makeParameter (id, name, row));
        }
    }

    return layout;
}
