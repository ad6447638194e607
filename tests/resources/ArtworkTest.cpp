// The icons, the background texture and the typeface: they decode, and they have the
// properties the painting code relies on (icons drawn in black only, so the looks can
// recolour them; cross, plus, minus and tick usable as filled outlines).

#include <BinaryData.h>

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    juce::MemoryBlock resource (const char* id)
    {
        int size = 0;
        const char* data = BinaryData::getNamedResource (id, size);
        return data != nullptr ? juce::MemoryBlock (data, (size_t) size) : juce::MemoryBlock();
    }

    std::unique_ptr<juce::Drawable> decode (const char* id)
    {
        const auto data = resource (id);
        return juce::Drawable::createFromImageData (data.getData(), data.getSize());
    }

    bool isBlack (const juce::FillType& fill)
    {
        return fill.isColour() && fill.colour == juce::Colours::black;
    }

    bool isInvisible (const juce::FillType& fill)
    {
        return fill.isColour() && fill.colour.isTransparent();
    }

    /** Counts the visible fills and strokes drawn in black and those in any other colour. */
    void countColours (const juce::Component& node, int& black, int& other)
    {
        if (auto* shape = dynamic_cast<const juce::DrawableShape*> (&node))
        {
            const auto& fill = shape->getFill();

            if (isBlack (fill))
                ++black;
            else if (! isInvisible (fill))
                ++other;

            const auto& stroke = shape->getStrokeFill();

            if (shape->getStrokeType().getStrokeThickness() > 0.0f && ! isInvisible (stroke))
                ++(isBlack (stroke) ? black : other);
        }

        for (auto* child : node.getChildren())
            countColours (*child, black, other);
    }

    /** Pixels covered when the icon's outline is filled into a 48 x 48 square, as the
        clear and length buttons draw it. */
    int filledPixels (const juce::Drawable& icon)
    {
        auto outline = icon.getOutlineAsPath();
        if (outline.isEmpty())
            return 0;

        juce::Image image (juce::Image::ARGB, 48, 48, true);
        {
            juce::Graphics g (image);
            g.setColour (juce::Colours::white);
            g.fillPath (outline, outline.getTransformToScaleToFit (0.0f, 0.0f, 48.0f, 48.0f, true));
        }

        int covered = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x)
                covered += image.getPixelAt (x, y).getAlpha() > 128 ? 1 : 0;

        return covered;
    }
}

TEST (Icons, DecodeAndUseOnlyBlack)
{
    for (const char* id :
         { "arrowDown_svg", "arrowUp_svg", "checkMark_svg", "cross_svg", "minus_svg", "pencil_svg", "plus_svg", "vex_oval_svg" })
    {
        const auto icon = decode (id);
        ASSERT_NE (icon, nullptr) << id;
        EXPECT_FALSE (icon->getDrawableBounds().isEmpty()) << id;

        int black = 0, other = 0;
        countColours (*icon, black, other);
        EXPECT_GT (black, 0) << id;
        EXPECT_EQ (other, 0) << id << " has parts that a recolouring would miss";

        // The looks swap black for their own colour.
        EXPECT_TRUE (icon->replaceColour (juce::Colours::black, juce::Colours::red)) << id;
    }
}

TEST (Icons, FilledOutlinesCoverTheirShape)
{
    // Fractions of the 48 x 48 square the filled outline should cover: a stroke-only
    // drawing would cover nothing, a filled box everything.
    const struct { const char* id; float atLeast, atMost; } cases[] = {
        { "cross_svg", 0.15f, 0.6f },
        { "plus_svg", 0.15f, 0.6f },
        { "minus_svg", 0.1f, 0.6f },
        { "checkMark_svg", 0.1f, 0.6f },
    };

    for (const auto& c : cases)
    {
        const auto icon = decode (c.id);
        ASSERT_NE (icon, nullptr) << c.id;

        const float covered = (float) filledPixels (*icon) / (48.0f * 48.0f);
        EXPECT_GE (covered, c.atLeast) << c.id;
        EXPECT_LE (covered, c.atMost) << c.id;
    }
}

TEST (Texture, IsADarkGrainedImage)
{
    const auto data = resource ("texture_png");
    const auto image = juce::ImageFileFormat::loadFrom (data.getData(), data.getSize());
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), 512);
    EXPECT_EQ (image.getHeight(), 512);

    double sum = 0.0, sumOfSquares = 0.0;
    int n = 0;

    for (int y = 0; y < image.getHeight(); y += 3)
    {
        for (int x = 0; x < image.getWidth(); x += 3)
        {
            const double brightness = image.getPixelAt (x, y).getPerceivedBrightness();
            sum += brightness;
            sumOfSquares += brightness * brightness;
            ++n;
        }
    }

    const double mean = sum / n;
    const double deviation = std::sqrt (sumOfSquares / n - mean * mean);
    EXPECT_LT (mean, 0.25) << "a background texture, not a light one";
    EXPECT_GT (deviation, 0.005) << "grain, not a flat fill";
    EXPECT_LT (deviation, 0.1) << "subtle grain";
}

TEST (Typeface, LoadsWithAFamilyNameAndGlyphs)
{
    const auto data = resource ("RaisonneDemibold_otf");
    const auto typeface = juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
    ASSERT_NE (typeface, nullptr);
    EXPECT_TRUE (typeface->getName().isNotEmpty());

    const juce::Font font (typeface);
    EXPECT_GT (font.withHeight (16.0f).getStringWidthFloat ("Tavro 0123456789"), 0.0f);
}
