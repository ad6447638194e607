/*
 * Formats a finished render as plain text. It prints the settings, the length in samples and
 * seconds, and a MIDI line when a file was used, then one line per output with its peak and RMS in
 * raw form and in dBFS.
 */
#include "tools/render/RenderReport.h"

namespace tavro
{
    namespace
    {
        juce::String decibels (double gain)
        {
            // Zero gain is printed as "-inf dBFS" rather than converted. A gain of 0.5, for
            // example, gives "-6.0 dBFS".
            return gain > 0.0 ? juce::String (juce::Decibels::gainToDecibels (gain), 1) + " dBFS" : "-inf dBFS";
        }
    }

    juce::String RenderReport::toText() const
    {
        juce::String text;
        text << "sound:       " << sound << "\n"
             << "tempo:       " << juce::String (bpm, 2) << " BPM, 4/4, transport " << (playing ? "playing" : "stopped") << "\n"
             << "sample rate: " << juce::String (sampleRate, 0) << " Hz\n"
             << "block size:  " << blockSize << " samples\n"
             << "length:      " << bars << " bars = " << juce::String (numSamples) << " samples ("
             << juce::String ((double) numSamples / sampleRate, 3) << " s)\n";

        if (midiFile != juce::File())
        {
            text << "MIDI:        " << midiFile.getFullPathName() << ", " << numMidiEvents << " note events";
            // The ignored-note remark is added only when at least one note-on was dropped.
            if (numIgnoredNoteOns > 0)
                text << " (" << numIgnoredNoteOns << " note-ons on channels 7 to 16, ignored)";
            text << "\n";
        }

        text << "files:\n";

        for (const auto& output : outputs)
            text << "  " << output.file.getFullPathName() << "  " << output.numChannels << " ch"
                 << "  peak " << juce::String (output.peak, 6) << " (" << decibels (output.peak) << ")"
                 << "  RMS " << juce::String (output.rms, 6) << " (" << decibels (output.rms) << ")\n";

        return text;
    }
} // namespace tavro
