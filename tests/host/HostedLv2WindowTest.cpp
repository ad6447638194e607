// The built LV2's window at sizes the host sets, through JUCE's LV2 hosting on a real X
// server (host.lv2window runs this under scripts/with-private-display). LV2 has no size
// negotiation: the host gives the window any shape, and the editor must take that size, laid
// out for it, rather than its own 4:3 shape cropped by the window. For each size the test
// looks at the screen where the layout puts a few controls at the edges of the window's
// content (step buttons, the pattern drag-out button or a pattern button), checks that each
// is drawn there, clicks its middle as a person would and checks that the click reached
// that control: the step's bit of its track's mask flips and no other bit of any track, the
// drag-out writes its MIDI file, the pattern is selected. A picture of each window is written
// for people to look at (<build>/tests/host/snapshots/lv2-window-*.png).

#include "BundleLoader.h"
#include "XScreen.h"

#include "editor/EditorLayout.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace
{
    namespace Layout = tavro::EditorLayout;

    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr int numTracks = 6;

    /** The track area's violet, between and around the step squares (palette of the grid). */
    constexpr uint32_t trackAreaColour = 0x9494d0;

    struct Control
    {
        enum class Kind
        {
            stepButton,
            patternButton,
            patternDragButton
        };

        Kind kind;
        int track = 0;  // step buttons
        int index = 0;  // the step, or the pattern

        static Control step (int track, int step) { return { Kind::stepButton, track, step }; }
        static Control pattern (int pattern) { return { Kind::patternButton, 0, pattern }; }
        static Control patternDrag() { return { Kind::patternDragButton }; }

        Layout::DesignRect designRect() const
        {
            switch (kind)
            {
                case Kind::stepButton: return Layout::stepSquare (track, index);
                case Kind::patternButton: return Layout::patternButton (index);
                case Kind::patternDragButton: break;
            }

            return Layout::patternDragButton;
        }

        std::string name() const
        {
            switch (kind)
            {
                case Kind::stepButton: return "track " + std::to_string (track + 1) + " step " + std::to_string (index + 1);
                case Kind::patternButton: return "pattern button " + std::string (1, (char) ('A' + index));
                case Kind::patternDragButton: break;
            }

            return "pattern drag-out button";
        }
    };

    struct WindowSize
    {
        int width, height;
        /** Controls at the edges of what the layout shows at this size. */
        std::vector<Control> controls;
    };

    std::ostream& operator<< (std::ostream& os, const WindowSize& s) { return os << s.width << " x " << s.height; }

    /** What is on the screen in the window's area, with the window at the screen's origin. */
    class Screenshot
    {
    public:
        Screenshot (const XScreen& screen, int w, int h) : width (w), height (h), pixels (screen.capture (0, 0, w, h)) {}

        bool isValid() const noexcept { return (int) pixels.size() == width * height; }

        uint32_t at (int x, int y) const
        {
            if (! juce::isPositiveAndBelow (x, width) || ! juce::isPositiveAndBelow (y, height))
                return 0xffffffffu;

            return pixels[(size_t) y * (size_t) width + (size_t) x];
        }

        /** The share of the rectangle's pixels that have the given colour. */
        double shareOf (juce::Rectangle<int> r, uint32_t colour) const
        {
            int count = 0;
            for (int y = r.getY(); y < r.getBottom(); ++y)
                for (int x = r.getX(); x < r.getRight(); ++x)
                    count += at (x, y) == colour ? 1 : 0;

            return r.isEmpty() ? 0.0 : (double) count / (double) (r.getWidth() * r.getHeight());
        }

        bool save (const juce::File& file) const
        {
            juce::Image image (juce::Image::RGB, width, height, false);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    image.setPixelAt (x, y, juce::Colour ((juce::uint32) (0xff000000u | at (x, y))));

            file.deleteFile();
            juce::FileOutputStream out (file);
            return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
        }

    private:
        int width, height;
        std::vector<uint32_t> pixels;
    };

    /** Where the control is drawn: something other than the track area's violet just inside
        each edge that it draws, and the violet at `gap` pixels beyond them. Step and pattern
        buttons draw all four edges of their square; the drag-out button is a flat ellipse
        across its square, drawn by the window, so there only its left and right ends count.
        A control drawn elsewhere, or larger, fails. Empty when it is drawn there. */
    std::string drawingMismatch (const Screenshot& shot, juce::Rectangle<int> r, bool drawsTopAndBottom, int gap)
    {
        std::string mismatch;
        const auto cx = r.getCentreX(), cy = r.getCentreY();

        const auto edgeDrawn = [&] (int x, int y, int dx, int dy)
        {
            for (int i = 0; i < 3; ++i)
                if (shot.at (x + i * dx, y + i * dy) != trackAreaColour)
                    return true;
            return false;
        };

        const struct
        {
            const char* side;
            bool counts, drawn;
            int outsideX, outsideY;
        } sides[] = { { "left", true, edgeDrawn (r.getX(), cy, 1, 0), r.getX() - gap, cy },
                      { "right", true, edgeDrawn (r.getRight() - 1, cy, -1, 0), r.getRight() - 1 + gap, cy },
                      { "top", drawsTopAndBottom, edgeDrawn (cx, r.getY(), 0, 1), cx, r.getY() - gap },
                      { "bottom", drawsTopAndBottom, edgeDrawn (cx, r.getBottom() - 1, 0, -1), cx, r.getBottom() - 1 + gap } };

        for (const auto& side : sides)
        {
            if (! side.counts)
                continue;

            if (! side.drawn)
                mismatch += std::string ("nothing drawn at its ") + side.side + " edge; ";

            if (shot.at (side.outsideX, side.outsideY) != trackAreaColour)
                mismatch += std::string ("no track area beyond its ") + side.side + " edge; ";
        }

        return mismatch;
    }

    juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& instance, const juce::String& name)
    {
        for (auto* parameter : instance.getParameters())
            if (parameter->getName (1024) == name)
                return parameter;

        return nullptr;
    }

    /** The host's value of a parameter with a whole-number range from 0, as that number. */
    int wholeValue (juce::AudioPluginInstance& instance, const juce::String& name, int maximum)
    {
        if (auto* parameter = findParameter (instance, name))
            return juce::roundToInt (parameter->getValue() * (float) maximum);

        return -1;
    }

    /** A few blocks: the plug-in reports parameter changes from its window to the host on its
        output port while it processes. */
    void processBlocks (juce::AudioPluginInstance& instance)
    {
        juce::AudioBuffer<float> buffer (instance.getTotalNumOutputChannels(), blockSize);
        juce::MidiBuffer midi;

        for (int i = 0; i < 4; ++i)
        {
            buffer.clear();
            instance.processBlock (buffer, midi);
        }
    }

    /** The six step masks as the host sees them. */
    std::array<int, numTracks> masks (juce::AudioPluginInstance& instance)
    {
        processBlocks (instance);

        std::array<int, numTracks> result {};
        for (int t = 0; t < numTracks; ++t)
            result[(size_t) t] = wholeValue (instance, "Track " + juce::String (t + 1), 65535);

        return result;
    }

    /** Lets both sides run: the host's message loop, which also drives the plug-in's window
        through its idle callback. */
    void runWindows (int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    /** Runs the windows until the condition holds (a click takes a few of the host's idle
        calls to reach the plug-in), for at most ten seconds on a busy machine. */
    template <typename Condition>
    void runWindowsUntil (Condition&& condition)
    {
        for (int waited = 0; waited < 10000 && ! condition(); waited += 50)
            runWindows (50);
    }

    /** TMPDIR names a folder of the test's own while this lives. */
    class ScopedTemporaryDirectory
    {
    public:
        explicit ScopedTemporaryDirectory (const juce::File& folder)
            : previous (juce::SystemStats::getEnvironmentVariable ("TMPDIR", {}))
        {
            setenv ("TMPDIR", folder.getFullPathName().toRawUTF8(), 1);
        }

        ~ScopedTemporaryDirectory()
        {
            if (previous.isNotEmpty())
                setenv ("TMPDIR", previous.toRawUTF8(), 1);
            else
                unsetenv ("TMPDIR");
        }

    private:
        juce::String previous;
    };

    /** The drag-out's file as a MIDI file: its number of tracks, or -1. */
    int midiFileTracks (const juce::File& file)
    {
        juce::FileInputStream in (file);
        juce::MidiFile midi;
        return in.openedOk() && midi.readFrom (in) ? midi.getNumTracks() : -1;
    }

    juce::File snapshotFolder()
    {
        const juce::File folder (TAVRO_HOST_SNAPSHOT_DIR);
        folder.createDirectory();
        return folder;
    }

    std::string sizeName (const ::testing::TestParamInfo<WindowSize>& info)
    {
        return std::to_string (info.param.width) + "x" + std::to_string (info.param.height);
    }
} // namespace

