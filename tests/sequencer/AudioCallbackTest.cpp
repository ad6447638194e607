// The audio callback: pattern switch, MIDI notes, the main and aux mix, and buffers that do
// not match the announced block size or bus layout.

#include "sequencer/SequencerFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace tavro::SequencerTesting;
namespace ParameterIds = tavro::ParameterIds;

namespace
{
    // Sample rate and block size for every test here that does not need an exact rate. At 120 BPM
    // a sample is 1/24000 quarter note.
    constexpr double rate = 48000.0;
    constexpr int block = 512;

    /** Records every parameter change the host hears, in order. */
    class HostListener : public juce::AudioProcessorListener
    {
    public:
        // One notification: the host-facing parameter index and the normalised value the host was
        // sent.
        struct Change
        {
            int index;
            float value;
        };

        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override { changes.push_back ({ index, value }); }
        // Required override. Only per-parameter changes matter to these tests, so it records
        // nothing.
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        // In arrival order, so a test can check both the count and the order of notifications.
        std::vector<Change> changes;
    };

    // Time and Skip keep their zero defaults, so every step's window opens at the start of the
    // step and nothing is skipped.
    LaneSettings lanePattern (int mask, int speed, int length)
    {
        LaneSettings lane;
        lane.mask = mask;
        lane.speed = speed;
        lane.length = length;
        return lane;
    }

    // A snapshot of every pattern's stored masks, speeds and lengths, compared before and after a
    // block to prove which patterns a switch touched.
    struct StoredTracks
    {
        std::vector<float> values;  // masks, then speeds and lengths, normalised

        // Masks first, then the speed/length values. The index arithmetic in the switch test
        // relies on this order.
        static StoredTracks of (VEXDrumAudioProcessor& p)
        {
            StoredTracks s;
            for (auto& m : p.patternStore.maskParams)
                s.values.push_back (m->getValue());
            for (auto& sl : p.patternStore.speedLengthParams)
                s.values.push_back (sl->getValue());
            return s;
        }
    };

    // Compares normalised values, so the live host parameters and the stored ones must use the
    // same ranges for the check to mean equality of plain values.
    void expectLiveShowsPattern (VEXDrumAudioProcessor& p, int pattern)
    {
        const auto& store = p.patternStore;

        for (int t = 0; t < numLanes; ++t)
        {
            EXPECT_EQ (hostParameter (p, ParameterIds::track (t + 1, " MASK")).getValue(), store.mask (pattern, t).getValue()) << "lane " << t + 1;
            EXPECT_EQ (hostParameter (p, ParameterIds::track (t + 1, " SPEED")).getValue(), store.speed (pattern, t).getValue()) << "lane " << t + 1;
            EXPECT_EQ (hostParameter (p, ParameterIds::track (t + 1, " LENGTH")).getValue(), store.length (pattern, t).getValue()) << "lane " << t + 1;
        }
    }

    /** Pattern 2 and pattern 5 hold different tracks; the live tracks are edited to a third set. */
    void storeTwoPatterns (VEXDrumAudioProcessor& p)
    {
        // Example: lane 1 (t = 0) stores mask 0x0100, speed 1, length 3 in pattern 2, and mask
        // 0x1000, speed 10, length 16 in pattern 5. Lane 6 stores 0x0105/6/8 and 0x1055/5/11.
        // Every value stays within speed 1 to 10 and length 1 to 16.
        for (int t = 0; t < numLanes; ++t)
        {
            storeLane (p, 2, t, lanePattern (0x0100 + t, 1 + t, 3 + t));
            storeLane (p, 5, t, lanePattern (0x1000 + 17 * t, 10 - t, 16 - t));
        }
    }

    // Masks 0x00f0 to 0x00f5, speeds 2 to 7 and lengths 9 to 14. These differ from both stored
    // patterns on every lane, so any stray copy shows up.
    void editLiveTracks (VEXDrumAudioProcessor& p)
    {
        for (int t = 0; t < numLanes; ++t)
            setLiveLane (p, t, 0x00f0 + t, 2 + t, 9 + t);
    }
}

