// The path from a MIDI note-on through the processor and its tuning client to the voice's
// pitch, against the stand-in service libraries (support/StandInTuning.cpp).

#include "ProcessorTestSupport.h"
#include "support/StandInTuning.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace EngineTest = tavro::EngineTest;
using EngineTest::FixedPlayHead;
using StandInTuning::Controls;

namespace
{
    // Reference pitch: note 69 is 440 Hz and each semitone multiplies by 2^(1/12). For example,
    // note 81 is 880 Hz and note 60 is about 261.63 Hz.
    double equalTempered (int note) { return 440.0 * std::pow (2.0, (note - 69) / 12.0); }

    // Takes a plain value, normalises it with the parameter's own range, and sets it the way a
    // host would. The id must name an existing parameter, because the pointer is used without a
    // check.
    void setPlain (VEXDrumAudioProcessor& processor, const juce::String& id, float plain)
    {
        auto* p = processor.apvts.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (plain));
    }

    /** Knob pitch 150 Hz falling to 75 Hz on every lane, no sweep so the pitch holds. */
    void setKnobPitches (VEXDrumAudioProcessor& processor)
    {
        // Lanes 1 to 6 are addressed by ids of the form "VOICE<lane> ...".
        for (int lane = 1; lane <= 6; ++lane)
        {
            setPlain (processor, "VOICE" + juce::String (lane) + " FREQUENCY START", 150.0f);
            setPlain (processor, "VOICE" + juce::String (lane) + " FREQUENCY END", 75.0f);
            setPlain (processor, "VOICE" + juce::String (lane) + " SPEED", 0.0f);
        }
    }

    /** Whether `voice` started a hit pitched at `hz`, sweeping down to half of it. */
    ::testing::AssertionResult startedAt (const FMVoice& voice, double hz)
    {
        // An idle voice means the note started no hit at all.
        if (voice.idle)
            return ::testing::AssertionFailure() << "the voice is idle";
        // Three places must agree exactly: the double note frequency, and the float start pitch
        // and operator frequency, both compared with hz cast to float.
        if (voice.noteFrequency != hz || voice.perHitValues[2] != (float) hz || voice.op1.frequency != (float) hz)
            return ::testing::AssertionFailure() << "note " << voice.noteFrequency << " Hz, start " << voice.perHitValues[2]
                                                 << " Hz, operator " << voice.op1.frequency << " Hz; wanted " << hz;
        // The end only needs to be within a millionth of hz of half the start. For example, at
        // 321.5 Hz it may be off by about 0.0003 Hz.
        if (std::abs (voice.perHitValues[3] - (float) (hz / 2.0)) > 1.0e-6f * (float) hz)
            return ::testing::AssertionFailure() << "end " << voice.perHitValues[3] << " Hz, wanted " << hz / 2.0;
        return ::testing::AssertionSuccess();
    }
}

class TunedProcessor : public ::testing::Test
{
protected:
    // The knobs are set after prepare, so every test starts at 150 Hz falling to 75 Hz with the
    // sweep held.
    TunedProcessor()
    {
        EngineTest::prepare (processor, playHead);
        setKnobPitches (processor);
    }

    /** Plays `note` on `channel` at the start of a block of 64 samples. */
    juce::AudioBuffer<float> play (int channel, int note)
    {
        // Returns the rendered buffer, so tests can inspect the output as well as the voice.
        return EngineTest::renderBlock (processor, 64, EngineTest::noteOn (channel, note));
    }

    float knob (int lane, const char* suffix)
    {
        // Reads the parameter's current plain value.
        return processor.apvts.getRawParameterValue ("VOICE" + juce::String (lane) + suffix)->load();
    }

    // Members are constructed in declaration order. The Controls are opened first, then the
    // library on the same path, and the processor last, which needs the library already built.
    // Destruction runs in reverse, so the processor goes before the library.
    Controls standIn { StandInTuning::fullPath };
    const tavro::MtsTuningLibrary library { std::vector<std::string> { StandInTuning::fullPath } };
    VEXDrumAudioProcessor processor { library };
    FixedPlayHead playHead;
};

