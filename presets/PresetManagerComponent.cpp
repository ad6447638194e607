/*
 * A preset overlay: a translucent cover over the whole component, with a rounded panel centred on
 * it. The panel holds a title, a rule, one list box, and two tabs along its bottom that switch the
 * list's model between the user rows and the factory rows. Every position is a fixed offset from
 * panelLeft, so paint, resized and mouseDown must change together. A press beside the panel hides
 * the whole overlay.
 */
#include "presets/PresetManagerComponent.h"

#include "lookandfeel/LumetaColours.h"

namespace
{
    // The two tabs share this radio group, so turning one on turns the other off.
    constexpr int tabGroup = 69420;
}

PresetManagerComponent::PresetManagerComponent (VEXDrumAudioProcessor& p)
    : userModel (p), factoryModel (p), listBox ({}, nullptr)
{
    // An unselected tab's text is dimmed.
    headerLookAndFeel.setColour (juce::TextButton::textColourOffId, Lumeta::Theme::textColour.withAlpha ((juce::uint8) 0x73));
    headerLookAndFeel.setColour (juce::TextButton::textColourOnId, Lumeta::Theme::textColour);

    setUpTab (userButton, "user", userModel);
    setUpTab (factoryButton, "factory", factoryModel);

    addAndMakeVisible (listBox);
    // The list shows factory rows from the start. triggerClick delivers its click later, through a
    // posted message, and that click toggles the factory tab on so paint draws it as selected.
    listBox.setModel (&factoryModel);
    listBox.setRowHeight (34);

    factoryButton.triggerClick();
}

PresetManagerComponent::~PresetManagerComponent() = default;

void PresetManagerComponent::setUpTab (juce::TextButton& tab, const juce::String& text, juce::ListBoxModel& model)
{
    addAndMakeVisible (tab);
    tab.setButtonText (text);
    tab.setLookAndFeel (&headerLookAndFeel);
    tab.setClickingTogglesState (true);
    tab.setRadioGroupId (tabGroup);
    // The lambda captures the model by reference, so the model must still exist whenever the tab
    // is clicked.
    tab.onClick = [this, &model] { listBox.setModel (&model); };
}

float PresetManagerComponent::panelLeft() const
{
    // For example, a width of 800 and a panelWidth of 512 give 144, which centres the panel.
    return (float) ((double) (getWidth() - panelWidth) * 0.5);
}

void PresetManagerComponent::resized()
{
    const float x0 = panelLeft();
    const int h = getHeight();

    // The factory tab takes the panel's left half and the user tab its right half. Both sit 20
    // pixels above the bottom, the same margin paint leaves below the panel.
    userButton.setBounds ((int) (x0 + 256), h - 110, 256, 90);
    factoryButton.setBounds ((int) x0, h - 110, 256, 90);
    listBox.setBounds ((int) (x0 + 5), 100, 502, h - 230);
}

void PresetManagerComponent::paint (juce::Graphics& g)
{
    using namespace Lumeta::Theme;

    g.setColour (backgroundColour.withAlpha ((juce::uint8) 0xd9));
    g.fillAll();

    const float x0 = panelLeft();
    const float h = (float) getHeight();

    g.setColour (fillColour);
    g.fillRoundedRectangle (x0, 10.0f, (float) panelWidth, h - 20.0f, 10.0f);

    g.setColour (textColour);
    g.setFont (56.0f);
    g.drawFittedText ("Presets", juce::Rectangle<int> ((int) (x0 + 20), 40, 472, 70), juce::Justification::centredTop, 1, 0.0f);

    const juce::PathStrokeType stroke (5.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    juce::Path rule;
    rule.startNewSubPath (x0 + 25.0f, 95.0f);
    rule.lineTo (x0 + 487.0f, 95.0f);
    g.strokePath (rule, stroke);

    // Separates the tabs and runs along the top of the one not selected, leaving the selected
    // tab open towards the list.
    const bool factoryOn = factoryButton.getToggleState();
    juce::Path outline;
    // The line runs down the middle between the tabs. Its 10-pixel quadratic corner bends towards
    // the tab that is not selected, then runs along that tab's top.
    outline.startNewSubPath (x0 + 256.0f, h - 20.0f);
    outline.lineTo (x0 + 256.0f, h - 100.0f);
    outline.quadraticTo (x0 + 256.0f, h - 110.0f, factoryOn ? x0 + 266.0f : x0 + 246.0f, h - 110.0f);
    outline.lineTo (factoryOn ? x0 + 487.0f : x0 + 25.0f, h - 110.0f);
    g.strokePath (outline, stroke);
}

void PresetManagerComponent::mouseDown (const juce::MouseEvent& e)
{
    const float x0 = panelLeft();
    const auto px = (float) e.getPosition().x;

    // Because the panel is centred, getWidth() - x0 is its right edge. A press landing on a child
    // component goes to that child and never reaches this test.
    if (px < x0 || px > (float) getWidth() - x0)
        setVisible (false);
}

void PresetManagerComponent::timerCallback()
{
}
