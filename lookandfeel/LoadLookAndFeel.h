#pragma once

#include "lookandfeel/SaveLookAndFeel.h"

// A preset row's load button: an up arrow at the right end of the button, no face.
class LoadLookAndFeel : public SaveLookAndFeel
{
public:
    LoadLookAndFeel() = default;
    ~LoadLookAndFeel() override;

    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LoadLookAndFeel)
};
