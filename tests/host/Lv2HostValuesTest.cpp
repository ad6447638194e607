// Host values out of range for the LV2, under a host that calls the plug-in's and the UI's
// functions directly, as a bare or careless host may: ports past the last one or left
// unconnected, a run longer than an int, input events whose sizes run past their sequence
// or their object, state callbacks missing and program numbers the plug-in has not,
// instantiation without features or at a rate or block length that is no number, and the
// UI's widget, options, port events and resize with values it does not expect. Each call
// must end in an error or do nothing, and never crash. Each case runs in a child process of
// its own (a death test), so a crash fails that case alone. The host's input sequences end
// where an unreadable page begins, so that a read past one crashes there and then.
//
// No JUCE here, only the LV2 and X calls a host makes: the binary is loaded with dlopen into
// the child (tests/host/Lv2BareHost.h). CTest runs each case under
// scripts/with-private-display, for the UI's window.

#include "Lv2BareHost.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <string>

using namespace Lv2BareHost;

namespace
{
    struct HostValueCase
    {
        const char* name;
        std::function<void (BareHost&)> run;
    };

    void PrintTo (const HostValueCase& c, std::ostream* os) { *os << c.name; }

    std::string caseName (const ::testing::TestParamInfo<HostValueCase>& info) { return info.param.name; }

    const float notAFloat = std::numeric_limits<float>::quiet_NaN();
    const double notADouble = std::numeric_limits<double>::quiet_NaN();

