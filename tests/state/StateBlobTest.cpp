// Saving and loading the whole state: byte-stable saves, round trips between instances, what
// the loader keeps from a blob it did not write, and how the active pattern's live values
// reach the store when saving.

#include "state/StateTestSupport.h"
#include "engine/StateBlobValidator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace tavro::StateTest;
namespace Ids = tavro::ParameterIds;

namespace
{
    // Identifiers for the nodes the processor writes: one PARAM child per parameter with "id" and
    // "value", and a "version" property on the root.
    const juce::Identifier paramType { "PARAM" }, idProp { "id" }, valueProp { "value" }, versionProp { "version" };

    // Returns the first child whose "id" matches; if none matches, the tree returned is invalid,
    // and calls on it read nothing and write nothing.
    juce::ValueTree paramNode (const juce::ValueTree& root, const juce::String& id)
    {
        return root.getChildWithProperty (idProp, id);
    }

    juce::ValueTree miscNode (const juce::ValueTree& root)
    {
        return root.getChildWithName ("miscData");
    }

    // Takes zero-based indices and builds the one-based node names, so p = 3, t = 0 reads
    // "pattern4" then "track1" under the first miscData child.
    juce::ValueTree trackNode (const juce::ValueTree& root, int p, int t)
    {
        return miscNode (root).getChildWithName ("pattern" + juce::String (p + 1)).getChildWithName ("track" + juce::String (t + 1));
    }

    float plainValue (VEXDrumAudioProcessor& p, const juce::String& id)
    {
        return plainOf (hostParameter (p, id));
    }

    // gtest builds a new fixture for each test, so every test starts from a fresh processor and a
    // generator seeded with 1234, which keeps randomise repeatable from run to run.
    class StateBlob : public ::testing::Test
    {
    protected:
        juce::Random random { 1234 };
        std::unique_ptr<VEXDrumAudioProcessor> proc = makeProcessor();
    };
}

TEST_F (StateBlob, SavingTwiceGivesIdenticalBytes)
{
    // Checked in three states because each one adds data to the save: defaults only, edited
    // values, then an active pattern whose live track values are copied into the store.
    EXPECT_TRUE (sameBytes (save (*proc), save (*proc))) << "fresh instance";

    randomise (*proc, random);
    EXPECT_TRUE (sameBytes (save (*proc), save (*proc))) << "random values";

    selectActivePattern (*proc, 3);
    EXPECT_TRUE (sameBytes (save (*proc), save (*proc))) << "with a pattern active";
}

TEST_F (StateBlob, RoundTripRestoresEverythingAndResavesIdentically)
{
    randomise (*proc, random);
    const auto first = save (*proc);

    auto other = makeProcessor();
    // The target has a different pattern active, so the test shows that loading switches to the
    // blob's pattern and does not keep the current one.
    selectActivePattern (*other, 7);
    // Cleared first so that a true value afterwards can only have come from this load.
    other->stateLoadedFlag = false;
    load (*other, first);

    // The selected pattern goes live at once: its stored masks, speeds and lengths replace the
    // live ones the blob carried, and every other value comes back as saved.
    const int selected = juce::roundToInt (other->patternValue->load());
    EXPECT_EQ (other->activePattern.load(), selected);
    EXPECT_TRUE (liveTracksHoldPattern (*other, selected));
    EXPECT_TRUE (other->stateLoadedFlag.load());
    EXPECT_EQ (storeValues (*other), storeValues (*proc));

    // Parameters are matched by index, which relies on both processors listing their parameters in
    // the same order.
    const auto params = proc->getParameters();
    for (int i = 0; i < params.size(); ++i)
        if (! dynamic_cast<juce::RangedAudioParameter*> (params[i])->paramID.startsWith ("ACTIVE TRACK"))
            EXPECT_EQ (other->getParameters()[i]->getValue(), params[i]->getValue()) << "parameter " << i;

    // Saved again, it comes back byte for byte, and the next block changes nothing.
    const auto second = save (*other);
    // A third, untouched instance loads the second save, so a byte-equal result cannot come from
    // state left over from the earlier load.
    auto third = makeProcessor();
    load (*third, second);
    EXPECT_TRUE (sameBytes (save (*third), second));
    EXPECT_EQ (hostValues (*third), hostValues (*other));

    // Running one 64-sample block after prepareToPlay must not move any parameter, switch the
    // pattern or change what a later save writes.
    const auto valuesBefore = hostValues (*other);
    other->prepareToPlay (48000.0, 64);
    juce::AudioBuffer<float> buffer (other->getTotalNumOutputChannels(), 64);
    juce::MidiBuffer midi;
    other->processBlock (buffer, midi);

    EXPECT_EQ (other->activePattern.load(), selected);
    EXPECT_EQ (hostValues (*other), valuesBefore);
    EXPECT_TRUE (sameBytes (save (*other), second));
}

