// The step clock's piece-at-once scan against its arithmetic written out per sample: the same
// window entries (sample and step), the same state at the end of the piece, on timelines that
// start anywhere, aim at window edges and step boundaries to the last bit, cross position 0,
// run at any tempo (also backwards or standing) and reach far out.

#include "engine/dsp/StepWindowScan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <utility>
#include <vector>

namespace
{
    // What the written-out clock produces for one piece, in the shape the scan reports it, so the
    // two can be compared field by field.
    struct Plain
    {
        // One (sample index, step) pair for each sample where the clock enters a step's window
        // from outside it.
        std::vector<std::pair<int, int>> entries;
        bool fired = false;
        // The step of the last clocked sample; stays -1 when no sample of the piece is clocked.
        int lastStep = -1;
        std::vector<bool> clocked;
    };

    /** The clock sample by sample, straight from the written arithmetic. */
    Plain plainClock (float stepLen, double length, const float* times, const std::vector<double>& ppq, bool fired)
    {
        Plain out;
        for (int i = 0; i < (int) ppq.size(); ++i)
        {
            const double x = ppq[(size_t) i];
            const double position = x / (double) stepLen;
            // A negative position, or one whose step position is not finite, is not clocked; -0.0
            // compares equal to 0 and so is clocked, which the "from -0" case relies on.
            const bool clocked = x >= 0.0 && std::isfinite (position);
            out.clocked.push_back (clocked);
            // An unclocked sample leaves `fired` as it was, so a window entered before it is not
            // entered again after it.
            if (! clocked)
                continue;

            const int step = (int) std::fmod (position, length);
            // The window opens at 99 % of the step's time: the product is formed in float, scaled
            // in double and rounded back to float, e.g. stepLen 0.25 and time 0.5 give 0.12375 to
            // float precision.
            const float threshold = (float) ((double) (stepLen * times[step]) * 0.99);
            const double phase = std::fmod (x, (double) stepLen);
            out.lastStep = step;

            // Closed at both ends and 0.001 wide in position units, compared in double against the
            // float threshold.
            if (threshold <= phase && phase <= (double) threshold + 0.001)
            {
                // Only the first sample of a stay in the window is an entry; a piece that starts
                // with `fired` true inside a window reports no entry for it.
                if (! fired)
                    out.entries.emplace_back (i, step);
                fired = true;
            }
            else
            {
                fired = false;
            }
        }
        out.fired = fired;
        return out;
    }

    // Builds the timeline start + i * perSample, runs the scan on it from the given fired state,
    // and asserts that entries, end state, last step and per-sample clocking all match plainClock.
    void compare (float stepLen, double length, const float* times, double start, double perSample, int n, bool fired, const char* what)
    {
        std::vector<double> ppq ((size_t) n);
        for (int i = 0; i < n; ++i)
            ppq[(size_t) i] = start + (double) i * perSample;

        tavro::StepGrid grid;
        grid.stepLen = stepLen;
        grid.length = length;
        for (int s = 0; s < tavro::StepGrid::numSteps; ++s)
            grid.setTime (s, times[s]);

        // A per-sample step of 0 counts as forward, so standing timelines take the forward path.
        const tavro::StepWindowScan scan (grid, ppq.data(), n, perSample >= 0.0);
        std::vector<std::pair<int, int>> entries;
        const bool endsFired = scan.findEntries (fired, [&] (int i, int step) { entries.emplace_back (i, step); });

        const auto plain = plainClock (stepLen, length, times, ppq, fired);
        // Start is printed in hex float so a failing piece can be rebuilt bit for bit.
        SCOPED_TRACE (testing::Message() << what << ": start " << std::hexfloat << start << ", per sample " << perSample << std::defaultfloat
                                         << ", " << n << " samples, step " << stepLen << ", length " << length);
        ASSERT_EQ (entries, plain.entries);
        ASSERT_EQ (endsFired, plain.fired);
        ASSERT_EQ (scan.lastStep(), plain.lastStep);
        for (int i = 0; i < n; ++i)
            ASSERT_EQ (scan.isClocked (i), plain.clocked[(size_t) i]) << "sample " << i;
    }

    const float stepLens[] = { 4.0f / 2, 4.0f / 3, 4.0f / 4, 4.0f / 6, 4.0f / 8, 4.0f / 12, 4.0f / 16, 4.0f / 24, 4.0f / 32, 4.0f / 48 };
    const double rates[] = { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 };
}

