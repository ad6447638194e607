#pragma once

#include "Vst3DirectInstance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

/** A host's side of the calls in Vst3HostValuesTest and Vst3HostBlocksTest: objects the
    plug-in calls back (messages, attributes, events, parameter changes), the buffers of a
    block, and the plug-in's objects beside the direct instance. */
namespace Vst3HostCalls
{
    using namespace Steinberg;
    using namespace Vst3Direct;

    constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
    constexpr int32 outputBuses = 7, busChannels = 2;
    constexpr int32 preparedBlock = 512;

    /** A host object the plug-in only calls back during the test: no reference counting. */
    template <typename Interface>
    struct Stub : public Interface
    {
        tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
        {
            if (FUnknownPrivate::iidEqual (iid, Interface::iid) || FUnknownPrivate::iidEqual (iid, FUnknown::iid))
            {
                *obj = this;
                return kResultOk;
            }

            *obj = nullptr;
            return kNoInterface;
        }

        uint32 PLUGIN_API addRef() override { return 1; }
        uint32 PLUGIN_API release() override { return 1; }
    };

    /** Attributes that fill every text buffer to its last byte, with no terminator, and give
        one number for every key. */
    struct FullTextAttributes : Stub<Vst::IAttributeList>
    {
        explicit FullTextAttributes (int64 n = 0) : number (n) {}

        tresult PLUGIN_API setInt (AttrID, int64) override { return kResultOk; }
        tresult PLUGIN_API getInt (AttrID, int64& value) override
        {
            value = number;
            return kResultTrue;
        }
        tresult PLUGIN_API setFloat (AttrID, double) override { return kResultOk; }
        tresult PLUGIN_API getFloat (AttrID, double&) override { return kResultFalse; }
        tresult PLUGIN_API setString (AttrID, const Vst::TChar*) override { return kResultOk; }
        tresult PLUGIN_API getString (AttrID, Vst::TChar* text, uint32 sizeInBytes) override
        {
            for (uint32 i = 0; i < sizeInBytes / sizeof (Vst::TChar); ++i)
                text[i] = 'A';
            return kResultTrue;
        }
        tresult PLUGIN_API setBinary (AttrID, const void*, uint32) override { return kResultOk; }
        tresult PLUGIN_API getBinary (AttrID, const void*&, uint32&) override { return kResultFalse; }

        int64 number;
    };

    struct Message : Stub<Vst::IMessage>
    {
        Message (const char* i, Vst::IAttributeList* a) : id (i), attributes (a) {}

        const char* PLUGIN_API getMessageID() override { return id; }
        void PLUGIN_API setMessageID (const char* newId) override { id = newId; }
        Vst::IAttributeList* PLUGIN_API getAttributes() override { return attributes; }

        const char* id;
        Vst::IAttributeList* attributes;
    };

    /** Passes the controller's messages on to a component without letting either reach the
        other's interfaces, as a host's proxy does. */
    struct Proxy : Stub<Vst::IConnectionPoint>
    {
        explicit Proxy (Vst::IConnectionPoint& t) : target (t) {}

        tresult PLUGIN_API connect (Vst::IConnectionPoint*) override { return kResultOk; }
        tresult PLUGIN_API disconnect (Vst::IConnectionPoint*) override { return kResultOk; }
        tresult PLUGIN_API notify (Vst::IMessage* message) override { return target.notify (message); }

        Vst::IConnectionPoint& target;
    };

    struct Events : Stub<Vst::IEventList>
    {
        int32 PLUGIN_API getEventCount() override { return (int32) events.size(); }
        tresult PLUGIN_API getEvent (int32 index, Vst::Event& e) override
        {
            if (index < 0 || index >= (int32) events.size())
                return kInvalidArgument;
            e = events[(size_t) index];
            return kResultOk;
        }
        tresult PLUGIN_API addEvent (Vst::Event& e) override
        {
            events.push_back (e);
            return kResultOk;
        }

        std::vector<Vst::Event> events;
    };

    /** One parameter's changes in a block: points of the given values, all at sample 0. */
    struct Queue : Stub<Vst::IParamValueQueue>
    {
        Queue (Vst::ParamID i, std::vector<double> v) : id (i), values (std::move (v)) {}

        Vst::ParamID PLUGIN_API getParameterId() override { return id; }
        int32 PLUGIN_API getPointCount() override { return (int32) values.size(); }
        tresult PLUGIN_API getPoint (int32 index, int32& offset, Vst::ParamValue& value) override
        {
            if (index < 0 || index >= (int32) values.size())
                return kInvalidArgument;
            offset = 0;
            value = values[(size_t) index];
            return kResultTrue;
        }
        tresult PLUGIN_API addPoint (int32, Vst::ParamValue, int32&) override { return kResultFalse; }