TEST_F (TunedProcessor, RetunedNoteStartsTheHitAtTheTablesFrequency)
{
    ASSERT_TRUE (library.isConnected());
    standIn.table()[70] = 321.5;

    // MIDI channel n drives lane n, which is voices[n - 1].
    for (int channel = 1; channel <= 6; ++channel)
    {
        play (channel, 70);
        EXPECT_TRUE (startedAt (processor.voices[channel - 1], 321.5)) << "channel " << channel;
    }

    // An untouched entry is the source's equal temperament.
    play (1, 71);
    // Note 71 is about 493.88 Hz.
    EXPECT_TRUE (startedAt (processor.voices[0], equalTempered (71)));
}

TEST_F (TunedProcessor, TableRewrittenInPlaceIsHeardOnTheNextNote)
{
    // 321.5 returns at the end to show that an earlier value comes back as well.
    for (double hz : { 321.5, 543.25, 87.0, 321.5 })
    {
        standIn.table()[70] = hz;
        play (2, 70);
        EXPECT_TRUE (startedAt (processor.voices[1], hz));
    }
}

TEST_F (TunedProcessor, SourceThatGoesAwayGivesEqualTemperamentAndFiltersNothing)
{
    standIn.table()[70] = 321.5;
    standIn.table()[60] = 999.0;
    // Note 60 is filtered on channel index 0, which is lane 1.
    standIn.setFiltered (60, 0, false, true);
    auto& voice = processor.voices[0];

    // The source is lost and regained twice, so reconnecting must restore both retuning and
    // filtering.
    for (bool connected : { true, false, true, false })
    {
        SCOPED_TRACE (connected ? "connected" : "gone");
        standIn.setHasMaster (connected);

        play (1, 70);
        EXPECT_TRUE (startedAt (voice, connected ? 321.5 : equalTempered (70)));

        // Filtered only while the source is there: the held note's pitch stays.
        play (1, 60);
        // While connected, filtered note 60 keeps the 321.5 Hz of the note 70 just played. While
        // gone, it sounds at about 261.63 Hz.
        EXPECT_TRUE (startedAt (voice, connected ? 321.5 : equalTempered (60)));
    }
}

TEST_F (TunedProcessor, FilteredNoteSoundsButKeepsTheLanesPitch)
{
    standIn.setFiltered (60, 1, false, true);
    standIn.table()[72] = 543.25;
    auto& voice = processor.voices[1];

    // No note held before: the hit starts at the knob frequency.
    play (2, 60);
    // -1 marks a hit without a note frequency, so the knob pitches apply.
    EXPECT_EQ (voice.noteFrequency, -1.0);
    EXPECT_FALSE (voice.idle);
    EXPECT_EQ (voice.perHitValues[2], knob (2, " FREQUENCY START"));
    EXPECT_EQ (voice.perHitValues[3], knob (2, " FREQUENCY END"));

    // With a retuned note held, the filtered note replays at the held note's pitch.
    play (2, 72);
    ASSERT_TRUE (startedAt (voice, 543.25));

    // 512 samples take the amplitude envelope into decay, so the attack checked below must come
    // from the new note.
    EngineTest::renderBlock (processor, 512);
    ASSERT_EQ (voice.ampEnvelope.state, VoiceEnvelope::State::decay);
    play (2, 60);
    EXPECT_TRUE (startedAt (voice, 543.25));
    // Restarted: the amplitude envelope is back in its attack.
    EXPECT_EQ (voice.ampEnvelope.state, VoiceEnvelope::State::attack);

    // The filter names one channel: lane 3 takes note 60's pitch.
    play (3, 60);
    EXPECT_TRUE (startedAt (processor.voices[2], equalTempered (60)));
}

