// The engine against a plain per-sample reference of its arithmetic: step clocks, voices,
// operators, envelopes (a pow on every step, a division on every step) and the mix, run
// sample by sample across the lanes exactly as written out below. The processor's faster
// formulations (lane-by-lane rendering, cached curves, reciprocals and increments) must
// give the same bits on every channel, over long randomised runs with sequenced and MIDI
// hits, tempo, sample rate, block size, transport and knob changes.

#include "ProcessorTestSupport.h"
#include "SimdTestTargets.h"

#include "engine/FMVoice.h"
#include "engine/dsp/SimdTarget.h"
#include "engine/ParameterIds.h"
#include "engine/PatternStore.h"
#include "engine/TrackManager.h"
#include "engine/VoiceSettings.h"
#include "engine/dsp/Wavetable.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>

namespace
{
    //==============================================================================
    // The reference: one sample at a time, straight from the written arithmetic. It works on
    // the public fields of its own FMVoice objects; hits are started by FMVoice itself.

    float referenceEnvelopeTick (VoiceEnvelope& env)
    {
        // Advances one envelope by one sample and returns its level. Each call changes the state
        // that later calls see, so it must run exactly once per sample.
        switch (env.state)
        {
            // Attack rises as 1 - (2^(-5·phase) - 0.03). That is about 0.03 at phase 0 and 0.99875
            // at phase 1, reached over attack·sampleRate samples.
            case VoiceEnvelope::State::attack:
            {
                // A zero attack still runs the lines below. The phase becomes infinite, the value
                // 1 - (0 - 0.03) = 1.03 is returned once, and the phase resets to 0 for the decay.
                if (env.attack == 0.0f)
                    env.state = VoiceEnvelope::State::decay;

                // The increment is divided afresh on every sample, in double, after the float
                // product attack·sampleRate. The processor's cached reciprocals must round to the
                // same bits.
                env.phase += 1.0 / (double) (env.attack * env.sampleRate);
                const double value = 1.0 - (std::pow (2.0, -5.0 * env.phase) - 0.03);

                // The sample that carries the phase past 1 still returns its attack value; decay
                // begins at phase 0 on the next call.
                if (env.phase > 1.0)
                {
                    env.state = VoiceEnvelope::State::decay;
                    env.phase = 0.0;
                }

                return (float) value;
            }

            case VoiceEnvelope::State::decay:
            {
                // Decay lasts 2·sampleRate·release samples, falling from 0.96875 at phase 0 to
                // exactly 0 at phase 1.
                env.phase += 1.0 / (double) ((env.sampleRate + env.sampleRate) * env.release);

                // The sample that passes phase 1 returns a small negative value from the pow
                // below. Every later call returns 0 from the off state.
                if (env.phase > 1.0)
                    env.state = VoiceEnvelope::State::off;

                return (float) (std::pow (2.0, -5.0 * env.phase) - 0.03125);
            }

            case VoiceEnvelope::State::off:
            default:
                return 0.0f;
        }
    }

    // Turns a float phase into the 16-bit phase by keeping the low 16 bits of its integer part.
    // For example, 70000.7 becomes 70000 and then 4464.
    uint16_t referencePhase (float x)
    {
        // The float-to-int32 cast is defined only inside this open range, so values outside it are
        // reduced first.
        if (x > -2147483648.0f && x < 2147483648.0f)
            return (uint16_t) (int32_t) x;

        // fmod keeps the sign and the low bits. An infinity or NaN gives NaN here, which maps to
        // phase 0.
        const float reduced = std::fmod (x, 65536.0f);
        return std::isnan (reduced) ? uint16_t (0) : (uint16_t) (int32_t) reduced;
    }

