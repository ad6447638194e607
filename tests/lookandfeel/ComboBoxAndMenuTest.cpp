// Combo boxes closed and open, the text placement of the combo-box looks, and the popup
// menu's background, items and window. Menus open inside a parent component here (the test
// look names one), so nothing reaches the desktop.

#include "lookandfeel/ComboBoxLookAndFeel.h"
#include "lookandfeel/TrackComboBoxLookAndFeel.h"
#include "LookTestSupport.h"

namespace
{
    const juce::Colour shade (0xff141414);
    const juce::Colour mainColour (0xff9494d0);
    const juce::Colour pale (0xfff6f6f6);
    const juce::Colour highlight (0xff6d6d96);

    using tavro::LookTest::MenuInParent;

    void settleMenus()
    {
        tavro::LookTest::closeMenus();
    }

    float arrowSide (const juce::Font& font)
    {
        return (float) ((double) font.getAscent() * 0.77);
    }

    bool near (juce::Colour a, juce::Colour b)
    {
        return a.getAlpha() == 255 && std::abs (a.getRed() - b.getRed()) <= 2 && std::abs (a.getGreen() - b.getGreen()) <= 2
               && std::abs (a.getBlue() - b.getBlue()) <= 2;
    }
} // namespace

TEST (ComboBoxLook, BaseDrawsOutlinedBoxAndAnArrowScaledToTheFont)
{
    VEXLookAndFeel base;
    juce::ComboBox box;
    tavro::LookTest::ScopedLook scoped (box, base);
    box.setSize (120, 20);

    const auto withFrame = tavro::LookTest::paint (box);
    EXPECT_EQ (withFrame.getPixelAt (1, 10).getARGB(), 0xff000000u); // outline, thickness 2
    EXPECT_TRUE (withFrame.getPixelAt (10, 10).isTransparent());     // transparent fill

    // Only the arrow: a = 0.77 x the ascent of a 20-unit font, centred vertically, as far
    // from the right edge as from the top.
    box.setColour (juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);
    box.setColour (juce::ComboBox::arrowColourId, juce::Colour (0xffff0000));
    const auto image = tavro::LookTest::paint (box);
    const auto a = arrowSide (base.getComboBoxFont (box));
    const auto m = (20.0f - a) / 2.0f;
    const auto arrow = tavro::LookTest::boundsOf (image, [] (juce::Colour c) { return c.getAlpha() > 0; });

    // The stroke (2 x 20 / 22 thick) adds about one unit around the path.
    const auto expected = juce::Rectangle<float> (120.0f - a - m, m, a, a).expanded (1.5f);
    EXPECT_TRUE (expected.contains (arrow.toFloat())) << arrow.toString() << " in " << expected.toString();
    EXPECT_GT (arrow.getWidth(), (int) a - 1);
    EXPECT_GT (arrow.getHeight(), (int) a - 1);

    // The label sits left of the arrow: x = m / 2, y = -2, width = box width - m.
    auto* label = dynamic_cast<juce::Label*> (box.getChildComponent (0));
    ASSERT_NE (label, nullptr);
    const auto lm = (20.0f - base.getComboBoxFont (box).getAscent()) / 2.0f;
    EXPECT_EQ (label->getBounds(), juce::Rectangle<int> ((int) (lm / 2.0f), -2, (int) (120.0f - lm), 20));
}

