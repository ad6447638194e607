/*
 * Drives the X server named by DISPLAY from one connection opened in the constructor and closed in
 * the destructor. Every method checks that connection first. capture and the window queries
 * (focusedWindow, windowAt, isInside, windowOrigin) need only the display, while click, pressKey
 * and type also need the XTEST extension checked at construction. Each input method ends with
 * XSync, so its fake events have reached the server before it returns.
 */
#include "XScreen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cctype>

XScreen::XScreen()
{
    display = XOpenDisplay (nullptr);

    if (display != nullptr)
    {
        int eventBase = 0, errorBase = 0, major = 0, minor = 0;
        // XTEST's presence is kept alongside the display; isOpen needs both, and only the
        // fake-input methods depend on it.
        hasXTest = XTestQueryExtension (display, &eventBase, &errorBase, &major, &minor) != 0;
    }
}

XScreen::~XScreen()
{
    if (display != nullptr)
        XCloseDisplay (display);
}

bool XScreen::isOpen() const noexcept
{
    return display != nullptr && hasXTest;
}

std::vector<uint32_t> XScreen::capture (int x, int y, int width, int height) const
{
    if (display == nullptr || width <= 0 || height <= 0)
        return {};

    // Flushes requests still queued, such as earlier fake input, so the image is taken after the
    // server has handled them.
    XSync (display, False);
    // Reads the root window's pixels; XGetImage returns null when it fails, for instance when the
    // rectangle reaches outside the root.
    auto* image = XGetImage (display, DefaultRootWindow (display), x, y, (unsigned) width, (unsigned) height, AllPlanes, ZPixmap);

    if (image == nullptr)
        return {};

    std::vector<uint32_t> pixels;
    pixels.reserve ((size_t) width * (size_t) height);

    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            pixels.push_back ((uint32_t) XGetPixel (image, column, row) & 0xffffffu);

    XDestroyImage (image);
    return pixels;
}

void XScreen::click (int x, int y) const
{
    if (! isOpen())
        return;

    // Screen -1 moves the pointer on the current screen; button 1 is the left button.
    XTestFakeMotionEvent (display, -1, x, y, CurrentTime);
    XTestFakeButtonEvent (display, 1, True, CurrentTime);
    XTestFakeButtonEvent (display, 1, False, CurrentTime);
    XSync (display, False);
}

void XScreen::pressKey (const char* keysymName) const
{
    if (! isOpen())
        return;

    // An unknown name gives NoSymbol, which maps to keycode 0, so nothing is sent.
    if (const auto code = XKeysymToKeycode (display, XStringToKeysym (keysymName)); code != 0)
    {
        XTestFakeKeyEvent (display, code, True, CurrentTime);
        XTestFakeKeyEvent (display, code, False, CurrentTime);
        XSync (display, False);
    }
}

void XScreen::type (const char* text) const
{
    if (! isOpen())
        return;

    // Looked up once and held around each capital letter.
    const auto shift = XKeysymToKeycode (display, XK_Shift_L);

    for (const char* c = text; *c != 0; ++c)
    {
        // Lowercased because letter keysyms are named in lower case ("a"); a space has the keysym
        // name "space", so it is mapped separately.
        const char name[2] = { (char) std::tolower ((unsigned char) *c), 0 };
        const auto code = XKeysymToKeycode (display, *c == ' ' ? XK_space : XStringToKeysym (name));
        const bool capital = std::isupper ((unsigned char) *c) != 0;

        // Characters with no keycode on this keyboard are skipped silently.
        if (code == 0)
            continue;

        if (capital)
            XTestFakeKeyEvent (display, shift, True, CurrentTime);

        XTestFakeKeyEvent (display, code, True, CurrentTime);
        XTestFakeKeyEvent (display, code, False, CurrentTime);

        if (capital)
            XTestFakeKeyEvent (display, shift, False, CurrentTime);
    }

    XSync (display, False);
}

unsigned long XScreen::focusedWindow() const
{
    if (display == nullptr)
        return 0;

    Window focused = 0;
    int revertTo = 0;
    XGetInputFocus (display, &focused, &revertTo);
    // None and PointerRoot both come back as 0.
    return focused == PointerRoot ? 0 : focused;
}

unsigned long XScreen::windowAt (int x, int y) const
{
    if (display == nullptr)
        return 0;

    const auto root = DefaultRootWindow (display);
    Window w = root;

    // Each step asks for the child of `w` under the point and stops when there is none; the walk
    // is capped at 64 levels.
    for (int depth = 0; depth < 64; ++depth)
    {
        Window child = 0;
        int childX = 0, childY = 0;

        if (! XTranslateCoordinates (display, root, w, x, y, &childX, &childY, &child) || child == 0)
            break;

        w = child;
    }

    // 0 when only the root lies under the point.
    return w == root ? 0 : w;
}

bool XScreen::isInside (unsigned long w, unsigned long ancestor) const
{
    if (display == nullptr || w == 0 || ancestor == 0)
        return false;

    for (int depth = 0; depth < 64; ++depth)
    {
        if (w == ancestor)
            return true;

        Window root = 0, parent = 0, *children = nullptr;
        unsigned int numChildren = 0;

        if (! XQueryTree (display, w, &root, &parent, &children, &numChildren))
            return false;

        if (children != nullptr)
            XFree (children);

        // The walk gives up once the parent is the root, so a top-level window or the root itself
        // matches only when `w` equals it directly.
        if (parent == 0 || parent == root)
            return false;

        w = parent;
    }

    return false;
}

bool XScreen::windowOrigin (unsigned long w, int& x, int& y) const
{
    if (display == nullptr || w == 0)
        return false;

    Window child = 0;
    // Translates the window's own (0, 0) into root coordinates.
    return XTranslateCoordinates (display, w, DefaultRootWindow (display), 0, 0, &x, &y, &child) != 0;
}
