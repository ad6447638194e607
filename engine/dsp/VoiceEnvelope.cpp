/*
 * Advances the envelope by one sample. In the attack and decay states, the phase runs from 0 past
 * 1. Each step is the reciprocal of that segment's length in samples, cached so a division happens
 * only when attack, release or the sample rate changes.
 */
#include "engine/dsp/VoiceEnvelope.h"

#include "engine/dsp/EnvelopeCurve.h"

float VoiceEnvelope::tick() noexcept
{
    switch (state)
    {
        case State::attack:
        {
            // A zero attack still computes this step as an attack step: the phase becomes
            // infinite and the value exactly 1.03.
            if (attack == 0.0f)
                state = State::decay;

            const double previous = phase;
            // One attack step is 1 over the attack length in samples: 0.01 s at 44100 Hz gives 441
            // samples and a step of 1/441.
            const double step = attackStep.of ((double) (attack * sampleRate));
            phase += step;
            const float value = curve.next<tavro::EnvelopeCurve::attackFrom> (previous, step, phase);

            // The value was already computed with the overshooting phase, so the last attack
            // sample still reads from the attack curve before the phase restarts at 0 for the
            // decay.
            if (phase > 1.0)
            {
                state = State::decay;
                phase = 0.0;
            }

            return value;
        }

        case State::decay:
        {
            const double previous = phase;
            // The decay spans twice the release time: release 0.5 s at 44100 Hz gives 44100
            // samples, a step of about 2.27e-5.
            const double step = decayStep.of ((double) ((sampleRate + sampleRate) * release));
            phase += step;

            // The tick that crosses 1 still returns its decay value; only later ticks return 0.
            if (phase > 1.0)
                state = State::off;

            return curve.next<tavro::EnvelopeCurve::decayFrom> (previous, step, phase);
        }

        case State::off:
        default:
            return 0.0f;
    }
}