TEST (ComboBoxLook, LumetaBoxFollowsItsPopupOpenAndClosed)
{
    juce::Component parent;
    parent.setSize (300, 400);

    MenuInParent<LumetaLookAndFeel> look;
    look.parent = &parent;

    juce::ComboBox box;
    tavro::LookTest::ScopedLook scoped (box, look);
    box.addItem ("FM", 1);
    box.addItem ("Mix", 2);
    box.setSize (160, 30);

    const auto a = arrowSide (look.getComboBoxFont (box));
    const auto m = (30.0f - a) / 2.0f;
    const auto arrowSquare = juce::Rectangle<float> (160.0f - a - m, m, a, a).getSmallestIntegerContainer();

    // Closed: rounded box in its background colour, dark text, the down arrow in that colour.
    auto closed = tavro::LookTest::paint (box);
    EXPECT_EQ (box.findColour (juce::ComboBox::textColourId), shade);
    EXPECT_EQ (closed.getPixelAt (20, 15), mainColour);
    EXPECT_EQ (closed.getPixelAt (0, 15), mainColour);    // outline, 2 thick about x = 1
    EXPECT_LT (closed.getPixelAt (0, 0).getAlpha(), 128); // rounded corner
    EXPECT_GT (tavro::LookTest::countColour (closed, shade, arrowSquare), 5);

    box.showPopup();
    ASSERT_TRUE (box.isPopupActive());

    // Open: pale text, a fill in the clicked colour with square bottom corners, the up arrow.
    auto open = tavro::LookTest::paint (box);
    EXPECT_EQ (box.findColour (juce::ComboBox::textColourId), pale);
    EXPECT_EQ (open.getPixelAt (20, 15), highlight);
    EXPECT_GT (open.getPixelAt (0, 29).getAlpha(), 250); // square bottom corners
    EXPECT_GT (open.getPixelAt (159, 29).getAlpha(), 250);
    EXPECT_LT (open.getPixelAt (0, 0).getAlpha(), 200); // rounded top corners
    EXPECT_LT (open.getPixelAt (159, 0).getAlpha(), 200);
    EXPECT_GT (tavro::LookTest::countColour (open, pale, arrowSquare), 5);
    EXPECT_EQ (tavro::LookTest::countColour (open, shade, arrowSquare), 0);

    // The arrows point different ways: the down arrow is wide at its top and comes to a point
    // at its bottom, the up arrow the other way round.
    const auto inkWidthAt = [&] (const juce::Image& image, juce::Colour colour, bool top)
    {
        const auto ink = tavro::LookTest::boundsOf (image.getClippedImage (arrowSquare), [colour] (juce::Colour c) { return c == colour; });
        const int row = top ? ink.getY() + 1 : ink.getBottom() - 2;
        return tavro::LookTest::boundsOf (image.getClippedImage (arrowSquare.withY (arrowSquare.getY() + row).withHeight (1)),
                                   [colour] (juce::Colour c) { return c == colour; }).getWidth();
    };
    EXPECT_GT (inkWidthAt (closed, shade, true), 2 * inkWidthAt (closed, shade, false));
    EXPECT_GT (inkWidthAt (open, pale, false), 2 * inkWidthAt (open, pale, true));

    // The popup itself was laid out inside the parent and drawn by the look.
    juce::Component* menuWindow = nullptr;
    for (auto* child : parent.getChildren())
        menuWindow = child;
    ASSERT_NE (menuWindow, nullptr);

    box.hidePopup();
    settleMenus();

    auto reclosed = tavro::LookTest::paint (box);
    EXPECT_EQ (box.findColour (juce::ComboBox::textColourId), shade);
    EXPECT_EQ (reclosed.getPixelAt (20, 15), mainColour);
    EXPECT_GT (tavro::LookTest::countColour (reclosed, shade, arrowSquare), 5);
}

TEST (ComboBoxLook, SelectedTextIsDrawnInTheStateColour)
{
    juce::Component parent;
    parent.setSize (300, 400);

    MenuInParent<TrackComboBoxLookAndFeel> look;
    look.parent = &parent;

    juce::ComboBox box;
    tavro::LookTest::ScopedLook scoped (box, look);
    box.addItem ("x1.5", 1);
    box.setSelectedId (1, juce::dontSendNotification);
    box.setSize (160, 30);

    // The track look fills pale, so the dark text shows on it; the text area excludes the arrow.
    const auto textArea = juce::Rectangle<int> (0, 0, 100, 30);
    tavro::LookTest::paint (box); // the first paint sets the state colour the label takes
    auto closed = tavro::LookTest::paint (box);
    EXPECT_EQ (closed.getPixelAt (150, 2), pale);
    EXPECT_GT (tavro::LookTest::countColour (closed, shade, textArea), 20);

    box.showPopup();
    tavro::LookTest::paint (box);
    auto open = tavro::LookTest::paint (box);
    EXPECT_GT (tavro::LookTest::countColour (open, pale, textArea), 20);
    EXPECT_EQ (tavro::LookTest::countColour (open, shade, textArea), 0);

    box.hidePopup();
    settleMenus();
}

TEST (ComboBoxLook, LeafLooksSpreadTheLabelOverTheBox)
{
    ComboBoxLookAndFeel voice;
    TrackComboBoxLookAndFeel track;

    for (auto* look : { static_cast<LumetaLookAndFeel*> (&voice), static_cast<LumetaLookAndFeel*> (&track) })
    {
        juce::ComboBox box;
        tavro::LookTest::ScopedLook scoped (box, *look);
        box.setSize (140, 30);

        auto* label = dynamic_cast<juce::Label*> (box.getChildComponent (0));
        ASSERT_NE (label, nullptr);
        EXPECT_EQ (label->getBounds(), box.getLocalBounds());
        EXPECT_FLOAT_EQ (look->getLabelFont (*label).getHeight(), 24.0f);

        // The arrow is sized from 0.9 of the box's height: 0.77 x the ascent of a 27-unit font.
        EXPECT_FLOAT_EQ (look->getComboBoxFont (box).getHeight(), 27.0f);
        const auto a = arrowSide (look->getComboBoxFont (box));
        const auto m = (30.0f - a) / 2.0f;
        const auto square = juce::Rectangle<float> (140.0f - a - m, m, a, a);
        const auto image = tavro::LookTest::paint (box);
        const auto ink = tavro::LookTest::boundsOf (image, [] (juce::Colour c) { return near (c, shade); });
        EXPECT_TRUE (square.expanded (1.0f).contains (ink.toFloat())) << ink.toString() << " in " << square.toString();
        EXPECT_GT (ink.getWidth(), (int) (0.5f * a));
    }
}

