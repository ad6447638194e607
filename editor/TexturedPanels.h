#pragma once

#include <juce_graphics/juce_graphics.h>

namespace tavro
{
    /** Rounded panels filled with a tiled texture and then with an opaque colour over it, so
        only their anti-aliased edges keep a trace of the texture. Message thread. */
    class TexturedPanels
    {
    public:
        /** Adds a rounded rectangle with the same corner size in both directions. */
        void add (juce::Rectangle<float> area, float cornerSize);

        /** Fills the panels. The texture is drawn only where the colour does not cover a pixel
            fully, which gives the same pixels as drawing it under the whole of each panel in a
            fraction of the time. A texture that could not be decoded is left out. */
        void fill (juce::Graphics&, const juce::Image& texture, juce::Point<int> textureAnchor, juce::Colour colour) const;

        const juce::Path& getPath() const noexcept { return path; }

    private:
        juce::Path path;
        juce::RectangleList<int> fullyCovered;
    };
} // namespace tavro
