#pragma once

#include "lookandfeel/LumetaTrackLookAndFeel.h"

// The dice buttons: the die face of the button's text (1 to 6) in place of the caption.
class RandomizeDiceLookAndFeel : public LumetaTrackLookAndFeel
{
public:
    RandomizeDiceLookAndFeel() = default;
    ~RandomizeDiceLookAndFeel() override;

    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    // The pips of face n (1 to 6) on a button of the given size; empty for any other n.
    static juce::Path makeFace (int n, int width, int height);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RandomizeDiceLookAndFeel)
};
