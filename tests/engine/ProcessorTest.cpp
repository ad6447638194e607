/*
 * Checks the processor's audio interface: its seven stereo output buses, which layouts it accepts,
 * and how prepareToPlay sizes the sample-to-beat timeline without losing entries. It then checks
 * how prepareToPlay wires each track clock to its voice, to the shared timeline and to the active
 * pattern's slice of the pattern store. A block rendered with a play head in between shows that a
 * pattern chosen during playback survives a later prepare.
 */
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

using tavro::TestSupport::noTuning;

namespace
{
    using Layout = juce::AudioProcessor::BusesLayout;

    // The one layout the processor accepts: no input and seven stereo outputs. Each case below
    // changes one thing in it.
    Layout instrumentLayout()
    {
        Layout layout;
        for (int b = 0; b < 7; ++b)
            layout.outputBuses.add (juce::AudioChannelSet::stereo());
        return layout;
    }
}

TEST (Processor, DeclaresNoInputAndSevenStereoOutputs)
{
    VEXDrumAudioProcessor processor (noTuning());

    EXPECT_EQ (processor.getName(), "Tavro Lumeta");
    EXPECT_EQ (processor.getBusCount (true), 0);
    ASSERT_EQ (processor.getBusCount (false), 7);
    // Seven stereo buses give 14 channels.
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 14);

    const char* names[] = { "Output", "Aux 1", "Aux 2", "Aux 3", "Aux 4", "Aux 5", "Aux 6" };
    for (int b = 0; b < 7; ++b)
    {
        auto* bus = processor.getBus (false, b);
        EXPECT_EQ (bus->getName(), names[b]);
        EXPECT_EQ (bus->getCurrentLayout(), juce::AudioChannelSet::stereo());
        EXPECT_TRUE (bus->isEnabled());
    }

    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_EQ (processor.getTailLengthSeconds(), 2.0);
}

TEST (Processor, AcceptsOnlyNoInputStereoMainAndSixStereoFurtherOutputs)
{
    VEXDrumAudioProcessor processor (noTuning());

    struct Case
    {
        const char* what;
        Layout layout;
        bool accepted;
    };

    std::vector<Case> cases;
    cases.push_back ({ "no input, stereo main, six stereo aux", instrumentLayout(), true });

    {
        auto l = instrumentLayout();
        // A disabled input bus counts as no input, so this layout is still accepted.
        l.inputBuses.add (juce::AudioChannelSet::disabled());
        cases.push_back ({ "disabled input bus", l, true });
    }
    {
        auto l = instrumentLayout();
        l.outputBuses.getReference (0) = juce::AudioChannelSet::mono();
        cases.push_back ({ "mono main", l, false });
    }
    {
        auto l = instrumentLayout();
        l.inputBuses.add (juce::AudioChannelSet::stereo());
        cases.push_back ({ "enabled input", l, false });
    }
    {
        auto l = instrumentLayout();
        // Leaves the main output and only five auxiliary outputs.
        l.outputBuses.removeLast();
        cases.push_back ({ "only five aux", l, false });
    }
    {
        auto l = instrumentLayout();
        l.outputBuses.getReference (6) = juce::AudioChannelSet::disabled();
        cases.push_back ({ "sixth aux disabled", l, false });
    }
    {
        auto l = instrumentLayout();
        l.outputBuses.getReference (3) = juce::AudioChannelSet::mono();
        cases.push_back ({ "one mono aux", l, false });
    }
    {
        Layout l;
        l.outputBuses.add (juce::AudioChannelSet::stereo());
        cases.push_back ({ "main only", l, false });
    }

    for (const auto& c : cases)
        EXPECT_EQ (processor.isBusesLayoutSupported (c.layout), c.accepted) << c.what;
}

