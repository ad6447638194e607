#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class VEXDrumAudioProcessor;

namespace tavro
{
    /** The window's one way into the pattern store: the objects its step views bind, the live
        tracks it writes back before a copy, paste or clear, and the trees of its track and
        pattern copies, all through the processor's PatternStore. Patterns 0 to 15, tracks 0 to 5, steps 0 to 15, step values 0 to 10; callers
        pass valid indices. Message thread. */
    class StoreAccess
    {
    public:
        explicit StoreAccess (VEXDrumAudioProcessor& p) noexcept : processor (p) {}

        /** The pattern that "PATTERN" selects now, 0 to 15. */
        int selectedPattern() const noexcept;

        juce::RangedAudioParameter& mask (int pattern, int track) const noexcept;
        juce::RangedAudioParameter& speed (int pattern, int track) const noexcept;
        juce::RangedAudioParameter& length (int pattern, int track) const noexcept;
        juce::RangedAudioParameter& time (int pattern, int track, int step) const noexcept;
        juce::RangedAudioParameter& skip (int pattern, int track, int step) const noexcept;
        juce::RangedAudioParameter& stepValue (int pattern, int track, int step, int value) const noexcept;

        /** Copies the six live masks (unnotified) and then the live speeds and lengths
            (notified) into `pattern`, so the store holds what the step grid shows. */
        void storeLiveTracks (int pattern) const;

        /** A track clipboard of track `track` of `pattern`: "mask", "trackspeed" and
            "tracklength" on the root, the step nodes "step1" to "step16" under it. */
        juce::ValueTree makeTrackClipboard (int pattern, int track) const;

        /** A pattern clipboard: the nodes "track1" to "track6", each with "mask" + n,
            "trackspeed", "tracklength" and its sixteen step nodes. */
        juce::ValueTree makePatternClipboard (int pattern) const;

    private:
        VEXDrumAudioProcessor& processor;
    };
} // namespace tavro
