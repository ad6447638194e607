/*
 * Implements the steps the icon button looks share: picking a text colour by press state, and
 * drawing a vector icon in one colour, either by filling its outline path or by recolouring a
 * decoded SVG.
 */
#include "lookandfeel/IconDrawing.h"

namespace tavro::IconDrawing
{
    juce::Colour pressedOrOffTextColour (juce::TextButton& button, bool down)
    {
        return button.findColour (down ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId);
    }

    void fillOutline (juce::Graphics& g, const juce::Drawable& icon, juce::Rectangle<float> area, juce::Colour colour)
    {
        auto outline = icon.getOutlineAsPath();

        // A zero-sized area or an empty icon has nothing to scale to.
        if (outline.isEmpty() || area.isEmpty())
            return;

        // Scaling keeps the proportions and centres the result, so a 10x20 outline in a 40x40 area
        // becomes 20x40, with 10 pixels of space on each side.
        outline.applyTransform (outline.getTransformToScaleToFit (area, true, juce::Justification::centred));
        g.setColour (colour);
        g.fillPath (outline);
    }

    void drawRecoloured (juce::Graphics& g, const void* svgData, int svgSize, juce::Colour colour,
                         juce::Rectangle<float> area)
    {
        // An empty area returns before the SVG is decoded.
        if (area.isEmpty())
            return;

        // The data is decoded on every call; if decoding fails, nothing is drawn.
        if (auto icon = juce::Drawable::createFromImageData (svgData, (size_t) svgSize))
        {
            // Only exactly black parts take the new colour; every other colour in the SVG stays as
            // drawn.
            icon->replaceColour (juce::Colours::black, colour);
            icon->drawWithin (g, area, juce::RectanglePlacement::centred, 1.0f);
        }
    }
} // namespace tavro::IconDrawing
