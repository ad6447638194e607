/*
 * Picks the instruction set for the lane kernel. available() tests, for each target bit compiled
 * in, whether this CPU has the features that target needs, and keeps the set. chosen() intersects
 * that set with the limit set by restrictTo and takes the lowest bit, the widest set. A limit that
 * matches nothing yields the static target.
 */
#include "engine/dsp/SimdTarget.h"

#include <hwy/targets.h>

#include <atomic>

namespace
{
    // 0 means no limit; otherwise this is a mask of allowed target bits.
    std::atomic<int64_t> restriction { 0 };

    /** Whether this CPU (and its operating system) runs code built for `target`: every
        feature in Highway's attribute string for it. */
    bool cpuRuns (int64_t target) noexcept
    {
#if HWY_ARCH_X86 && (defined(__GNUC__) || defined(__clang__))
        __builtin_cpu_init();
        const bool sse4 = __builtin_cpu_supports ("ssse3") && __builtin_cpu_supports ("sse4.1") && __builtin_cpu_supports ("sse4.2");
        const bool avx2 = sse4 && __builtin_cpu_supports ("avx") && __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("bmi")
                          && __builtin_cpu_supports ("bmi2") && __builtin_cpu_supports ("fma") && __builtin_cpu_supports ("f16c");
        const bool avx3 = avx2 && __builtin_cpu_supports ("avx512f") && __builtin_cpu_supports ("avx512vl")
                          && __builtin_cpu_supports ("avx512dq") && __builtin_cpu_supports ("avx512bw");

        // Each level requires the one below it, so a CPU counted for AVX3 is counted for AVX2 and
        // SSE4 too.
        switch (target)
        {
            case HWY_AVX3: return avx3;
            case HWY_AVX2: return avx2;
            case HWY_SSE4: return sse4;
            default: break;
        }
#endif
        // The baseline of this build runs wherever the build runs.
        return target == HWY_STATIC_TARGET || target == HWY_EMU128 || target == HWY_SCALAR;
    }
}

namespace tavro::SimdTarget
{
    int64_t available() noexcept
    {
        // Computed on the first call; later calls return the stored set.
        static const int64_t targets = []
        {
            int64_t found = 0;
            // rest & -rest isolates the lowest set bit and rest &= rest - 1 clears it: 0b0110
            // tests 0b0010, then 0b0100.
            for (int64_t rest = HWY_TARGETS; rest != 0; rest &= rest - 1)
            {
                const int64_t target = rest & -rest;
                if (cpuRuns (target))
                    found |= target;
            }
            return found;
        }();

        return targets;
    }

    int64_t chosen() noexcept
    {
        int64_t allowed = available();
        const int64_t limit = restriction.load (std::memory_order_relaxed);

        if (limit != 0)
        {
            if ((allowed & limit) == 0)
                return HWY_STATIC_TARGET;

            allowed &= limit;
        }

        // Lower bits are wider instruction sets.
        return allowed & -allowed;
    }

    void restrictTo (int64_t targets) noexcept
    {
        restriction.store (targets, std::memory_order_relaxed);
    }

    bool hasVectors (int64_t target) noexcept
    {
        return target != HWY_SCALAR && target != HWY_EMU128;
    }

    const char* name (int64_t target) noexcept
    {
        return hwy::TargetName (target);
    }
}
