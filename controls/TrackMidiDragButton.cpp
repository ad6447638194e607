/*
 * Builds the drag-out MIDI file for one lane by passing its index to the base button's writeLanes.
 */
#include "controls/TrackMidiDragButton.h"

#include "controls/MidiExport.h"

namespace VEX
{
    TrackMidiDragButton::TrackMidiDragButton (VEXDrumAudioProcessor& processorToUse, int trackIndexToUse)
        : MidiDragButton (processorToUse),
          trackIndex (trackIndexToUse)
    {
    }

    TrackMidiDragButton::~TrackMidiDragButton() = default;

    void TrackMidiDragButton::createMidiFile (juce::File& file)
    {
        // Any negative index becomes MidiExport::allLanes.
        writeLanes (file, trackIndex < 0 ? MidiExport::allLanes : trackIndex);
    }
} // namespace VEX