TEST_F (StateBlob, ExponentialValuesComeBackExactly)
{
    // Any frequency or release value, not only those the range maps back to themselves:
    // a reload must set the value that was saved, and a save after the load must give the
    // same bytes, or every session drifts a little at each reopening.
    auto other = makeProcessor();
    // moved counts values that came back different after reload, and checked counts every
    // exponential value compared; at most three mismatches are written into examples for the
    // message.
    int moved = 0, checked = 0;
    juce::String examples;

    // Both ends of the ranges first (a knob turned all the way), then anywhere.
    for (int round = 0; round < 10; ++round)
    {
        // Round 0 sets every exponential parameter to normalised 0, round 1 sets it to 1, and
        // rounds 2 to 9 use random values from the fixture's seeded generator.
        for (auto* param : proc->getParameters())
            if (isExponential (*param))
                param->setValueNotifyingHost (round == 0 ? 0.0f : round == 1 ? 1.0f : random.nextFloat());

        const auto first = save (*proc);
        load (*other, first);

        for (int i = 0; i < proc->getParameters().size(); ++i)
        {
            auto* a = dynamic_cast<juce::RangedAudioParameter*> (proc->getParameters()[i]);
            if (! isExponential (*a))
                continue;

            ++checked;
            // Compared exactly with !=, not within a tolerance, because any difference at all
            // would change the bytes written by the next save.
            const auto b = other->getParameters()[i]->getValue();
            if (b != a->getValue())
            {
                if (++moved <= 3)
                    examples << a->paramID << " saved at " << juce::String (a->convertFrom0to1 (a->getValue()), 9) << " ("
                             << juce::String (a->getValue(), 12) << "), reloaded at " << juce::String (a->convertFrom0to1 (b), 9)
                             << " (" << juce::String (b, 12) << "); ";
            }
        }

        // Checked in every round, so the failure message can say which round's values changed the
        // bytes.
        EXPECT_TRUE (sameBytes (save (*other), first)) << "round " << round;
    }

    EXPECT_EQ (moved, 0) << moved << " of " << checked << " values moved, e.g. " << examples;
}

TEST_F (StateBlob, RootAlwaysCarriesTheCurrentVersion)
{
    // Each case rewrites the root "version" before loading: a string, no property at all, or a
    // number, so the test covers both a missing value and a value of the wrong type.
    const struct
    {
        const char* name;
        juce::var version;  // void: no "version" property
    } cases[] = { { "old version", "0.1.6" }, { "no version", {} }, { "number", 2 } };

    for (const auto& c : cases)
    {
        auto tree = parse (save (*proc));
        if (c.version.isVoid())
            tree.removeProperty (versionProp, nullptr);
        else
            tree.setProperty (versionProp, c.version, nullptr);

        load (*proc, toBlob (tree));
        const auto saved = parse (save (*proc));

        // Whatever the loaded blob held, the next save writes the version as a string with the
        // value the processor writes itself.
        EXPECT_TRUE (saved[versionProp].isString()) << c.name;
        EXPECT_EQ (saved[versionProp].toString(), "1.3.3") << c.name;
    }
}

TEST_F (StateBlob, ForeignRootTypeIsKept)
{
    // Copies every property and child of a real save under a different root type, so the root type
    // is the only difference.
    juce::ValueTree foreign ("LumetaState");
    foreign.copyPropertiesAndChildrenFrom (parse (save (*proc)), nullptr);

    load (*proc, toBlob (foreign));
    // Saved twice, which shows that one save does not reset the kept type for the save after it.
    EXPECT_EQ (parse (save (*proc)).getType().toString(), "LumetaState");
    EXPECT_EQ (parse (save (*proc)).getType().toString(), "LumetaState");
}

TEST_F (StateBlob, ParamWithoutValueTakesTheDefault)
{
    const struct
    {
        const char* id;
        float edited, defaultPlain;
    } cases[] = { { "PATTERN", 5.0f, 0.0f }, { "VOICE3 LEVEL", 0.9f, 0.5f }, { "ACTIVE TRACK 2 SPEED", 2.0f, 7.0f } };

    for (const auto& c : cases)
    {
        auto tree = parse (save (*proc));
        // Only the "value" property is removed; the PARAM node and its id stay in the tree.
        paramNode (tree, c.id).removeProperty (valueProp, nullptr);

        setPlain (*proc, c.id, c.edited);
        load (*proc, toBlob (tree));

        EXPECT_FLOAT_EQ (plainValue (*proc, c.id), c.defaultPlain) << c.id;

        // The node that was missing its value gets that value back, written as the default, on the
        // next save.
        const auto saved = paramNode (parse (save (*proc)), c.id);
        ASSERT_TRUE (saved.hasProperty (valueProp)) << c.id;
        EXPECT_FLOAT_EQ ((float) saved[valueProp], c.defaultPlain) << c.id;
    }
}

