// Placing the widgets: every child at its design rectangle, mapped onto the window's size.

#include "editor/PluginEditor.h"

using namespace tavro::EditorLayout;

// Lays out the editor's children by passing each one's design rectangle through a Mapping built
// from the current window size; the same Mapping gives the content margins stored in offsetX and
// offsetY. resized places the widgets in groups, delegating each track row to resizedStaticTrack
// and finding column widgets through columnWidget. It moves the resizer corner last.
// childBoundsChanged and placeResizerCorner return that corner to the content's bottom right
// whenever the base class moves it.
void VEXDrumAudioProcessorEditor::resized()
{
    const auto mapping = Mapping::forWindow (getWidth(), getHeight());
    offsetX = mapping.offsetX;
    offsetY = mapping.offsetY;

    modulationViewBox.setBounds (mapping.toWindow (tavro::EditorLayout::modulationViewBox));

    for (int t = 0; t < numLanes; ++t)
        resizedStaticTrack (t);

    for (int k = 0; k < numPatterns; ++k)
        patternButtons[k].setBounds (mapping.toWindow (patternButton (k)));

    for (int i = 0; i < numLanes; ++i)
        for (const auto& entry : columnWidgets)
            columnWidget (i, entry).setBounds (mapping.toWindow (inColumn (i, entry.rect)));

    // The overlay covers the whole content, unscaled.
    presetManager.setBounds (mapping.content());

    patternDragButton.setBounds (mapping.toWindow (tavro::EditorLayout::patternDragButton));

    for (int t = 0; t < numLanes; ++t)
        trackDragButtons[t].setBounds (mapping.toWindow (trackDragButton (t)));

    presetsButton.setBounds (mapping.toWindow (tavro::EditorLayout::presetsButton));

    placeResizerCorner();
}

void VEXDrumAudioProcessorEditor::childBoundsChanged (juce::Component* child)
{
    if (dynamic_cast<juce::ResizableCornerComponent*> (child) != nullptr)
        placeResizerCorner();
}

void VEXDrumAudioProcessorEditor::placeResizerCorner()
{
    // The base class puts its resizer corner at the window's bottom right after every resize.
    // The corner drags the content's size, so it belongs at the content's corner, also where
    // margins surround the content. Moving it calls childBoundsChanged again, which then finds
    // it in place.
    const auto content = Mapping::forWindow (getWidth(), getHeight()).content();

    // The whole child list is scanned, so zero corners or several are handled alike.
    for (auto* child : getChildren())
        if (dynamic_cast<juce::ResizableCornerComponent*> (child) != nullptr)
            child->setTopLeftPosition (content.getRight() - child->getWidth(), content.getBottom() - child->getHeight());
}

juce::Component& VEXDrumAudioProcessorEditor::columnWidget (int i, const ColumnEntry& entry)
{
    // Each widget kind selects the member array that holds lane i's widget of that kind.
    switch (entry.widget)
    {
        case ColumnWidget::knob: return knob (i, entry.setting).slider;
        case ColumnWidget::readOut:
            // Only the two frequency settings have a read-out label; any other setting falls
            // through to the assertion.
            if (auto* label = readOut (i, entry.setting).label)
                return *label;
            break;
        case ColumnWidget::voiceButton: return voiceButtons[i];
        case ColumnWidget::muteButton: return toggleButtons[i];
        case ColumnWidget::soloButton: return soloButtons[i];
        case ColumnWidget::algoBox: return algoBoxes[i];
    }

    // Reached for a read-out entry whose setting has no label. Returning a real widget keeps the
    // caller's setBounds valid in release builds.
    jassertfalse;
    return algoBoxes[i];
}

void VEXDrumAudioProcessorEditor::resizedStaticTrack (int t)
{
    // Built anew here because the plus and minus buttons call this on its own, outside resized.
    const auto mapping = Mapping::forWindow (getWidth(), getHeight());
    // A null length pointer counts every step as within the track length.
    const auto* length = audioProcessor.trackManagers[t].lengthValue;

    for (int k = 0; k < numSteps; ++k)
    {
        // Track t's steps occupy indices t * 16 to t * 16 + 15; for example, track 2, step 3 is
        // index 35.
        auto& button = stepButtons[t * numSteps + k];
        auto& bar = modulationSliders[t * numSteps + k];
        const auto square = mapping.toWindow (stepSquare (t, k));
        button.setBounds (square);
        bar.setBounds (square);

        // A length of 12 marks steps 12 to 15 as beyond length. Because the length is read on each
        // call, a plus or minus click updates the marks.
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
