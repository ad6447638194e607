#pragma once

#include "engine/PluginProcessor.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <vector>

namespace RenderTestSupport
{
    /** A fresh folder under the temporary folder, deleted with everything in it. */
    class TempFolder
    {
    public:
        TempFolder();
        ~TempFolder();

        const juce::File& get() const noexcept { return folder; }

    private:
        juce::File folder;
    };

    /** The whole of a WAV file; zero channels when it cannot be read. */
    juce::AudioBuffer<float> readWav (const juce::File& file, double* sampleRate = nullptr);

    /** Samples where sound starts after at least `minSilence` exactly-zero samples (or at
        the start of the buffer). A hit's first sample is never 0, but its waveform may
        cross exactly 0 for one sample, hence the run length. */
    std::vector<int> onsets (const juce::AudioBuffer<float>& audio, int channel, int minSilence = 64);

    /** Every host parameter and every pattern-store object back to its default value, so a
        test does not depend on the program the processor starts with: all masks empty,
        Time, Skip and step values 0, pattern 0 selected. */
    void resetToDefaults (VEXDrumAudioProcessor& processor);

    /** Stores lane (1 to 6) of `pattern` in the pattern store: the first block after
        construction loads the selected pattern from there into the live parameters. */
    void storeTrack (VEXDrumAudioProcessor& processor, int pattern, int lane, int mask, int speed, int length);

    /** Stores the "Time" value (0 to 1) of one step of a lane in the pattern store. */
    void storeTime (VEXDrumAudioProcessor& processor, int pattern, int lane, int step, float time);

    /** Sets a host parameter to a plain value. */
    void setPlain (VEXDrumAudioProcessor& processor, const juce::String& id, float value);

    /** Writes a one-track MIDI file (960 ticks per quarter note) of short notes given as
        {tick, channel (1 to 16), note}, with a tempo event of `fileBpm`. */
    struct Note
    {
        int tick;
        int channel;
        int note;
    };

    void writeMidiFile (const juce::File& file, const std::vector<Note>& notes, double fileBpm);
}
