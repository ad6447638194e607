// host_wav_levels: prints the RMS and peak of every channel of a WAV file, one line per channel
// ("<channel from 1> <rms> <peak>"), for the host check scripts to compare.

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: host_wav_levels FILE.wav\n");
        return 2;
    }

    const juce::File file (juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1])));

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));

    if (reader == nullptr || reader->lengthInSamples <= 0 || reader->lengthInSamples > std::numeric_limits<int>::max())
    {
        std::fprintf (stderr, "host_wav_levels: cannot read %s\n", argv[1]);
        return 1;
    }

    const auto numChannels = (int) reader->numChannels;
    const auto numSamples = (int) reader->lengthInSamples;

    juce::AudioBuffer<float> audio (numChannels, numSamples);
    reader->read (&audio, 0, numSamples, 0, true, true);

    for (int c = 0; c < numChannels; ++c)
    {
        double sumOfSquares = 0.0, peak = 0.0;
        const auto* samples = audio.getReadPointer (c);

        for (int i = 0; i < numSamples; ++i)
        {
            sumOfSquares += (double) samples[i] * samples[i];
            peak = std::max (peak, (double) std::abs (samples[i]));
        }

        std::printf ("%d %.9f %.9f\n", c + 1, std::sqrt (sumOfSquares / numSamples), peak);
    }

    return 0;
}
