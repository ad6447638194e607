#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace VEX
{
    /** The read-out under a frequency knob: shows the knob's value in whole hertz while it
        moves and for one second after its last change, then its idle text. Message thread. */
    class FrequencyLabel : public juce::Label,
                           private juce::Timer,
                           public juce::Slider::Listener
    {
    public:
        FrequencyLabel();
        ~FrequencyLabel() override;

        void sliderValueChanged (juce::Slider* slider) override;

        /** Restores the idle text; run by the one-second timer. */
        void timerCallback() override;

        /** True from a value change until the idle text returns. */
        bool isShowingValue() const noexcept { return isTimerRunning(); }

        /** The text shown while the knob rests, "Frequency" until the editor names it. */
        juce::String idleText { "Frequency" };

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FrequencyLabel)
    };
} // namespace VEX
