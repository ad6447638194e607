// The pattern buttons against "PATTERN": a click selects its pattern in one complete gesture,
// and the selected pattern lights exactly its button.

#include "ControlsTestSupport.h"

#include "controls/PatternAttachment.h"

#include <gtest/gtest.h>

using namespace tavro::ControlsTesting;

namespace
{
    class PatternBindingTest : public ::testing::Test
    {
    protected:
        // The buttons are labelled A, B, and so on, one per pattern. Sharing radio group 1 lets
        // the framework turn the others off when one lights. owned keeps them alive; pointers is
        // the plain list handed to the attachment.
        PatternBindingTest()
        {
            for (int i = 0; i < VEXDrumAudioProcessor::numPatterns; ++i)
            {
                auto* b = owned.add (std::make_unique<juce::TextButton> (juce::String::charToString ((juce::juce_wchar) ('A' + i))));
                b->setSize (20, 20);
                b->setRadioGroupId (1);
                pointers.add (b);
            }
        }

        // Counts the lit buttons. The exclusive-selection rule is that this stays 1.
        int onCount() const
        {
            int n = 0;
            for (auto* b : owned)
                n += b->getToggleState() ? 1 : 0;
            return n;
        }

        // processor is declared before pattern, so it is built first. The pattern reference is
        // looked up from it when the fixture is constructed.
        std::unique_ptr<VEXDrumAudioProcessor> processor = makeProcessor();
        juce::RangedAudioParameter& pattern = hostParameter (*processor, tavro::ParameterIds::pattern);
        juce::OwnedArray<juce::TextButton> owned;
        juce::Array<juce::Button*> pointers;
    };
}

TEST_F (PatternBindingTest, TheSelectedIndexLightsExactlyItsButtonAndReclickingItSendsNothing)
{
    VEX::PatternAttachment binding (pattern, pointers, "PATTERN_LOAD", nullptr);
    // Only the first button is checked for the component ID passed to the binding.
    EXPECT_EQ (owned[0]->getComponentID(), "PATTERN_LOAD");

    setPlain (pattern, 3.0f);
    EXPECT_TRUE (owned[3]->getToggleState());
    EXPECT_EQ (onCount(), 1);

    // The counter starts after the value is already 3, so it sees only what the re-click sends.
    // That is nothing, because the value would not change.
    GestureCounter gestures (pattern);
    click (*owned[3]);

    EXPECT_EQ (gestures.begins, 0);
    EXPECT_TRUE (owned[3]->getToggleState());
    EXPECT_EQ (onCount(), 1);
}

TEST_F (PatternBindingTest, ClickingAnotherButtonOfTheRadioGroupSelectsItsPatternInOneGesture)
{
    // The parameter is set before the binding exists, so the binding must read 3 when it is
    // constructed.
    setPlain (pattern, 3.0f);
    VEX::PatternAttachment binding (pattern, pointers, "PATTERN_LOAD", nullptr);
    GestureCounter gestures (pattern);

    click (*owned[5]);

    EXPECT_EQ (plainOf (pattern), 5.0f);
    // One click gives exactly one gesture; the radio group leaves a single button lit.
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_TRUE (owned[5]->getToggleState());
    EXPECT_EQ (onCount(), 1);
}
