// Saved states of the built LV2, through JUCE's LV2 hosting, which keeps a plug-in's state as
// lilv's Turtle text: the plug-in's own state string ("<size>.<base64>") loads into another
// instance, and crafted ones (a negative size, a size past every integer, no number, a size
// larger than the text holds) are refused without an exception and leave the plug-in as it
// was. CTest runs each case in a process of its own, so a crash fails that case only.

#include "BundleLoader.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cmath>
#include <fstream>
#include <ostream>
#include <string>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    const juce::String stateKey = juce::String (TAVRO_LV2_URI) + ":StateString>";

    std::unique_ptr<juce::AudioPluginInstance> makeInstance (BundleLoader& loader)
    {
        juce::String error;
        auto instance = loader.createInstance (sampleRate, blockSize, error);
        EXPECT_NE (instance, nullptr) << error;

        if (instance != nullptr)
            instance->prepareToPlay (sampleRate, blockSize);

        return instance;
    }

    /** Blocks in which parameter changes reach the plug-in and its answers come back. */
    void processBlocks (juce::AudioPluginInstance& instance, int numBlocks)
    {
        juce::AudioBuffer<float> buffer (instance.getTotalNumOutputChannels(), blockSize);
        juce::MidiBuffer midi;

        for (int i = 0; i < numBlocks; ++i)
        {
            buffer.clear();
            instance.processBlock (buffer, midi);
        }
    }

    juce::String hostState (juce::AudioPluginInstance& instance)
    {
        juce::MemoryBlock block;
        instance.getStateInformation (block);
        return block.toString();
    }

    /** The range of the plug-in's state string in the host's Turtle: the quoted literal after
        its key (lilv writes it in plain or long quotes). */
    juce::Range<int> stateStringRange (const juce::String& turtle)
    {
        const auto key = turtle.indexOf (stateKey);
        if (key < 0)
            return {};

        const auto quotes = turtle.substring (key).startsWith (stateKey + " \"\"\"") ? juce::String ("\"\"\"") : juce::String ("\"");
        const auto start = turtle.indexOf (key, quotes) + quotes.length();
        const auto end = turtle.indexOf (start, quotes);
        return start >= quotes.length() && end > start ? juce::Range<int> (start, end) : juce::Range<int>();
    }

    juce::String stateStringOf (const juce::String& turtle)
    {
        const auto range = stateStringRange (turtle);
        return turtle.substring (range.getStart(), range.getEnd());
    }

    juce::String withStateString (const juce::String& turtle, const juce::String& text)
    {
        const auto range = stateStringRange (turtle);
        return turtle.replaceSection (range.getStart(), range.getLength(), text);
    }

    void loadHostState (juce::AudioPluginInstance& instance, const juce::String& turtle)
    {
        instance.setStateInformation (turtle.toRawUTF8(), (int) turtle.getNumBytesAsUTF8());
    }

    /** The process's address space in bytes (Linux). */
    rlim_t addressSpaceInUse()
    {
        std::ifstream status ("/proc/self/status");
        std::string line;

        while (std::getline (status, line))
            if (line.rfind ("VmSize:", 0) == 0)
                return (rlim_t) std::stoull (line.substr (7)) * 1024;

        return 0;
    }

    /** While it lives, the process may map only `headroom` more bytes: an allocation beyond
        that fails instead of succeeding on a machine with memory to spare. */
    class ScopedAddressSpaceLimit
    {
    public:
        explicit ScopedAddressSpaceLimit (rlim_t headroom)
        {
            getrlimit (RLIMIT_AS, &previous);
            const auto inUse = addressSpaceInUse();
            limited = inUse > 0;

            if (limited)
            {
                rlimit limit { inUse + headroom, previous.rlim_max };
                limited = setrlimit (RLIMIT_AS, &limit) == 0;
            }
        }

        ~ScopedAddressSpaceLimit() { setrlimit (RLIMIT_AS, &previous); }

        bool isLimited() const noexcept { return limited; }

    private:
        rlimit previous {};
        bool limited = false;
    };

    struct CraftedState
    {
        const char* name;
        const char* text;
        bool underAddressSpaceLimit;
    };

    std::ostream& operator<< (std::ostream& os, const CraftedState& c) { return os << c.name; }

    constexpr float changedLevel = 0.25f;
} // namespace

