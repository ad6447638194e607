// The LV2 client's play-head arithmetic on the numbers a host can put into a time:Position:
// ordinary positions move exactly as before, and the extremes (a frame near the end of int64,
// NaN, the infinities, doubles too large for any integer) give defined results. Built with
// UBSan and no recovery, so undefined behaviour anywhere here aborts the run.

#include "plugin/HostPositionArithmetic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

namespace
{
    using namespace tavro::HostPosition;

    constexpr auto int64Max = std::numeric_limits<int64_t>::max();
    constexpr auto int64Min = std::numeric_limits<int64_t>::min();
    constexpr auto notANumber = std::numeric_limits<double>::quiet_NaN();
    constexpr auto infinity = std::numeric_limits<double>::infinity();
    // 2^63 is one past int64Max and is exactly representable as a double, so its negation is
    // exactly int64Min; the checks below probe both sides of that edge.
    constexpr auto twoTo63 = 9223372036854775808.0;

    // One row: the frame at the start of a block, the block's length, the host's speed, and the
    // frame expected after the block.
    struct FrameCase
    {
        const char* name;
        int64_t frame;
        uint32_t numFrames;
        double speed;
        int64_t expected;
    };

    // Lets gtest print a failing row by its name instead of its raw bytes.
    std::ostream& operator<< (std::ostream& os, const FrameCase& c) { return os << c.name; }

    class AdvanceFrame : public ::testing::TestWithParam<FrameCase>
    {
    };
} // namespace

TEST_P (AdvanceFrame, MovesTheFrameOnOrHoldsItAtTheEndsOfInt64)
{
    const auto& c = GetParam();
    // Worked rows: 3 x 0.5 = 1.5 rounds away from zero to 2, giving 1002 (and -1.5 gives 998);
    // -600 + 512 = -88; int64Max - 100 + 512 would pass the end, so the frame holds at int64Max; a
    // NaN speed leaves the frame where it was.
    EXPECT_EQ (advanceFrame (c.frame, c.numFrames, c.speed), c.expected);
}

