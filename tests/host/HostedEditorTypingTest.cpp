// Typing into the plug-in's window inside a host's window, through JUCE's own hosting of the
// built VST3 and LV2 on a real X server with a window manager (CTest runs each case under
// scripts/with-private-display and scripts/with-window-manager). The host's window embeds
// the plug-in's, which takes no keys of its own; the rename field of a user preset slot is
// the one place that must. As a person would, with the X server's mouse and keyboard: open
// the preset overlay, the user tab, the "E" button of slot 1; type a name and Return, and the
// slot's file carries it; type and Escape, and it keeps its name; click into the open field,
// which stays open with the caret where the click put it.
//
// The window's other controls keep working while the plug-in leaves the keyboard to the host:
// a click on a step button sets the step; a combo box's menu opens at a click, holds the keys
// while it shows, and closes at Escape (choosing nothing), at arrow keys and Return, at a click
// on an item and at a click outside it. JUCE's LV2 hosting leaves the keyboard where the
// plug-in gives it back once a click is over: outside the plug-in's window. Its VST3 hosting
// gives the embedded window the keyboard focus itself whenever the embedding component has the
// host's, as it has here, so there the host's own keys are checked in jalv.gtk3
// (scripts/host-check-jalv-typing). A picture of the field with the typed name:
// <build>/tests/host/snapshots/.

#include "BundleLoader.h"
#include "HostWindowSupport.h"
#include "PresetOverlayPoints.h"
#include "XScreen.h"

#include "editor/EditorLayout.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace
{
    using Format = BundleLoader::Format;
    using namespace HostWindowSupport;

    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    /** Runs the host's message loop for `ms` milliseconds. */
    void runFor (juce::uint32 ms)
    {
        const auto start = juce::Time::getMillisecondCounter();
        (void) runWindowsUntil ([&] { return juce::Time::getMillisecondCounter() - start >= ms; });
    }

    /** A person's pause between a click and the next key: the window answers what the click
        set off (the focus it moved) before the key comes. */
    void pauseAfterClick() { runFor (250); }

    std::string formatName (const ::testing::TestParamInfo<Format>& info)
    {
        return BundleLoader::formatName (info.param).toStdString();
    }
} // namespace

/** The plug-in's window in a host's top-level window, as JUCE's hosting shows it, with the
    plug-in's user presets under a HOME of the test's own. */
