#include "engine/MtsClient.h"

#include <cmath>
#include <dlfcn.h>

std::vector<std::string> MtsTuningLibrary::defaultPaths()
{
    return { "/Library/Application Support/MTS-ESP/libMTS.dylib", "/usr/local/lib/libMTS.so" };
}

MtsTuningLibrary::MtsTuningLibrary (const std::vector<std::string>& candidatePaths)
{
    for (const auto& path : candidatePaths)
    {
        // Only absolute paths: a bare name would let the loader search LD_LIBRARY_PATH.
        if (path.empty() || path.front() != '/')
            continue;

        void* lib = dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (lib == nullptr)
            continue;

        auto reg = reinterpret_cast<RegisterFn> (dlsym (lib, "MTS_RegisterClient"));
        auto dereg = reinterpret_cast<DeregisterFn> (dlsym (lib, "MTS_DeregisterClient"));
        auto filter = reinterpret_cast<FilterFn> (dlsym (lib, "MTS_ShouldFilterNote"));
        auto freq = reinterpret_cast<FrequencyFn> (dlsym (lib, "MTS_NoteToFrequency"));

        if (reg != nullptr && dereg != nullptr && filter != nullptr && freq != nullptr)
        {
            handle = lib;
            registerFn = reg;
            deregisterFn = dereg;
            filterFn = filter;
            frequencyFn = freq;
            return;
        }

        dlclose (lib);
    }
}

MtsTuningLibrary::~MtsTuningLibrary()
{
    if (handle != nullptr)
        dlclose (handle);
}

MtsTuningLibrary& MtsTuningLibrary::shared()
{
    static MtsTuningLibrary library (defaultPaths());
    return library;
}

void* MtsTuningLibrary::registerClient() const
{
    return registerFn != nullptr ? registerFn() : nullptr;
}

void MtsTuningLibrary::deregisterClient (void* client) const
{
    if (deregisterFn != nullptr && client != nullptr)
        deregisterFn (client);
}

bool MtsTuningLibrary::shouldFilterNote (void* client, int note, int channel) const
{
    return filterFn != nullptr && filterFn (client, (char) note, (char) channel);
}

double MtsTuningLibrary::noteToFrequency (void* client, int note, int channel) const
{
    return frequencyFn != nullptr ? frequencyFn (client, (char) note, (char) channel)
                                  : MtsClient::equalTemperament (note);
}

MtsClient::MtsClient (const MtsTuningLibrary& lib) : library (lib), client (lib.registerClient())
{
}

MtsClient::~MtsClient()
{
    library.deregisterClient (client);
}

double MtsClient::equalTemperament (int note) noexcept
{
    return 440.0 * std::pow (2.0, (note - 69) / 12.0);
}

bool MtsClient::shouldFilterNote (int note, int channel) const noexcept
{
    return library.isConnected() && library.shouldFilterNote (client, note, channel);
}

double MtsClient::noteToFrequency (int note, int channel) const noexcept
{
    if (! library.isConnected())
        return equalTemperament (note);

    const double hz = library.noteToFrequency (client, note, channel);
    return std::isfinite (hz) && hz > 0.0 ? hz : equalTemperament (note);
}