// prepareToPlay sets samplePeriod to 1/rate and resizes ppqAtSample to the block size, keeping
// existing entries and zero-filling new ones. Going from 512 to 256 keeps 1 to 256; going on to
// 1024 keeps those and leaves 256 to 1023 at 0.
TEST (Processor, PrepareToPlayResizesTheTimelineKeepingEntries)
{
    VEXDrumAudioProcessor processor (noTuning());
    EXPECT_EQ (processor.timeline.samplePeriod, 0.0);
    EXPECT_TRUE (processor.timeline.ppqAtSample.empty());

    processor.prepareToPlay (48000.0, 512);
    EXPECT_EQ (processor.timeline.samplePeriod, 1.0 / 48000.0);
    ASSERT_EQ (processor.timeline.ppqAtSample.size(), 512u);

    for (size_t i = 0; i < 512; ++i)
        processor.timeline.ppqAtSample[i] = 1.0 + (double) i;

    processor.prepareToPlay (96000.0, 256);
    EXPECT_EQ (processor.timeline.samplePeriod, 1.0 / 96000.0);
    ASSERT_EQ (processor.timeline.ppqAtSample.size(), 256u);
    for (size_t i = 0; i < 256; ++i)
        ASSERT_EQ (processor.timeline.ppqAtSample[i], 1.0 + (double) i) << i;

    processor.prepareToPlay (44100.0, 1024);
    ASSERT_EQ (processor.timeline.ppqAtSample.size(), 1024u);
    for (size_t i = 0; i < 256; ++i)
        ASSERT_EQ (processor.timeline.ppqAtSample[i], 1.0 + (double) i) << i;
    for (size_t i = 256; i < 1024; ++i)
        ASSERT_EQ (processor.timeline.ppqAtSample[i], 0.0) << i;
}

TEST (Processor, PrepareToPlayWiresEachClockToItsVoiceAndTheActivePattern)
{
    VEXDrumAudioProcessor processor (noTuning());

    // Before the first prepare, no clock points at a voice or the timeline.
    for (const auto& clock : processor.trackManagers)
    {
        EXPECT_EQ (clock.voice, nullptr);
        EXPECT_EQ (clock.timeline, nullptr);
    }

    auto expectPointedAt = [&] (int pattern)
    {
        for (int t = 0; t < 6; ++t)
        {
            SCOPED_TRACE ("pattern " + std::to_string (pattern) + " track " + std::to_string (t));
            const auto& clock = processor.trackManagers[t];
            const auto slice = processor.patternStore.trackSlice (pattern, t);
            EXPECT_EQ (clock.voice, &processor.voices[t]);
            EXPECT_EQ (clock.timeline, &processor.timeline);
            EXPECT_EQ (clock.activeStepParams.load(), slice.stepValues);
            EXPECT_EQ (clock.activeTimeParams.load(), slice.time);
            EXPECT_EQ (clock.activeSkipParams.load(), slice.skip);
            // Every prepare sets each clock's step back to −1, even after a block has advanced it.
            EXPECT_EQ (clock.currentStep.load(), -1);
            EXPECT_EQ (processor.voices[t].sampleRate, 48000.0);
        }
    };

    // A new instance plays the pattern its default program selects.
    const int first = processor.activePattern.load();
    ASSERT_EQ (first, (int) processor.patternValue->load());
    processor.prepareToPlay (48000.0, 256);
    expectPointedAt (first);

    // With no pattern active (as a program change leaves it until its state is loaded): pattern 0.
    processor.activePattern.store (-1);
    // An active pattern of −1 makes prepare fall back to the slices of pattern 0.
    processor.prepareToPlay (48000.0, 256);
    expectPointedAt (0);

    // Select pattern 3 and let a block switch to it; a re-prepare stays on it.
    tavro::EngineTest::FixedPlayHead playHead;
    playHead.ppq = 2.3;
    processor.setPlayHead (&playHead);
    auto* pattern = processor.apvts.getParameter ("PATTERN");
    pattern->setValueNotifyingHost (pattern->convertTo0to1 (3.0f));
    // Set before the block, so that the checks after the re-prepare show these fields are not put
    // back to a starting value.
    processor.trackManagers[2].gain = 0.25f;
    processor.trackManagers[2].fired = true;
    tavro::EngineTest::renderBlock (processor, 256);
    ASSERT_EQ (processor.activePattern.load(), 3);
    // The block moved the clocks on, which the re-prepare below sets back to −1.
    EXPECT_NE (processor.trackManagers[0].currentStep.load(), -1);

    // The re-prepare keeps pattern 3, the one the block switched to.
    processor.prepareToPlay (48000.0, 256);
    expectPointedAt (3);

    // Gain and the fired flag survive a re-prepare.
    EXPECT_EQ (processor.trackManagers[2].fired, true);
    EXPECT_NE (processor.trackManagers[2].gain, 1.0f);
}