TEST (HostedLv2State, ItsOwnStateStringLoadsIntoAnotherInstance)
{
    BundleLoader loader (BundleLoader::Format::lv2);
    auto saved = makeInstance (loader);
    auto loaded = makeInstance (loader);
    ASSERT_TRUE (saved != nullptr && loaded != nullptr);

    auto* savedLevel = findParameter (*saved, "Voice 3 Level");
    auto* loadedLevel = findParameter (*loaded, "Voice 3 Level");
    ASSERT_TRUE (savedLevel != nullptr && loadedLevel != nullptr);
    ASSERT_GT (std::abs (loadedLevel->getValue() - changedLevel), 0.01f) << "the default level differs from the saved one";

    savedLevel->setValueNotifyingHost (changedLevel);
    processBlocks (*saved, 4);
    const auto turtle = hostState (*saved);
    const auto text = stateStringOf (turtle);
    ASSERT_TRUE (text.containsChar ('.') && text.length() > 1000) << turtle.substring (0, 2000);

    loadHostState (*loaded, turtle);
    processBlocks (*loaded, 4);

    EXPECT_NEAR (loadedLevel->getValue(), changedLevel, 1.0e-6f);
    EXPECT_EQ (stateStringOf (hostState (*loaded)), text);
}

class HostedLv2CraftedState : public ::testing::TestWithParam<CraftedState>
{
};

TEST_P (HostedLv2CraftedState, IsRefusedAndLeavesThePluginAsItWas)
{
    BundleLoader loader (BundleLoader::Format::lv2);
    auto instance = makeInstance (loader);
    ASSERT_NE (instance, nullptr);
    auto* level = findParameter (*instance, "Voice 3 Level");
    ASSERT_NE (level, nullptr);

    // A state that differs from a fresh one, so that a load of anything would show.
    level->setValueNotifyingHost (changedLevel);
    processBlocks (*instance, 4);
    const auto before = hostState (*instance);
    ASSERT_FALSE (stateStringRange (before).isEmpty()) << before.substring (0, 2000);

    const auto crafted = withStateString (before, GetParam().text);
    ASSERT_EQ (stateStringOf (crafted), GetParam().text);

    {
        // The string names 1 GiB: an allocation of it fails here, as on a machine short of memory.
        std::unique_ptr<ScopedAddressSpaceLimit> limit;
        if (GetParam().underAddressSpaceLimit)
        {
            limit = std::make_unique<ScopedAddressSpaceLimit> ((rlim_t) 512 << 20);
            ASSERT_TRUE (limit->isLimited());
        }

        EXPECT_NO_THROW (loadHostState (*instance, crafted));
    }

    processBlocks (*instance, 4);
    EXPECT_NEAR (level->getValue(), changedLevel, 1.0e-6f);
    EXPECT_EQ (hostState (*instance), before);
}

INSTANTIATE_TEST_SUITE_P (
    StateStrings, HostedLv2CraftedState,
    ::testing::Values (CraftedState { "NegativeSize", "-1.AAAA", false },
                       CraftedState { "SizeThatWrapsToANegativeInt", "4294967295.AAAA", false },
                       CraftedState { "SizePastEveryInteger", "99999999999999999999999999.AAAA", false },
                       CraftedState { "SizeThatIsNotANumber", "size.AAAA", false }, CraftedState { "NoDot", "AAAA", false },
                       CraftedState { "SizeLargerThanTheTextHolds", "1073741824.AAAA", true }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });
