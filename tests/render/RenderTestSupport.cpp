/*
 * Helpers the render tests use to read output, find hits and prepare input. readWav decodes a
 * whole WAV file into a float buffer, and onsets passes one channel of it to the shared detector.
 * storeTrack and storeTime write lane settings into the processor's pattern store before
 * rendering. writeMidiFile builds a one-track file at 960 ticks per quarter note.
 */
#include "RenderTestSupport.h"

#include "tests/support/Onsets.h"

namespace tavro::RenderTestSupport
{
    juce::AudioBuffer<float> readWav (const juce::File& file, double* sampleRate)
    {
        juce::WavAudioFormat wav;
        // The true argument lets the format delete the stream if it cannot open it; on success the
        // reader owns the stream.
        std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (new juce::FileInputStream (file), true));

        // A missing or unreadable file returns an empty buffer and leaves *sampleRate unchanged.
        if (reader == nullptr)
            return {};

        juce::AudioBuffer<float> audio ((int) reader->numChannels, (int) reader->lengthInSamples);
        reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);

        if (sampleRate != nullptr)
            *sampleRate = reader->sampleRate;

        return audio;
    }

    std::vector<int> onsets (const juce::AudioBuffer<float>& audio, int channel, int minSilence)
    {
        return TestSupport::onsets (audio.getReadPointer (channel), audio.getNumSamples(), minSilence);
    }

    void storeTrack (VEXDrumAudioProcessor& processor, int pattern, int lane, int mask, int speed, int length)
    {
        auto& store = processor.patternStore;
        // Values are given on the parameter's own scale and converted to 0-1 through its range, so
        // callers pass plain numbers such as mask 0xffff.
        auto set = [] (juce::RangedAudioParameter& object, int value) { object.setValue (object.convertTo0to1 ((float) value)); };

        // Callers number lanes from 1; the store's lane index starts at 0.
        set (store.mask (pattern, lane - 1), mask);
        set (store.speed (pattern, lane - 1), speed);
        set (store.length (pattern, lane - 1), length);
    }

    void storeTime (VEXDrumAudioProcessor& processor, int pattern, int lane, int step, float time)
    {
        // Time is already 0 to 1, so it is set directly with no range conversion.
        processor.patternStore.time (pattern, lane - 1, step).setValue (time);
    }

    void writeMidiFile (const juce::File& file, const std::vector<Note>& notes, double fileBpm)
    {
        juce::MidiMessageSequence track;
        // The tempo event is given in microseconds per quarter note: 60000000 / 60 BPM = 1000000.
        auto tempo = juce::MidiMessage::tempoMetaEvent ((int) std::lround (60000000.0 / fileBpm));
        tempo.setTimeStamp (0);
        track.addEvent (tempo);

        for (const auto& n : notes)
        {
            track.addEvent (juce::MidiMessage::noteOn (n.channel, n.note, (juce::uint8) 100), n.tick);
            // Each note is released 120 ticks after it starts, an eighth of a quarter note.
            track.addEvent (juce::MidiMessage::noteOff (n.channel, n.note), n.tick + 120);
        }

        track.sort();
        // This runs after sorting, so each note-off is paired with the note-on it follows in time.
        track.updateMatchedPairs();

        juce::MidiFile midi;
        midi.setTicksPerQuarterNote (960);
        midi.addTrack (track);

        // The old file is deleted first because FileOutputStream appends to an existing file
        // rather than replacing it.
        file.deleteFile();
        juce::FileOutputStream out (file);
        midi.writeTo (out);
    }
} // namespace tavro::RenderTestSupport
