// Where the widgets land: the content area a window of any size shows (4:3 at the largest size
// the window holds within the limits, centred), the design rectangles scaled by s, shifted by
// the margins and truncated towards zero number by number, at the canvas size, at the limits
// and at sizes a host forces; and the marking of steps beyond a track's length.

#include "EditorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tavro::EditorTesting;
using tavro::EditorLayout::Mapping;

namespace
{
    using Rect = juce::Rectangle<int>;

    struct MappingCase
    {
        int width, height;
        Rect content;
        double scale;
    };

    const MappingCase mappingCases[] = {
        // Within two pixels of 4:3 the content is the whole window, as the VST3 and the
        // Standalone always have it.
        { 1264, 948, { 0, 0, 1264, 948 }, 1.0 },
        { 1069, 802, { 0, 0, 1069, 802 }, 1069.0 / 1264.0 },
        { 1070, 802, { 0, 0, 1070, 802 }, 1070.0 / 1264.0 },
        { 1068, 802, { 0, 0, 1068, 802 }, 1068.0 / 1264.0 },
        { 821, 616, { 0, 0, 821, 616 }, 821.0 / 1264.0 },
        { 1706, 1279, { 0, 0, 1706, 1279 }, 1706.0 / 1264.0 },
        // Wider: as tall as the window, margins left and right; 69.5 truncates to 69.
        { 1400, 948, { 68, 0, 1264, 948 }, 1.0 },
        { 1403, 948, { 69, 0, 1265, 948 }, 1265.0 / 1264.0 },
        { 1500, 900, { 150, 0, 1200, 900 }, 1200.0 / 1264.0 },
        // Narrower: as wide as the window, margins above and below; 1.125 truncates to 1.
        { 1200, 1100, { 0, 100, 1200, 900 }, 1200.0 / 1264.0 },
        { 1000, 800, { 0, 25, 1000, 750 }, 1000.0 / 1264.0 },
        { 997, 750, { 0, 1, 997, 748 }, 997.0 / 1264.0 },
        // Past the maximum one way or both: the maximum, centred.
        { 2000, 900, { 400, 0, 1200, 900 }, 1200.0 / 1264.0 },
        { 3000, 900, { 900, 0, 1200, 900 }, 1200.0 / 1264.0 },
        { 3000, 2200, { 647, 460, 1706, 1279 }, 1706.0 / 1264.0 },
        { 1706, 1300, { 0, 10, 1706, 1279 }, 1706.0 / 1264.0 },
        { 1800, 1279, { 47, 0, 1706, 1279 }, 1706.0 / 1264.0 },
        // Below the minimum: the minimum, from the left or top where it does not fit.
        { 800, 600, { 0, 0, 821, 616 }, 821.0 / 1264.0 },
        { 820, 616, { 0, 0, 821, 616 }, 821.0 / 1264.0 },
        { 2000, 600, { 589, 0, 821, 616 }, 821.0 / 1264.0 },
        { 700, 2000, { 0, 692, 821, 616 }, 821.0 / 1264.0 },
        { 0, 0, { 0, 0, 821, 616 }, 821.0 / 1264.0 },
    };

    /** One widget's bounds at one window size, as the layout must give them. */
    struct PlacementCase
    {
        const char* what;
        int width, height;
        std::function<juce::Component&(VEXDrumAudioProcessorEditor&)> widget;
        Rect expected;
    };

