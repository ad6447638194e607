// Writes a picture of each widget in each look into the build folder, for people to look at
// (nothing compares them byte for byte): <build>/tests/lookandfeel/snapshots/*.png.

#include "controls/PanParameterSlider.h"
#include "lookandfeel/ComboBoxLookAndFeel.h"
#include "lookandfeel/EditLookAndFeel.h"
#include "lookandfeel/HeaderLookAndFeel.h"
#include "lookandfeel/HollowButtonLookAndFeel.h"
#include "lookandfeel/LoadLookAndFeel.h"
#include "lookandfeel/PlusMinusLookAndFeel.h"
#include "lookandfeel/RandomizeDiceLookAndFeel.h"
#include "lookandfeel/SaveLookAndFeel.h"
#include "lookandfeel/TrackComboBoxLookAndFeel.h"
#include "lookandfeel/XLookAndFeel.h"
#include "tests/support/TemporaryFolder.h"
#include "LookTestSupport.h"

#include <cstdio>

namespace
{
    // The factor every sheet is painted at when it is written: a 560 x 420 sheet becomes a 1120 x
    // 840 image.
    constexpr float scale = 2.0f;

    /** Widgets laid out in rows on a plain background, each with its own look. */
    class Sheet : public juce::Component
    {
    public:
        // menuParent covers the whole sheet but is not added as a child here. The writers that
        // open menus add it with addChildComponent, which leaves it hidden. It ignores clicks on
        // itself but lets its children receive them.
        Sheet (int w, int h, juce::Colour background) : backgroundColour (background)
        {
            setSize (w, h);
            menuParent.setBounds (getLocalBounds());
            menuParent.setInterceptsMouseClicks (false, true);
        }

        // Menus are closed first, while the looks that opened them still exist. Each widget then
        // drops its look before the OwnedArray deletes it. Every writer declares its looks before
        // its sheet, so they outlive the sheet.
        ~Sheet() override
        {
            tavro::LookTest::closeMenus();

            for (auto* c : widgets)
                c->setLookAndFeel (nullptr);
        }

        // Takes ownership of the new widget through the OwnedArray, gives it its look and bounds,
        // and returns it typed so the caller can set its value or state.
        template <typename C>
        C& add (C* widget, juce::LookAndFeel& look, juce::Rectangle<int> bounds)
        {
            widgets.add (widget);
            widget->setLookAndFeel (&look);
            widget->setBounds (bounds);
            addAndMakeVisible (widget);
            return *widget;
        }

        // Captions are drawn in paint in the order they are added, each in a 400 x 12 box whose
        // top-left is at (x, y).
        void caption (const juce::String& text, int x, int y) { captions.add ({ text, x, y }); }

        /** Direct drawing by a look, for parts that have no widget of their own (menu items). */
        void drawLater (std::function<void (juce::Graphics&)> f) { extras.push_back (std::move (f)); }

        // Draws the background, then the captions, then the direct drawings, so those land over
        // the captions. Child widgets are painted later, on top of all three.
        void paint (juce::Graphics& g) override
        {
            g.fillAll (backgroundColour);
            g.setColour (juce::Colours::white.withAlpha (0.8f));
            g.setFont (11.0f);

            for (const auto& c : captions)
                g.drawText (c.text, c.x, c.y, 400, 12, juce::Justification::left);

            for (auto& f : extras)
                f (g);
        }

        // Public so a look's parent pointer can be aimed at it and so write can reach the menus
        // inside it.
        juce::Component menuParent;

    private:
        struct Caption
        {
            juce::String text;
            int x, y;
        };

        juce::Colour backgroundColour;
        juce::OwnedArray<juce::Component> widgets;
        juce::Array<Caption> captions;
        // Drawing functions run in paint in the order they were added; each must capture only
        // objects that live until the sheet is written.
        std::vector<std::function<void (juce::Graphics&)>> extras;
    };

    juce::File snapshotFolder()
    {
        return juce::File (TAVRO_LOOKANDFEEL_SNAPSHOT_DIR);
    }

