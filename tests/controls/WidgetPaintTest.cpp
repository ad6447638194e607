// What the knobs, modulation bars and step buttons paint, probed pixel by pixel in images.
// Rings are probed on the middle of their stroke, well inside or outside it, so
// anti-aliased edges never decide a case.

#include "ControlsTestSupport.h"

#include "controls/DrumTrackButton.h"
#include "controls/ModulationSlider.h"
#include "controls/PanParameterSlider.h"
#include "controls/ParameterSlider.h"

#include "lookandfeel/LumetaColours.h"

#include <gtest/gtest.h>

using namespace tavro::ControlsTesting;

namespace
{
    using juce::MathConstants;

    /** Draws no knob body, so only the ring lands in the image. */
    class BareKnobLook : public juce::LookAndFeel_V4
    {
    public:
        void drawRotarySlider (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider&) override {}
    };

    const juce::Colour ringColour { 0xffff0000 };
    // The angles run clockwise, with 12 o'clock at 2 pi. The span is 1.5 pi, which leaves a 0.5 pi
    // gap centred on pi.
    constexpr float startAngle = 1.25f * MathConstants<float>::pi;  // symmetric about 12 o'clock (2 pi)
    constexpr float endAngle = 2.75f * MathConstants<float>::pi;

    // A 92 pixel knob: thickness 5 * 92 / 46 = 10, radius 46 - 10 = 36.
    constexpr int knobSize = 92;
    constexpr float ringRadius = 36.0f;

    // The same knob is reused for several values, so it is fully set up on each call. stopAtEnd is
    // true, and the value is set without notification.
    template <typename Knob>
    juce::Image paintKnob (Knob& knob, BareKnobLook& look, double value)
    {
        knob.setLookAndFeel (&look);
        knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        knob.setRotaryParameters (startAngle, endAngle, true);
        knob.setRange (0.0, 1.0);
        knob.setColour (juce::Slider::trackColourId, ringColour);
        knob.setSize (knobSize, knobSize);
        knob.setValue (value, juce::dontSendNotification);
        auto image = paintComponent (knob);
        // The look is cleared before returning, so the knob no longer refers to it once the image
        // is taken.
        knob.setLookAndFeel (nullptr);
        return image;
    }

    // The check samples on the middle of the stroke, at radius 36.
    bool ringAt (const juce::Image& image, float angle) { return pixelAtAngle (image, angle, ringRadius) == ringColour; }
}

TEST (KnobRing, NoRingAtTheMinimumAndTheWholeRangeAtTheMaximum)
{
    BareKnobLook look;
    VEX::ParameterSlider knob;

    // At 0 no pixel of the ring colour appears anywhere in the image.
    EXPECT_EQ (countPixels (paintKnob (knob, look, 0.0), ringColour), 0);

    const auto full = paintKnob (knob, look, 1.0);
    // The ends are probed 0.1 radians inside the start and end angles, with 12 o'clock in between.
    // 6 o'clock lies in the gap.
    EXPECT_TRUE (ringAt (full, startAngle + 0.1f));
    EXPECT_TRUE (ringAt (full, 2.0f * MathConstants<float>::pi));
    EXPECT_TRUE (ringAt (full, endAngle - 0.1f));
    EXPECT_FALSE (ringAt (full, MathConstants<float>::pi)) << "the gap at 6 o'clock stays empty";

    // Thickness 10 centred on radius 36: solid 3 pixels either side, empty 7 pixels away.
    const float top = 2.0f * MathConstants<float>::pi;
    // The stroke has a half-thickness of 5. Points 3 pixels in or out are inside it; points 7
    // pixels away are 2 pixels clear of its edge.
    EXPECT_EQ (pixelAtAngle (full, top, ringRadius - 3.0f), ringColour);
    EXPECT_EQ (pixelAtAngle (full, top, ringRadius + 3.0f), ringColour);
    EXPECT_NE (pixelAtAngle (full, top, ringRadius - 7.0f), ringColour);
    EXPECT_NE (pixelAtAngle (full, top, ringRadius + 7.0f), ringColour);
}

