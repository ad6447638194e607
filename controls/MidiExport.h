#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

class VEXDrumAudioProcessor;

namespace VEX
{
    /** Builds the Standard MIDI File of the drag-out buttons from the engine's live values:
        1000 ticks per quarter note, one track chunk per lane, lane t on MIDI channel t + 1,
        velocity 114, every note half a step long, no meta events. Reads without locking, so
        an export made during a pattern switch may mix values from before and after it.
        Message thread. */
    struct MidiExport
    {
        static constexpr int ticksPerQuarterNote = 1000;
        static constexpr juce::uint8 velocity = 114;

        /** Passed as the lane: one chunk for each of the six lanes. */
        static constexpr int allLanes = -1;

        /** The notes of lane `lane` (0 to 5), times in ticks. Steps beyond the track length
            are left out; before the processor is prepared (no pattern slices yet) each step
            takes the knob frequency and no time offset. */
        static juce::MidiMessageSequence buildLane (const VEXDrumAudioProcessor& processor, int lane);

        /** A file of one lane, or of all six for `allLanes`. A lane beyond 5 gives no chunk. */
        static juce::MidiFile buildFile (const VEXDrumAudioProcessor& processor, int lane);

        /** The file's bytes as written to disk: format 1. */
        static juce::MemoryBlock toBytes (const juce::MidiFile& file);

        /** The note number of a frequency: 12 log2 (f / 16.3516), truncated, low 7 bits. */
        static int noteForFrequency (float frequency) noexcept;
    };
} // namespace VEX
