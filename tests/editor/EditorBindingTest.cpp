// The window's widgets on their parameters: step buttons on the live mask, length buttons,
// speed boxes, pattern buttons on "PATTERN", "M" and "S", ALGO, the knobs' tooltips and
// right clicks, and the menus a new window offers.

#include "EditorTestSupport.h"

#include "engine/ParameterIds.h"

#include <gtest/gtest.h>

using namespace tavro::EditorTesting;

namespace
{
    // rig owns the processor and editor. The editor reference is bound when the fixture is built,
    // so it refers to the first editor only.
    class EditorBinding : public ::testing::Test
    {
    protected:
        juce::RangedAudioParameter& voice (int lane, const char* suffix)
        {
            // Voice parameters are found by their lane's ID, track parameters through
            // trackParameter, and the pattern by its plain ID.
            return hostParameter (*rig.processor, tavro::ParameterIds::voice (lane, suffix));
        }
        juce::RangedAudioParameter& track (int lane, const char* suffix) { return trackParameter (*rig.processor, lane, suffix); }
        juce::RangedAudioParameter& pattern() { return hostParameter (*rig.processor, "PATTERN"); }

        Rig rig;
        VEXDrumAudioProcessorEditor& editor = *rig.editor;
    };
} // namespace

TEST_F (EditorBinding, AStepClickFlipsOnlyItsBitOfTheLiveMask)
{
    struct Case
    {
        int lane, step;
        float maskBefore;
    };

    // The cases cover: setting a bit, clearing a set bit, clearing from a full mask, the top bit,
    // the top bit with others set, and the alternating pattern 0x5a5a.
    const Case cases[] = {
        { 2, 3, 0.0f }, { 2, 3, 8.0f }, { 1, 0, 65535.0f }, { 6, 15, 0.0f }, { 6, 15, 32768.0f + 5.0f }, { 4, 7, 0x5a5a },
    };

    for (const auto& c : cases)
    {
        // Every other lane holds 1, so a click that reached the wrong lane would show there.
        for (int lane = 1; lane <= numLanes; ++lane)
            setPlain (track (lane, " MASK"), lane == c.lane ? c.maskBefore : 1.0f);

        // stepButtons is one flat array in lane order. For example, lane 2 step 3 is index 1 * 16
        // + 3 = 19 when numSteps is 16.
        click (editor.stepButtons[(c.lane - 1) * numSteps + c.step]);

        // XOR flips just that bit. For example, 8 ^ (1 << 3) gives 0, and 0 gives 8.
        const auto expected = (float) ((int) c.maskBefore ^ (1 << c.step));
        EXPECT_EQ (plainOf (track (c.lane, " MASK")), expected) << "lane " << c.lane << " step " << c.step;
        EXPECT_EQ (editor.stepButtons[(c.lane - 1) * numSteps + c.step].getToggleState(), ((int) expected >> c.step & 1) != 0);

        for (int lane = 1; lane <= numLanes; ++lane)
            if (lane != c.lane)
                EXPECT_EQ (plainOf (track (lane, " MASK")), 1.0f) << "lane " << lane;
    }
}

TEST_F (EditorBinding, MaskChangesFromTheHostShowOnTheStepButtons)
{
    // This value has bits 0, 2 and 15 set. Lane 3's row starts at index 2 * numSteps.
    setPlain (track (3, " MASK"), (float) 0b1000000000000101);

    for (int k = 0; k < numSteps; ++k)
        EXPECT_EQ (editor.stepButtons[2 * numSteps + k].getToggleState(), k == 0 || k == 2 || k == 15) << "step " << k;
}

TEST_F (EditorBinding, LengthButtonsStepWithinOneToSixteenAndMarkTheRowAtOnce)
{
    struct Case
    {
        float before;
        bool plus;
        float after;
    };

    const Case cases[] = { { 16.0f, true, 16.0f }, { 1.0f, false, 1.0f }, { 8.0f, false, 7.0f }, { 8.0f, true, 9.0f } };

    for (const auto& c : cases)
    {
        auto& length = track (5, " LENGTH");
        setPlain (length, c.before);
        // resized() brings the row's marks in line with the length set here, so the check after
        // the click shows that the click alone re-marks the row.
        editor.resized();

        click (c.plus ? editor.plusButtons[4] : editor.minusButtons[4]);

        EXPECT_EQ (plainOf (length), c.after) << c.before << (c.plus ? " +" : " -");
        for (int k = 0; k < numSteps; ++k)
            EXPECT_EQ (editor.stepButtons[4 * numSteps + k].isBeyondLength, k >= (int) c.after) << "step " << k;
    }
}

