#pragma once

#include <juce_core/juce_core.h>

/** Host parameter identifiers. They are also the keys of the saved state, so the spelling
    is part of the file format. Lanes are numbered 1 to 6; the suffixes are in the lane's
    parameter rows (ParameterLayout.cpp) and the voice settings table (VoiceSettings.h). */
namespace tavro::ParameterIds
{
    inline constexpr int numLanes = 6;
    inline constexpr int paramsPerLane = 16;

    inline const juce::String pattern { "PATTERN" };

    /** "VOICE" + lane + suffix, no blank before the number: voice (1, " LEVEL") is "VOICE1 LEVEL". */
    inline juce::String voice (int lane, const char* suffix) { return "VOICE" + juce::String (lane) + suffix; }

    /** "ACTIVE TRACK " + lane + suffix, as in "ACTIVE TRACK 1 MASK". */
    inline juce::String track (int lane, const char* suffix) { return "ACTIVE TRACK " + juce::String (lane) + suffix; }
} // namespace tavro::ParameterIds
