// The engine replaces two hot spots with faster formulations that must give the very same
// numbers: the step clocks' fmod and the envelopes' curve without pow. Each is run here
// against the plain arithmetic over long randomised runs and must match bit for bit.

#include "engine/dsp/EnvelopeCurve.h"
#include "engine/dsp/StepArithmetic.h"
#include "engine/TrackManager.h"
#include "engine/dsp/VoiceEnvelope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace
{
    // Compares raw bytes instead of using ==, so 0.0 and -0.0 count as different and a NaN matches
    // only a NaN with the same bits, which is what "bit for bit" demands.
    bool sameBits (double a, double b) { return std::memcmp (&a, &b, sizeof a) == 0; }
    bool sameBits (float a, float b) { return std::memcmp (&a, &b, sizeof a) == 0; }

    /** The envelope exactly as the plain arithmetic states it, with pow on every step. */
    struct ReferenceEnvelope
    {
        // The fields carry VoiceEnvelope's names, so each hit can set the same settings on both
        // envelopes with one chained assignment per field.
        float sampleRate = 48000.0f;
        // Kept in double so the per-sample phase comparison against the fast envelope is exact.
        double phase = 0.0;
        VoiceEnvelope::State state = VoiceEnvelope::State::off;
        float release = 0.5f;
        float attack = 0.0f;

        // One sample per call. Attack runs from 1 - (1 - 0.03) = 0.03 at phase 0 to 1 - (1/32 -
        // 0.03) = 0.99875 at phase 1. Decay runs from 1 - 0.03125 = 0.96875 down to 0 at phase 1.
        float tick()
        {
            using State = VoiceEnvelope::State;

            if (state == State::attack)
            {
                // A zero attack still produces this one sample: 1/(0 * rate) is infinite, pow
                // gives 0, the sample is 1.03, and the phase > 1 test below resets the phase for
                // the decay.
                if (attack == 0.0f)
                    state = State::decay;
                // Step size is the reciprocal of the attack length in samples. For example, a
                // 0.005 s attack at 48000 Hz lasts 240 samples, so each step adds 1/240.
                phase += 1.0 / (double) (attack * sampleRate);
                const double value = 1.0 - (std::pow (2.0, -5.0 * phase) - 0.03);
                // The test comes after the value, so the sample that crosses phase 1 still returns
                // an attack value.
                if (phase > 1.0)
                {
                    state = State::decay;
                    phase = 0.0;
                }
                return (float) value;
            }

            if (state == State::decay)
            {
                // Decay lasts 2 * release * sampleRate samples, for example 48000 samples for
                // release 0.5 at 48000 Hz. A zero release makes the step infinite, so one sample
                // of -0.03125 is returned before the envelope switches off.
                phase += 1.0 / (double) ((sampleRate + sampleRate) * release);
                if (phase > 1.0)
                    state = State::off;
                return (float) (std::pow (2.0, -5.0 * phase) - 0.03125);
            }

            // Off, or any other state, returns silence and leaves the phase where it was.
            return 0.0f;
        }
    };
}

// Inputs follow a step clock: a song position in quarter notes advanced by quarter notes per
// sample. Two values are checked: the step count modulo the track length, and the position modulo
// the step length.
TEST (FastArithmetic, StepFmodMatchesTheLibraryOnClockInputs)
{
    std::mt19937_64 rng (1234);
    std::uniform_real_distribution<double> position (0.0, 4096.0);
    std::uniform_real_distribution<double> tempo (20.0, 999.0);
    std::uniform_int_distribution<int> speed (1, 10), length (1, 16), offset (0, 100000);
    const double rates[] = { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 };

    for (int run = 0; run < 2000; ++run)
    {
        // Every tenth run starts at position 0, so the earliest positions are covered.
        const double start = run % 10 == 0 ? 0.0 : position (rng);
        // Quarter notes per sample. For example, 120 BPM at 48000 Hz gives 2 / 48000.
        const double perSample = tempo (rng) / 60.0 * (1.0 / rates[run % 5]);
        // Speed 1 to 10 picks a division, and a step lasts 4 / division quarter notes.
        const float stepLen = 4.0f / (float) TrackManager::division[speed (rng) - 1];
        const double trackLength = length (rng);
        const int first = offset (rng);

        for (int i = 0; i < 1000; ++i)
        {
            const double ppq = start + (double) (first + i) * perSample;
            const double steps = ppq / (double) stepLen;

            ASSERT_TRUE (sameBits (stepFmod (steps, trackLength), std::fmod (steps, trackLength))) << ppq;
            ASSERT_TRUE (sameBits (stepFmod (ppq, (double) stepLen), std::fmod (ppq, (double) stepLen))) << ppq;
        }
    }
}

TEST (FastArithmetic, StepFmodMatchesTheLibraryAtBoundariesAndExtremes)
{
    // These are 4 divided by 2, 3, 4, 6, 8, 12, 16, 24, 32 and 48.
    const float stepLens[] = { 2.0f, 4.0f / 3.0f, 1.0f, 4.0f / 6.0f, 0.5f, 4.0f / 12.0f, 0.25f, 4.0f / 24.0f, 0.125f, 4.0f / 48.0f };

    for (const float stepLen : stepLens)
    {
        // Widened from float, as the clock test does with its step lengths.
        const double y = stepLen;

        for (double k : { 0.0, 1.0, 2.0, 3.0, 1000.0, 123457.0, 1.0e8, 5.0e8, 1.0e12 })
        {
            const double edge = k * y;
            // Covers the multiple itself, its neighbours on both sides and the midpoint between
            // multiples. At edge 0 the neighbour towards 0 is 0 again, and the one above is the
            // smallest denormal.
            for (double x : { edge, std::nextafter (edge, 0.0), std::nextafter (edge, 1.0e300), edge + 0.5 * y })
                ASSERT_TRUE (sameBits (stepFmod (x, y), std::fmod (x, y))) << x << " / " << y;
        }
    }
}

