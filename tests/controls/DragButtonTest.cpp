// The MIDI drag-out buttons: a left press writes the pattern's or the track's file, a popup
// press opens the menu and writes nothing, and without a safe folder nothing is written or
// dragged.

#include "ControlsTestSupport.h"

#include "controls/MidiDragButton.h"
#include "controls/MidiDragFile.h"
#include "controls/MidiExport.h"
#include "controls/TrackMidiDragButton.h"

#include <gtest/gtest.h>

using namespace tavro::ControlsTesting;

namespace
{
    // Replaces the button's popup menu with a counter, so a popup press can be checked headless.
    template <typename Base>
    class MenuCounting : public Base
    {
    public:
        using Base::Base;
        int menusShown = 0;

    protected:
        void showPopupMenu() override { ++menusShown; }
    };

    class DragButtonTest : public ::testing::Test
    {
    protected:
        // Prepares the processor, then gives only lane 4 (index 3) a mask of 1, its first step.
        DragButtonTest()
        {
            processor->prepareToPlay (48000.0, 512);
            for (int lane = 1; lane <= numLanes; ++lane)
                setPlain (trackParameter (*processor, lane, " MASK"), lane == 4 ? 1.0f : 0.0f);
        }

        // Declared before processor, so it is built first and outlives it.
        ScopedTemporaryHome home;
        std::unique_ptr<VEXDrumAudioProcessor> processor = makeProcessor();
    };
}

TEST_F (DragButtonTest, ALeftPressWritesTheWholePatternAsSixChunks)
{
    VEX::MidiDragButton button (*processor);
    button.setSize (40, 20);
    EXPECT_EQ (button.getMidiFile(), juce::File());

    // Old bytes in the way must not survive the press.
    const auto file = VEX::MidiDragFile::location();
    // 5000 bytes of filler at the drag file's place; the byte-exact comparison below fails if any
    // tail of it remains.
    ASSERT_TRUE (file.replaceWithText (juce::String::repeatedString ("x", 5000)));

    click (button);

    EXPECT_EQ (button.getMidiFile(), file);
    juce::MemoryBlock written;
    ASSERT_TRUE (file.loadFileAsData (written));
    EXPECT_EQ (written, VEX::MidiExport::toBytes (VEX::MidiExport::buildFile (*processor, VEX::MidiExport::allLanes)));
    EXPECT_EQ (readMidiFile (file).getNumTracks(), 6);
}

TEST_F (DragButtonTest, ATrackButtonWritesOneChunkOnItsLanesChannel)
{
    // Lane index 3 is the fixture's lane 4, the only lane with a step set.
    VEX::TrackMidiDragButton button (*processor, 3);
    button.setSize (40, 20);
    click (button);

    const auto midi = readMidiFile (button.getMidiFile());
    ASSERT_EQ (midi.getNumTracks(), 1);

    int notes = 0;
    for (const auto* e : *midi.getTrack (0))
        if (e->message.isNoteOnOrOff())
        {
            ++notes;
            // Index 3 exports on channel 4.
            EXPECT_EQ (e->message.getChannel(), 4);
        }
    // One note-on and one note-off for the single step.
    EXPECT_EQ (notes, 2);
}

TEST_F (DragButtonTest, APopupPressOpensTheMenuAndWritesNothing)
{
    MenuCounting<VEX::TrackMidiDragButton> button (*processor, 0);
    button.setSize (40, 20);
    int clicks = 0;
    button.onClick = [&] { ++clicks; };

    // A right press goes to showPopupMenu; neither onClick nor a file write follows.
    click (button, rightButton);

    EXPECT_EQ (button.menusShown, 1);
    EXPECT_EQ (clicks, 0);
    EXPECT_EQ (button.getMidiFile(), juce::File());
    EXPECT_FALSE (VEX::MidiDragFile::location().exists());
}

TEST_F (DragButtonTest, WithoutASafeFolderAPressWritesNothingAndADragStartsNothing)
{
    const auto elsewhere = home.tmp().getChildFile ("elsewhere");
    ASSERT_TRUE (elsewhere.createDirectory());
    // The drag folder becomes a symbolic link to elsewhere, so anything written through it would
    // appear there.
    ASSERT_TRUE (elsewhere.createSymbolicLink (midiDragFolder (home), true));

    VEX::MidiDragButton button (*processor);
    button.setSize (40, 20);
    const juce::Point<float> centre (20.0f, 10.0f);
    button.mouseDown (mouseEvent (button, leftButton, centre, centre));
    // A 30-pixel drag to the right after the press.
    button.mouseDrag (mouseEvent (button, leftButton, centre.translated (30.0f, 0.0f), centre));
    button.mouseUp (mouseEvent (button, leftButton, centre.translated (30.0f, 0.0f), centre));

    EXPECT_EQ (button.getMidiFile(), juce::File());
    EXPECT_EQ (elsewhere.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}