TEST_F (TunedProcessor, EachLaneReadsTheTableAndFilterOfItsOwnMidiChannel)
{
    // Service channel c holds 1000 + c Hz; lane 4 (channel index 3) uses the shared table.
    standIn.table()[70] = 321.5;
    // All 16 service channels are set up. Channel index 3 is the one left on the shared table.
    for (int c = 0; c < 16; ++c)
    {
        standIn.channelTable (c)[70] = 1000.0 + c;
        standIn.useChannelTable (c, c != 3, true);
    }

    for (int lane = 1; lane <= 6; ++lane)
    {
        play (lane, 70);
        // For example, lane 2 reads channel index 1 and gets 1001 Hz, while lane 4 gets the shared
        // 321.5 Hz.
        EXPECT_TRUE (startedAt (processor.voices[lane - 1], lane == 4 ? 321.5 : 1000.0 + (lane - 1))) << "lane " << lane;
    }

    // Lane 3 filters through its own channel's filter; the shared one is not asked.
    standIn.setFiltered (72, 2, true, true);
    standIn.setFiltered (72, 1, false, true);
    standIn.channelTable (1)[72] = 1500.0;
    play (3, 72);
    // Lane 3 keeps 1002 Hz from its earlier note 70.
    EXPECT_TRUE (startedAt (processor.voices[2], 1002.0));
    play (2, 72);
    // Lane 2 sounds its channel table's 1500 Hz rather than its held 1001 Hz.
    EXPECT_TRUE (startedAt (processor.voices[1], 1500.0));
}

TEST_F (TunedProcessor, AnswersThatAreNotFiniteAndPositiveFallBackToEqualTemperament)
{
    // NaN, infinity, a negative value and zero are each rejected.
    const double unusable[] = { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), -5.0, 0.0 };

    for (double hz : unusable)
    {
        SCOPED_TRACE (hz);
        standIn.table()[61] = hz;
        const auto out = play (4, 61);
        // Note 61 is about 277.18 Hz.
        EXPECT_TRUE (startedAt (processor.voices[3], equalTempered (61)));

        const float peak = EngineTest::peakOrNaN (out);
        EXPECT_TRUE (std::isfinite (peak));
        EXPECT_LE (peak, 1.0f);
    }
}

TEST_F (TunedProcessor, HugeAnswerKeepsTheOutputFiniteAndTheLaneWorking)
{
    // 1e300 is finite and positive, so it is accepted. As a float it becomes infinity.
    standIn.table()[63] = 1.0e300;
    standIn.table()[70] = 321.5;
    play (5, 63);
    // The double is stored unchanged, showing that the answer was taken.
    EXPECT_EQ (processor.voices[4].noteFrequency, 1.0e300);

    // 20 blocks of 512 samples, about a fifth of a second at the usual rates, must all stay finite
    // and within 1.
    for (int block = 0; block < 20; ++block)
    {
        const float peak = EngineTest::peakOrNaN (EngineTest::renderBlock (processor, 512));
        ASSERT_TRUE (std::isfinite (peak)) << block;
        ASSERT_LE (peak, 1.0f) << block;
    }

    // A sweep on top of the huge pitch (inf minus End times the envelope) too.
    setPlain (processor, "VOICE5 SPEED", 0.5f);
    const float sweptPeak = EngineTest::peakOrNaN (play (5, 63));
    EXPECT_TRUE (std::isfinite (sweptPeak));
    EXPECT_LE (sweptPeak, 1.0f);

    // The next ordinary note sounds at its own pitch.
    setPlain (processor, "VOICE5 SPEED", 0.0f);
    const float peak = EngineTest::peakOrNaN (play (5, 70));
    EXPECT_TRUE (std::isfinite (peak));
    // Lane 5 is reused at the table's pitch for note 70, with nothing carried over from the huge
    // pitch.
    EXPECT_TRUE (startedAt (processor.voices[4], 321.5));
}

