/*
 * Builds test processors around one shared, empty tuning library, and reads integer parameters and
 * the engine's raw atomic values.
 */
#include "tests/support/TestProcessor.h"

namespace tavro::TestSupport
{
    const tavro::MtsTuningLibrary& noTuning()
    {
        // A function-local static, built on the first call and kept until the program exits.
        static const tavro::MtsTuningLibrary library { std::vector<std::string> {} };
        return library;
    }

    std::unique_ptr<VEXDrumAudioProcessor> makeProcessor()
    {
        return std::make_unique<VEXDrumAudioProcessor> (noTuning());
    }

    int intValue (const juce::RangedAudioParameter& parameter)
    {
        // A reference dynamic_cast, so a parameter that is not an AudioParameterInt throws
        // std::bad_cast.
        return dynamic_cast<const juce::AudioParameterInt&> (parameter).get();
    }

    float rawValue (VEXDrumAudioProcessor& processor, const juce::String& id)
    {
        return processor.apvts.getRawParameterValue (id)->load();
    }
} // namespace tavro::TestSupport
