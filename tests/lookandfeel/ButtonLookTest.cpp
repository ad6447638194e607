// Text and toggle buttons: the face colour in each state for each look, colours set on the
// widget winning over the look's table, the text colour and its indents, and buttons too small
// to hold text.

#include "lookandfeel/LumetaTrackLookAndFeel.h"
#include "LookTestSupport.h"

namespace
{
    enum class State
    {
        normal,
        over,
        down,
        toggled,
        toggledDown,
        disabled
    };

    const char* name (State s)
    {
        switch (s)
        {
            case State::normal: return "normal";
            case State::over: return "over";
            case State::down: return "down";
            case State::toggled: return "toggled";
            case State::toggledDown: return "toggled and down";
            case State::disabled: return "disabled";
        }
        return "";
    }

    void apply (juce::Button& button, State s)
    {
        if (s == State::toggled || s == State::toggledDown)
            button.setToggleState (true, juce::dontSendNotification);

        if (s == State::over)
            button.setState (juce::Button::buttonOver);

        if (s == State::down || s == State::toggledDown)
            button.setState (juce::Button::buttonDown);

        if (s == State::disabled)
            button.setEnabled (false);
    }

    /** The face colour at the centre of an empty-text button in the given state. */
    juce::Colour faceColour (juce::LookAndFeel& look, State s, std::function<void (juce::TextButton&)> setUp = {})
    {
        juce::TextButton button;
        button.setSize (40, 20);
        tavro::LookTest::ScopedLook scoped (button, look);

        if (setUp)
            setUp (button);

        apply (button, s);
        return tavro::LookTest::paint (button).getPixelAt (20, 10);
    }

    /** A button whose face is transparent, so only its text is painted. */
    juce::Image paintText (juce::LookAndFeel& look, int width, int height, State s = State::normal,
                           std::function<void (juce::TextButton&)> setUp = {})
    {
        juce::TextButton button ("Paste");
        button.setSize (width, height);
        tavro::LookTest::ScopedLook scoped (button, look);
        button.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
        button.setColour (juce::TextButton::buttonOnColourId, juce::Colours::transparentBlack);

        if (setUp)
            setUp (button);

        apply (button, s);
        return tavro::LookTest::paint (button);
    }

    int maxAlpha (const juce::Image& image)
    {
        int alpha = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                alpha = juce::jmax (alpha, (int) image.getPixelAt (x, y).getAlpha());
        return alpha;
    }
} // namespace

