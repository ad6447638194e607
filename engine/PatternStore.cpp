/*
 * Creates and serialises the pattern store. The constructor fills five flat vectors in pattern,
 * track, step, value order, so push order matches the header's index arithmetic. objectAt maps a
 * field and its indices to one object, and walkTrack visits one track node's properties in saved
 * order. writeTrack, readTrack, visitWrittenValues and createTree all go through walkTrack, so
 * they agree on names and nesting. Pattern-level and tree-level methods loop over tracks and
 * patterns and pass the work down to the track level.
 */
#include "engine/PatternStore.h"

#include "engine/StoreTreeNames.h"

namespace tavro
{
    namespace
    {
        using ParamSlot = PatternStore::ParamSlot;

        ParamSlot makeInt (const juce::String& id, int min, int max, int def)
        {
            // The display name is the identifier itself.
            return std::make_shared<juce::AudioParameterInt> (juce::ParameterID { id, 1 }, id, min, max, def);
        }

        ParamSlot makeUnit (const juce::String& id)
        {
            // Range 0 to 1 in steps of 0.01, unskewed, default 0.
            return std::make_shared<juce::AudioParameterFloat> (juce::ParameterID { id, 1 }, id,
                                                                juce::NormalisableRange<float> (0.0f, 1.0f, 0.01f, 1.0f), 0.0f);
        }

        /** The kinds of value one track holds. */
        enum class Field
        {
            mask,
            speed,
            length,
            stepValue,
            time,
            skip
        };

        // Track-level fields ignore s and i. Skip is also the default case, so every path returns
        // a reference.
        juce::RangedAudioParameter& objectAt (const PatternStore& store, int p, int t, Field field, int s, int i)
        {
            switch (field)
            {
                case Field::mask: return store.mask (p, t);
                case Field::speed: return store.speed (p, t);
                case Field::length: return store.length (p, t);
                case Field::stepValue: return store.stepValue (p, t, s, i);
                case Field::time: return store.time (p, t, s);
                case Field::skip:
                default: return store.skip (p, t, s);
            }
        }

        // A ValueTree copy shares its node, so the child is appended to the caller's tree, with no
        // undo manager.
        juce::ValueTree childMadeIfMissing (juce::ValueTree parent, const juce::Identifier& name)
        {
            return parent.getOrCreateChildWithName (name, nullptr);
        }

        juce::ValueTree childIfPresent (const juce::ValueTree& parent, const juce::Identifier& name)
        {
            // A missing child comes back invalid. Lookups on an invalid tree also come back
            // invalid, and getProperty on it returns the default, so a missing pattern or track
            // reads as all zeros.
            return parent.getChildWithName (name);
        }

        /** The walk over one track's node, in the order the saved state holds its values: the
            mask, "trackspeed" and "tracklength" on the track node, then for each step the
            eleven step-modulation values, "Time" and "Skip" on its "step" + n child.
            `childOf (parent, name)` finds or makes a step node; `visit (node, name, field,
            step, value)` reads or writes one property. */
        template <typename ChildOf, typename Visit>
        void walkTrack (juce::ValueTree trackNode, const juce::Identifier& maskName, ChildOf&& childOf, Visit&& visit)
        {
            const auto& names = StoreTreeNames::get();

            // Track-level fields pass step and value index 0, which objectAt ignores.
            visit (trackNode, maskName, Field::mask, 0, 0);
            visit (trackNode, names.trackSpeed, Field::speed, 0, 0);
            visit (trackNode, names.trackLength, Field::length, 0, 0);

            for (int s = 0; s < PatternStore::numSteps; ++s)
            {
                // childOf decides whether a missing step node is made (writers) or comes back
                // invalid (readers).
                auto stepNode = childOf (trackNode, names.step[s]);

                for (int i = 0; i < PatternStore::numStepValues; ++i)
                    visit (stepNode, names.stepValue[i], Field::stepValue, s, i);

                // Time and Skip follow the eleven values, so each step node holds thirteen
                // properties.
                visit (stepNode, names.time, Field::time, s, 0);
                visit (stepNode, names.skip, Field::skip, s, 0);
            }
        }
    }

    PatternStore::PatternStore()
    {
        // There are 16 × 6 = 96 track slices. Reserving the final sizes avoids reallocation, and
        // since the vectors never grow later, pointers from trackSlice stay valid.
        constexpr auto numTrackSlices = (size_t) (numPatterns * numTracks);

        maskParams.reserve (numTrackSlices);
        speedLengthParams.reserve (numTrackSlices * 2);
        stepParams.reserve (numTrackSlices * numSteps * numStepValues);
        timeParams.reserve (numTrackSlices * numSteps);
        skipParams.reserve (numTrackSlices * numSteps);

        // Identifiers are never looked up (every reader goes by index), so the Time and Skip
        // objects of a track may share one.
        for (int p = 0; p < numPatterns; ++p)
        {
            for (int t = 0; t < numTracks; ++t)
            {
                // For example, pattern 0, track 2 gives "P1T3"; its value 4 of step 0 is
                // "P1T3S1M4".
                const auto prefix = "P" + juce::String (p + 1) + "T" + juce::String (t + 1);

                maskParams.push_back (makeInt (prefix + "mask", 0, 65535, 0));
                // Speed is pushed before length, so it lands at 2k and length at 2k + 1, as
                // speedIndex and lengthIndex expect.
                speedLengthParams.push_back (makeInt (prefix + "speed", 1, 10, 7));
                speedLengthParams.push_back (makeInt (prefix + "length", 1, 16, 8));

                for (int s = 0; s < numSteps; ++s)
                {
                    const auto stepPrefix = prefix + "S" + juce::String (s + 1);

                    for (int i = 0; i < numStepValues; ++i)
                        stepParams.push_back (makeUnit (stepPrefix + "M" + juce::String (i)));

                    timeParams.push_back (makeUnit (prefix + "S"));
                    skipParams.push_back (makeUnit (prefix + "S"));
                }
            }
        }
    }

