// One drum voice alone: nanoseconds per rendered sample, in frequency-modulation mode and in
// mix mode, with 1 s releases so the voice sounds for two seconds per hit.

#include "bench/BenchSupport.h"
#include "engine/FMVoice.h"

#include <benchmark/benchmark.h>

namespace
{
    struct VoiceRig
    {
        explicit VoiceRig (bool mixMode)
        {
            // Level, Pan, Start, End, Ratio, Speed, Wave, Feedback, Release 1, Release 2, Algorithm
            const float settings[ParameterSet::numStepValues] { 0.8f, 0.5f, 220.0f, 55.0f, 0.3f, 0.5f, 0.3f, 0.5f, 1.0f, 1.0f,
                                                                mixMode ? 1.0f : 0.0f };

            for (int i = 0; i < ParameterSet::numStepValues; ++i)
            {
                values[i].store (settings[i]);
                voice.paramValues[i] = &values[i];
            }

            voice.prepare (48000.0);
            voice.triggerVoice (nullptr);
        }

        std::atomic<float> values[ParameterSet::numStepValues];
        FMVoice voice;
    };

    void voiceSample (benchmark::State& state)
    {
        const bool mixMode = state.range (0) != 0;
        VoiceRig rig (mixMode);
        constexpr int samplesPerIteration = 4096;
        float sink = 0.0f;

        const double start = tavro::BenchSupport::threadCpuNanoseconds();

        for (auto _ : state)
        {
            for (int i = 0; i < samplesPerIteration; ++i)
            {
                if (rig.voice.idle)
                    rig.voice.triggerVoice (nullptr);

                rig.voice.process();
                sink += rig.voice.outL;
            }

            benchmark::DoNotOptimize (sink);
        }

        const double samples = (double) state.iterations() * samplesPerIteration;
        state.counters["ns_per_sample"] = (tavro::BenchSupport::threadCpuNanoseconds() - start) / samples;
        state.SetItemsProcessed ((int64_t) samples);
        state.SetLabel (mixMode ? "mix" : "FM");
    }
}

BENCHMARK (voiceSample)->ArgName ("mix")->Arg (0)->Arg (1);