    void referenceOperatorTick (OpVoice& op)
    {
        // The phase increment is in 16-bit units per sample and is recomputed on each call. For
        // example, 440 Hz at 48000 Hz gives about 600.7, and the truncation below drops its
        // fraction.
        const float increment = op.frequency * 65535.0f / (float) op.sampleRate;
        op.phase = referencePhase ((float) op.phase + increment);

        // The phase is doubled, multiplied by the ratio and wrapped to 16 bits.
        uint32_t index = (2u * op.phase * op.ratio) & 0xffffu;

        // An operator that modulates itself feeds back its previous output, scaled by the depth
        // times 2.
        if (op.modulator == &op)
        {
            index += (uint32_t) (int32_t) (float) ((double) (op.output * 32767.0f) * op.modDepth * 2.0);
        }
        else if (op.modulator != nullptr)
        {
            // Any other modulator is ticked first, inside this call, so its output is this
            // sample's. Its offset is scaled by 4.
            referenceOperatorTick (*op.modulator);
            index += (uint32_t) (int32_t) (float) ((double) (op.modulator->output * 32767.0f) * op.modDepth * 4.0);
        }

        // Modulation offsets can be negative or large. The cast through uint32 and this mask wrap
        // them back into the table's range.
        index &= 0xffffu;

        const int16_t* table = Wavetable::rows[op.wave];
        // The top ten bits pick a table entry and the low six bits interpolate toward the next
        // one. position + 1 reaches 1024 when the index is 0xffff.
        const int position = (int) (index >> 6);
        const int fraction = (int) (index & 63u);
        const int s0 = table[position];
        const int s1 = table[position + 1];
        const int delta = fraction * (s1 - s0);
        // Division that rounds toward minus infinity: delta = -1 gives -1, where plain integer
        // division would give 0.
        const int floored = delta >= 0 ? delta / 64 : -((-delta + 63) / 64);

        // The interpolated value lies between two 16-bit entries, so dividing by 32768 keeps the
        // output in [-1, 1).
        op.output = (float) (s0 + floored) / 32768.0f;
    }

    // Renders one voice sample into outL and outR and updates idle. The clock calls it only while
    // the voice is not idle.
    void referenceVoiceProcess (FMVoice& v)
    {
        const float start = v.perHitValues[ParameterSet::frequencyStart];
        const float end = v.perHitValues[ParameterSet::frequencyEnd];

        float f = start;
        // The pitch envelope runs only when speed is not lost in 1 - speed. A zero speed holds the
        // start frequency and leaves that envelope untouched. Otherwise the frequency glides from
        // start at level 1 to end at level 0.
        if (1.0f - v.perHitValues[ParameterSet::speed] != 1.0f)
            f = (start - end) * referenceEnvelopeTick (v.pitchEnvelope) + end;

        v.op1.frequency = f;
        v.op2.frequency = f;

        float out = 0.0f;

        // Below algorithm 0.5, op1 carries the sound and the mod envelope sets its modulation
        // depth. That envelope ticks even after the amp envelope is off.
        if (v.perHitValues[ParameterSet::algorithm] < 0.5f)
        {
            v.op1.modDepth = referenceEnvelopeTick (v.modEnvelope);
            referenceOperatorTick (v.op1);

            // An amp envelope that is already off is not ticked, and the voice is marked idle.
            if (v.ampEnvelope.state == VoiceEnvelope::State::off)
            {
                out = 0.0f;
                v.idle = true;
            }
            else
            {
                const float a = referenceEnvelopeTick (v.ampEnvelope);
                out = v.op1.output * a;
                v.idle = a == 0.0f;
            }
        }
        else
        {
            // Otherwise both operators sound in parallel, op1 under the amp envelope and op2 under
            // the mod envelope. The voice goes idle only when both levels are exactly 0.
            referenceOperatorTick (v.op1);
            referenceOperatorTick (v.op2);
            const float a = referenceEnvelopeTick (v.ampEnvelope);
            const float m = referenceEnvelopeTick (v.modEnvelope);
            out = v.op1.output * a + v.op2.output * m;
            v.idle = a == 0.0f && m == 0.0f;
        }

        // Linear pan applied after the level·0.5 gain: pan 0 sends everything left, pan 1
        // everything right.
        const float s = v.perHitValues[ParameterSet::level] * 0.5f * out;
        const float pan = v.perHitValues[ParameterSet::pan];
        v.outL = s * (1.0f - pan);
        v.outR = s * pan;
    }

