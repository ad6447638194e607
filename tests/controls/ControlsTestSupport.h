#pragma once

// Shared pieces of the controls tests: synthetic mouse events, gesture counting, the MIDI
// drag-out file's place and pixel probes, beside the processor and temporary-folder support
// of every test.

#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestProcessor.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include <unistd.h>

namespace tavro::ControlsTesting
{
    using namespace tavro::TestSupport;

    constexpr int numLanes = VEXDrumAudioProcessor::numLanes;
    constexpr int numSteps = VEXDrumAudioProcessor::numSteps;

    inline juce::RangedAudioParameter& trackParameter (VEXDrumAudioProcessor& p, int lane, const char* suffix)
    {
        return hostParameter (p, ParameterIds::track (lane, suffix));
    }

    /** Delivers what ParameterAttachments posted from other threads, until `done` holds or
        a generous bound runs out; the caller asserts on the outcome, not on the time. */
    inline void pumpUntil (const std::function<bool()>& done)
    {
        for (int i = 0; i < 400 && ! done(); ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }

    //==============================================================================
    /** Counts the gestures and value changes a parameter sees. Works for the pattern store's
        objects too, which belong to no processor. */
    class GestureCounter : private juce::AudioProcessorParameter::Listener
    {
    public:
        explicit GestureCounter (juce::AudioProcessorParameter& p) : param (p) { param.addListener (this); }
        ~GestureCounter() override { param.removeListener (this); }

        int begins = 0;
        int ends = 0;
        int valueChanges = 0;

    private:
        void parameterValueChanged (int, float) override { ++valueChanges; }
        void parameterGestureChanged (int, bool starting) override { ++(starting ? begins : ends); }

        juce::AudioProcessorParameter& param;
    };

    //==============================================================================
    inline juce::MouseEvent mouseEvent (juce::Component& c, juce::ModifierKeys mods, juce::Point<float> position,
                                        juce::Point<float> downPosition, int clicks = 1)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c,
                                 now, downPosition, now, clicks, position != downPosition);
    }

    inline const juce::ModifierKeys leftButton { juce::ModifierKeys::leftButtonModifier };
    inline const juce::ModifierKeys rightButton { juce::ModifierKeys::rightButtonModifier };

    /** A press and release in place, as a user's click arrives. Works headless: a button
        counts its own press as being over it. Only a showing component takes a press. */
    inline void click (juce::Component& c, juce::ModifierKeys mods = leftButton)
    {
        c.setVisible (true);
        const juce::Point<float> centre (c.getWidth() * 0.5f, c.getHeight() * 0.5f);
        c.mouseDown (mouseEvent (c, mods, centre, centre));
        c.mouseUp (mouseEvent (c, mods, centre, centre));  // a release carries the buttons held before it
    }

    //==============================================================================
    /** Where the drag-out file's folder belongs under `home`: its temporary folder, named
        after the user's id. */
    inline juce::File midiDragFolder (const ScopedTemporaryHome& home)
    {
        return home.tmp().getChildFile ("tavro-" + juce::String ((juce::int64) ::geteuid()));
    }

    /** A Standard MIDI File read back; the test fails where it does not read. */
    inline juce::MidiFile readMidiFile (const juce::File& f)
    {
        juce::FileInputStream in (f);
        juce::MidiFile midi;
        EXPECT_TRUE (in.openedOk() && midi.readFrom (in));
        return midi;
    }

    //==============================================================================
    /** Paints a component into a transparent image of its size. */
    inline juce::Image paintComponent (juce::Component& c)
    {
        juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
        juce::Graphics g (image);
        c.paintEntireComponent (g, false);
        return image;
    }

    inline int countPixels (const juce::Image& image, juce::Colour colour)
    {
        int n = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                n += image.getPixelAt (x, y) == colour ? 1 : 0;
        return n;
    }

    /** The pixel at `radius` from the centre of `image` at `angle` (radians, 0 at 12
        o'clock, clockwise), as a rotary knob measures angles. */
    inline juce::Colour pixelAtAngle (const juce::Image& image, float angle, float radius)
    {
        const float cx = (float) (image.getWidth() / 2);
        const float cy = (float) (image.getHeight() / 2);
        return image.getPixelAt ((int) std::floor (cx + radius * std::sin (angle)), (int) std::floor (cy - radius * std::cos (angle)));
    }
} // namespace tavro::ControlsTesting
