// Six voices rendered together by the lane kernel against the same six rendered one by one
// through FMVoice::process: the same bits on every sample, on every instruction set this
// machine runs, over whole hits with long releases at every sample rate, with lanes in
// both modes, silent lanes, lanes retriggered while the others ring, held notes, and runs of
// any length.

#include "SimdTestTargets.h"

#include "engine/FMVoice.h"
#include "engine/VoiceLanes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <random>
#include <vector>

namespace
{
    constexpr int numVoices = tavro::VoiceLanes::maxLanes;

    struct Lane
    {
        std::atomic<float> knobs[ParameterSet::numStepValues];
        FMVoice voice;
    };

    bool sameBits (float a, float b) { return std::memcmp (&a, &b, sizeof a) == 0; }

    class VoiceLanesTest : public ::testing::TestWithParam<int64_t>
    {
    protected:
        void SetUp() override { tavro::SimdTarget::restrictTo (GetParam()); }
        void TearDown() override { tavro::SimdTarget::restrictTo (0); }
    };

    /** Random knobs: either mode, any wave and ratio, sweeps or none, releases up to 1 s. */
    void randomKnobs (Lane& lane, std::mt19937& rng)
    {
        std::uniform_real_distribution<float> unit (0.0f, 1.0f);
        const float settings[ParameterSet::numStepValues] = {
            unit (rng), unit (rng), 20.0f + 2980.0f * unit (rng), 20.0f + 2980.0f * unit (rng),
            unit (rng), unit (rng) < 0.3f ? 0.0f : unit (rng), unit (rng), unit (rng),
            0.0002f + unit (rng), 0.0002f + (unit (rng) < 0.5f ? unit (rng) : 0.02f * unit (rng)),
            unit (rng) < 0.5f ? 0.0f : 1.0f,
        };

        for (int i = 0; i < ParameterSet::numStepValues; ++i)
            lane.knobs[i].store (settings[i]);
    }
}

TEST_P (VoiceLanesTest, RenderTogetherAsEachVoiceRendersAlone)
{
    std::mt19937 rng (4242);
    const double rates[] = { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 };

    for (int round = 0; round < 6; ++round)
    {
        const double rate = rates[round % 5];
        Lane together[numVoices], alone[numVoices];

        for (int v = 0; v < numVoices; ++v)
        {
            randomKnobs (together[v], rng);
            for (int i = 0; i < ParameterSet::numStepValues; ++i)
            {
                alone[v].knobs[i].store (together[v].knobs[i].load());
                together[v].voice.paramValues[i] = &together[v].knobs[i];
                alone[v].voice.paramValues[i] = &alone[v].knobs[i];
            }

            const double note = v % 3 == 0 ? 55.0 * (1 + v) : -1.0;
            for (auto* lane : { &together[v], &alone[v] })
            {
                lane->voice.prepare (rate);
                lane->voice.noteFrequency = note;
                if (v != 5)  // one lane stays silent
                    lane->voice.triggerVoice (nullptr);
            }
        }

        tavro::VoiceLanes lanes;
        FMVoice* pointers[numVoices];
        for (int v = 0; v < numVoices; ++v)
        {
            pointers[v] = &together[v].voice;
            lanes.load (v, together[v].voice, true);
        }

        const int total = (int) (rate * 2.2);
        const int stride = 4096;
        std::vector<float> left ((size_t) (tavro::LaneBank::lanes * stride)), right (left.size());

        for (int done = 0; done < total;)
        {
            const int run = std::min (total - done, 1 + (int) (rng() % (unsigned) stride));
            lanes.render (pointers, run, { left.data(), right.data(), stride });

            for (int i = 0; i < run; ++i)
            {
                for (int v = 0; v < numVoices; ++v)
                {
                    auto& voice = alone[v].voice;
                    if (! voice.idle)
                        voice.process();

                    ASSERT_TRUE (sameBits (left[(size_t) (v * stride + i)], voice.outL) && sameBits (right[(size_t) (v * stride + i)], voice.outR))
                        << "round " << round << " (" << rate << " Hz), lane " << v << ", sample " << done + i << ": "
                        << left[(size_t) (v * stride + i)] << " for " << voice.outL;
                }
            }

            done += run;

            // Now and then a lane restarts while the others ring, sometimes after a prepare
            // (which routes op1 to op2 even in mix mode) or with new knobs.
            for (int v = 0; v < numVoices; ++v)
            {
                lanes.store (v, together[v].voice);
                if (rng() % 6 == 0)
                {
                    const bool reprepare = rng() % 3 == 0;
                    if (rng() % 2 == 0)
                    {
                        randomKnobs (together[v], rng);
                        for (int i = 0; i < ParameterSet::numStepValues; ++i)
                            alone[v].knobs[i].store (together[v].knobs[i].load());
                    }

                    for (auto* lane : { &together[v], &alone[v] })
                        if (reprepare)
                            lane->voice.prepare (rate);
                        else
                            lane->voice.triggerVoice (nullptr);
                }
                lanes.load (v, together[v].voice, true);
            }
        }

        for (int v = 0; v < numVoices; ++v)
        {
            lanes.store (v, together[v].voice);
            EXPECT_EQ (together[v].voice.idle, alone[v].voice.idle);
            EXPECT_TRUE (sameBits ((float) together[v].voice.ampEnvelope.phase, (float) alone[v].voice.ampEnvelope.phase));
            EXPECT_EQ (together[v].voice.op1.phase, alone[v].voice.op1.phase);
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Targets, VoiceLanesTest, ::testing::ValuesIn (tavro::EngineTest::simdTargets()),
                          [] (const auto& target) { return std::string (tavro::SimdTarget::name (target.param)); });
