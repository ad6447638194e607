#pragma once

#include "lookandfeel/LumetaLookAndFeel.h"

// The step-sequencer area's variant of the product look: the theme's track colours and
// rounded bar sliders.
class LumetaTrackLookAndFeel : public LumetaLookAndFeel
{
public:
    LumetaTrackLookAndFeel();
    ~LumetaTrackLookAndFeel() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawLinearSliderBackground (juce::Graphics&, int x, int y, int width, int height,
                                     float sliderPos, float minSliderPos, float maxSliderPos,
                                     juce::Slider::SliderStyle, juce::Slider&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LumetaTrackLookAndFeel)
};
