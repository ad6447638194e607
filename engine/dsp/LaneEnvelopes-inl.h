// The lane kernel's envelopes: one tick of every envelope slot per sample, VoiceEnvelope::tick
// slot by slot. Included once per instruction set by LaneKernel.cpp.

#if defined(TAVRO_LANE_ENVELOPES_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef TAVRO_LANE_ENVELOPES_INL_H_
#undef TAVRO_LANE_ENVELOPES_INL_H_
#else
#define TAVRO_LANE_ENVELOPES_INL_H_
#endif

#include <hwy/highway.h>

#include "engine/dsp/EnvelopeCurve.h"
#include "engine/dsp/LaneKernel.h"

#include <algorithm>
#include <cmath>
#include <limits>

HWY_BEFORE_NAMESPACE();
namespace tavro
{
    namespace HWY_NAMESPACE
    {
        namespace hn = hwy::HWY_NAMESPACE;

        using DD = hn::CappedTag<double, LaneBank::lanes>;
        using DL = hn::RebindToSigned<DD>;
        using DH = hn::Rebind<float, DD>;  // floats beside the doubles of DD

        /** Values of the envelope slots for one sample, and which were off before it. */
        struct EnvelopeValues
        {
            alignas (64) float value[LaneBank::envelopeStorage];
            alignas (64) float wasOff[LaneBank::envelopeStorage];
        };

        /** What the kernel keeps of each envelope slot during a run.

            The estimate of pow (2, -5 phase): a fresh one comes from the polynomial (to
            2^-45); the next steps multiply it by the segment's ratio 2^(-5 step). Each such
            step adds at most 2^-48.5 of error (the roundings of the phase and of -5 phase, the
            ratio's and the product's own), so after at most `carried` steps the estimate stays
            within 2^-42 of the true power, well inside the 2^-38 the bracket allows. A vector
            of slots takes a fresh estimate at a run's start, every `carried` steps, and after
            any of its slots changed segment, left the polynomial's range or steps too far
            (more than a fifth of the phase per step, or backwards) for the ratio.

            Between fresh estimates, while no slot changes segment, a vector takes the short
            path: phase, estimate, bracket, value. */
        struct EnvelopeTrack
        {
            static constexpr int carried = 64;
            static constexpr int vectors = LaneBank::envelopeStorage;  // at most one per slot

            alignas (64) double ticks[LaneBank::envelopeStorage];   // 1 where the slot advances
            alignas (64) double moving[LaneBank::envelopeStorage];  // 1 where it ticks in attack or decay
            alignas (64) double step[LaneBank::envelopeStorage];    // of the slot's segment
            alignas (64) double ratio[LaneBank::envelopeStorage];   // 2^(-5 step)
            alignas (64) double estimate[LaneBank::envelopeStorage];
            int untilFresh[vectors] {};    // 0: the next tick takes the full path and a fresh estimate
            bool decaysOnly[vectors] {};   // no slot of the vector is in its attack
            bool allMoving[vectors] {};    // every slot of the vector moves

            /** Where each slot advances: its voice sounds, and a pitch envelope only where
                it moves the frequency. Every vector takes the full path next. */
            void update (const LaneBank& bank) noexcept
            {
                for (int v = 0; v < LaneBank::voices; ++v)
                {
                    const bool sounds = bank.sounding[v] != 0;
                    ticks[LaneBank::pitchSlot + v] = sounds && bank.sweeps[v] != 0 ? 1.0 : 0.0;
                    ticks[LaneBank::modulationSlot + v] = sounds ? 1.0 : 0.0;
                    ticks[LaneBank::amplitudeSlot + v] = sounds ? 1.0 : 0.0;
                }

                for (int slot = LaneBank::envelopeSlots; slot < LaneBank::envelopeStorage; ++slot)
                    ticks[slot] = 0.0;

                for (auto& count : untilFresh)
                    count = 0;
            }
        };

        /** Slots rounded up to whole vectors of doubles. */
        HWY_INLINE size_t envelopeSpan()
        {
            const size_t n = hn::Lanes (DD());
            return (LaneBank::envelopeSlots + n - 1) / n * n;
        }

        /** The float of an envelope value where the bracket could not decide: pow itself. */
        HWY_NOINLINE void powValues (const double* y, const double* attack, const double* undecided, float* value, size_t count)
        {
            for (size_t k = 0; k < count; ++k)
            {
                if (undecided[k] == 0.0)
                    continue;

                const double power = std::pow (2.0, y[k]);
                value[k] = attack[k] != 0.0 ? EnvelopeCurve::attackFrom (power) : EnvelopeCurve::decayFrom (power);
            }
        }

