// The engine's collations and SQL functions as a loadable SQLite extension,
// so outside tools can check, change and repair a file:
//   sqlite3 -cmd '.load bin/tn_sqlite' FILE 'PRAGMA integrity_check'
#include "Collation.h"

#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

extern "C" __attribute__((visibility("default"))) int sqlite3_tnsqlite_init(sqlite3* db, char**,
    const sqlite3_api_routines* api)
{
    SQLITE_EXTENSION_INIT2(api);
    Vireo::RegisterCollations(db);
    return SQLITE_OK;
}
