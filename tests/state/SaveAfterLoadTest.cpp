// Whatever the loader accepts saves to bytes that a new instance accepts and loads to the same
// values. A save adds back what a blob may lack (the pattern store, a node per parameter,
// "version", a parameter's value), so each bound of the structure check is tried with a blob
// that lacks some of it: at the edge computed from a fresh instance's save, and one past it.

#include "state/StateTestSupport.h"
#include "engine/PatternStore.h"
#include "engine/StateBlobValidator.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tavro::StateTest;
using Validator = tavro::StateBlobValidator;

namespace
{
    Validator::Contents contentsOf (const juce::MemoryBlock& blob)
    {
        const auto contents = Validator::measure (blob.getData(), blob.getSize());
        EXPECT_TRUE (contents.has_value()) << "the blob is not well formed";
        return contents.value_or (Validator::Contents {});
    }

    /** What every edge is measured from: a fresh instance's saved state. */
    struct Fresh
    {
        juce::ValueTree copy() const { return tree.createCopy(); }

        juce::ValueTree copyWithoutStore() const
        {
            auto t = copy();
            t.removeChild (t.getChildWithName ("miscData"), nullptr);
            return t;
        }

        juce::ValueTree tree = parse (save (*makeProcessor()));
        Validator::Contents contents = contentsOf (toBlob (tree));
        int numParameters = makeProcessor()->getParameters().size();
    };

    /** `count` more nodes: children "G" of `tree` holding up to 1023 leaves "L" each. */
    void addNodes (juce::ValueTree tree, int count)
    {
        while (count > 0)
        {
            juce::ValueTree group ("G");
            --count;

            for (int i = 0; i < 1023 && count > 0; ++i, --count)
                group.appendChild (juce::ValueTree ("L"), nullptr);

            tree.appendChild (group, nullptr);
        }
    }

    void addLeaves (juce::ValueTree tree, int count)
    {
        for (int i = 0; i < count; ++i)
            tree.appendChild (juce::ValueTree ("X"), nullptr);
    }

    juce::ValueTree parameterNode (const juce::ValueTree& tree) { return tree.getChildWithProperty ("id", "VOICE1 LEVEL"); }

    /** Whether a new instance loads `saved`, to the values of `source`, and saves it again byte
        for byte. */
    ::testing::AssertionResult loadsAgain (VEXDrumAudioProcessor& source, const juce::MemoryBlock& saved)
    {
        auto again = makeProcessor();
        again->stateLoadedFlag = false;
        load (*again, saved);

        if (! again->stateLoadedFlag.load())
            return ::testing::AssertionFailure() << "a new instance refuses the save's " << saved.getSize() << " bytes";

        if (hostValues (*again) != hostValues (source))
            return ::testing::AssertionFailure() << "host parameters differ";

        if (storeValues (*again) != storeValues (source))
            return ::testing::AssertionFailure() << "pattern store values differ";

        return sameBytes (save (*again), saved);
    }

    /** Loads the blob at the edge into an instance with values of its own and returns its save,
        which must load again; the blob one past the edge must change nothing. */
    juce::MemoryBlock checkEdge (const juce::String& name, const juce::MemoryBlock& atTheEdge, const juce::MemoryBlock& pastTheEdge)
    {
        juce::Random random (77);

        auto loaded = makeProcessor();
        randomise (*loaded, random);
        loaded->stateLoadedFlag = false;
        load (*loaded, atTheEdge);
        EXPECT_TRUE (loaded->stateLoadedFlag.load()) << name << ": the blob at the edge is accepted";

        const auto saved = save (*loaded);
        EXPECT_TRUE (loadsAgain (*loaded, saved)) << name << ", at the edge";

        auto past = makeProcessor();
        randomise (*past, random);
        const auto before = save (*past);
        past->stateLoadedFlag = false;
        load (*past, pastTheEdge);

        if (past->stateLoadedFlag.load())
        {
            ADD_FAILURE() << name << ": one past the edge is accepted";
            EXPECT_TRUE (loadsAgain (*past, save (*past))) << name << ", one past the edge";
        }
        else
        {
            EXPECT_TRUE (sameBytes (save (*past), before)) << name << ": a refused blob changes nothing";
        }

        return saved;
    }

    struct Edge
    {
        const char* name;
        /** The blob with `extra` more of what the bound counts. */
        std::function<juce::ValueTree (const Fresh&, int extra)> make;
        /** The largest `extra` whose save stays within the bound, from the fresh save. */
        std::function<int (const Fresh&)> edge;
        /** How much of what the bound counts a saved state holds. */
        std::function<int (const juce::MemoryBlock& saved)> held;
        int bound;
        /** Whether the blob lacks something a save adds, so that one past the edge still
            passes the structure check and is refused only for what its save would hold. */
        bool saveAddsToIt;
    };

    int namesIn (const juce::MemoryBlock& b) { return contentsOf (b).distinctNames; }
    int nodesIn (const juce::MemoryBlock& b) { return contentsOf (b).nodes; }
    int valuesIn (const juce::MemoryBlock& b) { return contentsOf (b).values; }

