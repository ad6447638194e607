// The built VST3's pattern buttons, clicked in its window through JUCE's VST3 hosting on a real
// X server (CTest runs this under scripts/with-private-display): each click
// reaches the host as the plug-in's "Selected Pattern" before any audio block, the plug-in
// keeps it while it processes, and a program change the host makes with the window open
// leaves the host showing the program's pattern. A picture of the window is written for
// people to look at (<build>/tests/host/snapshots/vst3-pattern-buttons.png).

#include "BundleLoader.h"
#include "HostWindowSupport.h"
#include "StoppedPlayHead.h"
#include "XScreen.h"

#include "editor/EditorLayout.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
    namespace Layout = tavro::EditorLayout;
    using namespace HostWindowSupport;

    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr int lastPattern = 15;

    /** The pattern the plug-in holds, from its saved state (the host's XML around the
        component state, the plug-in's tree ahead of the wrapper's trailer), or -1. */
    int pluginPattern (juce::AudioPluginInstance& instance)
    {
        juce::MemoryBlock blob;
        instance.getStateInformation (blob);

        juce::MemoryBlock component;
        if (const auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize()))
            if (const auto* chunk = xml->getChildByName ("IComponent"))
                component.fromBase64Encoding (chunk->getAllSubText());

        // A tree stream read from the front stops at its own end.
        const auto tree = juce::ValueTree::readFromData (component.getData(), component.getSize());
        const auto node = tree.getChildWithProperty ("id", "PATTERN");
        return node.isValid() ? (int) node.getProperty ("value") : -1;
    }

    void processBlocks (juce::AudioPluginInstance& instance)
    {
        juce::AudioBuffer<float> buffer (instance.getTotalNumOutputChannels(), blockSize);
        juce::MidiBuffer midi;

        for (int i = 0; i < 4; ++i)
            instance.processBlock (buffer, midi);
    }

    // Each wait for the window: at most ten seconds on a busy machine.
    constexpr juce::uint32 windowWaitMs = 10000;
}

TEST (HostedVst3PatternButtons, EachClickReachesTheHostAndStays)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needs an X display: CTest runs this under scripts/with-private-display";

    const XScreen screen;
    ASSERT_TRUE (screen.isOpen()) << "no X display with XTEST";

    BundleLoader loader (BundleLoader::Format::vst3);
    juce::String error;
    auto instance = loader.createInstance (sampleRate, blockSize, error);
    ASSERT_NE (instance, nullptr) << error;

    auto* pattern = findParameter (*instance, "Selected Pattern");
    ASSERT_NE (pattern, nullptr);
    const auto hostPattern = [pattern] { return juce::roundToInt (pattern->getValue() * (float) lastPattern); };

    StoppedPlayHead playHead;
    instance->setPlayHead (&playHead);
    instance->prepareToPlay (sampleRate, blockSize);

    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);

        editor->setTopLeftPosition (0, 0);
        editor->addToDesktop (0);
        editor->setVisible (true);

        const auto width = editor->getWidth(), height = editor->getHeight();
        const auto mapping = Layout::Mapping::forWindow (width, height);

        // A click reaches a button only once the plug-in's window is embedded and drawn:
        // wait until every pattern button is drawn (more than one colour in its square, on
        // a screen that starts black).
        const auto drawn = [&]
        {
            for (int index = 0; index <= lastPattern; ++index)
            {
                const auto r = mapping.toWindow (Layout::patternButton (index));
                const auto pixels = screen.capture (r.getX(), r.getY(), r.getWidth(), r.getHeight());

                if (pixels.empty() || std::all_of (pixels.begin(), pixels.end(), [&] (auto p) { return p == pixels.front(); }))
                    return false;
            }

            return true;
        };
        ASSERT_TRUE (runWindowsUntil (drawn, windowWaitMs)) << "the plug-in's window never drew its pattern buttons";

        for (const int index : { 3, 15, 0, 9 })
        {
            SCOPED_TRACE ("pattern button " + std::to_string (index));
            const auto r = mapping.toWindow (Layout::patternButton (index));
            ASSERT_TRUE (juce::Rectangle<int> (width, height).contains (r)) << r.toString();

            screen.click (r.getCentreX(), r.getCentreY());
            EXPECT_TRUE (runWindowsUntil ([&] { return hostPattern() == index; }, windowWaitMs))
                << "the host never showed the clicked pattern; it shows " << pattern->getValue();

            processBlocks (*instance);
            EXPECT_EQ (pluginPattern (*instance), index);
            EXPECT_EQ (hostPattern(), index);
        }

        // A program change with the window open: the host shows what the plug-in holds, and
        // a click after it is kept.
        for (int program = 0; program < instance->getNumPrograms(); program += 5)
        {
            SCOPED_TRACE ("program " + std::to_string (program));
            instance->setCurrentProgram (program);
            processBlocks (*instance);
            EXPECT_EQ (hostPattern(), pluginPattern (*instance));

            const int index = (pluginPattern (*instance) + 5) % (lastPattern + 1);
            const auto r = mapping.toWindow (Layout::patternButton (index));
            screen.click (r.getCentreX(), r.getCentreY());
            EXPECT_TRUE (runWindowsUntil ([&] { return hostPattern() == index; }, windowWaitMs))
                << "the host never showed pattern " << index << " after its click; it shows " << pattern->getValue();

            processBlocks (*instance);
            EXPECT_EQ (pluginPattern (*instance), index);
        }

        const auto shot = screen.capture (0, 0, width, height);
        if ((int) shot.size() == width * height)
        {
            EXPECT_TRUE (savePicture (shot, width, height, snapshotFolder().getChildFile ("vst3-pattern-buttons.png")));
        }

        editor.reset();
    }

    instance->releaseResources();
    instance->setPlayHead (nullptr);
}
