#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace VEX
{
    /** A voice knob: the look-and-feel's rotary knob with a value ring drawn over it. A
        popup-menu press goes to `onPopupMenuClick` and never moves the value. Message thread. */
    class ParameterSlider : public juce::Slider
    {
    public:
        ParameterSlider();
        ~ParameterSlider() override;

        void mouseDown (const juce::MouseEvent& e) override;
        void paint (juce::Graphics& g) override;

        /** Draws the ring from the start angle to the value. `sliderPos` is the value's
            proportion of the range (0 to 1); angles in radians, 0 at 12 o'clock, clockwise. */
        virtual void drawRotarySliderRing (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider);

        juce::String getTooltip() override;

        // A popup press never reaches the slider, so the slider still holds the drag state
        // of the last left press; its drag, release and double-click must not see it either.
        void mouseDrag (const juce::MouseEvent& e) override;
        void mouseUp (const juce::MouseEvent& e) override;
        void mouseDoubleClick (const juce::MouseEvent& e) override;

        /** Called for a popup-menu press; may be empty. */
        std::function<void()> onPopupMenuClick;

        /** The tooltip (and accessibility help) text; the value as text until replaced. */
        std::function<juce::String()> getTooltipString;

    protected:
        /** The ring's stroke: thickness, colour, radius and centre shared by every ring. */
        static void strokeRingArc (juce::Graphics& g, int x, int y, int width, int height, float fromAngle, float toAngle,
                                   juce::Slider& slider);

    private:
        bool inPopupPress = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterSlider)
    };
} // namespace VEX
