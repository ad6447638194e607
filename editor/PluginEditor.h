#pragma once

#include "controls/ClearTrackAttachment.h"
#include "controls/DrumTrackAttachment.h"
#include "controls/DrumTrackButton.h"
#include "controls/EmbeddedFieldFocus.h"
#include "controls/FrequencyLabel.h"
#include "controls/LengthButtonAttachment.h"
#include "controls/MidiDragButton.h"
#include "controls/ModulationSlider.h"
#include "controls/PanParameterSlider.h"
#include "controls/ParameterSlider.h"
#include "controls/PatternAttachment.h"
#include "controls/PopupButton.h"
#include "controls/RandomizerAttachment.h"
#include "controls/TrackMidiDragButton.h"
#include "editor/EditorLayout.h"
#include "engine/PluginProcessor.h"
#include "lookandfeel/ComboBoxLookAndFeel.h"
#include "lookandfeel/HollowButtonLookAndFeel.h"
#include "lookandfeel/LumetaLookAndFeel.h"
#include "lookandfeel/LumetaTrackLookAndFeel.h"
#include "lookandfeel/PlusMinusLookAndFeel.h"
#include "lookandfeel/RandomizeDiceLookAndFeel.h"
#include "lookandfeel/TrackComboBoxLookAndFeel.h"
#include "lookandfeel/XLookAndFeel.h"
#include "presets/PresetManagerComponent.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/** The plug-in window: six voice columns, the 6 x 16 step grid with its track controls, the
    pattern bar and the preset overlay, laid out on a 1264 x 948 design canvas that scales
    with the window at 4:3. A window of another shape shows that content whole in its middle.

    One large object on purpose: every widget and look is a direct member, so opening the
    window allocates no widget. The order of the members matters: the looks come before
    every component, so they outlive them, and every binding comes after the widgets it
    binds, so it is destroyed first. Message thread only. */
class VEXDrumAudioProcessorEditor : public juce::AudioProcessorEditor, private juce::Timer
{
public:
    static constexpr int numLanes = VEXDrumAudioProcessor::numLanes;
    static constexpr int numSteps = VEXDrumAudioProcessor::numSteps;
    static constexpr int numPatterns = VEXDrumAudioProcessor::numPatterns;

    explicit VEXDrumAudioProcessorEditor (VEXDrumAudioProcessor&);
    ~VEXDrumAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    /** The editor consumes no key, so every key press passes on to the host. */
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;
    /** Keeps the resizer corner at the content's bottom right, wherever the base class puts it. */
    void childBoundsChanged (juce::Component*) override;

    /** Places track row `track` (0 to 5) and marks its steps at or beyond the track length. */
    void resizedStaticTrack (int track);

    /** Marks step `step` of `track` as playing on its button and bar; any step outside 0 to
        15 clears the marks. Requests no repaint. */
    void setTrackActiveStep (int track, int step);

    /** Applies the view chosen in `modulationViewBox` to all six tracks. */
    void changeModulationView();
    /** Builds view `mode` (the chosen item id - 4: -3 "Gates", -2 "Delay", -1 "Random Skip",
        0 to 9 a step-modulation setting) for one track; any other mode changes nothing. */
    void changeModulationView (int track, int mode);

    /** The 40 ms poll: shows each track's newly published step and rebuilds the step views
        after a state load or a pattern switch of the engine. Public so it can be driven
        without waiting for the timer. */
    void timerCallback() override;

    /** "Copy" of a voice menu (voice 0 to 5): the lane's eleven settings into the voice
        clipboard. */
    void voicePopupCopyCallback (int voice);
    /** "Copy" of a track menu (track 0 to 5): the track of the active pattern, with the live
        masks, speeds and lengths stored first, into the track clipboard. Nothing while no
        pattern is active. */
    void trackPopupCopyCallback (int track);
    /** "Copy" of a pattern menu (pattern 0 to 15) into the pattern clipboard; the active
        pattern's live masks, speeds and lengths are stored first. */
    void patternPopupCopyCallback (int pattern);

    //==============================================================================
    // The content area's margins in the window, set by the layout (EditorLayout::Mapping).
    int offsetX = 0;
    int offsetY = 0;
    VEXDrumAudioProcessor& audioProcessor;

    LumetaLookAndFeel mainLookAndFeel;
    LumetaTrackLookAndFeel trackLookAndFeel;
    RandomizeDiceLookAndFeel randomizeDiceLookAndFeel;
    XLookAndFeel xLookAndFeel;
    PlusMinusLookAndFeel plusMinusLookAndFeel;
    HollowButtonLookAndFeel hollowButtonLookAndFeel;
    ComboBoxLookAndFeel comboBoxLookAndFeel;
    TrackComboBoxLookAndFeel trackComboBoxLookAndFeel;

    juce::Image texture;
    int cachedStep[numLanes]{};

    juce::TextButton presetsButton;
    PresetManagerComponent presetManager;

    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;
    using ComboBoxAttachment = juce::AudioProcessorValueTreeState::ComboBoxAttachment;

