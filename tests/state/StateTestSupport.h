#pragma once

#include "engine/StateBlobValidator.h"
#include "tests/support/TestProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

/** Helpers shared by the saved-state, program and pattern-operation tests. */
namespace tavro::StateTest
{
    using namespace tavro::TestSupport;

    inline juce::MemoryBlock save (VEXDrumAudioProcessor& p)
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        return block;
    }

    inline void load (VEXDrumAudioProcessor& p, const juce::MemoryBlock& blob)
    {
        p.setStateInformation (blob.getData(), (int) blob.getSize());
    }

    /** Byte equality that, on failure, says where the blobs part. */
    inline ::testing::AssertionResult sameBytes (const juce::MemoryBlock& a, const juce::MemoryBlock& b)
    {
        if (a == b)
            return ::testing::AssertionSuccess() << "both " << a.getSize() << " bytes";

        size_t at = 0;
        while (at < a.getSize() && at < b.getSize() && a[at] == b[at])
            ++at;

        return ::testing::AssertionFailure() << a.getSize() << " and " << b.getSize() << " bytes, first difference at byte " << at;
    }

    inline juce::ValueTree parse (const juce::MemoryBlock& blob)
    {
        return juce::ValueTree::readFromData (blob.getData(), blob.getSize());
    }

    inline juce::MemoryBlock toBlob (const juce::ValueTree& tree)
    {
        juce::MemoryBlock block;
        juce::MemoryOutputStream out (block, false);
        tree.writeToStream (out);
        out.flush();
        block.setSize (out.getDataSize());
        return block;
    }

    /** Appends `count` properties to `tree` in new children of type `type`, at most 256 to a
        child, named `prefix` + n; n counts from 0 and starts again after `numNames` (0: every
        name distinct). */
    inline void addPropertiesInChildren (juce::ValueTree tree, const juce::String& type, const juce::String& prefix, int count,
                                         int numNames = 0)
    {
        for (int written = 0; written < count;)
        {
            juce::ValueTree child (type);

            for (int i = 0; i < 256 && written < count; ++i, ++written)
                child.setProperty (prefix + juce::String (numNames > 0 ? written % numNames : written), written, nullptr);

            tree.appendChild (child, nullptr);
        }
    }

    /** A fresh instance's saved state without its pattern store, and with as many more
        distinct names as the structure check allows: accepted by the check as it stands, but
        a save adds the store's names back. */
    inline juce::MemoryBlock stateWithNamesUpToTheBoundAndNoStore()
    {
        auto tree = parse (save (*makeProcessor()));
        tree.removeChild (tree.getChildWithName ("miscData"), nullptr);

        const auto blob = toBlob (tree);
        const auto names = tavro::StateBlobValidator::measure (blob.getData(), blob.getSize())->distinctNames;
        addPropertiesInChildren (tree, "Extra", "n", tavro::StateBlobValidator::maxDistinctNames - names - 1);
        return toBlob (tree);
    }

    /** The normalised value an object of the same kind holds after setValue (v): the
        quantisation of the store objects without restating its arithmetic. */
    inline float quantised (const juce::RangedAudioParameter& kind, float v)
    {
        std::unique_ptr<juce::RangedAudioParameter> twin;

        if (auto* i = dynamic_cast<const juce::AudioParameterInt*> (&kind))
            twin = std::make_unique<juce::AudioParameterInt> (juce::ParameterID { "twin", 1 }, "twin",
                                                              i->getRange().getStart(), i->getRange().getEnd(), 0);
        else
            twin = std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "twin", 1 }, "twin", kind.getNormalisableRange(), 0.0f);

        twin->setValue (v);
        return twin->getValue();
    }

    /** Every store object, in the order masks, speeds and lengths, step values, Time, Skip. */
    inline std::vector<juce::RangedAudioParameter*> storeObjects (VEXDrumAudioProcessor& p)
    {
        std::vector<juce::RangedAudioParameter*> all;

        auto& store = p.patternStore;

        for (auto* v : { &store.maskParams, &store.speedLengthParams, &store.stepParams, &store.timeParams, &store.skipParams })
            for (auto& slot : *v)
                all.push_back (slot.get());

        return all;
    }

    inline std::vector<float> storeValues (VEXDrumAudioProcessor& p)
    {
        std::vector<float> values;
        for (auto* o : storeObjects (p))
            values.push_back (o->getValue());
        return values;
    }

    /** The 97 host parameters' normalised values, in parameter-index order. */
    inline std::vector<float> hostValues (VEXDrumAudioProcessor& p)
    {
        std::vector<float> values;
        for (auto* param : p.getParameters())
            values.push_back (param->getValue());
        return values;
    }

    /** Whether the live "ACTIVE TRACK " masks, speeds and lengths hold pattern `pattern`'s
        stored ones, as a load leaves them. */
    inline ::testing::AssertionResult liveTracksHoldPattern (VEXDrumAudioProcessor& p, int pattern)
    {
        for (int t = 0; t < 6; ++t)
        {
            const auto& store = p.patternStore;
            const std::pair<const char*, juce::RangedAudioParameter*> pairs[] = {
                { " MASK", &store.mask (pattern, t) },
                { " SPEED", &store.speed (pattern, t) },
                { " LENGTH", &store.length (pattern, t) },
            };

            for (const auto& [suffix, stored] : pairs)
            {
                const auto id = ParameterIds::track (t + 1, suffix);
                if (p.apvts.getParameter (id)->getValue() != stored->getValue())
                    return ::testing::AssertionFailure() << id << " differs from pattern " << pattern << "'s store";
            }
        }

        return ::testing::AssertionSuccess();
    }

    /** The frequency and release parameters, whose ranges are exponential. */
    inline bool isExponential (const juce::AudioProcessorParameter& param)
    {
        const auto id = dynamic_cast<const juce::RangedAudioParameter&> (param).paramID;
        return id.contains ("FREQUENCY") || id.contains ("RELEASE");
    }

    /** A random normalised value whose plain value the range maps back to itself, so that
        saving it and loading it again sets exactly the same value. */
    inline float reloadableValue (const juce::RangedAudioParameter& param, juce::Random& random)
    {
        for (;;)
        {
            const float x = random.nextFloat();
            const float plain = param.convertFrom0to1 (x);
            if (param.convertFrom0to1 (param.convertTo0to1 (plain)) == plain)
                return x;
        }
    }

    /** Random values for every host parameter (notifying, as an edit would) and every store
        object (quantised by the objects themselves). Host values are ones the parameters'
        ranges hold exactly (a switch is 0 or 1, an exponential value one that survives its
        own mapping), so equality after a reload tests the state code, not float rounding. */
    inline void randomise (VEXDrumAudioProcessor& p, juce::Random& random)
    {
        for (auto* param : p.getParameters())
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (param);
            param->setValueNotifyingHost (isExponential (*param) ? reloadableValue (*ranged, random)
                                                                 : ranged->convertTo0to1 (ranged->convertFrom0to1 (random.nextFloat())));
        }

        for (auto* o : storeObjects (p))
            o->setValue (random.nextFloat());
    }

    /** Counts the notifications an object's own listeners receive. */
    class NotificationCounter : private juce::AudioProcessorParameter::Listener
    {
    public:
        explicit NotificationCounter (juce::AudioProcessorParameter& p) : param (p) { param.addListener (this); }
        ~NotificationCounter() override { param.removeListener (this); }

        int count = 0;
        std::vector<float> values;

    private:
        void parameterValueChanged (int, float v) override
        {
            ++count;
            values.push_back (v);
        }

        void parameterGestureChanged (int, bool) override {}

        juce::AudioProcessorParameter& param;
    };

    /** Records, in order, the parameter indices the host hears about. */
    class HostRecorder : private juce::AudioProcessorListener
    {
    public:
        explicit HostRecorder (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
        ~HostRecorder() override { processor.removeListener (this); }

        std::vector<int> indices;

    private:
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { indices.push_back (index); }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        juce::AudioProcessor& processor;
    };
} // namespace tavro::StateTest
