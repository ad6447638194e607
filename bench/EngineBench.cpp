// The whole engine: processBlock of 512 samples at 48 kHz with all six lanes firing every
// sixteenth (mask 65535, speed 7) and 1 s releases, so all six voices sound all the time,
// on a playing transport. Reports nanoseconds per sample and the real-time factor (seconds
// of audio per second of CPU).

#include "bench/BenchSupport.h"
#include "support/OfflinePlayHead.h"

#include <benchmark/benchmark.h>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    void engineBlock (benchmark::State& state)
    {
        const bool mixMode = state.range (0) != 0;

        VEXDrumAudioProcessor processor;
        tavro::ProcessorDefaults::resetAll (processor);

        for (int lane = 1; lane <= VEXDrumAudioProcessor::numLanes; ++lane)
        {
            processor.patternStore.mask (0, lane - 1).setValue (1.0f);  // pattern 0, all 16 steps
            tavro::setPlain (processor, tavro::ParameterIds::voice (lane, " RELEASE1"), 1.0f);
            tavro::setPlain (processor, tavro::ParameterIds::voice (lane, " RELEASE2"), 1.0f);
            tavro::setPlain (processor, tavro::ParameterIds::voice (lane, " FEEDBACK"), 0.4f);
            tavro::setPlain (processor, tavro::ParameterIds::voice (lane, " SPEED"), 0.5f);
            tavro::setPlain (processor, tavro::ParameterIds::voice (lane, " ALGO"), mixMode ? 1.0f : 0.0f);
        }

        tavro::OfflinePlayHead playHead (120.0, sampleRate, true);
        processor.setNonRealtime (false);
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
        processor.setPlayHead (&playHead);

        juce::AudioBuffer<float> buffer (processor.getTotalNumOutputChannels(), blockSize);
        juce::MidiBuffer midi;

        auto runBlock = [&]
        {
            processor.processBlock (buffer, midi);
            playHead.advance (blockSize);
        };

        // Half a second in, every lane has fired and every voice is sounding.
        for (int i = 0; i < 50; ++i)
            runBlock();

        const double start = tavro::BenchSupport::threadCpuNanoseconds();

        for (auto _ : state)
        {
            runBlock();
            benchmark::DoNotOptimize (buffer.getReadPointer (0)[blockSize - 1]);
        }

        const double cpuNs = tavro::BenchSupport::threadCpuNanoseconds() - start;
        const double samples = (double) state.iterations() * blockSize;

        int sounding = 0;
        for (const auto& voice : processor.voices)
            sounding += voice.idle ? 0 : 1;

        processor.setPlayHead (nullptr);

        state.counters["ns_per_sample"] = cpuNs / samples;
        state.counters["realtime_factor"] = (samples / sampleRate) / (cpuNs * 1.0e-9);
        state.counters["voices_sounding"] = sounding;
        state.SetItemsProcessed ((int64_t) samples);
        state.SetLabel (mixMode ? "mix" : "FM");
    }
}

BENCHMARK (engineBlock)->ArgName ("mix")->Arg (0)->Arg (1);
