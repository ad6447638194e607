// The saved state: saving and loading a full state (every host parameter and the whole
// pattern store), the structure check alone, selecting a factory program, and building a
// processor, which loads the default program. Time, blob size and the heap a step keeps.

#include "bench/BenchSupport.h"
#include "engine/StateBlobValidator.h"
#include "support/ActivePattern.h"

#include <benchmark/benchmark.h>

namespace
{
    constexpr double megabyte = 1024.0 * 1024.0;

    /** Every host parameter and store object away from its default, with a pattern active so
        a save also copies the live track values into the store. */
    void fillWithRandomValues (VEXDrumAudioProcessor& processor, int seed)
    {
        juce::Random random (seed);

        for (auto* parameter : processor.getParameters())
            parameter->setValueNotifyingHost (random.nextFloat());

        tavro::selectActivePattern (processor, 4);

        auto& store = processor.patternStore;

        for (auto* objects : { &store.stepParams, &store.timeParams, &store.skipParams, &store.maskParams, &store.speedLengthParams })
            for (auto& p : *objects)
                p->setValue (random.nextFloat());
    }

    juce::MemoryBlock savedState (VEXDrumAudioProcessor& processor)
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
    }

    void stateSave (benchmark::State& state)
    {
        VEXDrumAudioProcessor processor;
        fillWithRandomValues (processor, 1);
        juce::MemoryBlock block;

        for (auto _ : state)
        {
            processor.getStateInformation (block);
            benchmark::DoNotOptimize (block.getData());
        }

        state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) block.getSize());
        state.counters["blob_bytes"] = (double) block.getSize();
    }

    void stateLoad (benchmark::State& state)
    {
        // Two different states in turn, so every load changes every value, as a real one does.
        juce::MemoryBlock blobs[2];
        for (int i = 0; i < 2; ++i)
        {
            VEXDrumAudioProcessor source;
            fillWithRandomValues (source, 10 + i);
            blobs[i] = savedState (source);
        }

        VEXDrumAudioProcessor processor;
        int which = 0;
        double keptBytes = 0.0;

        for (auto _ : state)
        {
            const auto& blob = blobs[which];
            which ^= 1;

            const double before = tavro::BenchSupport::heapBytesInUse();
            processor.setStateInformation (blob.getData(), (int) blob.getSize());
            keptBytes = tavro::BenchSupport::heapBytesInUse() - before;
        }

        state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) blobs[0].getSize());
        state.counters["blob_bytes"] = (double) blobs[0].getSize();
        state.counters["heap_delta_MB"] = keptBytes / megabyte;
    }

    void stateStructureCheck (benchmark::State& state)
    {
        VEXDrumAudioProcessor processor;
        fillWithRandomValues (processor, 3);
        const auto blob = savedState (processor);

        for (auto _ : state)
            benchmark::DoNotOptimize (tavro::StateBlobValidator::isWellFormed (blob.getData(), blob.getSize()));

        state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) blob.getSize());
        state.counters["blob_bytes"] = (double) blob.getSize();
    }

    void programSelection (benchmark::State& state)
    {
        VEXDrumAudioProcessor processor;
        if (processor.getNumPrograms() < 6)
        {
            state.SkipWithError ("the build embeds no factory programs");
            return;
        }

        int which = 0;
        for (auto _ : state)
        {
            processor.setCurrentProgram (which == 0 ? 5 : 13);
            which ^= 1;
        }
    }
}

BENCHMARK (stateSave)->Unit (benchmark::kMillisecond);
BENCHMARK (stateLoad)->Unit (benchmark::kMillisecond);
BENCHMARK (stateStructureCheck)->Unit (benchmark::kMicrosecond);
BENCHMARK (programSelection)->Unit (benchmark::kMillisecond);