TEST (PatternSwitch, StoresTheOldPatternLoadsTheNewAndNotifiesTheHost)
{
    // The rig starts with no pattern active, so this first block just loads pattern 2 into the
    // live tracks and stores nothing.
    auto rig = makeRig (rate, block);
    auto& proc = rig->processor;
    storeTwoPatterns (proc);
    setPlain (proc, "PATTERN", 2.0f);
    rig->renderBlock (block);

    ASSERT_EQ (proc.activePattern.load(), 2);
    expectLiveShowsPattern (proc, 2);

    editLiveTracks (proc);
    setPlain (proc, "PATTERN", 5.0f);

    // The listener is attached only after the edits, and the flag is cleared. Everything counted
    // below therefore comes from the switching block alone.
    HostListener host;
    proc.addListener (&host);
    proc.patternChanged.store (false);
    const auto before = StoredTracks::of (proc);

    rig->renderBlock (block);

    EXPECT_EQ (proc.activePattern.load(), 5);
    EXPECT_TRUE (proc.patternChanged.load());

    // Pattern 2 took the edited live tracks.
    const auto& store = proc.patternStore;

    for (int t = 0; t < numLanes; ++t)
    {
        // plainOf turns the stored normalised value back into the number that was set. This proves
        // the switch wrote the edited live tracks back into the pattern being left.
        EXPECT_EQ ((int) plainOf (store.mask (2, t)), 0x00f0 + t);
        EXPECT_EQ ((int) plainOf (store.speed (2, t)), 2 + t);
        EXPECT_EQ ((int) plainOf (store.length (2, t)), 9 + t);
    }

    // The live tracks (and the raw values the clocks read) show pattern 5.
    expectLiveShowsPattern (proc, 5);
    for (int t = 0; t < numLanes; ++t)
    {
        // The raw values are plain numbers, not normalised ones. Pattern 5's lane 2 (t = 1), for
        // example, reads mask 4113, speed 9, length 15.
        EXPECT_EQ (rawValue (proc, ParameterIds::track (t + 1, " MASK")), (float) (0x1000 + 17 * t));
        EXPECT_EQ (rawValue (proc, ParameterIds::track (t + 1, " SPEED")), (float) (10 - t));
        EXPECT_EQ (rawValue (proc, ParameterIds::track (t + 1, " LENGTH")), (float) (16 - t));
    }

    // No other pattern was touched.
    const auto after = StoredTracks::of (proc);
    for (size_t i = 0; i < before.values.size(); ++i)
    {
        // The first 96 values are masks, one per pattern-and-lane slot. After them, each pair is
        // one slot's speed and length. Dividing the slot by numLanes gives its pattern. For
        // example, i = 12 is slot 12, pattern 2, and is skipped; i = 100 is slot 2, pattern 0, and
        // is checked.
        const auto track = i < 96 ? i : (i - 96) / 2;
        if (track / numLanes != 2)
        {
            EXPECT_EQ (after.values[i], before.values[i]) << "store value " << i;
        }
    }

    // The host heard the 18 live parameters once each: the six masks, then speed and length
    // lane by lane, with the stored values.
    std::vector<int> expectedOrder;
    // Built from pattern 5's stored values in the order the switch is expected to notify: all six
    // masks first, then speed and length interleaved lane by lane.
    std::vector<float> expectedValues;
    for (int t = 0; t < numLanes; ++t)
    {
        expectedOrder.push_back (hostParameter (proc, ParameterIds::track (t + 1, " MASK")).getParameterIndex());
        expectedValues.push_back (store.mask (5, t).getValue());
    }
    for (int t = 0; t < numLanes; ++t)
    {
        expectedOrder.push_back (hostParameter (proc, ParameterIds::track (t + 1, " SPEED")).getParameterIndex());
        expectedValues.push_back (store.speed (5, t).getValue());
        expectedOrder.push_back (hostParameter (proc, ParameterIds::track (t + 1, " LENGTH")).getParameterIndex());
        expectedValues.push_back (store.length (5, t).getValue());
    }

    // Exactly 18 (6 lanes × 3). A repeated or extra notification fails here before the per-entry
    // comparison.
    ASSERT_EQ (host.changes.size(), 18u);
    for (size_t i = 0; i < 18; ++i)
    {
        EXPECT_EQ (host.changes[i].index, expectedOrder[i]) << "change " << i;
        EXPECT_EQ (host.changes[i].value, expectedValues[i]) << "change " << i;
    }

    // The clocks play pattern 5's per-step values.
    for (int t = 0; t < numLanes; ++t)
    {
        // Each lane's clock points at pattern 5's first step entries. This is why Time, Skip and
        // step values change with the pattern without being copied.
        EXPECT_EQ (proc.trackManagers[t].activeStepParams.load(), &store.stepParams[store.stepValueIndex (5, t, 0, 0)]);
        EXPECT_EQ (proc.trackManagers[t].activeTimeParams.load(), &store.timeParams[store.stepIndex (5, t, 0)]);
        EXPECT_EQ (proc.trackManagers[t].activeSkipParams.load(), &store.skipParams[store.stepIndex (5, t, 0)]);
    }

    // One switch only: the next block changes nothing.
    proc.patternChanged.store (false);
    // PATTERN still reads 5 and pattern 5 is active, so this block must neither switch again nor
    // notify the host.
    rig->renderBlock (block);
    EXPECT_FALSE (proc.patternChanged.load());
    EXPECT_EQ (host.changes.size(), 18u);

    proc.removeListener (&host);
}

