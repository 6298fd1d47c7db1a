/*
 * Reads and changes the stacking and reads the focus by asking the X server directly. Each
 * function opens its own connection and closes it before it returns, so an answer holds only for
 * the moment it was read.
 */
#include "WindowStacking.h"

#include <X11/Xlib.h>

namespace tn::test {

namespace {

int IgnoreError(Display*, XErrorEvent*) { return 0; }

}

bool StackedAbove(const std::string& displayName, unsigned long upper, unsigned long lower)
{
    Display* display = XOpenDisplay(displayName.c_str());
    if (!display)
        return false;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    int upperAt = -1, lowerAt = -1;
    // XQueryTree lists children from bottom to top, so a greater index is higher: upper at 2 and
    // lower at 0 gives true.
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count; ++i) {
            if (children[i] == upper)
                upperAt = int(i);
            if (children[i] == lower)
                lowerAt = int(i);
        }
        if (children)
            XFree(children);
    }
    XCloseDisplay(display);
    return upperAt >= 0 && lowerAt >= 0 && upperAt > lowerAt;
}

bool RaiseWindow(const std::string& displayName, unsigned long window)
{
    Display* display = XOpenDisplay(displayName.c_str());
    if (!display)
        return false;
    // A window gone meanwhile is an error of the server's, not the end of
    // the process.
    auto* previous = XSetErrorHandler(&IgnoreError);
    XRaiseWindow(display, window);
    // Errors arrive asynchronously; this round trip brings them in while IgnoreError is still
    // installed.
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return true;
}

unsigned long FocusedWindow(const std::string& displayName)
{
    Display* display = XOpenDisplay(displayName.c_str());
    if (!display)
        return 0;
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    XCloseDisplay(display);
    // PointerRoot is a mode, not a window.
    return focus == PointerRoot ? 0 : focus;
}

}
