/*
 * Renders one operator alone. Each tick advances the 16-bit phase by the frequency's share of the
 * sample rate and derives a table index from phase and ratio. It then shifts that index by the
 * operator's own previous output or by a modulator it ticks first, and interpolates between two
 * neighbouring 16-bit table entries.
 */
#include "engine/dsp/OpVoice.h"

#include "engine/dsp/OperatorArithmetic.h"
#include "engine/dsp/Wavetable.h"

using tavro::OperatorArithmetic::floorDiv64;
using tavro::OperatorArithmetic::truncToPhase;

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
        // Ticking the modulator here means its new output, not last sample's, shifts this index.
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
