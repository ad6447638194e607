// Host values out of range, made straight on the VST3's factory, controller and messages as a
// careless host makes them: indices past the ends, MIDI channels and controllers that do not
// exist, null pointers, numbers that are no values (NaN), text without its terminator, and
// messages that claim to come from a controller. Each must get an error (kInvalidArgument or
// kResultFalse) and leave the plug-in working; none may read or write out of bounds.
// scripts/test-sanitized runs these with AddressSanitizer and UndefinedBehaviorSanitizer,
// where a read past a table fails even when the plain build reads garbage quietly. The
// component's buses, blocks and view: Vst3HostBlocksTest.cpp.

#include "Vst3HostStandIns.h"
#include "Vst3HostedState.h"

#include <climits>
#include <cstdint>

using namespace Vst3HostCalls;

namespace
{
    // Each case is a name and a lambda run on a DirectInstance, which calls the VST3 interfaces
    // with no JUCE hosting in between. The test then checks that the instance still works.
    const HostValueCase factoryCases[] = {
        { "ClassInfoPastTheEnd",
          [] (DirectInstance& d)
          {
              PClassInfo info {};
              // countClasses() is one past the last valid index, and -1 and INT32_MAX test the
              // negative and very large ends. A null out-pointer must be rejected in the same way.
              EXPECT_EQ (d.factory->getClassInfo (d.factory->countClasses(), &info), kInvalidArgument);
              EXPECT_EQ (d.factory->getClassInfo (-1, &info), kInvalidArgument);
              EXPECT_EQ (d.factory->getClassInfo (INT32_MAX, &info), kInvalidArgument);
              EXPECT_EQ (d.factory->getClassInfo (0, nullptr), kInvalidArgument);
          } },
        { "ClassInfo2PastTheEnd",
          [] (DirectInstance& d)
          {
              // The query gives null if the factory lacks the interface, and the assertion then
              // stops this case before any call through it.
              FUnknownPtr<IPluginFactory2> factory (d.factory);
              ASSERT_NE (factory, nullptr);
              PClassInfo2 info {};
              EXPECT_EQ (factory->getClassInfo2 (factory->countClasses(), &info), kInvalidArgument);
              EXPECT_EQ (factory->getClassInfo2 (-1, &info), kInvalidArgument);
              // Index 0 must still succeed, which shows the rejections above come from the range
              // check and are not a blanket refusal.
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
              // The pointer is set to its own address so that it starts non-null. The check after
              // the null-IID call then shows the failed call cleared the out-pointer and did not
              // simply leave it alone.
              void* object = &object;
              EXPECT_EQ (d.factory->createInstance (classId.data(), Vst::IComponent::iid, nullptr), kInvalidArgument);
              EXPECT_EQ (d.factory->createInstance (classId.data(), nullptr, &object), kInvalidArgument);
              EXPECT_EQ (object, nullptr);
              EXPECT_EQ (d.factory->createInstance (nullptr, Vst::IComponent::iid, &object), kInvalidArgument);
              EXPECT_EQ (d.factory->getFactoryInfo (nullptr), kInvalidArgument);
          } },
    };

