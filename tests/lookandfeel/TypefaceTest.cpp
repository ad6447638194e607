// The embedded typeface is the one every look's text is drawn with: the fonts the looks hand
// out hold it, the glyphs painted by their widgets are drawn from it, and it becomes the
// default sans-serif face while a look is the process-wide default. A font looked up by
// family name would silently fall back to a system face, so the checks compare typeface
// objects, not names.

#include "lookandfeel/ComboBoxLookAndFeel.h"
#include "lookandfeel/HeaderLookAndFeel.h"
#include "lookandfeel/LumetaTrackLookAndFeel.h"
#include "lookandfeel/TextFieldLookAndFeel.h"
#include "lookandfeel/TrackComboBoxLookAndFeel.h"
#include "LookTestSupport.h"

#include <BinaryData.h>

namespace
{
    /** A software renderer that notes the typeface of every glyph it draws. */
    class GlyphRecorder : public juce::LowLevelGraphicsSoftwareRenderer
    {
    public:
        using LowLevelGraphicsSoftwareRenderer::LowLevelGraphicsSoftwareRenderer;

        void drawGlyph (int glyphNumber, const juce::AffineTransform& t) override
        {
            typefaces.add (getFont().getTypefacePtr().get());
            heights.add (getFont().getHeight());
            LowLevelGraphicsSoftwareRenderer::drawGlyph (glyphNumber, t);
        }

        juce::Array<juce::Typeface*> typefaces;
        juce::Array<float> heights;
    };

    /** Paints the component through a recorder and returns it. */
    std::unique_ptr<GlyphRecorder> record (juce::Component& component, juce::Image& image)
    {
        image = juce::Image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
        auto recorder = std::make_unique<GlyphRecorder> (image);
        {
            juce::Graphics g (*recorder);
            component.paintEntireComponent (g, false);
        }
        return recorder;
    }

    void expectAllGlyphsFrom (const GlyphRecorder& recorder, juce::Typeface* expected, const char* what)
    {
        ASSERT_GT (recorder.typefaces.size(), 0) << what << " drew no text";

        for (auto* face : recorder.typefaces)
            EXPECT_EQ (face, expected) << what << " drew a glyph from " << face->getName() << " " << face->getStyle();
    }
} // namespace

TEST (Typeface, ProgramFontHoldsTheEmbeddedTypefaceAtEveryHeight)
{
    LumetaLookAndFeel look;
    auto typeface = look.getRaisonneTypeface();
    ASSERT_NE (typeface, nullptr);

    // The family name stored in the font data, not a system font's.
    EXPECT_EQ (typeface->getName(), "League Spartan");

    auto font = look.getRaisonneFont();
    EXPECT_EQ (font.getHeight(), 16.0f);
    EXPECT_EQ (font.getTypefacePtr(), typeface);

    font.setHeight (23.1f);
    EXPECT_EQ (font.getTypefacePtr(), typeface);
    EXPECT_EQ (font.withHeight (56.0f).getTypefacePtr(), typeface);

    // Each look object makes its own typeface from the same data.
    LumetaLookAndFeel other;
    EXPECT_NE (other.getRaisonneTypeface(), typeface);
    EXPECT_EQ (other.getRaisonneTypeface()->getName(), typeface->getName());
}

