#pragma once

#include <juce_core/juce_core.h>

namespace tavro
{
    /** What one offline render does: the sound to load, the transport to run and where the
        WAV files go. */
    struct RenderSettings
    {
        /** Factory program to select before rendering; -1 keeps the processor's start-up state. */
        int program = -1;

        /** A saved state blob to load instead of a program; unused while it is File(). */
        juce::File stateFile;

        /** A Standard MIDI File whose notes are played into the processor; unused while File(). */
        juce::File midiFile;

        /** Folder that receives main.wav and aux1.wav to aux6.wav; created when missing. */
        juce::File outputFolder;

        /** Length of the render in bars of 4/4. */
        int bars = 4;

        double bpm = 120.0;
        double sampleRate = 48000.0;
        int blockSize = 512;

        /** Whether the play head reports a running transport (the sequencer fires only then). */
        bool playing = true;
    };
} // namespace tavro
