#pragma once

#include "engine/PluginProcessor.h"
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

    /** Every host parameter and pattern-store object to its default, so a benchmark does not
        depend on the program a processor starts with. */
    inline void resetToDefaults (VEXDrumAudioProcessor& processor) { tavro::ProcessorDefaults::resetAll (processor); }

    inline void setPlain (VEXDrumAudioProcessor& processor, const juce::String& id, float value)
    {
        auto* parameter = processor.apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }
}
