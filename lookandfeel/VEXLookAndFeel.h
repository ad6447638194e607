#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Root of the plug-in's look-and-feel family: the embedded typeface as the default
// sans-serif face, the classic colour table, and flat drawing of buttons, combo boxes and
// sliders. Message thread only, like every toolkit look-and-feel.
class VEXLookAndFeel : public juce::LookAndFeel_V4
{
public:
    VEXLookAndFeel();
    ~VEXLookAndFeel() override;

    juce::Path getTickShape (float height) override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&,
                           bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    juce::Component* getParentComponentForMenuOptions (const juce::PopupMenu::Options&) override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;
    void drawLinearSliderBackground (juce::Graphics&, int x, int y, int width, int height,
                                     float sliderPos, float minSliderPos, float maxSliderPos,
                                     juce::Slider::SliderStyle, juce::Slider&) override;
    void drawLinearSliderThumb (juce::Graphics&, int x, int y, int width, int height,
                                float sliderPos, float minSliderPos, float maxSliderPos,
                                juce::Slider::SliderStyle, juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    int getSliderThumbRadius (juce::Slider&) override;

    // The program font: the embedded typeface at height 16. The font holds the typeface
    // itself, so a caller's setHeight keeps it (a font looked up by family name would fall
    // back to a system face where the embedded one is not installed).
    juce::Font getRaisonneFont();

    // The embedded typeface; null only if the font data could not be read.
    juce::Typeface::Ptr getRaisonneTypeface() const { return typeface; }

protected:
    // The ascent of the given font scaled by 0.77: the side of the combo box arrows and
    // of the track buttons' icons.
    static float arrowSizeFor (const juce::Font&);

    // A knob's round face, shared by the looks: centre, radius and stroke width (5/46 of the
    // width), filled and outlined in the slider's colours. False, with nothing drawn, when
    // the knob is too small to leave a circle inside its stroke.
    struct KnobFace
    {
        float cx, cy, r, t;
    };

    static bool drawKnobFace (juce::Graphics&, int x, int y, int width, int height, juce::Slider&, KnobFace& face);

private:
    juce::Typeface::Ptr typeface;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VEXLookAndFeel)
};
