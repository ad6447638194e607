#pragma once

#include "lookandfeel/LumetaTrackLookAndFeel.h"

// The track area's combo boxes (speeds, modulation-view selector): the track colours with the
// same text placement as the voice columns' boxes.
class TrackComboBoxLookAndFeel : public LumetaTrackLookAndFeel
{
public:
    TrackComboBoxLookAndFeel() = default;
    ~TrackComboBoxLookAndFeel() override;

    juce::Font getPopupMenuFont() override;
    // 0.9 of the box's height; this also sizes the arrow.
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    // The label takes the box's whole bounds, arrow area included.
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrackComboBoxLookAndFeel)
};
