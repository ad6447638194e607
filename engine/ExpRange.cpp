/*
 * Maps a 0-to-1 position exponentially: the exponent runs linearly from ln min to ln max, and the
 * value is base raised to it, clamped to the range's ends.
 */
#include "engine/ExpRange.h"

#include <algorithm>
#include <cmath>

ExpMapping::ExpMapping (float min, float max, float baseIn) noexcept
    : a (std::log (min)), b (std::log (max) - std::log (min)), base (baseIn)
{
}

float ExpMapping::fromNormalised (float start, float end, float x) const noexcept
{
    x = std::clamp (x, 0.0f, 1.0f);
    const float v = std::pow (base, a + x * b);
    return std::max (std::min (v, end), start);
}

float ExpMapping::toNormalised (float start, float end, float v) const noexcept
{
    v = std::max (std::min (v, end), start);
    // With base e, a value of 632.5 in 20 to 20000 gives about 0.5, the inverse of
    // fromNormalised's exp((ln 20 + ln 20000) / 2).
    return (std::log (v) / std::log (base) - a) / b;
}

juce::NormalisableRange<float> getNormalisableRangeExp (float min, float max, float base)
{
    const ExpMapping mapping (min, max, base);

    return { min,
             max,
             [mapping] (float start, float end, float x) { return mapping.fromNormalised (start, end, x); },
             [mapping] (float start, float end, float v) { return mapping.toNormalised (start, end, v); },
             [] (float start, float end, float v) { return std::max (std::min (v, end), start); } };
}
