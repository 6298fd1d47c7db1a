#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tn::test {

// Whether the process holds a record lock on the file, as the kernel lists them.
inline bool HoldsLock(pid_t pid, const std::filesystem::path& file)
{
    struct stat st {};
    if (stat(file.c_str(), &st) != 0)
        return false;
    std::ifstream in("/proc/locks");
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string id, kind, advisory, mode, owner, where;
        fields >> id >> kind >> advisory >> mode;
        // A waiting request, not a lock held.
        if (mode == "->")
            continue;
        fields >> owner >> where;
        const size_t colon = where.rfind(':');
        if (owner == std::to_string(pid) && colon != std::string::npos
            && where.substr(colon + 1) == std::to_string(st.st_ino))
            return true;
    }
    return false;
}

}
