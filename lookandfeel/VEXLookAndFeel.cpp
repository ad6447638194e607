/*
 * Loads the embedded typeface once in the constructor, makes it the default sans-serif face and
 * fills the colour table. Paint calls look colours up on the component first, so a component's own
 * colours win over this table; the linear thumb's body is the one exception. drawLinearSlider runs
 * the background and, for the two plain linear styles, the thumb. drawRotarySlider draws the face
 * through drawKnobFace before adding its arc and pointer. Combo box arrows and label placement
 * both derive from the virtual getComboBoxFont, so a derived look that changes that font also
 * resizes and moves them.
 */
#include "lookandfeel/VEXLookAndFeel.h"

#include "lookandfeel/ClassicTheme.h"

#include <BinaryData.h>

VEXLookAndFeel::VEXLookAndFeel()
{
    // A null result here leaves typeface null, which getRaisonneFont checks before use.
    typeface = juce::Typeface::createSystemTypefaceFor (BinaryData::RaisonneDemibold_otf,
                                                        (size_t) BinaryData::RaisonneDemibold_otfSize);
    // Fonts that name no face then resolve to the embedded typeface, so text drawn without
    // getRaisonneFont still uses it.
    setDefaultSansSerifTypeface (typeface);

    // Later entries may read earlier ones: the brightened colours are taken from the table
    // as it stands at that point.
    setColour (juce::Label::backgroundColourId, ClassicTheme::borderColour);
    setColour (juce::Label::textColourId, ClassicTheme::inverseTextColour);
    setColour (juce::Label::outlineColourId, ClassicTheme::transparent);
    setColour (juce::Label::backgroundWhenEditingColourId, ClassicTheme::backgroundColour);
    setColour (juce::Label::textWhenEditingColourId, ClassicTheme::activeColour);
    setColour (juce::Label::outlineWhenEditingColourId, ClassicTheme::transparent);

    setColour (juce::ComboBox::backgroundColourId, ClassicTheme::componentFillColour);
    setColour (juce::ComboBox::textColourId, ClassicTheme::textColour);
    setColour (juce::ComboBox::outlineColourId, ClassicTheme::borderColour);
    setColour (juce::ComboBox::buttonColourId, ClassicTheme::borderColour);
    setColour (juce::ComboBox::arrowColourId, ClassicTheme::borderColour);
    setColour (juce::ComboBox::focusedOutlineColourId, ClassicTheme::accentColour);

    setColour (juce::Slider::trackColourId, ClassicTheme::borderColour);
    setColour (juce::Slider::thumbColourId, juce::Colour (0xffa59cff));
    setColour (juce::Slider::textBoxTextColourId, ClassicTheme::textColour);
    setColour (juce::Slider::textBoxOutlineColourId, ClassicTheme::componentBorderColour);
    setColour (juce::Slider::backgroundColourId, ClassicTheme::transparent);
    setColour (juce::Slider::rotarySliderFillColourId, ClassicTheme::backgroundColour);
    setColour (juce::Slider::rotarySliderOutlineColourId, ClassicTheme::borderColour.brighter (1.0f));
    setColour (juce::Slider::textBoxBackgroundColourId, ClassicTheme::transparent);
    setColour (juce::Slider::textBoxHighlightColourId, ClassicTheme::transparent);

    setColour (juce::ToggleButton::tickColourId, ClassicTheme::activeColour);
    setColour (juce::ToggleButton::textColourId, ClassicTheme::textColour);
    setColour (juce::ToggleButton::tickDisabledColourId, ClassicTheme::inactiveColour);

    setColour (juce::TextButton::buttonColourId, ClassicTheme::borderColour);
    setColour (juce::TextButton::buttonOnColourId, findColour (juce::TextButton::buttonColourId).brighter (0.1f));
    setColour (juce::TextButton::textColourOffId, ClassicTheme::borderColour);
    setColour (juce::TextButton::textColourOnId, ClassicTheme::borderColour);

    setColour (juce::PopupMenu::backgroundColourId, ClassicTheme::borderColour);
    setColour (juce::PopupMenu::textColourId, ClassicTheme::inverseTextColour);
    // A transparent header colour hides the text of any section headers in popup menus.
    setColour (juce::PopupMenu::headerTextColourId, ClassicTheme::transparent);
    setColour (juce::PopupMenu::highlightedTextColourId, findColour (juce::PopupMenu::textColourId).brighter (0.4f));
    setColour (juce::PopupMenu::highlightedBackgroundColourId,
               findColour (juce::PopupMenu::backgroundColourId).brighter (0.2f));
}

