/*
 * Fills the eight wave rows once, during static initialisation, and exposes them through
 * Wavetable::rows. Every shaped wave is derived sample by sample from the sine entry at i or at
 * 2i. The guard column is written after the loop, once all rows are complete.
 */
#include "engine/dsp/Wavetable.h"

#include <array>
#include <cmath>
#include <cstdlib>

namespace
{
    // S(i) = trunc (32767 * sin (2 pi (i + 0.5) / 1024)): S(0) = 100, peak 32766.
    int16_t sineEntry (int i)
    {
        const double pi = 3.14159265358979323846;
        return (int16_t) std::trunc (32767.0 * std::sin (2.0 * pi * (i + 0.5) / 1024.0));
    }

    struct Table
    {
        Wavetable::Rows data;
        int16_t* operator[] (size_t w) noexcept { return data[w]; }
    };

    Table buildTable()
    {
        Table t {};
        constexpr int n = Wavetable::waveLength;

        for (int i = 0; i < n; ++i)
        {
            const int s = sineEntry (i);
            // Entry 2i runs through a full sine cycle over the first 512 samples; the second half
            // is 0.
            const int twice = i < 512 ? sineEntry (2 * i) : 0;

            t[0][(size_t) i] = (int16_t) s;
            t[1][(size_t) i] = (int16_t) (s > 0 ? s : 0);
            t[2][(size_t) i] = (int16_t) std::abs (s);
            // Keeps the rectified sine only in the first quarter of each half (entries 0 to 255
            // and 512 to 767) and gives zero elsewhere.
            t[3][(size_t) i] = (int16_t) ((i % 512) < 256 ? std::abs (s) : 0);
            t[4][(size_t) i] = (int16_t) twice;
            t[5][(size_t) i] = (int16_t) std::abs (twice);
            t[6][(size_t) i] = (int16_t) (i < 512 ? -32768 : 32767);
            // Entry 0 gives -18397, 511 gives -1, 512 gives 0, 513 gives 1 and 1023 gives 18361.
            t[7][(size_t) i] = (int16_t) (i < 512 ? 36 * (i - 512) + 35 : (i == 512 ? 0 : 36 * (i - 512) - 35));
        }

        // Each of rows 0 to 6 repeats its entry 1023 in the guard; the saw row's guard is set to
        // 0.
        for (int w = 0; w < 7; ++w)
            t[(size_t) w][n] = t[(size_t) w][n - 1];
        t[7][n] = 0;

        return t;
    }

    const Table table = buildTable();
}

const Wavetable::Rows& Wavetable::rows = table.data;
