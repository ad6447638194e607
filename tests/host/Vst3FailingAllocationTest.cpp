// Allocations of the plug-in's own code that fail (std::bad_alloc) inside the VST3 entry points
// a host calls: making an instance through the plug-in's factory, and through JUCE's hosting of
// the built bundle loading and saving a state, changing the program, getting ready to play and
// making the window. A C++ exception must never reach the host, which calls through the C ABI
// and cannot catch it, and a state load or program change that fails must leave the plug-in as
// it was. Each case counts the plug-in's allocations in a call that succeeds, then makes the
// call again for each of a spread of them, from the first to the last, that one failing.

#include "PluginAllocationFaults.h"
#include "Vst3HostedState.h"

#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>
#include <functional>
#include <set>

using namespace Vst3HostedState;

namespace
{
    const juce::String pluginModule { TAVRO_VST3_BUNDLE };

    /** The plug-in's factory from its module's C entry point, as a host gets it; the module
        must be loaded. The caller releases it. */
    Steinberg::IPluginFactory* pluginFactory()
    {
        const auto binaries = juce::File (pluginModule).getChildFile ("Contents").findChildFiles (juce::File::findFiles, true, "*.so");
        if (binaries.isEmpty())
            return nullptr;

        void* module = dlopen (binaries.getFirst().getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_NOLOAD);
        if (module == nullptr)
            return nullptr;

        using GetFactory = Steinberg::IPluginFactory* (PLUGIN_API*)();
        const auto getFactory = reinterpret_cast<GetFactory> (dlsym (module, "GetPluginFactory"));
        dlclose (module);  // the module stays loaded for the instances that use it
        return getFactory != nullptr ? getFactory() : nullptr;
    }

    /** The class id of the plug-in's audio component. */
    std::string componentClassId (Steinberg::IPluginFactory& factory)
    {
        for (Steinberg::int32 i = 0; i < factory.countClasses(); ++i)
        {
            Steinberg::PClassInfo info;
            if (factory.getClassInfo (i, &info) == Steinberg::kResultOk && std::strcmp (info.category, kVstAudioEffectClass) == 0)
                return std::string (info.cid, sizeof (info.cid));
        }
        return {};
    }

    /** The allocations to fail among `count`: the first few, then spread evenly to the last. */
    std::vector<long> spreadOver (long count)
    {
        constexpr long first = 4, spread = 12;
        std::set<long> indices;
        for (long i = 0; i < std::min (first, count); ++i)
            indices.insert (i);
        for (long s = 1; s <= spread; ++s)
            indices.insert (count * s / spread - 1);
        indices.erase (-1);
        return { indices.begin(), indices.end() };
    }

    struct Sweep
    {
        long allocations = 0;
        std::vector<long> escaped;  // the failing allocations whose exception came out
        int failedRuns = 0;         // runs in which the failing allocation was reached
    };

    using Choice = std::function<std::vector<long> (long count)>;

    /** Counts the plug-in's allocations in `call`, then runs it once for each of those that
        `choose` picks (a spread of them unless said otherwise), that one failing; `after`
        follows every run (with -1 after the counting one). */
    Sweep failOneAtATime (const std::function<void()>& call, const std::function<void (long failing)>& after = {},
                             const Choice& choose = spreadOver)
    {
        Sweep sweep;
        {
            PluginAllocationFaults::Scope counting (pluginModule, -1);
            EXPECT_TRUE (counting.foundModule()) << "the plug-in's module is loaded";
            call();
            sweep.allocations = counting.allocations();
        }

        if (after)
            after (-1);

        for (const auto failing : choose (sweep.allocations))
        {
            bool escaped = false, failed = false;
            {
                PluginAllocationFaults::Scope faults (pluginModule, failing);
                try
                {
                    call();
                }
                catch (...)
                {
                    escaped = true;
                }
                failed = faults.failed();
            }

            if (escaped)
                sweep.escaped.push_back (failing);
            if (failed)
                ++sweep.failedRuns;
            if (after)
                after (failing);
        }

        return sweep;
    }

    ::testing::AssertionResult noneEscaped (const Sweep& sweep)
    {
        if (sweep.allocations == 0 || sweep.failedRuns == 0)
            return ::testing::AssertionFailure() << "no allocation of the plug-in failed (" << sweep.allocations << " counted)";

        if (sweep.escaped.empty())
            return ::testing::AssertionSuccess() << sweep.failedRuns << " failing allocations of " << sweep.allocations;

        auto failure = ::testing::AssertionFailure() << "std::bad_alloc reached the host from allocation";
        for (auto index : sweep.escaped)
            failure << " " << index;
        return failure << " of " << sweep.allocations;
    }
}

class Vst3FailingAllocation : public ::testing::Test
{
public:
    static void TearDownTestSuite() { releaseLoader(); }

protected:
    void SetUp() override
    {
        // One instance first: what the plug-in makes once per process is made by then, and
        // the allocations of each call are the same from one run to the next.
        warmUp = makeInstance();
        ASSERT_NE (warmUp, nullptr);
    }

    std::unique_ptr<juce::AudioPluginInstance> warmUp;
};

