// What a hit captures: knob and step values, the held MIDI note, wave, ratio, feedback and
// the routing of the two operators.

#include "VoiceRig.h"

#include <gtest/gtest.h>

using namespace tavro::VoiceTest;

namespace
{
    // Knob settings with every value distinct, so a mixed-up index shows.
    void setDistinctKnobs (VoiceRig& rig)
    {
        rig.knob (P::level, unit (0.8f)).knob (P::pan, unit (0.3f)).knob (P::frequencyStart, 150.0f).knob (P::frequencyEnd, 75.0f);
        rig.knob (P::ratio, unit (0.27f)).knob (P::speed, unit (0.4f)).knob (P::wave, unit (0.33f)).knob (P::feedback, unit (0.6f));
        rig.knob (P::release1, 0.25f).knob (P::release2, 0.1f).knob (P::algorithm, 0.0f);
    }
}

// A MIDI hit passes null step values to triggerVoice, so every per-hit value must equal its knob
// exactly, with no halving of the two frequencies.
TEST (VoiceHit, MidiHitTakesTheKnobValuesUnhalved)
{
    VoiceRig rig;
    setDistinctKnobs (rig);
    rig.midiHit();

    EXPECT_FALSE (rig.voice.idle);
    // The loop covers every step-value index; the parameter name in the failure message shows
    // which index was read from the wrong knob.
    for (int i = 0; i < P::numStepValues; ++i)
        EXPECT_EQ (rig.voice.perHitValues[i], rig.knobs[(size_t) i].load()) << P::parameterStrs[i];

    // Release 2 feeds the amplitude envelope and Release 1 the modulation envelope, so the
    // distinct 0.1 s and 0.25 s catch a swap.
    EXPECT_EQ (rig.voice.ampEnvelope.release, 0.1f);
    EXPECT_EQ (rig.voice.modEnvelope.release, 0.25f);
    // The pitch envelope's release is 1 minus the speed knob, so a faster speed gives a shorter
    // sweep; the same float subtraction makes exact equality hold.
    EXPECT_EQ (rig.voice.pitchEnvelope.release, 1.0f - unit (0.4f));
    // Only the amplitude envelope has an attack, fixed at 5 ms; the other two take their single
    // 1.03 step and go straight to decay.
    EXPECT_EQ (rig.voice.ampEnvelope.attack, 0.005f);
    EXPECT_EQ (rig.voice.modEnvelope.attack, 0.0f);
    EXPECT_EQ (rig.voice.pitchEnvelope.attack, 0.0f);
}

TEST (VoiceHit, StepValuesOfZeroGiveTheKnobSettingsWithBothFrequenciesHalved)
{
    VoiceRig rig;
    setDistinctKnobs (rig);
    // The step objects are left at their default of 0, so each value is the knob plus no
    // modulation; only the two frequencies come out changed.
    rig.sequencedHit();

    for (int i = 0; i < P::numStepValues; ++i)
    {
        const float knob = rig.knobs[(size_t) i].load();
        if (i == P::frequencyStart || i == P::frequencyEnd)
            EXPECT_FLOAT_EQ (rig.voice.perHitValues[i], 0.5f * knob) << P::parameterStrs[i];  // float pow: 4 ulps
        else
            EXPECT_EQ (rig.voice.perHitValues[i], knob) << P::parameterStrs[i];
    }
}

// The cases fit knob * (3000 / knob)^step, then halved: 150 Hz at step 0.5 is 150 * sqrt(20) =
// 670.8, halved to 335.4; 30 Hz at 0.25 is 30 * 100^0.25 = 94.9, halved to 47.4; step 1 reaches
// 3000 from any knob and halves to 1500.
TEST (VoiceHit, FrequencyStepValuesMoveExponentiallyTowards3000HzThenHalve)
{
    struct Case
    {
        float knob, step, expected;  // expected within 4 float ulps
    };

    const Case cases[] = {
        { 150.0f, 1.0f, 1500.0f },
        { 20.0f, 1.0f, 1500.0f },
        { 150.0f, 0.5f, 0.5f * 150.0f * std::sqrt (20.0f) },
        { 30.0f, 0.25f, 0.5f * 30.0f * std::pow (100.0f, 0.25f) },
        { 3000.0f, 0.7f, 1500.0f },
        { 3001.0f, 0.0f, 1500.5f },  // above the top: the knob value itself for every step value
        { 3001.0f, 1.0f, 1500.5f },
    };

    for (const auto& c : cases)
    {
        VoiceRig rig;
        // Both frequency knobs and both step values are set alike, so one expected value serves
        // Start and End.
        rig.knob (P::frequencyStart, c.knob).knob (P::frequencyEnd, c.knob).step (P::frequencyStart, c.step).step (P::frequencyEnd, c.step);
        rig.sequencedHit();
        EXPECT_FLOAT_EQ (rig.voice.perHitValues[P::frequencyStart], c.expected) << c.knob << " Hz, step " << c.step;
        EXPECT_FLOAT_EQ (rig.voice.perHitValues[P::frequencyEnd], c.expected) << c.knob << " Hz, step " << c.step;
    }
}

