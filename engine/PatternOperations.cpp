// The processor's side of the pattern store (its tree, the copies of the live track values)
// and the clear, copy and paste operations of the editor's menus: patterns and tracks change
// store objects only, voices change host parameters. Message thread unless noted; callers
// pass valid indices.

#include "engine/PluginProcessor.h"
#include "engine/StoreTreeNames.h"
#include "engine/VoiceSettings.h"

namespace
{
    // setValue alone changes the value silently; the message is what tells the parameter's
    // listeners, such as editor bindings, to refresh.
    void setAndNotify (juce::AudioProcessorParameter& p, float value)
    {
        p.setValue (value);
        p.sendValueChangedMessageToListeners (value);
    }
}

void VEXDrumAudioProcessor::createPatternTree (juce::ValueTree& tree)
{
    tree = tavro::PatternStore::createTree();
}

void VEXDrumAudioProcessor::saveTrackMisc (int pattern)
{
    // An out-of-range pattern returns without copying anything; storeLiveMasks has no such check.
    if (pattern < 0 || pattern >= numPatterns)
        return;

    for (int t = 0; t < numLanes; ++t)
    {
        // Copies the live speed and length as normalised values into the pattern's store objects,
        // with notification; masks are copied separately by storeLiveMasks.
        setAndNotify (patternStore.speed (pattern, t), liveTracks[t].speed->getValue());
        setAndNotify (patternStore.length (pattern, t), liveTracks[t].length->getValue());
    }
}

void VEXDrumAudioProcessor::storeLiveMasks (int pattern)
{
    for (int t = 0; t < numLanes; ++t)
        patternStore.mask (pattern, t).setValue (liveTracks[t].mask->getValue());
}

void VEXDrumAudioProcessor::saveStateToTree (juce::ValueTree& tree)
{
    // An invalid tree is skipped; otherwise writeTree adds any pattern, track or step node the
    // tree lacks.
    if (tree.isValid())
        patternStore.writeTree (tree);
}

void VEXDrumAudioProcessor::initPattern (int pattern)
{
    // Each clear resets mask, speed, length and step values, and leaves Time and Skip as they are.
    for (int t = 0; t < numLanes; ++t)
        patternStore.clearTrack (pattern, t);
}

void VEXDrumAudioProcessor::loadPattern (int pattern, juce::ValueTree& tree)
{
    patternStore.readPattern (pattern, tree);
}

void VEXDrumAudioProcessor::initTrack (int track)
{
    // A negative active pattern skips the clear.
    const int active = activePattern.load();
    if (active >= 0)
        patternStore.clearTrack (active, track);
}

void VEXDrumAudioProcessor::loadTrack (int track, juce::ValueTree& tree)
{
    const int active = activePattern.load();
    // Uses the plain mask name that the track clipboard uses, not the numbered one of pattern
    // nodes.
    if (active >= 0)
        patternStore.readTrack (active, track, tree, tavro::StoreTreeNames::get().mask);
}

void VEXDrumAudioProcessor::initVoice (int voice)
{
    // Voices count from 0 and lane identifiers from 1, hence voice + 1. Only the eleven voice
    // settings reset; the toggle and solo switches keep their values, and a setting whose
    // parameter is not found is skipped.
    for (const auto& setting : tavro::voiceSettings)
        if (auto* p = apvts.getParameter (tavro::ParameterIds::voice (voice + 1, setting.parameter.idSuffix)))
            setAndNotify (*p, p->getDefaultValue());
}

void VEXDrumAudioProcessor::saveVoice (int voice, juce::ValueTree& tree)
{
    if (! tree.isValid())
        return;

    for (const auto& setting : tavro::voiceSettings)
        if (auto* p = apvts.getParameter (tavro::ParameterIds::voice (voice + 1, setting.parameter.idSuffix)))
            tree.setProperty (setting.clipboardName(), (double) p->getValue(), nullptr);
}

void VEXDrumAudioProcessor::loadVoice (int voice, juce::ValueTree& tree)
{
    for (const auto& setting : tavro::voiceSettings)
        if (auto* p = apvts.getParameter (tavro::ParameterIds::voice (voice + 1, setting.parameter.idSuffix)))
            setAndNotify (*p, (float) (double) tree.getProperty (setting.clipboardName(), 0.0));
}
