#include "engine/ExpParameterRange.h"

#include <gtest/gtest.h>

#include <random>

// A saved value goes plain -> normalised -> plain on every load: the frequency and release
// mappings must bring a value that came out of them back to exactly itself, or settings
// creep with each save and load.
TEST (ExpRange, ValuesFromTheMappingSurviveRoundTripsExactly)
{
    const tavro::ExpMapping ranges[] = { { 20.0f, 3001.0f, juce::MathConstants<float>::euler },
                                  { 0.0002f, 1.0f, 1.7f },
                                  { 150.0f, 3000.0f, juce::MathConstants<float>::euler } };
    const float bounds[][2] = { { 20.0f, 3001.0f }, { 0.0002f, 1.0f }, { 150.0f, 3000.0f } };

    std::mt19937 rng (7);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);

    for (int r = 0; r < 3; ++r)
    {
        const auto& map = ranges[r];
        const float start = bounds[r][0], end = bounds[r][1];

        for (int i = 0; i < 20000; ++i)
        {
            const float plain = map.fromNormalised (start, end, unit (rng));
            float value = plain;

            for (int trip = 0; trip < 3; ++trip)
                value = map.fromNormalised (start, end, map.toNormalised (start, end, value));

            ASSERT_EQ (value, plain) << "range " << r;
        }
    }
}

TEST (ExpRange, ConversionsKeepTheirAnchors)
{
    const auto frequency = getNormalisableRangeExp (20.0f, 3001.0f, juce::MathConstants<float>::euler);
    EXPECT_FLOAT_EQ (frequency.convertFrom0to1 (0.0f), 20.0f);
    EXPECT_NEAR (frequency.convertTo0to1 (150.0f), 0.4021f, 1.0e-4f);

    const auto release = getNormalisableRangeExp (0.0002f, 1.0f, 1.7f);
    EXPECT_NEAR (release.convertFrom0to1 (0.0f), 0.010895f, 1.0e-6f);
    EXPECT_EQ (release.convertTo0to1 (0.005f), 0.0f);
    EXPECT_EQ (release.convertTo0to1 (1.0f), 1.0f);
}
