#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

/** The envelope segments' values, 1.03 - 2^(-5 phase) in the attack and 2^(-5 phase) - 0.03125
    in the decay, each a double expression of pow (2, -5 phase) rounded to float, found
    without calling pow for almost every step.

    A polynomial gives 2^y to within 2^-45; pow's own result is within a few ulp of 2^y, so
    it lies in an interval 2^-38 wide around the estimate. The steps after pow (a subtraction
    or two in double, then the rounding to float) never reverse the order of their inputs, so
    when both ends of the interval give the same float, pow's result gives that float too.
    Where they differ (a value next to a float rounding boundary, about one step in a
    thousand) or the argument leaves the polynomial's range, pow is called as before. The
    same bracket runs in the voice kernel, lane by lane. */
namespace tavro::EnvelopeCurve
{
    /** 2^r = e^(r ln 2) for |r| <= 1/2: Taylor coefficients (ln 2)^k / k!, k = 0 to 11. The
        first term left out is below 2^-46 of the result. */
    inline constexpr double coefficients[12] = {
        0x1.0000000000000p+0,  0x1.62e42fefa39efp-1,  0x1.ebfbdff82c58fp-3,  0x1.c6b08d704a0c0p-5,
        0x1.3b2ab6fba4e77p-7,  0x1.5d87fe78a6731p-10, 0x1.430912f86c787p-13, 0x1.ffcbfc588b0c7p-17,
        0x1.62c0223a5c824p-20, 0x1.b5253d395e7c4p-24, 0x1.e4cf5158b8ecap-28, 0x1.e8cac7351bb25p-32,
    };

    /** Relative half-width of the interval that holds pow's result. */
    inline constexpr double margin = 0x1p-38;

    /** Arguments below this (phases above 12.8) go to pow. */
    inline constexpr double lowestArgument = -64.0;

    inline constexpr double roundingShift = 0x1.8p52;

    /** 2^e for -1022 <= e <= 1023. */
    inline double powerOfTwo (int e) noexcept
    {
        const auto bits = (uint64_t) (e + 1023) << 52;
        double result;
        std::memcpy (&result, &bits, sizeof result);
        return result;
    }

    inline float attackFrom (double power) noexcept { return (float) (1.0 - (power - 0.03)); }
    inline float decayFrom (double power) noexcept { return (float) (power - 0.03125); }

    inline bool sameBits (float a, float b) noexcept
    {
        uint32_t x, y;
        std::memcpy (&x, &a, sizeof x);
        std::memcpy (&y, &b, sizeof y);
        return x == y;
    }

    /** pow (2, y) to within 2^-45; false where the polynomial does not reach. pow (2, -inf)
        is exactly 0. */
    inline bool estimatePower (double y, double& estimate) noexcept
    {
        if (y == -std::numeric_limits<double>::infinity())
        {
            estimate = 0.0;
            return true;
        }

        if (! (y >= lowestArgument && y <= 0.0))
            return false;

        // Nearest whole number by the 1.5 * 2^52 shift (no library call); r is exact: |r| <= 1/2
        // and y lies within a factor 2 of whole.
        const double whole = (y + roundingShift) - roundingShift;
        const double r = y - whole;

        double p = coefficients[11];
        for (int k = 10; k >= 0; --k)
            p = p * r + coefficients[k];

        estimate = p * powerOfTwo ((int) whole);
        return true;
    }

    /** An interval [low, high] that holds pow (2, y); false where the polynomial does not
        reach. */
    inline bool bracketPower (double y, double& low, double& high) noexcept
    {
        double estimate;
        if (! estimatePower (y, estimate))
            return false;

        low = estimate - estimate * margin;
        high = estimate + estimate * margin;
        return true;
    }

    /** The float `segment` (attackFrom or decayFrom) gives for pow (2, -5 phase). */
    template <float (*segment) (double)>
    float valueAt (double phase) noexcept
    {
        const double y = -5.0 * phase;
        double low, high;

        if (bracketPower (y, low, high))
        {
            const float a = segment (low);
            if (sameBits (a, segment (high)))
                return a;
        }

        return segment (std::pow (2.0, y));
    }

    inline float attackValue (double phase) noexcept { return valueAt<attackFrom> (phase); }
    inline float decayValue (double phase) noexcept { return valueAt<decayFrom> (phase); }

    /** A segment's values step by step, as valueAt gives them, with the estimate of pow
        carried from one step to the next by the segment's ratio 2^(-5 step) instead of a
        fresh polynomial each time. Each carried step adds at most 2^-48.5 of error (the
        roundings of the phase and of -5 phase, the ratio's and the product's own); after
        at most `carried` steps a fresh estimate follows, so the estimate stays within 2^-42
        of the true power, inside the bracket's 2^-38. A step that does not continue the
        last one (another phase, step or segment, as after a restart) starts afresh. */
    class Follower
    {
    public:
        static constexpr int carried = 64;

        /** The value at `phase`, reached from `previousPhase` by adding `step`. */
        template <float (*segment) (double)>
        float next (double previousPhase, double step, double phase) noexcept
        {
            const double y = -5.0 * phase;
            const bool continues = stepsLeft > 0 && segment == lastSegment && previousPhase == lastPhase && step == lastStep;

            if (continues)
            {
                estimate *= ratio;
                --stepsLeft;
            }
            else
            {
                if (! estimatePower (y, estimate))
                {
                    stepsLeft = 0;
                    return segment (std::pow (2.0, y));
                }

                if (step != ratioStep)
                {
                    ratioStep = step;
                    ratio = std::exp2 (-5.0 * step);
                }

                // Only gentle steps forwards keep the phase where the polynomial reaches.
                stepsLeft = ratio >= 0.5 && ratio <= 1.0 ? carried - 1 : 0;
            }

            lastSegment = segment;
            lastPhase = phase;
            lastStep = step;

            const double slack = estimate * margin;
            const float a = segment (estimate - slack);
            if (sameBits (a, segment (estimate + slack)))
                return a;

            return segment (std::pow (2.0, y));
        }

    private:
        float (*lastSegment) (double) = nullptr;
        double lastPhase = 0.0, lastStep = 0.0, estimate = 0.0;
        double ratioStep = 0.0, ratio = 1.0;
        int stepsLeft = 0;
    };
}
