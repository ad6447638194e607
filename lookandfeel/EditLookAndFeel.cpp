/*
 * Draws the pencil SVG through the inherited drawRowIcon; the hover and down flags go unused.
 */
#include "lookandfeel/EditLookAndFeel.h"

#include <BinaryData.h>

EditLookAndFeel::~EditLookAndFeel() = default;

void EditLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    drawRowIcon (g, button, BinaryData::pencil_svg, BinaryData::pencil_svgSize);
}
