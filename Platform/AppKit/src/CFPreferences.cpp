// The domain's file, <config>/<domain>.prefs, is UTF-8 text: a first line
// "# preferences 1", then one line per key, sorted by key:
//   key<TAB>kind<TAB>value
// where kind is s (text), i (integer), r (real number) or b (boolean, 0 or
// 1). In keys and texts a backslash escapes \\, \t, \n, \r and \xHH (other
// control characters). Lines starting with "#" are ignored.
#include "AppKit/CFPreferences.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <map>
#include <mutex>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// Resolve swaps the first of these for the program's own ID, comparing text and not addresses;
// CFPreferencesCopyKeyList answers only for the other two.
const char* const kCFPreferencesCurrentApplication = "kCFPreferencesCurrentApplication";
const char* const kCFPreferencesCurrentUser = "kCFPreferencesCurrentUser";
const char* const kCFPreferencesAnyHost = "kCFPreferencesAnyHost";

CFPropertyValue CFPropertyValue::String(std::string utf8)
{
    CFPropertyValue v;
    v.m_kind = Kind::String;
    v.m_string = std::move(utf8);
    return v;
}

CFPropertyValue CFPropertyValue::Integer(int64_t value)
{
    CFPropertyValue v;
    v.m_kind = Kind::Integer;
    v.m_integer = value;
    return v;
}

CFPropertyValue CFPropertyValue::Real(double value)
{
    CFPropertyValue v;
    v.m_kind = Kind::Real;
    v.m_real = value;
    return v;
}

CFPropertyValue CFPropertyValue::Boolean(bool value)
{
    CFPropertyValue v;
    v.m_kind = Kind::Boolean;
    // A Boolean shares m_integer with the integers, so getInt32 reads both kinds in one branch.
    v.m_integer = value ? 1 : 0;
    return v;
}

CFPropertyValue CFPropertyValue::Dictionary(const std::map<std::string, CFPropertyValue>& entries)
{
    CFPropertyValue v;
    v.m_kind = Kind::Dictionary;
    // A std::map iterates in key order, so the entries are held sorted, each key once;
    // dictionaryValue rebuilds the map from them.
    v.m_entries.assign(entries.begin(), entries.end());
    return v;
}

std::map<std::string, CFPropertyValue> CFPropertyValue::dictionaryValue() const
{
    return { m_entries.begin(), m_entries.end() };
}

// Gives the nearest int32_t and tells whether it is exact. Integer 3000000000 gives 2147483647 and
// false, Real 2.5 gives 2 and false, Real 7.0 gives 7 and true; texts and dictionaries give 0 and
// false.
bool CFPropertyValue::getInt32(int32_t& out) const
{
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    switch (m_kind) {
    case Kind::Integer:
    case Kind::Boolean:
        out = static_cast<int32_t>(std::clamp(m_integer, kMin, kMax));
        return m_integer >= kMin && m_integer <= kMax;
    case Kind::Real: {
        // NaN is turned away first: it compares with nothing, so clamping would not bring it into
        // range for the cast.
        if (std::isnan(m_real)) {
            out = 0;
            return false;
        }
        double t = std::trunc(m_real);
        // Clamped as a double, before the cast, because casting an out-of-range double to int32_t
        // is undefined. A double holds both limits exactly.
        double clamped = std::clamp(t, static_cast<double>(kMin), static_cast<double>(kMax));
        out = static_cast<int32_t>(clamped);
        return t == m_real && clamped == t;
    }
    case Kind::String:
    case Kind::Dictionary:
        break;
    }
    out = 0;
    return false;
}

