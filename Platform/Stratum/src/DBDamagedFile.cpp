#include "Stratum/DBDamagedFile.h"

#include "Collation.h"
#include "Stratum/DBLogger.h"

#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

namespace Vireo {

namespace {

struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};

// The rows of a statement's first column; false when it could not run to its end.
bool Column(sqlite3* db, const std::string& sql, std::vector<std::string>& out)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
        return false;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(st, 0);
        out.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

}

DBError DBDamagedFile::Verify(Statistics& statistics, DBLogger& logger, bool quick)
{
    statistics = {};
    std::error_code ec;
    if (!std::filesystem::is_regular_file(m_path, ec))
        return DBFileError::Make(DBErr::kFileMissing, DBFileError(DBErr::kFileMissing, unistring::FromUTF8(m_path.string())));
    logger.SetCheckedFileName(unistring::FromUTF8(m_path.filename().string()));
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(m_path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    std::unique_ptr<sqlite3, Closer> db(raw);
    auto problem = [&](const std::string& text) {
        ++statistics.problems;
        logger.Log("Problem: " + text);
    };
    if (rc != SQLITE_OK) {
        problem("the file cannot be read as a database");
    } else {
        RegisterCollations(db.get());
        std::vector<std::string> rows;
        if (!Column(db.get(), "PRAGMA page_count", rows) || rows.empty()) {
            problem("the file is not a database");
        } else {
            statistics.pages = uint32_t(std::stoul(rows.front()));
            rows.clear();
            if (!Column(db.get(), quick ? "PRAGMA quick_check" : "PRAGMA integrity_check", rows))
                problem("the pages cannot be checked to their end");
            for (const std::string& row : rows)
                if (row != "ok")
                    problem(row);
            std::vector<std::string> tables;
            if (!Column(db.get(), "SELECT name FROM sqlite_master WHERE type = 'table' AND name GLOB 'r[0-9]*'", tables))
                problem("the file's tables cannot be listed");
            std::vector<std::string> engine;
            if (!Column(db.get(), "SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'catalog'", engine)
                || engine.empty())
                problem("the file has no catalogue of this program");
            for (const std::string& table : tables) {
                std::vector<std::string> count;
                std::string quoted = "\"";
                for (char c : table)
                    quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
                quoted += '"';
                if (!Column(db.get(), "SELECT count(*) FROM " + quoted, count) || count.empty())
                    problem("the records of " + table + " cannot be read");
                else
                    statistics.records += uint32_t(std::stoul(count.front()));
            }
        }
    }
    logger.Log(std::to_string(statistics.pages) + " pages, " + std::to_string(statistics.records) + " records, "
        + std::to_string(statistics.problems) + " problems");
    return statistics.problems ? DBError(DBErr::kDamaged) : DBError();
}

}
