#include "termfeed/ConnectionSettings.h"

#include "termfeed/TermfeedText.h"

#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace {

const char* const kKeys[] = {"driver", "server", "port", "database", "account", "password",
                             "encryption", "csv_fallback_encoding"};

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool HoldsSpecial(const std::string& value) { return value.find_first_of(";{}") != std::string::npos; }

// ODBC's quoting: the value in braces, a closing brace doubled.
std::string Braced(const std::string& value)
{
    std::string out = "{";
    for (char c : value) {
        out += c;
        if (c == '}')
            out += '}';
    }
    return out + "}";
}

std::filesystem::path UserConfigFile()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg == '/')
        return std::filesystem::path(xdg) / "termfeed" / ConnectionSettings::FileName();
    const char* home = std::getenv("HOME");
    if (home && *home == '/')
        return std::filesystem::path(home) / ".config" / "termfeed" / ConnectionSettings::FileName();
    return {};
}

}

ConnectionSettings::~ConnectionSettings()
{
    auto password = m_values.find("password");
    if (password != m_values.end())
        explicit_bzero(password->second.data(), password->second.size());
}

ConnectionSettings ConnectionSettings::Load(const std::filesystem::path& programFolder)
{
    std::error_code ec;
    auto beside = programFolder / FileName();
    if (std::filesystem::exists(beside, ec))
        return LoadFile(beside);
    auto user = UserConfigFile();
    if (!user.empty() && std::filesystem::exists(user, ec))
        return LoadFile(user);
    ConnectionSettings none;
    none.m_problem = std::string("No settings file: put ") + FileName() + " beside the program or into " +
                     (user.empty() ? std::string("the config folder termfeed/") : user.parent_path().string()) +
                     ", readable only by you.";
    return none;
}

ConnectionSettings ConnectionSettings::LoadFile(const std::filesystem::path& file)
{
    ConnectionSettings settings;
    int fd = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        settings.m_problem = "The settings file " + file.string() + " cannot be read: " + strerror(errno) + ".";
        return settings;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        settings.m_problem = "The settings file " + file.string() + " is not a regular file.";
        return settings;
    }
    if (st.st_uid != geteuid() || (st.st_mode & 077) != 0) {
        close(fd);
        settings.m_problem = "The settings file " + file.string() +
                             " holds the database password but can be used by other users: it must belong "
                             "to you and be readable only by you (chmod 600). It was not read.";
        return settings;
    }
    std::string text;
    char buffer[4096];
    for (;;) {
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0)
            break;
        text.append(buffer, static_cast<size_t>(got));
    }
    explicit_bzero(buffer, sizeof buffer);
    close(fd);
    settings = Parse(text, file.string());
    explicit_bzero(text.data(), text.size());
    return settings;
}

ConnectionSettings ConnectionSettings::Parse(const std::string& text, const std::string& source)
{
    ConnectionSettings settings;
    size_t at = 0;
    int lineNumber = 0;
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        std::string trimmed = TFT_Trim(line);
        explicit_bzero(line.data(), line.size());
        if (trimmed.empty() || trimmed[0] == '#')
            continue;
        auto equals = trimmed.find('=');
        std::string key = equals == std::string::npos ? trimmed : Lower(TFT_Trim(trimmed.substr(0, equals)));
        bool known = std::find(std::begin(kKeys), std::end(kKeys), key) != std::end(kKeys);
        if (equals == std::string::npos || !known) {
            settings.m_values.clear();
            settings.m_problem = source + ", line " + std::to_string(lineNumber) +
                                 ": not a setting (expected one of driver, server, port, database, account, "
                                 "password, encryption, csv_fallback_encoding as key = value).";
            return settings;
        }
        settings.m_values[key] = TFT_Trim(trimmed.substr(equals + 1));
        explicit_bzero(trimmed.data(), trimmed.size());
    }
    return settings;
}

std::string ConnectionSettings::Value(const std::string& key) const
{
    auto found = m_values.find(key);
    return found == m_values.end() ? std::string() : found->second;
}