TEST_F (EditorBinding, SpeedBoxShowsAndSetsTheTrackSpeed)
{
    // Box 1 belongs to track 2.
    auto& box = editor.trackSpeedBoxes[1];
    ASSERT_EQ (box.getNumItems(), 10);
    EXPECT_EQ (box.getItemText (0), "/2");
    EXPECT_EQ (box.getItemText (9), "x12");

    // Item ID 5 writes plain 5 and shows "x2".
    box.setSelectedId (5, juce::sendNotificationSync);
    EXPECT_EQ (plainOf (track (2, " SPEED")), 5.0f);
    EXPECT_EQ (box.getText(), "x2");

    // Plain 10 shows the last item's text. Track 1 still reads 7, because the box moves only its
    // own track.
    setPlain (track (2, " SPEED"), 10.0f);
    EXPECT_EQ (box.getText(), "x12");
    EXPECT_EQ (plainOf (track (1, " SPEED")), 7.0f);
}

TEST_F (EditorBinding, PatternButtonsSelectThePatternAndFollowIt)
{
    for (int k = 0; k < 16; ++k)
    {
        EXPECT_EQ (editor.patternButtons[k].getButtonText(), juce::String::charToString ((juce::juce_wchar) ('A' + k)));
        // All sixteen buttons share one radio group, so only one can be lit at a time.
        EXPECT_EQ (editor.patternButtons[k].getRadioGroupId(), 3330);
        EXPECT_EQ (editor.patternButtons[k].getComponentID(), "PATTERN_LOAD");
    }

    auto onButtons = [this]
    {
        juce::Array<int> on;
        for (int k = 0; k < 16; ++k)
            if (editor.patternButtons[k].getToggleState())
                on.add (k);
        return on;
    };

    // At first, exactly the button of the current pattern is lit.
    EXPECT_EQ (onButtons(), juce::Array<int> ((int) plainOf (pattern())));

    click (editor.patternButtons[9]);
    EXPECT_EQ (plainOf (pattern()), 9.0f);
    EXPECT_EQ (onButtons(), juce::Array<int> (9));

    GestureCounter gestures (pattern());
    // Re-clicking the selected pattern sends no gesture and leaves the value at 9.
    click (editor.patternButtons[9]);
    EXPECT_EQ (plainOf (pattern()), 9.0f);
    EXPECT_EQ (gestures.begins, 0);
    EXPECT_EQ (onButtons(), juce::Array<int> (9));

    // A change from the host moves the lit button.
    setPlain (pattern(), 3.0f);
    EXPECT_EQ (onButtons(), juce::Array<int> (3));
}

TEST_F (EditorBinding, MuteAndSoloButtonsToggleTheirLanesParameters)
{
    for (int lane = 1; lane <= numLanes; ++lane)
    {
        auto& mute = editor.toggleButtons[lane - 1];
        auto& solo = editor.soloButtons[lane - 1];
        EXPECT_EQ (mute.getButtonText(), "M");
        EXPECT_EQ (solo.getButtonText(), "S");

        // "M" on is the lane sounding, its default.
        EXPECT_TRUE (mute.getToggleState());
        click (mute);
        // The mute button writes normalised 0, then 1 again.
        EXPECT_EQ (voice (lane, " TOGGLE").getValue(), 0.0f) << "lane " << lane;
        click (mute);
        EXPECT_EQ (voice (lane, " TOGGLE").getValue(), 1.0f) << "lane " << lane;

        click (solo);
        EXPECT_EQ (voice (lane, " SOLO").getValue(), 1.0f) << "lane " << lane;
        // Solos do not exclude each other. The next lane's solo is still 0, except for lane 6:
        // lane 1's solo, set in the first pass, is still 1 when lane 6 checks it.
        EXPECT_EQ (voice (lane == 6 ? 1 : lane + 1, " SOLO").getValue(), lane == 6 ? 1.0f : 0.0f);
    }
}

TEST_F (EditorBinding, AMutedLanesMLooksLikeALitS)
{
    auto& mute = editor.toggleButtons[0];
    auto& solo = editor.soloButtons[0];

    // Each pair lists a colour ID of "M" and the ID on "S" that must match it, the on colours of
    // one against the off colours of the other.
    const std::pair<int, int> crossed[] = {
        { juce::TextButton::buttonOnColourId, juce::TextButton::buttonColourId },
        { juce::TextButton::buttonColourId, juce::TextButton::buttonOnColourId },
        { juce::TextButton::textColourOffId, juce::TextButton::textColourOnId },
        { juce::TextButton::textColourOnId, juce::TextButton::textColourOffId },
    };

    for (const auto& [muteId, soloId] : crossed)
        EXPECT_EQ (mute.findColour (muteId), solo.findColour (soloId));

    // The two fill colours differ, so the matches above are not trivially true.
    EXPECT_NE (mute.findColour (juce::TextButton::buttonColourId), mute.findColour (juce::TextButton::buttonOnColourId));
}

