#pragma once

#include <vector>

namespace tavro::TestSupport
{
    /** Sample positions from `begin` on where sound starts after at least `minSilence` samples
        of exact zero; the start counts as silence. A hit's first sample is never 0, but its
        waveform may cross 0 for a sample, hence the run length. */
    inline std::vector<int> onsets (const float* samples, int numSamples, int minSilence, int begin = 0)
    {
        std::vector<int> found;
        int zeros = minSilence;

        for (int i = begin; i < numSamples; ++i)
        {
            if (samples[i] == 0.0f)
            {
                ++zeros;
                continue;
            }

            if (zeros >= minSilence)
                found.push_back (i);

            zeros = 0;
        }

        return found;
    }
}
