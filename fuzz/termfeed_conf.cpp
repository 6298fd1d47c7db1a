// The connection settings file of the appointment transfer tool. A value
// read from it never adds a key of its own to the connection string.
#include "FuzzSupport.h"
#include "termfeed/ConnectionSettings.h"

#include <set>

namespace {

// The keys of an ODBC connection string; braces quote, "}}" is a brace.
bool Keys(const std::string& s, std::vector<std::string>& keys)
{
    size_t i = 0;
    while (i < s.size()) {
        size_t eq = s.find('=', i);
        if (eq == std::string::npos)
            return false;
        keys.push_back(s.substr(i, eq - i));
        i = eq + 1;
        if (i < s.size() && s[i] == '{') {
            for (++i;; ++i) {
                if (i >= s.size())
                    return false;
                if (s[i] == '}') {
                    if (i + 1 < s.size() && s[i + 1] == '}') {
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
            }
            if (i >= s.size() || s[i] != ';')
                return false;
            ++i;
            continue;
        }
        size_t semi = s.find(';', i);
        if (semi == std::string::npos)
            return false;
        i = semi + 1;
    }
    return true;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ConnectionSettings settings = ConnectionSettings::Parse(tn::fuzz::Text(data, size), "termfeed.conf");
    std::string connection, problem;
    if (!settings.ConnectionString(connection, problem))
        return 0;
    std::vector<std::string> keys;
    TN_FUZZ_CHECK(Keys(connection, keys));
    static const std::set<std::string> known { "DRIVER", "Server", "Database", "UID", "PWD", "Port", "SSLmode",
        "Encrypt", "TrustServerCertificate" };
    std::set<std::string> seen;
    for (const std::string& k : keys) {
        TN_FUZZ_CHECK(known.count(k));
        TN_FUZZ_CHECK(seen.insert(k).second);
    }
    return 0;
}
