#pragma once

// Shared pieces of the editor tests: a processor and its window, built headless, audio
// blocks run on the test's thread, the window's menus, its pictures and what it marks for
// repainting.

#include "controls/ControlsTestSupport.h"
#include "editor/PluginEditor.h"
#include "editor/StoreAccess.h"

#include "support/RepaintRecorder.h"

#include <gtest/gtest.h>

#include <memory>

namespace tavro::EditorTesting
{
    using namespace ControlsTesting;

    /** A processor and a window on it; the window goes first, as a host closes it. */
    struct Rig
    {
        Rig() : processor (makeProcessor()), editor (std::make_unique<VEXDrumAudioProcessorEditor> (*processor)) {}

        ~Rig() { editor.reset(); }

        /** Lets the window's posted work run: the first view selection, attachment updates. */
        void settle() { juce::MessageManager::getInstance()->runDispatchLoopUntil (20); }

        std::unique_ptr<VEXDrumAudioProcessor> processor;
        std::unique_ptr<VEXDrumAudioProcessorEditor> editor;
    };

    /** One audio block on the calling thread, as the host's audio callback runs it: it
        switches to the pattern "PATTERN" selects when that is not the active one. */
    inline void processOneBlock (VEXDrumAudioProcessor& p, int numSamples = 64)
    {
        juce::AudioBuffer<float> buffer (p.getTotalNumOutputChannels(), numSamples);
        juce::MidiBuffer midi;
        p.processBlock (buffer, midi);
    }

    /** A host transport at 120 bpm at a position the test sets. A playing clock takes a new
        step only where the step fires; a stopped one follows the position. */
    class TestPlayHead : public juce::AudioPlayHead
    {
    public:
        double ppq = 0.0;
        bool playing = true;

        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setBpm (120.0);
            info.setPpqPosition (ppq);
            info.setIsPlaying (playing);
            return info;
        }
    };

    /** A window on a processor prepared at 48 kHz, whose step clocks follow the play head. */
    struct PlayingRig : Rig
    {
        static constexpr double sampleRate = 48000.0;
        static constexpr int blockSize = 64;

        PlayingRig()
        {
            processor->setPlayHead (&playHead);
            processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
            processor->prepareToPlay (sampleRate, blockSize);
        }

        ~PlayingRig() { processor->setPlayHead (nullptr); }

        /** One block that starts at quarter-note position `ppq`. */
        void playAt (double ppq)
        {
            playHead.ppq = ppq;
            processOneBlock (*processor, blockSize);
        }

        /** The quarter-note position of the block's last sample, where its published step lies. */
        static double lastSampleOf (double ppq) { return ppq + (blockSize - 1) * 120.0 / 60.0 / sampleRate; }

        TestPlayHead playHead;
    };

    //==============================================================================
    /** The item of `menu` with the text `text`; fails the test when there is none. */
    inline juce::PopupMenu::Item menuItem (const juce::PopupMenu& menu, const juce::String& text)
    {
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().text == text)
                return it.getItem();

        ADD_FAILURE() << "no item " << text;
        return {};
    }

    /** Runs the action of an enabled item, as the menu does once it has closed. */
    inline void choose (const juce::PopupMenu& menu, const juce::String& text)
    {
        const auto item = menuItem (menu, text);
        ASSERT_TRUE (item.isEnabled) << text;
        ASSERT_TRUE (item.action != nullptr) << text;
        item.action();
    }

    //==============================================================================
    /** The whole window, children included, as a host would show it. */
    inline juce::Image snapshot (VEXDrumAudioProcessorEditor& editor)
    {
        return editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
    }

    /** Pixels of `colour` inside `area` of `image`. */
    inline int countPixelsIn (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
    {
        int n = 0;
        area = area.getIntersection (image.getBounds());
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                n += image.getPixelAt (x, y) == colour ? 1 : 0;
        return n;
    }
} // namespace tavro::EditorTesting