    const PlacementCase placementCases[] = {
        { "level knob of lane 1", 1069, 802, [] (auto& e) -> juce::Component& { return e.levelSliders[0]; }, { 21, 51, 63, 63 } },
        { "step 1 of track 1", 1069, 802, [] (auto& e) -> juce::Component& { return e.stepButtons[0]; }, { 45, 488, 37, 37 } },
        { "view selector", 1069, 802, [] (auto& e) -> juce::Component& { return e.modulationViewBox; }, { 45, 449, 174, 27 } },
        { "pattern drag-out", 1069, 802, [] (auto& e) -> juce::Component& { return e.patternDragButton; }, { 1003, 438, 50, 50 } },
        { "step 1 of track 1", 821, 616, [] (auto& e) -> juce::Component& { return e.stepButtons[0]; }, { 35, 375, 28, 28 } },
        { "step bar 1 of track 1", 821, 616, [] (auto& e) -> juce::Component& { return e.modulationSliders[0]; }, { 35, 375, 28, 28 } },
        { "step 16 of track 6", 1706, 1279, [] (auto& e) -> juce::Component& { return e.stepButtons[95]; }, { 1166, 1185, 59, 59 } },
        { "level knob of lane 1", 1000, 800, [] (auto& e) -> juce::Component& { return e.levelSliders[0]; }, { 20, 73, 59, 59 } },
        { "level knob of lane 1", 1200, 1100, [] (auto& e) -> juce::Component& { return e.levelSliders[0]; }, { 24, 157, 71, 71 } },
        { "drag-out of track 1", 1200, 1100, [] (auto& e) -> juce::Component& { return e.trackDragButtons[0]; }, { 9, 648, 41, 41 } },
        { "step 1 of track 1", 1200, 1100, [] (auto& e) -> juce::Component& { return e.stepButtons[0]; }, { 51, 648, 41, 41 } },
        { "step 16 of track 6", 1200, 1100, [] (auto& e) -> juce::Component& { return e.stepButtons[95]; }, { 820, 933, 41, 41 } },
        { "dice of track 6", 1200, 1100, [] (auto& e) -> juce::Component& { return e.randomButtons[5]; }, { 1109, 938, 31, 31 } },
        { "clear of track 6", 1200, 1100, [] (auto& e) -> juce::Component& { return e.clearButtons[5]; }, { 1147, 938, 31, 31 } },
        { "step 1 of track 1", 3000, 2200, [] (auto& e) -> juce::Component& { return e.stepButtons[0]; }, { 719, 1240, 59, 59 } },
        { "step 16 of track 6", 3000, 2200, [] (auto& e) -> juce::Component& { return e.stepButtons[95]; }, { 1813, 1645, 59, 59 } },
        { "algo box of lane 6", 3000, 2200, [] (auto& e) -> juce::Component& { return e.algoBoxes[5]; }, { 2228, 489, 94, 43 } },
        { "algo box of lane 6", 1264, 948, [] (auto& e) -> juce::Component& { return e.algoBoxes[5]; }, { 1172, 22, 70, 32 } },
        { "start read-out of lane 2", 1264, 948, [] (auto& e) -> juce::Component& { return e.freqStartLabels[1]; }, { 219, 220, 107, 20 } },
        { "end read-out of lane 2", 1264, 948, [] (auto& e) -> juce::Component& { return e.freqEndLabels[1]; }, { 310, 220, 107, 20 } },
        { "\"-\" of track 3", 1264, 948, [] (auto& e) -> juce::Component& { return e.minusButtons[2]; }, { 922, 703, 33, 33 } },
        { "\"+\" of track 3", 1264, 948, [] (auto& e) -> juce::Component& { return e.plusButtons[2]; }, { 962, 703, 33, 33 } },
        { "speed box of track 3", 1264, 948, [] (auto& e) -> juce::Component& { return e.trackSpeedBoxes[2]; }, { 1002, 704, 160, 32 } },
        { "dice of track 6", 1264, 948, [] (auto& e) -> juce::Component& { return e.randomButtons[5]; }, { 1169, 883, 33, 33 } },
        { "clear of track 6", 1264, 948, [] (auto& e) -> juce::Component& { return e.clearButtons[5]; }, { 1209, 883, 33, 33 } },
        { "drag-out of track 4", 1264, 948, [] (auto& e) -> juce::Component& { return e.trackDragButtons[3]; }, { 10, 758, 44, 44 } },
        { "pattern P", 1264, 948, [] (auto& e) -> juce::Component& { return e.patternButtons[15]; }, { 875, 531, 33, 33 } },
        { "voice button 3", 1264, 948, [] (auto& e) -> juce::Component& { return e.voiceButtons[2]; }, { 428, 22, 32, 32 } },
        { "M of lane 3", 1264, 948, [] (auto& e) -> juce::Component& { return e.toggleButtons[2]; }, { 467, 22, 32, 32 } },
        { "S of lane 3", 1264, 948, [] (auto& e) -> juce::Component& { return e.soloButtons[2]; }, { 506, 22, 32, 32 } },
        { "release 2 of lane 4", 1264, 948, [] (auto& e) -> juce::Component& { return e.release2Sliders[3]; }, { 744, 417, 75, 75 } },
        { "speed knob of lane 4", 1264, 948, [] (auto& e) -> juce::Component& { return e.speedSliders[3]; }, { 744, 239, 75, 75 } },
        { "overlay", 1000, 800, [] (auto& e) -> juce::Component& { return e.presetManager; }, { 0, 25, 1000, 750 } },
        { "overlay", 3000, 2200, [] (auto& e) -> juce::Component& { return e.presetManager; }, { 647, 460, 1706, 1279 } },
    };

    /** Every child's bounds, by child index. */
    juce::Array<Rect> childBounds (VEXDrumAudioProcessorEditor& editor)
    {
        juce::Array<Rect> bounds;
        for (auto* child : editor.getChildren())
            bounds.add (child->getBounds());
        return bounds;
    }
} // namespace

TEST (EditorLayout, ContentAndScaleFollowTheWindow)
{
    for (const auto& c : mappingCases)
    {
        const auto m = Mapping::forWindow (c.width, c.height);
        EXPECT_EQ (m.content(), c.content) << c.width << " x " << c.height;
        EXPECT_EQ (m.offsetX, c.content.getX()) << c.width << " x " << c.height;
        EXPECT_EQ (m.offsetY, c.content.getY()) << c.width << " x " << c.height;
        EXPECT_EQ (m.scale, c.scale) << c.width << " x " << c.height;
    }
}

