#include "engine/VoiceEnvelope.h"

#include "engine/EnvelopeCurve.h"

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

            phase += attackStep.of ((double) (attack * sampleRate));
            const float value = tavro::EnvelopeCurve::attackValue (phase);

            if (phase > 1.0)
            {
                state = State::decay;
                phase = 0.0;
            }

            return value;
        }

        case State::decay:
        {
            phase += decayStep.of ((double) ((sampleRate + sampleRate) * release));

            if (phase > 1.0)
                state = State::off;

            return tavro::EnvelopeCurve::decayValue (phase);
        }

        case State::off:
        default:
            return 0.0f;
    }
}
