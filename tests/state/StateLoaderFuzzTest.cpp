// Deterministic mutation fuzzing of the state loader: real saved states truncated, flipped,
// spliced and stretched, values swapped for extreme ones, and crafted streams built to break
// the tree reader. Every blob goes to one processor, which must survive with every host
// parameter and store value finite and in range, and whose own saves must load back.

#include "state/StateTestSupport.h"
#include "engine/StateBlobValidator.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tavro::StateTest;

namespace
{
    /** Where a blob keeps its compressed integers (property and child counts, value sizes):
        the places where a changed byte changes how much the reader tries to read. */
    struct CountSite
    {
        // offset is where the count's header byte sits; length covers the header and its value
        // bytes.
        size_t offset, length;
    };

    // Walks a blob in the reader's order, recording where each property count, value size and
    // child count lies; it does no bounds checks, so it is given only blobs that save wrote.
    class CountSites
    {
    public:
        explicit CountSites (const juce::MemoryBlock& blob)
            : data (static_cast<const uint8_t*> (blob.getData())), size (blob.getSize())
        {
            tree();
        }

        std::vector<CountSite> sites;

    private:
        int count()
        {
            // The header's low seven bits give the number of value bytes, which follow low byte
            // first; the sign flag is masked off, so the value is the magnitude.
            const auto length = (size_t) (data[pos] & 0x7f);
            // Recorded before the value is read, so sites come in stream order.
            sites.push_back ({ pos, 1 + length });
            uint32_t value = 0;
            for (size_t i = 0; i < length; ++i)
                value |= (uint32_t) data[pos + 1 + i] << (8 * i);
            pos += 1 + length;
            return (int) value;
        }

        // A string is skipped by finding its terminator.
        void string() { pos += std::strlen (reinterpret_cast<const char*> (data + pos)) + 1; }

        void tree()
        {
            string();
            // A node is its type, a property count, each property's name and value, then a child
            // count and each child in turn.
            for (int i = count(); --i >= 0;)
            {
                string();
                // The value is skipped whole by its size, so counts inside a list are never
                // recorded as sites.
                pos += (size_t) count();
            }
            for (int i = count(); --i >= 0;)
                tree();
        }

        const uint8_t* data;
        size_t size;
        size_t pos = 0;
    };

    /** The processor's whole observable state must stay finite and in range. */
    class Invariants
    {
    public:
        explicit Invariants (VEXDrumAudioProcessor& p) : proc (p), store (storeObjects (p))
        {
            // raw is filled in getParameters order, and hostParameters pairs the two by index;
            // each parameter is cast to a ranged one for its ID.
            for (auto* param : p.getParameters())
                raw.push_back (p.apvts.getRawParameterValue (dynamic_cast<juce::RangedAudioParameter*> (param)->paramID));
        }

        ::testing::AssertionResult hostParameters() const
        {
            const auto params = proc.getParameters();
            for (int i = 0; i < params.size(); ++i)
            {
                // Normalised values must be finite and within [0, 1]; raw values must only be
                // finite, since their range is the parameter's own.
                const float v = params[i]->getValue(), r = raw[(size_t) i]->load();
                if (! inUnitRange (v) || ! std::isfinite (r))
                    return ::testing::AssertionFailure() << "host parameter " << i << " normalised " << v << ", raw " << r;
            }
            return ::testing::AssertionSuccess();
        }

        ::testing::AssertionResult storeSample (juce::Random& random, int samples) const
        {
            // Draws with replacement from the shared generator, so an object may be checked twice,
            // and each draw advances the sequence that later mutations use.
            for (int i = 0; i < samples; ++i)
                if (auto r = check (store[(size_t) random.nextInt ((int) store.size())]); ! r)
                    return r;
            return ::testing::AssertionSuccess();
        }

        ::testing::AssertionResult wholeStore() const
        {
            for (auto* o : store)
                if (auto r = check (o); ! r)
                    return r;
            return ::testing::AssertionSuccess();
        }

    private:
        static bool inUnitRange (float v) { return std::isfinite (v) && v >= 0.0f && v <= 1.0f; }

