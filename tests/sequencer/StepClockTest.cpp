// The step clocks seen through the processor: which samples start hits, the step they show,
// the mute gain, and what happens when the host gives no usable position.

#include "sequencer/SequencerFixture.h"

#include <gtest/gtest.h>

using namespace tavro::SequencerTesting;
namespace ParameterIds = tavro::ParameterIds;

namespace
{
    constexpr double rate = 48000.0;  // at 120 BPM one sample is 1/24000 quarter note
    constexpr int block = 512;

    struct WindowCase
    {
        const char* name;
        int lane;  // 1 to 6
        int speed, length, mask;
        float time;           // every step
        float skipOddSteps;   // even steps have Skip 0
        double startPpq, quarters;
        std::vector<double> hitsAt;  // where the hits fall, in quarter notes
    };

    const WindowCase windowCases[] = {
        { "Bit0EveryFourQuarters", 1, 7, 16, 0x0001, 0.0f, 0.0f, 0.0, 12.5, { 0.0, 4.0, 8.0, 12.0 } },
        { "Length5WrapsEvery1_25", 3, 7, 5, 0x0011, 0.0f, 0.0f, 0.0, 3.9, { 0.0, 1.0, 1.25, 2.25, 2.5, 3.5, 3.75 } },
        { "Time1FiresAt0_2475", 2, 7, 16, 0x0001, 1.0f, 0.0f, 0.0, 4.5, { 0.2475, 4.2475 } },
        { "StartPastWindowSkipsThatStep", 4, 7, 16, 0x0003, 0.0f, 0.0f, 0.01, 1.0, { 0.25 } },
        { "Skip1NeverSkip0Always", 5, 7, 16, 0xffff, 0.0f, 1.0f, 0.0, 1.9, { 0.0, 0.5, 1.0, 1.5 } },
        { "Speed1HalfNotesLength3", 6, 1, 3, 0x0005, 0.0f, 0.0f, 0.0, 7.0, { 0.0, 4.0, 6.0 } },
        { "Speed10TimeHalf", 1, 10, 16, 0x0001, 0.5f, 0.0f, 0.0, 2.6, { 0.04125, 0.04125 + 16.0 / 12.0 } },
    };

    class StepWindow : public ::testing::TestWithParam<WindowCase>
    {
    };
}

TEST_P (StepWindow, HitsStartAtTheFirstSampleOfEachWindow)
{
    const auto& c = GetParam();
    auto rig = makeRig (rate, block);

    LaneSettings lane;
    lane.speed = c.speed;
    lane.length = c.length;
    lane.mask = c.mask;
    lane.time.fill (c.time);
    for (size_t s = 1; s < (size_t) numSteps; s += 2)
        lane.skip[s] = c.skipOddSteps;

    storeLane (rig->processor, 0, c.lane - 1, lane);
    rig->playHead.ppq = c.startPpq;
    rig->render (rig->samplesForQuarters (c.quarters), block);

    const auto& rec = rig->recording;
    const auto expected = expectedHits (rec, playingLane (rig->processor, c.lane - 1));
    const auto found = onsets (rec.channel (rig->auxChannel (c.lane)));
    EXPECT_EQ (found, expected);

    // The reference lands where the musical arithmetic says: on the first sample at or after
    // each hit position.
    const double qps = rig->quartersPerSample();
    ASSERT_EQ (found.size(), c.hitsAt.size());
    for (size_t h = 0; h < found.size(); ++h)
    {
        const double at = rec.ppq[(size_t) found[h]];
        EXPECT_GE (at, c.hitsAt[h] - 1.0e-6) << "hit " << h;
        EXPECT_LT (at, c.hitsAt[h] + qps + 1.0e-6) << "hit " << h;
    }

    // Only the lane under test sounds.
    for (int other = 1; other <= numLanes; ++other)
    {
        if (other != c.lane)
        {
            EXPECT_TRUE (onsets (rec.channel (rig->auxChannel (other))).empty()) << "lane " << other;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Cases, StepWindow, ::testing::ValuesIn (windowCases),
                          [] (const auto& c) { return std::string (c.param.name); });

TEST (StoppedTransport, StepFollowsPositionWithoutFiringWhileMidiHitsSound)
{
    auto rig = makeRig (rate, block);

    LaneSettings lane;
    lane.mask = 0xffff;
    storeLane (rig->processor, 0, 0, lane);

    rig->playHead.playing = false;
    rig->playHead.ppq = 0.3;
    rig->playHead.bpm = 600.0;  // crosses a few steps in a short run

    const int sizes[] = { 1, 1, 1, 7, 64, 512, 1, 333, 512, 512, 2, 500, 512, 512, 512, 512, 1, 1, 90, 512 };
    const int midiBlock = 9;
    const int midiSample = 17;

    ReferenceClock reference;
    int checkedUpTo = 0;
    int blockStartOfMidi = -1;

    for (int b = 0; b < (int) std::size (sizes); ++b)
    {
        juce::MidiBuffer midi;
        if (b == midiBlock)
        {
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), midiSample);
            blockStartOfMidi = rig->recording.size();
        }

        rig->renderBlock (sizes[b], midi);

        const auto& rec = rig->recording;
        const auto settings = playingLane (rig->processor, 0);
        for (; checkedUpTo < rec.size(); ++checkedUpTo)
            EXPECT_FALSE (reference.tick (rec.ppq[(size_t) checkedUpTo], true, false, settings));

        EXPECT_EQ (rig->processor.trackActiveStep[0].load(), reference.currentStep) << "block " << b;
        EXPECT_EQ (reference.currentStep, (int) std::fmod (rec.ppq.back() / 0.25, 16.0));
    }

    // The position crossed several steps, none fired; the MIDI hit sounded where it was put.
    EXPECT_GT (rig->recording.ppq.back(), 1.0);
    EXPECT_EQ (onsets (rig->recording.channel (rig->auxChannel (1))), std::vector<int> { blockStartOfMidi + midiSample });
}

