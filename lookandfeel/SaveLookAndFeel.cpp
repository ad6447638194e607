/*
 * Draws a preset row's save button as an icon alone. The background override paints nothing, so
 * the row shows through, and the text override passes its SVG to drawRowIcon, which derived looks
 * call with their own icons.
 */
#include "lookandfeel/SaveLookAndFeel.h"

#include "lookandfeel/IconDrawing.h"

#include <BinaryData.h>

SaveLookAndFeel::~SaveLookAndFeel() = default;

void SaveLookAndFeel::drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool)
{
}

void SaveLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    drawRowIcon (g, button, BinaryData::arrowDown_svg, BinaryData::arrowDown_svgSize);
}

void SaveLookAndFeel::drawRowIcon (juce::Graphics& g, juce::TextButton& button, const void* svgData, int svgSize)
{
    const auto w = (float) button.getWidth();
    const auto h = (float) button.getHeight();
    // With w = 100, h = 24 and an ascent of 12, the icon square is 82..94 across and 6..18 down,
    // leaving 6 on the right, top and bottom.
    const auto a = getTextButtonFont (button, button.getHeight()).getAscent();

    tavro::IconDrawing::drawRecoloured (g, svgData, svgSize, button.findColour (juce::ComboBox::textColourId),
                                 { w - a - (h - a) / 2.0f, (h - a) / 2.0f, a, a });
}
