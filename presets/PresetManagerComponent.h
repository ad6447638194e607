#pragma once

// STAND-IN until the preset browser lands: the overlay's class and constructor as the editor
// uses them, with no lists. Shown, it dims the window; any press hides it again, so the
// window behind stays usable.

#include "lookandfeel/LumetaColours.h"

#include <juce_gui_basics/juce_gui_basics.h>

class VEXDrumAudioProcessor;

class PresetManagerComponent : public juce::Component
{
public:
    explicit PresetManagerComponent (VEXDrumAudioProcessor&) {}

    void paint (juce::Graphics& g) override { g.fillAll (Lumeta::Theme::backgroundColour.withAlpha ((juce::uint8) 0xd9)); }

    void mouseDown (const juce::MouseEvent&) override { setVisible (false); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManagerComponent)
};
