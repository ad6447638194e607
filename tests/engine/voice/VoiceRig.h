#pragma once

#include "engine/FMVoice.h"
#include "engine/ParameterSet.h"
#include "engine/VoiceSettings.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cmath>
#include <memory>

namespace tavro::VoiceTest
{
    using P = ParameterSet;

    /** The raw value a host parameter of the unit kind (0 to 1, steps of 0.01) holds after
        being set to `x`: hosts and the editor can only reach these snapped floats. */
    inline float unit (float x)
    {
        static const juce::AudioParameterFloat knob (juce::ParameterID { "unit", 1 }, "unit", 0.0f, 1.0f, 0.0f);
        return knob.convertFrom0to1 (x);
    }

    /** One voice wired to knob values of its own and to a step's eleven modulation objects,
        made like the pattern store's (0 to 1 in steps of 0.01). */
    struct VoiceRig
    {
        explicit VoiceRig (double sampleRate = 48000.0)
        {
            for (int i = 0; i < P::numStepValues; ++i)
            {
                knobs[(size_t) i] = tavro::voiceSettingAt (i).parameter.defaultValue;
                voice.paramValues[i] = &knobs[(size_t) i];
                steps[(size_t) i] = std::make_shared<juce::AudioParameterFloat> (
                    juce::ParameterID { "step" + juce::String (i), 1 }, "step", juce::NormalisableRange<float> (0.0f, 1.0f, 0.01f), 0.0f);
            }

            voice.prepare (sampleRate);
        }

        VoiceRig& knob (int index, float plain)
        {
            knobs[(size_t) index] = plain;
            return *this;
        }

        VoiceRig& step (int index, float value)
        {
            steps[(size_t) index]->setValue (value);
            return *this;
        }

        void midiHit() { voice.triggerVoice (nullptr); }
        void sequencedHit() { voice.triggerVoice (steps.data()); }

        /** Renders until the voice turns idle or `limit` samples; returns the count. */
        int renderUntilIdle (int limit)
        {
            int n = 0;
            while (! voice.idle && n < limit)
            {
                voice.process();
                ++n;
            }
            return n;
        }

        std::array<std::atomic<float>, P::numStepValues> knobs {};
        std::array<std::shared_ptr<juce::RangedAudioParameter>, P::numStepValues> steps;
        FMVoice voice;
    };

    /** Both outputs finite and within full scale. */
    inline bool outputSane (const FMVoice& v)
    {
        return std::isfinite (v.outL) && std::isfinite (v.outR) && std::abs (v.outL) <= 1.0f && std::abs (v.outR) <= 1.0f;
    }
} // namespace tavro::VoiceTest
