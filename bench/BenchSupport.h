#pragma once

#include "engine/PluginProcessor.h"
#include "support/HostParameters.h"
#include "support/ProcessorDefaults.h"

#include <malloc.h>
#include <time.h>

namespace tavro::BenchSupport
{
    /** CPU time of the calling thread, in nanoseconds. */
    inline double threadCpuNanoseconds() noexcept
    {
        timespec ts {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &ts);
        return (double) ts.tv_sec * 1.0e9 + (double) ts.tv_nsec;
    }

    /** Heap bytes in use (small chunks of every arena plus mmapped blocks). */
    inline double heapBytesInUse() noexcept
    {
        const auto info = mallinfo2();
        return (double) info.uordblks + (double) info.hblkhd;
    }
}
