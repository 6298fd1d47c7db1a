#pragma once

#include <filesystem>

namespace Vireo {

// Whether this process has a file open already (a database file, its
// log or shared-memory file). Record locks belong to the process and go
// with the first close of any descriptor of the file, so such a file is
// never opened again only to look at it.
class HeldFile {
public:
    // Compares by device and inode; nothing is opened.
    static bool IsOpenHere(const std::filesystem::path& file);
};

}
