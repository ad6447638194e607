// The step grid's views: the value views bind each bar, the dice and the clear to the store
// objects of the pattern "PATTERN" selects; "Gates" brings the step buttons back; the views
// follow the engine's pattern switches and state loads, also one that lands during a
// rebuild; a mode the selector does not offer changes nothing.

#include "EditorTestSupport.h"

#include <climits>

using namespace tavro::EditorTesting;

namespace
{
    using Slots = std::vector<VEXDrumAudioProcessor::ParamSlot>;

    void selectView (VEXDrumAudioProcessorEditor& editor, int id)
    {
        editor.modulationViewBox.setSelectedId (id, juce::sendNotificationSync);
    }

    /** Selects a view afresh, even one already shown. */
    void rebuildView (VEXDrumAudioProcessorEditor& editor, int id)
    {
        selectView (editor, id == 1 ? 2 : 1);
        selectView (editor, id);
    }

    void selectPattern (VEXDrumAudioProcessor& p, int pattern)
    {
        setPlain (hostParameter (p, "PATTERN"), (float) pattern);
    }

    std::vector<float> valuesOf (const Slots& slots)
    {
        std::vector<float> values;
        for (const auto& slot : slots)
            values.push_back (slot->getValue());
        return values;
    }

    /** Moves `bar` to a value `object` does not hold; true when the object took it. */
    bool barWrites (VEX::ModulationSlider& bar, juce::RangedAudioParameter& object)
    {
        const double target = object.getValue() < 0.5f ? 0.83 : 0.21;
        bar.setValue (target, juce::sendNotificationSync);
        return std::abs (object.getValue() - target) < 1.0e-6;
    }

    /** Runs `action` once, when the component it listens to turns visible. */
    struct WhenShown : juce::ComponentListener
    {
        std::function<void()> action;

        void componentVisibilityChanged (juce::Component& c) override
        {
            if (c.isVisible() && action != nullptr)
                std::exchange (action, nullptr)();
        }
    };

    struct ViewRig : Rig
    {
        ViewRig()
        {
            // The first view, then the rebuild of the processor's own first program load.
            settle();
            editor->timerCallback();
        }

        tavro::StoreAccess store() { return tavro::StoreAccess (*processor); }
        VEX::ModulationSlider& bar (int track, int step) { return editor->modulationSliders[track * numSteps + step]; }
    };
} // namespace

TEST (EditorModulationViews, AValueViewBindsEachBarToItsStepOfTheSelectedPattern)
{
    struct Case
    {
        const char* view;
        int id, pattern, track, step;
        Slots tavro::PatternStore::*vector;
        size_t index;
    };

    const Case cases[] = {
        { "Delay", 2, 2, 0, 0, &tavro::PatternStore::timeParams, 192 },
        { "Delay", 2, 2, 5, 15, &tavro::PatternStore::timeParams, 287 },
        { "Random Skip", 3, 15, 3, 7, &tavro::PatternStore::skipParams, 15 * 96 + 3 * 16 + 7 },
        { "Level", 4, 0, 0, 0, &tavro::PatternStore::stepParams, 0 },
        { "Frequency Start", 6, 9, 4, 11, &tavro::PatternStore::stepParams, 9 * 1056 + 4 * 176 + 11 * 11 + 2 },
        { "Feedback", 11, 15, 5, 15, &tavro::PatternStore::stepParams, 16892 },
        { "Release 2", 13, 2, 1, 2, &tavro::PatternStore::stepParams, 2319 },
    };

    ViewRig rig;
    auto& p = *rig.processor;
    auto& editor = *rig.editor;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.view + juce::String (" of pattern ") + juce::String (c.pattern));
        const Slots& slots = p.patternStore.*c.vector;
        auto& object = *slots[c.index];
        object.setValueNotifyingHost (0.25f);

        selectPattern (p, c.pattern);
        rebuildView (editor, c.id);

        auto& bar = rig.bar (c.track, c.step);
        EXPECT_TRUE (bar.isVisible());
        EXPECT_FALSE (editor.stepButtons[c.track * numSteps + c.step].isVisible());
        EXPECT_EQ (bar.getValue(), 0.25);

        // The bar writes its object and nothing else.
        auto before = valuesOf (slots);
        ASSERT_TRUE (barWrites (bar, object));
        before[c.index] = object.getValue();
        EXPECT_EQ (valuesOf (slots), before);

        // The clear sets this track's sixteen objects of the view to 0 and touches no other.
        click (editor.clearButtons[c.track]);
        EXPECT_EQ (object.getValue(), 0.0f);
        int changed = 0;
        const auto after = valuesOf (slots);
        for (size_t i = 0; i < after.size(); ++i)
            changed += after[i] != before[i] ? 1 : 0;
        EXPECT_LE (changed, 16);

        // The dice gives them random values, again on this track's objects only.
        click (editor.randomButtons[c.track]);
        const auto diced = valuesOf (slots);
        int moved = 0;
        for (size_t i = 0; i < diced.size(); ++i)
            moved += diced[i] != after[i] ? 1 : 0;
        EXPECT_GE (moved, 1);
        EXPECT_LE (moved, 16);
    }
}

