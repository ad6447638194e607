#pragma once

#include "lookandfeel/VEXLookAndFeel.h"

// The product's look: the Lumeta theme colours, the program font everywhere, flat popup
// menus without shadow or border, combo boxes with SVG arrows, knobs with a pointer dot and a
// value arc. The editor installs one as the process-wide default look.
class LumetaLookAndFeel : public VEXLookAndFeel
{
public:
    LumetaLookAndFeel();
    ~LumetaLookAndFeel() override;

    int getDefaultScrollbarWidth() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;

    void drawPopupMenuBackgroundWithOptions (juce::Graphics&, int width, int height,
                                             const juce::PopupMenu::Options&) override;
    juce::Font getPopupMenuFont() override;
    int getMenuWindowFlags() override;
    int getPopupMenuBorderSize() override;

    // Also sets the box's own text colour to follow the open or closed state.
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    juce::Font getLabelFont (juce::Label&) override;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    /** Component property of a knob class that draws its own value ring: the class's
        typeid name. The look leaves its value arc out for a knob of exactly that class; a
        class derived from it still gets the arc. */
    static const juce::Identifier ownRingClassProperty;

protected:
    // Fills a text button's face: pressedColour while down, else its on or off colour.
    static void fillButtonFace (juce::Graphics&, juce::Button&, bool down, juce::Colour pressedColour);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LumetaLookAndFeel)
};
