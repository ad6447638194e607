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

    buffer.clear();

    // The main bus must be stereo and present in the buffer (the Standalone wrapper hands
    // over 2 channels for all seven buses).
    const int numSamples = buffer.getNumSamples();
    const int mainChannels = juce::jmin (getChannelCountOfBus (false, 0), buffer.getNumChannels() - getChannelIndexInProcessBlockBuffer (false, 0, 0));

    if (mainChannels < 2 || preparedBlockSize <= 0)
    {
        handleMidi (midi, 0, numSamples, numSamples);
        return;
    }

    // A block longer than announced is rendered in pieces that fit the timeline.
    for (int start = 0; start < numSamples; start += preparedBlockSize)
    {
        const int length = juce::jmin (preparedBlockSize, numSamples - start);
        handleMidi (midi, start, start + length, numSamples);
        fillTimeline (transport, start, length);
        renderPiece (buffer, transport, start, length, anySolo);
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

void VEXDrumAudioProcessor::fillTimeline (const tavro::TransportState& transport, int pieceStart, int numSamples) noexcept
{
    if (! transport.hasPosition)
        return;

    const double quartersPerSample = transport.bpm / 60.0 * timeline.samplePeriod;
    auto* ppq = timeline.ppqAtSample.data();

    for (int i = 0; i < numSamples; ++i)
        ppq[i] = transport.ppqPosition + (double) (pieceStart + i) * quartersPerSample;
}

void VEXDrumAudioProcessor::renderPiece (juce::AudioBuffer<float>& buffer, const tavro::TransportState& transport,
                                         int pieceStart, int numSamples, bool anySolo) noexcept
{
    const int bufferChannels = buffer.getNumChannels();
    tavro::PieceRenderer::Outputs outputs;

    // Aux bus b carries voice b - 1 on each of its channels that the buffer has.
    for (int b = 1; b <= numLanes && b < getBusCount (false); ++b)
    {
        const int first = getChannelIndexInProcessBlockBuffer (false, b, 0);
        const int count = juce::jmin (2, getChannelCountOfBus (false, b));

        for (int c = 0; c < count; ++c)
            if (first + c < bufferChannels)
                outputs.aux[b - 1][c] = buffer.getWritePointer (first + c, pieceStart);
    }

    const int mainFirst = getChannelIndexInProcessBlockBuffer (false, 0, 0);
    outputs.mainLeft = buffer.getWritePointer (mainFirst, pieceStart);
    outputs.mainRight = buffer.getWritePointer (mainFirst + 1, pieceStart);

    pieceRenderer.render (voices, trackManagers, transport, numSamples, anySolo, outputs);
}
