#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace VEX
{
    /** One per-step modulation bar of the step grid: a bar rising from the bottom margin to
        the value (0 to 1) inside an outline. The editor sets the three flags. Message thread. */
    class ModulationSlider : public juce::Slider
    {
    public:
        ModulationSlider() = default;
        ~ModulationSlider() override;

        void paint (juce::Graphics& g) override;
        juce::String getTooltip() override;

        /** The step button of the same step is on: wider margin and outline. */
        bool isStepOn = false;
        /** This step is playing now: the outline is drawn in the active colour. */
        bool isCurrentStep = false;
        /** The step lies at or beyond the track length: drawn in the inactive colour. */
        bool isBeyondLength = false;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulationSlider)
    };
} // namespace VEX
