// The tuning client over the stand-in service libraries (support/StandInTuning.cpp): which
// libraries it takes and its two answers (its registration: MicrotuningTest.cpp).

#include "engine/MtsClient.h"
#include "support/StandInTuning.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <vector>

using StandInTuning::Controls;

namespace
{
    // Twelve-tone equal temperament with note 69 at 440 Hz, which is the answer the client must
    // fall back to. For example, note 81 gives 880 Hz and note 70 gives 440 · 2^(1/12) ≈ 466.16
    // Hz.
    double equalTempered (int note) { return 440.0 * std::pow (2.0, (note - 69) / 12.0); }

    // Written into tuning tables by the cases below, to check that the client never passes on a
    // frequency that is not finite.
    constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
}

// A library is built from a list of candidate paths. A path that fails to load, or that lacks the
// tuning table, the register function or the has-master query, is passed over and the next one is
// tried. A library that lacks only the per-channel entry points and the scale name still connects,
// but without channel tables.
TEST (TuningLibrary, OpensTheFirstAbsolutePathWithTheTableAndTheRequiredEntryPoints)
{
    // A relative path that does lead to the full library from here.
    const auto relative = std::filesystem::relative (StandInTuning::fullPath).string();
    // The relative path must exist and must not start with '/', so that its case below fails
    // because the path is relative and not because the file is missing.
    ASSERT_TRUE (std::filesystem::exists (relative));
    ASSERT_NE (relative.front(), '/');

    struct Case
    {
        const char* what;
        std::vector<std::string> paths;
        // Whether some path in the list connected, and whether the library that connected also
        // offers per-channel tables.
        bool connected;
        bool channelTables;
    };

    const Case cases[] = {
        { "every entry point", { StandInTuning::fullPath }, true, true },
        { "no per-channel entry points or scale name", { StandInTuning::withoutOptionalPath }, true, false },
        { "no tuning table", { StandInTuning::withoutTablePath }, false, false },
        { "no register function", { StandInTuning::withoutRegisterPath }, false, false },
        { "no has-master query", { StandInTuning::withoutHasMasterPath }, false, false },
        { "missing file, then the full library", { "/nonexistent/libMTS.so", StandInTuning::fullPath }, true, true },
        { "no table, then the lean one", { StandInTuning::withoutTablePath, StandInTuning::withoutOptionalPath }, true, false },
        { "relative path", { relative }, false, false },
        { "empty path", { "" }, false, false },
        { "no paths", {}, false, false },
    };

    // Each case builds a fresh library from its own path list, and c.what names the failing case.
    for (const auto& c : cases)
    {
        const tavro::MtsTuningLibrary library (c.paths);
        EXPECT_EQ (library.isConnected(), c.connected) << c.what;
        EXPECT_EQ (library.offersChannelTables(), c.channelTables) << c.what;
    }
}

// A library that lacks the table or the has-master query counts as absent. The table entry and
// filter set on it below are then never read, and the client never registers or deregisters with
// it.
TEST (TuningLibrary, ALibraryCountedAbsentIsNeitherRegisteredWithNorAsked)
{
    for (const auto* path : { &StandInTuning::withoutTablePath, &StandInTuning::withoutHasMasterPath })
    {
        SCOPED_TRACE (*path);
        Controls standIn (*path);
        ASSERT_TRUE (standIn.isOpen());
        standIn.table()[70] = 321.0;
        // Arguments are note, channel, per-channel flag and filtered flag, so note 60 on channel 0
        // is marked for the shared filter.
        standIn.setFiltered (60, 0, false, true);

        {
            // The inner scope destroys the client and library before the counters are read, so the
            // zero deregistrations also cover destruction.
            const tavro::MtsTuningLibrary library ({ *path });
            const tavro::MtsClient client (library);
            EXPECT_FALSE (client.shouldFilterNote (60, 0));
            EXPECT_EQ (client.noteToFrequency (70, 0), equalTempered (70));
        }

        EXPECT_EQ (standIn.registrations(), 0);
        EXPECT_EQ (standIn.deregistrations(), 0);
    }
}

