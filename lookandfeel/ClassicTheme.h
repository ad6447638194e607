#pragma once

#include "lookandfeel/VEXColours.h"

// Colour roles of the base look-and-feel's colour table.
namespace ClassicTheme
{
    inline const juce::Colour borderColour          = VEX::Colours::black;
    inline const juce::Colour backgroundColour      = VEX::Colours::white;
    inline const juce::Colour componentBorderColour = VEX::Colours::lightGrey;
    inline const juce::Colour componentFillColour   = VEX::Colours::transparent;
    inline const juce::Colour textColour            = VEX::Colours::black;
    inline const juce::Colour inverseTextColour     = VEX::Colours::lightGrey;
    inline const juce::Colour activeColour          = VEX::Colours::blue;
    inline const juce::Colour inactiveColour        = VEX::Colours::lightGrey;
    inline const juce::Colour accentColour          = VEX::Colours::red;

    // Both draw nothing, but they are different colour values.
    inline const juce::Colour transparent      { 0x00000000 };
    inline const juce::Colour transparentWhite { 0x00ffffff };
} // namespace ClassicTheme
