// The Standalone's application: JUCE's own Standalone window, with its options menu and the
// windows that menu opens drawn in JUCE's standard look. The plug-in's editor installs its look
// as the process-wide default (its menus rely on that), and JUCE's wrapper would draw its
// Audio/MIDI Settings dialog with it too: near-black labels on a near-black ground. It also
// sets aside a stored state the wrapper could not load from the settings file, and paints its
// windows again when a menu or dialog closes.

#if JucePlugin_Build_Standalone

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include "plugin/StandaloneSettings.h"

#include <memory>

namespace tavro
{
    namespace
    {
        /** A label attached beside a component takes its width from its look's font when it is
            attached or when that component moves. Attaching again measures it with the look
            it has now. */
        void remeasureAttachedLabels (juce::Component& parent)
        {
            for (auto* child : parent.getChildren())
            {
                if (auto* label = dynamic_cast<juce::Label*> (child))
                    if (auto* attachedTo = label->getAttachedComponent())
                        label->attachToComponent (attachedTo, label->isAttachedOnLeft());

                remeasureAttachedLabels (*child);
            }
        }

        /** JUCE's Standalone window, whose options menu and the windows it opens take the look
            it is given. The window itself keeps the default look: a look set on it would reach
            the editor inside, whose parts (list scroll bars) would measure themselves again. */
        class StandaloneWindow final : public juce::StandaloneFilterWindow
        {
        public:
            StandaloneWindow (const juce::String& title, juce::LookAndFeel& lookForOwnWindows, juce::PropertySet* settings)
                : juce::StandaloneFilterWindow (title, lookForOwnWindows.findColour (juce::ResizableWindow::backgroundColourId), settings,
                                                false),
                  look (lookForOwnWindows)
            {
            }

        private:
            // The wrapper's options menu, built as the wrapper builds it but with the given
            // look; without one it would take the process-wide default.
            void buttonClicked (juce::Button*) override
            {
                juce::PopupMenu menu;
                menu.setLookAndFeel (&look);
                menu.addItem (1, TRANS ("Audio/MIDI Settings..."));
                menu.addSeparator();
                menu.addItem (2, TRANS ("Save current state..."));
                menu.addItem (3, TRANS ("Load a saved state..."));
                menu.addSeparator();
                menu.addItem (4, TRANS ("Reset to default state"));

                menu.showMenuAsync (juce::PopupMenu::Options(), juce::ModalCallbackFunction::forComponent (menuChosen, this));
            }

            static void menuChosen (int result, StandaloneWindow* window)
            {
                if (window != nullptr && result != 0)
                    window->runMenuItem (result);
            }

            // The settings dialog and the file choosers open as modal top-level windows
            // before the wrapper returns; the newest one gets the given look.
            void runMenuItem (int result)
            {
                auto& modal = *juce::ModalComponentManager::getInstance();
                const int modalBefore = modal.getNumModalComponents();

                handleMenuResult (result);

                if (modal.getNumModalComponents() > modalBefore)
                {
                    auto* opened = modal.getModalComponent (0);
                    opened->setLookAndFeel (&look);
                    remeasureAttachedLabels (*opened);
                }
            }

            juce::LookAndFeel& look;
        };

        /** Paints the app's windows again whole whenever one of its windows has gone.

            Under a window manager that does not composite, what a closed menu, dialog or file
            chooser covered is drawn again only on the Expose events the X server sends for it.
            JUCE 7.0.5 destroys a window and then waits for the server (XSync), which reads
            those events into Xlib's queue; JUCE takes events from that queue only when the
            connection's socket has data, so they wait there, and the closed window's picture
            stays, until the next event arrives (the pointer moving over the window). JUCE
            reports every window it destroys as a possible change of focus, after the window
            is gone: that is the moment to paint. */
        class RepaintWhenWindowsClose final : private juce::FocusChangeListener
        {
        public:
            RepaintWhenWindowsClose()
            {
                juce::Desktop::getInstance().addFocusChangeListener (this);
            }

            ~RepaintWhenWindowsClose() override
            {
                juce::Desktop::getInstance().removeFocusChangeListener (this);
            }

        private:
            // Also called on each change of focus inside the app: a click's worth of paint.
            void globalFocusChanged (juce::Component*) override
            {
                auto& desktop = juce::Desktop::getInstance();

                for (int i = 0; i < desktop.getNumComponents(); ++i)
                    if (auto* window = desktop.getComponent (i); window->isShowing())
                        window->repaint();
            }
        };

        /** JUCE's Standalone application as the wrapper has it, but with the window above and
            the one standard look its own windows share, which outlives them. */
        class StandaloneApp final : public juce::JUCEApplication
        {
        public:
            StandaloneApp()
            {
                juce::PropertiesFile::Options options;
                options.applicationName = getApplicationName();
                options.filenameSuffix = ".settings";
                options.osxLibrarySubFolder = "Application Support";
#if JUCE_LINUX || JUCE_BSD
                options.folderName = "~/.config";
#endif
                settings.setStorageParameters (options);
            }

            const juce::String getApplicationName() override
            {
                return juce::CharPointer_UTF8 (JucePlugin_Name);
            }
            const juce::String getApplicationVersion() override
            {
                return JucePlugin_VersionString;
            }
            bool moreThanOneInstanceAllowed() override
            {
                return true;
            }
            void anotherInstanceStarted (const juce::String&) override {}

            void initialise (const juce::String&) override
            {
                // The window's holder loads the stored state as it finds it; a damaged one
                // would stop the app at every start.
                if (auto* userSettings = settings.getUserSettings())
                    StandaloneSettings::removeUnloadableState (*userSettings);

                window = std::make_unique<StandaloneWindow> (getApplicationName(), standardLook, settings.getUserSettings());
                window->setVisible (true);
                repaintWhenWindowsClose = std::make_unique<RepaintWhenWindowsClose>();
            }

            void shutdown() override
            {
                // A dialog still open at quit outlives the window; it must not point at the
                // look, which goes with this object.
                auto& modal = *juce::ModalComponentManager::getInstance();
                for (int i = 0; i < modal.getNumModalComponents(); ++i)
                    if (auto* component = modal.getModalComponent (i); &component->getLookAndFeel() == &standardLook)
                        component->setLookAndFeel (nullptr);

                repaintWhenWindowsClose = nullptr;
                window = nullptr;
                settings.saveIfNeeded();
            }

            void systemRequestedQuit() override
            {
                if (window != nullptr)
                    window->pluginHolder->savePluginState();

                // Open dialogs close first; quit once they are gone.
                if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
                    juce::Timer::callAfterDelay (100,
                                                 []
                                                 {
                                                     if (auto* app = juce::JUCEApplicationBase::getInstance())
                                                         app->systemRequestedQuit();
                                                 });
                else
                    quit();
            }

        private:
            juce::ApplicationProperties settings;
            juce::LookAndFeel_V4 standardLook;
            std::unique_ptr<StandaloneWindow> window;
            std::unique_ptr<RepaintWhenWindowsClose> repaintWhenWindowsClose;
        };
    } // namespace
} // namespace tavro

// JUCE's Standalone wrapper starts the application this returns (JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP).
juce::JUCEApplicationBase* juce_CreateApplication();
juce::JUCEApplicationBase* juce_CreateApplication()
{
    return new tavro::StandaloneApp();
}

#endif