TEST (PatternSwitch, WithNoPatternActiveTheFirstBlockLoadsTheSelectedPatternAndStoresNothing)
{
    auto rig = makeRig (rate, block);
    auto& proc = rig->processor;
    storeTwoPatterns (proc);
    setPlain (proc, "PATTERN", 2.0f);
    rig->renderBlock (block);

    // With no pattern active (as a program change leaves it until its state is loaded), the
    // live tracks edited meanwhile belong to no pattern.
    editLiveTracks (proc);
    // -1 means no pattern is active. The next block must load the selected pattern without writing
    // the live tracks anywhere.
    proc.activePattern.store (-1);
    setPlain (proc, "PATTERN", 5.0f);
    proc.patternChanged.store (false);
    const auto before = StoredTracks::of (proc);

    rig->renderBlock (block);

    EXPECT_EQ (proc.activePattern.load(), 5);
    EXPECT_TRUE (proc.patternChanged.load());
    expectLiveShowsPattern (proc, 5);

    const auto after = StoredTracks::of (proc);
    // All stored values are unchanged, including pattern 2's. The edited live tracks were
    // discarded rather than stored.
    EXPECT_EQ (after.values, before.values);
}

namespace
{
    struct Note
    {
        // Channel 1 to 6 selects the lane. A velocity of 0 is sent as a note-on, which MIDI treats
        // as a note-off.
        int channel, note, velocity;  // velocity -1: a note-off
        int sample;
    };

    struct MidiCase
    {
        const char* name;
        std::vector<Note> notes;
        // When the lane is 0, every lane must stay silent and hold no note frequency.
        int lane;  // the lane expected to sound, 0 for none
        std::vector<int> hitSamples;
        int hitNote;
        // True: noteFrequency must equal the hit note's pitch. False: it must be back at -1.
        bool stillHeld;  // the lane's note frequency after the block
        // Used both to prepare the rig and as the size of the one rendered block, so long blocks
        // are announced, not only sent.
        int blockSize = block;  // announced and sent
    };

    // In the second case the notes are 4990 samples apart in one 8192-sample block, so only the
    // later note may sound even far into a long block.
    const MidiCase midiCases[] = {
        { "TwoNoteOnsTheLastWins", { { 3, 60, 100, 10 }, { 3, 72, 100, 50 } }, 3, { 50 }, 72, true },
        { "TwoNoteOnsFarApartInALongBlockTheLastWins", { { 3, 60, 100, 10 }, { 3, 72, 100, 5000 } }, 3, { 5000 }, 72, true, 8192 },
        { "NoteOffInTheSameBlockKeepsThePitch", { { 3, 64, 100, 10 }, { 3, 64, -1, 20 } }, 3, { 10 }, 64, false },
        { "Velocity0IsANoteOff", { { 2, 60, 100, 5 }, { 2, 60, 0, 40 } }, 2, { 5 }, 60, false },
        { "NoteOffOfAnotherNoteReleasesToo", { { 2, 60, 100, 5 }, { 2, 67, -1, 40 } }, 2, { 5 }, 60, false },
        { "Channel6PlaysLane6", { { 6, 45, 1, 100 } }, 6, { 100 }, 45, true },
        { "Channel7IsIgnored", { { 7, 60, 100, 10 } }, 0, {}, 0, false },
    };

    class MidiInput : public ::testing::TestWithParam<MidiCase>
    {
    };
}

