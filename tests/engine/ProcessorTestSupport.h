#pragma once

#include "tests/support/TestProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavro::EngineTest
{
    using TestSupport::noTuning;

    /** A host transport that stands at one position for every block. The step clocks stand
        still without a play head, and run only with a valid position. */
    class FixedPlayHead : public juce::AudioPlayHead
    {
    public:
        double bpm = 120.0;
        double ppq = 0.0;
        bool playing = false;

        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setBpm (bpm);
            info.setPpqPosition (ppq);
            info.setIsPlaying (playing);
            return info;
        }
    };

    /** A processor prepared at `sampleRate` with a stopped transport at position 0, so the
        sequencer fires nothing and only MIDI hits sound. The play head must outlive it. */
    inline void prepare (VEXDrumAudioProcessor& processor, FixedPlayHead& playHead, double sampleRate = 48000.0, int blockSize = 512)
    {
        processor.setPlayHead (&playHead);
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
    }

    /** Runs one block of `numSamples` (at most the prepared size) with `midi` and returns the
        fourteen output channels. */
    inline juce::AudioBuffer<float> renderBlock (VEXDrumAudioProcessor& processor, int numSamples, juce::MidiBuffer midi = {})
    {
        juce::AudioBuffer<float> buffer (processor.getTotalNumOutputChannels(), numSamples);
        processor.processBlock (buffer, midi);
        return buffer;
    }

    inline juce::MidiBuffer noteOn (int channel, int note, int samplePosition = 0)
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (channel, note, (juce::uint8) 100), samplePosition);
        return midi;
    }

    /** Largest absolute sample of the whole buffer, or NaN when any sample is not finite. */
    inline float peakOrNaN (const juce::AudioBuffer<float>& buffer)
    {
        float peak = 0.0f;

        for (int c = 0; c < buffer.getNumChannels(); ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                const float s = buffer.getSample (c, i);
                if (! std::isfinite (s))
                    return std::numeric_limits<float>::quiet_NaN();
                peak = std::max (peak, std::abs (s));
            }

        return peak;
    }
} // namespace tavro::EngineTest
