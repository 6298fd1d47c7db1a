#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The preference store of the platform: one domain per application, kept in
// one file per domain in the user's configuration folder ($XDG_CONFIG_HOME,
// else ~/.config). Values are plain C++ values; texts are UTF-8.

// A stored value: a text, an integer, a real number, a boolean or a
// dictionary of such values by key.
class CFPropertyValue {
public:
    enum class Kind : uint8_t { String, Integer, Real, Boolean, Dictionary };

    static CFPropertyValue String(std::string utf8);
    static CFPropertyValue Integer(int64_t value);
    static CFPropertyValue Real(double value);
    static CFPropertyValue Boolean(bool value);
    static CFPropertyValue Dictionary(const std::map<std::string, CFPropertyValue>& entries);

    Kind kind() const { return m_kind; }
    bool isString() const { return m_kind == Kind::String; }
    bool isNumber() const { return m_kind == Kind::Integer || m_kind == Kind::Real; }
    bool isDictionary() const { return m_kind == Kind::Dictionary; }
    // The text; empty for other kinds.
    const std::string& stringValue() const { return m_string; }
    // A number as a signed 32-bit value: out gets the nearest value (a
    // fraction truncated toward zero, a value beyond the range clamped);
    // the answer is whether that was exact. Booleans read as 0 and 1;
    // a text converts nothing (out 0, false).
    bool getInt32(int32_t& out) const;
    int64_t integerValue() const { return m_integer; }
    double realValue() const { return m_real; }
    bool boolValue() const { return m_integer != 0; }
    // The entries; empty for other kinds.
    std::map<std::string, CFPropertyValue> dictionaryValue() const;

    friend bool operator==(const CFPropertyValue&, const CFPropertyValue&) = default;

private:
    Kind m_kind = Kind::String;
    std::string m_string;
    int64_t m_integer = 0;
    double m_real = 0;
    // Sorted by key.
    std::vector<std::pair<std::string, CFPropertyValue>> m_entries;
};

// Domain and user names as the callers pass them.
extern const char* const kCFPreferencesCurrentApplication;
extern const char* const kCFPreferencesCurrentUser;
extern const char* const kCFPreferencesAnyHost;

// The domain that kCFPreferencesCurrentApplication stands for: the
// program's name unless set. Characters other than letters, digits, '.',
// '-' and '_' become '_' in the file name.
std::string CFPreferencesCurrentApplicationID();
void CFPreferencesSetCurrentApplicationID(std::string applicationID);

// The value under the key, read from the domain's file the first time the
// domain is used (and again at each synchronise).
std::optional<CFPropertyValue> CFPreferencesCopyAppValue(const std::string& key, const std::string& applicationID);
// Sets (or with nullopt removes) the value; kept in memory until the next
// synchronise of the domain.
void CFPreferencesSetAppValue(const std::string& key, const std::optional<CFPropertyValue>& value,
    const std::string& applicationID);
// Merges the pending changes into the domain's file as it is now on disk
// and writes it atomically (temporary file, fsync, rename), then holds the
// merged contents. False when the file could not be written; the changes
// then stay pending.
bool CFPreferencesAppSynchronize(const std::string& applicationID);
// The keys of the domain, sorted; empty for a user or host other than the
// current user on any host.
std::vector<std::string> CFPreferencesCopyKeyList(const std::string& applicationID, const std::string& user,
    const std::string& host);

// The file that holds the domain.
std::string CFPreferencesFilePath(const std::string& applicationID);
// The last problem met reading or writing the domain's file (empty when
// none). A damaged file is kept under the file's name plus ".damaged" and
// its readable entries are used.
std::string CFPreferencesCopyLastError(const std::string& applicationID);
// Forgets everything held in memory, pending changes included, so the next
// use reads the files anew (a fresh process does the same).
void CFPreferencesResetAll();
