/*
 * Builds one factory row: the list model fills in the name label, and the load button makes the
 * row's number the processor's current program. resized keeps the button square at the row's
 * height near the right edge and gives the label the rest.
 */
#include "presets/FactoryPresetRow.h"

FactoryPresetRow::FactoryPresetRow (VEXDrumAudioProcessor& p, int row) : rowNumber (row), processor (p)
{
    setInterceptsMouseClicks (false, true);

    loadButton.setButtonText ("L");
    loadButton.onClick = [this] { processor.setCurrentProgram (rowNumber); };
    loadButton.setLookAndFeel (&loadLookAndFeel);
    addAndMakeVisible (loadButton);

    nameLabel.setJustificationType (juce::Justification::left);
    nameLabel.setEditable (false, false, false);
    nameLabel.setFont (textFieldLookAndFeel.getRaisonneFont().withHeight (28.0f));
    nameLabel.setText ({}, juce::dontSendNotification);
    nameLabel.setInterceptsMouseClicks (false, true);
    addAndMakeVisible (nameLabel);
}

FactoryPresetRow::~FactoryPresetRow() = default;

void FactoryPresetRow::paint (juce::Graphics&)
{
}

void FactoryPresetRow::resized()
{
    const int w = getWidth();
    const int h = getHeight();

    // For example, a 502-wide, 34-high row puts the button at x 443 to 477, and the label at 20 to
    // 438, leaving 5 pixels between them.
    loadButton.setBounds (w - h - 25, 0, h, h);
    nameLabel.setBounds (20, 0, w - h - 50, h);
}
