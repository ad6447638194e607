// The drag-out export built from the engine's live values, read back with juce::MidiFile:
// note numbers, tick times, lengths, speeds, channels and the chunks of each button.

#include "ControlsTestSupport.h"

#include "controls/MidiExport.h"

#include "engine/ParameterSet.h"

#include <gtest/gtest.h>

using namespace tavro::ControlsTesting;

namespace
{
    struct Note
    {
        int channel, number, velocity;
        bool on;
        // Compared exactly, since the export's ticks are whole numbers after rounding.
        double tick;

        bool operator== (const Note& o) const
        {
            return channel == o.channel && number == o.number && velocity == o.velocity && on == o.on && tick == o.tick;
        }
    };

    // Lets gtest print a Note in failure messages.
    std::ostream& operator<< (std::ostream& os, const Note& n)
    {
        return os << (n.on ? "on" : "off") << " ch" << n.channel << " note " << n.number << " vel " << n.velocity << " @" << n.tick;
    }

    /** Writes the file as the button does and reads it back. */
    juce::MidiFile roundTrip (const juce::MidiFile& file, int* format = nullptr)
    {
        const auto bytes = VEX::MidiExport::toBytes (file);
        // false: the stream reads the bytes in place, without a copy of its own.
        juce::MemoryInputStream in (bytes, false);
        juce::MidiFile read;
        // false asks JUCE not to add matching note-offs, so only the events in the file come back;
        // format receives the file type.
        EXPECT_TRUE (read.readFrom (in, false, format));
        return read;
    }

    // Keeps note-ons and note-offs with their tick times and drops every other event.
    std::vector<Note> notesOf (const juce::MidiMessageSequence& track)
    {
        std::vector<Note> notes;
        for (const auto* e : track)
        {
            const auto& m = e->message;
            if (m.isNoteOnOrOff())
                notes.push_back ({ m.getChannel(), m.getNoteNumber(), (int) m.getVelocity(), m.isNoteOn(), m.getTimeStamp() });
        }
        return notes;
    }

    /** A processor whose six lanes are silent except what each test sets: masks 0, length 16,
        speed 7, FREQUENCY START 150 Hz, and every step of pattern 0 without modulation or
        time offset. */
    class MidiExportTest : public ::testing::Test
    {
    protected:
        MidiExportTest()
        {
            for (int lane = 1; lane <= numLanes; ++lane)
            {
                setPlain (trackParameter (*processor, lane, " MASK"), 0.0f);
                setPlain (trackParameter (*processor, lane, " LENGTH"), 16.0f);
                setPlain (trackParameter (*processor, lane, " SPEED"), 7.0f);
                setPlain (hostParameter (*processor, tavro::ParameterIds::voice (lane, " FREQUENCY START")), 150.0f);

                for (int s = 0; s < numSteps; ++s)
                {
                    // The step modulation and Time of pattern 0 are zeroed, so only what a test
                    // sets moves a note.
                    stepFrequency (lane - 1, s).setValue (0.0f);
                    stepTime (lane - 1, s).setValue (0.0f);
                }
            }
        }

        // Kept out of the constructor so a test can export from a processor the host has not
        // prepared.
        void prepare() { processor->prepareToPlay (48000.0, 512); }

        void set (int lane, const char* suffix, float plain) { setPlain (trackParameter (*processor, lane, suffix), plain); }

        juce::RangedAudioParameter& stepFrequency (int t, int s)
        {
            return processor->patternStore.stepValue (0, t, s, ParameterSet::frequencyStart);
        }

        juce::RangedAudioParameter& stepTime (int t, int s) { return processor->patternStore.time (0, t, s); }

        std::vector<Note> laneNotes (int t)
        {
            const auto file = roundTrip (VEX::MidiExport::buildFile (*processor, t));
            EXPECT_EQ (file.getNumTracks(), 1);
            // A wrong track count yields no notes, so the comparison fails instead of reading a
            // missing track.
            return file.getNumTracks() == 1 ? notesOf (*file.getTrack (0)) : std::vector<Note> {};
        }

        std::unique_ptr<VEXDrumAudioProcessor> processor = makeProcessor();
    };
}

TEST_F (MidiExportTest, OneSixteenthNoteStepGivesNote38ForHalfAStep)
{
    prepare();
    set (1, " MASK", 1.0f);

    // At 1000 ticks per quarter a speed-7 step lasts 250 ticks and the note half of it, 125; 150
    // Hz gives note 38.
    const std::vector<Note> expected { { 1, 38, 114, true, 0.0 }, { 1, 38, 0, false, 125.0 } };
    EXPECT_EQ (laneNotes (0), expected);
}

TEST_F (MidiExportTest, TimeShiftsTheNoteByItsShareOfTheStep)
{
    prepare();
    set (1, " MASK", 1.0f);
    // Time 0.5 moves the note half of a 250-tick step: on at 125, off 125 ticks later at 250.
    stepTime (0, 0).setValue (0.5f);

    const std::vector<Note> expected { { 1, 38, 114, true, 125.0 }, { 1, 38, 0, false, 250.0 } };
    EXPECT_EQ (laneNotes (0), expected);
}

