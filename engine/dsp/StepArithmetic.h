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
