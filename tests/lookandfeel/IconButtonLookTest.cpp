// The icon button looks: cross, plus and minus filled in the pressed-or-off text colour and
// centred on (h / 2, h / 2); die faces; hollow buttons and the header tabs drawing no face;
// the preset-row icons recoloured into a square at the button's right end.

#include "lookandfeel/EditLookAndFeel.h"
#include "lookandfeel/HeaderLookAndFeel.h"
#include "lookandfeel/HollowButtonLookAndFeel.h"
#include "lookandfeel/LoadLookAndFeel.h"
#include "lookandfeel/PlusMinusLookAndFeel.h"
#include "lookandfeel/RandomizeDiceLookAndFeel.h"
#include "lookandfeel/SaveLookAndFeel.h"
#include "lookandfeel/XLookAndFeel.h"
#include "LookTestSupport.h"

namespace
{
    const juce::Colour shade (0xff141414);
    const juce::Colour pale (0xfff6f6f6);
    const juce::Colour highlight (0xff6d6d96);

    struct Options
    {
        bool down = false;
        bool toggled = false;
        bool over = false;
        std::function<void (juce::TextButton&)> setUp = {};
    };

    Options whenPressed() { return { true, false, false, {} }; }
    Options whenToggled() { return { false, true, false, {} }; }
    Options whenPressedAndToggled() { return { true, true, false, {} }; }
    Options whenHovered() { return { false, false, true, {} }; }
    Options withColour (int id, juce::Colour c)
    {
        return { false, false, false, [id, c] (juce::TextButton& b) { b.setColour (id, c); } };
    }

    juce::Image paintButton (juce::LookAndFeel& look, const juce::String& text, int w, int h, const Options& o = {})
    {
        juce::TextButton button (text);
        button.setSize (w, h);
        tavro::LookTest::ScopedLook scoped (button, look);

        if (o.setUp)
            o.setUp (button);

        if (o.toggled)
            button.setToggleState (true, juce::dontSendNotification);
        if (o.over)
            button.setState (juce::Button::buttonOver);
        if (o.down)
            button.setState (juce::Button::buttonDown);

        return tavro::LookTest::paint (button);
    }

    /** The bounds of the pixels in exactly this colour. */
    juce::Rectangle<int> inkOf (const juce::Image& image, juce::Colour colour)
    {
        return tavro::LookTest::boundsOf (image, [colour] (juce::Colour c) { return c == colour; });
    }

    float side (VEXLookAndFeel& look, int h)
    {
        juce::TextButton b;
        return (float) ((double) look.getTextButtonFont (b, h).getAscent() * 0.77);
    }

    void expectCentredOn (juce::Rectangle<int> ink, float cx, float cy, const char* what)
    {
        EXPECT_NEAR (ink.toFloat().getCentreX(), cx, 1.0f) << what << " " << ink.toString();
        EXPECT_NEAR (ink.toFloat().getCentreY(), cy, 1.0f) << what << " " << ink.toString();
    }
} // namespace

TEST (IconButtonLook, CrossIsCentredOnHalfTheHeight)
{
    XLookAndFeel look;
    const auto s = side (look, 30);

    // Square: centred, and about s wide (the cross fills its drawing).
    const auto square = paintButton (look, "C", 30, 30);
    const auto ink = inkOf (square, shade);
    expectCentredOn (ink, 15.0f, 15.0f, "30 x 30");
    EXPECT_NEAR ((float) ink.getWidth(), s, 2.0f);
    EXPECT_EQ (square.getPixelAt (15, 15), shade);
    EXPECT_EQ (square.getPixelAt (2, 15), pale); // the track face around it

    // Wider: still centred on (15, 15), the right half only the face.
    const auto wide = paintButton (look, "C", 60, 30);
    expectCentredOn (inkOf (wide, shade), 15.0f, 15.0f, "60 x 30");
    EXPECT_EQ (tavro::LookTest::countColour (wide, shade, { 30, 0, 30, 30 }), 0);
}

