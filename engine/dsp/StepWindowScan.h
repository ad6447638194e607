#pragma once

#include "engine/dsp/StepArithmetic.h"

#include <cmath>

namespace tavro
{
    /** A track's steps as its clock reads them for one piece of a block: the step length
        (quarter notes, single precision), the track length and each step's fire window. */
    struct StepGrid
    {
        static constexpr int numSteps = 16;

        float stepLen = 0.25f;
        double length = 16.0;
        float opens[numSteps] {};    // float (double (stepLen * Time) * 0.99)
        double closes[numSteps] {};  // (double) opens + 0.001

        /** Sets the window of step s from its Time value (0 to 1). */
        void setTime (int s, float time) noexcept
        {
            opens[s] = (float) ((double) (stepLen * time) * 0.99);
            closes[s] = (double) opens[s] + 0.001;
        }

        struct Sample
        {
            bool clocked;   // the position holds a step: 0 or more, and not too far out
            int step;
            bool inWindow;  // threshold <= phase <= threshold + 0.001
        };

        /** The clock's arithmetic at one position, exactly as it runs sample by sample. */
        Sample at (double ppq) const noexcept
        {
            const double stepPosition = ppq / (double) stepLen;
            if (! (ppq >= 0.0) || ! std::isfinite (stepPosition))
                return { false, 0, false };

            const int step = (int) stepFmod (stepPosition, length);
            const double phase = stepFmod (ppq, (double) stepLen, stepPosition);
            return { true, step, opens[step] <= phase && phase <= closes[step] };
        }
    };

    /** Walks one piece of the quarter-note timeline for one track and finds the samples that
        enter a fire window, without the clock's arithmetic on every sample.

        On a rising timeline below 2^20 quarter notes, the arithmetic is run exactly only on
        samples within 2^-20 quarter notes of a step boundary or of a window's edges; every
        other sample provably lies outside all windows: there the quotient's floor is the true
        step, the remainder is the exact distance into it, and that distance is at least
        2^-20 away from the window. Any other timeline is walked sample by sample. */
    class StepWindowScan
    {
    public:
        /** `ppq` holds `numSamples` positions; `rising` promises they never decrease. */
        StepWindowScan (const StepGrid& grid, const double* ppq, int numSamples, bool rising) noexcept;

        /** Samples from this one on hold a step, where the timeline rises (see isClocked). */
        int firstClocked() const noexcept { return clockedFrom; }

        /** Every sample from firstClocked() on is clocked, and none before it. */
        bool clockedIsContiguous() const noexcept { return fast; }

        bool isClocked (int i) const noexcept { return fast ? i >= clockedFrom : grid.at (ppq[i]).clocked; }

        /** The step at the last clocked sample, or -1 without one. */
        int lastStep() const noexcept;

        /** Calls onEntry (sample, step) for every clocked sample in a window whose previous
            clocked sample was outside one (`fired` says whether the piece starts inside one);
            returns whether the piece ends inside a window. */
        template <typename OnEntry>
        bool findEntries (bool fired, OnEntry&& onEntry) const
        {
            auto visit = [&] (int i)
            {
                const auto s = grid.at (ppq[i]);
                if (! s.clocked)
                    return;

                if (! s.inWindow)
                    fired = false;
                else if (! fired)
                {
                    fired = true;
                    onEntry (i, s.step);
                }
            };

            if (! fast)
            {
                for (int i = 0; i < numSamples; ++i)
                    visit (i);
                return fired;
            }

            int cursor = clockedFrom;
            forEachZone ([&] (double low, double high)
            {
                // Zones wholly before the cursor or after the piece need no search: most of
                // them, in a short piece.
                if (cursor == numSamples || high < ppq[cursor])
                    return;

                if (low > ppq[numSamples - 1])
                {
                    fired = false;
                    cursor = numSamples;
                    return;
                }

                const int from = lowerBound (cursor, low);
                const int to = upperBound (from, high);

                if (from > cursor)
                    fired = false;  // samples outside every zone are outside every window

                for (int i = std::max (from, cursor); i < to; ++i)
                    visit (i);

                cursor = std::max (cursor, to);
            });

            if (cursor < numSamples)
                fired = false;

            return fired;
        }

    private:
        static constexpr double margin = 0x1p-20;
        static constexpr double fastLimit = 0x1p20;

        /** Calls zone (low, high) for the step boundaries and windows that meet the piece, in
            order of their low ends. */
        template <typename Zone>
        void forEachZone (Zone&& zone) const
        {
            const double y = grid.stepLen;
            const auto length = (long long) grid.length;

            for (long long k = firstZoneStep; k <= lastZoneStep; ++k)
            {
                const double boundary = (double) k * y;
                const int s = (int) (k % length);
                zone (boundary - margin, boundary + margin);
                zone (boundary + grid.opens[s] - margin, boundary + grid.closes[s] + margin);
            }
        }

        /** First sample from `from` on whose position is at least x. */
        int lowerBound (int from, double x) const noexcept;

        /** First sample from `from` on whose position is above x. */
        int upperBound (int from, double x) const noexcept;

        const StepGrid& grid;
        const double* ppq;
        int numSamples;
        bool fast = false;
        int clockedFrom = 0;
        long long firstZoneStep = 0, lastZoneStep = -1;
    };
}
