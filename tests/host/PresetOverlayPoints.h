#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Where a person clicks to rename user slot 1 in a plug-in window of a given size, in the
    window's pixels: the presets button, the overlay's "user" tab, the slot's "E" button and
    its name. Read off the plug-in's own editor, built headless at that size on a processor of
    its own, so the points follow the layout wherever it goes. Needs JUCE's GUI initialised;
    the user tab makes the slot files under a HOME of its own, left as it was. Empty
    rectangles when a component is not found. */
struct PresetOverlayPoints
{
    juce::Rectangle<int> presetsButton, userTab, pencil, nameField;

    bool isComplete() const
    {
        return ! (presetsButton.isEmpty() || userTab.isEmpty() || pencil.isEmpty() || nameField.isEmpty());
    }

    static PresetOverlayPoints forWindow (int width, int height);
};
