// The audio callback allocates nothing once the selected pattern is loaded. Allocations are
// counted on the calling thread only, around processBlock; the host-side work (parameter
// changes, MIDI buffers, audio buffers) happens outside the count.

#include "AllocationCounter.h"
#include "sequencer/SequencerFixture.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace tavro::SequencerTesting;
namespace AllocationCounter = tavro::AllocationCounter;
namespace ParameterIds = tavro::ParameterIds;

namespace
{
    // The scope opens just before processBlock and the counts are read inside it, so only the
    // callback's own allocations are seen.
    AllocationCounter::Counts countBlock (VEXDrumAudioProcessor& p, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
    {
        AllocationCounter::Scope scope;
        p.processBlock (buffer, midi);
        return scope.counts();
    }

    /** Every lane fires on every step, with Time offsets and skip draws. */
    void fillAllLanes (VEXDrumAudioProcessor& p)
    {
        for (int t = 0; t < numLanes; ++t)
        {
            LaneSettings lane;
            // Sets the low sixteen mask bits; speeds cycle 8, 9, 10 across lanes and lengths run
            // 16, 15, 14 and so on down by lane.
            lane.mask = 0xffff;
            lane.speed = 8 + t % 3;
            lane.length = 16 - t;
            for (size_t s = 0; s < (size_t) numSteps; ++s)
            {
                // Time offsets repeat 0, 0.25, 0.5, 0.75 and skip values repeat 0, 0.25, 0.5 along
                // the steps.
                lane.time[s] = 0.25f * (float) (s % 4);
                lane.skip[s] = 0.25f * (float) (s % 3);
            }
            storeLane (p, 0, t, lane);
        }
    }
}

/** Blocks of every size up to three times the announced one, which render in pieces. */
static void expectSteadyBlocksAllocateNothing (int prepared)
{
    auto rig = makeRig (48000.0, prepared);
    auto& proc = rig->processor;
    fillAllLanes (proc);

    // One buffer three times the announced size, viewed at varying lengths below; the stereo
    // buffer serves the two-channel blocks.
    juce::AudioBuffer<float> buffer (proc.getTotalNumOutputChannels(), 3 * prepared);
    juce::AudioBuffer<float> stereo (2, prepared);

    juce::MidiBuffer empty, notes;
    // Note pairs on channels 1 to 7 at 37-sample spacing, each off 100 samples after its on; the
    // last off lands at 359, past the end of most short blocks.
    for (int channel = 1; channel <= 7; ++channel)
    {
        notes.addEvent (juce::MidiMessage::noteOn (channel, 40 + channel, (juce::uint8) 100), channel * 37);
        notes.addEvent (juce::MidiMessage::noteOff (channel, 40 + channel), channel * 37 + 100);
    }
    notes.addEvent (juce::MidiMessage::controllerEvent (1, 7, 100), 3);
    notes.addEvent (juce::MidiMessage::pitchWheel (2, 9000), 4);
    // A note-on with velocity 0, which JUCE's isNoteOn reports as false by default.
    notes.addEvent (juce::MidiMessage::noteOn (3, 60, (juce::uint8) 0), 200);

    // The first block loads pattern 0 into the live parameters; that may allocate.
    {
        juce::AudioBuffer<float> first (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), prepared);
        proc.processBlock (first, empty);
        rig->playHead.ppq += prepared * rig->quartersPerSample();
    }

    long long total = 0;
    // Holds a description of the first allocating block only, for the failure message.
    std::ostringstream firstOffender;
    int hitsStarted = 0;

