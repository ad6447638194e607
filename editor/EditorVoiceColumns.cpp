// The voice columns: ten knobs, two frequency read-outs, the ALGO box, the voice button and
// the "M" and "S" buttons of each lane.

#include "editor/PluginEditor.h"

#include "editor/ModulationViewIds.h"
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

    struct KnobSetup
    {
        ParameterSet::Index setting;
        Tooltip tooltip; // null: the knob's own text, its bare value
    };

    // The ten knobs in the order they are set up, which is the design's own: neither the
    // index order nor the host's.
    constexpr KnobSetup knobsInSetupOrder[] = {
        { ParameterSet::level, percent },
        { ParameterSet::pan, panAmount },
        { ParameterSet::frequencyStart, hertz },
        { ParameterSet::frequencyEnd, hertz },
        { ParameterSet::ratio, nullptr },
        { ParameterSet::wave, nullptr },
        { ParameterSet::feedback, percent },
        { ParameterSet::release1, milliseconds },
        { ParameterSet::release2, milliseconds },
        { ParameterSet::speed, nullptr },
    };

    /** One knob for each setting with a per-step view. */
    constexpr bool eachViewedSettingSetUpOnce() noexcept
    {
        for (int setting = 0; setting < ParameterSet::numStepValues; ++setting)
        {
            int count = 0;
            for (const auto& knob : knobsInSetupOrder)
                count += knob.setting == setting ? 1 : 0;

            if (count != (tavro::ModulationViewIds::hasView ((ParameterSet::Index) setting) ? 1 : 0))
                return false;
        }
        return true;
    }
    static_assert (eachViewedSettingSetUpOnce());
} // namespace

VEXDrumAudioProcessorEditor::KnobSlot VEXDrumAudioProcessorEditor::knob (int i, ParameterSet::Index setting)
{
    switch (setting)
    {
        case ParameterSet::level: return { levelSliders[i], levelAttachments[i] };
        case ParameterSet::pan: return { panSliders[i], panAttachments[i] };
        case ParameterSet::frequencyStart: return { freqStartSliders[i], freqStartAttachments[i] };
        case ParameterSet::frequencyEnd: return { freqEndSliders[i], freqEndAttachments[i] };
        case ParameterSet::ratio: return { ratioSliders[i], ratioAttachments[i] };
        case ParameterSet::speed: return { speedSliders[i], speedAttachments[i] };
        case ParameterSet::wave: return { waveSliders[i], waveAttachments[i] };
        case ParameterSet::feedback: return { feedbackSliders[i], feedbackAttachments[i] };
        case ParameterSet::release1: return { release1Sliders[i], release1Attachments[i] };
        case ParameterSet::release2: return { release2Sliders[i], release2Attachments[i] };
        case ParameterSet::algorithm: // a box, not a knob
        case ParameterSet::numIndices: break;
    }

    jassertfalse;
    return { levelSliders[i], levelAttachments[i] };
}

VEXDrumAudioProcessorEditor::ReadOut VEXDrumAudioProcessorEditor::readOut (int i, ParameterSet::Index setting)
{
    if (setting == ParameterSet::frequencyStart)
        return { &freqStartLabels[i], "Start" };
    if (setting == ParameterSet::frequencyEnd)
        return { &freqEndLabels[i], "End" };
    return { nullptr, nullptr };
}

void VEXDrumAudioProcessorEditor::buildVoiceColumn (int i)
{
    namespace Ids = tavro::ParameterIds;
    const int n = i + 1;

    for (const auto& setup : knobsInSetupOrder)
    {
        auto& slider = knob (i, setup.setting).slider;
        slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        slider.setPopupDisplayEnabled (false, false, this, valuePopupHoverDelayMs);

        // A right click shows this setting's per-step values in the whole grid.
        const int viewId = tavro::ModulationViewIds::of (setup.setting);
        slider.onPopupMenuClick = [this, viewId] { modulationViewBox.setSelectedId (viewId, juce::sendNotificationAsync); };

        if (setup.tooltip != nullptr)
            slider.getTooltipString = [&slider, format = setup.tooltip] { return format (slider.getValue()); };

        // Listening before the binding exists, so the binding's first value reaches it.
        if (const auto shown = readOut (i, setup.setting); shown.label != nullptr)
        {
            shown.label->idleText = shown.idleText;
            shown.label->setJustificationType (juce::Justification::centredTop);
            slider.addListener (shown.label);
        }

        knob (i, setup.setting).attachment = std::make_unique<SliderAttachment> (audioProcessor.apvts, Ids::voiceSetting (n, setup.setting), slider);
    }

    // The read-outs go in before the first knob that has one, so that the knobs lie above
    // the read-outs' top edge, which they overlap.
    bool readOutsAdded = false;
    for (const auto& setup : knobsInSetupOrder)
    {
        if (readOut (i, setup.setting).label != nullptr && ! readOutsAdded)
        {
            for (const auto& other : knobsInSetupOrder)
                if (auto* label = readOut (i, other.setting).label)
                    addAndMakeVisible (label);
            readOutsAdded = true;
        }

        addAndMakeVisible (knob (i, setup.setting).slider);
    }

    auto& algo = algoBoxes[i];
    algo.addItem ("FM", 1);
    algo.addItem ("Mix", 2);
    algo.setEditableText (false);
    algo.setLookAndFeel (&comboBoxLookAndFeel);
    addAndMakeVisible (algo);
    algoAttachments[i] = std::make_unique<ComboBoxAttachment> (audioProcessor.apvts, Ids::voiceSetting (n, ParameterSet::algorithm), algo);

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
    soloAttachments[i] = std::make_unique<ButtonAttachment> (audioProcessor.apvts, Ids::voiceSolo (n), solo);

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
    toggleAttachments[i] = std::make_unique<ButtonAttachment> (audioProcessor.apvts, Ids::voiceToggle (n), mute);
}