    /** The step clock's state; the parameter pointers are those of the processor's clock. */
    struct ReferenceClock
    {
        // Points at the processor's own track manager, so both engines read the same live mask,
        // speed, length, toggle and solo values.
        const TrackManager* live = nullptr;
        FMVoice* voice = nullptr;
        float gain = 1.0f;
        // Stays -1 until a step is seen. After each block it is compared with the processor's
        // value.
        int currentStep = -1;
        bool fired = false;
        // Seeded like the processor's generator, it must draw exactly as often, which is only on
        // steps whose mask bit is set.
        juce::Random skipRandom;

        void process (const tavro::TransportState& transport, const std::vector<double>& ppqAtSample, int i)
        {
            // Step lengths in quarter notes for speeds 1 to 10. Speed 1 is 2 beats and speed 7 is
            // a sixteenth of 0.25.
            static const float lengths[10] = { 4.0f / 2, 4.0f / 3, 4.0f / 4, 4.0f / 6, 4.0f / 8, 4.0f / 12, 4.0f / 16, 4.0f / 24, 4.0f / 32, 4.0f / 48 };

            auto* stepSlice = live->activeStepParams.load();
            auto* timeSlice = live->activeTimeParams.load();
            auto* skipSlice = live->activeSkipParams.load();

            // Without a play head nothing happens this sample: no scheduled hit, no step and no
            // render.
            if (! transport.hasPlayHead)
                return;

            // A MIDI hit scheduled at this sample starts here, even without a position or while
            // stopped.
            if (voice->scheduledTrigger == (double) i)
            {
                voice->triggerScheduledHit();
                voice->scheduledTrigger = -1.0;
            }

            // Without a usable position (none, before 0, or too far out for a step) the
            // clock and the gain stand still, and the voice renders on.
            const double ppq = ppqAtSample[(size_t) i];
            // speedValue must hold 1 to 10 to index the table; randomiseTrack stores only those
            // values.
            const float stepLen = lengths[(int) live->speedValue->load() - 1];
            const double length = live->lengthValue->load();
            const double stepPosition = ppq / (double) stepLen;

            if (transport.hasPosition && ppq >= 0.0 && std::isfinite (stepPosition))
            {
                // This is the step within the track length. For example, ppq 5.3 at stepLen 0.25
                // and length 16 gives position 21.2 and step 5.
                const int step = (int) std::fmod (stepPosition, length);

                // While stopped, the step follows the position but nothing fires, and fired keeps
                // its value.
                if (! transport.isRunning)
                {
                    currentStep = step;
                }
                else
                {
                    const float timeFrac = timeSlice[step]->getValue();
                    // A hit fires in a window 0.001 ppq wide, starting at 99% of the step's time
                    // offset. At 120 bpm and 48000 Hz that window is about 24 samples, and fired
                    // limits it to one hit.
                    const float threshold = (float) ((double) (stepLen * timeFrac) * 0.99);
                    const double phase = std::fmod (ppq, (double) stepLen);

                    if (threshold <= phase && phase <= (double) threshold + 0.001)
                    {
                        if (! fired)
                        {
                            currentStep = step;
                            fired = true;

                            const int mask = (int) live->maskValue->load() & 0xffff;
                            // The mask is read as 16 bits, one per step. The skip generator draws
                            // only when the bit is set, and a skip value of 0 never skips because
                            // nextFloat is never below 0.
                            if (((mask >> step) & 1) != 0 && skipRandom.nextFloat() >= skipSlice[step]->getValue())
                                voice->triggerVoice (stepSlice + tavro::PatternStore::stepValueInTrack (step, 0));
                        }
                    }
                    else
                    {
                        fired = false;
                    }
                }

                // The mute gain eases toward 1 or 0 by 2.6% of the gap per sample, and only while
                // a usable position is given.
                const float target = live->toggleValue->load() != 0.0f ? 1.0f : 0.0f;
                if (gain != target)
                    gain = gain * 0.974f + target * 0.026f;
            }

            // The voice renders after its clock, within the same sample.
            if (! voice->idle)
                referenceVoiceProcess (*voice);
        }
    };

