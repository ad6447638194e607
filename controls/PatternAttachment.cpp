#include "controls/PatternAttachment.h"

#include "controls/ButtonBinding.h"

namespace VEX
{
    PatternAttachment::PatternAttachment (juce::RangedAudioParameter& parameterToUse, juce::Array<juce::Button*>& buttonsToUse,
                                          juce::String name, juce::UndoManager*)
        : parameter (parameterToUse),
          attachment (parameter, [this] (float v) { indexChanged (v); }, nullptr)
    {
        ButtonBinding::bindAll (*this, buttonsToUse, buttons, name);
        attachment.sendInitialUpdate();
    }

    PatternAttachment::~PatternAttachment()
    {
        ButtonBinding::unbindAll (*this, buttons);
    }

    void PatternAttachment::indexChanged (float newValue)
    {
        currentIndex = ButtonBinding::toUint16 (newValue);

        const juce::ScopedValueSetter<bool> ignoring (ignoreCallbacks, true);

        for (int i = 0; i < buttons.size(); ++i)
            if (auto* button = buttons.getReference (i).getComponent())
                button->setToggleState (i == (int) currentIndex, juce::sendNotification);
    }

    void PatternAttachment::buttonClicked (juce::Button* button)
    {
        // The click notifications of indexChanged, and of a radio group turning its other
        // buttons off, come back here; the latter resend the current index, which sends nothing.
        if (ignoreCallbacks)
            return;

        for (int i = 0; i < buttons.size(); ++i)
            if (button != nullptr && buttons.getReference (i).getComponent() == button)
                attachment.setValueAsCompleteGesture ((float) i);
    }
} // namespace VEX
