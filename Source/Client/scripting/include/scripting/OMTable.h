#pragma once

#include "Plinth/unistring.h"

#include <cstdint>

namespace Vireo {
class DBFileUser;
}

// The fields and records of one table occurrence of a file.
class OMTable {
public:
    static bool GetTableName(Vireo::DBFileUser& file, uint64_t table, Vireo::unistring& name);
    static int32_t GetFieldCount(Vireo::DBFileUser& file, uint64_t table);
    static int64_t GetRecordCount(Vireo::DBFileUser& file, uint64_t table);
    static int64_t GetCellCount(Vireo::DBFileUser& file, uint64_t table);
};
