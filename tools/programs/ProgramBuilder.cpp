#include "tools/programs/ProgramBuilder.h"

#include "engine/ParameterIds.h"
#include "engine/ParameterSet.h"

namespace
{
    constexpr int numLanes = ProgramDefinition::numLanes;
    constexpr int numSteps = ProgramDefinition::numSteps;
    constexpr int numStepValues = ProgramDefinition::numStepValues;

    void setPlain (juce::AudioProcessorValueTreeState& apvts, const juce::String& id, float plain)
    {
        auto* parameter = apvts.getParameter (id);
        jassert (parameter != nullptr);

        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
    }

    /** The "miscData" tree exactly as a new instance builds it; the saver fills in the values. */
    juce::ValueTree makeNewPatternTree()
    {
        juce::ValueTree root ("miscData");

        for (int p = 0; p < ProgramDefinition::numPatterns; ++p)
        {
            juce::ValueTree patternNode ("pattern" + juce::String (p + 1));
            patternNode.setProperty ("trackspeed", 0, nullptr);
            patternNode.setProperty ("tracklength", 0, nullptr);

            for (int t = 0; t < numLanes; ++t)
            {
                juce::ValueTree trackNode ("track" + juce::String (t + 1));
                trackNode.setProperty ("mask" + juce::String (t + 1), 0, nullptr);

                for (int s = 0; s < numSteps; ++s)
                {
                    juce::ValueTree stepNode ("step" + juce::String (s + 1));

                    for (const auto& name : ParameterSet::parameterStrs)
                        stepNode.setProperty (name, 1.0, nullptr);

                    stepNode.setProperty ("Time", 1.0, nullptr);
                    stepNode.setProperty ("Skip", 1.0, nullptr);
                    trackNode.appendChild (stepNode, nullptr);
                }

                patternNode.appendChild (trackNode, nullptr);
            }

            root.appendChild (patternNode, nullptr);
        }

        return root;
    }

    void applyVoices (const ProgramDefinition& definition, juce::AudioProcessorValueTreeState& apvts)
    {
        for (int t = 0; t < numLanes; ++t)
        {
            const int lane = t + 1;
            const auto& voice = definition.voices[(size_t) t];

            for (int i = 0; i < numStepValues; ++i)
                if (const auto& value = voice.settings[(size_t) i])
                    setPlain (apvts, ParameterIds::voice (lane, ParameterIds::voiceSettingSuffixes[i]), *value);

            if (voice.toggle)
                setPlain (apvts, ParameterIds::voice (lane, " TOGGLE"), *voice.toggle ? 1.0f : 0.0f);

            if (voice.solo)
                setPlain (apvts, ParameterIds::voice (lane, " SOLO"), *voice.solo ? 1.0f : 0.0f);
        }
    }

    void applyStore (const ProgramDefinition& definition, VEXDrumAudioProcessor& processor)
    {
        for (int p = 0; p < ProgramDefinition::numPatterns; ++p)
        {
            for (int t = 0; t < numLanes; ++t)
            {
                const auto& track = definition.patterns[(size_t) p].tracks[(size_t) t];
                const auto slice = (size_t) (p * numLanes + t);

                processor.maskParams[slice]->setValue ((float) track.mask / 65535.0f);
                processor.speedLengthParams[slice * 2]->setValue ((float) (track.speed - 1) / 9.0f);
                processor.speedLengthParams[slice * 2 + 1]->setValue ((float) (track.length - 1) / 15.0f);

                for (int s = 0; s < numSteps; ++s)
                {
                    const auto step = slice * (size_t) numSteps + (size_t) s;

                    const auto& values = track.stepValues[(size_t) s];

                    for (int i = 0; i < numStepValues; ++i)
                        processor.stepParams[step * (size_t) numStepValues + (size_t) i]->setValue (values[(size_t) i]);

                    processor.timeParams[step]->setValue (track.time[(size_t) s]);
                    processor.skipParams[step]->setValue (track.skip[(size_t) s]);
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

    applyVoices (definition, apvts);

    // Pattern A plays first: its tracks are the live ones.
    setPlain (apvts, ParameterIds::pattern, 0.0f);

    for (int t = 0; t < numLanes; ++t)
    {
        const auto& track = definition.patterns[0].tracks[(size_t) t];
        setPlain (apvts, ParameterIds::track (t + 1, " MASK"), (float) track.mask);
        setPlain (apvts, ParameterIds::track (t + 1, " LENGTH"), (float) track.length);
        setPlain (apvts, ParameterIds::track (t + 1, " SPEED"), (float) track.speed);
    }

    processor.patternTree = makeNewPatternTree();
    apvts.state.appendChild (processor.patternTree, nullptr);

    applyStore (definition, processor);

    // The next audio block loads pattern A from the store, as after any state load.
    processor.activePattern.store (-1);
}

juce::MemoryBlock ProgramBuilder::buildBlob (const ProgramDefinition& definition)
{
    VEXDrumAudioProcessor processor;
    apply (definition, processor);

    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    return blob;
}
