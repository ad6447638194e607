#include "editor/PluginEditor.h"

#include "editor/EditorFactory.h"

#include <BinaryData.h>

namespace
{
    constexpr int initialWidth = 1069;
    constexpr int initialHeight = 802;
    constexpr int timerIntervalMs = 40;
} // namespace

VEXDrumAudioProcessorEditor::VEXDrumAudioProcessorEditor (VEXDrumAudioProcessor& p)
    : juce::AudioProcessorEditor (&p), audioProcessor (p), presetManager (p),
      patternDragButton (p), trackDragButtons{ { p, 0 }, { p, 1 }, { p, 2 }, { p, 3 }, { p, 4 }, { p, 5 } },
      keyboardFocus (*this)
{
    // Each size change below runs resized(), which only reads widgets and track lengths. The
    // limits go straight to the constrainer: JUCE's setResizeLimits is noexcept yet lays the
    // window out, so an allocation failing in that layout would end the host instead of
    // reaching the VST3 wrapper, which answers the host with an error.
    namespace Layout = tavro::EditorLayout;
    getConstrainer()->setSizeLimits (Layout::minimumWidth, Layout::minimumHeight, Layout::maximumWidth, Layout::maximumHeight);
    setResizable (true, true);
    getConstrainer()->setFixedAspectRatio (4.0 / 3.0);
    setSize (initialWidth, initialHeight);
    setWantsKeyboardFocus (false);

    // Menus shown without a parent component take the process-wide default look.
    juce::LookAndFeel::setDefaultLookAndFeel (&mainLookAndFeel);
    setLookAndFeel (&mainLookAndFeel);

    for (auto& step : cachedStep)
        step = -1;

    // The overlay's presets button: the bar's free stretch right of "P", drawn like the
    // pattern buttons next to it.
    addAndMakeVisible (presetsButton);
    presetsButton.setButtonText ("Presets");
    presetsButton.setLookAndFeel (&trackLookAndFeel);
    presetsButton.onClick = [this] { presetManager.setVisible (true); };

    addAndMakeVisible (presetManager);
    presetManager.setVisible (false);
    presetManager.setAlwaysOnTop (true);

    for (int lane = 0; lane < numLanes; ++lane)
    {
        buildVoiceColumn (lane);
        buildTrackRow (lane);
    }

    buildPatternButtons();
    buildModulationViewBox();

    patternAttachment = std::make_unique<VEX::PatternAttachment> (*audioProcessor.apvts.getParameter ("PATTERN"), patternButtonList,
                                                                  "PATTERN_LOAD", nullptr);

    startTimer (timerIntervalMs);

    // A texture that does not decode stays null; the painting then leaves it out.
    texture = juce::ImageCache::getFromMemory (BinaryData::texture_png, BinaryData::texture_pngSize);

    patternDragButton.setLookAndFeel (&hollowButtonLookAndFeel);
    addAndMakeVisible (patternDragButton);
}

VEXDrumAudioProcessorEditor::~VEXDrumAudioProcessorEditor()
{
    // The live speeds and lengths belong to the pattern that is playing; while none is
    // there is nothing to keep. No pattern switch may come between reading which one plays
    // and storing into it, or the pattern being left would be stored into the one entered.
    {
        const auto hold = audioProcessor.holdPatternSwitch();
        const int playing = audioProcessor.activePattern.load();
        if (playing >= 0)
            audioProcessor.saveTrackMisc (playing);
    }

    detachLooks();
}

bool VEXDrumAudioProcessorEditor::keyPressed (const juce::KeyPress&)
{
    return false;
}

void VEXDrumAudioProcessorEditor::detachLooks()
{
    // No look may be destroyed while a component or the process still points at it. Another
    // instance's editor may have installed its own default since; that one stays.
    for (auto* child : getChildren())
        child->setLookAndFeel (nullptr);

    setLookAndFeel (nullptr);

    if (&juce::LookAndFeel::getDefaultLookAndFeel() == &mainLookAndFeel)
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

juce::AudioProcessorEditor* tavro::createEditorWindow (VEXDrumAudioProcessor& processor)
{
    return new VEXDrumAudioProcessorEditor (processor);
}
