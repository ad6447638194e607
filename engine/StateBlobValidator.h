#pragma once

#include <cstddef>

namespace tavro
{
    /** Checks the structure of a saved-state blob before juce::ValueTree::readFromStream sees it.

        The reader trusts its input: a crafted blob with deep nesting or a huge child count
        crashes it, and a truncated one yields a partial tree. This pass walks the same stream
        format with bounds checks and accepts a blob only when the whole root tree is well
        formed: nesting within a small depth, every count backed by the bytes that remain,
        strings terminated and strict UTF-8, value sizes matching their kinds, every
        double finite, and text that the loader reads as a number (a "value" property, anything
        in the pattern store) not reading as a non-finite one. */
    class StateBlobValidator
    {
    public:
        static constexpr int maxDepth = 16;

        /** True when `data` holds one complete, well-formed tree with a non-empty root type. */
        static bool isWellFormed (const void* data, size_t size);
    };
} // namespace tavro