class HostedEditorTyping : public ::testing::TestWithParam<Format>
{
protected:
    /** Loads the plug-in, opens its window in a top-level window that the window manager
        manages and focuses, and waits until the plug-in's own window inside it is drawn. Skips
        without a display. */
    void openWindow()
    {
        if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
            GTEST_SKIP() << "needs an X display with a window manager: CTest runs each case under one";

        ASSERT_TRUE (screen.isOpen()) << "no X display with XTEST";

        loader = std::make_unique<BundleLoader> (GetParam());
        juce::String error;
        instance = loader->createInstance (sampleRate, blockSize, error);
        ASSERT_NE (instance, nullptr) << error;
        instance->prepareToPlay (sampleRate, blockSize);

        editor.reset (instance->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        mapping = tavro::EditorLayout::Mapping::forWindow (editor->getWidth(), editor->getHeight());

        editor->setTopLeftPosition (40, 40);
        editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        editor->setVisible (true);

        editor->toFront (true);

        hostWindow = (unsigned long) (juce::pointer_sized_uint) editor->getWindowHandle();
        ASSERT_TRUE (runWindowsUntil ([&] { return screen.isInside (screen.focusedWindow(), hostWindow); }))
            << "the host's window did not get the keyboard focus";

        // Where the window manager put it. It may place the window again while the plug-in's
        // window is drawn and settles: each look below takes the place anew.
        ASSERT_TRUE (screen.windowOrigin (hostWindow, origin.x, origin.y));

        // The plug-in's own window inside the host's, drawn: the presets button shows.
        const auto pluginWindowDrawn = [&]
        {
            if (! screen.windowOrigin (hostWindow, origin.x, origin.y))
                return false;

            const auto presetsArea = place (tavro::EditorLayout::presetsButton);
            pluginWindow = screen.windowAt (presetsArea.getCentreX(), presetsArea.getCentreY());
            const auto pixels = screen.capture (presetsArea.getX(), presetsArea.getY(), presetsArea.getWidth(), presetsArea.getHeight());
            return pluginWindow != 0 && pluginWindow != hostWindow && screen.isInside (pluginWindow, hostWindow)
                   && std::adjacent_find (pixels.begin(), pixels.end(), std::not_equal_to<>()) != pixels.end();
        };
        if (! runWindowsUntil (pluginWindowDrawn))
        {
            const auto picture = snapshotFolder().getChildFile ("typing-" + BundleLoader::formatName (GetParam()) + "-not-drawn.png");
            saveSnapshot (screen, { 0, 0, origin.x + editor->getWidth() + 40, origin.y + editor->getHeight() + 40 }, picture);
            FAIL() << "the plug-in's window did not show in the host's: window 0x" << std::hex << pluginWindow
                   << " at the presets button, host's window 0x" << hostWindow << std::dec << ", picture " << picture.getFullPathName();
        }

        // And settled: the window in the same place with the same picture twice, a moment apart.
        using Look = std::pair<juce::Point<int>, std::vector<uint32_t>>;
        const auto look = [&]() -> std::optional<Look>
        {
            if (! screen.windowOrigin (hostWindow, origin.x, origin.y))
                return std::nullopt;

            return Look { origin, screen.capture (origin.x, origin.y, editor->getWidth(), editor->getHeight()) };
        };
        auto previous = look();
        ASSERT_TRUE (runWindowsUntil ([&]
                                      {
                                          runFor (200);
                                          auto now = look();
                                          const auto same = now.has_value() && now == previous;
                                          previous = std::move (now);
                                          return same;
                                      }))
            << "the plug-in's window did not settle";
    }

    void TearDown() override
    {
        editor.reset();

        if (instance != nullptr)
            instance->releaseResources();

        instance.reset();
        loader.reset();
    }

    juce::Rectangle<int> onScreen (juce::Rectangle<int> r) const { return r + origin; }

    /** An editor's control on the screen, from its place on the editor's design canvas. */
    juce::Rectangle<int> place (tavro::EditorLayout::DesignRect r) const { return onScreen (mapping.toWindow (r)); }

    void clickAt (juce::Point<int> p) const { screen.click (p.x, p.y); }

    bool pluginHasKeyboard() const { return screen.isInside (screen.focusedWindow(), pluginWindow); }

    /** The host's value of a parameter (0 to 1), once the plug-in has processed a few blocks:
        it reports changes made in its window to the host while it processes. -1 when there is
        no such parameter. */
    float hostValue (const juce::String& name)
    {
        juce::AudioBuffer<float> buffer (instance->getTotalNumOutputChannels(), blockSize);
        juce::MidiBuffer midi;

        for (int i = 0; i < 4; ++i)
        {
            buffer.clear();
            instance->processBlock (buffer, midi);
        }

        const auto* parameter = findParameter (*instance, name);
        return parameter != nullptr ? parameter->getValue() : -1.0f;
    }

    const XScreen screen;
    // The plug-in keeps its user presets under HOME: one of the test's own.
    const tavro::TestSupport::ScopedTemporaryHome home;
    std::unique_ptr<BundleLoader> loader;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    tavro::EditorLayout::Mapping mapping;
    unsigned long hostWindow = 0, pluginWindow = 0;
    juce::Point<int> origin;
};

TEST_P (HostedEditorTyping, RenamesAUserSlotWithTheKeyboard)
{
    openWindow();
    if (IsSkipped() || HasFatalFailure())
        return;

    const auto folder = home.home().getChildFile ("Documents").getChildFile ("Tavro Lumeta Presets");
    const auto slotFile = [&] (const juce::String& name) { return folder.getChildFile ("TL1preset" + name + ".bin"); };
    const auto slotFiles = [&]
    {
        juce::StringArray names;
        for (const auto& f : folder.findChildFiles (juce::File::findFiles, false, "TL1preset*"))
            names.add (f.getFileName());
        return names.joinIntoString (", ");
    };

    // Where the overlay's controls are in a window of the editor's size.
    const auto points = PresetOverlayPoints::forWindow (editor->getWidth(), editor->getHeight());
    ASSERT_TRUE (points.isComplete());
    const auto clickOn = [&] (juce::Rectangle<int> r) { clickAt (onScreen (r).getCentre()); };

    const auto nameArea = onScreen (points.nameField);
    const auto nameLooks = [&] { return screen.capture (nameArea.getX(), nameArea.getY(), nameArea.getWidth(), nameArea.getHeight()); };

    // The name's pixels that are coloured rather than grey: the selection's highlight and
    // the caret of an open field, none where the field is closed.
    const auto colouredPixels = [&]
    {
        const auto pixels = nameLooks();
        return std::count_if (pixels.begin(), pixels.end(), [] (uint32_t p)
                              {
                                  const int r = (int) (p >> 16) & 0xff, g = (int) (p >> 8) & 0xff, b = (int) p & 0xff;
                                  return std::max ({ r, g, b }) - std::min ({ r, g, b }) >= 20;
                              });
    };
    // A selection covers hundreds of pixels, a caret a few dozen.
    const auto nameSelected = [&] { return colouredPixels() >= 500; };
    const auto fieldClosed = [&] { return colouredPixels() == 0; };

    // The overlay, and the user tab, whose slots are made as files when shown.
    const auto beforeOverlay = nameLooks();
    clickOn (points.presetsButton);
    ASSERT_TRUE (runWindowsUntil ([&] { return nameLooks() != beforeOverlay; })) << "the preset overlay did not show";
    clickOn (points.userTab);
    ASSERT_TRUE (runWindowsUntil ([&] { return slotFile ("User 1").existsAsFile(); })) << "the user tab made no file for slot 1";

    // Each key is typed once what it depends on shows: the window manager holds a click
    // until it has focused the window, and keys typed meanwhile would overtake it.
    const auto openField = [&]
    {
        clickOn (points.pencil);
        const auto shown = runWindowsUntil (nameSelected);
        pauseAfterClick();
        return shown;
    };

    // Return renames.
    ASSERT_TRUE (openField()) << "the E button showed no field with the name selected";
    screen.type ("Snare");
    EXPECT_TRUE (runWindowsUntil ([&] { return ! nameSelected(); })) << "the typed name did not replace the selected one";
    EXPECT_TRUE (saveSnapshot (screen, nameArea.expanded (10),
                               snapshotFolder().getChildFile ("typing-" + BundleLoader::formatName (GetParam()) + "-field.png")));
    screen.pressKey ("Return");
    EXPECT_TRUE (runWindowsUntil ([&] { return slotFile ("Snare").existsAsFile(); }))
        << "slot 1's file was not renamed to " << slotFile ("Snare").getFileName() << ": " << slotFiles();
    EXPECT_EQ (slotFiles(), slotFile ("Snare").getFileName());
    EXPECT_TRUE (runWindowsUntil (fieldClosed)) << "Return did not close the field";

    // Escape leaves the name.
    ASSERT_TRUE (openField()) << "the E button showed no field the second time";
    screen.type ("Kick");
    EXPECT_TRUE (runWindowsUntil ([&] { return ! nameSelected(); })) << "the typed name did not replace the selected one";
    screen.pressKey ("Escape");
    EXPECT_TRUE (runWindowsUntil (fieldClosed)) << "Escape did not close the field";
    EXPECT_EQ (slotFiles(), slotFile ("Snare").getFileName());

    // A click into the open field, right of the name, takes the selection away and puts
    // the caret at the name's end; the field stays open and takes the keys there.
    ASSERT_TRUE (openField()) << "the E button showed no field the third time";
    clickOn (points.nameField.withTrimmedLeft (points.nameField.getWidth() - 20));
    EXPECT_TRUE (runWindowsUntil ([&] { return ! nameSelected(); })) << "the click into the field left its name selected";
    pauseAfterClick();
    screen.type ("X");
    screen.pressKey ("Return");
    EXPECT_TRUE (runWindowsUntil ([&] { return slotFile ("SnareX").existsAsFile(); }))
        << "a click into the field did not keep it open with the caret at the end: slot 1 is " << slotFiles()
        << ", not " << slotFile ("SnareX").getFileName();
}

TEST_P (HostedEditorTyping, ControlsAnswerClicksAndMenusKeepTheirKeys)
{
    openWindow();
    if (IsSkipped() || HasFatalFailure())
        return;

    namespace Layout = tavro::EditorLayout;

    // Once a click is over, the keyboard is the host's (JUCE's LV2 hosting leaves it there;
    // its VST3 hosting hands it to the embedded window again, see above).
    const auto keyboardGoesBack = [&]
    {
        return GetParam() == Format::vst3 || runWindowsUntil ([&] { return ! pluginHasKeyboard(); });
    };

    // A step button: the click sets track 1's first step, and only that.
    const auto maskBefore = juce::roundToInt (hostValue ("Track 1") * 65535.0f);
    clickAt (place (Layout::stepSquare (0, 0)).getCentre());
    EXPECT_TRUE (runWindowsUntil ([&] { return juce::roundToInt (hostValue ("Track 1") * 65535.0f) == (maskBefore ^ 1); }))
        << "the click on track 1's first step did not flip its bit of the mask " << maskBefore;
    EXPECT_TRUE (keyboardGoesBack()) << "the plug-in's window kept the keyboard after a click on a step button";

    // Track 1's speed box (1 to 10, the items "/2" to "x12"). Its menu opens below it, a
    // window of its own outside the host's, and while it shows the plug-in's window has the
    // keys, through which the menu takes them.
    const auto speedBox = place (Layout::trackSpeedBox (0));
    const auto firstItem = juce::Point<int> (speedBox.getCentreX(), speedBox.getBottom() + speedBox.getHeight() / 2);
    const auto menuShows = [&]
    {
        const auto w = screen.windowAt (firstItem.x, firstItem.y);
        return w != 0 && ! screen.isInside (w, hostWindow);
    };
    const auto speed = [&] { return juce::roundToInt (hostValue ("Track 1 Speed") * 9.0f) + 1; };
    const auto openMenu = [&] (const char* what)
    {
        clickAt (speedBox.getCentre());
        const auto opened = runWindowsUntil ([&] { return menuShows() && pluginHasKeyboard(); });
        EXPECT_TRUE (opened) << what << " showed no menu that has the keys";
        pauseAfterClick();
        return opened;
    };
    const auto closes = [&] { return runWindowsUntil ([&] { return ! menuShows(); }); };
    const auto speedBefore = speed();

    // Escape chooses nothing.
    ASSERT_TRUE (openMenu ("a click on track 1's speed box"));
    screen.pressKey ("Escape");
    EXPECT_TRUE (closes()) << "Escape did not close the speed box's menu";
    EXPECT_EQ (speed(), speedBefore) << "Escape chose an item";
    EXPECT_TRUE (keyboardGoesBack()) << "the plug-in's window kept the keyboard after Escape closed a menu";

    // Up goes from the box's item to the one before it, and Return chooses that.
    ASSERT_TRUE (openMenu ("a second click on the speed box"));
    screen.pressKey ("Up");
    screen.pressKey ("Return");
    EXPECT_TRUE (closes()) << "Up and Return did not close the speed box's menu";
    EXPECT_TRUE (runWindowsUntil ([&] { return speed() == speedBefore - 1; })) << "Up and Return chose " << speed() << ", not " << speedBefore - 1;
    EXPECT_TRUE (keyboardGoesBack()) << "the plug-in's window kept the keyboard after an item chosen with the keys";

    // A click outside the menu, on the window's background between the first two voice
    // columns, closes it and chooses nothing.
    ASSERT_TRUE (openMenu ("a third click on the speed box"));
    clickAt (place ({ 209, 200, 10, 100 }).getCentre());
    EXPECT_TRUE (closes()) << "a click outside did not close the speed box's menu";
    EXPECT_EQ (speed(), speedBefore - 1) << "a click outside the menu chose an item";
    EXPECT_TRUE (keyboardGoesBack()) << "the plug-in's window kept the keyboard after a click outside a menu";

    // A click on the first item chooses it. A JUCE menu takes no click in its first 250 ms (a
    // press on the box dragged onto an item and released there at once chooses nothing); a
    // person's click comes later. This comes last: the menu's window takes the X input focus
    // for the click and, closing, leaves it to the window manager, and under openbox JUCE's
    // LV2 hosting then sometimes loses the next menu at once, with or without the plug-in's
    // giving the keyboard back.
    ASSERT_TRUE (openMenu ("a fourth click on the speed box"));
    const auto shown = juce::Time::getMillisecondCounter();
    ASSERT_TRUE (runWindowsUntil ([&] { return juce::Time::getMillisecondCounter() - shown >= 300; }));
    clickAt (firstItem);
    EXPECT_TRUE (closes()) << "a click on an item did not close the speed box's menu";
    EXPECT_TRUE (runWindowsUntil ([&] { return speed() == 1; })) << "the click on the first item chose " << speed();
    EXPECT_TRUE (keyboardGoesBack()) << "the plug-in's window kept the keyboard after an item chosen with a click";
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedEditorTyping, ::testing::Values (Format::vst3, Format::lv2), formatName);
