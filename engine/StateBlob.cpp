// The saved state: the parameter state's tree (one "PARAM" node per host parameter) with the
// pattern store as its "miscData" child, written as a juce::ValueTree binary stream. The same
// bytes are the host's saved state, a user preset file and a factory program.

#include "engine/PluginProcessor.h"
#include "engine/StateBlobValidator.h"
#include "engine/StoreTreeNames.h"

#include <algorithm>

namespace
{
    const juce::Identifier paramType { "PARAM" };
    const juce::Identifier idProperty { "id" };
    const juce::Identifier valueProperty { "value" };
    const juce::Identifier versionProperty { "version" };
    const juce::String stateVersion { "1.3.3" };
}

void VEXDrumAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // Excludes the audio thread's pattern switch, which only ever tries this lock.
    const std::lock_guard<std::recursive_mutex> guard (stateGuard);

    const int active = activePattern.load();

    if (active >= 0 && active < numPatterns)
    {
        storeLiveMasks (active);
        saveTrackMisc (active);
    }

    saveStateToTree (patternTree);

    auto root = apvts.state;
    const auto firstMisc = root.getChildWithName (tavro::StoreTreeNames::get().miscData);

    if (firstMisc.isValid() && firstMisc != patternTree)
        root.removeChild (firstMisc, nullptr);

    if (root.indexOf (patternTree) < 0)
        root.appendChild (patternTree, nullptr);

    root.setProperty (versionProperty, stateVersion, nullptr);

    // copyState flushes the latest parameter values into the "PARAM" nodes under the
    // parameter state's own lock; the parameter state updates them only on a timer.
    const auto snapshot = apvts.copyState();

    destData.reset();
    juce::MemoryOutputStream out (destData, false);
    snapshot.writeToStream (out);
    out.flush();
    destData.setSize (out.getDataSize());
}

void VEXDrumAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // Bytes from a host session or a user file: a blob that is not well formed changes
    // nothing at all, so an empty preset file cannot wipe the user's pattern edits.
    if (sizeInBytes <= 0 || ! tavro::StateBlobValidator::isWellFormed (data, (size_t) sizeInBytes))
        return;

    auto loaded = juce::ValueTree::readFromData (data, (size_t) sizeInBytes);
    if (! loaded.isValid())
        return;

    const std::lock_guard<std::recursive_mutex> guard (stateGuard);

    keepParametersMissingFrom (loaded);
    apvts.replaceState (loaded);

    const auto misc = apvts.state.getChildWithName (tavro::StoreTreeNames::get().miscData);

    if (misc.isValid())
    {
        patternTree = misc;
        patternStore.readTree (misc);
    }

    // The loaded pattern goes live at once, not with the next audio block: an edit or
    // automation that comes before that block is kept.
    activatePattern (selectedPattern());
    stateLoadedFlag.store (true);
}

void VEXDrumAudioProcessor::keepParametersMissingFrom (juce::ValueTree& loaded)
{
    // The parameter state would reset a parameter without a "PARAM" node to its default and
    // give it a node without a value; such a parameter keeps its value instead, recorded in a
    // node appended in identifier order, as a fresh state orders them.
    std::vector<juce::RangedAudioParameter*> missing;

    for (auto* p : getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            if (! loaded.getChildWithProperty (idProperty, ranged->paramID).isValid())
                missing.push_back (ranged);

    std::sort (missing.begin(), missing.end(),
               [] (auto* a, auto* b) { return a->paramID.toStdString() < b->paramID.toStdString(); });

    for (auto* p : missing)
    {
        juce::ValueTree node (paramType);
        node.setProperty (idProperty, p->paramID, nullptr);
        node.setProperty (valueProperty, (double) p->convertFrom0to1 (p->getValue()), nullptr);
        loaded.appendChild (node, nullptr);
    }
}
