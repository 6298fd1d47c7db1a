// A data source of the driver manager for a test: a SQLite database in a
// folder of its own, reached through the SQLite ODBC driver under a DSN
// that an odbc.ini of the same folder defines.
#pragma once

#include "TempDir.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace tn::test {

// The SQLite ODBC driver's library; empty when it is not installed.
inline std::string SqliteODBCDriver()
{
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib", ec)) {
        auto candidate = entry.path() / "odbc" / "libsqlite3odbc.so";
        if (std::filesystem::exists(candidate, ec))
            return candidate.string();
    }
    return {};
}

// Runs statements on the database with the sqlite3 shell, read from a file
// beside it (no shell quoting); its messages, empty on success.
inline std::string Sqlite3Shell(const std::filesystem::path& db, const std::string& sql)
{
    auto script = db.parent_path() / "script.sql";
    std::ofstream(script) << sql << "\n";
    std::string command = "sqlite3 -batch -bail '" + db.string() + "' < '" + script.string() + "' 2>&1";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t got;
        while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, got);
        pclose(pipe);
    }
    return out;
}

class ODBCTestSource {
public:
    explicit ODBCTestSource(const std::string& dsn = "PracticeODBC") : m_dsn(dsn)
    {
        m_driver = SqliteODBCDriver();
        m_database = m_dir / "source.db";
        const auto ini = m_dir / "odbc.ini";
        std::ofstream(ini) << "[ODBC Data Sources]\n" << dsn << " = SQLite3\n\n[" << dsn << "]\nDriver = " << m_driver
                           << "\nDescription = Referrals of the test\nDatabase = " << m_database.string() << "\n";
        const char* old = std::getenv("ODBCINI");
        m_oldIni = old ? old : "";
        m_hadIni = old != nullptr;
        setenv("ODBCINI", ini.c_str(), 1);
        // No system data sources: the list holds the test's own only.
        std::ofstream(m_dir / "system.ini") << "";
        setenv("SYSODBCINI", (m_dir / "system.ini").c_str(), 1);
    }
    ~ODBCTestSource()
    {
        if (m_hadIni)
            setenv("ODBCINI", m_oldIni.c_str(), 1);
        else
            unsetenv("ODBCINI");
        unsetenv("SYSODBCINI");
    }

    bool HasDriver() const { return !m_driver.empty(); }
    const std::string& Dsn() const { return m_dsn; }
    const std::filesystem::path& Database() const { return m_database; }

    std::string Sql(const std::string& sql) const { return Sqlite3Shell(m_database, sql); }

private:
    TempDir m_dir;
    std::string m_dsn;
    std::string m_driver;
    std::filesystem::path m_database;
    std::string m_oldIni;
    bool m_hadIni = false;
};

}