        Vst::ParamID id;
        std::vector<double> values;
    };

    struct Changes : Stub<Vst::IParameterChanges>
    {
        int32 PLUGIN_API getParameterCount() override { return (int32) queues.size(); }
        Vst::IParamValueQueue* PLUGIN_API getParameterData (int32 index) override
        {
            return index >= 0 && index < (int32) queues.size() ? &queues[(size_t) index] : nullptr;
        }
        Vst::IParamValueQueue* PLUGIN_API addParameterData (const Vst::ParamID&, int32&) override { return nullptr; }

        std::vector<Queue> queues;
    };

    /** The output buses of a block as a host hands them over, stereo, `samples` long. */
    struct Block
    {
        explicit Block (int32 samples) : buffers ((size_t) (outputBuses * busChannels), std::vector<float> ((size_t) samples, 0.5f))
        {
            for (auto& b : buffers)
                pointers.push_back (b.data());

            for (int32 bus = 0; bus < outputBuses; ++bus)
            {
                Vst::AudioBusBuffers buffer {};
                buffer.numChannels = busChannels;
                buffer.channelBuffers32 = pointers.data() + bus * busChannels;
                buses.push_back (buffer);
            }

            data.processMode = Vst::kRealtime;
            data.symbolicSampleSize = Vst::kSample32;
            data.numSamples = samples;
            data.numOutputs = outputBuses;
            data.outputs = buses.data();
        }

        /** True once the plug-in has written every channel (the host filled them with 0.5). */
        bool written() const
        {
            for (const auto& b : buffers)
                if (b.front() == 0.5f && b.back() == 0.5f)
                    return false;
            return true;
        }

        bool finite() const
        {
            for (const auto& b : buffers)
                for (auto s : b)
                    if (! std::isfinite (s))
                        return false;
            return true;
        }

        std::vector<std::vector<float>> buffers;
        std::vector<float*> pointers;
        std::vector<Vst::AudioBusBuffers> buses;
        Vst::ProcessData data;
    };

    FUnknownPtr<Vst::IAudioProcessor> processor (DirectInstance& d);

    /** Set up for blocks of `preparedBlock` at 48 kHz, every bus on and active, as a host
        before it plays. */
    void prepare (DirectInstance& d);

    tresult process (DirectInstance& d, Block& block);

    /** After the host's bad call: the plug-in still describes itself and plays a block. */
    void expectStillWorks (DirectInstance& d);

    /** A component of its own, not connected to any controller. */
    struct LoneComponent
    {
        explicit LoneComponent (DirectInstance& d)
        {
            const auto classId = componentClassId (*d.factory);
            if (d.factory->createInstance (classId.data(), Vst::IComponent::iid, (void**) &component) == kResultOk)
                component->initialize (&d.host);
            connection = FUnknownPtr<Vst::IConnectionPoint> (component);
        }

        ~LoneComponent()
        {
            connection = nullptr;
            if (component != nullptr)
            {
                component->terminate();
                component->release();
            }
        }

        Vst::IComponent* component = nullptr;
        FUnknownPtr<Vst::IConnectionPoint> connection;
    };

    /** The plug-in's view on the direct instance's controller; no window. */
    struct View
    {
        explicit View (DirectInstance& d) : view (d.controller->createView (Vst::ViewType::kEditor)), scale (view) {}
        ~View()
        {
            scale = nullptr;
            if (view != nullptr)
                view->release();
        }

        ViewRect size() const
        {
            ViewRect r {};
            view->getSize (&r);
            return r;
        }

        IPlugView* view;
        FUnknownPtr<IPlugViewContentScaleSupport> scale;
    };

    ::testing::AssertionResult sameSize (const ViewRect& a, const ViewRect& b);

    struct HostValueCase
    {
        const char* name;
        std::function<void (DirectInstance&)> run;
    };

    std::ostream& operator<< (std::ostream& os, const HostValueCase& c);
    std::string caseName (const ::testing::TestParamInfo<HostValueCase>& info);
}

/** Each case on a direct instance of its own, then the plug-in must still work. */
class Vst3HostValues : public ::testing::TestWithParam<Vst3HostCalls::HostValueCase>
{
public:
    static void TearDownTestSuite();

protected:
    // JUCE's hosting loads the module the direct calls reach.
    void SetUp() override;

    std::unique_ptr<juce::AudioPluginInstance> loaded;
};
