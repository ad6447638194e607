#include "engine/PieceRenderer.h"

#include "engine/FMVoice.h"

#include <algorithm>

namespace tavro
{
    void PieceRenderer::prepare (int maxSamples)
    {
        const auto size = (size_t) std::max (0, maxSamples);

        for (int t = 0; t < numLanes; ++t)
        {
            hits[t].resize (size + 1);
            gains[t].resize (size);
        }

        left.resize (size * LaneBank::lanes);
        right.resize (size * LaneBank::lanes);
    }

    void PieceRenderer::render (FMVoice* voices, TrackManager* clocks, const TransportState& transport, int numSamples, bool anySolo,
                                const Outputs& outputs) noexcept
    {
        int hitCounts[numLanes];

        for (int t = 0; t < numLanes; ++t)
        {
            hitCounts[t] = clocks[t].planPiece (transport, 0, numSamples, hits[t].data(), gains[t].data());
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
                lanes.render (voicePointers, until - done, left.data() + LaneBank::lanes * done, right.data() + LaneBank::lanes * done);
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

    void PieceRenderer::mix (TrackManager* clocks, int numSamples, bool anySolo, const Outputs& outputs) const noexcept
    {
        float solo[numLanes];
        for (int t = 0; t < numLanes; ++t)
            solo[t] = clocks[t].soloValue->load (std::memory_order_relaxed);

        for (int i = 0; i < numSamples; ++i)
        {
            const float* l = left.data() + LaneBank::lanes * i;
            const float* r = right.data() + LaneBank::lanes * i;
            float mainLeft = 0.0f, mainRight = 0.0f;

            // Aux buses carry each voice alone; the main bus sums them in lane order, under
            // the mute gains, or under the solo switches while any lane is soloed.
            for (int t = 0; t < numLanes; ++t)
            {
                const float mono = l[t] + r[t];
                for (auto* aux : outputs.aux[t])
                    if (aux != nullptr)
                        aux[i] = mono;

                const float weight = anySolo ? solo[t] : gains[t][(size_t) i];
                mainLeft += l[t] * weight;
                mainRight += r[t] * weight;
            }

            outputs.mainLeft[i] = mainLeft;
            outputs.mainRight[i] = mainRight;
        }
    }
}