namespace {

namespace fs = std::filesystem;

// Larger files are not ours: they are treated as damaged.
constexpr uintmax_t kMaxFileSize = 16u << 20;
constexpr const char* kHeader = "# preferences 1";

// One application's preferences in memory. `stored` mirrors the file as last read or written;
// `pending` holds changes not yet synchronised, where an empty optional means the key is to be
// removed. Reads look in `pending` first. `lastError` keeps the latest failure's text, and a later
// success does not clear it.
struct Domain {
    bool loaded = false;
    std::map<std::string, CFPropertyValue> stored;
    std::map<std::string, std::optional<CFPropertyValue>> pending;
    std::string lastError;
};

// Guards gDomains and gCurrentApplicationID. The public functions take it and the helpers here
// expect it held; it is not recursive, so a helper must not call a public function that locks.
std::mutex gLock;
std::map<std::string, Domain> gDomains;
std::string gCurrentApplicationID;

std::string ProgramName()
{
    std::error_code ec;
    // The link names the running executable, so /usr/bin/game gives "game"; when it cannot be
    // read, a fixed name is used.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !exe.filename().empty())
        return exe.filename().string();
    return "Application";
}

std::string Resolve(const std::string& applicationID)
{
    if (applicationID != kCFPreferencesCurrentApplication)
        return applicationID;
    // The program's name is looked up once and kept. Setting an empty application ID brings the
    // lookup back at the next use.
    if (gCurrentApplicationID.empty())
        gCurrentApplicationID = ProgramName();
    return gCurrentApplicationID;
}

// Tries XDG_CONFIG_HOME, then .config under HOME, then .config under the password entry's home.
// The variables count only when they are absolute paths, so the preferences never depend on the
// current directory.
fs::path ConfigFolder()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/')
        return fs::path(xdg);
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return fs::path(home) / ".config";
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
        return fs::path(pw->pw_dir) / ".config";
    // With no home known, a path that should not exist makes reads find nothing and writes fail
    // with an error.
    return fs::path("/nonexistent");
}

// The domain as a base file name: no separators, no leading dot.
std::string FileBaseName(const std::string& domain)
{
    std::string name;
    for (char c : domain) {
        // Tested byte by byte, so each byte of a non-ASCII character becomes its own underscore.
        // "com.example/app" gives "com.example_app", ".hidden" gives "_.hidden" and an empty
        // domain gives "_".
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-'
            || c == '_';
        name += ok ? c : '_';
    }
    if (name.empty() || name[0] == '.')
        name.insert(name.begin(), '_');
    return name;
}

fs::path FilePath(const std::string& domain)
{
    return ConfigFolder() / (FileBaseName(domain) + ".prefs");
}

// Makes any text fit in one field of one line: no raw tab or newline is left to be taken for a
// separator. Byte 0x1B becomes \x1B, its high half 1 and its low half 11 indexing kHex. Bytes from
// 0x80 up pass unchanged, so UTF-8 stays readable.
std::string Escape(const std::string& s)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size());
    // Read as unsigned: with a signed char, UTF-8 bytes would be negative and pass the test for
    // control characters.
    for (unsigned char c : s) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default:
            if (c < 0x20 || c == 0x7F) {
                out += "\\x";
                out += kHex[c >> 4];
                out += kHex[c & 15];
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Undoes Escape. An unknown escape, a lone backslash at the end or a bad hex digit gives false,
// and `out` then holds only part of the text.
bool Unescape(std::string_view s, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i >= s.size())
            return false;
        switch (s[i]) {
        case '\\': out += '\\'; break;
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 'x': {
            // Here i stands on the x and two digits must follow. In \x1F, of size 4, i is 1 and i
            // + 2 is 3, the last index; one digit fewer and the text is refused.
            if (i + 2 >= s.size())
                return false;
            int hi = HexDigit(s[i + 1]);
            int lo = HexDigit(s[i + 2]);
            if (hi < 0 || lo < 0)
                return false;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
            break;
        }
        default:
            return false;
        }
    }
    return true;
}

// Declared ahead because FormatValue and FormatEntries call each other for nested dictionaries.
std::string FormatEntries(const std::map<std::string, CFPropertyValue>& values);

std::string FormatValue(const CFPropertyValue& v)
{
    switch (v.kind()) {
    case CFPropertyValue::Kind::String:
        return "s\t" + Escape(v.stringValue());
    case CFPropertyValue::Kind::Integer:
        return "i\t" + std::to_string(v.integerValue());
    case CFPropertyValue::Kind::Boolean:
        return v.boolValue() ? "b\t1" : "b\t0";
    case CFPropertyValue::Kind::Real: {
        char buf[64];
        // Without a precision, to_chars writes the shortest digits that read back as the same
        // double, whatever the locale. It adds no terminating null, so r.ptr marks the end.
        auto r = std::to_chars(buf, buf + sizeof buf, v.realValue());
        return "r\t" + std::string(buf, r.ptr);
    }
    case CFPropertyValue::Kind::Dictionary:
        // The entries as lines of their own, escaped into one value.
        return "d\t" + Escape(FormatEntries(v.dictionaryValue()));
    }
    return {};
}

// Writes one line per entry in the map's order, which is what keeps the file sorted. As a
// dictionary's value, an entry a with integer 1 is escaped once more and reads a\ti\t1\n within
// its line; deeper levels double the backslashes again.
std::string FormatEntries(const std::map<std::string, CFPropertyValue>& values)
{
    std::string out;
    for (const auto& [key, value] : values) {
        out += Escape(key);
        out += '\t';
        out += FormatValue(value);
        out += '\n';
    }
    return out;
}

