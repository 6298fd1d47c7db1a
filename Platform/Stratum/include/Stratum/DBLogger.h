#pragma once

#include "Plinth/unistring.h"

#include <filesystem>
#include <fstream>
#include <initializer_list>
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
    // A message of a resource list: its code in a column of its own, then
    // the text with the parameters put in.
    void Log(int16_t list, int16_t index, int32_t code = 0, std::initializer_list<unistring> params = {});
    void Flush() { m_out.flush(); }

private:
    std::filesystem::path m_path;
    std::ofstream m_out;
};

}
