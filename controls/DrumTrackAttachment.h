#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace VEX
{
    /** Binds a track's 16 step buttons to its 16-bit step mask: button i is bit i. A click
        flips that bit of the mask last received and sends it as one complete gesture; every
        change of the mask, from wherever it comes, sets the buttons. Message thread. */
    class DrumTrackAttachment : private juce::Button::Listener
    {
    public:
        /** Gives each button `name` as its component ID and makes clicks toggle it. A button
            listed twice is bound once. The undo manager is not used. */
        DrumTrackAttachment (juce::RangedAudioParameter& parameter, juce::Array<juce::Button*>& buttons, juce::String name,
                             juce::UndoManager* undoManager);
        ~DrumTrackAttachment() override;

    private:
        void buttonClicked (juce::Button* button) override;
        void buttonStateChanged (juce::Button*) override {}
        void maskChanged (float newValue);

        juce::RangedAudioParameter& parameter;
        juce::ParameterAttachment attachment;
        juce::uint16 currentMask = 0;
        juce::Array<juce::Component::SafePointer<juce::Button>> buttons;
        bool ignoreCallbacks = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DrumTrackAttachment)
    };
} // namespace VEX