TEST_F (EditorBinding, AlgoBoxChoosesFmOrMix)
{
    // Box 3 is lane 4. It starts at "FM".
    auto& box = editor.algoBoxes[3];
    ASSERT_EQ (box.getNumItems(), 2);
    EXPECT_EQ (box.getText(), "FM");

    box.setSelectedId (2, juce::sendNotificationSync);
    // Item 2 writes normalised 1 and item 1 writes 0.
    EXPECT_EQ (voice (4, " ALGO").getValue(), 1.0f);
    box.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (voice (4, " ALGO").getValue(), 0.0f);
}

TEST_F (EditorBinding, KnobTooltipsShowTheValueWithItsUnit)
{
    struct Case
    {
        const char* suffix;
        float plain;
        // Captureless lambdas convert to this function pointer, so each case can name its knob
        // before any editor exists.
        VEX::ParameterSlider& (*knob) (VEXDrumAudioProcessorEditor&);
        const char* text;
    };

    // These cases show the formats: level and feedback print as percent, and pan maps 0 to 1 onto
    // -100 to 100. The frequencies print in Hz, and the release values print in milliseconds (0.1
    // gives 100ms). Ratio, wave and speed print as plain numbers.
    const Case cases[] = {
        { " LEVEL", 0.5f, [] (auto& e) -> VEX::ParameterSlider& { return e.levelSliders[1]; }, "50%" },
        { " PAN", 0.5f, [] (auto& e) -> VEX::ParameterSlider& { return e.panSliders[1]; }, "0" },
        { " PAN", 1.0f, [] (auto& e) -> VEX::ParameterSlider& { return e.panSliders[1]; }, "100" },
        { " PAN", 0.0f, [] (auto& e) -> VEX::ParameterSlider& { return e.panSliders[1]; }, "-100" },
        { " FREQUENCY START", 150.0f, [] (auto& e) -> VEX::ParameterSlider& { return e.freqStartSliders[1]; }, "150Hz" },
        { " FREQUENCY END", 60.0f, [] (auto& e) -> VEX::ParameterSlider& { return e.freqEndSliders[1]; }, "60Hz" },
        { " FEEDBACK", 0.25f, [] (auto& e) -> VEX::ParameterSlider& { return e.feedbackSliders[1]; }, "25%" },
        { " RELEASE1", 0.1f, [] (auto& e) -> VEX::ParameterSlider& { return e.release1Sliders[1]; }, "100ms" },
        { " RELEASE2", 1.0f, [] (auto& e) -> VEX::ParameterSlider& { return e.release2Sliders[1]; }, "1000ms" },
        { " RATIO", 0.5f, [] (auto& e) -> VEX::ParameterSlider& { return e.ratioSliders[1]; }, "0.5" },
        { " WAVE", 0.25f, [] (auto& e) -> VEX::ParameterSlider& { return e.waveSliders[1]; }, "0.25" },
        { " SPEED", 0.75f, [] (auto& e) -> VEX::ParameterSlider& { return e.speedSliders[1]; }, "0.75" },
    };

    for (const auto& c : cases)
    {
        // Every case uses lane 2, whose knob is at index 1.
        setPlain (voice (2, c.suffix), c.plain);
        EXPECT_EQ (c.knob (editor).getTooltip(), c.text) << c.suffix << " at " << c.plain;
    }
}

TEST_F (EditorBinding, ARightClickOnAKnobShowsItsSettingInTheGridWithoutMovingIt)
{
    struct Case
    {
        VEX::ParameterSlider& (*knob) (VEXDrumAudioProcessorEditor&);
        int viewId;
    };

    // Each view ID is the 1-based position of the knob's parameter in the selector list below:
    // Level is 4th, Pan 5th, Speed 9th and Release 2 13th.
    const Case cases[] = {
        { [] (auto& e) -> VEX::ParameterSlider& { return e.speedSliders[0]; }, 9 },
        { [] (auto& e) -> VEX::ParameterSlider& { return e.speedSliders[5]; }, 9 },
        { [] (auto& e) -> VEX::ParameterSlider& { return e.levelSliders[2]; }, 4 },
        { [] (auto& e) -> VEX::ParameterSlider& { return e.panSliders[3]; }, 5 },
        { [] (auto& e) -> VEX::ParameterSlider& { return e.freqEndSliders[4]; }, 7 },
        { [] (auto& e) -> VEX::ParameterSlider& { return e.waveSliders[1]; }, 10 },
        { [] (auto& e) -> VEX::ParameterSlider& { return e.release2Sliders[0]; }, 13 },
    };

    for (const auto& c : cases)
    {
        auto& knob = c.knob (editor);
        const double before = knob.getValue();

        // Resetting to view 1 before each click keeps a case from passing on the previous case's
        // selection, as the two speed cases in a row would otherwise do.
        editor.modulationViewBox.setSelectedId (1, juce::dontSendNotification);
        click (knob, rightButton);
        // The new selection arrives through the message loop, so the test waits for it.
        pumpUntil ([&] { return editor.modulationViewBox.getSelectedId() == c.viewId; });

        EXPECT_EQ (editor.modulationViewBox.getSelectedId(), c.viewId);
        EXPECT_EQ (knob.getValue(), before);
    }
}

