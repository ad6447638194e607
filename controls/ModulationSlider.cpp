/*
 * Paints one step's modulation bar and outline from the slider value and the three flags set by
 * the editor; the tooltip is the value as text.
 */
#include "controls/ModulationSlider.h"

#include "lookandfeel/LumetaColours.h"

namespace VEX
{
    ModulationSlider::~ModulationSlider() = default;

    void ModulationSlider::paint (juce::Graphics& g)
    {
        const int w = getWidth();
        const int h = getHeight();
        const auto value = (float) getValue();
        const auto barColour = isBeyondLength ? Lumeta::Theme::trackInactiveColour : Lumeta::Theme::trackStepColour;
        const float margin = isStepOn ? 5.0f : 3.0f;

        if (value != 0.0f)
        {
            // h = 100, margin 5 and value 0.5 give a 45-pixel bar whose top sits at y = 50.
            const float barHeight = value * ((float) h - 2.0f * margin);
            g.setColour (barColour);
            g.fillRect (juce::Rectangle<float> (0.0f, (float) h - margin - barHeight, (float) w, barHeight));
        }

        auto outline = isBeyondLength ? Lumeta::Theme::trackInactiveColour : Lumeta::Theme::trackStepColour;

        if (isCurrentStep)
            outline = Lumeta::Theme::trackActiveColour;

        g.setColour (outline);
        // Outline width scales with component width: 32 pixels wide gives 5 when the step is on, 3
        // otherwise.
        g.drawRect (0, 0, w, h, (int) ((float) w / 32.0f * (isStepOn ? 5.0f : 3.0f)));
    }

    juce::String ModulationSlider::getTooltip()
    {
        return juce::String (getValue());
    }
} // namespace VEX
