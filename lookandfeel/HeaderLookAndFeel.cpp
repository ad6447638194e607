/*
 * Leaves button faces unpainted and gives the text a fixed 56-point program font, whatever the
 * button's height.
 */
#include "lookandfeel/HeaderLookAndFeel.h"

HeaderLookAndFeel::~HeaderLookAndFeel() = default;

void HeaderLookAndFeel::drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool)
{
}

juce::Font HeaderLookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    return getRaisonneFont().withHeight (56.0f);
}
