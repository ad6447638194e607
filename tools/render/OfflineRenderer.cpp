/*
 * Drives one offline render of the instrument. load picks the sound, either a validated state file
 * or a factory program, and places the notes of an optional MIDI file. render then runs the
 * processor block by block against a fixed-tempo play head and streams each output bus into its
 * own WAV file. load must come before render, because render reads the MIDI schedule and sound
 * description that load fills.
 */
#include "tools/render/OfflineRenderer.h"

#include "engine/StateBlobValidator.h"
#include "tools/render/BusWavWriter.h"

#include <cmath>

namespace tavro
{
    // Without a given processor a default one is built, so later calls can always dereference
    // processor.
    OfflineRenderer::OfflineRenderer (const RenderSettings& s, std::unique_ptr<VEXDrumAudioProcessor> p)
        : settings (s),
          playHead (s.bpm, s.sampleRate, s.playing),
          processor (p != nullptr ? std::move (p) : std::make_unique<VEXDrumAudioProcessor>())
    {
    }

    OfflineRenderer::~OfflineRenderer()
    {
        // Detaches the play head so the processor keeps no pointer to it.
        processor->setPlayHead (nullptr);
    }

    juce::int64 OfflineRenderer::samplesForBars (int bars, double bpm, double sampleRate) noexcept
    {
        // Four beats per bar: 2 bars at 120 bpm and 48000 Hz give 2 * 4 * 60 / 120 * 48000 =
        // 192000 samples.
        return (juce::int64) std::llround ((double) bars * 4.0 * 60.0 / bpm * sampleRate);
    }

    juce::Result OfflineRenderer::load()
    {
        if (auto result = loadSound(); result.failed())
            return result;

        // A default juce::File means no MIDI file, and the render then gets no note input.
        if (settings.midiFile != juce::File())
            return midi.load (settings.midiFile, settings.bpm, settings.sampleRate);

        return juce::Result::ok();
    }

    juce::Result OfflineRenderer::loadSound()
    {
        // A state file takes precedence over a program number; with neither, the processor keeps
        // its startup sound and soundDescription stays empty.
        if (settings.stateFile != juce::File())
            return loadStateFile (settings.stateFile);

        if (settings.program >= 0)
        {
            const int count = processor->getNumPrograms();
            if (settings.program >= count)
                return juce::Result::fail ("no program " + juce::String (settings.program) + ": the instrument has programs 0 to "
                                           + juce::String (count - 1));

            processor->setCurrentProgram (settings.program);
            soundDescription = "program " + juce::String (settings.program) + " \"" + processor->getProgramName (settings.program) + "\"";
        }

        return juce::Result::ok();
    }

    juce::Result OfflineRenderer::loadStateFile (const juce::File& file)
    {
        const auto path = file.getFullPathName();
        auto refused = [&path] (const juce::String& why)
        { return juce::Result::fail ("the plug-in refuses state file " + path + ": " + why); };

        if (file.isDirectory())
            return juce::Result::fail ("cannot read state file " + path + ": it is a folder");

        if (! file.existsAsFile())
            return juce::Result::fail ("cannot read state file " + path + ": no such file");

        // Never more than the plug-in would take: a larger file is refused unread.
        constexpr auto maxBytes = tavro::StateBlobValidator::maxBytes;
        const auto tooLarge = "larger than the " + juce::String ((juce::int64) maxBytes) + " bytes a state may have";

        // The size is tested before opening, so an oversized file is never read.
        if (file.getSize() > (juce::int64) maxBytes)
            return refused (juce::String (file.getSize()) + " bytes, " + tooLarge);

        juce::FileInputStream in (file);
        if (in.failedToOpen())
            return juce::Result::fail ("cannot read state file " + path + ": " + in.getStatus().getErrorMessage());

        // One byte over the bound tells a file that grew since its size was taken.
        juce::MemoryBlock data;
        in.readIntoMemoryBlock (data, (ssize_t) maxBytes + 1);

        // More than maxBytes read means the file grew after getSize; the extra byte from the read
        // above shows it.
        if (data.getSize() > maxBytes)
            return refused (tooLarge);

        if (data.isEmpty())
            return refused ("the file is empty");

        // The bytes are checked against the state format before the processor sees them.
        if (! tavro::StateBlobValidator::isWellFormed (data.getData(), data.getSize()))
            return refused ("not a well-formed saved state, or more in it than a state may hold");

        // The plug-in's own word: it raises the flag only for a state it loaded.
        processor->stateLoadedFlag.store (false);
        processor->setStateInformation (data.getData(), (int) data.getSize());

        // exchange also clears the flag, so it is false after this check whatever the outcome.
        if (! processor->stateLoadedFlag.exchange (false))
            return refused ("it did not load");

        soundDescription = "state file " + path + " (" + juce::String ((juce::int64) data.getSize()) + " bytes)";
        return juce::Result::ok();
    }

