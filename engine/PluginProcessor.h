#pragma once

#include "engine/dsp/BlockTimeline.h"
#include "engine/FMVoice.h"
#include "engine/MtsClient.h"
#include "engine/ParameterIds.h"
#include "engine/PatternStore.h"
#include "engine/PieceRenderer.h"
#include "engine/TrackManager.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

/** The plug-in's audio processor: 97 host parameters, six step clocks driving six drum
    voices, the pattern store, seven stereo outputs ("Output" with the mix, "Aux 1" to
    "Aux 6" with one voice each). */
class VEXDrumAudioProcessor : public juce::AudioProcessor
{
public:
    static constexpr int numLanes = tavro::ParameterIds::numLanes;
    static constexpr int numPatterns = tavro::PatternStore::numPatterns;
    static constexpr int numSteps = tavro::PatternStore::numSteps;

    using ParamSlot = tavro::PatternStore::ParamSlot;

    /** Message thread. `tuning` is the microtuning library to register with. */
    explicit VEXDrumAudioProcessor (const tavro::MtsTuningLibrary& tuning = tavro::MtsTuningLibrary::shared());
    ~VEXDrumAudioProcessor() override;

    const juce::String getName() const override { return "Tavro Lumeta"; }

    /** Any thread the host chooses, never during processBlock. */
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}

    /** Audio thread. */
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override { return 2.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    bool supportsMPE() const override { return false; }
    bool isMidiEffect() const override { return false; }

    /** The plug-in window's maker, installed by the plug-in's entry point before the first
        processor exists, so the engine never depends on the window. Without one,
        createEditor gives JUCE's generic editor. Message thread. */
    using EditorFactory = juce::AudioProcessorEditor* (*) (VEXDrumAudioProcessor&);
    static inline EditorFactory editorFactory = nullptr;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    /** Writes the state blob, bytes that acceptsState accepts: should the whole state not
        be, the parameters and the pattern store alone, without the content nothing reads. */
    void getStateInformation (juce::MemoryBlock& destData) override;
    /** Loads a state blob; bytes that acceptsState refuses change nothing. */
    void setStateInformation (const void* data, int sizeInBytes) override;

    /** True when setStateInformation would load these bytes: a well-formed blob whose state,
        saved right after the load, would be well formed too. Not the audio thread. */
    bool acceptsState (const void* data, size_t sizeInBytes);

    bool isBusesLayoutSupported (const BusesLayout& layout) const override;

    /** The 97 host parameters in creation order. */
    static juce::AudioProcessorValueTreeState::ParameterLayout createParams();

    //==============================================================================
    // Pattern store (message thread unless noted)

    /** Makes `tree` the "miscData" tree of a new store (the store's objects exist with the
        processor). Constructor only. */
    void createPatternTree (juce::ValueTree& tree);

    /** Copies the six live track speeds and lengths into `pattern` (0 to 15; anything else is
        ignored), notifying the store objects' listeners. Also called on the audio thread by
        the pattern switch. */
    void saveTrackMisc (int pattern);

    /** Copies the six live "ACTIVE TRACK " masks into `pattern` (0 to 15) with setValue only:
        no listener hears it. Audio thread (the pattern switch) or message thread. */
    void storeLiveMasks (int pattern);

    /** Writes every store value into `tree`, creating missing nodes. State saver only. */
    void saveStateToTree (juce::ValueTree& tree);

    /** While the returned lock lives, no pattern switch of the audio thread and no state
        load or save runs, so the caller can read `activePattern` and move values between
        that pattern and the live tracks as one step. The audio thread only tries the same
        lock and keeps its pattern for one more block when it is taken. Message thread;
        never the audio thread. Hold it briefly. */
    [[nodiscard]] std::unique_lock<std::recursive_mutex> holdPatternSwitch();

    /** Marks `pattern` (0 to 15) active and loads its stored masks, speeds and lengths into
        the live tracks at once, notifying their listeners and the host, as a load does: for
        a paste or clear of the playing pattern, so that an edit made before the next audio
        block is kept by it and by a save. Message thread. */
    void reloadLiveTracks (int pattern);

    //==============================================================================
    // Pattern, track and voice operations of the copy/paste/clear menus (message thread).
    // Track operations act on the active pattern and do nothing while none is active.

    /** Mask 0, speed 7, length 8 and every step-modulation value 0; Time and Skip stay. */
    void initPattern (int pattern);
    /** Pastes a pattern clipboard ("track" + n children with "mask" + n). Missing values read 0. */
    void loadPattern (int pattern, juce::ValueTree& tree);
    void initTrack (int track);
    /** Pastes a track clipboard (bare "mask" on the root). */
    void loadTrack (int track, juce::ValueTree& tree);
    /** Sets the lane's eleven synthesis parameters to their defaults, notifying the host. */
    void initVoice (int voice);
    /** Writes the lane's eleven normalised synthesis values into `tree`. */
    void saveVoice (int voice, juce::ValueTree& tree);
    void loadVoice (int voice, juce::ValueTree& tree);

    //==============================================================================
    std::unique_ptr<tavro::MtsClient> mtsClient;

    int numPrograms = 0;
    std::vector<std::string> programNames;

    std::atomic<bool> patternChanged { false };
    std::atomic<float>* patternValue = nullptr;
    std::atomic<int> activePattern { -1 };
    std::atomic<bool> stateLoadedFlag { false };
    std::atomic<int> trackActiveStep[numLanes] {};

    juce::ValueTree patternClipboard, voiceClipboard, trackClipboard;

    std::atomic<int> currentProgram { 0 };

    BlockTimeline timeline;

    FMVoice voices[numLanes];
    TrackManager trackManagers[numLanes];

    juce::AudioProcessorValueTreeState apvts;

    /** The pattern store: its objects, their index arithmetic and their value trees. */
    tavro::PatternStore patternStore;

    juce::ValueTree patternTree;

    /** The store's five vectors under the names the editor and the tests address. */
    std::vector<ParamSlot>& stepParams = patternStore.stepParams;
    std::vector<ParamSlot>& timeParams = patternStore.timeParams;
    std::vector<ParamSlot>& skipParams = patternStore.skipParams;
    std::vector<ParamSlot>& maskParams = patternStore.maskParams;
    std::vector<ParamSlot>& speedLengthParams = patternStore.speedLengthParams;

private:
    /** The live "ACTIVE TRACK " parameters, resolved once so a pattern switch on the audio
        thread builds no identifier strings. */
    struct LiveTrackParameters
    {
        juce::RangedAudioParameter* mask = nullptr;
        juce::RangedAudioParameter* speed = nullptr;
        juce::RangedAudioParameter* length = nullptr;
    };

    static BusesProperties sevenStereoOutputs();
    void buildProgramList();
    void loadDefaultProgram();
    void wireParameterValues();
    void keepParametersMissingFrom (juce::ValueTree& loaded);
    /** The tree of a blob that passes the structure check; an invalid tree otherwise. */
    static juce::ValueTree readWellFormedState (const void* data, int sizeInBytes);
    /** Whether the save after loading `state` (missing parameters already appended) stays
        within the structure check's bounds. Changes `state`: pass a copy. Caller holds
        stateGuard. */
    bool savesWithinBounds (juce::ValueTree state);
    /** The parameters and the pattern store alone, under `rootType` if that loads. */
    void writeOwnStateOnly (const juce::Identifier& rootType, juce::MemoryBlock& destData);
    void pointTrackManagersAt (int pattern) noexcept;
    void switchPattern (int newPattern);
    /** Marks `pattern` active and loads its masks, speeds and lengths into the live track
        parameters, notifying their listeners. Caller holds stateGuard. */
    void activatePattern (int pattern);
    /** The pattern "PATTERN" selects, 0 to 15. */
    int selectedPattern() const noexcept;
    void handleMidi (const juce::MidiBuffer& midi, int pieceStart, int pieceEnd, int blockLength) noexcept;
    void handleNoteEvent (const juce::uint8* data, int numBytes, int sampleInPiece) noexcept;
    /** Timeline entries offset to offset + numSamples - 1 of the part of the block that
        starts at partStart. */
    void fillTimeline (const tavro::TransportState& transport, int partStart, int offset, int numSamples) noexcept;
    /** Where the mix writes in this block's buffer, and which channels it fills. */
    struct BlockOutputs
    {
        tavro::PieceRenderer::Outputs atStart;
        uint64_t mixed = 0;  // bit c: the mix writes every sample of buffer channel c
    };

    BlockOutputs blockOutputs (juce::AudioBuffer<float>& buffer) noexcept;
    void renderPiece (juce::AudioBuffer<float>& buffer, const BlockOutputs& outputs, const tavro::TransportState& transport,
                      int partStart, int offset, int numSamples, bool anySolo) noexcept;

    LiveTrackParameters liveTracks[numLanes];

    /** Keeps the state saver and loader, and the window's moves between the active pattern
        and the live tracks (holdPatternSwitch), apart from each other and from the audio
        thread's pattern switch. The audio thread only tries it and postpones the switch to
        the next block when it is taken, so it never waits on a load, a save or the window.
        Recursive, because a load or reload notifies the host, which may ask for the
        state again on the same thread. */
    std::recursive_mutex stateGuard;
    int preparedBlockSize = 0;

    /** The clocks, voices and mix of one piece of a block. */
    tavro::PieceRenderer pieceRenderer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VEXDrumAudioProcessor)
};