TEST_F (MidiExportTest, SpeedTwoStepsAreAThirdOfFourThousandTicksRounded)
{
    prepare();
    // Mask value 2 sets bit 1, so only step 1 plays, a third of 4000 ticks in.
    set (1, " MASK", 2.0f);  // step 1
    set (1, " SPEED", 2.0f);

    // 1333.33 rounds to 1333; the note-off at 1333.33 + 666.67 to 2000.
    const std::vector<Note> expected { { 1, 38, 114, true, 1333.0 }, { 1, 38, 0, false, 2000.0 } };
    EXPECT_EQ (laneNotes (0), expected);
}

TEST_F (MidiExportTest, StepsBeyondTheLengthAreLeftOut)
{
    prepare();
    // Bits 3 and 9: with length 8 only step 3 plays, from 3 × 250 = 750 to 875; step 9 lies past
    // the length.
    set (1, " MASK", (float) ((1 << 3) | (1 << 9)));
    set (1, " LENGTH", 8.0f);

    const std::vector<Note> expected { { 1, 38, 114, true, 750.0 }, { 1, 38, 0, false, 875.0 } };
    EXPECT_EQ (laneNotes (0), expected);

    // Length 1 keeps only step 0, which the mask leaves off.
    set (1, " LENGTH", 1.0f);
    EXPECT_TRUE (laneNotes (0).empty());
}

TEST_F (MidiExportTest, FullStepFrequencyModulationExportsThreeThousandHertz)
{
    prepare();
    set (1, " MASK", 1.0f);
    // Full modulation on step 0 takes 150 Hz up to 3000 Hz, note 90.
    stepFrequency (0, 0).setValue (1.0f);
    EXPECT_EQ (laneNotes (0).at (0).number, 90);

    // A knob above 3000 Hz keeps its own frequency whatever the modulation.
    setPlain (hostParameter (*processor, "VOICE1 FREQUENCY START"), 3001.0f);
    EXPECT_EQ (laneNotes (0).at (0).number, VEX::MidiExport::noteForFrequency (3001.0f));
}

TEST_F (MidiExportTest, BeforeTheHostPreparesItExportsTheKnobFrequencyWithoutOffset)
{
    // Without prepareToPlay the lane has no active step set yet.
    ASSERT_EQ (processor->trackManagers[0].activeStepParams.load(), nullptr);
    set (1, " MASK", 1.0f);
    stepFrequency (0, 0).setValue (1.0f);
    stepTime (0, 0).setValue (0.5f);

    // The same notes as with no modulation or offset: the knob's 150 Hz at step 0's start.
    const std::vector<Note> expected { { 1, 38, 114, true, 0.0 }, { 1, 38, 0, false, 125.0 } };
    EXPECT_EQ (laneNotes (0), expected);
}

TEST_F (MidiExportTest, ThePatternFileHasSixChunksOneChannelEachAndNoMetaEvents)
{
    prepare();
    set (1, " MASK", 1.0f);
    // Lane 4's mask of 1 + 16 sets steps 0 and 4, giving two pairs of events; lane 1 has one pair.
    set (4, " MASK", 1.0f + 16.0f);

    int format = -1;
    const auto file = roundTrip (VEX::MidiExport::buildFile (*processor, VEX::MidiExport::allLanes), &format);

    EXPECT_EQ (format, 1);
    // 1000 ticks per quarter note.
    EXPECT_EQ (file.getTimeFormat(), 1000);
    ASSERT_EQ (file.getNumTracks(), 6);

    // Events per chunk: an on and an off for each set step.
    const size_t expectedNotes[] = { 2, 0, 0, 4, 0, 0 };
    for (int t = 0; t < 6; ++t)
    {
        SCOPED_TRACE (t);
        const auto& track = *file.getTrack (t);
        const auto notes = notesOf (track);
        EXPECT_EQ (notes.size(), expectedNotes[t]);

        for (const auto& n : notes)
            EXPECT_EQ (n.channel, t + 1);

        for (const auto* e : track)
            EXPECT_TRUE (e->message.isNoteOnOrOff() || e->message.isEndOfTrackMetaEvent()) << "no tempo, meter or name events";
    }
}

TEST_F (MidiExportTest, ATrackFileHoldsItsLaneAloneOnTheLanesChannel)
{
    prepare();
    set (1, " MASK", 1.0f);
    // Mask 4 sets step 2 of lane 4, so the track file starts its note at 2 × 250 = 500 on channel
    // 4, and lane 1's step stays out.
    set (4, " MASK", 4.0f);

    const std::vector<Note> expected { { 4, 38, 114, true, 500.0 }, { 4, 38, 0, false, 625.0 } };
    EXPECT_EQ (laneNotes (3), expected);
}

TEST (MidiExportNotes, NoteNumbersCountSemitonesFromSixteenHertz)
{
    struct Case
    {
        float hz;
        int note;
    };

    // The cases fit semitones above 16.3516 Hz, floored and held at 0: 150 Hz lies 38.4 semitones
    // up and gives 38, 440 Hz falls just short of 57 and gives 56, and 16 Hz, below the base,
    // gives 0.
    const Case cases[] = { { 16.3516f, 0 }, { 150.0f, 38 }, { 440.0f, 56 } /* 16.3516 lies a hair above C0 */, { 3000.0f, 90 }, { 20.0f, 3 }, { 16.0f, 0 } };

    for (const auto& c : cases)
        EXPECT_EQ (VEX::MidiExport::noteForFrequency (c.hz), c.note) << c.hz;
}
