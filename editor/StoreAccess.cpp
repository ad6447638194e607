#include "editor/StoreAccess.h"

#include "engine/PluginProcessor.h"
#include "engine/StoreTreeNames.h"

namespace tavro
{
    namespace
    {
        constexpr int numTracks = VEXDrumAudioProcessor::numLanes;
        constexpr int numSteps = VEXDrumAudioProcessor::numSteps;
        constexpr int numStepValues = ParameterSet::numStepValues;

        // The store's vectors are pattern-major: a pattern's objects are contiguous, within it
        // a track's, within that a step's eleven values.
        size_t trackIndex (int pattern, int track) noexcept
        {
            return (size_t) (pattern * numTracks + track);
        }

        size_t stepIndex (int pattern, int track, int step) noexcept
        {
            return trackIndex (pattern, track) * numSteps + (size_t) step;
        }

        void setDouble (juce::ValueTree& node, const juce::Identifier& name, const juce::RangedAudioParameter& object)
        {
            node.setProperty (name, (double) object.getValue(), nullptr);
        }
    } // namespace

    int StoreAccess::selectedPattern() const noexcept
    {
        // The parameter's range keeps it in 0 to 15; the limit only guards the indexing.
        return juce::jlimit (0, VEXDrumAudioProcessor::numPatterns - 1, (int) processor.patternValue->load());
    }

    juce::RangedAudioParameter& StoreAccess::mask (int pattern, int track) const noexcept
    {
        return *processor.maskParams[trackIndex (pattern, track)];
    }

    juce::RangedAudioParameter& StoreAccess::speed (int pattern, int track) const noexcept
    {
        return *processor.speedLengthParams[trackIndex (pattern, track) * 2];
    }

    juce::RangedAudioParameter& StoreAccess::length (int pattern, int track) const noexcept
    {
        return *processor.speedLengthParams[trackIndex (pattern, track) * 2 + 1];
    }

    juce::RangedAudioParameter& StoreAccess::time (int pattern, int track, int step) const noexcept
    {
        return *processor.timeParams[stepIndex (pattern, track, step)];
    }

    juce::RangedAudioParameter& StoreAccess::skip (int pattern, int track, int step) const noexcept
    {
        return *processor.skipParams[stepIndex (pattern, track, step)];
    }

    juce::RangedAudioParameter& StoreAccess::stepValue (int pattern, int track, int step, int value) const noexcept
    {
        return *processor.stepParams[stepIndex (pattern, track, step) * numStepValues + (size_t) value];
    }

    void StoreAccess::storeLiveTracks (int pattern) const
    {
        for (int t = 0; t < numTracks; ++t)
            if (auto* live = processor.apvts.getParameter (ParameterIds::track (t + 1, " MASK")))
                mask (pattern, t).setValue (live->getValue());

        processor.saveTrackMisc (pattern);
    }

    juce::ValueTree StoreAccess::makeTrackClipboard (int pattern, int track) const
    {
        juce::ValueTree clipboard ("clipboard");
        writeTrack (pattern, track, clipboard, StoreTreeNames::get().mask);
        return clipboard;
    }

    juce::ValueTree StoreAccess::makePatternClipboard (int pattern) const
    {
        const auto& names = StoreTreeNames::get();
        juce::ValueTree clipboard ("clipboard");

        for (int t = 0; t < numTracks; ++t)
        {
            juce::ValueTree trackNode (names.track[t]);
            writeTrack (pattern, t, trackNode, names.trackMask[t]);
            clipboard.appendChild (trackNode, nullptr);
        }

        return clipboard;
    }

    void StoreAccess::writeTrack (int pattern, int track, juce::ValueTree& node, const juce::Identifier& maskName) const
    {
        const auto& names = StoreTreeNames::get();

        setDouble (node, maskName, mask (pattern, track));
        setDouble (node, names.trackSpeed, speed (pattern, track));
        setDouble (node, names.trackLength, length (pattern, track));

        for (int s = 0; s < numSteps; ++s)
        {
            juce::ValueTree stepNode (names.step[s]);

            for (int i = 0; i < numStepValues; ++i)
                setDouble (stepNode, names.stepValue[i], stepValue (pattern, track, s, i));

            setDouble (stepNode, names.time, time (pattern, track, s));
            setDouble (stepNode, names.skip, skip (pattern, track, s));
            node.appendChild (stepNode, nullptr);
        }
    }
} // namespace tavro
