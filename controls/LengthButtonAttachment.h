#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace VEX
{
    /** Binds a "+" and a "-" button to a track length: each click sends the last received
        length plus or minus one as one complete gesture. The parameter's range clamps, so
        "+" at the top and "-" at the bottom send nothing. Message thread. */
    class LengthButtonAttachment : private juce::Button::Listener
    {
    public:
        /** The undo manager is not used. */
        LengthButtonAttachment (juce::RangedAudioParameter& parameter, juce::Button& incrementButton, juce::Button& decrementButton,
                                juce::UndoManager* undoManager);
        ~LengthButtonAttachment() override;

    private:
        void buttonClicked (juce::Button* button) override;
        void buttonStateChanged (juce::Button*) override {}

        std::unique_ptr<juce::ParameterAttachment> attachment;
        int currentLength = 0;
        juce::Component::SafePointer<juce::Button> incrementButton;
        juce::Component::SafePointer<juce::Button> decrementButton;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LengthButtonAttachment)
    };
} // namespace VEX
