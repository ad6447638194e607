// The LV2's UI under a host that calls its functions directly, as a bare or careless host may:
// window sizes and scale factors far beyond what a window can be, and a second UI on one
// plug-in instance. After each call the host runs the UI's idle until the UI's window has
// the size it must have and the UI has painted it again, so a paint that crashes comes
// within the case. Each case runs in a child process of its own (a death test), so a crash
// fails that case alone.
//
// No JUCE here, only the LV2 and X calls a host makes: the UI binary is loaded with dlopen
// into the child (tests/host/Lv2BareHost.h). CTest runs each case under
// scripts/with-private-display (an X server of its own, 1920 x 1440).

#include "Lv2BareHost.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
    using namespace Lv2BareHost;
    using Lv2BundleBinary::failChild;

    // No window side past this, whatever the screens and the scale.
    constexpr int largestSide = 16384;

    /** A colour the editor never paints, put where the UI must paint next. */
    constexpr unsigned long markerColour = 0x00ff00;

    /** A host with one plug-in instance of the built bundle and a top-level X window to put
        its UIs in, the way jalv or Ardour provide them. */
    class UiHost
    {
    public:
        UiHost()
        {
            display = XOpenDisplay (nullptr);
            if (display == nullptr)
                failChild ("no X display (CTest runs this under scripts/with-private-display)");

            const auto screen = DefaultScreen (display);
            screenSize = { DisplayWidth (display, screen), DisplayHeight (display, screen) };

            // As large as the screen, so that the UI's window shows wherever it reaches.
            parent = XCreateSimpleWindow (display, RootWindow (display, screen), 0, 0, (unsigned) screenSize.width,
                                          (unsigned) screenSize.height, 0, 0, 0x203040);
            XMapWindow (display, parent);
            XSync (display, False);

            XGCValues values{};
            values.foreground = markerColour;
            marker = XCreateGC (display, parent, GCForeground, &values);

            idleInterface = static_cast<const LV2UI_Idle_Interface*> (binary.ui->extension_data (LV2_UI__idleInterface));
            plugin = binary.instantiate();
        }

        ~UiHost()
        {
            binary.plugin->cleanup (plugin);
            XFreeGC (display, marker);
            XDestroyWindow (display, parent);
            XCloseDisplay (display);
        }

        /** Instantiates a UI on the plug-in, with the host's scale factor if given; null when
            the UI refuses. */
        LV2UI_Handle openUi (std::optional<float> scale, Window& window)
        {
            float scaleValue = scale.value_or (1.0f);
            const LV2_Options_Option options[] = {
                { LV2_OPTIONS_INSTANCE, 0, uris (LV2_UI__scaleFactor), sizeof (float), uris (LV2_ATOM__Float), &scaleValue },
                { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr },
            };

            const LV2_Feature hostResize{ LV2_UI__resize, &resizeFeature };
            const LV2_Feature optionsFeature{ LV2_OPTIONS__options, (void*) options };

            std::vector<const LV2_Feature*> more{ &hostResize };
            if (scale.has_value())
                more.push_back (&optionsFeature);
            const UiFeatures features (plugin, parent, uris, more);

            LV2UI_Widget widget = nullptr;
            auto* ui = binary.ui->instantiate (binary.ui, TAVRO_LV2_URI, binary.bundlePath.c_str(), &writeNothing, this, &widget,
                                               features.get());
            window = (Window) (uintptr_t) widget;
            return ui;
        }

        void closeUi (LV2UI_Handle ui) { binary.ui->cleanup (ui); }

        void idle (LV2UI_Handle ui) const
        {
            if (idleInterface != nullptr)
                idleInterface->idle (ui);
        }

        /** The UI's resize interface: the host's window is now this size. */
        void resize (LV2UI_Handle ui, int width, int height) const
        {
            auto* resizeInterface = static_cast<const LV2UI_Resize*> (binary.ui->extension_data (LV2_UI__resize));
            if (resizeInterface == nullptr || resizeInterface->ui_resize == nullptr)
                failChild ("the UI has no resize interface");

            resizeInterface->ui_resize (ui, width, height);
        }

        /** The UI's options interface: a new scale factor. */
        void setScaleFactor (LV2UI_Handle ui, float scale)
        {
            auto* optionsInterface = static_cast<const LV2_Options_Interface*> (binary.ui->extension_data (LV2_OPTIONS__interface));
            if (optionsInterface == nullptr || optionsInterface->set == nullptr)
                failChild ("the UI has no options interface");

            const LV2_Options_Option options[] = {
                { LV2_OPTIONS_INSTANCE, 0, uris (LV2_UI__scaleFactor), sizeof (float), uris (LV2_ATOM__Float), &scale },
                { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr },
            };
            optionsInterface->set (ui, options);
        }

        /** The UI's window as the X server has it, or 0 x 0 while it has none. */
        Size windowSize (Window window) const { return Lv2BareHost::windowSize (display, window); }

        /** Idles until the UI's window has the given size and the UI has painted it again. */
        void waitForPaintAt (LV2UI_Handle ui, Window window, Size expected, const std::string& after)
        {
            idleUntil ([&] { idle (ui); }, [&] { return windowSize (window) == expected; },
                       "the UI's window is " + expected.toString() + " after " + after + " (it is " + windowSize (window).toString() + ")");

            // A mark where the window's last pixel on the screen is, and an expose there: the
            // mark goes once the UI paints.
            const int x = std::max (0, std::min (expected.width, screenSize.width) - 3);
            const int y = std::max (0, std::min (expected.height, screenSize.height) - 3);
            XFillRectangle (display, window, marker, x, y, 1, 1);
            XClearArea (display, window, x, y, 1, 1, True);
            XSync (display, False);

            idleUntil ([&] { idle (ui); }, [&] { return pixel (window, x, y) != markerColour; },
                       "the UI paints its window after " + after);
        }

        /** How large the UI may make its window at a scale factor: as large as the screen, or
            the editor's largest size at that scale where that is larger. */
        Size largestWindow (float scale) const
        {
            return { std::min (largestSide, std::max (screenSize.width, (int) ((float) editorMaximumWidth * scale))),
                     std::min (largestSide, std::max (screenSize.height, (int) ((float) editorMaximumHeight * scale))) };
        }

    private:
        unsigned long pixel (Window window, int x, int y) const
        {
            XImage* image = XGetImage (display, window, x, y, 1, 1, AllPlanes, ZPixmap);
            if (image == nullptr)
                return markerColour;

            const auto value = XGetPixel (image, 0, 0) & 0xffffff;
            XDestroyImage (image);
            return value;
        }

        // The host's window follows what the UI asks for; nothing to do here.
        static int requestedResize (LV2UI_Feature_Handle, int, int) { return 0; }

        // The binary, its plug-in's instance at 48 kHz, and the URID map they share.
        BareHost binary;
        UridMap& uris = binary.uris;
        Display* display = nullptr;
        Window parent = 0;
        GC marker{};
        Size screenSize{};
        LV2UI_Resize resizeFeature{ this, &UiHost::requestedResize };
        const LV2UI_Idle_Interface* idleInterface = nullptr;
        LV2_Handle plugin = nullptr;
    };

    //==============================================================================
    /** One call of the host and the window's size after it; -1 for a side as long as the UI
        may make it at the scale factor then in force. */
    struct Step
    {
        enum class Call
        {
            resize,
            scaleFactor
        };

        Call call;
        int width = 0, height = 0;
        float scale = 1.0f;
        Size expected{ -1, -1 };

        std::string toString() const
        {
            return call == Call::resize ? "a resize to " + std::to_string (width) + " x " + std::to_string (height)
                                        : "a scale factor of " + (std::ostringstream() << scale).str();
        }
    };

    constexpr Size largest{ -1, -1 };

    Step resize (int width, int height, Size expected) { return { Step::Call::resize, width, height, 1.0f, expected }; }
    Step scaleFactor (float scale, Size expected) { return { Step::Call::scaleFactor, 0, 0, scale, expected }; }

    struct UiCase
    {
        const char* name;
        std::optional<float> openingScale; // the host's scale factor at instantiation
        Size opened;                       // the window's size then
        std::vector<Step> steps;
    };

    const float notANumber = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();

    const UiCase uiCases[] = {
        { "Resize23200SquareThenDown", {}, { editorWidth, editorHeight }, { resize (23200, 23200, largest), resize (1024, 768, { 1024, 768 }) } },
        { "Resize32000ThenPast32767", {}, { editorWidth, editorHeight },
          { resize (32000, 32000, largest), resize (32767, 32767, largest), resize (40000, 1, { -1, 1 }), resize (1024, 768, { 1024, 768 }) } },
        { "ResizeToTheEndsOfInt", {}, { editorWidth, editorHeight },
          { resize (INT_MAX, INT_MAX, largest), resize (INT_MIN, INT_MIN, { 1, 1 }), resize (1200, 1100, { 1200, 1100 }) } },
        { "ResizeToNothing", {}, { editorWidth, editorHeight },
          { resize (0, 0, { 1, 1 }), resize (-5, 700, { 1, 700 }), resize (1, 1, { 1, 1 }), resize (1024, 768, { 1024, 768 }) } },
        { "ScaleFactor30ThenOne", {}, { editorWidth, editorHeight },
          { scaleFactor (30.0f, { editorWidth, editorHeight }), scaleFactor (1.0f, { editorWidth, editorHeight }) } },
        { "ScaleFactorsThatAreNoScale", {}, { editorWidth, editorHeight },
          { scaleFactor (notANumber, { editorWidth, editorHeight }), scaleFactor (infinity, { editorWidth, editorHeight }),
            scaleFactor (-infinity, { editorWidth, editorHeight }), scaleFactor (-1.0f, { editorWidth, editorHeight }),
            scaleFactor (0.0f, { editorWidth, editorHeight }), scaleFactor (1.0e-30f, { editorWidth, editorHeight }),
            scaleFactor (1.0e30f, { editorWidth, editorHeight }) } },
        { "ScaleFactorsThatFit", {}, { editorWidth, editorHeight },
          { scaleFactor (2.0f, { 2 * editorWidth, 2 * editorHeight }), scaleFactor (4.0f, { 4 * editorWidth, 4 * editorHeight }),
            resize (23200, 23200, largest), scaleFactor (1.0f, { editorMaximumWidth, editorMaximumHeight }),
            resize (1024, 768, { 1024, 768 }) } },
        { "OpenedAtScaleFactor30", 30.0f, { editorWidth, editorHeight },
          { resize (1024, 768, { 1024, 768 }), scaleFactor (30.0f, { 1024, 768 }) } },
        { "OpenedAtNoNumber", notANumber, { editorWidth, editorHeight }, { resize (1200, 1100, { 1200, 1100 }) } },
        { "OpenedAtScaleFactor2", 2.0f, { 2 * editorWidth, 2 * editorHeight },
          { resize (32000, 32000, largest), resize (1024, 768, { 1024, 768 }) } },
    };

    /** The case in this (child) process; returns when every step went as it must. */
    void runCase (const UiCase& c)
    {
        UiHost host;

        Window window = 0;
        auto* ui = host.openUi (c.openingScale, window);
        if (ui == nullptr || window == 0)
            failChild ("the UI does not open");

        host.waitForPaintAt (ui, window, c.opened, "opening");

        float scale = c.openingScale.value_or (1.0f);
        if (! (std::isfinite (scale) && scale >= 0.5f && scale <= 4.0f))
            scale = 1.0f;

        for (const auto& step : c.steps)
        {
            if (step.call == Step::Call::resize)
            {
                host.resize (ui, step.width, step.height);
            }
            else
            {
                host.setScaleFactor (ui, step.scale);
                if (std::isfinite (step.scale) && step.scale >= 0.5f && step.scale <= 4.0f)
                    scale = step.scale;
            }

            const auto limit = host.largestWindow (scale);
            const Size expected{ step.expected.width < 0 ? limit.width : step.expected.width,
                                 step.expected.height < 0 ? limit.height : step.expected.height };
            host.waitForPaintAt (ui, window, expected, step.toString());
        }

        host.closeUi (ui);
    }

    /** Two UIs on one instance: the second is refused, or has an editor of its own, so that
        closing the first leaves it working. Once both are closed, a new one opens. */
    void runTwoUis()
    {
        UiHost host;

        Window first = 0, second = 0;
        auto* firstUi = host.openUi ({}, first);
        if (firstUi == nullptr)
            failChild ("the first UI does not open");
        host.waitForPaintAt (firstUi, first, { editorWidth, editorHeight }, "opening the first UI");

        auto* secondUi = host.openUi ({}, second);
        if (secondUi != nullptr && (second == 0 || second == first))
            failChild ("the second UI has no window of its own");

        host.closeUi (firstUi);

        if (secondUi != nullptr)
        {
            host.resize (secondUi, 1024, 768);
            host.waitForPaintAt (secondUi, second, { 1024, 768 }, "closing the first UI");
            host.closeUi (secondUi);
        }

        Window third = 0;
        auto* thirdUi = host.openUi ({}, third);
        if (thirdUi == nullptr)
            failChild ("no UI opens once the others are closed");
        host.waitForPaintAt (thirdUi, third, { editorWidth, editorHeight }, "opening a UI after the others closed");
        host.closeUi (thirdUi);
    }

    void PrintTo (const UiCase& c, std::ostream* os)
    {
        *os << c.name;
    }

    std::string caseName (const ::testing::TestParamInfo<UiCase>& info)
    {
        return info.param.name;
    }
} // namespace

class Lv2UiExtremes : public ::testing::TestWithParam<UiCase>
{
protected:
    void SetUp() override
    {
        // Each case starts the test binary afresh for its child.
        GTEST_FLAG_SET (death_test_style, "threadsafe");
    }
};

TEST_P (Lv2UiExtremes, HoldsTheWindowToWhatItCanPaintAndKeepsRunning)
{
    EXPECT_EXIT (
        {
            runCase (GetParam());
            std::_Exit (0);
        },
        ::testing::ExitedWithCode (0), "");
}

INSTANTIATE_TEST_SUITE_P (HostCalls, Lv2UiExtremes, ::testing::ValuesIn (uiCases), caseName);

TEST (Lv2UiInstances, ASecondUiOnOneInstanceIsRefusedOrHasItsOwnEditor)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (
        {
            runTwoUis();
            std::_Exit (0);
        },
        ::testing::ExitedWithCode (0), "");
}
