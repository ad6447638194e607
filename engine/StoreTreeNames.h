#pragma once

#include "engine/ParameterSet.h"

#include <juce_data_structures/juce_data_structures.h>

namespace tavro
{
/** Node and property names of the "miscData" tree and the clipboards, built once so the
    20 000 lookups of a save or load do not go through the string pool each time. */
struct StoreTreeNames
{
    static const StoreTreeNames& get();

    juce::Identifier miscData { "miscData" };
    juce::Identifier trackSpeed { "trackspeed" };
    juce::Identifier trackLength { "tracklength" };
    juce::Identifier mask { "mask" };
    juce::Identifier time { "Time" };
    juce::Identifier skip { "Skip" };

    juce::Identifier pattern[16];     // "pattern1" .. "pattern16"
    juce::Identifier track[6];        // "track1" .. "track6"
    juce::Identifier trackMask[6];    // "mask1" .. "mask6"
    juce::Identifier step[16];        // "step1" .. "step16"
    juce::Identifier stepValue[ParameterSet::numStepValues];

private:
    StoreTreeNames();
};
} // namespace tavro
