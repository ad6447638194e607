#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** A host transport that is stopped at a fixed musical position. The step clocks need a tempo
    and a quarter-note position to run at all; with the transport stopped no sequenced step
    fires, so whatever sounds was triggered by MIDI. */
class StoppedPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (120.0);
        info.setTimeSignature (TimeSignature { 4, 4 });
        info.setPpqPosition (0.0);
        info.setPpqPositionOfLastBarStart (0.0);
        info.setBarCount (0);
        info.setTimeInSamples (0);
        info.setTimeInSeconds (0.0);
        info.setIsPlaying (false);
        info.setIsRecording (false);
        return info;
    }
};