VEXLookAndFeel::~VEXLookAndFeel() = default;

// Both branches answer height 16. The fallback is a plain font, used only when the embedded data
// did not load.
juce::Font VEXLookAndFeel::getRaisonneFont()
{
    if (typeface == nullptr)
        return juce::Font (16.0f);

    return juce::Font (typeface).withHeight (16.0f);
}

// For example, an ascent of 20 gives a side of 15.4. Callers pass different fonts, so the combo
// arrow and the icons scale with their own text.
float VEXLookAndFeel::arrowSizeFor (const juce::Font& font)
{
    return (float) ((double) font.getAscent() * 0.77);
}

// The height argument is ignored; the path comes back at the SVG's own size, or empty when the
// data does not decode.
juce::Path VEXLookAndFeel::getTickShape (float)
{
    // Decoded on each call; menus ask for it only while they paint.
    if (auto icon = juce::Drawable::createFromImageData (BinaryData::checkMark_svg, (size_t) BinaryData::checkMark_svgSize))
        return icon->getOutlineAsPath();

    return {};
}

// The passed background colour and the highlight flag are unused. A press always shows the base
// button colour brightened by 0.4, even when toggled on; otherwise the toggle state chooses the on
// or the plain colour.
void VEXLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                           bool, bool shouldDrawButtonAsDown)
{
    juce::Colour colour;

    if (shouldDrawButtonAsDown)
        colour = button.findColour (juce::TextButton::buttonColourId).brighter (0.4f);
    else
        colour = button.findColour (button.getToggleState() ? juce::TextButton::buttonOnColourId
                                                            : juce::TextButton::buttonColourId);

    g.setColour (colour);
    g.fillRoundedRectangle (0.0f, 0.0f, (float) button.getWidth(), (float) button.getHeight(), 2.0f);
}

void VEXLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool shouldDrawButtonAsDown)
{
    const auto width = button.getWidth();
    const auto height = button.getHeight();

    g.setFont (getTextButtonFont (button, height));
    // Pressing shows the on colour even for an untoggled button, and a disabled button draws at
    // half alpha.
    g.setColour (button.findColour (button.getToggleState() || shouldDrawButtonAsDown ? juce::TextButton::textColourOnId
                                                                                      : juce::TextButton::textColourOffId)
                     .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));

    // roundToInt rounds a half to the even neighbour: 15 gives 2, 25 gives 2.
    const int yIndent = button.proportionOfHeight (0.1f);

    // A button 5 or fewer units high has no indent to divide by, and no room for text.
    if (yIndent <= 0)
        return;

    const int cornerSize = juce::jmin (width, height) / 2;
    // Worked through for an 80 x 30 button: yIndent 3, cornerSize 15, indents 5 each (2 on a
    // connected side), so the text box is 70 x 24 at (5, 3). drawFittedText below allows two lines
    // and squeezes the text to half width before truncating.
    const int leftIndent = cornerSize / (button.isConnectedOnLeft() ? 2 * yIndent : yIndent);
    const int rightIndent = cornerSize / (button.isConnectedOnRight() ? 2 * yIndent : yIndent);
    const int textWidth = width - leftIndent - rightIndent;

    if (textWidth > 0)
        g.drawFittedText (button.getButtonText(), leftIndent, yIndent, textWidth, height - 2 * yIndent,
                          juce::Justification::centred, 2, 0.5f);
}

