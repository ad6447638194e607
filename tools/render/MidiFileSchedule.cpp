/*
 * Reads a MIDI file into note events stamped with sample positions and sorted by time, then hands
 * out the slice for each block. load must run before fillBlock, and each load replaces the
 * previous events and count.
 */
#include "tools/render/MidiFileSchedule.h"

#include <algorithm>
#include <cmath>

namespace tavro
{
    juce::int64 MidiFileSchedule::tickToSample (double tick, short timeFormat, double bpm, double sampleRate) noexcept
    {
        double seconds = 0.0;

        if (timeFormat > 0)
        {
            // Ticks per quarter note: at 480 ticks and 120 bpm, tick 480 lands at 0.5 s, which is
            // sample 24000 at 48 kHz.
            seconds = tick * 60.0 / ((double) timeFormat * bpm);
        }
        else
        {
            // SMPTE: the high byte is minus the frame rate (29 stands for 29.97), the low byte the ticks per frame.
            const int framesPerSecond = -(timeFormat >> 8);
            const double fps = framesPerSecond == 29 ? 30000.0 / 1001.0 : (double) framesPerSecond;
            // At 25 fps and 40 ticks per frame, tick 1000 is 1000 / (25 * 40) = 1 s; a tick count
            // of 0 is treated as 1 to avoid dividing by zero.
            const int ticksPerFrame = timeFormat & 0xff;
            seconds = tick / (fps * (double) juce::jmax (1, ticksPerFrame));
        }

        return (juce::int64) std::llround (seconds * sampleRate);
    }

    juce::Result MidiFileSchedule::load (const juce::File& file, double bpm, double sampleRate)
    {
        events.clear();
        ignoredNoteOns = 0;

        juce::FileInputStream stream (file);
        if (! file.existsAsFile() || ! stream.openedOk())
            return juce::Result::fail ("cannot read MIDI file " + file.getFullPathName());

        juce::MidiFile midiFile;
        if (! midiFile.readFrom (stream, false))
            return juce::Result::fail ("not a Standard MIDI File: " + file.getFullPathName());

        const short timeFormat = midiFile.getTimeFormat();
        // A division of 0 would take tickToSample's SMPTE branch with 0 frames per second and
        // divide by zero.
        if (timeFormat == 0)
            return juce::Result::fail ("MIDI file has no time division: " + file.getFullPathName());

        for (int t = 0; t < midiFile.getNumTracks(); ++t)
        {
            for (const auto* holder : *midiFile.getTrack (t))
            {
                const auto& message = holder->message;

                if (! message.isNoteOnOrOff())
                    continue;

                // Note-ons on channels 7 to 16 are counted for the report but still scheduled.
                if (message.isNoteOn() && message.getChannel() > 6)
                    ++ignoredNoteOns;

                events.push_back ({ tickToSample (message.getTimeStamp(), timeFormat, bpm, sampleRate), message });
            }
        }

        // Tracks are merged in file order: events of one sample keep the order of their tracks.
        std::stable_sort (events.begin(), events.end(), [] (const TimedEvent& a, const TimedEvent& b) { return a.sample < b.sample; });
        return juce::Result::ok();
    }

    void MidiFileSchedule::fillBlock (juce::MidiBuffer& buffer, juce::int64 start, int numSamples) const
    {
        auto first = std::lower_bound (events.begin(), events.end(), start,
                                       [] (const TimedEvent& e, juce::int64 sample) { return e.sample < sample; });

        // lower_bound relies on the sort done in load. Events before start are skipped, and
        // positions are offsets into the block, from 0 to numSamples - 1.
        for (auto it = first; it != events.end() && it->sample < start + numSamples; ++it)
            buffer.addEvent (it->message, (int) (it->sample - start));
    }
} // namespace tavro
