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

        A press also has the window manager focus the host's top-level window, and whether
        that comes before or after JUCE's own focusing is a race between two processes; where
        the host then keeps the focus, a menu the press opened would close at once. While a
        menu or an open field (below) needs the keys, a focus that went to the host's window
        is taken back.

        An open text field keeps the keys (fieldOpened() until fieldClosed()). There a mouse
        press first moves the X input focus to the host's window (the window manager focuses
        the top-level window, the host passes the focus on) before JUCE takes it back for the
        plug-in's. Meanwhile the field has lost the keyboard, and a label closes its field
        when the message saying so comes before the focus does (EmbeddedFieldLabel waits for
        it instead, deferFocusLoss()). When it comes back, JUCE returns its keyboard focus to
        whichever component had it before the press, without telling the field that the press
        opened: the field stays open while the typed keys go elsewhere. While a field is open
        this puts the focus back on it when it went that way; a field that the user leaves (a
        click elsewhere, another window) is told, and closes as usual, and then the keyboard
        goes back to the host.

        In a top-level window of its own (the Standalone) this does nothing. Message thread. */
    class EmbeddedFieldFocus : private juce::MouseListener,
                               private juce::FocusChangeListener,
                               private juce::ComponentListener,
                               private juce::Timer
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

        /** The open `field` lost the keyboard because its whole window lost it: true when this
            takes the decision `closeIfStillUnfocused` makes over. The field takes the focus
            back where the host's own window has it, and the decision runs once the window has
            the keyboard again (and the field had its chance to take it back), or after a
            second without it. False for a field it does not watch or a focus that went to
            another component: decide now. */
        static bool deferFocusLoss (juce::TextEditor& field, std::function<void()> closeIfStillUnfocused);

    private:
        struct ModalEnd;

        void mouseUp (const juce::MouseEvent&) override;
        void globalFocusChanged (juce::Component* focused) override;
        void componentBeingDeleted (juce::Component&) override;
        void timerCallback() override;
        void decideFocusLoss();

        void openField (juce::TextEditor&);
        void closeField();
        void returnFocusToField();

        /** While a field is open, the X input focus that a click into the window gave the
            host's window comes back to the field. */
        void takeFocusBackForField();

        /** While a menu of the window shows, the X input focus that a click into the window
            gave the host's window comes back to the window: a JUCE menu closes as soon as no
            window of its process has the focus. */
        void takeFocusBackForMenu();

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
        std::function<void()> pendingFocusLoss;

        JUCE_DECLARE_WEAK_REFERENCEABLE (EmbeddedFieldFocus)
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EmbeddedFieldFocus)
    };

    /** A label whose text field stays open through the moment without the keyboard that a
        click into it brings in a host's window: the window manager focuses the host's window,
        the host hands the focus back, and JUCE's label would close the field in between. */
    class EmbeddedFieldLabel : public juce::Label
    {
    protected:
        void textEditorFocusLost (juce::TextEditor&) override;
    };
} // namespace tavro
