// Note-ons asked of a connected tuning source allocate nothing on the audio thread: the
// client reads the service's tables and switches through plain function pointers.

#include "AllocationCounter.h"
#include "engine/support/StandInTuning.h"
#include "sequencer/SequencerFixture.h"

#include <gtest/gtest.h>

TEST (AudioThreadAllocation, RetunedAndFilteredNoteOnsAllocateNothing)
{
    using tavro::SequencerTesting::numLanes;

    StandInTuning::Controls standIn (StandInTuning::fullPath);
    ASSERT_TRUE (standIn.isOpen());
    for (int c = 0; c < numLanes; ++c)
    {
        standIn.table()[40 + c] = 200.0 + c;
        standIn.channelTable (c)[40 + c] = 300.0 + c;
        standIn.useChannelTable (c, c % 2 == 0, true);
    }
    standIn.setFiltered (60, 1, false, true);

    const tavro::MtsTuningLibrary library ({ StandInTuning::fullPath });
    VEXDrumAudioProcessor processor (library);
    tavro::SequencerTesting::TestPlayHead playHead;
    playHead.playing = false;
    processor.setPlayHead (&playHead);
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    processor.prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> buffer (processor.getTotalNumOutputChannels(), 512);
    juce::MidiBuffer empty, notes;
    for (int channel = 1; channel <= numLanes; ++channel)
    {
        notes.addEvent (juce::MidiMessage::noteOn (channel, 40 + channel - 1, (juce::uint8) 100), channel * 20);
        notes.addEvent (juce::MidiMessage::noteOn (channel, 60, (juce::uint8) 100), channel * 20 + 5);
    }

    // The first block loads the selected pattern into the live parameters; that may allocate.
    processor.processBlock (buffer, empty);

    tavro::AllocationCounter::Counts counts;
    {
        tavro::AllocationCounter::Scope scope;
        processor.processBlock (buffer, notes);
        counts = scope.counts();
    }

    EXPECT_EQ (counts.total(), 0);

    // The queries really ran: retuned from the shared or the channel's table, lane 2's 60
    // filtered and the other lanes' 60 taken.
    for (int t = 0; t < numLanes; ++t)
    {
        const double retuned = t % 2 == 0 ? 300.0 + t : 200.0 + t;
        EXPECT_EQ (processor.voices[t].noteFrequency, t == 1 ? retuned : 440.0 * std::pow (2.0, (60 - 69) / 12.0)) << t;
    }
}
