#pragma once

#include "engine/ParameterSet.h"

#include <juce_core/juce_core.h>

#include <array>
#include <optional>

namespace tavro
{
    /** One factory program as its definition file describes it: the six voices' knob settings
        and the sixteen patterns of the store. Voice settings are plain values (Hz, seconds, 0 to
        1); the builder converts them through the parameters' own ranges. Store values are the
        normalised values the store keeps. */
    struct ProgramDefinition
    {
        static constexpr int numLanes = 6;
        static constexpr int numPatterns = 16;
        static constexpr int numSteps = 16;
        static constexpr int numStepValues = ParameterSet::numStepValues;

        struct Voice
        {
            /** The lane's name in the definition's pattern lines, such as "kick". */
            juce::String name;

            /** Plain values in step-modulation index order (level, pan, frequency start,
                frequency end, ratio, speed, wave, feedback, release 1, release 2, algorithm);
                an empty entry keeps the parameter's default. */
            std::array<std::optional<float>, numStepValues> settings;

            std::optional<bool> toggle, solo;
        };

        struct Track
        {
            int mask = 0;    // bit s set: step s fires
            int speed = 7;   // 1 to 10, "/2" to "x12"
            int length = 16; // 1 to 16

            /** Per step, the eleven step-modulation values, 0 to 1. */
            std::array<std::array<float, numStepValues>, numSteps> stepValues {};
            std::array<float, numSteps> time {};
            std::array<float, numSteps> skip {};
        };

        struct Pattern
        {
            std::array<Track, numLanes> tracks;
        };

        std::array<Voice, numLanes> voices;
        std::array<Pattern, numPatterns> patterns;
    };
} // namespace tavro