        /** pow (2, y) to within 2^-45 where y lies in [-64, 0]: EnvelopeCurve::bracketPower's
            polynomial, lane by lane. */
        HWY_INLINE hn::Vec<DD> freshEstimate (hn::Vec<DD> y, hn::Mask<DD> inRange)
        {
            const DD dd;
            const DL dl;
            const auto shift = hn::Set (dd, EnvelopeCurve::roundingShift);
            const auto yr = hn::IfThenElseZero (inRange, y);
            const auto whole = hn::Sub (hn::Add (yr, shift), shift);
            const auto r = hn::Sub (yr, whole);

            auto p = hn::Set (dd, EnvelopeCurve::coefficients[11]);
            for (int k = 10; k >= 0; --k)
                p = hn::Add (hn::Mul (p, r), hn::Set (dd, EnvelopeCurve::coefficients[k]));

            const auto scale = hn::BitCast (dd, hn::ShiftLeft<52> (hn::BitCast (dl, hn::Add (whole, hn::Set (dd, 0x1p52 + 1023.0)))));
            return hn::Mul (p, scale);
        }

        /** The segment's float from an end of the bracket, 1 - (power - 0.03) in the attack and
            power - 0.03125 in the decay, 0 where the slot does not move. */
        HWY_INLINE hn::Vec<DH> segmentValue (hn::Vec<DD> power, hn::Mask<DD> attack, hn::Mask<DD> moving, bool decaysOnly, bool allMoving)
        {
            const DD dd;
            const auto decay = hn::Sub (power, hn::Set (dd, 0.03125));
            const auto value = decaysOnly ? decay : hn::IfThenElse (attack, hn::Sub (hn::Set (dd, 1.0), hn::Sub (power, hn::Set (dd, 0.03))), decay);
            return hn::DemoteTo (DH(), allMoving ? value : hn::IfThenElseZero (moving, value));
        }

        /** The values from an estimate of pow, where both ends of its bracket agree; pow's own
            elsewhere. Stores them to `value`. */
        HWY_INLINE void storeValues (hn::Vec<DD> estimate, hn::Vec<DD> moved, hn::Mask<DD> attack, hn::Mask<DD> moving,
                                     hn::Mask<DD> trusted, bool decaysOnly, bool allMoving, float* value)
        {
            const DD dd;
            const DL dl;
            const auto slack = hn::Mul (estimate, hn::Set (dd, EnvelopeCurve::margin));
            const auto low = segmentValue (hn::Sub (estimate, slack), attack, moving, decaysOnly, allMoving);
            const auto high = segmentValue (hn::Add (estimate, slack), attack, moving, decaysOnly, allMoving);
            const auto same = hn::RebindMask (dd, hn::Eq (hn::BitCast (dl, hn::PromoteTo (dd, low)), hn::BitCast (dl, hn::PromoteTo (dd, high))));

            hn::Store (low, DH(), value);

            const auto undecided = hn::AndNot (hn::And (trusted, same), moving);
            if (! hn::AllFalse (dd, undecided))
            {
                alignas (64) double ys[LaneBank::lanes], attacks[LaneBank::lanes], misses[LaneBank::lanes];
                hn::Store (hn::Mul (hn::Set (dd, -5.0), moved), dd, ys);
                hn::Store (hn::IfThenElseZero (attack, hn::Set (dd, 1.0)), dd, attacks);
                hn::Store (hn::IfThenElseZero (undecided, hn::Set (dd, 1.0)), dd, misses);
                powValues (ys, attacks, misses, value, hn::Lanes (dd));
            }
        }

