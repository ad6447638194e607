#pragma once

#include <cstddef>
#include <vector>

/** Remembers an envelope segment's values by step, checked against the phase they were
    computed for. An envelope's value is a pure function of its phase, and a drum pattern
    retriggers the same segments over and over, so a hit mostly reads values the previous
    hit computed: the same float, without the pow per sample. A step whose phase differs
    (another release, another rate) is computed again and replaces the entry. */
class EnvelopeCurveCache
{
public:
    /** Remembers the first `stepsRemembered` steps of a segment; later steps are computed
        every time. */
    explicit EnvelopeCurveCache (size_t stepsRemembered)
        : capacity (stepsRemembered), phases (stepsRemembered, -1.0), values (stepsRemembered, 0.0f)
    {
    }

    template <typename Curve>
    float valueAt (size_t step, double phase, Curve&& curve) noexcept
    {
        if (step >= capacity)
            return curve (phase);

        if (phases[step] != phase)
        {
            phases[step] = phase;
            values[step] = curve (phase);
        }

        return values[step];
    }

private:
    size_t capacity;
    std::vector<double> phases;
    std::vector<float> values;
};
