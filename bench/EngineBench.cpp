// The whole engine: processBlock of 512 samples at 48 kHz on a playing transport at 120 BPM,
// once per instruction set of the voice kernel this machine runs ("engineBlock/<case>/<set>").
// Cases: all six lanes firing every sixteenth (mask 65535, speed 7) with 1 s releases, so all
// six voices sound all the time, in frequency-modulation mode ("FM") and mix mode ("mix");
// and a sparse pattern, one hit per lane every four quarter notes with 1 s releases, half
// the lanes in each mode ("sparse"): long decays, where the envelope curve's cost shows.
// Reports nanoseconds per sample and the real-time factor (seconds of audio per second of
// CPU, thread time).
//
// "engineHostBlock/<samples>": the same engine with all six lanes firing (the "FM" case) in the
// instruction set this machine would take, at host blocks of 32 to 8192 samples, each announced
// to prepareToPlay as the largest block, as a host does. Also reports the cost of one call.
// Run with --benchmark_enable_random_interleaving=true to spread a loaded machine's noise over
// all sizes alike.

#include "bench/BenchSupport.h"
#include "engine/dsp/SimdTarget.h"
#include "support/OfflinePlayHead.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    struct EngineCase
    {
        const char* name;
        float mask;       // pattern 0's mask of every lane, normalised
        int mixLanes;     // lanes 1 to mixLanes in mix mode, the rest in FM
    };

    const EngineCase cases[] = {
        { "FM", 1.0f, 0 },
        { "mix", 1.0f, 6 },
        { "sparse", 1.0f / 65535.0f, 3 },
    };

    /** The case's voices and pattern 0 on a fresh default processor. */
    void setUp (VEXDrumAudioProcessor& processor, const EngineCase& c)
    {
        tavro::ProcessorDefaults::resetAll (processor);

        for (int lane = 1; lane <= VEXDrumAudioProcessor::numLanes; ++lane)
        {
            processor.patternStore.mask (0, lane - 1).setValue (c.mask);
            tavro::setPlain (processor, tavro::ParameterIds::voice (lane, " RELEASE1"), 1.0f);
            tavro::setPlain (processor, tavro::ParameterIds::voice (lane, " RELEASE2"), 1.0f);
            tavro::setPlain (processor, tavro::ParameterIds::voice (lane, " FEEDBACK"), 0.4f);
            tavro::setPlain (processor, tavro::ParameterIds::voice (lane, " SPEED"), 0.5f);
            tavro::setPlain (processor, tavro::ParameterIds::voice (lane, " ALGO"), lane <= c.mixLanes ? 1.0f : 0.0f);
        }
    }

    void engineBlock (benchmark::State& state, EngineCase c, int64_t target)
    {
        tavro::SimdTarget::restrictTo (target);

        VEXDrumAudioProcessor processor;
        setUp (processor, c);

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
        tavro::SimdTarget::restrictTo (0);

        state.counters["ns_per_sample"] = cpuNs / samples;
        state.counters["realtime_factor"] = (samples / sampleRate) / (cpuNs * 1.0e-9);
        state.counters["voices_sounding"] = sounding;
        state.SetItemsProcessed ((int64_t) samples);
    }

    void engineHostBlock (benchmark::State& state)
    {
        const int hostBlock = (int) state.range (0);

        VEXDrumAudioProcessor processor;
        setUp (processor, cases[0]);

        tavro::OfflinePlayHead playHead (120.0, sampleRate, true);
        processor.setNonRealtime (false);
        processor.setRateAndBufferSizeDetails (sampleRate, hostBlock);
        processor.prepareToPlay (sampleRate, hostBlock);
        processor.setPlayHead (&playHead);

        juce::AudioBuffer<float> buffer (processor.getTotalNumOutputChannels(), hostBlock);
        juce::MidiBuffer midi;

        auto runBlock = [&]
        {
            processor.processBlock (buffer, midi);
            playHead.advance (hostBlock);
        };

        // Half a second in, every lane has fired and every voice is sounding.
        while (playHead.getSamplePosition() < (juce::int64) sampleRate / 2)
            runBlock();

        const double start = tavro::BenchSupport::threadCpuNanoseconds();

        for (auto _ : state)
        {
            runBlock();
            benchmark::DoNotOptimize (buffer.getReadPointer (0)[hostBlock - 1]);
        }

        const double cpuNs = tavro::BenchSupport::threadCpuNanoseconds() - start;
        const double samples = (double) state.iterations() * hostBlock;

        processor.setPlayHead (nullptr);

        state.counters["ns_per_call"] = cpuNs / (double) state.iterations();
        state.counters["ns_per_sample"] = cpuNs / samples;
        state.counters["realtime_factor"] = (samples / sampleRate) / (cpuNs * 1.0e-9);
        state.SetItemsProcessed ((int64_t) samples);
    }

    BENCHMARK (engineHostBlock)->RangeMultiplier (2)->Range (32, 8192);

    /** One benchmark per case and instruction set, widest set first. */
    const bool registered = []
    {
        for (const auto& c : cases)
            for (int64_t rest = tavro::SimdTarget::available(); rest != 0; rest &= rest - 1)
            {
                const int64_t target = rest & -rest;
                const auto name = std::string ("engineBlock/") + c.name + "/" + tavro::SimdTarget::name (target);
                benchmark::RegisterBenchmark (name.c_str(), engineBlock, c, target);
            }

        return true;
    }();
}
