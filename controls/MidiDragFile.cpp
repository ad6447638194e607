/*
 * Finds and writes the drag-out file. privateFolder picks a per-user folder in the temporary
 * folder, made owner-only by makeOwnerOnly outside Windows; location appends the fixed file name,
 * and write replaces the file's whole content with MidiExport::toBytes output. An empty File
 * stands for failure throughout, and write refuses it.
 */
#include "controls/MidiDragFile.h"

#include "controls/MidiExport.h"

#if ! JUCE_WINDOWS
    #include <cerrno>
    #include <fcntl.h>
    #include <sys/stat.h>
    #include <unistd.h>
#endif

namespace VEX
{
    namespace
    {
#if ! JUCE_WINDOWS
        /** Opens the folder without following a link and checks it through the descriptor,
            so it cannot be swapped between the check and the repair. */
        bool makeOwnerOnly (const juce::File& folder)
        {
            const auto path = folder.getFullPathName();

            // An existing entry is accepted here; the checks below decide whether it is a usable
            // folder.
            if (::mkdir (path.toRawUTF8(), S_IRWXU) != 0 && errno != EEXIST)
                return false;

            // O_NOFOLLOW makes the open fail on a symbolic link, and O_DIRECTORY on anything that
            // is not a folder.
            const int fd = ::open (path.toRawUTF8(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);

            if (fd < 0)
                return false;

            struct stat info {};
            bool safe = ::fstat (fd, &info) == 0 && S_ISDIR (info.st_mode) && info.st_uid == ::geteuid();

            // Permission bits for group or others, as in mode 0755, are cut back to 0700 through
            // the same descriptor.
            if (safe && (info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
                safe = ::fchmod (fd, S_IRWXU) == 0;

            ::close (fd);
            return safe;
        }
#endif
    }

    juce::File MidiDragFile::privateFolder()
    {
        const auto temp = juce::File::getSpecialLocation (juce::File::tempDirectory);

#if JUCE_WINDOWS
        // The temporary folder is already the user's own here.
        const auto folder = temp.getChildFile ("tavro");
        return folder.createDirectory().wasOk() ? folder : juce::File();
#else
        const auto folder = temp.getChildFile ("tavro-" + juce::String ((juce::int64) ::geteuid()));
        return makeOwnerOnly (folder) ? folder : juce::File();
#endif
    }

    juce::File MidiDragFile::location()
    {
        const auto folder = privateFolder();
        return folder == juce::File() ? juce::File() : folder.getChildFile (fileName);
    }

    bool MidiDragFile::write (const juce::MidiFile& midi, const juce::File& file)
    {
        if (file == juce::File())
            return false;

        const auto bytes = MidiExport::toBytes (midi);

        juce::FileOutputStream out (file, 32768);

        // FileOutputStream opens an existing file at its end, so the stream is moved to the start
        // and truncated before writing.
        if (out.failedToOpen() || ! out.setPosition (0) || out.truncate().failed())
            return false;

        if (! out.write (bytes.getData(), bytes.getSize()))
            return false;

        out.flush();
        return out.getStatus().wasOk();
    }
} // namespace VEX
