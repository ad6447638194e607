/*
 * Holds the palette as inline constants, so every file that includes this header shares one object
 * of each. Values are ARGB with alpha in the top byte, which makes transparent a black at zero
 * alpha.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

// The maker's base colours; the themes below build their roles from these.
namespace VEX::Colours
{
    inline const juce::Colour black       { 0xff000000 };
    inline const juce::Colour red         { 0xffff2136 };
    inline const juce::Colour yellow      { 0xffffbc01 };
    inline const juce::Colour green       { 0xff2ae4a3 };
    inline const juce::Colour blue        { 0xff00adef };
    inline const juce::Colour purple      { 0xffa765e1 };
    inline const juce::Colour pink        { 0xffff60b3 };
    inline const juce::Colour white       { 0xffffffff };
    inline const juce::Colour offWhite    { 0xfff6f6f6 };
    inline const juce::Colour lightGrey   { 0xffb9b9b9 };
    inline const juce::Colour grey        { 0xff6f6f6f };
    inline const juce::Colour darkGrey    { 0xff424242 };
    inline const juce::Colour transparent { 0x00000000 };
} // namespace VEX::Colours
