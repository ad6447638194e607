#pragma once

#include <cstdint>

/** The instruction set the lane kernel runs in. The kernel is compiled for several (on x86-64:
    a portable scalar form, SSE4, AVX2 and AVX-512; elsewhere the platform's baseline) and the
    widest one this CPU runs is chosen at run time. Targets are Highway's target bits. */
namespace tavro::SimdTarget
{
    /** Every target compiled into this build that this CPU runs. */
    int64_t available() noexcept;

    /** The target the kernel uses now: the best available one within the restriction. */
    int64_t chosen() noexcept;

    /** Limits the choice to `targets` (tests and benchmarks); 0 lifts the limit. A limit that
        leaves nothing available falls back to the most portable target. Not while audio
        renders. */
    void restrictTo (int64_t targets) noexcept;

    /** Whether `target` has vector registers; the portable forms (SCALAR, EMU128) emulate
        them one value at a time, slower than the voices rendered one by one. */
    bool hasVectors (int64_t target) noexcept;

    /** "AVX3", "AVX2", "SSE4", "SCALAR" (portable), ... */
    const char* name (int64_t target) noexcept;
}