    // These cases go to the edit controller and its companion interfaces: MIDI mapping, units,
    // track info and the connection point.
    const HostValueCase controllerCases[] = {
        { "ParameterInfoPastTheEnd",
          [] (DirectInstance& d)
          {
              // The SDK's container threw std::out_of_range from here.
              Vst::ParameterInfo info {};
              // Here an out-of-range index answers kResultFalse, not kInvalidArgument, for the
              // count itself, for a negative index and for the largest one.
              EXPECT_EQ (d.controller->getParameterInfo (d.controller->getParameterCount(), info), kResultFalse);
              EXPECT_EQ (d.controller->getParameterInfo (-1, info), kResultFalse);
              EXPECT_EQ (d.controller->getParameterInfo (INT32_MAX, info), kResultFalse);
          } },
        { "ParameterTextWithoutItsBuffer",
          [] (DirectInstance& d)
          {
              // The value starts at 0.25 so that the check after the failed parse can show the
              // out-value was left untouched.
              Vst::ParamValue value = 0.25;
              EXPECT_EQ (d.controller->getParamStringByValue (d.level, 0.5, nullptr), kInvalidArgument);
              EXPECT_EQ (d.controller->getParamValueByString (d.level, nullptr, value), kInvalidArgument);
              EXPECT_EQ (value, 0.25);
          } },
        { "ParameterTextOfNoNumber",
          [] (DirectInstance& d)
          {
              Vst::String128 text {};
              // Both the level parameter and the program parameter must refuse NaN. Infinity must
              // be refused as well, not formatted.
              EXPECT_EQ (d.controller->getParamStringByValue (d.level, notANumber, text), kInvalidArgument);
              EXPECT_EQ (d.controller->getParamStringByValue (d.program, notANumber, text), kInvalidArgument);
              EXPECT_EQ (d.controller->getParamStringByValue (d.level, std::numeric_limits<double>::infinity(), text), kInvalidArgument);
          } },
        { "ParameterSetToNoNumber",
          [] (DirectInstance& d)
          {
              // The value is read first so that, after both rejected sets, it can be compared
              // unchanged.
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
              // Out-of-range numbers are clamped, -1.0 to 0.0 and 5.0 to 1.0. NaN is refused and
              // leaves the 1.0 from the set before it.
              EXPECT_EQ (d.controller->getParamNormalized (d.program), 0.0);
              EXPECT_EQ (d.controller->setParamNormalized (d.program, 5.0), kResultTrue);
              EXPECT_EQ (d.controller->getParamNormalized (d.program), 1.0);
              EXPECT_EQ (d.controller->setParamNormalized (d.program, notANumber), kInvalidArgument);
              EXPECT_EQ (d.controller->getParamNormalized (d.program), 1.0);
          } },
        { "ProgramAsPlainValuePastItsEnds",
          [] (DirectInstance& d)
          {
              // The program's stepCount is taken as its last plain value. A missing parameter
              // gives -1, which fails the assertion, so the loop below never runs without a range.
              const auto info = d.parameterWithId (d.program);
              const int32 lastProgram = info.has_value() ? info->stepCount : -1;
              ASSERT_GT (lastProgram, 0);

              // Every input, including NaN, negative zero and 1e300, must map into the plain range
              // 0 to lastProgram. A NaN result fails both comparisons, so it fails the expectation
              // too.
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

              // Controller 7 on channel 0 and pitch bend on channel 15 must be mapped, which
              // proves the table answers at the last valid channel before the entries below go
              // past it.
              EXPECT_EQ (mapping->getMidiControllerAssignment (0, 0, 7, id), kResultTrue);
              EXPECT_NE (id, Vst::kNoParamId);
              EXPECT_EQ (mapping->getMidiControllerAssignment (0, 15, Vst::kPitchBend, id), kResultTrue);

              // Each entry puts one of bus, channel or controller outside what was just accepted:
              // channel 16 or -1, controller numbers at or beyond kCountCtrlNumber or negative,
              // both at INT16_MAX, and bus 1 or -1.
              const struct
              {
                  int32 bus;
                  int16 channel;
                  Vst::CtrlNumber controller;
              } outside[] = { { 0, 16, 7 }, { 0, -1, 7 }, { 0, 0, Vst::kCountCtrlNumber }, { 0, 0, Vst::kCtrlProgramChange },
                              { 0, 15, Vst::kCtrlQuarterFrame }, { 0, 0, -1 }, { 0, INT16_MAX, INT16_MAX }, { 1, 0, 7 }, { -1, 0, 7 } };

              // The streamed fields name the entry that failed, since one loop covers them all.
              for (const auto& o : outside)
                  EXPECT_EQ (mapping->getMidiControllerAssignment (o.bus, o.channel, o.controller, id), kResultFalse)
                      << "bus " << o.bus << ", channel " << o.channel << ", controller " << o.controller;
          } },
        { "UnitPastTheEnds",
          [] (DirectInstance& d)
          {
              Vst::UnitInfo info {};
              // The controller's and the component's unit interfaces are each given the same
              // out-of-range calls and must answer alike.
              for (auto* units : { d.controllerUnits.get(), d.componentUnits.get() })
              {
                  // getUnitCount() is one past the end, and INT32_MIN and -1 test the negative
                  // side. The program-name calls use a bad index on the known list, then the ID
                  // just after that list.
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
                  // The unit starts at -5 so that the next check shows the call really wrote the
                  // root unit.
                  Vst::UnitID unit = -5;
                  // Channel 1 of audio output bus 0 and channel 15 of event input bus 0 are valid.
                  EXPECT_EQ (units->getUnitByBus (Vst::kAudio, Vst::kOutput, 0, 1, unit), kResultOk);
                  EXPECT_EQ (unit, Vst::kRootUnitId);
                  EXPECT_EQ (units->getUnitByBus (Vst::kEvent, Vst::kInput, 0, 15, unit), kResultOk);

                  // outputBuses and busChannels are counts, so as indices they are one past the
                  // last bus and channel. Audio input, direction 2 and media type 5 name no bus
                  // this plug-in has.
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
              // Only kResultOk is checked here. Any read past the text shows up under the
              // sanitizer build or in the checks that the plug-in still works.
              EXPECT_EQ (d.trackInfo->setChannelContextInfos (&track), kResultOk);
          } },
        { "TextMessageWithoutAttributes",
          [] (DirectInstance& d)
          {
              // A known ID without attributes, a null message and a message with no ID are each
              // refused, and only the null pointer counts as an invalid argument.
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

    // These cases go to a component with no controller connected, which is what the controller
    // message tries to reach.
    const HostValueCase messageCases[] = {
        { "ControllerMessageOfNoController",
          [] (DirectInstance& d)
          {
              LoneComponent lone (d);
              ASSERT_NE (lone.connection, nullptr);

              // The forged attributes carry the address of a plain int where a controller's
              // address would go, and `zero` carries 0. The messages vary one thing each: a forged
              // address, a zero address, another ID, no attributes, or no ID.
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
              // A genuine controller is made from the same factory. It must have no parameters
              // until the component's message reaches it.
              ASSERT_EQ (lone.component->getControllerClassId (controllerId), kResultTrue);
              Vst::IEditController* controller = nullptr;
              ASSERT_EQ (d.factory->createInstance (controllerId, Vst::IEditController::iid, (void**) &controller), kResultOk);
              controller->initialize (&d.host);
              EXPECT_EQ (controller->getParameterCount(), 0);

              // The controller is connected through a Proxy built on the lone component's
              // connection rather than to it directly. Parameters appearing afterwards show the
              // component took a real controller's message along that path.
              Proxy proxy (*lone.connection);
              FUnknownPtr<Vst::IConnectionPoint> connection (controller);
              connection->connect (&proxy);
              EXPECT_GT (controller->getParameterCount(), 0) << "the component took the controller's message";

              connection->disconnect (&proxy);
              // The queried interface reference is dropped before terminate and the final release,
              // so no reference outlives the controller.
              connection = nullptr;
              controller->terminate();
              controller->release();
          } },
    };
}

// The loader is shared by all three instantiations, so it is released only when the suite ends.
void Vst3HostValues::TearDownTestSuite() { Vst3HostedState::releaseLoader(); }

// The assignment sits inside the assertion, so a null hosted instance fails SetUp and the case
// never runs.
void Vst3HostValues::SetUp() { ASSERT_NE (loaded = Vst3HostedState::makeInstance(), nullptr); }

TEST_P (Vst3HostValues, AnswerAnErrorAndKeepWorking)
{
    // Each case gets its own DirectInstance, so damage done by one case cannot carry into the
    // next.
    DirectInstance direct;
    ASSERT_TRUE (direct.ready());

    GetParam().run (direct);
    expectStillWorks (direct);
}

// caseName turns each case's name into the test name under its group prefix.
INSTANTIATE_TEST_SUITE_P (Factory, Vst3HostValues, ::testing::ValuesIn (factoryCases), caseName);
INSTANTIATE_TEST_SUITE_P (Controller, Vst3HostValues, ::testing::ValuesIn (controllerCases), caseName);
INSTANTIATE_TEST_SUITE_P (Messages, Vst3HostValues, ::testing::ValuesIn (messageCases), caseName);
