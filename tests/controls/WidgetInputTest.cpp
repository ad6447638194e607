// What the widgets do with mouse presses, value changes and tooltip requests: a popup
// press never moves a knob or clicks a button, the frequency read-out shows whole hertz
// and then its idle text.

#include "ControlsTestSupport.h"

#include "controls/FrequencyLabel.h"
#include "controls/ModulationSlider.h"
#include "controls/ParameterSlider.h"
#include "controls/PopupButton.h"

#include <gtest/gtest.h>

using namespace tavro::ControlsTesting;

namespace
{
    class KnobInputTest : public ::testing::Test
    {
    protected:
        KnobInputTest()
        {
            knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
            knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
            knob.setRange (0.0, 1.0);
            knob.setSize (100, 100);
            knob.setValue (0.5, juce::dontSendNotification);
        }

        /** A press at the centre, a drag `up` pixels upwards, and the release. */
        void pressDragRelease (juce::ModifierKeys mods, float up)
        {
            const juce::Point<float> start (50.0f, 50.0f), end (50.0f, 50.0f - up);
            knob.mouseDown (mouseEvent (knob, mods, start, start));
            knob.mouseDrag (mouseEvent (knob, mods, end, start));
            knob.mouseUp (mouseEvent (knob, mods, end, start));
        }

        VEX::ParameterSlider knob;
    };
}

TEST_F (KnobInputTest, ALeftDragMovesTheKnob)
{
    pressDragRelease (leftButton, 50.0f);
    EXPECT_NEAR (knob.getValue(), 0.7, 1e-9);  // 50 of the 250 pixels of a full turn
}

TEST_F (KnobInputTest, APopupPressCallsBackAndNeverMovesTheKnobEvenWhenDragged)
{
    int popups = 0;
    knob.onPopupMenuClick = [&] { ++popups; };

    // A left drag first leaves the framework's slider primed for dragging.
    pressDragRelease (leftButton, 50.0f);
    knob.setValue (0.1, juce::dontSendNotification);

    pressDragRelease (rightButton, 50.0f);
    EXPECT_EQ (popups, 1);
    EXPECT_EQ (knob.getValue(), 0.1);

    // The next left press drags again.
    pressDragRelease (leftButton, 25.0f);
    EXPECT_NEAR (knob.getValue(), 0.2, 1e-9);
}

TEST_F (KnobInputTest, APopupReleaseSendsNoChangeLeftOverFromTheLastLeftDrag)
{
    // With changes sent on release, the framework compares the value with the one at its
    // last press: a left press it saw, not the popup press it never did.
    struct Counter : juce::Slider::Listener
    {
        int changes = 0;
        void sliderValueChanged (juce::Slider*) override { ++changes; }
    } counter;

    knob.setChangeNotificationOnlyOnRelease (true);
    knob.addListener (&counter);

    pressDragRelease (leftButton, 50.0f);
    pumpUntil ([&] { return counter.changes == 1; });
    ASSERT_EQ (counter.changes, 1);

    pressDragRelease (rightButton, 50.0f);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);  // what was posted arrives
    EXPECT_EQ (counter.changes, 1);
    EXPECT_NEAR (knob.getValue(), 0.7, 1e-9);

    knob.removeListener (&counter);
}

TEST_F (KnobInputTest, APopupPressWithoutCallbackOrAsDoubleClickLeavesTheValue)
{
    knob.setDoubleClickReturnValue (true, 0.9);
    pressDragRelease (rightButton, 30.0f);
    EXPECT_EQ (knob.getValue(), 0.5);

    const juce::Point<float> centre (50.0f, 50.0f);
    knob.mouseDown (mouseEvent (knob, rightButton, centre, centre, 2));
    knob.mouseDoubleClick (mouseEvent (knob, rightButton, centre, centre, 2));
    knob.mouseUp (mouseEvent (knob, rightButton, centre, centre, 2));
    EXPECT_EQ (knob.getValue(), 0.5);
}

TEST_F (KnobInputTest, TooltipsShowTheValueUntilTheEditorReplacesTheText)
{
    knob.setValue (0.25, juce::dontSendNotification);
    EXPECT_EQ (knob.getTooltip(), "0.25");

    knob.getTooltipString = [] { return juce::String ("150 Hz"); };
    EXPECT_EQ (knob.getTooltip(), "150 Hz");

    VEX::ModulationSlider bar;
    bar.setRange (0.0, 1.0);
    bar.setValue (0.75, juce::dontSendNotification);
    EXPECT_EQ (bar.getTooltip(), "0.75");
}

//==============================================================================
namespace
{
    /** Counts the menus it would show instead of opening a window. */
    class CountingPopupButton : public VEX::PopupButton
    {
    public:
        int menusShown = 0;

    protected:
        void showPopupMenu() override { ++menusShown; }
    };
}

TEST (PopupButtonInput, APopupPressOpensTheMenuAndNeverClicks)
{
    CountingPopupButton button;
    button.setSize (40, 20);
    int clicks = 0;
    button.onClick = [&] { ++clicks; };

    const juce::Point<float> centre (20.0f, 10.0f);
    button.mouseDown (mouseEvent (button, rightButton, centre, centre));
    EXPECT_EQ (button.menusShown, 1);
    EXPECT_NE (button.getState(), juce::Button::buttonDown);

    // A drag over the button would mark it down; the release must still not click.
    button.mouseDrag (mouseEvent (button, rightButton, centre.translated (3.0f, 0.0f), centre));
    button.setState (juce::Button::buttonDown);
    button.mouseUp (mouseEvent (button, rightButton, centre, centre));
    EXPECT_EQ (clicks, 0);

    button.setState (juce::Button::buttonNormal);
    click (button);
    EXPECT_EQ (clicks, 1);
    EXPECT_EQ (button.menusShown, 1);
}

TEST (PopupButtonInput, AnEmptyMenuShowsNothing)
{
    VEX::PopupButton button;
    button.setSize (40, 20);
    int clicks = 0;
    button.onClick = [&] { ++clicks; };

    click (button, rightButton);

    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());
    EXPECT_EQ (clicks, 0);
}

//==============================================================================
TEST (FrequencyLabelText, ShowsWholeHertzWhileMovingThenTheIdleText)
{
    struct Case
    {
        double value;
        const char* text;
    };

    const Case cases[] = { { 150.9, "150 Hz" }, { 3001.0, "3001 Hz" }, { 20.0, "20 Hz" }, { -12.7, "-12 Hz" } };

    juce::Slider knob;
    knob.setRange (-100.0, 4000.0);
    VEX::FrequencyLabel label;
    label.idleText = "Start";
    knob.addListener (&label);

    EXPECT_EQ (label.getText(), "");
    EXPECT_FALSE (label.isShowingValue());

    for (const auto& c : cases)
    {
        knob.setValue (c.value, juce::sendNotificationSync);
        EXPECT_EQ (label.getText(), c.text);
        EXPECT_TRUE (label.isShowingValue());
    }

    label.timerCallback();
    EXPECT_EQ (label.getText(), "Start");
    EXPECT_FALSE (label.isShowingValue());

    knob.removeListener (&label);
}
