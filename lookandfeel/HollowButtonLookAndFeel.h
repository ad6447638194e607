/*
 * Declares a look that overrides only the two text-button drawing hooks, leaving every other
 * drawing method and colour to the inherited Lumeta look.
 */
#pragma once

#include "lookandfeel/LumetaLookAndFeel.h"

// Invisible, clickable buttons laid over the editor's painted artwork: no face, no text.
class HollowButtonLookAndFeel : public LumetaLookAndFeel
{
public:
    HollowButtonLookAndFeel() = default;
    ~HollowButtonLookAndFeel() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    // The macro forbids copying and adds the toolkit's debug leak counting.
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HollowButtonLookAndFeel)
};