TEST (KnobRing, AMiddleValueRingsFromTheStartToThePointerOnly)
{
    BareKnobLook look;
    VEX::ParameterSlider knob;
    const auto half = paintKnob (knob, look, 0.5);

    // Value 0.5 points at 1.25 pi + 0.5 * 1.5 pi = 2 pi, which is 12 o'clock. 9 o'clock lies
    // before that pointer and 3 o'clock lies past it.
    EXPECT_TRUE (ringAt (half, 1.5f * MathConstants<float>::pi));   // 9 o'clock
    EXPECT_FALSE (ringAt (half, 0.5f * MathConstants<float>::pi));  // 3 o'clock
}

TEST (PanRing, NothingAtTheCentreAndAnArcFromTwelveOClockToEitherSide)
{
    BareKnobLook look;
    VEX::PanParameterSlider pan;

    // Pan 0.5 points straight up, so no arc is drawn.
    EXPECT_EQ (countPixels (paintKnob (pan, look, 0.5), ringColour), 0);

    // 0.4 points at 1.85 pi: the ring runs anticlockwise from 12 o'clock to it.
    const auto left = paintKnob (pan, look, 0.4);
    // 1.925 pi is halfway between 12 o'clock and the 0.4 pointer at 1.85 pi. 0.075 pi is its
    // mirror on the right.
    EXPECT_TRUE (ringAt (left, 1.925f * MathConstants<float>::pi));
    EXPECT_FALSE (ringAt (left, 0.075f * MathConstants<float>::pi));
    EXPECT_FALSE (ringAt (left, 1.6f * MathConstants<float>::pi)) << "nothing past the pointer";

    // Pan 0.6 points at 1.25 pi + 0.9 pi = 2.15 pi, which is 0.15 pi. The arc runs clockwise to
    // it, through 0.075 pi.
    const auto right = paintKnob (pan, look, 0.6);
    EXPECT_TRUE (ringAt (right, 0.075f * MathConstants<float>::pi));
    EXPECT_FALSE (ringAt (right, 1.925f * MathConstants<float>::pi));
}

//==============================================================================
namespace
{
    // The default is a 12 by 100 bar. The step flags are set after the value, just before
    // painting.
    juce::Image paintBar (double value, bool stepOn, bool current, bool beyond, int w = 12, int h = 100)
    {
        VEX::ModulationSlider bar;
        bar.setSliderStyle (juce::Slider::LinearBarVertical);
        bar.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);  // as the editor shows them
        bar.setRange (0.0, 1.0);
        bar.setSize (w, h);
        bar.setValue (value, juce::dontSendNotification);
        bar.isStepOn = stepOn;
        bar.isCurrentStep = current;
        bar.isBeyondLength = beyond;
        return paintComponent (bar);
    }

    // The image starts transparent, so any unpainted pixel compares equal to this.
    const juce::Colour none = juce::Colours::transparentBlack;
}

TEST (ModulationBar, AZeroBarDrawsOnlyItsOutline)
{
    const auto image = paintBar (0.0, false, false, false);
    // Column 0 is the outline. Column 6 is the middle, empty at the centre and at y = 96 because
    // the bar has zero height.
    EXPECT_EQ (image.getPixelAt (0, 50), Lumeta::Theme::trackStepColour);
    EXPECT_EQ (image.getPixelAt (6, 50), none);
    EXPECT_EQ (image.getPixelAt (6, 96), none);
}

TEST (ModulationBar, AFullBarOfAnOnStepSpansFiveToFivePixelsFromTheEdges)
{
    // Width 12: outline (int) (12 / 32 * 5) = 1 pixel, so the margins show.
    const auto image = paintBar (1.0, true, false, false);
    // Rows 5 to 94 are filled and rows 4 and 95 are not, which gives a 5 pixel margin above and
    // below.
    EXPECT_EQ (image.getPixelAt (6, 4), none);
    EXPECT_EQ (image.getPixelAt (6, 5), Lumeta::Theme::trackStepColour);
    EXPECT_EQ (image.getPixelAt (6, 94), Lumeta::Theme::trackStepColour);
    EXPECT_EQ (image.getPixelAt (6, 95), none);
}