TEST (TextButtonLook, FaceColourInEveryStateForEachLook)
{
    VEXLookAndFeel base;
    LumetaLookAndFeel lumeta;
    LumetaTrackLookAndFeel track;

    struct Case
    {
        const char* look;
        juce::LookAndFeel& lf;
        State state;
        juce::uint32 expected;
    };

    const Case cases[] {
        // Base: pressed is the button colour brightened by 0.4; hover changes nothing.
        { "base", base, State::normal, 0xff000000 },
        { "base", base, State::over, 0xff000000 },
        { "base", base, State::down, 0xff484848 },
        { "base", base, State::toggled, 0xff171717 },
        { "base", base, State::toggledDown, 0xff484848 },
        { "base", base, State::disabled, 0xff000000 },
        // Lumeta: pressed is the palette's clicked colour.
        { "lumeta", lumeta, State::normal, 0xff9494d0 },
        { "lumeta", lumeta, State::over, 0xff9494d0 },
        { "lumeta", lumeta, State::down, 0xff6d6d96 },
        { "lumeta", lumeta, State::toggled, 0xff141414 },
        { "lumeta", lumeta, State::toggledDown, 0xff6d6d96 },
        { "lumeta", lumeta, State::disabled, 0xff9494d0 },
        // Track: the track colours.
        { "track", track, State::normal, 0xfff6f6f6 },
        { "track", track, State::over, 0xfff6f6f6 },
        { "track", track, State::down, 0xff6d6d96 },
        { "track", track, State::toggled, 0xff141414 },
        { "track", track, State::toggledDown, 0xff6d6d96 },
        { "track", track, State::disabled, 0xfff6f6f6 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (faceColour (c.lf, c.state).getARGB(), c.expected) << c.look << " " << name (c.state);
}

TEST (TextButtonLook, ColoursSetOnTheButtonWinOverTheTableButNotOverThePressedPalette)
{
    VEXLookAndFeel base;
    LumetaLookAndFeel lumeta;
    LumetaTrackLookAndFeel track;

    const auto red = juce::Colour (0xffff0000);
    const auto blue = juce::Colour (0xff0000ff);
    const auto own = [&] (juce::TextButton& b)
    {
        b.setColour (juce::TextButton::buttonColourId, red);
        b.setColour (juce::TextButton::buttonOnColourId, blue);
    };

    for (auto* lf : { static_cast<juce::LookAndFeel*> (&base), static_cast<juce::LookAndFeel*> (&lumeta),
                      static_cast<juce::LookAndFeel*> (&track) })
    {
        EXPECT_EQ (faceColour (*lf, State::normal, own), red);
        EXPECT_EQ (faceColour (*lf, State::toggled, own), blue);
    }

    // The base brightens the button's own colour; the Lumeta looks take the palette's.
    EXPECT_EQ (faceColour (base, State::down, own), red.brighter (0.4f));
    EXPECT_EQ (faceColour (lumeta, State::down, own).getARGB(), 0xff6d6d96u);
    EXPECT_EQ (faceColour (track, State::down, own).getARGB(), 0xff6d6d96u);
}

TEST (TextButtonLook, TextUsesOffOrOnColourAndHalfAlphaWhenDisabled)
{
    LumetaLookAndFeel lumeta;

    struct Case
    {
        State state;
        juce::uint32 colour;
        int alpha;
    };

    // The on colour serves a toggled or a pressed button; a disabled one draws at half alpha
    // (127.5, stored as 128). A pressed Lumeta button always gets the clicked face, so its
    // text is checked by colour only.
    const Case cases[] { { State::normal, 0xff141414, 255 },
                         { State::over, 0xff141414, 255 },
                         { State::toggled, 0xfff6f6f6, 255 },
                         { State::disabled, 0xff141414, 128 } };

    for (const auto& c : cases)
    {
        const auto image = paintText (lumeta, 120, 40, c.state);
        EXPECT_EQ (maxAlpha (image), c.alpha) << name (c.state);

        // Every painted pixel is the text colour at some coverage.
        EXPECT_EQ (tavro::LookTest::countInk (image, juce::Colour (c.colour)), tavro::LookTest::countPainted (image)) << name (c.state);
        EXPECT_GT (tavro::LookTest::count (image, [&] (juce::Colour px) { return px.getAlpha() == c.alpha; }), 10) << name (c.state);
    }

    const auto down = paintText (lumeta, 120, 40, State::down);
    EXPECT_GT (tavro::LookTest::countColour (down, juce::Colour (0xfff6f6f6)), 10);
    EXPECT_EQ (tavro::LookTest::countColour (down, juce::Colour (0xff141414)), 0);

    // A text colour set on the button wins over the table.
    const auto image = paintText (lumeta, 120, 40, State::normal, [] (juce::TextButton& b)
                                  { b.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff00ff00)); });
    EXPECT_GT (tavro::LookTest::countColour (image, juce::Colour (0xff00ff00)), 10);
}

TEST (TextButtonLook, TextStaysInsideItsIndents)
{
    LumetaLookAndFeel lumeta;

    // Height 30: yIndent 3, cornerSize 15, side indents 15 / 3 = 5; text in (5, 3, 110, 24).
    const auto bounds = tavro::LookTest::paintedBounds (paintText (lumeta, 120, 30));
    EXPECT_FALSE (bounds.isEmpty());
    EXPECT_TRUE (juce::Rectangle<int> (4, 2, 112, 26).contains (bounds)) << bounds.toString();

    // Height 6: yIndent 1 and the indents are the corner size, 3; the text area is 4 high.
    const auto small = tavro::LookTest::paintedBounds (paintText (lumeta, 100, 6));
    EXPECT_FALSE (small.isEmpty());
    EXPECT_TRUE (juce::Rectangle<int> (2, 0, 96, 6).contains (small)) << small.toString();
}

