/*
 * Turns the length buttons' "+" and "-" captions into icons. Both SVGs are decoded once at
 * construction and owned for the look's lifetime. Each paint picks one by exact caption text, and
 * a null drawable from undecodable data draws nothing.
 */
#include "lookandfeel/PlusMinusLookAndFeel.h"

#include "lookandfeel/IconDrawing.h"

#include <BinaryData.h>

PlusMinusLookAndFeel::PlusMinusLookAndFeel()
    : plus (juce::Drawable::createFromImageData (BinaryData::plus_svg, (size_t) BinaryData::plus_svgSize)),
      minus (juce::Drawable::createFromImageData (BinaryData::minus_svg, (size_t) BinaryData::minus_svgSize))
{
}

PlusMinusLookAndFeel::~PlusMinusLookAndFeel() = default;

void PlusMinusLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool,
                                           bool shouldDrawButtonAsDown)
{
    const auto text = button.getButtonText();
    const juce::Drawable* icon = text == "+" ? plus.get() : text == "-" ? minus.get() : nullptr;

    if (icon == nullptr)
        return;

    const auto h = (float) button.getHeight();
    const auto s = arrowSizeFor (getTextButtonFont (button, button.getHeight()));

    // Both offsets come from the height, so a 40 x 24 button with s = 10 gets the square 7..17 on
    // each axis, near the left end rather than the middle.
    tavro::IconDrawing::fillOutline (g, *icon, { (h - s) / 2.0f, (h - s) / 2.0f, s, s },
                              tavro::IconDrawing::pressedOrOffTextColour (button, shouldDrawButtonAsDown));
}
