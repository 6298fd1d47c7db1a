/*
 * Each call opens a connection of its own, sends one client message and closes the connection
 * again.
 */
#include "WindowCloseRequest.h"

#include <X11/Xlib.h>

namespace tn::test {

bool RequestWindowClose(const std::string& displayName, unsigned long window)
{
    Display* display = XOpenDisplay(displayName.c_str());
    if (!display)
        return false;
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window, whatever events it selected.
    const bool sent = XSendEvent(display, window, False, NoEventMask, &event) != 0;
    XSync(display, False);
    XCloseDisplay(display);
    return sent;
}

}
