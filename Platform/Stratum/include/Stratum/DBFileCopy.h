#pragma once

#include "Stratum/DBError.h"

#include <filesystem>

namespace Vireo {

class DBFileUser;

// Copies of an open local file as it stands committed. The copy is written
// beside the target and moved over it only when complete, so a failed copy
// leaves the target as it was.
class DBFileCopy {
public:
    // A compressed copy is a compacted one whose container files ("FILE"
    // streams) are stored deflated as "ZLIB" streams wherever that makes
    // them smaller, as the container insert's compress option stores them.
    enum Kind { kPlain, kCompacted, kCompressed };
    // Error 3 for a hosted file; 800 with 20407 inside when the target is
    // the file itself; otherwise the engine's code inside a file error 800
    // on the target.
    static DBError Write(DBFileUser& user, const std::filesystem::path& target, Kind kind);
    // Every committed page of the file at from, its write-ahead journal's
    // too, into the new file to (which must not exist); the engine's code.
    static DBError CopyFile(const std::filesystem::path& from, const std::filesystem::path& to);
};

}
