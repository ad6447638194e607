#include "engine/dsp/VoiceEnvelope.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    VoiceEnvelope makeEnvelope (float attack, float release, float sampleRate = 48000.0f)
    {
        VoiceEnvelope env;
        env.sampleRate = sampleRate;
        env.attack = attack;
        env.release = release;
        env.state = VoiceEnvelope::State::attack;
        env.phase = 0.0;
        return env;
    }
}

TEST (VoiceEnvelope, ZeroAttackGivesOneStepOf1_03ThenTheDecay)
{
    auto env = makeEnvelope (0.0f, 0.5f);
    EXPECT_EQ (env.tick(), 1.03f);
    EXPECT_EQ (env.state, VoiceEnvelope::State::decay);
    EXPECT_EQ (env.phase, 0.0);

    // The decay starts from 2^0 - 0.03125 and falls from there.
    const float first = env.tick();
    EXPECT_LT (first, 0.96875f);
    EXPECT_NEAR (first, 0.96875f, 1e-3f);
}

TEST (VoiceEnvelope, AttackRisesFor5msThenDecayFallsForTwiceTheRelease)
{
    auto env = makeEnvelope (0.005f, 0.1f);

    int attackSteps = 0;
    float previous = 0.0f, last = 0.0f;
    while (env.state == VoiceEnvelope::State::attack)
    {
        last = env.tick();
        if (attackSteps == 0)
            EXPECT_NEAR (last, 1.03f - std::exp2 (-5.0f / 240.0f), 1e-6f);
        else
            EXPECT_GT (last, previous);
        previous = last;
        ++attackSteps;
    }

    // 0.005 s at 48 kHz is 240 samples; the phase passes 1 on the 240th or 241st.
    EXPECT_GE (attackSteps, 240);
    EXPECT_LE (attackSteps, 241);
    EXPECT_NEAR (last, 0.99875f, 1e-3f);

    int decaySteps = 0;
    while (env.state == VoiceEnvelope::State::decay)
    {
        last = env.tick();
        ++decaySteps;
        ASSERT_LT (decaySteps, 20000);
    }

    // 2 * 0.1 s at 48 kHz, within one step of rounding in the phase sum.
    EXPECT_NEAR (decaySteps, 9600, 1);
    // The step that ends the decay lands just below zero.
    EXPECT_LT (last, 0.0f);
    EXPECT_GT (last, -1e-4f);

    EXPECT_EQ (env.tick(), 0.0f);
    EXPECT_EQ (env.state, VoiceEnvelope::State::off);
}

TEST (VoiceEnvelope, ZeroReleaseEndsTheDecayInOneStep)
{
    auto env = makeEnvelope (0.0f, 0.0f);
    EXPECT_EQ (env.tick(), 1.03f);
    EXPECT_EQ (env.tick(), -0.03125f);
    EXPECT_EQ (env.state, VoiceEnvelope::State::off);
    EXPECT_EQ (env.tick(), 0.0f);
}
