#include "engine/PieceRenderer.h"

#include "engine/FMVoice.h"

#include <algorithm>

namespace tavro
{
    namespace
    {
        constexpr int rowPadding = 64 / (int) sizeof (float);
    }

    PieceRenderer::Outputs PieceRenderer::Outputs::advancedBy (int samples) const noexcept
    {
        auto advanced = [samples] (float* channel) { return channel != nullptr ? channel + samples : nullptr; };

        Outputs result;
        result.mainLeft = advanced (mainLeft);
        result.mainRight = advanced (mainRight);

        for (int t = 0; t < numLanes; ++t)
            for (int c = 0; c < 2; ++c)
                result.aux[t][c] = advanced (aux[t][c]);

        return result;
    }

    void PieceRenderer::prepare (int maxSamples)
    {
        const auto size = (size_t) std::clamp (maxSamples, 0, maxPieceLength);

        for (int t = 0; t < numLanes; ++t)
        {
            hits[t].resize (size + 1);
            gains[t].resize (size);
            solo[t].resize (size);
        }

        // Rows one cache line longer than a piece: the kernel writes all sixteen rows on every
        // sample, and rows a power of two apart would crowd into a few sets of the first-level
        // cache and evict each other.
        maxLength = (int) size;
        stride = maxLength + rowPadding;
        left.resize ((size_t) stride * LaneBank::lanes);
        right.resize ((size_t) stride * LaneBank::lanes);
    }

    void PieceRenderer::render (FMVoice* voices, TrackManager* clocks, const TransportState& transport, int firstSample, int numSamples,
                                bool anySolo, const Outputs& outputs) noexcept
    {
        int hitCounts[numLanes];

        for (int t = 0; t < numLanes; ++t)
        {
            hitCounts[t] = clocks[t].planPiece (transport, firstSample, numSamples, hits[t].data(), gains[t].data());
            lanes.load (t, voices[t], hitCounts[t] >= 0);
        }

        renderVoices (voices, numSamples, hitCounts);
        mix (clocks, numSamples, anySolo, outputs);
    }

    void PieceRenderer::renderVoices (FMVoice* voices, int numSamples, const int* hitCounts) noexcept
    {
        FMVoice* voicePointers[numLanes];
        int next[numLanes] {};

        for (int t = 0; t < numLanes; ++t)
            voicePointers[t] = voices + t;

        // Runs of samples without a hit on any lane; at each hit the voice takes its state
        // back, starts the hit and returns to its lane.
        for (int done = 0;;)
        {
            int until = numSamples;
            for (int t = 0; t < numLanes; ++t)
                if (next[t] < hitCounts[t])
                    until = std::min (until, hits[t][(size_t) next[t]].sample);

            if (until > done)
            {
                lanes.render (voicePointers, until - done, { left.data() + done, right.data() + done, stride });
                done = until;
            }

            if (done == numSamples)
                break;

            for (int t = 0; t < numLanes; ++t)
            {
                if (next[t] >= hitCounts[t] || hits[t][(size_t) next[t]].sample != done)
                    continue;

                lanes.store (t, voices[t]);

                for (; next[t] < hitCounts[t] && hits[t][(size_t) next[t]].sample == done; ++next[t])
                {
                    if (auto* stepValues = hits[t][(size_t) next[t]].stepValues)
                        voices[t].triggerVoice (stepValues);
                    else
                        voices[t].triggerScheduledHit();
                }

                lanes.load (t, voices[t], true);
            }
        }

        for (int t = 0; t < numLanes; ++t)
            lanes.store (t, voices[t]);
    }

    void PieceRenderer::mix (TrackManager* clocks, int numSamples, bool anySolo, const Outputs& outputs) noexcept
    {
        // The main bus weighs each voice by its mute gain, or by its solo switch while any
        // lane is soloed; the aux buses carry each voice alone.
        const float* weights[numLanes];
        for (int t = 0; t < numLanes; ++t)
        {
            if (anySolo)
            {
                std::fill (solo[t].begin(), solo[t].begin() + numSamples, clocks[t].soloValue->load (std::memory_order_relaxed));
                weights[t] = solo[t].data();
            }
            else
            {
                weights[t] = gains[t].data();
            }
        }

        float* aux[2 * numLanes];
        for (int t = 0; t < numLanes; ++t)
        {
            aux[2 * t] = outputs.aux[t][0];
            aux[2 * t + 1] = outputs.aux[t][1];
        }

        mixLanes ({ left.data(), right.data(), stride }, weights, numSamples, outputs.mainLeft, outputs.mainRight, aux);
    }
}
