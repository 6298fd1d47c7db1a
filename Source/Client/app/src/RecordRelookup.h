#pragma once

#include "Stratum/DBError.h"

namespace Vireo {
class TNWindowModel;
}

// Look Up Again: every field of the window's table that looks up its value
// through a relationship matching on the active field takes the related
// value again, in each record of the found set, once the window's
// ConfirmRelookup agrees (Cancel: error 1, nothing changes). Error 3
// without such a field.
Vireo::Error RelookupRecords(Vireo::TNWindowModel& window);