    /** Paints the sheet at twice its size, with any open menu window on top, and writes it. */
    juce::File write (Sheet& sheet, const juce::String& name)
    {
        // Rounds the scaled size to whole pixels; the image starts fully transparent.
        juce::Image image (juce::Image::ARGB, juce::roundToInt (sheet.getWidth() * scale),
                           juce::roundToInt (sheet.getHeight() * scale), true);
        {
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (scale));
            sheet.paintEntireComponent (g, false);

            // menuParent is hidden, so painting the sheet skips the menus inside it; each one is
            // painted here explicitly on top. menuParent sits at the sheet's origin, so a menu's
            // position within it is also its position on the sheet.
            for (auto* menu : sheet.menuParent.getChildren())
            {
                juce::Graphics::ScopedSaveState state (g);
                g.setOrigin (menu->getPosition());
                g.reduceClipRegion (menu->getLocalBounds()); // an opaque menu fills its clip
                menu->paintEntireComponent (g, false);
            }
        }

        // Written beside its place and renamed into it, so a test run alongside never reads
        // half a picture.
        const tavro::TestSupport::TemporaryFolder scratch { "snapshot", snapshotFolder() };
        // The draft goes inside a scratch folder within the snapshot folder, so the rename below
        // stays inside one directory.
        const auto draft = scratch.get().getChildFile (name + ".png");
        {
            // Scoped so the stream is flushed and closed before the file is renamed.
            juce::FileOutputStream out (draft);
            juce::PNGImageFormat().writeImageToStream (image, out);
        }

