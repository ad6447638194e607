#include "engine/StateBlobValidator.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_set>

namespace tavro
{
    namespace
    {
        // Value kinds of juce::var's stream format.
        enum Marker : uint8_t
        {
            markerInt = 1,
            markerBoolTrue = 2,
            markerBoolFalse = 3,
            markerDouble = 4,
            markerString = 5,
            markerInt64 = 6,
            markerArray = 7,
            markerBinary = 8
        };

        /** Strict UTF-8: shortest forms only, no surrogates, nothing above U+10FFFF and no
            encoded zero. The reader decodes leniently, and a name that decoded differently
            (an overlong zero cuts it short) would be written back as a stream that no longer
            parses: the user's next save would be lost. */
        bool isStrictUtf8 (const uint8_t* text, size_t length) noexcept
        {
            size_t i = 0;

            while (i < length)
            {
                const uint8_t lead = text[i];
                if (lead < 0x80)
                {
                    if (lead == 0)
                        return false;
                    ++i;
                    continue;
                }

                int extra = 0;
                uint32_t cp = 0, minimum = 0;

                if ((lead & 0xe0) == 0xc0)      { extra = 1; cp = lead & 0x1fu; minimum = 0x80; }
                else if ((lead & 0xf0) == 0xe0) { extra = 2; cp = lead & 0x0fu; minimum = 0x800; }
                else if ((lead & 0xf8) == 0xf0) { extra = 3; cp = lead & 0x07u; minimum = 0x10000; }
                else
                    return false;

                if ((size_t) extra >= length - i)
                    return false;

                for (int k = 1; k <= extra; ++k)
                {
                    const uint8_t c = text[i + (size_t) k];
                    if ((c & 0xc0) != 0x80)
                        return false;
                    cp = (cp << 6) | (c & 0x3fu);
                }

                if (cp < minimum || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))
                    return false;

                i += (size_t) extra + 1;
            }

            return true;
        }

        class Reader
        {
        public:
            Reader (const uint8_t* d, size_t n) : data (d), size (n) {}

            size_t remaining() const noexcept { return size - pos; }

            bool byte (uint8_t& out) noexcept
            {
                if (pos >= size)
                    return false;
                out = data[pos++];
                return true;
            }

            bool skip (size_t n) noexcept
            {
                if (n > remaining())
                    return false;
                pos += n;
                return true;
            }

            /** A compressed int as InputStream::readCompressedInt reads it; size bytes above 4
                (which the reader turns into 0) are rejected. */
            bool compressedInt (int& out) noexcept
            {
                uint8_t sizeByte = 0;
                if (! byte (sizeByte))
                    return false;

                if (sizeByte == 0)
                {
                    out = 0;
                    return true;
                }

                const int numBytes = sizeByte & 0x7f;
                if (numBytes > 4 || (size_t) numBytes > remaining())
                    return false;

                uint32_t value = 0;
                for (int i = 0; i < numBytes; ++i)
                    value |= (uint32_t) data[pos++] << (8 * i);

                // -INT_MIN does not exist; the reader's negation of it is undefined anyway.
                if ((sizeByte & 0x80) != 0 && value == 0x80000000u)
                    return false;

                out = (int) value;
                if ((sizeByte & 0x80) != 0)
                    out = -out;
                return true;
            }

            /** A null-terminated string; `length` excludes the terminator. */
            bool string (size_t& length, const char*& text) noexcept
            {
                const void* end = std::memchr (data + pos, 0, remaining());
                if (end == nullptr)
                    return false;

                text = reinterpret_cast<const char*> (data + pos);
                length = (size_t) (static_cast<const uint8_t*> (end) - (data + pos));
                if (! isStrictUtf8 (data + pos, length))
                    return false;

                pos += length + 1;
                return true;
            }

            bool finiteDouble() noexcept
            {
                if (remaining() < 8)
                    return false;

                uint64_t bits = 0;
                for (int i = 0; i < 8; ++i)
                    bits |= (uint64_t) data[pos++] << (8 * i);

                double value;
                std::memcpy (&value, &bits, sizeof (value));
                return std::isfinite (value);
            }

            bool bytes (size_t n, const char*& start) noexcept
            {
                if (n > remaining())
                    return false;
                start = reinterpret_cast<const char*> (data + pos);
                pos += n;
                return true;
            }

            size_t position() const noexcept { return pos; }

        private:
            const uint8_t* data;
            size_t size;
            size_t pos = 0;
        };

        /** Walks one tree and keeps count of what it holds against the validator's bounds. */
        class TreeWalk
        {
        public:
            TreeWalk (const uint8_t* data, size_t size) : in (data, size) {}

            bool readTree (int depth, bool insidePatternStore);

            StateBlobValidator::Contents contents() const
            {
                return { 0, numNodes, numValues, (int) names.size() };
            }

        private:
            bool readVar (int depth, bool readAsNumber);
            bool readVarBody (int numBytes, int depth, bool readAsNumber);

