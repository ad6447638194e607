// The window's painting, read back from snapshots: background, panels, separators, the
// painted numbers and oval, the playing-step marks, a texture that does not decode, the
// content in the middle of a window of another shape. Also writes pictures of the whole
// window at four sizes for people to look at
// (<build>/tests/editor/snapshots/*.png).

#include "EditorTestSupport.h"

#include "lookandfeel/IconDrawing.h"
#include "lookandfeel/LumetaColours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace tavro::EditorTesting;
namespace Theme = Lumeta::Theme;

namespace
{
    /** A window at the canvas size, where one pixel is one design unit. */
    struct CanvasRig : Rig
    {
        CanvasRig()
        {
            settle();
            editor->setSize (1264, 948);
        }
    };

    struct PixelCase
    {
        const char* what;
        int x, y;
        juce::Colour expected;
    };
} // namespace

TEST (EditorPainting, PanelsAndSeparatorsSitWhereTheLayoutPutsThem)
{
    CanvasRig rig;
    const auto image = snapshot (*rig.editor);
    ASSERT_EQ (image.getWidth(), 1264);

    const PixelCase cases[] = {
        { "background left of the first panel", 4, 200, Theme::backgroundColour },
        { "background between two panels", 213, 200, Theme::backgroundColour },
        { "background under the panels", 600, 513, Theme::backgroundColour },
        { "first column panel above its header", 100, 15, Theme::fillColour },
        { "last column panel above its header", 1200, 15, Theme::fillColour },
        { "track area above the pattern buttons", 600, 522, Theme::trackBackgroundColour },
        { "track area right of the grid", 940, 940, Theme::backgroundColour },
        { "first dash of the first separator", 265, 579, Theme::trackInactiveColour },
        { "first gap of the first separator", 265, 582, Theme::trackBackgroundColour },
        { "first dash of the third separator", 697, 579, Theme::trackInactiveColour },
        { "last dash of the second separator", 481, 921, Theme::trackInactiveColour },
    };

    for (const auto& c : cases)
        EXPECT_EQ (image.getPixelAt (c.x, c.y), c.expected) << c.what << " at " << c.x << ", " << c.y;
}

