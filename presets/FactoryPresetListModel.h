#pragma once

#include "engine/PluginProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The factory tab's list: one row per factory program, each with its load button. Rows are
    never reused; every refresh builds a new one. Message thread. */
class FactoryPresetListModel : public juce::ListBoxModel
{
public:
    explicit FactoryPresetListModel (VEXDrumAudioProcessor&);
    ~FactoryPresetListModel() override;

    int getNumRows() override;
    /** Draws nothing: only the rows' components show, and a selected row looks like any other. */
    void paintListBoxItem (int rowNumber, juce::Graphics&, int width, int height, bool rowIsSelected) override;
    juce::Component* refreshComponentForRow (int rowNumber, bool isRowSelected, juce::Component* existingComponentToUpdate) override;
    juce::String getNameForRow (int rowNumber) override;

protected:
    VEXDrumAudioProcessor& processor;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FactoryPresetListModel)
};
