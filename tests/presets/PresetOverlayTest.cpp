// The overlay over the editor: opened by the presets button, closed by a press beside its
// panel, laid out in window pixels at every editor size, its tabs switching the one list.
// The editor itself is stood in for by a plain component that holds the overlay the way the
// editor does.

#include "PresetTestSupport.h"
#include "lookandfeel/LumetaColours.h"
#include "lookandfeel/LumetaLookAndFeel.h"
#include "presets/PresetManagerComponent.h"
#include "presets/UserPresetRow.h"

using namespace tavro::PresetTesting;

namespace
{
    /** The editor's share of the preset browser: the overlay added, hidden and always on top,
        given the whole area at every resize, and shown by the presets button. */
    class EditorStandIn : public juce::Component
    {
    public:
        EditorStandIn (VEXDrumAudioProcessor& p, int w, int h) : presetManager (p)
        {
            juce::LookAndFeel::setDefaultLookAndFeel (&mainLookAndFeel);
            setLookAndFeel (&mainLookAndFeel);

            addAndMakeVisible (presetsButton);
            presetsButton.setBounds (10, 10, 80, 30);
            presetsButton.onClick = [this] { presetManager.setVisible (true); };

            addAndMakeVisible (presetManager);
            presetManager.setVisible (false);
            presetManager.setAlwaysOnTop (true);

            setSize (w, h);
            setVisible (true);
        }

        ~EditorStandIn() override
        {
            setLookAndFeel (nullptr);
            juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        }

        void resized() override { presetManager.setBounds (getLocalBounds()); }

        /** Something of the editor to show through the dimmed overlay: the lilac background
            and a grid of step buttons. */
        void paint (juce::Graphics& g) override
        {
            g.fillAll (Lumeta::Colours::main);
            g.setColour (Lumeta::Colours::pale);

            const float cell = (float) getWidth() / 22.0f;
            for (int row = 0; row < 6; ++row)
                for (int step = 0; step < 16; ++step)
                    g.fillRoundedRectangle (cell * (5.0f + (float) step), (float) getHeight() * 0.45f + cell * 1.2f * (float) row,
                                            cell * 0.8f, cell * 0.8f, 4.0f);
        }

        LumetaLookAndFeel mainLookAndFeel;
        juce::TextButton presetsButton;
        PresetManagerComponent presetManager;
    };

    juce::TextButton& tab (PresetManagerComponent& overlay, const char* text)
    {
        auto* b = findButton (overlay, text);
        EXPECT_NE (b, nullptr) << text;
        return *b;
    }

    juce::ListBox& listOf (PresetManagerComponent& overlay)
    {
        return *find<juce::ListBox> (overlay);
    }

    void press (PresetManagerComponent& overlay, float x, float y = 400.0f)
    {
        overlay.mouseDown (mouseEvent (overlay, { x, y }));
    }

    juce::Image snapshot (juce::Component& c)
    {
        juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
        juce::Graphics g (image);
        c.paintEntireComponent (g, false);
        return image;
    }

    /** Delivers the posted click on the factory tab and lets its pressed look go: a button
        flashed by a triggered click is released by a timer only after it was painted once,
        so the overlay must be showing. */
    void settle (juce::Component& editor)
    {
        runMessages();
        snapshot (editor);
        runMessages (150);
    }

    struct OverlayFixture : public ::testing::Test
    {
        TemporaryHome home;
        std::unique_ptr<VEXDrumAudioProcessor> processor = makeProcessor();
    };
} // namespace

TEST_F (OverlayFixture, TheLayoutFollowsTheEditorInWindowPixels)
{
    EditorStandIn editor (*processor, 1069, 802);
    auto& overlay = editor.presetManager;

    EXPECT_EQ (overlay.getBounds(), juce::Rectangle<int> (0, 0, 1069, 802));
    EXPECT_EQ (tab (overlay, "factory").getBounds(), juce::Rectangle<int> (278, 692, 256, 90));
    EXPECT_EQ (tab (overlay, "user").getBounds(), juce::Rectangle<int> (534, 692, 256, 90));
    EXPECT_EQ (listOf (overlay).getBounds(), juce::Rectangle<int> (283, 100, 502, 572));
    EXPECT_EQ (listOf (overlay).getRowHeight(), 34);

    const struct
    {
        int w, h, factoryX, listHeight;
    } sizes[] { { 821, 616, 154, 386 }, { 1706, 1279, 597, 1049 } };

    for (const auto& s : sizes)
    {
        editor.setSize (s.w, s.h);
        EXPECT_EQ (overlay.getBounds(), juce::Rectangle<int> (0, 0, s.w, s.h));
        EXPECT_EQ (tab (overlay, "factory").getBounds(), juce::Rectangle<int> (s.factoryX, s.h - 110, 256, 90)) << s.w;
        EXPECT_EQ (tab (overlay, "user").getX(), (int) ((float) (s.w - 512) * 0.5f + 256.0f)) << s.w;
        EXPECT_EQ (listOf (overlay).getBounds(), juce::Rectangle<int> (s.factoryX + 5, 100, 502, s.listHeight)) << s.w;
    }
}

