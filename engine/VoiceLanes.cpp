/*
 * Runs up to maxLanes FM voices side by side in one SIMD lane bank. Each lane is filled by load,
 * the block is rendered, and store copies the lane state back into its voice. A voice the vector
 * kernel cannot express, or any voice when no vector target is chosen, is marked alone and
 * rendered by its own process() instead. Envelopes sit in the bank envelope-major, at slot e *
 * LaneBank::voices + lane.
 */
#include "engine/VoiceLanes.h"

#include "engine/FMVoice.h"
#include "engine/dsp/SimdTarget.h"
#include "engine/dsp/Wavetable.h"

#include <algorithm>
#include <cmath>

namespace tavro
{
    namespace
    {
        using State = VoiceEnvelope::State;

        double stateNumber (State state) noexcept { return state == State::attack ? 1.0 : state == State::decay ? 2.0 : 0.0; }
        // Any number other than 1 or 2 reads as off.
        State stateFrom (double number) noexcept { return number == 1.0 ? State::attack : number == 2.0 ? State::decay : State::off; }

        // NaN counts as a float even though it never equals itself, so a NaN depth still passes
        // this test.
        bool isFloat (double x) noexcept { return (double) (float) x == x || std::isnan (x); }

        /** A segment's step and its curve ratio 2^(-5 step), worked out again only when the
            step changes (a new release or rate), not at every run. */
        void setStep (double& step, double& factor, double newStep) noexcept
        {
            // A zero factor is taken as not yet worked out and is computed again.
            if (newStep == step && factor != 0.0)
                return;

            step = newStep;
            factor = std::exp2 (-5.0 * newStep);
        }
    }

    VoiceLanes::VoiceLanes() noexcept
    {
        bank.table = &Wavetable::rows[0][0];

        // Lanes without a voice stay silent; their fields only need to be harmless.
        for (int lane = 0; lane < LaneBank::lanes; ++lane)
        {
            bank.sampleRate[lane] = 44100.0f;
            bank.ratio1[lane] = bank.ratio2[lane] = 1;
        }
    }

    bool VoiceLanes::fitsKernel (const FMVoice& voice) noexcept
    {
        // Below 0.5 op2 modulates op1; otherwise op1 has no modulator. In both cases op2 feeds
        // back on itself, the only shape the kernel renders.
        const bool modulated = voice.perHitValues[ParameterSet::algorithm] < 0.5f;

        return voice.op1.modulator == (modulated ? &voice.op2 : nullptr)
               && voice.op2.modulator == &voice.op2
               && voice.op1.sampleRate == voice.op2.sampleRate
               && voice.op1.wave < Wavetable::numWaves && voice.op2.wave < Wavetable::numWaves
               && voice.op1.ratio <= 32767 && voice.op2.ratio <= 32767
               && isFloat (voice.op2.modDepth) && std::abs (voice.op2.modDepth) <= 1000.0;
    }