TEST (TextButtonLook, NoTextWhereTheIndentsLeaveNoRoom)
{
    LumetaLookAndFeel lumeta;

    // 5 or fewer units high there is no indent to divide by: nothing is drawn.
    for (int height : { 1, 3, 5 })
        EXPECT_EQ (tavro::LookTest::countPainted (paintText (lumeta, 100, height)), 0) << "height " << height;

    // 8 x 10: yIndent 1, cornerSize 4, indents 4 + 4 leave no width.
    EXPECT_EQ (tavro::LookTest::countPainted (paintText (lumeta, 8, 10)), 0);

    // Connected on both sides the indents halve to 2 + 2, leaving 4 units for text.
    const auto connected = paintText (lumeta, 8, 10, State::normal, [] (juce::TextButton& b)
                                      { b.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight); });
    EXPECT_GT (tavro::LookTest::countPainted (connected), 0);
}

TEST (ToggleButtonLook, SquareOutlineFilledWhenOn)
{
    VEXLookAndFeel base;
    const auto tick = juce::Colour (0xff00adef);
    const auto pressed = juce::Colour (0xff000000);

    struct Case
    {
        State state;
        juce::Colour edge;
        bool filled;
    };

    const Case cases[] { { State::normal, tick, false },  { State::over, tick, false },
                         { State::down, pressed, false }, { State::toggled, tick, true },
                         { State::toggledDown, pressed, true } };

    for (const auto& c : cases)
    {
        juce::ToggleButton toggle ("never drawn");
        toggle.setSize (36, 36);
        tavro::LookTest::ScopedLook scoped (toggle, base);
        apply (toggle, c.state);
        const auto image = tavro::LookTest::paint (toggle);

        // Line thickness (int) (36 / 18 * 3) = 6, drawn inside the bounds.
        EXPECT_EQ (image.getPixelAt (0, 18), c.edge) << name (c.state);
        EXPECT_EQ (image.getPixelAt (5, 18), c.edge) << name (c.state);
        EXPECT_EQ (image.getPixelAt (18, 18), c.filled ? c.edge : juce::Colour()) << name (c.state);
    }

    // The toggle's own tick colour wins over the table.
    juce::ToggleButton own;
    own.setSize (36, 36);
    tavro::LookTest::ScopedLook scoped (own, base);
    own.setColour (juce::ToggleButton::tickColourId, juce::Colour (0xffff0000));
    EXPECT_EQ (tavro::LookTest::paint (own).getPixelAt (2, 18).getARGB(), 0xffff0000u);
}

TEST (TinyWidgets, EveryLookPaintsEmptyAndTinyWidgetsWithoutFault)
{
    VEXLookAndFeel base;
    LumetaLookAndFeel lumeta;
    LumetaTrackLookAndFeel track;

    for (auto* look : { static_cast<juce::LookAndFeel*> (&base), static_cast<juce::LookAndFeel*> (&lumeta),
                        static_cast<juce::LookAndFeel*> (&track) })
    {
        for (const auto size : { juce::Point<int> (0, 0), juce::Point<int> (1, 1), juce::Point<int> (3, 2),
                                 juce::Point<int> (40, 4) })
        {
            juce::TextButton button ("Copy");
            juce::ToggleButton toggle;
            juce::ComboBox box;
            box.addItem ("FM", 1);
            box.setSelectedId (1, juce::dontSendNotification);
            juce::Slider knob (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox);
            juce::Slider bar (juce::Slider::LinearBar, juce::Slider::NoTextBox);
            juce::Label label ({}, "Start");

            for (juce::Component* c : std::initializer_list<juce::Component*> { &button, &toggle, &box, &knob, &bar, &label })
            {
                tavro::LookTest::ScopedLook scoped (*c, *look);
                c->setSize (size.x, size.y);
                tavro::LookTest::paint (*c);
            }

            // No text on a button 5 or fewer units high.
            button.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
            tavro::LookTest::ScopedLook scoped (button, *look);
            EXPECT_EQ (tavro::LookTest::countPainted (tavro::LookTest::paint (button)), 0) << size.toString();
        }
    }
}
