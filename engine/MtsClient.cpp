/*
 * Opens the microtuning service's shared library at run time and reads tunings through function
 * pointers looked up by name. MtsTuningLibrary tries absolute candidate paths in order with dlopen
 * and keeps the first library that exports every required symbol. It uses the per-channel
 * functions only when all three are present. MtsClient registers with the library in its
 * constructor if it is open, and deregisters in its destructor. Its queries check the note and
 * channel range and that a source is online before asking the library, falling back to equal
 * temperament.
 */
#include "engine/MtsClient.h"

#include <cmath>
#include <dlfcn.h>
#include <limits>

namespace tavro
{
    namespace
    {
        // These bound isTuned: the service's tables index 128 notes and it numbers 16 channels.
        constexpr int numNotes = 128;
        constexpr int numServiceChannels = 16;

        template <typename Function>
        void findEntryPoint (void* library, const char* name, Function& function)
        {
            // dlsym returns null for a symbol the library lacks. That leaves the pointer null,
            // which hasRequired and the per-channel check then see.
            function = reinterpret_cast<Function> (dlsym (library, name));
        }
    }

    //==============================================================================
    MtsTuningLibrary::EntryPoints MtsTuningLibrary::EntryPoints::resolve (void* library)
    {
        EntryPoints e;
        findEntryPoint (library, "MTS_RegisterClient", e.registerClient);
        findEntryPoint (library, "MTS_DeregisterClient", e.deregisterClient);
        findEntryPoint (library, "MTS_HasMaster", e.hasMaster);
        findEntryPoint (library, "MTS_ShouldFilterNote", e.shouldFilterNote);
        findEntryPoint (library, "MTS_GetTuningTable", e.tuningTable);
        findEntryPoint (library, "MTS_ShouldFilterNoteMultiChannel", e.shouldFilterNoteMultiChannel);
        findEntryPoint (library, "MTS_GetMultiChannelTuningTable", e.multiChannelTuningTable);
        findEntryPoint (library, "MTS_UseMultiChannelTuning", e.useMultiChannelTuning);

        // A half-present per-channel set is treated as none, so a channel never mixes its own
        // table with the shared filter or the other way round.
        if (e.shouldFilterNoteMultiChannel == nullptr || e.multiChannelTuningTable == nullptr || e.useMultiChannelTuning == nullptr)
        {
            e.shouldFilterNoteMultiChannel = nullptr;
            e.multiChannelTuningTable = nullptr;
            e.useMultiChannelTuning = nullptr;
        }

        return e;
    }

    bool MtsTuningLibrary::EntryPoints::hasRequired() const noexcept
    {
        // The per-channel pointers are not needed here. Without them every channel uses the shared
        // table and filter.
        return registerClient != nullptr && deregisterClient != nullptr && hasMaster != nullptr
               && shouldFilterNote != nullptr && tuningTable != nullptr;
    }

    //==============================================================================
    std::vector<std::string> MtsTuningLibrary::defaultPaths()
    {
        // Tried in this order by the constructor that shared() uses.
        return { "/Library/Application Support/MTS-ESP/libMTS.dylib", "/usr/local/lib/libMTS.so" };
    }

    MtsTuningLibrary::MtsTuningLibrary (const std::vector<std::string>& candidatePaths)
    {
        for (const auto& path : candidatePaths)
        {
            // Only absolute paths: a bare name would let the loader search LD_LIBRARY_PATH.
            if (path.empty() || path.front() != '/')
                continue;

            // RTLD_NOW resolves every symbol at open, so a library with unresolved dependencies
            // fails here rather than on a later call. RTLD_LOCAL keeps its symbols out of the
            // global namespace.
            void* lib = dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (lib == nullptr)
                continue;

            const auto found = EntryPoints::resolve (lib);

            if (found.hasRequired())
            {
                // The first complete library wins and later paths are not tried. If none
                // qualifies, handle stays null and isConnected is false.
                handle = lib;
                entries = found;
                return;
            }

            // A library that loads but lacks a required entry point is closed again before the
            // next path is tried.
            dlclose (lib);
        }
    }