        static ::testing::AssertionResult check (const juce::RangedAudioParameter* o)
        {
            if (inUnitRange (o->getValue()))
                return ::testing::AssertionSuccess();
            return ::testing::AssertionFailure() << "store object " << o->paramID << " holds " << o->getValue();
        }

        VEXDrumAudioProcessor& proc;
        std::vector<juce::RangedAudioParameter*> store;
        std::vector<std::atomic<float>*> raw;
    };

    /** Values that pass the structure check yet are far from anything a save writes. */
    juce::var extremeValue (juce::Random& random)
    {
        // Every entry is well formed on the stream: doubles near or past float range, a denormal,
        // negative zero, integer extremes, texts that look or half look like numbers, a list,
        // binary data and a void value.
        static const juce::var values[] = {
            1.0e300, -1.0e300, std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
            std::numeric_limits<double>::denorm_min(), -0.0, 3.5e38, -3.5e38, 1.0e39, 65536.0, -1.0, 2.0,
            std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), (juce::int64) std::numeric_limits<juce::int64>::min(),
            "1e38", "-1e39", "3.4028236e38", "abc", "", " 7", "0x10", true, false,
            juce::Array<juce::var> { 1.0e300, "x" }, juce::var (juce::MemoryBlock ("\xff\xfe", 2)), juce::var(),
        };
        return values[random.nextInt ((int) std::size (values))];
    }

    /** A random node of the tree, found by walking down from the root. */
    juce::ValueTree randomNode (juce::ValueTree node, juce::Random& random)
    {
        // Each step stops with chance 1 in 5, so a root with children is returned a fifth of the
        // time, and deeper nodes less often.
        while (node.getNumChildren() > 0 && random.nextInt (5) != 0)
            node = node.getChild (random.nextInt (node.getNumChildren()));
        return node;
    }

    int descendants (const juce::ValueTree& node)
    {
        int n = node.getNumChildren();
        // The count stops growing once it reaches 200, which is all the caller's test needs, so a
        // large subtree is not walked in full.
        for (int i = 0; i < node.getNumChildren() && n < 200; ++i)
            n += descendants (node.getChild (i));
        return n;
    }

    juce::MemoryBlock mutateValues (const juce::ValueTree& seed, juce::Random& random)
    {
        // Edits work on a copy, so the seed tree stays the same across iterations.
        auto tree = seed.createCopy();
        for (int edits = 1 + random.nextInt (6); --edits >= 0;)
        {
            auto node = randomNode (tree, random);
            switch (random.nextInt (6))
            {
                // Three of the six draws replace a property with an extreme value; a node with no
                // properties is left as it was.
                case 0:
                case 1:
                case 2:
                    if (node.getNumProperties() > 0)
                        node.setProperty (node.getPropertyName (random.nextInt (node.getNumProperties())), extremeValue (random), nullptr);
                    break;
                case 3:
                    if (node.getNumProperties() > 0)
                        node.removeProperty (node.getPropertyName (random.nextInt (node.getNumProperties())), nullptr);
                    break;
                case 4:
                    // Removes the node from its parent; the root has no valid parent and stays.
                    if (auto parent = node.getParent(); parent.isValid())
                        parent.removeChild (node, nullptr);
                    break;
                default:
                    // Appends a copy of some node, which may be the node itself or one of its
                    // ancestors; createCopy keeps the tree from holding itself, and the limit of
                    // 200 keeps repeated edits from growing it fast.
                    if (auto donor = randomNode (tree, random); descendants (donor) < 200)
                        node.appendChild (donor.createCopy(), nullptr);
                    break;
            }
        }
        // Written with toBlob, so the stream itself stays well formed and only the values test the
        // loader.
        return toBlob (tree);
    }

    // One of seven mutations per call. The site offsets are seed offsets, which hold because b is
    // still an unchanged copy of seed when the last case uses them.
    juce::MemoryBlock mutateBytes (const juce::MemoryBlock& seed, const std::vector<CountSite>& sites, juce::Random& random)
    {
        auto b = seed;
        const auto size = (int) b.getSize();

        switch (random.nextInt (7))
        {
            case 0:
                // Truncates to anywhere from 0 to size − 1 bytes.
                b.setSize ((size_t) random.nextInt (size));
                break;
            case 1:
                for (int k = 1 + random.nextInt (8); --k >= 0;)
                {
                    const auto at = (size_t) random.nextInt (size);
                    // Flips one bit at each of one to eight positions.
                    b[at] = (char) (b[at] ^ (1 << random.nextInt (8)));
                }
                break;
            case 2:
                for (int k = 1 + random.nextInt (4); --k >= 0;)
                    b[(size_t) random.nextInt (size)] = (char) random.nextInt (256);
                break;
            case 3:
            {
                char extra[16];
                const int n = 1 + random.nextInt (16);
                for (int i = 0; i < n; ++i)
                    extra[i] = (char) random.nextInt (256);
                // Inserts one to sixteen random bytes at a position before the last byte.
                b.insert (extra, (size_t) n, (size_t) random.nextInt (size));
                break;
            }
            case 4:
                // Removes a run of 1 to 64 bytes starting anywhere.
                b.removeSection ((size_t) random.nextInt (size), (size_t) (1 + random.nextInt (64)));
                break;
            case 5:
            {
                // A copied stretch of real structure somewhere else.
                const auto from = (size_t) random.nextInt (size);
                // The chunk comes from seed and is clipped at its end: with size 1000 and from
                // 900, at most 100 bytes.
                const auto n = (size_t) juce::jmin (size - (int) from, 1 + random.nextInt (256));
                juce::MemoryBlock chunk (static_cast<const char*> (seed.getData()) + from, n);
                b.insert (chunk.getData(), n, (size_t) random.nextInt (size));
                break;
            }
            default:
            {
                static const std::vector<std::vector<int>> encodings = {
                    { 0x84, 0xff, 0xff, 0xff, 0xff }, { 0x04, 0xff, 0xff, 0xff, 0x7f }, { 0x04, 0xff, 0xff, 0xff, 0xff },
                    { 0x84, 0x00, 0x00, 0x00, 0x80 }, { 0x81, 0x01 }, { 0x05, 1, 1, 1, 1, 1 }, { 0x00 }, { 0x80 },
                    { 0x01, 0xff }, { 0x02, 0xff, 0xff }, { 0x03, 0xff, 0xff, 0xff }, { 0x01, 0x00 },
                };
                const auto& site = sites[(size_t) random.nextInt ((int) sites.size())];
                const auto& bytes = encodings[(size_t) random.nextInt ((int) encodings.size())];
                juce::MemoryBlock replacement;
                for (auto v : bytes)
                    replacement.append (&v, 1);
                // Swaps a real count for one of a fixed set of encodings; the bytes after it are
                // untouched, so the reader meets well-formed structure after a count that no
                // longer matches it.
                b.removeSection (site.offset, site.length);
                b.insert (replacement.getData(), replacement.getSize(), site.offset);
                break;
            }
        }

        return b;
    }

    // One real save in three forms: bytes for byte mutation, the parsed tree for value mutation,
    // and the count sites within the bytes.
    struct Seed
    {
        const char* name;
        juce::MemoryBlock blob;
        juce::ValueTree tree;
        std::vector<CountSite> sites;
    };

    Seed makeSeed (const char* name, juce::MemoryBlock blob)
    {
        // parse and CountSites both need a well-formed blob, so seeds come only from saves.
        Seed s { name, blob, parse (blob), CountSites (blob).sites };
        return s;
    }

    /** A state with every part but few steps: structure mutations load quickly. */
    juce::MemoryBlock smallState (VEXDrumAudioProcessor& p)
    {
        auto tree = parse (save (p));
        // Keeps each PARAM child whose index is a multiple of nine, and every child of another
        // type.
        for (int i = tree.getNumChildren(); --i >= 0;)
            if (i % 9 != 0 && tree.getChild (i).hasType ("PARAM"))
                tree.removeChild (i, nullptr);

        auto misc = tree.getChildWithName ("miscData");
        misc.removeAllChildren (nullptr);
        // miscData in tree has just been emptied, so a fresh parse supplies the untouched first
        // pattern to put back.
        auto pattern = parse (save (p)).getChildWithName ("miscData").getChild (0).createCopy();
        // Keeps only the pattern's first child, and of that child's children only the first two.
        for (int t = pattern.getNumChildren(); --t >= 1;)
            pattern.removeChild (t, nullptr);
        for (int s = pattern.getChild (0).getNumChildren(); --s >= 2;)
            pattern.getChild (0).removeChild (s, nullptr);
        misc.appendChild (pattern, nullptr);
        return toBlob (tree);
    }
}