TerminCsv::Fallback ConnectionSettings::CsvFallback() const
{
    std::string value = Lower(Value("csv_fallback_encoding"));
    return value == "mac-roman" || value == "macroman" || value == "macintosh" ? TerminCsv::Fallback::MacRoman
                                                                              : TerminCsv::Fallback::None;
}

ConnectionSettings::DriverKind ConnectionSettings::Kind() const
{
    std::string driver = Lower(Value("driver"));
    if (driver.find("psqlodbc") != std::string::npos || driver.find("postgres") != std::string::npos)
        return DriverKind::PostgreSQL;
    if (driver.find("sqlite") != std::string::npos)
        return DriverKind::SQLite;
    return DriverKind::SQLServer;
}

bool ConnectionSettings::ConnectionString(std::string& out, std::string& problem) const
{
    out.clear();
    if (!m_problem.empty()) {
        problem = m_problem;
        return false;
    }
    std::string driver = Value("driver");
    if (driver.empty()) {
        problem = "termfeed.conf names no driver.";
        return false;
    }
    DriverKind kind = Kind();
    // psqlODBC's Unicode library takes 2-byte wide characters; iODBC hands
    // drivers 4-byte ones, so only the ANSI library connects.
    if (kind == DriverKind::PostgreSQL && Lower(driver).find("psqlodbcw") != std::string::npos) {
        problem = "The driver " + driver + " is psqlODBC's Unicode library, which the iODBC driver manager "
                  "cannot use: name its ANSI library psqlodbca.so in termfeed.conf.";
        return false;
    }
    std::string port = Value("port");
    if (!port.empty()) {
        bool digits = port.size() <= 5 && std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (!digits || std::atoi(port.c_str()) < 1 || std::atoi(port.c_str()) > 65535) {
            problem = "The setting port must be a number from 1 to 65535.";
            return false;
        }
    }
    std::string encryption = Lower(Value("encryption"));
    if (encryption.empty())
        encryption = "verify";
    if (encryption != "verify" && encryption != "no-verify" && encryption != "off") {
        problem = "The setting encryption must be verify, no-verify or off.";
        return false;
    }

    // A value may not add keys of its own: one holding ";" or a brace goes in
    // braces where the driver reads them, and is refused elsewhere.
    auto add = [&](const char* key, const std::string& setting, const std::string& value, bool bracesAccepted) {
        if (HoldsSpecial(value)) {
            if (!bracesAccepted) {
                problem = "The setting " + setting + " holds \";\" or a brace, which the driver cannot take.";
                return false;
            }
            out += std::string(key) + "=" + Braced(value) + ";";
            return true;
        }
        out += std::string(key) + "=" + value + ";";
        return true;
    };

    bool ok = add("DRIVER", "driver", driver, false);
    switch (kind) {
    case DriverKind::PostgreSQL:
        // The driver takes braces around the password only.
        ok = ok && add("Server", "server", Value("server"), false) &&
             add("Database", "database", Value("database"), false) &&
             add("UID", "account", Value("account"), false) && add("PWD", "password", Value("password"), true);
        if (ok && !port.empty())
            out += "Port=" + port + ";";
        if (ok)
            out += std::string("SSLmode=") +
                   (encryption == "verify" ? "verify-full" : encryption == "no-verify" ? "require" : "disable") + ";";
        break;
    case DriverKind::SQLite:
        ok = ok && add("Database", "database", Value("database"), false);
        break;
    case DriverKind::SQLServer: {
        std::string server = Value("server");
        if (!port.empty())
            server += "," + port;
        ok = ok && add("Server", "server", server, true) && add("Database", "database", Value("database"), true) &&
             add("UID", "account", Value("account"), true) && add("PWD", "password", Value("password"), true);
        if (ok)
            out += encryption == "verify"      ? "Encrypt=yes;TrustServerCertificate=no;"
                   : encryption == "no-verify" ? "Encrypt=yes;TrustServerCertificate=yes;"
                                               : "Encrypt=no;";
        break;
    }
    }
    if (!ok) {
        explicit_bzero(out.data(), out.size());
        out.clear();
    }
    return ok;
}
