#pragma once

#include "engine/PluginProcessor.h"

namespace tavro
{
    /** The host parameter with this identifier; it must exist. */
    juce::RangedAudioParameter& hostParameter (VEXDrumAudioProcessor& processor, const juce::String& id);

    /** Sets a parameter to a plain value (Hz, seconds, steps...) as a host does: notifying. */
    void setPlain (juce::RangedAudioParameter& parameter, float plain);
    void setPlain (VEXDrumAudioProcessor& processor, const juce::String& id, float plain);

    /** A parameter's value in its own units. */
    float plainOf (const juce::RangedAudioParameter& parameter);
}