TEST (StateLoaderFuzz, CraftedStreamsAreRefused)
{
    auto proc = makeProcessor();
    Invariants invariants (*proc);

    // The same chain as in the validator test: each level a child count of one, a type and zero
    // properties.
    auto deepTrees = [] (int levels)
    {
        juce::MemoryOutputStream out;
        out.writeString ("Parameters");
        out.writeCompressedInt (0);
        for (int i = 0; i < levels; ++i)
        {
            out.writeCompressedInt (1);
            out.writeString ("n");
            out.writeCompressedInt (0);
        }
        out.writeCompressedInt (0);
        return out.getMemoryBlock();
    };

    auto deepLists = [] (int levels)
    {
        // Each level is a one-element list holding the next. A level's size is its kind
        // byte, its element count (two bytes) and the level inside it.
        std::vector<int> sizes;
        int inner = 1;  // the innermost element: a void value, one byte
        for (int i = 0; i < levels; ++i)
        {
            // Sizes are built innermost first: the first level is 1 + 3 = 4 bytes, and its size
            // count takes 2 bytes, so the next level holds 6 bytes and is 9, and so on.
            sizes.push_back (inner + 3);
            juce::MemoryOutputStream sizeBytes;
            sizeBytes.writeCompressedInt (inner + 3);
            inner += 3 + (int) sizeBytes.getDataSize();
        }

        juce::MemoryOutputStream out;
        out.writeString ("Parameters");
        out.writeCompressedInt (1);
        out.writeString ("list");
        // Written outermost first, so the sizes are taken in reverse; each level is its size, kind
        // byte 7 and an element count of one.
        for (auto it = sizes.rbegin(); it != sizes.rend(); ++it)
        {
            out.writeCompressedInt (*it);
            out.writeByte (7);
            out.writeCompressedInt (1);
        }
        out.writeCompressedInt (0);
        out.writeCompressedInt (0);  // no children
        return out.getMemoryBlock();
    };

    auto manyChildren = []
    {
        juce::MemoryOutputStream out;
        out.writeString ("Parameters");
        out.writeCompressedInt (0);
        // Claims 2^31 − 1 children but supplies 1000, so the loader must refuse without reading
        // that many.
        out.writeCompressedInt (std::numeric_limits<int>::max());
        for (int i = 0; i < 1000; ++i)
        {
            out.writeString ("PARAM");
            out.writeCompressedInt (0);
            out.writeCompressedInt (0);
        }
        return out.getMemoryBlock();
    };

    auto manyProperties = []
    {
        juce::MemoryOutputStream out;
        out.writeString ("Parameters");
        // Claims 2^31 − 1 properties, and only 1000 follow, each a name with a value of size zero.
        out.writeCompressedInt (std::numeric_limits<int>::max());
        for (int i = 0; i < 1000; ++i)
        {
            out.writeString ("p");
            out.writeCompressedInt (0);
        }
        return out.getMemoryBlock();
    };

    // The last case is otherwise valid and one level past maxDepth, so only the depth bound can
    // refuse it.
    const std::pair<const char*, juce::MemoryBlock> crafted[] = {
        { "100000 nested children", deepTrees (100000) },
        { "100000 nested lists", deepLists (100000) },
        { "a child count of 2^31 - 1", manyChildren() },
        { "a property count of 2^31 - 1", manyProperties() },
        { "nesting one past the limit", deepTrees (tavro::StateBlobValidator::maxDepth + 1) },
    };

    selectActivePattern (*proc, 5);
    // A known active pattern and the saved bytes, so the checks below can show that refused blobs
    // change nothing.
    const auto before = save (*proc);

    for (const auto& [name, blob] : crafted)
    {
        // Cleared before each load, so a refusal reads false rather than a stale true.
        proc->stateLoadedFlag = false;
        load (*proc, blob);
        EXPECT_FALSE (proc->stateLoadedFlag.load()) << name;
        EXPECT_EQ (proc->activePattern.load(), 5) << name;
    }

    // After every refusal the processor still saves exactly the bytes it saved before.
    EXPECT_TRUE (sameBytes (save (*proc), before));
    EXPECT_TRUE (invariants.hostParameters());

    // Within the limit the same shapes load.
    proc->stateLoadedFlag = false;
    // A chain at maxDepth loads, so the refusals above come from the bound and not from nesting as
    // such.
    load (*proc, deepTrees (tavro::StateBlobValidator::maxDepth));
    EXPECT_TRUE (proc->stateLoadedFlag.load());
    EXPECT_TRUE (invariants.hostParameters());
}

