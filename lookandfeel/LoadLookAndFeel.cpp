/*
 * Draws the up-arrow SVG through the inherited drawRowIcon; the hover and down flags go unused.
 */
#include "lookandfeel/LoadLookAndFeel.h"

#include <BinaryData.h>

LoadLookAndFeel::~LoadLookAndFeel() = default;

void LoadLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    drawRowIcon (g, button, BinaryData::arrowUp_svg, BinaryData::arrowUp_svgSize);
}
