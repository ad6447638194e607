#pragma once

#include <cmath>
#include <cstdint>

/** The operators' integer steps, shared by the one-voice operator and the lane kernel. */
namespace tavro::OperatorArithmetic
{
    /** Truncation toward zero, reduced to the 16 bits the phase keeps. Defined for every
        float: values beyond the int range (a runaway frequency) are first reduced modulo
        65536, which leaves the low 16 bits of their integer part unchanged; NaN gives 0. */
    inline uint16_t truncToPhase (float x) noexcept
    {
        if (x > -2147483648.0f && x < 2147483648.0f)
            return (uint16_t) (int32_t) x;

        const float reduced = std::fmod (x, 65536.0f);
        return std::isnan (reduced) ? uint16_t (0) : (uint16_t) (int32_t) reduced;
    }

    /** Floor division by 64 toward minus infinity (an arithmetic shift, as gcc and clang
        define it for negative values). */
    inline int floorDiv64 (int x) noexcept
    {
        static_assert ((-65 >> 6) == -2, "arithmetic right shift expected");
        return x >> 6;
    }
}
