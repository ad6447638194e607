// host_wav_levels: measures a WAV file for the host check scripts.
//   host_wav_levels FILE.wav           one line per channel: "<channel from 1> <rms> <peak>"
//   host_wav_levels --onsets FILE.wav  one line per hit: "<channel from 1> <sample index>"
// A hit's onset is its first sample above 1e-4 after at least 1000 samples below 1e-5: the
// first sample a drum voice renders after silence (lanes whose hits overlap have no onsets).

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace
{
    constexpr float onsetLevel = 1.0e-4f;
    constexpr float silenceLevel = 1.0e-5f;
    constexpr int silenceBeforeOnset = 1000;

    void printLevels (const juce::AudioBuffer<float>& audio)
    {
        for (int c = 0; c < audio.getNumChannels(); ++c)
        {
            double sumOfSquares = 0.0, peak = 0.0;
            const auto* samples = audio.getReadPointer (c);

            for (int i = 0; i < audio.getNumSamples(); ++i)
            {
                sumOfSquares += (double) samples[i] * samples[i];
                peak = std::max (peak, (double) std::abs (samples[i]));
            }

            std::printf ("%d %.9f %.9f\n", c + 1, std::sqrt (sumOfSquares / audio.getNumSamples()), peak);
        }
    }

    void printOnsets (const juce::AudioBuffer<float>& audio)
    {
        for (int c = 0; c < audio.getNumChannels(); ++c)
        {
            const auto* samples = audio.getReadPointer (c);
            int quietRun = 0;

            for (int i = 0; i < audio.getNumSamples(); ++i)
            {
                const float level = std::abs (samples[i]);

                if (level > onsetLevel && quietRun >= silenceBeforeOnset)
                    std::printf ("%d %d\n", c + 1, i);

                quietRun = level < silenceLevel ? quietRun + 1 : 0;
            }
        }
    }
}

int main (int argc, char* argv[])
{
    const bool onsets = argc == 3 && std::strcmp (argv[1], "--onsets") == 0;

    if (argc != 2 && ! onsets)
    {
        std::fprintf (stderr, "usage: host_wav_levels [--onsets] FILE.wav\n");
        return 2;
    }

    const char* path = argv[argc - 1];
    const juce::File file (juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (path)));

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));

    if (reader == nullptr || reader->lengthInSamples <= 0 || reader->lengthInSamples > std::numeric_limits<int>::max())
    {
        std::fprintf (stderr, "host_wav_levels: cannot read %s\n", path);
        return 1;
    }

    juce::AudioBuffer<float> audio ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);

    if (onsets)
        printOnsets (audio);
    else
        printLevels (audio);

    return 0;
}
