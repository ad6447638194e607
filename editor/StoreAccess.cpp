/*
 * Gives the editor its way into the processor's pattern store. The parameter accessors hand back
 * the store's own objects by reference, and selectedPattern reads the pattern parameter's atomic
 * value. The clipboard methods build a fresh "clipboard" tree and let the store fill it.
 * storeLiveTracks writes the live state back through two processor calls.
 */
#include "editor/StoreAccess.h"

#include "engine/PluginProcessor.h"
#include "engine/StoreTreeNames.h"

namespace tavro
{
    int StoreAccess::selectedPattern() const noexcept
    {
        // The parameter's range keeps it in 0 to 15; the limit only guards the indexing.
        return juce::jlimit (0, PatternStore::numPatterns - 1, (int) processor.patternValue->load());
    }

    juce::RangedAudioParameter& StoreAccess::mask (int pattern, int track) const noexcept
    {
        // Neither this accessor nor the ones below check bounds, so an index outside the header's
        // ranges goes straight to the store.
        return processor.patternStore.mask (pattern, track);
    }

    juce::RangedAudioParameter& StoreAccess::speed (int pattern, int track) const noexcept
    {
        return processor.patternStore.speed (pattern, track);
    }

    juce::RangedAudioParameter& StoreAccess::length (int pattern, int track) const noexcept
    {
        return processor.patternStore.length (pattern, track);
    }

    juce::RangedAudioParameter& StoreAccess::time (int pattern, int track, int step) const noexcept
    {
        return processor.patternStore.time (pattern, track, step);
    }

    juce::RangedAudioParameter& StoreAccess::skip (int pattern, int track, int step) const noexcept
    {
        return processor.patternStore.skip (pattern, track, step);
    }

    juce::RangedAudioParameter& StoreAccess::stepValue (int pattern, int track, int step, int value) const noexcept
    {
        return processor.patternStore.stepValue (pattern, track, step, value);
    }

    void StoreAccess::storeLiveTracks (int pattern) const
    {
        processor.storeLiveMasks (pattern);
        processor.saveTrackMisc (pattern);
    }

    juce::ValueTree StoreAccess::makeTrackClipboard (int pattern, int track) const
    {
        juce::ValueTree clipboard ("clipboard");
        // The plain mask name gives the root a single "mask" property, without the track number
        // that the pattern clipboard's keys carry.
        processor.patternStore.writeTrack (pattern, track, clipboard, StoreTreeNames::get().mask);
        return clipboard;
    }

    juce::ValueTree StoreAccess::makePatternClipboard (int pattern) const
    {
        juce::ValueTree clipboard ("clipboard");
        // The pattern's tracks are written as child nodes of the root rather than as properties on
        // it.
        processor.patternStore.writePattern (pattern, clipboard);
        return clipboard;
    }
} // namespace tavro