        const auto file = snapshotFolder().getChildFile (name + ".png");
        ::rename (draft.getFullPathName().toRawUTF8(), file.getFullPathName().toRawUTF8());
        // Returns the final path whatever the rename did; the test checks afterwards that the file
        // exists and loads.
        return file;
    }

    // The values double as indices into stateNames, from normal = 0 to disabled = 4.
    enum State
    {
        normal,
        over,
        down,
        toggled,
        disabled
    };

    const char* stateNames[] { "normal", "over", "down", "toggled", "disabled" };

    // Each state changes a single thing and normal changes nothing. Hover and press are set
    // directly on the button, with no mouse involved.
    void setState (juce::Button& b, int s)
    {
        if (s == over)
            b.setState (juce::Button::buttonOver);
        if (s == down)
            b.setState (juce::Button::buttonDown);
        if (s == toggled)
            b.setToggleState (true, juce::dontSendNotification);
        if (s == disabled)
            b.setEnabled (false);
    }

    /** Buttons, toggles, combo boxes (closed and open), knobs, bars, a label and menu items. */
    template <typename Look>
    juce::File writeWidgetSheet (const juce::String& name)
    {
        // Combo-box popups from this look open inside menuParent rather than on the desktop. Its
        // constructor also supplies a display when none exists.
        tavro::LookTest::MenuInParent<Look> look;
        Sheet sheet (560, 420, juce::Colour (0xff8a8a8a));
        look.parent = &sheet.menuParent;
        // Added hidden, so the sheet's own painting leaves out the open menu and write paints it
        // instead.
        sheet.addChildComponent (sheet.menuParent);

        sheet.caption ("text buttons: normal, over, down, toggled, disabled", 10, 4);
        // Five buttons 105 apart starting at x = 10; the last covers x = 430 to 525.
        for (int s = 0; s < 5; ++s)
            setState (sheet.add (new juce::TextButton (stateNames[s]), look, { 10 + s * 105, 18, 95, 30 }), s);

        sheet.caption ("toggle buttons: off, on, down", 10, 56);
        // The horizontal offset comes from the state: normal at x = 10, toggled at 50 and down at
        // 90.
        for (int s : { normal, toggled, down })
            setState (sheet.add (new juce::ToggleButton(), look, { 10 + (s == normal ? 0 : s == toggled ? 40 : 80), 70, 30, 30 }), s);

        sheet.caption ("knobs: 0, 0.3, 1; pan 0.8", 180, 56);
        const float knobValues[] { 0.0f, 0.3f, 1.0f };
        for (int i = 0; i < 3; ++i)
        {
            auto& knob = sheet.add (new juce::Slider (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox), look,
                                    { 180 + i * 60, 70, 46, 46 });
            // With a slider's default range of 0 to 10, the values 0, 3 and 10 place the knobs at
            // proportions 0, 0.3 and 1.
            knob.setValue (knobValues[i] * 10.0, juce::dontSendNotification);
        }
        auto& pan = sheet.add (new VEX::PanParameterSlider(), look, { 360, 70, 46, 46 });
        pan.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        pan.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        pan.setValue (8.0, juce::dontSendNotification);

        sheet.caption ("bars and linear sliders", 10, 122);
        auto& bar = sheet.add (new juce::Slider (juce::Slider::LinearBar, juce::Slider::NoTextBox), look, { 10, 136, 120, 20 });
        // On the default range these values put the bars at 0.6 and 0.3 of their length and the
        // linear slider at 0.4.
        bar.setValue (6.0, juce::dontSendNotification);
        auto& barV = sheet.add (new juce::Slider (juce::Slider::LinearBarVertical, juce::Slider::NoTextBox), look, { 140, 136, 20, 80 });
        barV.setValue (3.0, juce::dontSendNotification);
        auto& linear = sheet.add (new juce::Slider (juce::Slider::LinearVertical, juce::Slider::NoTextBox), look, { 170, 136, 40, 80 });
        linear.setValue (4.0, juce::dontSendNotification);

        sheet.caption ("combo box closed, open; label", 230, 122);
        for (int i = 0; i < 2; ++i)
        {
            // Two identical boxes 150 apart; only the second opens its popup, which the look
            // places in menuParent.
            auto& box = sheet.add (new juce::ComboBox(), look, { 230 + i * 150, 136, 140, 28 });
            box.addItemList ({ "FM", "Mix" }, 1);
            box.setSelectedId (1, juce::dontSendNotification);
            if (i == 1)
                box.showPopup();
        }
        sheet.add (new juce::Label ({}, "Frequency"), look, { 230, 176, 140, 24 });

        sheet.caption ("menu: background, item, highlighted, ticked, inactive, separator", 10, 226);
        // Captures the look by reference. It is only called while write paints, when the look is
        // still alive.
        sheet.drawLater ([&look] (juce::Graphics& g)
                         {
                             juce::Graphics::ScopedSaveState state (g);
                             g.setOrigin ({ 10, 240 });
                             g.reduceClipRegion (0, 0, 200, 170); // the base look's menu fills its clip
                             look.drawPopupMenuBackgroundWithOptions (g, 200, 170, juce::PopupMenu::Options());
                             // One row per kind of menu item. The last row is a separator with
                             // empty text.
                             const struct { const char* text; bool active, highlighted, ticked, separator; } items[] {
                                 { "Copy", true, false, false, false },   { "Paste", true, true, false, false },
                                 { "Voice 1", true, false, true, false }, { "Clear", false, false, false, false },
                                 { "", true, false, false, true } };
                             int y = 0;
                             for (const auto& item : items)
                             {
                                 // Separators are 10 high and items 34, so the rows total 4 x 34 +
                                 // 10 = 146, inside the 170-high clip.
                                 const int h = item.separator ? 10 : 34;
                                 look.drawPopupMenuItem (g, { 0, y, 200, h }, item.separator, item.active, item.highlighted,
                                                         item.ticked, false, item.text, {}, nullptr, nullptr);
                                 y += h;
                             }
                         });

        // Writes while the sheet and its look still exist; the open menu is closed when the sheet
        // is destroyed.
        return write (sheet, name);
    }

    juce::File writeIconSheet()
    {
        XLookAndFeel cross;
        PlusMinusLookAndFeel plusMinus;
        RandomizeDiceLookAndFeel dice;
        HollowButtonLookAndFeel hollow;
        SaveLookAndFeel save;
        LoadLookAndFeel load;
        EditLookAndFeel edit;
        HeaderLookAndFeel header;
        // Set on the look rather than on the buttons, so both header tabs draw their text in these
        // colours.
        header.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff141414));
        header.setColour (juce::TextButton::textColourOnId, juce::Colour (0xfff6f6f6));

        Sheet sheet (560, 330, juce::Colour (0xff9494d0));

        sheet.caption ("clear: normal, down, toggled, 60 x 30", 10, 4);
        for (int s : { normal, down, toggled })
            setState (sheet.add (new juce::TextButton ("C"), cross, { 10 + (s == normal ? 0 : s == down ? 40 : 80), 18, 30, 30 }), s);
        sheet.add (new juce::TextButton ("C"), cross, { 130, 18, 60, 30 });

        sheet.caption ("length: +, -, + down, other text", 220, 4);
        const char* lengthTexts[] { "+", "-", "+", "?" };
        for (int i = 0; i < 4; ++i)
            setState (sheet.add (new juce::TextButton (lengthTexts[i]), plusMinus, { 220 + i * 40, 18, 30, 30 }), i == 2 ? down : normal);

        sheet.caption ("dice 1 to 6, 7, 3 down", 10, 56);
        // Eight buttons 56 apart: the first seven are labelled 1 to 7, and the eighth is another
        // "3", drawn pressed.
        for (int n = 1; n <= 8; ++n)
            setState (sheet.add (new juce::TextButton (juce::String (n == 8 ? 3 : n)), dice, { 10 + (n - 1) * 56, 70, 48, 48 }),
                      n == 8 ? down : normal);

        sheet.caption ("hollow (normal, down): nothing", 10, 126);
        setState (sheet.add (new juce::TextButton ("presets"), hollow, { 10, 140, 100, 30 }), normal);
        setState (sheet.add (new juce::TextButton ("presets"), hollow, { 120, 140, 100, 30 }), down);

        sheet.caption ("preset row: save, load, rename (100 x 20)", 240, 126);
        sheet.add (new juce::TextButton ("S"), save, { 240, 140, 100, 20 });
        sheet.add (new juce::TextButton ("L"), load, { 240, 164, 100, 20 });
        sheet.add (new juce::TextButton ("E"), edit, { 240, 188, 100, 20 });

        sheet.caption ("header tabs: factory (off), user (on)", 10, 216);
        sheet.add (new juce::TextButton ("factory"), header, { 10, 230, 220, 80 });
        setState (sheet.add (new juce::TextButton ("user"), header, { 240, 230, 160, 80 }), toggled);

        return write (sheet, "icon_buttons");
    }

    juce::File writeComboSheet()
    {
        juce::Component menuParent;
        tavro::LookTest::MenuInParent<ComboBoxLookAndFeel> voice;
        tavro::LookTest::MenuInParent<TrackComboBoxLookAndFeel> track;

        Sheet sheet (420, 260, juce::Colour (0xff3a3a3a));
        voice.parent = &sheet.menuParent;
        track.parent = &sheet.menuParent;
        sheet.addChildComponent (sheet.menuParent);

        sheet.caption ("voice combo box (closed, open); track combo box (closed)", 10, 4);
        auto& closed = sheet.add (new juce::ComboBox(), voice, { 10, 18, 120, 30 });
        closed.addItemList ({ "FM", "Mix" }, 1);
        closed.setSelectedId (1, juce::dontSendNotification);
        auto& open = sheet.add (new juce::ComboBox(), voice, { 140, 18, 120, 30 });
        open.addItemList ({ "FM", "Mix" }, 1);
        open.setSelectedId (2, juce::dontSendNotification);
        // The open box has its second item selected, so its menu shows a tick on a different row
        // from the closed box.
        open.showPopup();
        auto& speed = sheet.add (new juce::ComboBox(), track, { 280, 18, 120, 30 });
        speed.addItemList ({ "/2", "/1.5", "x1", "x1.5" }, 1);
        speed.setSelectedId (3, juce::dontSendNotification);

        return write (sheet, "combo_boxes");
    }
} // namespace