TEST_F (Vst3FailingAllocation, MakingAnInstance)
{
    // As a host makes the plug-in's audio component: the factory's createInstance builds the
    // wrapper, the processor with its default program, and the wrapper's parameter list.
    auto* factory = pluginFactory();
    ASSERT_NE (factory, nullptr);
    const auto classId = componentClassId (*factory);
    ASSERT_FALSE (classId.empty());

    const auto sweep = failOneAtATime ([&]
                                       {
                                           void* component = nullptr;
                                           if (factory->createInstance (classId.data(), Steinberg::Vst::IComponent::iid, &component) == Steinberg::kResultOk)
                                               static_cast<Steinberg::Vst::IComponent*> (component)->release();
                                       });
    factory->release();
    EXPECT_TRUE (noneEscaped (sweep));

    auto instance = makeInstance();
    ASSERT_NE (instance, nullptr);
    renderSomeBlocks (*instance);
}

TEST_F (Vst3FailingAllocation, LoadingAStateLoadsItWholeOrLeavesThePluginAsItWas)
{
    // The state differs in the bypass too, which the wrapper sets before the plug-in loads.
    Source source;
    ASSERT_NE (source.instance, nullptr);
    source.instance->getBypassParameter()->setValueNotifyingHost (1.0f);
    source.blob = hostState (*source.instance);
    source.component = componentState (source.blob);

    auto& target = *warmUp;
    const auto beforeBlob = hostState (target);
    const auto before = componentState (beforeBlob);
    ASSERT_NE (before, source.component);
    ASSERT_EQ (bypass (target), 0.0f);

    const auto sweep = failOneAtATime (
        [&] { target.setStateInformation (source.blob.getData(), (int) source.blob.getSize()); },
        [&] (long failing)
        {
            const auto after = componentState (hostState (target));
            EXPECT_TRUE (after == before || after == source.component) << "allocation " << failing << " failed: the plug-in holds a state half loaded";
            target.setStateInformation (beforeBlob.getData(), (int) beforeBlob.getSize());
        });
    EXPECT_TRUE (noneEscaped (sweep));

    target.setStateInformation (source.blob.getData(), (int) source.blob.getSize());
    EXPECT_EQ (componentState (hostState (target)), source.component);
    EXPECT_EQ (bypass (target), 1.0f);
    renderSomeBlocks (target);
}

TEST_F (Vst3FailingAllocation, SavingAState)
{
    auto& instance = *warmUp;
    const auto before = componentState (hostState (instance));

    const auto sweep = failOneAtATime ([&] { hostState (instance); });
    EXPECT_TRUE (noneEscaped (sweep));
    EXPECT_EQ (componentState (hostState (instance)), before);
}

TEST_F (Vst3FailingAllocation, GettingReadyToPlay)
{
    // A new instance each time, and blocks longer than the one it was made for, so that the
    // plug-in allocates for them.
    auto instance = makeInstance();
    ASSERT_NE (instance, nullptr);

    const auto sweep = failOneAtATime ([&] { instance->prepareToPlay (sampleRate, 8 * blockSize); },
                                       [&] (long)
                                       {
                                           instance->releaseResources();
                                           instance = makeInstance();
                                       });
    EXPECT_TRUE (noneEscaped (sweep));

    ASSERT_NE (instance, nullptr);
    renderSomeBlocks (*instance);
}

TEST_F (Vst3FailingAllocation, MakingTheWindow)
{
    // JUCE's VST3 host asks the plug-in for its view without showing it: no display needed.
    // Only the first allocations fail, those of the view and the window objects themselves:
    // later ones land in JUCE's own noexcept code (the window's splash screen, list rows,
    // look-and-feel changes), which ends the process before the wrapper could answer.
    auto& instance = *warmUp;
    const auto theFirstFour = [] (long count)
    {
        std::vector<long> first;
        for (long i = 0; i < std::min (count, 4L); ++i)
            first.push_back (i);
        return first;
    };

    const auto sweep = failOneAtATime ([&] { std::unique_ptr<juce::AudioProcessorEditor> (instance.createEditorIfNeeded()).reset(); }, {},
                                       theFirstFour);
    EXPECT_TRUE (noneEscaped (sweep));

    std::unique_ptr<juce::AudioProcessorEditor> editor (instance.createEditorIfNeeded());
    EXPECT_NE (editor, nullptr);
}

TEST_F (Vst3FailingAllocation, ChangingTheProgramLoadsItWholeOrLeavesThePluginAsItWas)
{
    // As a host changes the program: through the wrapper's program parameter.
    auto& instance = *warmUp;
    constexpr int from = 2, to = 5;

    instance.setCurrentProgram (from);
    const auto before = componentState (hostState (instance));
    instance.setCurrentProgram (to);
    const auto loaded = componentState (hostState (instance));
    ASSERT_NE (before, loaded);
    instance.setCurrentProgram (from);
    ASSERT_EQ (componentState (hostState (instance)), before);

    const auto sweep = failOneAtATime ([&] { instance.setCurrentProgram (to); },
                                       [&] (long failing)
                                       {
                                           const auto after = componentState (hostState (instance));
                                           EXPECT_TRUE (after == before || after == loaded)
                                               << "allocation " << failing << " failed: the plug-in holds a program half loaded";
                                           instance.setCurrentProgram (from);
                                       });
    EXPECT_TRUE (noneEscaped (sweep));

    instance.setCurrentProgram (to);
    EXPECT_EQ (componentState (hostState (instance)), loaded);
    renderSomeBlocks (instance);
}
