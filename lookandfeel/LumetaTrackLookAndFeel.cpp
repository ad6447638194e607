/*
 * Recolours the Lumeta look for the step-sequencer area. The constructor overwrites the combo-box,
 * slider, toggle and text-button colour ids with the track roles and keeps the rest of the
 * inherited table. It draws bar-style linear sliders as a filled frame with a value bar, and hands
 * every other slider style to the VEX base drawing.
 */
#include "lookandfeel/LumetaTrackLookAndFeel.h"

#include "lookandfeel/LumetaColours.h"
#include "lookandfeel/VEXColours.h"

LumetaTrackLookAndFeel::LumetaTrackLookAndFeel()
{
    using namespace Lumeta::Theme;

    setColour (juce::ComboBox::textColourId, trackTextColour);
    setColour (juce::ComboBox::backgroundColourId, trackComponentFillColour);
    setColour (juce::ComboBox::outlineColourId, trackComponentFillColour);
    setColour (juce::ComboBox::arrowColourId, trackTextColour);

    setColour (juce::Slider::trackColourId, trackBackgroundColour);
    setColour (juce::Slider::thumbColourId, trackComponentFillColour);
    setColour (juce::Slider::textBoxTextColourId, trackTextColour);
    setColour (juce::Slider::textBoxOutlineColourId, VEX::Colours::transparent);

    setColour (juce::ToggleButton::tickColourId, trackComponentFillColour);

    setColour (juce::TextButton::buttonColourId, trackComponentFillColour);
    // A toggled-on button gets the shade colour directly, with pale text from
    // trackInverseTextColour.
    setColour (juce::TextButton::buttonOnColourId, Lumeta::Colours::shade);
    setColour (juce::TextButton::textColourOffId, trackTextColour);
    setColour (juce::TextButton::textColourOnId, trackInverseTextColour);
}

LumetaTrackLookAndFeel::~LumetaTrackLookAndFeel() = default;

void LumetaTrackLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                   bool, bool shouldDrawButtonAsDown)
{
    // The same face logic as the base look, with the track pressed colour.
    fillButtonFace (g, button, shouldDrawButtonAsDown, Lumeta::Theme::trackClickedColour);
}

void LumetaTrackLookAndFeel::drawLinearSliderBackground (juce::Graphics& g, int x, int y, int width, int height,
                                                         float sliderPos, float minSliderPos, float maxSliderPos,
                                                         juce::Slider::SliderStyle style, juce::Slider& slider)
{
    // Only the two bar styles are drawn here; every other style goes straight to the VEX
    // implementation.
    if (style != juce::Slider::LinearBar && style != juce::Slider::LinearBarVertical)
    {
        VEXLookAndFeel::drawLinearSliderBackground (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos,
                                                    style, slider);
        return;
    }

    // The frame uses the slider's whole bounds inset by one pixel, while the bar uses the track
    // area passed in.
    const juce::Rectangle<float> frame (1.0f, 1.0f, (float) (slider.getWidth() - 2), (float) (slider.getHeight() - 2));

    g.setColour (slider.findColour (juce::Slider::trackColourId));
    g.fillRoundedRectangle (frame, 2.0f);

    // A horizontal bar grows right from x to the thumb: x 2 and sliderPos 52 give a bar 50 wide. A
    // vertical bar starts at sliderPos, with a height of height minus sliderPos.
    const auto bar = style == juce::Slider::LinearBar
                         ? juce::Rectangle<float> ((float) x, (float) y, sliderPos - (float) x, (float) height)
                         : juce::Rectangle<float> ((float) x, sliderPos, (float) width, (float) height - sliderPos);

    juce::Path barPath;
    barPath.addRoundedRectangle (bar, 2.0f);

    g.setColour (slider.findColour (juce::Slider::thumbColourId));
    g.fillPath (barPath);
    // The frame outline is stroked 2 pixels wide in the thumb colour still set from the bar fill.
    g.drawRoundedRectangle (frame, 2.0f, 2.0f);
}