TEST_F (StateBlob, ParameterMissingFromTheBlobKeepsItsValueAndIsSavedLast)
{
    auto source = makeProcessor();
    // Three parameters are edited in the source; two of them then lose their nodes, and VOICE1 PAN
    // keeps its node as a control case.
    setPlain (*source, "VOICE3 LEVEL", 0.3f);
    setPlain (*source, "ACTIVE TRACK 2 MASK", 77.0f);
    setPlain (*source, "VOICE1 PAN", 0.1f);
    auto tree = parse (save (*source));
    tree.removeChild (paramNode (tree, "VOICE3 LEVEL"), nullptr);
    tree.removeChild (paramNode (tree, "ACTIVE TRACK 2 MASK"), nullptr);
    // Child count after the removals; the save after loading is expected to hold exactly two more
    // children.
    const int loadedChildren = tree.getNumChildren();

    // The target's own values for the two removed parameters, used to see whether the load kept
    // them.
    setPlain (*proc, "VOICE3 LEVEL", 0.8f);
    setPlain (*proc, "ACTIVE TRACK 2 MASK", 1234.0f);
    load (*proc, toBlob (tree));

    // A live track parameter is set from the loaded pattern, with or without its node.
    const float storedMask = (float) intValue (proc->patternStore.mask (proc->activePattern.load(), 1));
    ASSERT_NE (storedMask, 1234.0f);

    EXPECT_FLOAT_EQ (plainValue (*proc, "VOICE3 LEVEL"), 0.8f);
    EXPECT_FLOAT_EQ (plainValue (*proc, "ACTIVE TRACK 2 MASK"), storedMask);
    EXPECT_FLOAT_EQ (plainValue (*proc, "VOICE1 PAN"), 0.1f) << "present parameters load";

    const auto saved = parse (save (*proc));
    // The two parameters missing from the blob are added to the saved tree and no other child is
    // added.
    ASSERT_EQ (saved.getNumChildren(), loadedChildren + 2);

    // The loaded children keep their order; the two new nodes follow, in identifier order.
    for (int i = 0; i < loadedChildren; ++i)
        EXPECT_TRUE (saved.getChild (i).getType() == tree.getChild (i).getType()
                     && saved.getChild (i)[idProp] == tree.getChild (i)[idProp]) << "child " << i;

    // Children at the two new positions; they are expected in id order, so ACTIVE TRACK 2 MASK
    // comes before VOICE3 LEVEL.
    const auto first = saved.getChild (loadedChildren), last = saved.getChild (loadedChildren + 1);
    EXPECT_EQ (first.getType(), paramType);
    EXPECT_EQ (first[idProp].toString(), "ACTIVE TRACK 2 MASK");
    EXPECT_FLOAT_EQ ((float) first[valueProp], storedMask);
    EXPECT_EQ (last[idProp].toString(), "VOICE3 LEVEL");
    EXPECT_FLOAT_EQ ((float) last[valueProp], 0.8f);
}

TEST_F (StateBlob, NodesTheLoaderDoesNotUseSurviveUnchanged)
{
    auto tree = parse (save (*proc));

    // A PARAM node whose id matches no parameter of the processor, so the loader has no parameter
    // to apply it to.
    juce::ValueTree unknownParam (paramType);
    unknownParam.setProperty (idProp, "VOICE9 LEVEL", nullptr).setProperty (valueProp, 3.5, nullptr);

    // A node of a type the loader does not read, with a nested child, to check that whole subtrees
    // are written back unchanged.
    juce::ValueTree other ("Notes");
    other.setProperty ("text", "kick on one", nullptr).setProperty ("count", 3, nullptr);
    other.appendChild (juce::ValueTree ("Inner").setProperty ("x", 1.25, nullptr), nullptr);

    // A second "miscData" with values the store must not take (in a pattern that does not
    // go live, whose values the live parameters would show).
    auto secondMisc = miscNode (tree).createCopy();
    secondMisc.getChildWithName ("pattern2").getChildWithName ("track1").setProperty ("mask1", 1.0, nullptr);
    miscNode (tree).getChildWithName ("pattern2").getChildWithName ("track1").setProperty ("mask1", 0.0, nullptr);

    // Added at index 0 and at index 5, and the copy at the end, so the test checks that positions
    // are kept as well as contents.
    tree.addChild (unknownParam, 0, nullptr);
    tree.addChild (other, 5, nullptr);
    tree.appendChild (secondMisc, nullptr);

    load (*proc, toBlob (tree));
    // Pattern index 1 is "pattern2". If it were active, its live parameters would decide the
    // stored mask and the check below would not show which miscData was read.
    ASSERT_NE (proc->activePattern.load(), 1);
    EXPECT_EQ (proc->patternStore.mask (1, 0).getValue(), 0.0f) << "the first miscData is the store";

    const auto saved = parse (save (*proc));
    // isEquivalentTo compares types, properties and children recursively, so the whole loaded
    // tree, including its order, must come back from the save.
    EXPECT_TRUE (saved.isEquivalentTo (tree)) << "the saved tree is the loaded one";
    EXPECT_TRUE (saved.getChild (0).isEquivalentTo (unknownParam));
    EXPECT_TRUE (saved.getChild (5).isEquivalentTo (other));
    EXPECT_TRUE (saved.getChild (saved.getNumChildren() - 1).isEquivalentTo (secondMisc));
}

