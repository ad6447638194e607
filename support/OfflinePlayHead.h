#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace tavro
{
/** A host transport for offline renders: fixed tempo, 4/4, and a position that advances
    with the rendered samples while it plays. Stopped, it stays where it is, as a host's
    transport does, so the sequencer neither moves nor fires. */
class OfflinePlayHead : public juce::AudioPlayHead
{
public:
    OfflinePlayHead (double bpm, double sampleRate, bool playing) noexcept;

    /** Moves the position on by one rendered block; does nothing while stopped. */
    void advance (int numSamples) noexcept;

    /** Position in samples since the start of the render. */
    juce::int64 getSamplePosition() const noexcept { return samplePosition; }

    /** Quarter notes at a sample position. Taken in one division from the exact sample
        count, so positions do not drift over long renders. */
    double ppqAt (juce::int64 sample) const noexcept;

    juce::Optional<PositionInfo> getPosition() const override;

private:
    double bpm;
    double sampleRate;
    bool playing;
    juce::int64 samplePosition = 0;
};
} // namespace tavro
