// The lane kernel: a sample of every drum lane at once. Compiled once per instruction set by
// Highway's foreach_target (this file includes itself); SimdTarget picks one at run time.
// Every operation below is the voice's own, lane by lane and in the voice's order: products
// and sums stay separate (no fused multiply-add, the build sets -ffp-contract=off), double
// stays double and float float. Two rewrites are exact by proof: the modulation term in
// float (both products of a float depth are exact in double and round once either way), and
// the envelope values from a bracketed estimate of pow (EnvelopeCurve.h, LaneEnvelopes-inl.h).

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/dsp/LaneKernel.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep

#include <hwy/highway.h>

#include "engine/dsp/LaneEnvelopes-inl.h"
#include "engine/dsp/LaneKernel.h"
#include "engine/dsp/OperatorArithmetic.h"

#include <cmath>
#include <iterator>
#include <limits>

// Each pass of foreach_target compiles everything up to HWY_AFTER_NAMESPACE into its own
// HWY_NAMESPACE with that target's instruction attributes. The dispatch table after HWY_ONCE then
// picks among the results.
HWY_BEFORE_NAMESPACE();
namespace tavro
{
    namespace HWY_NAMESPACE
    {
        namespace hn = hwy::HWY_NAMESPACE;

        // lookUp reads table[p] and table[p + 1] as one int32 and takes table[p] from the low
        // half, which only little-endian byte order gives.
        static_assert (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the table is read in pairs of 16-bit entries");

        using DF = hn::CappedTag<float, LaneBank::lanes>;
        using DI = hn::RebindToSigned<DF>;

        /** Phases whose sum left the int range: the one-voice operator's reduction. */
        HWY_NOINLINE void reducePhases (const float* sums, const int32_t* outside, int32_t* phases, size_t count)
        {
            // Only flagged lanes are recomputed; truncToPhase reduces them modulo 65536 first and
            // maps NaN to 0, and every other lane keeps the vector result from advancePhase.
            for (size_t k = 0; k < count; ++k)
                if (outside[k] != 0)
                    phases[k] = OperatorArithmetic::truncToPhase (sums[k]);
        }

        /** float (phase) + increment truncated to the 16-bit phase (OpVoice::voiceTick step 2). */
        HWY_INLINE hn::Vec<DI> advancePhase (hn::Vec<DI> phase, hn::Vec<DF> increment, hn::Mask<DF> sounding)
        {
            const DF df;
            const DI di;
            // The phase (0 to 65535) converts to float exactly, and the sum is one float addition,
            // as in the voice's (float) phase + increment.
            const auto sum = hn::Add (hn::ConvertTo (df, phase), increment);
            // ConvertTo truncates toward zero and the mask keeps the low 16 bits, as (uint16_t)
            // (int32_t) does: 65540.7 gives 65540 and then 4; -3.5 gives -3 and then 65533.
            auto next = hn::And (hn::ConvertTo (di, sum), hn::Set (di, 0xffff));

            // A lane whose |sum| is not below 2^31 cannot be truncated in an int32; NaN counts
            // too, since its comparison fails. Only sounding lanes count, because silent lanes'
            // phases are never stored.
            const auto outside = hn::AndNot (hn::Lt (hn::Abs (sum), hn::Set (df, 2147483648.0f)), sounding);
            if (! hn::AllFalse (df, outside))
            {
                // The rare path spills to arrays of the full bank width, of which only hn::Lanes
                // (df) entries are used when vectors are narrower.
                alignas (32) float sums[LaneBank::lanes];
                alignas (32) int32_t flags[LaneBank::lanes], phases[LaneBank::lanes];
                hn::Store (sum, df, sums);
                hn::Store (hn::VecFromMask (di, hn::RebindMask (di, outside)), di, flags);
                hn::Store (next, di, phases);
                reducePhases (sums, flags, phases, hn::Lanes (df));
                next = hn::Load (di, phases);
            }

            return next;
        }

        /** The interpolated table value at a 16-bit index (OpVoice::voiceTick step 5): both
            entries come in one 32-bit read, s0 in the low half. */
        HWY_INLINE hn::Vec<DF> lookUp (const int16_t* table, hn::Vec<DI> row, hn::Vec<DI> index)
        {
            const DF df;
            const DI di;
            // The 16-bit index splits in two: its top ten bits give the table position (0 to
            // 1023), and its low six give the fraction of the way to the next entry, in 64ths.
            const auto position = hn::ShiftRight<6> (index);
            const auto fraction = hn::And (index, hn::Set (di, 63));
            // GatherOffset takes byte offsets, hence twice the int16 entry number; position + 1 is
            // at most 1024, inside a row of 1025 entries.
            const auto byteOffset = hn::ShiftLeft<1> (hn::Add (row, position));
            const auto pair = hn::GatherOffset (di, reinterpret_cast<const int32_t*> (table), byteOffset);
            // Shifting up and arithmetically back down sign-extends the low half (s0); the plain
            // arithmetic shift of the pair sign-extends the high half (s1).
            const auto s0 = hn::ShiftRight<16> (hn::ShiftLeft<16> (pair));
            const auto s1 = hn::ShiftRight<16> (pair);
            // The signed shift floors as floorDiv64 does: with s0 100, s1 90 and fraction 32, 32 *
            // -10 = -320 gives -5, so the sample is 95.
            const auto sample = hn::Add (s0, hn::ShiftRight<6> (hn::Mul (fraction, hn::Sub (s1, s0))));
            // Multiplying by 1/32768, a power of two, gives the same bits as the voice's division
            // by 32768.
            return hn::Mul (hn::ConvertTo (df, sample), hn::Set (df, 1.0f / 32768.0f));
        }

        /** A modulator's shift of the index: (int) (output * 32767 * depth * scale). */
        HWY_INLINE hn::Vec<DI> modulationShift (hn::Vec<DF> output, hn::Vec<DF> depth, float scale)
        {
            const DF df;
            const DI di;
            // The products follow the voice's order. Scale 2 or 4 is a power of two, so the last
            // product is exact, and ConvertTo truncates toward zero like the voice's int cast.
            return hn::ConvertTo (di, hn::Mul (hn::Mul (hn::Mul (output, hn::Set (df, 32767.0f)), depth), hn::Set (df, scale)));
        }

        /** One sample of the lanes from `lane` on (as many as a vector holds): FMVoice::process.
            Returns whether a lane turned silent. */
        HWY_INLINE bool renderLaneGroup (LaneBank& bank, const EnvelopeValues& envelopes, size_t lane, const LaneOutputs& outputs, int i)
        {
            const DF df;
            const DI di;
            const auto mask16 = hn::Set (di, 0xffff);

            // The bank's -1 / 0 int flags become float masks, so one mask selects among float and
            // int results alike.
            const auto sounding = hn::RebindMask (df, hn::Ne (hn::Load (di, bank.sounding + lane), hn::Zero (di)));
            const auto modulated = hn::RebindMask (df, hn::Ne (hn::Load (di, bank.modulates + lane), hn::Zero (di)));
            const auto sweeps = hn::RebindMask (df, hn::Ne (hn::Load (di, bank.sweeps + lane), hn::Zero (di)));

            // Lanes past the voices read their neighbours' slots; they never sound.
            const auto pitch = hn::LoadU (df, envelopes.value + LaneBank::pitchSlot + lane);
            const auto modulation = hn::LoadU (df, envelopes.value + LaneBank::modulationSlot + lane);
            const auto amplitude = hn::LoadU (df, envelopes.value + LaneBank::amplitudeSlot + lane);
            // wasOff above zero marks an amplitude envelope that has ended; it silences
            // frequency-modulation lanes below.
            const auto amplitudeWasOff = hn::Gt (hn::LoadU (df, envelopes.wasOff + LaneBank::amplitudeSlot + lane), hn::Zero (df));

            // Pitch, then the increment both operators share.
            const auto f = hn::IfThenElse (sweeps, hn::Add (hn::Mul (hn::Load (df, bank.sweep + lane), pitch), hn::Load (df, bank.end + lane)),
                                           hn::Load (df, bank.start + lane));
            // Multiply before divide, as the voice's left-to-right expression does: 125 Hz at
            // 48000 gives 8191875 / 48000, about 170.66 phase steps a sample.
            const auto increment = hn::Div (hn::Mul (f, hn::Set (df, 65535.0f)), hn::Load (df, bank.sampleRate + lane));

            // op2: always fed back on itself, with its previous output.
            const auto oldOutput2 = hn::Load (df, bank.output2 + lane);
            // op2 advances before op1 reads its output; the two phases are kept apart but step by
            // the same increment.
            const auto phase2 = advancePhase (hn::Load (di, bank.phase2 + lane), increment, sounding);
            // int32 multiplication wraps, yet its low 16 bits match the voice's unsigned 2u *
            // phase * ratio.
            auto index2 = hn::And (hn::ShiftLeft<1> (hn::Mul (phase2, hn::Load (di, bank.ratio2 + lane))), mask16);
            // Feedback uses the previous sample's output (oldOutput2) at scale 2. A negative shift
            // wraps under the mask as the voice's unsigned addition does: index 10 shifted by -20
            // gives 65526.
            index2 = hn::And (hn::Add (index2, modulationShift (oldOutput2, hn::Load (df, bank.feedback + lane), 2.0f)), mask16);
            const auto output2 = lookUp (bank.table, hn::Load (di, bank.row2 + lane), index2);

            // op1: shifted by op2's new output at the modulation envelope's depth, or alone.
            const auto phase1 = advancePhase (hn::Load (di, bank.phase1 + lane), increment, sounding);
            auto index1 = hn::And (hn::ShiftLeft<1> (hn::Mul (phase1, hn::Load (di, bank.ratio1 + lane))), mask16);
            // op2's new output, at scale 4, as when the voice ticks its modulator first.
            const auto shift1 = modulationShift (output2, modulation, 4.0f);
            // Mix-mode lanes add no shift.
            index1 = hn::And (hn::Add (index1, hn::IfThenElseZero (hn::RebindMask (di, modulated), shift1)), mask16);
            const auto output1 = lookUp (bank.table, hn::Load (di, bank.row1 + lane), index1);

            // Output: frequency modulation sounds op1 under the amplitude envelope (silence
            // once that has ended); mix mode sums op1 and op2 under their envelopes.
            const auto zero = hn::Zero (df);
            // Modulated lanes go silent at once when the amplitude envelope has ended, whatever
            // its last value.
            const auto modulatedOut = hn::IfThenZeroElse (amplitudeWasOff, hn::Mul (output1, amplitude));
            const auto mixedOut = hn::Add (hn::Mul (output1, amplitude), hn::Mul (output2, modulation));
            const auto out = hn::IfThenElse (modulated, modulatedOut, mixedOut);
            // A modulated lane ends when its amplitude envelope is off or at zero. A mixed lane
            // ends only when both amplitude and modulation are at zero, since either operator can
            // still be heard.
            const auto ends = hn::Or (hn::And (modulated, hn::Or (amplitudeWasOff, hn::Eq (amplitude, zero))),
                                      hn::AndNot (modulated, hn::And (hn::Eq (amplitude, zero), hn::Eq (modulation, zero))));

            const auto s = hn::Mul (hn::Load (df, bank.halfLevel + lane), out);
            // A lane that is not sounding repeats its stored outputs instead of the new ones.
            const auto l = hn::IfThenElse (sounding, hn::Mul (s, hn::Load (df, bank.oneMinusPan + lane)), hn::Load (df, bank.outL + lane));
            const auto r = hn::IfThenElse (sounding, hn::Mul (s, hn::Load (df, bank.pan + lane)), hn::Load (df, bank.outR + lane));

            const auto soundingI = hn::RebindMask (di, sounding);
            // State is written back only where the lane sounds, so silent lanes and the lanes past
            // the voices stay as they were.
            hn::Store (hn::IfThenElse (soundingI, phase1, hn::Load (di, bank.phase1 + lane)), di, bank.phase1 + lane);
            hn::Store (hn::IfThenElse (soundingI, phase2, hn::Load (di, bank.phase2 + lane)), di, bank.phase2 + lane);
            hn::Store (hn::IfThenElse (sounding, output1, hn::Load (df, bank.output1 + lane)), df, bank.output1 + lane);
            hn::Store (hn::IfThenElse (sounding, output2, oldOutput2), df, bank.output2 + lane);
            hn::Store (hn::IfThenElse (sounding, f, hn::Load (df, bank.frequency + lane)), df, bank.frequency + lane);
            // depth1 follows the modulation envelope only for lanes that are both sounding and
            // modulated.
            hn::Store (hn::IfThenElse (hn::And (sounding, modulated), modulation, hn::Load (df, bank.depth1 + lane)), df, bank.depth1 + lane);
            hn::Store (l, df, bank.outL + lane);
            hn::Store (r, df, bank.outR + lane);
            // The group's k-th lane goes to slot (lane + k) * stride + i: lane 4, stride 512,
            // sample 3 puts lane 5 at 2563. Every lane of the group is written, those past the
            // voices too, so both buffers need eight rows.
            const auto where = hn::Add (hn::Mul (hn::Add (hn::Iota (di, 0), hn::Set (di, (int32_t) lane)), hn::Set (di, outputs.stride)), hn::Set (di, i));
            hn::ScatterIndex (l, df, outputs.left, where);
            hn::ScatterIndex (r, df, outputs.right, where);

            // A lane that ends has still written this sample's output above. Only its sounding
            // flag clears, and later samples repeat that output.
            const auto endsNow = hn::And (sounding, ends);
            if (hn::AllFalse (df, endsNow))
                return false;

            hn::Store (hn::IfThenZeroElse (hn::RebindMask (di, endsNow), hn::Load (di, bank.sounding + lane)), di, bank.sounding + lane);
            return true;
        }

        void RenderLanes (LaneBank& bank, int numSamples, const LaneOutputs& out)
        {
            const DF df;
            // A bank's eight lanes take 8 / n groups: one at eight lanes, two at four, eight in
            // the scalar form.
            const size_t n = hn::Lanes (df);

            // The envelope track is built from the bank before the first sample and rebuilt only
            // after a sample in which some lane turned silent.
            EnvelopeTrack track;
            track.update (bank);
            EnvelopeValues envelopes {};

            for (int i = 0; i < numSamples; ++i)
            {
                // Envelopes tick once per sample, before any group reads them.
                tickEnvelopes (bank, track, envelopes);

                bool anyEnded = false;
                for (size_t lane = 0; lane < (size_t) LaneBank::lanes; lane += n)
                    anyEnded = renderLaneGroup (bank, envelopes, lane, out, i) || anyEnded;

                if (anyEnded)
                    track.update (bank);
            }
        }

        void MixLanes (const LaneOutputs& lanes, const float* const* weights, int numSamples, float* mainLeft, float* mainRight, float* const* aux)
        {
            // These vectors are full width, not capped at eight, because these loops run along
            // samples, not lanes.
            const hn::ScalableTag<float> df;
            const int n = (int) hn::Lanes (df);

            // mixAt is generic over the tag: whole vectors in the main loop, one sample at a time
            // in the tail, so nothing past numSamples is read or written.
            auto mixAt = [&] (auto d, int i)
            {
                auto left = hn::Zero (d);
                auto right = hn::Zero (d);

                // Voices are summed from 0 up, one product and one sum at a time, in the order the
                // header promises.
                for (int v = 0; v < LaneBank::voices; ++v)
                {
                    const auto l = hn::LoadU (d, lanes.left + v * lanes.stride + i);
                    const auto r = hn::LoadU (d, lanes.right + v * lanes.stride + i);
                    const auto mono = hn::Add (l, r);

                    // Both aux channels of a voice get the same mono sum; a null channel is
                    // skipped.
                    for (int c = 0; c < 2; ++c)
                        if (auto* channel = aux[2 * v + c])
                            hn::StoreU (mono, d, channel + i);

                    const auto w = hn::LoadU (d, weights[v] + i);
                    left = hn::Add (left, hn::Mul (l, w));
                    right = hn::Add (right, hn::Mul (r, w));
                }

                hn::StoreU (left, d, mainLeft + i);
                hn::StoreU (right, d, mainRight + i);
            };

            int i = 0;
            for (; i + n <= numSamples; i += n)
                mixAt (df, i);

            for (; i < numSamples; ++i)
                mixAt (hn::CappedTag<float, 1>(), i);
        }

        // Each out entry computes a * b + c one way the kernel writes it: [0] as a plain
        // expression, [1] as vector Mul then Add, [2] through a named product, [3] as a vector
        // with the sum's operands swapped. Entries [4] to [7] do the same in double. Lane 0 of
        // each vector is read back.
        void ProbeMultiplyAdd (const float abcFloat[3], const double abcDouble[3], double out[8])
        {
            const hn::ScalableTag<float> df;
            const hn::ScalableTag<double> dd;
            const float a = abcFloat[0], b = abcFloat[1], c = abcFloat[2];
            const double x = abcDouble[0], y = abcDouble[1], z = abcDouble[2];

            out[0] = a * b + c;
            out[1] = hn::GetLane (hn::Add (hn::Mul (hn::Set (df, a), hn::Set (df, b)), hn::Set (df, c)));
            const float product = a * b;
            out[2] = product + c;
            out[3] = hn::GetLane (hn::Add (hn::Set (df, c), hn::Mul (hn::Set (df, a), hn::Set (df, b))));
            out[4] = x * y + z;
            out[5] = hn::GetLane (hn::Add (hn::Mul (hn::Set (dd, x), hn::Set (dd, y)), hn::Set (dd, z)));
            const double productD = x * y;
            out[6] = productD + z;
            out[7] = hn::GetLane (hn::Add (hn::Set (dd, z), hn::Mul (hn::Set (dd, x), hn::Set (dd, y))));
        }
    }
}
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include "engine/dsp/SimdTarget.h"

namespace tavro
{
    namespace
    {
        // One compiled target: its Highway bit and its three entry points.
        struct Entry
        {
            int64_t target;
            void (*render) (LaneBank&, int, const LaneOutputs&);
            void (*mix) (const LaneOutputs&, const float* const*, int, float*, float*, float* const*);
            void (*probe) (const float*, const double*, double*);
        };

#define TAVRO_LANE_KERNEL(TARGET, NS) { TARGET, &NS::RenderLanes, &NS::MixLanes, &NS::ProbeMultiplyAdd },

