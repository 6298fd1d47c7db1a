#pragma once

#include "Carbon/AppleEvents.h"
#include "Stratum/DBRowSet.h"

#include <cstdint>

namespace Vireo {
class DBFileUser;
struct DBFindRequest;
}

// Turns the test of a whose clause on a table's records into find
// requests: each comparison of a cell with a value is one criterion,
// AND puts criteria into one request, OR into separate ones, NOT omits;
// nested groups combine the found sets. What it cannot express throws
// ParserErr, and the caller leaves the clause to the manager.
class WhoseClauseParser {
public:
    struct ParserErr {
        int32_t code = 1;
    };

    // Narrows rows (records of the table) to those that meet the test.
    static void ParseWhoseDescriptor(const AEDesc& whose, Vireo::DBFileUser& file, uint64_t table,
        Vireo::DBRowSetPtr& rows);
    // Adds the comparison to the request as a criterion; values are text,
    // never formulas.
    static void CreateQuery(const AEDesc& comparison, Vireo::DBFileUser& file, uint64_t table,
        Vireo::DBFindRequest& request);
};
