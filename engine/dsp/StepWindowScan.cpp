#include "engine/dsp/StepWindowScan.h"

#include <algorithm>

namespace tavro
{
    StepWindowScan::StepWindowScan (const StepGrid& g, const double* positions, int count, bool rising) noexcept
        : grid (g), ppq (positions), numSamples (count)
    {
        const double length = grid.length;
        const bool wholeLength = length >= 1.0 && length <= (double) StepGrid::numSteps && length == std::floor (length);

        if (! rising || ! wholeLength || numSamples <= 0 || ! (ppq[numSamples - 1] < fastLimit))
            return;

        // Positions below 0 stand the clock still; the rest hold a step.
        clockedFrom = ppq[0] >= 0.0 ? 0 : lowerBound (0, 0.0);
        if (clockedFrom == numSamples)
        {
            fast = true;
            return;
        }

        // Zones of every step whose boundary or window may meet the clocked positions; the
        // steps are counted from the floors of the quotients, one more each side.
        const double y = grid.stepLen;
        firstZoneStep = std::max (0LL, (long long) std::floor (ppq[clockedFrom] / y) - 1);
        lastZoneStep = (long long) std::floor (ppq[numSamples - 1] / y) + 1;

        // More steps than samples: the plain walk is cheaper.
        fast = lastZoneStep - firstZoneStep <= (long long) numSamples;
        if (! fast)
            clockedFrom = 0;
    }

    int StepWindowScan::lastStep() const noexcept
    {
        for (int i = numSamples; --i >= 0;)
        {
            if (fast && i < clockedFrom)
                break;

            const auto s = grid.at (ppq[i]);
            if (s.clocked)
                return s.step;
        }

        return -1;
    }

    int StepWindowScan::lowerBound (int from, double x) const noexcept
    {
        return (int) (std::lower_bound (ppq + from, ppq + numSamples, x) - ppq);
    }

    int StepWindowScan::upperBound (int from, double x) const noexcept
    {
        return (int) (std::upper_bound (ppq + from, ppq + numSamples, x) - ppq);
    }
}
