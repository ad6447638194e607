// Allocations of the plug-in's own code that fail (std::bad_alloc) inside the VST3 entry points
// a host calls: making an instance through the plug-in's factory, and through JUCE's hosting of
// the built bundle loading and saving a state, changing the program, getting ready to play and
// making the window; the controller's and the component's calls for texts, names and the
// host's track, made straight on the plug-in's objects; and, with the window open (a private
// X server: the CTest test host.state.window), setting a parameter, scaling the window,
// opening it after an attempt that failed, and the host's run loop running the window's
// messages. A C++ exception must never reach the host, which calls through the C ABI and
// cannot catch it, and a call that fails must leave the plug-in as it was. Each case counts
// the plug-in's allocations in a call that succeeds, then makes the call again for each of
// a spread of them, from the first to the last, that one failing.

#include "PluginAllocationFaults.h"
#include "Vst3DirectInstance.h"
#include "Vst3HostedState.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <ostream>
#include <set>
#include <thread>

using namespace Vst3HostedState;
using namespace Vst3Direct;

namespace
{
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

    /** The first four allocations: those of the view and the window objects themselves, when
        making the window. Later ones land in JUCE's own noexcept code (the window's splash
        screen, list rows, look-and-feel changes), which ends the process before the wrapper
        could answer. */
    std::vector<long> theFirstFour (long count)
    {
        std::vector<long> first;
        for (long i = 0; i < std::min (count, 4L); ++i)
            first.push_back (i);
        return first;
    }

    struct Sweep
    {
        long allocations = 0;
        std::vector<long> escaped;  // the failing allocations whose exception came out
        int failedRuns = 0;         // runs in which the failing allocation was reached
    };

    using Choice = std::function<std::vector<long> (long count)>;

    /** What follows a run: the allocation that was to fail (-1 after the counting run), and
        whether the run reached it. */
    using After = std::function<void (long failing, bool failed)>;