TEST (MuteGain, FallsAndRisesByTheSmoothingFactorPerSample)
{
    auto rig = makeRig (rate, block);
    auto& proc = rig->processor;

    // A long hit on lane 1 from ppq 0, so the gain shows in every sample of the main mix.
    hostParameter (proc, ParameterIds::voice (1, " RELEASE1")).setValueNotifyingHost (1.0f);
    hostParameter (proc, ParameterIds::voice (1, " RELEASE2")).setValueNotifyingHost (1.0f);
    LaneSettings lane;
    lane.mask = 0x0001;
    storeLane (proc, 0, 0, lane);

    rig->renderBlock (block);
    EXPECT_EQ (proc.trackManagers[0].gain, 1.0f);

    // Main left = voice left x gain exactly, and with the pan centred the aux carries twice
    // the voice's left output, so the gain of every sample can be checked exactly.
    auto checkBlock = [&] (float target, float& gain)
    {
        const int start = rig->recording.size();
        rig->renderBlock (block);

        const auto& mainLeft = rig->recording.channel (0);
        const auto& aux = rig->recording.channel (rig->auxChannel (1));
        int exact = 0, sounding = 0;

        for (int i = start; i < rig->recording.size(); ++i)
        {
            if (gain != target)
                gain = gain * 0.974f + target * 0.026f;

            const float voiceLeft = aux[(size_t) i] * 0.5f;
            sounding += voiceLeft != 0.0f ? 1 : 0;
            exact += mainLeft[(size_t) i] == voiceLeft * gain ? 1 : 0;
        }

        EXPECT_EQ (exact, block);
        EXPECT_GT (sounding, block / 2);
        EXPECT_EQ (proc.trackManagers[0].gain, gain);
    };

    setPlain (proc, ParameterIds::voice (1, " TOGGLE"), 0.0f);
    float gain = 1.0f;
    float afterSamples[28] {};
    {
        float g = 1.0f;
        for (int n = 1; n <= 27; ++n)
            afterSamples[n] = g = g * 0.974f;
    }
    EXPECT_GT (afterSamples[26], 0.5f);  // about half after 27 samples
    EXPECT_LT (afterSamples[27], 0.5f);
    checkBlock (0.0f, gain);
    EXPECT_LT (gain, 1.0e-5f);

    setPlain (proc, ParameterIds::voice (1, " TOGGLE"), 1.0f);
    const float low = gain;
    checkBlock (1.0f, gain);
    EXPECT_GT (gain, low);
    EXPECT_GT (gain, 0.99f);
}

