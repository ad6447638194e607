#include "engine/PluginProcessor.h"

#include <ctime>

juce::AudioProcessor::BusesProperties VEXDrumAudioProcessor::sevenStereoOutputs()
{
    BusesProperties buses;
    buses.addBus (false, "Output", juce::AudioChannelSet::stereo(), true);

    for (int n = 1; n <= numLanes; ++n)
        buses.addBus (false, "Aux " + juce::String (n), juce::AudioChannelSet::stereo(), true);

    return buses;
}

VEXDrumAudioProcessor::VEXDrumAudioProcessor (const MtsTuningLibrary& tuning)
    : juce::AudioProcessor (sevenStereoOutputs()),
      apvts (*this, nullptr, "Parameters", createParams())
{
    mtsClient = std::make_unique<MtsClient> (tuning);

    // The dice draw from the C library generator.
    std::srand ((unsigned int) std::time (nullptr));

    createPatternTree (patternTree);
    apvts.state.appendChild (patternTree, nullptr);

    buildProgramList();
    wireParameterValues();
    loadDefaultProgram();
}

VEXDrumAudioProcessor::~VEXDrumAudioProcessor()
{
    mtsClient.reset();
}

void VEXDrumAudioProcessor::wireParameterValues()
{
    for (int t = 0; t < numLanes; ++t)
    {
        const int lane = t + 1;

        for (int i = 0; i < ParameterSet::numStepValues; ++i)
            voices[t].paramValues[i] = apvts.getRawParameterValue (ParameterIds::voice (lane, ParameterIds::voiceSettingSuffixes[i]));

        auto& clock = trackManagers[t];
        clock.maskValue = apvts.getRawParameterValue (ParameterIds::track (lane, " MASK"));
        clock.lengthValue = apvts.getRawParameterValue (ParameterIds::track (lane, " LENGTH"));
        clock.speedValue = apvts.getRawParameterValue (ParameterIds::track (lane, " SPEED"));
        clock.toggleValue = apvts.getRawParameterValue (ParameterIds::voice (lane, " TOGGLE"));
        clock.soloValue = apvts.getRawParameterValue (ParameterIds::voice (lane, " SOLO"));

        liveTracks[t].mask = apvts.getParameter (ParameterIds::track (lane, " MASK"));
        liveTracks[t].speed = apvts.getParameter (ParameterIds::track (lane, " SPEED"));
        liveTracks[t].length = apvts.getParameter (ParameterIds::track (lane, " LENGTH"));
    }

    patternValue = apvts.getRawParameterValue (ParameterIds::pattern);
}

bool VEXDrumAudioProcessor::isBusesLayoutSupported (const BusesLayout& layout) const
{
    const auto mainInput = layout.inputBuses.isEmpty() ? juce::AudioChannelSet::disabled() : layout.getMainInputChannelSet();

    if (! mainInput.isDisabled())
        return false;

    if (layout.outputBuses.size() < 2 || layout.getMainOutputChannelSet() != juce::AudioChannelSet::stereo())
        return false;

    int stereoAux = 0;
    for (int b = 1; b < layout.outputBuses.size(); ++b)
        if (layout.outputBuses.getReference (b) == juce::AudioChannelSet::stereo())
            ++stereoAux;

    return stereoAux == numLanes;
}

void VEXDrumAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    timeline.samplePeriod = 1.0 / sampleRate;
    timeline.ppqAtSample.resize ((size_t) juce::jmax (0, maximumExpectedSamplesPerBlock), 0.0);
    preparedBlockSize = juce::jmax (0, maximumExpectedSamplesPerBlock);
    pieceRenderer.prepare (preparedBlockSize);

    const int active = activePattern.load();

    for (int t = 0; t < numLanes; ++t)
    {
        auto& clock = trackManagers[t];
        clock.voice = &voices[t];
        clock.timeline = &timeline;
        clock.currentStep.store (-1);
    }

    pointTrackManagersAt (active >= 0 ? active : 0);

    for (auto& voice : voices)
        voice.prepare (sampleRate);
}

void VEXDrumAudioProcessor::pointTrackManagersAt (int pattern) noexcept
{
    for (int t = 0; t < numLanes; ++t)
    {
        const auto slice = (size_t) (pattern * numLanes + t);
        trackManagers[t].pointAt (&stepParams[slice * numSteps * ParameterSet::numStepValues],
                                  &timeParams[slice * numSteps],
                                  &skipParams[slice * numSteps]);
    }
}

juce::AudioProcessorEditor* VEXDrumAudioProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}
