#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tavro
{
    /** Leaves the keyboard to the host while the plug-in's window is embedded in another
        application's window (the LV2 and VST3 editors on X11), except while a text field of
        the window is open. One per window, made by the window for itself.

        A mouse press in the window takes the X input focus for it: JUCE brings the window to
        the front and focuses it on every press, whatever its components want, and the window
        then holds keys that no component of it consumes. Once a click is over this hands the
        X input focus back to the host's top-level window as a window manager gives it, so
        that the host's own keys work at once. It waits while a mouse button is held (a knob
        drag, a drag-out) and while a popup menu or another modal component shows: a menu
        takes its arrow keys, Return and Escape through the focus of the window it was opened
        from, and a JUCE menu whose process loses the focus closes. The keyboard goes back
        once the menu has gone, however it was closed.

        An open text field keeps the keys (fieldOpened() until fieldClosed()). There a mouse
        press first moves the X input focus to the host's window (the window manager focuses
        the top-level window, the host passes the focus on) before JUCE takes it back for the
        plug-in's. When it comes back, JUCE returns its keyboard focus to whichever component
        had it before the press, without telling the field that the press opened: the field
        stays open while the typed keys go elsewhere. While a field is open this puts the
        focus back on it when it went that way; a field that the user leaves (a click
        elsewhere, another window) is told, and closes as usual, and then the keyboard goes
        back to the host.

        In a top-level window of its own (the Standalone) this does nothing. Message thread. */
    class EmbeddedFieldFocus : private juce::MouseListener,
                               private juce::FocusChangeListener,
                               private juce::ComponentListener
    {
    public:
        /** Watches the clicks in `window` and in its children. `window` outlives this. */
        explicit EmbeddedFieldFocus (juce::Component& window);
        ~EmbeddedFieldFocus() override;

        /** `field`, in a window that has an EmbeddedFieldFocus, has opened and takes the keys
            until it closes or is deleted. Nothing for a field in no such window. */
        static void fieldOpened (juce::TextEditor& field);

        /** `field` is closing; safe to call for a field that is not open. */
        static void fieldClosed (juce::TextEditor& field);

        /** True while the window holding `component` is a child of another application's
            window rather than a top-level window of its own. */
        static bool isEmbedded (const juce::Component& component);

    private:
        struct ModalEnd;

        void mouseUp (const juce::MouseEvent&) override;
        void globalFocusChanged (juce::Component* focused) override;
        void componentBeingDeleted (juce::Component&) override;

        void openField (juce::TextEditor&);
        void closeField();
        void returnFocusToField();

        /** Gives the keyboard back to the host once the message thread has done what it has
            queued (the click's own consequences: a menu shown, a field opened or closed). */
        void giveBackKeyboardLater();
        void giveBackKeyboard();

        /** Runs `step` once the message thread has done what it has queued, unless this has
            gone by then. */
        void later (void (EmbeddedFieldFocus::*step)());

        juce::Component& window;
        juce::Component::SafePointer<juce::TextEditor> field;
        juce::Component::SafePointer<juce::Component> watchedModal;

        JUCE_DECLARE_WEAK_REFERENCEABLE (EmbeddedFieldFocus)
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EmbeddedFieldFocus)
    };
} // namespace tavro