    for (int b = 0; b < 400; ++b)
    {
        // Host-side changes between blocks: mute and solo toggling, transport and tempo.
        if (b % 5 == 0)
            setPlain (proc, ParameterIds::voice (1 + b % numLanes, " TOGGLE"), (b / 5) % 2 == 0 ? 0.0f : 1.0f);
        if (b % 7 == 0)
            setPlain (proc, ParameterIds::voice (1 + b % numLanes, " SOLO"), (b / 7) % 2 == 0 ? 1.0f : 0.0f);
        // The transport stops on blocks 10, 21, 32 and so on; tempo is withheld on blocks 12, 25,
        // 38 and so on.
        rig->playHead.playing = b % 11 != 10;
        rig->playHead.givesTempo = b % 13 != 12;

        // Every 17th block is triple size, otherwise every third block is the prepared size, and
        // the rest take 1 + (97b mod prepared). With 512: block 16 takes 1536, block 33 also takes
        // 1536 though it divides by 3, block 1 takes 98 and block 7 takes 168.
        const int size = b % 17 == 16 ? 3 * prepared : b % 3 == 0 ? prepared : 1 + (b * 97) % prepared;
        // Every 19th block uses the two-channel buffer at the prepared size.
        const bool twoChannels = b % 19 == 18;
        juce::AudioBuffer<float> view (twoChannels ? stereo.getArrayOfWritePointers() : buffer.getArrayOfWritePointers(),
                                       twoChannels ? 2 : buffer.getNumChannels(), twoChannels ? prepared : size);
        auto& midi = b % 2 == 0 ? notes : empty;

        // Idle flags taken before the block, so a lane counts as a started hit when it leaves idle
        // during the block.
        bool wasIdle[numLanes];
        for (int t = 0; t < numLanes; ++t)
            wasIdle[t] = proc.voices[t].idle;

        const auto counts = countBlock (proc, view, midi);

        if (counts.total() != 0 && total == 0)
            firstOffender << "block " << b << " (" << view.getNumSamples() << " samples, " << view.getNumChannels()
                          << " channels): " << counts.viaNew << " via new, " << counts.viaMalloc << " via malloc";
        total += counts.total();

        for (int t = 0; t < numLanes; ++t)
            hitsStarted += wasIdle[t] && ! proc.voices[t].idle ? 1 : 0;

        // The position advances by the block's samples only when isUsable holds on the play head.
        if (rig->playHead.isUsable())
            rig->playHead.ppq += view.getNumSamples() * rig->quartersPerSample();
    }

    EXPECT_EQ (total, 0) << firstOffender.str();
    EXPECT_GT (hitsStarted, 50);  // the blocks really played
}

TEST (AudioThreadAllocation, SteadyBlocksAllocateNothing)
{
    for (const int prepared : { 512, 2048 })
    {
        SCOPED_TRACE (prepared);
        expectSteadyBlocksAllocateNothing (prepared);
    }
}

TEST (AudioThreadAllocation, ABlockCarryingSysexAllocatesNothing)
{
    constexpr int prepared = 512;
    auto rig = makeRig (48000.0, prepared);
    auto& proc = rig->processor;
    fillAllLanes (proc);

    juce::AudioBuffer<float> buffer (proc.getTotalNumOutputChannels(), prepared);
    juce::MidiBuffer empty;
    // This unmeasured first block loads pattern 0 into the live parameters.
    proc.processBlock (buffer, empty);

    // Data bytes stay below 0x80, as sysex data bytes require.
    std::vector<juce::uint8> payload (1000);
    for (size_t i = 0; i < payload.size(); ++i)
        payload[i] = (juce::uint8) (i % 0x80);

    juce::MidiBuffer midi;
    // A 1000-byte sysex at sample 5 ahead of the note-on at 20, then a 3-byte sysex at 300.
    midi.addEvent (juce::MidiMessage::createSysExMessage (payload.data(), (int) payload.size()), 5);
    midi.addEvent (juce::MidiMessage::noteOn (2, 64, (juce::uint8) 100), 20);
    midi.addEvent (juce::MidiMessage::createSysExMessage (payload.data(), 3), 300);

    const auto counts = countBlock (proc, buffer, midi);

    EXPECT_EQ (counts.viaNew, 0);
    EXPECT_EQ (counts.viaMalloc, 0);
    EXPECT_DOUBLE_EQ (proc.voices[1].noteFrequency, equalTempered (64));  // the note behind the sysex was read
}
