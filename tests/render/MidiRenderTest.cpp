// Notes of a MIDI file reach the lane of their channel at the sample their tick gives at the
// render's tempo.

#include "RenderTestSupport.h"
#include "support/ProcessorDefaults.h"
#include "tools/render/OfflineRenderer.h"

#include <gtest/gtest.h>

using namespace tavro;
using namespace tavro::RenderTestSupport;

namespace
{
    // One render configuration; the test runs the whole render once for each.
    struct TempoCase
    {
        double bpm, sampleRate;
        int blockSize;
    };

    // Converts a tick to a sample at the render's tempo: tick / 960 gives quarter notes, 60 / bpm
    // gives seconds per quarter, and the sample rate turns that into samples. At 120 BPM and 48000
    // Hz, tick 960 gives 1 × 0.5 × 48000 = 24000, and tick 2400 gives 60000. At 90 BPM and 44100
    // Hz, tick 960 gives 29400.
    int samplesAt (int tick, const TempoCase& c)
    {
        return (int) std::llround ((double) tick / 960.0 * 60.0 / c.bpm * c.sampleRate);
    }
}

TEST (MidiRender, NotesPlayTheirChannelsLaneAtTheRenderTempoWhileTheSequencerIsStopped)
{
    // The file says 60 BPM; the render's own tempo places the ticks.
    const std::vector<Note> notes {
        { 960, 1, 60 },   // lane 1 at quarter note 1
        { 2400, 3, 48 },  // lane 3 at quarter note 2.5
        { 480, 6, 72 },   // lane 6 at quarter note 0.5
        { 0, 7, 60 },     // channel 7 has no lane
    };

    // The second case's block size of 300 is not a power of two. The onsets must still land on the
    // exact computed sample, wherever the block edges fall.
    for (const auto& c : { TempoCase { 120.0, 48000.0, 512 }, TempoCase { 90.0, 44100.0, 300 } })
    {
        SCOPED_TRACE (juce::String (c.bpm) + " BPM, " + juce::String (c.sampleRate) + " Hz");

        TemporaryFolder out { "tavro-render" };
        const auto midiFile = out.get().getChildFile ("notes.mid");
        // 60 BPM differs from both render tempos, so onsets that match samplesAt show that the
        // render's tempo, not the file's, places the notes.
        writeMidiFile (midiFile, notes, 60.0);

        RenderSettings settings;
        settings.bars = 1;
        settings.bpm = c.bpm;
        settings.sampleRate = c.sampleRate;
        settings.blockSize = c.blockSize;
        // With the sequencer stopped, only the MIDI notes may produce hits.
        settings.playing = false;
        settings.midiFile = midiFile;
        settings.outputFolder = out.get().getChildFile ("wav");

        OfflineRenderer renderer (settings);
        const auto loaded = renderer.load();
        ASSERT_TRUE (loaded.wasOk()) << loaded.getErrorMessage();

        // Lane 1 would fire every sixteenth if the transport ran.
        auto& processor = renderer.getProcessor();
        tavro::ProcessorDefaults::resetAll (processor);
        // This sets all 16 steps of lane 1 in pattern 0, so any sequencer hit would add extra
        // onsets to the single one expected below.
        storeTrack (processor, 0, 1, 0xffff, 7, 16);

        RenderReport report;
        ASSERT_TRUE (renderer.render (report).wasOk());
        // The four notes each write a note-on and a note-off, which makes eight events. Only the
        // channel 7 note-on has no lane to reach, so exactly one is ignored.
        EXPECT_EQ (report.numMidiEvents, 8);
        EXPECT_EQ (report.numIgnoredNoteOns, 1);

        // Expected onsets per lane, index 0 to 5. Lanes 2, 4 and 5 get no note and must stay
        // silent.
        const std::vector<int> expected[6] = { { samplesAt (960, c) }, {}, { samplesAt (2400, c) }, {}, {}, { samplesAt (480, c) } };

        for (int lane = 1; lane <= 6; ++lane)
        {
            const auto audio = readWav (settings.outputFolder.getChildFile ("aux" + juce::String (lane) + ".wav"));
            // Each output is exactly one bar long, whatever notes the file holds.
            ASSERT_EQ (audio.getNumSamples(), (int) OfflineRenderer::samplesForBars (1, c.bpm, c.sampleRate));
            EXPECT_EQ (onsets (audio, 0), expected[lane - 1]) << "lane " << lane;
        }
    }
}

TEST (MidiRender, UnreadableMidiFileFailsToLoad)
{
    TemporaryFolder folder { "tavro-render" };
    const auto notMidi = folder.get().getChildFile ("text.mid");
    notMidi.replaceWithText ("not a MIDI file");

    // A file that is not MIDI and a file that does not exist must both make load fail.
    for (const auto& file : { notMidi, folder.get().getChildFile ("missing.mid") })
    {
        RenderSettings settings;
        settings.midiFile = file;
        OfflineRenderer renderer (settings);
        const auto result = renderer.load();
        EXPECT_TRUE (result.failed());
        // The message must carry the full path, so it shows which file could not be read.
        EXPECT_TRUE (result.getErrorMessage().contains (file.getFullPathName())) << result.getErrorMessage();
    }
}
