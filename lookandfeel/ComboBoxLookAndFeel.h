#pragma once

#include "lookandfeel/LumetaLookAndFeel.h"

// The voice columns' combo boxes: text over the whole box at 0.8 of its height.
class ComboBoxLookAndFeel : public LumetaLookAndFeel
{
public:
    ComboBoxLookAndFeel() = default;
    ~ComboBoxLookAndFeel() override;

    // 0.9 of the box's height; this also sizes the arrow.
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    // The label takes the box's whole bounds, arrow area included.
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComboBoxLookAndFeel)
};