TEST (Typeface, FontsHandedOutByEachLookHaveTheirHeightsAndTheEmbeddedFace)
{
    LumetaLookAndFeel lumeta;
    ComboBoxLookAndFeel comboLook;
    TrackComboBoxLookAndFeel trackComboLook;
    HeaderLookAndFeel header;
    TextFieldLookAndFeel textField;
    VEXLookAndFeel base;

    juce::TextButton button;
    button.setSize (80, 30);
    juce::ComboBox box;
    box.setSize (100, 30);
    juce::Label label;
    label.setSize (100, 40);
    label.setFont (juce::Font (28.0f)); // never consulted

    struct Case
    {
        const char* what;
        VEXLookAndFeel& look;
        juce::Font font;
        float height;
    };

    const Case cases[] {
        { "base combo box font: the box's height", base, base.getComboBoxFont (box), 30.0f },
        { "text button font: 0.77 of 30", lumeta, lumeta.getTextButtonFont (button, 30), 0.77f * 30.0f },
        { "popup menu font", lumeta, lumeta.getPopupMenuFont(), 24.0f },
        { "combo box font: the box's height", lumeta, lumeta.getComboBoxFont (box), 30.0f },
        { "label font: the label's height, not its own font", lumeta, lumeta.getLabelFont (label), 40.0f },
        { "voice combo box font: 0.9 of 30", comboLook, comboLook.getComboBoxFont (box), 0.9f * 30.0f },
        { "voice combo label font: 0.8 of 40", comboLook, comboLook.getLabelFont (label), 0.8f * 40.0f },
        { "track combo box font", trackComboLook, trackComboLook.getComboBoxFont (box), 0.9f * 30.0f },
        { "track combo label font", trackComboLook, trackComboLook.getLabelFont (label), 0.8f * 40.0f },
        { "track combo popup font", trackComboLook, trackComboLook.getPopupMenuFont(), 24.0f },
        { "header font: 56 whatever the height", header, header.getTextButtonFont (button, 12), 56.0f },
        { "text field program font", textField, textField.getRaisonneFont(), 16.0f },
    };

    for (const auto& c : cases)
    {
        EXPECT_FLOAT_EQ (c.font.getHeight(), c.height) << c.what;
        EXPECT_EQ (c.font.getTypefacePtr(), c.look.getRaisonneTypeface()) << c.what;
    }
}

TEST (Typeface, PaintedTextOfLabelsButtonsAndComboBoxesComesFromTheEmbeddedFace)
{
    LumetaLookAndFeel lumeta;
    LumetaTrackLookAndFeel track;
    ComboBoxLookAndFeel comboLook;
    HeaderLookAndFeel header;
    juce::Image image;

    {
        juce::Label label ({}, "Frequency");
        label.setSize (160, 30);
        tavro::LookTest::ScopedLook scoped (label, lumeta);
        auto recorder = record (label, image);
        expectAllGlyphsFrom (*recorder, lumeta.getRaisonneTypeface().get(), "label");
        EXPECT_FLOAT_EQ (recorder->heights.getFirst(), 30.0f);
    }

    for (auto* look : { static_cast<VEXLookAndFeel*> (&lumeta), static_cast<VEXLookAndFeel*> (&track),
                        static_cast<VEXLookAndFeel*> (&header) })
    {
        juce::TextButton button ("user");
        button.setSize (300, 40);
        tavro::LookTest::ScopedLook scoped (button, *look);
        auto recorder = record (button, image);
        expectAllGlyphsFrom (*recorder, look->getRaisonneTypeface().get(), "text button");
    }

    {
        juce::ComboBox box;
        box.addItem ("FM", 1);
        box.setSelectedId (1, juce::dontSendNotification);
        tavro::LookTest::ScopedLook scoped (box, comboLook);
        box.setSize (120, 30);
        auto recorder = record (box, image);
        expectAllGlyphsFrom (*recorder, comboLook.getRaisonneTypeface().get(), "combo box");
        // The box's text is drawn at 0.8 of its height.
        EXPECT_FLOAT_EQ (recorder->heights.getFirst(), 24.0f);
    }
}

TEST (Typeface, BecomesTheDefaultSansSerifFaceOfTheDefaultLook)
{
    LumetaLookAndFeel look;
    tavro::LookTest::ScopedDefaultLook scopedDefault (look);

    // A font that names no family, as the toolkit's widgets make them.
    juce::Font plain (20.0f);
    EXPECT_EQ (plain.getTypefacePtr(), look.getRaisonneTypeface());

    // A widget painting its own text with such a font draws the embedded glyphs too.
    juce::Image image;
    juce::TextEditor editor;
    editor.setSize (200, 30);
    editor.setText ("User 1");
    auto recorder = record (editor, image);
    expectAllGlyphsFrom (*recorder, look.getRaisonneTypeface().get(), "text editor with the default font");
}
