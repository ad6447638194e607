/*
 * Draws the pan knob's ring between 12 o'clock, written as 2 pi radians, and the value, and marks
 * the class so the look-and-feel skips its own value arc. The stroke itself comes from
 * ParameterSlider::strokeRingArc.
 */
#include "controls/PanParameterSlider.h"

#include "lookandfeel/LumetaLookAndFeel.h"

#include <typeinfo>

namespace VEX
{
    PanParameterSlider::PanParameterSlider()
    {
        // The look draws no value arc for this exact class: its ring starts at 12 o'clock.
        getProperties().set (LumetaLookAndFeel::ownRingClassProperty, juce::String (typeid (PanParameterSlider).name()));
    }

    PanParameterSlider::~PanParameterSlider() = default;

    void PanParameterSlider::drawRotarySliderRing (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                                   float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
    {
        constexpr float twelveOClock = juce::MathConstants<float>::twoPi;
        const float angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);

        // Below 0.5 the arc spans from the value up to 12 o'clock, above it from 12 o'clock to the
        // value; exactly 0.5 draws nothing.
        if (sliderPos < 0.5f)
            strokeRingArc (g, x, y, width, height, twelveOClock, angle + 0.00001f, slider);
        else if (sliderPos > 0.5f)
            strokeRingArc (g, x, y, width, height, angle + 0.00001f, twelveOClock, slider);
    }
} // namespace VEX
