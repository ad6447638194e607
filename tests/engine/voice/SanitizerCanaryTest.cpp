// The voice tests run with out-of-range float to integer conversions trapped; this shows
// the trap is really in place, so a pass of the safety tests means something.

#include <gtest/gtest.h>

#include <climits>

namespace
{
    int truncate (volatile float x) { return (int) x; }
}

TEST (SanitizerCanary, OutOfRangeFloatToIntConversionAborts)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EQ (truncate (12.75f), 12);
    EXPECT_DEATH (truncate (1.0e20f), "outside the range of representable values");
}
