#include "editor/TexturedPanels.h"

namespace tavro
{
    namespace
    {
        /** The whole pixels inside [from, to), kept one pixel clear of either end. */
        juce::Range<int> innerPixels (float from, float to)
        {
            return { (int) std::ceil (from) + 1, (int) std::floor (to) - 1 };
        }

        juce::Rectangle<int> innerRect (juce::Range<int> xs, juce::Range<int> ys)
        {
            if (xs.getLength() <= 0 || ys.getLength() <= 0)
                return {};

            return { xs.getStart(), ys.getStart(), xs.getLength(), ys.getLength() };
        }
    } // namespace

    void TexturedPanels::add (juce::Rectangle<float> r, float corner)
    {
        path.addRoundedRectangle (r.getX(), r.getY(), r.getWidth(), r.getHeight(), corner, corner, true, true, true, true);

        // A cross of two bands that the corners' curves never reach: the colour covers every
        // pixel there completely.
        const auto cornerLimit = juce::jmin (corner, r.getWidth() * 0.5f, r.getHeight() * 0.5f);
        fullyCovered.addWithoutMerging (
            innerRect (innerPixels (r.getX(), r.getRight()), innerPixels (r.getY() + cornerLimit, r.getBottom() - cornerLimit)));
        fullyCovered.addWithoutMerging (
            innerRect (innerPixels (r.getX() + cornerLimit, r.getRight() - cornerLimit), innerPixels (r.getY(), r.getBottom())));
    }

    void TexturedPanels::fill (juce::Graphics& g, const juce::Image& texture, juce::Point<int> anchor, juce::Colour colour) const
    {
        if (texture.isValid())
        {
            juce::Graphics::ScopedSaveState state (g);

            // A path's coverage falls short of full along the edges of the area being painted,
            // and a scaled context has no whole pixels to speak of: there the texture stays.
            if (g.getInternalContext().getPhysicalPixelScaleFactor() == 1.0f)
            {
                const auto inside = g.getClipBounds().reduced (1);

                for (const auto& covered : fullyCovered)
                {
                    const auto excluded = covered.getIntersection (inside);
                    if (!excluded.isEmpty())
                        g.excludeClipRegion (excluded);
                }
            }

            g.setTiledImageFill (texture, anchor.x, anchor.y, 1.0f);
            g.fillPath (path);
        }

        g.setColour (colour.withAlpha ((juce::uint8) 0xff));
        g.fillPath (path);
    }
} // namespace tavro
