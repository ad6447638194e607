/*
 * Builds the processor's one main and numLanes aux stereo buses and ties each lane's voice and
 * step clock to the parameter state's raw values. It also moves a pattern's stored masks, speeds
 * and lengths into the live track parameters. prepareToPlay sizes the shared timeline and the
 * piece renderer, links every clock to its voice and that timeline, and points the clocks at the
 * active pattern's slices. activatePattern repoints them only once that link exists, and runs with
 * stateGuard held.
 */
#include "engine/PluginProcessor.h"

#include "engine/VoiceSettings.h"

#include <ctime>

// isBusesLayoutSupported accepts this shape again: a stereo main output followed by numLanes
// stereo buses.
juce::AudioProcessor::BusesProperties VEXDrumAudioProcessor::sevenStereoOutputs()
{
    BusesProperties buses;
    buses.addBus (false, "Output", juce::AudioChannelSet::stereo(), true);

    for (int n = 1; n <= numLanes; ++n)
        buses.addBus (false, "Aux " + juce::String (n), juce::AudioChannelSet::stereo(), true);

    return buses;
}

VEXDrumAudioProcessor::VEXDrumAudioProcessor (const tavro::MtsTuningLibrary& tuning)
    : juce::AudioProcessor (sevenStereoOutputs()),
      apvts (*this, nullptr, "Parameters", createParams())
{
    mtsClient = std::make_unique<tavro::MtsClient> (tuning);

    // The dice draw from the C library generator.
    std::srand ((unsigned int) std::time (nullptr));

    // Hung under the parameter state, the store travels in every save as its "miscData" child.
    createPatternTree (patternTree);
    apvts.state.appendChild (patternTree, nullptr);

    buildProgramList();
    // The fallback below reads patternValue and liveTracks, so both are wired before it runs.
    wireParameterValues();
    loadDefaultProgram();

    // Without a default program the live tracks still start from the selected pattern, so
    // that no first audio block overwrites what is set before it.
    if (activePattern.load() < 0)
    {
        const std::lock_guard<std::recursive_mutex> guard (stateGuard);
        activatePattern (selectedPattern());
    }
}

VEXDrumAudioProcessor::~VEXDrumAudioProcessor()
{
    // Releases the tuning client explicitly, before any other member is destroyed.
    mtsClient.reset();
}

void VEXDrumAudioProcessor::wireParameterValues()
{
    namespace Ids = tavro::ParameterIds;

    for (int t = 0; t < numLanes; ++t)
    {
        // Parameter identifiers number lanes from 1 while the arrays count from 0, so t = 0
        // addresses lane 1.
        const int lane = t + 1;

        for (const auto& setting : tavro::voiceSettings)
            voices[t].paramValues[setting.index] = apvts.getRawParameterValue (Ids::voiceSetting (lane, setting.index));

        auto& clock = trackManagers[t];
        clock.maskValue = apvts.getRawParameterValue (Ids::trackMask (lane));
        clock.lengthValue = apvts.getRawParameterValue (Ids::trackLength (lane));
        clock.speedValue = apvts.getRawParameterValue (Ids::trackSpeed (lane));
        clock.toggleValue = apvts.getRawParameterValue (Ids::voiceToggle (lane));
        clock.soloValue = apvts.getRawParameterValue (Ids::voiceSolo (lane));

        // Parameter objects rather than raw values, because activatePattern must both set and
        // notify them.
        liveTracks[t].mask = apvts.getParameter (Ids::trackMask (lane));
        liveTracks[t].speed = apvts.getParameter (Ids::trackSpeed (lane));
        liveTracks[t].length = apvts.getParameter (Ids::trackLength (lane));
    }

    patternValue = apvts.getRawParameterValue (Ids::pattern);
}

bool VEXDrumAudioProcessor::isBusesLayoutSupported (const BusesLayout& layout) const
{
    // A processor with no input buses counts as having a disabled main input, which is the only
    // kind accepted.
    const auto mainInput = layout.inputBuses.isEmpty() ? juce::AudioChannelSet::disabled() : layout.getMainInputChannelSet();

    if (! mainInput.isDisabled())
        return false;

    if (layout.outputBuses.size() < 2 || layout.getMainOutputChannelSet() != juce::AudioChannelSet::stereo())
        return false;

    int stereoAux = 0;
    // Only stereo buses count, so the layout passes when exactly numLanes of the buses after the
    // main one are stereo.
    for (int b = 1; b < layout.outputBuses.size(); ++b)
        if (layout.outputBuses.getReference (b) == juce::AudioChannelSet::stereo())
            ++stereoAux;

    return stereoAux == numLanes;
}

void VEXDrumAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    timeline.samplePeriod = 1.0 / sampleRate;
    // One entry per sample of the largest block; a negative size clamps to 0.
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

    // While no pattern is active (-1), the clocks read pattern 0's slices.
    pointTrackManagersAt (active >= 0 ? active : 0);

    for (auto& voice : voices)
        voice.prepare (sampleRate);
}

void VEXDrumAudioProcessor::pointTrackManagersAt (int pattern) noexcept
{
    for (int t = 0; t < numLanes; ++t)
    {
        const auto slice = patternStore.trackSlice (pattern, t);
        trackManagers[t].pointAt (slice.stepValues, slice.time, slice.skip);
    }
}

int VEXDrumAudioProcessor::selectedPattern() const noexcept
{
    // Truncates the raw value and clamps it; with 16 patterns, 17.0 gives 15 and -2.0 gives 0.
    return juce::jlimit (0, numPatterns - 1, (int) patternValue->load());
}

void VEXDrumAudioProcessor::activatePattern (int pattern)
{
    activePattern.store (pattern);

    // The stored parameter's normalised value is copied, and the explicit message makes the live
    // parameter's listeners hear it.
    auto setAndNotify = [] (juce::RangedAudioParameter* live, const juce::RangedAudioParameter& stored)
    {
        const float value = stored.getValue();
        live->setValue (value);
        live->sendValueChangedMessageToListeners (value);
    };

    for (int t = 0; t < numLanes; ++t)
        setAndNotify (liveTracks[t].mask, patternStore.mask (pattern, t));

    for (int t = 0; t < numLanes; ++t)
    {
        setAndNotify (liveTracks[t].speed, patternStore.speed (pattern, t));
        setAndNotify (liveTracks[t].length, patternStore.length (pattern, t));
    }

    // Before the first prepareToPlay the clocks play nothing; prepareToPlay points them.
    if (trackManagers[0].voice != nullptr)
        pointTrackManagersAt (pattern);

    patternChanged.store (true);
}

std::unique_lock<std::recursive_mutex> VEXDrumAudioProcessor::holdPatternSwitch()
{
    // The mutex is recursive, so the same thread may take it again through a load that calls back
    // into the state.
    return std::unique_lock<std::recursive_mutex> (stateGuard);
}

void VEXDrumAudioProcessor::reloadLiveTracks (int pattern)
{
    // Out-of-range patterns are ignored before the lock is taken.
    if (pattern < 0 || pattern >= numPatterns)
        return;

    const std::lock_guard<std::recursive_mutex> guard (stateGuard);
    activatePattern (pattern);
}

juce::AudioProcessorEditor* VEXDrumAudioProcessor::createEditor()
{
    if (editorFactory != nullptr)
        return editorFactory (*this);

    // Without an installed factory, the window falls back to JUCE's generic parameter editor.
    return new juce::GenericAudioProcessorEditor (*this);
}
