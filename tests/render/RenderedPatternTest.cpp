// Sequenced hits rendered offline land on the samples their step windows predict.

#include "RenderTestSupport.h"
#include "support/ProcessorDefaults.h"
#include "tools/render/OfflineRenderer.h"

#include <gtest/gtest.h>

using namespace tavro;
using namespace tavro::RenderTestSupport;

namespace
{
    // 120 BPM at 48 kHz: one quarter note is 24000 samples, one sixteenth 6000, a bar 96000.
    // The play head reports each block's position as one correctly rounded division, so a
    // step window that opens on a whole sample is entered on that sample, not one later.
    constexpr int bar = 96000;
    constexpr int eightBars = 8 * bar;

    std::vector<int> every (int first, int period)
    {
        std::vector<int> samples;
        for (int s = first; s < eightBars; s += period)
            samples.push_back (s);
        return samples;
    }

    struct LaneCase
    {
        int lane, mask, speed, length;
        int timedStep;  // step whose Time is 1, or -1
        std::vector<int> expected;
    };

    const std::vector<LaneCase>& laneCases()
    {
        static const std::vector<LaneCase> cases {
            // Step 0 of each 16-step bar.
            { 1, 1 << 0, 7, 16, -1, every (0, bar) },
            // Steps 4 and 12: quarter notes 1 and 3 of every bar.
            { 2, (1 << 4) | (1 << 12), 7, 16, -1, every (24000, 48000) },
            // Time 1 puts the window at 0.99 of the step, 0.2475 quarter notes = 5940 samples
            // in; the threshold is a float just above that, so the first sample past it is 5941.
            { 3, 1 << 2, 7, 16, 2, every (2 * 6000 + 5941, bar) },
            // Speed 5 ("x2"): eighth-note steps of 12000 samples, 8 steps = one bar.
            { 4, 1 << 3, 5, 8, -1, every (3 * 12000, bar) },
            // Length 5: the track wraps every 1.25 quarter notes, a polymeter against the bar.
            { 5, 1 << 0, 7, 5, -1, every (0, 30000) },
            // Empty mask: silence.
            { 6, 0, 7, 16, -1, {} },
        };
        return cases;
    }

    void storeLaneCases (VEXDrumAudioProcessor& processor)
    {
        tavro::ProcessorDefaults::resetAll (processor);

        for (const auto& c : laneCases())
        {
            storeTrack (processor, 0, c.lane, c.mask, c.speed, c.length);
            if (c.timedStep >= 0)
                storeTime (processor, 0, c.lane, c.timedStep, 1.0f);
        }
    }

    class RenderedPattern : public ::testing::TestWithParam<int>
    {
    };
}

TEST_P (RenderedPattern, AuxOnsetsSitOnStepWindowsAndMainIsTheirMix)
{
    TemporaryFolder out { "tavro-render" };
    RenderSettings settings;
    settings.bars = 8;
    settings.bpm = 120.0;
    settings.sampleRate = 48000.0;
    settings.blockSize = GetParam();
    settings.outputFolder = out.get();

    OfflineRenderer renderer (settings);
    ASSERT_TRUE (renderer.load().wasOk());
    storeLaneCases (renderer.getProcessor());

    RenderReport report;
    const auto result = renderer.render (report);
    ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();
    EXPECT_EQ (report.numSamples, eightBars);
    ASSERT_EQ (report.outputs.size(), 7u);

    double rate = 0.0;
    const auto main = readWav (out.get().getChildFile ("main.wav"), &rate);
    ASSERT_EQ (main.getNumChannels(), 2);
    ASSERT_EQ (main.getNumSamples(), eightBars);
    EXPECT_EQ (rate, 48000.0);

    std::vector<juce::AudioBuffer<float>> aux;

    for (const auto& c : laneCases())
    {
        SCOPED_TRACE ("lane " + std::to_string (c.lane));
        aux.push_back (readWav (out.get().getChildFile ("aux" + juce::String (c.lane) + ".wav")));
        const auto& audio = aux.back();
        ASSERT_EQ (audio.getNumChannels(), 2);
        ASSERT_EQ (audio.getNumSamples(), eightBars);

        EXPECT_EQ (onsets (audio, 0), c.expected);

        // Both channels of an aux bus carry the same mono sum.
        for (int i = 0; i < eightBars; ++i)
            ASSERT_EQ (audio.getSample (0, i), audio.getSample (1, i)) << "sample " << i;
    }

    // Centre pan splits each voice evenly, so the aux sum is twice a side of the main mix;
    // the main bus sums the lanes in track order, which this repeats exactly.
    for (int i = 0; i < eightBars; ++i)
    {
        float side = 0.0f;
        for (const auto& a : aux)
            side += a.getSample (0, i) * 0.5f;

        ASSERT_EQ (main.getSample (0, i), side) << "sample " << i;
        ASSERT_EQ (main.getSample (1, i), side) << "sample " << i;
    }
}

// One block size that divides a sixteenth (1000) and two that do not: the play head's
// per-block positions must not move a hit.
INSTANTIATE_TEST_SUITE_P (BlockSizes, RenderedPattern, ::testing::Values (512, 1000, 4096));
