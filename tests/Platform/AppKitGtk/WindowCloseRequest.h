#pragma once

#include <string>

namespace tn::test {

// What a window manager's close box sends: the window on the display is
// asked to close (WM_DELETE_WINDOW). False when the request cannot be sent.
bool RequestWindowClose(const std::string& display, unsigned long window);

}
