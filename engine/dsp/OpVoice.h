#pragma once

#include <cstdint>

/** One wavetable operator with a 16-bit phase accumulator. The table is read at twice the
    phase rate times `ratio`, so an operator sounds at about 2 * ratio * frequency. */
struct OpVoice
{
    /** The operator whose output shifts this one's table index: none, itself (feedback,
        using its previous output) or the other operator (advanced first). */
    OpVoice* modulator = nullptr;
    uint16_t phase = 0;
    float frequency = 200.0f;
    float output = 0.0f;
    uint16_t wave = 0;
    uint16_t ratio = 1;
    uint32_t sampleRate = 44100;
    double modDepth = 0.5;

    /** Resets everything but the routing; the voice does this at prepare and at every hit. */
    void reset (uint32_t newSampleRate) noexcept;

    /** Advances one sample and stores the new `output` (-1 to just under 1). */
    void voiceTick() noexcept;
};
