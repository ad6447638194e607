// The track rows: 16 step buttons on the live mask, the length buttons, the speed box, the
// dice and clear buttons, 16 step bars and the track's MIDI drag-out button.

#include "editor/PluginEditor.h"

#include "engine/ParameterIds.h"

namespace
{
    /** Keeps a button's face the same whether its toggle state is on or off. */
    void sameFaceWhenOn (juce::Button& button)
    {
        button.setColour (juce::TextButton::buttonOnColourId, button.findColour (juce::TextButton::buttonColourId));
    }
} // namespace

void VEXDrumAudioProcessorEditor::buildTrackRow (int i)
{
    namespace Ids = tavro::ParameterIds;
    const int n = i + 1;
    auto& maskParameter = *audioProcessor.apvts.getParameter (Ids::trackMask (n));

    for (int k = 0; k < numSteps; ++k)
    {
        auto& step = stepButtons[i * numSteps + k];
        trackStepButtonLists[i].add (&step);
        step.setLookAndFeel (&trackLookAndFeel);
        addAndMakeVisible (step);
    }

    drumTrackAttachments[i] =
        std::make_unique<VEX::DrumTrackAttachment> (maskParameter, trackStepButtonLists[i], Ids::trackMask (n), nullptr);

    // The length binding hears the click first and has written the new length by the time
    // onClick lays the row out again.
    for (auto* button : { &plusButtons[i], &minusButtons[i] })
    {
        button->onClick = [this, i] { resizedStaticTrack (i); };
        button->setButtonText (button == &plusButtons[i] ? "+" : "-");
        button->setLookAndFeel (&plusMinusLookAndFeel);
        addAndMakeVisible (button);
    }

    lengthButtonAttachments[i] = std::make_unique<VEX::LengthButtonAttachment> (
        *audioProcessor.apvts.getParameter (Ids::trackLength (n)), plusButtons[i], minusButtons[i], nullptr);

    auto& speed = trackSpeedBoxes[i];
    speed.addItemList (TrackManager::divisionStr, 1);
    speed.setEditableText (false);
    speed.setLookAndFeel (&trackComboBoxLookAndFeel);
    addAndMakeVisible (speed);
    trackSpeedAttachments[i] = std::make_unique<ComboBoxAttachment> (audioProcessor.apvts, Ids::trackSpeed (n), speed);

    // Until the first view switch these work on the live mask alone.
    auto& dice = randomButtons[i];
    dice.setButtonText (juce::String (n));
    dice.setClickingTogglesState (false);
    dice.setLookAndFeel (&randomizeDiceLookAndFeel);
    sameFaceWhenOn (dice);
    addAndMakeVisible (dice);
    randomizerAttachments[i][0] =
        std::make_unique<VEX::RandomizerAttachment> (maskParameter, dice, "TRACK " + juce::String (n) + " RANDOM", nullptr);

    auto& clear = clearButtons[i];
    clear.setButtonText ("C");
    clear.setLookAndFeel (&xLookAndFeel);
    clear.setClickingTogglesState (false);
    sameFaceWhenOn (clear);
    addAndMakeVisible (clear);
    clearTrackAttachments[i][0] =
        std::make_unique<VEX::ClearTrackAttachment> (maskParameter, clear, "TRACK " + juce::String (n) + " CLEAR", nullptr);

    for (int k = 0; k < numSteps; ++k)
    {
        auto& bar = modulationSliders[i * numSteps + k];
        bar.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        bar.setPopupDisplayEnabled (false, false, this, valuePopupHoverDelayMs);
        bar.setSliderStyle (juce::Slider::LinearBarVertical);
        bar.setLookAndFeel (&trackLookAndFeel);
        addAndMakeVisible (bar);
    }

    // Its look draws nothing: the painted lane number is its face.
    auto& drag = trackDragButtons[i];
    drag.setLookAndFeel (&hollowButtonLookAndFeel);
    fillTrackMenu (i);
    addAndMakeVisible (drag);
}
