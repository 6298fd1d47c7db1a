#pragma once

// Find requests and sort orders turned into SQL of the engine's own
// making: columns named by field id, every value a bound parameter.

#include "Stratum/DBRequestCursor.h"
#include "Stratum/DBRowSet.h"
#include "Stratum/DBSortSpec.h"
#include "Stratum/DBTableProxy.h"

#include "Sql.h"

#include <functional>
#include <string>
#include <vector>

namespace Vireo {
struct DBRelationship;
}

namespace Vireo::findsql {

// The match of a relationship between a record of the occurrence
// fromAlias and the rows toRow of the other occurrence (to): source gives
// the SQL of a field of the first record.
DBError RelationCondition(const DBTableProxy& to, const DBRelationship& rel, uint64_t fromAlias,
    const std::string& toRow, const std::function<std::string(uint64_t)>& source, std::string& sql);

// The condition of one request (all its criteria); "1 = 1" for none.
DBError RequestCondition(const DBTableProxy& proxy, const DBFindRequest& request, std::string& sql,
    std::vector<SqlParam>& params);
// Condition of a whole find: matched by a find request and by no omit.
DBError FindCondition(const DBTableProxy& proxy, const DBRequestCursor& requests, std::string& sql,
    std::vector<SqlParam>& params);
// The select of the record ids a find of the whole table matches, in
// record order, with its parameters; its text kept by the find's shape.
DBError FindSelect(const DBTableProxy& proxy, const DBRequestCursor& requests, std::string& select,
    std::vector<SqlParam>& params);
// ORDER BY terms (without the keywords), ending with the record id.
DBError OrderBy(const DBTableProxy& proxy, const DBSortSpec& spec, const std::string& tableAlias, std::string& sql,
    std::vector<SqlParam>& params);

void Bind(sql::Stmt& st, const std::vector<SqlParam>& params, int first = 1);

// tn_holds(value, text, fold, type) on a local file's connection: whether
// the stored value, read as a value of the field type, holds the text in
// its text form, matched as TextBuffer::FindLiteral matches it.
void RegisterTextSearch(sqlite3* db);

}
