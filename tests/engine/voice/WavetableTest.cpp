/*
 * Checks the eight wave rows of the table against formulas built on a 16-bit sine sampled half a
 * step off each index, then the extra guard entry at index 1024 of each row. The sine rows cover
 * the full, clipped, folded and doubled shapes; the last two are a square and a saw made of steps
 * of 36. Single entries and extremes are checked as numbers so a shifted or rescaled formula still
 * shows.
 */
#include "engine/dsp/Wavetable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
    constexpr double pi = 3.14159265358979323846;

    // The half-step offset keeps every entry off exact zero and the peak: entry 0 is 32767 * sin
    // (pi / 1024), truncated to 100, and the extremes are 32766.
    int sine (int i) { return (int) std::trunc (32767.0 * std::sin (2.0 * pi * (i + 0.5) / 1024.0)); }

    int expectedEntry (int wave, int i)
    {
        switch (wave)
        {
            case 0: return sine (i);
            case 1: return std::max (sine (i), 0);
            case 2: return std::abs (sine (i));
            case 3: return (i % 512) < 256 ? std::abs (sine (i)) : 0;
            // sine (2 i) runs two periods of the sine over the first half of the row and leaves
            // the second half at zero.
            case 4: return i < 512 ? sine (2 * i) : 0;
            case 5: return i < 512 ? std::abs (sine (2 * i)) : 0;
            case 6: return i < 512 ? -32768 : 32767;
            // The offsets of 35 leave -1 and 1 on either side of the single 0 at index 512: entry
            // 0 is 36 * -512 + 35 = -18397 and entry 1023 is 36 * 511 - 35 = 18361.
            default: return i < 512 ? 36 * (i - 512) + 35 : (i == 512 ? 0 : 36 * (i - 512) - 35);
        }
    }
}

TEST (Wavetable, EightRowsOfOnePeriodEach)
{
    for (int w = 0; w < Wavetable::numWaves; ++w)
    {
        const int16_t* row = Wavetable::row (w);
        for (int i = 0; i < Wavetable::waveLength; ++i)
            ASSERT_EQ (row[i], expectedEntry (w, i)) << "wave " << w << " entry " << i;
    }

    const int16_t* sineRow = Wavetable::row (0);
    EXPECT_EQ (sineRow[0], 100);
    EXPECT_EQ (*std::max_element (sineRow, sineRow + 1024), 32766);
    EXPECT_EQ (*std::min_element (sineRow, sineRow + 1024), -32766);

    const int16_t* saw = Wavetable::row (7);
    EXPECT_EQ (saw[0], -18397);
    EXPECT_EQ (saw[511], -1);
    EXPECT_EQ (saw[512], 0);
    EXPECT_EQ (saw[513], 1);
    EXPECT_EQ (saw[1023], 18361);
}

TEST (Wavetable, GuardRepeatsTheLastEntryExceptForTheSaw)
{
    // The saw's guard is 0 rather than its last entry of 18361, so only the first seven rows are
    // also checked for a repeated last entry; the sine's -100 is sine (1023).
    const int guards[] = { -100, 0, 100, 0, 0, 0, 32767, 0 };

    for (int w = 0; w < Wavetable::numWaves; ++w)
    {
        const int16_t* row = Wavetable::row (w);
        EXPECT_EQ (row[1024], guards[w]) << "wave " << w;
        if (w < 7)
        {
            EXPECT_EQ (row[1024], row[1023]) << "wave " << w;
        }
    }
}
