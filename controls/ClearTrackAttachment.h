#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace VEX
{
    /** The clear button: a click sends 0 to its parameter, then to the second one where
        there is one, each as a complete gesture; the parameter clamps 0 to its minimum.
        Message thread. */
    class ClearTrackAttachment : private juce::Button::Listener
    {
    public:
        /** The undo manager is not used. The button does not toggle on click. */
        ClearTrackAttachment (juce::RangedAudioParameter& parameter, juce::Button& button, juce::String name,
                              juce::UndoManager* undoManager);
        /** The undo manager is not used. The button toggles on click. */
        ClearTrackAttachment (juce::RangedAudioParameter& firstParameter, juce::RangedAudioParameter& secondParameter,
                              juce::Button& button, juce::String name, juce::UndoManager* undoManager);
        ~ClearTrackAttachment() override;

    private:
        void buttonClicked (juce::Button* button) override;
        void buttonStateChanged (juce::Button*) override {}
        void bindButton (juce::Button& button, const juce::String& name, bool clickingToggles);

        std::unique_ptr<juce::ParameterAttachment> attachment;
        std::unique_ptr<juce::ParameterAttachment> secondAttachment;
        juce::Component::SafePointer<juce::Button> button;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ClearTrackAttachment)
    };
} // namespace VEX
