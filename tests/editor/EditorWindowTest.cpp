// The window as a host sees it: its first size, the limits and the 4:3 ratio of every resize,
// the keys it lets through, the processor's editor factory, and the presets button with the
// overlay it opens.

#include "EditorTestSupport.h"

#include "editor/EditorFactory.h"

#include <gtest/gtest.h>

using namespace tavro::EditorTesting;

namespace
{
    /** The window sizes the layout is checked at: the canvas, the first size, both limits, and
        two sizes a host may force, wider and narrower than 4:3. */
    const juce::Point<int> checkedSizes[] = { { 1264, 948 }, { 1069, 802 }, { 821, 616 }, { 1706, 1279 }, { 1400, 948 }, { 1000, 800 } };
} // namespace

TEST (EditorWindow, OpensAt1069By802WithItsLimitsAndRatio)
{
    // A bare Rig without settle(): the size, focus and constrainer checked here are already in
    // place once the window's constructor has run.
    Rig rig;
    auto& editor = *rig.editor;

    EXPECT_EQ (editor.getWidth(), 1069);
    EXPECT_EQ (editor.getHeight(), 802);
    // Refusing keyboard focus is one half of letting keys reach the host; keyPressed returning
    // false, checked further down, is the other.
    EXPECT_FALSE (editor.getWantsKeyboardFocus());
    EXPECT_TRUE (editor.isResizable());

    auto* constrainer = editor.getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_EQ (constrainer->getMinimumWidth(), 821);
    EXPECT_EQ (constrainer->getMinimumHeight(), 616);
    EXPECT_EQ (constrainer->getMaximumWidth(), 1706);
    EXPECT_EQ (constrainer->getMaximumHeight(), 1279);
    // All three sizes lie on 4:3 to within a pixel: 821 × 0.75 = 615.75 → 616, 1069 × 0.75 =
    // 801.75 → 802, 1706 × 0.75 = 1279.5 → 1279.
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 4.0 / 3.0);
}

TEST (EditorWindow, HostResizesStayInsideTheLimitsAt4To3)
{
    Rig rig;
    auto& editor = *rig.editor;

    // Requests that are too large, too small, too wide and too tall, then the canvas exactly and
    // one in range at exactly 4:3 (1500 × 0.75 = 1125).
    const juce::Rectangle<int> asked[] = { { 0, 0, 5000, 4000 }, { 0, 0, 100, 80 },   { 0, 0, 1300, 700 },
                                           { 0, 0, 900, 1200 },  { 0, 0, 1264, 948 }, { 0, 0, 1500, 1125 } };

    for (const auto& r : asked)
    {
        editor.setBoundsConstrained (r);
        const int w = editor.getWidth(), h = editor.getHeight();

        EXPECT_GE (w, 821) << r.toString();
        EXPECT_LE (w, 1706) << r.toString();
        EXPECT_GE (h, 616) << r.toString();
        EXPECT_LE (h, 1279) << r.toString();
        // Rounding lets the width miss height × 4/3 by up to one pixel; for example, 1279 × 4/3 =
        // 1705.33 against the maximum width of 1706.
        EXPECT_LE (std::abs (w - h * 4.0 / 3.0), 1.0) << w << " x " << h;
    }

    // The canvas size is in range and already at 4:3, so the constrainer must pass it through
    // untouched, origin included.
    editor.setBoundsConstrained ({ 0, 0, 1264, 948 });
    EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (0, 0, 1264, 948));
}

TEST (EditorWindow, HasAResizerCornerAtTheBottomRight)
{
    Rig rig;
    auto& editor = *rig.editor;

    int corners = 0;
    // getChildren lists only direct children, so the corner must belong to the editor itself to be
    // counted here.
    for (auto* child : editor.getChildren())
    {
        if (dynamic_cast<juce::ResizableCornerComponent*> (child) != nullptr)
        {
            ++corners;
            // An 18-pixel square flush with the bottom-right corner of the first 1069 × 802
            // window, so its origin is at 1051, 784.
            EXPECT_EQ (child->getBounds(), juce::Rectangle<int> (1069 - 18, 802 - 18, 18, 18));
        }
    }

    EXPECT_EQ (corners, 1);
}

