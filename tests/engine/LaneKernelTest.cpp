// The voice kernel's instruction sets: the run-time choice, and the build's promise that no
// product and sum are fused into one rounding (multiply-add), in any form the kernel's code
// takes on any instruction set this machine runs. With fusion the output would no longer be
// the voices' exact arithmetic.

#include "SimdTestTargets.h"

#include "engine/dsp/LaneKernel.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    // 1 + 2^-13 and 1 - 2^-13 multiply to 1 - 2^-26, which rounds to 1 in float; adding -1
    // gives 0, where a fused multiply-add keeps -2^-26. Likewise in double with 2^-28.
    const float floats[3] = { 1.0f + 0x1p-13f, 1.0f - 0x1p-13f, -1.0f };
    const double doubles[3] = { 1.0 + 0x1p-28, 1.0 - 0x1p-28, -1.0 };

    /** Keeps the compiler from folding the probe at compile time. */
    template <typename T>
    T opaque (T x)
    {
        volatile T v = x;
        return v;
    }
}

TEST (LaneKernel, ProductsAndSumsAreRoundedApartOnEveryInstructionSet)
{
    const auto targets = tavro::EngineTest::simdTargets();
    ASSERT_FALSE (targets.empty());

    for (const auto target : targets)
    {
        double out[8];
        tavro::probeMultiplyAdd (target, floats, doubles, out);

        for (int k = 0; k < 8; ++k)
            EXPECT_EQ (out[k], 0.0) << tavro::SimdTarget::name (target) << ", form " << k;
    }

    // The rest of the build, compiled like the processor.
    EXPECT_EQ (opaque (floats[0]) * opaque (floats[1]) + opaque (floats[2]), 0.0f);
    EXPECT_EQ (opaque (doubles[0]) * opaque (doubles[1]) + opaque (doubles[2]), 0.0);
}

TEST (LaneKernel, TheWidestAvailableInstructionSetIsChosenUnlessRestricted)
{
    const auto targets = tavro::EngineTest::simdTargets();
    ASSERT_FALSE (targets.empty());

    tavro::SimdTarget::restrictTo (0);
    EXPECT_EQ (tavro::SimdTarget::chosen(), targets.front());

    for (const auto target : targets)
    {
        tavro::SimdTarget::restrictTo (target);
        EXPECT_EQ (tavro::SimdTarget::chosen(), target) << tavro::SimdTarget::name (target);
    }

    // A restriction to nothing this machine runs leaves the portable form.
    tavro::SimdTarget::restrictTo (int64_t (1) << 40);
    EXPECT_EQ (tavro::SimdTarget::chosen(), targets.back());
    tavro::SimdTarget::restrictTo (0);

#if defined(__x86_64__) || defined(_M_X64)
    // On x86-64 the portable form and SSE4 or better are always compiled in.
    EXPECT_GE (targets.size(), 2u);
#endif
}