// Each case applies its steps to a freshly reset Controls, then asks the client about note 70 on
// one channel. It expects the table's frequency and filter only while a source is connected and
// the entry is positive and finite, and equal temperament with no filter otherwise.
TEST (TuningClient, AnswersFromTheTablesWhileASourceIsConnected)
{
    // Each case sets the stand-in up in steps, then asks about note 70.
    using Step = std::function<void (Controls&)>;

    struct Case
    {
        const char* what;
        const std::string& path;
        std::vector<Step> setUp;
        int channel;
        double frequency;
        bool filtered;
    };

    const auto shared = [] (double hz) -> Step { return [hz] (Controls& s) { s.table()[70] = hz; }; };
    const auto ownTable = [] (int channel, double hz) -> Step
    {
        return [channel, hz] (Controls& s)
        {
            // Switches the channel's own table on with a table present; missingOwnTable below
            // switches it on without one.
            s.useChannelTable (channel, true, true);
            s.channelTable (channel)[70] = hz;
        };
    };
    const auto missingOwnTable = [] (int channel) -> Step { return [channel] (Controls& s) { s.useChannelTable (channel, true, false); }; };
    const auto filter = [] (int channel, bool perChannel) -> Step
    { return [channel, perChannel] (Controls& s) { s.setFiltered (70, channel, perChannel, true); }; };
    // With no source, every case answers equal temperament and no filter, whatever the tables
    // hold.
    const Step noSource = [] (Controls& s) { s.setHasMaster (false); };

    const auto& full = StandInTuning::fullPath;
    const auto& lean = StandInTuning::withoutOptionalPath;
    const double et70 = equalTempered (70);

    const Case cases[] = {
        { "untouched table", full, {}, 3, et70, false },
        { "shared table", full, { shared (321.5) }, 3, 321.5, false },
        { "shared filter on this channel", full, { filter (3, false) }, 3, et70, true },
        { "shared filter on another channel", full, { filter (2, false) }, 3, et70, false },
        { "no source connected", full, { shared (321.5), filter (3, false), noSource }, 3, et70, false },
        { "channel's own table", full, { shared (321.5), ownTable (3, 777.0) }, 3, 777.0, false },
        { "channel's own filter", full, { ownTable (3, 777.0), filter (3, true) }, 3, 777.0, true },
        { "own table: the shared filter is not asked", full, { ownTable (3, 777.0), filter (3, false) }, 3, 777.0, false },
        { "own table, no source", full, { ownTable (3, 777.0), noSource }, 3, et70, false },
        { "another channel's own table", full, { shared (321.5), ownTable (2, 777.0) }, 3, 321.5, false },
        { "own table switched on but missing", full, { shared (321.5), filter (3, false), missingOwnTable (3) }, 3, 321.5, true },
        { "lean library: per-channel switches unseen", lean, { shared (321.5), ownTable (3, 777.0), filter (3, false) }, 3, 321.5, true },
        { "lean library, no source", lean, { shared (321.5), noSource }, 3, et70, false },
        { "channel outside the service's 16", full, { shared (321.5), filter (16, false) }, 16, et70, false },
        { "NaN", full, { shared (notANumber) }, 0, et70, false },
        { "+infinity", full, { shared (inf) }, 0, et70, false },
        { "-infinity", full, { shared (-inf) }, 0, et70, false },
        { "negative", full, { shared (-5.0) }, 0, et70, false },
        { "zero", full, { shared (0.0) }, 0, et70, false },
        { "NaN in the channel's own table", full, { ownTable (5, notANumber) }, 5, et70, false },
        { "huge but finite: the source's business", full, { shared (1.0e300) }, 0, 1.0e300, false },
    };

    // One Controls and one client per library serve all the cases, so the client must read the
    // tables live on every call and not copy them when built.
    Controls fullStandIn (full), leanStandIn (lean);
    ASSERT_TRUE (fullStandIn.isOpen() && leanStandIn.isOpen());
    const tavro::MtsTuningLibrary fullLibrary ({ full }), leanLibrary ({ lean });
    const tavro::MtsClient fullClient (fullLibrary), leanClient (leanLibrary);

    for (const auto& c : cases)
    {
        const bool isFull = &c.path == &full;
        auto& standIn = isFull ? fullStandIn : leanStandIn;
        const auto& client = isFull ? fullClient : leanClient;

        // Clears what the previous case set on the same Controls, so each case starts from an
        // untouched table.
        standIn.reset();
        for (const auto& step : c.setUp)
            step (standIn);

        EXPECT_EQ (client.noteToFrequency (70, c.channel), c.frequency) << c.what;
        EXPECT_EQ (client.shouldFilterNote (70, c.channel), c.filtered) << c.what;
    }
}

// With an empty path list no library connects, so the client answers from equal temperament alone
// and filters nothing.
TEST (TuningClient, WithoutALibraryNotesAreEqualTemperedAndNoneFiltered)
{
    const tavro::MtsTuningLibrary none (std::vector<std::string> {});
    const tavro::MtsClient client (none);

    // Note 69 must be exactly 440, note 57 one octave down (220 Hz), and note 60 is 440 ·
    // 2^(-9/12).
    EXPECT_EQ (tavro::MtsClient::equalTemperament (69), 440.0);
    EXPECT_DOUBLE_EQ (tavro::MtsClient::equalTemperament (57), 220.0);
    EXPECT_DOUBLE_EQ (tavro::MtsClient::equalTemperament (60), 261.6255653005986);

    for (int note : { 0, 60, 61, 69, 127 })
    {
        EXPECT_FALSE (client.shouldFilterNote (note, 0)) << note;
        // EXPECT_EQ, not a near match: the client's fallback must equal the local formula bit for
        // bit.
        EXPECT_EQ (client.noteToFrequency (note, 0), equalTempered (note)) << note;
    }
}