TEST (EditorWindow, LetsEveryKeyPassToTheHost)
{
    Rig rig;

    // Space, a letter, Return, command+Z (Ctrl on other platforms) and a function key, so both
    // plain and modified keys are covered.
    const juce::KeyPress keys[] = { juce::KeyPress (juce::KeyPress::spaceKey), juce::KeyPress ('a'),
                                    juce::KeyPress (juce::KeyPress::returnKey),
                                    juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0), juce::KeyPress (juce::KeyPress::F1Key) };

    for (const auto& key : keys)
        EXPECT_FALSE (rig.editor->keyPressed (key)) << key.getTextDescription();
}

TEST (EditorWindow, ProcessorMakesItThroughTheInstalledFactoryOnly)
{
    auto processor = makeProcessor();

    // editorFactory is static and shared by every processor; with none installed, createEditor
    // gives the generic parameter editor.
    VEXDrumAudioProcessor::editorFactory = nullptr;
    std::unique_ptr<juce::AudioProcessorEditor> generic (processor->createEditor());
    EXPECT_NE (dynamic_cast<juce::GenericAudioProcessorEditor*> (generic.get()), nullptr);
    generic.reset();

    VEXDrumAudioProcessor::editorFactory = tavro::createEditorWindow;
    std::unique_ptr<juce::AudioProcessorEditor> window (processor->createEditor());
    // Cleared right away so that the static setting does not carry over into other tests.
    VEXDrumAudioProcessor::editorFactory = nullptr;

    auto* editor = dynamic_cast<VEXDrumAudioProcessorEditor*> (window.get());
    ASSERT_NE (editor, nullptr);
    // The window must be bound to the processor that created it, not to some other instance.
    EXPECT_EQ (&editor->audioProcessor, processor.get());
}

TEST (EditorWindow, PresetsButtonOverlapsNoOtherWidgetAtAnySize)
{
    Rig rig;
    auto& editor = *rig.editor;

    // forced applies the size with setSize, as a host that imposes a shape would; otherwise the
    // size goes through the constrainer, as a drag of the resizer corner would.
    auto check = [&editor] (juce::Point<int> size, bool forced)
    {
        if (forced)
            editor.setSize (size.x, size.y);
        else
            editor.setBoundsConstrained ({ 0, 0, size.x, size.y });

        const auto button = editor.presetsButton.getBounds();
        ASSERT_FALSE (button.isEmpty()) << size.toString();
        ASSERT_TRUE (editor.getLocalBounds().contains (button)) << size.toString();

        // The overlay covers the whole window on purpose, and is hidden until the button shows it.
        for (auto* child : editor.getChildren())
            if (child != &editor.presetsButton && child != &editor.presetManager)
                EXPECT_FALSE (button.intersects (child->getBounds()))
                    << editor.getWidth() << " x " << editor.getHeight() << ": " << button.toString() << " meets "
                    << child->getBounds().toString() << " " << child->getName() << " " << child->getComponentID();
    };

    // The fixed sizes include 1400 × 948 and 1000 × 800, which are off 4:3 and which the
    // constrainer would never produce, so they are forced; the loop that follows then walks each
    // of the 886 widths through the constrainer.
    for (const auto size : checkedSizes)
        check (size, true);

    // Every width the resizer allows.
    for (int width = 821; width <= 1706; ++width)
        check ({ width, (int) std::lround (width * 0.75) }, false);
}

TEST (EditorWindow, PresetsButtonShowsTheOverlayOverTheWholeWindow)
{
    Rig rig;
    auto& editor = *rig.editor;

    EXPECT_EQ (editor.presetsButton.getButtonText(), "Presets");
    EXPECT_FALSE (editor.presetManager.isVisible());
    // Always-on-top keeps the overlay in front of siblings that are brought forward later, which
    // the getLast check after the click relies on.
    EXPECT_TRUE (editor.presetManager.isAlwaysOnTop());
    // While still hidden, the overlay already spans the window's whole local bounds, margins
    // included.
    EXPECT_EQ (editor.presetManager.getBounds(), editor.getLocalBounds());

    click (editor.presetsButton);
    EXPECT_TRUE (editor.presetManager.isVisible());

    // Above every other child, whatever was added after it.
    EXPECT_EQ (editor.getChildren().getLast(), &editor.presetManager);

    // A resize carries the overlay along, so after growing to the canvas size it still covers the
    // window from the origin.
    editor.setSize (1264, 948);
    EXPECT_EQ (editor.presetManager.getBounds(), juce::Rectangle<int> (0, 0, 1264, 948));
}
