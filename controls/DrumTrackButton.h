#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace VEX
{
    /** One step button of the step grid: filled while on, outlined always, with a second
        outline in the active colour while its step plays. Message thread. */
    class DrumTrackButton : public juce::ToggleButton
    {
    public:
        DrumTrackButton() = default;
        ~DrumTrackButton() override;

        void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        /** This step is playing now. */
        bool isCurrentStep = false;
        /** The step lies at or beyond the track length. */
        bool isBeyondLength = false;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DrumTrackButton)
    };
} // namespace VEX
