#pragma once

#include "engine/StateBlobValidator.h"

#include <juce_core/juce_core.h>

#include <ctime>

namespace tavro
{
    /** The folder of user preset files and every file operation on it. A user's presets are
        their work: nothing here replaces a file other than by a complete new one, follows a
        link when writing, or touches a file outside the folder. Message thread. */
    class UserPresetFolder
    {
    public:
        /** Files above this size are not presets and are never read: the plug-in refuses a
            state of more bytes anyway. */
        static constexpr juce::int64 maxPresetBytes = (juce::int64) StateBlobValidator::maxBytes;

        /** The "Tavro Lumeta Presets" folder under the user's documents folder. */
        UserPresetFolder();
        explicit UserPresetFolder (juce::File folder);

        static juce::File defaultLocation();

        const juce::File& getFolder() const noexcept { return folder; }

        /** Creates the folder when it is missing. False when no file can be made in it (tried
            with a hidden file made and removed again, since root passes every permission
            check, also on a read-only file system), in which case nothing else here should be
            asked to write. */
        bool prepare() const;

        /** True for a file directly inside the folder. */
        bool contains (const juce::File& file) const;

        /** The slot's file as findSlotFile finds it, or else a new empty "TL" + slot +
            "presetUser " + slot + ".bin". An empty File when there is neither. */
        juce::File slotFile (int slot) const;

        /** The slot's file on disk now: of the files named "TL" + slot + "preset*", the one with
            the newest modification time, the first by name among equally new ones. The same in
            every window whatever order the folder lists them in; an empty File when there is
            none. */
        juce::File findSlotFile (int slot) const;

        /** Where the slot's preset named `safeName` lives (a name from
            PresetFileName::makeSafe); an empty File when that would not be inside the folder. */
        juce::File fileFor (int slot, const juce::String& safeName) const;

        /** Reads a whole preset: a regular file (not a link, device or pipe) inside the folder,
            of 1 byte to maxPresetBytes; a larger one is refused before any byte is read. False,
            with `data` untouched, otherwise. */
        bool read (const juce::File& file, juce::MemoryBlock& data) const;

        /** Replaces the file's content by writing a temporary file beside it and moving it into
            place only once the whole write succeeded; a missing file is written anew. Refuses
            anything but a regular file inside the folder. False leaves the old file as it was. */
        bool write (const juce::File& file, const juce::MemoryBlock& data) const;

        /** Writes the slot's file as write does, with a modification time later than that of
            every other file of the slot, so that the file just saved stays the slot's file
            whatever times the others carry (a file copied from a machine whose clock runs
            ahead, say). */
        bool writeSlotFile (int slot, const juce::File& file, const juce::MemoryBlock& data) const;

        /** Moves a file of the folder to another name in it, never over an existing file. */
        bool rename (const juce::File& from, const juce::File& to) const;

    private:
        juce::File createEmpty (const juce::File& file) const;
        bool writeWithTime (const juce::File& file, const juce::MemoryBlock& data, const timespec* modified) const;

        juce::File folder;
    };
} // namespace tavro
