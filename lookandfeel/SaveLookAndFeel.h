#pragma once

#include "lookandfeel/LumetaLookAndFeel.h"

// A user preset row's save button: a down arrow at the right end of the button, no face. The
// load and rename looks derive from it and only change the icon.
class SaveLookAndFeel : public LumetaLookAndFeel
{
public:
    SaveLookAndFeel() = default;
    ~SaveLookAndFeel() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

protected:
    // Draws the SVG's black parts in the button's combo-box text colour, in a square of the
    // text font's ascent at the right end of the button with equal margins to the right, top
    // and bottom. The icon is decoded for this paint only.
    void drawRowIcon (juce::Graphics&, juce::TextButton&, const void* svgData, int svgSize);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SaveLookAndFeel)
};
