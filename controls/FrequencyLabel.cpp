#include "controls/FrequencyLabel.h"

namespace VEX
{
    FrequencyLabel::FrequencyLabel()
        : juce::Label (juce::String(), juce::String())
    {
    }

    FrequencyLabel::~FrequencyLabel() = default;

    void FrequencyLabel::sliderValueChanged (juce::Slider* slider)
    {
        // Truncation towards zero, kept inside int so an absurd range cannot overflow it.
        const auto value = juce::jlimit (-2147483520.0, 2147483520.0, slider->getValue());
        setText (juce::String ((int) value) + " Hz", juce::sendNotification);
        startTimer (1000);
    }

    void FrequencyLabel::timerCallback()
    {
        stopTimer();
        setText (idleText, juce::sendNotification);
    }
} // namespace VEX