    const HostValueCase pluginCases[] = {
        { "PortsPastTheLast",
          [] (BareHost& host)
          {
              Running running (host);
              float buffer[blockLength] {};
              for (const auto port : { numPorts, numPorts + 1, 1u << 31, UINT32_MAX })
                  host.plugin->connect_port (running.instance, port, buffer);
              running.run();
          } },
        { "PortsLeftUnconnected",
          [] (BareHost& host)
          {
              auto* instance = host.instantiate();
              host.plugin->activate (instance);
              host.plugin->run (instance, blockLength);
              host.plugin->cleanup (instance);
          } },
        { "PortsConnectedToNull",
          [] (BareHost& host)
          {
              Running running (host);
              for (uint32_t port = 0; port < numPorts; ++port)
                  host.plugin->connect_port (running.instance, port, nullptr);
              running.run();

              host.connectAll (running.instance);
              host.plugin->connect_port (running.instance, sequenceOut, nullptr);
              running.run();
          } },
        { "RunLongerThanAnInt",
          [] (BareHost& host)
          {
              Running running (host);
              running.run (1u << 31);
              running.run (UINT32_MAX);
              running.run();
          } },
        { "OutputSequenceWithNoRoom",
          [] (BareHost& host)
          {
              // A program from the state: its parameters go out as patch:Set, into no room.
              Running running (host);
              ProgramState program { host.uris ((std::string (TAVRO_LV2_URI) + ":Program").c_str()), host.uris (LV2_ATOM__Int), 3 };
              check (host.state()->restore (running.instance, &ProgramState::retrieve, &program, 0, nullptr) == LV2_STATE_SUCCESS,
                     "program 3 restores");
              for (const auto capacity : { 0u, 8u, 20u })
              {
                  host.offerOutput (capacity);
                  running.run();
              }
          } },
        { "MidiEventPastTheSequence",
          [] (BareHost& host)
          {
              // A SysEx with no end whose size says 4096 bytes: JUCE looks for its end.
              runWithInput (host, event (4096, host.uris (LV2_MIDI__MidiEvent), { 0xf0, 0x7e, 0x7f, 0x06, 0x01, 0x02, 0x03, 0x04 }));
          } },
        { "MidiEventOfNoBytes",
          [] (BareHost& host)
          {
              // JUCE read its status byte, the first past the sequence.
              runWithInput (host, event (0, host.uris (LV2_MIDI__MidiEvent), {}));
          } },
        { "EventHeaderPastTheSequence",
          [] (BareHost& host)
          {
              // The sequence's size covers the event's frame time but not its atom header.
              Bytes frames;
              frames.put (int64_t { 0 });
              runWithInput (host, frames.bytes);
          } },
        { "ObjectOfNoBody",
          [] (BareHost& host) { runWithInput (host, event (0, host.uris (LV2_ATOM__Object), {})); } },
        { "PropertyHeaderPastTheObject",
          [] (BareHost& host)
          {
              // The object's size covers its type and half of a property's header.
              Bytes object;
              object.put (LV2_Atom_Object_Body { 0, host.uris (LV2_PATCH__Set) });
              object.put (host.uris (LV2_PATCH__property));
              object.put (uint32_t { 0 });
              runWithInput (host, event ((uint32_t) object.bytes.size(), host.uris (LV2_ATOM__Object), object.bytes));
          } },
        { "PropertyUridOfNoBytes",
          [] (BareHost& host)
          {
              // A patch:Set whose property, last in the object, is a URID of no bytes.
              Bytes object;
              object.put (LV2_Atom_Object_Body { 0, host.uris (LV2_PATCH__Set) });
              object.put (LV2_Atom_Property_Body { host.uris (LV2_PATCH__value), 0, { sizeof (float), host.uris (LV2_ATOM__Float) } });
              object.put (0.5f);
              object.pad();
              object.put (LV2_Atom_Property_Body { host.uris (LV2_PATCH__property), 0, { 0, host.uris (LV2_ATOM__URID) } });
              runWithInput (host, event ((uint32_t) object.bytes.size(), host.uris (LV2_ATOM__Object), object.bytes));
          } },
        { "StateWithoutItsFunctions",
          [] (BareHost& host)
          {
              Running running (host);
              check (host.state()->save (running.instance, nullptr, nullptr, 0, nullptr) == LV2_STATE_ERR_UNKNOWN, "a save with no store function fails");
              check (host.state()->restore (running.instance, nullptr, nullptr, 0, nullptr) == LV2_STATE_ERR_UNKNOWN,
                     "a restore with no retrieve function fails");
              running.run();
          } },
        { "StateProgramNotThere",
          [] (BareHost& host)
          {
              Running running (host);
              ProgramState program { host.uris ((std::string (TAVRO_LV2_URI) + ":Program").c_str()), host.uris (LV2_ATOM__Int), 0 };
              for (const auto index : { -1, numPrograms, INT32_MAX, INT32_MIN })
              {
                  program.program = index;
                  check (host.state()->restore (running.instance, &ProgramState::retrieve, &program, 0, nullptr) != LV2_STATE_SUCCESS,
                         "program " + std::to_string (index) + " is refused");
              }
              program.program = numPrograms - 1;
              check (host.state()->restore (running.instance, &ProgramState::retrieve, &program, 0, nullptr) == LV2_STATE_SUCCESS,
                     "the last program restores");
              running.run();
          } },
        { "InstantiateWithoutFeatures",
          [] (BareHost& host)
          {
              check (host.plugin->instantiate (host.plugin, 48000.0, host.bundlePath.c_str(), nullptr) == nullptr,
                     "no instance without a feature array");

              // A feature of no URI among the others is passed over.
              const LV2_Feature noUri{ nullptr, nullptr };
              const int32_t length = (int32_t) blockLength;
              auto* instance = host.instantiate (48000.0, host.uris (LV2_ATOM__Int), sizeof (length), &length, &noUri);
              check (instance != nullptr, "an instance with a feature of no URI among the others");
              host.plugin->cleanup (instance);
          } },
        { "InstantiateAtNoRate",
          [] (BareHost& host)
          {
              const int32_t length = (int32_t) blockLength;
              for (const auto rate : { notADouble, 0.0, -48000.0, std::numeric_limits<double>::infinity() })
                  check (host.instantiate (rate, host.uris (LV2_ATOM__Int), sizeof (length), &length) == nullptr,
                         "no instance at a rate of " + std::to_string (rate));
          } },
        { "InstantiateWithNoBlockLength",
          [] (BareHost& host)
          {
              const int32_t zero = 0, negative = -1, justPast = (1 << 20) + 1;
              const int64_t huge = int64_t { 1 } << 40;
              const double tooLong = 1.0e300;
              const int64_t eightBytes = 512;
              struct Length
              {
                  const char* what;
                  LV2_URID type;
                  uint32_t size;
                  const void* value;
              };
              const Length lengths[] = {
                  { "0", host.uris (LV2_ATOM__Int), sizeof (zero), &zero },
                  { "-1", host.uris (LV2_ATOM__Int), sizeof (negative), &negative },
                  { "2^20 + 1", host.uris (LV2_ATOM__Int), sizeof (justPast), &justPast },
                  { "2^40", host.uris (LV2_ATOM__Long), sizeof (huge), &huge },
                  { "NaN", host.uris (LV2_ATOM__Float), sizeof (notAFloat), &notAFloat },
                  { "1e300", host.uris (LV2_ATOM__Double), sizeof (tooLong), &tooLong },
                  { "an Int of eight bytes", host.uris (LV2_ATOM__Int), sizeof (eightBytes), &eightBytes },
              };
              for (const auto& l : lengths)
                  check (host.instantiate (48000.0, l.type, l.size, l.value) == nullptr, std::string ("no instance for a block length of ") + l.what);

              const float floatLength = 256.0f;
              auto* instance = host.instantiate (48000.0, host.uris (LV2_ATOM__Float), sizeof (floatLength), &floatLength);
              check (instance != nullptr, "an instance for a block length of 256 as a float");
              host.plugin->cleanup (instance);
          } },
        { "DescriptorsAndExtensionsThatAreNot",
          [] (BareHost& host)
          {
              check (host.pluginEntry (1) == nullptr && host.pluginEntry (UINT32_MAX) == nullptr, "one plug-in only");
              check (host.uiEntry (1) == nullptr && host.uiEntry (UINT32_MAX) == nullptr, "one UI only");
              check (host.plugin->extension_data (nullptr) == nullptr, "no plug-in extension of no URI");
              check (host.ui->extension_data (nullptr) == nullptr, "no UI extension of no URI");
              check (host.plugin->extension_data ("urn:nothing") == nullptr, "no plug-in extension of another URI");
          } },
    };

