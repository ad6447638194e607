/*
 * Creates folders with unique names through mkdtemp and removes each one, with everything in it,
 * when its owner is destroyed. ScopedTemporaryHome builds on one such folder. Its SavedVariable
 * members are declared after the folder, so they record the caller's HOME and TMPDIR before the
 * constructor body redirects them. Its destructor body puts both variables back before the members
 * are destroyed in reverse order, so the folder is deleted only after the environment no longer
 * points at it.
 */
#include "tests/support/TemporaryFolder.h"

#include <cstdlib>
#include <stdexcept>

namespace tavro::TestSupport
{
    namespace
    {
        juce::File makeUniqueFolder (const juce::String& prefix, const juce::File& parent)
        {
            // A default-constructed parent is the empty File, which selects the system temporary
            // folder.
            const auto where = parent == juce::File() ? juce::File::getSpecialLocation (juce::File::tempDirectory) : parent;
            auto pattern = where.getChildFile (prefix + "-XXXXXX").getFullPathName().toStdString();

            // mkdtemp rewrites the trailing XXXXXX of the buffer in place, so afterwards `pattern`
            // holds the path it actually created.
            if (::mkdtemp (pattern.data()) == nullptr)
                throw std::runtime_error ("mkdtemp failed for " + pattern);

            return juce::File (pattern);
        }
    }

    TemporaryFolder::TemporaryFolder (const juce::String& prefix, const juce::File& parent)
        : folder (makeUniqueFolder (prefix, parent))
    {
    }

    TemporaryFolder::~TemporaryFolder()
    {
        // false: symbolic links inside are removed as links, and their targets are not followed.
        folder.deleteRecursively (false);
    }

    ScopedTemporaryHome::SavedVariable::SavedVariable (const char* variableName)
        : name (variableName)
    {
        const char* current = std::getenv (name);
        // Unset is kept apart from set-but-empty, so restore can unset a variable rather than
        // leave it empty.
        wasSet = current != nullptr;
        value = wasSet ? juce::String::fromUTF8 (current) : juce::String();
    }

    void ScopedTemporaryHome::SavedVariable::restore() const
    {
        if (wasSet)
            ::setenv (name, value.toRawUTF8(), 1);
        else
            ::unsetenv (name);
    }

    ScopedTemporaryHome::ScopedTemporaryHome()
    {
        // The tmp child has to exist before TMPDIR names it.
        tmp().createDirectory();
        ::setenv ("HOME", home().getFullPathName().toRawUTF8(), 1);
        ::setenv ("TMPDIR", tmp().getFullPathName().toRawUTF8(), 1);
    }

    ScopedTemporaryHome::~ScopedTemporaryHome()
    {
        savedHome.restore();
        savedTmpdir.restore();
    }
} // namespace tavro::TestSupport
