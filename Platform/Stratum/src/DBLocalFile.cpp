/*
 * Hands out the SQLite handle beneath an open file's connection.
 */
#include "Stratum/DBLocalFile.h"

#include "Connection.h"
#include "Stratum/DBFile.h"

namespace Vireo {

sqlite3* DBLocalFileHandle(const DBFile& file) { return file.Handle()->Sqlite(); }

}
