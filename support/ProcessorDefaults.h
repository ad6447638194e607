#pragma once

#include "engine/PluginProcessor.h"

namespace tavro::ProcessorDefaults
{
    /** Every host parameter and every pattern-store object back to its default value, and no
        pattern active, so a render or a measurement does not depend on the program the
        processor started with: all masks empty, Time, Skip and step values 0, pattern 0
        selected; the next block loads pattern 0's tracks from the store. Message thread. */
    void resetAll (VEXDrumAudioProcessor& processor);
}
