// texture_generator: writes the editor's background texture, a seamless dark grain, as a
// PNG. Deterministic: the same build writes the same bytes, so the committed image can be
// checked against its generator.

#include <juce_graphics/juce_graphics.h>

#include <cmath>
#include <iostream>

namespace
{
    constexpr int size = 512;

    /** A fixed integer hash to 0..1: no seeded generator whose algorithm could change. */
    float hashToUnit (uint32_t x, uint32_t y, uint32_t layer)
    {
        uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ layer * 0xcb1ab31fu;
        h ^= h >> 15;
        h *= 0x2c1b3c6du;
        h ^= h >> 12;
        h *= 0x297a2d39u;
        h ^= h >> 15;
        return (float) (h & 0xffffffu) / (float) 0xffffff;
    }

    /** Smoothly interpolated lattice noise whose lattice wraps at the image edge, so the
        texture tiles without seams. `cells` must divide the image size. */
    float tiledValueNoise (int px, int py, int cells, uint32_t layer)
    {
        const float cellSize = (float) size / (float) cells;
        const float fx = (float) px / cellSize, fy = (float) py / cellSize;
        const int x0 = (int) fx, y0 = (int) fy;
        const float tx = fx - (float) x0, ty = fy - (float) y0;
        const float sx = tx * tx * (3.0f - 2.0f * tx), sy = ty * ty * (3.0f - 2.0f * ty);

        auto corner = [&] (int cx, int cy)
        { return hashToUnit ((uint32_t) (cx % cells), (uint32_t) (cy % cells), layer); };

        const float top = corner (x0, y0) + sx * (corner (x0 + 1, y0) - corner (x0, y0));
        const float bottom = corner (x0, y0 + 1) + sx * (corner (x0 + 1, y0 + 1) - corner (x0, y0 + 1));
        return top + sy * (bottom - top);
    }

    juce::Image makeTexture()
    {
        juce::Image image (juce::Image::RGB, size, size, false);
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < size; ++y)
        {
            for (int x = 0; x < size; ++x)
            {
                // Broad mottling, finer cloudiness, then per-pixel grain.
                const float mottle = tiledValueNoise (x, y, 8, 1) - 0.5f;
                const float cloud = tiledValueNoise (x, y, 32, 2) - 0.5f;
                const float grain = hashToUnit ((uint32_t) x, (uint32_t) y, 3) - 0.5f;
                const float shade = 6.0f * mottle + 4.0f * cloud + 9.0f * grain;

                auto channel = [shade] (float base)
                { return (juce::uint8) juce::jlimit (0, 255, (int) std::lround (base + shade)); };

                pixels.setPixelColour (x, y, juce::Colour (channel (27.0f), channel (28.0f), channel (32.0f)));
            }
        }

        return image;
    }
}

int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "usage: texture_generator OUTPUT.png\n";
        return 2;
    }

    const auto target = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1]));
    juce::MemoryOutputStream png;

    if (! juce::PNGImageFormat().writeImageToStream (makeTexture(), png) || ! target.replaceWithData (png.getData(), png.getDataSize()))
    {
        std::cerr << "texture_generator: cannot write " << target.getFullPathName() << "\n";
        return 1;
    }

    std::cout << "wrote " << target.getFullPathName() << " (" << png.getDataSize() << " bytes)\n";
    return 0;
}