TEST (StepWindowScan, FindsTheEntriesThePerSampleArithmeticFinds)
{
    std::mt19937_64 rng (31337);
    std::uniform_real_distribution<double> unit (0.0, 1.0);
    int pieces = 0;

    for (int run = 0; run < 20000; ++run)
    {
        const float stepLen = stepLens[rng() % 10];
        const double length = (double) (1 + rng() % 16);
        float times[16];
        for (auto& t : times)
        {
            const double pick = unit (rng);
            // Times of 0, 1 and 0.99 come often so that windows open at step boundaries or close
            // to them; the rest are whole hundredths.
            t = pick < 0.3 ? 0.0f : pick < 0.4 ? 1.0f : pick < 0.5 ? 0.99f : (float) (int) (unit (rng) * 100.0) / 100.0f;
        }

        const double bpm = run % 50 == 0 ? 3000.0 + 1.0e5 * unit (rng) : 20.0 + 600.0 * unit (rng);
        const double perSample = bpm / 60.0 * (1.0 / rates[rng() % 5]);
        // Every 7th run is a piece of one to four samples.
        const int n = run % 7 == 0 ? 1 + (int) (rng() % 4) : 1 + (int) (rng() % 2048);
        const bool fired = unit (rng) < 0.3;

        // Where the piece starts: anywhere, before 0, or so that some sample falls exactly on
        // (or one ulp beside) a step boundary or a window edge.
        double start = 0.0;
        const double where = unit (rng);
        if (where < 0.3)
        {
            start = 2000.0 * unit (rng);
        }
        else if (where < 0.4)
        {
            // At most one piece's span below 0, so later samples of the piece tend to cross
            // position 0.
            start = -unit (rng) * perSample * n;
        }
        else
        {
            // Aims sample i at the start of step k, its window's opening, or its closing edge,
            // e.g. stepLen 0.25, k 10, edge 0, i 3, perSample 0.001 give start 2.497.
            const long long k = (long long) (rng() % 4000);
            // With a whole length, position k falls in step k % length, so `opens` uses the same
            // time plainClock will use there.
            const int s = (int) (k % (long long) length);
            const float opens = (float) ((double) (stepLen * times[s]) * 0.99);
            const double edge = where < 0.6 ? 0.0 : where < 0.8 ? (double) opens : (double) opens + 0.001;
            const int i = (int) (rng() % (unsigned) n);
            start = (double) k * (double) stepLen + edge - (double) i * perSample;
            // -1, 0 or 1: the start moves one ulp down, stays, or moves one ulp up.
            const int side = (int) (rng() % 3) - 1;
            if (side != 0)
                start = std::nextafter (start, side * 1.0e300);
        }

        compare (stepLen, length, times, start, perSample, n, fired, "random");
        if (HasFatalFailure())
            return;
        ++pieces;
    }

    // Counts the pieces that ran to their end without a fatal failure.
    EXPECT_EQ (pieces, 20000);
}

TEST (StepWindowScan, FarOutStandingAndBackwardTimelinesTooAreExact)
{
    // Times rise from 0 in steps of 1/15, so every step's window opens at a different phase.
    float times[16];
    for (int s = 0; s < 16; ++s)
        times[s] = (float) s / 15.0f;

    struct Case
    {
        const char* name;
        double start, perSample;
        int n;
    };

    const Case cases[] = {
        { "just below the far limit", 0x1p20 - 0.01, 120.0 / 60.0 / 48000.0, 512 },
        { "across the far limit", 0x1p20 - 0.005, 120.0 / 60.0 / 48000.0, 512 },
        { "far out", 1.0e7 + 0.3, 120.0 / 60.0 / 48000.0, 512 },
        { "very far out", 3.0e14, 1.0, 64 },
        { "standing", 3.25, 0.0, 300 },
        { "standing on an edge", 0.25, 0.0, 300 },
        { "backwards", 10.0, -1.0e-4, 4000 },
        { "backwards across 0", 0.05, -1.0e-4, 1000 },
        { "a step every sample", 0.0, 0.25, 512 },
        { "many steps per sample", 0.1, 3.7, 512 },
        { "from 0", 0.0, 1.0e-5, 512 },
        { "from -0", -0.0, 1.0e-5, 512 },
    };

    // Each case runs at three step lengths and from both fired states, with the length fixed at
    // 13.
    for (const auto& c : cases)
        for (const float stepLen : { 0.25f, 4.0f / 48, 2.0f })
            for (const bool fired : { false, true })
                compare (stepLen, 13.0, times, c.start, c.perSample, c.n, fired, c.name);
}
