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

    /** A set-up case on a prepared processor, clocked by a playing transport at 120 BPM, with
        the block it runs announced to prepareToPlay as the largest, as a host does. */
    struct RunningEngine
    {
        RunningEngine (const EngineCase& c, int block) : blockLength (block)
        {
            setUp (processor, c);
            processor.setNonRealtime (false);
            processor.setRateAndBufferSizeDetails (sampleRate, blockLength);
            processor.prepareToPlay (sampleRate, blockLength);
            processor.setPlayHead (&playHead);

            // Half a second in, every lane has fired and every voice is sounding.
            while (playHead.getSamplePosition() < (juce::int64) sampleRate / 2)
                runBlock();
        }

        ~RunningEngine() { processor.setPlayHead (nullptr); }

        void runBlock()
        {
            processor.processBlock (buffer, midi);
            playHead.advance (blockLength);
        }

        /** Runs a block per iteration; thread CPU nanoseconds spent, counters set. */
        double measure (benchmark::State& state)
        {
            const double start = tavro::BenchSupport::threadCpuNanoseconds();

            for (auto _ : state)
            {
                runBlock();
                benchmark::DoNotOptimize (buffer.getReadPointer (0)[blockLength - 1]);
            }

            const double cpuNs = tavro::BenchSupport::threadCpuNanoseconds() - start;
            const double samples = (double) state.iterations() * blockLength;

            state.counters["ns_per_sample"] = cpuNs / samples;
            state.counters["realtime_factor"] = (samples / sampleRate) / (cpuNs * 1.0e-9);
            state.SetItemsProcessed ((int64_t) samples);
            return cpuNs;
        }

        const int blockLength;
        VEXDrumAudioProcessor processor;
        tavro::OfflinePlayHead playHead { 120.0, sampleRate, true };
        juce::AudioBuffer<float> buffer { processor.getTotalNumOutputChannels(), blockLength };
        juce::MidiBuffer midi;
    };

    void engineBlock (benchmark::State& state, EngineCase c, int64_t target)
    {
        tavro::SimdTarget::restrictTo (target);

        {
            RunningEngine engine (c, blockSize);
            engine.measure (state);

            int sounding = 0;
            for (const auto& voice : engine.processor.voices)
                sounding += voice.idle ? 0 : 1;

            state.counters["voices_sounding"] = sounding;
        }

        tavro::SimdTarget::restrictTo (0);
    }

    void engineHostBlock (benchmark::State& state)
    {
        RunningEngine engine (cases[0], (int) state.range (0));
        const double cpuNs = engine.measure (state);
        state.counters["ns_per_call"] = cpuNs / (double) state.iterations();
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
