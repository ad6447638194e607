#pragma once

#include "engine/ParameterSet.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace tavro
{
    /** The pattern store: for 16 patterns x 6 tracks a step mask, a track speed and a track
        length, and per step 11 step-modulation values, a "Time" and a "Skip". Each value is a
        hidden parameter object (never a host parameter) that the editor can bind to; all hold
        normalised values. They sit in five flat vectors, pattern-major, and this class owns
        their index arithmetic and the one walk between them and the value trees of the saved
        state ("miscData") and the pattern and track clipboards.

        Objects are created once and never replaced; their values are atomic, so the audio
        thread may read while the message thread writes. Nothing here locks or notifies unless
        it says so. */
    class PatternStore
    {
    public:
        using ParamSlot = std::shared_ptr<juce::RangedAudioParameter>;

        static constexpr int numPatterns = 16;
        static constexpr int numTracks = 6;
        static constexpr int numSteps = 16;
        static constexpr int numStepValues = ParameterSet::numStepValues;

        //==============================================================================
        // Where each value lives in the five vectors. Patterns and tracks count from 0.

        /** Track t of pattern p as one number: p * 6 + t. Its index in maskParams. */
        static constexpr size_t trackIndex (int pattern, int track) noexcept { return (size_t) (pattern * numTracks + track); }
        static constexpr size_t maskIndex (int pattern, int track) noexcept { return trackIndex (pattern, track); }
        static constexpr size_t speedIndex (int pattern, int track) noexcept { return trackIndex (pattern, track) * 2; }
        static constexpr size_t lengthIndex (int pattern, int track) noexcept { return trackIndex (pattern, track) * 2 + 1; }

        /** Step s of (p, t) in timeParams and skipParams: ((p * 6 + t) * 16 + s). */
        static constexpr size_t stepIndex (int pattern, int track, int step) noexcept
        {
            return trackIndex (pattern, track) * numSteps + (size_t) step;
        }

        /** Step-modulation value i of step s of (p, t) in stepParams: ((p * 6 + t) * 16 + s) * 11 + i. */
        static constexpr size_t stepValueIndex (int pattern, int track, int step, int value) noexcept
        {
            return stepIndex (pattern, track, step) * numStepValues + (size_t) value;
        }

        /** Value i of step s counted from a track's first step value: what a step clock adds
            to its step-modulation slice pointer. */
        static constexpr size_t stepValueInTrack (int step, int value) noexcept { return (size_t) (step * numStepValues + value); }

        //==============================================================================
        /** Creates every object at its default: masks 0, speeds 7, lengths 8, the rest 0.
            Message thread; allocates the whole store. */
        PatternStore();

        juce::RangedAudioParameter& mask (int pattern, int track) const noexcept { return *maskParams[maskIndex (pattern, track)]; }
        juce::RangedAudioParameter& speed (int pattern, int track) const noexcept { return *speedLengthParams[speedIndex (pattern, track)]; }
        juce::RangedAudioParameter& length (int pattern, int track) const noexcept { return *speedLengthParams[lengthIndex (pattern, track)]; }

        juce::RangedAudioParameter& stepValue (int pattern, int track, int step, int value) const noexcept
        {
            return *stepParams[stepValueIndex (pattern, track, step, value)];
        }

        juce::RangedAudioParameter& time (int pattern, int track, int step) const noexcept { return *timeParams[stepIndex (pattern, track, step)]; }
        juce::RangedAudioParameter& skip (int pattern, int track, int step) const noexcept { return *skipParams[stepIndex (pattern, track, step)]; }

        /** What a step clock points at to play track t of pattern p: the first of the track's
            176 step-modulation objects, 16 "Time" and 16 "Skip" objects. */
        struct TrackSlice
        {
            ParamSlot* stepValues;
            ParamSlot* time;
            ParamSlot* skip;
        };

        TrackSlice trackSlice (int pattern, int track) noexcept;

        //==============================================================================
        // The value trees. A track node holds the mask under `maskName`, "trackspeed" and
        // "tracklength", and the children "step1" to "step16", each with the eleven
        // ParameterSet::parameterStrs values, "Time" and "Skip". A pattern node holds
        // "track1" to "track6", whose masks are named "mask1" to "mask6"; the "miscData" tree
        // holds "pattern1" to "pattern16". Values are the objects' normalised values as
        // doubles. Writers find each node by name and append it when missing; readers take a
        // missing node or property as 0 and set the objects without notifying anyone.

        /** Writes track t of pattern p into `node`. The track clipboard names the mask "mask",
            a pattern clipboard's and the saved state's track nodes "mask" + (t + 1). */
        void writeTrack (int pattern, int track, juce::ValueTree& node, const juce::Identifier& maskName) const;

        /** Sets track t of pattern p from `node`. */
        void readTrack (int pattern, int track, const juce::ValueTree& node, const juce::Identifier& maskName);

        /** Writes all six tracks of a pattern into `node` (a pattern clipboard or a pattern node). */
        void writePattern (int pattern, juce::ValueTree& node) const;

        /** Sets all six tracks of a pattern from `node`. */
        void readPattern (int pattern, const juce::ValueTree& node);

        /** Writes the whole store into a "miscData" tree. */
        void writeTree (juce::ValueTree& miscData) const;

        /** Sets the whole store from a "miscData" tree. */
        void readTree (const juce::ValueTree& miscData);

        /** Calls `visit (node, name)` for every property writeTree writes, on the node it
            writes it to, after making the nodes that `miscData` lacks as writeTree makes them:
            where a save puts each value, without the values. */
        static void visitWrittenValues (juce::ValueTree& miscData,
                                        const std::function<void (juce::ValueTree& node, const juce::Identifier& name)>& visit);

        /** A "miscData" tree as a new instance builds it: the integer 0 in every mask and in
            each pattern node's "trackspeed" and "tracklength", 1.0 in every step property,
            no track speed or length yet. */
        static juce::ValueTree createTree();

        /** Track t of pattern p as a clear leaves it: mask 0, speed 7 and length 8, each set
            and notified to its own listeners, and every step-modulation value 0, not notified.
            Time and Skip keep their values. */
        void clearTrack (int pattern, int track);

        //==============================================================================
        /** The objects, pattern-major: 16896 step-modulation values, 1536 "Time", 1536 "Skip",
            96 masks and 192 speed and length pairs (speed first). Never resized. */
        std::vector<ParamSlot> stepParams, timeParams, skipParams, maskParams, speedLengthParams;

    private:
        JUCE_DECLARE_NON_COPYABLE (PatternStore)
    };
} // namespace tavro
