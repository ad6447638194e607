#pragma once

#include "presets/FactoryPresetListModel.h"

/** The user tab's list: 32 preset slots, whatever the preset folder holds. A row that is
    asked for again for the same slot is kept as it is, so its file is not looked up again.
    Message thread. */
class UserPresetListModel : public FactoryPresetListModel
{
public:
    static constexpr int numSlots = 32;

    explicit UserPresetListModel (VEXDrumAudioProcessor&);
    ~UserPresetListModel() override;

    int getNumRows() override;
    void paintListBoxItem (int rowNumber, juce::Graphics&, int width, int height, bool rowIsSelected) override;
    juce::Component* refreshComponentForRow (int rowNumber, bool isRowSelected, juce::Component* existingComponentToUpdate) override;
    /** "User preset " + the 0-based row number; the rows show their files' names instead. */
    juce::String getNameForRow (int rowNumber) override;

private:
    VEXDrumAudioProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UserPresetListModel)
};
