// The pattern store: sixteen patterns of masks, speeds, lengths and per-step values held as
// hidden parameter objects (never host parameters), mirrored into the "miscData" tree only
// when the state is saved or loaded.

#include "engine/PluginProcessor.h"
#include "engine/StoreTreeNames.h"

namespace
{
    using ParamSlot = VEXDrumAudioProcessor::ParamSlot;

    juce::String patternPrefix (int p, int t)
    {
        return "P" + juce::String (p + 1) + "T" + juce::String (t + 1);
    }

    ParamSlot makeInt (const juce::String& id, int min, int max, int def)
    {
        return std::make_shared<juce::AudioParameterInt> (juce::ParameterID { id, 1 }, id, min, max, def);
    }

    ParamSlot makeUnit (const juce::String& id)
    {
        return std::make_shared<juce::AudioParameterFloat> (juce::ParameterID { id, 1 }, id,
                                                            juce::NormalisableRange<float> (0.0f, 1.0f, 0.01f, 1.0f), 0.0f);
    }
}

void VEXDrumAudioProcessor::createPatternTree (juce::ValueTree& tree)
{
    constexpr int numValues = ParameterSet::numStepValues;
    const auto slices = (size_t) (numPatterns * numLanes);

    maskParams.reserve (slices);
    speedLengthParams.reserve (slices * 2);
    stepParams.reserve (slices * numSteps * numValues);
    timeParams.reserve (slices * numSteps);
    skipParams.reserve (slices * numSteps);

    juce::ValueTree root ("miscData");

    for (int p = 0; p < numPatterns; ++p)
    {
        juce::ValueTree patternNode ("pattern" + juce::String (p + 1));
        patternNode.setProperty ("trackspeed", 0, nullptr);
        patternNode.setProperty ("tracklength", 0, nullptr);

        for (int t = 0; t < numLanes; ++t)
        {
            const auto prefix = patternPrefix (p, t);

            juce::ValueTree trackNode ("track" + juce::String (t + 1));
            trackNode.setProperty ("mask" + juce::String (t + 1), 0, nullptr);

            maskParams.push_back (makeInt (prefix + "mask", 0, 65535, 0));
            speedLengthParams.push_back (makeInt (prefix + "speed", 1, 10, 7));
            speedLengthParams.push_back (makeInt (prefix + "length", 1, 16, 8));

            for (int s = 0; s < numSteps; ++s)
            {
                const auto stepPrefix = prefix + "S" + juce::String (s + 1);
                juce::ValueTree stepNode ("step" + juce::String (s + 1));

                for (int i = 0; i < numValues; ++i)
                {
                    stepNode.setProperty (ParameterSet::parameterStrs[i], 1.0, nullptr);
                    stepParams.push_back (makeUnit (stepPrefix + "M" + juce::String (i)));
                }

                // The Time and Skip objects of a track share one identifier: they are only
                // ever reached by index.
                stepNode.setProperty ("Time", 1.0, nullptr);
                timeParams.push_back (makeUnit (prefix + "S"));
                stepNode.setProperty ("Skip", 1.0, nullptr);
                skipParams.push_back (makeUnit (prefix + "S"));

                trackNode.appendChild (stepNode, nullptr);
            }

            patternNode.appendChild (trackNode, nullptr);
        }

        root.appendChild (patternNode, nullptr);
    }

    tree = root;
}

void VEXDrumAudioProcessor::saveTrackMisc (int pattern)
{
    if (pattern < 0 || pattern >= numPatterns)
        return;

    for (int t = 0; t < numLanes; ++t)
    {
        const auto slice = (size_t) (pattern * numLanes + t);
        const std::pair<juce::RangedAudioParameter*, ParamSlot&> copies[] = {
            { liveTracks[t].speed, speedLengthParams[slice * 2] },
            { liveTracks[t].length, speedLengthParams[slice * 2 + 1] },
        };

        for (auto& [live, stored] : copies)
        {
            const float value = live->getValue();
            stored->setValue (value);
            stored->sendValueChangedMessageToListeners (value);
        }
    }
}

void VEXDrumAudioProcessor::saveStateToTree (juce::ValueTree& tree)
{
    if (! tree.isValid())
        return;

    const auto& names = StoreTreeNames::get();

    for (int p = 0; p < numPatterns; ++p)
    {
        auto patternNode = tree.getOrCreateChildWithName (names.pattern[p], nullptr);

        for (int t = 0; t < numLanes; ++t)
        {
            const auto slice = (size_t) (p * numLanes + t);
            auto trackNode = patternNode.getOrCreateChildWithName (names.track[t], nullptr);

            trackNode.setProperty (names.trackMask[t], (double) maskParams[slice]->getValue(), nullptr);
            trackNode.setProperty (names.trackSpeed, (double) speedLengthParams[slice * 2]->getValue(), nullptr);
            trackNode.setProperty (names.trackLength, (double) speedLengthParams[slice * 2 + 1]->getValue(), nullptr);

            for (int s = 0; s < numSteps; ++s)
            {
                const auto stepIndex = slice * numSteps + (size_t) s;
                auto stepNode = trackNode.getOrCreateChildWithName (names.step[s], nullptr);

                for (int i = 0; i < ParameterSet::numStepValues; ++i)
                    stepNode.setProperty (names.stepValue[i],
                                          (double) stepParams[stepIndex * ParameterSet::numStepValues + (size_t) i]->getValue(), nullptr);

                stepNode.setProperty (names.time, (double) timeParams[stepIndex]->getValue(), nullptr);
                stepNode.setProperty (names.skip, (double) skipParams[stepIndex]->getValue(), nullptr);
            }
        }
    }
}
