// The bar between the voice columns and the step grid: the pattern buttons "A" to "P" and
// the selector of what the step grid shows.

#include "editor/PluginEditor.h"

#include "editor/ModulationViewIds.h"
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
    // Ids 1 to 3, then one for each setting with a knob ("Algorithm" has no view).
    namespace ViewIds = tavro::ModulationViewIds;
    modulationViewBox.addItem ("Gates", ViewIds::gates);
    modulationViewBox.addItem ("Delay", ViewIds::delay);
    modulationViewBox.addItem ("Random Skip", ViewIds::randomSkip);
    for (int setting = 0; setting < ViewIds::numSettingViews; ++setting)
        modulationViewBox.addItem (ParameterSet::parameterStrs[setting], ViewIds::of ((ParameterSet::Index) setting));

    modulationViewBox.onChange = [this] { changeModulationView(); };
    modulationViewBox.setLookAndFeel (&trackLookAndFeel);

    // Delivered once the message loop runs; it puts the grid into the "Gates" view.
    modulationViewBox.setSelectedId (ViewIds::gates, juce::sendNotificationAsync);
    modulationViewBox.setEditableText (false);
    modulationViewBox.setLookAndFeel (&trackComboBoxLookAndFeel);
    addAndMakeVisible (modulationViewBox);
}
