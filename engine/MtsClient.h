#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

namespace tavro
{
    /** The microtuning service's shared library, opened at run time when it is installed. A
        connected tuning source keeps 128 frequencies per table inside the library and rewrites
        them in place; this class reads them. Without the library, or while no source is
        connected, the client above it answers equal temperament and filters nothing. */
    class MtsTuningLibrary
    {
    public:
        /** Where the service installs its library, in the order they are tried. */
        static std::vector<std::string> defaultPaths();

        /** Opens the first of `candidatePaths` that is absolute, loads, and exports every required
            entry point (all but the per-channel ones, which are optional). Message thread. */
        explicit MtsTuningLibrary (const std::vector<std::string>& candidatePaths);
        ~MtsTuningLibrary();

        /** The process-wide library, opened from the default paths on first use. */
        static MtsTuningLibrary& shared();

        /** Whether a usable library is open. */
        bool isConnected() const noexcept { return handle != nullptr; }

        /** Whether the library exports all three per-channel entry points. */
        bool offersChannelTables() const noexcept;

        /** Message thread; only while `isConnected`. */
        void registerClient() const;
        void deregisterClient() const;

        /** Whether a tuning source is connected now and its table can be read. Audio thread. */
        bool isOnline() const noexcept;

        /** The source's answers for `note` (0 to 127) on the service's `channel` (0 to 15), from
            the channel's own table and filter when the source tunes that channel on its own.
            Only meaningful while online; the frequency is NaN when no table is there. Audio thread. */
        bool shouldFilterNote (int note, int channel) const noexcept;
        double tableFrequency (int note, int channel) const noexcept;

    private:
        struct EntryPoints
        {
            void (*registerClient)() = nullptr;
            void (*deregisterClient)() = nullptr;
            bool (*hasMaster)() = nullptr;
            bool (*shouldFilterNote) (char, char) = nullptr;
            const double* (*tuningTable)() = nullptr;

            // Optional: without them every channel reads the shared table.
            bool (*shouldFilterNoteMultiChannel) (char, char) = nullptr;
            const double* (*multiChannelTuningTable) (char) = nullptr;
            bool (*useMultiChannelTuning) (char) = nullptr;

            static EntryPoints resolve (void* library);
            bool hasRequired() const noexcept;
        };

        /** Whether the source tunes `channel` with a table of its own that exists now. */
        bool readsChannelTable (int channel) const noexcept;

        void* handle = nullptr;
        EntryPoints entries;

        JUCE_DECLARE_NON_COPYABLE (MtsTuningLibrary)
    };

    /** One processor's registration with the tuning service, and the two per-note queries. The
        channel argument is the lane's channel index 0 to 5, the MIDI channel of the note minus
        one, which is how the service numbers MIDI channels 1 to 16: it is passed on unchanged. */
    class MtsClient
    {
    public:
        /** Registers once with `library` when it is open. The library must outlive the client.
            Message thread. */
        explicit MtsClient (const MtsTuningLibrary& library);

        /** Deregisters once. Message thread. */
        ~MtsClient();

        /** Equal temperament, A4 = 440 Hz: the answer when no tuning source is connected. */
        static double equalTemperament (int note) noexcept;

        /** Whether the tuning source wants this note (0 to 127) on channel index `channel` ignored;
            never while no source is connected. Audio thread. */
        bool shouldFilterNote (int note, int channel) const noexcept;

        /** The note's frequency in Hz. Answers that are not finite and positive, and every answer
            while no source is connected, are equal-tempered. Audio thread. */
        double noteToFrequency (int note, int channel) const noexcept;

    private:
        /** Whether the library holds a tuning for this note and channel right now. */
        bool isTuned (int note, int channel) const noexcept;

        const MtsTuningLibrary& library;
        const bool registered;

        JUCE_DECLARE_NON_COPYABLE (MtsClient)
    };
} // namespace tavro
