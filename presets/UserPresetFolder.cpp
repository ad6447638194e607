#include "presets/UserPresetFolder.h"

#include "presets/PresetFileName.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace tavro
{
    namespace
    {
        const char* const folderName = "Tavro Lumeta Presets";

        bool lstatPath (const juce::File& file, struct stat& info)
        {
            return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0;
        }

        bool existsOnDisk (const juce::File& file)
        {
            struct stat info;
            return lstatPath (file, info);
        }

        /** Runs read or write until the whole buffer is done; false on an error or an early end. */
        template <typename Byte, typename Transfer>
        bool transferAll (int fd, Byte* data, size_t size, Transfer transfer)
        {
            while (size > 0)
            {
                const auto done = transfer (fd, data, size);

                if (done < 0 && errno == EINTR)
                    continue;

                if (done <= 0)
                    return false;

                data += done;
                size -= (size_t) done;
            }

            return true;
        }

        bool renameWithoutReplacing (const char* from, const char* to)
        {
           #if defined(__linux__)
            if (::renameat2 (AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
                return true;

            if (errno != EINVAL && errno != ENOSYS)
                return false;
           #elif defined(__APPLE__)
            if (::renamex_np (from, to, RENAME_EXCL) == 0)
                return true;

            if (errno != ENOTSUP)
                return false;
           #endif

            // A file system without an exclusive rename: a hard link fails where the name exists.
            if (::link (from, to) != 0)
                return false;

            if (::unlink (from) != 0)
            {
                ::unlink (to);
                return false;
            }

            return true;
        }

        void syncFolder (const juce::File& folder)
        {
            const int fd = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);

            if (fd >= 0)
            {
                ::fsync (fd);
                ::close (fd);
            }
        }

        /** Opens a new hidden file in the folder for writing. Its name starts with a dot, so
            no slot ever takes it for its own. */
        int openTemporary (const juce::File& folder, juce::File& temporary, const char* purpose = "save")
        {
            auto& random = juce::Random::getSystemRandom();

            for (int attempt = 0; attempt < 100; ++attempt)
            {
                temporary = folder.getChildFile (juce::String (".tavro-") + purpose + "-"
                                                 + juce::String::toHexString (random.nextInt64()) + ".tmp");
                const int fd = ::open (temporary.getFullPathName().toRawUTF8(),
                                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);

                if (fd >= 0 || errno != EEXIST)
                    return fd;
            }

            return -1;
        }

        bool canCreateFilesIn (const juce::File& folder)
        {
            juce::File probe;
            const int fd = openTemporary (folder, probe, "probe");

            if (fd < 0)
                return false;

            ::close (fd);
            ::unlink (probe.getFullPathName().toRawUTF8());
            return true;
        }

        const timespec& modificationTime (const struct stat& info)
        {
           #if defined(__APPLE__)
            return info.st_mtimespec;
           #else
            return info.st_mtim;
           #endif
        }

        bool isNewer (const timespec& a, const timespec& b)
        {
            return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
        }

        timespec now()
        {
            timespec time {};
            ::clock_gettime (CLOCK_REALTIME, &time);
            return time;
        }
    } // namespace

    UserPresetFolder::UserPresetFolder() : UserPresetFolder (defaultLocation())
    {
    }

    UserPresetFolder::UserPresetFolder (juce::File f) : folder (std::move (f))
    {
    }

    juce::File UserPresetFolder::defaultLocation()
    {
        return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile (folderName);
    }

    bool UserPresetFolder::prepare() const
    {
        if (folder == juce::File())
            return false;

        if (! folder.isDirectory())
            folder.createDirectory();

        return folder.isDirectory() && canCreateFilesIn (folder);
    }

    bool UserPresetFolder::contains (const juce::File& file) const
    {
        return file != juce::File() && folder != juce::File() && file.getParentDirectory() == folder
               && file.getFileName().isNotEmpty() && file.getFileName() != "." && file.getFileName() != "..";
    }

    juce::File UserPresetFolder::findSlotFile (int slot) const
    {
        // A slot may hold several files (an older copy, a file copied in); none is ever
        // deleted for it. The newest is the slot's: a save makes its file newer than all the
        // others (writeSlotFile) and a rename keeps the time, so the slot goes on using the
        // file it showed.
        juce::File chosen;
        timespec chosenTime {};

        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, PresetFileName::prefix (slot) + "*",
                                                                 juce::File::findFiles))
        {
            const auto file = entry.getFile();
            struct stat info;

            if (! lstatPath (file, info))
                continue;

            const auto& time = modificationTime (info);

            if (chosen == juce::File() || isNewer (time, chosenTime)
                || (! isNewer (chosenTime, time) && file.getFileName().compare (chosen.getFileName()) < 0))
            {
                chosen = file;
                chosenTime = time;
            }
        }

        return chosen;
    }

    juce::File UserPresetFolder::slotFile (int slot) const
    {
        if (auto found = findSlotFile (slot); found != juce::File())
            return found;

        return createEmpty (fileFor (slot, PresetFileName::defaultName (slot)));
    }

    juce::File UserPresetFolder::createEmpty (const juce::File& file) const
    {
        if (! contains (file))
            return {};

        const int fd = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);

        if (fd >= 0)
        {
            ::close (fd);
            return file;
        }

        // Something of that name appeared meanwhile: it is the slot's file now.
        return errno == EEXIST && existsOnDisk (file) ? file : juce::File();
    }

    juce::File UserPresetFolder::fileFor (int slot, const juce::String& safeName) const
    {
        const auto name = PresetFileName::fileName (slot, safeName);

        if (name.containsAnyOf ("/\\") || name.contains (".."))
            return {};

        auto file = folder.getChildFile (name);
        return contains (file) ? file : juce::File();
    }

    bool UserPresetFolder::read (const juce::File& file, juce::MemoryBlock& data) const
    {
        if (! contains (file))
            return false;

        // No link is followed and no pipe or device blocks the read.
        const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);

        if (fd < 0)
            return false;

        struct stat info;
        bool ok = ::fstat (fd, &info) == 0 && S_ISREG (info.st_mode) && info.st_size > 0 && info.st_size <= maxPresetBytes;

        if (ok)
        {
            juce::MemoryBlock block ((size_t) info.st_size);
            ok = transferAll (fd, static_cast<char*> (block.getData()), block.getSize(), ::read);

            // A file that grew while it was read is not read on past the bound either.
            char more = 0;
            ok = ok && ::read (fd, &more, 1) == 0;

            if (ok)
                data.swapWith (block);
        }

        ::close (fd);
        return ok;
    }

    bool UserPresetFolder::write (const juce::File& file, const juce::MemoryBlock& data) const
    {
        return writeWithTime (file, data, nullptr);
    }

    bool UserPresetFolder::writeSlotFile (int slot, const juce::File& file, const juce::MemoryBlock& data) const
    {
        // The slot's file is its newest (findSlotFile): the save's time must beat every other
        // file of the slot, also one whose time lies ahead of this machine's clock. A whole
        // second ahead, since some file systems keep whole seconds only.
        auto time = now();

        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, PresetFileName::prefix (slot) + "*",
                                                                 juce::File::findFiles))
        {
            struct stat info;

            if (entry.getFile().getFileName() == file.getFileName() || ! lstatPath (entry.getFile(), info))
                continue;

            const auto& other = modificationTime (info);

            if (! isNewer (time, other) && other.tv_sec < std::numeric_limits<decltype (other.tv_sec)>::max())
                time = { other.tv_sec + 1, 0 };
        }

        return writeWithTime (file, data, &time);
    }

    bool UserPresetFolder::writeWithTime (const juce::File& file, const juce::MemoryBlock& data, const timespec* modified) const
    {
        if (! contains (file))
            return false;

        struct stat info;
        const bool existed = lstatPath (file, info);

        // A link is never written through, and a file the user made read-only stays as it is.
        if (existed && (! S_ISREG (info.st_mode) || ::access (file.getFullPathName().toRawUTF8(), W_OK) != 0))
            return false;

        if (! existed && errno != ENOENT)
            return false;

        juce::File temporary;
        const int fd = openTemporary (folder, temporary);

        if (fd < 0)
            return false;

        // The time is set on the complete file before it takes the preset's name; the move
        // keeps it.
        const timespec times[2] { { 0, UTIME_OMIT }, modified != nullptr ? *modified : timespec { 0, UTIME_OMIT } };
        bool ok = (! existed || ::fchmod (fd, info.st_mode & 07777) == 0)
                  && transferAll (fd, static_cast<const char*> (data.getData()), data.getSize(), ::write)
                  && (modified == nullptr || ::futimens (fd, times) == 0)
                  && ::fsync (fd) == 0;
        ok = (::close (fd) == 0) && ok;
        ok = ok && ::rename (temporary.getFullPathName().toRawUTF8(), file.getFullPathName().toRawUTF8()) == 0;

        if (! ok)
        {
            ::unlink (temporary.getFullPathName().toRawUTF8());
            return false;
        }

        syncFolder (folder);
        return true;
    }

    bool UserPresetFolder::rename (const juce::File& from, const juce::File& to) const
    {
        if (! contains (from) || ! contains (to) || from == to || ! existsOnDisk (from))
            return false;

        return renameWithoutReplacing (from.getFullPathName().toRawUTF8(), to.getFullPathName().toRawUTF8());
    }
} // namespace tavro
