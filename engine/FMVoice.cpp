/*
 * Renders one lane's two-operator drum hit. startHit takes the hit's settings once, from the knobs
 * for a MIDI hit or from the knobs moved by the firing step's values. It then restarts the three
 * envelopes and the operators and applies a held note's pitch, the wave, the ratios and the
 * feedback. process renders one sample per call from those captured values and writes outL, outR
 * and idle. prepare must run first so the envelopes and operators have the sample rate.
 */
#include "engine/FMVoice.h"

#include "engine/dsp/ExpRange.h"

#include <algorithm>
#include <limits>

namespace
{
    constexpr float stepFrequencyTop = 3000.0f;
}

void FMVoice::resetOperators() noexcept
{
    const auto rate = (uint32_t) sampleRate;
    op1.reset (rate);
    op2.reset (rate);
    op1.modulator = &op2;
    // op2 modulates itself as its feedback; op1's modulator is chosen again by the algorithm at
    // each hit.
    op2.modulator = &op2;
}

void FMVoice::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    // The new sampleRate must already be stored here, because the operators are reset with it.
    resetOperators();

    for (auto* env : { &ampEnvelope, &modEnvelope, &pitchEnvelope })
    {
        env->sampleRate = (float) newSampleRate;
        env->phase = 0.0;
        env->state = VoiceEnvelope::State::attack;
        env->release = 0.5f;
        env->attack = 0.0f;
    }

    ampEnvelope.attack = 0.005f;
}

void FMVoice::captureHitValues (std::shared_ptr<juce::RangedAudioParameter>* stepValues) noexcept
{
    for (int i = 0; i < ParameterSet::numStepValues; ++i)
    {
        const float knob = paramValues[i]->load (std::memory_order_relaxed);

        if (stepValues == nullptr)
        {
            perHitValues[i] = knob;
            continue;
        }

        const float v = stepValues[i]->getValue();

        if (i == ParameterSet::frequencyStart || i == ParameterSet::frequencyEnd)
        {
            // Exponentially from the knob towards 3000 Hz, then halved: sequenced hits sound
            // an octave below MIDI hits with the same settings.
            const tavro::ExpMapping towardsTop (knob, stepFrequencyTop, juce::MathConstants<float>::euler);
            perHitValues[i] = 0.5f * towardsTop.fromNormalised (knob, stepFrequencyTop, v);
        }
        else
        {
            // Step values lift the knob linearly towards 1: knob 0.2 and step 0.5 give 0.2 + 0.5 ×
            // 0.8 = 0.6.
            perHitValues[i] = (float) ((double) knob + (double) v * (1.0 - (double) knob));
        }
    }
}

void FMVoice::triggerVoice (std::shared_ptr<juce::RangedAudioParameter>* stepValues)
{
    startHit (stepValues, noteFrequency);
}

void FMVoice::triggerScheduledHit()
{
    startHit (nullptr, scheduledNoteFrequency);
}

void FMVoice::startHit (std::shared_ptr<juce::RangedAudioParameter>* stepValues, double heldNoteFrequency) noexcept
{
    idle = false;
    captureHitValues (stepValues);

    for (auto* env : { &ampEnvelope, &modEnvelope, &pitchEnvelope })
    {
        env->state = VoiceEnvelope::State::attack;
        env->phase = 0.0;
    }

    ampEnvelope.release = perHitValues[ParameterSet::release2];
    modEnvelope.release = perHitValues[ParameterSet::release1];
    pitchEnvelope.release = 1.0f - perHitValues[ParameterSet::speed];

    resetOperators();
    // This comes after resetOperators, which puts op2 back as op1's modulator. Below 0.5, op2
    // modulates op1; otherwise op1 runs unmodulated and the two are mixed.
    op1.modulator = perHitValues[ParameterSet::algorithm] < 0.5f ? &op2 : nullptr;

    if (heldNoteFrequency != -1.0)
    {
        // A held note keeps the sweep's ratio and starts it at the note's frequency.
        float& start = perHitValues[ParameterSet::frequencyStart];
        float& end = perHitValues[ParameterSet::frequencyEnd];
        // For example, a 200 to 100 Hz sweep with a held 440 Hz note becomes a 440 to 220 Hz
        // sweep.
        const float sweepRatio = end / start;
        end = (float) std::clamp ((double) sweepRatio * heldNoteFrequency, 20.0, 3000.0);
        // A huge but finite tuning answer stays a float: converting it unclamped is undefined.
        start = (float) std::min (heldNoteFrequency, (double) std::numeric_limits<float>::max());
    }

    // Truncation maps the wave value to a whole number, so 0.5 gives 3.
    const auto wave = (uint16_t) (int) (perHitValues[ParameterSet::wave] * 7.0f);
    op1.wave = wave;
    op2.wave = wave;

    const float ratio = perHitValues[ParameterSet::ratio];
    // A ratio of 0.25 gives op1 (22 % 9) + 1 = 5 and op2 2 + 1 = 3.
    op1.ratio = (uint16_t) (((int) (90.0f * ratio) % 9) + 1);
    op2.ratio = (uint16_t) ((int) (9.0f * ratio) + 1);

    op2.modDepth = perHitValues[ParameterSet::feedback];
}

void FMVoice::process()
{
    const float start = perHitValues[ParameterSet::frequencyStart];
    const float end = perHitValues[ParameterSet::frequencyEnd];

    float f = start;
    // With speed 0 the pitch envelope is not ticked and the voice stays at the start frequency.
    // Otherwise an envelope value of 1 gives start and 0 gives end.
    if (1.0f - perHitValues[ParameterSet::speed] != 1.0f)
        f = (start - end) * pitchEnvelope.tick() + end;

    op1.frequency = f;
    op2.frequency = f;

    float out = 0.0f;

    if (perHitValues[ParameterSet::algorithm] < 0.5f)
    {
        op1.modDepth = modEnvelope.tick();
        op1.voiceTick();

        // In the FM mode, a finished amp envelope ends the hit without being ticked again.
        if (ampEnvelope.state == VoiceEnvelope::State::off)
        {
            out = 0.0f;
            idle = true;
        }
        else
        {
            const float a = ampEnvelope.tick();
            out = op1.output * a;
            idle = a == 0.0f;
        }
    }
    else
    {
        op1.voiceTick();
        op2.voiceTick();
        const float a = ampEnvelope.tick();
        const float m = modEnvelope.tick();
        out = op1.output * a + op2.output * m;
        idle = a == 0.0f && m == 0.0f;
    }

    const float s = perHitValues[ParameterSet::level] * 0.5f * out;
    const float pan = perHitValues[ParameterSet::pan];
    // Linear pan: pan 0.5 with level 1 and out 1 puts 0.25 on each side.
    outL = s * (1.0f - pan);
    outR = s * pan;
}
