// Prints where to click to rename user slot 1 in a plug-in window of the given size, for the
// host checks that click with xdotool: one line per place, "name x y width height" in the
// window's pixels.
//
// usage: host_overlay_points WIDTH HEIGHT

#include "PresetOverlayPoints.h"

#include <iostream>

int main (int argc, char** argv)
{
    if (argc != 3 || juce::String (argv[1]).getIntValue() <= 0 || juce::String (argv[2]).getIntValue() <= 0)
    {
        std::cerr << "usage: host_overlay_points WIDTH HEIGHT\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI gui;
    const auto points = PresetOverlayPoints::forWindow (juce::String (argv[1]).getIntValue(), juce::String (argv[2]).getIntValue());

    if (! points.isComplete())
    {
        std::cerr << "host_overlay_points: the editor has no presets button, user tab or slot 1 row\n";
        return 1;
    }

    const auto print = [] (const char* name, juce::Rectangle<int> r)
    { std::cout << name << ' ' << r.getX() << ' ' << r.getY() << ' ' << r.getWidth() << ' ' << r.getHeight() << '\n'; };

    print ("presets", points.presetsButton);
    print ("user", points.userTab);
    print ("pencil", points.pencil);
    print ("name", points.nameField);
    return 0;
}
