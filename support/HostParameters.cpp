/*
 * Thin helpers that convert between a parameter's plain units and the normalised 0-to-1 value that
 * hosts exchange.
 */
#include "support/HostParameters.h"

namespace tavro
{
    juce::RangedAudioParameter& hostParameter (VEXDrumAudioProcessor& processor, const juce::String& id)
    {
        auto* parameter = processor.apvts.getParameter (id);
        jassert (parameter != nullptr);
        return *parameter;
    }

    void setPlain (juce::RangedAudioParameter& parameter, float plain)
    {
        // Converts first, so a plain value such as 3 steps lands on the normalised value that the
        // parameter's range maps it to.
        parameter.setValueNotifyingHost (parameter.convertTo0to1 (plain));
    }

    void setPlain (VEXDrumAudioProcessor& processor, const juce::String& id, float plain)
    {
        setPlain (hostParameter (processor, id), plain);
    }

    float plainOf (const juce::RangedAudioParameter& parameter)
    {
        return parameter.convertFrom0to1 (parameter.getValue());
    }
}