TEST (IconButtonLook, PressedStateNotToggleStatePicksTheIconColour)
{
    XLookAndFeel cross;
    PlusMinusLookAndFeel plusMinus;

    for (auto* look : { static_cast<VEXLookAndFeel*> (&cross), static_cast<VEXLookAndFeel*> (&plusMinus) })
    {
        // Pressed: the on colour over the clicked face.
        const auto pressed = paintButton (*look, "+", 30, 30, whenPressed());
        EXPECT_EQ (pressed.getPixelAt (15, 15), pale);
        EXPECT_EQ (pressed.getPixelAt (2, 2), highlight);

        // Toggled on but released: still the off colour, over the dark on face.
        const auto toggled = paintButton (*look, "+", 30, 30, whenToggled());
        EXPECT_EQ (toggled.getPixelAt (15, 15), shade);
        EXPECT_EQ (toggled.getPixelAt (2, 2), shade);

        // A colour set on the button wins over the look's.
        const auto own = paintButton (*look, "+", 30, 30, withColour (juce::TextButton::textColourOffId, juce::Colour (0xffff0000)));
        EXPECT_EQ (own.getPixelAt (15, 15).getARGB(), 0xffff0000u);
    }
}

TEST (IconButtonLook, PlusMinusChoosesItsIconByTheExactText)
{
    PlusMinusLookAndFeel look;
    const auto s = side (look, 40);

    const auto plus = inkOf (paintButton (look, "+", 40, 40), shade);
    const auto minus = inkOf (paintButton (look, "-", 40, 40), shade);

    // The plus fills the square both ways; the minus is a flat bar across its middle.
    EXPECT_NEAR ((float) plus.getHeight(), s, 2.0f);
    EXPECT_NEAR ((float) minus.getWidth(), s, 2.0f);
    EXPECT_LT (minus.getHeight(), plus.getHeight() / 3);
    expectCentredOn (plus, 20.0f, 20.0f, "plus");
    expectCentredOn (minus, 20.0f, 20.0f, "minus");

    for (const char* text : { "", "+ ", "add", "--" })
    {
        const auto image = paintButton (look, text, 40, 40);
        EXPECT_EQ (tavro::LookTest::countInk (image, shade), 0) << "'" << text << "' shows only its face";
        EXPECT_EQ (image.getPixelAt (20, 20), pale) << "'" << text << "'";
    }
}

TEST (IconButtonLook, DiceFacesHaveTheirPips)
{
    // Four pips of diameter 10 centred on (12.48, 13.44), (35.52, 13.44), (12.48, 34.56), (35.52, 34.56).
    const auto four = RandomizeDiceLookAndFeel::makeFace (4, 48, 48);
    const auto bounds = four.getBounds();
    EXPECT_NEAR (bounds.getX(), 12.48f - 5.0f, 1.0e-4f);
    EXPECT_NEAR (bounds.getY(), 13.44f - 5.0f, 1.0e-4f);
    EXPECT_NEAR (bounds.getRight(), 35.52f + 5.0f, 1.0e-4f);
    EXPECT_NEAR (bounds.getBottom(), 34.56f + 5.0f, 1.0e-4f);

    // Pips per face, told apart by which of the seven pip centres are covered.
    struct Face
    {
        int n;
        const char* pattern; // top-left, top-right, middle-left, centre, middle-right, bottom-left, bottom-right
    };
    const Face faces[] { { 1, "...x..." }, { 2, ".x...x." }, { 3, ".x.x.x." },
                         { 4, "xx...xx" }, { 5, "xx.x.xx" }, { 6, "xxx.xxx" } };
    const juce::Point<float> centres[] { { 0.26f, 0.28f }, { 0.74f, 0.28f }, { 0.26f, 0.5f }, { 0.5f, 0.5f },
                                         { 0.74f, 0.5f },  { 0.26f, 0.72f }, { 0.74f, 0.72f } };

    RandomizeDiceLookAndFeel look;

    for (const auto& face : faces)
    {
        const auto image = paintButton (look, juce::String (face.n), 48, 48);

        for (int i = 0; i < 7; ++i)
        {
            const auto c = image.getPixelAt ((int) (centres[i].x * 48.0f), (int) (centres[i].y * 48.0f));
            EXPECT_EQ (c == shade, face.pattern[i] == 'x') << "face " << face.n << " pip " << i;
        }
    }

    // Leading digits count, as atoi reads them; anything outside 1 to 6 draws no pips.
    EXPECT_EQ (paintButton (look, "3rd", 48, 48).getPixelAt (24, 24), shade);
    for (const char* text : { "7", "0", "", "die" })
        EXPECT_EQ (tavro::LookTest::countColour (paintButton (look, text, 48, 48), shade), 0) << "'" << text << "'";

    // Pressed: the on colour.
    EXPECT_EQ (paintButton (look, "1", 48, 48, whenPressed()).getPixelAt (24, 24), pale);
}

