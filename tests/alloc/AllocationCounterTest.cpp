// The allocation counter itself: it must see every way the audio path could allocate, or
// the audio thread tests beside it prove nothing.

#include "AllocationCounter.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace AllocationCounter = tavro::AllocationCounter;

namespace
{
    // Keeps the allocations from being optimised away.
    void* volatile sink = nullptr;

    struct alignas (64) OverAligned
    {
        char bytes[64];
    };
}

TEST (AllocationCounter, SeesNewAlignedNewMallocAndJuceContainers)
{
    AllocationCounter::Counts counts;
    {
        AllocationCounter::Scope scope;

        auto* i = new int (3);
        sink = i;
        delete i;

        auto* big = new OverAligned();
        sink = big;
        delete big;

        void* m = std::malloc (16);
        sink = m;
        std::free (m);

        juce::Array<int> array;
        array.add (1);
        sink = array.getRawDataPointer();

        counts = scope.counts();
    }

    EXPECT_GE (counts.viaNew, 2);
    EXPECT_GE (counts.viaMalloc, 2);
}
