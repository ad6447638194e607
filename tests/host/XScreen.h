#pragma once

#include <cstdint>
#include <vector>

/** The X server in DISPLAY as a person at it sees it: the pixels on the screen, and the mouse
    (through the XTEST extension, so a click reaches whichever window lies under the pointer,
    the plug-in's own embedded window included). Kept apart from JUCE's headers: Xlib's
    macros clash with JUCE's names. */
class XScreen
{
public:
    XScreen();
    ~XScreen();

    XScreen (const XScreen&) = delete;
    XScreen& operator= (const XScreen&) = delete;

    /** Connected, with XTEST. */
    bool isOpen() const noexcept;

    /** The screen's pixels in the rectangle, row by row, as 0xRRGGBB; empty when the
        rectangle is not on the screen. */
    std::vector<uint32_t> capture (int x, int y, int width, int height) const;

    /** Moves the pointer to (x, y) on the screen and presses and releases the left button. */
    void click (int x, int y) const;

    /** Types the text (ASCII letters, digits and spaces) key by key, with shift for capitals,
        to whichever window the keyboard reaches. */
    void type (const char* text) const;

    /** Presses and releases one key, named as X names its keysym ("Return", "Escape"). */
    void pressKey (const char* keysymName) const;

    /** The window that has the X input focus; 0 for none or the pointer's root. */
    unsigned long focusedWindow() const;

    /** Where the window's top-left corner is on the screen; false when there is no such
        window. */
    bool windowOrigin (unsigned long w, int& x, int& y) const;

    /** The deepest window that shows at (x, y) on the screen. */
    unsigned long windowAt (int x, int y) const;

    /** True when `w` is `ancestor` or lies inside it. */
    bool isInside (unsigned long w, unsigned long ancestor) const;

private:
    struct _XDisplay* display = nullptr;
    bool hasXTest = false;
};
