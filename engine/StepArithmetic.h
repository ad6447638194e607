#pragma once

#include <cmath>
#include <cstdint>

/** fmod for the step clocks, without the library call's cost but with its exact result.

    fmod is exact: x - n * y for the integer quotient n is always representable. For a
    divisor with at most 24 significant bits (a float step length or a whole track length)
    and a quotient below 2^29, n * y is exact in double, and so is x - n * y whenever it is
    the remainder (Sterbenz: x and n * y lie within a factor of two). A quotient rounded
    one off is caught by the sign or size of the result and corrected exactly. Larger
    quotients go to std::fmod. */
/** `q` must be x / y as computed in double. */
inline double stepFmod (double x, double y, double q) noexcept
{
    if (! (q >= 0.0 && q < 536870912.0))  // 2^29; also catches NaN
        return std::fmod (x, y);

    const double n = std::floor (q);
    double r = x - n * y;

    if (r < 0.0)
        r += y;
    else if (r >= y)
        r -= y;

    return r;
}

/** As above, for a caller that has not divided yet. */
inline double stepFmod (double x, double y) noexcept
{
    return stepFmod (x, y, x / y);
}

/** trunc (stepFmod (x, length)) for the step clocks, mostly without the division.

    For a whole length L and 0 <= x < 2^29 the result is floor (x) mod L: fmod is exact, and
    x - k L keeps the fraction of x because k L is whole. Along a run the whole part moves
    by 0 or 1 between samples, so the modulo follows it by counting. Anything else (a
    fractional length, a jump, a huge position) takes the plain formula. */
class StepTracker
{
public:
    int stepAt (double x, double length) noexcept
    {
        if (! (x >= 0.0 && x < 536870912.0 && length >= 1.0 && length <= 65536.0 && length == (double) (int) length))
            return (int) stepFmod (x, length);

        const auto whole = (int64_t) x;
        const auto wholeLength = (int) length;

        if (wholeLength == lastLength)
        {
            if (whole == lastWhole)
                return lastStep;

            if (whole == lastWhole + 1)
            {
                lastWhole = whole;
                lastStep = lastStep + 1 == wholeLength ? 0 : lastStep + 1;
                return lastStep;
            }
        }

        lastLength = wholeLength;
        lastWhole = whole;
        lastStep = (int) (whole % wholeLength);
        return lastStep;
    }

private:
    int64_t lastWhole = -1;
    int lastLength = 0;
    int lastStep = 0;
};
