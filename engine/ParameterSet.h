#pragma once

#include <juce_core/juce_core.h>

/** Holder of the eleven step-modulation names. Their index order is the engine's one order
    for a voice's synthesis settings: raw-value pointers, per-hit values, a step's eleven
    modulation values and the pattern store's step properties all follow it. The names come
    from the voice settings table (VoiceSettings.h), which checks that it has one row for
    each index. */
struct ParameterSet
{
    enum Index
    {
        level = 0,
        pan,
        frequencyStart,
        frequencyEnd,
        ratio,
        speed,
        wave,
        feedback,
        release1,
        release2,
        algorithm,

        numIndices // not a setting: the count, so that a new index changes it
    };

    static constexpr int numStepValues = numIndices;

    /** The names in index order, built from the voice settings table. */
    static const juce::String (&parameterStrs)[numStepValues];
};
