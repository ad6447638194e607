// The host's view of "Selected Pattern" through JUCE's hosting of the built VST3, headless as
// a validator runs it: after the host's own choice, a program change, a state load or a
// pattern switch in processing, the host holds the pattern the plug-in holds, and a pattern
// the host chooses stays chosen. The plug-in's pattern is read from its saved state. The host
// keeps the raw value it set (0.497 for a pattern that the plug-in rounds to 7): views are
// compared as pattern numbers.

#include "StoppedPlayHead.h"
#include "Vst3HostedState.h"

#include <gtest/gtest.h>

using namespace Vst3HostedState;

namespace
{
    constexpr int lastPattern = 15;

    juce::ValueTree pluginTree (juce::AudioPluginInstance& instance)
    {
        const auto component = componentState (hostState (instance));
        const auto pluginBytes =
            component.getSize() - (size_t) privateDataSize (component) - 2 * sizeField - (size_t) trailerIdentifier.length();
        return juce::ValueTree::readFromData (component.getData(), pluginBytes);
    }

    class Vst3PatternView : public ::testing::Test
    {
    public:
        static void TearDownTestSuite() { releaseLoader(); }

    protected:
        void SetUp() override
        {
            instance = makeInstance();
            ASSERT_NE (instance, nullptr);

            pattern = findParameter (*instance, "Selected Pattern");
            ASSERT_NE (pattern, nullptr);
            ASSERT_GT (instance->getNumPrograms(), 1);

            instance->setPlayHead (&playHead);
            instance->prepareToPlay (sampleRate, blockSize);
            buffer.setSize (instance->getTotalNumOutputChannels(), blockSize);
        }

        void TearDown() override
        {
            if (instance != nullptr)
            {
                instance->releaseResources();
                instance->setPlayHead (nullptr);
            }
        }

        /** The pattern the host shows. */
        int hostPattern() const { return juce::roundToInt (pattern->getValue() * (float) lastPattern); }

        /** The pattern the plug-in holds, or -1 when its state has none. */
        int pluginPattern()
        {
            const auto node = pluginTree (*instance).getChildWithProperty ("id", "PATTERN");
            return node.isValid() ? (int) node.getProperty ("value") : -1;
        }

        /** As a host's control or automation sets it. */
        void hostSelects (int index) { pattern->setValueNotifyingHost ((float) index / (float) lastPattern); }

        /** A few audio blocks: the host passes its changes in and takes the plug-in's out. */
        void process (int numBlocks = 3)
        {
            juce::MidiBuffer midi;
            for (int block = 0; block < numBlocks; ++block)
                instance->processBlock (buffer, midi);
        }

        void expectSameViews (const juce::String& after)
        {
            const int plugin = pluginPattern();
            EXPECT_EQ (hostPattern(), plugin) << "after " << after << ": the host shows " << pattern->getValue()
                                              << ", the plug-in holds pattern " << plugin;
        }

        StoppedPlayHead playHead;
        std::unique_ptr<juce::AudioPluginInstance> instance;
        juce::AudioProcessorParameter* pattern = nullptr;
        juce::AudioBuffer<float> buffer;
    };
}

TEST_F (Vst3PatternView, EveryProgramChangeReachesTheHostAndKeepsItsLaterChoice)
{
    for (int program = 0; program < instance->getNumPrograms(); ++program)
    {
        SCOPED_TRACE ("program " + std::to_string (program));

        hostSelects (9);
        process();
        ASSERT_EQ (pluginPattern(), 9);

        instance->setCurrentProgram (program);
        EXPECT_EQ (instance->getCurrentProgram(), program);
        expectSameViews ("the program change");

        // A pattern chosen after the change is the one that plays and is saved.
        const int chosen = (pluginPattern() + 7) % (lastPattern + 1);
        hostSelects (chosen);
        process();
        EXPECT_EQ (pluginPattern(), chosen);
        expectSameViews ("choosing pattern " + juce::String (chosen));
    }
}

TEST_F (Vst3PatternView, StateLoadReachesTheHostAndKeepsItsLaterChoice)
{
    hostSelects (4);
    process();
    const auto saved = hostState (*instance);

    for (const int before : { 11, 4, 0 })
    {
        SCOPED_TRACE ("pattern " + std::to_string (before) + " before the load");
        hostSelects (before);
        process();

        instance->setStateInformation (saved.getData(), (int) saved.getSize());
        EXPECT_EQ (pluginPattern(), 4);
        expectSameViews ("the state load");

        process();
        EXPECT_EQ (pluginPattern(), 4);

        hostSelects (6);
        process();
        EXPECT_EQ (pluginPattern(), 6);
        expectSameViews ("choosing pattern 6");
    }
}

TEST_F (Vst3PatternView, RandomHostActionsLikeAValidatorsKeepTheViewsTogether)
{
    // Raw random values on every parameter, program changes, saves and loads of earlier
    // states, processing and idle time, in one fixed order.
    auto parameters = instance->getParameters();
    std::vector<juce::MemoryBlock> states { hostState (*instance) };
    juce::Random random (1234);

    for (int step = 0; step < 300; ++step)
    {
        juce::String action;

        switch (random.nextInt (7))
        {
            case 0:
            {
                const auto value = random.nextFloat();
                pattern->setValue (value);
                action << "setting Selected Pattern to " << value;
                break;
            }
            case 1:
            {
                auto* parameter = parameters[random.nextInt (parameters.size())];
                const auto value = random.nextFloat();
                parameter->setValue (value);
                action << "setting " << parameter->getName (64) << " to " << value;
                break;
            }
            case 2:
            {
                const auto program = random.nextInt (instance->getNumPrograms());
                instance->setCurrentProgram (program);
                action << "program " << program;
                break;
            }
            case 3:
            {
                const auto& state = states[(size_t) random.nextInt ((int) states.size())];
                instance->setStateInformation (state.getData(), (int) state.getSize());
                action << "a state load";
                break;
            }
            case 4:
                states.push_back (hostState (*instance));
                action << "a save";
                break;
            case 5:
                process();
                action << "processing";
                break;
            default:
                juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
                action << "idle time";
                break;
        }

        expectSameViews ("step " + juce::String (step) + ", " + action);

        if (::testing::Test::HasFailure())
            break;
    }
}