    juce::ValueTree withNames (juce::ValueTree t, int extra)
    {
        addPropertiesInChildren (t, "Extra", "n", extra);
        return t;
    }

    juce::ValueTree withNodes (juce::ValueTree t, int extra)
    {
        addNodes (t, extra);
        return t;
    }

    int namesEdge (const Fresh& f) { return Validator::maxDistinctNames - f.contents.distinctNames - 1; }  // and "Extra"
    int nodesEdge (const Fresh& f) { return Validator::maxNodes - f.contents.nodes; }

    const Edge edges[] = {
        { "distinct names, no pattern store", [] (const Fresh& f, int extra) { return withNames (f.copyWithoutStore(), extra); },
          namesEdge, namesIn, Validator::maxDistinctNames, true },
        // The store the blob holds is counted once.
        { "distinct names, with the pattern store", [] (const Fresh& f, int extra) { return withNames (f.copy(), extra); },
          namesEdge, namesIn, Validator::maxDistinctNames, false },
        { "nodes, no pattern store", [] (const Fresh& f, int extra) { return withNodes (f.copyWithoutStore(), extra); },
          nodesEdge, nodesIn, Validator::maxNodes, true },
        { "nodes, with the pattern store", [] (const Fresh& f, int extra) { return withNodes (f.copy(), extra); },
          nodesEdge, nodesIn, Validator::maxNodes, false },
        { "values, no pattern store",
          [] (const Fresh& f, int extra)
          {
              auto t = f.copyWithoutStore();
              addPropertiesInChildren (t, "Extra", "v", extra, 256);
              return t;
          },
          [] (const Fresh& f) { return Validator::maxValues - f.contents.values; }, valuesIn, Validator::maxValues, true },
        { "properties of the root, no version",
          [] (const Fresh& f, int extra)
          {
              auto t = f.copy();
              t.removeProperty ("version", nullptr);
              for (int i = 0; i < extra; ++i)
                  t.setProperty ("r" + juce::String (i), i, nullptr);
              return t;
          },
          [] (const Fresh& f) { return Validator::maxPropertiesPerNode - f.tree.getNumProperties(); },
          [] (const juce::MemoryBlock& saved) { return parse (saved).getNumProperties(); }, Validator::maxPropertiesPerNode, true },
        { "properties of a parameter's node, no value",
          [] (const Fresh& f, int extra)
          {
              auto t = f.copy();
              auto node = parameterNode (t);
              node.removeProperty ("value", nullptr);
              for (int i = 0; i < extra; ++i)
                  node.setProperty ("p" + juce::String (i), i, nullptr);
              return t;
          },
          [] (const Fresh& f) { return Validator::maxPropertiesPerNode - parameterNode (f.tree).getNumProperties(); },
          [] (const juce::MemoryBlock& saved) { return parameterNode (parse (saved)).getNumProperties(); },
          Validator::maxPropertiesPerNode, true },
        { "children of the root, no parameter nodes and no pattern store",
          [] (const Fresh& f, int extra)
          {
              juce::ValueTree t (f.tree.getType());
              t.copyPropertiesFrom (f.tree, nullptr);
              addLeaves (t, extra);
              return t;
          },
          [] (const Fresh& f) { return Validator::maxChildrenPerNode - f.numParameters - 1; },
          [] (const juce::MemoryBlock& saved) { return parse (saved).getNumChildren(); }, Validator::maxChildrenPerNode, true },
        { "children of the pattern store, one pattern missing",
          [] (const Fresh& f, int extra)
          {
              auto t = f.copy();
              auto misc = t.getChildWithName ("miscData");
              misc.removeChild (misc.getChildWithName ("pattern16"), nullptr);
              addLeaves (misc, extra);
              return t;
          },
          [] (const Fresh&) { return Validator::maxChildrenPerNode - tavro::PatternStore::numPatterns; },
          [] (const juce::MemoryBlock& saved) { return parse (saved).getChildWithName ("miscData").getNumChildren(); },
          Validator::maxChildrenPerNode, true },
    };
} // namespace

TEST (SaveAfterLoad, AStateAtTheEdgeOfEachBoundSavesToAStateThatLoadsAgain)
{
    const Fresh fresh;

    for (const auto& e : edges)
    {
        const int edge = e.edge (fresh);
        ASSERT_GT (edge, 0) << e.name;

        const auto atTheEdge = toBlob (e.make (fresh, edge));
        const auto pastTheEdge = toBlob (e.make (fresh, edge + 1));
        ASSERT_TRUE (Validator::isWellFormed (atTheEdge.getData(), atTheEdge.getSize())) << e.name;

        if (e.saveAddsToIt)
            ASSERT_TRUE (Validator::isWellFormed (pastTheEdge.getData(), pastTheEdge.getSize())) << e.name;

        const auto saved = checkEdge (e.name, atTheEdge, pastTheEdge);
        EXPECT_EQ (e.held (saved), e.bound) << e.name << ": the save at the edge fills the bound";
    }
}

