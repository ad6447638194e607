// The panels' texture is drawn only at their edges: the pixels must be those of the plain way,
// the texture under each whole panel and the colour over it.

#include "editor/TexturedPanels.h"
#include "editor/EditorLayout.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

namespace
{
    using namespace tavro::EditorLayout;

    /** The plain way: texture under the whole path, colour over it. */
    void fillPlainly (juce::Graphics& g, const juce::Path& path, const juce::Image& texture, juce::Point<int> anchor, juce::Colour colour)
    {
        g.setTiledImageFill (texture, anchor.x, anchor.y, 1.0f);
        g.fillPath (path);
        g.setColour (colour.withAlpha ((juce::uint8) 0xff));
        g.fillPath (path);
    }

    /** A texture of loud noise, so any pixel that takes texture where it should not shows. */
    juce::Image noise()
    {
        juce::Image image (juce::Image::RGB, 37, 29, false);
        juce::Random random (7);
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                image.setPixelAt (x, y, juce::Colour ((juce::uint32) random.nextInt() | 0xff000000u));
        return image;
    }

    int countDifferences (const juce::Image& a, const juce::Image& b)
    {
        int n = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                n += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
        return n;
    }
} // namespace

TEST (TexturedPanels, GiveThePixelsOfTheTextureUnderTheWholePanel)
{
    const juce::Point<int> sizes[] = { { 821, 616 }, { 1069, 802 }, { 1264, 948 }, { 1706, 1279 }, { 1000, 800 }, { 1400, 948 } };
    const juce::Image textures[] = { juce::ImageCache::getFromMemory (BinaryData::texture_png, BinaryData::texture_pngSize), noise() };

    for (const auto& texture : textures)
    {
        ASSERT_TRUE (texture.isValid());

        for (const auto size : sizes)
        {
            const auto m = Mapping::forWindow (size.x, size.y);
            const float corner = m.length (panelCornerSize);
            const juce::Point<int> anchor (0, m.toWindow (trackArea).getY());

            tavro::TexturedPanels panels;
            for (int i = 0; i < 6; ++i)
                panels.add (m.toWindowFloat (columnPanel (i)), corner);
            panels.add (m.toWindowFloat (trackArea), corner);
            // Odd ones: a corner larger than the panel, a panel smaller than a pixel.
            panels.add ({ 3.3f, 512.6f, 40.2f, 3.1f }, 7.5f);
            panels.add ({ 700.25f, 2.5f, 0.5f, 0.75f }, 2.0f);

            // The whole window, a repaint of one part of it, and a context scaled for a
            // high-density screen.
            const std::function<void (juce::Graphics&)> contexts[] = {
                [] (juce::Graphics&) {},
                [] (juce::Graphics& g) { g.reduceClipRegion (juce::Rectangle<int> (5, 430, 211, 97)); },
                [] (juce::Graphics& g) { g.addTransform (juce::AffineTransform::scale (1.5f)); },
            };

            for (size_t c = 0; c < std::size (contexts); ++c)
            {
                juce::Image fast (juce::Image::ARGB, size.x, size.y, true);
                juce::Image plain (juce::Image::ARGB, size.x, size.y, true);
                {
                    juce::Graphics g (fast);
                    g.fillAll (juce::Colours::darkgrey);
                    contexts[c](g);
                    panels.fill (g, texture, anchor, juce::Colour (0xff9494d0));
                }
                {
                    juce::Graphics g (plain);
                    g.fillAll (juce::Colours::darkgrey);
                    contexts[c](g);
                    fillPlainly (g, panels.getPath(), texture, anchor, juce::Colour (0xff9494d0));
                }

                EXPECT_EQ (countDifferences (fast, plain), 0) << size.toString() << ", context " << c;
            }
        }
    }
}

TEST (TexturedPanels, WithoutATextureFillTheColourAlone)
{
    tavro::TexturedPanels panels;
    panels.add ({ 10.0f, 10.0f, 100.0f, 50.0f }, 7.0f);

    juce::Image image (juce::Image::ARGB, 120, 70, true);
    {
        juce::Graphics g (image);
        panels.fill (g, juce::Image(), {}, juce::Colour (0x809494d0));
    }

    EXPECT_EQ (image.getPixelAt (60, 35), juce::Colour (0xff9494d0));
    EXPECT_EQ (image.getPixelAt (5, 5), juce::Colour (0x00000000));
}
