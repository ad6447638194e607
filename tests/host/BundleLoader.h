#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/** Loads the plug-in from one of its built bundles through JUCE's own plug-in hosting, the way
    a JUCE-based host would. Create, use and destroy it on the message thread, and destroy every
    instance it made before the loader itself. */
class BundleLoader
{
public:
    enum class Format
    {
        vst3,
        lv2
    };

    explicit BundleLoader (Format format);
    ~BundleLoader();

    /** The descriptions the format finds in the built bundle (one is expected). */
    const juce::OwnedArray<juce::PluginDescription>& getDescriptions() const noexcept { return descriptions; }

    /** A new instance of the first description, or null with `error` set. */
    std::unique_ptr<juce::AudioPluginInstance> createInstance (double sampleRate, int blockSize, juce::String& error);

    static juce::String formatName (Format format);

private:
    std::unique_ptr<juce::AudioPluginFormat> pluginFormat;
    juce::OwnedArray<juce::PluginDescription> descriptions;
};

/** The instance's parameter with this name as the host shows it, or null. */
juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& instance, const juce::String& name);