// Outside the frequencies, a step value v moves the knob b part of the way towards 1; pan with
// step 1 lands exactly on 1 whatever the knob.
TEST (VoiceHit, OtherStepValuesRaiseTheKnobLinearly)
{
    VoiceRig rig;
    rig.knob (P::release2, 0.1f).step (P::release2, 0.5f);
    rig.knob (P::level, unit (0.2f)).step (P::level, 0.25f);
    rig.knob (P::pan, unit (0.6f)).step (P::pan, 1.0f);
    rig.sequencedHit();

    // Release modulation is linear in seconds: 0.1 s + 0.5 (1 - 0.1 s) = 0.55 s.
    EXPECT_FLOAT_EQ (rig.voice.perHitValues[P::release2], 0.55f);
    // The amplitude envelope takes its release from the modulated per-hit value, so the 0.55 s
    // reaches it and not the 0.1 s knob.
    EXPECT_EQ (rig.voice.ampEnvelope.release, rig.voice.perHitValues[P::release2]);
    // b + v (1 - b) in double from the float knob and step values, then stored as float.
    const double b = rig.knobs[P::level].load(), v = rig.steps[P::level]->getValue();
    EXPECT_EQ (rig.voice.perHitValues[P::level], (float) (b + v * (1.0 - b)));
    EXPECT_EQ (rig.voice.perHitValues[P::pan], 1.0f);
}

TEST (VoiceHit, AlgorithmStepValueOfHalfOrMoreMakesAMixModeHit)
{
    struct Case
    {
        float knob, step;
        bool mix;
    };

    for (const auto& c : { Case { 0.0f, 0.0f, false }, Case { 0.0f, 0.49f, false }, Case { 0.0f, 0.5f, true }, Case { 0.0f, 1.0f, true },
                           Case { 1.0f, 0.0f, true } })
    {
        VoiceRig rig;
        rig.knob (P::algorithm, c.knob).step (P::algorithm, c.step);
        rig.sequencedHit();
        EXPECT_EQ (rig.voice.op1.modulator, c.mix ? nullptr : &rig.voice.op2) << c.knob << " + " << c.step;
        // op2 is its own modulator in every case, the feedback path that the feedback knob scales.
        EXPECT_EQ (rig.voice.op2.modulator, &rig.voice.op2) << c.knob << " + " << c.step;
    }

    // The next hit without the step value is frequency modulation again.
    VoiceRig rig;
    // The mode is chosen afresh on each hit: the mix a step value of 1 gave does not carry over to
    // a MIDI hit without step values.
    rig.step (P::algorithm, 1.0f);
    rig.sequencedHit();
    rig.midiHit();
    EXPECT_EQ (rig.voice.op1.modulator, &rig.voice.op2);
}

// A held note sets Start to its frequency and scales End by the same factor, End then clamped to
// 20 to 3000 Hz: 220 * 75 / 150 = 110, 220 * 3000 / 20 = 33000 clamped to 3000, 30 * 20 / 3000 =
// 0.2 clamped to 20.
TEST (VoiceHit, HeldNoteStartsTheSweepAtItsFrequencyKeepingTheRatio)
{
    struct Case
    {
        double held;
        float start, end;
        float expectedStart, expectedEnd;
    };

    const Case cases[] = {
        { 220.0, 150.0f, 75.0f, 220.0f, 110.0f },
        { 220.0, 20.0f, 3000.0f, 220.0f, 3000.0f },     // clamped at the top
        { 30.0, 3000.0f, 20.0f, 30.0f, 20.0f },         // clamped at the bottom
        { 12543.85, 150.0f, 150.0f, 12543.85f, 3000.0f }, // Start itself is not clamped
    };

    for (const auto& c : cases)
    {
        VoiceRig rig;
        rig.knob (P::frequencyStart, c.start).knob (P::frequencyEnd, c.end);
        rig.voice.noteFrequency = c.held;
        rig.midiHit();
        // Start is the held double cast to float, so exact equality holds; End comes from a ratio
        // and is allowed a few ulps.
        EXPECT_EQ (rig.voice.perHitValues[P::frequencyStart], c.expectedStart) << c.held;
        EXPECT_FLOAT_EQ (rig.voice.perHitValues[P::frequencyEnd], c.expectedEnd) << c.held;
    }

    // Sequenced hits take the held note too, after their own (halved) values.
    VoiceRig rig;
    rig.knob (P::frequencyStart, 150.0f).knob (P::frequencyEnd, 75.0f);
    rig.voice.noteFrequency = 220.0;
    // The zero step values halve the knobs to 75 and 37.5 Hz, still 2 to 1, so the held 220 Hz
    // gives End 110 Hz as for a MIDI hit.
    rig.sequencedHit();
    EXPECT_EQ (rig.voice.perHitValues[P::frequencyStart], 220.0f);
    EXPECT_FLOAT_EQ (rig.voice.perHitValues[P::frequencyEnd], 110.0f);
}

