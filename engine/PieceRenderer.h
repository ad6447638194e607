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
        };

        /** Buffers for pieces of up to maxSamples. Not on the audio thread. */
        void prepare (int maxSamples);

        /** Audio thread; no allocation. numSamples is at most the prepared size. */
        void render (FMVoice* voices, TrackManager* clocks, const TransportState& transport, int numSamples, bool anySolo,
                     const Outputs& outputs) noexcept;

    private:
        void renderVoices (FMVoice* voices, int numSamples, const int* hitCounts) noexcept;
        void mix (TrackManager* clocks, int numSamples, bool anySolo, const Outputs& outputs) noexcept;

        VoiceLanes lanes;
        std::vector<TrackManager::Hit> hits[numLanes];
        std::vector<float> gains[numLanes];
        std::vector<float> solo[numLanes];
        std::vector<float> left, right;  // LaneBank::lanes rows of lane outputs
        int stride = 0;
    };
}