// Nesting beyond this is not ours.
constexpr int kMaxDictionaryDepth = 16;

bool ParseEntries(const std::string& text, std::map<std::string, CFPropertyValue>& values, int depth,
    size_t* firstBadLine);

// Turns one kind letter and its field into a value; false leaves `out` untouched.
bool ParseValue(char type, std::string_view text, CFPropertyValue& out, int depth)
{
    switch (type) {
    case 'd': {
        std::string body;
        std::map<std::string, CFPropertyValue> entries;
        // The file's own entries are at depth 0 and each dictionary adds one, so sixteen nested
        // levels are read and a seventeenth is refused. One bad entry inside spoils the whole
        // dictionary, since the nested ParseEntries then returns false.
        if (depth >= kMaxDictionaryDepth || !Unescape(text, body) || !ParseEntries(body, entries, depth + 1, nullptr))
            return false;
        out = CFPropertyValue::Dictionary(entries);
        return true;
    }
    case 's': {
        std::string s;
        if (!Unescape(text, s))
            return false;
        out = CFPropertyValue::String(std::move(s));
        return true;
    }
    case 'i': {
        int64_t n = 0;
        auto r = std::from_chars(text.data(), text.data() + text.size(), n);
        // The number must fill the field: "12x" stops at the x and is refused, as are an empty
        // field and a number too large for 64 bits.
        if (r.ec != std::errc() || r.ptr != text.data() + text.size())
            return false;
        out = CFPropertyValue::Integer(n);
        return true;
    }
    case 'r': {
        double d = 0;
        auto r = std::from_chars(text.data(), text.data() + text.size(), d);
        if (r.ec != std::errc() || r.ptr != text.data() + text.size())
            return false;
        out = CFPropertyValue::Real(d);
        return true;
    }
    case 'b':
        if (text != "0" && text != "1")
            return false;
        out = CFPropertyValue::Boolean(text == "1");
        return true;
    default:
        return false;
    }
}

std::string Serialise(const std::map<std::string, CFPropertyValue>& values)
{
    return kHeader + std::string("\n") + FormatEntries(values);
}

// Parses lines of entries; false when any line is damaged (the readable
// lines are still taken, and the first bad line's number is given).
bool ParseEntries(const std::string& text, std::map<std::string, CFPropertyValue>& values, int depth,
    size_t* firstBadLine)
{
    bool clean = true;
    size_t lineNo = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        // Serialise ends every line with a newline, so an entry without one was cut short and
        // counts as damaged, even if its shortened value would still parse.
        bool terminated = end != std::string::npos;
        if (!terminated)
            end = text.size();
        std::string_view line(text.data() + pos, end - pos);
        pos = end + 1;
        ++lineNo;
        // The header is skipped here as a comment; its text is not checked.
        if (line.empty() || line[0] == '#')
            continue;
        size_t tab1 = line.find('\t');
        // Without a first tab the search is skipped: npos + 1 would wrap to 0 and start again at
        // the line's beginning.
        size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
        std::string key;
        CFPropertyValue value;
        // The kind is exactly one character between two tabs. In Volume<TAB>i<TAB>7 the tabs are
        // at 6 and 8, the kind at 7 and the value from 9 on. The tab tests come first, because the
        // substrings rely on them.
        bool ok = terminated && tab2 != std::string_view::npos && tab2 == tab1 + 2
            && Unescape(line.substr(0, tab1), key) && ParseValue(line[tab1 + 1], line.substr(tab2 + 1), value, depth);
        if (!ok) {
            if (clean && firstBadLine)
                *firstBadLine = lineNo;
            clean = false;
            continue;
        }
        // When a key comes twice, the later line wins.
        values[key] = std::move(value);
    }
    return clean;
}

// Parses the file's text; false when any line is damaged (the readable
// lines are still taken).
bool Parse(const std::string& text, std::map<std::string, CFPropertyValue>& values, std::string& error)
{
    size_t badLine = 0;
    if (ParseEntries(text, values, 0, &badLine))
        return true;
    error = "damaged line " + std::to_string(badLine);
    return false;
}