TEST (Snapshots, WritesAPictureOfEachWidgetInEachLook)
{
    // createDirectory also returns true when the folder already exists.
    ASSERT_TRUE (snapshotFolder().createDirectory());

    // Each writer finishes, destroying its sheet and closing its menus, before the next one
    // starts.
    const juce::File files[] {
        writeWidgetSheet<VEXLookAndFeel> ("base_look"),
        writeWidgetSheet<LumetaLookAndFeel> ("lumeta_look"),
        writeWidgetSheet<LumetaTrackLookAndFeel> ("lumeta_track_look"),
        writeIconSheet(),
        writeComboSheet(),
    };

    for (const auto& file : files)
    {
        ASSERT_TRUE (file.existsAsFile()) << file.getFullPathName();
        const auto image = juce::ImageFileFormat::loadFrom (file);
        ASSERT_TRUE (image.isValid()) << file.getFullPathName();

        // More than the background: the widgets drew something in several colours.
        std::set<juce::uint32> colours;
        // Every third pixel in both directions is sampled, and each distinct ARGB word is
        // collected.
        for (int y = 0; y < image.getHeight(); y += 3)
            for (int x = 0; x < image.getWidth(); x += 3)
                colours.insert (image.getPixelAt (x, y).getARGB());
        // A blank sheet would give a single colour, so more than four shows that the widgets drew
        // something.
        EXPECT_GT (colours.size(), 4u) << file.getFullPathName();
    }
}
