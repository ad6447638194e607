#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace VEX
{
    /** Where the drag-out file lives and how it is written. Hosts name the dropped clip after
        the file, so its name stays "tavroMidi.mid"; it sits in a folder of the temporary
        folder that only the current user may enter, so nobody else can read it, replace it
        or plant a link in its place. Message thread. */
    struct MidiDragFile
    {
        static constexpr const char* fileName = "tavroMidi.mid";

        /** The current user's folder in the temporary folder ("tavro-" + user id), created
            owner-only when missing and tightened when it is open to others. An empty File
            when it cannot be made safe: a link, not a folder, or owned by someone else. */
        static juce::File privateFolder();

        /** privateFolder() / "tavroMidi.mid", or an empty File. */
        static juce::File location();

        /** Truncates `file` and writes `midi` into it as format 1, so no byte of an earlier
            file can survive in front of or behind the new one. False when it fails. */
        static bool write (const juce::MidiFile& midi, const juce::File& file);
    };
} // namespace VEX
