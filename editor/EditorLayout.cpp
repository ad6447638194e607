/*
 * Maps the 1264 by 948 design canvas onto a window of any size as one centred 4:3 content area
 * with one scale, and gives the design-unit rectangles of column widgets, track rows, pattern
 * buttons and painted boxes for Mapping::toWindow or toWindowFloat.
 */
#include "editor/EditorLayout.h"

namespace tavro::EditorLayout
{
    Mapping Mapping::forWindow (int width, int height) noexcept
    {
        Mapping m;

        // The largest 4:3 area: as tall as a wider window, as wide as a narrower one.
        const int marginX = (int) (((double) width + ((double) height * -4.0) / 3.0) * 0.5);

        if (marginX >= 0)
        {
            m.contentWidth = width - 2 * marginX;
            m.contentHeight = height;
        }
        else
        {
            // Example: a 1264 by 1200 window gives (1200 - 948) / 2 = 126, so the content is 948
            // high.
            const int marginY = (int) (((double) height + (double) width * -0.75) * 0.5);
            m.contentWidth = width;
            m.contentHeight = height - 2 * marginY;
        }

        // A dimension past its limit snaps both dimensions to that limit pair, so the content
        // stays close to 4:3.
        if (m.contentWidth > maximumWidth || m.contentHeight > maximumHeight)
        {
            m.contentWidth = maximumWidth;
            m.contentHeight = maximumHeight;
        }
        else if (m.contentWidth < minimumWidth || m.contentHeight < minimumHeight)
        {
            m.contentWidth = minimumWidth;
            m.contentHeight = minimumHeight;
        }

        // Clamped at zero, so content larger than the window starts at its left or top edge.
        m.offsetX = juce::jmax (0, (width - m.contentWidth) / 2);
        m.offsetY = juce::jmax (0, (height - m.contentHeight) / 2);
        // The width alone sets the scale for both axes; for example, content 1264 wide gives 1.0.
        m.scale = (double) m.contentWidth / (double) canvasWidth;
        return m;
    }

    juce::Rectangle<int> Mapping::toWindow (DesignRect r) const noexcept
    {
        return { (int) ((double) r.x * scale + (double) offsetX), (int) ((double) r.y * scale + (double) offsetY),
                 (int) ((double) r.w * scale), (int) ((double) r.h * scale) };
    }

    juce::Rectangle<float> Mapping::toWindowFloat (DesignRect r) const noexcept
    {
        return { (float) ((double) r.x * scale + (double) offsetX), (float) ((double) r.y * scale + (double) offsetY),
                 (float) ((double) r.w * scale), (float) ((double) r.h * scale) };
    }

    DesignRect inColumn (int lane, DesignRect relative) noexcept
    {
        return { columnX (lane) + relative.x, relative.y, relative.w, relative.h };
    }

    namespace
    {
        constexpr int rowY (int track) noexcept
        {
            // Rows are 60 units apart from 578: track 5 starts at 878 and its squares end at 922,
            // where the separators end.
            return 578 + 60 * track;
        }
    } // namespace

    DesignRect stepSquare (int track, int step) noexcept
    {
        return { 54 + 54 * step, rowY (track), 44, 44 };
    }
    DesignRect trackSpeedBox (int track) noexcept
    {
        return { 1002, rowY (track) + 6, 160, 32 };
    }
    DesignRect plusButton (int track) noexcept
    {
        return { 962, rowY (track) + 5, 33, 33 };
    }
    DesignRect minusButton (int track) noexcept
    {
        return { 922, rowY (track) + 5, 33, 33 };
    }
    DesignRect diceButton (int track) noexcept
    {
        return { 1169, rowY (track) + 5, 33, 33 };
    }
    DesignRect clearButton (int track) noexcept
    {
        return { 1209, rowY (track) + 5, 33, 33 };
    }
    DesignRect trackDragButton (int track) noexcept
    {
        return { 10, rowY (track), 44, 44 };
    }

    DesignRect patternButton (int pattern) noexcept
    {
        return { 275 + 40 * pattern, 531, 33, 33 };
    }

    DesignRect columnPanel (int lane) noexcept
    {
        return { columnX (lane), 10, 199, 498 };
    }

    DesignRect columnNumberBox (int lane) noexcept
    {
        // Equals columnX (lane) + 6, inside the voice button's 32-unit square.
        return { 209 * lane + 16, 22, 26, 32 };
    }
} // namespace tavro::EditorLayout