TEST_F (OverlayFixture, ThePresetsButtonOpensItAndAPressBesideThePanelClosesIt)
{
    EditorStandIn editor (*processor, 1069, 802);
    auto& overlay = editor.presetManager;
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_TRUE (overlay.isAlwaysOnTop());

    // The panel spans 278.5 to 790.5: only the horizontal position counts.
    const struct
    {
        float x, y;
        bool staysOpen;
    } presses[] {
        { 278.0f, 400.0f, false }, { 279.0f, 400.0f, true },  { 790.0f, 400.0f, true },  { 791.0f, 400.0f, false },
        { 0.0f, 400.0f, false },   { 1068.0f, 5.0f, false },  { 500.0f, 2.0f, true },    { 500.0f, 800.0f, true },
        { 278.4f, 400.0f, false }, { 278.6f, 400.0f, true },  { 790.4f, 400.0f, true },  { 790.6f, 400.0f, false },
    };

    for (const auto& p : presses)
    {
        click (editor.presetsButton);
        ASSERT_TRUE (overlay.isVisible());

        press (overlay, p.x, p.y);
        EXPECT_EQ (overlay.isVisible(), p.staysOpen) << p.x << ", " << p.y;
    }

    // At the other sizes the panel moves with the centre: the last pixels that keep it open.
    const struct
    {
        int w, h;
        float left, right;
    } sizes[] { { 821, 616, 155.0f, 666.0f }, { 1706, 1279, 597.0f, 1109.0f } };

    for (const auto& s : sizes)
    {
        editor.setSize (s.w, s.h);

        for (const float x : { s.left - 1.0f, s.left, s.right, s.right + 1.0f })
        {
            click (editor.presetsButton);
            press (overlay, x);
            EXPECT_EQ (overlay.isVisible(), x == s.left || x == s.right) << s.w << ": " << x;
        }
    }
}

TEST_F (OverlayFixture, PressesOnTheTabsAndTheListReachThemNotTheOverlay)
{
    EditorStandIn editor (*processor, 1069, 802);
    auto& overlay = editor.presetManager;
    overlay.setVisible (true);

    EXPECT_EQ (overlay.getComponentAt (juce::Point<int> (300, 700)), &tab (overlay, "factory"));
    EXPECT_EQ (overlay.getComponentAt (juce::Point<int> (600, 700)), &tab (overlay, "user"));
    EXPECT_TRUE (listOf (overlay).isParentOf (overlay.getComponentAt (juce::Point<int> (400, 150))));
    EXPECT_EQ (overlay.getComponentAt (juce::Point<int> (500, 50)), &overlay);

    // Over the editor the overlay takes every press while it shows.
    EXPECT_EQ (editor.getComponentAt (juce::Point<int> (20, 20)), &overlay);
}

TEST_F (OverlayFixture, TheTabsSwitchTheOneList)
{
    EditorStandIn editor (*processor, 1069, 802);
    auto& overlay = editor.presetManager;
    auto& factory = tab (overlay, "factory");
    auto& user = tab (overlay, "user");
    auto& list = listOf (overlay);

    // The factory list shows from the start; the posted click turns its tab on.
    EXPECT_EQ (list.getModel()->getNumRows(), 27);
    EXPECT_FALSE (factory.getToggleState());
    runMessages();
    EXPECT_TRUE (factory.getToggleState());
    EXPECT_FALSE (user.getToggleState());
    EXPECT_NE (dynamic_cast<FactoryPresetRow*> (list.getComponentForRowNumber (0)), nullptr);
    EXPECT_EQ (dynamic_cast<UserPresetRow*> (list.getComponentForRowNumber (0)), nullptr);
    EXPECT_FALSE (home.presetFolder().exists()) << "the factory tab touches no file";

    click (user);
    EXPECT_TRUE (user.getToggleState());
    EXPECT_FALSE (factory.getToggleState());
    EXPECT_EQ (list.getModel()->getNumRows(), 32);
    auto* userRow = dynamic_cast<UserPresetRow*> (list.getComponentForRowNumber (0));
    ASSERT_NE (userRow, nullptr);
    EXPECT_EQ (findLabel (*userRow)->getText(), "User 1");
    EXPECT_TRUE (home.presetFolder().getChildFile ("TL1presetUser 1.bin").existsAsFile());

    // Clicking the tab that is on changes nothing.
    click (user);
    EXPECT_TRUE (user.getToggleState());
    EXPECT_EQ (list.getComponentForRowNumber (0), userRow);

    // Hiding and showing keeps the tab and the scroll position.
    list.getViewport()->setViewPosition (0, 200);
    overlay.setVisible (false);
    click (editor.presetsButton);
    EXPECT_TRUE (user.getToggleState());
    EXPECT_EQ (list.getViewport()->getViewPositionY(), 200);

    click (factory);
    EXPECT_TRUE (factory.getToggleState());
    EXPECT_FALSE (user.getToggleState());
    EXPECT_EQ (list.getModel()->getNumRows(), 27);
    EXPECT_NE (dynamic_cast<FactoryPresetRow*> (list.getComponentForRowNumber (10)), nullptr);
    EXPECT_EQ (dynamic_cast<UserPresetRow*> (list.getComponentForRowNumber (10)), nullptr);
}

