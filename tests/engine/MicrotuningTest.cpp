// The microtuning client against a stand-in tuning library built with the tests
// (support/StandInTuning.cpp documents its answers), and the path from a MIDI note-on
// through the processor to the voice's pitch.

#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <dlfcn.h>
#include <limits>

namespace EngineTest = tavro::EngineTest;
using EngineTest::FixedPlayHead;

namespace
{
    const std::string standInPath = TAVRO_STANDIN_TUNING_PATH;
    const std::string incompletePath = TAVRO_INCOMPLETE_TUNING_PATH;

    /** Reads the stand-in's counters through its own exports. */
    struct StandInCounters
    {
        StandInCounters()
        {
            handle = dlopen (standInPath.c_str(), RTLD_NOW | RTLD_LOCAL);
            registrations = reinterpret_cast<int (*)()> (dlsym (handle, "StandIn_RegisterCount"));
            deregistrations = reinterpret_cast<int (*)()> (dlsym (handle, "StandIn_DeregisterCount"));
            foreignClients = reinterpret_cast<int (*)()> (dlsym (handle, "StandIn_ForeignClientQueries"));
        }

        ~StandInCounters() { dlclose (handle); }

        void* handle = nullptr;
        int (*registrations)() = nullptr;
        int (*deregistrations)() = nullptr;
        int (*foreignClients)() = nullptr;
    };

    double standInFrequency (int note, int channelIndex) { return 100.0 + 10.0 * note + channelIndex; }

    double equalTempered (int note) { return 440.0 * std::pow (2.0, (note - 69) / 12.0); }

    void setPlain (VEXDrumAudioProcessor& processor, const juce::String& id, float plain)
    {
        auto* p = processor.apvts.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (plain));
    }
}

TEST (TuningLibrary, OpensTheFirstAbsolutePathThatExportsAllFourEntryPoints)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> paths;
        bool connected;
    };

    const Case cases[] = {
        { "stand-in alone", { standInPath }, true },
        { "missing file, then the stand-in", { "/nonexistent/libMTS.so", standInPath }, true },
        { "three entry points, then the stand-in", { incompletePath, standInPath }, true },
        { "three entry points only", { incompletePath }, false },
        { "relative path", { "libStandInTuning.so" }, false },
        { "empty path", { "" }, false },
        { "no paths", {}, false },
    };

    for (const auto& c : cases)
    {
        const MtsTuningLibrary library (c.paths);
        EXPECT_EQ (library.isConnected(), c.connected) << c.what;
    }

    // The incomplete library would filter every note; a client on it must filter none.
    const MtsTuningLibrary incomplete ({ incompletePath, standInPath });
    const MtsClient client (incomplete);
    EXPECT_TRUE (client.shouldFilterNote (60, 0));
    EXPECT_FALSE (client.shouldFilterNote (59, 0));
}

TEST (TuningClient, AnswersOfTheLibraryAndTheirFallbacks)
{
    StandInCounters counters;
    const MtsTuningLibrary library ({ standInPath });
    const MtsClient client (library);

    EXPECT_TRUE (client.shouldFilterNote (60, 2));
    EXPECT_FALSE (client.shouldFilterNote (59, 2));
    EXPECT_EQ (client.noteToFrequency (70, 3), standInFrequency (70, 3));
    EXPECT_EQ (client.noteToFrequency (0, 0), standInFrequency (0, 0));
    EXPECT_EQ (client.noteToFrequency (127, 5), standInFrequency (127, 5));

    // Answers that are not finite and positive fall back to equal temperament.
    for (int note : { 61, 62, 64, 65 })
        EXPECT_EQ (client.noteToFrequency (note, 0), equalTempered (note)) << note;

    // A huge but finite answer is the library's business: it passes through.
    EXPECT_EQ (client.noteToFrequency (63, 0), 1.0e300);

    EXPECT_EQ (counters.foreignClients(), 0);
}

TEST (TuningClient, WithoutALibraryNotesAreEqualTemperedAndNoneFiltered)
{
    const MtsClient client (EngineTest::noTuning());

    EXPECT_EQ (MtsClient::equalTemperament (69), 440.0);
    EXPECT_DOUBLE_EQ (MtsClient::equalTemperament (57), 220.0);
    EXPECT_DOUBLE_EQ (MtsClient::equalTemperament (60), 261.6255653005986);

    for (int note : { 0, 60, 61, 69, 127 })
    {
        EXPECT_FALSE (client.shouldFilterNote (note, 0)) << note;
        EXPECT_EQ (client.noteToFrequency (note, 0), equalTempered (note)) << note;
    }
}

TEST (TuningClient, ProcessorRegistersOnceAndDeregistersAtDestruction)
{
    StandInCounters counters;
    const MtsTuningLibrary library ({ standInPath });
    const int registeredBefore = counters.registrations();
    const int deregisteredBefore = counters.deregistrations();

    {
        VEXDrumAudioProcessor processor (library);
        EXPECT_EQ (counters.registrations() - registeredBefore, 1);
        EXPECT_EQ (counters.deregistrations() - deregisteredBefore, 0);

        FixedPlayHead playHead;
        EngineTest::prepare (processor, playHead);
        EngineTest::renderBlock (processor, 128, EngineTest::noteOn (1, 70));
        EXPECT_EQ (counters.registrations() - registeredBefore, 1);
    }

    EXPECT_EQ (counters.registrations() - registeredBefore, 1);
    EXPECT_EQ (counters.deregistrations() - deregisteredBefore, 1);
    EXPECT_EQ (counters.foreignClients(), 0);
}

