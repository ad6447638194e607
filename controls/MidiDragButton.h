#pragma once

#include "controls/PopupButton.h"

class VEXDrumAudioProcessor;

namespace VEX
{
    /** Drags the current pattern out as a Standard MIDI File: a left press writes the file
        from the engine's live values, a drag hands it to the system's drag and drop. A
        popup-menu press still opens the context menu. This one exports all six lanes.
        Message thread. */
    class MidiDragButton : public PopupButton,
                           public juce::DragAndDropContainer
    {
    public:
        explicit MidiDragButton (VEXDrumAudioProcessor& processor);
        ~MidiDragButton() override;

        void mouseDown (const juce::MouseEvent& e) override;
        void mouseDrag (const juce::MouseEvent& e) override;

        /** Writes the export into `file`, which must exist (empty); does nothing otherwise. */
        virtual void createMidiFile (juce::File& file);

        /** The file of the last left press; empty before the first one, or when no private
            folder could be had. */
        const juce::File& getMidiFile() const noexcept { return midiFile; }

    protected:
        /** Writes `lane` (0 to 5) or all six lanes (MidiExport::allLanes) into `file`. */
        void writeLanes (juce::File& file, int lane);

        VEXDrumAudioProcessor& processor;
        juce::File midiFile;

    private:
        bool dragStarted = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiDragButton)
    };
} // namespace VEX
