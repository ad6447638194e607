/*
 * Switches patterns by setting the parameter, then running a zero-length block so the processor
 * performs the switch.
 */
#include "support/ActivePattern.h"

#include "support/HostParameters.h"

void tavro::selectActivePattern (VEXDrumAudioProcessor& processor, int pattern)
{
    setPlain (processor, ParameterIds::pattern, (float) pattern);

    juce::AudioBuffer<float> noSamples (processor.getTotalNumOutputChannels(), 0);
    juce::MidiBuffer noMidi;
    processor.processBlock (noSamples, noMidi);
}
