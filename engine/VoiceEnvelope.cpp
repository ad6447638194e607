#include "engine/VoiceEnvelope.h"

#include <cmath>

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

            phase += 1.0 / (double) (attack * sampleRate);
            const double value = 1.0 - (std::pow (2.0, -5.0 * phase) - 0.03);

            if (phase > 1.0)
            {
                state = State::decay;
                phase = 0.0;
            }

            return (float) value;
        }

        case State::decay:
        {
            phase += 1.0 / (double) ((sampleRate + sampleRate) * release);

            if (phase > 1.0)
                state = State::off;

            return (float) (std::pow (2.0, -5.0 * phase) - 0.03125);
        }

        case State::off:
        default:
            return 0.0f;
    }
}
