// The voice columns: ten knobs, two frequency read-outs, the ALGO box, the voice button and
// the "M" and "S" buttons of each lane.

#include "editor/PluginEditor.h"

#include "engine/ParameterIds.h"
#include "engine/ParameterSet.h"

namespace
{
    using Tooltip = juce::String (*) (double value);

    juce::String percent (double v)
    {
        return juce::String (v * 100.0) + "%";
    }
    juce::String panAmount (double v)
    {
        return juce::String ((v - 0.5) * 200.0);
    }
    juce::String hertz (double v)
    {
        return juce::String (v) + "Hz";
    }
    juce::String milliseconds (double v)
    {
        return juce::String (v * 1000.0) + "ms";
    }

    /** Item id of the view selector that shows a setting's per-step values. */
    constexpr int viewIdOf (ParameterSet::Index setting)
    {
        return 4 + (int) setting;
    }

} // namespace

void VEXDrumAudioProcessorEditor::buildVoiceColumn (int i)
{
    const int n = i + 1;

    struct Knob
    {
        VEX::ParameterSlider& slider;
        std::unique_ptr<SliderAttachment>& attachment;
        const char* suffix;
        ParameterSet::Index setting;
        Tooltip tooltip; // null: the knob's own text, its bare value
        VEX::FrequencyLabel* readOut;
        const char* idleText;
    };

    const Knob knobs[] = {
        { levelSliders[i], levelAttachments[i], " LEVEL", ParameterSet::level, percent, nullptr, nullptr },
        { panSliders[i], panAttachments[i], " PAN", ParameterSet::pan, panAmount, nullptr, nullptr },
        { freqStartSliders[i], freqStartAttachments[i], " FREQUENCY START", ParameterSet::frequencyStart, hertz, &freqStartLabels[i],
          "Start" },
        { freqEndSliders[i], freqEndAttachments[i], " FREQUENCY END", ParameterSet::frequencyEnd, hertz, &freqEndLabels[i], "End" },
        { ratioSliders[i], ratioAttachments[i], " RATIO", ParameterSet::ratio, nullptr, nullptr, nullptr },
        { waveSliders[i], waveAttachments[i], " WAVE", ParameterSet::wave, nullptr, nullptr, nullptr },
        { feedbackSliders[i], feedbackAttachments[i], " FEEDBACK", ParameterSet::feedback, percent, nullptr, nullptr },
        { release1Sliders[i], release1Attachments[i], " RELEASE1", ParameterSet::release1, milliseconds, nullptr, nullptr },
        { release2Sliders[i], release2Attachments[i], " RELEASE2", ParameterSet::release2, milliseconds, nullptr, nullptr },
        { speedSliders[i], speedAttachments[i], " SPEED", ParameterSet::speed, nullptr, nullptr, nullptr },
    };

    for (const auto& knob : knobs)
    {
        auto& slider = knob.slider;
        slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        slider.setPopupDisplayEnabled (false, false, this, valuePopupHoverDelayMs);

        // A right click shows this setting's per-step values in the whole grid.
        const int viewId = viewIdOf (knob.setting);
        slider.onPopupMenuClick = [this, viewId] { modulationViewBox.setSelectedId (viewId, juce::sendNotificationAsync); };

        if (knob.tooltip != nullptr)
            slider.getTooltipString = [&slider, format = knob.tooltip] { return format (slider.getValue()); };

        // Listening before the binding exists, so the binding's first value reaches it.
        if (knob.readOut != nullptr)
        {
            knob.readOut->idleText = knob.idleText;
            knob.readOut->setJustificationType (juce::Justification::centredTop);
            slider.addListener (knob.readOut);
        }

        knob.attachment = std::make_unique<SliderAttachment> (audioProcessor.apvts, tavro::ParameterIds::voice (n, knob.suffix), slider);
    }

    juce::Component* const shown[] = { &levelSliders[i],     &panSliders[i],      &freqStartLabels[i], &freqEndLabels[i],
                                       &freqStartSliders[i], &freqEndSliders[i],  &ratioSliders[i],    &waveSliders[i],
                                       &feedbackSliders[i],  &release1Sliders[i], &release2Sliders[i], &speedSliders[i] };
    for (auto* c : shown)
        addAndMakeVisible (c);

    auto& algo = algoBoxes[i];
    algo.addItem ("FM", 1);
    algo.addItem ("Mix", 2);
    algo.setEditableText (false);
    algo.setLookAndFeel (&comboBoxLookAndFeel);
    addAndMakeVisible (algo);
    algoAttachments[i] = std::make_unique<ComboBoxAttachment> (audioProcessor.apvts, tavro::ParameterIds::voice (n, " ALGO"), algo);

    // Its look draws nothing: the painted column number is its face.
    auto& voice = voiceButtons[i];
    voice.setClickingTogglesState (false);
    voice.setButtonText (juce::String (n));
    voice.setLookAndFeel (&hollowButtonLookAndFeel);
    addAndMakeVisible (voice);
    fillVoiceMenu (i);

    auto& solo = soloButtons[i];
    solo.setClickingTogglesState (true);
    solo.setButtonText ("S");
    addAndMakeVisible (solo);
    soloAttachments[i] = std::make_unique<ButtonAttachment> (audioProcessor.apvts, tavro::ParameterIds::voice (n, " SOLO"), solo);

    // "M" on means the lane sounds; with the solo button's colours crossed over, a muted lane's
    // "M" looks like a lit "S".
    auto& mute = toggleButtons[i];
    mute.setClickingTogglesState (true);
    mute.setColour (juce::TextButton::buttonOnColourId, solo.findColour (juce::TextButton::buttonColourId, false));
    mute.setColour (juce::TextButton::buttonColourId, solo.findColour (juce::TextButton::buttonOnColourId, false));
    mute.setColour (juce::TextButton::textColourOffId, solo.findColour (juce::TextButton::textColourOnId, false));
    mute.setColour (juce::TextButton::textColourOnId, solo.findColour (juce::TextButton::textColourOffId, false));
    mute.setButtonText ("M");
    addAndMakeVisible (mute);
    toggleAttachments[i] = std::make_unique<ButtonAttachment> (audioProcessor.apvts, tavro::ParameterIds::voice (n, " TOGGLE"), mute);
}
