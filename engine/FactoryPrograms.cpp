#include "engine/PluginProcessor.h"

void VEXDrumAudioProcessor::buildProgramList() {}

void VEXDrumAudioProcessor::loadDefaultProgram() {}

int VEXDrumAudioProcessor::getNumPrograms()
{
    return juce::jmax (1, numPrograms);
}

int VEXDrumAudioProcessor::getCurrentProgram()
{
    return currentProgram.load();
}

void VEXDrumAudioProcessor::setCurrentProgram (int index)
{
    if (index < 0 || index >= numPrograms)
        return;

    currentProgram.store (index);
}

const juce::String VEXDrumAudioProcessor::getProgramName (int index)
{
    if (index < 0 || index >= numPrograms)
        return {};

    return juce::String (programNames[(size_t) index]).replace ("_", " ");
}

void VEXDrumAudioProcessor::changeProgramName (int index, const juce::String& newName)
{
    if (index >= 0 && index < numPrograms)
        programNames[(size_t) index] = newName.toStdString();
}
