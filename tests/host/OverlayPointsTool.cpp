// Prints where the host checks that click with xdotool find the editor's controls in a
// plug-in window of the given size: one line per place, "name x y width height" in the
// window's pixels. The places to rename user slot 1 are read off the editor itself; the
// other controls are their design rectangles mapped as the editor maps them.
//
// usage: host_overlay_points WIDTH HEIGHT

#include "PresetOverlayPoints.h"

#include "editor/EditorLayout.h"

#include <iostream>

namespace
{
    namespace Layout = tavro::EditorLayout;

    /** Lane 1's widget of the given kind (a knob: the one of `setting`). */
    Layout::DesignRect inFirstColumn (Layout::ColumnWidget widget, ParameterSet::Index setting = ParameterSet::level)
    {
        for (const auto& entry : Layout::columnWidgets)
            if (entry.widget == widget && (widget != Layout::ColumnWidget::knob || entry.setting == setting))
                return Layout::inColumn (0, entry.rect);

        return {};
    }
} // namespace

int main (int argc, char** argv)
{
    const int width = argc == 3 ? juce::String (argv[1]).getIntValue() : 0;
    const int height = argc == 3 ? juce::String (argv[2]).getIntValue() : 0;

    if (width <= 0 || height <= 0)
    {
        std::cerr << "usage: host_overlay_points WIDTH HEIGHT\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI gui;
    const auto points = PresetOverlayPoints::forWindow (width, height);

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

    const auto mapping = Layout::Mapping::forWindow (width, height);
    const auto printDesign = [&] (const char* name, Layout::DesignRect r) { print (name, mapping.toWindow (r)); };

    // The speed box's text, left of its arrow, changes with the speed alone.
    auto speedText = Layout::trackSpeedBox (0);
    speedText.w = 96;

    // The gap between the first two voice columns' panels, where no control is.
    const auto firstPanel = Layout::columnPanel (0);
    const int gapX = firstPanel.x + firstPanel.w;
    const Layout::DesignRect background{ gapX, 200, Layout::columnX (1) - gapX, 100 };

    printDesign ("step", Layout::stepSquare (0, 0));
    printDesign ("knob", inFirstColumn (Layout::ColumnWidget::knob, ParameterSet::level));
    printDesign ("speed", Layout::trackSpeedBox (0));
    printDesign ("speed-text", speedText);
    printDesign ("voice", inFirstColumn (Layout::ColumnWidget::voiceButton));
    printDesign ("drag", Layout::patternDragButton);
    printDesign ("background", background);
    return 0;
}
