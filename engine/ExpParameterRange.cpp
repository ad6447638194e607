/*
 * Wraps an ExpMapping from min to max in a NormalisableRange whose snapping only clamps into the
 * range, so any value between the ends is legal.
 */
#include "engine/ExpParameterRange.h"

#include <algorithm>

juce::NormalisableRange<float> getNormalisableRangeExp (float min, float max, float base)
{
    const tavro::ExpMapping mapping (min, max, base);

    return { min,
             max,
             [mapping] (float start, float end, float x) { return mapping.fromNormalised (start, end, x); },
             [mapping] (float start, float end, float v) { return mapping.toNormalised (start, end, v); },
             [] (float start, float end, float v) { return std::max (std::min (v, end), start); } };
}
