#pragma once

#include <juce_core/juce_core.h>

#include <cmath>

namespace tavro
{
    /** Peak and RMS of one output over a whole render, all its channels together. */
    class LevelMeter
    {
    public:
        void add (const float* const* channels, int numChannels, int numSamples) noexcept
        {
            for (int c = 0; c < numChannels; ++c)
            {
                for (int i = 0; i < numSamples; ++i)
                {
                    const float x = channels[c][i];
                    peak = juce::jmax (peak, std::abs (x));
                    sumOfSquares += (double) x * (double) x;
                }
            }

            count += (juce::int64) numChannels * numSamples;
        }

        /** Largest absolute sample value. */
        float getPeak() const noexcept { return peak; }

        /** Root mean square over every sample of every channel; 0 for an empty render. */
        double getRms() const noexcept { return count > 0 ? std::sqrt (sumOfSquares / (double) count) : 0.0; }

    private:
        float peak = 0.0f;
        double sumOfSquares = 0.0;
        juce::int64 count = 0;
    };
} // namespace tavro
