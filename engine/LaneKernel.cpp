// The lane kernel: a sample of every drum lane at once. Compiled once per instruction set by
// Highway's foreach_target (this file includes itself); SimdTarget picks one at run time.
// Every operation below is the voice's own, lane by lane and in the voice's order: products
// and sums stay separate (no fused multiply-add, the build sets -ffp-contract=off), double
// stays double and float float. Two rewrites are exact by proof: the modulation term in
// float (both products of a float depth are exact in double and round once either way) and
// the envelope curve's bracket (EnvelopeCurve.h).

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/LaneKernel.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep

#include <hwy/highway.h>

#include "engine/EnvelopeCurve.h"
#include "engine/LaneKernel.h"
#include "engine/OperatorArithmetic.h"

#include <cmath>
#include <iterator>
#include <limits>

HWY_BEFORE_NAMESPACE();
namespace tavro
{
    namespace HWY_NAMESPACE
    {
        namespace hn = hwy::HWY_NAMESPACE;

        // lookUp reads each pair of 16-bit table entries as one 32-bit word. The entry at the
        // lower address must land in the low half, where s0 is taken from.
        static_assert (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the table is read in pairs of 16-bit entries");

        using DF = hn::CappedTag<float, LaneBank::lanes>;
        using DI = hn::RebindToSigned<DF>;
        using DD = hn::CappedTag<double, LaneBank::lanes>;
        using DL = hn::RebindToSigned<DD>;
        using DH = hn::Rebind<float, DD>;  // floats beside the doubles of DD

        /** Values of the 24 envelope slots for one sample, and which were off before it. */
        struct EnvelopeValues
        {
            // The float value of each slot after this sample's tick. It is 0 wherever the slot is
            // neither in attack nor in decay, so a finished envelope reads as 0.
            alignas (64) float value[LaneBank::envelopes];
            // 1.0 where the slot's state was 0 before the tick, 0.0 elsewhere. It is kept as a
            // float so renderLaneGroup can load it beside the values.
            alignas (64) float wasOff[LaneBank::envelopes];
        };

        /** Where each envelope slot advances this sample: the lane sounds, and a pitch
            envelope only where it moves the frequency. 1 or 0. */
        struct EnvelopeTicks
        {
            // Doubles, so tickEnvelopes can load them in the same vector shape as phase and state
            // and compare them against zero.
            alignas (64) double ticks[LaneBank::envelopes];

            // The slots form three groups, each LaneBank::lanes wide, at pitchSlot, modulationSlot
            // and amplitudeSlot. RenderLanes calls this once before the first sample and again
            // only after a lane stops sounding, because sounding is the only input that changes
            // while rendering.
            void update (const LaneBank& bank) noexcept
            {
                for (int lane = 0; lane < LaneBank::lanes; ++lane)
                {
                    const bool sounds = bank.sounding[lane] != 0;
                    ticks[LaneBank::pitchSlot + lane] = sounds && bank.sweeps[lane] != 0 ? 1.0 : 0.0;
                    ticks[LaneBank::modulationSlot + lane] = sounds ? 1.0 : 0.0;
                    ticks[LaneBank::amplitudeSlot + lane] = sounds ? 1.0 : 0.0;
                }
            }
        };

        /** The float of an envelope value where the bracket could not decide: pow itself. */
        HWY_NOINLINE void powValues (const double* y, const double* attack, const double* undecided, float* value, size_t count)
        {
            // Only slots flagged in `undecided` are rewritten. Every other slot keeps the float
            // that tickEnvelopes already stored from the bracket.
            for (size_t k = 0; k < count; ++k)
            {
                if (undecided[k] == 0.0)
                    continue;

                const double power = std::pow (2.0, y[k]);
                // The exact power goes through the same segment formula that the bracket uses,
                // chosen per slot by the attack flag.
                value[k] = attack[k] != 0.0 ? EnvelopeCurve::attackFrom (power) : EnvelopeCurve::decayFrom (power);
            }
        }

        /** One tick of every envelope slot (VoiceEnvelope::tick, slot by slot). */
        HWY_INLINE void tickEnvelopes (LaneBank& bank, const EnvelopeTicks& ticks, EnvelopeValues& out)
        {
            const DD dd;
            const DL dl;
            const DH dh;
            // The number of doubles in one vector. The loop below walks the slots in steps of this
            // size.
            const size_t n = hn::Lanes (dd);

            const auto one = hn::Set (dd, 1.0);
            const auto two = hn::Set (dd, 2.0);
            const auto zero = hn::Zero (dd);
            const auto shift = hn::Set (dd, EnvelopeCurve::roundingShift);
            // Adding this to an integer-valued `whole` leaves whole + 1023 in the low bits of the
            // double. Shifting those bits left by 52 moves them into the exponent field, which
            // gives 2^whole.
            const auto exponentBias = hn::Set (dd, 0x1p52 + 1023.0);
            const auto margin = hn::Set (dd, EnvelopeCurve::margin);

            for (size_t j = 0; j < (size_t) LaneBank::envelopes; j += n)
            {
                const auto phase = hn::Load (dd, bank.envelopePhase + j);
                const auto state = hn::Load (dd, bank.envelopeState + j);
                // State 1 is attack, 2 is decay and 0 is off. A slot moves only if its tick flag
                // is set and it is in one of the two moving states.
                const auto advances = hn::Gt (hn::Load (dd, ticks.ticks + j), zero);
                const auto attack = hn::And (advances, hn::Eq (state, one));
                const auto decay = hn::And (advances, hn::Eq (state, two));
                const auto moving = hn::Or (attack, decay);

                // The step and `moved` are computed for every slot. Slots that are not moving
                // discard them later, since newPhase keeps their old phase.
                const auto step = hn::IfThenElse (attack, hn::Load (dd, bank.attackStep + j), hn::Load (dd, bank.decayStep + j));
                const auto moved = hn::Add (phase, step);
                // With y = -5 * phase, pow(2, y) falls from 1 at phase 0 to 2^-5 = 0.03125 at
                // phase 1. So the decay value, power - 0.03125, ends at 0. The attack value, 1 -
                // (power - 0.03), runs from 0.03 up to 0.99875.
                const auto y = hn::Mul (hn::Set (dd, -5.0), moved);

                // The bracket of pow (2, y): EnvelopeCurve::bracketPower, lane by lane.
                const auto minusInfinity = hn::Eq (y, hn::Set (dd, -std::numeric_limits<double>::infinity()));
                // Outside this range, and for NaN, yr is forced to 0 so the arithmetic below stays
                // harmless. Such a slot is then decided only if y is minus infinity.
                const auto inRange = hn::And (hn::Ge (y, hn::Set (dd, EnvelopeCurve::lowestArgument)), hn::Le (y, zero));
                const auto yr = hn::IfThenElseZero (inRange, y);
                // Adding and subtracting the rounding shift strips the fraction from yr, leaving
                // an integer-valued `whole`. The remainder r is what the polynomial has to cover.
                const auto whole = hn::Sub (hn::Add (yr, shift), shift);
                const auto r = hn::Sub (yr, whole);

                // Horner evaluation of the 12 coefficients in r. Each step is a separate multiply
                // and add, in the scalar order.
                auto p = hn::Set (dd, EnvelopeCurve::coefficients[11]);
                for (int k = 10; k >= 0; --k)
                    p = hn::Add (hn::Mul (p, r), hn::Set (dd, EnvelopeCurve::coefficients[k]));

                const auto scale = hn::BitCast (dd, hn::ShiftLeft<52> (hn::BitCast (dl, hn::Add (whole, exponentBias))));
                // pow(2, -inf) is exactly 0, so that case bypasses the polynomial.
                const auto estimate = hn::IfThenZeroElse (minusInfinity, hn::Mul (p, scale));
                // The estimate is widened by a relative margin on each side, so the true power
                // lies between low and high.
                const auto low = hn::Sub (estimate, hn::Mul (estimate, margin));
                const auto high = hn::Add (estimate, hn::Mul (estimate, margin));

                // The segment's float from each end: 1 - (power - 0.03) or power - 0.03125.
                auto segment = [&] (auto power)
                {
                    const auto value = hn::IfThenElse (attack, hn::Sub (one, hn::Sub (power, hn::Set (dd, 0.03))), hn::Sub (power, hn::Set (dd, 0.03125)));
                    return hn::DemoteTo (dh, value);
                };

                const auto lowValue = segment (low);
                const auto highValue = segment (high);
                // If both ends of the bracket round to the same float, that float is the one pow
                // itself would give. The comparison is on bit patterns, so +0 and -0 count as
                // different.
                const auto sameFloat = hn::RebindMask (dd, hn::Eq (hn::BitCast (dl, hn::PromoteTo (dd, lowValue)), hn::BitCast (dl, hn::PromoteTo (dd, highValue))));
                const auto decided = hn::And (hn::Or (inRange, minusInfinity), sameFloat);

                // The value is taken from the low end of the bracket. It is demoted back to float,
                // which is exact, because it was promoted from a float.
                hn::Store (hn::DemoteTo (dh, hn::IfThenElseZero (moving, hn::PromoteTo (dd, lowValue))), dh, out.value + j);
                hn::Store (hn::DemoteTo (dh, hn::IfThenElseZero (hn::Eq (state, zero), one)), dh, out.wasOff + j);

                // The slots that move but whose bracket could not decide the float. They are the
                // only ones handed to powValues.
                const auto undecided = hn::AndNot (decided, moving);
                if (! hn::AllFalse (dd, undecided))
                {
                    // The fallback stores whole vectors and passes n slots. powValues skips every
                    // slot whose miss flag is 0.
                    alignas (64) double ys[LaneBank::lanes], attacks[LaneBank::lanes], misses[LaneBank::lanes];
                    hn::Store (y, dd, ys);
                    hn::Store (hn::IfThenElseZero (attack, one), dd, attacks);
                    hn::Store (hn::IfThenElseZero (undecided, one), dd, misses);
                    powValues (ys, attacks, misses, out.value + j, n);
                }

                // The attack ends past phase 1 (or at once without an attack time) and starts
                // the decay from 0; the decay ends past phase 1, keeping its phase.
                const auto beyond = hn::Gt (moved, one);
                // A slot without an attack time leaves the attack after its first tick, whatever
                // its phase.
                const auto attackEnds = hn::Or (beyond, hn::Gt (hn::Load (dd, bank.attackIsZero + j), zero));
                // Example: an attack slot at phase 0.99 with step 0.03 moves to 1.02. It enters
                // decay (state 2) with phase 0. A decay slot that passes 1 goes to state 0 and
                // keeps the phase it reached.
                auto newState = hn::IfThenElse (attack, hn::IfThenElse (attackEnds, two, one), state);
                newState = hn::IfThenElse (decay, hn::IfThenElseZero (hn::Not (beyond), two), newState);
                auto newPhase = hn::IfThenElse (moving, moved, phase);
                newPhase = hn::IfThenElse (hn::And (attack, beyond), zero, newPhase);

                hn::Store (newState, dd, bank.envelopeState + j);
                hn::Store (newPhase, dd, bank.envelopePhase + j);
            }
        }

        /** Phases whose sum left the int range: the one-voice operator's reduction. */
        HWY_NOINLINE void reducePhases (const float* sums, const int32_t* outside, int32_t* phases, size_t count)
        {
            // Only the flagged lanes are replaced. The rest keep the vector result already stored
            // in `phases`.
            for (size_t k = 0; k < count; ++k)
                if (outside[k] != 0)
                    phases[k] = OperatorArithmetic::truncToPhase (sums[k]);
        }

        /** float (phase) + increment truncated to the 16-bit phase (OpVoice::voiceTick step 2). */
        HWY_INLINE hn::Vec<DI> advancePhase (hn::Vec<DI> phase, hn::Vec<DF> increment, hn::Mask<DF> sounding)
        {
            const DF df;
            const DI di;
            // The sum is formed in float, as OpVoice does, and masked to 16 bits after truncation
            // toward zero.
            const auto sum = hn::Add (hn::ConvertTo (df, phase), increment);
            auto next = hn::And (hn::ConvertTo (di, sum), hn::Set (di, 0xffff));

            // Sounding lanes whose sum is not strictly inside ±2^31, NaN included because the
            // comparison is false for it. Their truncation is redone in scalar code.
            const auto outside = hn::AndNot (hn::Lt (hn::Abs (sum), hn::Set (df, 2147483648.0f)), sounding);
            if (! hn::AllFalse (df, outside))
            {
                alignas (32) float sums[LaneBank::lanes];
                alignas (32) int32_t flags[LaneBank::lanes], phases[LaneBank::lanes];
                hn::Store (sum, df, sums);
                // The mask is stored as all-ones or zero per lane, which reducePhases reads as
                // nonzero or zero.
                hn::Store (hn::VecFromMask (di, hn::RebindMask (di, outside)), di, flags);
                hn::Store (next, di, phases);
                // Lanes that are not sounding are never flagged. Their phase is discarded anyway,
                // since renderLaneGroup stores back the old phase for them.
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
            // A 16-bit index splits into a table position of 0 to 1023 (index >> 6) and a 6-bit
            // fraction.
            const auto position = hn::ShiftRight<6> (index);
            const auto fraction = hn::And (index, hn::Set (di, 63));
            // `row` is an entry offset into the table. Doubling the entry count gives the byte
            // offset that GatherOffset expects.
            const auto byteOffset = hn::ShiftLeft<1> (hn::Add (row, position));
            const auto pair = hn::GatherOffset (di, reinterpret_cast<const int32_t*> (table), byteOffset);
            // Shifting left then arithmetically right sign-extends the low half. The plain
            // arithmetic right shift sign-extends the high half.
            const auto s0 = hn::ShiftRight<16> (hn::ShiftLeft<16> (pair));
            const auto s1 = hn::ShiftRight<16> (pair);
            // The arithmetic shift floors like OpVoice's floorDiv64. Example: s0 = 100, s1 = -28,
            // fraction = 32 gives 32 * -128 = -4096, and >> 6 gives -64, so the sample is 36.
            const auto sample = hn::Add (s0, hn::ShiftRight<6> (hn::Mul (fraction, hn::Sub (s1, s0))));
            return hn::Mul (hn::ConvertTo (df, sample), hn::Set (df, 1.0f / 32768.0f));
        }

        /** A modulator's shift of the index: (int) (output * 32767 * depth * scale). */
        HWY_INLINE hn::Vec<DI> modulationShift (hn::Vec<DF> output, hn::Vec<DF> depth, float scale)
        {
            const DF df;
            const DI di;
            // The products are taken in the scalar order: output * 32767, then depth, then scale.
            // ConvertTo truncates toward zero, like the scalar int cast.
            return hn::ConvertTo (di, hn::Mul (hn::Mul (hn::Mul (output, hn::Set (df, 32767.0f)), depth), hn::Set (df, scale)));
        }

        /** One sample of the lanes from `lane` on (as many as a vector holds): FMVoice::process. */
        HWY_INLINE bool renderLaneGroup (LaneBank& bank, const EnvelopeValues& envelopes, size_t lane, float* left, float* right)
        {
            const DF df;
            const DI di;
            const auto mask16 = hn::Set (di, 0xffff);

            // The integer flags of the bank become float masks, so they can select float values.
            const auto sounding = hn::RebindMask (df, hn::Ne (hn::Load (di, bank.sounding + lane), hn::Zero (di)));
            const auto modulated = hn::RebindMask (df, hn::Ne (hn::Load (di, bank.modulates + lane), hn::Zero (di)));
            const auto sweeps = hn::RebindMask (df, hn::Ne (hn::Load (di, bank.sweeps + lane), hn::Zero (di)));

            const auto pitch = hn::Load (df, envelopes.value + LaneBank::pitchSlot + lane);
            const auto modulation = hn::Load (df, envelopes.value + LaneBank::modulationSlot + lane);
            const auto amplitude = hn::Load (df, envelopes.value + LaneBank::amplitudeSlot + lane);
            const auto amplitudeWasOff = hn::Gt (hn::Load (df, envelopes.wasOff + LaneBank::amplitudeSlot + lane), hn::Zero (df));

            // Pitch, then the increment both operators share.
            const auto f = hn::IfThenElse (sweeps, hn::Add (hn::Mul (hn::Load (df, bank.sweep + lane), pitch), hn::Load (df, bank.end + lane)),
                                           hn::Load (df, bank.start + lane));
            const auto increment = hn::Div (hn::Mul (f, hn::Set (df, 65535.0f)), hn::Load (df, bank.sampleRate + lane));

            // op2: always fed back on itself, with its previous output.
            const auto oldOutput2 = hn::Load (df, bank.output2 + lane);
            // op2 advances before op1. Both advance by the same increment and only where the lane
            // sounds.
            const auto phase2 = advancePhase (hn::Load (di, bank.phase2 + lane), increment, sounding);
            // The 32-bit product's low 16 bits match OpVoice's unsigned 2 * phase * ratio.
            auto index2 = hn::And (hn::ShiftLeft<1> (hn::Mul (phase2, hn::Load (di, bank.ratio2 + lane))), mask16);
            // A negative shift wraps under the mask, as the unsigned addition in OpVoice does.
            index2 = hn::And (hn::Add (index2, modulationShift (oldOutput2, hn::Load (df, bank.feedback + lane), 2.0f)), mask16);
            const auto output2 = lookUp (bank.table, hn::Load (di, bank.row2 + lane), index2);

            // op1: shifted by op2's new output at the modulation envelope's depth, or alone.
            const auto phase1 = advancePhase (hn::Load (di, bank.phase1 + lane), increment, sounding);
            auto index1 = hn::And (hn::ShiftLeft<1> (hn::Mul (phase1, hn::Load (di, bank.ratio1 + lane))), mask16);
            const auto shift1 = modulationShift (output2, modulation, 4.0f);
            // The shift is computed for every lane but added only where the lane is modulated.
            index1 = hn::And (hn::Add (index1, hn::IfThenElseZero (hn::RebindMask (di, modulated), shift1)), mask16);
            const auto output1 = lookUp (bank.table, hn::Load (di, bank.row1 + lane), index1);

            // Output: frequency modulation sounds op1 under the amplitude envelope (silence
            // once that has ended); mix mode sums op1 and op2 under their envelopes.
            const auto zero = hn::Zero (df);
            // After the amplitude envelope has ended, the output is 0, whatever the envelope
            // value.
            const auto modulatedOut = hn::IfThenZeroElse (amplitudeWasOff, hn::Mul (output1, amplitude));
            const auto mixedOut = hn::Add (hn::Mul (output1, amplitude), hn::Mul (output2, modulation));
            const auto out = hn::IfThenElse (modulated, modulatedOut, mixedOut);
            // A modulated lane ends once its amplitude envelope was off or reads 0. A mixed lane
            // ends only when both of its envelopes read 0.
            const auto ends = hn::Or (hn::And (modulated, hn::Or (amplitudeWasOff, hn::Eq (amplitude, zero))),
                                      hn::AndNot (modulated, hn::And (hn::Eq (amplitude, zero), hn::Eq (modulation, zero))));

            const auto s = hn::Mul (hn::Load (df, bank.halfLevel + lane), out);
            // Lanes that are not sounding repeat their last left and right outputs instead of
            // falling to 0.
            const auto l = hn::IfThenElse (sounding, hn::Mul (s, hn::Load (df, bank.oneMinusPan + lane)), hn::Load (df, bank.outL + lane));
            const auto r = hn::IfThenElse (sounding, hn::Mul (s, hn::Load (df, bank.pan + lane)), hn::Load (df, bank.outR + lane));

            const auto soundingI = hn::RebindMask (di, sounding);
            // Every piece of per-lane state is written back only where the lane sounds. Silent
            // lanes keep what they held.
            hn::Store (hn::IfThenElse (soundingI, phase1, hn::Load (di, bank.phase1 + lane)), di, bank.phase1 + lane);
            hn::Store (hn::IfThenElse (soundingI, phase2, hn::Load (di, bank.phase2 + lane)), di, bank.phase2 + lane);
            hn::Store (hn::IfThenElse (sounding, output1, hn::Load (df, bank.output1 + lane)), df, bank.output1 + lane);
            hn::Store (hn::IfThenElse (sounding, output2, oldOutput2), df, bank.output2 + lane);
            hn::Store (hn::IfThenElse (sounding, f, hn::Load (df, bank.frequency + lane)), df, bank.frequency + lane);
            // depth1 records the modulation envelope only for lanes that sound and are modulated.
            hn::Store (hn::IfThenElse (hn::And (sounding, modulated), modulation, hn::Load (df, bank.depth1 + lane)), df, bank.depth1 + lane);
            hn::Store (l, df, bank.outL + lane);
            hn::Store (r, df, bank.outR + lane);
            // Output is interleaved by lane: the caller's buffer holds LaneBank::lanes floats per
            // sample, so these are unaligned stores at the lane offset.
            hn::StoreU (l, df, left + lane);
            hn::StoreU (r, df, right + lane);

            const auto endsNow = hn::And (sounding, ends);
            if (hn::AllFalse (df, endsNow))
                return false;

            // An ending lane has still written this sample. Its sounding flag is cleared so later
            // samples hold its last output.
            hn::Store (hn::IfThenZeroElse (hn::RebindMask (di, endsNow), hn::Load (di, bank.sounding + lane)), di, bank.sounding + lane);
            // Returning true tells RenderLanes that sounding changed, so the tick flags must be
            // rebuilt.
            return true;
        }

        // For each sample, all envelopes tick first, then every lane group renders from the same
        // envelope values.
        void RenderLanes (LaneBank& bank, int numSamples, float* left, float* right)
        {
            const DF df;
            const size_t n = hn::Lanes (df);

            EnvelopeTicks ticks;
            ticks.update (bank);
            EnvelopeValues envelopes;

            for (int i = 0; i < numSamples; ++i)
            {
                tickEnvelopes (bank, ticks, envelopes);

                bool anyEnded = false;
                for (size_t lane = 0; lane < (size_t) LaneBank::lanes; lane += n)
                    anyEnded = renderLaneGroup (bank, envelopes, lane, left + LaneBank::lanes * i, right + LaneBank::lanes * i) || anyEnded;

                if (anyEnded)
                    ticks.update (bank);
            }
        }

        // Computes a*b + c eight ways: scalar and vector, float and double, with the product
        // inline or held in a variable, and with the addition order swapped. A caller can compare
        // the results bit for bit on one target.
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
#include "engine/SimdTarget.h"

namespace tavro
{
    namespace
    {
        // One compiled target: its Highway target bit and its two entry points.
        struct Entry
        {
            int64_t target;
            void (*render) (LaneBank&, int, float*, float*);
            void (*probe) (const float*, const double*, double*);
        };

#define TAVRO_LANE_KERNEL(TARGET, NS) { TARGET, &NS::RenderLanes, &NS::ProbeMultiplyAdd },

        // Only the targets this build compiled appear, in this order. entryFor takes the first one
        // that matches.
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

        // A target that is not in the table falls back to the last entry listed.
        const Entry& entryFor (int64_t target) noexcept
        {
            for (const auto& entry : entries)
                if (entry.target == target)
                    return entry;

            return entries[std::size (entries) - 1];
        }
    }

    void renderLanes (LaneBank& bank, int numSamples, float* left, float* right) noexcept
    {
        // Renders with the target that SimdTarget chose at run time.
        entryFor (SimdTarget::chosen()).render (bank, numSamples, left, right);
    }

    void probeMultiplyAdd (int64_t target, const float abcFloat[3], const double abcDouble[3], double out[8]) noexcept
    {
        // Runs the probe on a caller-named target, so results can be compared across targets.
        entryFor (target).probe (abcFloat, abcDouble, out);
    }
}
#endif
