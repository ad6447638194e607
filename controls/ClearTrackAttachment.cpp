/*
 * Resets one parameter, or two, to 0 whenever its button is clicked, through JUCE parameter
 * attachments whose change callbacks are empty, so the parameters never move the button. The
 * constructors bind the button as a listener before sending the initial updates, and the
 * destructor unbinds it only while the button still exists.
 */
#include "controls/ClearTrackAttachment.h"

namespace VEX
{
    ClearTrackAttachment::ClearTrackAttachment (juce::RangedAudioParameter& parameter, juce::Button& buttonToUse, juce::String name,
                                                juce::UndoManager*)
        : attachment (std::make_unique<juce::ParameterAttachment> (parameter, [] (float) {}, nullptr))
    {
        bindButton (buttonToUse, name, false);
        attachment->sendInitialUpdate();
    }

    ClearTrackAttachment::ClearTrackAttachment (juce::RangedAudioParameter& firstParameter, juce::RangedAudioParameter& secondParameter,
                                                juce::Button& buttonToUse, juce::String name, juce::UndoManager*)
        : attachment (std::make_unique<juce::ParameterAttachment> (firstParameter, [] (float) {}, nullptr)),
          secondAttachment (std::make_unique<juce::ParameterAttachment> (secondParameter, [] (float) {}, nullptr))
    {
        bindButton (buttonToUse, name, true);
        attachment->sendInitialUpdate();
        secondAttachment->sendInitialUpdate();
    }

    ClearTrackAttachment::~ClearTrackAttachment()
    {
        // The safe pointer is null once the button has been deleted, so a button destroyed first
        // is not touched.
        if (auto* b = button.getComponent())
            b->removeListener (this);

        button = nullptr;
    }

    void ClearTrackAttachment::bindButton (juce::Button& buttonToUse, const juce::String& name, bool clickingToggles)
    {
        buttonToUse.setComponentID (name);
        buttonToUse.setClickingTogglesState (clickingToggles);
        button = &buttonToUse;
        buttonToUse.addListener (this);
    }

    void ClearTrackAttachment::buttonClicked (juce::Button*)
    {
        attachment->setValueAsCompleteGesture (0.0f);

        // Only the two-parameter constructor creates this attachment; the one-parameter form
        // leaves it null.
        if (secondAttachment != nullptr)
            secondAttachment->setValueAsCompleteGesture (0.0f);
    }
} // namespace VEX
