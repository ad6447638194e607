#pragma once

#include "engine/dsp/LaneKernel.h"

class FMVoice;

namespace tavro
{
    /** The processor's voices rendered together by the lane kernel. A voice's state moves
        into its lane before a run of samples and back after it, so between runs the
        FMVoice objects hold everything, as when each renders alone. A voice in a state
        the kernel does not model (op1 routed to op2 in mix mode, after a re-prepare while it
        sounds) renders alone through FMVoice::process, with the same result; so do all
        voices where the CPU offers the kernel no vector instructions. */
    class VoiceLanes
    {
    public:
        static constexpr int maxLanes = LaneBank::voices;

        VoiceLanes() noexcept;

        /** Takes the voice of `lane` in; it renders in the coming runs while `renders` and
            while it is not idle. */
        void load (int lane, const FMVoice& voice, bool renders) noexcept;

        /** Hands the lane's state back to its voice. */
        void store (int lane, FMVoice& voice) const noexcept;

        /** Renders `numSamples` samples of the loaded lanes into `out`. */
        void render (FMVoice* const* voices, int numSamples, const LaneOutputs& out) noexcept;

    private:
        static bool fitsKernel (const FMVoice& voice) noexcept;

        /** Lane outputs that repeat the last ones, for lanes neither the kernel nor their
            voice renders, when the kernel does not run. */
        void holdOutputs (int numSamples, const LaneOutputs& out) const noexcept;

        LaneBank bank;
        bool alone[LaneBank::lanes] {};     // rendered through FMVoice::process
        bool renders[LaneBank::lanes] {};
    };
}
