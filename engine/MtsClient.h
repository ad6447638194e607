#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <string>
#include <vector>

/** The microtuning service's shared library, opened at run time when it is installed.
    Without it every note is unfiltered and equal-tempered. */
class MtsTuningLibrary
{
public:
    /** Where the service installs its library, in the order they are tried. */
    static std::vector<std::string> defaultPaths();

    /** Opens the first of `candidatePaths` that loads and exports all four entry points. */
    explicit MtsTuningLibrary (const std::vector<std::string>& candidatePaths);
    ~MtsTuningLibrary();

    /** The process-wide library, opened from the default paths on first use. */
    static MtsTuningLibrary& shared();

    bool isConnected() const noexcept { return handle != nullptr; }

    void* registerClient() const;
    void deregisterClient (void* client) const;
    bool shouldFilterNote (void* client, int note, int channel) const;
    double noteToFrequency (void* client, int note, int channel) const;

private:
    using RegisterFn = void* (*)();
    using DeregisterFn = void (*) (void*);
    using FilterFn = bool (*) (void*, char, char);
    using FrequencyFn = double (*) (void*, char, char);

    void* handle = nullptr;
    RegisterFn registerFn = nullptr;
    DeregisterFn deregisterFn = nullptr;
    FilterFn filterFn = nullptr;
    FrequencyFn frequencyFn = nullptr;

    JUCE_DECLARE_NON_COPYABLE (MtsTuningLibrary)
};

/** One processor's registration with the tuning service. */
class MtsClient
{
public:
    explicit MtsClient (const MtsTuningLibrary& library);
    ~MtsClient();

    /** Equal temperament, A4 = 440 Hz: the answer when no tuning source is connected. */
    static double equalTemperament (int note) noexcept;

    /** Whether the tuning source wants this note (0 to 127) on channel index 0 to 5 ignored.
        Audio thread. */
    bool shouldFilterNote (int note, int channel) const noexcept;

    /** The note's frequency in Hz. Answers that are not finite and positive fall back to
        equal temperament. Audio thread. */
    double noteToFrequency (int note, int channel) const noexcept;

private:
    const MtsTuningLibrary& library;
    void* client = nullptr;

    JUCE_DECLARE_NON_COPYABLE (MtsClient)
};
