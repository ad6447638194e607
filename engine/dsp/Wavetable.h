#pragma once

#include <cstdint>

/** Eight single-cycle waves of 1024 signed 16-bit samples plus one guard entry each, read by
    the operators with 6-bit linear interpolation. Built once at start-up.

    0 sine, 1 half-wave rectified sine, 2 full-wave rectified sine, 3 alternating
    half-rectified sine, 4 double-speed sine then silence, 5 its rectified form, 6 square,
    7 saw. The guard repeats entry 1023 (0 for the saw), so the last 1/1024 of a period does
    not interpolate back to the start. */
namespace Wavetable
{
    inline constexpr int numWaves = 8;
    inline constexpr int waveLength = 1024;
    inline constexpr int rowLength = waveLength + 1;

    using Rows = int16_t[numWaves][rowLength];

    /** The eight rows, built before any processor exists. */
    extern const Rows& rows;

    /** Row `wave` (0 to 7), rowLength entries. */
    inline const int16_t* row (int wave) noexcept { return rows[wave]; }
}
