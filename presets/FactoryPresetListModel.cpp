#include "presets/FactoryPresetListModel.h"

#include "presets/FactoryPresetRow.h"

FactoryPresetListModel::FactoryPresetListModel (VEXDrumAudioProcessor& p) : processor (p)
{
}

FactoryPresetListModel::~FactoryPresetListModel() = default;

int FactoryPresetListModel::getNumRows()
{
    return processor.getNumPrograms();
}

void FactoryPresetListModel::paintListBoxItem (int, juce::Graphics&, int, int, bool)
{
}

juce::Component* FactoryPresetListModel::refreshComponentForRow (int rowNumber, bool, juce::Component* existing)
{
    delete existing;

    // The list asks for places past its count when it is taller than its rows or scrolled
    // to the end; those stay empty.
    if (rowNumber < 0 || rowNumber >= getNumRows())
        return nullptr;

    auto* row = new FactoryPresetRow (processor, rowNumber);
    row->nameLabel.setText (getNameForRow (rowNumber), juce::dontSendNotification);
    return row;
}

juce::String FactoryPresetListModel::getNameForRow (int rowNumber)
{
    return processor.getProgramName (rowNumber);
}
