#pragma once

#include <cstdint>

namespace Vireo {

class TNWindowModel;

// The level (3 modifiable, 2 view only, 1 none) at which the login's
// privilege set lets the window's layout show records; 3 with full access.
int32_t LayoutRecordAccess(const TNWindowModel& window);

}
