// The 40 ms poll of the engine and the step grid's views: the trigger view ("Gates") on the
// step buttons, and the value views, whose bars, dice and clear are bound to the store
// objects of the pattern that "PATTERN" selects.

#include "editor/PluginEditor.h"

#include "editor/ModulationViewIds.h"
#include "editor/StoreAccess.h"
#include "engine/ParameterIds.h"

namespace
{
    namespace ViewIds = tavro::ModulationViewIds;

    // View modes: the selector's item id - 4; the settings' views have their index.
    constexpr int gatesView = ViewIds::modeOf (ViewIds::gates);
    constexpr int delayView = ViewIds::modeOf (ViewIds::delay);
    constexpr int skipView = ViewIds::modeOf (ViewIds::randomSkip);

    bool isValidView (int mode) noexcept
    {
        return mode >= gatesView && mode < ViewIds::numSettingViews;
    }
} // namespace

void VEXDrumAudioProcessorEditor::timerCallback()
{
    for (int t = 0; t < numLanes; ++t)
    {
        const int published = audioProcessor.trackActiveStep[t].load();
        if (cachedStep[t] != published)
        {
            repaintStepSquares (t, cachedStep[t]);
            cachedStep[t] = published;
            setTrackActiveStep (t, published);
            repaintStepSquares (t, published);
        }
    }

    // Each flag is cleared before its rebuild: a pattern switch or load that lands while the
    // rebuild runs raises it again and makes another rebuild at the next tick.
    if (audioProcessor.stateLoadedFlag.exchange (false))
    {
        changeModulationView();
        resized();
        repaint();
    }

    if (audioProcessor.patternChanged.exchange (false))
    {
        changeModulationView();
        resized();
    }
}

void VEXDrumAudioProcessorEditor::setTrackActiveStep (int track, int step)
{
    for (int k = 0; k < numSteps; ++k)
        stepButtons[track * numSteps + k].isCurrentStep = modulationSliders[track * numSteps + k].isCurrentStep = k == step;
}

void VEXDrumAudioProcessorEditor::repaintStepSquares (int track, int step)
{
    // Only the squares whose mark changed; the window's painting under them runs clipped.
    if (step < 0 || step >= numSteps)
        return;

    stepButtons[track * numSteps + step].repaint();
    modulationSliders[track * numSteps + step].repaint();
}

void VEXDrumAudioProcessorEditor::changeModulationView()
{
    for (int t = 0; t < numLanes; ++t)
        changeModulationView (t, ViewIds::modeOf (modulationViewBox.getSelectedId()));
}

void VEXDrumAudioProcessorEditor::changeModulationView (int t, int mode)
{
    // No selection (id 0) or an id the selector does not offer changes nothing.
    if (t < 0 || t >= numLanes || ! isValidView (mode))
        return;

    if (mode == gatesView)
        showTriggerView (t);
    else
        showValueView (t, mode);
}

void VEXDrumAudioProcessorEditor::showTriggerView (int t)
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
    auto& liveMask = *audioProcessor.apvts.getParameter (tavro::ParameterIds::trackMask (n));
    const tavro::StoreAccess store (audioProcessor);

    randomizerAttachments[t][0] = std::make_unique<VEX::RandomizerAttachment> (
        liveMask, store.mask (store.selectedPattern(), t), randomButtons[t], "TRACK " + juce::String (n) + " RANDOM", nullptr);
    clearTrackAttachments[t][0] = std::make_unique<VEX::ClearTrackAttachment> (
        liveMask, store.mask (store.selectedPattern(), t), clearButtons[t], "TRACK " + juce::String (n) + " CLEAR", nullptr);
}

void VEXDrumAudioProcessorEditor::showValueView (int t, int mode)
{
    const juce::String n (t + 1);
    const tavro::StoreAccess store (audioProcessor);

    // The pattern is read afresh for every object, as "PATTERN" may move meanwhile.
    const auto objectOfStep = [&] (int k) -> juce::RangedAudioParameter&
    {
        const int p = store.selectedPattern();
        if (mode == delayView)
            return store.time (p, t, k);
        if (mode == skipView)
            return store.skip (p, t, k);
        return store.stepValue (p, t, k, mode);
    };

    for (int k = 0; k < numSteps; ++k)
    {
        auto& button = stepButtons[t * numSteps + k];
        auto& bar = modulationSliders[t * numSteps + k];
        button.setVisible (false);
        bar.setVisible (true);

        auto& object = objectOfStep (k);

        // Each slot lets go of its old binding before the new one is made.
        stepSliderAttachments[t][k].reset();
        stepSliderAttachments[t][k] = std::make_unique<juce::SliderParameterAttachment> (object, bar, nullptr);

        randomizerAttachments[t][k].reset();
        randomizerAttachments[t][k] =
            std::make_unique<VEX::RandomizerAttachment> (object, randomButtons[t], "TRACK " + n + " RANDOM MOD", nullptr);

        clearTrackAttachments[t][k].reset();
        clearTrackAttachments[t][k] =
            std::make_unique<VEX::ClearTrackAttachment> (object, clearButtons[t], "TRACK " + n + " CLEAR MOD", nullptr);

        // A snapshot: a later change of the step shows at the next rebuild.
        if (bar.isStepOn != button.getToggleState())
        {
            bar.isStepOn = button.getToggleState();
            bar.repaint();
        }
    }
}
