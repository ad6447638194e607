#pragma once

// A bare LV2 host for Lv2HostValuesTest and Lv2UiExtremesTest: the built bundle's binary
// loaded with dlopen into the (child) process, an instance of the plug-in with its ports on
// the host's buffers, input sequences that end where an unreadable page begins, and the UI in
// a window of the host's. No JUCE, only the LV2 and X calls a host makes.

#include "Lv2BundleBinary.h"
#include "Lv2UridMap.h"

// Before Xlib's headers, whose macros (Bool, None) are names in GoogleTest's.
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
#include <X11/Xutil.h>
#include <sys/mman.h>
#include <unistd.h>

// Xlib's macros of these names are names in GoogleTest's macros.
#undef None
#undef Bool

#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace Lv2BareHost
{
    // The plug-in's ports: 14 audio outputs, then the atom input and output, the latency,
    // free-wheeling and enabled controls.
    constexpr uint32_t audioOutputs = 14, sequenceIn = 14, sequenceOut = 15, latencyPort = 16, freeWheelingPort = 17, enabledPort = 18;
    constexpr uint32_t numPorts = 19;
    constexpr uint32_t blockLength = 512;
    constexpr int numPrograms = 27;

    // The editor's first size and its largest, as the plug-in sets them.
    constexpr int editorWidth = 1069, editorHeight = 802;
    constexpr int editorMaximumWidth = 1706, editorMaximumHeight = 1279;

    /** Ends the child: the parent's death test sees the exit code and this on stderr. */
    [[noreturn]] inline void fail (const std::string& message) { Lv2BundleBinary::failChild (message); }

    inline void check (bool condition, const std::string& what)
    {
        if (! condition)
            fail (what);
    }

    struct Size
    {
        int width, height;

        bool operator== (const Size& other) const { return width == other.width && height == other.height; }
        std::string toString() const { return std::to_string (width) + " x " + std::to_string (height); }
    };

    /** Runs `idle` until `condition` holds, for at most 20 s; fails naming the condition. */
    template <typename Idle, typename Condition>
    void idleUntil (Idle&& idle, Condition&& condition, const std::string& what)
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds (20);

        while (! condition())
        {
            if (std::chrono::steady_clock::now() > limit)
                fail ("timed out waiting until " + what);

            idle();
            usleep (5000);
        }
    }

    /** A window as the X server has it, or 0 x 0 while it has none. */
    inline Size windowSize (Display* display, Window window)
    {
        XWindowAttributes attributes{};
        if (window == 0 || XGetWindowAttributes (display, window, &attributes) == 0)
            return { 0, 0 };

        return { attributes.width, attributes.height };
    }

    /** The UI's port writes, for a host that takes none. */
    inline void writeNothing (LV2UI_Controller, uint32_t, uint32_t, uint32_t, const void*) {}

    /** The features a host gives a UI: the plug-in's instance, the window to embed in and the
        URID map, then any others given. */
    class UiFeatures
    {
    public:
        UiFeatures (LV2_Handle instance, Window parent, UridMap& uris, const std::vector<const LV2_Feature*>& more = {})
            : instanceAccess{ LV2_INSTANCE_ACCESS_URI, instance },
              parentWindow{ LV2_UI__parent, (void*) (uintptr_t) parent },
              map{ LV2_URID__map, &uris.feature }
        {
            list = { &instanceAccess, &parentWindow, &map };
            list.insert (list.end(), more.begin(), more.end());
            list.push_back (nullptr);
        }

        // The list points into this object.
        UiFeatures (const UiFeatures&) = delete;
        UiFeatures& operator= (const UiFeatures&) = delete;

        /** The null-terminated array that the UI's instantiate takes. */
        const LV2_Feature* const* get() const { return list.data(); }

    private:
        const LV2_Feature instanceAccess, parentWindow, map;
        std::vector<const LV2_Feature*> list;
    };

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
    inline std::vector<uint8_t> sequence (LV2_URID sequenceType, const std::vector<uint8_t>& events, int64_t claimedSize = -1)
    {
        Bytes b;
        b.put (LV2_Atom { (uint32_t) (claimedSize >= 0 ? claimedSize : (int64_t) (sizeof (LV2_Atom_Sequence_Body) + events.size())), sequenceType });
        b.put (LV2_Atom_Sequence_Body { 0, 0 });
        b.bytes.insert (b.bytes.end(), events.begin(), events.end());
        return b.bytes;
    }

    /** An event header at frame 0 with the given body size and type, then `body`, padded. */
    inline std::vector<uint8_t> event (uint32_t size, LV2_URID type, const std::vector<uint8_t>& body)
    {
        Bytes b;
        b.put (int64_t { 0 });
        b.put (LV2_Atom { size, type });
        b.bytes.insert (b.bytes.end(), body.begin(), body.end());
        b.pad();
        return b.bytes;
    }

    /** The built bundle's binary, loaded into this (child) process. */
    class BareHost : public Lv2BundleBinary::Loaded
    {
    public:
        BareHost() : Loaded (Lv2BundleBinary::load())
        {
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
            std::vector<const LV2_Feature*> features{ &map, &bounded, &optionsFeature, nullptr };
            if (extra != nullptr)
                features.insert (features.begin(), extra);

            return plugin->instantiate (plugin, rate, bundlePath.c_str(), features.data());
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

        UridMap uris;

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
    inline void runWithInput (BareHost& host, const std::vector<uint8_t>& events, int64_t claimedSize = -1)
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

        /** The features a host gives the UI on this instance and in this window. */
        UiFeatures features() const { return { running.instance, parent, host.uris }; }

        /** Instantiates the UI with the given features (null for none) and widget pointer. */
        LV2UI_Handle open (const LV2_Feature* const* features, LV2UI_Widget* widgetOut)
        {
            return host.ui->instantiate (host.ui, TAVRO_LV2_URI, host.bundlePath.c_str(), &writeNothing, this, widgetOut, features);
        }

        /** Instantiates the UI as a host does, or the case fails. */
        void open()
        {
            handle = open (features().get(), &widget);
            check (handle != nullptr && widget != nullptr, "the UI opens");

            // The editor's first size, once the X server has the window.
            idleUntil ([this] { idle(); }, [this] { return windowSize() == Size{ editorWidth, editorHeight }; },
                       "the UI's window has the editor's size");
        }

        void idle()
        {
            if (auto* idleInterface = static_cast<const LV2UI_Idle_Interface*> (host.ui->extension_data (LV2_UI__idleInterface)))
                idleInterface->idle (handle);
        }

        /** The UI's window as the X server has it, or 0 x 0 while it has none. */
        Size windowSize() const { return Lv2BareHost::windowSize (display, (Window) (uintptr_t) widget); }

        const LV2_Options_Interface* options() const
        {
            return static_cast<const LV2_Options_Interface*> (host.ui->extension_data (LV2_OPTIONS__interface));
        }

        BareHost& host;
        Running running;
        Display* display = nullptr;
        Window parent = 0;
        LV2UI_Handle handle = nullptr;
        LV2UI_Widget widget = nullptr;
    };
}
