#pragma once

#include "engine/dsp/BlockTimeline.h"
#include "engine/dsp/StepWindowScan.h"
#include "engine/TransportState.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

class FMVoice;

/** The step clock of one track. There is no step counter: the step is derived every sample
    from the host's quarter-note position, so all tracks are anchored to position 0 and
    tracks of different lengths and speeds form polymeters that start together there. */
class TrackManager
{
public:
    using ParamSlot = std::shared_ptr<juce::RangedAudioParameter>;

    /** Steps per whole note for track speed 1 to 10 (index speed - 1). */
    static const int division[10];

    /** Labels of the ten track speeds, "/2" to "x12". */
    static const juce::StringArray divisionStr;

    /** A hit the clock starts: the step's eleven step-modulation objects, or null for the
        pending MIDI hit (FMVoice::triggerScheduledHit). */
    struct Hit
    {
        int sample;
        ParamSlot* stepValues;
    };

    /** The clock's part of samples firstSample to firstSample + numSamples - 1 of the block,
        worked out at once: steps, fire windows, skip draws and the mute gain, exactly as a
        sample-by-sample walk would take them, without rendering the voice (the piece
        renderer renders the six voices together). Without a usable position the clock
        stands still while a sounding hit renders on. Writes the hits to
        start, in sample order (at most numSamples + 1, a MIDI hit before a sequenced one
        on the same sample), and the mute gain after each sample to gains. Returns the
        number of hits, or -1 when the clock does nothing (no play head, not wired): then
        the voice must not render either. Audio thread only. */
    int planPiece (const tavro::TransportState& transport, int firstSample, int numSamples, Hit* hits, float* gains) noexcept;

    /** Sets the three slice pointers to this track's part of one pattern. */
    void pointAt (ParamSlot* stepSlice, ParamSlot* timeSlice, ParamSlot* skipSlice) noexcept;

    std::atomic<float>* maskValue = nullptr;
    std::atomic<float>* lengthValue = nullptr;
    std::atomic<float>* speedValue = nullptr;
    std::atomic<float>* toggleValue = nullptr;
    std::atomic<float>* soloValue = nullptr;

    FMVoice* voice = nullptr;
    const BlockTimeline* timeline = nullptr;

    /** Smoothed mute gain applied by the main mix. */
    float gain = 1.0f;

    std::atomic<ParamSlot*> activeStepParams { nullptr };
    std::atomic<ParamSlot*> activeTimeParams { nullptr };
    std::atomic<ParamSlot*> activeSkipParams { nullptr };

    std::atomic<int> currentStep { -1 };

    /** The current step window has already fired. */
    bool fired = false;

    juce::Random skipRandom;

private:
    /** The steps as this piece reads them: speed, length and every step's Time. */
    tavro::StepGrid readGrid (ParamSlot* timeSlice) const noexcept;
};
