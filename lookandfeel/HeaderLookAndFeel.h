#pragma once

#include "lookandfeel/LumetaLookAndFeel.h"

// The preset overlay's tab buttons: large bare text, no face. The owner sets the text
// colours.
class HeaderLookAndFeel : public LumetaLookAndFeel
{
public:
    HeaderLookAndFeel() = default;
    ~HeaderLookAndFeel() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    // The program font at 56, whatever the button's height.
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeaderLookAndFeel)
};
