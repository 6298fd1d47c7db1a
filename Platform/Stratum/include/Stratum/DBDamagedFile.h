#pragma once

#include "Stratum/DBError.h"

#include <cstdint>
#include <filesystem>

namespace Vireo {

class DBLogger;
class RecoverInfo;
struct HRecoverStats;

// A file that may be damaged, read without opening it as a database of
// the program: its consistency is checked page by page.
class DBDamagedFile {
public:
    // What a check went through: pages, records and problems.
    struct Statistics {
        uint32_t pages = 0;
        uint32_t records = 0;
        uint32_t problems = 0;
    };

    explicit DBDamagedFile(std::filesystem::path path) : m_path(std::move(path)) {}

    // SQLite's integrity check over the whole file, and every record table
    // read through; each problem is logged. 0 for a sound file, 805 when
    // problems were found (or it is no file of this program), a file error
    // 100 when it does not exist.
    DBError Verify(Statistics& statistics, DBLogger& logger, bool quick);
    // Salvages what can still be read into target, an empty file: the
    // tables, their records (read past damaged stretches from both ends
    // and by seeking), then the indexes. The damaged file is only read.
    // 805 when not even its list of tables can be read, a file error 100
    // when it does not exist, 800 when target cannot be written.
    DBError Recover(const std::filesystem::path& target, HRecoverStats& statistics, RecoverInfo& info);

private:
    std::filesystem::path m_path;
};

}
