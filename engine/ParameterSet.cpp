#include "engine/ParameterSet.h"

#include "engine/VoiceSettings.h"

namespace
{
    juce::String storedName (ParameterSet::Index index)
    {
        return tavro::voiceSettingAt (index).storedName;
    }
}

// Built from the voice settings table, in index order.
const juce::String ParameterSet::parameterStrs[ParameterSet::numStepValues] = {
    storedName (level), storedName (pan), storedName (frequencyStart), storedName (frequencyEnd),
    storedName (ratio), storedName (speed), storedName (wave), storedName (feedback),
    storedName (release1), storedName (release2), storedName (algorithm)
};
