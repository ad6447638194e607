#pragma once

#include "BundleLoader.h"

#include <cstdint>
#include <memory>

/** The built VST3 hosted by JUCE, and its saved states as a JUCE-based host keeps them: XML
    holding the component state in base64. The component state is the plug-in's own blob
    followed by JUCE's private-data section: a zero int64, the private data (a ValueTree
    stream holding the bypass), its size as an int64 and "JUCEPrivateData". Message thread. */
namespace Vst3HostedState
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr size_t sizeField = sizeof (int64_t);
    extern const juce::String trailerIdentifier;

    /** Made on first use; release it when a suite ends, while JUCE is still initialised. */
    BundleLoader& loader();
    void releaseLoader();

    /** A new instance, or null with a test failure. */
    std::unique_ptr<juce::AudioPluginInstance> makeInstance();

    /** The host's view of lane 1's level, or NaN when the instance has no such parameter. */
    float voice1Level (juce::AudioPluginInstance& instance);
    void setVoice1Level (juce::AudioPluginInstance& instance, float normalised);

    /** The host's view of the bypass that the wrapper adds, or NaN without one. */
    float bypass (juce::AudioPluginInstance& instance);

    juce::MemoryBlock hostState (juce::AudioPluginInstance& instance);
    juce::MemoryBlock componentState (const juce::MemoryBlock& hostBlob);
    juce::MemoryBlock withComponentState (const juce::MemoryBlock& hostBlob, const juce::MemoryBlock& component);

    /** The size that a component state's trailer gives its private data. */
    int64_t privateDataSize (const juce::MemoryBlock& component);

    /** The component state with the private data replaced by `body` (and the size to match). */
    juce::MemoryBlock withPrivateData (const juce::MemoryBlock& component, const juce::MemoryBlock& body);

    /** Renders a few blocks with a note, as a host would go on after a load. */
    void renderSomeBlocks (juce::AudioPluginInstance& instance);

    /** An instance whose state differs from a fresh one's (lane 1's level at 0.23), and its
        saved state. */
    struct Source
    {
        Source();

        std::unique_ptr<juce::AudioPluginInstance> instance;
        juce::MemoryBlock blob, component;
    };
}
