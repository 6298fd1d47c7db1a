#include "WindowStacking.h"

#include <X11/Xlib.h>

namespace tn::test {

bool StackedAbove(const std::string& displayName, unsigned long upper, unsigned long lower)
{
    Display* display = XOpenDisplay(displayName.c_str());
    if (!display)
        return false;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    int upperAt = -1, lowerAt = -1;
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

}
