#pragma once

#include "controls/EmbeddedFieldFocus.h"
#include "engine/PluginProcessor.h"
#include "lookandfeel/LoadLookAndFeel.h"
#include "lookandfeel/TextFieldLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** One row of the factory list: the program's name and a load button "L". The row itself
    takes no clicks, so a press beside the button reaches the list. Message thread. */
class FactoryPresetRow : public juce::Component
{
public:
    FactoryPresetRow (VEXDrumAudioProcessor&, int rowNumber);
    ~FactoryPresetRow() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** The list row this component stands for (0-based); for a factory row, the program. */
    int getRowNumber() const noexcept { return rowNumber; }

protected:
    TextFieldLookAndFeel textFieldLookAndFeel;
    LoadLookAndFeel loadLookAndFeel;
    int rowNumber;
    tavro::EmbeddedFieldLabel nameLabel;
    juce::TextButton loadButton;
    VEXDrumAudioProcessor& processor;

    friend class FactoryPresetListModel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FactoryPresetRow)
};
