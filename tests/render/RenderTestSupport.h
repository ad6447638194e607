#pragma once

#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestProcessor.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <vector>

namespace tavro::RenderTestSupport
{
    using namespace tavro::TestSupport;

    /** The whole of a WAV file; zero channels when it cannot be read. */
    juce::AudioBuffer<float> readWav (const juce::File& file, double* sampleRate = nullptr);

    /** Samples where sound starts after at least `minSilence` exactly-zero samples (or at
        the start of the buffer). A hit's first sample is never 0, but its waveform may
        cross exactly 0 for one sample, hence the run length. */
    std::vector<int> onsets (const juce::AudioBuffer<float>& audio, int channel, int minSilence = 64);

    /** Stores lane (1 to 6) of `pattern` in the pattern store: the first block after
        construction loads the selected pattern from there into the live parameters. */
    void storeTrack (VEXDrumAudioProcessor& processor, int pattern, int lane, int mask, int speed, int length);

    /** Stores the "Time" value (0 to 1) of one step of a lane in the pattern store. */
    void storeTime (VEXDrumAudioProcessor& processor, int pattern, int lane, int step, float time);

    /** Writes a one-track MIDI file (960 ticks per quarter note) of short notes given as
        {tick, channel (1 to 16), note}, with a tempo event of `fileBpm`. */
    struct Note
    {
        int tick;
        int channel;
        int note;
    };

    void writeMidiFile (const juce::File& file, const std::vector<Note>& notes, double fileBpm);
} // namespace tavro::RenderTestSupport
