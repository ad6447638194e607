/*
 * Keeps a length parameter and two buttons in step: the attachment's callback caches each value it
 * hears as an int, and each click sends that cached value plus or minus one. The constructor
 * registers the listeners before sending the initial update, so currentLength holds the
 * parameter's value before any click.
 */
#include "controls/LengthButtonAttachment.h"

namespace VEX
{
    LengthButtonAttachment::LengthButtonAttachment (juce::RangedAudioParameter& parameter, juce::Button& increment,
                                                    juce::Button& decrement, juce::UndoManager*)
        : attachment (std::make_unique<juce::ParameterAttachment> (
              parameter, [this] (float v) { currentLength = (int) juce::jlimit (-1.0e9f, 1.0e9f, v); }, nullptr)),
          incrementButton (&increment),
          decrementButton (&decrement)
    {
        increment.addListener (this);
        decrement.addListener (this);
        attachment->sendInitialUpdate();
    }

    LengthButtonAttachment::~LengthButtonAttachment()
    {
        if (auto* b = incrementButton.getComponent())
            b->removeListener (this);

        if (auto* b = decrementButton.getComponent())
            b->removeListener (this);

        incrementButton = nullptr;
        decrementButton = nullptr;
    }

    void LengthButtonAttachment::buttonClicked (juce::Button* button)
    {
        const bool isIncrement = button != nullptr && button == incrementButton.getComponent();
        // Any button other than the increment one counts as decrement; a cached 8 sends 9 for "+"
        // and 7 for "-".
        attachment->setValueAsCompleteGesture ((float) (isIncrement ? currentLength + 1 : currentLength - 1));
    }
} // namespace VEX
