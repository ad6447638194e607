// The pattern store's layout, written out here as plain formulas: which object each index
// names, where a step clock's pointers land, and the tree a new store starts from.

#include "engine/PatternStore.h"

#include <gtest/gtest.h>

namespace
{
    using tavro::PatternStore;

    // Turns zero-based pattern and track into the one-based identifier prefix, so (0, 1) gives
    // "P1T2".
    juce::String prefix (int p, int t)
    {
        return "P" + juce::String (p + 1) + "T" + juce::String (t + 1);
    }

    class PatternStoreTest : public ::testing::Test
    {
    protected:
        PatternStore store;
    };
}

// 16 patterns × 6 tracks gives 96 masks; speed and length interleave to 192; × 16 steps gives 1536
// times and 1536 skips; × 11 values per step gives 16896.
TEST_F (PatternStoreTest, VectorsHoldEveryObjectPatternMajor)
{
    EXPECT_EQ (store.maskParams.size(), 96u);
    EXPECT_EQ (store.speedLengthParams.size(), 192u);
    EXPECT_EQ (store.stepParams.size(), 16896u);
    EXPECT_EQ (store.timeParams.size(), 1536u);
    EXPECT_EQ (store.skipParams.size(), 1536u);

    for (int p = 0; p < 16; ++p)
        for (int t = 0; t < 6; ++t)
        {
            // Pattern-major. For pattern 1, track 2 the slice is 8, so speed sits at 16 and length
            // at 17.
            const auto slice = (size_t) (p * 6 + t);
            ASSERT_EQ (store.maskIndex (p, t), slice);
            ASSERT_EQ (store.speedIndex (p, t), slice * 2);
            ASSERT_EQ (store.lengthIndex (p, t), slice * 2 + 1);

            ASSERT_EQ (store.mask (p, t).paramID, prefix (p, t) + "mask");
            ASSERT_EQ (store.speed (p, t).paramID, prefix (p, t) + "speed");
            ASSERT_EQ (store.length (p, t).paramID, prefix (p, t) + "length");

            for (int s = 0; s < 16; ++s)
            {
                ASSERT_EQ (store.stepIndex (p, t, s), (size_t) (p * 96 + t * 16 + s));
                // No step number in this identifier, so all 16 time objects of a track share
                // "PxTyS".
                ASSERT_EQ (store.time (p, t, s).paramID, prefix (p, t) + "S");
                // Checked by address, since the skip objects are asserted on by position and not
                // by identifier.
                ASSERT_EQ (&store.skip (p, t, s), store.skipParams[(size_t) (p * 96 + t * 16 + s)].get());

                for (int i = 0; i < 11; ++i)
                {
                    // 1056 is 96 steps × 11 values per pattern and 176 is 16 × 11 per track. For
                    // example, (1, 0, 2, 3) lands at 1056 + 22 + 3 = 1081.
                    ASSERT_EQ (store.stepValueIndex (p, t, s, i), (size_t) (p * 1056 + t * 176 + s * 11 + i));
                    ASSERT_EQ (store.stepValue (p, t, s, i).paramID, prefix (p, t) + "S" + juce::String (s + 1) + "M" + juce::String (i));
                }
            }
        }

    // The last object's index is one less than the vector's size, so the formula fills the vector
    // with no gap.
    EXPECT_EQ (store.stepValueIndex (15, 5, 15, 10), 16895u);
}

TEST_F (PatternStoreTest, ObjectsStartAtTheirDefaultsWithTheirRanges)
{
    auto& speed = dynamic_cast<juce::AudioParameterInt&> (store.speed (4, 2));
    EXPECT_EQ (speed.getRange(), juce::Range<int> (1, 10));
    EXPECT_EQ (speed.get(), 7);

    auto& length = dynamic_cast<juce::AudioParameterInt&> (store.length (4, 2));
    EXPECT_EQ (length.getRange(), juce::Range<int> (1, 16));
    EXPECT_EQ (length.get(), 8);

    auto& mask = dynamic_cast<juce::AudioParameterInt&> (store.mask (4, 2));
    EXPECT_EQ (mask.getRange(), juce::Range<int> (0, 65535));
    EXPECT_EQ (mask.get(), 0);

    // Quantised as the store's readers rely on.
    store.mask (4, 2).setValue (0.25f);
    EXPECT_EQ (mask.get(), 16384);
    store.stepValue (4, 2, 3, 1).setValue (0.123f);
    // A step value snaps to hundredths, so 0.123 reads back as 0.12.
    EXPECT_FLOAT_EQ (store.stepValue (4, 2, 3, 1).getValue(), 0.12f);
}