TEST (EditorModulationViews, ABarsStepOnMarginIsTakenWhenTheViewIsBuilt)
{
    ViewRig rig;
    auto& editor = *rig.editor;
    auto& mask = trackParameter (*rig.processor, 1, " MASK");

    setPlain (mask, (float) (1 << 5));
    rebuildView (editor, 2);
    EXPECT_TRUE (rig.bar (0, 5).isStepOn);
    EXPECT_FALSE (rig.bar (0, 4).isStepOn);

    setPlain (mask, 0.0f);
    EXPECT_TRUE (rig.bar (0, 5).isStepOn);

    rebuildView (editor, 2);
    EXPECT_FALSE (rig.bar (0, 5).isStepOn);
}

TEST (EditorModulationViews, GatesAfterRandomSkipShowsTheStepButtonsWithOneDiceAndOneClearPerTrack)
{
    ViewRig rig;
    auto& p = *rig.processor;
    auto& editor = *rig.editor;

    selectPattern (p, 1);
    selectView (editor, 3);
    selectView (editor, 1);

    for (int t = 0; t < numLanes; ++t)
        for (int k = 0; k < numSteps; ++k)
        {
            EXPECT_TRUE (editor.stepButtons[t * numSteps + k].isVisible());
            EXPECT_FALSE (rig.bar (t, k).isVisible());
            EXPECT_EQ (editor.randomizerAttachments[t][k] != nullptr, k == 0) << t << " " << k;
            EXPECT_EQ (editor.clearTrackAttachments[t][k] != nullptr, k == 0) << t << " " << k;
            EXPECT_NE (editor.stepSliderAttachments[t][k], nullptr) << "the hidden bars stay bound";
        }

    // Pattern "B": the clear of track 4 empties its live mask and its stored mask.
    auto& live = trackParameter (p, 4, " MASK");
    auto& stored = *p.maskParams[9];
    setPlain (live, 1234.0f);
    stored.setValue (stored.convertTo0to1 (4321.0f));

    click (editor.clearButtons[3]);
    EXPECT_EQ (plainOf (live), 0.0f);
    EXPECT_EQ (stored.getValue(), 0.0f);
}

