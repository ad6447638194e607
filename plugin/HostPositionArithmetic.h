#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

// The arithmetic of the LV2 client's play head (cmake/juce-patches/lv2-client-position.patch) on
// the numbers a host sends in a time:Position: any int, long, float or double, NaN and the
// infinities included. Every result is defined for every input: a number that stands for no
// value of the target type gives none, and a frame that would run past the ends of int64 stops
// there. Header only and without JUCE, so that a small test checks it under UBSan.
namespace tavro::HostPosition
{
    /** The whole number that `value` stands for, truncated towards zero, when Int holds it; none
        for NaN, the infinities and values out of Int's range. */
    template <typename Int>
    std::optional<Int> toWhole (double value) noexcept
    {
        static_assert (std::numeric_limits<Int>::is_integer && std::numeric_limits<Int>::is_signed);

        // Both ends are powers of two, exact as doubles: [-2^(n-1), 2^(n-1)).
        constexpr auto lowest = (double) std::numeric_limits<Int>::min();
        constexpr auto pastHighest = -lowest;

        if (! (value >= lowest && value < pastHighest))
            return std::nullopt;

        return (Int) value;
    }

    /** `value` when Int holds it. */
    template <typename Int>
    std::optional<Int> toWhole (int64_t value) noexcept
    {
        if (value < (int64_t) std::numeric_limits<Int>::min() || value > (int64_t) std::numeric_limits<Int>::max())
            return std::nullopt;

        return (Int) value;
    }

    /** `value` as a float when it is one of float's finite range (rounded as the conversion
        rounds); none for NaN, the infinities and magnitudes beyond float's largest. */
    inline std::optional<float> toFloat (double value) noexcept
    {
        constexpr auto largest = (double) std::numeric_limits<float>::max();

        if (! (value >= -largest && value <= largest))
            return std::nullopt;

        return (float) value;
    }

    /** a + b, held at the ends of int64's range instead of overflowing. */
    inline int64_t addHeld (int64_t a, int64_t b) noexcept
    {
        int64_t sum = 0;

        if (! __builtin_add_overflow (a, b, &sum))
            return sum;

        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    }

    /** value + step, where step is a whole number held in a double (a rounded or floored
        product), held at the ends of int64's range; a NaN step leaves the value as it is. */
    inline int64_t addStep (int64_t value, double step) noexcept
    {
        if (std::isnan (step))
            return value;

        if (const auto whole = toWhole<int64_t> (step))
            return addHeld (value, *whole);

        return step > 0.0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    }

    /** The host's frame after numFrames frames at `speed`: frame + numFrames x speed, rounded to
        the nearest frame (halves away from zero, as std::llround) and held at the ends of
        int64's range. A speed that gives no number (NaN) leaves the frame where it is. */
    inline int64_t advanceFrame (int64_t frame, uint32_t numFrames, double speed) noexcept
    {
        return addStep (frame, std::round ((double) numFrames * speed));
    }
} // namespace tavro::HostPosition
