#pragma once

#include "engine/PluginProcessor.h"

namespace tavro
{
    /** Makes `pattern` (0 to 15) the active pattern the way a host does: selects it with the
        "PATTERN" parameter and runs an empty audio block. As in any pattern switch, the live
        masks, speeds and lengths go into the pattern left behind and the new pattern's come
        into the live parameters; the step clocks point at it. Message thread, while no block
        is processed. */
    void selectActivePattern (VEXDrumAudioProcessor& processor, int pattern);
}
