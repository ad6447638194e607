#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace VEX
{
    /** The dice: a click writes random values through complete gestures, drawn from the C
        library's rand() (seeded by the processor). A unit-range parameter gets 16 draws in
        [0, 1) in a row, the last one staying; any other gets one draw from 0 to 65534, sent
        to the first parameter and then to the second where there is one. Message thread. */
    class RandomizerAttachment : private juce::Button::Listener
    {
    public:
        /** The undo manager is not used. */
        RandomizerAttachment (juce::RangedAudioParameter& parameter, juce::Button& button, juce::String name,
                              juce::UndoManager* undoManager);
        RandomizerAttachment (juce::RangedAudioParameter& firstParameter, juce::RangedAudioParameter& secondParameter,
                              juce::Button& button, juce::String name, juce::UndoManager* undoManager);
        ~RandomizerAttachment() override;

    private:
        void buttonClicked (juce::Button* button) override;
        void buttonStateChanged (juce::Button*) override {}
        void bindButton (juce::RangedAudioParameter& firstParameter, juce::Button& button, const juce::String& name);

        std::unique_ptr<juce::ParameterAttachment> attachment;
        std::unique_ptr<juce::ParameterAttachment> secondAttachment;
        bool isUnitRange = false;
        juce::Component::SafePointer<juce::Button> button;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RandomizerAttachment)
    };
} // namespace VEX