TEST (EditorModulationViews, FollowThePatternOnceTheEngineHasSwitchedOrLoaded)
{
    ViewRig rig;
    auto& p = *rig.processor;
    auto& editor = *rig.editor;
    auto store = rig.store();

    selectPattern (p, 0);
    processOneBlock (p);
    editor.timerCallback();
    selectView (editor, 2);
    EXPECT_TRUE (barWrites (rig.bar (3, 6), store.time (0, 3, 6)));

    // A pattern button changes "PATTERN"; the bars keep their objects until a block switches.
    selectPattern (p, 4);
    editor.timerCallback();
    EXPECT_TRUE (barWrites (rig.bar (3, 6), store.time (0, 3, 6)));

    processOneBlock (p);
    editor.timerCallback();
    EXPECT_TRUE (barWrites (rig.bar (3, 6), store.time (4, 3, 6)));
    EXPECT_FALSE (p.patternChanged.load());

    // A loaded state selects pattern 7.
    auto other = makeProcessor();
    selectPattern (*other, 7);
    juce::MemoryBlock state;
    other->getStateInformation (state);
    p.setStateInformation (state.getData(), (int) state.getSize());
    pumpUntil ([&] { return (int) p.patternValue->load() == 7; });

    editor.timerCallback();
    EXPECT_FALSE (p.stateLoadedFlag.load());
    EXPECT_TRUE (barWrites (rig.bar (3, 6), store.time (7, 3, 6)));
    EXPECT_TRUE (barWrites (rig.bar (0, 0), store.time (7, 0, 0)));
}

TEST (EditorModulationViews, ASwitchThatLandsDuringARebuildMakesAnotherRebuild)
{
    for (const bool byLoad : { true, false })
    {
        SCOPED_TRACE (byLoad ? "state loaded" : "pattern changed");
        ViewRig rig;
        auto& p = *rig.processor;
        auto& editor = *rig.editor;
        auto store = rig.store();
        auto& flag = byLoad ? p.stateLoadedFlag : p.patternChanged;

        selectPattern (p, 0);
        editor.modulationViewBox.setSelectedId (2, juce::dontSendNotification);

        // While the last bar is being bound, the engine switches to pattern 6.
        WhenShown lastBarShown;
        lastBarShown.action = [&]
        {
            selectPattern (p, 6);
            flag.store (true);
        };
        rig.bar (5, 15).addComponentListener (&lastBarShown);

        flag.store (true);
        editor.timerCallback();
        rig.bar (5, 15).removeComponentListener (&lastBarShown);

        ASSERT_TRUE (lastBarShown.action == nullptr) << "the rebuild did not run";
        EXPECT_TRUE (flag.load()) << "the switch during the rebuild was lost";
        EXPECT_TRUE (barWrites (rig.bar (0, 0), store.time (0, 0, 0)));

        editor.timerCallback();
        EXPECT_FALSE (flag.load());
        EXPECT_TRUE (barWrites (rig.bar (0, 0), store.time (6, 0, 0)));
        EXPECT_TRUE (barWrites (rig.bar (5, 15), store.time (6, 5, 15)));
    }
}

TEST (EditorModulationViews, AModeTheSelectorDoesNotOfferChangesNothing)
{
    ViewRig rig;
    auto& editor = *rig.editor;
    selectView (editor, 2);

    const auto bindings = [&]
    {
        std::vector<const void*> all;
        for (int t = 0; t < numLanes; ++t)
            for (int k = 0; k < numSteps; ++k)
            {
                all.push_back (editor.stepSliderAttachments[t][k].get());
                all.push_back (editor.randomizerAttachments[t][k].get());
                all.push_back (editor.clearTrackAttachments[t][k].get());
                all.push_back (editor.stepButtons[t * numSteps + k].isVisible() ? &editor : nullptr);
            }
        return all;
    };

    const auto before = bindings();

    for (const int mode : { -4, 10, 11, -100, INT_MIN, INT_MAX })
        for (int t = 0; t < numLanes; ++t)
            editor.changeModulationView (t, mode);

    for (const int track : { -1, 6, INT_MAX })
        editor.changeModulationView (track, 0);

    // No item selected: id 0, mode -4.
    editor.modulationViewBox.setSelectedId (0, juce::dontSendNotification);
    ASSERT_EQ (editor.modulationViewBox.getSelectedId(), 0);
    editor.changeModulationView();

    EXPECT_EQ (bindings(), before);
}
