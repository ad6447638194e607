// The built VST3 and LV2 bundles, loaded through JUCE's own plug-in hosting: what a host sees
// of them (name, buses, parameters), that their window opens and closes, and that a MIDI note
// on channel n sounds lane n's aux bus.

#include "BundleLoader.h"
#include "StoppedPlayHead.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace
{
    using Format = BundleLoader::Format;

    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr int numLanes = 6;
    constexpr int numOutputBuses = 1 + numLanes;

    juce::StringArray expectedParameterNames()
    {
        static const char* const voiceRows[] = { "Toggle",        "Solo",  "Level", "Pan",      "Start Frequency",
                                                 "End Frequency", "Ratio", "Wave",  "Feedback", "Release 1",
                                                 "Release 2",     "Speed", "Algorithm" };

        juce::StringArray names { "Selected Pattern" };

        for (int lane = 1; lane <= numLanes; ++lane)
        {
            for (const auto* row : voiceRows)
                names.add ("Voice " + juce::String (lane) + " " + row);

            names.add ("Track " + juce::String (lane));
            names.add ("Track " + juce::String (lane) + " Length");
            names.add ("Track " + juce::String (lane) + " Speed");
        }

        return names;
    }

    /** Parameters the format wrappers add beside the plug-in's own. */
    bool isWrapperParameter (juce::AudioPluginInstance& instance, juce::AudioProcessorParameter& parameter)
    {
        const auto name = parameter.getName (1024);
        return &parameter == instance.getBypassParameter() || name == "Bypass" || name == "Program" || name.startsWith ("MIDI CC ");
    }

    /** Per output bus, the RMS over both channels and all rendered samples. */
    using BusLevels = std::array<double, numOutputBuses>;

    BusLevels renderNote (juce::AudioPluginInstance& instance, int channel, int numBlocks)
    {
        StoppedPlayHead playHead;
        instance.setPlayHead (&playHead);
        instance.prepareToPlay (sampleRate, blockSize);

        std::array<double, numOutputBuses> sumOfSquares {};
        std::array<int, numOutputBuses> counts {};

        juce::AudioBuffer<float> buffer (instance.getTotalNumOutputChannels(), blockSize);
        juce::MidiBuffer midi;

        for (int block = 0; block < numBlocks; ++block)
        {
            midi.clear();
            if (block == 0)
                midi.addEvent (juce::MidiMessage::noteOn (channel, 60, (juce::uint8)100), 32);

            buffer.clear();
            instance.processBlock (buffer, midi);

            for (int bus = 0; bus < numOutputBuses; ++bus)
            {
                const int first = instance.getChannelIndexInProcessBlockBuffer (false, bus, 0);

                for (int c = 0; c < instance.getChannelCountOfBus (false, bus); ++c)
                {
                    const auto* samples = buffer.getReadPointer (first + c);

                    for (int i = 0; i < blockSize; ++i)
                        sumOfSquares[(size_t) bus] += (double) samples[i] * samples[i];

                    counts[(size_t) bus] += blockSize;
                }
            }
        }

        instance.releaseResources();
        instance.setPlayHead (nullptr);

        BusLevels levels {};
        for (size_t bus = 0; bus < levels.size(); ++bus)
            levels[bus] = counts[bus] > 0 ? std::sqrt (sumOfSquares[bus] / counts[bus]) : 0.0;

        return levels;
    }

    /** One loader per format, shared by the tests of a suite: the LV2 format scans its search
        path when it is made. Released when a suite ends, while JUCE is still initialised. */
    struct Loaders
    {
        static BundleLoader& get (Format format)
        {
            auto& slot = loaders[format == Format::vst3 ? 0 : 1];
            if (slot == nullptr)
                slot = std::make_unique<BundleLoader> (format);
            return *slot;
        }

        static void release()
        {
            for (auto& loader : loaders)
                loader.reset();
        }

        static inline std::array<std::unique_ptr<BundleLoader>, 2> loaders;
    };

    std::unique_ptr<juce::AudioPluginInstance> makeInstance (Format format)
    {
        juce::String error;
        auto instance = Loaders::get (format).createInstance (sampleRate, blockSize, error);
        EXPECT_NE (instance, nullptr) << BundleLoader::formatName (format) << ": " << error;
        return instance;
    }

    std::string formatCaseName (const ::testing::TestParamInfo<Format>& info)
    {
        return BundleLoader::formatName (info.param).toStdString();
    }

    std::string laneCaseName (const ::testing::TestParamInfo<std::tuple<Format, int>>& info)
    {
        return BundleLoader::formatName (std::get<0> (info.param)).toStdString() + "_Channel" + std::to_string (std::get<1> (info.param));
    }
}

//==============================================================================
class HostedBundle : public ::testing::TestWithParam<Format>
{
public:
    static void TearDownTestSuite() { Loaders::release(); }
};

TEST_P (HostedBundle, IsFoundOnceUnderItsName)
{
    const auto& descriptions = Loaders::get (GetParam()).getDescriptions();
    ASSERT_EQ (descriptions.size(), 1);
    EXPECT_EQ (descriptions[0]->name, "Tavro Lumeta");
    EXPECT_TRUE (descriptions[0]->isInstrument);

    const auto instance = makeInstance (GetParam());
    ASSERT_NE (instance, nullptr);
    EXPECT_EQ (instance->getName(), "Tavro Lumeta");
    EXPECT_TRUE (instance->acceptsMidi());
}

