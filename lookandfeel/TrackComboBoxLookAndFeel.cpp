/*
 * Sizes the track combo boxes' text from the embedded typeface. Menus use a fixed 24, while box
 * text and labels follow their component's height, so resizing a box rescales its text.
 */
#include "lookandfeel/TrackComboBoxLookAndFeel.h"

TrackComboBoxLookAndFeel::~TrackComboBoxLookAndFeel() = default;

juce::Font TrackComboBoxLookAndFeel::getPopupMenuFont()
{
    return getRaisonneFont().withHeight (24.0f);
}

juce::Font TrackComboBoxLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    return getRaisonneFont().withHeight (0.9f * (float) box.getHeight());
}

void TrackComboBoxLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    label.setBounds (box.getLocalBounds());
}

juce::Font TrackComboBoxLookAndFeel::getLabelFont (juce::Label& label)
{
    return getRaisonneFont().withHeight (0.8f * (float) label.getHeight());
}