        // Only targets in HWY_TARGETS appear, widest first; that order decides entryFor's
        // fallback.
        const Entry entries[] = {
#if HWY_TARGETS & HWY_AVX3
            TAVRO_LANE_KERNEL (HWY_AVX3, N_AVX3)
#endif
#if HWY_TARGETS & HWY_AVX2
            TAVRO_LANE_KERNEL (HWY_AVX2, N_AVX2)
#endif
#if HWY_TARGETS & HWY_SSE4
            TAVRO_LANE_KERNEL (HWY_SSE4, N_SSE4)
#endif
#if HWY_TARGETS & HWY_EMU128
            TAVRO_LANE_KERNEL (HWY_EMU128, N_EMU128)
#endif
#if HWY_TARGETS & HWY_SCALAR
            TAVRO_LANE_KERNEL (HWY_SCALAR, N_SCALAR)
#endif
#if HWY_TARGETS & HWY_NEON
            TAVRO_LANE_KERNEL (HWY_NEON, N_NEON)
#endif
        };

#undef TAVRO_LANE_KERNEL

        const Entry& entryFor (int64_t target) noexcept
        {
            for (const auto& entry : entries)
                if (entry.target == target)
                    return entry;

            // A target without an entry falls back to the table's last one.
            return entries[std::size (entries) - 1];
        }
    }

    void renderLanes (LaneBank& bank, int numSamples, const LaneOutputs& out) noexcept
    {
        // The target is read on every call, so a restrictTo takes effect at the next call.
        entryFor (SimdTarget::chosen()).render (bank, numSamples, out);
    }

    void mixLanes (const LaneOutputs& lanes, const float* const* weights, int numSamples, float* mainLeft, float* mainRight,
                   float* const* aux) noexcept
    {
        entryFor (SimdTarget::chosen()).mix (lanes, weights, numSamples, mainLeft, mainRight, aux);
    }

    void probeMultiplyAdd (int64_t target, const float abcFloat[3], const double abcDouble[3], double out[8]) noexcept
    {
        entryFor (target).probe (abcFloat, abcDouble, out);
    }
}
#endif
