/*
 * Builds a factory program by driving a real processor. apply empties the parameter tree and
 * returns every host parameter to its default. It then writes the definition's voice settings,
 * selects pattern A and copies its masks, lengths and speeds into the live track parameters. Next
 * it attaches a fresh pattern tree and fills the store with every pattern's values, and finally
 * clears the active pattern. buildBlob runs apply on a new processor and returns what
 * getStateInformation saves.
 */
#include "tools/programs/ProgramBuilder.h"

#include "engine/ParameterIds.h"
#include "engine/VoiceSettings.h"
#include "support/HostParameters.h"

namespace tavro
{
    namespace
    {
        namespace Ids = tavro::ParameterIds;

        constexpr int numLanes = ProgramDefinition::numLanes;
        constexpr int numSteps = ProgramDefinition::numSteps;
        constexpr int numStepValues = ProgramDefinition::numStepValues;

        using tavro::setPlain;

        void applyVoices (const ProgramDefinition& definition, VEXDrumAudioProcessor& processor)
        {
            for (int t = 0; t < numLanes; ++t)
            {
                const int lane = t + 1;
                const auto& voice = definition.voices[(size_t) t];

                for (const auto& setting : tavro::voiceSettings)
                    if (const auto& value = voice.settings[(size_t) setting.index])
                        setPlain (processor, Ids::voiceSetting (lane, setting.index), *value);

                if (voice.toggle)
                    setPlain (processor, Ids::voiceToggle (lane), *voice.toggle ? 1.0f : 0.0f);

                if (voice.solo)
                    setPlain (processor, Ids::voiceSolo (lane), *voice.solo ? 1.0f : 0.0f);
            }
        }

        void applyStore (const ProgramDefinition& definition, tavro::PatternStore& store)
        {
            for (int p = 0; p < ProgramDefinition::numPatterns; ++p)
            {
                for (int t = 0; t < numLanes; ++t)
                {
                    const auto& track = definition.patterns[(size_t) p].tracks[(size_t) t];

                    // Store objects take normalised values. A mask divides by 65535, speed maps
                    // 1..10 onto 0..1, and length maps 1..16 onto 0..1; for example, length 4
                    // gives 3/15 = 0.2.
                    store.mask (p, t).setValue ((float) track.mask / 65535.0f);
                    store.speed (p, t).setValue ((float) (track.speed - 1) / 9.0f);
                    store.length (p, t).setValue ((float) (track.length - 1) / 15.0f);

                    for (int s = 0; s < numSteps; ++s)
                    {
                        for (int i = 0; i < numStepValues; ++i)
                            store.stepValue (p, t, s, i).setValue (track.stepValues[(size_t) s][(size_t) i]);

                        store.time (p, t, s).setValue (track.time[(size_t) s]);
                        store.skip (p, t, s).setValue (track.skip[(size_t) s]);
                    }
                }
            }
        }
    }

    void ProgramBuilder::apply (const ProgramDefinition& definition, VEXDrumAudioProcessor& processor)
    {
        auto& apvts = processor.apvts;

        // An empty tree: the parameter state gives it one "PARAM" node per parameter, in
        // ascending identifier order as in a new instance, whatever was loaded before.
        apvts.replaceState (juce::ValueTree ("Parameters"));

        for (auto* parameter : processor.getParameters())
            parameter->setValueNotifyingHost (parameter->getDefaultValue());

        applyVoices (definition, processor);

        // Pattern A plays first: its tracks are the live ones.
        setPlain (processor, Ids::pattern, 0.0f);

        for (int t = 0; t < numLanes; ++t)
        {
            const auto& track = definition.patterns[0].tracks[(size_t) t];
            // Live track parameters take plain values through setPlain, unlike the store objects
            // below, which take normalised ones.
            setPlain (processor, Ids::trackMask (t + 1), (float) track.mask);
            setPlain (processor, Ids::trackLength (t + 1), (float) track.length);
            setPlain (processor, Ids::trackSpeed (t + 1), (float) track.speed);
        }

        // replaceState dropped the old pattern tree, so a new one is created and attached as a
        // child of the parameter state.
        processor.patternTree = tavro::PatternStore::createTree();
        apvts.state.appendChild (processor.patternTree, nullptr);

        applyStore (definition, processor.patternStore);

        // The next audio block loads pattern A from the store, as after any state load.
        processor.activePattern.store (-1);
    }

    juce::MemoryBlock ProgramBuilder::buildBlob (const ProgramDefinition& definition)
    {
        // A freshly constructed processor; apply discards whatever program it starts with.
        VEXDrumAudioProcessor processor;
        apply (definition, processor);

        juce::MemoryBlock blob;
        processor.getStateInformation (blob);
        return blob;
    }
} // namespace tavro
