#include "BundleLoader.h"

#include "tests/support/TemporaryFolder.h"

#include <cstdlib>

namespace
{
    /** Points HOME at an empty folder while it lives: the LV2 format searches ~/.lv2 when it is
        created, and a copy installed there with the same URI would shadow the built bundle. */
    class ScopedEmptyHome
    {
    public:
        ScopedEmptyHome()
        {
            if (const auto* home = std::getenv ("HOME"))
                previous = home;

            setenv ("HOME", folder.get().getFullPathName().toRawUTF8(), 1);
        }

        ~ScopedEmptyHome()
        {
            if (previous.isNotEmpty())
                setenv ("HOME", previous.toRawUTF8(), 1);
            else
                unsetenv ("HOME");
        }

    private:
        tavro::TestSupport::TemporaryFolder folder { "tavro-host-home" };
        juce::String previous;
    };
}

BundleLoader::BundleLoader (Format format)
{
    if (format == Format::vst3)
    {
        pluginFormat = std::make_unique<juce::VST3PluginFormat>();
        pluginFormat->findAllTypesForFile (descriptions, TAVRO_VST3_BUNDLE);
        return;
    }

    {
        const ScopedEmptyHome emptyHome;
        pluginFormat = std::make_unique<juce::LV2PluginFormat>();
    }

    // LV2 finds plug-ins by URI once the folder that holds the bundle has been searched.
    const juce::File bundle (TAVRO_LV2_BUNDLE);
    pluginFormat->searchPathsForPlugins (juce::FileSearchPath (bundle.getParentDirectory().getFullPathName()), false, false);
    pluginFormat->findAllTypesForFile (descriptions, TAVRO_LV2_URI);
}

BundleLoader::~BundleLoader() = default;

std::unique_ptr<juce::AudioPluginInstance> BundleLoader::createInstance (double sampleRate, int blockSize, juce::String& error)
{
    if (descriptions.isEmpty())
    {
        error = "no plug-in found in the bundle";
        return {};
    }

    return pluginFormat->createInstanceFromDescription (*descriptions.getFirst(), sampleRate, blockSize, error);
}

juce::String BundleLoader::formatName (Format format)
{
    return format == Format::vst3 ? "VST3" : "LV2";
}

juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& instance, const juce::String& name)
{
    for (auto* parameter : instance.getParameters())
        if (parameter->getName (1024) == name)
            return parameter;

    return nullptr;
}
