#pragma once

#include "Plinth/unistring.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace Vireo {

// The log of a consistency check or a recovery: dated lines of UTF-8 text
// appended to a file (emptied first when asked).
class DBLogger {
public:
    DBLogger(std::filesystem::path path, bool truncate);
    const std::filesystem::path& GetPath() const { return m_path; }
    // The file the lines are about; named in the first line.
    void SetCheckedFileName(const unistring& name);
    void Log(const std::string& line);

private:
    std::filesystem::path m_path;
    std::ofstream m_out;
};

}