TEST_P (MidiInput, HitsAndPitches)
{
    const auto& c = GetParam();
    // One rig per case, so voices and note state never carry over between cases.
    auto rig = makeRig (rate, c.blockSize);
    auto& proc = rig->processor;

    juce::MidiBuffer midi;
    for (const auto& n : c.notes)
        midi.addEvent (n.velocity < 0 ? juce::MidiMessage::noteOff (n.channel, n.note)
                                      : juce::MidiMessage::noteOn (n.channel, n.note, (juce::uint8) n.velocity),
                       n.sample);

    // A single block. Every onset seen below comes from the MIDI, because the rig's cleared
    // patterns have all masks at 0.
    rig->renderBlock (c.blockSize, midi);

    for (int lane = 1; lane <= numLanes; ++lane)
    {
        const auto& voice = proc.voices[lane - 1];
        // Only the left aux channel is examined. Each hit should appear there as one onset out of
        // silence.
        const auto found = onsets (rig->recording.channel (rig->auxChannel (lane)));

        if (lane != c.lane)
        {
            EXPECT_TRUE (found.empty()) << "lane " << lane;
            EXPECT_EQ (voice.noteFrequency, -1.0) << "lane " << lane;
            continue;
        }

        EXPECT_EQ (found, c.hitSamples);

        // The hit sounds at the note's pitch (float tolerance of EXPECT_FLOAT_EQ: 4 ulp).
        const auto pitch = equalTempered (c.hitNote);
        // Example: note 72 gives 440 × 2^(3/12) ≈ 523.25 Hz.
        EXPECT_FLOAT_EQ (voice.perHitValues[ParameterSet::frequencyStart], (float) pitch);

        if (c.stillHeld)
            EXPECT_DOUBLE_EQ (voice.noteFrequency, pitch);
        else
            EXPECT_EQ (voice.noteFrequency, -1.0);
    }
}

// Each case is named by its name field, so a failure reports the case rather than an index.
INSTANTIATE_TEST_SUITE_P (Cases, MidiInput, ::testing::ValuesIn (midiCases),
                          [] (const auto& c) { return std::string (c.param.name); });

namespace
{
    /** Six lanes hitting together at ppq 0 with different levels, pitches and pans (lane 2
        centred). */
    std::unique_ptr<Rig> sixLaneRig (bool soloAndMuteLane2)
    {
        // Lane 2 is the only lane panned at 0.5. The mute test depends on that.
        const float levels[] = { 0.9f, 1.0f, 0.6f, 0.8f, 0.5f, 0.7f };
        const float pans[] = { 0.2f, 0.5f, 0.8f, 0.35f, 0.65f, 0.1f };

        auto rig = makeRig (rate, block);
        auto& proc = rig->processor;

        for (int t = 0; t < numLanes; ++t)
        {
            const int lane = t + 1;
            // Pattern 0, mask 0x0101 and speed 7: steps 0 and 8 of 16, each 0.25 quarter notes
            // long. Every lane therefore hits at ppq 0 and ppq 2.
            storeLane (proc, 0, t, lanePattern (0x0101, 7, 16));
            setPlain (proc, ParameterIds::voice (lane, " LEVEL"), levels[t]);
            setPlain (proc, ParameterIds::voice (lane, " PAN"), pans[t]);
            // Lanes get 100, 140, … 300 Hz with equal start and end, so there is no sweep and each
            // lane's tone is distinct.
            setPlain (proc, ParameterIds::voice (lane, " FREQUENCY START"), 100.0f + 40.0f * (float) t);
            setPlain (proc, ParameterIds::voice (lane, " FREQUENCY END"), 100.0f + 40.0f * (float) t);
        }

        if (soloAndMuteLane2)
        {
            setPlain (proc, ParameterIds::voice (2, " SOLO"), 1.0f);
            setPlain (proc, ParameterIds::voice (2, " TOGGLE"), 0.0f);
        }

        // 2.5 quarter notes are 60000 samples at 48 kHz. That covers both hits and is rendered as
        // 117 blocks of 512 and one of 96.
        rig->render (rig->samplesForQuarters (2.5), block);
        return rig;
    }
}