TEST_P (HostedBundle, HasSevenStereoOutputsAndNoInput)
{
    const auto instance = makeInstance (GetParam());
    ASSERT_NE (instance, nullptr);

    EXPECT_EQ (instance->getTotalNumInputChannels(), 0);
    EXPECT_EQ (instance->getTotalNumOutputChannels(), 2 * numOutputBuses);
    ASSERT_EQ (instance->getBusCount (false), numOutputBuses);

    for (int bus = 0; bus < numOutputBuses; ++bus)
    {
        EXPECT_EQ (instance->getChannelLayoutOfBus (false, bus), juce::AudioChannelSet::stereo()) << "bus " << bus;
        EXPECT_EQ (instance->getChannelIndexInProcessBlockBuffer (false, bus, 0), 2 * bus) << "bus " << bus;
    }
}

TEST_P (HostedBundle, NamesItsOutputBuses)
{
    // Both formats carry bus names: VST3 in its bus info, LV2 as the names of the port groups
    // that JUCE's wrapper writes into the bundle's description.
    const auto instance = makeInstance (GetParam());
    ASSERT_NE (instance, nullptr);
    ASSERT_EQ (instance->getBusCount (false), numOutputBuses);

    EXPECT_EQ (instance->getBus (false, 0)->getName(), "Output");
    for (int lane = 1; lane <= numLanes; ++lane)
        EXPECT_EQ (instance->getBus (false, lane)->getName(), "Aux " + juce::String (lane));
}

TEST_P (HostedBundle, ListsTheNinetySevenParameters)
{
    const auto instance = makeInstance (GetParam());
    ASSERT_NE (instance, nullptr);

    juce::StringArray names;
    for (auto* parameter : instance->getParameters())
        if (! isWrapperParameter (*instance, *parameter))
            names.add (parameter->getName (1024));

    auto expected = expectedParameterNames();
    ASSERT_EQ (expected.size(), 97);
    EXPECT_EQ (names.size(), expected.size());

    // VST3 keeps the creation order. LV2 describes parameters as an unordered set of
    // properties, and hosts list them by URI, so there only the set of names can match.
    if (GetParam() == Format::lv2)
    {
        names.sortNatural();
        expected.sortNatural();
    }

    for (int i = 0; i < juce::jmin (names.size(), expected.size()); ++i)
        EXPECT_EQ (names[i], expected[i]) << "parameter " << i;
}

TEST_P (HostedBundle, OpensAndClosesItsWindow)
{
    // JUCE's VST3 host asks the plug-in for its view without showing it; its LV2 host embeds
    // the plug-in's window in an X window of its own and so needs a display. The CTest test
    // host.window runs this on a private Xvfb server.
    if (GetParam() == Format::lv2 && juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "JUCE's LV2 host needs an X display for a plug-in window";

    const auto instance = makeInstance (GetParam());
    ASSERT_NE (instance, nullptr);
    ASSERT_TRUE (instance->hasEditor());

    // Twice: a host opens the window again after closing it, on the same instance.
    for (int round = 0; round < 2; ++round)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr) << "round " << round;
        EXPECT_EQ (instance->getActiveEditor(), editor.get());
        EXPECT_EQ (editor->getWidth(), 1069) << "round " << round;
        EXPECT_EQ (editor->getHeight(), 802) << "round " << round;

        // The window's timer and posted work run for a moment, as they would on screen.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (100);

        editor.reset();
        EXPECT_EQ (instance->getActiveEditor(), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedBundle, ::testing::Values (Format::vst3, Format::lv2), formatCaseName);

//==============================================================================
class HostedBundleMidi : public ::testing::TestWithParam<std::tuple<Format, int>>
{
public:
    static void TearDownTestSuite() { Loaders::release(); }
};

TEST_P (HostedBundleMidi, NoteOnChannelSoundsOnlyThatLanesAuxBus)
{
    const auto [format, lane] = GetParam();
    const auto instance = makeInstance (format);
    ASSERT_NE (instance, nullptr);
    ASSERT_EQ (instance->getBusCount (false), numOutputBuses);

    // About 85 ms: the hit (released over about 0.1 s by default) is still sounding at the end.
    const auto levels = renderNote (*instance, lane, 8);

    // Audible: well above float noise, far below the level of a default hit (about 0.1 RMS).
    constexpr double audible = 1.0e-3;
    // A bus with no voice on it is exactly silent; allow for denormal-sized leftovers only.
    constexpr double silent = 1.0e-7;

    EXPECT_GT (levels[0], audible) << "main output";

    for (int bus = 1; bus < numOutputBuses; ++bus)
    {
        if (bus == lane)
            EXPECT_GT (levels[(size_t) bus], audible) << "Aux " << bus;
        else
            EXPECT_LT (levels[(size_t) bus], silent) << "Aux " << bus;
    }
}

INSTANTIATE_TEST_SUITE_P (FormatsAndLanes, HostedBundleMidi,
                          ::testing::Combine (::testing::Values (Format::vst3, Format::lv2), ::testing::Range (1, numLanes + 1)),
                          laneCaseName);
