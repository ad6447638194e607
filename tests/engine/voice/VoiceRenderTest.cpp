// A sounding voice: envelope timing and idling, the pitch sweep, pan and level, pitch across
// sample rates, and staying defined for any pitch a sweep or a tuning source produces.

#include "VoiceRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

using namespace tavro::VoiceTest;

// Release 1 of 1 s outlasts the amplitude decay, so in frequency modulation mode idling has to
// follow the amplitude envelope alone.
TEST (VoiceRender, FmHitDecaysForTwiceRelease2AfterTheAttackThenIdlesOneSampleLater)
{
    VoiceRig rig;
    rig.knob (P::release2, 0.1f).knob (P::release1, 1.0f);
    rig.midiHit();

    int attackSamples = 0, decaySamples = 0;
    while (rig.voice.ampEnvelope.state != VoiceEnvelope::State::off)
    {
        (rig.voice.ampEnvelope.state == VoiceEnvelope::State::attack ? attackSamples : decaySamples)++;
        rig.voice.process();
        ASSERT_FALSE (rig.voice.idle);
        // One second of samples is the cap, so an envelope that never ends fails the test instead
        // of looping.
        ASSERT_LT (attackSamples + decaySamples, 48000);
    }

    // 0.005 s and 0.2 s at 48 kHz, within a sample of rounding in the envelope phase.
    EXPECT_NEAR (attackSamples, 240, 1);
    EXPECT_NEAR (decaySamples, 9600, 1);

    // The sample after the envelope ends is silent and idles the voice, although the
    // modulation envelope (Release 1 of 1 s) still runs.
    rig.voice.process();
    EXPECT_TRUE (rig.voice.idle);
    EXPECT_EQ (rig.voice.outL, 0.0f);
    EXPECT_EQ (rig.voice.outR, 0.0f);
    EXPECT_NE (rig.voice.modEnvelope.state, VoiceEnvelope::State::off);
}

// Release 1 of 0.3 s decays over 28800 samples, well past the amplitude envelope's 5 ms attack and
// 0.1 s decay, so the voice must keep sounding until the modulation envelope ends too.
TEST (VoiceRender, MixHitIdlesOnlyOnceBothEnvelopesHaveEnded)
{
    VoiceRig rig;
    rig.knob (P::algorithm, 1.0f).knob (P::release2, 0.05f).knob (P::release1, 0.3f);
    rig.midiHit();

    int samples = 0;
    while (rig.voice.modEnvelope.state != VoiceEnvelope::State::off)
    {
        rig.voice.process();
        ++samples;
        ASSERT_FALSE (rig.voice.idle) << samples;
        ASSERT_LT (samples, 48000);
    }

    EXPECT_EQ (rig.voice.ampEnvelope.state, VoiceEnvelope::State::off);
    EXPECT_NEAR (samples, 2 * 0.3 * 48000, 2);  // the modulation envelope has no attack

    rig.voice.process();
    EXPECT_TRUE (rig.voice.idle);
    EXPECT_EQ (rig.voice.outL, 0.0f);
}

// The first sample puts the modulation envelope's zero-attack step of 1.03 into op1's modDepth;
// the second is the decay's start just under 2^0 - 0.03125.
TEST (VoiceRender, FmModulationDepthStartsAt1_03)
{
    VoiceRig rig;
    rig.midiHit();
    rig.voice.process();
    EXPECT_EQ (rig.voice.op1.modDepth, (double) 1.03f);
    EXPECT_EQ (rig.voice.modEnvelope.state, VoiceEnvelope::State::decay);

    rig.voice.process();
    EXPECT_LT (rig.voice.op1.modDepth, 0.96875);
    EXPECT_GT (rig.voice.op1.modDepth, 0.96);
}

// With speed 0 the pitch envelope is still in attack after 2000 samples and the frequency stays
// exactly at Start.
TEST (VoiceRender, SpeedZeroHoldsStartAndSpeedOneCollapsesTheSweepInTwoSamples)
{
    {
        VoiceRig rig;
        rig.knob (P::frequencyStart, 1000.0f).knob (P::frequencyEnd, 200.0f).knob (P::speed, 0.0f);
        rig.midiHit();
        for (int i = 0; i < 2000; ++i)
        {
            rig.voice.process();
            ASSERT_EQ (rig.voice.op1.frequency, 1000.0f) << i;
        }
        EXPECT_EQ (rig.voice.pitchEnvelope.state, VoiceEnvelope::State::attack);
    }

    VoiceRig rig;
    rig.knob (P::frequencyStart, 1000.0f).knob (P::frequencyEnd, 200.0f).knob (P::speed, unit (1.0f));
    rig.midiHit();

    // Start + 0.03 (Start - End), End - 0.03125 (Start - End), then End for good.
    const float expected[] = { 1024.0f, 175.0f, 200.0f, 200.0f, 200.0f };
    for (float f : expected)
    {
        rig.voice.process();
        EXPECT_FLOAT_EQ (rig.voice.op1.frequency, f);
        EXPECT_EQ (rig.voice.op2.frequency, rig.voice.op1.frequency);
    }
}

// Speed 0.01 gives a pitch release of 0.99 s and the decay runs for twice that, 1.98 s or 95040
// samples, with the frequency never rising on the way.
TEST (VoiceRender, SlowestSweepLasts1_98Seconds)
{
    VoiceRig rig;
    rig.knob (P::frequencyStart, 1000.0f).knob (P::frequencyEnd, 100.0f).knob (P::speed, unit (0.01f)).knob (P::release2, 1.0f);
    rig.midiHit();

    int samples = 0;
    float previous = std::numeric_limits<float>::infinity();
    while (rig.voice.pitchEnvelope.state != VoiceEnvelope::State::off)
    {
        rig.voice.process();
        ASSERT_LE (rig.voice.op1.frequency, previous) << samples;
        previous = rig.voice.op1.frequency;
        ASSERT_LT (++samples, 200000);
    }

    EXPECT_NEAR (samples, 1.98 * 48000, 2);
    rig.voice.process();
    EXPECT_EQ (rig.voice.op1.frequency, 100.0f);
}

// The shares fit output * amplitude * level * 0.5 split by pan: level 0.5 at centre gives 0.5 *
// 0.5 * 0.5 = 0.125 on each side, pan 0 sends the whole 0.5 left.
TEST (VoiceRender, PanSplitsAndLevelScalesHalfOfTheSignal)
{
    struct Case
    {
        float level, pan;
        float leftShare, rightShare;  // of op1.output * amplitude
    };

    for (const auto& c : { Case { 1.0f, 0.0f, 0.5f, 0.0f }, Case { 1.0f, 1.0f, 0.0f, 0.5f }, Case { 0.5f, 0.5f, 0.125f, 0.125f },
                           Case { 0.0f, 0.5f, 0.0f, 0.0f } })
    {
        VoiceRig rig;
        rig.knob (P::level, unit (c.level)).knob (P::pan, unit (c.pan)).knob (P::wave, unit (1.0f));
        rig.midiHit();

        // The amplitude envelope, stepped alongside.
        VoiceEnvelope amp;
        amp.sampleRate = 48000.0f;
        amp.attack = 0.005f;
        amp.release = 0.1f;
        amp.state = VoiceEnvelope::State::attack;

        for (int i = 0; i < 2000; ++i)
        {
            rig.voice.process();
            const float out = rig.voice.op1.output * amp.tick();
            ASSERT_EQ (rig.voice.outL, c.leftShare * out) << c.level << "/" << c.pan << " sample " << i;
            ASSERT_EQ (rig.voice.outR, c.rightShare * out) << c.level << "/" << c.pan << " sample " << i;
        }
    }
}

namespace
{
    /** Rising zero crossings of op1 over one second: its frequency in Hz, within one. */
    int measuredFrequency (double sampleRate, float knobHz)
    {
        VoiceRig rig (sampleRate);
        // Mix mode without feedback: op1 is a plain sine.
        rig.knob (P::algorithm, 1.0f).knob (P::frequencyStart, knobHz).knob (P::frequencyEnd, knobHz).knob (P::release2, 1.0f);
        rig.midiHit();

        int crossings = 0;
        float previous = 0.0f;
        for (int i = 0; i < (int) sampleRate; ++i)
        {
            rig.voice.process();
            // Only a step from negative to zero or above counts, one rising crossing per period.
            if (previous < 0.0f && rig.voice.op1.output >= 0.0f)
                ++crossings;
            previous = rig.voice.op1.output;
        }
        return crossings;
    }
}

TEST (VoiceRender, SamePitchAt48And96Kilohertz)
{
    for (float knob : { 55.0f, 441.0f, 1500.0f })
    {
        // Each rate builds its own rig and counts a second of its own samples, so both counts are
        // in Hz.
        const int at48 = measuredFrequency (48000.0, knob);
        const int at96 = measuredFrequency (96000.0, knob);

        // The operator sounds at twice the knob frequency. Dropping the phase fraction every
        // sample flattens it by under one unit per sample (0.7 % at 55 Hz and 96 kHz); the
        // two rates agree within that and a crossing of counting.
        EXPECT_NEAR (at48, 2.0f * knob, 0.008f * 2.0f * knob + 1.0f) << knob;
        EXPECT_NEAR (at96, at48, 0.008f * at48 + 1.0f) << knob;
    }
}