TEST (Mix, MainLeftPlusRightEqualsTheSumOfTheAuxOutputs)
{
    const auto rig = sixLaneRig (false);
    const auto& rec = rig->recording;

    // Tolerance 1e-5 absolute: the two sides add the same twelve float products in a
    // different order (each voice peaks near 1).
    int sounding = 0;
    for (int i = 0; i < rec.size(); ++i)
    {
        float auxSum = 0.0f;
        for (int lane = 1; lane <= numLanes; ++lane)
        {
            const float left = rec.channel (rig->auxChannel (lane))[(size_t) i];
            // Each aux output is mono: its right channel must equal its left exactly, so only the
            // left side is summed.
            ASSERT_EQ (rec.channel (rig->auxChannel (lane) + 1)[(size_t) i], left) << "aux " << lane << " sample " << i;
            auxSum += left;
        }

        // Left plus right removes the pan. A centred lane contributes half to each side, and a
        // panned lane splits its level between the sides.
        const float mainSum = rec.channel (0)[(size_t) i] + rec.channel (1)[(size_t) i];
        ASSERT_NEAR (mainSum, auxSum, 1.0e-5f) << "sample " << i;
        sounding += auxSum != 0.0f ? 1 : 0;
    }

    // Guards against a vacuous pass where both sides are silent.
    EXPECT_GT (sounding, 2000);
}

TEST (Mix, ASoloedMutedLaneIsAloneOnTheMainAtFullLevelAndTheAuxOutputsAreUntouched)
{
    // Two separate rigs rendered the same way. The only difference is lane 2's solo and mute.
    const auto plain = sixLaneRig (false);
    const auto soloed = sixLaneRig (true);
    const auto& a = plain->recording;
    const auto& b = soloed->recording;

    EXPECT_LT (soloed->processor.trackManagers[1].gain, 1.0e-3f);  // lane 2 really is muted

    // Solo and mute act on the main mix only. Every aux channel must be bit-identical to the
    // unsoloed run's.
    for (int lane = 1; lane <= numLanes; ++lane)
        for (int side = 0; side < 2; ++side)
            EXPECT_EQ (b.channel (soloed->auxChannel (lane) + side), a.channel (plain->auxChannel (lane) + side)) << "aux " << lane;

    // Lane 2 is centred: its voice's left and right outputs are each half its aux output.
    const auto& aux2 = b.channel (soloed->auxChannel (2));
    int exact = 0, sounding = 0;
    for (int i = 0; i < b.size(); ++i)
    {
        // Halving a float is exact, so exact equality is required, not a tolerance.
        const float half = aux2[(size_t) i] * 0.5f;
        exact += (b.channel (0)[(size_t) i] == half && b.channel (1)[(size_t) i] == half) ? 1 : 0;
        sounding += half != 0.0f ? 1 : 0;
    }

    // Every sample matches, silent ones included, so no other lane leaks into the main while lane
    // 2 is soloed.
    EXPECT_EQ (exact, b.size());
    EXPECT_GT (sounding, 2000);
}

TEST (BufferChannels, AMonoMainBusStaysSilentAndTheClocksStandStill)
{
    auto rig = makeRig (rate, block);
    auto& proc = rig->processor;
    // Every step of lane 1 set, so the first block starts a hit and its voice holds a non-zero
    // output.
    storeLane (proc, 0, 0, lanePattern (0xffff, 7, 16));
    rig->renderBlock (block);

    const int step = proc.trackActiveStep[0].load();
    const float held = proc.voices[0].outL;
    ASSERT_NE (held, 0.0f);

    rig->playHead.ppq = 1.1;  // a different step, were the clocks to run

    // Filled with 0.5 so the check below shows that the callback zeroed the channel rather than
    // leaving it alone.
    juce::AudioBuffer<float> mono (1, block);
    for (int i = 0; i < block; ++i)
        mono.setSample (0, i, 0.5f);

    juce::MidiBuffer midi;
    // A note for lane 2. Its voice staying idle shows that MIDI is not processed for a mono
    // buffer.
    midi.addEvent (juce::MidiMessage::noteOn (2, 60, (juce::uint8) 100), 3);
    // Called directly, bypassing the rig, so nothing is recorded and the play head is not
    // advanced.
    proc.processBlock (mono, midi);

    EXPECT_EQ (mono.findMinMax (0, 0, block), juce::Range<float> (0.0f, 0.0f));
    EXPECT_EQ (proc.trackActiveStep[0].load(), step);
    EXPECT_EQ (proc.trackManagers[0].currentStep.load(), step);
    EXPECT_EQ (proc.voices[0].outL, held);
    EXPECT_TRUE (proc.voices[1].idle);
}