// Writes through a new temporary file in the same folder, synced before it
// replaces the old file, so a crash leaves either file whole.
bool WriteAtomically(const fs::path& path, const std::string& content, std::string& error)
{
    static std::atomic<unsigned> counter { 0 };
    std::error_code ec;
    // An error here is left to the open below, which fails when the folder is missing and reports
    // it.
    fs::create_directories(path.parent_path(), ec);
    fs::path temp = path;
    // Process ID and counter keep writers in other processes and threads apart; O_EXCL refuses a
    // name that is already there instead of writing into it.
    temp += ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot create " + temp.string() + ": " + std::strerror(errno);
        return false;
    }
    const char* p = content.data();
    size_t left = content.size();
    bool ok = true;
    while (ok && left > 0) {
        // write may take only part of the data, so the loop goes on from where it stopped; an
        // interrupted call is simply repeated.
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (ok && ::fsync(fd) != 0)
        ok = false;
    // close can report a write error that came late, so its result counts too before the rename.
    if (::close(fd) != 0)
        ok = false;
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0)
        ok = false;
    if (!ok) {
        error = "cannot write " + path.string() + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    // Syncing the folder makes the rename itself last through a crash. The new file is already in
    // place, so a failure here does not fail the write.
    int dir = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

// A missing file is no error: it gives true, empty text and `exists` false. False means that
// something is there but cannot be used, and Load then moves it aside.
bool ReadFile(const fs::path& path, std::string& text, bool& exists, std::string& error)
{
    text.clear();
    exists = false;
    // O_NOFOLLOW makes a symbolic link at the path fail to open, so it counts as present but
    // unreadable.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        if (errno == ENOENT)
            return true;
        // Something is there that we cannot read; it must not be replaced.
        exists = true;
        error = "cannot open " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    exists = true;
    struct stat st {};
    // Asked of the open descriptor, not the path, so the file checked is the file read even if the
    // path is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<uintmax_t>(st.st_size) > kMaxFileSize) {
        error = path.string() + " is not a preference file";
        ::close(fd);
        return false;
    }
    char buf[8192];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = "cannot read " + path.string() + ": " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        text.append(buf, static_cast<size_t>(n));
        // Checked again while reading, as the file may grow after fstat.
        if (text.size() > kMaxFileSize) {
            error = path.string() + " is too large";
            ::close(fd);
            return false;
        }
    }
    ::close(fd);
    return true;
}

// Moves a damaged file aside, under a name not yet taken, before anything
// replaces it.
void KeepDamaged(const fs::path& path)
{
    for (int n = 0; n < 100; ++n) {
        fs::path aside = path;
        aside += n == 0 ? std::string(".damaged") : ".damaged-" + std::to_string(n);
        std::error_code ec;
        // symlink_status does not follow links, so a dangling link also counts as taken. The names
        // tried are .damaged, .damaged-1 and so on up to .damaged-99.
        if (fs::symlink_status(aside, ec).type() != fs::file_type::not_found)
            continue;
        ::rename(path.c_str(), aside.c_str());
        return;
    }
}

// Reads the domain's file into `stored`, replacing what was held.
void Load(const std::string& domainID, Domain& domain)
{
    fs::path path = FilePath(domainID);
    std::string text;
    bool exists = false;
    std::string error;
    std::map<std::string, CFPropertyValue> values;
    if (!ReadFile(path, text, exists, error)) {
        domain.lastError = error;
        if (exists)
            KeepDamaged(path);
    } else if (!Parse(text, values, error)) {
        domain.lastError = path.string() + ": " + error;
        // The damaged file goes aside whole; its readable entries stay the
        // domain's file.
        KeepDamaged(path);
        std::string ignored;
        WriteAtomically(path, Serialise(values), ignored);
    }
    // Set even after a failure, with whatever could be read, so a bad file is not read again at
    // each access; only a synchronise or a reset reads it anew.
    domain.stored = std::move(values);
    domain.loaded = true;
}

// Reads the file at the domain's first use. The reference stays good while gLock is held: std::map
// does not move its elements when others are added.
Domain& LoadedDomain(const std::string& applicationID)
{
    std::string id = Resolve(applicationID);
    Domain& domain = gDomains[id];
    if (!domain.loaded)
        Load(id, domain);
    return domain;
}

// An advisory lock on the domain's file across processes.
class FileLock {
public:
    explicit FileLock(const fs::path& path)
    {
        // The lock is on a file of its own because WriteAtomically puts a new file in the
        // preference file's place; a lock on the old one would not stop a process opening the new
        // one.
        fs::path lock = path;
        lock += ".lock";
        std::error_code ec;
        fs::create_directories(path.parent_path(), ec);
        m_fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        // Waits until any other holder is done. Closing the descriptor in the destructor gives the
        // lock up; the .lock file itself stays.
        if (m_fd >= 0)
            ::flock(m_fd, LOCK_EX);
    }
    ~FileLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int m_fd = -1;
};

}