TEST (StateLoaderFuzz, MutatedStatesStayFiniteAndSaveBackWhole)
{
    // Iteration counts keep the whole run to some seconds in a Release build; a failure
    // names its iteration, and the generator is seeded, so it replays exactly.
    constexpr int byteIterations = 4000, valueIterations = 800, fullCheckEvery = 64, resaveEvery = 50;

    auto proc = makeProcessor();
    Invariants invariants (*proc);
    // Mutations and the store sample both draw from this generator, so changing how often the
    // store is sampled changes every later mutation.
    juce::Random random (20240611);

    // Random values and pattern 9 give a seed far from the defaults.
    auto randomised = makeProcessor();
    randomise (*randomised, random);
    selectActivePattern (*randomised, 9);

    const Seed seeds[] = {
        makeSeed ("fresh", save (*makeProcessor())),
        makeSeed ("random values", save (*randomised)),
        makeSeed ("small", smallState (*randomised)),
    };

    // Both counts must end above zero, so the mutations neither all load nor all fail.
    int loaded = 0, refused = 0;

    // Loads one blob, counts whether it was taken and checks the invariants; returning false ends
    // the test at the first broken invariant instead of repeating the failure.
    auto feed = [&] (const juce::MemoryBlock& blob, int iteration, const char* seedName) -> bool
    {
        proc->stateLoadedFlag = false;
        proc->setStateInformation (blob.getData(), (int) blob.getSize());
        (proc->stateLoadedFlag.load() ? loaded : refused)++;

        const auto host = invariants.hostParameters();
        // The whole store every 64th iteration, 256 sampled objects otherwise.
        const auto store = (iteration % fullCheckEvery == 0) ? invariants.wholeStore() : invariants.storeSample (random, 256);
        EXPECT_TRUE (host) << "iteration " << iteration << " from " << seedName << ", " << blob.getSize() << " bytes";
        EXPECT_TRUE (store) << "iteration " << iteration << " from " << seedName << ", " << blob.getSize() << " bytes";

        if (iteration % resaveEvery == 0)
        {
            // Whatever the loader took in, its own save is accepted and reloads to the same bytes.
            const auto first = save (*proc);
            EXPECT_TRUE (tavro::StateBlobValidator::isWellFormed (first.getData(), first.getSize())) << "iteration " << iteration;
            load (*proc, first);
            EXPECT_TRUE (sameBytes (save (*proc), first)) << "iteration " << iteration << " from " << seedName;
        }

        return host && store;
    };

    for (int i = 0; i < byteIterations; ++i)
    {
        // The small seed is mutated most: its loads are cheapest.
        const auto& seed = seeds[random.nextInt (4) == 0 ? random.nextInt (2) : 2];
        if (! feed (mutateBytes (seed.blob, seed.sites, random), i, seed.name))
            return;
    }

    for (int i = 0; i < valueIterations; ++i)
    {
        const auto& seed = seeds[(size_t) random.nextInt ((int) std::size (seeds))];
        // Value iterations are numbered after the byte ones, so each failure names a distinct
        // iteration.
        if (! feed (mutateValues (seed.tree, random), byteIterations + i, seed.name))
            return;
    }

    // A final check of every store object once all mutations are done.
    EXPECT_TRUE (invariants.wholeStore());
    EXPECT_GT (loaded, 0) << "some mutations should still load";
    EXPECT_GT (refused, 0) << "some mutations should be refused";
    std::cout << "[          ] " << loaded << " mutated states loaded, " << refused << " refused\n";
}