    /** Counts the plug-in's allocations in `call`, then runs it once for each of those that
        `choose` picks (a spread of them unless said otherwise), that one failing; `after`
        follows every run. */
    Sweep failOneAtATime (const std::function<void()>& call, const After& after = {}, const Choice& choose = spreadOver)
    {
        Sweep sweep;
        {
            PluginAllocationFaults::Scope counting (pluginModule, -1);
            EXPECT_TRUE (counting.foundModule()) << "the plug-in's module is loaded";
            call();
            sweep.allocations = counting.allocations();
        }

        if (after)
            after (-1, false);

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
                after (failing, failed);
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
        [&] (long failing, bool)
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
                                       [&] (long, bool)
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
    auto& instance = *warmUp;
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
                                       [&] (long failing, bool)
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

//==============================================================================
namespace
{
    using namespace Steinberg;

    struct DirectCall
    {
        const char* name;
        std::function<tresult (DirectInstance&)> call;
    };

    std::ostream& operator<< (std::ostream& os, const DirectCall& c) { return os << c.name; }
}

class Vst3FailingAllocationCalls : public Vst3FailingAllocation, public ::testing::WithParamInterface<DirectCall>
{
};

TEST_P (Vst3FailingAllocationCalls, AnswerAnErrorInsteadOfAnException)
{
    DirectInstance direct;
    ASSERT_TRUE (direct.ready());

    tresult answer = kResultOk, answered = kResultOk;
    const auto sweep = failOneAtATime ([&]
                                       {
                                           answer = kNotInitialized;  // as an exception that came out leaves it
                                           answer = GetParam().call (direct);
                                       },
                                       [&] (long failing, bool failed)
                                       {
                                           if (failing < 0)
                                               answered = answer;
                                           else if (failed)
                                               EXPECT_EQ (answer, kInternalError) << "allocation " << failing << " failed";
                                       });
    EXPECT_TRUE (noneEscaped (sweep));

    EXPECT_EQ (answered, kResultOk);
    EXPECT_EQ (GetParam().call (direct), answered) << "the call as it answered before any allocation failed";
}

INSTANTIATE_TEST_SUITE_P (
    HostCalls, Vst3FailingAllocationCalls,
    ::testing::Values (
        // The host's name: the wrapper looks for one host it treats apart.
        DirectCall { "ControllerInitialize", [] (DirectInstance& d) { return d.controller->initialize (&d.host); } },
        DirectCall { "ParameterAsText",
                     [] (DirectInstance& d)
                     {
                         Vst::String128 text {};
                         return d.controller->getParamStringByValue (d.level, 0.37, text);
                     } },
        DirectCall { "ParameterFromText",
                     [] (DirectInstance& d)
                     {
                         Vst::String128 text {};
                         DirectInstance::copy ("0.5", text);
                         Vst::ParamValue value = 0;
                         return d.controller->getParamValueByString (d.level, text, value);
                     } },
        DirectCall { "ProgramAsText",
                     [] (DirectInstance& d)
                     {
                         Vst::String128 text {};
                         return d.controller->getParamStringByValue (d.program, 0.5, text);
                     } },
        DirectCall { "ProgramFromText",
                     [] (DirectInstance& d)
                     {
                         Vst::String128 text {};
                         DirectInstance::copy (d.programName, text);
                         Vst::ParamValue value = 0;
                         return d.controller->getParamValueByString (d.program, text, value);
                     } },
        DirectCall { "ControllerUnitInfo",
                     [] (DirectInstance& d)
                     {
                         Vst::UnitInfo info {};
                         return d.controllerUnits->getUnitInfo (0, info);
                     } },
        DirectCall { "ControllerProgramListInfo",
                     [] (DirectInstance& d)
                     {
                         Vst::ProgramListInfo info {};
                         return d.controllerUnits->getProgramListInfo (0, info);
                     } },
        DirectCall { "ControllerProgramName",
                     [] (DirectInstance& d)
                     {
                         Vst::String128 name {};
                         return d.controllerUnits->getProgramName (d.programList, 3, name);
                     } },
        DirectCall { "ComponentUnitInfo",
                     [] (DirectInstance& d)
                     {
                         Vst::UnitInfo info {};
                         return d.componentUnits->getUnitInfo (0, info);
                     } },
        DirectCall { "ComponentProgramListInfo",
                     [] (DirectInstance& d)
                     {
                         Vst::ProgramListInfo info {};
                         return d.componentUnits->getProgramListInfo (0, info);
                     } },
        DirectCall { "ComponentProgramName",
                     [] (DirectInstance& d)
                     {
                         Vst::String128 name {};
                         return d.componentUnits->getProgramName (d.programList, 3, name);
                     } },
        DirectCall { "MidiInputBusInfo",
                     [] (DirectInstance& d)
                     {
                         Vst::BusInfo info {};
                         return d.component->getBusInfo (Vst::kEvent, Vst::kInput, 0, info);
                     } },
        // The host's name and colour for the plug-in's track.
        DirectCall { "TrackInfo",
                     [] (DirectInstance& d)
                     {
                         Vst::HostAttributeList track;
                         Vst::String128 name {};
                         DirectInstance::copy ("Drums", name);
                         track.setString (Vst::ChannelContext::kChannelNameKey, name);
                         track.setInt (Vst::ChannelContext::kChannelColorKey, 0xff3366cc);
                         return d.trackInfo->setChannelContextInfos (&track);
                     } }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

//==============================================================================
/*  With the window open the plug-in's window and the host share the host's message thread, as
    in a host: a parameter the host sets reaches the window's controls within the call, and a
    new scale lays the window out again. JUCE's hosting embeds the window in one of its own on
    an X server. */
class Vst3FailingAllocationWindow : public Vst3FailingAllocation
{
protected:
    void SetUp() override
    {
        if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
            GTEST_SKIP() << "the plug-in's window needs an X display (the CTest test host.state.window gives it one)";

        Vst3FailingAllocation::SetUp();
    }

    void openWindow()
    {
        editor.reset (warmUp->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);

        // Showing it on the desktop embeds the plug-in's window there and then.
        editor->addToDesktop (0);
        editor->setVisible (true);
    }

    void TearDown() override { editor.reset(); }

    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

TEST_F (Vst3FailingAllocationWindow, AParameterTheWindowFailsOnTakesWhenTheHostGivesItAgain)
{
    ASSERT_NO_FATAL_FAILURE (openWindow());

    // The window's label under lane 1's knob shows the new frequency as text.
    auto* frequency = findParameter (*warmUp, "Voice 1 Start Frequency");
    ASSERT_NE (frequency, nullptr);
    constexpr float from = 0.2f, to = 0.9f;

    frequency->setValue (from);
    const auto before = componentState (hostState (*warmUp));
    frequency->setValue (to);
    const auto changed = componentState (hostState (*warmUp));
    ASSERT_NE (before, changed);
    frequency->setValue (from);

    // JUCE's host passes each value to the controller's setParamNormalized at once.
    const auto sweep = failOneAtATime ([&] { frequency->setValue (to); },
                                       [&] (long failing, bool failed)
                                       {
                                           if (failed)
                                           {
                                               EXPECT_EQ (componentState (hostState (*warmUp)), before)
                                                   << "allocation " << failing << " failed: the plug-in holds a value it refused";
                                               frequency->setValue (to);
                                           }

                                           EXPECT_EQ (componentState (hostState (*warmUp)), changed) << "allocation " << failing << ": the host's value";
                                           frequency->setValue (from);
                                       });
    EXPECT_TRUE (noneEscaped (sweep));
}

TEST_F (Vst3FailingAllocationWindow, AScaleTheWindowFailsOnTakesWhenTheHostGivesItAgain)
{
    // JUCE's host passes the scale to the view's setContentScaleFactor, then takes the size
    // the view gives: the window's size tells the scale the plug-in's window took. The first
    // scale other than 1 gives the window its transform. The host and the plug-in round the
    // scaled size each their own way, by a pixel at most.
    ASSERT_NO_FATAL_FAILURE (openWindow());

    constexpr float from = 1.0f, to = 1.5f;
    constexpr int rounding = 1;
    const auto unscaled = editor->getBounds();
    juce::Rectangle<int> scaled;

    const auto sweep = failOneAtATime ([&] { editor->setScaleFactor (to); },
                                       [&] (long failing, bool failed)
                                       {
                                           if (failing < 0)
                                               scaled = editor->getBounds();

                                           if (failed)
                                           {
                                               editor->setScaleFactor (to);
                                               const auto again = editor->getBounds();
                                               EXPECT_NEAR (again.getWidth(), scaled.getWidth(), rounding)
                                                   << "allocation " << failing << " failed: the host's scale again";
                                               EXPECT_NEAR (again.getHeight(), scaled.getHeight(), rounding)
                                                   << "allocation " << failing << " failed: the host's scale again";
                                           }

                                           editor->setScaleFactor (from);
                                       });
    EXPECT_TRUE (noneEscaped (sweep));
    EXPECT_GT (scaled.getWidth(), unscaled.getWidth() + 100) << "the window grew with the scale";
}

TEST_F (Vst3FailingAllocationWindow, AWindowThatFailedToOpenLeavesTheNextOneWhole)
{
    // With no window open, the view's first allocations include the event handler that the
    // plug-in's windows share. The next window must embed and follow the host.
    const auto sweep = failOneAtATime ([&] { std::unique_ptr<juce::AudioProcessorEditor> (warmUp->createEditorIfNeeded()).reset(); }, {},
                                       theFirstFour);
    EXPECT_TRUE (noneEscaped (sweep));

    ASSERT_NO_FATAL_FAILURE (openWindow());

    auto* frequency = findParameter (*warmUp, "Voice 1 Start Frequency");
    ASSERT_NE (frequency, nullptr);
    frequency->setValue (0.2f);

    PluginAllocationFaults::Scope watching (pluginModule, -1);
    frequency->setValue (0.9f);
    EXPECT_GT (watching.allocations(), 0) << "the window's label followed the host's parameter within the call";
}

namespace
{
    /** The host's side of an embedded window on Linux, as a host gives it to the view: the
        frame, and its run loop, which keeps the plug-in's event handler and the file
        descriptors it watches, and calls the handler when one has something to read. */
    struct HostFrame : public IPlugFrame, public Linux::IRunLoop
    {
        tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
        {
            if (FUnknownPrivate::iidEqual (iid, IPlugFrame::iid) || FUnknownPrivate::iidEqual (iid, FUnknown::iid))
                *obj = static_cast<IPlugFrame*> (this);
            else if (FUnknownPrivate::iidEqual (iid, Linux::IRunLoop::iid))
                *obj = static_cast<Linux::IRunLoop*> (this);
            else
                *obj = nullptr;

            return *obj != nullptr ? kResultOk : kNoInterface;
        }

        uint32 PLUGIN_API addRef() override { return 1; }
        uint32 PLUGIN_API release() override { return 1; }

        tresult PLUGIN_API resizeView (IPlugView* view, ViewRect* newSize) override { return view->onSize (newSize); }

        tresult PLUGIN_API registerEventHandler (Linux::IEventHandler* h, Linux::FileDescriptor fd) override
        {
            handler = h;
            descriptors.insert (fd);
            return kResultTrue;
        }

        tresult PLUGIN_API unregisterEventHandler (Linux::IEventHandler* h) override
        {
            if (h == handler)
            {
                handler = nullptr;
                descriptors.clear();
            }
            return kResultTrue;
        }

        tresult PLUGIN_API registerTimer (Linux::ITimerHandler*, Linux::TimerInterval) override { return kResultTrue; }
        tresult PLUGIN_API unregisterTimer (Linux::ITimerHandler*) override { return kResultTrue; }

        /** What the host's loop does once the descriptors have something to read. */
        void runEvents() const
        {
            for (const auto fd : descriptors)
                if (handler != nullptr)
                    handler->onFDIsSet (fd);
        }

        Linux::IEventHandler* handler = nullptr;
        std::set<Linux::FileDescriptor> descriptors;
    };
}

TEST_F (Vst3FailingAllocationWindow, TheHostsRunLoopGetsNoExceptionFromTheWindow)
{
    // On Linux the host runs the plug-in window's messages, timers and paints through the
    // event handler's onFDIsSet. A parameter the host sets from a thread of its own reaches
    // the window's control as a message, which the host's loop then runs: the label under
    // lane 1's knob takes the new frequency as text.
    DirectInstance direct;
    ASSERT_TRUE (direct.ready());

    const auto frequencyInfo = direct.parameterTitled ("Voice 1 Start Frequency");
    const Vst::ParamID frequency = frequencyInfo.has_value() ? frequencyInfo->id : Vst::kNoParamId;
    ASSERT_NE (frequency, Vst::kNoParamId);

    juce::Component parent;
    parent.setSize (1200, 900);
    parent.addToDesktop (0);
    parent.setVisible (true);

    HostFrame frame;
    IPlugView* view = direct.controller->createView (Vst::ViewType::kEditor);
    ASSERT_NE (view, nullptr);
    view->setFrame (&frame);
    ASSERT_EQ (view->attached ((void*) parent.getWindowHandle(), kPlatformTypeX11EmbedWindowID), kResultTrue);
    ASSERT_NE (frame.handler, nullptr) << "the view registers its event handler with the host's run loop";

    double value = 0.2;
    const auto setFromHostThread = [&]
    {
        value = value == 0.2 ? 0.9 : 0.2;
        std::thread ([&] { direct.controller->setParamNormalized (frequency, value); }).join();
    };

    // The window's own events come when the X server and the window's timers send them: the
    // exposes, configures and paints after `attached`, and the paint after each value. A run
    // that met them would allocate otherwise than the counting run did, and a failing
    // allocation could land in JUCE's noexcept painting. So each run of the sweep comes once the
    // loop has had nothing else to run for a tenth of a second, several of the window's vblanks.
    const auto runUntilQuiet = [&]
    {
        for (int runs = 0, quietRuns = 0; runs < 500 && quietRuns < 5; ++runs)
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (20));

            PluginAllocationFaults::Scope counting (pluginModule, -1);
            frame.runEvents();
            quietRuns = counting.allocations() == 0 ? quietRuns + 1 : 0;
        }
    };
    const auto setWhenQuiet = [&]
    {
        runUntilQuiet();
        setFromHostThread();
    };

    setWhenQuiet();
    const auto sweep = failOneAtATime ([&] { frame.runEvents(); }, [&] (long, bool) { setWhenQuiet(); });
    EXPECT_TRUE (noneEscaped (sweep));

    // The loop goes on running the window.
    frame.runEvents();
    setFromHostThread();
    {
        PluginAllocationFaults::Scope watching (pluginModule, -1);
        frame.runEvents();
        EXPECT_GT (watching.allocations(), 0) << "the window's label followed the host's parameter in the host's loop";
    }

    EXPECT_EQ (view->removed(), kResultTrue);
    view->setFrame (nullptr);
    view->release();
}