TEST (SaveAfterLoad, AStateAtTheByteBoundSavesToAStateThatLoadsAgain)
{
    const Fresh fresh;

    // No pattern store, and one long text the loader keeps.
    const auto withText = [] (juce::ValueTree t, int length)
    {
        juce::ValueTree extra ("Extra");
        extra.setProperty ("t", juce::String::repeatedString ("a", length), nullptr);
        t.addChild (extra, t.indexOf (t.getChildWithName ("miscData")), nullptr);
        return toBlob (t);
    };
    const auto blob = [&] (int length) { return withText (fresh.copyWithoutStore(), length); };

    // The text that makes the save (the fresh state with that text before its store) exactly
    // as long as the bound allows.
    constexpr int probe = 1 << 20;
    const int exact = (int) Validator::maxBytes - ((int) withText (fresh.copy(), probe).getSize() - probe);
    ASSERT_EQ (withText (fresh.copy(), exact).getSize(), Validator::maxBytes);

    // The check counts every value a save may rewrite at its longest, so the largest blob it
    // accepts lies at most a little below.
    auto checker = makeProcessor();
    const auto accepts = [&] (int length)
    {
        const auto b = blob (length);
        return checker->acceptsState (b.getData(), b.getSize());
    };

    ASSERT_FALSE (accepts (exact + 1));
    int accepted = exact - 4096, refused = exact + 1;
    ASSERT_TRUE (accepts (accepted));

    while (refused - accepted > 1)
    {
        const int middle = accepted + (refused - accepted) / 2;
        (accepts (middle) ? accepted : refused) = middle;
    }

    const auto pastTheEdge = blob (accepted + 1);
    ASSERT_TRUE (Validator::isWellFormed (pastTheEdge.getData(), pastTheEdge.getSize()));

    const auto saved = checkEdge ("bytes, no pattern store", blob (accepted), pastTheEdge);
    EXPECT_LE (saved.getSize(), Validator::maxBytes);
    EXPECT_GE (saved.getSize(), Validator::maxBytes - 1024) << "the headroom is the store's, not more";
}

TEST (SaveAfterLoad, AStateWithoutAStoreIsMeasuredWithTheStoreTheInstanceHolds)
{
    // The save of a blob without a pattern store appends the store the instance holds, with
    // whatever the state it came from carried in it.
    const Fresh fresh;
    auto storeWithExtras = fresh.copy();
    auto pattern1 = storeWithExtras.getChildWithName ("miscData").getChildWithName ("pattern1");
    for (int i = 0; i < 200; ++i)
        pattern1.setProperty ("kept" + juce::String (i), i, nullptr);

    const auto noStore = withNames (fresh.copyWithoutStore(), namesEdge (fresh));

    auto freshInstance = makeProcessor();
    freshInstance->stateLoadedFlag = false;
    load (*freshInstance, toBlob (noStore));
    EXPECT_TRUE (freshInstance->stateLoadedFlag.load()) << "with the store of a fresh instance it fits";

    auto holder = makeProcessor();
    load (*holder, toBlob (storeWithExtras));
    holder->stateLoadedFlag = false;
    load (*holder, toBlob (noStore));

    if (holder->stateLoadedFlag.load())
    {
        ADD_FAILURE() << "accepted although its save would carry 200 more names";
        EXPECT_TRUE (loadsAgain (*holder, save (*holder)));
    }
}

TEST (SaveAfterLoad, ASaveWhoseBytesWouldBeRefusedKeepsTheSoundAndDropsTheRest)
{
    // No load lets a state grow past what a save may write; should it grow all the same, the
    // saved bytes still load: every parameter and the whole pattern store, without the rest.
    auto proc = makeProcessor();
    juce::Random random (5);
    randomise (*proc, random);
    tavro::selectActivePattern (*proc, 2);

    const auto store = proc->apvts.state.getChildWithName ("miscData");
    for (int i = 0; i < 20; ++i)
        proc->apvts.state.appendChild (store.createCopy(), nullptr);
    proc->apvts.state.appendChild (juce::ValueTree ("Notes").setProperty ("text", "kept while it fits", nullptr), nullptr);

    const auto saved = save (*proc);
    EXPECT_TRUE (proc->acceptsState (saved.getData(), saved.getSize()));
    EXPECT_TRUE (loadsAgain (*proc, saved));

    const auto tree = parse (saved);
    EXPECT_EQ (tree.getType().toString(), "Parameters");
    EXPECT_EQ (tree.getNumChildren(), proc->getParameters().size() + 1);
    EXPECT_EQ (tree.getChild (tree.getNumChildren() - 1).getType().toString(), "miscData");
    EXPECT_EQ (tree["version"].toString(), "1.3.3");

    // The instance's own state is as it was: the next save tries it whole again.
    EXPECT_EQ (proc->apvts.state.getNumChildren(), proc->getParameters().size() + 22);
}