    /** The audio callback for one block, without pattern switches, on the main bus and the
        six aux buses of a fourteen-channel buffer. */
    struct ReferenceEngine
    {
        // One voice and one clock per lane, separate from the processor's, so only the arithmetic
        // is shared.
        FMVoice voices[VEXDrumAudioProcessor::numLanes];
        ReferenceClock clocks[VEXDrumAudioProcessor::numLanes];
        std::vector<double> ppqAtSample;
        double samplePeriod = 0.0;

        ReferenceEngine (const VEXDrumAudioProcessor& processor, double sampleRate, int blockSize)
            : ppqAtSample ((size_t) blockSize, 0.0)
        {
            for (int t = 0; t < VEXDrumAudioProcessor::numLanes; ++t)
            {
                std::copy (std::begin (processor.voices[t].paramValues), std::end (processor.voices[t].paramValues), voices[t].paramValues);
                clocks[t].live = &processor.trackManagers[t];
                clocks[t].voice = &voices[t];
            }

            prepare (sampleRate);
        }

        /** As prepareToPlay: voices prepared (also while they sound), steps forgotten. */
        void prepare (double sampleRate)
        {
            // Kept for the per-sample ppq step in render.
            samplePeriod = 1.0 / sampleRate;

            for (int t = 0; t < VEXDrumAudioProcessor::numLanes; ++t)
            {
                // Voices are prepared even while sounding. fired, gain and the skip generators are
                // not reset.
                voices[t].prepare (sampleRate);
                clocks[t].currentStep = -1;
            }
        }

        void render (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi, juce::AudioPlayHead* playHead)
        {
            // Denormals are flushed as in the audio callback, so tiny envelope tails round alike
            // in both engines.
            juce::ScopedNoDenormals noDenormals;  // as the audio callback runs
            const auto transport = tavro::TransportState::fromPlayHead (playHead);

            // Solo is read once per block. With any solo, a lane's solo value replaces its gain as
            // its main-mix weight.
            bool anySolo = false;
            for (const auto& clock : clocks)
                anySolo = anySolo || clock.live->soloValue->load() != 0.0f;

            buffer.clear();
            const int numSamples = buffer.getNumSamples();

            for (const auto event : midi)
            {
                const auto* data = event.data;
                const int status = data[0] & 0xf0;
                const int channel = (data[0] & 0x0f) + 1;
                // Only three-byte note-ons and note-offs on channels 1 to numLanes reach a voice.
                // Other events, and higher channels, are dropped.
                if (event.numBytes < 3 || (status != 0x90 && status != 0x80) || channel > VEXDrumAudioProcessor::numLanes)
                    continue;

                auto& voice = voices[channel - 1];
                // A note-on with velocity 0 counts as a note-off. A later note-on in the same
                // block overwrites the schedule, so each voice gets at most one MIDI hit per
                // block.
                if (status == 0x90 && (data[2] & 0x7f) > 0)
                {
                    voice.noteFrequency = tavro::MtsClient::equalTemperament (data[1] & 0x7f);
                    voice.scheduledTrigger = event.samplePosition;
                    voice.scheduledNoteFrequency = voice.noteFrequency;
                }
                else
                {
                    // A note-off clears the note frequency but leaves any hit already scheduled in
                    // this block.
                    voice.noteFrequency = -1.0;
                }
            }

            // Positions are filled only when the transport gives one. Otherwise the clocks skip
            // the stale entries because hasPosition is false.
            if (transport.hasPosition)
                for (int i = 0; i < numSamples; ++i)
                    ppqAtSample[(size_t) i] = transport.ppqPosition + (double) i * (transport.bpm / 60.0 * samplePeriod);

            // The sample loop is outer and the lanes inner: every clock ticks for this sample
            // before the mix.
            for (int i = 0; i < numSamples; ++i)
            {
                for (auto& clock : clocks)
                    clock.process (transport, ppqAtSample, i);

                float left = 0.0f, right = 0.0f;

                for (int t = 0; t < VEXDrumAudioProcessor::numLanes; ++t)
                {
                    const auto& voice = voices[t];
                    // Each aux pair carries the lane's mono sum on both sides, taken before mute
                    // gain and solo.
                    buffer.setSample (2 + 2 * t, i, voice.outL + voice.outR);
                    buffer.setSample (3 + 2 * t, i, voice.outL + voice.outR);

                    // With any solo, each lane sounds at its solo value; otherwise at its smoothed
                    // mute gain.
                    const float weight = anySolo ? clocks[t].live->soloValue->load() : clocks[t].gain;
                    left += voice.outL * weight;
                    right += voice.outR * weight;
                }

                buffer.setSample (0, i, left);
                buffer.setSample (1, i, right);
            }
        }
    };

