#pragma once

// Shared pieces of the menu tests: a window whose engine plays pattern "C", the menus by
// kind and index, the live tracks and the store read and written as plain values, and the
// menus' states as text.

#include "EditorTestSupport.h"

#include "engine/ParameterIds.h"

#include <array>
#include <cmath>
#include <vector>

namespace tavro::MenuTesting
{
    using namespace tavro::EditorTesting;

    enum class Kind
    {
        voice,
        track,
        pattern
    };

    inline constexpr int activePattern = 2;  // "C"

    /** A window whose engine plays pattern "C". */
    struct MenuRig : Rig
    {
        MenuRig()
        {
            settle();
            setPlain (hostParameter (*processor, "PATTERN"), (float) activePattern);
            processOneBlock (*processor);
            editor->timerCallback();
        }

        VEXDrumAudioProcessor& p() { return *processor; }
        tavro::StoreAccess store() { return tavro::StoreAccess (*processor); }

        juce::PopupMenu& menu (Kind kind, int index)
        {
            switch (kind)
            {
                case Kind::voice: return editor->voiceButtons[index].popupMenu;
                case Kind::track: return editor->trackDragButtons[index].popupMenu;
                case Kind::pattern: break;
            }
            return editor->patternButtons[index].popupMenu;
        }

        juce::RangedAudioParameter& live (int track, const char* suffix) { return trackParameter (*processor, track + 1, suffix); }

        /** The live mask, speed and length of a track as plain values. */
        std::array<float, 3> liveTrack (int track)
        {
            return { plainOf (live (track, " MASK")), plainOf (live (track, " SPEED")), plainOf (live (track, " LENGTH")) };
        }

        void setLiveTrack (int track, int mask, int speed, int length)
        {
            setPlain (live (track, " MASK"), (float) mask);
            setPlain (live (track, " SPEED"), (float) speed);
            setPlain (live (track, " LENGTH"), (float) length);
        }

        /** The stored mask, speed and length of a track as plain values. */
        std::array<float, 3> storedTrack (int pattern, int track)
        {
            auto s = store();
            return { plainOf (s.mask (pattern, track)), plainOf (s.speed (pattern, track)), plainOf (s.length (pattern, track)) };
        }

        /** Every store value of one track of one pattern, normalised. */
        std::vector<float> trackValues (int pattern, int track)
        {
            auto s = store();
            std::vector<float> v { s.mask (pattern, track).getValue(), s.speed (pattern, track).getValue(),
                                   s.length (pattern, track).getValue() };
            for (int k = 0; k < numSteps; ++k)
            {
                for (int i = 0; i < ParameterSet::numStepValues; ++i)
                    v.push_back (s.stepValue (pattern, track, k, i).getValue());
                v.push_back (s.time (pattern, track, k).getValue());
                v.push_back (s.skip (pattern, track, k).getValue());
            }
            return v;
        }

        std::vector<float> patternValues (int pattern)
        {
            std::vector<float> v;
            for (int t = 0; t < numLanes; ++t)
            {
                const auto track = trackValues (pattern, t);
                v.insert (v.end(), track.begin(), track.end());
            }
            return v;
        }

        std::vector<std::vector<float>> wholeStore()
        {
            std::vector<std::vector<float>> all;
            for (int q = 0; q < 16; ++q)
                all.push_back (patternValues (q));
            return all;
        }

        /** Gives a track of a pattern its own values: every step value differs from the next. */
        void fillTrack (int pattern, int track, float seed)
        {
            auto s = store();
            s.mask (pattern, track).setValue (s.mask (pattern, track).convertTo0to1 ((float) (1000 + (int) (seed * 100))));
            s.speed (pattern, track).setValue (s.speed (pattern, track).convertTo0to1 (2.0f + (float) track));
            s.length (pattern, track).setValue (s.length (pattern, track).convertTo0to1 (3.0f + (float) track));
            for (int k = 0; k < numSteps; ++k)
            {
                for (int i = 0; i < ParameterSet::numStepValues; ++i)
                    s.stepValue (pattern, track, k, i).setValue (std::fmod (seed + 0.01f * (float) (k * 11 + i), 1.0f));
                s.time (pattern, track, k).setValue (std::fmod (seed + 0.3f + 0.01f * (float) k, 1.0f));
                s.skip (pattern, track, k).setValue (std::fmod (seed + 0.6f + 0.01f * (float) k, 1.0f));
            }
        }

        void fillPattern (int pattern, float seed)
        {
            for (int t = 0; t < numLanes; ++t)
                fillTrack (pattern, t, seed + 0.05f * (float) t);
        }
    };

    /** Each item's text, enabled and ticked state, as "Copy+v Paste- Clear+". */
    inline juce::String describe (const juce::PopupMenu& menu)
    {
        juce::StringArray items;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            items.add (item.text + (item.isEnabled ? "+" : "-") + (item.isTicked ? "v" : ""));
        }
        return items.joinIntoString (" ");
    }

    inline juce::StringArray describeAll (MenuRig& rig)
    {
        juce::StringArray all;
        for (int i = 0; i < numLanes; ++i)
            all.add (describe (rig.menu (Kind::voice, i)));
        for (int i = 0; i < numLanes; ++i)
            all.add (describe (rig.menu (Kind::track, i)));
        for (int i = 0; i < 16; ++i)
            all.add (describe (rig.menu (Kind::pattern, i)));
        return all;
    }

    inline int firstOf (Kind kind)
    {
        return kind == Kind::voice ? 0 : kind == Kind::track ? numLanes : 2 * numLanes;
    }

    inline int countOf (Kind kind)
    {
        return kind == Kind::pattern ? 16 : numLanes;
    }

    /** The normalised value of a clipboard property, as the engine's paste reads it. */
    inline float clipValue (const juce::ValueTree& node, const juce::Identifier& name)
    {
        return (float) (double) node.getProperty (name, -1.0);
    }
} // namespace tavro::MenuTesting