TEST (IconButtonLook, HollowAndHeaderButtonsHaveNoFace)
{
    HollowButtonLookAndFeel hollow;
    HeaderLookAndFeel header;

    const Options states[] { Options(), whenHovered(), whenPressed(), whenToggled(), whenPressedAndToggled() };

    for (const auto& state : states)
    {
        EXPECT_EQ (tavro::LookTest::countPainted (paintButton (hollow, "presets", 120, 40, state)), 0);

        // The header shows only its text, in the colours its owner sets.
        header.setColour (juce::TextButton::textColourOffId, shade);
        header.setColour (juce::TextButton::textColourOnId, pale);
        const auto image = paintButton (header, "factory", 300, 80, state);
        const auto text = state.down || state.toggled ? pale : shade;
        EXPECT_EQ (tavro::LookTest::countPainted (image), tavro::LookTest::countInk (image, text));
        EXPECT_GT (tavro::LookTest::countColour (image, text), 50);
    }
}

TEST (IconButtonLook, PresetRowIconsSitInASquareAtTheRightEnd)
{
    SaveLookAndFeel save;
    LoadLookAndFeel load;
    EditLookAndFeel edit;

    for (auto* look : { static_cast<SaveLookAndFeel*> (&save), static_cast<SaveLookAndFeel*> (&load),
                        static_cast<SaveLookAndFeel*> (&edit) })
    {
        juce::TextButton probe;
        const auto a = look->getTextButtonFont (probe, 20).getAscent();
        const auto square = juce::Rectangle<float> (100.0f - a - (20.0f - a) / 2.0f, (20.0f - a) / 2.0f, a, a);

        // No face; the icon's black drawn in the combo-box text colour, inside its square.
        const auto image = paintButton (*look, "S", 100, 20);
        const auto ink = tavro::LookTest::paintedBounds (image);
        EXPECT_TRUE (square.expanded (1.0f).contains (ink.toFloat())) << ink.toString() << " in " << square.toString();
        EXPECT_GT (ink.getWidth(), (int) (a / 3.0f));
        EXPECT_GT (tavro::LookTest::countColour (image, shade), 3);
        EXPECT_EQ (tavro::LookTest::countPainted (image), tavro::LookTest::countInk (image, shade));

        // Pressed or toggled makes no difference; a colour set on the button does.
        EXPECT_EQ (tavro::LookTest::countPainted (paintButton (*look, "S", 100, 20, whenPressedAndToggled())), tavro::LookTest::countPainted (image));
        const auto own = paintButton (*look, "S", 100, 20, withColour (juce::ComboBox::textColourId, juce::Colour (0xffff0000)));
        EXPECT_GT (tavro::LookTest::countColour (own, juce::Colour (0xffff0000)), 3);
        EXPECT_EQ (tavro::LookTest::countColour (own, shade), 0);
    }

    // The three icons differ.
    const auto s = paintButton (save, "S", 100, 20);
    const auto l = paintButton (load, "L", 100, 20);
    const auto e = paintButton (edit, "E", 100, 20);
    const auto differ = [] (const juce::Image& x, const juce::Image& y)
    {
        for (int j = 0; j < x.getHeight(); ++j)
            for (int i = 0; i < x.getWidth(); ++i)
                if (x.getPixelAt (i, j) != y.getPixelAt (i, j))
                    return true;
        return false;
    };
    EXPECT_TRUE (differ (s, l));
    EXPECT_TRUE (differ (s, e));
    EXPECT_TRUE (differ (l, e));
}
