// Rotary knobs (pointer dot, value arc, the pan knob's exemption) and the linear and bar
// sliders of the base and track looks. The knob colours are set on the slider, which also
// shows that a slider's own colours win over the look's table.

#include "controls/PanParameterSlider.h"
#include "lookandfeel/LumetaTrackLookAndFeel.h"
#include "LookTestSupport.h"

namespace
{
    const juce::Colour red (0xffff0000);
    const juce::Colour blue (0xff0000ff);
    constexpr float start = juce::MathConstants<float>::pi * 1.2f;
    constexpr float end = juce::MathConstants<float>::pi * 2.8f;
    constexpr int size = 92; // thickness 10, radius 36, centre (46, 46)

    void colourKnob (juce::Slider& slider)
    {
        slider.setColour (juce::Slider::trackColourId, red);
        slider.setColour (juce::Slider::rotarySliderOutlineColourId, blue);
        slider.setColour (juce::Slider::rotarySliderFillColourId, juce::Colours::transparentBlack);
    }

    juce::Image knob (juce::LookAndFeel& look, juce::Slider& slider, float proportion)
    {
        colourKnob (slider);
        return tavro::LookTest::draw (size, size, [&] (juce::Graphics& g)
                               { look.drawRotarySlider (g, 0, 0, size, size, proportion, start, end, slider); });
    }

    /** The pixel on the ring (radius 36) at an angle measured clockwise from 12 o'clock. */
    juce::Colour onRing (const juce::Image& image, float angle, float radius = 36.0f)
    {
        return image.getPixelAt (juce::roundToInt (46.0f + radius * std::sin (angle)),
                                 juce::roundToInt (46.0f - radius * std::cos (angle)));
    }

    struct DerivedPan : public VEX::PanParameterSlider
    {
    };
} // namespace

TEST (RotaryLook, LumetaKnobShowsNoArcAtItsExactMinimum)
{
    LumetaLookAndFeel look;
    juce::Slider slider;

    const auto atMin = knob (look, slider, 0.0f);
    EXPECT_EQ (onRing (atMin, start), blue);
    EXPECT_EQ (onRing (atMin, start + 0.4f), blue);
    // The dot (diameter 7 x 92 / 46 = 14) lies one diameter inside the top of the circle:
    // its centre at radius 36 - 21 = 15.
    EXPECT_EQ (onRing (atMin, start, 15.0f), red);

    const auto justAbove = knob (look, slider, 0.001f);
    EXPECT_EQ (onRing (justAbove, start), red);

    const auto half = knob (look, slider, 0.5f);
    EXPECT_EQ (onRing (half, start + 0.2f), red);
    EXPECT_EQ (onRing (half, 1.6f * juce::MathConstants<float>::pi), red);
    EXPECT_EQ (onRing (half, 2.3f * juce::MathConstants<float>::pi), blue); // past the value
    EXPECT_EQ (onRing (half, 0.0f, 15.0f), red); // dot at 12 o'clock
}

TEST (RotaryLook, PanKnobNeverGetsTheLooksArcButADerivedClassDoes)
{
    LumetaLookAndFeel look;
    const auto nineOClock = 1.5f * juce::MathConstants<float>::pi;

    for (float p : { 0.1f, 0.5f, 0.9f, 1.0f })
    {
        VEX::PanParameterSlider pan;
        const auto image = knob (look, pan, p);
        EXPECT_EQ (onRing (image, nineOClock), blue) << "pan at " << p;
        EXPECT_EQ (onRing (image, start + p * (end - start), 15.0f), red) << "pan dot at " << p;
    }

    juce::Slider plain;
    EXPECT_EQ (onRing (knob (look, plain, 0.9f), nineOClock), red);

    DerivedPan derived;
    EXPECT_EQ (onRing (knob (look, derived, 0.9f), nineOClock), red);
}

TEST (RotaryLook, BaseKnobShowsTheArcStartAsADotAtItsMinimum)
{
    VEXLookAndFeel look;
    juce::Slider slider;

    const auto atMin = knob (look, slider, 0.0f);
    EXPECT_EQ (onRing (atMin, start), red);
    EXPECT_EQ (onRing (atMin, start + 0.4f), blue);

    // Pointer: diameter 0.4 r = 14.4, its top 6 units inside the circle's top.
    const auto half = knob (look, slider, 0.5f);
    EXPECT_EQ (onRing (half, 0.0f, 36.0f - 6.0f - 7.2f), red);
    EXPECT_EQ (onRing (half, 1.6f * juce::MathConstants<float>::pi), red);
}

