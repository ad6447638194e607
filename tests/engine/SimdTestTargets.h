#pragma once

#include "engine/dsp/SimdTarget.h"

#include <cstdint>
#include <vector>

namespace tavro::EngineTest
{
    /** Every instruction set of the voice kernel that this machine runs, widest first: tests
        of the kernel run once per entry, with the choice restricted to it. */
    inline std::vector<int64_t> simdTargets()
    {
        std::vector<int64_t> targets;
        for (int64_t rest = tavro::SimdTarget::available(); rest != 0; rest &= rest - 1)
            targets.push_back (rest & -rest);
        return targets;
    }
}