    void VoiceLanes::load (int lane, const FMVoice& voice, bool rendersNow) noexcept
    {
        renders[lane] = rendersNow;
        alone[lane] = ! fitsKernel (voice) || ! SimdTarget::hasVectors (SimdTarget::chosen());

        const float* hit = voice.perHitValues;
        const float start = hit[ParameterSet::frequencyStart];
        const float end = hit[ParameterSet::frequencyEnd];

        bank.start[lane] = start;
        bank.end[lane] = end;
        bank.sweep[lane] = start - end;
        // The lane sweeps only when 1 - speed differs from 1 in float. For example, a speed of
        // 1e-9 rounds away and leaves the sweep off. The masks are -1 for all bits set.
        bank.sweeps[lane] = 1.0f - hit[ParameterSet::speed] != 1.0f ? -1 : 0;
        bank.modulates[lane] = hit[ParameterSet::algorithm] < 0.5f ? -1 : 0;
        bank.halfLevel[lane] = hit[ParameterSet::level] * 0.5f;
        bank.pan[lane] = hit[ParameterSet::pan];
        bank.oneMinusPan[lane] = 1.0f - hit[ParameterSet::pan];
        bank.sampleRate[lane] = (float) voice.op1.sampleRate;
        bank.ratio1[lane] = voice.op1.ratio;
        bank.ratio2[lane] = voice.op2.ratio;
        bank.row1[lane] = voice.op1.wave * Wavetable::rowLength;
        bank.row2[lane] = voice.op2.wave * Wavetable::rowLength;
        bank.feedback[lane] = (float) voice.op2.modDepth;

        bank.phase1[lane] = voice.op1.phase;
        bank.phase2[lane] = voice.op2.phase;
        bank.output1[lane] = voice.op1.output;
        bank.output2[lane] = voice.op2.output;
        bank.frequency[lane] = voice.op1.frequency;
        bank.depth1[lane] = (float) voice.op1.modDepth;
        bank.outL[lane] = voice.outL;
        bank.outR[lane] = voice.outR;
        // Only lanes the kernel renders and whose voice is busy count as sounding.
        bank.sounding[lane] = rendersNow && ! alone[lane] && ! voice.idle ? -1 : 0;

        const VoiceEnvelope* envelopes[3] = { &voice.pitchEnvelope, &voice.modEnvelope, &voice.ampEnvelope };
        for (int e = 0; e < 3; ++e)
        {
            const auto& env = *envelopes[e];
            const int slot = e * LaneBank::voices + lane;
            bank.envelopePhase[slot] = env.phase;
            bank.envelopeState[slot] = stateNumber (env.state);
            bank.attackIsZero[slot] = env.attack == 0.0f ? 1.0 : 0.0;
            // These match VoiceEnvelope::tick. A zero attack gives an infinite step, just as tick
            // gets an infinite phase.
            setStep (bank.attackStep[slot], bank.attackFactor[slot], 1.0 / (double) (env.attack * env.sampleRate));
            setStep (bank.decayStep[slot], bank.decayFactor[slot], 1.0 / (double) ((env.sampleRate + env.sampleRate) * env.release));
        }
    }

    void VoiceLanes::store (int lane, FMVoice& voice) const noexcept
    {
        // A voice rendered alone, or not at all, already holds its state.
        if (alone[lane] || ! renders[lane])
            return;

        // The phase is cut to 16 bits, and both operators take the lane's single frequency.
        voice.op1.phase = (uint16_t) bank.phase1[lane];
        voice.op2.phase = (uint16_t) bank.phase2[lane];
        voice.op1.output = bank.output1[lane];
        voice.op2.output = bank.output2[lane];
        voice.op1.frequency = voice.op2.frequency = bank.frequency[lane];
        voice.op1.modDepth = bank.depth1[lane];
        voice.outL = bank.outL[lane];
        voice.outR = bank.outR[lane];
        // Idle is never cleared here; a lane the kernel left silent makes its voice idle.
        voice.idle = voice.idle || bank.sounding[lane] == 0;

        VoiceEnvelope* envelopes[3] = { &voice.pitchEnvelope, &voice.modEnvelope, &voice.ampEnvelope };
        for (int e = 0; e < 3; ++e)
        {
            const int slot = e * LaneBank::voices + lane;
            envelopes[e]->phase = bank.envelopePhase[slot];
            envelopes[e]->state = stateFrom (bank.envelopeState[slot]);
        }
    }

    void VoiceLanes::render (FMVoice* const* voices, int numSamples, const LaneOutputs& out) noexcept
    {
        // The kernel runs only when some lane sounds; otherwise each lane just repeats its held
        // output.
        if (std::any_of (bank.sounding, bank.sounding + maxLanes, [] (int32_t s) { return s != 0; }))
            renderLanes (bank, numSamples, out);
        else
            holdOutputs (numSamples, out);

        for (int lane = 0; lane < maxLanes; ++lane)
        {
            if (! alone[lane] || ! renders[lane])
                continue;

            // voices must hold a valid pointer for each lane that renders alone. An idle voice
            // keeps writing its last outputs.
            auto& voice = *voices[lane];
            for (int i = 0; i < numSamples; ++i)
            {
                if (! voice.idle)
                    voice.process();

                out.left[lane * out.stride + i] = voice.outL;
                out.right[lane * out.stride + i] = voice.outR;
            }
        }
    }

    void VoiceLanes::holdOutputs (int numSamples, const LaneOutputs& out) const noexcept
    {
        for (int lane = 0; lane < maxLanes; ++lane)
        {
            // Lanes rendered alone are written by render; this fills every other lane with the
            // output loaded into the bank.
            if (alone[lane] && renders[lane])
                continue;

            std::fill (out.left + lane * out.stride, out.left + lane * out.stride + numSamples, bank.outL[lane]);
            std::fill (out.right + lane * out.stride, out.right + lane * out.stride + numSamples, bank.outR[lane]);
        }
    }
}