TEST (VoiceHit, WaveKnobSelectsTheTableRow)
{
    struct Case
    {
        float knob;
        uint16_t wave;
    };

    for (const auto& c : { Case { 0.0f, 0 }, Case { 0.14f, 0 }, Case { 0.15f, 1 }, Case { 0.29f, 2 }, Case { 0.5f, 3 }, Case { 0.99f, 6 },
                           Case { 1.0f, 7 } })
    {
        VoiceRig rig;
        rig.knob (P::wave, unit (c.knob));
        rig.midiHit();
        // Both operators read the same table row.
        EXPECT_EQ (rig.voice.op1.wave, c.wave) << c.knob;
        EXPECT_EQ (rig.voice.op2.wave, c.wave) << c.knob;
    }
}

// op2's ratio is the truncated 9r plus 1, from 1 to 10; op1's is the truncated 90r modulo 9 plus
// 1: for 0.27, 90r = 24.3 gives 24 % 9 + 1 = 7 and 9r = 2.43 gives 3.
TEST (VoiceHit, RatioKnobSelectsBothOperatorRatiosInFloatArithmetic)
{
    struct Case
    {
        float knob;
        uint16_t op1, op2;
    };

    // The snapped knob values 0.1, 0.2 and 0.6 sit just below the decimal, so 90 * Ratio
    // truncates to 8, 17 and 53 in float: op1 gets ratio 9 there, not 1.
    const Case cases[] = {
        { 0.0f, 1, 1 }, { 0.01f, 1, 1 }, { 0.1f, 9, 1 }, { 0.11f, 1, 1 }, { 0.12f, 2, 2 }, { 0.2f, 9, 2 }, { 0.27f, 7, 3 },
        { 0.5f, 1, 5 }, { 0.6f, 9, 6 }, { 0.7f, 1, 7 }, { 0.99f, 9, 9 }, { 1.0f, 1, 10 },
    };

    for (const auto& c : cases)
    {
        VoiceRig rig;
        rig.knob (P::ratio, unit (c.knob));
        rig.midiHit();
        EXPECT_EQ (rig.voice.op1.ratio, c.op1) << c.knob;
        EXPECT_EQ (rig.voice.op2.ratio, c.op2) << c.knob;
    }

    // Every reachable knob value against the formula, products in float.
    for (int k = 0; k <= 100; ++k)
    {
        VoiceRig rig;
        const float r = unit ((float) k / 100.0f);
        rig.knob (P::ratio, r);
        rig.midiHit();
        EXPECT_EQ (rig.voice.op1.ratio, ((int) (90.0f * r) % 9) + 1) << r;
        EXPECT_EQ (rig.voice.op2.ratio, (int) (9.0f * r) + 1) << r;
    }
}

TEST (VoiceHit, FeedbackSetsTheSecondOperatorsDepthAndHitsResetTheOperators)
{
    VoiceRig rig;
    rig.knob (P::feedback, unit (0.6f));
    // The 300 samples move op1's phase off zero, so the reset by the following hit can be seen.
    rig.midiHit();
    for (int i = 0; i < 300; ++i)
        rig.voice.process();

    EXPECT_EQ (rig.voice.op2.modDepth, (double) unit (0.6f));
    EXPECT_NE (rig.voice.op1.phase, 0);

    rig.knob (P::feedback, 0.0f);
    rig.midiHit();
    EXPECT_EQ (rig.voice.op2.modDepth, 0.0);
    // A new hit zeroes both operators' phase and output, keeps the sample rate set by prepare, and
    // restarts the amplitude envelope at attack with phase 0.
    for (const auto* op : { &rig.voice.op1, &rig.voice.op2 })
    {
        EXPECT_EQ (op->phase, 0);
        EXPECT_EQ (op->output, 0.0f);
        EXPECT_EQ (op->sampleRate, 48000u);
    }
    EXPECT_EQ (rig.voice.ampEnvelope.state, VoiceEnvelope::State::attack);
    EXPECT_EQ (rig.voice.ampEnvelope.phase, 0.0);
}
