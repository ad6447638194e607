// Loading the largest states the loader lets through, beside a factory program: the structure
// check's bounds are there to keep every blob it accepts quick to load. Each blob is a saved
// state with as much more as the loader accepts (what its own save would hold stays within
// the bounds). Each figure is setStateInformation, checks included. Every load brings names
// new to JUCE's pool of names, as the first load of a crafted blob in a host does.

#include "bench/BenchSupport.h"
#include "engine/StateBlobValidator.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace
{
    using Validator = tavro::StateBlobValidator;

    /** Writes the tree stream format: names with their terminator, compressed counts. */
    class BlobWriter
    {
    public:
        void name (const juce::String& s) { out.writeString (s); }
        void count (int n) { out.writeCompressedInt (n); }
        void intValue (int v)
        {
            count (5);
            out.writeByte (1);
            out.writeInt (v);
        }

        void textValue (const juce::String& s)
        {
            count ((int) s.getNumBytesAsUTF8() + 2);
            out.writeByte (5);
            out.writeString (s);
        }

        juce::MemoryBlock bytes() const { return out.getMemoryBlock(); }

        juce::MemoryOutputStream out;
    };

    /** Name `index` of a generation, `length` characters long; a higher index sorts lower,
        so names written in index order each go to the front of JUCE's sorted pool. */
    juce::String poolName (int generation, int index, int length)
    {
        return ("g" + juce::String (generation) + "n" + juce::String (99999 - index)).paddedRight ('x', length);
    }

    juce::MemoryBlock savedState (VEXDrumAudioProcessor& processor)
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
    }

    /** A new processor's saved state, and how much more a blob may hold beside it: the loader
        takes a blob only when its own save stays within the check's bounds. */
    struct Room
    {
        Room()
        {
            VEXDrumAudioProcessor processor;
            const auto blob = savedState (processor);
            state = juce::ValueTree::readFromData (blob.getData(), blob.getSize());
            const auto held = *Validator::measure (blob.getData(), blob.getSize());

            nodes = Validator::maxNodes - held.nodes;
            values = Validator::maxValues - held.values;
            names = Validator::maxDistinctNames - held.distinctNames;
            // A save may write some of the state's values longer than they are (an integer
            // as a double): a little room for that.
            bytes = (int) (Validator::maxBytes - held.bytes) - 4096;
        }

        juce::ValueTree state;
        int nodes = 0, values = 0, names = 0, bytes = 0;
    };

    const Room& room()
    {
        static const Room r;
        return r;
    }

    /** The saved state with `numExtra` more children of its root, which `writeExtra` writes. */
    juce::MemoryBlock besideTheState (int numExtra, const std::function<void (BlobWriter&)>& writeExtra)
    {
        const auto& state = room().state;
        BlobWriter w;
        w.name (state.getType().toString());
        w.count (state.getNumProperties());

        for (int i = 0; i < state.getNumProperties(); ++i)
        {
            w.name (state.getPropertyName (i).toString());
            state[state.getPropertyName (i)].writeToStream (w.out);
        }

        w.count (state.getNumChildren() + numExtra);

        for (const auto& child : state)
            child.writeToStream (w.out);

        writeExtra (w);
        return w.bytes();
    }

    /** As many nodes as allowed, each with as many properties as allowed, every name
        distinct within its node, and long enough to fill the byte limit. */
    juce::MemoryBlock widestNodes (int generation)
    {
        constexpr int perNode = Validator::maxPropertiesPerNode;
        const int nodes = room().values / perNode;
        const int names = room().names - 1;  // besides the node type
        const int nameLength = room().bytes / (nodes * perNode) - 9;

        return besideTheState (nodes, [&] (BlobWriter& w)
        {
            for (int node = 0; node < nodes; ++node)
            {
                w.name ("n");
                w.count (perNode);
                for (int p = 0; p < perNode; ++p)
                {
                    w.name (poolName (generation, (node * 37 + p) % names, nameLength));
                    w.intValue (p);
                }
                w.count (0);
            }
        });
    }

    /** As many nodes as allowed, as wide as allowed, two levels below one child of the root,
        with the properties shared out among them. */
    juce::MemoryBlock mostNodes (int generation)
    {
        constexpr int width = Validator::maxChildrenPerNode;
        const int propertiesPerNode = room().values / room().nodes;
        const int typeNames = room().names / 2;
        const int propertyNames = room().names - typeNames;
        int index = 0;

        return besideTheState (1, [&] (BlobWriter& w)
        {
            const auto node = [&] (int children)
            {
                w.name (poolName (generation, index % typeNames, 24));
                w.count (propertiesPerNode);
                for (int p = 0; p < propertiesPerNode; ++p)
                {
                    w.name (poolName (generation, typeNames + (index * propertiesPerNode + p) % propertyNames, 24));
                    w.intValue (p);
                }
                w.count (children);
                ++index;
            };

            int leaves = room().nodes - 1 - width;
            node (width);
            for (int child = 0; child < width; ++child)
            {
                const int children = juce::jmin (width, leaves);
                leaves -= children;
                node (children);
                for (int leaf = 0; leaf < children; ++leaf)
                    node (0);
            }
        });
    }

    /** One "value" property whose text, a number, fills the byte limit. */
    juce::MemoryBlock longestText (int generation)
    {
        return besideTheState (1, [&] (BlobWriter& w)
        {
            w.name (poolName (generation, 0, 10));
            w.count (1);
            w.name ("value");
            w.textValue ("0." + juce::String::repeatedString ("1", room().bytes - 64));
            w.count (0);
        });
    }

    /** Arrays holding as many elements as allowed, nested as deep as allowed. */
    juce::MemoryBlock mostArrayElements (int generation)
    {
        juce::Array<juce::var> inner;
        for (int i = 0; i < room().values - 2 * Validator::maxDepth; ++i)
            inner.add (i);

        juce::var value (inner);
        for (int level = 2; level < Validator::maxDepth; ++level)
            value = juce::Array<juce::var> { value };

        juce::ValueTree child (poolName (generation, 0, 10));
        child.setProperty ("list", value, nullptr);
        return besideTheState (1, [&] (BlobWriter& w) { child.writeToStream (w.out); });
    }

    void loadEach (benchmark::State& state, const std::function<juce::MemoryBlock (int)>& makeBlob)
    {
        VEXDrumAudioProcessor processor;
        const auto factoryState = savedState (processor);
        int generation = 0;
        size_t blobBytes = 0;

        for (auto _ : state)
        {
            state.PauseTiming();
            // Back to a factory state, and the last blob's names out of the pool.
            processor.setStateInformation (factoryState.getData(), (int) factoryState.getSize());
            juce::StringPool::getGlobalPool().garbageCollect();
            const auto blob = makeBlob (++generation);
            blobBytes = blob.getSize();
            processor.stateLoadedFlag = false;
            state.ResumeTiming();

            processor.setStateInformation (blob.getData(), (int) blob.getSize());

            if (! processor.stateLoadedFlag.load())
            {
                state.SkipWithError ("the loader refuses this blob");
                return;
            }
        }

        state.counters["blob_bytes"] = (double) blobBytes;
    }

    /** For comparison: a new processor's state, the default factory program. */
    void loadFactoryProgram (benchmark::State& state)
    {
        loadEach (state, [] (int)
                  {
                      VEXDrumAudioProcessor source;
                      return savedState (source);
                  });
    }

    void loadWidestNodes (benchmark::State& state) { loadEach (state, widestNodes); }
    void loadMostNodes (benchmark::State& state) { loadEach (state, mostNodes); }
    void loadLongestText (benchmark::State& state) { loadEach (state, longestText); }
    void loadMostArrayElements (benchmark::State& state) { loadEach (state, mostArrayElements); }
}

BENCHMARK (loadFactoryProgram)->Unit (benchmark::kMillisecond);
BENCHMARK (loadWidestNodes)->Unit (benchmark::kMillisecond);
BENCHMARK (loadMostNodes)->Unit (benchmark::kMillisecond);
BENCHMARK (loadLongestText)->Unit (benchmark::kMillisecond);
BENCHMARK (loadMostArrayElements)->Unit (benchmark::kMillisecond);
