// Host values out of range, made straight on the VST3's factory, component, controller and
// view as a careless host makes them: indices and bus numbers past the ends, directions and
// MIDI channels that do not exist, negative counts and null pointers, numbers that are no
// values (NaN, a block longer than the one set up), text without its terminator, and messages
// that claim to come from a controller. Each must get an error (kInvalidArgument or
// kResultFalse) and leave the plug-in working; none may read or write out of bounds.
// scripts/test-sanitized runs these with AddressSanitizer and UndefinedBehaviorSanitizer,
// where a read past a table fails even when the plain build reads garbage quietly.

#include "Vst3DirectInstance.h"
#include "Vst3HostedState.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <utility>
#include <vector>

using namespace Steinberg;
using namespace Vst3Direct;

namespace
{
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

    FUnknownPtr<Vst::IAudioProcessor> processor (DirectInstance& d) { return FUnknownPtr<Vst::IAudioProcessor> (d.component); }

    /** Set up for blocks of `preparedBlock` at 48 kHz, every bus on and active, as a host
        before it plays. */
    void prepare (DirectInstance& d)
    {
        Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, preparedBlock, 48000.0 };
        ASSERT_EQ (processor (d)->setupProcessing (setup), kResultTrue);
        for (int32 bus = 0; bus < outputBuses; ++bus)
            ASSERT_EQ (d.component->activateBus (Vst::kAudio, Vst::kOutput, bus, true), kResultTrue);
        ASSERT_EQ (d.component->activateBus (Vst::kEvent, Vst::kInput, 0, true), kResultTrue);
        ASSERT_EQ (d.component->setActive (true), kResultOk);
        ASSERT_EQ (processor (d)->setProcessing (true), kResultTrue);
    }

    tresult process (DirectInstance& d, Block& block) { return processor (d)->process (block.data); }

    /** After the host's bad call: the plug-in still describes itself and plays a block. */
    void expectStillWorks (DirectInstance& d)
    {
        Vst::ParameterInfo info {};
        EXPECT_EQ (d.controller->getParameterInfo (0, info), kResultTrue) << "the controller after the call";

        d.component->setActive (false);
        prepare (d);

        Events notes;
        Vst::Event note {};
        note.type = Vst::Event::kNoteOnEvent;
        note.noteOn.pitch = 60;
        note.noteOn.velocity = 1.0f;
        notes.addEvent (note);

        Block block (preparedBlock);
        block.data.inputEvents = &notes;
        EXPECT_EQ (process (d, block), kResultTrue) << "a block after the call";
        EXPECT_TRUE (block.written());
        EXPECT_TRUE (block.finite());
        d.component->setActive (false);
    }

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

    ::testing::AssertionResult sameSize (const ViewRect& a, const ViewRect& b)
    {
        if (a.getWidth() == b.getWidth() && a.getHeight() == b.getHeight())
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the view is " << b.getWidth() << " x " << b.getHeight() << ", not " << a.getWidth() << " x "
                                             << a.getHeight();
    }

    struct HostValueCase
    {
        const char* name;
        std::function<void (DirectInstance&)> run;
    };

    std::ostream& operator<< (std::ostream& os, const HostValueCase& c) { return os << c.name; }

    //==============================================================================
    const HostValueCase factoryCases[] = {
        { "ClassInfoPastTheEnd",
          [] (DirectInstance& d)
          {
              PClassInfo info {};
              EXPECT_EQ (d.factory->getClassInfo (d.factory->countClasses(), &info), kInvalidArgument);
              EXPECT_EQ (d.factory->getClassInfo (-1, &info), kInvalidArgument);
              EXPECT_EQ (d.factory->getClassInfo (INT32_MAX, &info), kInvalidArgument);
              EXPECT_EQ (d.factory->getClassInfo (0, nullptr), kInvalidArgument);
          } },
        { "ClassInfo2PastTheEnd",
          [] (DirectInstance& d)
          {
              FUnknownPtr<IPluginFactory2> factory (d.factory);
              ASSERT_NE (factory, nullptr);
              PClassInfo2 info {};
              EXPECT_EQ (factory->getClassInfo2 (factory->countClasses(), &info), kInvalidArgument);
              EXPECT_EQ (factory->getClassInfo2 (-1, &info), kInvalidArgument);
              EXPECT_EQ (factory->getClassInfo2 (0, &info), kResultOk);
          } },
        { "ClassInfoUnicodePastTheEnd",
          [] (DirectInstance& d)
          {
              FUnknownPtr<IPluginFactory3> factory (d.factory);
              ASSERT_NE (factory, nullptr);
              PClassInfoW info {};
              EXPECT_EQ (factory->getClassInfoUnicode (factory->countClasses(), &info), kInvalidArgument);
              EXPECT_EQ (factory->getClassInfoUnicode (-1, &info), kInvalidArgument);
          } },
        { "CreateInstanceWithoutItsPointers",
          [] (DirectInstance& d)
          {
              const auto classId = componentClassId (*d.factory);
              void* object = &object;
              EXPECT_EQ (d.factory->createInstance (classId.data(), Vst::IComponent::iid, nullptr), kInvalidArgument);
              EXPECT_EQ (d.factory->createInstance (classId.data(), nullptr, &object), kInvalidArgument);
              EXPECT_EQ (object, nullptr);
              EXPECT_EQ (d.factory->createInstance (nullptr, Vst::IComponent::iid, &object), kInvalidArgument);
              EXPECT_EQ (d.factory->getFactoryInfo (nullptr), kInvalidArgument);
          } },
    };

    const HostValueCase controllerCases[] = {
        { "ParameterInfoPastTheEnd",
          [] (DirectInstance& d)
          {
              // The SDK's container threw std::out_of_range from here.
              Vst::ParameterInfo info {};
              EXPECT_EQ (d.controller->getParameterInfo (d.controller->getParameterCount(), info), kResultFalse);
              EXPECT_EQ (d.controller->getParameterInfo (-1, info), kResultFalse);
              EXPECT_EQ (d.controller->getParameterInfo (INT32_MAX, info), kResultFalse);
          } },
        { "ParameterTextWithoutItsBuffer",
          [] (DirectInstance& d)
          {
              Vst::ParamValue value = 0.25;
              EXPECT_EQ (d.controller->getParamStringByValue (d.level, 0.5, nullptr), kInvalidArgument);
              EXPECT_EQ (d.controller->getParamValueByString (d.level, nullptr, value), kInvalidArgument);
              EXPECT_EQ (value, 0.25);
          } },
        { "ParameterTextOfNoNumber",
          [] (DirectInstance& d)
          {
              Vst::String128 text {};
              EXPECT_EQ (d.controller->getParamStringByValue (d.level, notANumber, text), kInvalidArgument);
              EXPECT_EQ (d.controller->getParamStringByValue (d.program, notANumber, text), kInvalidArgument);
              EXPECT_EQ (d.controller->getParamStringByValue (d.level, std::numeric_limits<double>::infinity(), text), kInvalidArgument);
          } },
        { "ParameterSetToNoNumber",
          [] (DirectInstance& d)
          {
              const auto before = d.controller->getParamNormalized (d.level);
              EXPECT_EQ (d.controller->setParamNormalized (d.level, notANumber), kInvalidArgument);
              EXPECT_EQ (d.controller->setParamNormalized (d.level, -std::numeric_limits<double>::infinity()), kInvalidArgument);
              EXPECT_EQ (d.controller->getParamNormalized (d.level), before) << "the controller keeps the value it had";
          } },
        { "ProgramPastItsEnds",
          [] (DirectInstance& d)
          {
              // As every other parameter, the program clamps the host's value.
              EXPECT_EQ (d.controller->setParamNormalized (d.program, -1.0), kResultTrue);
              EXPECT_EQ (d.controller->getParamNormalized (d.program), 0.0);
              EXPECT_EQ (d.controller->setParamNormalized (d.program, 5.0), kResultTrue);
              EXPECT_EQ (d.controller->getParamNormalized (d.program), 1.0);
              EXPECT_EQ (d.controller->setParamNormalized (d.program, notANumber), kInvalidArgument);
              EXPECT_EQ (d.controller->getParamNormalized (d.program), 1.0);
          } },
        { "ProgramAsPlainValuePastItsEnds",
          [] (DirectInstance& d)
          {
              Vst::ParameterInfo info {};
              int32 lastProgram = -1;
              for (int32 i = 0; i < d.controller->getParameterCount(); ++i)
                  if (d.controller->getParameterInfo (i, info) == kResultTrue && info.id == d.program)
                      lastProgram = info.stepCount;
              ASSERT_GT (lastProgram, 0);

              for (const auto normalised : { notANumber, -3.0, -0.0, 5.0, 1.0e300 })
              {
                  const auto plain = d.controller->normalizedParamToPlain (d.program, normalised);
                  EXPECT_TRUE (plain >= 0.0 && plain <= (double) lastProgram) << normalised << " gave the program " << plain;
              }
          } },
        { "MidiControllerPastTheTable",
          [] (DirectInstance& d)
          {
              FUnknownPtr<Vst::IMidiMapping> mapping (d.controller);
              ASSERT_NE (mapping, nullptr);
              Vst::ParamID id = Vst::kNoParamId;

              EXPECT_EQ (mapping->getMidiControllerAssignment (0, 0, 7, id), kResultTrue);
              EXPECT_NE (id, Vst::kNoParamId);
              EXPECT_EQ (mapping->getMidiControllerAssignment (0, 15, Vst::kPitchBend, id), kResultTrue);

              const struct
              {
                  int32 bus;
                  int16 channel;
                  Vst::CtrlNumber controller;
              } outside[] = { { 0, 16, 7 }, { 0, -1, 7 }, { 0, 0, Vst::kCountCtrlNumber }, { 0, 0, Vst::kCtrlProgramChange },
                              { 0, 15, Vst::kCtrlQuarterFrame }, { 0, 0, -1 }, { 0, INT16_MAX, INT16_MAX }, { 1, 0, 7 }, { -1, 0, 7 } };

              for (const auto& o : outside)
                  EXPECT_EQ (mapping->getMidiControllerAssignment (o.bus, o.channel, o.controller, id), kResultFalse)
                      << "bus " << o.bus << ", channel " << o.channel << ", controller " << o.controller;
          } },
        { "UnitPastTheEnds",
          [] (DirectInstance& d)
          {
              Vst::UnitInfo info {};
              for (auto* units : { d.controllerUnits.get(), d.componentUnits.get() })
              {
                  EXPECT_EQ (units->getUnitInfo (units->getUnitCount(), info), kResultFalse);
                  EXPECT_EQ (units->getUnitInfo (INT32_MIN, info), kResultFalse);
                  EXPECT_EQ (units->getUnitInfo (-1, info), kResultFalse);

                  Vst::String128 name {};
                  EXPECT_EQ (units->getProgramName (d.programList, -1, name), kResultFalse);
                  EXPECT_EQ (units->getProgramName (d.programList, INT32_MAX, name), kResultFalse);
                  EXPECT_EQ (units->getProgramName (d.programList + 1, 0, name), kResultFalse);
              }
          } },
        { "UnitOfABusThatIsNot",
          [] (DirectInstance& d)
          {
              for (auto* units : { d.controllerUnits.get(), d.componentUnits.get() })
              {
                  Vst::UnitID unit = -5;
                  EXPECT_EQ (units->getUnitByBus (Vst::kAudio, Vst::kOutput, 0, 1, unit), kResultOk);
                  EXPECT_EQ (unit, Vst::kRootUnitId);
                  EXPECT_EQ (units->getUnitByBus (Vst::kEvent, Vst::kInput, 0, 15, unit), kResultOk);

                  EXPECT_EQ (units->getUnitByBus (Vst::kAudio, Vst::kOutput, outputBuses, 0, unit), kResultFalse);
                  EXPECT_EQ (units->getUnitByBus (Vst::kAudio, Vst::kOutput, 0, busChannels, unit), kResultFalse);
                  EXPECT_EQ (units->getUnitByBus (Vst::kAudio, Vst::kOutput, -1, 0, unit), kResultFalse);
                  EXPECT_EQ (units->getUnitByBus (Vst::kAudio, Vst::kInput, 0, 0, unit), kResultFalse);
                  EXPECT_EQ (units->getUnitByBus (Vst::kAudio, 2, 0, 0, unit), kResultFalse);
                  EXPECT_EQ (units->getUnitByBus (Vst::kEvent, Vst::kInput, 0, 16, unit), kResultFalse);
                  EXPECT_EQ (units->getUnitByBus (Vst::kEvent, Vst::kInput, 1, 0, unit), kResultFalse);
                  EXPECT_EQ (units->getUnitByBus (5, Vst::kInput, 0, 0, unit), kResultFalse);
              }
          } },
        { "TrackNameWithoutTerminator",
          [] (DirectInstance& d)
          {
              FullTextAttributes track (0xff3366cc);
              EXPECT_EQ (d.trackInfo->setChannelContextInfos (&track), kResultOk);
          } },
        { "TextMessageWithoutAttributes",
          [] (DirectInstance& d)
          {
              Message message ("TextMessage", nullptr);
              EXPECT_EQ (d.controllerConnection->notify (&message), kResultFalse);
              EXPECT_EQ (d.controllerConnection->notify (nullptr), kInvalidArgument);
              Message noId (nullptr, nullptr);
              EXPECT_EQ (d.controllerConnection->notify (&noId), kResultFalse);
          } },
        { "TextMessageWithoutTerminator",
          [] (DirectInstance& d)
          {
              FullTextAttributes text;
              Message message ("TextMessage", &text);
              EXPECT_EQ (d.controllerConnection->notify (&message), kResultOk);
          } },
    };

    const HostValueCase componentCases[] = {
        { "BusInAnotherDirection",
          [] (DirectInstance& d)
          {
              constexpr Vst::BusDirection sideways = 2;
              Vst::BusInfo info {};
              Vst::SpeakerArrangement arrangement = 0;
              EXPECT_EQ (d.component->getBusCount (Vst::kAudio, sideways), 0);
              EXPECT_EQ (d.component->getBusInfo (Vst::kAudio, sideways, 0, info), kResultFalse);
              EXPECT_EQ (d.component->activateBus (Vst::kAudio, sideways, 0, true), kResultFalse);
              EXPECT_EQ (processor (d)->getBusArrangement (sideways, 0, arrangement), kResultFalse);
              EXPECT_EQ (d.component->getBusCount (Vst::kAudio, Vst::kOutput), outputBuses);
          } },
        { "BusPastTheEnds",
          [] (DirectInstance& d)
          {
              Vst::BusInfo info {};
              Vst::SpeakerArrangement arrangement = 0;
              for (const auto index : { outputBuses, -1, INT32_MAX, INT32_MIN })
              {
                  EXPECT_EQ (d.component->getBusInfo (Vst::kAudio, Vst::kOutput, index, info), kResultFalse) << index;
                  EXPECT_EQ (d.component->activateBus (Vst::kAudio, Vst::kOutput, index, true), kResultFalse) << index;
                  EXPECT_EQ (processor (d)->getBusArrangement (Vst::kOutput, index, arrangement), kResultFalse) << index;
              }
              EXPECT_EQ (d.component->getBusInfo (Vst::kEvent, Vst::kInput, 1, info), kResultFalse);
              EXPECT_EQ (d.component->activateBus (Vst::kEvent, Vst::kInput, 1, true), kResultFalse);
              EXPECT_EQ (d.component->getBusInfo (7, Vst::kInput, 0, info), kResultFalse);
              EXPECT_EQ (d.component->activateBus (7, Vst::kInput, 0, true), kResultFalse);
          } },
        { "BusArrangementsThatAreNot",
          [] (DirectInstance& d)
          {
              std::vector<Vst::SpeakerArrangement> stereo (outputBuses + 1, Vst::SpeakerArr::kStereo);
              Vst::SpeakerArrangement none = 0;
              // More buses than the plug-in has answered kResultOk.
              EXPECT_EQ (processor (d)->setBusArrangements (nullptr, 0, stereo.data(), outputBuses + 1), kResultFalse);
              EXPECT_EQ (processor (d)->setBusArrangements (&none, 1, stereo.data(), outputBuses), kResultFalse);
              EXPECT_EQ (processor (d)->setBusArrangements (nullptr, 0, nullptr, outputBuses), kInvalidArgument);
              EXPECT_EQ (processor (d)->setBusArrangements (nullptr, 1, stereo.data(), outputBuses), kInvalidArgument);
              EXPECT_EQ (processor (d)->setBusArrangements (&none, -1, stereo.data(), -1), kInvalidArgument);
              EXPECT_EQ (processor (d)->setBusArrangements (nullptr, 0, stereo.data(), outputBuses), kResultTrue);
          } },
        { "ControllerClassIdWithoutItsBuffer",
          [] (DirectInstance& d) { EXPECT_EQ (d.component->getControllerClassId (nullptr), kInvalidArgument); } },
        { "SetupThatIsNoSetup",
          [] (DirectInstance& d)
          {
              const Vst::ProcessSetup setups[] = {
                  { Vst::kRealtime, Vst::kSample32, preparedBlock, notANumber },
                  { Vst::kRealtime, Vst::kSample32, preparedBlock, 0.0 },
                  { Vst::kRealtime, Vst::kSample32, preparedBlock, -48000.0 },
                  { Vst::kRealtime, Vst::kSample32, preparedBlock, std::numeric_limits<double>::infinity() },
                  { Vst::kRealtime, Vst::kSample32, 0, 48000.0 },
                  { Vst::kRealtime, Vst::kSample32, -1, 48000.0 },
                  { Vst::kRealtime, Vst::kSample32, (1 << 20) + 1, 48000.0 },
                  { Vst::kRealtime, Vst::kSample32, INT32_MAX, 48000.0 },
              };
              for (auto setup : setups)
                  EXPECT_EQ (processor (d)->setupProcessing (setup), kInvalidArgument)
                      << setup.maxSamplesPerBlock << " samples at " << setup.sampleRate;

              Vst::ProcessSetup badSize { Vst::kRealtime, 7, preparedBlock, 48000.0 };
              EXPECT_EQ (processor (d)->setupProcessing (badSize), kResultFalse);
          } },
        { "BlockLongerThanSetUp",
          [] (DirectInstance& d)
          {
              ASSERT_NO_FATAL_FAILURE (prepare (d));
              Block block (8 * preparedBlock);
              EXPECT_EQ (process (d, block), kInvalidArgument);
          } },
        { "BlockOfNegativeLength",
          [] (DirectInstance& d)
          {
              ASSERT_NO_FATAL_FAILURE (prepare (d));
              Block block (preparedBlock);
              block.data.numSamples = -1;
              EXPECT_EQ (process (d, block), kInvalidArgument);
              block.data.numSamples = INT32_MIN;
              EXPECT_EQ (process (d, block), kInvalidArgument);
          } },
        { "BlockWithoutItsBuses",
          [] (DirectInstance& d)
          {
              ASSERT_NO_FATAL_FAILURE (prepare (d));
              Block block (preparedBlock);
              block.data.outputs = nullptr;
              EXPECT_EQ (process (d, block), kInvalidArgument);
              block.data.outputs = block.buses.data();
              block.data.numInputs = 1;
              EXPECT_EQ (process (d, block), kInvalidArgument);
          } },
        { "BlockWithNegativeCounts",
          [] (DirectInstance& d)
          {
              ASSERT_NO_FATAL_FAILURE (prepare (d));
              Block block (preparedBlock);
              block.data.numOutputs = -1;
              EXPECT_EQ (process (d, block), kInvalidArgument);
              block.data.numOutputs = outputBuses;
              block.data.numInputs = -3;
              EXPECT_EQ (process (d, block), kInvalidArgument);
              block.data.numInputs = 0;
              block.buses[3].numChannels = -1;
              EXPECT_EQ (process (d, block), kInvalidArgument);
          } },
        { "SysExThatIsNotThere",
          [] (DirectInstance& d)
          {
              ASSERT_NO_FATAL_FAILURE (prepare (d));
              const uint8 bytes[] = { 0x7e, 0x7f, 0x06, 0x01 };
              Events events;
              Vst::Event sysex {};
              sysex.type = Vst::Event::kDataEvent;
              sysex.data.type = Vst::DataEvent::kMidiSysEx;
              sysex.data.size = 100;
              sysex.data.bytes = nullptr;
              events.addEvent (sysex);
              sysex.data.size = UINT32_MAX;
              sysex.data.bytes = bytes;
              events.addEvent (sysex);
              sysex.data.size = sizeof (bytes);
              events.addEvent (sysex);

              Block block (preparedBlock);
              block.data.inputEvents = &events;
              EXPECT_EQ (process (d, block), kResultTrue);
              EXPECT_TRUE (block.finite());
          } },
        { "ParameterChangesOfNoValue",
          [] (DirectInstance& d)
          {
              // No points, values that are no values or past the ends, parameters and MIDI
              // controllers that are not there.
              ASSERT_NO_FATAL_FAILURE (prepare (d));
              FUnknownPtr<Vst::IMidiMapping> mapping (d.controller);
              Vst::ParamID controller7 = Vst::kNoParamId;
              ASSERT_EQ (mapping->getMidiControllerAssignment (0, 0, 7, controller7), kResultTrue);

              Changes changes;
              changes.queues = { { d.level, {} },
                                 { d.level, { notANumber } },
                                 { d.program, { notANumber } },
                                 { d.program, { -7.0, 1.0e300 } },
                                 { controller7, { notANumber, -1.0, 1.0e300 } },
                                 { controller7 + 100000, { 0.5 } },
                                 { Vst::kNoParamId, { 0.5 } } };
              Block block (preparedBlock);
              block.data.inputParameterChanges = &changes;
              EXPECT_EQ (process (d, block), kResultTrue);
              EXPECT_TRUE (block.finite());
              EXPECT_TRUE (std::isfinite (d.controller->getParamNormalized (d.level)));
          } },
        { "ProcessContextOfNoNumbers",
          [] (DirectInstance& d)
          {
              ASSERT_NO_FATAL_FAILURE (prepare (d));
              Vst::ProcessContext context {};
              context.state = Vst::ProcessContext::kPlaying | Vst::ProcessContext::kTempoValid | Vst::ProcessContext::kTimeSigValid
                              | Vst::ProcessContext::kProjectTimeMusicValid | Vst::ProcessContext::kBarPositionValid
                              | Vst::ProcessContext::kCycleValid | Vst::ProcessContext::kSmpteValid;
              const struct
              {
                  double sampleRate, tempo, position;
                  int32 numerator, denominator;
              } contexts[] = { { 0.0, notANumber, notANumber, 0, 0 },
                               { -1.0, -120.0, -1.0e300, -4, -4 },
                               { 48000.0, 1.0e300, 1.0e300, INT32_MAX, INT32_MIN },
                               { 48000.0, 0.0, std::numeric_limits<double>::infinity(), 4, 4 } };
              for (const auto& c : contexts)
              {
                  context.sampleRate = c.sampleRate;
                  context.tempo = c.tempo;
                  context.projectTimeMusic = c.position;
                  context.barPositionMusic = c.position;
                  context.timeSigNumerator = c.numerator;
                  context.timeSigDenominator = c.denominator;
                  context.projectTimeSamples = INT64_MIN;
                  context.frameRate.framesPerSecond = UINT32_MAX;

                  Block block (preparedBlock);
                  block.data.processContext = &context;
                  EXPECT_EQ (process (d, block), kResultTrue);
                  EXPECT_TRUE (block.finite()) << "tempo " << c.tempo << ", position " << c.position;
              }
          } },
    };

    const HostValueCase messageCases[] = {
        { "ControllerMessageOfNoController",
          [] (DirectInstance& d)
          {
              LoneComponent lone (d);
              ASSERT_NE (lone.connection, nullptr);

              int notAController = 0;
              FullTextAttributes forged ((int64) (intptr_t) &notAController);
              FullTextAttributes zero (0);
              Message forgedMessage ("JuceVST3EditController", &forged);
              Message zeroMessage ("JuceVST3EditController", &zero);
              Message otherMessage ("SomethingElse", &forged);
              Message withoutAttributes ("JuceVST3EditController", nullptr);
              Message withoutId (nullptr, &forged);

              for (auto* message : { &forgedMessage, &zeroMessage, &otherMessage, &withoutAttributes, &withoutId })
                  EXPECT_EQ (lone.connection->notify (message), kResultFalse) << (message->id != nullptr ? message->id : "(no id)");
              EXPECT_EQ (lone.connection->notify (nullptr), kInvalidArgument);
          } },
        { "ControllerMessageThroughAProxy",
          [] (DirectInstance& d)
          {
              // The way the message is for: a controller that cannot reach the component's
              // interfaces tells it its address, and takes the component's parameters.
              LoneComponent lone (d);
              ASSERT_NE (lone.connection, nullptr);

              TUID controllerId;
              ASSERT_EQ (lone.component->getControllerClassId (controllerId), kResultTrue);
              Vst::IEditController* controller = nullptr;
              ASSERT_EQ (d.factory->createInstance (controllerId, Vst::IEditController::iid, (void**) &controller), kResultOk);
              controller->initialize (&d.host);
              EXPECT_EQ (controller->getParameterCount(), 0);

              Proxy proxy (*lone.connection);
              FUnknownPtr<Vst::IConnectionPoint> connection (controller);
              connection->connect (&proxy);
              EXPECT_GT (controller->getParameterCount(), 0) << "the component took the controller's message";

              connection->disconnect (&proxy);
              connection = nullptr;
              controller->terminate();
              controller->release();
          } },
    };

    const HostValueCase viewCases[] = {
        { "ViewWithoutItsPointers",
          [] (DirectInstance& d)
          {
              View view (d);
              ASSERT_NE (view.view, nullptr);
              EXPECT_EQ (view.view->getSize (nullptr), kResultFalse);
              EXPECT_EQ (view.view->onSize (nullptr), kResultFalse);
              EXPECT_EQ (view.view->checkSizeConstraint (nullptr), kResultFalse);
              EXPECT_EQ (view.view->isPlatformTypeSupported (nullptr), kResultFalse);
              EXPECT_EQ (view.view->attached (nullptr, kPlatformTypeX11EmbedWindowID), kResultFalse);
              EXPECT_EQ (view.view->attached ((void*) 1, nullptr), kResultFalse);
          } },
        { "ViewSizesPastWhatCanBePainted",
          [] (DirectInstance& d)
          {
              View view (d);
              ASSERT_NE (view.view, nullptr);
              const auto before = view.size();

              ViewRect sizes[] = { { 0, 0, 40000, 40000 }, { 0, 0, 16385, 100 }, { 100, 100, 0, 0 }, { INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX },
                                   { INT32_MAX, 0, INT32_MIN, 10 } };
              for (auto& size : sizes)
              {
                  EXPECT_EQ (view.view->onSize (&size), kInvalidArgument) << size.left << ", " << size.top << " to " << size.right << ", " << size.bottom;
                  EXPECT_TRUE (sameSize (before, view.size()));
              }

              ViewRect huge { INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX };
              EXPECT_EQ (view.view->checkSizeConstraint (&huge), kInvalidArgument);
              ViewRect upsideDown { 0, 0, -10, -10 };
              EXPECT_EQ (view.view->checkSizeConstraint (&upsideDown), kInvalidArgument);

              // A size the editor cannot take comes back within its limits.
              ViewRect large { 0, 0, 30000, 30000 };
              EXPECT_EQ (view.view->checkSizeConstraint (&large), kResultTrue);
              EXPECT_LE (large.getWidth(), 16384);
              EXPECT_GT (large.getWidth(), before.getWidth());

              ViewRect usable { 0, 0, 1200, 900 };
              EXPECT_EQ (view.view->onSize (&usable), kResultTrue);
          } },
        { "ScaleFactorsThatAreNoScale",
          [] (DirectInstance& d)
          {
              View view (d);
              ASSERT_NE (view.scale, nullptr);
              const auto before = view.size();

              for (const auto scale : { 30.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 0.0f, -1.0f, 0.25f })
              {
                  EXPECT_EQ (view.scale->setContentScaleFactor (scale), kInvalidArgument) << scale;
                  EXPECT_TRUE (sameSize (before, view.size())) << "after a scale of " << scale;
              }

              EXPECT_EQ (view.scale->setContentScaleFactor (2.0f), kResultTrue);
              EXPECT_NEAR (view.size().getWidth(), 2 * before.getWidth(), 2);
              EXPECT_EQ (view.scale->setContentScaleFactor (1.0f), kResultTrue);
          } },
    };

    std::string caseName (const ::testing::TestParamInfo<HostValueCase>& info) { return info.param.name; }
}

