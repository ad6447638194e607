/*
 * Wraps a JUCE WAV writer for one output bus. create opens the file and the writer or reports why
 * it cannot; write meters each block and appends it; after create, the writer owns the output
 * stream.
 */
#include "tools/render/BusWavWriter.h"

namespace tavro
{
    BusWavWriter::BusWavWriter (const juce::File& f, std::unique_ptr<juce::AudioFormatWriter> w, int channels)
        : file (f), writer (std::move (w)), numChannels (channels)
    {
    }

    std::unique_ptr<BusWavWriter> BusWavWriter::create (const juce::File& file, double sampleRate, int numChannels, juce::String& error)
    {
        // An old file is deleted first because a JUCE FileOutputStream appends to an existing file
        // rather than truncating it.
        if (file.exists() && ! file.deleteFile())
        {
            error = "cannot replace " + file.getFullPathName();
            return nullptr;
        }

        auto stream = std::make_unique<juce::FileOutputStream> (file);
        if (! stream->openedOk())
        {
            error = "cannot write " + file.getFullPathName() + ": " + stream->getStatus().getErrorMessage();
            return nullptr;
        }

        juce::WavAudioFormat wav;
        // A bit depth of 32 makes JUCE's WAV writer store float samples.
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (stream.get(), sampleRate, (unsigned int)numChannels, 32, {}, 0));
        if (writer == nullptr)
        {
            error = "cannot create a WAV writer for " + file.getFullPathName();
            return nullptr;
        }

        stream.release();  // the writer owns it now
        return std::unique_ptr<BusWavWriter> (new BusWavWriter (file, std::move (writer), numChannels));
    }

    bool BusWavWriter::write (const float* const* channels, int numSamples)
    {
        // The meter counts the block before the write is tried, and after close the writer is
        // null, so write returns false.
        meter.add (channels, numChannels, numSamples);
        return writer != nullptr && writer->writeFromFloatArrays (channels, numChannels, numSamples);
    }
} // namespace tavro
