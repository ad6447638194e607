// The playing step: audio blocks move the step clocks, the 40 ms poll shows each track's
// published step on its buttons and bars, and marks for repainting only the squares whose
// mark changed.

#include "EditorTestSupport.h"

#include "engine/TrackManager.h"

#include <cmath>

using namespace tavro::EditorTesting;

namespace
{
    /** The step a clock at `speed` and `length` shows at quarter-note position `ppq`. */
    int stepAt (double ppq, int speed, int length)
    {
        const double stepLength = 4.0 / TrackManager::division[speed - 1];
        return (int) std::floor (ppq / stepLength) % length;
    }

    juce::Rectangle<int> square (VEXDrumAudioProcessorEditor& editor, int track, int step)
    {
        return editor.stepButtons[track * numSteps + step].getBounds();
    }

    /** Whether `areas` covers each of `expected` and nothing else. */
    bool coversExactly (juce::RectangleList<int> areas, const juce::RectangleList<int>& expected)
    {
        for (const auto& r : expected)
        {
            if (! areas.containsRectangle (r))
                return false;
            areas.subtract (r);
        }
        return areas.isEmpty();
    }
} // namespace

TEST (EditorPlayingStep, ShowsEachPublishedStepAndRepaintsOnlyTheSquaresThatChanged)
{
    PlayingRig rig;
    rig.settle();
    auto& editor = *rig.editor;
    auto& p = *rig.processor;

    // Stopped, so that each block's clocks stand at its position.
    rig.playHead.playing = false;
    rig.playAt (0.0);  // loads the selected pattern into the live tracks

    // Speeds from 2 quarter notes per step (1) to an eighth of one (9); track 5 wraps after 5.
    const int speeds[numLanes] = { 7, 1, 9, 5, 7, 3 };
    const int lengths[numLanes] = { 16, 16, 16, 16, 5, 16 };
    for (int t = 0; t < numLanes; ++t)
    {
        setPlain (trackParameter (p, t + 1, " SPEED"), (float) speeds[t]);
        setPlain (trackParameter (p, t + 1, " LENGTH"), (float) lengths[t]);
    }

    rig.playAt (0.0);
    editor.timerCallback();

    int shown[numLanes];
    for (int t = 0; t < numLanes; ++t)
        shown[t] = editor.cachedStep[t];

    auto* recorder = new tavro::RepaintRecorder (editor);

    // Block starts well inside their steps; 0.81 and 2.31 move no clock's step, 2.30 moves
    // every clock but track 5's (9 wraps to 4 again).
    for (const double ppq : { 0.80, 0.81, 1.01, 2.30, 2.31, 7.60 })
    {
        rig.playAt (ppq);
        recorder->clear();
        editor.timerCallback();

        juce::RectangleList<int> expected;
        for (int t = 0; t < numLanes; ++t)
        {
            const int step = stepAt (PlayingRig::lastSampleOf (ppq), speeds[t], lengths[t]);
            ASSERT_EQ (p.trackActiveStep[t].load(), step) << "track " << t << " at " << ppq;
            EXPECT_EQ (editor.cachedStep[t], step);

            for (int k = 0; k < numSteps; ++k)
            {
                EXPECT_EQ (editor.stepButtons[t * numSteps + k].isCurrentStep, k == step) << t << " " << k << " at " << ppq;
                EXPECT_EQ (editor.modulationSliders[t * numSteps + k].isCurrentStep, k == step) << t << " " << k << " at " << ppq;
            }

            if (step != shown[t])
            {
                expected.add (square (editor, t, shown[t]));
                expected.add (square (editor, t, step));
            }
            shown[t] = step;
        }

        EXPECT_FALSE (recorder->whole) << ppq;
        EXPECT_TRUE (coversExactly (recorder->areas, expected)) << "at " << ppq << ": " << recorder->areas.getBounds().toString()
                                                                 << " instead of " << expected.getBounds().toString();
    }

    recorder->detach();
}
