#include "engine/PluginProcessor.h"

void VEXDrumAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto state = apvts.copyState();
    destData.reset();
    juce::MemoryOutputStream out (destData, false);
    state.writeToStream (out);
}

void VEXDrumAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto tree = juce::ValueTree::readFromData (data, (size_t) sizeInBytes);
    if (tree.isValid())
        apvts.replaceState (tree);

    activePattern.store (-1);
    stateLoadedFlag.store (true);
}