TEST_F (StateBlob, BlobWithoutMiscDataKeepsTheStoreAndTheNextSaveAppendsIt)
{
    randomise (*proc, random);
    const auto before = save (*proc);
    // Snapshot of the randomised store, taken before a blob from a fresh processor, which carries
    // default values, is loaded without its miscData.
    const auto storeBefore = storeValues (*proc);

    auto source = makeProcessor();
    auto tree = parse (save (*source));
    tree.removeChild (miscNode (tree), nullptr);

    load (*proc, toBlob (tree));
    EXPECT_EQ (storeValues (*proc), storeBefore);

    const auto saved = parse (save (*proc));
    // The save holds every loaded child plus one miscData, appended last and holding the store as
    // it was before the load.
    ASSERT_EQ (saved.getNumChildren(), tree.getNumChildren() + 1);
    const auto last = saved.getChild (saved.getNumChildren() - 1);
    EXPECT_EQ (last.getType().toString(), "miscData");
    EXPECT_TRUE (last.isEquivalentTo (miscNode (parse (before))));
    // ValueTree == compares whether the two refer to the same shared node, so the appended child
    // is the processor's own patternTree and not a copy of it.
    EXPECT_EQ (proc->apvts.state.getChild (proc->apvts.state.getNumChildren() - 1), proc->patternTree);
}

namespace
{
    /** A change to a saved tree and the store objects it leaves at their minimum. */
    struct MissingData
    {
        // Shown in failure messages to name the case.
        const char* name;
        // Edits the miscData of a copied save; the tree is passed by reference, so the edit lands
        // in that copy.
        std::function<void (juce::ValueTree& misc)> remove;
        // Returns true for each store object that the edit leaves without saved data, and that
        // must therefore load at its minimum.
        std::function<bool (VEXDrumAudioProcessor&, juce::RangedAudioParameter*)> zeroed;
    };

    /** Whether `o` belongs to track t of pattern p, or only to its step `step` when given. */
    bool inSlice (VEXDrumAudioProcessor& p, juce::RangedAudioParameter* o, int pattern, int track, int step = -1)
    {
        // With step at -1, the loop checks every step of the track and then the track-level mask,
        // speed and length. With step given, only that step's 11 step values and its time and skip
        // count.
        const auto& store = p.patternStore;

        for (int s = 0; s < 16; ++s)
        {
            if (step >= 0 && s != step)
                continue;

            for (int i = 0; i < 11; ++i)
                if (&store.stepValue (pattern, track, s, i) == o)
                    return true;

            if (&store.time (pattern, track, s) == o || &store.skip (pattern, track, s) == o)
                return true;
        }

        // With a step given this line is always false, since mask, speed and length belong to the
        // whole track and not to one step.
        return step < 0 && (&store.mask (pattern, track) == o || &store.speed (pattern, track) == o || &store.length (pattern, track) == o);
    }

    bool isTimeOrSkip (VEXDrumAudioProcessor& p, juce::RangedAudioParameter* o)
    {
        // Scans every slot of both containers, so it matches time and skip objects of any pattern,
        // track and step.
        for (auto* v : { &p.patternStore.timeParams, &p.patternStore.skipParams })
            for (auto& slot : *v)
                if (slot.get() == o)
                    return true;
        return false;
    }

    juce::ValueTree child (const juce::ValueTree& t, const juce::String& type) { return t.getChildWithName (type); }
}