    VEX::PopupButton voiceButtons[numLanes];
    juce::TextButton toggleButtons[numLanes];
    std::unique_ptr<ButtonAttachment> toggleAttachments[numLanes];
    juce::TextButton soloButtons[numLanes];
    std::unique_ptr<ButtonAttachment> soloAttachments[numLanes];
    VEX::PanParameterSlider panSliders[numLanes];
    std::unique_ptr<SliderAttachment> panAttachments[numLanes];
    VEX::ParameterSlider levelSliders[numLanes];
    std::unique_ptr<SliderAttachment> levelAttachments[numLanes];
    VEX::FrequencyLabel freqStartLabels[numLanes];
    VEX::ParameterSlider freqStartSliders[numLanes];
    std::unique_ptr<SliderAttachment> freqStartAttachments[numLanes];
    VEX::FrequencyLabel freqEndLabels[numLanes];
    VEX::ParameterSlider freqEndSliders[numLanes];
    std::unique_ptr<SliderAttachment> freqEndAttachments[numLanes];
    VEX::ParameterSlider ratioSliders[numLanes];
    std::unique_ptr<SliderAttachment> ratioAttachments[numLanes];
    VEX::ParameterSlider waveSliders[numLanes];
    std::unique_ptr<SliderAttachment> waveAttachments[numLanes];
    VEX::ParameterSlider feedbackSliders[numLanes];
    std::unique_ptr<SliderAttachment> feedbackAttachments[numLanes];
    VEX::ParameterSlider release1Sliders[numLanes];
    std::unique_ptr<SliderAttachment> release1Attachments[numLanes];
    VEX::ParameterSlider release2Sliders[numLanes];
    std::unique_ptr<SliderAttachment> release2Attachments[numLanes];
    VEX::ParameterSlider speedSliders[numLanes];
    std::unique_ptr<SliderAttachment> speedAttachments[numLanes];
    juce::ComboBox algoBoxes[numLanes];
    std::unique_ptr<ComboBoxAttachment> algoAttachments[numLanes];

    VEX::DrumTrackButton stepButtons[numLanes * numSteps];
    std::unique_ptr<VEX::DrumTrackAttachment> drumTrackAttachments[numLanes];
    juce::Array<juce::Button*> trackStepButtonLists[numLanes];
    juce::TextButton randomButtons[numLanes];
    std::unique_ptr<VEX::RandomizerAttachment> randomizerAttachments[numLanes][numSteps];
    juce::TextButton clearButtons[numLanes];
    std::unique_ptr<VEX::ClearTrackAttachment> clearTrackAttachments[numLanes][numSteps];
    VEX::PopupButton patternButtons[numPatterns];
    juce::Array<juce::Button*> patternButtonList;
    std::unique_ptr<VEX::PatternAttachment> patternAttachment;
    juce::TextButton plusButtons[numLanes];
    juce::TextButton minusButtons[numLanes];
    std::unique_ptr<VEX::LengthButtonAttachment> lengthButtonAttachments[numLanes];
    juce::ComboBox trackSpeedBoxes[numLanes];
    std::unique_ptr<ComboBoxAttachment> trackSpeedAttachments[numLanes];
    VEX::ModulationSlider modulationSliders[numLanes * numSteps];
    std::unique_ptr<juce::SliderParameterAttachment> stepSliderAttachments[numLanes][numSteps];
    juce::ComboBox modulationViewBox;
    VEX::MidiDragButton patternDragButton;
    VEX::TrackMidiDragButton trackDragButtons[numLanes];

private:
    // The knobs' and bars' value pop-up is switched off; were it on, it would belong to the
    // editor and wait this long while hovering.
    static constexpr int valuePopupHoverDelayMs = 2000;

    // Construction, one group of widgets each (the files are named after them).
    void buildVoiceColumn (int lane);
    void buildTrackRow (int lane);
    void buildPatternButtons();
    void buildModulationViewBox();

    // A voice column's widgets by what they stand for. The one place that pairs a knob member
    // with its setting; everything else (binding, view, order, place) follows the setting.
    struct KnobSlot
    {
        VEX::ParameterSlider& slider;
        std::unique_ptr<SliderAttachment>& attachment;
    };
    /** The knob of `setting` in lane index `lane`; only settings with a per-step view have one. */
    KnobSlot knob (int lane, ParameterSet::Index setting);
    /** The frequency read-out listening to a knob, with its idle text; a null label for a
        knob without one. */
    struct ReadOut
    {
        VEX::FrequencyLabel* label;
        const char* idleText;
    };
    ReadOut readOut (int lane, ParameterSet::Index setting);
    juce::Component& columnWidget (int lane, const tavro::EditorLayout::ColumnEntry&);

    // The step views.
    void repaintStepSquares (int track, int step);
    void showTriggerView (int track);
    void showValueView (int track, int mode);

    // The copy, paste and clear menus: a new window's menus, the menus after a copy, and
    // the actions behind Paste and Clear.
    enum class MenuKind
    {
        voice,
        track,
        pattern
    };

    void fillVoiceMenu (int voice);
    void fillTrackMenu (int track);
    void fillPatternMenu (int pattern);
    void fillMenu (MenuKind, int index, bool pasteEnabled, bool copyTicked);
    void refillMenusAfterCopy (MenuKind, int copied);
    void pasteVoice (int voice);
    void clearVoice (int voice);
    void pasteTrack (int track);
    void clearTrack (int track);
    void pastePattern (int pattern);
    void clearPattern (int pattern);
    void changeActiveTrack (const std::function<void()>& change);
    void reloadIfActive (int pattern);
    void reload (int pattern);

    void placeResizerCorner();

    // Painting steps.
    void paintPanels (juce::Graphics&, const tavro::EditorLayout::Mapping&);
    void paintNumbers (juce::Graphics&, const tavro::EditorLayout::Mapping&);
    void paintSeparators (juce::Graphics&, const tavro::EditorLayout::Mapping&);
    void paintCaptions (juce::Graphics&, const tavro::EditorLayout::Mapping&);
    void markPlayingSteps();

    // The looks given to children, detached again before the looks are destroyed.
    void detachLooks();

    // In a host's window the keyboard stays the host's, but for an open text field.
    tavro::EmbeddedFieldFocus keyboardFocus;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VEXDrumAudioProcessorEditor)
};