        /** One tick of the vector of slots at j with everything checked and a fresh estimate:
            segment ends and starts, the range of the polynomial, then how many steps the short
            path may take. */
        HWY_INLINE void fullTick (LaneBank& bank, EnvelopeTrack& track, EnvelopeValues& out, size_t j)
        {
            const DD dd;
            const DH dh;
            const size_t vector = j / hn::Lanes (dd);
            const auto one = hn::Set (dd, 1.0);
            const auto two = hn::Set (dd, 2.0);
            const auto zero = hn::Zero (dd);

            const auto phase = hn::Load (dd, bank.envelopePhase + j);
            const auto state = hn::Load (dd, bank.envelopeState + j);
            const auto ticks = hn::Gt (hn::Load (dd, track.ticks + j), zero);
            const auto attack = hn::And (ticks, hn::Eq (state, one));
            const auto decay = hn::And (ticks, hn::Eq (state, two));
            const auto moving = hn::Or (attack, decay);

            const auto step = hn::IfThenElse (attack, hn::Load (dd, bank.attackStep + j), hn::Load (dd, bank.decayStep + j));
            const auto moved = hn::Add (phase, step);
            const auto y = hn::Mul (hn::Set (dd, -5.0), moved);

            const auto minusInfinity = hn::Eq (y, hn::Set (dd, -std::numeric_limits<double>::infinity()));
            const auto inRange = hn::And (hn::Ge (y, hn::Set (dd, EnvelopeCurve::lowestArgument)), hn::Le (y, zero));

            const auto estimate = hn::IfThenZeroElse (minusInfinity, freshEstimate (y, inRange));

            storeValues (estimate, moved, attack, moving, hn::Or (inRange, minusInfinity), false, false, out.value + j);
            hn::Store (hn::DemoteTo (dh, hn::IfThenElseZero (hn::Eq (state, zero), one)), dh, out.wasOff + j);

            // The attack ends past phase 1 (or at once without an attack time) and starts the
            // decay from 0; the decay ends past phase 1, keeping its phase.
            const auto beyond = hn::Gt (moved, one);
            const auto attackEnds = hn::Or (beyond, hn::Gt (hn::Load (dd, bank.attackIsZero + j), zero));
            auto newState = hn::IfThenElse (attack, hn::IfThenElse (attackEnds, two, one), state);
            newState = hn::IfThenElse (decay, hn::IfThenElseZero (hn::Not (beyond), two), newState);
            auto newPhase = hn::IfThenElse (moving, moved, phase);
            newPhase = hn::IfThenElse (hn::And (attack, beyond), zero, newPhase);

            hn::Store (newState, dd, bank.envelopeState + j);
            hn::Store (newPhase, dd, bank.envelopePhase + j);
            hn::Store (estimate, dd, track.estimate + j);

            // What the next tick works with.
            const auto nextAttack = hn::And (ticks, hn::Eq (newState, one));
            const auto nextMoving = hn::Or (nextAttack, hn::And (ticks, hn::Eq (newState, two)));
            const auto nextRatio = hn::IfThenElse (nextAttack, hn::Load (dd, bank.attackFactor + j), hn::Load (dd, bank.decayFactor + j));
            hn::Store (hn::IfThenElseZero (nextMoving, one), dd, track.moving + j);
            hn::Store (hn::IfThenElse (nextAttack, hn::Load (dd, bank.attackStep + j), hn::Load (dd, bank.decayStep + j)), dd, track.step + j);
            hn::Store (nextRatio, dd, track.ratio + j);
            track.decaysOnly[vector] = hn::AllFalse (dd, nextAttack);
            track.allMoving[vector] = hn::AllTrue (dd, nextMoving);

            const auto nextStep = hn::Load (dd, track.step + j);
            const auto gentle = hn::And (hn::Ge (nextRatio, hn::Set (dd, 0.5)), hn::Le (nextRatio, one));
            const bool changed = ! hn::AllFalse (dd, hn::And (moving, hn::Ne (newState, state)));
            const bool unfit = ! hn::AllFalse (dd, hn::Or (hn::AndNot (inRange, moving), hn::AndNot (gentle, nextMoving)));

            if (changed || unfit)
            {
                track.untilFresh[vector] = 0;
                return;
            }

            // The short path takes steps no slot's segment can end in: phase + m step stays
            // at most 1 for m up to (1 - phase) / step less two (the roundings of that many
            // additions stay far below a step of at least 2^-40).
            alignas (64) double room[LaneBank::lanes];
            const auto steps = hn::Div (hn::Sub (one, newPhase), nextStep);
            const auto usable = hn::And (nextMoving, hn::Ge (nextStep, hn::Set (dd, 0x1p-40)));
            hn::Store (hn::IfThenElse (usable, steps, hn::IfThenElseZero (nextMoving, zero)), dd, room);

            double fewest = EnvelopeTrack::carried - 1;
            for (size_t k = 0; k < hn::Lanes (dd); ++k)
                if (track.moving[j + k] != 0.0)
                    fewest = std::min (fewest, std::floor (room[k]) - 2.0);

            track.untilFresh[vector] = fewest > 0.0 ? (int) fewest : 0;
        }

        /** One tick of every envelope slot. */
        HWY_INLINE void tickEnvelopes (LaneBank& bank, EnvelopeTrack& track, EnvelopeValues& out)
        {
            const DD dd;
            const size_t n = hn::Lanes (dd);
            const auto one = hn::Set (dd, 1.0);

            for (size_t j = 0; j < envelopeSpan(); j += n)
            {
                const size_t vector = j / n;
                if (track.untilFresh[vector] <= 0)
                {
                    fullTick (bank, track, out, j);
                    continue;
                }

                // The short path: no slot's segment ends at this step (fullTick counted them).
                const bool allMoving = track.allMoving[vector];
                const auto moving = allMoving ? hn::FirstN (dd, n) : hn::Gt (hn::Load (dd, track.moving + j), hn::Zero (dd));
                const auto phase = hn::Load (dd, bank.envelopePhase + j);
                const auto moved = hn::Add (phase, hn::Load (dd, track.step + j));

                const bool decaysOnly = track.decaysOnly[vector];
                const auto attack = decaysOnly ? hn::FirstN (dd, 0) : hn::And (moving, hn::Eq (hn::Load (dd, bank.envelopeState + j), one));
                const auto estimate = hn::Mul (hn::Load (dd, track.estimate + j), hn::Load (dd, track.ratio + j));

                storeValues (estimate, moved, attack, moving, moving, decaysOnly, allMoving, out.value + j);
                hn::Store (allMoving ? moved : hn::IfThenElse (moving, moved, phase), dd, bank.envelopePhase + j);
                hn::Store (estimate, dd, track.estimate + j);
                --track.untilFresh[vector];
            }
        }
    }
}
HWY_AFTER_NAMESPACE();

#endif