TEST_F (StateBlob, MissingStoreDataReadsAsTheMinimum)
{
    const MissingData cases[] = {
        { "steps without Time and Skip",
          [] (juce::ValueTree& misc)
          {
              // Removes Time and Skip from every step of every track of every pattern; the other
              // step values stay in place.
              for (auto pattern : misc)
                  for (auto track : pattern)
                      for (auto step : track)
                          step.removeProperty ("Time", nullptr), step.removeProperty ("Skip", nullptr);
          },
          [] (VEXDrumAudioProcessor& p, juce::RangedAudioParameter* o) { return isTimeOrSkip (p, o); } },
        { "no pattern3 node",
          [] (juce::ValueTree& misc) { misc.removeChild (child (misc, "pattern3"), nullptr); },
          [] (VEXDrumAudioProcessor& p, juce::RangedAudioParameter* o)
          {
              // Pattern index 2 is the "pattern3" node; all six track indices of that pattern lose
              // their data, steps included.
              for (int t = 0; t < 6; ++t)
                  if (inSlice (p, o, 2, t))
                      return true;
              return false;
          } },
        { "no track4 in pattern7",
          [] (juce::ValueTree& misc) { auto pt = child (misc, "pattern7"); pt.removeChild (child (pt, "track4"), nullptr); },
          [] (VEXDrumAudioProcessor& p, juce::RangedAudioParameter* o) { return inSlice (p, o, 6, 3); } },
        { "no step5 in pattern1 track2",
          [] (juce::ValueTree& misc) { auto tr = child (child (misc, "pattern1"), "track2"); tr.removeChild (child (tr, "step5"), nullptr); },
          [] (VEXDrumAudioProcessor& p, juce::RangedAudioParameter* o) { return inSlice (p, o, 0, 1, 4); } },
        { "no mask3 on pattern2 track3",
          [] (juce::ValueTree& misc) { child (child (misc, "pattern2"), "track3").removeProperty ("mask3", nullptr); },
          [] (VEXDrumAudioProcessor& p, juce::RangedAudioParameter* o) { return o == &p.patternStore.mask (1, 2); } },
    };

    // Every store value away from its minimum, so a value read as missing shows.
    auto source = makeProcessor();
    // 0.37 is neither the normalised minimum of 0 nor a likely default, so any object read as
    // missing differs from its saved value.
    for (auto* o : storeObjects (*source))
        o->setValue (0.37f);
    const auto full = parse (save (*source));

    for (const auto& c : cases)
    {
        auto tree = full.createCopy();
        auto misc = miscNode (tree);
        c.remove (misc);

        auto target = makeProcessor();
        load (*target, toBlob (tree));

        // Objects are paired by index, which relies on storeObjects listing both processors'
        // objects in the same order.
        const auto objects = storeObjects (*target);
        const auto expected = storeObjects (*source);
        int zeroed = 0;

        for (size_t i = 0; i < objects.size(); ++i)
        {
            if (c.zeroed (*target, objects[i]))
            {
                ++zeroed;
                // ASSERT stops at the first mismatch in this case, so a whole pattern of wrong
                // values gives one message and not hundreds.
                ASSERT_EQ (objects[i]->getValue(), 0.0f) << c.name << ", object " << objects[i]->paramID;
            }
            else
            {
                ASSERT_EQ (objects[i]->getValue(), expected[i]->getValue()) << c.name << ", object " << objects[i]->paramID;
            }
        }

        // Guards against a predicate that matches nothing, which would let the case pass without
        // checking any zeroed value.
        EXPECT_GT (zeroed, 0) << c.name;
    }

    // Minimum means speed 1 and length 1, not the clear's 7 and 8.
    auto target = makeProcessor();
    auto tree = full.createCopy();
    // Pattern 3 is removed again, this time to read plain values after the load and not only
    // normalised ones.
    miscNode (tree).removeChild (child (miscNode (tree), "pattern3"), nullptr);
    load (*target, toBlob (tree));
    EXPECT_EQ (intValue (target->patternStore.speed (2, 1)), 1);
    EXPECT_EQ (intValue (target->patternStore.length (2, 1)), 1);
    EXPECT_EQ (intValue (target->patternStore.mask (2, 1)), 0);
}

TEST_F (StateBlob, SavingWithAPatternActiveStoresItsLiveValues)
{
    constexpr int active = 4;
    // Pattern index 4 is active; the store objects of that pattern are then set away from the live
    // values.
    selectActivePattern (*proc, active);

    // The store's copy of the active pattern goes stale while the live values are edited.
    auto& store = proc->patternStore;

    for (int t = 0; t < 6; ++t)
    {
        // Normalised values that no track setting below uses, so a save that failed to copy the
        // live values would leave them in the store.
        store.mask (active, t).setValue (0.1f);
        store.speed (active, t).setValue (0.0f);
        store.length (active, t).setValue (0.0f);

        // Distinct live values per track: t = 0 gives mask 1007, speed 3, length 16; t = 5 gives
        // mask 6007, speed 8, length 11.
        setPlain (*proc, Ids::track (t + 1, " MASK"), (float) (1000 * (t + 1) + 7));
        setPlain (*proc, Ids::track (t + 1, " SPEED"), (float) (t + 3));
        setPlain (*proc, Ids::track (t + 1, " LENGTH"), (float) (16 - t));
    }

    // Each counter is built on a store object and, as the checks below read it, counts the
    // notifications that object sends during the save.
    std::vector<std::unique_ptr<NotificationCounter>> masks, speedsAndLengths, others;
    for (int t = 0; t < 6; ++t)
    {
        masks.push_back (std::make_unique<NotificationCounter> (store.mask (active, t)));
        speedsAndLengths.push_back (std::make_unique<NotificationCounter> (store.speed (active, t)));
        speedsAndLengths.push_back (std::make_unique<NotificationCounter> (store.length (active, t)));
        // Counters on pattern 5's speeds and pattern 3's masks, neighbours of the active pattern,
        // which the save must not touch.
        others.push_back (std::make_unique<NotificationCounter> (store.speed (active + 1, t)));
        others.push_back (std::make_unique<NotificationCounter> (store.mask (active - 1, t)));
    }

    // The save is the only call between creating the counters and reading them, so every count
    // comes from the save.
    const auto saved = parse (save (*proc));

    for (auto& m : masks)
        EXPECT_EQ (m->count, 0) << "masks are stored silently";
    for (auto& c : speedsAndLengths)
        EXPECT_EQ (c->count, 1) << "speeds and lengths are notified once";
    for (auto& c : others)
        EXPECT_EQ (c->count, 0) << "other patterns are untouched";

    for (int t = 0; t < 6; ++t)
    {
        const auto lane = t + 1;
        const auto node = trackNode (saved, active, t);

        EXPECT_EQ (intValue (store.mask (active, t)), 1000 * lane + 7);
        EXPECT_EQ (intValue (store.speed (active, t)), t + 3);
        EXPECT_EQ (intValue (store.length (active, t)), 16 - t);

        // The saved track node holds the host parameter's normalised value, compared as doubles so
        // that no rounding hides a difference.
        EXPECT_EQ ((double) node["mask" + juce::String (lane)], (double) hostParameter (*proc, Ids::track (lane, " MASK")).getValue());
        EXPECT_EQ ((double) node["trackspeed"], (double) hostParameter (*proc, Ids::track (lane, " SPEED")).getValue());
        EXPECT_EQ ((double) node["tracklength"], (double) hostParameter (*proc, Ids::track (lane, " LENGTH")).getValue());
    }
}

