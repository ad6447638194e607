// The state string check on what a damaged settings file can hold in place of "<size>.<base64>":
// only a size the text after the dot can back gets through, so the decoder never allocates more
// than the text. Built with UBSan and no recovery: a digit string that overflowed the count
// would abort the run.

#include "plugin/StateString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <ostream>
#include <string>

namespace
{
    using tavro::StateString::decodedSize;

    struct StringCase
    {
        const char* name;
        std::string text;
        std::optional<size_t> expected;
    };

    std::ostream& operator<< (std::ostream& os, const StringCase& c) { return os << c.name; }

    class DecodedSize : public ::testing::TestWithParam<StringCase>
    {
    };

    // 4 characters hold 3 bytes, 2 hold 1, 3 hold 2.
    const std::string twelveBytes = "AAAAAAAAAAAAAAAA";
} // namespace

TEST_P (DecodedSize, BelievesOnlyASizeItsTextCanHold)
{
    const auto& c = GetParam();
    EXPECT_EQ (decodedSize (c.text.data(), c.text.size()), c.expected);
}

INSTANTIATE_TEST_SUITE_P (
    SettingsFileStrings, DecodedSize,
    ::testing::Values (StringCase { "written", "12." + twelveBytes, 12 }, StringCase { "shorterThanItsText", "11." + twelveBytes, 11 },
                       StringCase { "twoCharactersHoldOneByte", "1.QQ", 1 }, StringCase { "threeHoldTwo", "2.AAA", 2 },
                       StringCase { "empty", "0.", 0 }, StringCase { "leadingZeros", "00003.AAAA", 3 },
                       StringCase { "othersSkipped", "3.AA\nA A", 3 },
                       StringCase { "longerThanItsText", "13." + twelveBytes, std::nullopt },
                       StringCase { "minusOne", "-1.AAAA", std::nullopt },
                       StringCase { "twoTo32MinusOne", "4294967295.AAAA", std::nullopt },
                       StringCase { "pastSixtyFourBits", "99999999999999999999.AAAA", std::nullopt },
                       StringCase { "pastSixtyFourBitsWithLongText", "99999999999999999999999." + std::string (4000, 'A'), std::nullopt },
                       StringCase { "plus", "+3.AAAA", std::nullopt }, StringCase { "space", " 3.AAAA", std::nullopt },
                       StringCase { "hex", "0x3.AAAA", std::nullopt }, StringCase { "noSize", ".AAAA", std::nullopt },
                       StringCase { "noDot", "3AAAA", std::nullopt }, StringCase { "nothing", "", std::nullopt },
                       StringCase { "notAscii", "1.QQ\xc3\xa9", std::nullopt }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (StateString, ReadsNoFurtherThanItsLengthOrAZero)
{
    // The length may or may not count a terminating zero; what follows it is not read.
    const char withZero[] = "3.AAAA\0-1.AAAA";
    EXPECT_EQ (decodedSize (withZero, sizeof (withZero)), 3u);
    EXPECT_EQ (decodedSize (withZero, std::strlen (withZero)), 3u);
    EXPECT_EQ (decodedSize ("3.AAAAAAAA", 6), 3u);
    EXPECT_EQ (decodedSize ("3.AAAAAAAA", 5), std::nullopt);
    EXPECT_EQ (decodedSize (nullptr, 10), std::nullopt);
}