TEST_F (EditorBinding, ViewSelectorOffersThirteenViewsAndStartsAtGates)
{
    const char* const items[] = { "Gates", "Delay", "Random Skip", "Level",    "Pan",       "Frequency Start", "Frequency End",
                                  "Ratio", "Speed", "Wave",        "Feedback", "Release 1", "Release 2" };

    auto& box = editor.modulationViewBox;
    ASSERT_EQ (box.getNumItems(), 13);
    for (int i = 0; i < 13; ++i)
    {
        EXPECT_EQ (box.getItemText (i), items[i]);
        EXPECT_EQ (box.getItemId (i), i + 1);
    }

    // Until the posted first selection arrives, bars and buttons are all visible.
    EXPECT_TRUE (editor.modulationSliders[0].isVisible());
    // settle() lets the posted first selection arrive, after which the trigger view shows only the
    // step buttons.
    rig.settle();

    EXPECT_EQ (box.getSelectedId(), 1);
    for (int i = 0; i < numLanes * numSteps; ++i)
    {
        EXPECT_TRUE (editor.stepButtons[i].isVisible());
        EXPECT_FALSE (editor.modulationSliders[i].isVisible());
    }
}

TEST_F (EditorBinding, DiceAndClearWorkOnTheLiveMaskBeforeAndAfterTheFirstView)
{
    auto& mask = track (4, " MASK");

    // Before the first view arrives, clear already works on the live mask of track 4.
    setPlain (mask, 1234.0f);
    click (editor.clearButtons[3]);
    EXPECT_EQ (plainOf (mask), 0.0f);

    // In the trigger view the clear reaches the selected pattern's stored mask too.
    rig.settle();
    setPlain (pattern(), 1.0f);
    // With pattern 1 selected, switching the view again binds clear and dice to that pattern's
    // stored mask. For track 4 that is lane index 3.
    editor.changeModulationView();
    auto& stored = rig.processor->patternStore.mask (1, 3);
    // setValue writes the stored mask directly, without the host path.
    stored.setValue (stored.convertTo0to1 (77.0f));
    setPlain (mask, 1234.0f);

    click (editor.clearButtons[3]);
    EXPECT_EQ (plainOf (mask), 0.0f);
    EXPECT_EQ (stored.getValue(), 0.0f);

    click (editor.randomButtons[3]);
    // The dice writes one draw to both masks, so the live plain value equals the stored one
    // converted back.
    EXPECT_EQ (plainOf (mask), stored.convertFrom0to1 (stored.getValue()));
}

TEST_F (EditorBinding, ANewWindowOffersPasteWhereAClipboardHoldsACopy)
{
    // Besides returning whether Paste is enabled, this helper checks that every menu offers
    // exactly Copy, Paste and Clear.
    auto pasteEnabled = [] (juce::PopupMenu& menu)
    {
        juce::PopupMenu::MenuItemIterator it (menu);
        juce::StringArray items;
        bool paste = false;
        while (it.next())
        {
            items.add (it.getItem().text);
            if (it.getItem().text == "Paste")
                paste = it.getItem().isEnabled;
        }
        EXPECT_EQ (items, juce::StringArray ({ "Copy", "Paste", "Clear" }));
        return paste;
    };

    // With empty clipboards, Paste starts out disabled.
    EXPECT_FALSE (pasteEnabled (editor.voiceButtons[0].popupMenu));
    EXPECT_FALSE (pasteEnabled (editor.patternButtons[0].popupMenu));

    rig.processor->voiceClipboard = juce::ValueTree ("clipboard");
    rig.processor->patternClipboard = juce::ValueTree ("clipboard");
    rig.processor->trackClipboard = juce::ValueTree ("clipboard");
    // The old editor is destroyed before the new one is built. From here on the test must use
    // rig.editor, because the fixture's reference still refers to the first editor.
    rig.editor.reset();
    rig.editor = std::make_unique<VEXDrumAudioProcessorEditor> (*rig.processor);

    for (int i = 0; i < numLanes; ++i)
    {
        EXPECT_TRUE (pasteEnabled (rig.editor->voiceButtons[i].popupMenu));
        // The track drag buttons keep Paste disabled even though the track clipboard holds a copy.
        EXPECT_FALSE (pasteEnabled (rig.editor->trackDragButtons[i].popupMenu));
    }
    for (int k = 0; k < 16; ++k)
        EXPECT_TRUE (pasteEnabled (rig.editor->patternButtons[k].popupMenu));
}
