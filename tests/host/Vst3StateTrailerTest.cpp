// Saved VST3 states whose JUCE private-data trailer is corrupt, loaded through JUCE's hosting
// of the built bundle. The wrapper's component state ends with a zero int64, the private data,
// its size as an int64 and "JUCEPrivateData"; a size too large, too small or negative must
// load nothing and read nothing outside the state (scripts/test-sanitized runs this test with
// AddressSanitizer and UndefinedBehaviorSanitizer).

#include "Vst3HostedState.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>

using namespace Vst3HostedState;

namespace
{
    // Takes the state by value, so the caller's block stays intact, and overwrites only the
    // trailer's size field in host byte order. The component must be longer than the identifier
    // plus one size field.
    juce::MemoryBlock withPrivateDataSize (juce::MemoryBlock component, int64_t size)
    {
        // The trailer ends with the size field and then the identifier, so the size starts that
        // many bytes before the end.
        const auto offset = component.getSize() - (size_t) trailerIdentifier.length() - sizeField;
        std::memcpy (static_cast<char*> (component.getData()) + offset, &size, sizeField);
        return component;
    }

    struct Corruption
    {
        const char* name;
        // Derives the corrupt size from the true private-data size read in SetUp.
        int64_t (*size) (int64_t actual);
    };

    // HugeWithSmallLow32Bits is 2^40 + actual: its low 32 bits equal the true size, so a reader
    // that narrowed the size to 32 bits would see it as intact.
    const Corruption corruptions[] = {
        { "OneTooLarge", [] (int64_t actual) { return actual + 1; } },
        { "LargerThanTheState", [] (int64_t) { return (int64_t) 1 << 20; } },
        { "HugeWithSmallLow32Bits", [] (int64_t actual) { return ((int64_t) 1 << 40) + actual; } },
        { "Largest", [] (int64_t) { return std::numeric_limits<int64_t>::max(); } },
        { "OneTooSmall", [] (int64_t actual) { return actual - 1; } },
        { "EightTooSmall", [] (int64_t actual) { return actual - 8; } },
        { "Zero", [] (int64_t) { return (int64_t) 0; } },
        { "MinusOne", [] (int64_t) { return (int64_t) -1; } },
        { "MinusTheStateSize", [] (int64_t actual) { return -(actual + 40); } },
        { "Smallest", [] (int64_t) { return std::numeric_limits<int64_t>::min(); } },
    };
}

class Vst3StateTrailer : public ::testing::Test
{
public:
    static void TearDownTestSuite() { releaseLoader(); }

protected:
    // Runs before every test and checks the layout the corruptions rely on; a failed ASSERT here
    // ends that test before its body runs.
    void SetUp() override
    {
        ASSERT_NE (source.instance, nullptr);
        ASSERT_GT (source.component.getSize(), (size_t) 64);

        // Takes the last identifier-length bytes of the component as UTF-8.
        const auto tail = juce::String::fromUTF8 (static_cast<const char*> (source.component.getData()) + source.component.getSize()
                                                      - (size_t) trailerIdentifier.length(),
                                                  trailerIdentifier.length());
        ASSERT_EQ (tail, trailerIdentifier) << "the wrapper's trailer is where this test expects it";
        actualSize = privateDataSize (source.component);
        ASSERT_GT (actualSize, 8) << "the wrapper stores private data (its bypass state)";
    }

    // gtest builds a fresh fixture for each test, so each one gets its own source state.
    Source source;
    int64_t actualSize = 0;
};

TEST_F (Vst3StateTrailer, IntactStateLoads)
{
    auto target = makeInstance();
    ASSERT_NE (target, nullptr);

    target->setStateInformation (source.blob.getData(), (int) source.blob.getSize());
    // The reloaded state must equal the saved component byte for byte, not just restore the level.
    EXPECT_EQ (componentState (hostState (*target)), source.component);
    EXPECT_NEAR (voice1Level (*target), 0.23f, 1.0e-6f);
}

TEST_F (Vst3StateTrailer, StateWithoutTrailerStillLoads)
{
    // What older plug-in versions saved: the processor's bytes alone.
    const auto pluginBytes = source.component.getSize() - (size_t) actualSize - 2 * sizeField - (size_t) trailerIdentifier.length();
    // Keeps only the bytes before the private data: the component minus the private data, the two
    // size-field-wide fields and the identifier.
    juce::MemoryBlock bare (source.component.getData(), pluginBytes);

    auto target = makeInstance();
    ASSERT_NE (target, nullptr);
    const auto blob = withComponentState (source.blob, bare);
    target->setStateInformation (blob.getData(), (int) blob.getSize());
    EXPECT_NEAR (voice1Level (*target), 0.23f, 1.0e-6f);
}

// Inherits SetUp, so each corruption starts from a checked source and actualSize.
class Vst3CorruptTrailer : public Vst3StateTrailer,
                           public ::testing::WithParamInterface<Corruption>
{
};

TEST_P (Vst3CorruptTrailer, LoadsNothingAndCrashesNothing)
{
    auto target = makeInstance();
    ASSERT_NE (target, nullptr);
    const auto before = componentState (hostState (*target));
    const float levelBefore = voice1Level (*target);
    // A fresh instance must not already hold 0.23, or an unchanged level would prove nothing.
    ASSERT_NE (levelBefore, 0.23f);

    // Only the size field differs from the intact state; the private data and the plug-in's bytes
    // are untouched.
    const auto corrupt = withComponentState (source.blob, withPrivateDataSize (source.component, GetParam().size (actualSize)));
    target->setStateInformation (corrupt.getData(), (int) corrupt.getSize());

    EXPECT_EQ (componentState (hostState (*target)), before);
    EXPECT_EQ (voice1Level (*target), levelBefore);
    // Rendering afterwards checks that the refused load left an instance that still plays.
    renderSomeBlocks (*target);
}

// Names each test after its corruption.
INSTANTIATE_TEST_SUITE_P (Sizes, Vst3CorruptTrailer, ::testing::ValuesIn (corruptions),
                          [] (const ::testing::TestParamInfo<Corruption>& info) { return std::string (info.param.name); });
