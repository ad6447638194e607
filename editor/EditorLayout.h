#pragma once

#include "editor/ModulationViewIds.h"
#include "engine/ParameterSet.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

// Where everything of the editor sits on its design canvas, 1264 units wide and 948 high, and
// how the canvas maps onto a window of any size. Pure data and arithmetic: the editor's
// resized() and paint() read it, and so can tests.
namespace tavro::EditorLayout
{
    constexpr int canvasWidth = 1264;
    constexpr int canvasHeight = 948;

    /** A rectangle in design units. */
    struct DesignRect
    {
        int x, y, w, h;
    };

    /** The content's limits in window pixels, which are also the editor's resize limits: the
        canvas at about 0.65 and 1.35 of its size. */
    constexpr int minimumWidth = 821;
    constexpr int minimumHeight = 616;
    constexpr int maximumWidth = 1706;
    constexpr int maximumHeight = 1279;

    /** The canvas on one window size: the content area, which keeps the canvas's 4:3 at the
        largest size the window holds within the limits, and one scale factor for both axes.
        A window of any other shape (an LV2 host sizes it freely) shows the whole content in
        the middle, with margins left and right or above and below. */
    struct Mapping
    {
        int offsetX = 0;
        int offsetY = 0;
        int contentWidth = canvasWidth;
        int contentHeight = canvasHeight;
        double scale = 1.0;

        /** A window wider than 4:3 gets margins of half of W - 4H/3 left and right, truncated
            towards zero, so that one within two pixels of 4:3 has none and its content is
            the whole window; a narrower one gets margins of half of H - 3W/4 above and below.
            Past the maximum the content stays at the maximum, centred; below the minimum it
            stays at the minimum, from the window's left or top where it does not fit. The
            scale is the content's width over the canvas's. */
        static Mapping forWindow (int width, int height) noexcept;

        /** The content area in window pixels. */
        juce::Rectangle<int> content() const noexcept { return { offsetX, offsetY, contentWidth, contentHeight }; }

        /** Each of the four numbers scaled, offset and truncated towards zero on its own, so a
            width is not the difference of two converted x coordinates. */
        juce::Rectangle<int> toWindow (DesignRect r) const noexcept;

        /** Scaled in double, converted to float without rounding to whole pixels. */
        juce::Rectangle<float> toWindowFloat (DesignRect r) const noexcept;

        float x (double designX) const noexcept { return (float) ((double) offsetX + designX * scale); }
        float y (double designY) const noexcept { return (float) ((double) offsetY + designY * scale); }
        float length (double designLength) const noexcept { return (float) (designLength * scale); }
    };

    //==============================================================================
    // Voice columns: lane index i (0 to 5) starts at columnX (i).

    constexpr int columnX (int lane) noexcept
    {
        return 10 + 209 * lane;
    }

    /** What stands at a place of a voice column: a knob or a frequency read-out (of the setting
        its entry names), or one of the header's widgets. */
    enum class ColumnWidget
    {
        knob,
        readOut,
        voiceButton,
        muteButton,
        soloButton,
        algoBox
    };

    /** x is relative to the column's start. */
    struct ColumnEntry
    {
        ColumnWidget widget;
        DesignRect rect;
        ParameterSet::Index setting = ParameterSet::level; // a knob's or read-out's; unused for the others
    };

    constexpr ColumnEntry knobAt (ParameterSet::Index setting, DesignRect rect) noexcept
    {
        return { ColumnWidget::knob, rect, setting };
    }

    constexpr ColumnEntry readOutAt (ParameterSet::Index setting, DesignRect rect) noexcept
    {
        return { ColumnWidget::readOut, rect, setting };
    }

