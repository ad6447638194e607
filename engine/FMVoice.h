#pragma once

#include "engine/DrumVoiceBase.h"
#include "engine/dsp/OpVoice.h"
#include "engine/ParameterSet.h"
#include "engine/dsp/VoiceEnvelope.h"

#include <atomic>

/** One drum lane's two-operator voice: frequency modulation (op2, fed back on itself,
    modulates op1) or the two operators mixed, with a pitch sweep from Start to End and
    exponential envelopes. Everything a hit needs is captured when it starts, so knob moves
    take effect at the next hit. */
class FMVoice : public DrumVoiceBase
{
public:
    void prepare (double sampleRate) override;
    void triggerVoice (std::shared_ptr<juce::RangedAudioParameter>* stepValues) override;
    void process() override;

    /** Starts the pending MIDI hit with the knob values, at the pitch its note-on left in
        `scheduledNoteFrequency`: a note-off later in the same block does not change it. */
    void triggerScheduledHit();

    float outL = 0.0f;
    float outR = 0.0f;

    /** Raw plain values of the lane's eleven "VOICE" parameters, ParameterSet order. */
    std::atomic<float>* paramValues[ParameterSet::numStepValues] {};

    bool idle = true;

    /** Sample index in the current block of a pending MIDI hit, -1 when none. */
    double scheduledTrigger = -1.0;

    OpVoice op1;
    OpVoice op2;

    VoiceEnvelope ampEnvelope;
    VoiceEnvelope modEnvelope;
    VoiceEnvelope pitchEnvelope;

    /** Settings of the current hit, ParameterSet order (frequencies in Hz, releases in s). */
    float perHitValues[ParameterSet::numStepValues] {};

    /** Frequency of the lane's held MIDI note in Hz, -1 when none. */
    double noteFrequency = -1.0;

    /** `noteFrequency` as the note-on that scheduled the pending MIDI hit left it. */
    double scheduledNoteFrequency = -1.0;

    double sampleRate = 44100.0;

private:
    void resetOperators() noexcept;
    void captureHitValues (std::shared_ptr<juce::RangedAudioParameter>* stepValues) noexcept;
    void startHit (std::shared_ptr<juce::RangedAudioParameter>* stepValues, double heldNoteFrequency) noexcept;
};
