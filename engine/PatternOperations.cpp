// Clear and paste of patterns and tracks (pattern-store objects only) and clear, copy and
// paste of a voice (host parameters). Message thread; callers pass valid indices.

#include "engine/PluginProcessor.h"
#include "engine/StoreTreeNames.h"

namespace
{
    using ParamSlot = VEXDrumAudioProcessor::ParamSlot;

    void setAndNotify (juce::AudioProcessorParameter& p, float value)
    {
        p.setValue (value);
        p.sendValueChangedMessageToListeners (value);
    }

    float readStored (const juce::ValueTree& node, const juce::Identifier& name)
    {
        return (float) (double) node.getProperty (name, 0.0);
    }

    // A voice in clipboard order: the identifier suffixes without their leading blank.
    constexpr const char* voiceSuffixes[] = { " LEVEL", " PAN", " FREQUENCY START", " FREQUENCY END", " RATIO", " WAVE",
                                              " FEEDBACK", " RELEASE1", " RELEASE2", " SPEED", " ALGO" };
}

void VEXDrumAudioProcessor::clearTrackSlice (int pattern, int track)
{
    const auto slice = (size_t) (pattern * numLanes + track);

    setAndNotify (*maskParams[slice], 0.0f);
    setAndNotify (*speedLengthParams[slice * 2], 0.7f);      // speed 7
    setAndNotify (*speedLengthParams[slice * 2 + 1], 0.5f);  // 8.5 rounds to the even 8

    const auto first = slice * numSteps * ParameterSet::numStepValues;
    for (size_t k = 0; k < (size_t) (numSteps * ParameterSet::numStepValues); ++k)
        stepParams[first + k]->setValue (0.0f);
}

void VEXDrumAudioProcessor::pasteTrackSlice (int pattern, int track, const juce::ValueTree& source, const juce::Identifier& maskName)
{
    const auto& names = StoreTreeNames::get();
    const auto slice = (size_t) (pattern * numLanes + track);

    maskParams[slice]->setValue (readStored (source, maskName));
    speedLengthParams[slice * 2]->setValue (readStored (source, names.trackSpeed));
    speedLengthParams[slice * 2 + 1]->setValue (readStored (source, names.trackLength));

    for (int k = 0; k < numSteps; ++k)
    {
        const auto stepNode = source.getChildWithName (names.step[k]);
        const auto stepIndex = slice * numSteps + (size_t) k;

        for (int i = 0; i < ParameterSet::numStepValues; ++i)
            stepParams[stepIndex * ParameterSet::numStepValues + (size_t) i]->setValue (readStored (stepNode, names.stepValue[i]));

        timeParams[stepIndex]->setValue (readStored (stepNode, names.time));
        skipParams[stepIndex]->setValue (readStored (stepNode, names.skip));
    }
}

void VEXDrumAudioProcessor::initPattern (int pattern)
{
    for (int t = 0; t < numLanes; ++t)
        clearTrackSlice (pattern, t);
}

void VEXDrumAudioProcessor::loadPattern (int pattern, juce::ValueTree& tree)
{
    const auto& names = StoreTreeNames::get();

    for (int t = 0; t < numLanes; ++t)
        pasteTrackSlice (pattern, t, tree.getChildWithName (names.track[t]), names.trackMask[t]);
}

void VEXDrumAudioProcessor::initTrack (int track)
{
    const int active = activePattern.load();
    if (active >= 0)
        clearTrackSlice (active, track);
}

void VEXDrumAudioProcessor::loadTrack (int track, juce::ValueTree& tree)
{
    const int active = activePattern.load();
    if (active >= 0)
        pasteTrackSlice (active, track, tree, StoreTreeNames::get().mask);
}

void VEXDrumAudioProcessor::initVoice (int voice)
{
    for (const auto* suffix : voiceSuffixes)
        if (auto* p = apvts.getParameter (ParameterIds::voice (voice + 1, suffix)))
            setAndNotify (*p, p->getDefaultValue());
}

void VEXDrumAudioProcessor::saveVoice (int voice, juce::ValueTree& tree)
{
    if (! tree.isValid())
        return;

    for (const auto* suffix : voiceSuffixes)
        if (auto* p = apvts.getParameter (ParameterIds::voice (voice + 1, suffix)))
            tree.setProperty (juce::String (suffix + 1), (double) p->getValue(), nullptr);
}

void VEXDrumAudioProcessor::loadVoice (int voice, juce::ValueTree& tree)
{
    for (const auto* suffix : voiceSuffixes)
        if (auto* p = apvts.getParameter (ParameterIds::voice (voice + 1, suffix)))
            setAndNotify (*p, readStored (tree, juce::String (suffix + 1)));
}
