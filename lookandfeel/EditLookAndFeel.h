#pragma once

#include "lookandfeel/SaveLookAndFeel.h"

// A user preset row's rename button: a pencil at the right end of the button, no face.
class EditLookAndFeel : public SaveLookAndFeel
{
public:
    EditLookAndFeel() = default;
    ~EditLookAndFeel() override;

    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditLookAndFeel)
};
