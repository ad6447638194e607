#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace tavro
{
    /** What an offline render did, for printing. */
    struct RenderReport
    {
        struct Output
        {
            juce::String name;
            juce::File file;
            int numChannels = 0;
            float peak = 0.0f;
            double rms = 0.0;
        };

        /** The sound that was loaded: a program, a state file or the start-up state. */
        juce::String sound;

        double bpm = 0.0;
        double sampleRate = 0.0;
        int blockSize = 0;
        int bars = 0;
        bool playing = true;
        juce::int64 numSamples = 0;

        juce::File midiFile;
        int numMidiEvents = 0;
        int numIgnoredNoteOns = 0;

        std::vector<Output> outputs;

        /** Several lines of plain text: settings, then one line per file with its peak and RMS. */
        juce::String toText() const;
    };
} // namespace tavro
