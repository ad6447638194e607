#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace VEX
{
    /** Binds the 16 pattern buttons to the "PATTERN" index: button i is pattern i. A click
        sends its index as one complete gesture (nothing when it is already selected); every
        change of the index turns exactly its button on. Message thread. */
    class PatternAttachment : private juce::Button::Listener
    {
    public:
        /** Gives each button `name` as its component ID and makes clicks toggle it. A button
            listed twice is bound once. The undo manager is not used. */
        PatternAttachment (juce::RangedAudioParameter& parameter, juce::Array<juce::Button*>& buttons, juce::String name,
                           juce::UndoManager* undoManager);
        ~PatternAttachment() override;

    private:
        void buttonClicked (juce::Button* button) override;
        void buttonStateChanged (juce::Button*) override {}
        void indexChanged (float newValue);

        juce::RangedAudioParameter& parameter;
        juce::ParameterAttachment attachment;
        juce::uint16 currentIndex = 0;
        juce::Array<juce::Component::SafePointer<juce::Button>> buttons;
        bool ignoreCallbacks = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PatternAttachment)
    };
} // namespace VEX
