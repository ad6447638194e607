/*
 * Binds step buttons to a 16-bit mask parameter. The attachment's callback caches each new mask
 * and sets every live button to its bit. A click writes the cached mask back to the parameter with
 * that button's bit flipped. ButtonBinding binds the buttons before the initial update, so the
 * first mask reaches them.
 */
#include "controls/DrumTrackAttachment.h"

#include "controls/ButtonBinding.h"

namespace VEX
{
    DrumTrackAttachment::DrumTrackAttachment (juce::RangedAudioParameter& parameterToUse, juce::Array<juce::Button*>& buttonsToUse,
                                              juce::String name, juce::UndoManager*)
        : parameter (parameterToUse),
          attachment (parameter, [this] (float v) { maskChanged (v); }, nullptr)
    {
        ButtonBinding::bindAll (*this, buttonsToUse, buttons, name);
        attachment.sendInitialUpdate();
    }

    DrumTrackAttachment::~DrumTrackAttachment()
    {
        ButtonBinding::unbindAll (*this, buttons);
    }

    void DrumTrackAttachment::maskChanged (float newValue)
    {
        currentMask = ButtonBinding::toUint16 (newValue);

        const juce::ScopedValueSetter<bool> ignoring (ignoreCallbacks, true);

        for (int i = 0; i < buttons.size(); ++i)
            if (auto* button = buttons.getReference (i).getComponent())
                button->setToggleState (((currentMask >> i) & 1) != 0, juce::sendNotification);
    }

    void DrumTrackAttachment::buttonClicked (juce::Button* button)
    {
        // The click notifications of maskChanged come back here.
        if (ignoreCallbacks)
            return;

        // For button 2 and a cached mask of 0b0101, 1u << 2 is 0b0100 and the XOR gives 0b0001,
        // switching step 2 off.
        for (int i = 0; i < buttons.size(); ++i)
            if (button != nullptr && buttons.getReference (i).getComponent() == button)
                attachment.setValueAsCompleteGesture ((float) (juce::uint16) ((1u << i) ^ currentMask));
    }
} // namespace VEX
