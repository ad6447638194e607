#pragma once

#include "lookandfeel/LumetaTrackLookAndFeel.h"

// The track length buttons: a plus icon for the text "+", a minus icon for "-", nothing for
// any other text; centred on (h / 2, h / 2).
class PlusMinusLookAndFeel : public LumetaTrackLookAndFeel
{
public:
    PlusMinusLookAndFeel();
    ~PlusMinusLookAndFeel() override;

    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    std::unique_ptr<juce::Drawable> plus;
    std::unique_ptr<juce::Drawable> minus;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlusMinusLookAndFeel)
};
