#pragma once

#include "lookandfeel/LumetaTrackLookAndFeel.h"

// The track clear buttons: a cross in place of the caption, centred on (h / 2, h / 2).
class XLookAndFeel : public LumetaTrackLookAndFeel
{
public:
    XLookAndFeel();
    ~XLookAndFeel() override;

    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    std::unique_ptr<juce::Drawable> cross;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XLookAndFeel)
};