    //==============================================================================
    /** A transport that moves with the rendered samples while it plays, from any start. */
    class MovingPlayHead : public juce::AudioPlayHead
    {
    public:
        // While playing, the position moves by bpm / 60 / sampleRate quarter notes per sample.
        double bpm = 120.0, sampleRate = 48000.0, ppq = 0.0;
        bool playing = true;
        bool givesPosition = true;

        juce::Optional<PositionInfo> getPosition() const override
        {
            // Returns no position at all while givesPosition is false, though the play head itself
            // stays set.
            if (! givesPosition)
                return {};

            PositionInfo info;
            info.setBpm (bpm);
            info.setPpqPosition (ppq);
            info.setIsPlaying (playing);
            return info;
        }

        void advance (int numSamples)
        {
            // Called after both engines have rendered a block, so both see the same start position
            // for it.
            if (playing && givesPosition)
                ppq += (double) numSamples * bpm / 60.0 / sampleRate;
        }
    };

    void setNormalised (VEXDrumAudioProcessor& processor, const juce::String& id, float value)
    {
        // Sets a normalised 0..1 value through the host-notifying path.
        processor.apvts.getParameter (id)->setValueNotifyingHost (value);
    }

    /** Random voice knobs for one lane; now and then the extremes. */
    void randomiseVoice (VEXDrumAudioProcessor& processor, int lane, juce::Random& random)
    {
        // The lane is 1-based here. About one knob in eight is pushed to 0 or 1.
        for (int i = 0; i < ParameterSet::numStepValues; ++i)
        {
            float v = random.nextFloat();
            if (random.nextInt (8) == 0)
                v = random.nextBool() ? 0.0f : 1.0f;
            setNormalised (processor, tavro::ParameterIds::voice (lane, tavro::voiceSettingAt (i).parameter.idSuffix), v);
        }

        // Short releases as often as long ones, so voices go idle and restart.
        setNormalised (processor, tavro::ParameterIds::voice (lane, " RELEASE2"), random.nextFloat() * random.nextFloat());
    }

