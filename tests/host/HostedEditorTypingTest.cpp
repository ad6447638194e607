// Typing into the plug-in's window inside a host's window, through JUCE's own hosting of the
// built VST3 and LV2 on a real X server with a window manager (host.typing runs this under
// scripts/with-private-display and scripts/with-window-manager). The host's window embeds
// the plug-in's, which takes no keys of its own; the rename field of a user preset slot is
// the one place that must. As a person would, with the X server's mouse and keyboard: open
// the preset overlay, the user tab, the "E" button of slot 1; type a name and Return, and the
// slot's file carries it; type and Escape, and it keeps its name; click into the open field,
// which stays open with the caret where the click put it.
//
// Whether the host's own keys work again once the field has closed is checked in jalv.gtk3
// (scripts/host-check-jalv-typing): JUCE's hosting puts the keyboard focus into the embedded
// plug-in window itself whenever its embedding component has the host's focus, as it has
// here. A picture of the field with the typed name: <build>/tests/host/snapshots/.

#include "BundleLoader.h"
#include "PresetOverlayPoints.h"
#include "XScreen.h"

#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace
{
    using Format = BundleLoader::Format;

    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    /** Runs the host's message loop (which also runs the plug-in's window) until the condition
        holds, for at most 30 seconds on a busy machine; false when it never did. */
    bool runUntil (const std::function<bool()>& condition)
    {
        for (int waited = 0; waited < 30000; waited += 20)
        {
            if (condition())
                return true;

            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        }

        return condition();
    }

    juce::File snapshotFolder()
    {
        const juce::File folder (TAVRO_HOST_SNAPSHOT_DIR);
        folder.createDirectory();
        return folder;
    }

    bool saveSnapshot (const XScreen& screen, juce::Rectangle<int> area, const juce::File& file)
    {
        const auto pixels = screen.capture (area.getX(), area.getY(), area.getWidth(), area.getHeight());

        if ((int) pixels.size() != area.getWidth() * area.getHeight())
            return false;

        juce::Image image (juce::Image::RGB, area.getWidth(), area.getHeight(), false);
        for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
                image.setPixelAt (x, y, juce::Colour ((juce::uint32) (0xff000000u | pixels[(size_t) (y * area.getWidth() + x)])));

        file.deleteFile();
        juce::FileOutputStream out (file);
        return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
    }

    std::string formatName (const ::testing::TestParamInfo<Format>& info)
    {
        return BundleLoader::formatName (info.param).toStdString();
    }
} // namespace

class HostedEditorTyping : public ::testing::TestWithParam<Format>
{
};

