#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/** The voice interface the step clocks drive. */
class DrumVoiceBase
{
public:
    virtual ~DrumVoiceBase() = default;

    /** Host sample rate; called from prepareToPlay, before any hit. */
    virtual void prepare (double sampleRate) = 0;

    /** Starts a hit. `stepValues` is null for a MIDI hit (knob values) or points at the firing
        step's eleven step-modulation objects in ParameterSet order. Audio thread. */
    virtual void triggerVoice (std::shared_ptr<juce::RangedAudioParameter>* stepValues) = 0;

    /** Renders one sample. Audio thread. */
    virtual void process() = 0;
};