TEST (EditorPainting, AWindowOfAnotherShapeShowsTheSameContentInItsMiddle)
{
    // An LV2 host gives the window any shape: the content is painted as in a window of its own
    // size, moved by the margins, and the margins are the background. Moved, the content's
    // float coordinates round a little differently, which changes some anti-aliased edge
    // pixels by up to 25 levels; a content a pixel out of place would change the edges of the
    // dark rings and squares by over a hundred.
    constexpr int edgeTolerance = 32;
    Rig rig;
    rig.settle();
    auto& editor = *rig.editor;

    const struct
    {
        juce::Point<int> content, window;
    } cases[] = { { { 1264, 948 }, { 1264, 1100 } }, { { 1264, 948 }, { 1400, 948 } }, { { 1200, 900 }, { 1200, 1100 } },
                  { { 1706, 1279 }, { 3000, 2200 } } };

    for (const auto& c : cases)
    {
        editor.setSize (c.content.x, c.content.y);
        const auto alone = snapshot (editor);
        editor.setSize (c.window.x, c.window.y);
        const auto inWindow = snapshot (editor);
        const auto content = tavro::EditorLayout::Mapping::forWindow (c.window.x, c.window.y).content();
        ASSERT_EQ (content.getWidth(), alone.getWidth());
        ASSERT_EQ (content.getHeight(), alone.getHeight());

        const juce::Image::BitmapData a (alone, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData w (inWindow, juce::Image::BitmapData::readOnly);
        int contentDifferences = 0, marginDifferences = 0;

        for (int y = 0; y < w.height; ++y)
            for (int x = 0; x < w.width; ++x)
            {
                const auto pixel = w.getPixelColour (x, y);

                if (content.contains (x, y))
                {
                    const auto expected = a.getPixelColour (x - content.getX(), y - content.getY());
                    const auto difference = std::max ({ std::abs (pixel.getRed() - expected.getRed()),
                                                        std::abs (pixel.getGreen() - expected.getGreen()),
                                                        std::abs (pixel.getBlue() - expected.getBlue()) });
                    contentDifferences += difference > edgeTolerance ? 1 : 0;
                }
                else
                {
                    marginDifferences += pixel != Theme::backgroundColour ? 1 : 0;
                }
            }

        EXPECT_EQ (contentDifferences, 0) << "content pixels unlike the content's own at " << c.window.toString();
        EXPECT_EQ (marginDifferences, 0) << "margin pixels not the background at " << c.window.toString();
    }
}

TEST (EditorPainting, NumbersAndTheOvalAreTheHollowButtonsFaces)
{
    CanvasRig rig;
    const auto image = snapshot (*rig.editor);

    for (int i = 0; i < numLanes; ++i)
    {
        // Column number on the pale panel, lane number on the track area, both in dark ink.
        EXPECT_GT (countPixelsIn (image, rig.editor->voiceButtons[i].getBounds(), Theme::textColour), 30) << "column " << i + 1;
        EXPECT_GT (countPixelsIn (image, rig.editor->trackDragButtons[i].getBounds(), Theme::trackTextColour), 30) << "lane " << i + 1;
    }

    const auto oval = rig.editor->patternDragButton.getBounds();
    EXPECT_GT (countPixelsIn (image, oval, Theme::borderColour), 100);
    // Wider than tall: the oval leaves the top and bottom rows of its square empty.
    EXPECT_EQ (countPixelsIn (image, oval.withHeight (8), Theme::borderColour), 0);
}

TEST (EditorPainting, MarksTheStepEachClockIsPlaying)
{
    CanvasRig rig;
    auto& editor = *rig.editor;

    const int playing[numLanes] = { 5, -1, 0, 15, 7, -1 };
    for (int t = 0; t < numLanes; ++t)
        rig.processor->trackManagers[t].currentStep = playing[t];

    snapshot (editor);

    for (int t = 0; t < numLanes; ++t)
        for (int k = 0; k < numSteps; ++k)
        {
            EXPECT_EQ (editor.stepButtons[t * numSteps + k].isCurrentStep, k == playing[t]) << t << " " << k;
            EXPECT_EQ (editor.modulationSliders[t * numSteps + k].isCurrentStep, k == playing[t]) << t << " " << k;
        }
}

TEST (EditorPainting, TimerShowsEachPublishedStepOnce)
{
    Rig rig;
    auto& editor = *rig.editor;

    editor.setTrackActiveStep (2, 4);
    EXPECT_TRUE (editor.stepButtons[2 * 16 + 4].isCurrentStep);
    EXPECT_TRUE (editor.modulationSliders[2 * 16 + 4].isCurrentStep);

    for (const int outside : { -1, 16, 99 })
    {
        editor.setTrackActiveStep (2, 4);
        editor.setTrackActiveStep (2, outside);
        for (int k = 0; k < numSteps; ++k)
        {
            EXPECT_FALSE (editor.stepButtons[2 * 16 + k].isCurrentStep) << outside;
            EXPECT_FALSE (editor.modulationSliders[2 * 16 + k].isCurrentStep) << outside;
        }
    }
}

TEST (EditorPainting, AResourceThatCannotBeReadPaintsTheRestAllTheSame)
{
    CanvasRig rig;
    rig.editor->texture = juce::Image();

    const auto image = snapshot (*rig.editor);
    EXPECT_EQ (image.getPixelAt (100, 15), Theme::fillColour);
    EXPECT_EQ (image.getPixelAt (600, 522), Theme::trackBackgroundColour);

    // The oval is drawn by decoding its SVG at every paint; bytes that are no image draw nothing.
    juce::Image canvas (juce::Image::ARGB, 60, 60, true);
    juce::Graphics g (canvas);
    const char garbage[] = "<svg this is not";
    tavro::IconDrawing::drawRecoloured (g, garbage, (int) sizeof (garbage), Theme::borderColour, { 0.0f, 0.0f, 60.0f, 60.0f });
    tavro::IconDrawing::drawRecoloured (g, nullptr, 0, Theme::borderColour, { 0.0f, 0.0f, 60.0f, 60.0f });
    EXPECT_EQ (countPixelsIn (canvas, canvas.getBounds(), Theme::borderColour), 0);
}

TEST (EditorPainting, WritesPicturesOfTheWholeWindow)
{
    const juce::File folder (TAVRO_EDITOR_SNAPSHOT_DIR);
    ASSERT_TRUE (folder.createDirectory());

    const auto write = [&] (VEXDrumAudioProcessorEditor& editor, const juce::String& name)
    {
        const auto image = snapshot (editor);
        ASSERT_EQ (image.getWidth(), editor.getWidth());

        const auto size = juce::String (editor.getWidth()) + "x" + juce::String (editor.getHeight());
        const auto file = folder.getChildFile ("editor-" + size + name + ".png");
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk()) << file.getFullPathName();
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
    };

    PlayingRig rig;
    rig.settle();
    auto& p = *rig.processor;
    auto& editor = *rig.editor;

    // A stopped transport: the clocks stand where the block puts them.
    rig.playHead.playing = false;
    rig.playAt (0.0);
    editor.timerCallback();

    // Something to see: a few steps on, one track shortened, lane 3 muted, a level ramp on
    // each track of the selected pattern, and the steps playing at quarter note 1.3.
    setPlain (trackParameter (p, 1, " MASK"), (float) 0b0001000100010001);
    setPlain (trackParameter (p, 2, " MASK"), (float) 0b0100000001000000);
    setPlain (trackParameter (p, 3, " LENGTH"), 12.0f);
    setPlain (trackParameter (p, 2, " SPEED"), 5.0f);
    setPlain (hostParameter (p, "VOICE3 TOGGLE"), 0.0f);

    const tavro::StoreAccess store (p);
    for (int t = 0; t < numLanes; ++t)
        for (int k = 0; k < numSteps; ++k)
            store.stepValue (store.selectedPattern(), t, k, ParameterSet::level).setValue ((float) ((k * 5 + t * 3) % 16) / 15.0f);

    rig.playAt (1.3);
    editor.timerCallback();
    editor.resized();
    ASSERT_EQ (editor.cachedStep[0], 5);
    ASSERT_EQ (editor.cachedStep[1], 2);

    for (const auto size : { juce::Point<int> { 821, 616 }, { 1069, 802 }, { 1706, 1279 }, { 1200, 1100 } })
    {
        editor.setSize (size.x, size.y);
        write (editor, "");
    }

    // The preset overlay covers the content, not the margins.
    editor.setSize (1200, 1100);
    editor.presetManager.setVisible (true);
    write (editor, "-presets");
    editor.presetManager.setVisible (false);

    editor.modulationViewBox.setSelectedId (4 + ParameterSet::level, juce::sendNotificationSync);
    editor.setSize (1069, 802);
    write (editor, "-level");
    EXPECT_TRUE (editor.modulationSliders[5].isVisible());
    EXPECT_TRUE (editor.modulationSliders[5].isCurrentStep);
}
