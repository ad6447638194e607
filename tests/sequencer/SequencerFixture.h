#pragma once

// Shared pieces of the sequencer tests: a play head the test steers, a prepared processor
// with every value the tests rely on set explicitly (never the constructor's default
// program), a renderer that records what each sample was clocked at, onset detection and a
// plain reference of the step clock's arithmetic.

#include "tests/support/Onsets.h"
#include "tests/support/TestProcessor.h"

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace tavro::SequencerTesting
{
    using namespace tavro::TestSupport;

    constexpr int numLanes = VEXDrumAudioProcessor::numLanes;
    constexpr int numSteps = VEXDrumAudioProcessor::numSteps;

    //==============================================================================
    /** A host play head whose answers the test sets directly. */
    class TestPlayHead : public juce::AudioPlayHead
    {
    public:
        double bpm = 120.0;
        double ppq = 0.0;
        bool playing = true;
        bool recording = false;

        bool givesPosition = true;  // false: getPosition answers nothing at all
        bool givesTempo = true;
        bool givesPpq = true;

        /** Moves ppq on by each rendered block, as a running host does. */
        bool advance = true;

        juce::Optional<PositionInfo> getPosition() const override
        {
            if (! givesPosition)
                return {};

            PositionInfo info;
            if (givesTempo)
                info.setBpm (bpm);
            if (givesPpq)
                info.setPpqPosition (ppq);
            info.setIsPlaying (playing);
            info.setIsRecording (recording);
            return info;
        }

        /** Whether the engine can clock from this answer: tempo and position present and finite. */
        bool isUsable() const
        {
            return givesPosition && givesTempo && givesPpq && std::isfinite (bpm) && std::isfinite (ppq);
        }
    };

    inline double equalTempered (int note)
    {
        return 440.0 * std::pow (2.0, (note - 69) / 12.0);
    }

    //==============================================================================
    /** One track of one pattern: mask, speed, length and per-step Time and Skip (normalised). */
    struct LaneSettings
    {
        int speed = 7;
        int length = 16;
        int mask = 0;
        std::array<float, numSteps> time {};
        std::array<float, numSteps> skip {};
    };

    /** Writes a track into the pattern store (no notification, as the store's writers do). */
    inline void storeLane (VEXDrumAudioProcessor& p, int pattern, int track, const LaneSettings& lane)
    {
        auto& store = p.patternStore;
        store.mask (pattern, track).setValue ((float) lane.mask / 65535.0f);
        store.speed (pattern, track).setValue ((float) (lane.speed - 1) / 9.0f);
        store.length (pattern, track).setValue ((float) (lane.length - 1) / 15.0f);

        for (int step = 0; step < numSteps; ++step)
        {
            store.time (pattern, track, step).setValue (lane.time[(size_t) step]);
            store.skip (pattern, track, step).setValue (lane.skip[(size_t) step]);
        }
    }

    /** Sets a lane's live mask, speed and length as a host or the editor would. */
    inline void setLiveLane (VEXDrumAudioProcessor& p, int track, int mask, int speed, int length)
    {
        setPlain (p, ParameterIds::track (track + 1, " MASK"), (float) mask);
        setPlain (p, ParameterIds::track (track + 1, " SPEED"), (float) speed);
        setPlain (p, ParameterIds::track (track + 1, " LENGTH"), (float) length);
    }

    /** What the step clock of `track` plays now: the live mask, speed and length and the
        Time and Skip values of the pattern it points at. */
    inline LaneSettings playingLane (VEXDrumAudioProcessor& p, int track)
    {
        LaneSettings lane;
        lane.speed = (int) rawValue (p, ParameterIds::track (track + 1, " SPEED"));
        lane.length = (int) rawValue (p, ParameterIds::track (track + 1, " LENGTH"));
        lane.mask = (int) rawValue (p, ParameterIds::track (track + 1, " MASK")) & 0xffff;

        auto* time = p.trackManagers[track].activeTimeParams.load();
        auto* skip = p.trackManagers[track].activeSkipParams.load();

        for (size_t step = 0; step < (size_t) numSteps; ++step)
        {
            lane.time[step] = time[step]->getValue();
            lane.skip[step] = skip[step]->getValue();
        }

        return lane;
    }

    /** Every pattern empty: masks 0, speed 7, length 16, all per-step values 0. */
    inline void clearStore (VEXDrumAudioProcessor& p)
    {
        for (int pattern = 0; pattern < VEXDrumAudioProcessor::numPatterns; ++pattern)
            for (int track = 0; track < numLanes; ++track)
                storeLane (p, pattern, track, LaneSettings {});

        for (auto& value : p.patternStore.stepParams)
            value->setValue (0.0f);
    }

    /** Voices whose hits are short (about 27 ms), start at a non-zero sample and end in exact
        silence: mix mode, 150 Hz without sweep, shortest releases, centred. */
    inline void setPlainVoices (VEXDrumAudioProcessor& p)
    {
        for (int lane = 1; lane <= numLanes; ++lane)
        {
            setPlain (p, ParameterIds::voice (lane, " TOGGLE"), 1.0f);
            setPlain (p, ParameterIds::voice (lane, " SOLO"), 0.0f);
            setPlain (p, ParameterIds::voice (lane, " LEVEL"), 1.0f);
            setPlain (p, ParameterIds::voice (lane, " PAN"), 0.5f);
            setPlain (p, ParameterIds::voice (lane, " FREQUENCY START"), 150.0f);
            setPlain (p, ParameterIds::voice (lane, " FREQUENCY END"), 150.0f);
            setPlain (p, ParameterIds::voice (lane, " RATIO"), 0.0f);
            setPlain (p, ParameterIds::voice (lane, " WAVE"), 0.0f);
            setPlain (p, ParameterIds::voice (lane, " FEEDBACK"), 0.0f);
            hostParameter (p, ParameterIds::voice (lane, " RELEASE1")).setValueNotifyingHost (0.0f);
            hostParameter (p, ParameterIds::voice (lane, " RELEASE2")).setValueNotifyingHost (0.0f);
            setPlain (p, ParameterIds::voice (lane, " SPEED"), 0.0f);
            setPlain (p, ParameterIds::voice (lane, " ALGO"), 1.0f);
        }
    }

    //==============================================================================
    /** Everything one run produced, sample by sample. */
    struct Recording
    {
        std::vector<std::vector<float>> channels;
        std::vector<double> ppq;     // position the clocks saw at each sample (where clocked)
        std::vector<char> clocked;   // the block gave a usable position
        std::vector<char> running;   // the transport played or recorded
        std::vector<int> blockEnds;  // one past the last sample of each block

        int size() const { return (int) ppq.size(); }
        const std::vector<float>& channel (int c) const { return channels[(size_t) c]; }
    };

    /** A prepared processor with a play head, and what it rendered so far. */
    class Rig
    {
    public:
        Rig (double rate, int preparedBlockSize) : sampleRate (rate), blockSize (preparedBlockSize)
        {
            processor.setPlayHead (&playHead);
            processor.prepareToPlay (sampleRate, blockSize);

            clearStore (processor);
            setPlainVoices (processor);
            setPlain (processor, "PATTERN", 0.0f);
            // As after a paste: the first block loads pattern 0's cleared tracks into the live ones.
            processor.activePattern.store (-1);

            recording.channels.resize ((size_t) processor.getTotalNumOutputChannels());
        }

        double quartersPerSample() const { return playHead.bpm / 60.0 * (1.0 / sampleRate); }

        /** Buffer channel of aux bus `lane` (1 to 6), left side. */
        int auxChannel (int lane) const { return processor.getChannelIndexInProcessBlockBuffer (false, lane, 0); }

        /** Renders one host block at the play head's position with all output channels. */
        void renderBlock (int numSamples, juce::MidiBuffer& midi)
        {
            const bool clocked = playHead.isUsable();
            const bool running = playHead.playing || playHead.recording;
            const double qps = quartersPerSample();

            // The callback builds its timeline with denormals off: a denormal position is 0.
            const juce::ScopedNoDenormals noDenormals;
            for (int i = 0; i < numSamples; ++i)
            {
                recording.ppq.push_back (clocked ? playHead.ppq + (double) i * qps : std::numeric_limits<double>::quiet_NaN());
                recording.clocked.push_back (clocked);
                recording.running.push_back (running);
            }

            // A host's buffer may hold anything (the last block's output, its own input): the
            // callback must write every sample of every channel.
            juce::AudioBuffer<float> buffer (processor.getTotalNumOutputChannels(), numSamples);
            for (int c = 0; c < buffer.getNumChannels(); ++c)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 1.0e30f, numSamples);

            processor.processBlock (buffer, midi);

            for (int c = 0; c < buffer.getNumChannels(); ++c)
                recording.channels[(size_t) c].insert (recording.channels[(size_t) c].end(),
                                                       buffer.getReadPointer (c), buffer.getReadPointer (c) + numSamples);

            recording.blockEnds.push_back (recording.size());

            if (playHead.advance && clocked)
                playHead.ppq += (double) numSamples * qps;
        }

        void renderBlock (int numSamples)
        {
            juce::MidiBuffer none;
            renderBlock (numSamples, none);
        }

        /** Renders `numSamples` in host blocks of `hostBlock` (the last one shorter). */
        void render (int numSamples, int hostBlock)
        {
            for (int done = 0; done < numSamples; done += hostBlock)
                renderBlock (juce::jmin (hostBlock, numSamples - done));
        }

        int samplesForQuarters (double quarters) const { return (int) std::ceil (quarters / quartersPerSample()); }

        const double sampleRate;
        const int blockSize;
        TestPlayHead playHead;
        VEXDrumAudioProcessor processor { noTuning() };
        Recording recording;

        JUCE_DECLARE_NON_COPYABLE (Rig)
    };

    inline std::unique_ptr<Rig> makeRig (double sampleRate, int blockSize)
    {
        return std::make_unique<Rig> (sampleRate, blockSize);
    }

    //==============================================================================
    /** Samples where a hit starts out of silence: non-zero after at least `minSilence` exact
        zeros (or at the start). Hits of the plain voices end in exact zeros. */
    inline std::vector<int> onsets (const std::vector<float>& x, int begin = 0, int minSilence = 8)
    {
        return TestSupport::onsets (x.data(), (int) x.size(), minSilence, begin);
    }

    //==============================================================================
    /** The step clock's arithmetic written out plainly, for one lane: single-precision step
        length, double fmod, a threshold of float(double(stepLen * time) * 0.99) and a window
        0.001 quarter notes wide that fires on its first sample. Skip must be 0 or 1 here. */
    struct ReferenceClock
    {
        int currentStep = -1;
        bool fired = false;

        /** Quarter notes per step for track speed 1 to 10. */
        static float stepLength (int speed)
        {
            static constexpr int division[] = { 2, 3, 4, 6, 8, 12, 16, 24, 32, 48 };
            return 4.0f / (float) division[speed - 1];
        }

        /** Where a step's window opens, in quarter notes into the step. */
        static float threshold (float stepLen, float time)
        {
            return (float) ((double) (stepLen * time) * 0.99);
        }

        /** One sample; true when it starts a hit. Runs with denormals off, as the clocks do. */
        bool tick (double ppq, bool clocked, bool running, const LaneSettings& lane)
        {
            const juce::ScopedNoDenormals noDenormals;

            if (! clocked || ppq < 0.0)
                return false;

            const float stepLen = stepLength (lane.speed);
            const int step = (int) std::fmod (ppq / (double) stepLen, (double) lane.length);

            if (! running)
            {
                currentStep = step;
                return false;
            }

            const float threshold = ReferenceClock::threshold (stepLen, lane.time[(size_t) step]);
            const double phase = std::fmod (ppq, (double) stepLen);

            if (phase < (double) threshold || phase > (double) threshold + 0.001)
            {
                fired = false;
                return false;
            }

            if (fired)
                return false;

            fired = true;
            currentStep = step;
            jassert (lane.skip[(size_t) step] == 0.0f || lane.skip[(size_t) step] == 1.0f);
            return ((lane.mask >> step) & 1) != 0 && lane.skip[(size_t) step] == 0.0f;
        }
    };

    /** The samples of `rec` from `begin` on where a lane with fixed settings starts a hit. */
    inline std::vector<int> expectedHits (const Recording& rec, const LaneSettings& lane, int begin = 0)
    {
        ReferenceClock clock;
        std::vector<int> hits;

        for (int i = 0; i < rec.size(); ++i)
            if (clock.tick (rec.ppq[(size_t) i], rec.clocked[(size_t) i], rec.running[(size_t) i], lane) && i >= begin)
                hits.push_back (i);

        return hits;
    }
} // namespace tavro::SequencerTesting
