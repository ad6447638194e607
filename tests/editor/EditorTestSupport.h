#pragma once

// Shared pieces of the editor tests: a processor and its window, built headless, and the
// window's pictures.

#include "controls/ControlsTestSupport.h"
#include "editor/PluginEditor.h"

#include <memory>

namespace EditorTesting
{
    using namespace ControlsTesting;

    /** A processor and a window on it; the window goes first, as a host closes it. */
    struct Rig
    {
        Rig() : processor (makeProcessor()), editor (std::make_unique<VEXDrumAudioProcessorEditor> (*processor)) {}

        ~Rig() { editor.reset(); }

        /** Lets the window's posted work run: the first view selection, attachment updates. */
        void settle() { juce::MessageManager::getInstance()->runDispatchLoopUntil (20); }

        std::unique_ptr<VEXDrumAudioProcessor> processor;
        std::unique_ptr<VEXDrumAudioProcessorEditor> editor;
    };

    /** The whole window, children included, as a host would show it. */
    inline juce::Image snapshot (VEXDrumAudioProcessorEditor& editor)
    {
        return editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
    }

    /** Pixels of `colour` inside `area` of `image`. */
    inline int countPixelsIn (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
    {
        int n = 0;
        area = area.getIntersection (image.getBounds());
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                n += image.getPixelAt (x, y) == colour ? 1 : 0;
        return n;
    }
} // namespace EditorTesting
