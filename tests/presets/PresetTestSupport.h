#pragma once

// Shared pieces of the preset browser tests: a private HOME (and so documents folder) per
// test, the state tests' processor helpers, widget look-ups inside rows and lists, and clicks.

#include "engine/PluginProcessor.h"
#include "presets/UserPresetListModel.h"
#include "state/StateTestSupport.h"
#include "tests/support/ComponentSearch.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

namespace tavro::PresetTesting
{
    using tavro::StateTest::makeProcessor;

    /** The processor's state blob, as a save writes it. */
    inline juce::MemoryBlock stateOf (VEXDrumAudioProcessor& p)
    {
        return tavro::StateTest::save (p);
    }

    inline juce::MemoryBlock contentOf (const juce::File& file)
    {
        juce::MemoryBlock block;
        file.loadFileAsData (block);
        return block;
    }

    /** Makes every folder under `root` writable again, so a test's read-only folders can be
        removed. */
    inline void makeWritable (const juce::File& root)
    {
        ::chmod (root.getFullPathName().toRawUTF8(), 0755);

        for (const auto& entry : juce::RangedDirectoryIterator (root, true, "*", juce::File::findDirectories))
            if (! entry.getFile().isSymbolicLink())
                ::chmod (entry.getFile().getFullPathName().toRawUTF8(), 0755);
    }

    //==============================================================================
    /** A fresh folder made atomically under the temporary folder, with HOME pointed at its
        "home" child for the life of the object, so the documents folder is
        <root>/home/Documents. Tests run in parallel; nothing here uses a fixed path. */
    class TemporaryHome
    {
    public:
        TemporaryHome()
        {
            auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory).getFullPathName().toStdString()
                           + "/tavro-presets-XXXXXX";
            std::vector<char> buffer (pattern.begin(), pattern.end());
            buffer.push_back (0);

            if (::mkdtemp (buffer.data()) == nullptr)
                ADD_FAILURE() << "cannot make a temporary folder";

            root = juce::File (juce::String (buffer.data()));
            home().createDirectory();
            outside().createDirectory();

            if (const char* old = std::getenv ("HOME"))
            {
                hadHome = true;
                oldHome = old;
            }

            ::setenv ("HOME", home().getFullPathName().toRawUTF8(), 1);
        }

        ~TemporaryHome()
        {
            if (hadHome)
                ::setenv ("HOME", oldHome.c_str(), 1);
            else
                ::unsetenv ("HOME");

            makeWritable (root);
            root.deleteRecursively (false);
        }

        juce::File getRoot() const { return root; }
        juce::File home() const { return root.getChildFile ("home"); }
        juce::File documents() const { return home().getChildFile ("Documents"); }
        juce::File presetFolder() const { return documents().getChildFile ("Tavro Lumeta Presets"); }
        /** A folder beside HOME standing for the rest of the user's disk. */
        juce::File outside() const { return root.getChildFile ("outside"); }

        /** The names of the preset folder's files, sorted. */
        juce::StringArray presetFileNames() const
        {
            juce::StringArray names;

            for (const auto& entry : juce::RangedDirectoryIterator (presetFolder(), false, "*",
                                                                     juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles))
                names.add (entry.getFile().getFileName());

            names.sortNatural();
            return names;
        }

        /** Every entry of the preset folder, hidden ones included. */
        int presetFolderEntries() const { return countEntries ("*"); }

        /** Files a save left beside the presets (hidden temporaries). */
        int temporaryLeftovers() const { return countEntries (".*"); }

    private:
        int countEntries (const juce::String& wildcard) const
        {
            int n = 0;

            for (const auto& entry : juce::RangedDirectoryIterator (presetFolder(), false, wildcard, juce::File::findFilesAndDirectories))
            {
                juce::ignoreUnused (entry);
                ++n;
            }

            return n;
        }

        juce::File root;
        std::string oldHome;
        bool hadHome = false;