TEST_F (StateBlob, SavingWithNoPatternActiveCopiesNoLiveValue)
{
    randomise (*proc, random);
    // With no pattern active, no live value has a pattern to be copied into.
    proc->activePattern.store (-1);  // as a program change leaves it until its state is loaded
    // Masks in the 40000 range, far from anything randomise leaves in the store, so a copy into
    // the store would show.
    for (int t = 0; t < 6; ++t)
        setPlain (*proc, Ids::track (t + 1, " MASK"), 40000.0f + (float) t);

    const auto storeBefore = storeValues (*proc);
    const auto saved = parse (save (*proc));

    EXPECT_EQ (storeValues (*proc), storeBefore);

    // Every saved mask of all 16 patterns matches the store, and the store itself was shown
    // unchanged above.
    for (int p = 0; p < 16; ++p)
        for (int t = 0; t < 6; ++t)
            ASSERT_EQ ((double) trackNode (saved, p, t)["mask" + juce::String (t + 1)], (double) proc->patternStore.mask (p, t).getValue());

    // The live parameters are still saved as their own PARAM nodes, with the values set above.
    for (int t = 0; t < 6; ++t)
        EXPECT_FLOAT_EQ ((float) paramNode (saved, Ids::track (t + 1, " MASK"))[valueProp], 40000.0f + (float) t);
}

TEST_F (StateBlob, WhatTheLoaderAcceptsSavesToBytesItAcceptsAgain)
{
    // Names are written back byte for byte only when they are well-formed UTF-8; other
    // bytes must be refused on load, or the next save writes a stream that no longer parses
    // and the session it goes into cannot be reopened.
    const struct
    {
        const char* name;
        // The tree serialises the placeholder; the same-length bytes then replace it in the blob,
        // so every later offset in the stream stays where it was.
        const char* placeholder;  // written by the tree, then overwritten in the bytes
        const char* bytes;        // same length
    } cases[] = {
        { "property name decoding to a zero", "namex", "ab\xc0\x7fz" },
        { "property name with an overlong zero", "namey", "ab\xc0\x80z" },
        { "property name with an overlong character", "namez", "\xc1\xbfxyz" },
        { "node type decoding to a zero", "Extra", "Ext\xe0\x80" },
        { "text value decoding to a zero", "texta", "ab\xc0\x7fz" },
    };

    for (const auto& c : cases)
    {
        auto tree = parse (save (*proc));
        juce::ValueTree extra ("Extra");
        // Three property names, a node type and a text value give the cases places to overwrite;
        // each case changes only one of them.
        extra.setProperty ("namex", 1.0, nullptr).setProperty ("namey", 2.0, nullptr).setProperty ("namez", 3.0, nullptr);
        extra.setProperty ("text", "texta", nullptr);
        tree.appendChild (extra, nullptr);

        auto blob = toBlob (tree);
        auto* bytes = static_cast<char*> (blob.getData());
        const auto length = std::strlen (c.placeholder);
        // Equal lengths are required, since a shorter or longer replacement would shift the rest
        // of the stream and break its parse.
        ASSERT_EQ (std::strlen (c.bytes), length);

        // Replaces the first occurrence of the placeholder; the assert fails if the placeholder is
        // not in the blob.
        const auto found = std::search (bytes, bytes + blob.getSize(), c.placeholder, c.placeholder + length);
        ASSERT_NE (found, bytes + blob.getSize()) << c.name;
        std::memcpy (found, c.bytes, length);

        auto target = makeProcessor();
        target->stateLoadedFlag = false;
        load (*target, blob);
        // A refused blob passes this test; the other FailedLoad test covers what a refusal must
        // leave unchanged.
        if (! target->stateLoadedFlag.load())
            continue;  // refused: nothing changed

        const auto first = save (*target);
        // The validator checks whether the new save parses, so a broken save fails this test here
        // and not when a later session reopens it.
        const bool wellFormed = tavro::StateBlobValidator::isWellFormed (first.getData(), first.getSize());
        EXPECT_TRUE (wellFormed) << c.name << ": accepted, but its save does not parse";
        if (! wellFormed)
            continue;

        auto again = makeProcessor();
        load (*again, first);
        EXPECT_TRUE (again->stateLoadedFlag.load()) << c.name;
        // Loaded a third time, the save must give back the same bytes, so accepting such a blob
        // does not change it.
        EXPECT_TRUE (sameBytes (save (*again), first)) << c.name;
    }
}

