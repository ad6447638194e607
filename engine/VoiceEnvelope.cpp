#include "engine/VoiceEnvelope.h"

#include <cmath>

namespace
{
    double attackValue (double phase) noexcept { return 1.0 - (std::pow (2.0, -5.0 * phase) - 0.03); }
    double decayValue (double phase) noexcept { return std::pow (2.0, -5.0 * phase) - 0.03125; }
}

float VoiceEnvelope::tick() noexcept
{
    if (phase == 0.0)
        stepInSegment = 0;

    switch (state)
    {
        case State::attack:
        {
            // A zero attack still computes this step as an attack step: the phase becomes
            // infinite and the value exactly 1.03.
            if (attack == 0.0f)
                state = State::decay;

            phase += attackStep.of ((double) (attack * sampleRate));
            const float value = attackCurve.valueAt (stepInSegment++, phase, [] (double p) { return (float) attackValue (p); });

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

            return decayCurve.valueAt (stepInSegment++, phase, [] (double p) { return (float) decayValue (p); });
        }

        case State::off:
        default:
            return 0.0f;
    }
}
