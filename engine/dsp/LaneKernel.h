#pragma once

#include <cstdint>

namespace tavro
{
    /** The voices of up to eight drum lanes as plain arrays, lane by lane, for the lane kernel:
        what a hit fixed, where the operators and envelopes stand, and the last outputs. The
        kernel renders all lanes at once, each with the very arithmetic of a voice rendered
        alone (the same IEEE operations in the same order), so the results are the same bits. */
    struct alignas (64) LaneBank
    {
        /** Lanes of a vector; the voices take the first `voices` of them, the rest never sound. */
        static constexpr int lanes = 8;
        static constexpr int voices = 6;

        /** Envelope slots: the pitch, modulation and amplitude envelopes, each voice by voice. */
        static constexpr int envelopeSlots = 3 * voices;
        static constexpr int envelopeStorage = 24;  // whole vectors of every width, and room for a lane group's read
        static constexpr int pitchSlot = 0, modulationSlot = voices, amplitudeSlot = 2 * voices;

        // Fixed by the hit.
        alignas (32) float start[lanes] {};        // Frequency Start, Hz
        alignas (32) float end[lanes] {};          // Frequency End, Hz
        alignas (32) float sweep[lanes] {};        // start - end
        alignas (32) int32_t sweeps[lanes] {};     // -1 where the pitch envelope moves the frequency
        alignas (32) int32_t modulates[lanes] {};  // -1: op2 modulates op1; 0: the two are mixed
        alignas (32) float halfLevel[lanes] {};    // Level * 0.5
        alignas (32) float pan[lanes] {};
        alignas (32) float oneMinusPan[lanes] {};
        alignas (32) float sampleRate[lanes] {};   // the operators' whole-Hz rate as a float
        alignas (32) int32_t ratio1[lanes] {};
        alignas (32) int32_t ratio2[lanes] {};
        alignas (32) int32_t row1[lanes] {};       // index of the operator's wave in `table`
        alignas (32) int32_t row2[lanes] {};
        alignas (32) float feedback[lanes] {};     // op2's depth on itself

        // Where each lane stands.
        alignas (32) int32_t phase1[lanes] {};
        alignas (32) int32_t phase2[lanes] {};
        alignas (32) float output1[lanes] {};
        alignas (32) float output2[lanes] {};
        alignas (32) float frequency[lanes] {};    // the operators' frequency at the last sample
        alignas (32) float depth1[lanes] {};       // op1's depth: the last modulation envelope value
        alignas (32) float outL[lanes] {};
        alignas (32) float outR[lanes] {};
        alignas (32) int32_t sounding[lanes] {};   // -1 while the lane renders; 0 holds its outputs

        alignas (64) double envelopePhase[envelopeStorage] {};
        alignas (64) double envelopeState[envelopeStorage] {};  // 0 off, 1 attack, 2 decay
        alignas (64) double attackStep[envelopeStorage] {};     // 1 / (attack * rate), as the envelope divides
        alignas (64) double decayStep[envelopeStorage] {};      // 1 / ((rate + rate) * release)
        alignas (64) double attackIsZero[envelopeStorage] {};   // 1 where the attack takes no time

        /** 2^(-5 step) of each segment, as exact as exp2 gives it: the curve's ratio from one
            step to the next, which carries the kernel's estimate of pow between fresh ones. */
        alignas (64) double attackFactor[envelopeStorage] {};
        alignas (64) double decayFactor[envelopeStorage] {};

        /** The wavetable: row r starts at table + r * 1025. */
        const int16_t* table = nullptr;
    };

    /** Where a run's lane outputs go: lane k's output at sample i of the run is at
        left[k * stride + i] and right[k * stride + i], for all eight lanes. */
    struct LaneOutputs
    {
        float* left = nullptr;
        float* right = nullptr;
        int stride = 0;
    };

    /** Renders `numSamples` samples of every sounding lane of `bank`, in the instruction set
        SimdTarget chose. A lane that is not sounding, or that turns silent, repeats its last
        outputs. Audio thread; no allocation. */
    void renderLanes (LaneBank& bank, int numSamples, const LaneOutputs& out) noexcept;

    /** The buses from a piece's lane outputs: aux[2 k] and aux[2 k + 1] (either may be null)
        get voice k's left plus right, and the main pair the sum over the voices in order,
        from 0, of each side times weights[k][i]. Audio thread. */
    void mixLanes (const LaneOutputs& lanes, const float* const* weights, int numSamples, float* mainLeft, float* mainRight,
                   float* const* aux) noexcept;

    /** a * b + c in float and in double, in every way the kernel's code can write it (plain
        expressions and vector operations), for the instruction set `target`: out[0..3] in
        float, out[4..7] in double. Shows the build keeps products and sums apart (no fused
        multiply-add): the exact output depends on it. */
    void probeMultiplyAdd (int64_t target, const float abcFloat[3], const double abcDouble[3], double out[8]) noexcept;
}
