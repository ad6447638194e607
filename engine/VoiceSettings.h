#pragma once

#include "engine/ParameterSet.h"

#include <iterator>

namespace tavro
{
    /** How a host parameter's value is ranged. */
    enum class ParameterKind
    {
        toggle,     // bool
        unit,       // float 0 to 1 in steps of 0.01
        frequency,  // exponential, 20 to 3001 Hz
        release,    // exponential, bottom 0.010895 s
        integer
    };

    /** One host parameter of a lane: identifier and display-name suffixes, range and default. */
    struct ParameterRow
    {
        const char* idSuffix;    // " LEVEL": "VOICE" + lane + " LEVEL"
        const char* nameSuffix;  // " Level": "Voice " + lane + " Level"
        ParameterKind kind;
        float min, max, defaultValue;
    };

    /** One of a voice's eleven synthesis settings. */
    struct VoiceSetting
    {
        ParameterRow parameter;

        /** Its place in ParameterSet order: the voice's raw values, a step's modulation values. */
        ParameterSet::Index index;

        /** Its name in the pattern store's step nodes: ParameterSet::parameterStrs[index]. */
        const char* storedName;

        /** Its property in the voice clipboard: the identifier suffix without its blank. */
        constexpr const char* clipboardName() const noexcept { return parameter.idSuffix + 1; }
    };

    /** The eleven voice settings in the order the host sees them, which is also the voice
        clipboard's order. Identifiers, display names, stored names and both orders come from
        this one table, and saved states and clipboards depend on every entry. */
    inline constexpr VoiceSetting voiceSettings[] = {
        { { " LEVEL", " Level", ParameterKind::unit, 0, 1, 0.5f }, ParameterSet::level, "Level" },
        { { " PAN", " Pan", ParameterKind::unit, 0, 1, 0.5f }, ParameterSet::pan, "Pan" },
        { { " FREQUENCY START", " Start Frequency", ParameterKind::frequency, 20, 3001, 150 }, ParameterSet::frequencyStart, "Frequency Start" },
        { { " FREQUENCY END", " End Frequency", ParameterKind::frequency, 20, 3001, 150 }, ParameterSet::frequencyEnd, "Frequency End" },
        { { " RATIO", " Ratio", ParameterKind::unit, 0, 1, 0 }, ParameterSet::ratio, "Ratio" },
        { { " WAVE", " Wave", ParameterKind::unit, 0, 1, 0 }, ParameterSet::wave, "Wave" },
        { { " FEEDBACK", " Feedback", ParameterKind::unit, 0, 1, 0 }, ParameterSet::feedback, "Feedback" },
        { { " RELEASE1", " Release 1", ParameterKind::release, 0.0002f, 1, 0.1f }, ParameterSet::release1, "Release 1" },
        { { " RELEASE2", " Release 2", ParameterKind::release, 0.0002f, 1, 0.1f }, ParameterSet::release2, "Release 2" },
        { { " SPEED", " Speed", ParameterKind::unit, 0, 1, 0 }, ParameterSet::speed, "Speed" },
        { { " ALGO", " Algorithm", ParameterKind::integer, 0, 1, 0 }, ParameterSet::algorithm, "Algorithm" },
    };

    /** Whether the table has exactly one row for each ParameterSet index, so that every
        copy in index order (the stored names, the voice's raw values, a step's values) can
        be built from it. */
    constexpr bool oneRowPerIndex() noexcept
    {
        if (std::size (voiceSettings) != (size_t) ParameterSet::numStepValues)
            return false;

        for (int index = 0; index < ParameterSet::numStepValues; ++index)
        {
            int rows = 0;
            for (const auto& setting : voiceSettings)
                rows += setting.index == index ? 1 : 0;

            if (rows != 1)
                return false;
        }

        return true;
    }

    static_assert (oneRowPerIndex(), "each ParameterSet index needs exactly one row in voiceSettings");

    /** The setting at `index` of ParameterSet order (0 to numStepValues - 1). */
    constexpr const VoiceSetting& voiceSettingAt (int index) noexcept
    {
        for (const auto& setting : voiceSettings)
            if (setting.index == index)
                return setting;

        return voiceSettings[0];
    }
} // namespace tavro
