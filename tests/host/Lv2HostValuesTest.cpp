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
// the child. CTest runs each case under scripts/with-private-display, for the UI's window.

#include "Lv2UridMap.h"

#include <gtest/gtest.h>

#include "lv2/atom/atom.h"
#include "lv2/atom/util.h"
#include "lv2/buf-size/buf-size.h"
#include "lv2/core/lv2.h"
#include "lv2/instance-access/instance-access.h"
#include "lv2/midi/midi.h"
#include "lv2/options/options.h"
#include "lv2/patch/patch.h"
#include "lv2/state/state.h"
#include "lv2/ui/ui.h"

#include <X11/Xlib.h>
#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

// Xlib's macro of this name is a type in GoogleTest's macros.
#undef None

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace
{
    // The plug-in's ports: 14 audio outputs, then the atom input and output, the latency,
    // free-wheeling and enabled controls.
    constexpr uint32_t audioOutputs = 14, sequenceIn = 14, sequenceOut = 15, latencyPort = 16, freeWheelingPort = 17, enabledPort = 18;
    constexpr uint32_t numPorts = 19;
    constexpr uint32_t blockLength = 512;
    constexpr int numPrograms = 27;

    /** Ends the child: the parent's death test sees the exit code and this on stderr. */
    [[noreturn]] void fail (const std::string& message)
    {
        std::fprintf (stderr, "FAILED: %s\n", message.c_str());
        std::fflush (stderr);
        std::_Exit (1);
    }

    void check (bool condition, const std::string& what)
    {
        if (! condition)
            fail (what);
    }

    /** Memory whose last byte is followed by a page that cannot be read: a read past the end
        crashes at once rather than reading whatever lies there. */
    class GuardedBuffer
    {
    public:
        explicit GuardedBuffer (const std::vector<uint8_t>& content)
        {
            page = (size_t) sysconf (_SC_PAGESIZE);
            length = (content.size() + page - 1) / page * page + page;
            base = static_cast<uint8_t*> (mmap (nullptr, length + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
            if (base == MAP_FAILED || mprotect (base + length, page, PROT_NONE) != 0)
                fail ("no guarded memory");

            data = base + length - content.size();
            std::memcpy (data, content.data(), content.size());
        }

        ~GuardedBuffer() { munmap (base, length + page); }

        GuardedBuffer (const GuardedBuffer&) = delete;
        GuardedBuffer& operator= (const GuardedBuffer&) = delete;

        uint8_t* data = nullptr;

    private:
        uint8_t* base = nullptr;
        size_t page = 0, length = 0;
    };

    /** An atom sequence as a host writes it, a little-endian byte at a time; each atom's
        size is the one given, whatever follows it. */
    struct Bytes
    {
        template <typename T>
        void put (const T& value)
        {
            const auto* p = reinterpret_cast<const uint8_t*> (&value);
            bytes.insert (bytes.end(), p, p + sizeof (T));
        }

        void pad()
        {
            while (bytes.size() % 8 != 0)
                bytes.push_back (0);
        }

        std::vector<uint8_t> bytes;
    };

    /** A sequence holding the given event bodies, its size covering what is written (or
        `claimedSize` when given). */
    std::vector<uint8_t> sequence (LV2_URID sequenceType, const std::vector<uint8_t>& events, int64_t claimedSize = -1)
    {
        Bytes b;
        b.put (LV2_Atom { (uint32_t) (claimedSize >= 0 ? claimedSize : (int64_t) (sizeof (LV2_Atom_Sequence_Body) + events.size())), sequenceType });
        b.put (LV2_Atom_Sequence_Body { 0, 0 });
        b.bytes.insert (b.bytes.end(), events.begin(), events.end());
        return b.bytes;
    }

    /** An event header at frame 0 with the given body size and type, then `body`, padded. */
    std::vector<uint8_t> event (uint32_t size, LV2_URID type, const std::vector<uint8_t>& body)
    {
        Bytes b;
        b.put (int64_t { 0 });
        b.put (LV2_Atom { size, type });
        b.bytes.insert (b.bytes.end(), body.begin(), body.end());
        b.pad();
        return b.bytes;
    }

    /** The built bundle's binary, loaded into this (child) process. */
    class BareHost
    {
    public:
        BareHost()
        {
            bundlePath = std::string (TAVRO_LV2_BUNDLE) + "/";

            std::string binary;
            for (const auto& entry : std::filesystem::directory_iterator (TAVRO_LV2_BUNDLE))
                if (entry.path().extension() == ".so")
                    binary = entry.path().string();

            library = dlopen (binary.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (library == nullptr)
                fail ("cannot load the bundle's binary " + binary + ": " + dlerror());

            pluginEntry = (const LV2_Descriptor* (*) (uint32_t)) dlsym (library, "lv2_descriptor");
            uiEntry = (const LV2UI_Descriptor* (*) (uint32_t)) dlsym (library, "lv2ui_descriptor");
            if (pluginEntry == nullptr || uiEntry == nullptr)
                fail ("the bundle's binary has no lv2_descriptor or lv2ui_descriptor");

            plugin = pluginEntry (0);
            ui = uiEntry (0);
            if (plugin == nullptr || ui == nullptr)
                fail ("the bundle's binary describes no plug-in or no UI");

            for (auto& buffer : audio)
                buffer.assign (blockLength, 0.0f);
        }

        /** An instance with the features a host must give, and the block length option as
            given (type and size), or null. */
        LV2_Handle instantiate (double rate, LV2_URID lengthType, uint32_t lengthSize, const void* lengthValue,
                                const LV2_Feature* extra = nullptr)
        {
            const LV2_Options_Option options[] = {
                { LV2_OPTIONS_INSTANCE, 0, uris (LV2_BUF_SIZE__maxBlockLength), lengthSize, lengthType, lengthValue },
                { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr },
            };
            const LV2_Feature map{ LV2_URID__map, &uris.feature };
            const LV2_Feature bounded{ LV2_BUF_SIZE__boundedBlockLength, nullptr };
            const LV2_Feature optionsFeature{ LV2_OPTIONS__options, (void*) options };
            const LV2_Feature* features[] = { extra != nullptr ? extra : &map, &map, &bounded, &optionsFeature, nullptr };

            return plugin->instantiate (plugin, rate, bundlePath.c_str(), features);
        }

        /** An instance at 48 kHz for blocks of `blockLength`, or the case fails. */
        LV2_Handle instantiate()
        {
            const int32_t length = (int32_t) blockLength;
            auto* instance = instantiate (48000.0, uris (LV2_ATOM__Int), sizeof (length), &length);
            check (instance != nullptr, "the plug-in instantiates");
            return instance;
        }

        /** Every port connected to a buffer of the host's, as a host does before it runs. */
        void connectAll (LV2_Handle instance, void* input = nullptr)
        {
            for (uint32_t i = 0; i < audioOutputs; ++i)
                plugin->connect_port (instance, i, audio[i].data());

            emptyInput = sequence (uris (LV2_ATOM__Sequence), {});
            plugin->connect_port (instance, sequenceIn, input != nullptr ? input : emptyInput.data());

            output.assign (16384, 0);
            reinterpret_cast<LV2_Atom*> (output.data())->size = (uint32_t) output.size();
            plugin->connect_port (instance, sequenceOut, output.data());
            plugin->connect_port (instance, latencyPort, &latency);
            plugin->connect_port (instance, freeWheelingPort, &freeWheeling);
            plugin->connect_port (instance, enabledPort, &enabled);
        }

        /** The output sequence's capacity, as a host sets it before each run. */
        void offerOutput (uint32_t capacity) { reinterpret_cast<LV2_Atom*> (output.data())->size = capacity; }

        const LV2_State_Interface* state() const
        {
            return static_cast<const LV2_State_Interface*> (plugin->extension_data (LV2_STATE__interface));
        }

        std::string bundlePath;
        UridMap uris;
        void* library = nullptr;
        const LV2_Descriptor* (*pluginEntry) (uint32_t) = nullptr;
        const LV2UI_Descriptor* (*uiEntry) (uint32_t) = nullptr;
        const LV2_Descriptor* plugin = nullptr;
        const LV2UI_Descriptor* ui = nullptr;

        std::vector<float> audio[audioOutputs];
        std::vector<uint8_t> emptyInput, output;
        float latency = 0.0f, freeWheeling = 0.0f, enabled = 1.0f;
    };

    /** An instance, connected and active. */
    struct Running
    {
        explicit Running (BareHost& h, void* input = nullptr) : host (h), instance (h.instantiate())
        {
            host.connectAll (instance, input);
            host.plugin->activate (instance);
        }

        ~Running()
        {
            host.plugin->deactivate (instance);
            host.plugin->cleanup (instance);
        }

        void run (uint32_t samples = blockLength) { host.plugin->run (instance, samples); }

        BareHost& host;
        LV2_Handle instance;
    };

    /** A run with one event in the input sequence, which ends where memory ends. */
    void runWithInput (BareHost& host, const std::vector<uint8_t>& events, int64_t claimedSize = -1)
    {
        GuardedBuffer input (sequence (host.uris (LV2_ATOM__Sequence), events, claimedSize));
        Running running (host, input.data);
        running.run();
    }

    /** The host's side of a state restore: one property, the plug-in's program. */
    struct ProgramState
    {
        static const void* retrieve (LV2_State_Handle handle, uint32_t key, size_t* size, uint32_t* type, uint32_t* flags)
        {
            auto& self = *static_cast<ProgramState*> (handle);
            if (key != self.key)
                return nullptr;

            *size = sizeof (self.program);
            *type = self.intType;
            *flags = LV2_STATE_IS_POD;
            return &self.program;
        }

        LV2_URID key, intType;
        int32_t program;
    };

    //==============================================================================
    /** The host's window for the UI, and the UI on an instance. */
    struct OpenUi
    {
        explicit OpenUi (BareHost& h) : host (h), running (h)
        {
            display = XOpenDisplay (nullptr);
            if (display == nullptr)
                fail ("no X display (CTest runs this under scripts/with-private-display)");

            parent = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 1600, 1200, 0, 0, 0);
            XMapWindow (display, parent);
            XSync (display, False);
        }

        ~OpenUi()
        {
            if (handle != nullptr)
                host.ui->cleanup (handle);
            XDestroyWindow (display, parent);
            XCloseDisplay (display);
        }

        /** Instantiates the UI with the given features (null for none) and widget pointer. */
        LV2UI_Handle open (const LV2_Feature* const* features, LV2UI_Widget* widgetOut)
        {
            return host.ui->instantiate (host.ui, TAVRO_LV2_URI, host.bundlePath.c_str(), &OpenUi::write, this, widgetOut, features);
        }

        /** Instantiates the UI as a host does, or the case fails. */
        void open()
        {
            const LV2_Feature instanceAccess{ LV2_INSTANCE_ACCESS_URI, running.instance };
            const LV2_Feature parentWindow{ LV2_UI__parent, (void*) (uintptr_t) parent };
            const LV2_Feature map{ LV2_URID__map, &host.uris.feature };
            const LV2_Feature* features[] = { &instanceAccess, &parentWindow, &map, nullptr };

            handle = open (features, &widget);
            check (handle != nullptr && widget != nullptr, "the UI opens");

            // The editor's first size, once the X server has the window.
            const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds (20);
            while (windowSize() != std::make_pair (1069, 802))
            {
                if (std::chrono::steady_clock::now() > limit)
                    fail ("timed out waiting until the UI's window has the editor's size");
                idle();
                usleep (5000);
            }
        }

        void idle()
        {
            if (auto* idleInterface = static_cast<const LV2UI_Idle_Interface*> (host.ui->extension_data (LV2_UI__idleInterface)))
                idleInterface->idle (handle);
        }

        /** The UI's window as the X server has it, or 0 x 0 while it has none. */
        std::pair<int, int> windowSize() const
        {
            XWindowAttributes attributes{};
            if (widget == nullptr || XGetWindowAttributes (display, (Window) (uintptr_t) widget, &attributes) == 0)
                return { 0, 0 };
            return { attributes.width, attributes.height };
        }

        const LV2_Options_Interface* options() const
        {
            return static_cast<const LV2_Options_Interface*> (host.ui->extension_data (LV2_OPTIONS__interface));
        }

        static void write (LV2UI_Controller, uint32_t, uint32_t, uint32_t, const void*) {}

        BareHost& host;
        Running running;
        Display* display = nullptr;
        Window parent = 0;
        LV2UI_Handle handle = nullptr;
        LV2UI_Widget widget = nullptr;
    };

    //==============================================================================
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
              const LV2_Feature instanceAccess{ LV2_INSTANCE_ACCESS_URI, window.running.instance };
              const LV2_Feature parentWindow{ LV2_UI__parent, (void*) (uintptr_t) window.parent };
              const LV2_Feature map{ LV2_URID__map, &host.uris.feature };
              const LV2_Feature* features[] = { &instanceAccess, &parentWindow, &map, nullptr };

              check (window.open (nullptr, &window.widget) == nullptr, "no UI without a feature array");
              check (window.open (features, nullptr) == nullptr, "no UI without a place for its widget");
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