TEST (BufferChannels, ATwoChannelBufferForTheSevenBusLayoutGetsTheMainMix)
{
    // Identical setup in both rigs. One renders the full bus layout and the other is handed only
    // two channels each block.
    auto full = makeRig (rate, block);
    auto stereo = makeRig (rate, block);

    // Example masks: lanes 1 and 5 use 0x1111 (steps 0, 4, 8, 12) and lane 2 uses 0x2222. Speeds
    // cycle 7, 8, 9.
    for (auto* rig : { full.get(), stereo.get() })
        for (int t = 0; t < numLanes; ++t)
            storeLane (rig->processor, 0, t, lanePattern (0x1111 << (t % 4), 7 + (t % 3), 16));

    for (int b = 0; b < 40; ++b)
    {
        juce::MidiBuffer midi;
        // Notes in blocks 3, 10, 17, 24, 31 and 38, on channels 4, 5, 6, 1, 2, 3. Block 3's note
        // is at sample 33 and block 38's at sample 418.
        if (b % 7 == 3)
            midi.addEvent (juce::MidiMessage::noteOn (1 + b % 6, 50 + b, (juce::uint8) 90), b * 11 % block);

        full->renderBlock (block, midi);

        juce::AudioBuffer<float> two (2, block);
        stereo->processor.processBlock (two, midi);
        // processBlock is called directly, so the play head has to be moved on by hand to match
        // the full rig.
        stereo->playHead.ppq += block * stereo->quartersPerSample();

        const int start = b * block;
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < block; ++i)
                ASSERT_EQ (two.getSample (c, i), full->recording.channel (c)[(size_t) (start + i)]) << "channel " << c << " sample " << start + i;

        // The clocks advance identically whether or not the aux buses are present.
        for (int t = 0; t < numLanes; ++t)
            EXPECT_EQ (stereo->processor.trackActiveStep[t].load(), full->processor.trackActiveStep[t].load());
    }

    const auto& mainLeft = full->recording.channel (0);
    // More than 10000 of 20480 samples non-zero, so the equality above compared real sound.
    EXPECT_GT (std::count_if (mainLeft.begin(), mainLeft.end(), [] (float x) { return x != 0.0f; }), 10000);
}

TEST (LongHostBlock, IsRenderedInPreparedPiecesIdenticalToPreparedSizeBlocks)
{
    // At 32768 Hz and 120 BPM a sample is exactly 2^-14 quarter notes, so both ways of
    // splitting see bit-identical positions.
    constexpr double exactRate = 32768.0;
    // The prepared size is smaller than the host block, so each 1000-sample block must be split
    // internally.
    constexpr int prepared = 256;
    constexpr int hostBlock = 1000;
    constexpr int total = 8 * hostBlock;

    auto whole = makeRig (exactRate, prepared);
    auto pieces = makeRig (exactRate, prepared);

    for (auto* rig : { whole.get(), pieces.get() })
    {
        for (int t = 0; t < numLanes; ++t)
        {
            // Masks alternate 0x5555 and 0x0f0f. Speeds cycle 8, 9, 10 and lengths run 5 to 10, so
            // lanes cycle at different periods.
            auto lane = lanePattern (t % 2 == 0 ? 0x5555 : 0x0f0f, 8 + t % 3, 5 + t);
            // Time shifts each lane's hit inside its step. Example: lane 6 (t = 5) fires 0.65 ×
            // 0.99 of the way into every step.
            lane.time.fill (0.01f * (float) (t * 13));
            storeLane (rig->processor, 0, t, lane);
        }
        // Starts mid-beat, so the first step boundaries fall inside the rendered blocks rather
        // than at sample 0.
        rig->playHead.ppq = 0.375;
    }

    // Absolute sample and channel. Sample 1005 is at offset 5 in the second host block but at
    // offset 237 in the fourth 256-sample piece.
    const std::pair<int, int> notes[] = { { 1005, 1 }, { 1300, 2 }, { 1700, 3 }, { 1999, 4 }, { 4256, 5 }, { 4511, 6 } };

    // Picks the notes in [start, start + length) and makes their positions relative to the block,
    // so both splits receive the same events.
    auto midiFor = [&] (int start, int length)
    {
        juce::MidiBuffer midi;
        for (const auto& [at, channel] : notes)
            if (at >= start && at < start + length)
                midi.addEvent (juce::MidiMessage::noteOn (channel, 40 + 5 * channel, (juce::uint8) 100), at - start);
        return midi;
    };

    for (int start = 0; start < total; start += hostBlock)
    {
        auto midi = midiFor (start, hostBlock);
        whole->renderBlock (hostBlock, midi);
    }

    // 8000 samples are 31 blocks of 256 and a last one of 64.
    for (int start = 0; start < total; start += prepared)
    {
        const int length = juce::jmin (prepared, total - start);
        auto midi = midiFor (start, length);
        pieces->renderBlock (length, midi);
    }

    // The per-sample position table stays at the prepared size even after 1000-sample blocks.
    EXPECT_EQ (whole->processor.timeline.ppqAtSample.size(), (size_t) prepared);

    // Counts matching samples instead of stopping at the first mismatch, so the message shows how
    // many differ.
    for (int c = 0; c < whole->processor.getTotalNumOutputChannels(); ++c)
    {
        const auto& a = whole->recording.channel (c);
        const auto& b = pieces->recording.channel (c);
        int same = 0;
        for (size_t i = 0; i < a.size(); ++i)
            same += a[i] == b[i] ? 1 : 0;
        EXPECT_EQ (same, total) << "channel " << c;
    }

    // At least two onsets per lane, so every lane actually played through the run.
    for (int lane = 1; lane <= numLanes; ++lane)
        EXPECT_GE (onsets (whole->recording.channel (whole->auxChannel (lane))).size(), 2u) << "lane " << lane;
}