            /** Counts one more value (a property or an array element) against the total. */
            bool countValue() noexcept { return ++numValues <= StateBlobValidator::maxValues; }

            /** Counts a node type or property name, each distinct one once however often it comes. */
            bool countName (const char* name, size_t length)
            {
                names.insert (std::string_view (name, length));
                return names.size() <= (size_t) StateBlobValidator::maxDistinctNames;
            }

            Reader in;
            int numNodes = 0, numValues = 0;
            std::unordered_set<std::string_view> names;
        };

        bool TreeWalk::readVarBody (int numBytes, int depth, bool readAsNumber)
        {
            const size_t bodyStart = in.position();
            uint8_t marker = 0;
            if (! in.byte (marker))
                return false;

            switch (marker)
            {
                case markerInt:
                    return numBytes == 5 && in.skip (4);
                case markerInt64:
                    return numBytes == 9 && in.skip (8);
                case markerBoolTrue:
                case markerBoolFalse:
                    return numBytes == 1;
                case markerDouble:
                    return numBytes == 9 && in.finiteDouble();

                case markerString:
                {
                    const char* text = nullptr;
                    if (! in.bytes ((size_t) numBytes - 1, text))
                        return false;

                    const auto length = strnlen (text, (size_t) numBytes - 1);
                    if (! isStrictUtf8 (reinterpret_cast<const uint8_t*> (text), length))
                        return false;

                    // Where the loader reads a number, text must not read as a non-finite one
                    // ("inf", "nan", 1e999); elsewhere text is kept as text.
                    return ! readAsNumber || std::isfinite (juce::String::fromUTF8 (text, (int) length).getDoubleValue());
                }

                case markerArray:
                {
                    if (depth >= StateBlobValidator::maxDepth)
                        return false;

                    int count = 0;
                    if (! in.compressedInt (count) || count < 0 || (size_t) count > in.remaining())
                        return false;

                    for (int i = 0; i < count; ++i)
                        if (! countValue() || ! readVar (depth + 1, readAsNumber))
                            return false;

                    return in.position() - bodyStart == (size_t) numBytes;
                }

                case markerBinary:
                default:
                    return in.skip ((size_t) numBytes - 1);
            }
        }

        bool TreeWalk::readVar (int depth, bool readAsNumber)
        {
            int numBytes = 0;
            if (! in.compressedInt (numBytes))
                return false;

            if (numBytes <= 0)
                return numBytes == 0;  // a void value

            if ((size_t) numBytes > in.remaining())
                return false;

            return readVarBody (numBytes, depth, readAsNumber);
        }

        /** `insidePatternStore`: the node is the "miscData" tree or below it, whose values the
            loader reads as numbers (as it reads each "value" property). */
        bool TreeWalk::readTree (int depth, bool insidePatternStore)
        {
            if (depth > StateBlobValidator::maxDepth || ++numNodes > StateBlobValidator::maxNodes)
                return false;

            size_t typeLength = 0;
            const char* type = nullptr;
            if (! in.string (typeLength, type) || typeLength == 0 || ! countName (type, typeLength))
                return false;

            insidePatternStore = insidePatternStore || std::string_view (type, typeLength) == "miscData";

            int numProperties = 0;
            // Each property takes at least a one-character name, its terminator and a size byte.
            if (! in.compressedInt (numProperties) || numProperties < 0 || (size_t) numProperties > in.remaining() / 3
                || numProperties > StateBlobValidator::maxPropertiesPerNode)
                return false;

            for (int i = 0; i < numProperties; ++i)
            {
                size_t nameLength = 0;
                const char* name = nullptr;

                // An empty name makes the reader skip the value and lose its place in the stream.
                if (! in.string (nameLength, name) || nameLength == 0 || ! countName (name, nameLength) || ! countValue())
                    return false;

                const bool readAsNumber = insidePatternStore || std::string_view (name, nameLength) == "value";
                if (! readVar (depth, readAsNumber))
                    return false;
            }

            int numChildren = 0;
            // Each child takes at least a one-character type, its terminator and two count bytes.
            if (! in.compressedInt (numChildren) || numChildren < 0 || (size_t) numChildren > in.remaining() / 4
                || numChildren > StateBlobValidator::maxChildrenPerNode)
                return false;

            for (int i = 0; i < numChildren; ++i)
                if (! readTree (depth + 1, insidePatternStore))
                    return false;

            return true;
        }
    }

    bool StateBlobValidator::isWellFormed (const void* data, size_t size)
    {
        return measure (data, size).has_value();
    }

    std::optional<StateBlobValidator::Contents> StateBlobValidator::measure (const void* data, size_t size)
    {
        if (data == nullptr || size == 0 || size > maxBytes)
            return std::nullopt;

        TreeWalk walk (static_cast<const uint8_t*> (data), size);
        if (! walk.readTree (0, false))
            return std::nullopt;

        auto contents = walk.contents();
        contents.bytes = size;
        return contents;
    }
} // namespace tavro
