#pragma once

#include "controls/ParameterSlider.h"

namespace VEX
{
    /** The pan knob: its ring grows from 12 o'clock towards the value, and the centre shows
        no ring. Expects rotary angles symmetric about 2 pi. Message thread. */
    class PanParameterSlider : public ParameterSlider
    {
    public:
        PanParameterSlider();
        ~PanParameterSlider() override;

        void drawRotarySliderRing (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                   float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PanParameterSlider)
    };
} // namespace VEX
