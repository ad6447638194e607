// What the run command plays: the start-up state (the default factory program) rendered for
// 8 bars at 120 BPM sounds on the aux outputs of its lanes, and every hit that can be told
// apart lands where the step clock puts a step of the playing pattern.

#include "RenderTestSupport.h"
#include "tools/render/OfflineRenderer.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tavro;

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr double bpm = 120.0;

    /** First sample of every step window of one lane, as the clock computes it. */
    std::vector<int> windowStarts (VEXDrumAudioProcessor& p, int pattern, int lane, juce::int64 numSamples)
    {
        const auto& store = p.patternStore;
        const int speed = 1 + juce::roundToInt (store.speed (pattern, lane).getValue() * 9.0f);
        const int length = 1 + juce::roundToInt (store.length (pattern, lane).getValue() * 15.0f);
        const float stepLen = 4.0f / (float) TrackManager::division[speed - 1];
        const double perSample = bpm / 60.0 / sampleRate;

        std::vector<int> starts;
        bool inside = false;

        for (juce::int64 i = 0; i < numSamples; ++i)
        {
            const double ppq = (double) i * perSample;
            const int step = (int) std::fmod (ppq / (double) stepLen, (double) length);
            const float time = store.time (pattern, lane, step).getValue();
            const float threshold = (float) ((double) (stepLen * time) * 0.99);
            const double phase = std::fmod (ppq, (double) stepLen);
            const bool now = threshold <= phase && phase <= (double) threshold + 0.001;

            if (now && ! inside)
                starts.push_back ((int) i);
            inside = now;
        }

        return starts;
    }
}

TEST (DefaultProgramRender, AuxOutputsSoundTheirLanesInTime)
{
    tavro::TestSupport::TemporaryFolder folder { "tavro-render" };

    RenderSettings settings;
    settings.outputFolder = folder.get();
    settings.bars = 8;
    settings.bpm = bpm;
    settings.sampleRate = sampleRate;

    OfflineRenderer renderer (settings);
    ASSERT_TRUE (renderer.load().wasOk());

    RenderReport report;
    ASSERT_TRUE (renderer.render (report).wasOk());

    auto& processor = renderer.getProcessor();
    const int pattern = processor.activePattern.load();
    ASSERT_GE (pattern, 0);

    const auto numSamples = OfflineRenderer::samplesForBars (8, bpm, sampleRate);
    int lanesHeard = 0;

    for (int lane = 0; lane < 6; ++lane)
    {
        const auto aux = tavro::RenderTestSupport::readWav (folder.get().getChildFile ("aux" + juce::String (lane + 1) + ".wav"));
        ASSERT_EQ (aux.getNumSamples(), numSamples);

        const auto mask = juce::roundToInt (processor.patternStore.mask (pattern, lane).getValue() * 65535.0f);
        if (mask == 0)
            continue;

        ASSERT_GT (aux.getMagnitude (0, 0, aux.getNumSamples()), 0.0f) << "lane " << lane + 1;
        ++lanesHeard;

        const auto starts = windowStarts (processor, pattern, lane, numSamples);
        const auto heard = tavro::RenderTestSupport::onsets (aux, 0);
        EXPECT_FALSE (heard.empty()) << "lane " << lane + 1;

        // The play head's position may round one sample apart from this plain sum.
        for (const int onset : heard)
        {
            const bool onAWindow = std::any_of (starts.begin(), starts.end(), [onset] (int s) { return std::abs (s - onset) <= 1; });
            EXPECT_TRUE (onAWindow) << "lane " << lane + 1 << " onset at sample " << onset;
        }
    }

    EXPECT_GE (lanesHeard, 4) << "the default program should play most of its lanes";

    const auto main = tavro::RenderTestSupport::readWav (folder.get().getChildFile ("main.wav"));
    EXPECT_GT (main.getRMSLevel (0, 0, main.getNumSamples()), 0.01f);
}
