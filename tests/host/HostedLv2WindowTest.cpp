// The built LV2's window at sizes the host sets, through JUCE's LV2 hosting on a real X
// server (CTest runs each size on a private X server of its own, scripts/with-private-display).
// LV2 has no size negotiation: the host gives the window any shape. The editor shows its whole
// 4:3 content at the largest size the window holds within the editor's limits, centred, with
// the margins painted in the editor's background. For each size the test looks at the screen
// where the layout puts a few controls at the edges of the content (step buttons of the first
// and last track, a dice, the MIDI drag-out buttons, a pattern button), checks that each is
// drawn there, clicks its middle as a person would and checks that the click reached that
// control: the step's bit of its track's mask flips and no other bit of any track, the dice
// draws a new mask for its track alone, the drag-out writes its MIDI file, the pattern is
// selected. Every wait is for what the next check needs (the window painted at its size, the
// host seeing the click, the file written), within a generous limit. A picture of each window
// is written for people to look at (<build>/tests/host/snapshots/lv2-window-*.png).

#include "BundleLoader.h"
#include "HostWindowSupport.h"
#include "XScreen.h"

#include "editor/EditorLayout.h"
#include "lookandfeel/LumetaColours.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdint>
#include <optional>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace
{
    namespace Layout = tavro::EditorLayout;
    using namespace HostWindowSupport;

    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr int numTracks = 6;

    /** The track area's violet, between and around the step squares (palette of the grid). */
    constexpr uint32_t trackAreaColour = 0x9494d0;

    uint32_t rgb (juce::Colour colour)
    {
        return (uint32_t) colour.getARGB() & 0xffffffu;
    }

    struct Control
    {
        enum class Kind
        {
            stepButton,
            diceButton,
            patternButton,
            patternDragButton,
            trackDragButton
        };

        Kind kind;
        int track = 0; // step, dice and track drag-out buttons
        int index = 0; // the step, or the pattern

        static Control step (int track, int step) { return { Kind::stepButton, track, step }; }
        static Control dice (int track) { return { Kind::diceButton, track }; }
        static Control pattern (int pattern) { return { Kind::patternButton, 0, pattern }; }
        static Control patternDrag() { return { Kind::patternDragButton }; }
        static Control trackDrag (int track) { return { Kind::trackDragButton, track }; }

        Layout::DesignRect designRect() const
        {
            switch (kind)
            {
                case Kind::stepButton: return Layout::stepSquare (track, index);
                case Kind::diceButton: return Layout::diceButton (track);
                case Kind::patternButton: return Layout::patternButton (index);
                case Kind::trackDragButton: return Layout::trackDragButton (track);
                case Kind::patternDragButton: break;
            }

            return Layout::patternDragButton;
        }

        std::string name() const
        {
            const auto trackName = "track " + std::to_string (track + 1);

            switch (kind)
            {
                case Kind::stepButton: return trackName + " step " + std::to_string (index + 1);
                case Kind::diceButton: return "dice of " + trackName;
                case Kind::patternButton: return "pattern button " + std::string (1, (char) ('A' + index));
                case Kind::trackDragButton: return "drag-out button of " + trackName;
                case Kind::patternDragButton: break;
            }

            return "pattern drag-out button";
        }
    };

    struct WindowSize
    {
        int width, height;
        /** Where the content must be: the largest 4:3 area the window holds within the
            editor's limits, centred. */
        juce::Rectangle<int> content;
        /** Controls at the edges of the content at this size. */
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

        bool save (const juce::File& file) const { return savePicture (pixels, width, height, file); }

    private:
        int width, height;
        std::vector<uint32_t> pixels;
    };

    /** Where the control is drawn: something other than the track area's violet just inside
        each edge that it draws, and the violet at `gap` pixels beyond them. Step, dice and
        pattern buttons draw all four edges of their square; the pattern drag-out button is a
        flat ellipse across its square, drawn by the window, so there only its left and right
        ends count. A control drawn elsewhere, or larger, fails. Empty when it is drawn there. */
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

    /** Where a track drag-out button is drawn: the window paints its lane number in the
        grid's text colour in the middle of the square, on the violet that lies above and below
        it (left of it is the track area's rounded edge, right of it step 1). */
    std::string trackDragMismatch (const Screenshot& shot, juce::Rectangle<int> r)
    {
        std::string mismatch;
        const auto middle = r.withSizeKeepingCentre (r.getWidth() / 2, r.getHeight() / 2);

        if (shot.shareOf (middle, rgb (Lumeta::Theme::trackTextColour)) < 0.05)
            mismatch += "no lane number in its middle; ";
        if (shot.at (r.getCentreX(), r.getY() - 3) != trackAreaColour || shot.at (r.getCentreX(), r.getBottom() + 2) != trackAreaColour)
            mismatch += "no track area above and below it; ";

        return mismatch;
    }

    /** The margins around the content, as a host's window of another shape leaves them. */
    std::vector<juce::Rectangle<int>> margins (juce::Rectangle<int> window, juce::Rectangle<int> content)
    {
        std::vector<juce::Rectangle<int>> result;
        const auto add = [&result] (juce::Rectangle<int> r)
        {
            if (! r.isEmpty())
                result.push_back (r);
        };

        add (window.withRight (content.getX()));
        add (window.withLeft (content.getRight()));
        add (window.withBottom (content.getY()));
        add (window.withTop (content.getBottom()));
        return result;
    }

    /** Points that show the window painted for its size: the track area's violet at two
        corners of the grid, where no control lies, and the editor's background in the middle
        of each margin. */
    std::vector<std::pair<juce::Point<int>, uint32_t>> paintedPoints (const Layout::Mapping& mapping, juce::Rectangle<int> window)
    {
        std::vector<std::pair<juce::Point<int>, uint32_t>> points;

        for (const Layout::DesignRect spot : { Layout::DesignRect { 30, 540, 1, 1 }, Layout::DesignRect { 1230, 925, 1, 1 } })
            points.emplace_back (mapping.toWindow (spot).getPosition(), trackAreaColour);

        for (const auto& margin : margins (window, mapping.content()))
            points.emplace_back (margin.getCentre(), rgb (Lumeta::Theme::backgroundColour));

        return points;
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

    std::string sizeName (const ::testing::TestParamInfo<WindowSize>& info)
    {
        return std::to_string (info.param.width) + "x" + std::to_string (info.param.height);
    }
} // namespace

class HostedLv2Window : public ::testing::TestWithParam<WindowSize>
{
};

TEST_P (HostedLv2Window, ShowsTheWholeContentCentredAndTakesClicksThere)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needs an X display: CTest runs it under scripts/with-private-display";

    const XScreen screen;
    ASSERT_TRUE (screen.isOpen()) << "no X display with XTEST";

    // The drag-out writes its file to the temporary folder: one of this test's own.
    const tavro::TestSupport::TemporaryFolder temporary ("tavro-lv2-window");
    const ScopedTemporaryDirectory temporaryDirectory (temporary.get());

    const auto width = GetParam().width;
    const auto height = GetParam().height;
    const auto mapping = Layout::Mapping::forWindow (width, height);
    const juce::Rectangle<int> window (0, 0, width, height);
    ASSERT_EQ (mapping.content(), GetParam().content);

    {
        BundleLoader loader (BundleLoader::Format::lv2);
        juce::String error;
        auto instance = loader.createInstance (sampleRate, blockSize, error);
        ASSERT_NE (instance, nullptr) << error;
        instance->prepareToPlay (sampleRate, blockSize);

        std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);

        // The host's window at the screen's origin, at the size the host gives it.
        editor->setTopLeftPosition (0, 0);
        editor->addToDesktop (0);
        editor->setVisible (true);
        editor->setSize (width, height);
        ASSERT_EQ (editor->getBounds(), window);

        // What each control looks like where the layout puts it; empty when all are drawn.
        const auto drawingMismatches = [&] (const Screenshot& shot)
        {
            std::string mismatches;
            for (const auto& control : GetParam().controls)
            {
                const auto r = mapping.toWindow (control.designRect());
                std::string mismatch;

                switch (control.kind)
                {
                    case Control::Kind::patternDragButton: mismatch = drawingMismatch (shot, r, false, 3); break;
                    case Control::Kind::trackDragButton: mismatch = trackDragMismatch (shot, r); break;
                    case Control::Kind::stepButton:
                    case Control::Kind::diceButton:
                    case Control::Kind::patternButton: mismatch = drawingMismatch (shot, r, true, 2); break;
                }

                if (! mismatch.empty())
                    mismatches += control.name() + " at " + r.toString().toStdString() + ": " + mismatch;
            }
            return mismatches;
        };

        // The window painted at its size: a few points first (the grid and the margins), then
        // the whole picture with every control where the layout puts it.
        const auto points = paintedPoints (mapping, window);
        std::optional<Screenshot> shot;
        std::string mismatches = "nothing painted at the grid's corners and in the margins";
        const auto painted = [&]
        {
            for (const auto& [point, colour] : points)
            {
                const auto pixel = screen.capture (point.x, point.y, 1, 1);
                if (pixel.size() != 1 || pixel[0] != colour)
                    return false;
            }

            shot.emplace (screen, width, height);
            mismatches = shot->isValid() ? drawingMismatches (*shot) : "no picture of the screen";
            return mismatches.empty();
        };
        EXPECT_TRUE (runWindowsUntil (painted)) << "timed out waiting until the window shows its content at "
                                                << mapping.content().toString() << "; " << mismatches;
        if (! shot.has_value())
            shot.emplace (screen, width, height);
        ASSERT_TRUE (shot->isValid());
        EXPECT_TRUE (shot->save (snapshotFolder().getChildFile ("lv2-window-" + juce::String (width) + "x" + juce::String (height) + ".png")));

        // Margins, where the window has them, wholly in the editor's background.
        for (const auto& margin : margins (window, mapping.content()))
            EXPECT_EQ (shot->shareOf (margin, rgb (Lumeta::Theme::backgroundColour)), 1.0) << "margin " << margin.toString();

        const auto midiFile = temporary.get().getChildFile ("tavro-" + juce::String ((juce::int64) geteuid())).getChildFile ("tavroMidi.mid");

        for (const auto& control : GetParam().controls)
        {
            SCOPED_TRACE (control.name());
            const auto r = mapping.toWindow (control.designRect());
            ASSERT_TRUE (mapping.content().contains (r) && window.contains (r))
                << "the layout puts it at " << r.toString() << ", not wholly in the content";

            const auto clickAt = "a click at " + r.getCentre().toString().toStdString();

            if (control.kind == Control::Kind::stepButton)
            {
                const auto masksBefore = masks (*instance);
                auto expected = masksBefore;
                expected[(size_t) control.track] ^= 1 << control.index;

                screen.click (r.getCentreX(), r.getCentreY());
                EXPECT_TRUE (runWindowsUntil ([&] { return masks (*instance) != masksBefore; }))
                    << "timed out waiting until the host sees the step change after " << clickAt;
                EXPECT_EQ (masks (*instance), expected) << clickAt;

                // Again, so that the next control starts from the same pattern.
                screen.click (r.getCentreX(), r.getCentreY());
                EXPECT_TRUE (runWindowsUntil ([&] { return masks (*instance) == masksBefore; }))
                    << "timed out waiting until the host sees the step back after a second " << clickAt;
            }
            else if (control.kind == Control::Kind::diceButton)
            {
                // The full mask first, which the dice never draws: any draw then shows.
                auto* mask = findParameter (*instance, "Track " + juce::String (control.track + 1));
                ASSERT_NE (mask, nullptr);
                const auto originalMask = mask->getValue();
                mask->setValueNotifyingHost (1.0f);
                auto masksBefore = masks (*instance);
                ASSERT_EQ (masksBefore[(size_t) control.track], 65535);

                screen.click (r.getCentreX(), r.getCentreY());
                EXPECT_TRUE (runWindowsUntil ([&] { return masks (*instance) != masksBefore; }))
                    << "timed out waiting until the host sees a new mask after " << clickAt;

                auto others = masks (*instance);
                EXPECT_NE (others[(size_t) control.track], 65535) << clickAt;
                others[(size_t) control.track] = masksBefore[(size_t) control.track];
                EXPECT_EQ (others, masksBefore) << "only its own track changes after " << clickAt;

                mask->setValueNotifyingHost (originalMask);
                processBlocks (*instance);
            }
            else if (control.kind == Control::Kind::patternButton)
            {
                const auto selected = [&]
                {
                    processBlocks (*instance);
                    return wholeValue (*instance, "Selected Pattern", 15);
                };

                screen.click (r.getCentreX(), r.getCentreY());
                EXPECT_TRUE (runWindowsUntil ([&] { return selected() == control.index; }))
                    << "timed out waiting until the host sees the pattern selected after " << clickAt;
            }
            else
            {
                // The whole pattern has a MIDI track per lane, one lane's file one track.
                const auto tracks = control.kind == Control::Kind::patternDragButton ? numTracks : 1;
                midiFile.deleteFile();

                screen.click (r.getCentreX(), r.getCentreY());
                EXPECT_TRUE (runWindowsUntil ([&] { return midiFileTracks (midiFile) == tracks; }))
                    << "timed out waiting until " << clickAt << " writes a MIDI file of " << tracks << " tracks: "
                    << midiFile.getFullPathName() << " has " << midiFileTracks (midiFile);
            }
        }

        editor.reset();
        instance->releaseResources();
    }
}

// Narrower than 4:3 (1200 x 1100, one drag of a host window's bottom edge): the content as wide
// as the window, margins above and below. Wider (1500 x 900): as tall as the window, margins
// left and right. Wider than the content's maximum at that height (2000 x 900) and larger than
// the maximum both ways (3000 x 2200): the content at its largest that fits, centred. The
// controls stand at the content's edges: the first and last steps, the dice and the drag-out
// buttons.
INSTANTIATE_TEST_SUITE_P (
    HostSizes, HostedLv2Window,
    ::testing::Values (WindowSize { 1200, 1100, { 0, 100, 1200, 900 }, { Control::step (0, 0), Control::step (5, 15), Control::dice (5), Control::trackDrag (0) } },
                       WindowSize { 1500, 900, { 150, 0, 1200, 900 }, { Control::step (0, 0), Control::step (5, 15), Control::patternDrag() } },
                       WindowSize { 2000, 900, { 400, 0, 1200, 900 }, { Control::step (0, 0), Control::dice (0), Control::pattern (15) } },
                       WindowSize { 3000, 2200, { 647, 460, 1706, 1279 },
                                    { Control::step (0, 0), Control::step (5, 15), Control::trackDrag (5), Control::patternDrag() } }),
    sizeName);
