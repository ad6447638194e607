#pragma once

// What every test of the engine and above needs: a processor on a machine without the
// microtuning service, its host parameters by identifier and in plain values, and the active
// pattern selected as a host selects it.

#include "engine/ParameterIds.h"
#include "engine/PluginProcessor.h"
#include "support/ActivePattern.h"
#include "support/HostParameters.h"

#include <memory>

namespace tavro::TestSupport
{
    /** A tuning library that never loads: every note equal-tempered, none filtered. It lives
        for the whole run, so it outlives every processor that registers with it. */
    const tavro::MtsTuningLibrary& noTuning();

    /** A new processor without microtuning, holding the default program. */
    std::unique_ptr<VEXDrumAudioProcessor> makeProcessor();

    /** The plain value of an integer store object or host parameter. */
    int intValue (const juce::RangedAudioParameter& parameter);

    /** The raw value the engine reads for a host parameter. */
    float rawValue (VEXDrumAudioProcessor& processor, const juce::String& id);

    using tavro::hostParameter;
    using tavro::plainOf;
    using tavro::selectActivePattern;
    using tavro::setPlain;
} // namespace tavro::TestSupport
