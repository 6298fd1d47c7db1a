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
// read-only file is left as it is, the mismatch logged and its text
// indexes marked stale (see TextColumn).
DBError CheckCollatorVersion(HBFile& file);

// A text column as finds and sorts name it: behind a unary plus, which
// keeps SQLite from its index, while the file's text indexes are stale.
std::string TextColumn(const HBFile& file, const std::string& column);

}
