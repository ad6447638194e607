/*
 * Turns slot numbers and typed names into preset file names and back, and cleans a typed name so
 * it can stand inside one file name. makeSafe cleans in passes: it filters characters, trims and
 * strips leading dots, caps the characters, then the UTF-8 bytes, and finally strips trailing
 * dots. No pass after the filter adds characters.
 */
#include "presets/PresetFileName.h"

namespace tavro
{
    namespace
    {
        // The whole file name must fit the usual 255-byte limit of a file system entry,
        // whatever the prefix ("TL32preset") and the ".bin" take.
        constexpr size_t maxNameBytes = 255 - 10 - 4;

        bool isControl (juce::juce_wchar c)
        {
            return c < 0x20 || (c >= 0x7f && c < 0xa0);
        }

        bool isSeparator (juce::juce_wchar c)
        {
            return c == '/' || c == '\\' || c == ':';
        }

        // Dots and blanks go in turns: ". .x" drops the dot, trimStart drops the blank, and the
        // next round leaves "x".
        juce::String withoutLeadingDots (juce::String s)
        {
            while (s.startsWithChar ('.') || s.startsWithChar (' '))
                s = s.substring (1).trimStart();

            return s;
        }

        // A name ending in a dot would make "..bin": no dot or blank ends a name.
        juce::String withoutTrailingDots (juce::String s)
        {
            while (s.endsWithChar ('.') || s.endsWithChar (' '))
                s = s.dropLastCharacters (1).trimEnd();

            return s;
        }
    } // namespace

    juce::String PresetFileName::prefix (int slot)
    {
        return "TL" + juce::String (slot) + "preset";
    }

    juce::String PresetFileName::fileName (int slot, const juce::String& name)
    {
        return prefix (slot) + name + ".bin";
    }

    juce::String PresetFileName::defaultName (int slot)
    {
        return "User " + juce::String (slot);
    }

    juce::String PresetFileName::displayName (int slot, const juce::String& fileName)
    {
        auto name = fileName.startsWith (prefix (slot)) ? fileName.substring (prefix (slot).length()) : fileName;
        // For example, slot 5 with "TL5presetKick.bin" gives "Kick", and a name without the
        // prefix, such as "Kick.bin", also gives "Kick".
        return name.endsWith (".bin") ? name.dropLastCharacters (4) : name;
    }

    std::optional<juce::String> PresetFileName::makeSafe (const juce::String& typed)
    {
        juce::String cleaned;
        juce::juce_wchar previous = 0;

        for (auto p = typed.getCharPointer(); ! p.isEmpty();)
        {
            auto c = p.getAndAdvance();

            if (isControl (c))
                continue;

            if (isSeparator (c))
                c = '-';

            // previous is the last character kept, so "a...b" keeps one dot, and a control
            // character between two dots does not split the run.
            if (c == '.' && previous == '.')
                continue;

            cleaned += c;
            previous = c;
        }

        auto name = withoutLeadingDots (cleaned.trim());

        if (name.length() > maxNameLength)
            name = name.substring (0, maxNameLength);

        // 64 characters can pass the character cap and still be too long: 64 four-byte characters
        // are 256 bytes, so four are dropped, leaving 240 bytes.
        while (name.getNumBytesAsUTF8() > maxNameBytes)
            name = name.dropLastCharacters (1);

        // Runs after the cuts because a cut can leave a dot or blank at the end.
        name = withoutTrailingDots (name);

        // Reached when the typed text held only control characters, dots and blanks.
        if (name.isEmpty())
            return std::nullopt;

        return name;
    }
} // namespace tavro
