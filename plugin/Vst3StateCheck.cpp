#include "engine/StateBlobValidator.h"

#include <cstddef>

namespace tavro
{
    // Called by the patched VST3 wrapper (cmake/juce-patches/vst3-state-trailer.patch) on both
    // parts of a saved state before it loads either: JUCE's private data, which JUCE's tree
    // reader would read unchecked, and the plug-in's own blob pass the same check.
    bool isWellFormedStateTree (const void* data, size_t size);

    bool isWellFormedStateTree (const void* data, size_t size)
    {
        return StateBlobValidator::isWellFormed (data, size);
    }
}