TEST (AnnouncedBlockSize, RendersTheSameBitsAtEverySize)
{
    // At 32768 Hz and 120 BPM a sample is exactly 2^-14 quarter notes, so every block size
    // sees bit-identical positions. Each size is announced and sent as a host does; a block
    // renders in pieces, so steps, MIDI hits, decays and the fade of a muted lane all cross
    // piece boundaries somewhere.
    constexpr double exactRate = 32768.0;
    // Three spans of the largest size, so each size renders several blocks.
    constexpr int span = 8192;  // the largest size
    constexpr int total = 3 * span;
    // 8192 comes first and becomes the reference. The others include sizes that do not divide the
    // total, such as 100 and 1000, giving a shorter last block.
    const int sizes[] = { 8192, 32, 100, 512, 2048, 1000, 4096 };

    // Lanes 1 to 3 play their sequences and lanes 4 to 6 MIDI notes only: a block's notes
    // set their lane's pitch from the block's start, so a lane with both would sound
    // differently at different sizes by design. One note-on per channel in each span.
    constexpr int sequencedLanes = 3;

    // A note-off is sent as an explicit note-off when note is -1, or as a note-on with velocity 0.
    struct Event
    {
        int sample, channel, note;  // note -1: a note-off
        int velocity;               // 0: a note-off too
    };

    // Next to block and piece edges (multiples of 32, 100, 512, 1000 and 2048), and
    // note-offs in the same span after their note-on.
    const Event events[] = {
        { 31, 4, 40, 100 },         { 511, 5, 47, 100 },          { 512, 6, 52, 100 },            { 3000, 5, -1, 0 },
        { span + 999, 4, 60, 100 }, { span + 100, 5, 55, 100 },   { span + 2047, 6, 65, 1 },      { span + 4200, 6, 65, 0 },
        { span + 5000, 4, -1, 0 },  { 2 * span + 255, 4, 44, 100 }, { 2 * span + 4095, 5, 66, 100 }, { 2 * span + 8191, 6, 69, 100 },
    };

    // Note-offs go out as note 60 whatever note is playing. A note-off of another note still
    // releases the lane.
    auto midiFor = [&] (int start, int length)
    {
        juce::MidiBuffer midi;
        for (const auto& e : events)
            if (e.sample >= start && e.sample < start + length)
                midi.addEvent (e.note < 0 ? juce::MidiMessage::noteOff (e.channel, 60)
                                          : juce::MidiMessage::noteOn (e.channel, e.note, (juce::uint8) e.velocity),
                               e.sample - start);
        return midi;
    };

    std::vector<std::unique_ptr<Rig>> rigs;

    for (const int size : sizes)
    {
        // Prepared with the size it is sent, so each run is split by its own announced size.
        auto rig = makeRig (exactRate, size);
        auto& proc = rig->processor;

        for (int t = 0; t < numLanes; ++t)
        {
            const int lane = t + 1;

            if (t < sequencedLanes)
            {
                // Lane masks are 0xb5ad, 0x7ff7 and 0xb5ad, speeds 8 to 10 and lengths 11 to 13.
                auto settings = lanePattern (t % 2 == 0 ? 0xb5ad : 0x7ff7, 8 + t, 11 + t);
                for (size_t s = 0; s < (size_t) numSteps; ++s)
                {
                    // Example: lane 1 step 1 gets (7 + 0) % 10 = 7, so Time 0.7.
                    settings.time[s] = (float) ((s * 7 + (size_t) t * 3) % 10) * 0.1f;
                    // Skip 0.5 on steps 2, 7 and 12 makes those hits depend on the lane's random
                    // generator, seeded below.
                    settings.skip[s] = s % 5 == 2 ? 0.5f : 0.0f;
                }
                storeLane (proc, 0, t, settings);

                // Step values 0 to 0.3 spread over different per-step slots, so the step value
                // changes from hit to hit.
                for (int s = 0; s < numSteps; ++s)
                    proc.patternStore.stepValue (0, t, s, (s + t) % ParameterSet::numStepValues).setValue (0.05f * (float) (s % 7));
            }

            // FM with feedback and mixed operators in turn; every lane sweeps and decays for
            // longer than a step, so its voice sounds across many pieces.
            setPlain (proc, ParameterIds::voice (lane, " ALGO"), t % 2 == 0 ? 0.0f : 1.0f);
            // Feedback 0 to 0.75 and pans 0 to 0.75, so the lanes sound and sit differently.
            setPlain (proc, ParameterIds::voice (lane, " FEEDBACK"), 0.15f * (float) t);
            setPlain (proc, ParameterIds::voice (lane, " SPEED"), 0.3f);
            setPlain (proc, ParameterIds::voice (lane, " FREQUENCY END"), 60.0f + 10.0f * (float) t);
            setPlain (proc, ParameterIds::voice (lane, " PAN"), 0.15f * (float) t);
            // Release values are normalised, set through the host parameter rather than setPlain.
            hostParameter (proc, ParameterIds::voice (lane, " RELEASE1")).setValueNotifyingHost (0.75f + 0.03f * (float) t);
            hostParameter (proc, ParameterIds::voice (lane, " RELEASE2")).setValueNotifyingHost (0.7f);
            // The same seed per lane in every rig, so the Skip 0.5 decisions match across sizes.
            proc.trackManagers[t].skipRandom.setSeed (1000 + t);
        }

        // Lane 2 muted: its gain on the main fades over thousands of samples.
        setPlain (proc, ParameterIds::voice (2, " TOGGLE"), 0.0f);
        // Every rig starts at the same mid-beat position.
        rig->playHead.ppq = 0.375;

        for (int start = 0; start < total; start += size)
        {
            const int length = juce::jmin (size, total - start);
            auto midi = midiFor (start, length);
            rig->renderBlock (length, midi);
        }

        rigs.push_back (std::move (rig));
    }

    // The 8192-sample run, whose first block covers the whole first span.
    const auto& reference = *rigs.front();

    for (size_t r = 1; r < rigs.size(); ++r)
    {
        const auto& rig = *rigs[r];

        for (int c = 0; c < reference.processor.getTotalNumOutputChannels(); ++c)
        {
            const auto& expected = reference.recording.channel (c);
            const auto& actual = rig.recording.channel (c);
            ASSERT_EQ (actual.size(), expected.size());

            // Compared by bytes, so even a sign-of-zero difference counts as a mismatch. The
            // message reports the first differing sample.
            const auto differs = std::mismatch (expected.begin(), expected.end(), actual.begin(),
                                                [] (float a, float b) { return std::memcmp (&a, &b, sizeof (float)) == 0; });
            EXPECT_EQ (differs.first, expected.end()) << "block size " << sizes[r] << ", channel " << c << ", first different sample "
                                                      << (differs.first - expected.begin());
        }

        // The clocks also end on the same step at every size.
        for (int t = 0; t < numLanes; ++t)
            EXPECT_EQ (rig.processor.trackActiveStep[t].load(), reference.processor.trackActiveStep[t].load()) << "lane " << t + 1;
    }

    // Every lane sounded for most of the run.
    for (int lane = 1; lane <= numLanes; ++lane)
    {
        // Over half of the 24576 samples non-zero, so the bit comparison above covered sounding
        // output on every lane.
        const auto& aux = reference.recording.channel (reference.auxChannel (lane));
        EXPECT_GT (std::count_if (aux.begin(), aux.end(), [] (float x) { return x != 0.0f; }), total / 2) << "lane " << lane;
    }
}
