#pragma once

#include "termfeed/TerminCsv.h"

#include <filesystem>
#include <map>
#include <string>

// The tool's settings file "termfeed.conf", beside the program or in the
// user's config folder (termfeed/termfeed.conf). Lines "key = value"; "#"
// starts a comment. Keys: driver, server, port, database, account, password,
// encryption (verify, no-verify or off; verify when not given) and
// csv_fallback_encoding (mac-roman). The file must be readable by its owner only.
class ConnectionSettings {
public:
    enum class DriverKind { PostgreSQL, SQLite, SQLServer };

    ConnectionSettings() = default;
    ~ConnectionSettings();
    ConnectionSettings(const ConnectionSettings&) = default;
    ConnectionSettings& operator=(const ConnectionSettings&) = default;

    static const char* FileName() { return "termfeed.conf"; }
    // The first settings file found: beside the program, then in the user's config folder.
    static ConnectionSettings Load(const std::filesystem::path& programFolder);
    static ConnectionSettings LoadFile(const std::filesystem::path& file);
    static ConnectionSettings Parse(const std::string& text, const std::string& source);

    // Empty when the settings are usable.
    const std::string& Problem() const { return m_problem; }
    TerminCsv::Fallback CsvFallback() const;
    DriverKind Kind() const;

    // The driver-connect string; false with a problem when a value cannot go in.
    bool ConnectionString(std::string& out, std::string& problem) const;

private:
    std::string Value(const std::string& key) const;

    std::map<std::string, std::string> m_values;
    std::string m_problem;
};
