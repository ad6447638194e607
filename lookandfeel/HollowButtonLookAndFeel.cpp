/*
 * Both drawing overrides have empty bodies, so buttons using this look paint nothing while still
 * taking clicks.
 */
#include "lookandfeel/HollowButtonLookAndFeel.h"

HollowButtonLookAndFeel::~HollowButtonLookAndFeel() = default;

void HollowButtonLookAndFeel::drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool)
{
}

void HollowButtonLookAndFeel::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool)
{
}
