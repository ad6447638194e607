/*
 * Builds the product's look on the VEX base. The constructor fills the colour table from
 * Lumeta::Theme, and most drawing methods read colours back through findColour, so a component
 * that sets its own colour ids changes what is drawn. Fonts all come from getRaisonneFont, scaled
 * to the component's height or set to a fixed size. Combo boxes and rotary knobs are drawn from
 * scratch, and each combo-box paint also rewrites the box's text colour.
 */
#include "lookandfeel/LumetaLookAndFeel.h"

#include "lookandfeel/LumetaColours.h"
#include "lookandfeel/VEXColours.h"

#include <BinaryData.h>
#include <typeinfo>

const juce::Identifier LumetaLookAndFeel::ownRingClassProperty { "tavroOwnRingClass" };

LumetaLookAndFeel::LumetaLookAndFeel()
{
    using namespace Lumeta::Theme;
    // Fully transparent, for label, slider and list parts that should show what lies beneath.
    const auto transparent = VEX::Colours::transparent;

    setColour (juce::Label::textColourId, textColour);
    setColour (juce::Label::backgroundColourId, transparent);
    setColour (juce::Label::backgroundWhenEditingColourId, inverseTextColour);
    setColour (juce::Label::textWhenEditingColourId, textColour);

    setColour (juce::TextEditor::textColourId, textColour);
    // Text editors get a pale background, taken from borderColour, with a main-colour outline and
    // selection.
    setColour (juce::TextEditor::backgroundColourId, borderColour);
    setColour (juce::TextEditor::outlineColourId, componentFillColour);
    setColour (juce::TextEditor::highlightedTextColourId, textColour);
    setColour (juce::TextEditor::highlightColourId, componentFillColour);

    setColour (juce::ComboBox::backgroundColourId, componentFillColour);
    setColour (juce::ComboBox::textColourId, textColour);
    setColour (juce::ComboBox::outlineColourId, componentFillColour);
    setColour (juce::ComboBox::arrowColourId, textColour);
    setColour (juce::ComboBox::focusedOutlineColourId, accentColour);

    setColour (juce::Slider::trackColourId, componentBorderColour);
    setColour (juce::Slider::thumbColourId, componentFillColour);
    setColour (juce::Slider::textBoxHighlightColourId, accentColour);
    setColour (juce::Slider::rotarySliderOutlineColourId, componentShadowColour);
    setColour (juce::Slider::rotarySliderFillColourId, transparent);
    setColour (juce::Slider::textBoxTextColourId, textColour);
    setColour (juce::Slider::textBoxOutlineColourId, transparent);

    setColour (juce::ToggleButton::tickColourId, componentFillColour);

    setColour (juce::TextButton::buttonColourId, componentFillColour);
    // A toggled-on button has a shade face with pale text; an off button has a main face with
    // shade text.
    setColour (juce::TextButton::buttonOnColourId, textColour);
    setColour (juce::TextButton::textColourOffId, textColour);
    setColour (juce::TextButton::textColourOnId, inverseTextColour);

    // Menus use the highlight colour as their background with pale text; the hovered item turns
    // pale with shade text.
    setColour (juce::PopupMenu::backgroundColourId, clickedColour);
    setColour (juce::PopupMenu::textColourId, inverseTextColour);
    setColour (juce::PopupMenu::highlightedTextColourId, textColour);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, fillColour);

    setColour (juce::ResizableWindow::backgroundColourId, textColour);

    setColour (juce::ListBox::backgroundColourId, transparent);
    setColour (juce::ListBox::outlineColourId, transparent);
    setColour (juce::ListBox::textColourId, textColour);

    setColour (juce::ScrollBar::thumbColourId, componentFillColour);
}

LumetaLookAndFeel::~LumetaLookAndFeel() = default;

int LumetaLookAndFeel::getDefaultScrollbarWidth()
{
    // Five pixels for every scrollbar, whatever the platform default.
    return 5;
}

// The down state wins over the toggle state. The face is the button's full bounds with corner
// radius 2, using the TextButton colour ids for any Button.
void LumetaLookAndFeel::fillButtonFace (juce::Graphics& g, juce::Button& button, bool down, juce::Colour pressedColour)
{
    if (down)
        g.setColour (pressedColour);
    else
        g.setColour (button.findColour (button.getToggleState() ? juce::TextButton::buttonOnColourId
                                                                : juce::TextButton::buttonColourId));

    g.fillRoundedRectangle (0.0f, 0.0f, (float) button.getWidth(), (float) button.getHeight(), 2.0f);
}

void LumetaLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                              bool, bool shouldDrawButtonAsDown)
{
    // The pressed colour comes from the palette, not from the colour table.
    fillButtonFace (g, button, shouldDrawButtonAsDown, Lumeta::Theme::clickedColour);
}

juce::Font LumetaLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // At 0.77 of the height, a 30-pixel button gets a 23.1-pixel font.
    return getRaisonneFont().withHeight (0.77f * (float) buttonHeight);
}

void LumetaLookAndFeel::drawPopupMenuBackgroundWithOptions (juce::Graphics& g, int width, int height,
                                                            const juce::PopupMenu::Options&)
{
    // The options are ignored; the whole area is filled with the table's menu background colour.
    g.setColour (findColour (juce::PopupMenu::backgroundColourId));
    g.fillRect (0, 0, width, height);
}

