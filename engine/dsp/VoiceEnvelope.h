#pragma once

#include "engine/dsp/EnvelopeCurve.h"

/** One exponential attack/decay envelope, advanced one sample per tick.

    The attack rises as 1.03 - 2^(-5 phase) over `attack` seconds, the decay falls as
    2^(-5 phase) - 0.03125 over 2 * `release` seconds. The two offsets differ on purpose
    (the value drops from 0.99875 to 0.96875 between the segments), and the step that ends
    the decay returns a value just below 0. */
struct VoiceEnvelope
{
    enum class State
    {
        off,
        attack,
        decay
    };

    float sampleRate = 44100.0f;
    double phase = 0.0;
    State state = State::off;
    float release = 0.5f;
    float attack = 0.0f;

    /** Advances by one sample and returns the envelope's value. */
    float tick() noexcept;

private:
    /** 1 / x for a segment's step count, divided again only when x changes. */
    struct Reciprocal
    {
        double of (double x) noexcept
        {
            if (x != lastInput)
            {
                lastInput = x;
                lastResult = 1.0 / x;
            }
            return lastResult;
        }

        double lastInput = 1.0, lastResult = 1.0;
    };

    Reciprocal attackStep, decayStep;
    tavro::EnvelopeCurve::Follower curve;
};
