// Saved VST3 states with an intact trailer whose JUCE private data (the ValueTree stream that
// holds the bypass) is crafted to break JUCE's tree reader, loaded through JUCE's hosting of
// the built bundle. Such a state must load nothing at all. Each crafted state loads in a child
// process of its own: where the wrapper reads the private data unchecked, it takes all the
// memory there is, overflows the stack or overflows a signed count (scripts/test-sanitized
// runs this test with UndefinedBehaviorSanitizer), and only that case fails.

#include "Vst3HostedState.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <limits>

using namespace Vst3HostedState;

namespace
{
    /** The start of a private-data tree: its type and its property count. */
    juce::MemoryOutputStream& privateDataRoot (juce::MemoryOutputStream& out, int numProperties)
    {
        out.writeString (trailerIdentifier);
        out.writeCompressedInt (numProperties);
        return out;
    }

    /** A "Bypass" list that claims 2^31 - 1 elements and holds none. */
    juce::MemoryBlock listOfTwoToTheThirtyOneElements()
    {
        juce::MemoryOutputStream out;
        privateDataRoot (out, 1).writeString ("Bypass");
        out.writeCompressedInt (6);  // the list's kind byte and its five-byte count
        out.writeByte (7);
        out.writeCompressedInt (std::numeric_limits<int>::max());
        out.writeCompressedInt (0);
        return out.getMemoryBlock();
    }

    /** Each level a tree with no properties and one child: five bytes. */
    juce::MemoryBlock treesNested (int levels)
    {
        juce::MemoryOutputStream out;
        privateDataRoot (out, 0);
        for (int i = 0; i < levels; ++i)
        {
            out.writeCompressedInt (1);
            out.writeString ("n");
            out.writeCompressedInt (0);
        }
        out.writeCompressedInt (0);
        return out.getMemoryBlock();
    }

    /** A "Bypass" value that is a one-element list holding the next, each with its true size. */
    juce::MemoryBlock listsNested (int levels)
    {
        std::vector<int> sizes;
        int inner = 1;  // the innermost element: a void value, one byte
        for (int i = 0; i < levels; ++i)
        {
            sizes.push_back (inner + 3);  // kind byte, two-byte count, the level inside
            juce::MemoryOutputStream sizeBytes;
            sizeBytes.writeCompressedInt (inner + 3);
            inner += 3 + (int) sizeBytes.getDataSize();
        }

        juce::MemoryOutputStream out;
        privateDataRoot (out, 1).writeString ("Bypass");
        for (auto it = sizes.rbegin(); it != sizes.rend(); ++it)
        {
            out.writeCompressedInt (*it);
            out.writeByte (7);
            out.writeCompressedInt (1);
        }
        out.writeCompressedInt (0);
        out.writeCompressedInt (0);
        return out.getMemoryBlock();
    }

    /** A tree "a" with no properties and a child count of 2^31 - 1: 61 00 00 04 ff ff ff 7f. */
    juce::MemoryBlock childCountNearTwoToTheThirtyOne()
    {
        const unsigned char bytes[] = { 0x61, 0x00, 0x00, 0x04, 0xff, 0xff, 0xff, 0x7f };
        return { bytes, sizeof (bytes) };
    }

    /** Distinct properties that the reader inserts one linear search at a time. */
    juce::MemoryBlock manyProperties (int count)
    {
        juce::MemoryOutputStream out;
        privateDataRoot (out, count);
        for (int i = 0; i < count; ++i)
        {
            out.writeString ("p" + juce::String (i));
            juce::var (false).writeToStream (out);
        }
        out.writeCompressedInt (0);
        return out.getMemoryBlock();
    }

    struct CraftedBody
    {
        const char* name;
        std::function<juce::MemoryBlock()> make;
    };

    const CraftedBody craftedBodies[] = {
        { "ListOfTwoToTheThirtyOneElements", listOfTwoToTheThirtyOneElements },
        { "TreesNested100000Deep", [] { return treesNested (100000); } },
        { "ListsNested100000Deep", [] { return listsNested (100000); } },
        { "ChildCountNearTwoToTheThirtyOne", childCountNearTwoToTheThirtyOne },
        { "EightyThousandProperties", [] { return manyProperties (80000); } },
    };

    void PrintTo (const CraftedBody& body, std::ostream* out) { *out << body.name; }

    /** Ends a reader that runs away: out of memory at 4 GB rather than the machine's (the
        address sanitizer's shadow memory needs more address space than that), and killed
        after two minutes. */
    void limitThisProcess()
    {
       #if ! defined (__SANITIZE_ADDRESS__)
        const rlimit memory { (rlim_t) 4 << 30, (rlim_t) 4 << 30 };
        setrlimit (RLIMIT_AS, &memory);
       #endif
        alarm (120);
    }

