#include "support/ActivePattern.h"

void tavro::selectActivePattern (VEXDrumAudioProcessor& processor, int pattern)
{
    auto* selection = processor.apvts.getParameter (tavro::ParameterIds::pattern);
    selection->setValueNotifyingHost (selection->convertTo0to1 ((float) pattern));

    juce::AudioBuffer<float> noSamples (processor.getTotalNumOutputChannels(), 0);
    juce::MidiBuffer noMidi;
    processor.processBlock (noSamples, noMidi);
}
