#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace tavro
{
    /** The names of user preset files: slot n (1 to 32) is kept as "TL" + n + "preset" +
        name + ".bin". Users' existing files depend on this format. */
    class PresetFileName
    {
    public:
        /** Longest name a user can give a slot, in characters. */
        static constexpr int maxNameLength = 64;

        /** "TL" + slot + "preset": the start of every file of the slot. */
        static juce::String prefix (int slot);

        /** The file name that holds the slot's preset under `name`. */
        static juce::String fileName (int slot, const juce::String& name);

        /** The name a new slot gets: "User " + slot. */
        static juce::String defaultName (int slot);

        /** The name a row shows for a file of the slot: exactly the part of the file name
            between the slot's prefix and its final ".bin" (all after the prefix where the name
            does not end in ".bin"). Both are matched case-sensitively: a name that starts
            "tl5preset" shows whole. */
        static juce::String displayName (int slot, const juce::String& fileName);

        /** A typed name made fit for a file name: control characters dropped, folder separators
            turned into "-", runs of dots made one dot, leading and trailing dots and outer blanks
            removed, at most `maxNameLength` characters. Nothing when no name is left. */
        static std::optional<juce::String> makeSafe (const juce::String& typed);
    };
} // namespace tavro