TEST_F (OverlayFixture, PaintsTheDimmedEditorThePanelAndTheOutlineOverTheUnselectedTab)
{
    EditorStandIn editor (*processor, 1069, 802);
    auto& overlay = editor.presetManager;
    runMessages();
    click (editor.presetsButton);

    using namespace Lumeta::Theme;
    const auto ink = [] (juce::Colour c) { return std::abs (c.getRed() - textColour.getRed()) < 8 && c.getAlpha() == 255; };

    auto image = snapshot (editor);

    // Beside the panel the editor shows through, darkened; the panel is opaque.
    const auto beside = image.getPixelAt (100, 400);
    EXPECT_LT (beside.getBrightness(), 0.35f);
    EXPECT_GT (beside.getBrightness(), 0.05f);
    EXPECT_EQ (image.getPixelAt (279, 400), fillColour) << "the panel starts at 278.5";
    EXPECT_EQ (image.getPixelAt (277, 400), beside);
    EXPECT_NE (image.getPixelAt (278, 400), beside);
    EXPECT_EQ (image.getPixelAt (789, 400), fillColour);
    EXPECT_NE (image.getPixelAt (790, 400), beside);
    EXPECT_EQ (image.getPixelAt (791, 400), beside);

    // The title rule, and the outline running right over "user" while "factory" is on.
    EXPECT_TRUE (ink (image.getPixelAt (534, 95)));
    EXPECT_TRUE (ink (image.getPixelAt (534, 750)));
    EXPECT_TRUE (ink (image.getPixelAt (700, 692)));
    EXPECT_FALSE (ink (image.getPixelAt (400, 692)));

    click (tab (overlay, "user"));
    image = snapshot (editor);
    EXPECT_TRUE (ink (image.getPixelAt (400, 692)));
    EXPECT_FALSE (ink (image.getPixelAt (700, 692)));
}

TEST_F (OverlayFixture, WritesSnapshotsOfEachTab)
{
    // A user folder as a musician's might look: a few named presets among new slots.
    home.presetFolder().createDirectory();
    for (const char* name : { "TL1presetDeep Kick.bin", "TL2presetBroken Beat.bin", "TL4presetHats 16th.bin" })
        ASSERT_TRUE (home.presetFolder().getChildFile (name).create());

    const juce::File folder (TAVRO_PRESETS_SNAPSHOT_DIR);
    ASSERT_TRUE (folder.createDirectory());

    const struct
    {
        int w, h;
        const char* tabName;
        const char* suffix;
    } shots[] { { 1069, 802, "factory", "" },
                { 1069, 802, "user", "" },
                { 821, 616, "user", "" },
                { 1706, 1279, "factory", "" },
                { 1069, 802, "user", "_save_failed" },
                { 1069, 802, "user", "_unavailable" } };

    for (const auto& shot : shots)
    {
        // The last picture: a folder that cannot be used.
        if (juce::String (shot.suffix) == "_unavailable")
        {
            ASSERT_TRUE (home.presetFolder().deleteRecursively());
            ASSERT_TRUE (home.presetFolder().replaceWithText ("in the way"));
        }

        EditorStandIn editor (*processor, shot.w, shot.h);
        click (editor.presetsButton);
        settle (editor);
        click (tab (editor.presetManager, shot.tabName));

        // A save of "Broken Beat" that did not fit on the disk.
        if (juce::String (shot.suffix) == "_save_failed")
        {
            auto* row = listOf (editor.presetManager).getComponentForRowNumber (1);
            ASSERT_NE (row, nullptr);
            {
                ScopedFileSizeLimit fullDisk (1000);
                click (*findButton (*row, "S"));
            }
            EXPECT_EQ (findLabel (*row)->getText(), UserPresetRow::saveFailedText());
        }

        const auto image = snapshot (editor);
        const auto file = folder.getChildFile (juce::String ("overlay_") + shot.tabName + "_" + juce::String (shot.w) + "x"
                                               + juce::String (shot.h) + shot.suffix + ".png");
        file.deleteFile();
        {
            juce::FileOutputStream out (file);
            ASSERT_TRUE (out.openedOk()) << file.getFullPathName();
            ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
        }

        EXPECT_TRUE (juce::ImageFileFormat::loadFrom (file).isValid()) << file.getFullPathName();
    }
}
