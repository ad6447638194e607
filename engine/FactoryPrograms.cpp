// Factory programs: the embedded state blobs named "preset" + stem + "_bin", in the
// resource table's order. The program name is the stem with "_" shown as a blank.

#include "engine/PluginProcessor.h"

#include <BinaryData.h>

namespace
{
    constexpr int defaultProgramIndex = 13;

    const char* const programPrefix = "preset";
    const char* const programSuffix = "_bin";

    bool isProgramResource (const std::string& name)
    {
        const std::string prefix (programPrefix), suffix (programSuffix);
        return name.size() >= prefix.size() + suffix.size()
            && name.compare (0, prefix.size(), prefix) == 0
            && name.compare (name.size() - suffix.size(), suffix.size(), suffix) == 0;
    }

    std::pair<const char*, int> findProgramBlob (const std::string& stem)
    {
        int size = 0;
        const auto resourceName = programPrefix + stem + programSuffix;
        const char* data = BinaryData::getNamedResource (resourceName.c_str(), size);
        return { data, size };
    }
}

void VEXDrumAudioProcessor::buildProgramList()
{
    programNames.clear();
    numPrograms = 0;

    // The generated list has no null terminator: its size bounds it.
    for (int k = 0; k < BinaryData::namedResourceListSize; ++k)
    {
        const char* entry = BinaryData::namedResourceList[k];
        if (entry == nullptr)
            break;

        const std::string name (entry);
        if (! isProgramResource (name))
            continue;

        programNames.push_back (name.substr (std::strlen (programPrefix), name.size() - std::strlen (programPrefix) - std::strlen (programSuffix)));
        ++numPrograms;
    }
}

void VEXDrumAudioProcessor::loadDefaultProgram()
{
    if (defaultProgramIndex >= numPrograms)
        return;

    const auto [data, size] = findProgramBlob (programNames[(size_t) defaultProgramIndex]);
    if (data != nullptr && size > 0)
        setStateInformation (data, size);
}

int VEXDrumAudioProcessor::getNumPrograms()
{
    return numPrograms;
}

int VEXDrumAudioProcessor::getCurrentProgram()
{
    return currentProgram.load();
}

void VEXDrumAudioProcessor::setCurrentProgram (int index)
{
    // A number the plug-in has no program for changes nothing, whoever passes it: the patched
    // LV2 client refuses such a number from a host before it gets here, Debian's own does not.
    if (index < 0 || index >= numPrograms)
        return;

    currentProgram.store (index);

    const auto [data, size] = findProgramBlob (programNames[(size_t) index]);
    if (data != nullptr && size > 0)
    {
        activePattern.store (-1);
        setStateInformation (data, size);
    }
}

const juce::String VEXDrumAudioProcessor::getProgramName (int index)
{
    if (index < 0 || index >= numPrograms)
        return {};

    return juce::String::fromUTF8 (programNames[(size_t) index].c_str()).replace ("_", " ");
}

void VEXDrumAudioProcessor::changeProgramName (int index, const juce::String& newName)
{
    if (index >= 0 && index < numPrograms)
        programNames[(size_t) index] = newName.toStdString();
}