//==============================================================================
namespace
{
    struct BadBlob
    {
        const char* name;
        // Builds the bad blob from a real save of the processor, or ignores that save and builds
        // the bytes from nothing.
        std::function<juce::MemoryBlock (const juce::MemoryBlock& real)> make;
    };

    juce::MemoryBlock bytes (std::initializer_list<int> list)
    {
        juce::MemoryBlock b;
        // Appends one byte of each int, so values above 255 keep only their low byte.
        for (auto v : list)
            b.append (&v, 1);  // little-endian: the low byte
        return b;
    }

    /** Offset of the root's child count: right after its type and properties. */
    size_t rootChildCountOffset (const juce::MemoryBlock& real)
    {
        // Serialises the root with no children; a zero count is written as a single zero byte, so
        // that byte is the last one and its offset matches where the real save writes its count.
        auto header = parse (real);
        header.removeAllChildren (nullptr);
        return toBlob (header).getSize() - 1;
    }

    juce::MemoryBlock withRootProperty (const juce::MemoryBlock& real, const juce::var& value, const char* name = "extra")
    {
        auto tree = parse (real);
        tree.setProperty (name, value, nullptr);
        return toBlob (tree);
    }

    /** The real state with `extra` more properties on its root ("extra0", "extra1"...),
        written directly: setting them one by one would take the reader's slow path. */
    juce::MemoryBlock withManyRootProperties (const juce::MemoryBlock& real, int extra)
    {
        // Writes the same layout as a ValueTree save: type, property count, name and value pairs,
        // child count, then each child.
        const auto tree = parse (real);
        juce::MemoryOutputStream out;
        out.writeString (tree.getType().toString());
        // The count covers the real properties plus the extra ones, so the stream matches what
        // follows.
        out.writeCompressedInt (tree.getNumProperties() + extra);
        for (int i = 0; i < tree.getNumProperties(); ++i)
        {
            out.writeString (tree.getPropertyName (i).toString());
            tree[tree.getPropertyName (i)].writeToStream (out);
        }
        for (int i = 0; i < extra; ++i)
        {
            out.writeString ("extra" + juce::String (i));
            juce::var (i).writeToStream (out);
        }
        out.writeCompressedInt (tree.getNumChildren());
        for (const auto& child : tree)
            child.writeToStream (out);
        return out.getMemoryBlock();
    }

