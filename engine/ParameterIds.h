#pragma once

#include "engine/VoiceSettings.h"

#include <juce_core/juce_core.h>

/** Host parameter identifiers. They are also the keys of the saved state, so the spelling
    is part of the file format. Lanes are numbered 1 to 6. The layout (ParameterLayout.cpp),
    the engine and the editor all name a parameter through one helper below, so a binding
    in the editor can be followed to the engine's reading by symbol. */
namespace tavro::ParameterIds
{
    inline constexpr int numLanes = 6;
    inline constexpr int paramsPerLane = 16;

    inline const juce::String pattern { "PATTERN" };

    // Suffixes of a lane's parameters that are not voice settings (the settings' own are in
    // the voice settings table).
    inline constexpr char toggleSuffix[] = " TOGGLE";
    inline constexpr char soloSuffix[] = " SOLO";
    inline constexpr char maskSuffix[] = " MASK";
    inline constexpr char lengthSuffix[] = " LENGTH";
    inline constexpr char trackSpeedSuffix[] = " SPEED";

    /** "VOICE" + lane + suffix, no blank before the number: voice (1, " LEVEL") is "VOICE1 LEVEL". */
    inline juce::String voice (int lane, const char* suffix) { return "VOICE" + juce::String (lane) + suffix; }

    /** "ACTIVE TRACK " + lane + suffix, as in "ACTIVE TRACK 1 MASK". */
    inline juce::String track (int lane, const char* suffix) { return "ACTIVE TRACK " + juce::String (lane) + suffix; }

    /** One of the lane's eleven voice settings, as "VOICE1 LEVEL". */
    inline juce::String voiceSetting (int lane, ParameterSet::Index setting) { return voice (lane, voiceSettingAt (setting).parameter.idSuffix); }

    /** The lane's mute switch, "M" in the editor: on means the lane sounds. */
    inline juce::String voiceToggle (int lane) { return voice (lane, toggleSuffix); }
    inline juce::String voiceSolo (int lane) { return voice (lane, soloSuffix); }

    /** The live track of the active pattern: its step mask, length in steps and speed (1 to 10). */
    inline juce::String trackMask (int lane) { return track (lane, maskSuffix); }
    inline juce::String trackLength (int lane) { return track (lane, lengthSuffix); }
    inline juce::String trackSpeed (int lane) { return track (lane, trackSpeedSuffix); }
} // namespace tavro::ParameterIds
