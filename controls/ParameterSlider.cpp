/*
 * Adds a value ring and popup-menu handling to a rotary slider. paint lets juce::Slider draw the
 * knob, then calls the virtual drawRotarySliderRing, which subclasses replace while sharing
 * strokeRingArc. The mouse overrides share inPopupPress: set on each press, it keeps a popup
 * press's drag, release and double-click away from juce::Slider and is cleared on release.
 */
#include "controls/ParameterSlider.h"

namespace VEX
{
    namespace
    {
        double ringThickness (int width)
        {
            // The ring is 5/46 of the width thick: 46 pixels wide gives 5.
            return (double) (5.0f * (float) width) / 46.0;
        }
    }

    ParameterSlider::ParameterSlider()
    {
        // The default tooltip is the current value as text; callers may replace it.
        getTooltipString = [this] { return juce::String (getValue()); };
    }

    ParameterSlider::~ParameterSlider() = default;

    void ParameterSlider::mouseDown (const juce::MouseEvent& e)
    {
        inPopupPress = e.mods.isPopupMenu();

        if (inPopupPress)
        {
            if (onPopupMenuClick)
                onPopupMenuClick();

            // Returning before juce::Slider::mouseDown keeps a popup press from starting a drag or
            // moving the value.
            return;
        }

        juce::Slider::mouseDown (e);
    }

    void ParameterSlider::mouseDrag (const juce::MouseEvent& e)
    {
        if (! inPopupPress)
            juce::Slider::mouseDrag (e);
    }

    void ParameterSlider::mouseUp (const juce::MouseEvent& e)
    {
        if (inPopupPress)
        {
            inPopupPress = false;
            return;
        }

        juce::Slider::mouseUp (e);
    }

    void ParameterSlider::mouseDoubleClick (const juce::MouseEvent& e)
    {
        if (! (inPopupPress || e.mods.isPopupMenu()))
            juce::Slider::mouseDoubleClick (e);
    }

    void ParameterSlider::paint (juce::Graphics& g)
    {
        const auto proportion = (float) valueToProportionOfLength (getValue());
        const auto rotary = getRotaryParameters();

        juce::Slider::paint (g);
        drawRotarySliderRing (g, 0, 0, getWidth(), getHeight(), proportion, rotary.startAngleRadians, rotary.endAngleRadians, *this);
    }

    void ParameterSlider::drawRotarySliderRing (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                                float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
    {
        const float angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);

        // At the start angle the value is at its minimum and no ring is drawn.
        if (angle == rotaryStartAngle)
            return;

        strokeRingArc (g, x, y, width, height, rotaryStartAngle, angle + 0.00001f, slider);
    }

    void ParameterSlider::strokeRingArc (juce::Graphics& g, int x, int y, int width, int height, float fromAngle, float toAngle,
                                         juce::Slider& slider)
    {
        const double thickness = ringThickness (width);
        // Halves are integer divisions, so a 46 by 46 knob gets radius 23 - 5 = 18, which keeps
        // the stroke inside the bounds.
        const auto radius = (float) (juce::jmin (height / 2, width / 2) - thickness);

        juce::Path arc;
        arc.addCentredArc ((float) (x + width / 2), (float) (y + height / 2), radius, radius, 0.0f, fromAngle, toAngle, true);

        g.setColour (slider.findColour (juce::Slider::trackColourId));
        g.strokePath (arc, juce::PathStrokeType ((float) thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    juce::String ParameterSlider::getTooltip()
    {
        // An emptied getTooltipString gives no tooltip.
        return getTooltipString ? getTooltipString() : juce::String();
    }
} // namespace VEX
