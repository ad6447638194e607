#pragma once

#include <juce_core/juce_core.h>

namespace tavro::TestSupport
{
    /** A new folder, made atomically with a name no other process can take (mkdtemp), so
        tests may run in parallel, in several build trees at once. Deleted with everything in
        it when the object goes. */
    class TemporaryFolder
    {
    public:
        /** `prefix` starts the folder's name, e.g. "tavro-render"; the folder is made in
            `parent`, by default the temporary folder. */
        explicit TemporaryFolder (const juce::String& prefix = "tavro-test", const juce::File& parent = {});
        ~TemporaryFolder();

        const juce::File& get() const noexcept { return folder; }

    private:
        juce::File folder;

        JUCE_DECLARE_NON_COPYABLE (TemporaryFolder)
    };

    /** Points HOME and TMPDIR at a folder of its own for the life of the object (TMPDIR at its
        "tmp" child). As root every file looks writable, so tests that touch files must not
        reach the real ones. */
    class ScopedTemporaryHome
    {
    public:
        ScopedTemporaryHome();
        ~ScopedTemporaryHome();

        const juce::File& home() const noexcept { return folder.get(); }
        juce::File tmp() const { return folder.get().getChildFile ("tmp"); }

    private:
        struct SavedVariable
        {
            explicit SavedVariable (const char* name);
            void restore() const;

            const char* name;
            juce::String value;
            bool wasSet;
        };

        TemporaryFolder folder { "tavro-home" };
        SavedVariable savedHome { "HOME" }, savedTmpdir { "TMPDIR" };

        JUCE_DECLARE_NON_COPYABLE (ScopedTemporaryHome)
    };
} // namespace tavro::TestSupport