    PatternStore::TrackSlice PatternStore::trackSlice (int pattern, int track) noexcept
    {
        // For example, pattern 1, track 2 is track index 8: its step values start at 8 × 16 × 11 =
        // 1408, and its Time and Skip objects start at 8 × 16 = 128.
        return { &stepParams[stepValueIndex (pattern, track, 0, 0)],
                 &timeParams[stepIndex (pattern, track, 0)],
                 &skipParams[stepIndex (pattern, track, 0)] };
    }

    void PatternStore::writeTrack (int pattern, int track, juce::ValueTree& node, const juce::Identifier& maskName) const
    {
        walkTrack (node, maskName, childMadeIfMissing,
                   [&] (juce::ValueTree& owner, const juce::Identifier& name, Field field, int s, int i)
                   { owner.setProperty (name, (double) objectAt (*this, pattern, track, field, s, i).getValue(), nullptr); });
    }

    void PatternStore::readTrack (int pattern, int track, const juce::ValueTree& node, const juce::Identifier& maskName)
    {
        walkTrack (node, maskName, childIfPresent,
                   [&] (juce::ValueTree& owner, const juce::Identifier& name, Field field, int s, int i)
                   { objectAt (*this, pattern, track, field, s, i).setValue ((float) (double) owner.getProperty (name, 0.0)); });
    }

    void PatternStore::writePattern (int pattern, juce::ValueTree& node) const
    {
        const auto& names = StoreTreeNames::get();

        for (int t = 0; t < numTracks; ++t)
        {
            auto trackNode = childMadeIfMissing (node, names.track[t]);
            // Track t is stored in node "track" + (t + 1), with its mask named "mask" + (t + 1).
            writeTrack (pattern, t, trackNode, names.trackMask[t]);
        }
    }

    void PatternStore::readPattern (int pattern, const juce::ValueTree& node)
    {
        const auto& names = StoreTreeNames::get();

        for (int t = 0; t < numTracks; ++t)
            readTrack (pattern, t, childIfPresent (node, names.track[t]), names.trackMask[t]);
    }

    void PatternStore::writeTree (juce::ValueTree& miscData) const
    {
        for (int p = 0; p < numPatterns; ++p)
        {
            auto patternNode = childMadeIfMissing (miscData, StoreTreeNames::get().pattern[p]);
            // Missing pattern nodes are added, so a partial tree ends up complete.
            writePattern (p, patternNode);
        }
    }

    void PatternStore::readTree (const juce::ValueTree& miscData)
    {
        for (int p = 0; p < numPatterns; ++p)
            readPattern (p, childIfPresent (miscData, StoreTreeNames::get().pattern[p]));
    }

    void PatternStore::visitWrittenValues (juce::ValueTree& miscData,
                                           const std::function<void (juce::ValueTree&, const juce::Identifier&)>& visit)
    {
        const auto& names = StoreTreeNames::get();

        for (int p = 0; p < numPatterns; ++p)
        {
            // Like writeTree, this adds missing nodes, so miscData changes even though no values
            // are written.
            auto patternNode = childMadeIfMissing (miscData, names.pattern[p]);

            for (int t = 0; t < numTracks; ++t)
                walkTrack (childMadeIfMissing (patternNode, names.track[t]), names.trackMask[t], childMadeIfMissing,
                           [&] (juce::ValueTree& owner, const juce::Identifier& name, Field, int, int) { visit (owner, name); });
        }
    }

    juce::ValueTree PatternStore::createTree()
    {
        const auto& names = StoreTreeNames::get();
        // The root carries the miscData type name that the other methods expect at the top.
        juce::ValueTree root (names.miscData);

        for (int p = 0; p < numPatterns; ++p)
        {
            // Kept in the format; nothing reads or changes them.
            auto patternNode = childMadeIfMissing (root, names.pattern[p]);
            patternNode.setProperty (names.trackSpeed, 0, nullptr);
            patternNode.setProperty (names.trackLength, 0, nullptr);

            for (int t = 0; t < numTracks; ++t)
                walkTrack (childMadeIfMissing (patternNode, names.track[t]), names.trackMask[t], childMadeIfMissing,
                           [] (juce::ValueTree& owner, const juce::Identifier& name, Field field, int, int)
                           {
                               // Track nodes get no trackspeed or tracklength. Reading this tree
                               // back therefore sets speed and length from a missing 0.0, which is
                               // the bottom of their ranges, 1.
                               if (field == Field::mask)
                                   owner.setProperty (name, 0, nullptr);
                               else if (field != Field::speed && field != Field::length)
                                   owner.setProperty (name, 1.0, nullptr);
                           });
        }

        return root;
    }

    void PatternStore::clearTrack (int pattern, int track)
    {
        auto setAndNotify = [] (juce::RangedAudioParameter& object, float value)
        {
            object.setValue (value);
            object.sendValueChangedMessageToListeners (value);
        };

        setAndNotify (mask (pattern, track), 0.0f);
        // 1 + 0.7 × 9 = 7.3, which rounds to 7.
        setAndNotify (speed (pattern, track), 0.7f);   // speed 7
        setAndNotify (length (pattern, track), 0.5f);  // 8.5 rounds to the even 8

        // Step values change without notification; Time and Skip are not touched.
        for (int s = 0; s < numSteps; ++s)
            for (int i = 0; i < numStepValues; ++i)
                stepValue (pattern, track, s, i).setValue (0.0f);
    }
} // namespace tavro
