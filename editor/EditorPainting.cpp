// Everything in the window that is not a widget: the background (margins around the content
// included), panels, the faces of the hollow buttons (oval icon, column and lane numbers), the
// step-group separators and the knob captions. Nothing is cached between paints.

#include "editor/PluginEditor.h"

#include "editor/TexturedPanels.h"
#include "lookandfeel/IconDrawing.h"
#include "lookandfeel/LumetaColours.h"

#include <BinaryData.h>

using namespace tavro::EditorLayout;

namespace
{
    juce::Colour opaque (juce::Colour c)
    {
        return c.withAlpha ((juce::uint8) 0xff);
    }

    void drawFitted (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> box, juce::Justification justification)
    {
        g.drawFittedText (text, box, justification, 1, 0.0f);
    }
} // namespace

void VEXDrumAudioProcessorEditor::paint (juce::Graphics& g)
{
    const auto mapping = Mapping::forWindow (getWidth(), getHeight());
    offsetX = mapping.offsetX;
    offsetY = mapping.offsetY;

    g.fillAll (Lumeta::Theme::backgroundColour);
    paintPanels (g, mapping);

    // The face of the pattern drag-out button. The oval is wider than tall, so it fills the
    // width and sits in the middle vertically.
    tavro::IconDrawing::drawRecoloured (g, BinaryData::vex_oval_svg, BinaryData::vex_oval_svgSize, opaque (Lumeta::Theme::borderColour),
                                 mapping.toWindowFloat (tavro::EditorLayout::patternDragButton));

    paintNumbers (g, mapping);
    paintSeparators (g, mapping);
    paintCaptions (g, mapping);

    // The children paint after this in the same pass and show these marks.
    markPlayingSteps();
}

void VEXDrumAudioProcessorEditor::paintPanels (juce::Graphics& g, const Mapping& mapping)
{
    const float corner = mapping.length (panelCornerSize);

    tavro::TexturedPanels columns;
    for (int i = 0; i < numLanes; ++i)
        columns.add (mapping.toWindowFloat (columnPanel (i)), corner);

    // The texture is anchored to the content, which margins may move in the window.
    columns.fill (g, texture, { mapping.offsetX, mapping.offsetY }, Lumeta::Theme::fillColour);

    tavro::TexturedPanels tracks;
    tracks.add (mapping.toWindowFloat (trackArea), corner);
    tracks.fill (g, texture, { mapping.offsetX, mapping.toWindow (trackArea).getY() }, Lumeta::Theme::trackBackgroundColour);
}

void VEXDrumAudioProcessorEditor::paintNumbers (juce::Graphics& g, const Mapping& mapping)
{
    g.setFont (trackLookAndFeel.getRaisonneFont().withHeight ((float) (numberHeight * mapping.scale)));

    for (int i = 0; i < numLanes; ++i)
    {
        const juce::String number (i + 1);

        g.setColour (Lumeta::Theme::textColour);
        drawFitted (g, number, mapping.toWindow (columnNumberBox (i)), juce::Justification::centred);

        g.setColour (Lumeta::Theme::trackTextColour);
        drawFitted (g, number, mapping.toWindow (trackDragButton (i)), juce::Justification::centred);
    }
}

void VEXDrumAudioProcessorEditor::paintSeparators (juce::Graphics& g, const Mapping& mapping)
{
    const float top = mapping.y (separatorTop);
    const float length = mapping.length (separatorLength);

    // 53 dashes and 52 gaps, as long as the line is thick.
    const float dash = length / 105.0f;
    const float pattern[] = { dash, dash };

    for (const int designX : separatorX)
    {
        g.setColour (Lumeta::Theme::trackInactiveColour);
        const float x = mapping.x (designX);
        g.drawDashedLine ({ x, top, x, top + length }, pattern, 2, dash, 0);
    }
}

void VEXDrumAudioProcessorEditor::paintCaptions (juce::Graphics& g, const Mapping& mapping)
{
    g.setFont (trackLookAndFeel.getRaisonneFont().withHeight ((float) (captionHeight * mapping.scale)));
    g.setColour (Lumeta::Theme::textColour);

    for (int i = 0; i < numLanes; ++i)
        for (const auto& caption : knobCaptions)
            drawFitted (g, ParameterSet::parameterStrs[caption.setting], mapping.toWindow (inColumn (i, caption.rect)),
                        juce::Justification::centredTop);
}

void VEXDrumAudioProcessorEditor::markPlayingSteps()
{
    for (int t = 0; t < numLanes; ++t)
        setTrackActiveStep (t, audioProcessor.trackManagers[t].currentStep.load());
}