juce::Font LumetaLookAndFeel::getPopupMenuFont()
{
    return getRaisonneFont().withHeight (24.0f);
}

int LumetaLookAndFeel::getMenuWindowFlags()
{
    // No drop shadow.
    return 0;
}

int LumetaLookAndFeel::getPopupMenuBorderSize()
{
    return 0;
}

namespace
{
    // Draws an arrow icon in the box's text colour, fitted into its square.
    void drawArrowIcon (juce::Graphics& g, const void* data, int size, juce::Colour colour, juce::Rectangle<float> area)
    {
        // The SVG is decoded on every paint; if decoding fails, nothing is drawn.
        if (auto icon = juce::Drawable::createFromImageData (data, (size_t) size))
        {
            icon->replaceColour (juce::Colours::black, colour);
            icon->drawWithin (g, area, juce::RectanglePlacement::centred, 1.0f);
        }
    }
} // namespace

void LumetaLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                      juce::ComboBox& box)
{
    // The arrow's square side comes from the virtual font getter, so a subclass's font changes it.
    // m centres the arrow vertically and also serves as its right margin: a 30-high, 100-wide box
    // with a = 12 gives m = 9 and x0 = 79.
    const auto a = arrowSizeFor (getComboBoxFont (box));
    const auto m = ((float) box.getHeight() - a) / 2.0f;
    const auto x0 = (float) box.getWidth() - a - m;
    const juce::Rectangle<float> arrowArea (x0, m, a, a);

    // The box's own text colour follows the open or closed state, so its label does too;
    // setting an unchanged colour triggers nothing.
    if (box.isPopupActive())
    {
        box.setColour (juce::ComboBox::textColourId, Lumeta::Theme::inverseTextColour);

        juce::Path face;
        // While the popup is open, only the top two corners are rounded; the bottom edge stays
        // square.
        face.addRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 2.0f, 2.0f,
                                  true, true, false, false);
        g.setColour (Lumeta::Theme::clickedColour);
        g.fillPath (face);

        // The colour is read back from the id set just above, so it is always the inverse text
        // colour here.
        drawArrowIcon (g, BinaryData::arrowUp_svg, BinaryData::arrowUp_svgSize,
                       box.findColour (juce::ComboBox::textColourId), arrowArea);
    }
    else
    {
        box.setColour (juce::ComboBox::textColourId, Lumeta::Theme::textColour);

        // Inset by one pixel, so the 2-pixel outline, centred on the edge, stays inside the box.
        const juce::Rectangle<float> outline (1.0f, 1.0f, (float) (width - 2), (float) (height - 2));
        g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
        g.fillRoundedRectangle (outline, 2.0f);
        g.setColour (box.findColour (juce::ComboBox::outlineColourId));
        g.drawRoundedRectangle (outline, 2.0f, 2.0f);

        drawArrowIcon (g, BinaryData::arrowDown_svg, BinaryData::arrowDown_svgSize,
                       box.findColour (juce::ComboBox::textColourId), arrowArea);
    }
}

juce::Font LumetaLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    // Full box height; ComboBoxLookAndFeel lowers this to 0.9 of it.
    return getRaisonneFont().withHeight ((float) box.getHeight());
}

juce::Font LumetaLookAndFeel::getLabelFont (juce::Label& label)
{
    // The label's own font is not consulted.
    return getRaisonneFont().withHeight ((float) label.getHeight());
}

void LumetaLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                          float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    KnobFace face;
    // When the base knob face reports false, neither the dot nor the arc is drawn.
    if (! drawKnobFace (g, x, y, width, height, slider, face))
        return;

    // Used below as the rotation centre, the ring radius and the arc's stroke width.
    const auto [cx, cy, r, t] = face;

    // A linear map of the 0 to 1 position: start -2.5, end 2.5 and position 0.5 give angle 0.
    const auto angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);

    // The dot lies one diameter inside the circle's top before it turns with the value.
    const auto d = (float) (7.0 * width / 46.0);
    // With width 46 the dot is 7 pixels across, centred horizontally on x 0 before the transform.
    juce::Path dot;
    dot.addEllipse (-d / 2.0f, d - r, d, d);
    // The dot rotates about the origin and then moves to the centre, so angle 0 puts it straight
    // above the centre.
    dot.applyTransform (juce::AffineTransform::rotation (angle).translated (cx, cy));

    // The arc below is stroked in this same track colour; no other colour is set in between.
    g.setColour (slider.findColour (juce::Slider::trackColourId));
    g.fillPath (dot);

    // Pan knobs draw their own ring from 12 o'clock; only that exact class is left out, so a
    // class derived from it gets the arc.
    const bool drawsOwnRing = slider.getProperties()[ownRingClassProperty].toString() == typeid (slider).name();

    // At the start angle there is no value span, so no arc is drawn.
    if (drawsOwnRing || angle == rotaryStartAngle)
        return;

    juce::Path arc;
    // The arc runs from the start angle to the value angle on the knob's radius, stroked with
    // width t and rounded ends.
    arc.addCentredArc (cx, cy, r, r, 0.0f, rotaryStartAngle, angle + 0.00001f, true);
    g.strokePath (arc, juce::PathStrokeType (t, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
