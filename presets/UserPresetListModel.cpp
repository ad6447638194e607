/*
 * Serves the user tab's list with a fixed number of slot rows, each a UserPresetRow that draws
 * itself; a row is reused only while it still shows the same slot.
 */
#include "presets/UserPresetListModel.h"

#include "presets/UserPresetRow.h"

UserPresetListModel::UserPresetListModel (VEXDrumAudioProcessor& p) : FactoryPresetListModel (p), processor (p)
{
}

UserPresetListModel::~UserPresetListModel() = default;

int UserPresetListModel::getNumRows()
{
    return numSlots;
}

void UserPresetListModel::paintListBoxItem (int, juce::Graphics&, int, int, bool)
{
}

juce::Component* UserPresetListModel::refreshComponentForRow (int rowNumber, bool, juce::Component* existing)
{
    if (rowNumber < 0 || rowNumber >= numSlots)
    {
        delete existing;
        return nullptr;
    }

    // A row built for another slot is deleted and replaced rather than retargeted, so each new row
    // looks up its own slot file.
    if (auto* row = dynamic_cast<UserPresetRow*> (existing); row != nullptr && row->getRowNumber() == rowNumber)
        return row;

    delete existing;
    return new UserPresetRow (processor, rowNumber);
}

juce::String UserPresetListModel::getNameForRow (int rowNumber)
{
    return "User preset " + juce::String (rowNumber);
}