class Vst3HostValues : public ::testing::TestWithParam<HostValueCase>
{
public:
    static void TearDownTestSuite() { Vst3HostedState::releaseLoader(); }

protected:
    // JUCE's hosting loads the module the direct calls reach.
    void SetUp() override { ASSERT_NE (loaded = Vst3HostedState::makeInstance(), nullptr); }

    std::unique_ptr<juce::AudioPluginInstance> loaded;
};

TEST_P (Vst3HostValues, AnswerAnErrorAndKeepWorking)
{
    DirectInstance direct;
    ASSERT_TRUE (direct.ready());

    GetParam().run (direct);
    expectStillWorks (direct);
}

INSTANTIATE_TEST_SUITE_P (Factory, Vst3HostValues, ::testing::ValuesIn (factoryCases), caseName);
INSTANTIATE_TEST_SUITE_P (Controller, Vst3HostValues, ::testing::ValuesIn (controllerCases), caseName);
INSTANTIATE_TEST_SUITE_P (Component, Vst3HostValues, ::testing::ValuesIn (componentCases), caseName);
INSTANTIATE_TEST_SUITE_P (Messages, Vst3HostValues, ::testing::ValuesIn (messageCases), caseName);
INSTANTIATE_TEST_SUITE_P (View, Vst3HostValues, ::testing::ValuesIn (viewCases), caseName);
