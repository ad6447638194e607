// The saved state: the parameter state's tree (one "PARAM" node per host parameter) with the
// pattern store as its "miscData" child, written as a juce::ValueTree binary stream. The same
// bytes are the host's saved state, a user preset file and a factory program.

#include "engine/PluginProcessor.h"
#include "engine/StateBlobValidator.h"
#include "engine/StoreTreeNames.h"

#include <algorithm>
#include <limits>
#include <set>

namespace
{
    const juce::Identifier paramType { "PARAM" };
    const juce::Identifier idProperty { "id" };
    const juce::Identifier valueProperty { "value" };
    const juce::Identifier versionProperty { "version" };
    const juce::String stateVersion { "1.3.3" };

    size_t streamSize (const juce::var& value)
    {
        juce::MemoryOutputStream out;
        value.writeToStream (out);
        return out.getDataSize();
    }

    /** Makes a property as long in the stream as a save can make it: a save writes a double
        where the value differs from the one it holds, and keeps it otherwise. */
    void widenToASavedValue (juce::ValueTree& node, const juce::Identifier& name)
    {
        static const size_t doubleSize = streamSize (0.5);

        if (const auto* value = node.getPropertyPointer (name); value != nullptr && (value->isDouble() || streamSize (*value) >= doubleSize))
            return;

        node.removeProperty (name, nullptr);
        node.setProperty (name, 0.5, nullptr);
    }

    void write (const juce::ValueTree& tree, juce::MemoryBlock& destData)
    {
        destData.reset();
        juce::MemoryOutputStream out (destData, false);
        tree.writeToStream (out);
        out.flush();
        destData.setSize (out.getDataSize());
    }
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
    auto snapshot = apvts.copyState();
    write (snapshot, destData);

    // No load accepts a state whose save would be refused, so this should never happen. If
    // it does, the host or the preset file gets the sound (every parameter and pattern)
    // without the content this plug-in does not use, rather than bytes that load nothing.
    // The bytes are the snapshot's: checked as the tree they hold, without reading them back.
    const auto rootType = snapshot.getType();
    keepParametersMissingFrom (snapshot);

    if (! tavro::StateBlobValidator::isWellFormed (destData.getData(), destData.getSize()) || ! savesWithinBounds (snapshot))
        writeOwnStateOnly (rootType, destData);
}

void VEXDrumAudioProcessor::writeOwnStateOnly (const juce::Identifier& rootType, juce::MemoryBlock& destData)
{
    for (const auto& type : { rootType, juce::Identifier ("Parameters") })
    {
        juce::ValueTree own (type);
        own.setProperty (versionProperty, stateVersion, nullptr);
        keepParametersMissingFrom (own);

        auto misc = tavro::PatternStore::createTree();
        patternStore.writeTree (misc);
        own.appendChild (misc, nullptr);

        write (own, destData);

        if (acceptsState (destData.getData(), destData.getSize()))
            return;
    }
}

void VEXDrumAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // Bytes from a host session or a user file: a blob that is not well formed changes
    // nothing at all, so an empty preset file cannot wipe the user's pattern edits.
    auto loaded = readWellFormedState (data, sizeInBytes);
    if (! loaded.isValid())
        return;

    const std::lock_guard<std::recursive_mutex> guard (stateGuard);

    keepParametersMissingFrom (loaded);

    // Nor does a state whose own save would be refused: loaded, every later save of the
    // session would be lost.
    if (! savesWithinBounds (loaded.createCopy()))
        return;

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

bool VEXDrumAudioProcessor::acceptsState (const void* data, size_t sizeInBytes)
{
    if (sizeInBytes > (size_t) std::numeric_limits<int>::max())
        return false;

    auto loaded = readWellFormedState (data, (int) sizeInBytes);
    if (! loaded.isValid())
        return false;

    const std::lock_guard<std::recursive_mutex> guard (stateGuard);
    keepParametersMissingFrom (loaded);
    return savesWithinBounds (loaded);
}

juce::ValueTree VEXDrumAudioProcessor::readWellFormedState (const void* data, int sizeInBytes)
{
    // The tree reader trusts its input; the structure check goes first.
    if (data == nullptr || sizeInBytes <= 0 || ! tavro::StateBlobValidator::isWellFormed (data, (size_t) sizeInBytes))
        return {};

    return juce::ValueTree::readFromData (data, (size_t) sizeInBytes);
}

bool VEXDrumAudioProcessor::savesWithinBounds (juce::ValueTree state)
{
    // Turns `state` into the tree that the first save after loading it can write at most: the
    // pattern store filled in (or, where the state has none, the current one appended),
    // "version", and each value a save may rewrite as long as a save can make it. Each of
    // those is either in the state already or counted here once, so the save of an accepted
    // state is accepted again.
    auto misc = state.getChildWithName (tavro::StoreTreeNames::get().miscData);

    if (! misc.isValid())
    {
        misc = patternTree.createCopy();
        state.appendChild (misc, nullptr);
    }

    tavro::PatternStore::visitWrittenValues (misc, widenToASavedValue);

    state.setProperty (versionProperty, stateVersion, nullptr);

    // The parameter state writes each parameter's value into a child of the root whose "id"
    // names it.
    std::set<juce::String> ids;
    for (auto* p : getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            ids.insert (ranged->paramID);

    for (auto child : state)
        if (ids.count (child[idProperty].toString()) > 0)
            widenToASavedValue (child, valueProperty);

    juce::MemoryOutputStream out;
    state.writeToStream (out);
    return tavro::StateBlobValidator::isWellFormed (out.getData(), out.getDataSize());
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
