// The Standalone's check of its settings before JUCE's holder reads them: a stored state that
// would stop the app or that the plug-in refuses is emptied, also where it comes from the
// fallback settings; a state the plug-in saved stays; the other settings (the audio device
// above all) are never touched.

#include "plugin/StandaloneSettings.h"

#include "support/TestProcessor.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace
{
    using tavro::StandaloneSettings::removeUnloadableState;
    using tavro::StandaloneSettings::stateKey;

    const char* const audioSetup = "<DEVICESETUP deviceType=\"ALSA\" audioOutputDeviceName=\"Lumeta Test Out\" "
                                   "audioInputDeviceName=\"\" audioDeviceRate=\"48000.0\" audioDeviceBufferSize=\"256\"/>";

    /** Settings as the Standalone keeps them, with `state` as the stored plug-in state. */
    void fill (juce::PropertySet& settings, const juce::String& state)
    {
        settings.setValue ("audioSetup", juce::parseXML (audioSetup).get());
        settings.setValue ("shouldMuteInput", true);
        settings.setValue ("windowX", 40);
        settings.setValue (stateKey, state);
    }

    void expectOtherSettingsKept (juce::PropertySet& settings)
    {
        const auto device = settings.getXmlValue ("audioSetup");
        ASSERT_NE (device, nullptr);
        EXPECT_TRUE (device->isEquivalentTo (juce::parseXML (audioSetup).get(), false));
        EXPECT_TRUE (settings.getBoolValue ("shouldMuteInput"));
        EXPECT_EQ (settings.getIntValue ("windowX"), 40);
        EXPECT_EQ (settings.getAllProperties().size(), 4);
    }

    juce::MemoryBlock savedState()
    {
        auto processor = tavro::TestSupport::makeProcessor();
        juce::MemoryBlock block;
        processor->getStateInformation (block);
        return block;
    }

    juce::String encoded (const void* data, size_t size)
    {
        return juce::MemoryBlock (data, size).toBase64Encoding();
    }

    /** A row names its state by a function: the saved ones need a processor, which is made
        only once JUCE is running. */
    struct DamagedState
    {
        const char* name;
        juce::String (*text)();
    };

    std::ostream& operator<< (std::ostream& os, const DamagedState& c) { return os << c.name; }

    class RemoveUnloadableState : public ::testing::TestWithParam<DamagedState>
    {
    };

    juce::String savedWithSize (const juce::String& size)
    {
        const auto text = savedState().toBase64Encoding();
        return size + text.fromFirstOccurrenceOf (".", true, false);
    }

    juce::String savedCutShort()
    {
        const auto block = savedState();
        return encoded (block.getData(), block.getSize() / 2);
    }

    juce::String savedWithOneByteChanged()
    {
        // The first byte of the root's type name: a tree of another type.
        auto block = savedState();
        block[0] = 0;
        return block.toBase64Encoding();
    }
} // namespace

TEST_P (RemoveUnloadableState, EmptiesTheStateAndKeepsTheRest)
{
    juce::PropertySet settings;
    fill (settings, GetParam().text());

    EXPECT_TRUE (removeUnloadableState (settings));
    EXPECT_EQ (settings.getValue (stateKey), juce::String());
    expectOtherSettingsKept (settings);

    // The holder reads an empty state as none.
    juce::MemoryBlock block;
    EXPECT_FALSE (block.fromBase64Encoding (settings.getValue (stateKey)) && block.getSize() > 0);
}

TEST_P (RemoveUnloadableState, HidesAStateInTheFallbackSettings)
{
    // JUCE's user settings fall back on the settings common to all users: on Linux the same
    // file, read twice.
    const auto text = GetParam().text();
    juce::PropertySet common;
    fill (common, text);
    juce::PropertySet settings;
    fill (settings, text);
    settings.removeValue (stateKey);
    settings.setFallbackPropertySet (&common);

    EXPECT_TRUE (removeUnloadableState (settings));
    EXPECT_EQ (settings.getValue (stateKey), juce::String());
    EXPECT_EQ (common.getValue (stateKey), text);
}

INSTANTIATE_TEST_SUITE_P (
    DamagedSettingsFiles, RemoveUnloadableState,
    ::testing::Values (DamagedState { "minusOne", [] { return juce::String ("-1.AAAA"); } },
                       DamagedState { "twoTo32MinusOne", [] { return juce::String ("4294967295.AAAA"); } },
                       DamagedState { "pastSixtyFourBits", [] { return juce::String ("99999999999999999999.AAAA"); } },
                       DamagedState { "sizeLargerThanItsText", [] { return savedWithSize ("99999999"); } },
                       DamagedState { "sizeWithASign", [] { return savedWithSize ("+9"); } },
                       DamagedState { "noDot", [] { return juce::String ("AAAA"); } },
                       DamagedState { "emptyState", [] { return juce::String ("0."); } },
                       DamagedState { "sizeShorterThanTheState", [] { return savedWithSize ("100"); } },
                       DamagedState { "threeZeroBytes", [] { return juce::String ("3.AAAA"); } },
                       DamagedState { "cutShort", savedCutShort }, DamagedState { "oneByteChanged", savedWithOneByteChanged },
                       DamagedState { "notATree", [] { return encoded ("Tavro Lumeta", 12); } }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (StandaloneSettings, KeepsAStateThePlugInSaved)
{
    const auto state = savedState().toBase64Encoding();

    juce::PropertySet settings;
    fill (settings, state);

    EXPECT_FALSE (removeUnloadableState (settings));
    EXPECT_EQ (settings.getValue (stateKey), state);
    expectOtherSettingsKept (settings);
}

TEST (StandaloneSettings, ChangesNothingWithoutAState)
{
    juce::PropertySet settings;
    fill (settings, {});

    EXPECT_FALSE (removeUnloadableState (settings));
    expectOtherSettingsKept (settings);

    settings.removeValue (stateKey);
    EXPECT_FALSE (removeUnloadableState (settings));
    EXPECT_FALSE (settings.containsKey (stateKey));
}