TEST_F (PatternStoreTest, ATrackSliceIsWhereTheTracksFirstObjectsAre)
{
    // Pattern 9, track 4 starts at step value 9·1056 + 4·176 = 10208 and at time and skip 9·96 +
    // 64 = 928.
    const auto slice = store.trackSlice (9, 4);
    EXPECT_EQ (slice.stepValues, &store.stepParams[9 * 1056 + 4 * 176]);
    EXPECT_EQ (slice.time, &store.timeParams[9 * 96 + 4 * 16]);
    EXPECT_EQ (slice.skip, &store.skipParams[9 * 96 + 4 * 16]);

    // A step clock reaches step 7's Frequency Start from there.
    EXPECT_EQ (slice.stepValues[PatternStore::stepValueInTrack (7, ParameterSet::frequencyStart)].get(),
               &store.stepValue (9, 4, 7, ParameterSet::frequencyStart));
}

// A new tree is miscData with 16 patterns. Each pattern carries an integer trackspeed and
// tracklength of 0 and holds 6 tracks; each track has one integer mask property and 16 steps, and
// each step has 13 double properties, all 1.0.
TEST_F (PatternStoreTest, ANewTreeHoldsTheStartingValuesOfTheSavedFormat)
{
    const auto tree = PatternStore::createTree();
    ASSERT_EQ (tree.getType().toString(), "miscData");
    ASSERT_EQ (tree.getNumChildren(), 16);
    EXPECT_EQ (tree.getNumProperties(), 0);

    for (int p = 0; p < 16; ++p)
    {
        const auto pattern = tree.getChild (p);
        ASSERT_EQ (pattern.getType().toString(), "pattern" + juce::String (p + 1));
        ASSERT_EQ (pattern.getNumProperties(), 2);
        EXPECT_TRUE (pattern["trackspeed"].isInt() && (int) pattern["trackspeed"] == 0);
        EXPECT_TRUE (pattern["tracklength"].isInt() && (int) pattern["tracklength"] == 0);
        ASSERT_EQ (pattern.getNumChildren(), 6);

        for (int t = 0; t < 6; ++t)
        {
            const auto track = pattern.getChild (t);
            ASSERT_EQ (track.getType().toString(), "track" + juce::String (t + 1));
            ASSERT_EQ (track.getNumProperties(), 1) << "no speed or length before the first save";
            ASSERT_EQ (track.getPropertyName (0).toString(), "mask" + juce::String (t + 1));
            ASSERT_TRUE (track.getProperty (track.getPropertyName (0)).isInt());
            ASSERT_EQ (track.getNumChildren(), 16);

            for (int s = 0; s < 16; ++s)
            {
                const auto step = track.getChild (s);
                ASSERT_EQ (step.getType().toString(), "step" + juce::String (s + 1));
                ASSERT_EQ (step.getNumProperties(), 13);

                for (int i = 0; i < 13; ++i)
                {
                    // The eleven step-value names come first, then Time, then Skip, in that order.
                    const auto name = i < 11 ? ParameterSet::parameterStrs[i] : juce::String (i == 11 ? "Time" : "Skip");
                    ASSERT_EQ (step.getPropertyName (i).toString(), name);
                    ASSERT_TRUE (step[step.getPropertyName (i)].isDouble());
                    ASSERT_EQ ((double) step[step.getPropertyName (i)], 1.0);
                }
            }
        }
    }
}

// writeTrack updates properties and children where they already are and appends the missing ones
// after them, leaving unknown properties in place.
TEST_F (PatternStoreTest, WritingATrackKeepsANodesOrderAndWhatElseItCarries)
{
    juce::ValueTree node ("track2");
    node.setProperty ("tracklength", 0.0, nullptr);
    node.setProperty ("extra", "kept", nullptr);
    node.appendChild (juce::ValueTree ("step3"), nullptr);

    // Normalised 1.0, the top of the 1 to 16 range; the node below records 1.0 and not the plain
    // 16.
    store.length (0, 1).setValue (1.0f);
    store.writeTrack (0, 1, node, "mask2");

    // Existing properties and children keep their places; missing ones are appended.
    EXPECT_EQ (node.getPropertyName (0).toString(), "tracklength");
    EXPECT_EQ ((double) node["tracklength"], 1.0);
    EXPECT_EQ (node.getPropertyName (1).toString(), "extra");
    EXPECT_EQ (node.getPropertyName (2).toString(), "mask2");
    EXPECT_EQ (node.getPropertyName (3).toString(), "trackspeed");
    ASSERT_EQ (node.getNumChildren(), 16);
    EXPECT_EQ (node.getChild (0).getType().toString(), "step3");
    // The step3 that was already there stays first, and the missing steps are appended from step1
    // on, for 16 in all.
    EXPECT_EQ (node.getChild (1).getType().toString(), "step1");
}