    void randomiseTrack (VEXDrumAudioProcessor& processor, int t, juce::Random& random)
    {
        // Step, time and skip values go into the store of the playing pattern, while mask, length
        // and speed go straight into the live values.
        const int pattern = processor.activePattern.load();
        auto& store = processor.patternStore;

        // Now and then a lane that never fires, beside lanes that do.
        processor.trackManagers[t].maskValue->store (random.nextInt (5) == 0 ? 0.0f : (float) random.nextInt (65536));
        // Lengths run from 1 to 16 steps and speeds from 1 to 10, the range the clock's table
        // covers.
        processor.trackManagers[t].lengthValue->store ((float) (1 + random.nextInt (16)));
        processor.trackManagers[t].speedValue->store ((float) (1 + random.nextInt (10)));

        for (int s = 0; s < VEXDrumAudioProcessor::numSteps; ++s)
        {
            // Half the steps sit at time offset 0, and three in four get skip 0 and so never skip.
            store.time (pattern, t, s).setValue (random.nextBool() ? 0.0f : random.nextFloat());
            store.skip (pattern, t, s).setValue (random.nextInt (4) == 0 ? random.nextFloat() : 0.0f);

            for (int k = 0; k < ParameterSet::numStepValues; ++k)
                store.stepValue (pattern, t, s, k).setValue (random.nextFloat());
        }
    }

    // Compares bit patterns, so +0 against -0 or differing NaNs fail. On failure, channel and
    // sample name the first mismatch.
    bool sameBits (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int& channel, int& sample)
    {
        for (channel = 0; channel < a.getNumChannels(); ++channel)
            for (sample = 0; sample < a.getNumSamples(); ++sample)
                if (std::memcmp (a.getReadPointer (channel, sample), b.getReadPointer (channel, sample), sizeof (float)) != 0)
                    return false;
        return true;
    }

    // The start picks one of the first three rates; 22050 Hz appears only through a rate change
    // during the run.
    const double rates[] = { 44100.0, 48000.0, 96000.0, 22050.0 };

    void runScenario (int seed)
    {
        juce::Random random (seed);
        double sampleRate = rates[random.nextInt (3)];
        // The prepared block size is 64 to 1023 samples; each rendered block is 1 to this many
        // samples.
        const int blockSize = 64 + random.nextInt (960);

        VEXDrumAudioProcessor processor (tavro::EngineTest::noTuning());
        MovingPlayHead playHead;
        playHead.sampleRate = sampleRate;
        playHead.bpm = 60.0 + random.nextInt (200);
        // A negative start keeps every clock still until the position reaches 0.
        playHead.ppq = random.nextBool() ? -random.nextDouble() : random.nextDouble() * 100.0;

        processor.setPlayHead (&playHead);
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);

        // The first block switches to the selected pattern; without a play head it renders
        // nothing, so both engines start from the same silent voices.
        processor.setPlayHead (nullptr);
        tavro::EngineTest::renderBlock (processor, blockSize);
        processor.setPlayHead (&playHead);

        // Built after that first block, from the processor's state as it then stands.
        ReferenceEngine reference (processor, sampleRate, blockSize);

        for (int t = 0; t < VEXDrumAudioProcessor::numLanes; ++t)
        {
            randomiseVoice (processor, t + 1, random);
            randomiseTrack (processor, t, random);
            // One seed per lane goes into both skip generators, so their draws match as long as
            // both draw on the same steps.
            const auto skipSeed = random.nextInt64();
            processor.trackManagers[t].skipRandom.setSeed (skipSeed);
            reference.clocks[t].skipRandom.setSeed (skipSeed);
        }

        // Four seconds at the starting rate; a later rate change does not alter this count.
        const int totalSamples = (int) (sampleRate * 4.0);
        int blockIndex = 0;