TEST (LinearSliderLook, TrackLookDrawsRoundedBars)
{
    LumetaTrackLookAndFeel look;
    const juce::Colour mainColour (0xff9494d0);
    const juce::Colour pale (0xfff6f6f6);

    juce::Slider bar (juce::Slider::LinearBar, juce::Slider::NoTextBox);
    bar.setSize (100, 20);
    tavro::LookTest::ScopedLook barLook (bar, look);
    const auto horizontal = tavro::LookTest::draw (100, 20, [&] (juce::Graphics& g)
                                            { look.drawLinearSliderBackground (g, 0, 0, 100, 20, 60.0f, 0, 0, juce::Slider::LinearBar, bar); });
    EXPECT_EQ (horizontal.getPixelAt (30, 10), pale); // value bar
    EXPECT_EQ (horizontal.getPixelAt (80, 10), mainColour); // frame fill
    EXPECT_EQ (horizontal.getPixelAt (1, 10), pale);  // outline, thickness 2 on (1, 1, 98, 18)
    EXPECT_LT (horizontal.getPixelAt (0, 0).getAlpha(), 255);

    juce::Slider vertical (juce::Slider::LinearBarVertical, juce::Slider::NoTextBox);
    vertical.setSize (20, 100);
    tavro::LookTest::ScopedLook verticalLook (vertical, look);
    vertical.setColour (juce::Slider::thumbColourId, red);
    const auto up = tavro::LookTest::draw (20, 100, [&] (juce::Graphics& g)
                                    { look.drawLinearSliderBackground (g, 0, 0, 20, 100, 40.0f, 0, 0, juce::Slider::LinearBarVertical, vertical); });
    EXPECT_EQ (up.getPixelAt (10, 70), red);  // bar from the value down
    EXPECT_EQ (up.getPixelAt (10, 20), mainColour); // above the value
}

TEST (LinearSliderLook, BaseBarAndThumbColours)
{
    VEXLookAndFeel look;

    juce::Slider bar (juce::Slider::LinearBar, juce::Slider::NoTextBox);
    bar.setSize (100, 20);
    tavro::LookTest::ScopedLook barLook (bar, look);
    const auto image = tavro::LookTest::draw (100, 20, [&] (juce::Graphics& g)
                                       { look.drawLinearSlider (g, 0, 0, 100, 20, 60.0f, 0, 0, juce::Slider::LinearBar, bar); });
    EXPECT_EQ (image.getPixelAt (30, 10).getARGB(), 0xffa59cffu);
    EXPECT_EQ (image.getPixelAt (80, 10).getARGB(), 0xff000000u);

    // The vertical thumb's body takes the look's thumb colour, not the slider's; its shadow
    // and outline the slider's track colour; the value is written in it.
    juce::Slider vertical (juce::Slider::LinearVertical, juce::Slider::NoTextBox);
    vertical.setSize (60, 200);
    tavro::LookTest::ScopedLook verticalLook (vertical, look);
    vertical.setRange (0.0, 1.0);
    vertical.setValue (0.5);
    vertical.setColour (juce::Slider::thumbColourId, red);
    vertical.setColour (juce::Slider::trackColourId, blue);
    vertical.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xff00ff00));
    const auto thumb = tavro::LookTest::draw (60, 200, [&] (juce::Graphics& g)
                                       {
                                           g.setFont (20.0f);
                                           look.drawLinearSlider (g, 0, 0, 60, 200, 100.0f, 0, 0, juce::Slider::LinearVertical, vertical);
                                       });
    // Thumb 54 x 28 at (3, 86); shadow offset by 4.
    EXPECT_EQ (thumb.getPixelAt (30, 100).getARGB(), 0xffa59cffu);
    EXPECT_EQ (thumb.getPixelAt (3, 100), blue);
    EXPECT_EQ (thumb.getPixelAt (58, 100), blue); // shadow to the right
    EXPECT_EQ (thumb.getPixelAt (30, 20), blue);  // track line at x = 29..30
    EXPECT_GT (tavro::LookTest::countColour (thumb, juce::Colour (0xff00ff00)), 5);
    EXPECT_EQ (tavro::LookTest::countColour (thumb, red), 0);
}
