#include "engine/OpVoice.h"

#include "engine/Wavetable.h"

#include <cmath>

namespace
{
    /** Truncation toward zero, reduced to the 16 bits the phase keeps. Defined for every
        float: values beyond the int range (a runaway frequency) are first reduced modulo
        65536, which leaves the low 16 bits of their integer part unchanged; NaN gives 0. */
    uint16_t truncToPhase (float x) noexcept
    {
        if (x > -2147483648.0f && x < 2147483648.0f)
            return (uint16_t) (int32_t) x;

        const float reduced = std::fmod (x, 65536.0f);
        return std::isnan (reduced) ? uint16_t (0) : (uint16_t) (int32_t) reduced;
    }

    /** Floor division by 64 toward minus infinity (an arithmetic shift, as gcc and clang
        define it for negative values). */
    int floorDiv64 (int x) noexcept
    {
        static_assert ((-65 >> 6) == -2, "arithmetic right shift expected");
        return x >> 6;
    }
}

void OpVoice::reset (uint32_t newSampleRate) noexcept
{
    phase = 0;
    frequency = 200.0f;
    output = 0.0f;
    wave = 0;
    ratio = 1;
    sampleRate = newSampleRate;
    modDepth = 0.5;
}

void OpVoice::voiceTick() noexcept
{
    // 65535, not 65536: part of the instrument's tuning.
    const float increment = frequency * 65535.0f / (float) sampleRate;
    phase = truncToPhase ((float) phase + increment);

    uint32_t index = (2u * phase * ratio) & 0xffffu;

    if (modulator == this)
    {
        index += (uint32_t) (int32_t) (float) ((double) (output * 32767.0f) * modDepth * 2.0);
    }
    else if (modulator != nullptr)
    {
        modulator->voiceTick();
        index += (uint32_t) (int32_t) (float) ((double) (modulator->output * 32767.0f) * modDepth * 4.0);
    }

    index &= 0xffffu;

    const int16_t* table = Wavetable::row (wave);
    const int position = (int) (index >> 6);
    const int fraction = (int) (index & 63u);
    const int s0 = table[position];
    const int s1 = table[position + 1];
    const int sample = s0 + floorDiv64 (fraction * (s1 - s0));

    output = (float) sample / 32768.0f;
}
