/*
 * Draws the clear button's caption as a cross decoded once at construction. Each paint hands it to
 * IconDrawing::fillOutline in a square sized from the button font's ascent. When the data did not
 * decode, the button shows no caption.
 */
#include "lookandfeel/XLookAndFeel.h"

#include "lookandfeel/IconDrawing.h"

#include <BinaryData.h>

XLookAndFeel::XLookAndFeel()
    : cross (juce::Drawable::createFromImageData (BinaryData::cross_svg, (size_t) BinaryData::cross_svgSize))
{
}

XLookAndFeel::~XLookAndFeel() = default;

void XLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool shouldDrawButtonAsDown)
{
    if (cross == nullptr)
        return;

    const auto h = (float) button.getHeight();
    const auto s = arrowSizeFor (getTextButtonFont (button, button.getHeight()));

    tavro::IconDrawing::fillOutline (g, *cross, { (h - s) / 2.0f, (h - s) / 2.0f, s, s },
                              tavro::IconDrawing::pressedOrOffTextColour (button, shouldDrawButtonAsDown));
}