    /** The sixteen widgets of a voice column, in the order the layout places them: two columns
        of five knobs, the read-outs under the frequency knobs, and the header line. */
    inline constexpr std::array<ColumnEntry, 16> columnWidgets{ {
        knobAt (ParameterSet::level, { 16, 61, 75, 75 }),
        knobAt (ParameterSet::pan, { 107, 61, 75, 75 }),
        readOutAt (ParameterSet::frequencyStart, { 0, 220, 107, 20 }),
        knobAt (ParameterSet::frequencyStart, { 16, 150, 75, 75 }),
        readOutAt (ParameterSet::frequencyEnd, { 91, 220, 107, 20 }),
        knobAt (ParameterSet::frequencyEnd, { 107, 150, 75, 75 }),
        knobAt (ParameterSet::ratio, { 16, 239, 75, 75 }),
        knobAt (ParameterSet::speed, { 107, 239, 75, 75 }),
        knobAt (ParameterSet::wave, { 16, 328, 75, 75 }),
        knobAt (ParameterSet::feedback, { 107, 328, 75, 75 }),
        knobAt (ParameterSet::release1, { 16, 417, 75, 75 }),
        knobAt (ParameterSet::release2, { 107, 417, 75, 75 }),
        { ColumnWidget::voiceButton, { 0, 22, 32, 32 } },
        { ColumnWidget::muteButton, { 39, 22, 32, 32 } },
        { ColumnWidget::soloButton, { 78, 22, 32, 32 } },
        { ColumnWidget::algoBox, { 117, 22, 70, 32 } },
    } };

    /** Every setting with a per-step view has its one knob in the column, and no other has one. */
    constexpr bool oneKnobPerSettingView() noexcept
    {
        for (int setting = 0; setting < ParameterSet::numStepValues; ++setting)
        {
            int knobs = 0;
            for (const auto& entry : columnWidgets)
                knobs += entry.widget == ColumnWidget::knob && entry.setting == setting ? 1 : 0;

            if (knobs != (ModulationViewIds::hasView ((ParameterSet::Index) setting) ? 1 : 0))
                return false;
        }
        return true;
    }
    static_assert (oneKnobPerSettingView());

    /** A column widget's rectangle in lane i. */
    DesignRect inColumn (int lane, DesignRect relative) noexcept;

    //==============================================================================
    // Track rows: track t (0 to 5), step k (0 to 15).

    DesignRect stepSquare (int track, int step) noexcept;
    DesignRect trackSpeedBox (int track) noexcept;
    DesignRect plusButton (int track) noexcept;
    DesignRect minusButton (int track) noexcept;
    DesignRect diceButton (int track) noexcept;
    DesignRect clearButton (int track) noexcept;
    DesignRect trackDragButton (int track) noexcept;

    //==============================================================================
    // The bar between the columns and the grid.

    inline constexpr DesignRect modulationViewBox{ 54, 532, 206, 32 };
    inline constexpr DesignRect patternDragButton{ 1187, 518, 60, 60 };

    /** Pattern k (0 to 15, "A" to "P"). */
    DesignRect patternButton (int pattern) noexcept;

    /** The free stretch of the bar between "P" and the pattern drag-out button, lined up with
        the length buttons and speed boxes below it. */
    inline constexpr DesignRect presetsButton{ 922, 531, 240, 33 };

    //==============================================================================
    // Painted only: panels, separators, captions and the boxes of the painted numbers.

    DesignRect columnPanel (int lane) noexcept;
    inline constexpr DesignRect trackArea{ 10, 518, 1244, 420 };
    constexpr int panelCornerSize = 7;

    /** Dashed lines between steps 4 and 5, 8 and 9, 12 and 13, from y 578 down 344 units. */
    inline constexpr std::array<int, 3> separatorX{ 265, 481, 697 };
    constexpr int separatorTop = 578;
    constexpr int separatorLength = 344;

    /** Box of the column number painted on voice button n (1 to 6). */
    DesignRect columnNumberBox (int lane) noexcept;

    /** A knob's caption: its setting's name (ParameterSet::parameterStrs). */
    struct Caption
    {
        ParameterSet::Index setting;
        DesignRect rect; // x relative to the column's start
    };

    /** Captions under the knobs; the frequency knobs have read-outs instead. */
    inline constexpr std::array<Caption, 8> knobCaptions{ {
        { ParameterSet::level, { 0, 131, 107, 107 } },
        { ParameterSet::pan, { 91, 131, 107, 107 } },
        { ParameterSet::ratio, { 0, 309, 107, 107 } },
        { ParameterSet::speed, { 91, 309, 107, 107 } },
        { ParameterSet::wave, { 0, 398, 107, 107 } },
        { ParameterSet::feedback, { 91, 398, 107, 107 } },
        { ParameterSet::release1, { 0, 487, 107, 107 } },
        { ParameterSet::release2, { 91, 487, 107, 107 } },
    } };

    constexpr int numberHeight = 33;
    constexpr int captionHeight = 20;
} // namespace tavro::EditorLayout