TEST (EditorLayout, EveryWindowShowsTheWholeContent)
{
    // The content inside any window at least as large as the minimum, whatever its shape, at
    // 4:3 to within two pixels, and everything drawn (the panels and the track area, every
    // control on them) inside the content.
    const tavro::EditorLayout::DesignRect drawn{ 10, 10, 1244, 928 };

    for (int width = 821; width <= 3400; width += 37)
        for (int height = 616; height <= 2600; height += 41)
        {
            const auto m = Mapping::forWindow (width, height);
            const auto content = m.content();
            EXPECT_TRUE (Rect (0, 0, width, height).contains (content)) << width << " x " << height;
            EXPECT_TRUE (content.contains (m.toWindow (drawn))) << width << " x " << height;
            EXPECT_LT (std::abs (content.getWidth() * 0.75 - content.getHeight()), 2.0) << width << " x " << height;
        }
}

TEST (EditorLayout, EachNumberIsTruncatedOnItsOwn)
{
    // Offset and scaled, then truncated: 61 s + 100 = 157.91 at 1200 x 1100.
    const auto m = Mapping::forWindow (1200, 1100);
    EXPECT_EQ (m.toWindow ({ 26, 61, 75, 75 }), Rect (24, 157, 71, 71));

    // Each number on its own: step 6 of track 1 at the minimum size spans 210.45 to 239.03,
    // yet is 28 wide, not 239 - 210.
    const auto small = Mapping::forWindow (821, 616);
    EXPECT_EQ (small.toWindow ({ 324, 578, 44, 44 }), Rect (210, 375, 28, 28));
}

TEST (EditorLayout, EveryWidgetSitsAtItsDesignRectangle)
{
    Rig rig;
    auto& editor = *rig.editor;

    for (const auto& c : placementCases)
    {
        editor.setSize (c.width, c.height);
        EXPECT_EQ (c.widget (editor).getBounds(), c.expected) << c.what << " at " << c.width << " x " << c.height;
    }
}

TEST (EditorLayout, AtTheCanvasSizeMarginsShiftEverythingTheOverlayAndTheCornerIncluded)
{
    // The same content in a wider and in a taller window: every child, the preset overlay and
    // the resizer corner among them, moves by the margin.
    Rig rig;
    auto& editor = *rig.editor;

    editor.setSize (1264, 948);
    const auto atCanvas = childBounds (editor);

    const struct
    {
        int width, height;
        juce::Point<int> margin;
    } windows[] = { { 1400, 948, { 68, 0 } }, { 1264, 1100, { 0, 76 } } };

    for (const auto& window : windows)
    {
        editor.setSize (window.width, window.height);
        const auto moved = childBounds (editor);
        ASSERT_EQ (atCanvas.size(), moved.size());
        for (int i = 0; i < atCanvas.size(); ++i)
            EXPECT_EQ (moved[i], atCanvas[i] + window.margin) << "child " << i << " at " << window.width << " x " << window.height;
    }
}

TEST (EditorLayout, OverlayAndResizerCornerBelongToTheContent)
{
    Rig rig;
    auto& editor = *rig.editor;

    for (const auto size : { juce::Point<int> { 1069, 802 }, { 1200, 1100 }, { 2000, 900 }, { 3000, 2200 }, { 700, 500 } })
    {
        editor.setSize (size.x, size.y);
        const auto content = Mapping::forWindow (size.x, size.y).content();

        EXPECT_EQ (editor.presetManager.getBounds(), content) << size.toString();

        int corners = 0;
        for (auto* child : editor.getChildren())
            if (dynamic_cast<juce::ResizableCornerComponent*> (child) != nullptr)
            {
                ++corners;
                EXPECT_EQ (child->getBounds(), Rect (content.getRight() - 18, content.getBottom() - 18, 18, 18)) << size.toString();
            }
        EXPECT_EQ (corners, 1);
    }
}

TEST (EditorLayout, LayoutDependsOnTheSizeAlone)
{
    // Shrinking to the minimum and growing back gives the same bounds as before.
    Rig rig;
    auto& editor = *rig.editor;

    const auto first = childBounds (editor);
    editor.setSize (821, 616);
    editor.setSize (1069, 802);

    EXPECT_EQ (childBounds (editor), first);
}

TEST (EditorLayout, StepsAtOrBeyondTheTrackLengthAreMarked)
{
    struct Case
    {
        int lane;
        float length;
    };

    const Case cases[] = { { 1, 16.0f }, { 2, 8.0f }, { 6, 1.0f }, { 4, 13.0f } };

    Rig rig;
    auto& editor = *rig.editor;

    for (const auto& c : cases)
    {
        setPlain (trackParameter (*rig.processor, c.lane, " LENGTH"), c.length);
        editor.resized();

        const int t = c.lane - 1;
        for (int k = 0; k < 16; ++k)
        {
            const bool beyond = k >= (int) c.length;
            EXPECT_EQ (editor.stepButtons[t * 16 + k].isBeyondLength, beyond) << "lane " << c.lane << " step " << k;
            EXPECT_EQ (editor.modulationSliders[t * 16 + k].isBeyondLength, beyond) << "lane " << c.lane << " step " << k;
        }
    }
}
