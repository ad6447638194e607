/*
 * Turns a left press into a fresh MIDI file and a later drag of that press into a system file
 * drag. mouseDown rebuilds the file at MidiDragFile::location() through the virtual
 * createMidiFile, and mouseDrag hands it to the system once per press; dragStarted is the state
 * the two share. Both pass every event on to PopupButton so its context-menu handling keeps
 * working.
 */
#include "controls/MidiDragButton.h"

#include "controls/MidiDragFile.h"
#include "controls/MidiExport.h"

namespace VEX
{
    MidiDragButton::MidiDragButton (VEXDrumAudioProcessor& processorToUse)
        : processor (processorToUse)
    {
    }

    MidiDragButton::~MidiDragButton() = default;

    void MidiDragButton::mouseDown (const juce::MouseEvent& e)
    {
        if (e.mods.isLeftButtonDown())
        {
            dragStarted = false;
            midiFile = MidiDragFile::location();

            if (midiFile != juce::File())
            {
                // Deleting and recreating leaves an empty file, which writeLanes requires before
                // it writes anything.
                midiFile.deleteFile();
                midiFile.create();
                createMidiFile (midiFile);
            }
        }

        PopupButton::mouseDown (e);
    }

    void MidiDragButton::mouseDrag (const juce::MouseEvent& e)
    {
        PopupButton::mouseDrag (e);

        // One system drag per press: later drag events of the same press would restart it.
        if (dragStarted || ! e.mods.isLeftButtonDown())
            return;

        if (midiFile.getFullPathName().isNotEmpty() && midiFile.existsAsFile())
            dragStarted = performExternalDragDropOfFiles ({ midiFile.getFullPathName() }, true, this);
    }

    void MidiDragButton::createMidiFile (juce::File& file)
    {
        writeLanes (file, MidiExport::allLanes);
    }

    void MidiDragButton::writeLanes (juce::File& file, int lane)
    {
        if (file.getFullPathName().isEmpty() || ! file.existsAsFile())
            return;

        MidiDragFile::write (MidiExport::buildFile (processor, lane), file);
    }
} // namespace VEX
