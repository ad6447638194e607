#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class VEXDrumAudioProcessor;

namespace tavro
{
    /** A new plug-in window on `processor`; the caller owns it. The plug-in's entry point
        installs this as the processor's editor factory. Message thread. */
    juce::AudioProcessorEditor* createEditorWindow (VEXDrumAudioProcessor& processor);
} // namespace tavro
