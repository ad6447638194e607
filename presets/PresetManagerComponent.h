#pragma once

#include "lookandfeel/HeaderLookAndFeel.h"
#include "presets/FactoryPresetListModel.h"
#include "presets/UserPresetListModel.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The preset browser: an overlay over the whole editor that dims it and shows a centred
    panel 512 pixels wide with one list and two tabs, "factory" and "user", at its foot. A
    press left or right of the panel hides it. Laid out in window pixels: only the list's
    height follows the window. Message thread. */
class PresetManagerComponent : public juce::Component, private juce::Timer
{
public:
    /** The processor is passed on to both lists. */
    explicit PresetManagerComponent (VEXDrumAudioProcessor&);
    ~PresetManagerComponent() override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    static constexpr int panelWidth = 512;

private:
    void timerCallback() override;

    /** A tab: one of a radio group that shows `model` in the list when clicked. */
    void setUpTab (juce::TextButton& tab, const juce::String& text, juce::ListBoxModel& model);

    /** The panel's left edge in window pixels. */
    float panelLeft() const;

    HeaderLookAndFeel headerLookAndFeel;
    juce::TextButton userButton;
    juce::TextButton factoryButton;
    UserPresetListModel userModel;
    FactoryPresetListModel factoryModel;
    juce::ListBox listBox;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManagerComponent)
};
