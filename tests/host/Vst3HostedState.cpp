/*
 * Helpers for loading the built VST3 through one shared BundleLoader and for reading and rewriting
 * the state a JUCE host saves for it. hostState takes the host's blob, componentState pulls out
 * the base64 text of its IComponent child, and withComponentState puts a changed component state
 * back. privateDataSize and withPrivateData read and rebuild the component state's trailer by
 * counting back from its end. Source combines these: it makes an instance, moves one parameter and
 * keeps both states. The loader is created by the first makeInstance and stays until
 * releaseLoader.
 */
#include "Vst3HostedState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace Vst3HostedState
{
    // The identifier's length is part of every offset taken from the end of a component state, so
    // it must match what the wrapper writes.
    const juce::String trailerIdentifier { "JUCEPrivateData" };

    namespace
    {
        std::unique_ptr<BundleLoader> sharedLoader;

        juce::AudioProcessorParameter* voice1LevelParameter (juce::AudioPluginInstance& instance)
        {
            return findParameter (instance, "Voice 1 Level");
        }

        // Counts back past the identifier and the int64 size field; for a 1000-byte state that is
        // 1000 - 15 - 8 = 977. A block shorter than those 23 bytes wraps the unsigned result.
        size_t sizeFieldOffset (const juce::MemoryBlock& component)
        {
            return component.getSize() - (size_t) trailerIdentifier.length() - sizeField;
        }
    }

    BundleLoader& loader()
    {
        // Created lazily so that every test and suite in the process shares one loaded bundle.
        if (sharedLoader == nullptr)
            sharedLoader = std::make_unique<BundleLoader> (BundleLoader::Format::vst3);
        return *sharedLoader;
    }

    void releaseLoader() { sharedLoader.reset(); }

    std::unique_ptr<juce::AudioPluginInstance> makeInstance()
    {
        juce::String error;
        // On failure the loader fills `error`, and it is streamed into the test failure.
        auto instance = loader().createInstance (sampleRate, blockSize, error);
        EXPECT_NE (instance, nullptr) << error;
        return instance;
    }

    float voice1Level (juce::AudioPluginInstance& instance)
    {
        if (auto* parameter = voice1LevelParameter (instance))
            return parameter->getValue();

        // NaN marks a missing parameter because it compares unequal to every value, so any
        // expectation against it fails.
        return std::numeric_limits<float>::quiet_NaN();
    }

    void setVoice1Level (juce::AudioPluginInstance& instance, float normalised)
    {
        // Without the parameter this does nothing, and later reads return NaN.
        if (auto* parameter = voice1LevelParameter (instance))
            parameter->setValueNotifyingHost (normalised);
    }

    float bypass (juce::AudioPluginInstance& instance)
    {
        if (auto* parameter = instance.getBypassParameter())
            return parameter->getValue();

        return std::numeric_limits<float>::quiet_NaN();
    }

    juce::MemoryBlock hostState (juce::AudioPluginInstance& instance)
    {
        juce::MemoryBlock state;
        instance.getStateInformation (state);
        return state;
    }

    juce::MemoryBlock componentState (const juce::MemoryBlock& hostBlob)
    {
        juce::MemoryBlock component;
        // An unreadable blob or a missing IComponent child gives an empty block rather than an
        // error.
        if (const auto xml = juce::AudioProcessor::getXmlFromBinary (hostBlob.getData(), (int) hostBlob.getSize()))
            if (const auto* chunk = xml->getChildByName ("IComponent"))
                component.fromBase64Encoding (chunk->getAllSubText());
        return component;
    }

    juce::MemoryBlock withComponentState (const juce::MemoryBlock& hostBlob, const juce::MemoryBlock& component)
    {
        // Nothing here is null-checked, so the blob must hold XML with an IComponent child. The
        // old text is deleted before the new base64 is added, so the chunk holds only the new
        // state.
        auto xml = juce::AudioProcessor::getXmlFromBinary (hostBlob.getData(), (int) hostBlob.getSize());
        auto* chunk = xml->getChildByName ("IComponent");
        chunk->deleteAllTextElements();
        chunk->addTextElement (component.toBase64Encoding());

        juce::MemoryBlock blob;
        juce::AudioProcessor::copyXmlToBinary (*xml, blob);
        return blob;
    }

    int64_t privateDataSize (const juce::MemoryBlock& component)
    {
        int64_t size = 0;
        // Copies exactly the eight size bytes at the offset counted back from the end.
        std::memcpy (&size, static_cast<const char*> (component.getData()) + sizeFieldOffset (component), sizeField);
        return size;  // the wrapper writes it little-endian, as this machine reads it
    }

    juce::MemoryBlock withPrivateData (const juce::MemoryBlock& component, const juce::MemoryBlock& body)
    {
        // The plug-in's own bytes are what remain after removing the private data, the zero and
        // size int64s, and the identifier. For example, 1000 - 60 - 16 - 15 = 909. The rebuilt
        // trailer follows them in the same order, with the size taken from `body`.
        const auto pluginBytes = component.getSize() - (size_t) privateDataSize (component) - 2 * sizeField
                               - (size_t) trailerIdentifier.length();

        juce::MemoryOutputStream out;
        out.write (component.getData(), pluginBytes);
        out.writeInt64 (0);
        out.write (body.getData(), body.getSize());
        out.writeInt64 ((juce::int64) body.getSize());
        out << trailerIdentifier;
        return out.getMemoryBlock();
    }

    void renderSomeBlocks (juce::AudioPluginInstance& instance)
    {
        // The note-on is sent only in the first of the four blocks, because the buffer is cleared
        // after each one. releaseResources then ends the session, as prepareToPlay began it.
        instance.prepareToPlay (sampleRate, blockSize);
        juce::AudioBuffer<float> buffer (instance.getTotalNumOutputChannels(), blockSize);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);

        for (int block = 0; block < 4; ++block)
        {
            instance.processBlock (buffer, midi);
            midi.clear();
        }

        instance.releaseResources();
    }

    Source::Source()
    {
        // If makeInstance fails, the test has already failed, and blob and component stay empty.
        instance = makeInstance();
        if (instance == nullptr)
            return;

        // The level is moved before saving, so that a load which did nothing would still show the
        // fresh value.
        setVoice1Level (*instance, 0.23f);
        blob = hostState (*instance);
        component = componentState (blob);
    }
}
