#pragma once

#include <cstddef>
#include <optional>

namespace tavro
{
    /** Checks the structure of a saved-state blob before juce::ValueTree::readFromStream sees it.

        The reader trusts its input: a crafted blob with deep nesting or a huge child count
        crashes it, and a truncated one yields a partial tree. This pass walks the same stream
        format with bounds checks and accepts a blob only when the whole root tree is well
        formed: nesting within a small depth, every count backed by the bytes that remain,
        strings terminated and strict UTF-8, value sizes matching their kinds, every
        double finite, and text that the loader reads as a number (a "value" property, anything
        in the pattern store) not reading as a non-finite one.

        It also bounds how much a blob may hold, so that whatever it accepts loads in a few
        tens of milliseconds: the reader inserts each property by a linear search of its
        node's properties, each new name into JUCE's sorted pool of names, and copies every
        byte. The bounds leave ample room over what a save writes: 410 KB, 1,747 nodes,
        20,483 properties, at most 13 properties and 98 children in one node, no arrays and
        65 distinct names.

        The loader also refuses a blob whose own save would cross these bounds (a save adds
        back the pattern store, parameters and "version" that a blob may lack), so that the
        state of every blob it accepts can be saved and loaded again. */
    class StateBlobValidator
    {
    public:
        /** What a well-formed blob holds, counted as the bounds count it. */
        struct Contents
        {
            size_t bytes = 0;
            int nodes = 0;
            int values = 0;
            int distinctNames = 0;
        };

        static constexpr int maxDepth = 16;
        static constexpr size_t maxBytes = 4 * 1024 * 1024;
        static constexpr int maxNodes = 16384;
        static constexpr int maxChildrenPerNode = 1024;
        static constexpr int maxPropertiesPerNode = 256;
        /** Properties and array elements, in the whole tree. */
        static constexpr int maxValues = 65536;
        /** Node types and property names, each counted once. */
        static constexpr int maxDistinctNames = 1024;

        /** True when `data` holds one complete, well-formed tree with a non-empty root type. */
        static bool isWellFormed (const void* data, size_t size);

        /** The contents of a blob that isWellFormed accepts; nothing for any other. */
        static std::optional<Contents> measure (const void* data, size_t size);
    };
} // namespace tavro