// Before each hit, both envelopes restart in attack at phase 0 with identical settings. Value,
// phase and state are then compared on every sample. Hits of up to 30000 samples let some releases
// finish and tick silence, while others are cut short mid-decay.
TEST (FastArithmetic, EnvelopesWithoutPowMatchThePlainArithmetic)
{
    std::mt19937 rng (99);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    std::uniform_int_distribution<int> hitLength (1, 30000);
    const float rates[] = { 44100.0f, 48000.0f, 96000.0f };
    const float releases[] = { 0.0f, 0.01f, 0.1f, 0.37f, 1.0f };

    VoiceEnvelope fast;
    ReferenceEnvelope plain;

    for (int hit = 0; hit < 600; ++hit)
    {
        // A few releases recur, as in a pattern, and some are new, as with step modulation.
        const float release = hit % 3 == 0 ? unit (rng) : releases[hit % 5];
        // Every other hit uses a zero attack, so the instant-attack path is exercised throughout.
        const float attack = hit % 2 == 0 ? 0.005f : 0.0f;
        // The sample rate changes every 50 hits.
        const float rate = rates[(hit / 50) % 3];

        fast.sampleRate = plain.sampleRate = rate;
        fast.release = plain.release = release;
        fast.attack = plain.attack = attack;
        fast.state = plain.state = VoiceEnvelope::State::attack;
        fast.phase = plain.phase = 0.0;

        for (int i = hitLength (rng); --i >= 0;)
        {
            const float expected = plain.tick();
            ASSERT_TRUE (sameBits (fast.tick(), expected)) << "hit " << hit << " release " << release;
            ASSERT_TRUE (sameBits (fast.phase, plain.phase));
            ASSERT_EQ (fast.state, plain.state);
        }
    }
}

// Each phase must give the same floats as the pow formulas. When bracketPower returns true, its
// bounds must enclose pow. A phase counts as decided when decayFrom rounds both bounds to the same
// float, meaning pow was not needed.
TEST (FastArithmetic, EnvelopeCurveMatchesPowOnEveryPhaseAndMostlyWithoutIt)
{
    // Dense random phases over both segments' whole range and beyond, and phases that put
    // the value right next to a float rounding boundary, where the bracket must give way.
    std::mt19937_64 rng (7);
    // The wide range adds negative phases and phases past 12.8, where -5p passes -64.
    std::uniform_real_distribution<double> phase (0.0, 1.05), wide (-2.0, 20.0);
    int decided = 0, total = 0;

    // Probes passed with count false are still checked, but they leave the 99 percent ratio
    // untouched.
    auto check = [&] (double p, bool count)
    {
        const double power = std::pow (2.0, -5.0 * p);
        ASSERT_TRUE (sameBits (tavro::EnvelopeCurve::attackValue (p), (float) (1.0 - (power - 0.03)))) << p;
        ASSERT_TRUE (sameBits (tavro::EnvelopeCurve::decayValue (p), (float) (power - 0.03125))) << p;

        double low = 0.0, high = 0.0;
        // A false return means no bracket is offered, so only the pow match applies to that phase.
        if (tavro::EnvelopeCurve::bracketPower (-5.0 * p, low, high))
        {
            ASSERT_LE (low, power) << p;
            ASSERT_GE (high, power) << p;
            const bool same = sameBits (tavro::EnvelopeCurve::decayFrom (low), tavro::EnvelopeCurve::decayFrom (high));
            decided += same && count ? 1 : 0;
        }
        total += count ? 1 : 0;
    };

    for (int i = 0; i < 2000000; ++i)
    {
        if (i % 10 == 0)
            check (wide (rng), false);
        else
            check (phase (rng), true);
    }

    // Values whose double lies on a float rounding boundary: the phase that gives them.
    for (int i = 0; i < 20000; ++i)
    {
        const float v = std::uniform_real_distribution<float> (0.001f, 0.96f) (rng);
        const double midpoint = 0.5 * ((double) v + (double) std::nextafter (v, 1.0f));
        // Inverts decay = 2^(-5p) - 0.03125 to find the phase whose exact value lands on the
        // midpoint between v and the next float. The neighbouring phases follow in the loop below.
        const double p = -std::log2 (midpoint + 0.03125) / 5.0;
        for (double q : { p, std::nextafter (p, 0.0), std::nextafter (p, 2.0) })
            check (q, false);
    }

    // Signed zeros, phase 1, the point where -5p reaches -64 and just past it, infinity (pow gives
    // 0), a tiny negative, NaN and the smallest denormal.
    for (double p : { 0.0, -0.0, 1.0, 12.8, 12.800001, std::numeric_limits<double>::infinity(), -1.0e-300,
                      std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::denorm_min() })
    {
        const double power = std::pow (2.0, -5.0 * p);
        EXPECT_TRUE (sameBits (tavro::EnvelopeCurve::attackValue (p), (float) (1.0 - (power - 0.03)))) << p;
        EXPECT_TRUE (sameBits (tavro::EnvelopeCurve::decayValue (p), (float) (power - 0.03125))) << p;
    }

    // Over a segment's phases the bracket decides nearly every step; pow is the exception.
    EXPECT_GT (decided, total * 99 / 100);
}