        for (int done = 0; done < totalSamples; ++blockIndex)
        {
            const int numSamples = 1 + random.nextInt (blockSize);

            // Between blocks, now and then: another knob, track, mute, solo, transport state or
            // sample rate (voices re-prepared while they sound).
            if (random.nextInt (6) == 0)
            {
                const int t = random.nextInt (VEXDrumAudioProcessor::numLanes);
                switch (random.nextInt (8))
                {
                    // Both engines are re-prepared together between blocks, while voices may still
                    // be sounding.
                    case 7:
                        sampleRate = rates[random.nextInt (4)];
                        playHead.sampleRate = sampleRate;
                        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
                        processor.prepareToPlay (sampleRate, blockSize);
                        reference.prepare (sampleRate);
                        break;
                    case 0: randomiseVoice (processor, t + 1, random); break;
                    case 1: randomiseTrack (processor, t, random); break;
                    case 2: processor.trackManagers[t].toggleValue->store (random.nextBool() ? 1.0f : 0.0f); break;
                    case 3: processor.trackManagers[t].soloValue->store (random.nextInt (3) == 0 ? 1.0f : 0.0f); break;
                    // One such change in four stops the transport.
                    case 4: playHead.playing = random.nextInt (4) != 0; break;
                    // One such change in three drops the position while keeping the play head.
                    case 5: playHead.givesPosition = random.nextInt (3) != 0; break;
                    default: playHead.bpm = 60.0 + random.nextInt (200); break;
                }
            }

            juce::MidiBuffer midi;
            // One block in three gets nextInt (4) events, so zero to three.
            for (int n = random.nextInt (3) == 0 ? random.nextInt (4) : 0; n > 0; --n)
            {
                // Channels 1 to 7 are used; both engines must drop any channel above numLanes.
                const int channel = 1 + random.nextInt (7);
                const int note = 30 + random.nextInt (60);
                const int position = random.nextInt (numSamples);
                midi.addEvent (random.nextInt (4) == 0 ? juce::MidiMessage::noteOff (channel, note) : juce::MidiMessage::noteOn (channel, note, (juce::uint8) 100), position);
            }

            juce::AudioBuffer<float> expected (processor.getTotalNumOutputChannels(), numSamples);
            // The reference renders first. It only reads the shared live values, so the processor
            // then renders from the same state.
            reference.render (expected, midi, &playHead);
            const auto actual = tavro::EngineTest::renderBlock (processor, numSamples, midi);

            int channel = 0, sample = 0;
            ASSERT_TRUE (sameBits (expected, actual, channel, sample))
                << "seed " << seed << ", block " << blockIndex << ", channel " << channel << ", sample " << sample
                << ": expected " << expected.getSample (channel, sample) << ", got " << actual.getSample (channel, sample);

            // The clocks' step and fired state must match too, not only the sound.
            for (int t = 0; t < VEXDrumAudioProcessor::numLanes; ++t)
            {
                ASSERT_EQ (reference.clocks[t].currentStep, processor.trackManagers[t].currentStep.load()) << "seed " << seed << ", lane " << t;
                ASSERT_EQ (reference.clocks[t].fired, processor.trackManagers[t].fired) << "seed " << seed << ", lane " << t;
            }

            playHead.advance (numSamples);
            done += numSamples;
        }
    }
}

/** The whole run once per instruction set this machine offers the voice kernel. */
class EngineReference : public ::testing::TestWithParam<int64_t>
{
protected:
    // Restricts the voice kernel to this run's instruction set.
    void SetUp() override { tavro::SimdTarget::restrictTo (GetParam()); }
    // Passes 0 after each run so this run's restriction does not carry into later tests.
    void TearDown() override { tavro::SimdTarget::restrictTo (0); }
};

TEST_P (EngineReference, RandomisedRendersMatchThePlainPerSampleArithmeticBitForBit)
{
    // Fails if the restriction did not take, so a passing run has really used that target.
    ASSERT_EQ (tavro::SimdTarget::chosen(), GetParam());

    // Each seed picks a sample rate, block size, tempo and start, and four seconds of
    // randomised lanes; about 0.1 s of CPU each.
    for (int seed = 1; seed <= 12; ++seed)
    {
        SCOPED_TRACE (seed);
        runScenario (seed);
        // An ASSERT inside runScenario only returns from runScenario, so this check stops the
        // remaining seeds after the first fatal failure.
        if (HasFatalFailure())
            return;
    }
}

// One instance per target listed by simdTargets, each named by its target's name.
INSTANTIATE_TEST_SUITE_P (Targets, EngineReference, ::testing::ValuesIn (tavro::EngineTest::simdTargets()),
                          [] (const auto& target) { return std::string (tavro::SimdTarget::name (target.param)); });
