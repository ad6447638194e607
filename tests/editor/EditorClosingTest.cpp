// Closing the window: the live speeds and lengths go into the pattern that is playing (and
// nowhere while none is), and the window's looks are detached so that another instance's
// open window keeps its own.

#include "EditorTestSupport.h"
#include "lookandfeel/LumetaColours.h"

#include <gtest/gtest.h>

using namespace tavro::EditorTesting;

namespace
{
    /** The stored speed and length of every pattern and track, normalised. */
    std::vector<float> storedSpeedsAndLengths (VEXDrumAudioProcessor& p)
    {
        std::vector<float> values;
        for (auto& slot : p.speedLengthParams)
            values.push_back (slot->getValue());
        return values;
    }

    juce::RangedAudioParameter& storedSpeed (VEXDrumAudioProcessor& p, int pattern, int t)
    {
        return p.patternStore.speed (pattern, t);
    }

    juce::RangedAudioParameter& storedLength (VEXDrumAudioProcessor& p, int pattern, int t)
    {
        return p.patternStore.length (pattern, t);
    }
} // namespace

TEST (EditorClosing, StoresTheLiveSpeedsAndLengthsIntoThePlayingPattern)
{
    Rig rig;
    auto& p = *rig.processor;

    // "PATTERN" already names the next pattern; no audio block has switched to it yet.
    p.activePattern = 2;
    setPlain (hostParameter (p, "PATTERN"), 5.0f);

    const auto before = storedSpeedsAndLengths (p);
    const float storedMaskBefore = p.patternStore.mask (2, 0).getValue();

    setPlain (trackParameter (p, 1, " SPEED"), 9.0f);
    setPlain (trackParameter (p, 1, " LENGTH"), 5.0f);
    setPlain (trackParameter (p, 4, " LENGTH"), 16.0f);
    setPlain (trackParameter (p, 1, " MASK"), 4321.0f);

    rig.editor.reset();

    const auto after = storedSpeedsAndLengths (p);
    EXPECT_EQ (plainOf (storedSpeed (p, 2, 0)), 9.0f);
    EXPECT_EQ (plainOf (storedLength (p, 2, 0)), 5.0f);
    EXPECT_EQ (plainOf (storedLength (p, 2, 3)), 16.0f);

    // Nothing else: not the selected pattern, and not the mask.
    for (size_t i = 0; i < after.size(); ++i)
        if (i / (2 * numLanes) != 2)
            EXPECT_EQ (after[i], before[i]) << "slot " << i;

    EXPECT_EQ (p.patternStore.mask (2, 0).getValue(), storedMaskBefore);
}

TEST (EditorClosing, StoresNothingWhileNoPatternIsActive)
{
    Rig rig;
    auto& p = *rig.processor;

    p.activePattern = -1;
    setPlain (trackParameter (p, 2, " SPEED"), 1.0f);
    setPlain (trackParameter (p, 2, " LENGTH"), 3.0f);
    const auto before = storedSpeedsAndLengths (p);

    rig.editor.reset();

    EXPECT_EQ (storedSpeedsAndLengths (p), before);
}

TEST (EditorClosing, ClosingOneInstancesWindowLeavesTheOtherWorking)
{
    // Opened A then B, closed in either order.
    for (const bool closeLaterFirst : { true, false })
    {
        Rig a;
        Rig b;

        auto* lookOfB = &b.editor->mainLookAndFeel;
        auto* lookOfA = &a.editor->mainLookAndFeel;

        // The last window opened installs its look as the process default.
        EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), lookOfB);

        auto& survivor = closeLaterFirst ? a : b;
        auto& closed = closeLaterFirst ? b : a;
        auto* survivorsLook = closeLaterFirst ? lookOfA : lookOfB;

        closed.editor.reset();

        if (closeLaterFirst)
            EXPECT_EQ (dynamic_cast<LumetaLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
        else
            EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), lookOfB);

        // The open window still draws with its own looks.
        auto& editor = *survivor.editor;
        EXPECT_EQ (&editor.getLookAndFeel(), survivorsLook);
        EXPECT_EQ (&editor.stepButtons[17].getLookAndFeel(), &editor.trackLookAndFeel);
        EXPECT_EQ (&editor.levelSliders[0].getLookAndFeel(), survivorsLook);

        const auto image = snapshot (editor);
        EXPECT_EQ (image.getPixelAt (2, 2), Lumeta::Theme::backgroundColour);

        survivor.editor.reset();
        EXPECT_EQ (dynamic_cast<LumetaLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
    }
}