INSTANTIATE_TEST_SUITE_P (
    HostFrames, AdvanceFrame,
    ::testing::Values (FrameCase { "rolling", 1000, 512, 1.0, 1512 }, FrameCase { "halfSpeed", 1000, 512, 0.5, 1256 },
                       FrameCase { "halfFrameRoundsAwayFromZero", 1000, 3, 0.5, 1002 },
                       FrameCase { "backwardsHalfFrameRoundsAwayFromZero", 1000, 3, -0.5, 998 },
                       FrameCase { "stopped", 77, 512, 0.0, 77 }, FrameCase { "negativeFrame", -600, 512, 1.0, -88 },
                       FrameCase { "nearTheEnd", int64Max - 100, 512, 1.0, int64Max },
                       FrameCase { "atTheEnd", int64Max, 1, 1.0, int64Max },
                       FrameCase { "backwardsNearTheStart", int64Min + 100, 512, -1.0, int64Min },
                       FrameCase { "hugeSpeed", 5, 512, 1.0e300, int64Max },
                       FrameCase { "hugeBackwardsSpeed", -5, 512, -1.0e300, int64Min },
                       FrameCase { "infiniteSpeed", 0, 512, infinity, int64Max }, FrameCase { "minusInfiniteSpeed", 0, 512, -infinity, int64Min },
                       FrameCase { "nanSpeedKeepsTheFrame", 12345, 512, notANumber, 12345 },
                       FrameCase { "nanSpeedNearTheStart", int64Min + 1, 512, notANumber, int64Min + 1 }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

// Frames up to 2^40 plus at most 4096 x 2 stay far from the ends of int64, so this plain sum
// cannot overflow and must match advanceFrame exactly.
TEST (HostPositionArithmetic, OrdinaryFramesMoveExactlyAsTheyAlwaysHave)
{
    // The play head moved the frame by frame + llround (numFrames x speed): the same numbers
    // must come out wherever that did not overflow.
    for (const auto frame : { int64_t { 0 }, int64_t { 48000 }, int64_t { -1 }, int64_t { 1 } << 40 })
        for (const auto numFrames : { 1u, 64u, 511u, 512u, 4096u })
            for (const auto speed : { 1.0, 0.5, 2.0, -1.0, 0.999, 1.0001, -0.25, 1.0 / 3.0 })
                EXPECT_EQ (advanceFrame (frame, numFrames, speed), frame + std::llround ((double) numFrames * speed))
                    << frame << " + " << numFrames << " x " << speed;
}

TEST (HostPositionArithmetic, WholeNumbersOnlyWhereTheTypeHoldsThem)
{
    // toWhole truncates toward zero, so 3.9 gives 3 and -3.9 gives -3.
    EXPECT_EQ (toWhole<int64_t> (3.9), 3);
    EXPECT_EQ (toWhole<int64_t> (-3.9), -3);
    EXPECT_EQ (toWhole<int64_t> (-twoTo63), int64Min);
    // Doubles just below 2^63 are spaced 1024 apart, so the largest double below 2^63 is 2^63 -
    // 1024, which still fits.
    EXPECT_EQ (toWhole<int64_t> (std::nextafter (twoTo63, 0.0)), (int64_t) 9223372036854774784);
    // 2^63 itself, and the first double below -2^63, fall outside int64, so no value is returned
    // rather than an undefined cast.
    EXPECT_FALSE (toWhole<int64_t> (twoTo63).has_value());
    EXPECT_FALSE (toWhole<int64_t> (std::nextafter (-twoTo63, -infinity)).has_value());
    EXPECT_FALSE (toWhole<int64_t> (1.0e300).has_value());
    EXPECT_FALSE (toWhole<int64_t> (notANumber).has_value());
    EXPECT_FALSE (toWhole<int64_t> (infinity).has_value());
    EXPECT_FALSE (toWhole<int64_t> (-infinity).has_value());

    // A time signature's numerator and beat unit are ints.
    EXPECT_EQ (toWhole<int32_t> (2147483647.9), 2147483647);
    // -2^31 is exactly int32's minimum and fits; 2^31 and -2^31 - 1 each lie one past an end.
    EXPECT_EQ (toWhole<int32_t> (-2147483648.0), std::numeric_limits<int32_t>::min());
    EXPECT_FALSE (toWhole<int32_t> (2147483648.0).has_value());
    EXPECT_FALSE (toWhole<int32_t> (-2147483649.0).has_value());
    EXPECT_FALSE (toWhole<int32_t> (notANumber).has_value());

    // A long atom narrowed to an int.
    EXPECT_EQ (toWhole<int32_t> (int64_t { -5 }), -5);
    // The integer overload narrows only when the value fits: 2^40 and int64Min do not.
    EXPECT_FALSE (toWhole<int32_t> (int64_t { 1 } << 40).has_value());
    EXPECT_FALSE (toWhole<int32_t> (int64Min).has_value());
    EXPECT_EQ (toWhole<int64_t> (int64Max), int64Max);
}

TEST (HostPositionArithmetic, FloatsOnlyWithinFloatsRange)
{
    // toFloat returns a value only for finite doubles within float's range; 1e39 lies above
    // float's largest value, which is about 3.4e38.
    EXPECT_EQ (toFloat (120.0), 120.0f);
    EXPECT_EQ (toFloat (-(double) std::numeric_limits<float>::max()), -std::numeric_limits<float>::max());
    EXPECT_FALSE (toFloat (1.0e39).has_value());
    EXPECT_FALSE (toFloat (-1.0e39).has_value());
    EXPECT_FALSE (toFloat (notANumber).has_value());
    EXPECT_FALSE (toFloat (infinity).has_value());
}

TEST (HostPositionArithmetic, BarCountsMoveByWholeBarsAndHoldAtTheEnds)
{
    // addStep moves a bar count by a double step: 3 + -2 gives 1, a NaN step leaves 3, and any
    // step that would pass an end of int64 holds there.
    EXPECT_EQ (addStep (3, -2.0), 1);
    EXPECT_EQ (addStep (3, notANumber), 3);
    EXPECT_EQ (addStep (int64Max - 1, 5.0), int64Max);
    EXPECT_EQ (addStep (int64Min + 1, -5.0), int64Min);
    EXPECT_EQ (addStep (3, 1.0e300), int64Max);
    EXPECT_EQ (addStep (3, -1.0e300), int64Min);

    // addHeld sums two int64 values and holds them at the ends; int64Max + int64Min = -1 does not
    // overflow, so it is returned as is.
    EXPECT_EQ (addHeld (int64Max, 1), int64Max);
    EXPECT_EQ (addHeld (int64Min, -1), int64Min);
    EXPECT_EQ (addHeld (int64Max, int64Min), -1);
}