TEST_P (HostedEditorTyping, RenamesAUserSlotWithTheKeyboard)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needs an X display with a window manager: CTest runs this as host.typing";

    const XScreen screen;
    ASSERT_TRUE (screen.isOpen()) << "no X display with XTEST";

    // The plug-in keeps its user presets under HOME: one of the test's own.
    const tavro::TestSupport::ScopedTemporaryHome home;
    const auto folder = home.home().getChildFile ("Documents").getChildFile ("Tavro Lumeta Presets");
    const auto slotFile = [&] (const juce::String& name) { return folder.getChildFile ("TL1preset" + name + ".bin"); };
    const auto slotFiles = [&]
    {
        juce::StringArray names;
        for (const auto& f : folder.findChildFiles (juce::File::findFiles, false, "TL1preset*"))
            names.add (f.getFileName());
        return names.joinIntoString (", ");
    };

    BundleLoader loader (GetParam());
    juce::String error;
    auto instance = loader.createInstance (sampleRate, blockSize, error);
    ASSERT_NE (instance, nullptr) << error;
    instance->prepareToPlay (sampleRate, blockSize);

    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);

        // Where the overlay's controls are in a window of the editor's size.
        const auto points = PresetOverlayPoints::forWindow (editor->getWidth(), editor->getHeight());
        ASSERT_TRUE (points.isComplete());

        // The host's window: a top-level window that the window manager manages and focuses.
        editor->setTopLeftPosition (40, 40);
        editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        editor->setVisible (true);
        editor->toFront (true);

        const auto hostWindow = (unsigned long) (juce::pointer_sized_uint) editor->getWindowHandle();
        ASSERT_TRUE (runUntil ([&] { return screen.isInside (screen.focusedWindow(), hostWindow); }))
            << "the host's window did not get the keyboard focus";

        // Where the window manager put it.
        juce::Point<int> origin;
        ASSERT_TRUE (screen.windowOrigin (hostWindow, origin.x, origin.y));
        const auto onScreen = [&] (juce::Rectangle<int> r) { return r + origin; };
        const auto clickOn = [&] (juce::Rectangle<int> r)
        {
            const auto c = onScreen (r).getCentre();
            screen.click (c.x, c.y);
        };

        // The plug-in's own window inside the host's, drawn: the presets button shows.
        const auto presetsArea = onScreen (points.presetsButton);
        const auto pluginWindowDrawn = [&]
        {
            const auto w = screen.windowAt (presetsArea.getCentreX(), presetsArea.getCentreY());
            const auto pixels = screen.capture (presetsArea.getX(), presetsArea.getY(), presetsArea.getWidth(), presetsArea.getHeight());
            return w != 0 && w != hostWindow && screen.isInside (w, hostWindow)
                   && std::adjacent_find (pixels.begin(), pixels.end(), std::not_equal_to<>()) != pixels.end();
        };
        ASSERT_TRUE (runUntil (pluginWindowDrawn)) << "the plug-in's window did not show in the host's";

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
        ASSERT_TRUE (runUntil ([&] { return nameLooks() != beforeOverlay; })) << "the preset overlay did not show";
        clickOn (points.userTab);
        ASSERT_TRUE (runUntil ([&] { return slotFile ("User 1").existsAsFile(); })) << "the user tab made no file for slot 1";

        // Each key is typed once what it depends on shows: the window manager holds a click
        // until it has focused the window, and keys typed meanwhile would overtake it.
        const auto openField = [&]
        {
            clickOn (points.pencil);
            return runUntil (nameSelected);
        };

        // Return renames.
        ASSERT_TRUE (openField()) << "the E button showed no field with the name selected";
        screen.type ("Snare");
        EXPECT_TRUE (runUntil ([&] { return ! nameSelected(); })) << "the typed name did not replace the selected one";
        EXPECT_TRUE (saveSnapshot (screen, nameArea.expanded (10),
                                   snapshotFolder().getChildFile ("typing-" + BundleLoader::formatName (GetParam()) + "-field.png")));
        screen.pressKey ("Return");
        EXPECT_TRUE (runUntil ([&] { return slotFile ("Snare").existsAsFile(); }))
            << "slot 1's file was not renamed to " << slotFile ("Snare").getFileName() << ": " << slotFiles();
        EXPECT_EQ (slotFiles(), slotFile ("Snare").getFileName());
        EXPECT_TRUE (runUntil (fieldClosed)) << "Return did not close the field";

        // Escape leaves the name.
        ASSERT_TRUE (openField()) << "the E button showed no field the second time";
        screen.type ("Kick");
        EXPECT_TRUE (runUntil ([&] { return ! nameSelected(); })) << "the typed name did not replace the selected one";
        screen.pressKey ("Escape");
        EXPECT_TRUE (runUntil (fieldClosed)) << "Escape did not close the field";
        EXPECT_EQ (slotFiles(), slotFile ("Snare").getFileName());

        // A click into the open field, right of the name, takes the selection away and puts
        // the caret at the name's end; the field stays open and takes the keys there.
        ASSERT_TRUE (openField()) << "the E button showed no field the third time";
        clickOn (points.nameField.withTrimmedLeft (points.nameField.getWidth() - 20));
        EXPECT_TRUE (runUntil ([&] { return ! nameSelected(); })) << "the click into the field left its name selected";
        screen.type ("X");
        screen.pressKey ("Return");
        EXPECT_TRUE (runUntil ([&] { return slotFile ("SnareX").existsAsFile(); }))
            << "a click into the field did not keep it open with the caret at the end: slot 1 is " << slotFiles()
            << ", not " << slotFile ("SnareX").getFileName();

        editor.reset();
    }

    instance->releaseResources();
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedEditorTyping, ::testing::Values (Format::vst3, Format::lv2), formatName);
