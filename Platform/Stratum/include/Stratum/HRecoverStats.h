#pragma once

#include <cstdint>

namespace Vireo {

// What a recovery met, one counter each: tables whose records could not
// all be read (S0), damaged stretches of records passed over (S1), records
// that could not be written into the new file (S2), tables, indexes and
// settings that could not be rebuilt (S3), indexes rebuilt (S4), records
// found (S5), records written (S6), records left out because their
// values cannot be the program's (S7) and records kept with a date no
// calendar day has (S8).
struct HRecoverStats {
    uint32_t s[9] = {};
};

}
