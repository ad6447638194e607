#include "controls/PanParameterSlider.h"

namespace VEX
{
    PanParameterSlider::~PanParameterSlider() = default;

    void PanParameterSlider::drawRotarySliderRing (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                                   float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
    {
        constexpr float twelveOClock = juce::MathConstants<float>::twoPi;
        const float angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);

        if (sliderPos < 0.5f)
            strokeRingArc (g, x, y, width, height, twelveOClock, angle + 0.00001f, slider);
        else if (sliderPos > 0.5f)
            strokeRingArc (g, x, y, width, height, angle + 0.00001f, twelveOClock, slider);
    }
} // namespace VEX
