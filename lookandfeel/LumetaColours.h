#pragma once

#include <juce_graphics/juce_graphics.h>

// The product's own colours. The order of definition matters: highlight is built from shade
// and main, and the theme roles below copy its computed value.
namespace Lumeta::Colours
{
    inline const juce::Colour shade { 0xff141414 };
    inline const juce::Colour main  { 0xff9494d0 };
    inline const juce::Colour dull  { 0xff141414 };
    inline const juce::Colour pale  { 0xfff6f6f6 };

    // ff6d6d96: the toolkit's tween rounds 0.7 to 178/256 and truncates each channel.
    inline const juce::Colour highlight = shade.interpolatedWith (main, 0.7f);

    inline const juce::Colour bright { 0xfff6f6f6 };
} // namespace Lumeta::Colours

// The colour roles of every visible part of the window. The track roles serve the
// step-sequencer area, the others the voice columns, menus, combo boxes and preset overlay.
namespace Lumeta::Theme
{
    inline const juce::Colour backgroundColour      = Colours::shade;
    inline const juce::Colour borderColour          = Colours::pale;
    inline const juce::Colour fillColour            = Colours::pale;
    inline const juce::Colour componentFillColour   = Colours::main;
    inline const juce::Colour componentBorderColour = Colours::shade;
    inline const juce::Colour componentShadowColour = Colours::shade;
    inline const juce::Colour textColour            = Colours::shade;
    inline const juce::Colour inverseTextColour     = Colours::pale;
    inline const juce::Colour clickedColour         = Colours::highlight;
    inline const juce::Colour activeColour          = Colours::pale;
    inline const juce::Colour accentColour          = Colours::pale;

    inline const juce::Colour trackBackgroundColour    = Colours::main;
    inline const juce::Colour trackComponentFillColour = Colours::pale;
    inline const juce::Colour trackTextColour          = Colours::shade;
    inline const juce::Colour trackInverseTextColour   = Colours::pale;
    inline const juce::Colour trackClickedColour       = Colours::highlight;
    inline const juce::Colour trackStepColour          = Colours::shade;
    inline const juce::Colour trackActiveColour        = Colours::pale;
    inline const juce::Colour trackInactiveColour      = Colours::highlight;
} // namespace Lumeta::Theme
