#pragma once

#include <cstddef>
#include <limits>
#include <optional>

// The plug-in's state as text: "<size>.<base64>", as juce::MemoryBlock::toBase64Encoding writes
// it (the Standalone's settings file and the LV2 client's saved state keep it so).
// MemoryBlock::fromBase64Encoding allocates whatever the size before the dot names: "-1.AAAA"
// asks for (size_t) -1 bytes and throws std::bad_alloc. Text from a file or a host's session
// is checked here first (the patched LV2 client includes this, cmake/juce-patches/
// lv2-client-state.patch). Header only and without JUCE, so that a small test checks it
// under UBSan.
namespace tavro::StateString
{
    /** The number of bytes `text` decodes to, when it is a state string as the writer writes
        it: the size in decimal digits and nothing else, no more than the characters after the
        dot hold and no more than an int counts, and the text plain ASCII. None for anything
        else. Reads the first `length` bytes, or up to a zero byte if one comes first. */
    inline std::optional<size_t> decodedSize (const char* text, size_t length) noexcept
    {
        if (text == nullptr)
            return std::nullopt;

        const char* end = text;
        while (end != text + length && *end != '\0')
            ++end;

        const char* dot = text;
        while (dot != end && *dot != '.')
            ++dot;

        if (dot == text || dot == end)
            return std::nullopt;

        // The decoder takes six bits from each character of its table ('+' to 'z') and skips
        // any other.
        size_t numCodeChars = 0;

        for (const char* c = dot + 1; c != end; ++c)
        {
            const auto byte = (unsigned char) *c;

            if (byte >= 0x80)
                return std::nullopt;

            if (byte >= '+' && byte <= 'z')
                ++numCodeChars;
        }

        const size_t capacity = numCodeChars / 4 * 3 + numCodeChars % 4 * 3 / 4;
        size_t claimed = 0;

        for (const char* c = text; c != dot; ++c)
        {
            if (*c < '0' || *c > '9')
                return std::nullopt;

            // Stops at the first digit past the bound: no digit string can overflow.
            claimed = claimed * 10 + (size_t) (*c - '0');

            if (claimed > capacity || claimed > (size_t) std::numeric_limits<int>::max())
                return std::nullopt;
        }

        return claimed;
    }
} // namespace tavro::StateString