class TunedProcessor : public ::testing::Test
{
protected:
    TunedProcessor()
    {
        EngineTest::prepare (processor, playHead);

        // Knob pitch 150 Hz falling to 75 Hz on every lane, no sweep so the pitch holds.
        for (int lane = 1; lane <= 6; ++lane)
        {
            setPlain (processor, "VOICE" + juce::String (lane) + " FREQUENCY START", 150.0f);
            setPlain (processor, "VOICE" + juce::String (lane) + " FREQUENCY END", 75.0f);
            setPlain (processor, "VOICE" + juce::String (lane) + " SPEED", 0.0f);
        }
    }

    float knobStart (int lane) { return processor.apvts.getRawParameterValue ("VOICE" + juce::String (lane) + " FREQUENCY START")->load(); }
    float knobEnd (int lane) { return processor.apvts.getRawParameterValue ("VOICE" + juce::String (lane) + " FREQUENCY END")->load(); }

    /** Plays `note` on `channel` at the start of a block of 64 samples. */
    juce::AudioBuffer<float> play (int channel, int note) { return EngineTest::renderBlock (processor, 64, EngineTest::noteOn (channel, note)); }

    const MtsTuningLibrary library { std::vector<std::string> { standInPath } };
    VEXDrumAudioProcessor processor { library };
    FixedPlayHead playHead;
};

TEST_F (TunedProcessor, RetunedNoteStartsTheHitAtTheLibrarysFrequency)
{
    for (int channel = 1; channel <= 6; ++channel)
    {
        SCOPED_TRACE ("channel " + std::to_string (channel));
        play (channel, 70);

        const double expected = standInFrequency (70, channel - 1);
        auto& voice = processor.voices[channel - 1];
        EXPECT_EQ (voice.noteFrequency, expected);
        EXPECT_FALSE (voice.idle);
        EXPECT_EQ (voice.perHitValues[2], (float) expected);
        // The sweep keeps its 2:1 ratio from the note's frequency.
        EXPECT_FLOAT_EQ (voice.perHitValues[3], (float) (expected / 2.0));
        EXPECT_EQ (voice.op1.frequency, (float) expected);
    }
}

TEST_F (TunedProcessor, FilteredNoteSoundsButKeepsTheLanesPitch)
{
    // No note held before: the hit starts at the knob frequency.
    play (2, 60);
    auto& voice = processor.voices[1];
    EXPECT_EQ (voice.noteFrequency, -1.0);
    EXPECT_FALSE (voice.idle);
    EXPECT_EQ (voice.perHitValues[2], knobStart (2));
    EXPECT_EQ (voice.perHitValues[3], knobEnd (2));

    // With a retuned note held, the filtered note replays at the held note's pitch.
    play (2, 72);
    const double held = standInFrequency (72, 1);
    ASSERT_EQ (voice.noteFrequency, held);

    EngineTest::renderBlock (processor, 512);
    ASSERT_EQ (voice.ampEnvelope.state, VoiceEnvelope::State::decay);
    play (2, 60);
    EXPECT_EQ (voice.noteFrequency, held);
    EXPECT_EQ (voice.perHitValues[2], (float) held);
    // Restarted: the amplitude envelope is back in its attack.
    EXPECT_EQ (voice.ampEnvelope.state, VoiceEnvelope::State::attack);
}

TEST_F (TunedProcessor, AnswersThatAreNotFiniteAndPositiveFallBackToEqualTemperament)
{
    for (int note : { 61, 62, 64, 65 })
    {
        SCOPED_TRACE ("note " + std::to_string (note));
        const auto out = play (4, note);
        EXPECT_EQ (processor.voices[3].noteFrequency, equalTempered (note));
        EXPECT_EQ (processor.voices[3].perHitValues[2], (float) equalTempered (note));

        const float peak = EngineTest::peakOrNaN (out);
        EXPECT_TRUE (std::isfinite (peak));
        EXPECT_LE (peak, 1.0f);
    }
}

TEST_F (TunedProcessor, HugeAnswerKeepsTheOutputFiniteAndTheLaneWorking)
{
    play (5, 63);
    EXPECT_EQ (processor.voices[4].noteFrequency, 1.0e300);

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
    EXPECT_EQ (processor.voices[4].perHitValues[2], (float) standInFrequency (70, 4));
    EXPECT_EQ (processor.voices[4].op1.frequency, (float) standInFrequency (70, 4));
}

TEST (UntunedProcessor, NotesAreEqualTemperedWhenNoLibraryLoads)
{
    VEXDrumAudioProcessor processor (EngineTest::noTuning());
    FixedPlayHead playHead;
    EngineTest::prepare (processor, playHead);

    for (int note : { 60, 61, 69, 81 })
    {
        EngineTest::renderBlock (processor, 64, EngineTest::noteOn (3, note));
        EXPECT_EQ (processor.voices[2].noteFrequency, equalTempered (note)) << note;
        EXPECT_EQ (processor.voices[2].perHitValues[2], (float) equalTempered (note)) << note;
    }
}
