#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace tavro
{
    /** The note events of a Standard MIDI File placed on a render's sample timeline. The
        file's tracks are merged and every event keeps its own channel, so the processor routes
        it to the lane of that channel. Ticks are placed at the render's tempo: tempo events in
        the file are ignored, since the play head runs at one fixed tempo. */
    class MidiFileSchedule
    {
    public:
        /** Reads `file` and places its notes for `bpm` and `sampleRate`. Fails with a message
            for a file that cannot be opened or is not a MIDI file. */
        juce::Result load (const juce::File& file, double bpm, double sampleRate);

        /** Adds the events whose sample lies in [start, start + numSamples) to `buffer`, at
            positions relative to `start`. */
        void fillBlock (juce::MidiBuffer& buffer, juce::int64 start, int numSamples) const;

        int getNumEvents() const noexcept { return (int) events.size(); }

        /** Note-ons on channels 7 to 16, which the instrument ignores. */
        int getNumIgnoredNoteOns() const noexcept { return ignoredNoteOns; }

        /** Sample position of a tick for the file's time format (ticks per quarter note when
            positive, SMPTE frames when negative). */
        static juce::int64 tickToSample (double tick, short timeFormat, double bpm, double sampleRate) noexcept;

    private:
        struct TimedEvent
        {
            juce::int64 sample;
            juce::MidiMessage message;
        };

        std::vector<TimedEvent> events;
        int ignoredNoteOns = 0;
    };
} // namespace tavro