TEST (PopupMenuLook, FlatBackgroundNoBorderNoShadow)
{
    LumetaLookAndFeel look;

    EXPECT_EQ (look.getMenuWindowFlags(), 0);
    EXPECT_EQ (look.getPopupMenuBorderSize(), 0);
    EXPECT_EQ (look.getDefaultScrollbarWidth(), 5);

    const auto image = tavro::LookTest::draw (120, 80, [&] (juce::Graphics& g)
                                       { look.drawPopupMenuBackgroundWithOptions (g, 120, 80, juce::PopupMenu::Options()); });

    // Every pixel, corners included, is the menu background.
    EXPECT_EQ (tavro::LookTest::countColour (image, highlight), 120 * 80);
}

TEST (PopupMenuLook, ItemsHighlightTickAndSeparator)
{
    LumetaLookAndFeel look;
    const juce::Rectangle<int> area (0, 0, 240, 40);
    const auto item = [&] (bool active, bool highlighted, bool ticked)
    {
        return tavro::LookTest::draw (240, 40, [&] (juce::Graphics& g)
                               { look.drawPopupMenuItem (g, area, false, active, highlighted, ticked, false, "Paste", {}, nullptr, nullptr); });
    };

    // Highlighted: pale fill inset by 1, dark text.
    const auto highlighted = item (true, true, false);
    EXPECT_TRUE (highlighted.getPixelAt (0, 0).isTransparent());
    EXPECT_EQ (highlighted.getPixelAt (1, 1), pale);
    EXPECT_GT (tavro::LookTest::countColour (highlighted, shade), 20);

    // Plain: no fill, pale text; inactive: the text at half alpha.
    const auto plain = item (true, false, false);
    EXPECT_TRUE (plain.getPixelAt (1, 1).isTransparent());
    EXPECT_GT (tavro::LookTest::countColour (plain, pale), 20);
    EXPECT_EQ (tavro::LookTest::countColour (plain, shade), 0);

    const auto inactive = item (false, true, false);
    EXPECT_TRUE (inactive.getPixelAt (1, 1).isTransparent()); // an inactive item is never highlighted
    EXPECT_EQ (tavro::LookTest::count (inactive, [] (juce::Colour c) { return c.getAlpha() > 128; }), 0);
    EXPECT_GT (tavro::LookTest::countPainted (inactive), 20);

    // Ticked: the check mark in the icon area at the left (as wide as the font's height).
    const auto iconArea = juce::Rectangle<int> (1, 0, 30, 40);
    EXPECT_EQ (tavro::LookTest::countPainted (plain, iconArea), 0);
    EXPECT_GT (tavro::LookTest::countColour (item (true, false, true), pale, iconArea), 20);

    // Separator: a 1-unit line at the middle (the toolkit rounds 19.5 to 20), inset 5 at both
    // ends, text colour at alpha 0.3.
    const auto separator = tavro::LookTest::draw (240, 40, [&] (juce::Graphics& g)
                                           { look.drawPopupMenuItem (g, area, true, true, false, false, false, {}, {}, nullptr, nullptr); });
    EXPECT_EQ (tavro::LookTest::paintedBounds (separator), juce::Rectangle<int> (5, 20, 230, 1));
    EXPECT_EQ (separator.getPixelAt (100, 20).getAlpha(), pale.withAlpha (0.3f).getAlpha());
}

TEST (PopupMenuLook, TickShapeIsTheSamePathAtAnyHeight)
{
    LumetaLookAndFeel look;
    const auto small = look.getTickShape (1.0f);
    const auto large = look.getTickShape (100.0f);

    EXPECT_FALSE (small.isEmpty());
    EXPECT_EQ (small.getBounds(), large.getBounds());
    EXPECT_EQ (small.toString(), large.toString());
}

TEST (PopupMenuLook, AMenuWindowStartsItsItemsAtItsEdge)
{
    tavro::LookTest::ensureDisplay();
    LumetaLookAndFeel look;
    juce::Component parent;
    parent.setSize (400, 400);
    parent.setVisible (true);

    juce::PopupMenu menu;
    menu.setLookAndFeel (&look);
    menu.addItem (1, "Copy");
    menu.addItem (2, "Paste", true, true);
    menu.addSeparator();
    menu.addItem (3, "Clear", false);
    menu.showMenuAsync (juce::PopupMenu::Options().withParentComponent (&parent).withTargetScreenArea ({ 10, 10, 1, 1 }));

    ASSERT_EQ (parent.getNumChildComponents(), 1);
    auto* window = parent.getChildComponent (0);
    ASSERT_GT (window->getWidth(), 0);
    window->setVisible (true);

    const auto image = tavro::LookTest::paint (*window);

    // No border and no rounded or shadowed edge: the corners are the background colour, and
    // the first item's text begins within a few units of the top.
    EXPECT_EQ (image.getPixelAt (0, 0), highlight);
    EXPECT_EQ (image.getPixelAt (window->getWidth() - 1, window->getHeight() - 1), highlight);
    const auto firstText = tavro::LookTest::boundsOf (image, [] (juce::Colour c) { return c == pale; });
    EXPECT_LT (firstText.getY(), 12);

    settleMenus();
    menu.setLookAndFeel (nullptr);
}