TEST (TuningRegistration, EachProcessorRegistersOnceAndDeregistersAtDestruction)
{
    Controls standIn (StandInTuning::fullPath);
    ASSERT_TRUE (standIn.isOpen());
    const tavro::MtsTuningLibrary library ({ StandInTuning::fullPath });
    // Counts are taken relative to this point, so only the processors built in this test are
    // counted.
    const int registeredBefore = standIn.registrations();
    const int deregisteredBefore = standIn.deregistrations();
    const auto registered = [&] { return standIn.registrations() - registeredBefore; };
    const auto deregistered = [&] { return standIn.deregistrations() - deregisteredBefore; };

    {
        VEXDrumAudioProcessor first (library);
        // Construction alone registers, before any prepare or audio.
        EXPECT_EQ (registered(), 1);

        {
            VEXDrumAudioProcessor second (library);
            EXPECT_EQ (registered(), 2);

            FixedPlayHead playHead;
            EngineTest::prepare (second, playHead);
            for (int channel = 1; channel <= 6; ++channel)
                EngineTest::renderBlock (second, 128, EngineTest::noteOn (channel, 70));
            // Preparing again at a new rate, after playing on every lane, must not register again.
            second.prepareToPlay (44100.0, 256);

            EXPECT_EQ (registered(), 2);
            EXPECT_EQ (deregistered(), 0);
        }

        // Destroying one processor deregisters it exactly once, and the other stays registered.
        EXPECT_EQ (deregistered(), 1);
    }

    EXPECT_EQ (registered(), 2);
    EXPECT_EQ (deregistered(), 2);
}

TEST (LeanTuningLibrary, ProcessorRetunesFromTheSharedTableWithoutTheOptionalEntryPoints)
{
    Controls standIn (StandInTuning::withoutOptionalPath);
    ASSERT_TRUE (standIn.isOpen());
    standIn.table()[70] = 321.5;
    standIn.setFiltered (60, 0, false, true);

    const tavro::MtsTuningLibrary library ({ StandInTuning::withoutOptionalPath });
    ASSERT_TRUE (library.isConnected());
    VEXDrumAudioProcessor processor (library);
    FixedPlayHead playHead;
    EngineTest::prepare (processor, playHead);
    setKnobPitches (processor);
    // Registration still happens once when the optional entry points are missing.
    EXPECT_EQ (standIn.registrations(), 1);

    EngineTest::renderBlock (processor, 64, EngineTest::noteOn (1, 70));
    EXPECT_TRUE (startedAt (processor.voices[0], 321.5));
    EngineTest::renderBlock (processor, 64, EngineTest::noteOn (1, 60));
    // Note 60 is filtered on channel index 0, so lane 1 keeps 321.5 Hz.
    EXPECT_TRUE (startedAt (processor.voices[0], 321.5));
}

TEST (UntunedProcessor, NotesAreEqualTemperedWithoutAUsableLibrary)
{
    Controls withoutTable (StandInTuning::withoutTablePath);
    ASSERT_TRUE (withoutTable.isOpen());
    withoutTable.setFiltered (60, 2, false, true);
    const tavro::MtsTuningLibrary absent ({ StandInTuning::withoutTablePath });

    // There are two libraries without a usable source: the noTuning library and the one built on
    // the path without a table.
    for (const auto* library : { &EngineTest::noTuning(), &absent })
    {
        VEXDrumAudioProcessor processor (*library);
        FixedPlayHead playHead;
        EngineTest::prepare (processor, playHead);
        setKnobPitches (processor);

        for (int note : { 60, 61, 69, 81 })
        {
            EngineTest::renderBlock (processor, 64, EngineTest::noteOn (3, note));
            EXPECT_TRUE (startedAt (processor.voices[2], equalTempered (note))) << note;
        }
    }

    // The library without a table never registers anything, even while two processors run on it.
    EXPECT_EQ (withoutTable.registrations(), 0);
}