TEST (VoiceRender, SweepOvershootingBelowZeroHertzStaysDefined)
{
    for (float algorithm : { 0.0f, 1.0f })
        for (int wave = 0; wave <= 7; ++wave)
        {
            // The Start knob's 3001 Hz is above the top and stays unclamped, so speed 1 drives the
            // second sample to about -73 Hz.
            VoiceRig rig;
            rig.knob (P::frequencyStart, 3001.0f).knob (P::frequencyEnd, 20.0f).knob (P::speed, unit (1.0f));
            rig.knob (P::algorithm, algorithm).knob (P::wave, unit (wave / 7.0f)).knob (P::feedback, 1.0f).knob (P::ratio, 1.0f);
            rig.knob (P::level, 1.0f).knob (P::pan, 0.0f);
            rig.midiHit();

            rig.voice.process();
            rig.voice.process();
            ASSERT_LT (rig.voice.op1.frequency, 0.0f);  // 20 - 0.03125 * 2981 Hz

            // Every wave row in both modes, with full feedback, level and ratio, must then keep
            // both outputs finite and within full scale for up to 0.1 s.
            for (int i = 0; i < 4800 && ! rig.voice.idle; ++i)
            {
                rig.voice.process();
                ASSERT_TRUE (outputSane (rig.voice)) << "algorithm " << algorithm << " wave " << wave << " sample " << i;
            }
        }
}

TEST (VoiceRender, AnyHeldNotePitchStaysDefinedAndTheVoiceRecovers)
{
    const double inf = std::numeric_limits<double>::infinity();
    // The pitches cover values far above the sweep range, both infinities, NaN, a tiny positive
    // value and a large negative one.
    const double pitches[] = { 1.0e6, 1.0e30, 1.0e300, inf, -inf, std::numeric_limits<double>::quiet_NaN(), 1.0e-30, -1.0e30 };

    for (double held : pitches)
        for (float speed : { 0.0f, 0.5f, 1.0f })
            for (float algorithm : { 0.0f, 1.0f })
            {
                VoiceRig rig;
                rig.knob (P::speed, unit (speed)).knob (P::algorithm, algorithm).knob (P::feedback, 1.0f).knob (P::level, 1.0f);
                rig.voice.noteFrequency = held;
                rig.midiHit();

                for (int i = 0; i < 2000 && ! rig.voice.idle; ++i)
                {
                    rig.voice.process();
                    ASSERT_TRUE (outputSane (rig.voice)) << held << " Hz, speed " << speed << ", algorithm " << algorithm;
                }

                // Without the note the next hit plays the knob pitch again.
                rig.voice.noteFrequency = -1.0;
                rig.midiHit();
                rig.voice.process();
                // 150 Hz is the Start knob's default, which the rig takes from the voice settings.
                EXPECT_EQ (rig.voice.op1.frequency, 150.0f);
                EXPECT_TRUE (outputSane (rig.voice));
            }
}

TEST (VoiceRender, PrepareResetsOperatorsAndRestartsEnvelopesWithoutTouchingIdle)
{
    VoiceRig rig;
    rig.knob (P::algorithm, 1.0f).knob (P::feedback, 0.9f).knob (P::release2, 0.3f);
    rig.midiHit();
    for (int i = 0; i < 500; ++i)
        rig.voice.process();

    // prepare at a new rate, on a running mix hit with feedback 0.9, puts op2 back as op1's
    // modulator with a modDepth of 0.5 and restarts the envelopes at 96 kHz, leaving idle as it
    // was.
    rig.voice.prepare (96000.0);
    EXPECT_FALSE (rig.voice.idle);
    EXPECT_EQ (rig.voice.op1.modulator, &rig.voice.op2);
    EXPECT_EQ (rig.voice.op2.modDepth, 0.5);
    EXPECT_EQ (rig.voice.op1.sampleRate, 96000u);
    EXPECT_EQ (rig.voice.ampEnvelope.state, VoiceEnvelope::State::attack);
    EXPECT_EQ (rig.voice.ampEnvelope.sampleRate, 96000.0f);

    VoiceRig fresh;
    EXPECT_TRUE (fresh.voice.idle);
    EXPECT_EQ (fresh.voice.noteFrequency, -1.0);
    EXPECT_EQ (fresh.voice.scheduledTrigger, -1.0);
}
