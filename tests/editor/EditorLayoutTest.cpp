// Where the widgets land: the design rectangles scaled by s, shifted by the margin and
// truncated towards zero number by number, at the canvas size, at the limits and at sizes a
// host forces; and the marking of steps beyond a track's length.

#include "EditorTestSupport.h"

#include <gtest/gtest.h>

using namespace tavro::EditorTesting;
using tavro::EditorLayout::Mapping;

namespace
{
    using Rect = juce::Rectangle<int>;

    struct MappingCase
    {
        int width, height;
        int offsetX;
        double scale;
    };

    const MappingCase mappingCases[] = {
        { 1264, 948, 0, 1.0 },
        { 1069, 802, 0, 1069.0 / 1264.0 },
        { 821, 616, 0, 821.0 / 1264.0 },
        { 1706, 1279, 0, 1706.0 / 1264.0 },
        { 1400, 948, 68, 1.0 },
        { 1000, 800, -33, 1066.0 / 1264.0 },
        // -1.5 truncates to -1, not -2.
        { 997, 750, -1, 999.0 / 1264.0 },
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
        { "level knob of lane 1", 1000, 800, [] (auto& e) -> juce::Component& { return e.levelSliders[0]; }, { -11, 51, 63, 63 } },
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
        { "overlay", 1000, 800, [] (auto& e) -> juce::Component& { return e.presetManager; }, { 0, 0, 1000, 800 } },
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

TEST (EditorLayout, MarginAndScaleFollowTheWindow)
{
    for (const auto& c : mappingCases)
    {
        const auto m = Mapping::forWindow (c.width, c.height);
        EXPECT_EQ (m.offsetX, c.offsetX) << c.width << " x " << c.height;
        EXPECT_EQ (m.scale, c.scale) << c.width << " x " << c.height;
    }
}

TEST (EditorLayout, NegativeCoordinatesTruncateTowardsZero)
{
    const auto m = Mapping::forWindow (1000, 800);
    // 26 s - 33 = -11.07: towards zero is -11, where flooring would give -12.
    EXPECT_EQ (m.toWindow ({ 26, 61, 75, 75 }), Rect (-11, 51, 63, 63));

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

TEST (EditorLayout, AtTheCanvasSizeAWiderWindowShiftsEverythingByTheMargin)
{
    Rig rig;
    auto& editor = *rig.editor;

    editor.setSize (1264, 948);
    const auto atCanvas = childBounds (editor);

    editor.setSize (1400, 948);
    const auto wider = childBounds (editor);

    ASSERT_EQ (atCanvas.size(), wider.size());
    for (int i = 0; i < atCanvas.size(); ++i)
    {
        auto* child = editor.getChildComponent (i);

        // The overlay and the resizer corner follow the window, not the canvas.
        if (child == &editor.presetManager || dynamic_cast<juce::ResizableCornerComponent*> (child) != nullptr)
            continue;

        EXPECT_EQ (wider[i], atCanvas[i].translated (68, 0)) << "child " << i;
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
