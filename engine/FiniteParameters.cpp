#include "engine/FiniteParameters.h"

#include <cmath>

namespace tavro
{
    juce::NormalisableRange<float> refusingNaN (const juce::NormalisableRange<float>& base, std::function<float()> present)
    {
        // `base` belongs to the parameter, as `present` does, and lives as long as the copy.
        juce::NormalisableRange<float> range (
            base.start,
            base.end,
            [&base, present] (float, float, float x) { return std::isnan (x) ? present() : base.convertFrom0to1 (x); },
            [&base, present] (float, float, float v) { return base.convertTo0to1 (std::isnan (v) ? present() : v); },
            [&base, present] (float, float, float v) { return base.snapToLegalValue (std::isnan (v) ? present() : v); });

        range.interval = base.interval;
        range.skew = base.skew;
        range.symmetricSkew = base.symmetricSkew;
        return range;
    }

    void FiniteParameterBool::valueChanged (bool)
    {
        // JUCE's bool keeps the normalised value it is given; setValue and getValue are
        // private there, and reached through the public base.
        auto& parameter = static_cast<juce::AudioProcessorParameter&> (*this);
        const float stored = parameter.getValue();

        if (std::isfinite (stored))
            lastFinite.store (stored);
        else if (std::isnan (stored))
            parameter.setValue (lastFinite.load());
        else
            parameter.setValue (stored > 0.0f ? 1.0f : 0.0f);
    }
}
