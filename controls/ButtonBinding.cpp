/*
 * Attaches one listener to a set of buttons and detaches it again, for the step and pattern
 * bindings. Bound buttons are kept as safe pointers, so any deleted before unbinding are skipped.
 * Also turns a plain parameter value into 16 bits.
 */
#include "controls/ButtonBinding.h"

namespace VEX
{
    void ButtonBinding::bindAll (juce::Button::Listener& listener, const juce::Array<juce::Button*>& given, SafeButtons& bound,
                                 const juce::String& name)
    {
        for (auto* button : given)
        {
            if (button == nullptr)
                continue;

            // A button already bound keeps its ID and gets no second listener.
            const bool alreadyBound = std::any_of (bound.begin(), bound.end(),
                                                   [button] (const auto& b) { return b.getComponent() == button; });
            if (alreadyBound)
                continue;

            button->setComponentID (name);
            button->setClickingTogglesState (true);
            bound.add (button);
            button->addListener (&listener);
        }
    }

    void ButtonBinding::unbindAll (juce::Button::Listener& listener, SafeButtons& bound)
    {
        for (auto& b : bound)
            if (auto* button = b.getComponent())
                button->removeListener (&listener);

        bound.clear();
    }

    // Truncates toward zero, then keeps the low 16 bits: 65535.9 gives 65535 and -1 gives 65535.
    juce::uint16 ButtonBinding::toUint16 (float plainValue) noexcept
    {
        // The parameters hold 0 to 65535; the limit only keeps a corrupt value defined.
        return (juce::uint16) (juce::int64) juce::jlimit (-1.0e9f, 1.0e9f, plainValue);
    }
} // namespace VEX
