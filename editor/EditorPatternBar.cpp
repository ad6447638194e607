// The bar between the voice columns and the step grid: the pattern buttons "A" to "P" and
// the selector of what the step grid shows.

#include "editor/PluginEditor.h"

#include "engine/ParameterSet.h"

namespace
{
    constexpr int patternRadioGroup = 3330;
}

void VEXDrumAudioProcessorEditor::buildPatternButtons()
{
    for (int k = 0; k < numPatterns; ++k)
    {
        auto& button = patternButtons[k];
        button.setButtonText (juce::String::charToString ((juce::juce_wchar) ('A' + k)));
        button.setClickingTogglesState (true);
        button.setLookAndFeel (&trackLookAndFeel);
        button.setRadioGroupId (patternRadioGroup);
        addAndMakeVisible (button);
        fillPatternMenu (k);
        patternButtonList.add (&button);
    }
}

void VEXDrumAudioProcessorEditor::buildModulationViewBox()
{
    // Ids 1 to 3, then 4 + the setting's index for the first ten step-modulation settings
    // ("Algorithm" has no view).
    modulationViewBox.addItem ("Gates", 1);
    modulationViewBox.addItem ("Delay", 2);
    modulationViewBox.addItem ("Random Skip", 3);
    for (int setting = 0; setting <= ParameterSet::release2; ++setting)
        modulationViewBox.addItem (ParameterSet::parameterStrs[setting], 4 + setting);

    modulationViewBox.onChange = [this] { changeModulationView(); };
    modulationViewBox.setLookAndFeel (&trackLookAndFeel);

    // Delivered once the message loop runs; it puts the grid into the "Gates" view.
    modulationViewBox.setSelectedId (1, juce::sendNotificationAsync);
    modulationViewBox.setEditableText (false);
    modulationViewBox.setLookAndFeel (&trackComboBoxLookAndFeel);
    addAndMakeVisible (modulationViewBox);
}
