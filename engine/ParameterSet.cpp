#include "engine/ParameterSet.h"

#include "engine/VoiceSettings.h"

namespace
{
    std::array<juce::String, ParameterSet::numStepValues> storedNames()
    {
        std::array<juce::String, ParameterSet::numStepValues> names;

        for (const auto& setting : tavro::voiceSettings)
            names[(size_t) setting.index] = setting.storedName;

        return names;
    }
}

const std::array<juce::String, ParameterSet::numStepValues> ParameterSet::parameterStrs = storedNames();
