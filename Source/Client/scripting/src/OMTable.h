#pragma once

#include "Plinth/unistring.h"
#include "Stratum/DBFieldSpec.h"

#include <cstdint>

namespace Vireo {
class DBFileUser;
}

// The fields and records of one table occurrence of a file. Fields are
// indexed in creation order but report their position in the custom order
// field lists show; positions count from 1.
class OMTable {
public:
    static bool GetTableName(Vireo::DBFileUser& file, uint64_t table, Vireo::unistring& name);
    static int32_t GetFieldCount(Vireo::DBFileUser& file, uint64_t table);
    static bool GetNamedField(Vireo::DBFileUser& file, uint64_t table, const Vireo::unistring& name,
        Vireo::DBFieldSpec& spec, short& maxRepetitions);
    static bool GetIndexedField(Vireo::DBFileUser& file, uint64_t table, short n, Vireo::DBFieldSpec& spec,
        short& maxRepetitions);
    // 0 for a field of another table.
    static int32_t GetFieldIndex(Vireo::DBFileUser& file, uint64_t table, const Vireo::DBFieldSpec& spec,
        short& maxRepetitions);
    static bool VerifyFieldKey(Vireo::DBFileUser& file, uint64_t table, const Vireo::DBFieldSpec& spec,
        short& maxRepetitions);
    static int64_t GetRecordCount(Vireo::DBFileUser& file, uint64_t table);
    static bool GetIndexedRecord(Vireo::DBFileUser& file, uint64_t table, int64_t n, uint64_t& record);
    static bool VerifyRecordKey(Vireo::DBFileUser& file, uint64_t table, uint64_t record);
    static int64_t GetCellCount(Vireo::DBFileUser& file, uint64_t table);
};
