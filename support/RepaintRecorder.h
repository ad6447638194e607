#pragma once

// Shared by the editor tests and the editor benchmark: what a window marks for repainting.

#include <juce_gui_basics/juce_gui_basics.h>

namespace tavro
{
    /** Records what a component and its children mark for repainting, in place of the
        component's cached image; headless, nothing else would see a repaint. The component's
        own paintEntireComponent still paints as usual. Make it with new: the component owns
        it. */
    class RepaintRecorder : public juce::CachedComponentImage
    {
    public:
        explicit RepaintRecorder (juce::Component& c) : component (c)
        {
            component.setVisible (true);
            component.setCachedComponentImage (this);
        }

        /** Takes itself off the component, which deletes it. */
        void detach() { component.setCachedComponentImage (nullptr); }

        void clear()
        {
            areas.clear();
            whole = false;
        }

        juce::RectangleList<int> areas;
        bool whole = false;

    private:
        void paint (juce::Graphics&) override {}

        bool invalidateAll() override
        {
            whole = true;
            return false;
        }

        bool invalidate (const juce::Rectangle<int>& area) override
        {
            areas.add (area);
            return false;
        }

        void releaseResources() override {}

        juce::Component& component;
    };
} // namespace tavro
