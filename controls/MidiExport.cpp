/*
 * Turns the processor's live lane and step values into MIDI notes. buildLane walks one lane's
 * steps, skipping those whose mask bit is clear, and places each note by step length and per-step
 * time offset; buildFile gathers lanes into a file at 1000 ticks per quarter note, and toBytes
 * serialises it. Each atomic read goes through loadOr, so a missing value falls back to a fixed
 * default rather than being dereferenced.
 */
#include "controls/MidiExport.h"

#include "engine/dsp/ExpRange.h"
#include "engine/ParameterSet.h"
#include "engine/PluginProcessor.h"

#include <cmath>

namespace VEX
{
    namespace
    {
        constexpr float maxStepFrequency = 3000.0f;

        template <typename Atomic>
        float loadOr (const Atomic* value, float fallback) noexcept
        {
            return value != nullptr ? value->load() : fallback;
        }

        int truncated (float value, int low, int high) noexcept
        {
            // Clamping happens in float before the cast, and the cast drops the fraction, so 7.9
            // gives 7.
            return (int) juce::jlimit ((float) low, (float) high, value);
        }

        /** The step frequency of the per-step modulation: the knob value raised towards
            3000 Hz on the same exponential range the voice uses. */
        float stepFrequency (float knobFrequency, float modulation) noexcept
        {
            const tavro::ExpMapping mapping (knobFrequency, maxStepFrequency, juce::MathConstants<float>::euler);
            return mapping.fromNormalised (knobFrequency, maxStepFrequency, modulation);
        }
    }

    int MidiExport::noteForFrequency (float frequency) noexcept
    {
        // Semitones above 16.3516 Hz: 1000 Hz gives 71.2, truncated to 71.
        const double note = 12.0 * std::log2 ((double) frequency / 16.3516);

        // A frequency of zero or below gives an infinite or NaN result, which maps to note 0.
        if (! std::isfinite (note))
            return 0;

        return ((int) juce::jlimit (-1.0e6, 1.0e6, note)) & 127;
    }

    juce::MidiMessageSequence MidiExport::buildLane (const VEXDrumAudioProcessor& processor, int lane)
    {
        juce::MidiMessageSequence sequence;

        if (! juce::isPositiveAndBelow (lane, VEXDrumAudioProcessor::numLanes))
            return sequence;

        const auto& clock = processor.trackManagers[lane];
        const auto* knobFrequency = processor.voices[lane].paramValues[ParameterSet::frequencyStart];
        const int channel = lane + 1;

        // Bit s switches step s on, so a mask of 5 plays steps 0 and 2 only; a missing mask value
        // gives 0 and no notes.
        const auto mask = (juce::uint16) truncated (loadOr (clock.maskValue, 0.0f), 0, 65535);

        // The length is read again before each step, as the engine may change it meanwhile.
        for (int s = 0; s < VEXDrumAudioProcessor::numSteps && s < truncated (loadOr (clock.lengthValue, 0.0f), 0, 16); ++s)
        {
            const float fStart = loadOr (knobFrequency, 20.0f);
            const int speed = truncated (loadOr (clock.speedValue, 7.0f), 1, 10);
            // 4000 ticks is a whole note at 1000 ticks per quarter, so a division of 16 makes each
            // step 250 ticks.
            const float stepTicks = 4000.0f / (float) TrackManager::division[speed - 1];

            if (((mask >> s) & 1) == 0)
                continue;

            // Before the first prepareToPlay the clock points at no pattern: take the knob
            // frequency and no time offset rather than reading through null slices.
            const auto* stepSlice = clock.activeStepParams.load();
            const auto* timeSlice = clock.activeTimeParams.load();

            const float modulation = stepSlice != nullptr
                                         ? juce::jlimit (0.0f, 1.0f, stepSlice[tavro::PatternStore::stepValueInTrack (s, ParameterSet::frequencyStart)]->getValue())
                                         : 0.0f;
            const float offset = timeSlice != nullptr ? timeSlice[s]->getValue() * stepTicks : 0.0f;

            const int note = noteForFrequency (stepFrequency (fStart, modulation));
            const float onTime = (float) s * stepTicks + offset;
            // The note ends half a step after it starts: with 250-tick steps, step 2 runs from
            // tick 500 to 625 before the offset.
            const float offTime = (float) s * stepTicks + stepTicks / 2.0f + offset;

            sequence.addEvent (juce::MidiMessage::noteOn (channel, note, velocity).withTimeStamp (onTime));
            sequence.addEvent (juce::MidiMessage::noteOff (channel, note, (juce::uint8) 0).withTimeStamp (offTime));
        }

        return sequence;
    }

    juce::MidiFile MidiExport::buildFile (const VEXDrumAudioProcessor& processor, int lane)
    {
        juce::MidiFile file;
        file.setTicksPerQuarterNote (ticksPerQuarterNote);

        // Any negative lane, not only allLanes, exports every lane; a lane at or beyond numLanes
        // leaves the file with no track.
        if (lane < 0)
        {
            for (int t = 0; t < VEXDrumAudioProcessor::numLanes; ++t)
                file.addTrack (buildLane (processor, t));
        }
        else if (lane < VEXDrumAudioProcessor::numLanes)
        {
            file.addTrack (buildLane (processor, lane));
        }

        return file;
    }

    juce::MemoryBlock MidiExport::toBytes (const juce::MidiFile& file)
    {
        juce::MemoryOutputStream out;
        file.writeTo (out, 1);
        return out.getMemoryBlock();
    }
} // namespace VEX