    const BadBlob badBlobs[] = {
        { "empty", [] (const juce::MemoryBlock&) { return juce::MemoryBlock(); } },
        { "first byte 0", [] (const juce::MemoryBlock& real) { auto b = real; b[0] = 0; return b; } },
        { "garbage",
          [] (const juce::MemoryBlock&)
          {
              // Seeded with 99, so the 4096 random bytes are the same on every run.
              juce::Random r (99);
              juce::MemoryBlock b (4096);
              for (size_t i = 0; i < b.getSize(); ++i)
                  b[i] = (char) r.nextInt (256);
              return b;
          } },
        { "text only", [] (const juce::MemoryBlock&) { return juce::MemoryBlock ("not a state at all", 18); } },
        { "truncated to half", [] (const juce::MemoryBlock& real) { return juce::MemoryBlock (real.getData(), real.getSize() / 2); } },
        { "last byte missing", [] (const juce::MemoryBlock& real) { return juce::MemoryBlock (real.getData(), real.getSize() - 1); } },
        { "child count bit flipped",
          [] (const juce::MemoryBlock& real)
          {
              auto b = real;
              // at is the length byte of the compressed child count, so at + 1 is the first value
              // byte; its top bit adds 128 to the count.
              const auto at = rootChildCountOffset (real);
              b[at + 1] = (char) (b[at + 1] ^ 0x80);  // 128 more children than there are
              return b;
          } },
        { "child count negative",
          [] (const juce::MemoryBlock& real)
          {
              auto b = real;
              // Sets the top bit of the length byte, which JUCE's compressed int format reads as a
              // negative value.
              b[rootChildCountOffset (real)] = (char) (b[rootChildCountOffset (real)] | 0x80);
              return b;
          } },
        { "NaN value", [] (const juce::MemoryBlock& real) { return withRootProperty (real, std::numeric_limits<double>::quiet_NaN()); } },
        { "infinite value", [] (const juce::MemoryBlock& real) { return withRootProperty (real, -std::numeric_limits<double>::infinity()); } },
        { "text inf", [] (const juce::MemoryBlock& real) { return withRootProperty (real, "inf", "value"); } },
        { "deep nesting", [] (const juce::MemoryBlock&)
          {
              // Each loop pass writes a child count of 1 and then a node "n" with no properties,
              // so the nodes nest 100000 deep; the last count of 0 closes the innermost one.
              juce::MemoryOutputStream out;
              out.writeString ("Parameters");
              out.writeCompressedInt (0);
              for (int i = 0; i < 100000; ++i)
              {
                  out.writeCompressedInt (1);
                  out.writeString ("n");
                  out.writeCompressedInt (0);
              }
              out.writeCompressedInt (0);
              return out.getMemoryBlock();
          } },
        { "huge child count", [] (const juce::MemoryBlock&) { return bytes ({ 'P', 0, 0, 4, 0xff, 0xff, 0xff, 0x7f }); } },
        { "80000 more root properties", [] (const juce::MemoryBlock& real) { return withManyRootProperties (real, 80000); } },
        { "20 more copies of the pattern store",
          [] (const juce::MemoryBlock& real)
          {
              // Appends 20 copies of the first miscData, each the full size of the pattern store.
              auto tree = parse (real);
              for (int i = 0; i < 20; ++i)
                  tree.appendChild (tree.getChildWithName ("miscData").createCopy(), nullptr);
              return toBlob (tree);
          } },
    };

    // Names the case in test listings instead of dumping its bytes.
    void PrintTo (const BadBlob& blob, std::ostream* out) { *out << blob.name; }

    class FailedLoad : public ::testing::TestWithParam<BadBlob>
    {
    };
}

TEST_P (FailedLoad, ChangesNothing)
{
    auto proc = makeProcessor();
    juce::Random random (42);
    // Seeded and given an active pattern, so the state a failed load must keep differs from a
    // fresh processor's.
    randomise (*proc, random);
    selectActivePattern (*proc, 3);

    const auto real = save (*proc);
    const auto bad = GetParam().make (real);

    // Store edits since the last save must survive too.
    auto& edited = proc->patternStore.stepValue (4, 4, 6, 6);
    const float savedValue = edited.getValue();
    edited.setValue (savedValue > 0.5f ? 0.1f : 0.9f);

    proc->stateLoadedFlag = false;
    const auto host = hostValues (*proc);
    const auto store = storeValues (*proc);
    // Keeps a reference to the state tree, so the check below sees whether the load replaced it
    // with another object.
    const auto tree = proc->apvts.state;

    // An empty blob is passed as a null pointer with size 0; every other case passes the blob's
    // own data and size.
    proc->setStateInformation (bad.getSize() > 0 ? bad.getData() : nullptr, (int) bad.getSize());

    EXPECT_EQ (hostValues (*proc), host);
    EXPECT_EQ (storeValues (*proc), store);
    EXPECT_EQ (proc->activePattern.load(), 3);
    EXPECT_FALSE (proc->stateLoadedFlag.load());
    // Compares identity, so a refused load must leave the same state object in place, not an equal
    // copy.
    EXPECT_EQ (proc->apvts.state, tree);

    // With the edit undone, the save must match the first one byte for byte, so nothing else
    // changed.
    edited.setValue (savedValue);
    EXPECT_TRUE (sameBytes (save (*proc), real));
}

INSTANTIATE_TEST_SUITE_P (StateBlob, FailedLoad, ::testing::ValuesIn (badBlobs),
                          [] (const auto& param)
                          {
                              // Keeps letters, digits and spaces, then turns spaces into
                              // underscores, because gtest names allow only those: "child count
                              // bit flipped" becomes "child_count_bit_flipped".
                              auto name = juce::String (param.param.name).retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ");
                              return name.replace (" ", "_").toStdString();
                          });

TEST (StateBlobLoad, EmptyBlobAtAnAddressChangesNothing)
{
    auto proc = makeProcessor();
    selectActivePattern (*proc, 2);
    proc->stateLoadedFlag = false;
    const auto before = save (*proc);
    // A valid address with a size of zero, then a negative size, to test the size check apart from
    // the null case.
    const char byte = 'P';

    proc->setStateInformation (&byte, 0);
    proc->setStateInformation (&byte, -5);

    EXPECT_EQ (proc->activePattern.load(), 2);
    EXPECT_FALSE (proc->stateLoadedFlag.load());
    // The same bytes after both calls show that neither call changed the state.
    EXPECT_TRUE (sameBytes (save (*proc), before));
}