namespace
{
    struct UnusableCase
    {
        const char* name;
        void (*spoil) (TestPlayHead&);
    };

    const UnusableCase unusableCases[] = {
        { "NoPosition", [] (TestPlayHead& h) { h.givesPosition = false; } },
        { "NoTempo", [] (TestPlayHead& h) { h.givesTempo = false; } },
        { "NoPpq", [] (TestPlayHead& h) { h.givesPpq = false; } },
        { "NanTempo", [] (TestPlayHead& h) { h.bpm = std::numeric_limits<double>::quiet_NaN(); } },
        { "NanPpq", [] (TestPlayHead& h) { h.ppq = std::numeric_limits<double>::quiet_NaN(); } },
        { "InfinitePpq", [] (TestPlayHead& h) { h.ppq = std::numeric_limits<double>::infinity(); } },
        { "BeforeZero", [] (TestPlayHead& h) { h.ppq = -0.75; } },
    };

    class UnusablePosition : public ::testing::TestWithParam<UnusableCase>
    {
    };

    /** The clock has no step to take at this answer of the play head. */
    bool standsStill (const TestPlayHead& h)
    {
        return ! h.isUsable() || h.ppq < 0.0;
    }
}

TEST_P (UnusablePosition, ClocksStandStillWhileTheVoicesDecay)
{
    // Lanes 1 and 2 fire every step; a second rig fires only step 0, so its hit rings on
    // undisturbed: what a voice must play once its clock stands still.
    auto rig = makeRig (rate, block);
    auto undisturbed = makeRig (rate, block);
    auto& proc = rig->processor;

    LaneSettings lane;
    lane.mask = 0xffff;
    storeLane (proc, 0, 0, lane);
    storeLane (proc, 0, 1, lane);
    lane.mask = 0x0001;
    storeLane (undisturbed->processor, 0, 0, lane);

    rig->renderBlock (256);  // both voices mid-hit at the end
    undisturbed->renderBlock (256);
    const int frozenFrom = rig->recording.size();
    const int stepBefore = proc.trackActiveStep[0].load();

    // Muting now would move the gain on every sample the clock runs.
    setPlain (proc, ParameterIds::voice (1, " TOGGLE"), 0.0f);
    const float gainBefore = proc.trackManagers[0].gain;

    const auto good = rig->playHead;
    GetParam().spoil (rig->playHead);
    ASSERT_TRUE (standsStill (rig->playHead));
    for (int b = 0; b < 12; ++b)
    {
        rig->renderBlock (block);
        undisturbed->renderBlock (block);
    }
    const int frozenTo = rig->recording.size();
    ASSERT_TRUE (standsStill (rig->playHead));

    const auto& rec = rig->recording;
    const auto& ringing = undisturbed->recording.channel (undisturbed->auxChannel (1));
    for (int lane1 : { 1, 2 })
    {
        const auto& aux = rec.channel (rig->auxChannel (lane1));
        int same = 0;
        for (int i = frozenFrom; i < frozenTo; ++i)
            same += aux[(size_t) i] == ringing[(size_t) i] ? 1 : 0;
        EXPECT_EQ (same, frozenTo - frozenFrom) << "lane " << lane1 << " did not ring on as the undisturbed hit";
        EXPECT_NE (aux[(size_t) frozenFrom], aux[(size_t) frozenFrom + 1]);
    }

    // Both hits end in silence on every output; the mute did not act on the main mix, whose
    // gain stood still with the clock.
    for (int c = 0; c < proc.getTotalNumOutputChannels(); ++c)
        for (int i = frozenTo - block; i < frozenTo; ++i)
            ASSERT_EQ (rec.channel (c)[(size_t) i], 0.0f) << "channel " << c << ", sample " << i;

    const auto& auxLane1 = rec.channel (rig->auxChannel (1));
    for (int i = frozenFrom; i < frozenTo; ++i)
        ASSERT_EQ (rec.channel (0)[(size_t) i], auxLane1[(size_t) i]) << i;  // 2 x 1/4 of each centred lane

    EXPECT_EQ (proc.trackManagers[0].gain, gainBefore);
    EXPECT_EQ (proc.trackActiveStep[0].load(), stepBefore);

    // A usable position again: the clocks fire where the reference says.
    rig->playHead = good;
    rig->playHead.ppq = 0.1;
    const int resumedFrom = rig->recording.size();
    rig->render (rig->samplesForQuarters (0.5), block);

    const auto& aux2 = rec.channel (rig->auxChannel (2));
    const auto expected = expectedHits (rec, playingLane (proc, 1), resumedFrom);
    EXPECT_EQ (expected.size(), 2u);  // steps at 0.25 and 0.5
    EXPECT_EQ (onsets (aux2, resumedFrom), expected);
}

