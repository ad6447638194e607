// A tuning service library for the tests: the service's C entry points, answering from tables
// and switches the tests set through the StandIn_ exports (StandInTuning.h reads them).
//
// Built in variants that leave entry points out:
//   STANDIN_WITHOUT_OPTIONAL   no per-channel entry points and no scale name
//   STANDIN_WITHOUT_TABLE      no MTS_GetTuningTable
//   STANDIN_WITHOUT_REGISTER   no MTS_RegisterClient
//   STANDIN_WITHOUT_HAS_MASTER no MTS_HasMaster
//
// After StandIn_Reset: a source is connected, every table is equal-tempered, no channel uses
// its own table, nothing is filtered.

#include <atomic>
#include <cmath>

#define STANDIN_EXPORT extern "C" __attribute__ ((visibility ("default")))

namespace
{
    constexpr int numNotes = 128;
    constexpr int numChannels = 16;

    // Rewritten in place: the pointers handed out stay valid for the library's life.
    double table[numNotes];
    double channelTables[numChannels][numNotes];
    bool usesChannelTable[numChannels];
    bool channelTableExists[numChannels];
    bool filtered[numChannels][numNotes];
    bool filteredOnChannelTable[numChannels][numNotes];
    bool hasMaster = true;

    std::atomic<int> registrations { 0 };
    std::atomic<int> deregistrations { 0 };

    int noteIndex (char note) { return (unsigned char) note % numNotes; }
    int channelIndex (char channel) { return (unsigned char) channel % numChannels; }

    struct ResetAtLoad
    {
        ResetAtLoad();
    } resetAtLoad;
}

STANDIN_EXPORT void StandIn_Reset()
{
    for (int n = 0; n < numNotes; ++n)
    {
        table[n] = 440.0 * std::pow (2.0, (n - 69) / 12.0);

        for (int c = 0; c < numChannels; ++c)
        {
            channelTables[c][n] = table[n];
            filtered[c][n] = false;
            filteredOnChannelTable[c][n] = false;
        }
    }

    for (int c = 0; c < numChannels; ++c)
    {
        usesChannelTable[c] = false;
        channelTableExists[c] = true;
    }

    hasMaster = true;
}

ResetAtLoad::ResetAtLoad() { StandIn_Reset(); }

//==============================================================================
// The service's interface.

#ifndef STANDIN_WITHOUT_REGISTER
STANDIN_EXPORT void MTS_RegisterClient() { ++registrations; }
#endif

STANDIN_EXPORT void MTS_DeregisterClient() { ++deregistrations; }

#ifndef STANDIN_WITHOUT_HAS_MASTER
STANDIN_EXPORT bool MTS_HasMaster() { return hasMaster; }
#endif

STANDIN_EXPORT bool MTS_ShouldFilterNote (char note, char channel)
{
    return filtered[channelIndex (channel)][noteIndex (note)];
}

#ifndef STANDIN_WITHOUT_TABLE
STANDIN_EXPORT const double* MTS_GetTuningTable() { return table; }
#endif

#ifndef STANDIN_WITHOUT_OPTIONAL
STANDIN_EXPORT bool MTS_ShouldFilterNoteMultiChannel (char note, char channel)
{
    return filteredOnChannelTable[channelIndex (channel)][noteIndex (note)];
}

STANDIN_EXPORT const double* MTS_GetMultiChannelTuningTable (char channel)
{
    const int c = channelIndex (channel);
    return channelTableExists[c] ? channelTables[c] : nullptr;
}

STANDIN_EXPORT bool MTS_UseMultiChannelTuning (char channel) { return usesChannelTable[channelIndex (channel)]; }

STANDIN_EXPORT const char* MTS_GetScaleName() { return "Stand-in scale"; }
#endif

//==============================================================================
// The tests' controls.

STANDIN_EXPORT double* StandIn_Table() { return table; }
STANDIN_EXPORT double* StandIn_ChannelTable (int channel) { return channelTables[channel % numChannels]; }
STANDIN_EXPORT void StandIn_SetHasMaster (bool connected) { hasMaster = connected; }

STANDIN_EXPORT void StandIn_UseChannelTable (int channel, bool use, bool tableExists)
{
    usesChannelTable[channel % numChannels] = use;
    channelTableExists[channel % numChannels] = tableExists;
}

/** Filters `note` on `channel` through the shared filter, or the per-channel one. */
STANDIN_EXPORT void StandIn_SetFiltered (int note, int channel, bool perChannelFilter, bool filter)
{
    auto& flags = perChannelFilter ? filteredOnChannelTable : filtered;
    flags[channel % numChannels][note % numNotes] = filter;
}

STANDIN_EXPORT int StandIn_Registrations() { return registrations.load(); }
STANDIN_EXPORT int StandIn_Deregistrations() { return deregistrations.load(); }
