/*
 * Paints a step button as a square outline, filled while toggled on. It is coloured inactive past
 * the track length, in the clicked colour while pressed, and otherwise in the step colour. A
 * playing step gets a second outline in the active colour over it.
 */
#include "controls/DrumTrackButton.h"

#include "lookandfeel/LumetaColours.h"

namespace VEX
{
    DrumTrackButton::~DrumTrackButton() = default;

    void DrumTrackButton::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
    {
        const auto colour = isBeyondLength           ? Lumeta::Theme::trackInactiveColour
                            : shouldDrawButtonAsDown ? Lumeta::Theme::clickedColour
                                                     : Lumeta::Theme::trackStepColour;
        const auto bounds = getLocalBounds();
        // The outline is 5/32 of the width, truncated: a 32-pixel button gets 5.
        const int thickness = (int) ((float) getWidth() / 32.0f * 5.0f);

        g.setColour (colour);

        if (getToggleState())
            g.fillRect (bounds);

        g.drawRect (bounds, thickness);

        if (isCurrentStep)
        {
            g.setColour (Lumeta::Theme::trackActiveColour);
            g.drawRect (bounds, thickness);
        }
    }
} // namespace VEX
