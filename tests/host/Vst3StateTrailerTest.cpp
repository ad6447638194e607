// Saved VST3 states whose JUCE private-data trailer is corrupt, loaded through JUCE's hosting
// of the built bundle. The wrapper's component state ends with a zero int64, the private data,
// its size as an int64 and "JUCEPrivateData"; a size too large, too small or negative must
// load nothing and read nothing outside the state (scripts/test-sanitized runs this test with
// AddressSanitizer and UndefinedBehaviorSanitizer).

#include "BundleLoader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    const juce::String trailerIdentifier { "JUCEPrivateData" };
    constexpr size_t sizeField = sizeof (int64_t);

    /** Made on first use, released when a suite ends, while JUCE is still initialised. */
    std::unique_ptr<BundleLoader> sharedLoader;

    BundleLoader& loader()
    {
        if (sharedLoader == nullptr)
            sharedLoader = std::make_unique<BundleLoader> (BundleLoader::Format::vst3);
        return *sharedLoader;
    }

    std::unique_ptr<juce::AudioPluginInstance> makeInstance()
    {
        juce::String error;
        auto instance = loader().createInstance (sampleRate, blockSize, error);
        EXPECT_NE (instance, nullptr) << error;
        return instance;
    }

    /** The host's view of lane 1's level, or NaN when the instance has no such parameter. */
    float voice1Level (juce::AudioPluginInstance& instance)
    {
        for (auto* parameter : instance.getParameters())
            if (parameter->getName (1024) == "Voice 1 Level")
                return parameter->getValue();

        return std::numeric_limits<float>::quiet_NaN();
    }

    /** JUCE's hosting saves a VST3 as XML holding the component state in base64. */
    juce::MemoryBlock hostState (juce::AudioPluginInstance& instance)
    {
        juce::MemoryBlock state;
        instance.getStateInformation (state);
        return state;
    }

    juce::MemoryBlock componentState (const juce::MemoryBlock& hostBlob)
    {
        juce::MemoryBlock component;
        if (const auto xml = juce::AudioProcessor::getXmlFromBinary (hostBlob.getData(), (int) hostBlob.getSize()))
            if (const auto* chunk = xml->getChildByName ("IComponent"))
                component.fromBase64Encoding (chunk->getAllSubText());
        return component;
    }

    juce::MemoryBlock withComponentState (const juce::MemoryBlock& hostBlob, const juce::MemoryBlock& component)
    {
        auto xml = juce::AudioProcessor::getXmlFromBinary (hostBlob.getData(), (int) hostBlob.getSize());
        auto* chunk = xml->getChildByName ("IComponent");
        chunk->deleteAllTextElements();
        chunk->addTextElement (component.toBase64Encoding());

        juce::MemoryBlock blob;
        juce::AudioProcessor::copyXmlToBinary (*xml, blob);
        return blob;
    }

    size_t sizeFieldOffset (const juce::MemoryBlock& component)
    {
        return component.getSize() - (size_t) trailerIdentifier.length() - sizeField;
    }

    int64_t privateDataSize (const juce::MemoryBlock& component)
    {
        int64_t size = 0;
        std::memcpy (&size, static_cast<const char*> (component.getData()) + sizeFieldOffset (component), sizeField);
        return size;  // the wrapper writes it little-endian, as this machine reads it
    }

    juce::MemoryBlock withPrivateDataSize (juce::MemoryBlock component, int64_t size)
    {
        std::memcpy (static_cast<char*> (component.getData()) + sizeFieldOffset (component), &size, sizeField);
        return component;
    }

    struct Corruption
    {
        const char* name;
        int64_t (*size) (int64_t actual);
    };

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

    /** An instance whose state differs from a fresh one's, and its saved state. */
    struct Source
    {
        Source()
        {
            instance = makeInstance();
            if (instance == nullptr)
                return;

            for (auto* parameter : instance->getParameters())
                if (parameter->getName (1024) == "Voice 1 Level")
                    parameter->setValueNotifyingHost (0.23f);

            blob = hostState (*instance);
            component = componentState (blob);
        }

        std::unique_ptr<juce::AudioPluginInstance> instance;
        juce::MemoryBlock blob, component;
    };

    /** Renders a few blocks, as a host would go on after the load. */
    void renderSomeBlocks (juce::AudioPluginInstance& instance)
    {
        instance.prepareToPlay (sampleRate, blockSize);
        juce::AudioBuffer<float> buffer (instance.getTotalNumOutputChannels(), blockSize);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);

        for (int block = 0; block < 4; ++block)
        {
            instance.processBlock (buffer, midi);
            midi.clear();
        }

        instance.releaseResources();
    }
}

class Vst3StateTrailer : public ::testing::Test
{
public:
    static void TearDownTestSuite() { sharedLoader.reset(); }

protected:
    void SetUp() override
    {
        ASSERT_NE (source.instance, nullptr);
        ASSERT_GT (source.component.getSize(), (size_t) 64);

        const auto tail = juce::String::fromUTF8 (static_cast<const char*> (source.component.getData()) + source.component.getSize()
                                                      - (size_t) trailerIdentifier.length(),
                                                  trailerIdentifier.length());
        ASSERT_EQ (tail, trailerIdentifier) << "the wrapper's trailer is where this test expects it";
        actualSize = privateDataSize (source.component);
        ASSERT_GT (actualSize, 8) << "the wrapper stores private data (its bypass state)";
    }

    Source source;
    int64_t actualSize = 0;
};

TEST_F (Vst3StateTrailer, IntactStateLoads)
{
    auto target = makeInstance();
    ASSERT_NE (target, nullptr);

    target->setStateInformation (source.blob.getData(), (int) source.blob.getSize());
    EXPECT_EQ (componentState (hostState (*target)), source.component);
    EXPECT_NEAR (voice1Level (*target), 0.23f, 1.0e-6f);
}

TEST_F (Vst3StateTrailer, StateWithoutTrailerStillLoads)
{
    // What older plug-in versions saved: the processor's bytes alone.
    const auto pluginBytes = source.component.getSize() - (size_t) actualSize - 2 * sizeField - (size_t) trailerIdentifier.length();
    juce::MemoryBlock bare (source.component.getData(), pluginBytes);

    auto target = makeInstance();
    ASSERT_NE (target, nullptr);
    const auto blob = withComponentState (source.blob, bare);
    target->setStateInformation (blob.getData(), (int) blob.getSize());
    EXPECT_NEAR (voice1Level (*target), 0.23f, 1.0e-6f);
}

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
    ASSERT_NE (levelBefore, 0.23f);

    const auto corrupt = withComponentState (source.blob, withPrivateDataSize (source.component, GetParam().size (actualSize)));
    target->setStateInformation (corrupt.getData(), (int) corrupt.getSize());

    EXPECT_EQ (componentState (hostState (*target)), before);
    EXPECT_EQ (voice1Level (*target), levelBefore);
    renderSomeBlocks (*target);
}

INSTANTIATE_TEST_SUITE_P (Sizes, Vst3CorruptTrailer, ::testing::ValuesIn (corruptions),
                          [] (const ::testing::TestParamInfo<Corruption>& info) { return std::string (info.param.name); });
