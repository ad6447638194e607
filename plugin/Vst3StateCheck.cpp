#include "engine/PluginProcessor.h"
#include "engine/StateBlobValidator.h"

#include <cstddef>

namespace tavro
{
    // Called by the patched VST3 wrapper (cmake/juce-patches/vst3-state-trailer.patch) on the
    // two parts of a saved state before it loads either: JUCE's private data, which JUCE's tree
    // reader would read unchecked, passes the structure check; the plug-in's own part passes
    // what the plug-in itself asks of a state it loads, so that the wrapper loads neither part
    // (not even the bypass) where the plug-in would refuse its own.
    bool isWellFormedStateTree (const void* data, size_t size);
    bool acceptsPluginState (juce::AudioProcessor& processor, const void* data, size_t size);

    bool isWellFormedStateTree (const void* data, size_t size)
    {
        return StateBlobValidator::isWellFormed (data, size);
    }

    bool acceptsPluginState (juce::AudioProcessor& processor, const void* data, size_t size)
    {
        if (auto* own = dynamic_cast<VEXDrumAudioProcessor*> (&processor))
            return own->acceptsState (data, size);

        return StateBlobValidator::isWellFormed (data, size);
    }
}