TEST_P (UnusablePosition, ANoteThenThePositionWithdrawnDecaysToSilence)
{
    auto rig = makeRig (rate, block);
    auto& proc = rig->processor;
    hostParameter (proc, ParameterIds::voice (3, " RELEASE2")).setValueNotifyingHost (0.3f);

    rig->playHead.playing = false;
    juce::MidiBuffer note;
    note.addEvent (juce::MidiMessage::noteOn (3, 60, (juce::uint8) 100), 10);
    rig->renderBlock (block, note);
    const auto& aux = rig->recording.channel (rig->auxChannel (3));
    ASSERT_NE (aux.back(), 0.0f);

    GetParam().spoil (rig->playHead);
    ASSERT_TRUE (standsStill (rig->playHead));

    // Rendered on until it ends: no sample is held, and every output ends at exactly 0.
    const int withdrawnFrom = rig->recording.size();
    while (! proc.voices[2].idle && rig->recording.size() < withdrawnFrom + 20 * (int) rate)
        rig->renderBlock (block);
    rig->renderBlock (block);

    ASSERT_TRUE (proc.voices[2].idle);
    const auto& rec = rig->recording;
    for (int c = 0; c < proc.getTotalNumOutputChannels(); ++c)
        for (int i = rec.size() - block; i < rec.size(); ++i)
            ASSERT_EQ (rec.channel (c)[(size_t) i], 0.0f) << "channel " << c << ", sample " << i;

    int repeats = 0;
    for (int i = withdrawnFrom; i < rec.size() - block; ++i)
        repeats += aux[(size_t) i] != 0.0f && aux[(size_t) i] == aux[(size_t) i - 1] ? 1 : 0;
    EXPECT_LT (repeats, 50);  // a held sample would repeat on every sample
}

TEST_P (UnusablePosition, AMidiHitSoundsAtOnce)
{
    auto rig = makeRig (rate, block);
    GetParam().spoil (rig->playHead);
    ASSERT_TRUE (standsStill (rig->playHead));

    rig->renderBlock (block);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (4, 64, (juce::uint8) 100), 100);
    rig->renderBlock (block, midi);

    EXPECT_EQ (onsets (rig->recording.channel (rig->auxChannel (4))), std::vector<int> { block + 100 });
    EXPECT_EQ (rig->processor.trackActiveStep[3].load(), -1);  // the clock took no step
}

INSTANTIATE_TEST_SUITE_P (Cases, UnusablePosition, ::testing::ValuesIn (unusableCases),
                          [] (const auto& c) { return std::string (c.param.name); });

TEST (NoPlayHead, NothingRendersAndAMidiHitWaitsForOne)
{
    auto rig = makeRig (rate, block);
    auto& proc = rig->processor;
    LaneSettings lane;
    lane.mask = 0xffff;
    storeLane (proc, 0, 0, lane);
    rig->renderBlock (256);  // lane 1 mid-hit
    const float held = proc.voices[0].outL;
    ASSERT_NE (held, 0.0f);

    proc.setPlayHead (nullptr);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (2, 60, (juce::uint8) 100), 30);
    juce::AudioBuffer<float> buffer (proc.getTotalNumOutputChannels(), block);
    proc.processBlock (buffer, midi);

    EXPECT_EQ (proc.voices[0].outL, held);
    EXPECT_EQ (buffer.getSample (rig->auxChannel (1), block - 1), held + proc.voices[0].outR);
    EXPECT_TRUE (proc.voices[1].idle);
    EXPECT_EQ (proc.voices[1].scheduledTrigger, 30.0);

    // The play head is back: the pending hit starts at its sample of the next block.
    proc.setPlayHead (&rig->playHead);
    const int next = rig->recording.size();
    rig->renderBlock (block);
    EXPECT_EQ (onsets (rig->recording.channel (rig->auxChannel (2)), next), std::vector<int> { next + 30 });
}
