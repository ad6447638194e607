#pragma once

#include "engine/dsp/ExpRange.h"

#include <juce_core/juce_core.h>

/** Builds a NormalisableRange from min to max on the exponential mapping of tavro::ExpMapping (no
    interval): the range of the frequency and release parameters. */
juce::NormalisableRange<float> getNormalisableRangeExp (float min, float max, float base);
