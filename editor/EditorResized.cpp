// Placing the widgets: every child at its design rectangle, mapped onto the window's size.

#include "editor/PluginEditor.h"

using namespace tavro::EditorLayout;

void VEXDrumAudioProcessorEditor::resized()
{
    const auto mapping = Mapping::forWindow (getWidth(), getHeight());
    offsetX = mapping.offsetX;

    modulationViewBox.setBounds (mapping.toWindow (tavro::EditorLayout::modulationViewBox));

    for (int t = 0; t < numLanes; ++t)
        resizedStaticTrack (t);

    for (int k = 0; k < numPatterns; ++k)
        patternButtons[k].setBounds (mapping.toWindow (patternButton (k)));

    for (int i = 0; i < numLanes; ++i)
    {
        juce::Component* const widgets[] = { &levelSliders[i],  &panSliders[i],      &freqStartLabels[i], &freqStartSliders[i],
                                             &freqEndLabels[i], &freqEndSliders[i],  &ratioSliders[i],    &speedSliders[i],
                                             &waveSliders[i],   &feedbackSliders[i], &release1Sliders[i], &release2Sliders[i],
                                             &voiceButtons[i],  &toggleButtons[i],   &soloButtons[i],     &algoBoxes[i] };
        static_assert (std::size (widgets) == columnWidgets.size());

        for (size_t w = 0; w < columnWidgets.size(); ++w)
            widgets[w]->setBounds (mapping.toWindow (inColumn (i, columnWidgets[w].rect)));
    }

    // The overlay covers the whole window, unscaled.
    presetManager.setBounds (getLocalBounds());

    patternDragButton.setBounds (mapping.toWindow (tavro::EditorLayout::patternDragButton));

    for (int t = 0; t < numLanes; ++t)
        trackDragButtons[t].setBounds (mapping.toWindow (trackDragButton (t)));

    presetsButton.setBounds (mapping.toWindow (tavro::EditorLayout::presetsButton));
}

void VEXDrumAudioProcessorEditor::resizedStaticTrack (int t)
{
    const auto mapping = Mapping::forWindow (getWidth(), getHeight());
    const auto* length = audioProcessor.trackManagers[t].lengthValue;

    for (int k = 0; k < numSteps; ++k)
    {
        auto& button = stepButtons[t * numSteps + k];
        auto& bar = modulationSliders[t * numSteps + k];
        const auto square = mapping.toWindow (stepSquare (t, k));
        button.setBounds (square);
        bar.setBounds (square);

        const int trackLength = length != nullptr ? (int) length->load() : numSteps;
        button.isBeyondLength = bar.isBeyondLength = k >= trackLength;
        button.repaint();
        bar.repaint();
    }

    trackSpeedBoxes[t].setBounds (mapping.toWindow (trackSpeedBox (t)));
    plusButtons[t].setBounds (mapping.toWindow (plusButton (t)));
    minusButtons[t].setBounds (mapping.toWindow (minusButton (t)));
    randomButtons[t].setBounds (mapping.toWindow (diceButton (t)));
    clearButtons[t].setBounds (mapping.toWindow (clearButton (t)));
}
