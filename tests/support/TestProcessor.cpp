#include "tests/support/TestProcessor.h"

namespace tavro::TestSupport
{
    const MtsTuningLibrary& noTuning()
    {
        static const MtsTuningLibrary library { std::vector<std::string> {} };
        return library;
    }

    std::unique_ptr<VEXDrumAudioProcessor> makeProcessor()
    {
        return std::make_unique<VEXDrumAudioProcessor> (noTuning());
    }

    juce::RangedAudioParameter& hostParameter (VEXDrumAudioProcessor& processor, const juce::String& id)
    {
        auto* parameter = processor.apvts.getParameter (id);
        jassert (parameter != nullptr);
        return *parameter;
    }

    void setPlain (VEXDrumAudioProcessor& processor, const juce::String& id, float plain)
    {
        setPlain (hostParameter (processor, id), plain);
    }

    void setPlain (juce::RangedAudioParameter& parameter, float plain)
    {
        parameter.setValueNotifyingHost (parameter.convertTo0to1 (plain));
    }

    float plainOf (const juce::RangedAudioParameter& parameter)
    {
        return parameter.convertFrom0to1 (parameter.getValue());
    }

    int intValue (const juce::RangedAudioParameter& parameter)
    {
        return dynamic_cast<const juce::AudioParameterInt&> (parameter).get();
    }

    float rawValue (VEXDrumAudioProcessor& processor, const juce::String& id)
    {
        return processor.apvts.getRawParameterValue (id)->load();
    }
} // namespace tavro::TestSupport
