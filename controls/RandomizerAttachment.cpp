/*
 * Writes random values to one or two parameters when its button is clicked. Both constructors bind
 * the button through bindButton, which also records whether the first parameter tops out at 1;
 * buttonClicked uses that to choose between a run of unit draws and one integer draw. The value
 * callbacks are empty because the attachments only send.
 */
#include "controls/RandomizerAttachment.h"

#include <cstdlib>

namespace VEX
{
    RandomizerAttachment::RandomizerAttachment (juce::RangedAudioParameter& parameter, juce::Button& buttonToUse, juce::String name,
                                                juce::UndoManager*)
        : attachment (std::make_unique<juce::ParameterAttachment> (parameter, [] (float) {}, nullptr))
    {
        bindButton (parameter, buttonToUse, name);
        attachment->sendInitialUpdate();
    }

    RandomizerAttachment::RandomizerAttachment (juce::RangedAudioParameter& firstParameter, juce::RangedAudioParameter& secondParameter,
                                                juce::Button& buttonToUse, juce::String name, juce::UndoManager*)
        : attachment (std::make_unique<juce::ParameterAttachment> (firstParameter, [] (float) {}, nullptr)),
          secondAttachment (std::make_unique<juce::ParameterAttachment> (secondParameter, [] (float) {}, nullptr))
    {
        bindButton (firstParameter, buttonToUse, name);
        attachment->sendInitialUpdate();
        secondAttachment->sendInitialUpdate();
    }

    RandomizerAttachment::~RandomizerAttachment()
    {
        if (auto* b = button.getComponent())
            b->removeListener (this);

        button = nullptr;
    }

    void RandomizerAttachment::bindButton (juce::RangedAudioParameter& firstParameter, juce::Button& buttonToUse, const juce::String& name)
    {
        buttonToUse.setComponentID (name);
        // The button only fires clicks; it holds no toggle state of its own.
        buttonToUse.setClickingTogglesState (false);
        button = &buttonToUse;
        buttonToUse.addListener (this);
        // A parameter whose normalised 1 maps to 1 counts as unit range; one mapping it to, say,
        // 65535 does not.
        isUnitRange = firstParameter.convertFrom0to1 (1.0f) == 1.0f;
    }

    void RandomizerAttachment::buttonClicked (juce::Button*)
    {
        if (isUnitRange)
        {
            // Each draw is a gesture of its own; the sixteenth is the one that stays.
            for (int i = 0; i < 16; ++i)
                attachment->setValueAsCompleteGesture ((float) ((double) std::rand() / 2147483648.0));

            return;
        }

        // 65535, not 65536: the full mask is never drawn.
        const auto value = (float) (std::rand() % 65535);
        attachment->setValueAsCompleteGesture (value);

        // The second parameter receives the very same value, so one click always leaves both
        // equal.
        if (secondAttachment != nullptr)
            secondAttachment->setValueAsCompleteGesture (value);
    }
} // namespace VEX
