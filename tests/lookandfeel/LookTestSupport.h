#pragma once

// Headless painting helpers for the look-and-feel tests: components are painted into
// images (never put on the desktop), and pixels are read back unpremultiplied.

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace tavro::LookTest
{
    /** Paints the component and its children into a transparent image of its size. */
    inline juce::Image paint (juce::Component& component)
    {
        juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()),
                           juce::jmax (1, component.getHeight()), true);
        juce::Graphics g (image);
        component.paintEntireComponent (g, false);
        return image;
    }

    /** Runs a drawing function on a transparent image. */
    inline juce::Image draw (int width, int height, const std::function<void (juce::Graphics&)>& drawing)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        drawing (g);
        return image;
    }

    inline juce::uint32 argb (const juce::Image& image, int x, int y)
    {
        return image.getPixelAt (x, y).getARGB();
    }

    inline bool isBlank (const juce::Colour c) { return c.getAlpha() == 0; }

    /** Pixels in the area whose colour passes the test. */
    inline int count (const juce::Image& image, const std::function<bool (juce::Colour)>& test,
                      juce::Rectangle<int> area = {})
    {
        if (area.isEmpty())
            area = image.getBounds();

        int n = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (test (image.getPixelAt (x, y)))
                    ++n;

        return n;
    }

    inline int countColour (const juce::Image& image, juce::Colour colour, juce::Rectangle<int> area = {})
    {
        return count (image, [colour] (juce::Colour c) { return c == colour; }, area);
    }

    /** True for a painted pixel of the colour at any coverage: anti-aliased edges are the
        colour at a lower alpha, with the rounding of unpremultiplying a small alpha. */
    inline bool isInkOf (juce::Colour c, juce::Colour target)
    {
        if (c.getAlpha() == 0)
            return false;

        const int tolerance = 2 + 255 / c.getAlpha();
        return std::abs (c.getRed() - target.getRed()) <= tolerance && std::abs (c.getGreen() - target.getGreen()) <= tolerance
               && std::abs (c.getBlue() - target.getBlue()) <= tolerance;
    }

    inline int countInk (const juce::Image& image, juce::Colour target, juce::Rectangle<int> area = {})
    {
        return count (image, [target] (juce::Colour c) { return isInkOf (c, target); }, area);
    }

    inline int countPainted (const juce::Image& image, juce::Rectangle<int> area = {})
    {
        return count (image, [] (juce::Colour c) { return c.getAlpha() != 0; }, area);
    }

    /** The smallest rectangle holding every pixel that passes the test (empty when none). */
    inline juce::Rectangle<int> boundsOf (const juce::Image& image, const std::function<bool (juce::Colour)>& test)
    {
        juce::Rectangle<int> bounds;
        bool any = false;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (test (image.getPixelAt (x, y)))
                {
                    const juce::Rectangle<int> pixel (x, y, 1, 1);
                    bounds = any ? bounds.getUnion (pixel) : pixel;
                    any = true;
                }

        return bounds;
    }

    inline juce::Rectangle<int> paintedBounds (const juce::Image& image)
    {
        return boundsOf (image, [] (juce::Colour c) { return c.getAlpha() != 0; });
    }

    /** Gives a component a look for the scope and takes it away again, so the look can be
        destroyed after the component without dangling. */
    class ScopedLook
    {
    public:
        ScopedLook (juce::Component& c, juce::LookAndFeel& look) : component (c) { component.setLookAndFeel (&look); }
        ~ScopedLook() { component.setLookAndFeel (nullptr); }

    private:
        juce::Component& component;
        JUCE_DECLARE_NON_COPYABLE (ScopedLook)
    };

    /** Menus place themselves on a display; a headless run has none, so one is made up. */
    inline void ensureDisplay()
    {
        auto& displays = const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays());

        if (! displays.displays.isEmpty())
            return;

        juce::Displays::Display display {};
        display.isMain = true;
        display.totalArea = display.userArea = { 0, 0, 1920, 1080 };
        display.scale = 1.0;
        display.dpi = 96.0;
        displays.displays.add (display);
    }

    /** A look whose combo-box menus open inside a given component instead of on the desktop,
        so an open box can be painted headless. Its drawing is the look's own. */
    template <typename Look>
    struct MenuInParent : public Look
    {
        MenuInParent() { ensureDisplay(); }

        juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label) override
        {
            return Look::getOptionsForComboBoxPopupMenu (box, label).withParentComponent (parent);
        }

        juce::Component* parent = nullptr;
    };

    /** Closes every open menu and runs the posted messages that delete the windows and call
        their callbacks (the tests run no message loop otherwise). */
    inline void closeMenus()
    {
        juce::PopupMenu::dismissAllActiveMenus();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }

    /** Makes a look the process-wide default for the scope. */
    class ScopedDefaultLook
    {
    public:
        explicit ScopedDefaultLook (juce::LookAndFeel& look) { juce::LookAndFeel::setDefaultLookAndFeel (&look); }
        ~ScopedDefaultLook() { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }

        JUCE_DECLARE_NON_COPYABLE (ScopedDefaultLook)
    };
} // namespace tavro::LookTest

namespace juce
{
    // Failure messages show colours as ARGB hex.
    inline void PrintTo (const Colour& c, std::ostream* os)
    {
        *os << c.toDisplayString (true).toLowerCase().toStdString();
    }
} // namespace juce
