/*
 * Builds every identifier once, naming patterns and steps 1 to 16 and tracks and masks 1 to 6, and
 * serves one shared instance.
 */
#include "engine/StoreTreeNames.h"

namespace tavro
{

StoreTreeNames::StoreTreeNames()
{
    for (int i = 0; i < 16; ++i)
    {
        pattern[i] = "pattern" + juce::String (i + 1);
        step[i] = "step" + juce::String (i + 1);
    }

    for (int i = 0; i < 6; ++i)
    {
        track[i] = "track" + juce::String (i + 1);
        trackMask[i] = "mask" + juce::String (i + 1);
    }

    for (int i = 0; i < ParameterSet::numStepValues; ++i)
        stepValue[i] = ParameterSet::parameterStrs[i];
}

const StoreTreeNames& StoreTreeNames::get()
{
    // Built on the first call; C++ runs this construction once, even across threads.
    static const StoreTreeNames names;
    return names;
}
} // namespace tavro