class HostedLv2Window : public ::testing::TestWithParam<WindowSize>
{
};

TEST_P (HostedLv2Window, ShowsTheLayoutForTheHostsSizeAndTakesClicksThere)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needs an X display: CTest runs this as host.lv2window under scripts/with-private-display";

    const XScreen screen;
    ASSERT_TRUE (screen.isOpen()) << "no X display with XTEST";

    // The drag-out writes its file to the temporary folder: one of this test's own.
    const tavro::TestSupport::TemporaryFolder temporary ("tavro-lv2-window");
    const ScopedTemporaryDirectory temporaryDirectory (temporary.get());

    const auto width = GetParam().width;
    const auto height = GetParam().height;
    const auto mapping = Layout::Mapping::forWindow (width, height);
    const juce::Rectangle<int> window (0, 0, width, height);

    {
        BundleLoader loader (BundleLoader::Format::lv2);
        juce::String error;
        auto instance = loader.createInstance (sampleRate, blockSize, error);
        ASSERT_NE (instance, nullptr) << error;
        instance->prepareToPlay (sampleRate, blockSize);

        std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);

        // The host's window at the screen's origin, then at the size the host gives it.
        editor->setTopLeftPosition (0, 0);
        editor->addToDesktop (0);
        editor->setVisible (true);
        runWindows (500);
        editor->setSize (width, height);
        runWindows (1500);
        ASSERT_EQ (editor->getBounds(), window);

        const Screenshot shot (screen, width, height);
        ASSERT_TRUE (shot.isValid());
        EXPECT_TRUE (shot.save (snapshotFolder().getChildFile ("lv2-window-" + juce::String (width) + "x" + juce::String (height) + ".png")));

        const auto midiFile = temporary.get().getChildFile ("tavro-" + juce::String ((juce::int64) geteuid())).getChildFile ("tavroMidi.mid");

        for (const auto& control : GetParam().controls)
        {
            SCOPED_TRACE (control.name());
            const auto r = mapping.toWindow (control.designRect());
            ASSERT_TRUE (window.contains (r)) << "the layout puts it at " << r.toString() << ", not wholly in the window";

            const auto isSquare = control.kind != Control::Kind::patternDragButton;
            EXPECT_EQ (drawingMismatch (shot, r, isSquare, isSquare ? 2 : 3), "") << "at " << r.toString();

            const auto masksBefore = masks (*instance);
            const auto clickAt = "a click at " + r.getCentre().toString().toStdString();
            screen.click (r.getCentreX(), r.getCentreY());

            if (control.kind == Control::Kind::stepButton)
            {
                auto expected = masksBefore;
                expected[(size_t) control.track] ^= 1 << control.index;
                runWindowsUntil ([&] { return masks (*instance) != masksBefore; });
                EXPECT_EQ (masks (*instance), expected) << clickAt;

                // Again, so that the next control starts from the same pattern.
                screen.click (r.getCentreX(), r.getCentreY());
                runWindowsUntil ([&] { return masks (*instance) == masksBefore; });
                EXPECT_EQ (masks (*instance), masksBefore) << clickAt;
            }
            else if (control.kind == Control::Kind::patternButton)
            {
                const auto selected = [&]
                {
                    processBlocks (*instance);
                    return wholeValue (*instance, "Selected Pattern", 15);
                };
                runWindowsUntil ([&] { return selected() == control.index; });
                EXPECT_EQ (selected(), control.index) << clickAt;
            }
            else
            {
                runWindowsUntil ([&] { return midiFileTracks (midiFile) == numTracks; });
                EXPECT_EQ (midiFileTracks (midiFile), numTracks) << clickAt << ": " << midiFile.getFullPathName();
            }
        }

        editor.reset();
        instance->releaseResources();
    }
}

// 1500 x 900 is wider than 4:3: the content is as tall as the window, centred, with margins.
// 1200 x 1100 is narrower: the content is as tall as the window and wider than it, and the
// layout's negative margin leaves its outer parts outside on both sides, among them step 1 of
// track 1 (at x -70) and the drag-out button (at x 1243). There the first step of track 1
// wholly in view and the last pattern button stand for them.
INSTANTIATE_TEST_SUITE_P (
    HostSizes, HostedLv2Window,
    ::testing::Values (WindowSize { 1500, 900, { Control::step (0, 0), Control::step (5, 15), Control::patternDrag() } },
                       WindowSize { 1200, 1100, { Control::step (0, 2), Control::step (5, 15), Control::pattern (15) } }),
    sizeName);
