#pragma once

#include <string>

namespace tn::test {

// Whether the upper window lies above the lower one among the root
// window's children, as the X server on the display stacks them now;
// false when either is not a child of the root.
bool StackedAbove(const std::string& display, unsigned long upper, unsigned long lower);
// Raises the window as another client does, with no window manager to ask;
// true once the server has done it.
bool RaiseWindow(const std::string& display, unsigned long window);
// The window that has the keyboard's focus on the display (0: none).
unsigned long FocusedWindow(const std::string& display);

}
