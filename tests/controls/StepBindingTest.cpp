// The step buttons against a track's mask: a click becomes one complete gesture computed from
// the last received mask, and a mask arriving from the host sets the buttons without sending
// anything back.

#include "ControlsTestSupport.h"

#include "controls/DrumTrackAttachment.h"
#include "controls/DrumTrackButton.h"

#include <gtest/gtest.h>

#include <thread>

using namespace tavro::ControlsTesting;

namespace
{
    // Owns numSteps step buttons. It also keeps a separate pointers list for the attachment, so a
    // test can change that list, for example by adding a duplicate, without touching ownership.
    class StepButtons
    {
    public:
        StepButtons()
        {
            for (int i = 0; i < numSteps; ++i)
            {
                auto* b = owned.add (std::make_unique<VEX::DrumTrackButton>());
                b->setSize (20, 20);
                pointers.add (b);
            }
        }

        juce::Button& operator[] (int i) { return *owned[i]; }

        // Packs the toggle states into the mask's layout, with button i at bit i. For example,
        // buttons 0 and 2 lit give 0b101 = 5.
        juce::uint16 toggles() const
        {
            juce::uint16 bits = 0;
            for (int i = 0; i < owned.size(); ++i)
                bits |= (juce::uint16) ((owned[i]->getToggleState() ? 1 : 0) << i);
            return bits;
        }

        juce::OwnedArray<VEX::DrumTrackButton> owned;
        juce::Array<juce::Button*> pointers;
    };

    class StepBindingTest : public ::testing::Test
    {
    protected:
        std::unique_ptr<VEXDrumAudioProcessor> processor = makeProcessor();
        // This is track 1's mask. It depends on processor, which is declared and so constructed
        // before it.
        juce::RangedAudioParameter& mask = trackParameter (*processor, 1, " MASK");
        StepButtons buttons;
    };
}

TEST_F (StepBindingTest, ConstructionNamesTheButtonsAndShowsTheCurrentMask)
{
    setPlain (mask, 5.0f);
    GestureCounter gestures (mask);
    // The component ID passed in is the parameter's own ID, which the loop below expects to read
    // "ACTIVE TRACK 1 MASK".
    VEX::DrumTrackAttachment binding (mask, buttons.pointers, mask.getParameterID(), nullptr);

    // 5 = 0b101 lights steps 0 and 2. No gesture begins, so showing the current mask at
    // construction sends nothing.
    EXPECT_EQ (buttons.toggles(), 5);
    EXPECT_EQ (gestures.begins, 0);

    for (auto* b : buttons.pointers)
    {
        EXPECT_EQ (b->getComponentID(), "ACTIVE TRACK 1 MASK");
        EXPECT_TRUE (b->getClickingTogglesState());
    }
}

TEST_F (StepBindingTest, AClickFlipsOneBitOfTheReceivedMaskInOneGesture)
{
    struct Case
    {
        int step;
        float expected;
    };

    // Each case starts from mask 5. Step 1 sets bit 1, giving 7. Step 0 clears bit 0, giving 4.
    // Step 15 sets bit 15, giving 32768 + 5 = 32773.
    const Case cases[] = { { 1, 7.0f }, { 0, 4.0f }, { 15, 32773.0f } };

    VEX::DrumTrackAttachment binding (mask, buttons.pointers, mask.getParameterID(), nullptr);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.step);
        // Resetting to 5 before every click means the binding must compute from the mask it last
        // received, not from the result of its own previous click.
        setPlain (mask, 5.0f);
        GestureCounter gestures (mask);

        click (buttons[c.step]);

        EXPECT_EQ (plainOf (mask), c.expected);
        EXPECT_EQ (gestures.begins, 1);
        EXPECT_EQ (gestures.ends, 1);
        EXPECT_EQ (buttons.toggles(), (juce::uint16) c.expected);
    }
}

TEST_F (StepBindingTest, AMaskSetByTheHostOnAnotherThreadTurnsEveryButtonOnAndSendsNothingBack)
{
    setPlain (mask, 5.0f);
    VEX::DrumTrackAttachment binding (mask, buttons.pointers, mask.getParameterID(), nullptr);
    GestureCounter gestures (mask);

    // The host thread is joined before pumping. The buttons then change only once the message loop
    // delivers the update, which pumpUntil waits for.
    std::thread host ([this] { setPlain (mask, 65535.0f); });
    host.join();
    pumpUntil ([this] { return buttons.toggles() == 65535; });

    EXPECT_EQ (buttons.toggles(), 65535);
    EXPECT_EQ (plainOf (mask), 65535.0f);
    EXPECT_EQ (gestures.begins, 0);
    EXPECT_EQ (gestures.valueChanges, 1);  // the host's own change, nothing after it
}

TEST_F (StepBindingTest, AButtonListedTwiceIsBoundOnce)
{
    setPlain (mask, 5.0f);
    // Button 0 now appears twice, at indexes 0 and 3, so the list holds 17 entries.
    buttons.pointers.insert (3, &buttons[0]);
    VEX::DrumTrackAttachment binding (mask, buttons.pointers, mask.getParameterID(), nullptr);
    GestureCounter gestures (mask);

    click (buttons[0]);

    EXPECT_EQ (gestures.begins, 1);
    // 5 with bit 0 cleared is 4, and there is a single gesture even though the button is listed
    // twice.
    EXPECT_EQ (plainOf (mask), 4.0f);
    // The duplicate took no position: button 3 still answers for bit 3.
    click (buttons[3]);
    // 4 with bit 3 set is 12.
    EXPECT_EQ (plainOf (mask), 12.0f);
}

TEST_F (StepBindingTest, DeletedButtonsAreSkippedAndADestroyedBindingNoLongerListens)
{
    auto binding = std::make_unique<VEX::DrumTrackAttachment> (mask, buttons.pointers, mask.getParameterID(), nullptr);

    // Removing from owned deletes the button, but its address stays in the pointers list the
    // binding was given. The binding must skip it when the mask arrives.
    buttons.owned.remove (2);  // the old button 3 is now at index 2
    setPlain (mask, 65535.0f);
    EXPECT_EQ (buttons.owned[2]->getToggleState(), true);

    buttons.owned.remove (0);
    // Once the binding is destroyed, a click on a surviving button must start no gesture and leave
    // the mask at 65535.
    binding.reset();

    GestureCounter gestures (mask);
    click (*buttons.owned[0]);
    EXPECT_EQ (gestures.begins, 0);
    EXPECT_EQ (plainOf (mask), 65535.0f);
}
