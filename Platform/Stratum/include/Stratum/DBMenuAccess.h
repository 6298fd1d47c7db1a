#pragma once

#include "Stratum/DBError.h"
#include "Stratum/HBAbstractKey.h"

#include <cstdint>

namespace Vireo {

class DBFile;

// The menu commands the accounts of a privilege set are given: all of them
// (a set that never said), those of editing only, or the least the program
// needs.
enum class DBMenuAccess : uint8_t { kAll = 0, kEditing = 1, kMinimal = 2 };

DBMenuAccess GetMenuAccess(DBFile& file, const HBAbstractKey& set);
// Error 3 for a value beyond kMinimal.
DBError SetMenuAccess(DBFile& file, const HBAbstractKey& set, DBMenuAccess access);

}
