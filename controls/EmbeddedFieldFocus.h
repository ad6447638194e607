#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tavro
{
    /** Keeps the keys on an open text field of a plug-in window that another application's
        window embeds (the LV2 and VST3 editors on X11), and gives the keyboard back to that
        application when the field closes.

        There a mouse press in the plug-in's window first moves the X input focus to the
        host's window (the window manager focuses the top-level window, the host passes the
        focus on) before JUCE takes it back for the plug-in's. When it comes back, JUCE returns
        its keyboard focus to whichever component had it before the press, without telling
        the field that the press opened: the field stays open while the typed keys go
        elsewhere. While a field is open this puts the focus back on it when it went that way;
        a field that the user leaves (a click elsewhere, another window) is told, and closes as
        usual. Once it has closed, the X input focus goes back to the host's top-level window
        as a window manager gives it, so that the host's own keys work again: the plug-in
        holds no keyboard while no field is open. In a top-level window of its own (the
        Standalone) this does nothing.

        Message thread. */
    class EmbeddedFieldFocus : private juce::FocusChangeListener
    {
    public:
        EmbeddedFieldFocus();
        ~EmbeddedFieldFocus() override;

        /** The field has opened and should take the keys. */
        void fieldOpened (juce::TextEditor& field);

        /** The field is closing; safe to call when none is open. */
        void fieldClosed();

        /** True while the window holding `component` is a child of another application's
            window rather than a top-level window of its own. */
        static bool isEmbedded (const juce::Component& component);

    private:
        void globalFocusChanged (juce::Component* focused) override;
        void returnFocusToField();

        /** Hands the X input focus of the plug-in window `w` to the host's window, once the
            message thread has done what it has queued. */
        static void giveBackKeyboard (void* w);

        juce::Component::SafePointer<juce::TextEditor> field;
        void* window = nullptr;
        bool listening = false;

        JUCE_DECLARE_WEAK_REFERENCEABLE (EmbeddedFieldFocus)
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EmbeddedFieldFocus)
    };
} // namespace tavro
