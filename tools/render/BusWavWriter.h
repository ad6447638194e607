#pragma once

#include "tools/render/LevelMeter.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace tavro
{
    /** Streams one output bus into a WAV file and measures it. Samples are written as 32-bit
        float, so a file holds exactly what the processor produced (silence stays exactly 0). */
    class BusWavWriter
    {
    public:
        /** Creates `file` (replacing an old one) for `numChannels` channels. On failure returns
            null and puts the reason into `error`. */
        static std::unique_ptr<BusWavWriter> create (const juce::File& file, double sampleRate, int numChannels, juce::String& error);

        /** Appends one block; false when the file could not be written. */
        bool write (const float* const* channels, int numSamples);

        /** Finishes the file (writes its header) and closes it. */
        void close() { writer.reset(); }

        const juce::File& getFile() const noexcept { return file; }
        int getNumChannels() const noexcept { return numChannels; }
        const LevelMeter& getMeter() const noexcept { return meter; }

    private:
        BusWavWriter (const juce::File& file, std::unique_ptr<juce::AudioFormatWriter> writer, int numChannels);

        juce::File file;
        std::unique_ptr<juce::AudioFormatWriter> writer;
        int numChannels;
        LevelMeter meter;
    };
} // namespace tavro
