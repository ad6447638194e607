// The audio callback: pattern switch, MIDI notes, the per-sample quarter-note timeline, the
// six step clocks and the mix into the main and aux buses. Nothing here allocates or locks,
// except the notifications of a pattern switch (at most once per block).

#include "engine/PluginProcessor.h"

#include <climits>

void VEXDrumAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;

    const float selected = patternValue->load();
    if (selected != (float) activePattern.load())
    {
        // A state load or save in progress keeps the old pattern playing for this block.
        std::unique_lock<std::recursive_mutex> guard (stateGuard, std::try_to_lock);
        if (guard.owns_lock())
            switchPattern ((int) selected);
    }

    const auto transport = tavro::TransportState::fromPlayHead (getPlayHead());

    bool anySolo = false;
    for (const auto& clock : trackManagers)
        anySolo = anySolo || clock.soloValue->load() != 0.0f;  // -0 counts as 0

    // The main bus must be stereo and present in the buffer (the Standalone wrapper hands
    // over 2 channels for all seven buses).
    const int numSamples = buffer.getNumSamples();
    const int mainChannels = juce::jmin (getChannelCountOfBus (false, 0), buffer.getNumChannels() - getChannelIndexInProcessBlockBuffer (false, 0, 0));

    if (mainChannels < 2 || preparedBlockSize <= 0)
    {
        buffer.clear();
        handleMidi (midi, 0, numSamples, numSamples);
        return;
    }

    // A block longer than announced takes its MIDI in parts of the announced length, each
    // as a block of its own; each part renders in pieces sized for the cache.
    const auto outputs = blockOutputs (buffer);
    const int pieceLength = pieceRenderer.capacity();

    for (int start = 0; start < numSamples; start += preparedBlockSize)
    {
        const int length = juce::jmin (preparedBlockSize, numSamples - start);
        handleMidi (midi, start, start + length, numSamples);

        for (int offset = 0; offset < length; offset += pieceLength)
        {
            const int count = juce::jmin (pieceLength, length - offset);
            fillTimeline (transport, start, offset, count);
            renderPiece (buffer, outputs, transport, start, offset, count, anySolo);
        }
    }

    for (int t = 0; t < numLanes; ++t)
        trackActiveStep[t].store (trackManagers[t].currentStep.load());
}

void VEXDrumAudioProcessor::switchPattern (int newPattern)
{
    const int old = activePattern.load();

    if (old >= 0)
    {
        storeLiveMasks (old);
        saveTrackMisc (old);
    }

    activatePattern (newPattern);
}

void VEXDrumAudioProcessor::handleMidi (const juce::MidiBuffer& midi, int pieceStart, int pieceEnd, int blockLength) noexcept
{
    // Events outside the block belong to its first or last piece.
    const int low = pieceStart == 0 ? INT_MIN : pieceStart;
    const int high = pieceEnd >= blockLength ? INT_MAX : pieceEnd;

    for (const auto event : midi)
        if (event.samplePosition >= low && event.samplePosition < high)
            handleNoteEvent (event.data, event.numBytes, event.samplePosition - pieceStart);
}

void VEXDrumAudioProcessor::handleNoteEvent (const juce::uint8* data, int numBytes, int sampleInPiece) noexcept
{
    // Read the raw bytes: building a juce::MidiMessage would allocate for long sysex.
    if (numBytes < 3)
        return;

    const int status = data[0] & 0xf0;
    const int channel = (data[0] & 0x0f) + 1;

    if ((status != 0x90 && status != 0x80) || channel > numLanes)
        return;

    auto& voice = voices[channel - 1];
    const int note = data[1] & 0x7f;
    const int velocity = data[2] & 0x7f;

    if (status == 0x90 && velocity > 0)
    {
        if (mtsClient == nullptr)
            voice.noteFrequency = tavro::MtsClient::equalTemperament (note);
        else if (! mtsClient->shouldFilterNote (note, channel - 1))
            voice.noteFrequency = mtsClient->noteToFrequency (note, channel - 1);

        // The hit keeps this note's pitch even when its note-off follows in the same block.
        voice.scheduledTrigger = sampleInPiece;
        voice.scheduledNoteFrequency = voice.noteFrequency;
    }
    else
    {
        voice.noteFrequency = -1.0;
    }
}

void VEXDrumAudioProcessor::fillTimeline (const tavro::TransportState& transport, int partStart, int offset, int numSamples) noexcept
{
    if (! transport.hasPosition)
        return;

    const double quartersPerSample = transport.bpm / 60.0 * timeline.samplePeriod;
    auto* ppq = timeline.ppqAtSample.data() + offset;
    const int pieceStart = partStart + offset;

    for (int i = 0; i < numSamples; ++i)
        ppq[i] = transport.ppqPosition + (double) (pieceStart + i) * quartersPerSample;
}

VEXDrumAudioProcessor::BlockOutputs VEXDrumAudioProcessor::blockOutputs (juce::AudioBuffer<float>& buffer) noexcept
{
    const int bufferChannels = buffer.getNumChannels();
    BlockOutputs outputs;

    auto take = [&] (int channel)
    {
        if (channel < 64)
            outputs.mixed |= uint64_t { 1 } << channel;

        return buffer.getWritePointer (channel);
    };

    // Aux bus b carries voice b - 1 on each of its channels that the buffer has.
    for (int b = 1; b <= numLanes && b < getBusCount (false); ++b)
    {
        const int first = getChannelIndexInProcessBlockBuffer (false, b, 0);
        const int count = juce::jmin (2, getChannelCountOfBus (false, b));

        for (int c = 0; c < count; ++c)
            if (first + c < bufferChannels)
                outputs.atStart.aux[b - 1][c] = take (first + c);
    }

    const int mainFirst = getChannelIndexInProcessBlockBuffer (false, 0, 0);
    outputs.atStart.mainLeft = take (mainFirst);
    outputs.atStart.mainRight = take (mainFirst + 1);
    return outputs;
}

void VEXDrumAudioProcessor::renderPiece (juce::AudioBuffer<float>& buffer, const BlockOutputs& outputs, const tavro::TransportState& transport,
                                         int partStart, int offset, int numSamples, bool anySolo) noexcept
{
    const int pieceStart = partStart + offset;

    // The channels the mix leaves are silent. Cleared piece by piece, while the piece is in
    // the cache: clearing the whole block first would take every channel through it twice.
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        if (c >= 64 || ((outputs.mixed >> c) & 1) == 0)
            juce::FloatVectorOperations::clear (buffer.getWritePointer (c, pieceStart), numSamples);

    pieceRenderer.render (voices, trackManagers, transport, offset, numSamples, anySolo, outputs.atStart.advancedBy (pieceStart));
}
