#pragma once

#include <string>

namespace tn::test {

// Whether the upper window lies above the lower one among the root
// window's children, as the X server on the display stacks them now;
// false when either is not a child of the root.
bool StackedAbove(const std::string& display, unsigned long upper, unsigned long lower);

}