// The tick colour is used normally; a press swaps in the text button colour for both the border
// and the fill.
void VEXLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool shouldDrawButtonAsDown)
{
    const auto width = (float) button.getWidth();
    const auto height = (float) button.getHeight();

    if (shouldDrawButtonAsDown)
        g.setColour (button.findColour (juce::TextButton::buttonColourId));
    else
        g.setColour (button.findColour (juce::ToggleButton::tickColourId));
    // The border is width / 6 truncated to whole units, so a 20-wide button gets 3. When the
    // button is on, the fill covers the border in the same colour.
    g.drawRect (0.0f, 0.0f, width, height, (float) (int) (width / 18.0f * 3.0f));

    if (button.getToggleState())
        g.fillRect (0.0f, 0.0f, width, height);
}

// Hands back the parent named in the options. When that is null, the menu opens in its own desktop
// window, as the toolkit does by default.
juce::Component* VEXLookAndFeel::getParentComponentForMenuOptions (const juce::PopupMenu::Options& options)
{
    return options.getParentComponent();
}

void VEXLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box)
{
    // The rectangle is inset by 1 so that the 2-wide outline stroke, centred on its edge, stays
    // inside the component.
    const juce::Rectangle<float> outline (1.0f, 1.0f, (float) (width - 2), (float) (height - 2));

    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle (outline, 2.0f);
    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    g.drawRoundedRectangle (outline, 2.0f, 2.0f);

    // If the font's ascent is 17 on a 22-high box, then a = 13.09 and m = 4.455. The arrow then
    // spans from width - 17.545 to width - 4.455, with equal margins above, below and to the
    // right.
    const auto a = arrowSizeFor (getComboBoxFont (box));
    const auto m = ((float) box.getHeight() - a) / 2.0f;
    const auto x0 = (float) box.getWidth() - a - m;
    // Integer division puts cy on a whole unit, so a 23-high box centres the arrow at 11.
    const auto cy = (float) (height / 2);

    // The path runs from the right end at mid-height to the tip below the centre, out to the left
    // end, back to the tip, and up the stem to the top. This gives a downward arrow with its head
    // drawn as a V.
    juce::Path arrow;
    arrow.startNewSubPath (x0 + a, cy);
    arrow.lineTo (x0 + a / 2.0f, m + a);
    arrow.lineTo (x0, cy);
    arrow.lineTo (x0 + a / 2.0f, m + a);
    arrow.lineTo (x0 + a / 2.0f, m);
    arrow.lineTo (x0 + a / 2.0f, m + a);
    arrow.closeSubPath();

    g.setColour (box.findColour (juce::ComboBox::arrowColourId));
    // Stroke width grows with height, 2 at the 22 the ratio is set for. Bevelled joins and round
    // caps keep the V's corners blunt.
    g.strokePath (arrow, juce::PathStrokeType (2.0f * (float) height / 22.0f, juce::PathStrokeType::beveled,
                                               juce::PathStrokeType::rounded));
    g.fillPath (arrow);
}

// The font is as tall as the box. The arrow and label placement both read this, so overriding it
// moves them as well.
juce::Font VEXLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    return getRaisonneFont().withHeight ((float) box.getHeight());
}

void VEXLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // m is half the height left over once the ascent is taken out. The label starts at m / 2, sits
    // 2 units high, and is as wide as the box less m. For a 22-high box with ascent 16, m = 3,
    // giving x = 1 and width w - 3.
    const auto m = ((float) box.getHeight() - getComboBoxFont (box).getAscent()) / 2.0f;
    label.setBounds ((int) (m / 2.0f), -2, (int) ((float) box.getWidth() - m), box.getHeight());
}

void VEXLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                       float sliderPos, float minSliderPos, float maxSliderPos,
                                       juce::Slider::SliderStyle style, juce::Slider& slider)
{
    // Only LinearHorizontal and LinearVertical get a thumb. The bar styles show just their fill,
    // and any other style gets the base background alone.
    drawLinearSliderBackground (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);

    if (style == juce::Slider::LinearHorizontal || style == juce::Slider::LinearVertical)
        drawLinearSliderThumb (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
}

void VEXLookAndFeel::drawLinearSliderBackground (juce::Graphics& g, int x, int y, int width, int height,
                                                 float sliderPos, float minSliderPos, float maxSliderPos,
                                                 juce::Slider::SliderStyle style, juce::Slider& slider)
{
    const auto fx = (float) x;
    const auto fy = (float) y;
    const auto fw = (float) width;
    const auto fh = (float) height;

    switch (style)
    {
        case juce::Slider::LinearBar:
        case juce::Slider::LinearBarVertical:
        {
            g.setColour (slider.findColour (juce::Slider::trackColourId));
            g.fillAll();

            g.setColour (slider.findColour (juce::Slider::thumbColourId));

            // The horizontal bar fills from the left edge to the value; the vertical one fills
            // from the value position downward.
            if (style == juce::Slider::LinearBar)
                g.fillRect (fx, fy, sliderPos - fx, fh);
            else
                g.fillRect (fx, sliderPos, fw, fh - sliderPos);

            // The frame covers the slider's whole bounds rather than x, y. Its width is 10% of
            // 0.45 of the smaller side below a size of 15, otherwise 1.5: a 20-high bar gives 0.9,
            // a 40-high bar 1.5.
            const auto size = 0.45f * (float) juce::jmin (width, height);
            g.drawRect (0.0f, 0.0f, (float) slider.getWidth(), (float) slider.getHeight(),
                        size < 15.0f ? 0.1f * size : 1.5f);
            break;
        }

        // A 2-unit line through the middle of the track area, running the slider's full length.
        case juce::Slider::LinearHorizontal:
            g.setColour (slider.findColour (juce::Slider::trackColourId));
            g.fillRect (x, y + height / 2 - 1, width, 2);
            break;

        case juce::Slider::LinearVertical:
            g.setColour (slider.findColour (juce::Slider::trackColourId));
            g.fillRect (x + width / 2 - 1, y, 2, height);
            break;

        case juce::Slider::Rotary:
        case juce::Slider::RotaryHorizontalDrag:
        case juce::Slider::RotaryVerticalDrag:
        case juce::Slider::RotaryHorizontalVerticalDrag:
        case juce::Slider::IncDecButtons:
        case juce::Slider::TwoValueHorizontal:
        case juce::Slider::TwoValueVertical:
        case juce::Slider::ThreeValueHorizontal:
        case juce::Slider::ThreeValueVertical:
        // Any other style falls through to the toolkit's own background drawing.
        default:
            LookAndFeel_V4::drawLinearSliderBackground (g, x, y, width, height, sliderPos, minSliderPos,
                                                        maxSliderPos, style, slider);
            break;
    }
}

void VEXLookAndFeel::drawLinearSliderThumb (juce::Graphics& g, int x, int y, int width, int height,
                                            float sliderPos, float, float,
                                            juce::Slider::SliderStyle style, juce::Slider& slider)
{
    // Along the track the thumb is as long as the current font plus 8; across it, 0.9 of
    // the slider's breadth.
    const int thumbLength = (int) (g.getCurrentFont().getHeight() + 8.0f);
    // Every style except LinearHorizontal counts as vertical here, because only the two plain
    // linear styles reach this method.
    const bool vertical = style != juce::Slider::LinearHorizontal;

    int tx, ty, thumbWidth, thumbHeight;

    if (vertical)
    {
        thumbWidth = (int) (0.9f * (float) width);
        thumbHeight = thumbLength;
        tx = x + (width - thumbWidth) / 2;
        // With a 16-high font the thumb is 24 long. On a slider 20 wide it is 18 x 24, and its top
        // is sliderPos - 12.
        ty = (int) (sliderPos - (float) (thumbHeight / 2));
    }
    else
    {
        thumbWidth = thumbLength;
        thumbHeight = (int) (0.9f * (float) height);
        tx = (int) (sliderPos - (float) (thumbWidth / 2));
        ty = y + (height - thumbHeight) / 2;
    }

    g.setColour (slider.findColour (juce::Slider::trackColourId));
    // A copy offset 4 right and down in the track colour acts as a drop shadow beneath the body.
    g.fillRect (tx + 4, ty + 4, thumbWidth, thumbHeight);

    // The body takes this look's thumb colour, not the slider's.
    g.setColour (findColour (juce::Slider::thumbColourId));
    g.fillRect (tx, ty, thumbWidth, thumbHeight);

    g.setColour (slider.findColour (juce::Slider::trackColourId));
    g.drawRect (tx, ty, thumbWidth, thumbHeight, 2);

    g.setColour (slider.findColour (juce::Slider::textBoxTextColourId));
    // The current value is printed in a box inset by 4 on every side, on one line.
    g.drawFittedText (juce::String (slider.getValue()), tx + 4, ty + 4, thumbWidth - 8, thumbHeight - 8,
                      juce::Justification::centred, 1);
}

bool VEXLookAndFeel::drawKnobFace (juce::Graphics& g, int x, int y, int width, int height, juce::Slider& slider, KnobFace& face)
{
    // Both measures derive from the width alone, plus the smaller half-side. A 46 x 40 knob gets
    // thickness 5 and radius min(23, 20) - 5 = 15.
    const double thickness = (double) (5.0f * (float) width) / 46.0;
    const double radius = juce::jmin (width / 2, height / 2) - thickness;

    // A knob a unit or two wide has no circle left inside its stroke.
    if (radius <= 0.0)
        return false;

    // face is written before any drawing, so the caller's arc and pointer use exactly the circle
    // drawn here.
    face = { (float) x + 0.5f * (float) width, (float) y + 0.5f * (float) height, (float) radius, (float) thickness };
    const auto [cx, cy, r, t] = face;

    g.setColour (slider.findColour (juce::Slider::rotarySliderFillColourId));
    g.fillEllipse (cx - r, cy - r, 2.0f * r, 2.0f * r);
    g.setColour (slider.findColour (juce::Slider::rotarySliderOutlineColourId));
    g.drawEllipse (cx - r, cy - r, 2.0f * r, 2.0f * r, t);
    return true;
}

void VEXLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                       float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    KnobFace face;
    if (! drawKnobFace (g, x, y, width, height, slider, face))
        return;

    const auto [cx, cy, r, t] = face;

    // sliderPos runs from 0 to 1 over the rotary range, so 0.5 points halfway between the start
    // and end angles.
    const auto angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);

    const auto d = 0.4f * r;
    juce::Path pointer;
    // The dot is built straight above the origin, then rotated and moved to the centre. With r =
    // 18 its diameter is 7.2, and its top lies 12 units from the centre, inside the ring.
    pointer.addEllipse (-d / 2.0f, 6.0f - r, d, d);
    pointer.applyTransform (juce::AffineTransform::rotation (angle).translated (cx, cy));

    // At the minimum the arc is a round dot of diameter t at the start angle.
    juce::Path arc;
    // The tiny extra angle keeps the arc from being empty at the minimum. Drawn at radius r with
    // width t, the arc covers the outline ring from the start angle to the value.
    arc.addCentredArc (cx, cy, r, r, 0.0f, rotaryStartAngle, angle + 0.00001f, true);

    g.setColour (slider.findColour (juce::Slider::trackColourId));
    g.strokePath (arc, juce::PathStrokeType (t, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    // The pointer dot is filled in the same track colour as the arc.
    g.fillPath (pointer);
}

int VEXLookAndFeel::getSliderThumbRadius (juce::Slider&)
{
    // The same 30 for every slider, whatever its style or size.
    return 30;
}
