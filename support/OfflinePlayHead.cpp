/*
 * Reports a fixed-tempo 4/4 transport derived entirely from a running sample count, which advance
 * moves on only while playing.
 */
#include "support/OfflinePlayHead.h"

#include <cmath>

namespace tavro
{

OfflinePlayHead::OfflinePlayHead (double bpmToUse, double sampleRateToUse, bool isPlaying) noexcept
    : bpm (bpmToUse), sampleRate (sampleRateToUse), playing (isPlaying)
{
}

void OfflinePlayHead::advance (int numSamples) noexcept
{
    if (playing)
        samplePosition += numSamples;
}

double OfflinePlayHead::ppqAt (juce::int64 sample) const noexcept
{
    // For example, 48000 samples at 120 bpm and 48 kHz give 48000 * 120 / (60 * 48000) = 2 quarter
    // notes.
    return (double) sample * bpm / (60.0 * sampleRate);
}

juce::Optional<juce::AudioPlayHead::PositionInfo> OfflinePlayHead::getPosition() const
{
    const double ppq = ppqAt (samplePosition);
    // Bars are four quarter notes long: ppq 9.5 gives a bar start of 8 and a bar count of 2.
    const double barStart = std::floor (ppq / 4.0) * 4.0;

    PositionInfo info;
    info.setBpm (bpm);
    info.setTimeSignature (TimeSignature { 4, 4 });
    info.setTimeInSamples (samplePosition);
    info.setTimeInSeconds ((double) samplePosition / sampleRate);
    info.setPpqPosition (ppq);
    info.setPpqPositionOfLastBarStart (barStart);
    info.setBarCount ((juce::int64) (barStart / 4.0));
    info.setIsPlaying (playing);
    return info;
}
} // namespace tavro
