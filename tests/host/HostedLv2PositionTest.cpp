// The built LV2 and the host's transport, through JUCE's hosting (which sends a time:Position
// in every cycle for which its play head has one). A host that sends the position once, when
// the transport starts, must get the same sound as one that sends it every cycle: the plug-in
// keeps the last position and moves it on by each cycle's frames at the host's tempo.

#include "BundleLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
    // 120 BPM at 32768 Hz is 2^-14 quarter notes per frame: positions add up exactly, so both
    // runs see the same positions to the last bit.
    constexpr double sampleRate = 32768.0;
    constexpr int blockSize = 512;
    constexpr int numBlocks = 160;  // 2.5 s, five beats

    /** A rolling transport from quarter note 0 at 120 BPM, reported in every block or only in
        the first. */
    class RollingPlayHead : public juce::AudioPlayHead
    {
    public:
        explicit RollingPlayHead (bool onlyFirstBlock) : once (onlyFirstBlock) {}

        juce::Optional<PositionInfo> getPosition() const override
        {
            if (once && block > 0)
                return {};

            PositionInfo info;
            info.setBpm (120.0);
            info.setPpqPosition ((double) block * blockSize * 2.0 / sampleRate);
            info.setIsPlaying (true);
            return info;
        }

        int block = 0;

    private:
        const bool once;
    };

    /** Aux 1 to Aux 5, one after the other (Aux 6 holds a lane with random skips). */
    std::vector<float> renderLanes (juce::AudioPluginInstance& instance, RollingPlayHead& playHead)
    {
        instance.setPlayHead (&playHead);
        instance.prepareToPlay (sampleRate, blockSize);

        juce::AudioBuffer<float> buffer (instance.getTotalNumOutputChannels(), blockSize);
        juce::MidiBuffer midi;
        std::vector<float> lanes;

        for (playHead.block = 0; playHead.block < numBlocks; ++playHead.block)
        {
            buffer.clear();
            instance.processBlock (buffer, midi);

            for (int bus = 1; bus <= 5; ++bus)
            {
                const auto* samples = buffer.getReadPointer (instance.getChannelIndexInProcessBlockBuffer (false, bus, 0));
                lanes.insert (lanes.end(), samples, samples + blockSize);
            }
        }

        instance.releaseResources();
        instance.setPlayHead (nullptr);
        return lanes;
    }
}

TEST (HostedLv2Position, PositionSentOnceKeepsTheClockRunningAsIfSentEveryCycle)
{
    std::vector<float> runs[2];

    {
        BundleLoader loader (BundleLoader::Format::lv2);

        for (bool once : { false, true })
        {
            juce::String error;
            auto instance = loader.createInstance (sampleRate, blockSize, error);
            ASSERT_NE (instance, nullptr) << error;
            ASSERT_EQ (instance->getBusCount (false), 7);

            RollingPlayHead playHead (once);
            runs[once ? 1 : 0] = renderLanes (*instance, playHead);
        }
    }

    float peak = 0.0f;
    for (float s : runs[0])
        peak = std::max (peak, std::abs (s));
    ASSERT_GT (peak, 0.1f) << "the default pattern plays";

    ASSERT_EQ (runs[0].size(), runs[1].size());
    size_t firstDifference = 0;
    while (firstDifference < runs[0].size() && runs[0][firstDifference] == runs[1][firstDifference])
        ++firstDifference;

    EXPECT_EQ (firstDifference, runs[0].size()) << "block " << firstDifference / (5 * blockSize) << ", Aux "
                                                << firstDifference / blockSize % 5 + 1;
}
