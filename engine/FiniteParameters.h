#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace tavro
{
    /*  The host parameter classes: JUCE's, except that no value that is not finite gets in.
        A NaN a host sets, normalised or plain, leaves the parameter exactly as it was; an
        infinity lands on the end of the range it points to, as JUCE's float and int classes
        already clamp it. Finite values take JUCE's own arithmetic unchanged, so saved states
        and the sound stay bit for bit as they were.

        Each class answers with a copy of JUCE's range whose conversions map a NaN to the
        parameter's present value and pass everything else to JUCE's range. Float and int
        parameters convert every value they are set to through it, so a NaN never reaches
        them; a bool parameter stores what it gets and puts its last finite value back at
        once, while the raw value the engine reads (converted through the range) never
        leaves the finite values even in between.
    */

    /** `base`, with a NaN in either direction mapped to `present()`'s plain value. */
    juce::NormalisableRange<float> refusingNaN (const juce::NormalisableRange<float>& base, std::function<float()> present);

    class FiniteParameterFloat : public juce::AudioParameterFloat
    {
    public:
        using juce::AudioParameterFloat::AudioParameterFloat;

        const juce::NormalisableRange<float>& getNormalisableRange() const override { return guarded; }

    private:
        const juce::NormalisableRange<float> guarded = refusingNaN (juce::AudioParameterFloat::getNormalisableRange(), [this] { return get(); });
    };

    class FiniteParameterInt : public juce::AudioParameterInt
    {
    public:
        using juce::AudioParameterInt::AudioParameterInt;

        const juce::NormalisableRange<float>& getNormalisableRange() const override { return guarded; }

    private:
        const juce::NormalisableRange<float> guarded = refusingNaN (juce::AudioParameterInt::getNormalisableRange(), [this] { return (float) get(); });
    };

    class FiniteParameterBool : public juce::AudioParameterBool
    {
    public:
        using juce::AudioParameterBool::AudioParameterBool;

        const juce::NormalisableRange<float>& getNormalisableRange() const override { return guarded; }

    protected:
        void valueChanged (bool newValue) override;

    private:
        std::atomic<float> lastFinite { get() ? 1.0f : 0.0f };
        const juce::NormalisableRange<float> guarded = refusingNaN (juce::AudioParameterBool::getNormalisableRange(), [this] { return lastFinite.load(); });
    };
}
