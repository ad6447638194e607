#pragma once

// Finding a widget inside a component tree, for tests and tools that look at an editor or a
// row without reaching into its private members.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace tavro::TestSupport
{
    /** The first descendant of `parent` of type T that passes the test, depth first; nullptr
        when there is none. */
    template <typename T>
    T* find (juce::Component& parent, const std::function<bool (T&)>& test = [] (T&) { return true; })
    {
        for (auto* child : parent.getChildren())
        {
            if (auto* t = dynamic_cast<T*> (child); t != nullptr && test (*t))
                return t;

            if (auto* t = find<T> (*child, test))
                return t;
        }

        return nullptr;
    }

    /** The first text button under `parent` that shows `text`. */
    inline juce::TextButton* findButton (juce::Component& parent, const juce::String& text)
    {
        return find<juce::TextButton> (parent, [text] (juce::TextButton& b) { return b.getButtonText() == text; });
    }

    /** The first label under `parent`. */
    inline juce::Label* findLabel (juce::Component& parent)
    {
        return find<juce::Label> (parent);
    }
} // namespace tavro::TestSupport