    const HostValueCase uiCases[] = {
        { "UiWithoutWidgetOrFeatures",
          [] (BareHost& host)
          {
              OpenUi window (host);
              check (window.open (nullptr, &window.widget) == nullptr, "no UI without a feature array");
              check (window.open (window.features().get(), nullptr) == nullptr, "no UI without a place for its widget");
              window.open();
          } },
        { "UiPortEventsOfNoPort",
          [] (BareHost& host)
          {
              OpenUi window (host);
              window.open();
              const float value = 0.5f;
              host.ui->port_event (window.handle, numPorts, sizeof (value), 0, &value);
              host.ui->port_event (window.handle, UINT32_MAX, UINT32_MAX, UINT32_MAX, nullptr);
              host.ui->port_event (window.handle, sequenceIn, 0, host.uris (LV2_ATOM__eventTransfer), nullptr);
              window.idle();
          } },
        { "UiOptionsThatAreNone",
          [] (BareHost& host)
          {
              OpenUi window (host);
              window.open();
              const auto before = window.windowSize();
              auto* options = window.options();
              check (options != nullptr, "the UI has an options interface");

              check (options->get (window.handle, nullptr) == LV2_OPTIONS_ERR_UNKNOWN, "a get of no options fails");
              check (options->set (window.handle, nullptr) == LV2_OPTIONS_ERR_UNKNOWN, "a set of no options fails");

              const double twice = 2.0;
              const float alsoTwice = 2.0f;
              const auto scale = host.uris (LV2_UI__scaleFactor);
              const LV2_Options_Option set[] = {
                  { LV2_OPTIONS_INSTANCE, 0, scale, sizeof (float), host.uris (LV2_ATOM__Float), nullptr },
                  { LV2_OPTIONS_INSTANCE, 0, scale, sizeof (double), host.uris (LV2_ATOM__Double), &twice },
                  { LV2_OPTIONS_INSTANCE, 0, scale, sizeof (double), host.uris (LV2_ATOM__Float), &alsoTwice },
                  { LV2_OPTIONS_INSTANCE, 0, scale, sizeof (float), host.uris (LV2_ATOM__Int), &alsoTwice },
                  { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr },
              };
              options->set (window.handle, set);
              window.idle();
              check (window.windowSize() == before, "the window keeps its size");
          } },
        { "UiResizeOfNoUi",
          [] (BareHost& host)
          {
              OpenUi window (host);
              window.open();
              auto* resize = static_cast<const LV2UI_Resize*> (host.ui->extension_data (LV2_UI__resize));
              check (resize != nullptr, "the UI has a resize interface");
              // The interface's own handle, as a host that takes the header literally passes it.
              check (resize->ui_resize (resize->handle, 800, 600) != 0, "a resize of no UI fails");
              window.idle();
          } },
    };
} // namespace

class Lv2HostValues : public ::testing::TestWithParam<HostValueCase>
{
protected:
    void SetUp() override
    {
        // Each case starts the test binary afresh for its child.
        GTEST_FLAG_SET (death_test_style, "threadsafe");
    }
};

TEST_P (Lv2HostValues, EndInAnErrorOrDoNothing)
{
    EXPECT_EXIT (
        {
            BareHost host;
            GetParam().run (host);
            std::_Exit (0);
        },
        ::testing::ExitedWithCode (0), "");
}

INSTANTIATE_TEST_SUITE_P (Plugin, Lv2HostValues, ::testing::ValuesIn (pluginCases), caseName);
INSTANTIATE_TEST_SUITE_P (Ui, Lv2HostValues, ::testing::ValuesIn (uiCases), caseName);
