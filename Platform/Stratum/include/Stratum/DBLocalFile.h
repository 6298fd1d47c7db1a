#pragma once

struct sqlite3;

namespace Vireo {

class DBFile;

// The SQLite connection of a local file, for tools that fill one in bulk;
// null for a hosted file. Statements on it bypass the engine's checks.
sqlite3* DBLocalFileHandle(const DBFile& file);

}