    /** In the child: loads the crafted state into an instance and exits 0 when nothing of it
        loaded and the instance still plays, 1 otherwise. */
    [[noreturn]] void loadAndExit (const CraftedBody& crafted)
    {
        limitThisProcess();
        int failures = 0;
        const auto fail = [&] (const char* what)
        {
            std::fprintf (stderr, "%s: %s\n", crafted.name, what);
            ++failures;
        };

        {
            Source source;
            auto target = makeInstance();

            if (source.instance == nullptr || target == nullptr)
            {
                fail ("no instance");
            }
            else
            {
                const auto before = componentState (hostState (*target));
                const float levelBefore = voice1Level (*target);
                const auto state = withComponentState (source.blob, withPrivateData (source.component, crafted.make()));

                target->setStateInformation (state.getData(), (int) state.getSize());

                if (voice1Level (*target) != levelBefore)
                    fail ("the plug-in's part of the state loaded");
                if (componentState (hostState (*target)) != before)
                    fail ("the state changed");

                renderSomeBlocks (*target);
            }
        }

        std::fflush (stderr);
        std::_Exit (failures == 0 ? 0 : 1);
    }

    class Vst3CraftedPrivateData : public ::testing::TestWithParam<CraftedBody>
    {
    };
}

TEST_P (Vst3CraftedPrivateData, LoadsNothingInAChildProcess)
{
    // A child process of its own, started afresh rather than forked from this threaded one.
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (loadAndExit (GetParam()), ::testing::ExitedWithCode (0), "");
}

INSTANTIATE_TEST_SUITE_P (Bodies, Vst3CraftedPrivateData, ::testing::ValuesIn (craftedBodies),
                          [] (const ::testing::TestParamInfo<CraftedBody>& info) { return std::string (info.param.name); });

//==============================================================================
class Vst3PrivateData : public ::testing::Test
{
public:
    static void TearDownTestSuite() { releaseLoader(); }
};

TEST_F (Vst3PrivateData, BypassSavedInItLoads)
{
    // The check lets a body as the wrapper writes it through.
    Source source;
    ASSERT_NE (source.instance, nullptr);
    ASSERT_NE (source.instance->getBypassParameter(), nullptr) << "the wrapper adds a bypass";
    source.instance->getBypassParameter()->setValueNotifyingHost (1.0f);
    const auto bypassed = hostState (*source.instance);

    auto target = makeInstance();
    ASSERT_NE (target, nullptr);
    ASSERT_EQ (bypass (*target), 0.0f);

    target->setStateInformation (bypassed.getData(), (int) bypassed.getSize());
    EXPECT_EQ (bypass (*target), 1.0f);
    EXPECT_NEAR (voice1Level (*target), 0.23f, 1.0e-6f);
    EXPECT_EQ (componentState (hostState (*target)), componentState (bypassed));
}

namespace
{
    /** A plug-in part that is well formed but holds so many names of its own that the save
        after loading it, which adds the pattern store back, would cross the bound on distinct
        names: the plug-in refuses it for that alone. */
    juce::MemoryBlock pluginPartWithoutRoomForItsSave()
    {
        juce::ValueTree root ("Parameters");

        for (int node = 0; node < 4; ++node)
        {
            juce::ValueTree child ("extra");
            for (int i = 0; i < 250; ++i)
                child.setProperty (juce::Identifier ("x" + juce::String (node * 250 + i)), 1, nullptr);
            root.appendChild (child, nullptr);
        }

        juce::MemoryOutputStream out;
        root.writeToStream (out);
        return out.getMemoryBlock();
    }
}

TEST_F (Vst3PrivateData, StateWhosePluginPartIsRefusedLeavesTheBypass)
{
    // A bypassed state whose plug-in part the plug-in refuses: nothing loads, the bypass
    // included. The part is cut short, or well formed but refused by the plug-in alone.
    Source source;
    ASSERT_NE (source.instance, nullptr);
    source.instance->getBypassParameter()->setValueNotifyingHost (1.0f);
    const auto component = componentState (hostState (*source.instance));
    const auto section = component.getSize() - (size_t) privateDataSize (component) - 2 * sizeField - (size_t) trailerIdentifier.length();

    const struct
    {
        const char* name;
        juce::MemoryBlock pluginPart;
    } refusedParts[] = { { "cut short", juce::MemoryBlock (component.getData(), 1000) },
                         { "without room for its own save", pluginPartWithoutRoomForItsSave() } };

    for (const auto& part : refusedParts)
    {
        SCOPED_TRACE (part.name);

        juce::MemoryOutputStream crafted;
        crafted.write (part.pluginPart.getData(), part.pluginPart.getSize());
        crafted.write (static_cast<const char*> (component.getData()) + section, component.getSize() - section);
        const auto state = withComponentState (source.blob, crafted.getMemoryBlock());
        ASSERT_EQ (privateDataSize (crafted.getMemoryBlock()), privateDataSize (component));

        auto target = makeInstance();
        ASSERT_NE (target, nullptr);
        const auto before = componentState (hostState (*target));

        target->setStateInformation (state.getData(), (int) state.getSize());
        EXPECT_EQ (bypass (*target), 0.0f);
        EXPECT_EQ (componentState (hostState (*target)), before);
    }
}