        JUCE_DECLARE_NON_COPYABLE (TemporaryHome)
    };

    //==============================================================================
    /** Lets writes fail past `limit` bytes, as on a full disk, for the life of the object.
        Works as root too, unlike file permissions. */
    class ScopedFileSizeLimit
    {
    public:
        explicit ScopedFileSizeLimit (rlim_t limit)
        {
            ::getrlimit (RLIMIT_FSIZE, &old);
            previousHandler = std::signal (SIGXFSZ, SIG_IGN);
            rlimit lower { limit, old.rlim_max };
            ::setrlimit (RLIMIT_FSIZE, &lower);
        }

        ~ScopedFileSizeLimit()
        {
            ::setrlimit (RLIMIT_FSIZE, &old);
            std::signal (SIGXFSZ, previousHandler);
        }

    private:
        rlimit old {};
        void (*previousHandler) (int) = nullptr;

        JUCE_DECLARE_NON_COPYABLE (ScopedFileSizeLimit)
    };

    //==============================================================================
    using tavro::TestSupport::find;
    using tavro::TestSupport::findButton;
    using tavro::TestSupport::findLabel;

    /** Delivers posted messages (a triggered click, for one). A triggered click shows its
        button pressed for 100 ms; wait longer than that before looking at it. */
    inline void runMessages (int milliseconds = 20)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    inline juce::MouseEvent mouseEvent (juce::Component& c, juce::Point<float> position)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position,
                                 juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c,
                                 now, position, now, 1, false);
    }

    /** A left press and release in the middle of a button, as a user's click arrives. */
    inline void click (juce::Button& b)
    {
        juce::Component& c = b; // the handlers are public on Component
        const juce::Point<float> centre (b.getWidth() * 0.5f, b.getHeight() * 0.5f);
        c.mouseDown (mouseEvent (b, centre));
        c.mouseUp (mouseEvent (b, centre));
    }

    /** Types a name into a row's label through its editor, as the "E" button opens it, and
        commits it as the return key does. */
    inline void typeName (juce::Component& row, const juce::String& text)
    {
        auto* edit = findButton (row, "E");
        auto* label = findLabel (row);
        ASSERT_NE (edit, nullptr);
        ASSERT_NE (label, nullptr);

        click (*edit);
        auto* editor = label->getCurrentTextEditor();
        ASSERT_NE (editor, nullptr) << "the rename button opens no editor";
        editor->setText (text, false);
        label->hideEditor (false);
    }

    //==============================================================================
    /** What a child test process printed and how it ended. */
    struct ChildRun
    {
        bool started = false;
        bool finished = false;
        juce::uint32 exitCode = 0;
        juce::String output;
    };

    /** Runs `command` with `variable` set to `value` in its environment, and waits up to a
        minute for it. */
    inline ChildRun runChild (const juce::StringArray& command, const char* variable, const juce::String& value)
    {
        ChildRun run;
        ::setenv (variable, value.toRawUTF8(), 1);
        juce::ChildProcess child;
        run.started = child.start (command);
        ::unsetenv (variable);

        if (run.started)
        {
            run.output = child.readAllProcessOutput();
            run.finished = child.waitForProcessToFinish (60000);
            run.exitCode = child.getExitCode();
        }

        return run;
    }

    //==============================================================================
    /** A list of the given height showing a model, as the overlay holds it (row height 34,
        502 wide). */
    struct ListOf
    {
        ListOf (juce::ListBoxModel& model, int height)
        {
            list.setVisible (true);
            list.setRowHeight (34);
            list.setBounds (0, 0, 502, height);
            list.setModel (&model);
        }

        juce::Component* row (int n) { return list.getComponentForRowNumber (n); }

        juce::ListBox list;
    };

    //==============================================================================
    /** The user tab of a processor whose HOME a child process was given by its parent test:
        the child's fixture checks its conditions, then calls `useHome`. */
    struct ChildHomeFixture : public ::testing::Test
    {
        void useHome (const char* path)
        {
            ::setenv ("HOME", path, 1);
            home = juce::File (juce::String::fromUTF8 (path));
            processor = makeProcessor();
            model = std::make_unique<UserPresetListModel> (*processor);
        }

        void TearDown() override
        {
            list.reset();
            model.reset();
        }

        juce::File presetFolder() const { return home.getChildFile ("Documents").getChildFile ("Tavro Lumeta Presets"); }

        void show() { list = std::make_unique<ListOf> (*model, 16 * 34); }

        juce::Component& row (int index) { return *list->row (index); }

        juce::String labelOf (int index) { return findLabel (row (index))->getText(); }

        juce::File home;
        std::unique_ptr<VEXDrumAudioProcessor> processor;
        std::unique_ptr<UserPresetListModel> model;
        std::unique_ptr<ListOf> list;
    };
} // namespace tavro::PresetTesting
