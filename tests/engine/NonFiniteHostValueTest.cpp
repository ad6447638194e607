// Values that are not finite, set by a host on any of the 97 parameters (float, int, bool and
// the exponential frequency and release ranges), the ways the wrappers set them: normalised
// without notification (VST3's processor side), normalised with it, and as a plain value
// (LV2). A NaN leaves the parameter exactly as it was; an infinity lands on the end of the
// range it points to. Nothing that is not finite reaches a raw value, a voice or the output.

#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    using namespace tavro::EngineTest;

    enum class Route
    {
        normalised,
        normalisedNotifying,
        plain
    };

    void setFromHost (juce::RangedAudioParameter& param, Route route, float value)
    {
        switch (route)
        {
            case Route::normalised:
                static_cast<juce::AudioProcessorParameter&> (param).setValue (value);
                param.sendValueChangedMessageToListeners (value);
                break;
            case Route::normalisedNotifying:
                param.setValueNotifyingHost (value);
                break;
            case Route::plain:
                param.setValueNotifyingHost (param.convertTo0to1 (value));
                break;
        }
    }

    bool voicesAreFinite (const VEXDrumAudioProcessor& processor)
    {
        for (const auto& voice : processor.voices)
        {
            if (! std::isfinite (voice.outL) || ! std::isfinite (voice.outR))
                return false;

            for (float v : voice.perHitValues)
                if (! std::isfinite (v))
                    return false;
        }

        return true;
    }

    /** A rolling transport that moves on by one block per call, and a note on every lane at
        the start of each block, so that every lane fires with whatever the parameters hold. */
    class RunningRig
    {
    public:
        RunningRig()
        {
            playHead.playing = true;
            prepare (processor, playHead, 48000.0, blockSize);
        }

        juce::AudioBuffer<float> renderBlock()
        {
            juce::MidiBuffer midi;
            for (int channel = 1; channel <= 6; ++channel)
                midi.addEvent (juce::MidiMessage::noteOn (channel, 60, (juce::uint8) 100), 0);

            auto buffer = tavro::EngineTest::renderBlock (processor, blockSize, midi);
            playHead.ppq += blockSize * playHead.bpm / 60.0 / 48000.0;
            return buffer;
        }

        static constexpr int blockSize = 256;
        FixedPlayHead playHead;
        VEXDrumAudioProcessor processor { noTuning() };
    };

    struct Case
    {
        const char* name;
        float value;
        Route route;
    };

    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();

    const Case cases[] = {
        { "NaN", nan, Route::normalised },
        { "NaNNotifying", nan, Route::normalisedNotifying },
        { "NaNPlain", nan, Route::plain },
        { "PlusInfinity", inf, Route::normalised },
        { "MinusInfinity", -inf, Route::normalised },
        { "PlusInfinityPlain", inf, Route::plain },
        { "MinusInfinityPlain", -inf, Route::plain },
    };
}

class NonFiniteHostValue : public ::testing::TestWithParam<Case>
{
};

TEST_P (NonFiniteHostValue, NeverReachesAParameterAVoiceOrTheOutput)
{
    const auto& c = GetParam();
    RunningRig rig;
    auto& processor = rig.processor;

    for (auto* p : processor.getParameters())
    {
        auto& param = dynamic_cast<juce::RangedAudioParameter&> (*p);
        const auto id = param.paramID;
        const float before = param.getValue();
        const float plainBefore = param.convertFrom0to1 (before);

        setFromHost (param, c.route, c.value);

        const float after = param.getValue();
        const float raw = processor.apvts.getRawParameterValue (id)->load();
        ASSERT_TRUE (std::isfinite (after)) << id;
        ASSERT_TRUE (std::isfinite (raw)) << id;
        EXPECT_EQ (raw, param.convertFrom0to1 (after)) << id;

        if (std::isnan (c.value))
        {
            EXPECT_EQ (after, before) << id << ": a NaN changes nothing";
            EXPECT_EQ (raw, plainBefore) << id;
        }
        else
        {
            EXPECT_EQ (after, c.value > 0.0f ? 1.0f : 0.0f) << id << ": an infinity lands on the end of the range";
        }

        const auto buffer = rig.renderBlock();
        ASSERT_TRUE (std::isfinite (peakOrNaN (buffer))) << id;
        ASSERT_TRUE (voicesAreFinite (processor)) << id;

        // One parameter at a time at its extreme, the others as the default program has them.
        param.setValueNotifyingHost (before);
    }

    // The lanes did sound, so the check above looked at real hits.
    EXPECT_GT (peakOrNaN (rig.renderBlock()), 1.0e-3f);
}

INSTANTIATE_TEST_SUITE_P (Values, NonFiniteHostValue, ::testing::ValuesIn (cases),
                          [] (const ::testing::TestParamInfo<Case>& info) { return std::string (info.param.name); });
