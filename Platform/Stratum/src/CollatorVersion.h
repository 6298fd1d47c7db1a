#pragma once

#include "Stratum/DBError.h"

#include <string>

namespace Vireo {

class HBFile;

// The version of the ICU collator behind "tn_icu", as "a.b.c.d".
std::string CurrentCollatorVersion();

// Compares the collator version kept in the file with the running one.
// On a writable file that differs (or keeps none), every index under
// "tn_icu" is rebuilt and the new version stored, in one savepoint; a
// read-only file is left as it is and the mismatch logged.
DBError CheckCollatorVersion(HBFile& file);

}
