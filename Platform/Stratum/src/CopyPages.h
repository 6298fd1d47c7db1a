#pragma once

#include <string>

struct sqlite3;

namespace Vireo {

// Copies every page of the open database into a new file at to (a path or
// a file URI) through SQLite's backup interface, so that what the
// write-ahead journal holds comes along; an SQLite result code.
int CopyPages(sqlite3* source, const std::string& to);

}
