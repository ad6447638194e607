// JUCE's X11 declarations (its own display connection and Xlib entry points) come with its
// headers only when asked for, before anything includes them.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "controls/EmbeddedFieldFocus.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace tavro
{
    namespace
    {
        /** The windows that keep the keyboard with the host, each one's EmbeddedFieldFocus. */
        std::vector<EmbeddedFieldFocus*>& windowsWatched()
        {
            static std::vector<EmbeddedFieldFocus*> watched;
            return watched;
        }
    } // namespace

    struct EmbeddedFieldFocus::ModalEnd : juce::ModalComponentManager::Callback
    {
        explicit ModalEnd (EmbeddedFieldFocus& f) : owner (&f) {}

        void modalStateFinished (int) override
        {
            if (owner == nullptr)
                return;

            owner->watchedModal = nullptr;
            owner->giveBackKeyboardLater();
        }

        juce::WeakReference<EmbeddedFieldFocus> owner;
    };

#if JUCE_LINUX || JUCE_BSD
    namespace
    {
        /** The X display of the component's window, and the window; null for a component
            on no window. */
        ::Display* displayOf (const juce::Component& component, ::Window& w)
        {
            auto* peer = component.getPeer();
            w = peer != nullptr ? (::Window) peer->getNativeHandle() : 0;

            return w != 0 ? juce::XWindowSystem::getInstance()->getDisplay() : nullptr;
        }

        /** The top-level window that holds `w`: the nearest window up from it that the window
            manager manages (it has WM_STATE), or without a window manager the child of the
            root window it lies in. 0 when the tree cannot be read. */
        ::Window topLevelOf (::Display* display, ::Window w)
        {
            auto* x = juce::X11Symbols::getInstance();
            const auto wmState = juce::XWindowSystemUtilities::Atoms::getIfExists (display, "WM_STATE");

            for (int depth = 0; w != 0 && depth < 64; ++depth)
            {
                if (wmState != None)
                {
                    const juce::XWindowSystemUtilities::GetXProperty state (display, w, wmState, 0, 2, false, wmState);

                    if (state.success && state.numItems > 0)
                        return w;
                }

                ::Window root = 0, parent = 0, *children = nullptr;
                unsigned int numChildren = 0;

                if (x->xQueryTree (display, w, &root, &parent, &children, &numChildren) == 0)
                    return 0;

                if (children != nullptr)
                    x->xFree (children);

                if (parent == 0 || parent == root)
                    return w;

                w = parent;
            }

            return 0;
        }

        ::Window focusedWindow (::Display* display)
        {
            ::Window focused = 0;
            int revertTo = 0;
            juce::X11Symbols::getInstance()->xGetInputFocus (display, &focused, &revertTo);
            return focused == PointerRoot ? 0 : focused;
        }

        bool isInside (::Window w, ::Window ancestor)
        {
            return w != 0 && ancestor != 0 && juce::XWindowSystem::getInstance()->isParentWindowOf (ancestor, w);
        }

        /** True while the X input focus is in the top-level window that holds `w` (the host's
            window, which a click into `w` gives it to for a moment) rather than in another
            application's. */
        bool focusIsWithHostOf (::Window w)
        {
            auto* display = juce::XWindowSystem::getInstance()->getDisplay();

            if (display == nullptr || w == 0)
                return false;

            const juce::XWindowSystemUtilities::ScopedXLock xLock;
            const auto top = topLevelOf (display, w);
            return top != 0 && top != w && isInside (focusedWindow (display), top);
        }

        bool asksForFocusMessages (::Display* display, ::Window w)
        {
            const auto& atoms = juce::XWindowSystem::getInstance()->getAtoms();
            const juce::XWindowSystemUtilities::GetXProperty protocols (display, w, atoms.protocols, 0, 64, false, XA_ATOM);

            if (! protocols.success || protocols.actualFormat != 32)
                return false;

            const auto* list = reinterpret_cast<const unsigned long*> (protocols.data);

            for (unsigned long i = 0; i < protocols.numItems; ++i)
                if ((Atom) list[i] == atoms.protocolList[juce::XWindowSystemUtilities::Atoms::TAKE_FOCUS])
                    return true;

            return false;
        }

        /** The X server's time now, learnt as ICCCM has clients learn it: the time stamp of
            an empty property change, on a window made for it. CurrentTime when none comes. */
        ::Time serverTime (::Display* display)
        {
            auto* x = juce::X11Symbols::getInstance();
            XSetWindowAttributes attributes {};
            attributes.event_mask = PropertyChangeMask;
            const auto clock = x->xCreateWindow (display, x->xDefaultRootWindow (display), -1, -1, 1, 1, 0, 0, InputOnly,
                                                 nullptr, CWEventMask, &attributes);

            if (clock == 0)
                return CurrentTime;

            unsigned char nothing = 0;
            x->xChangeProperty (display, clock, XA_WM_NAME, XA_STRING, 8, PropModeAppend, &nothing, 0);
            x->xSync (display, False);

            ::Time time = CurrentTime;
            XEvent event;

            if (x->xCheckTypedWindowEvent (display, clock, PropertyNotify, &event))
                time = event.xproperty.time;

            x->xDestroyWindow (display, clock);
            return time;
        }

        /** Gives the X input focus to the top-level window holding `w`, as a window manager
            does: to the window itself, and where it asks for the focus message (GTK's and
            JUCE's windows do), the message, with which it puts the focus where it wants it.
            Only while `w` or a child of it has the focus: the user may have put it elsewhere
            meanwhile.

            Both carry the server's time, not CurrentTime: the host passes the focus on when
            it comes to the message, and a click into the plug-in's window meanwhile (which
            focuses it at a later time) must not lose the focus to that late hand-over. */
        void returnFocusToTopLevel (::Window w)
        {
            auto* display = juce::XWindowSystem::getInstance()->getDisplay();

            if (display == nullptr || w == 0)
                return;

            auto* x = juce::X11Symbols::getInstance();
            const juce::XWindowSystemUtilities::ScopedXLock xLock;

            if (! isInside (focusedWindow (display), w))
                return;

            const auto top = topLevelOf (display, w);
            XWindowAttributes attributes;

            if (top == 0 || top == w || x->xGetWindowAttributes (display, top, &attributes) == 0
                || attributes.map_state != IsViewable)
                return;

            const auto now = serverTime (display);
            x->xSetInputFocus (display, top, RevertToParent, now);

            if (asksForFocusMessages (display, top))
            {
                const auto& atoms = juce::XWindowSystem::getInstance()->getAtoms();
                XEvent event {};
                event.xclient.type = ClientMessage;
                event.xclient.window = top;
                event.xclient.message_type = atoms.protocols;
                event.xclient.format = 32;
                event.xclient.data.l[0] = (long) atoms.protocolList[juce::XWindowSystemUtilities::Atoms::TAKE_FOCUS];
                event.xclient.data.l[1] = (long) now;
                x->xSendEvent (display, top, False, NoEventMask, &event);
            }

            x->xFlush (display);
        }
    } // namespace

    bool EmbeddedFieldFocus::isEmbedded (const juce::Component& component)
    {
        ::Window w = 0;
        auto* display = displayOf (component, w);

        if (display == nullptr)
            return false;

        const juce::XWindowSystemUtilities::ScopedXLock xLock;
        const auto top = topLevelOf (display, w);
        return top != 0 && top != w;
    }

    void EmbeddedFieldFocus::giveBackKeyboard()
    {
        if (field != nullptr)
            return;

        // A menu takes its keys through the focus of the window it came from, and closes when
        // the focus leaves the process: the keyboard goes back once it has gone.
        if (auto* modal = juce::Component::getCurrentlyModalComponent())
        {
            if (watchedModal != modal)
            {
                watchedModal = modal;
                juce::ModalComponentManager::getInstance()->attachCallback (modal, new ModalEnd (*this));
            }

            return;
        }

        // The press of a drag goes on; its mouse-up comes here again.
        if (juce::Desktop::getInstance().getNumDraggingMouseSources() > 0)
            return;

        if (auto* peer = window.getPeer())
            returnFocusToTopLevel ((::Window) peer->getNativeHandle());
    }

    void EmbeddedFieldFocus::takeFocusBackForMenu()
    {
        auto* modal = juce::Component::getCurrentlyModalComponent();

        if (modal == nullptr || field != nullptr || juce::Component::getCurrentlyFocusedComponent() != nullptr)
            return;

        if (auto* peer = window.getPeer(); peer != nullptr && focusIsWithHostOf ((::Window) peer->getNativeHandle()))
            peer->grabFocus();
    }

    void EmbeddedFieldFocus::takeFocusBackForField()
    {
        if (field == nullptr || ! field->isShowing() || field->hasKeyboardFocus (true)
            || field->isCurrentlyBlockedByAnotherModalComponent())
            return;

        // Only from the host's own window: a user who went to another application keeps it.
        if (auto* peer = field->getPeer(); peer != nullptr && focusIsWithHostOf ((::Window) peer->getNativeHandle()))
            field->grabKeyboardFocus();
    }
#else
    bool EmbeddedFieldFocus::isEmbedded (const juce::Component&)
    {
        return false;
    }

    void EmbeddedFieldFocus::giveBackKeyboard()
    {
    }

    void EmbeddedFieldFocus::takeFocusBackForField()
    {
    }

    void EmbeddedFieldFocus::takeFocusBackForMenu()
    {
    }
#endif

    EmbeddedFieldFocus::EmbeddedFieldFocus (juce::Component& w) : window (w)
    {
        window.addMouseListener (this, true);
        juce::Desktop::getInstance().addFocusChangeListener (this);
        windowsWatched().push_back (this);
    }

    EmbeddedFieldFocus::~EmbeddedFieldFocus()
    {
        auto& watched = windowsWatched();
        watched.erase (std::remove (watched.begin(), watched.end(), this), watched.end());

        if (field != nullptr)
            field->removeComponentListener (this);

        juce::Desktop::getInstance().removeFocusChangeListener (this);
        window.removeMouseListener (this);
    }

    void EmbeddedFieldFocus::fieldOpened (juce::TextEditor& newField)
    {
        for (auto* watcher : windowsWatched())
            if (watcher->window.isParentOf (&newField))
                watcher->openField (newField);
    }

    void EmbeddedFieldFocus::fieldClosed (juce::TextEditor& closing)
    {
        for (auto* watcher : windowsWatched())
            if (watcher->field == &closing)
                watcher->closeField();
    }

    void EmbeddedFieldFocus::openField (juce::TextEditor& newField)
    {
        if (field == &newField || ! isEmbedded (newField))
            return;

        if (field != nullptr)
            field->removeComponentListener (this);

        field = &newField;
        newField.addComponentListener (this);
    }

    bool EmbeddedFieldFocus::deferFocusLoss (juce::TextEditor& losing, std::function<void()> closeIfStillUnfocused)
    {
        // Another component of the process has the keyboard: the user moved it there.
        if (juce::Component::getCurrentlyFocusedComponent() != nullptr)
            return false;

        for (auto* watcher : windowsWatched())
        {
            if (watcher->field == &losing)
            {
                watcher->pendingFocusLoss = std::move (closeIfStillUnfocused);
                watcher->startTimer (1000);
                watcher->later (&EmbeddedFieldFocus::takeFocusBackForField);
                return true;
            }
        }

        return false;
    }

    void EmbeddedFieldFocus::decideFocusLoss()
    {
        stopTimer();

        if (auto decide = std::exchange (pendingFocusLoss, nullptr))
            decide();
    }

    void EmbeddedFieldFocus::timerCallback()
    {
        decideFocusLoss();
    }

    void EmbeddedFieldFocus::closeField()
    {
        if (field != nullptr)
            field->removeComponentListener (this);

        field = nullptr;
        pendingFocusLoss = nullptr;
        stopTimer();

        // After the field has gone: removing it moves JUCE's focus to another component,
        // which takes the X input focus back for the plug-in's window.
        giveBackKeyboardLater();
    }

    void EmbeddedFieldFocus::componentBeingDeleted (juce::Component& component)
    {
        if (&component == field.getComponent())
            closeField();
    }

    void EmbeddedFieldFocus::mouseUp (const juce::MouseEvent&)
    {
        giveBackKeyboardLater();
    }

    void EmbeddedFieldFocus::later (void (EmbeddedFieldFocus::*step)())
    {
        juce::MessageManager::callAsync ([self = juce::WeakReference<EmbeddedFieldFocus> (this), step]
                                         {
                                             if (self != nullptr)
                                                 (self.get()->*step)();
                                         });
    }

    void EmbeddedFieldFocus::giveBackKeyboardLater()
    {
        later (&EmbeddedFieldFocus::giveBackKeyboard);
    }

    void EmbeddedFieldFocus::globalFocusChanged (juce::Component* focused)
    {
        if (focused == nullptr)
        {
            later (&EmbeddedFieldFocus::takeFocusBackForMenu);
            return;
        }

        if (field == nullptr)
            return;

        if (focused == field.getComponent() || field->isParentOf (focused))
        {
            decideFocusLoss();
            return;
        }

        // Another component of the window has the focus. If the user gave it (a click
        // elsewhere), the field was told and closes through its own message, which is already
        // queued; if JUCE gave it on the window's focus-in, to the component focused before
        // the last click, the field was not told and is still open. Decide after the message.
        later (&EmbeddedFieldFocus::returnFocusToField);
    }

    void EmbeddedFieldFocus::returnFocusToField()
    {
        if (field != nullptr && field->isShowing() && ! field->hasKeyboardFocus (true)
            && ! field->isCurrentlyBlockedByAnotherModalComponent())
        {
            if (auto* peer = field->getPeer(); peer != nullptr && peer->isFocused())
                field->grabKeyboardFocus();
        }

        decideFocusLoss();
    }

    void EmbeddedFieldLabel::textEditorFocusLost (juce::TextEditor& editor)
    {
        const auto deferred = EmbeddedFieldFocus::deferFocusLoss (editor,
                                                                  [label = SafePointer<EmbeddedFieldLabel> (this),
                                                                   field = SafePointer<juce::TextEditor> (&editor)]
                                                                  {
                                                                      if (label != nullptr && field != nullptr)
                                                                          label->juce::Label::textEditorFocusLost (*field);
                                                                  });
        if (! deferred)
            juce::Label::textEditorFocusLost (editor);
    }
} // namespace tavro
