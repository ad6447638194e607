/*
 * Entry point the plug-in wrapper calls to create each processor instance.
 */
#include "engine/PluginProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VEXDrumAudioProcessor();
}
