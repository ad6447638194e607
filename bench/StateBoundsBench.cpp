// Loading the largest states the structure check lets through, beside a factory program: the
// check's bounds are there to keep every blob it accepts quick to load. Each figure is the
// check plus setStateInformation. Every load brings names new to JUCE's pool of names, as
// the first load of a crafted blob in a host does.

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

    /** As many nodes as allowed, each with as many properties as allowed, every name
        distinct within its node, and long enough to fill the byte limit. */
    juce::MemoryBlock widestNodes (int generation)
    {
        constexpr int perNode = Validator::maxPropertiesPerNode;
        constexpr int nodes = Validator::maxValues / perNode;
        constexpr int names = Validator::maxDistinctNames - 2;  // besides the two node types
        constexpr int nameLength = (int) (Validator::maxBytes / Validator::maxValues) - 9;

        BlobWriter w;
        w.name ("Parameters");
        w.count (0);
        w.count (nodes);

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
        return w.bytes();
    }

    /** As many nodes as allowed, as wide as allowed, two levels below the root, with the
        properties shared out among them. */
    juce::MemoryBlock mostNodes (int generation)
    {
        constexpr int width = Validator::maxChildrenPerNode;
        constexpr int propertiesPerNode = Validator::maxValues / Validator::maxNodes;
        constexpr int typeNames = Validator::maxDistinctNames / 2;
        constexpr int propertyNames = Validator::maxDistinctNames - typeNames;
        int index = 0;

        BlobWriter w;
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

        int leaves = Validator::maxNodes - 1 - width;
        node (width);
        for (int child = 0; child < width; ++child)
        {
            const int children = juce::jmin (width, leaves);
            leaves -= children;
            node (children);
            for (int leaf = 0; leaf < children; ++leaf)
                node (0);
        }
        return w.bytes();
    }

    /** One "value" property whose text, a number, fills the byte limit. */
    juce::MemoryBlock longestText (int generation)
    {
        BlobWriter w;
        w.name (poolName (generation, 0, 10));
        w.count (1);
        w.name ("value");
        w.textValue ("0." + juce::String::repeatedString ("1", (int) Validator::maxBytes - 64));
        w.count (0);
        return w.bytes();
    }

    /** Arrays holding as many elements as allowed, nested as deep as allowed. */
    juce::MemoryBlock mostArrayElements (int generation)
    {
        juce::Array<juce::var> inner;
        for (int i = 0; i < Validator::maxValues - 2 * Validator::maxDepth; ++i)
            inner.add (i);

        juce::var value (inner);
        for (int level = 2; level < Validator::maxDepth; ++level)
            value = juce::Array<juce::var> { value };

        juce::ValueTree root (poolName (generation, 0, 10));
        root.setProperty ("list", value, nullptr);
        juce::MemoryOutputStream out;
        root.writeToStream (out);
        return out.getMemoryBlock();
    }

    juce::MemoryBlock savedState (VEXDrumAudioProcessor& processor)
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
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
            state.ResumeTiming();

            if (! Validator::isWellFormed (blob.getData(), blob.getSize()))
            {
                state.SkipWithError ("the structure check refuses this blob");
                return;
            }

            processor.setStateInformation (blob.getData(), (int) blob.getSize());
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
