#pragma once

#include "engine/TrackManager.h"
#include "engine/VoiceLanes.h"

#include <vector>

class FMVoice;

namespace tavro
{
    /** Renders one piece of a block: each step clock works out its hits and mute gains for the
        whole piece, the voices render together between hits, and the main and aux buses get
        the mix, sample for sample what the clocks and voices give one sample at a time. */
    class PieceRenderer
    {
    public:
        static constexpr int numLanes = VoiceLanes::maxLanes;

        struct Outputs
        {
            float* mainLeft = nullptr;
            float* mainRight = nullptr;
            float* aux[numLanes][2] {};  // null where the buffer has no such channel

            /** The same channels from `samples` further on. */
            Outputs advancedBy (int samples) const noexcept;
        };

        /** The longest piece, whatever block the host announces, so that a piece's lane
            outputs, gains and part of the buffer stay in the nearest caches from the clocks
            to the voices to the mix. Shorter pieces would spend more on each piece's set-up
            than they save. Any length renders the same output; a multiple of every vector
            width keeps the mix free of scalar tails. */
        static constexpr int maxPieceLength = 512;

        /** Buffers for pieces of up to min (maxSamples, maxPieceLength). Not on the audio thread. */
        void prepare (int maxSamples);

        /** The longest piece render takes; 0 before prepare. */
        int capacity() const noexcept { return maxLength; }

        /** Samples firstSample to firstSample + numSamples - 1 of the step clocks' timeline;
            `outputs` point at the piece's first sample. Audio thread; no allocation.
            numSamples is at most capacity(). */
        void render (FMVoice* voices, TrackManager* clocks, const TransportState& transport, int firstSample, int numSamples,
                     bool anySolo, const Outputs& outputs) noexcept;

    private:
        void renderVoices (FMVoice* voices, int numSamples, const int* hitCounts) noexcept;
        void mix (TrackManager* clocks, int numSamples, bool anySolo, const Outputs& outputs) noexcept;

        VoiceLanes lanes;
        std::vector<TrackManager::Hit> hits[numLanes];
        std::vector<float> gains[numLanes];
        std::vector<float> solo[numLanes];
        std::vector<float> left, right;  // LaneBank::lanes rows of lane outputs
        int maxLength = 0;
        int stride = 0;
    };
}