    juce::Result OfflineRenderer::render (RenderReport& report)
    {
        const auto& folder = settings.outputFolder;
        // createDirectory also succeeds for a folder that already exists; a plain file with that
        // name fails.
        if (folder.existsAsFile() || ! folder.createDirectory())
            return juce::Result::fail ("cannot create output folder " + folder.getFullPathName());

        const int numBuses = processor->getBusCount (false);
        std::vector<std::unique_ptr<BusWavWriter>> writers;

        for (int b = 0; b < numBuses; ++b)
        {
            // Bus 0 becomes main.wav and bus b > 0 becomes aux<b>.wav, for example aux1.wav.
            const auto name = b == 0 ? juce::String ("main.wav") : "aux" + juce::String (b) + ".wav";
            juce::String error;
            auto writer =
                BusWavWriter::create (folder.getChildFile (name), settings.sampleRate, processor->getChannelCountOfBus (false, b), error);

            // Every file is opened before any audio runs, so a failure here returns before the
            // processor is prepared.
            if (writer == nullptr)
                return juce::Result::fail (error);

            writers.push_back (std::move (writer));
        }

        const int blockSize = settings.blockSize;
        const auto totalSamples = samplesForBars (settings.bars, settings.bpm, settings.sampleRate);

        // The processor is switched to non-realtime and prepared with the render's rate and block
        // size before the play head is attached.
        processor->setNonRealtime (true);
        processor->setRateAndBufferSizeDetails (settings.sampleRate, blockSize);
        processor->prepareToPlay (settings.sampleRate, blockSize);
        processor->setPlayHead (&playHead);

        juce::AudioBuffer<float> buffer (processor->getTotalNumOutputChannels(), blockSize);
        juce::MidiBuffer midiBuffer;
        midiBuffer.ensureSize (4096);

        for (juce::int64 start = 0; start < totalSamples; start += blockSize)
        {
            // The last block may be short: 1000 samples in blocks of 256 end with a block of 232.
            const int numSamples = (int) juce::jmin ((juce::int64) blockSize, totalSamples - start);
            // With avoidReallocating set, a shorter block reuses the existing storage.
            buffer.setSize (buffer.getNumChannels(), numSamples, false, false, true);

            // The MIDI buffer holds only this block's events, at offsets from start.
            midiBuffer.clear();
            midi.fillBlock (midiBuffer, start, numSamples);
            processor->processBlock (buffer, midiBuffer);

            for (int b = 0; b < numBuses; ++b)
            {
                const auto bus = processor->getBusBuffer (buffer, false, b);
                if (! writers[(size_t) b]->write (bus.getArrayOfReadPointers(), numSamples))
                    return juce::Result::fail ("cannot write " + writers[(size_t) b]->getFile().getFullPathName());
            }

            // The play head advances only after every bus of the block has been written.
            playHead.advance (numSamples);
        }

        processor->setPlayHead (nullptr);
        processor->releaseResources();

        report = {};
        report.sound = soundDescription;
        report.bpm = settings.bpm;
        report.sampleRate = settings.sampleRate;
        report.blockSize = blockSize;
        report.bars = settings.bars;
        report.playing = settings.playing;
        report.numSamples = totalSamples;
        report.midiFile = settings.midiFile;
        report.numMidiEvents = midi.getNumEvents();
        report.numIgnoredNoteOns = midi.getNumIgnoredNoteOns();

        for (int b = 0; b < numBuses; ++b)
        {
            auto& writer = *writers[(size_t) b];
            // close finishes each WAV file before its file and meter go into the report.
            writer.close();
            report.outputs.push_back ({ processor->getBus (false, b)->getName(), writer.getFile(), writer.getNumChannels(),
                                        writer.getMeter().getPeak(), writer.getMeter().getRms() });
        }

        return juce::Result::ok();
    }
} // namespace tavro
