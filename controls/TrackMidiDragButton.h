#pragma once

#include "controls/MidiDragButton.h"

namespace VEX
{
    /** The drag-out button of one lane: its file holds that lane's track alone, on the
        lane's MIDI channel. Message thread. */
    class TrackMidiDragButton : public MidiDragButton
    {
    public:
        /** `trackIndex` 0 to 5; a negative index exports all six lanes. */
        TrackMidiDragButton (VEXDrumAudioProcessor& processor, int trackIndex);
        ~TrackMidiDragButton() override;

        void createMidiFile (juce::File& file) override;

        const int trackIndex;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrackMidiDragButton)
    };
} // namespace VEX
