#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Shared steps of the icon button looks.
namespace tavro::IconDrawing
{
    // The text colour of a button as its icon looks draw it: the on colour while pressed,
    // else the off colour. The toggle state plays no part.
    juce::Colour pressedOrOffTextColour (juce::TextButton&, bool down);

    // Fills the icon's outline in one colour, scaled uniformly and centred in the area; the
    // icon's own colours are not used.
    void fillOutline (juce::Graphics&, const juce::Drawable& icon, juce::Rectangle<float> area, juce::Colour);

    // Decodes an SVG, turns its black parts into the given colour and draws it centred in the
    // area at full opacity.
    void drawRecoloured (juce::Graphics&, const void* svgData, int svgSize, juce::Colour, juce::Rectangle<float> area);
} // namespace tavro::IconDrawing
