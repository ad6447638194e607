/*
 * Sizes combo-box text from heights, not from font settings: the box font is 0.9 of the box's
 * height, the label font 0.8 of the label's height, and the label covers the whole box.
 */
#include "lookandfeel/ComboBoxLookAndFeel.h"

ComboBoxLookAndFeel::~ComboBoxLookAndFeel() = default;

juce::Font ComboBoxLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    return getRaisonneFont().withHeight (0.9f * (float) box.getHeight());
}

void ComboBoxLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    label.setBounds (box.getLocalBounds());
}

juce::Font ComboBoxLookAndFeel::getLabelFont (juce::Label& label)
{
    return getRaisonneFont().withHeight (0.8f * (float) label.getHeight());
}
