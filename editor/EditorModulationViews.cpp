// The 40 ms poll of the engine and the step grid's views.
//
// STAND-IN: only the trigger ("Gates") view exists so far; every other choice of the view
// selector shows the trigger view as well, and the step bars stay unbound.

#include "editor/PluginEditor.h"

#include "engine/ParameterIds.h"

void VEXDrumAudioProcessorEditor::timerCallback()
{
    for (int t = 0; t < numLanes; ++t)
    {
        if (cachedStep[t] != audioProcessor.trackActiveStep[t].load())
        {
            cachedStep[t] = audioProcessor.trackActiveStep[t].load();
            setTrackActiveStep (t, cachedStep[t]);
            repaint();
        }
    }

    if (audioProcessor.stateLoadedFlag.load())
    {
        changeModulationView();
        resized();
        repaint();
        audioProcessor.stateLoadedFlag.exchange (false);
    }

    if (audioProcessor.patternChanged.load())
    {
        changeModulationView();
        resized();
        audioProcessor.patternChanged.exchange (false);
    }
}

void VEXDrumAudioProcessorEditor::setTrackActiveStep (int track, int step)
{
    for (int k = 0; k < numSteps; ++k)
        stepButtons[track * numSteps + k].isCurrentStep = modulationSliders[track * numSteps + k].isCurrentStep = k == step;
}

void VEXDrumAudioProcessorEditor::changeModulationView()
{
    for (int t = 0; t < numLanes; ++t)
        changeModulationView (t, modulationViewBox.getSelectedId() - 4);
}

void VEXDrumAudioProcessorEditor::changeModulationView (int t, int /*mode*/)
{
    const int n = t + 1;

    for (int k = 0; k < numSteps; ++k)
    {
        stepButtons[t * numSteps + k].setVisible (true);
        modulationSliders[t * numSteps + k].setVisible (false);
        randomizerAttachments[t][k].reset();
        clearTrackAttachments[t][k].reset();
    }

    // The dice and clear write the live mask and the selected pattern's stored mask alike.
    auto& liveMask = *audioProcessor.apvts.getParameter (ParameterIds::track (n, " MASK"));
    const auto storedMask = [this, t]() -> juce::RangedAudioParameter&
    {
        const int pattern = (int) audioProcessor.patternValue->load();
        return *audioProcessor.maskParams[(size_t) (pattern * numLanes + t)];
    };

    randomizerAttachments[t][0] = std::make_unique<VEX::RandomizerAttachment> (liveMask, storedMask(), randomButtons[t],
                                                                               "TRACK " + juce::String (n) + " RANDOM", nullptr);
    clearTrackAttachments[t][0] = std::make_unique<VEX::ClearTrackAttachment> (liveMask, storedMask(), clearButtons[t],
                                                                               "TRACK " + juce::String (n) + " CLEAR", nullptr);
}
