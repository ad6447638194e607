// The counting step index against the plain formula, trunc (fmod (x, length)), on the
// positions a step clock sees: runs at many tempos and rates with length changes, jumps,
// negative and huge positions and fractional lengths.

#include "engine/StepArithmetic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace
{
    int plainStep (double x, double length) { return (int) std::fmod (x, length); }
}

TEST (StepTrackerTest, CountingMatchesThePlainFormulaOnRandomisedRuns)
{
    std::mt19937_64 random (20240601);
    std::uniform_real_distribution<double> unit (0.0, 1.0);
    const float stepLengths[] = { 4.0f / 2, 4.0f / 3, 4.0f / 4, 4.0f / 6, 4.0f / 8, 4.0f / 12, 4.0f / 16, 4.0f / 24, 4.0f / 32, 4.0f / 48 };

    StepTracker tracker;
    long checked = 0;

    for (int run = 0; run < 400; ++run)
    {
        const double start = run % 10 == 0 ? 1.0e9 * unit (random) : (run % 7 == 0 ? -unit (random) : 1000.0 * unit (random));
        const double quartersPerSample = (30.0 + 300.0 * unit (random)) / 60.0 / (22050.0 + 170000.0 * unit (random));
        const float stepLen = stepLengths[random() % 10];
        double length = (double) (1 + random() % 16);
        if (run % 13 == 0)
            length += 0.5;  // not a whole length: the plain formula

        for (int i = 0; i < 20000; ++i)
        {
            if (i % 5000 == 4999)
                length = (double) (1 + random() % 16);

            const double ppq = start + (double) i * quartersPerSample;
            const double x = ppq / (double) stepLen;
            if (x < 0.0)
                continue;  // the clock stands still below position 0

            ASSERT_EQ (plainStep (x, length), tracker.stepAt (x, length)) << "x " << x << ", length " << length;
            ++checked;
        }
    }

    EXPECT_GT (checked, 7000000);
}

TEST (StepTrackerTest, EdgesOfTheCountingRange)
{
    StepTracker tracker;
    const double cases[][2] = { { 0.0, 1.0 }, { 15.999999999, 16.0 }, { 16.0, 16.0 }, { 17.0, 16.0 }, { 536870911.9, 16.0 },
                                { 536870912.0, 16.0 }, { 1.0e15, 7.0 }, { 3.5, 2.5 }, { 99.0, 16.0 }, { 98.0, 16.0 }, { 100.0, 16.0 } };

    for (const auto& c : cases)
        EXPECT_EQ (plainStep (c[0], c[1]), tracker.stepAt (c[0], c[1])) << "x " << c[0] << ", length " << c[1];
}