std::string CFPreferencesCurrentApplicationID()
{
    std::lock_guard lock(gLock);
    return Resolve(kCFPreferencesCurrentApplication);
}

void CFPreferencesSetCurrentApplicationID(std::string applicationID)
{
    std::lock_guard lock(gLock);
    gCurrentApplicationID = std::move(applicationID);
}

// A pending change hides the stored value. A pending removal returns its empty optional at once,
// so the key reads as absent though the file still has it.
std::optional<CFPropertyValue> CFPreferencesCopyAppValue(const std::string& key, const std::string& applicationID)
{
    std::lock_guard lock(gLock);
    Domain& domain = LoadedDomain(applicationID);
    if (auto p = domain.pending.find(key); p != domain.pending.end())
        return p->second;
    if (auto s = domain.stored.find(key); s != domain.stored.end())
        return s->second;
    return std::nullopt;
}

// Changes memory only: the value, or the removal when it is empty, waits in `pending` until
// CFPreferencesAppSynchronize writes it.
void CFPreferencesSetAppValue(const std::string& key, const std::optional<CFPropertyValue>& value,
    const std::string& applicationID)
{
    std::lock_guard lock(gLock);
    LoadedDomain(applicationID).pending[key] = value;
}

// Merges pending changes into a fresh read of the file. If the file has a=1, another process added
// c=3, and b=2 and the removal of a are pending, the result is b=2 and c=3. With nothing pending
// it only refreshes `stored`.
bool CFPreferencesAppSynchronize(const std::string& applicationID)
{
    std::lock_guard lock(gLock);
    std::string id = Resolve(applicationID);
    Domain& domain = gDomains[id];
    fs::path path = FilePath(id);
    // Held from before the read until after the write; otherwise another process could write in
    // between and lose its change.
    FileLock fileLock(path);

    // Start from the file as it is now, so changes of other processes stay.
    std::map<std::string, std::optional<CFPropertyValue>> pending = std::move(domain.pending);
    // A moved-from map has unspecified contents, so it is emptied explicitly.
    domain.pending.clear();
    Load(id, domain);
    if (pending.empty())
        return true;

    std::map<std::string, CFPropertyValue> merged = domain.stored;
    for (const auto& [key, value] : pending) {
        if (value)
            merged[key] = *value;
        else
            merged.erase(key);
    }
    std::string error;
    if (!WriteAtomically(path, Serialise(merged), error)) {
        domain.lastError = error;
        // The changes go back so that reads still show them and the next synchronise tries again.
        // None can have been added meanwhile, as gLock is held throughout.
        domain.pending = std::move(pending);
        return false;
    }
    domain.stored = std::move(merged);
    return true;
}

// Lists the keys that CFPreferencesCopyAppValue would find. With a and b stored, a pending removal
// of a and a pending new c, the result is b and c.
std::vector<std::string> CFPreferencesCopyKeyList(const std::string& applicationID, const std::string& user,
    const std::string& host)
{
    if (user != kCFPreferencesCurrentUser || host != kCFPreferencesAnyHost)
        return {};
    std::lock_guard lock(gLock);
    Domain& domain = LoadedDomain(applicationID);
    std::vector<std::string> keys;
    for (const auto& [key, value] : domain.stored) {
        auto p = domain.pending.find(key);
        if (p == domain.pending.end() || p->second)
            keys.push_back(key);
    }
    for (const auto& [key, value] : domain.pending) {
        // Keys also in `stored` were handled by the first loop; leaving them out here prevents
        // duplicates.
        if (value && !domain.stored.count(key))
            keys.push_back(key);
    }
    // The second loop appended its keys after the stored ones, so the order has to be restored.
    std::sort(keys.begin(), keys.end());
    return keys;
}

std::string CFPreferencesFilePath(const std::string& applicationID)
{
    std::lock_guard lock(gLock);
    return FilePath(Resolve(applicationID)).string();
}

std::string CFPreferencesCopyLastError(const std::string& applicationID)
{
    std::lock_guard lock(gLock);
    // Looked up with find, so asking for an error neither creates the domain nor reads its file.
    auto d = gDomains.find(Resolve(applicationID));
    return d == gDomains.end() ? std::string() : d->second.lastError;
}

// Drops pending changes unwritten, along with the errors. Files and the current application ID
// stay, and each domain is read again at its next use.
void CFPreferencesResetAll()
{
    std::lock_guard lock(gLock);
    gDomains.clear();
}
