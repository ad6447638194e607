// Building one processor (97 host parameters, the 16-pattern store of hidden parameter
// objects, six voices and step clocks): wall time per construction and the heap it keeps.

#include "bench/BenchSupport.h"

#include <benchmark/benchmark.h>

namespace
{
    void processorConstruction (benchmark::State& state)
    {
        double keptBytes = 0.0;
        // -1 means no iteration has run yet, so the first construction's kept heap is recorded
        // once and reported apart as first_heap_MB.
        double firstKeptBytes = -1.0;

        for (auto _ : state)
        {
            // Heap readings and destruction run with timing paused, so the figure is construction
            // alone.
            state.PauseTiming();
            const double before = tavro::BenchSupport::heapBytesInUse();
            state.ResumeTiming();

            auto processor = std::make_unique<VEXDrumAudioProcessor>();

            state.PauseTiming();
            // Heap still in use while the processor lives. For example, 10 MiB before and 14 MiB
            // after gives 4 MiB.
            const double kept = tavro::BenchSupport::heapBytesInUse() - before;
            keptBytes += kept;
            if (firstKeptBytes < 0.0)
                firstKeptBytes = kept;
            processor.reset();
            state.ResumeTiming();
        }

        constexpr double megabyte = 1024.0 * 1024.0;
        // Mean kept heap per construction. For example, three iterations keeping 4 MiB each sum to
        // 12 MiB, giving 4.
        state.counters["heap_MB"] = keptBytes / (double) state.iterations() / megabyte;
        state.counters["first_heap_MB"] = firstKeptBytes / megabyte;
    }

    void processorDestruction (benchmark::State& state)
    {
        for (auto _ : state)
        {
            state.PauseTiming();
            // Construction is paused here, so only the reset below is timed.
            auto processor = std::make_unique<VEXDrumAudioProcessor>();
            state.ResumeTiming();

            processor.reset();
        }
    }
}

BENCHMARK (processorConstruction)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (processorDestruction)->Unit (benchmark::kMillisecond)->UseRealTime();