TEST (ModulationBar, AHalfBarOfAnOffStepRisesFromTheThreePixelMargin)
{
    // Height 0.5 * (100 - 6) = 47, from y = 100 - 3 - 47 = 50.
    const auto image = paintBar (0.5, false, false, false);
    // The filled rows are 50 to 96. Rows 97 to 99 are the 3 pixel margin.
    EXPECT_EQ (image.getPixelAt (6, 49), none);
    EXPECT_EQ (image.getPixelAt (6, 50), Lumeta::Theme::trackStepColour);
    EXPECT_EQ (image.getPixelAt (6, 96), Lumeta::Theme::trackStepColour);
    EXPECT_EQ (image.getPixelAt (6, 97), none);
}

TEST (ModulationBar, ColoursBeyondTheLengthAndAtThePlayingStep)
{
    struct Case
    {
        bool current, beyond;
        juce::Colour barColour, outline;
    };

    // Beyond the length, both the fill and the outline are inactive. At the playing step the
    // outline is active and the fill keeps the step colour. When both hold, the outline shows the
    // playing step and the fill shows beyond the length.
    const Case cases[] = {
        { false, true, Lumeta::Theme::trackInactiveColour, Lumeta::Theme::trackInactiveColour },
        { true, false, Lumeta::Theme::trackStepColour, Lumeta::Theme::trackActiveColour },
        { true, true, Lumeta::Theme::trackInactiveColour, Lumeta::Theme::trackActiveColour },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.current ? "current " : "") + (c.beyond ? "beyond" : ""));
        // The bar is 64 pixels wide, making the outline 10 pixels: column 9 is its last column and
        // column 10 is the bar.
        const auto image = paintBar (1.0, true, c.current, c.beyond, 64);
        EXPECT_EQ (image.getPixelAt (32, 50), c.barColour);
        EXPECT_EQ (image.getPixelAt (0, 50), c.outline);
        EXPECT_EQ (image.getPixelAt (9, 50), c.outline) << "outline (int) (64 / 32 * 5) = 10 pixels";
        EXPECT_EQ (image.getPixelAt (10, 50), c.barColour);
    }
}

//==============================================================================
TEST (StepButtonPaint, FillOutlineAndColoursByState)
{
    struct Case
    {
        const char* name;
        bool on, down, current, beyond;
        juce::Colour centre, edge, innerEdge;
    };

    // Short names keep the case table readable.
    const auto step = Lumeta::Theme::trackStepColour, clicked = Lumeta::Theme::clickedColour;
    const auto inactive = Lumeta::Theme::trackInactiveColour, active = Lumeta::Theme::trackActiveColour;

    // 32 pixels wide: outline (int) (32 / 32 * 5) = 5 pixels.
    const Case cases[] = {
        { "off", false, false, false, false, none, step, step },
        { "on", true, false, false, false, step, step, step },
        { "on, pressed", true, true, false, false, clicked, clicked, clicked },
        { "off, pressed", false, true, false, false, none, clicked, clicked },
        { "beyond the length, pressed", true, true, false, true, inactive, inactive, inactive },
        { "beyond the length, playing", true, false, true, true, inactive, active, active },
        { "off, playing", false, false, true, false, none, active, active },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        VEX::DrumTrackButton button;
        button.setSize (32, 32);
        button.setToggleState (c.on, juce::dontSendNotification);
        button.isCurrentStep = c.current;
        button.isBeyondLength = c.beyond;

        // The image starts transparent. paintButton is called directly with highlighted set to
        // true and down taken from the case.
        juce::Image image (juce::Image::ARGB, 32, 32, true);
        juce::Graphics g (image);
        button.paintButton (g, true, c.down);

        // The centre shows the fill, column 0 the outer outline and column 4 its inner edge.
        // Column 5 is past the outline and shows the fill again.
        EXPECT_EQ (image.getPixelAt (16, 16), c.centre);
        EXPECT_EQ (image.getPixelAt (0, 16), c.edge);
        EXPECT_EQ (image.getPixelAt (4, 16), c.innerEdge);
        EXPECT_EQ (image.getPixelAt (5, 16), c.centre) << "the outline is 5 pixels";
    }
}
