#pragma once

#include <cstdint>

namespace Vireo {

class TNWindowModel;

// Whether the login has no access to a field of the window's records (or of
// the related occurrence's, for a portal row): its value is never shown.
bool IsFieldValueHidden(const TNWindowModel& window, uint64_t field, uint64_t portalAlias);

}