    MtsTuningLibrary::~MtsTuningLibrary()
    {
        // Only a library that was kept is closed. The ones rejected in the constructor were
        // already closed there.
        if (handle != nullptr)
            dlclose (handle);
    }

    MtsTuningLibrary& MtsTuningLibrary::shared()
    {
        // A function-local static, so it is opened on the first call, with initialization made
        // thread-safe by the language, and closed at program exit.
        static MtsTuningLibrary library (defaultPaths());
        return library;
    }

    bool MtsTuningLibrary::offersChannelTables() const noexcept
    {
        return entries.useMultiChannelTuning != nullptr;
    }

    void MtsTuningLibrary::registerClient() const
    {
        if (isConnected())
            entries.registerClient();
    }

    void MtsTuningLibrary::deregisterClient() const
    {
        if (isConnected())
            entries.deregisterClient();
    }

    bool MtsTuningLibrary::isOnline() const noexcept
    {
        // The table pointer and hasMaster are queried fresh on every call, because a source can
        // connect or disconnect at any time.
        return isConnected() && entries.tuningTable() != nullptr && entries.hasMaster();
    }

    bool MtsTuningLibrary::readsChannelTable (int channel) const noexcept
    {
        // The per-channel table is used only if the source tunes this channel on its own and has a
        // table for it at this moment.
        return offersChannelTables() && entries.useMultiChannelTuning ((char) channel)
               && entries.multiChannelTuningTable ((char) channel) != nullptr;
    }

    bool MtsTuningLibrary::shouldFilterNote (int note, int channel) const noexcept
    {
        if (! isConnected())
            return false;

        // The filter and the frequency each re-check readsChannelTable, so each call follows the
        // source's current choice for that channel.
        return readsChannelTable (channel) ? entries.shouldFilterNoteMultiChannel ((char) note, (char) channel)
                                           : entries.shouldFilterNote ((char) note, (char) channel);
    }

    double MtsTuningLibrary::tableFrequency (int note, int channel) const noexcept
    {
        if (! isConnected())
            return std::numeric_limits<double>::quiet_NaN();

        const double* table = readsChannelTable (channel) ? entries.multiChannelTuningTable ((char) channel)
                                                          : entries.tuningTable();

        // The source may drop its table between the two calls: then there is no answer.
        return table != nullptr ? table[note] : std::numeric_limits<double>::quiet_NaN();
    }

    //==============================================================================
    MtsClient::MtsClient (const MtsTuningLibrary& lib) : library (lib), registered (lib.isConnected())
    {
        if (registered)
            library.registerClient();
    }

    MtsClient::~MtsClient()
    {
        if (registered)
            library.deregisterClient();
    }

    double MtsClient::equalTemperament (int note) noexcept
    {
        // Note 69 gives 440 Hz, note 81 gives 880 Hz, and note 60 gives about 261.63 Hz.
        return 440.0 * std::pow (2.0, (note - 69) / 12.0);
    }

    bool MtsClient::isTuned (int note, int channel) const noexcept
    {
        // The tables hold 128 notes; the service numbers 16 channels.
        return note >= 0 && note < numNotes && channel >= 0 && channel < numServiceChannels && library.isOnline();
    }

    bool MtsClient::shouldFilterNote (int note, int channel) const noexcept
    {
        // An out-of-range note or channel, or no online source, never filters.
        return isTuned (note, channel) && library.shouldFilterNote (note, channel);
    }

    double MtsClient::noteToFrequency (int note, int channel) const noexcept
    {
        if (! isTuned (note, channel))
            return equalTemperament (note);

        const double hz = library.tableFrequency (note, channel);
        // NaN, infinite, zero or negative answers from the source fall back to equal temperament.
        return std::isfinite (hz) && hz > 0.0 ? hz : equalTemperament (note);
    }
} // namespace tavro
