#include "engine/dsp/OpVoice.h"
#include "engine/dsp/Wavetable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    OpVoice makeOperator (float frequency, uint16_t phase = 0, uint16_t wave = 0, uint16_t ratio = 1)
    {
        OpVoice op;
        op.reset (48000);
        op.frequency = frequency;
        op.phase = phase;
        op.wave = wave;
        op.ratio = ratio;
        return op;
    }

    /** The table read at a 16-bit index: 6-bit linear interpolation, rounded down. */
    float lookup (int wave, uint32_t index)
    {
        const int16_t* row = Wavetable::row (wave);
        const int p = (int) (index >> 6), f = (int) (index & 63u);
        return (float) (row[p] + (int) std::floor (f * (row[p + 1] - row[p]) / 64.0)) / 32768.0f;
    }
}

TEST (OpVoice, PhaseAdvancesByWholeUnitsOf65535PerSecondOfFrequency)
{
    // 1000 Hz at 48 kHz: 1365.3125 units a sample, of which the fraction is dropped each time.
    auto op = makeOperator (1000.0f);
    op.voiceTick();
    EXPECT_EQ (op.phase, 1365);
    for (int i = 1; i < 100; ++i)
        op.voiceTick();
    EXPECT_EQ (op.phase, (100 * 1365) % 65536);

    // 65535, not 65536, units per period: half the sample rate advances 32767 (32767.498
    // in float), where 65536 would give exactly 32768.
    auto halfRate = makeOperator (24000.0f);
    halfRate.voiceTick();
    EXPECT_EQ (halfRate.phase, 32767);

    // A negative frequency runs the phase backwards, modulo 65536.
    auto backwards = makeOperator (-1000.0f);
    backwards.voiceTick();
    EXPECT_EQ (backwards.phase, 65536 - 1365);
}

TEST (OpVoice, ReadsTheTableAtTwiceThePhaseTimesTheRatioRoundingTheInterpolationDown)
{
    struct Case
    {
        uint16_t phase, wave, ratio;
        uint32_t index;
    };

    const Case cases[] = {
        { 19219, 0, 1, 38438 },         // falling part of the sine: floor differs from truncation
        { 19219, 0, 3, 115314 % 65536 },
        { 32752, 7, 1, 65504 },         // last saw entry towards its guard of 0
        { 32760, 6, 1, 65520 },         // square's guard keeps the top
        { 100, 2, 9, 1800 },
    };

    for (const auto& c : cases)
    {
        auto op = makeOperator (0.0f, c.phase, c.wave, c.ratio);
        op.voiceTick();
        EXPECT_EQ (op.output, lookup (c.wave, c.index)) << "phase " << c.phase << " wave " << c.wave << " ratio " << c.ratio;
    }

    auto saw = makeOperator (0.0f, 32752, 7);
    saw.voiceTick();
    EXPECT_EQ (saw.output, 9180.0f / 32768.0f);
}

TEST (OpVoice, SelfFeedbackShiftsTheIndexByItsPreviousOutputWrappingBelowZero)
{
    for (float previous : { 0.25f, -0.25f })
    {
        auto op = makeOperator (0.0f);
        op.modulator = &op;
        op.modDepth = 0.5;
        op.output = previous;
        op.voiceTick();

        // (int) (output * 32767 * depth * 2) = +-8191
        const uint32_t index = previous > 0 ? 8191u : 65536u - 8191u;
        EXPECT_EQ (op.output, lookup (0, index)) << previous;
    }
}

TEST (OpVoice, AnotherModulatorIsAdvancedFirstAndShiftsTheIndexFourTimesAsFar)
{
    auto modulator = makeOperator (1000.0f, 0, 6);  // square: the first half reads -1
    auto carrier = makeOperator (0.0f);
    carrier.modulator = &modulator;
    carrier.modDepth = 0.25;

    carrier.voiceTick();

    EXPECT_EQ (modulator.phase, 1365);
    EXPECT_EQ (modulator.output, -1.0f);
    // (int) (-1 * 32767 * 0.25 * 4) = -32767
    EXPECT_EQ (carrier.output, lookup (0, 65536u - 32767u));
}

TEST (OpVoice, RunawayFrequenciesKeepThePhaseDefinedAndTheOutputInRange)
{
    struct Case
    {
        float frequency;
        bool lowBitsKnown;  // finite: the phase keeps the low 16 bits of the integer part
    };

    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        { 1.0e9f, true }, { 1.0e10f, true }, { -1.0e10f, true }, { 3.0e38f, true }, { -3.0e38f, true },
        { inf, false }, { -inf, false }, { std::numeric_limits<float>::quiet_NaN(), false },
    };

    for (const auto& c : cases)
    {
        for (bool feedback : { false, true })
        {
            auto op = makeOperator (c.frequency);
            op.modulator = feedback ? &op : nullptr;
            op.modDepth = 1.0;

            for (int i = 0; i < 64; ++i)
            {
                op.voiceTick();
                ASSERT_TRUE (std::isfinite (op.output)) << c.frequency;
                ASSERT_GE (op.output, -1.0f) << c.frequency;
                ASSERT_LT (op.output, 1.0f) << c.frequency;
            }
        }

        if (c.lowBitsKnown && std::abs (c.frequency) < 1.0e14f)
        {
            auto op = makeOperator (c.frequency);
            op.voiceTick();
            const float increment = c.frequency * 65535.0f / 48000.0f;
            EXPECT_EQ (op.phase, (uint16_t) (int64_t) increment) << c.frequency;
        }
    }

    // Still a working oscillator afterwards.
    auto op = makeOperator (std::numeric_limits<float>::quiet_NaN());
    op.voiceTick();
    op.frequency = 1000.0f;
    op.phase = 0;
    op.voiceTick();
    EXPECT_EQ (op.phase, 1365);
}
