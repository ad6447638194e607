#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>

namespace VEX
{
    /** The button bookkeeping shared by the step and pattern bindings. Message thread. */
    struct ButtonBinding
    {
        using SafeButtons = juce::Array<juce::Component::SafePointer<juce::Button>>;

        /** For each button not yet in `bound`, in order: component ID `name`, clicking
            toggles, appended to `bound`, `listener` added. */
        static void bindAll (juce::Button::Listener& listener, const juce::Array<juce::Button*>& given, SafeButtons& bound,
                             const juce::String& name);

        /** Removes `listener` from every bound button that still exists and forgets them all. */
        static void unbindAll (juce::Button::Listener& listener, SafeButtons& bound);

        /** A parameter's plain value truncated to an integer and kept in 16 bits. */
        static juce::uint16 toUint16 (float plainValue) noexcept;
    };
} // namespace VEX
