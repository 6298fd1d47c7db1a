/*
 * Stores what a data source refers to, a list of database files or an ODBC source, as data items
 * of a catalogue member, and finds or opens the file behind it. The setters put their values into
 * the member's data and Commit makes them lasting. An ODBC password takes another path: the data
 * holds just a flag that there is one, while the text waits in memory until Commit hands it to the
 * system keyring. For files, GetReferencedFileUser tries the stored paths in order, first among
 * the files already open in the session.
 */
#include "Stratum/DBFileReference.h"

#include "Stratum/DBFile.h"
#include "Stratum/DBSession.h"

#include "Plinth/PasswordKeychain.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

namespace Vireo {

namespace {

const HBAbstractKey kKindKey = HBAbstractKey::Byte(DBFileReference::kKindData);
const HBAbstractKey kPathListKey = HBAbstractKey::Byte(DBFileReference::kPathListData);
const HBAbstractKey kDsnKey = HBAbstractKey::Byte(DBFileReference::kDsnData);
const HBAbstractKey kAuthKey = HBAbstractKey::Byte(DBFileReference::kAuthData);
const HBAbstractKey kFilterKey = HBAbstractKey::Byte(DBFileReference::kFilterData);

// The file open on the host a "tnnet:/host[:port]/file" path names (the
// host's name whatever its case, 5432 without port), or null.
DBFileUserPtr FindOpenHostedFile(const UniversalPath& path, const std::vector<DBFileUserPtr>& open)
{
    const std::string file = path.GetFileName();
    std::string host = path.GetPathElement(1);
    if (file.empty() || host.empty() || path.CountPathElements() < 3)
        return nullptr;
    uint16_t port = 5432;
    const size_t colon = host.rfind(':');
    const size_t bracket = host.rfind(']');
    // The last colon starts a port only if it is not inside brackets. In "[a:b]:5433" it stands at
    // 5, after the bracket at 4, and the port is 5433; in "[a:b]" it stands at 2, so 5432 remains.
    if (colon != std::string::npos && (bracket == std::string::npos || colon > bracket)) {
        const std::string digits = host.substr(colon + 1);
        // The limit of five digits is tested before the conversion, so stoul gets a number it can
        // hold. "70000" passes that limit and fails the range test.
        if (digits.empty() || digits.size() > 5 || !std::all_of(digits.begin(), digits.end(), ::isdigit)
            || std::stoul(digits) > 65535)
            return nullptr;
        port = uint16_t(std::stoul(digits));
        host.resize(colon);
    }
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    // DBFile gives hosted files an identity such as "host:alpha:5432/Orders", whose end must equal
    // ":5432/Orders". The host is compared apart from this because its case does not count, while
    // that of the file name does.
    std::string suffix = ":" + std::to_string(port);
    suffix += '/';
    suffix += file;
    for (const DBFileUserPtr& user : open) {
        const DBHostConnection* connection = user->GetHostConnection();
        const std::string identity = user->GetFile().GetIdentity();
        if (connection && StringCaseCompare(connection->hostName.str(), unistring::FromUTF8(host).str()) == 0
            && connection->port == port && identity.size() > suffix.size()
            && identity.compare(identity.size() - suffix.size(), suffix.size(), suffix) == 0)
            return user;
    }
    return nullptr;
}

// Member data: texts as a 32-bit length and UTF-8, flags as one byte each.
class Writer {
public:
    // The length is in bytes of UTF-8, not characters, with the high byte first: "ab" becomes 0,
    // 0, 0, 2, 97, 98.
    void Text(const unistring& text)
    {
        const std::string utf8 = text.ToUTF8();
        const uint32_t n = uint32_t(utf8.size());
        for (int shift = 24; shift >= 0; shift -= 8)
            m_bytes.push_back(uint8_t(n >> shift));
        m_bytes.insert(m_bytes.end(), utf8.begin(), utf8.end());
    }
    void Flag(bool on) { m_bytes.push_back(on ? 1 : 0); }
    std::vector<uint8_t> Take() { return std::move(m_bytes); }

private:
    std::vector<uint8_t> m_bytes;
};

// Reads back what Writer wrote, in the same order. It keeps a reference to the bytes, so the
// vector must outlive it.
class Reader {
public:
    explicit Reader(const std::vector<uint8_t>& bytes) : m_bytes(bytes) {}
    // False past the end or on a length the data does not hold.
    bool Text(unistring& out)
    {
        // m_at does not pass the size, so this subtraction cannot wrap around. Testing the rest
        // this way also avoids the overflow that adding a huge stored length to m_at could cause.
        if (m_bytes.size() - m_at < 4)
            return false;
        uint32_t n = 0;
        for (int i = 0; i < 4; ++i)
            n = (n << 8) | m_bytes[m_at++];
        if (m_bytes.size() - m_at < n)
            return false;
        out = unistring::FromUTF8(std::string(m_bytes.begin() + long(m_at), m_bytes.begin() + long(m_at + n)));
        m_at += n;
        return true;
    }
    bool Flag(bool& out)
    {
        if (m_at >= m_bytes.size())
            return false;
        out = m_bytes[m_at++] != 0;
        return true;
    }

private:
    const std::vector<uint8_t>& m_bytes;
    size_t m_at = 0;
};

}

DBFileReference::DBFileReference(DBCatalog& catalog, const HBAbstractKey& key) : DBCatalogMember(catalog, key) {}

// Wipes a password that was set but not committed.
DBFileReference::~DBFileReference() { ForgetPendingPassword(); }

DBFileReference::Kind DBFileReference::GetKind() const
{
    std::vector<uint8_t> bytes;
    // A missing item, a wrong length and an unknown value all read as kNone, so callers need no
    // error path.
    if (GetData(kKindKey, bytes) || bytes.size() != 1 || bytes[0] > kOdbc)
        return kNone;
    return Kind(bytes[0]);
}

// The same reading as GetKind, for callers that have the catalogue and a key but no member object.
DBFileReference::Kind DBFileReference::GetKindOf(const DBCatalog& catalog, const HBAbstractKey& member)
{
    std::vector<uint8_t> bytes;
    if (catalog.GetMemberData(member, kKindKey, bytes) || bytes.size() != 1 || bytes[0] > kOdbc)
        return kNone;
    return Kind(bytes[0]);
}

DBError DBFileReference::SetKind(Kind kind) { return SetData(kKindKey, { uint8_t(kind) }); }

bool DBFileReference::IsHosted() const
{
    if (GetKind() != kDatabaseFiles)
        return false;
    const std::vector<UniversalPath> list = GetUniversalPathList();
    // The first path alone decides: a list that begins with a file path counts as local even if a
    // hosted one follows.
    return !list.empty() && list.front().IsOfKind(UniversalPath::kType_TNNet);
}

bool DBFileReference::IsLocal() const { return GetKind() == kDatabaseFiles && !IsHosted(); }

std::vector<UniversalPath> DBFileReference::GetUniversalPathList() const
{
    std::vector<uint8_t> bytes;
    if (GetData(kPathListKey, bytes))
        return {};
    std::vector<UniversalPath> list
        = TextToUniversalPathList(unistring::FromUTF8(std::string(bytes.begin(), bytes.end())));
    // A damaged list may hold entries without a path: they name no file.
    std::erase_if(list, [](const UniversalPath& path) { return path.GetPath().empty(); });
    return list;
}

unistring DBFileReference::GetUniversalPathListAsString(const unistring& separator) const
{
    return UniversalPathListToUnistring(GetUniversalPathList(), separator.str());
}

// Replaces the whole list and makes the source one of database files. Every entry is parsed before
// anything is stored, so one bad entry leaves the old list and kind as they were.
DBError DBFileReference::SetUniversalPathListFromString(const unistring& text, const unistring& separator)
{
    std::vector<UniversalPath> list;
    const std::u16string& s = text.str();
    const std::u16string& sep = separator.str();
    size_t start = 0;
    while (start <= s.size()) {
        // An empty separator takes the whole text as one path.
        size_t end = sep.empty() ? std::u16string::npos : s.find(sep, start);
        if (end == std::u16string::npos)
            end = s.size();
        // Empty pieces, such as those between two separators in a row, are skipped.
        if (end > start) {
            UniversalPath path;
            if (!path.SetUserEntryFormat(unistring(s.substr(start, end - start))) || path.GetPath().empty())
                return DBError(kErrBadPathList);
            list.push_back(std::move(path));
        }
        // Stepping on by at least 1 lets the loop end when the separator is empty: end is then the
        // text's size, and start goes past it.
        start = end + std::max<size_t>(sep.size(), 1);
    }
    if (list.empty())
        return DBError(kErrBadPathList);
    // A source that was ODBC keeps no password once it refers to files.
    if (GetKind() == kOdbc) {
        // An empty password marked as changed makes Commit remove the keyring item.
        m_password.Wipe();
        m_passwordChanged = true;
    }
    const std::string stored = UniversalPathListToUnistring(list).ToUTF8();
    // The kind is set after the list, so a list that can't be stored does not change what the
    // source is.
    if (DBError e = SetData(kPathListKey, std::vector<uint8_t>(stored.begin(), stored.end())))
        return e;
    return SetKind(kDatabaseFiles);
}

unistring DBFileReference::GetDsn() const
{
    std::vector<uint8_t> bytes;
    // A name left from an earlier ODBC setting is not returned while the source is of another
    // kind.
    if (GetKind() != kOdbc || GetData(kDsnKey, bytes))
        return {};
    return unistring::FromUTF8(std::string(bytes.begin(), bytes.end()));
}

DBError DBFileReference::SetDsn(const unistring& dsn)
{
    const std::string utf8 = dsn.ToUTF8();
    if (DBError e = SetData(kDsnKey, std::vector<uint8_t>(utf8.begin(), utf8.end())))
        return e;
    return SetKind(kOdbc);
}

DBError DBFileReference::GetOdbcAuthProperties(OdbcAuth& out) const
{
    out = OdbcAuth();
    std::vector<uint8_t> bytes;
    // No stored properties is a normal state: the caller gets the defaults and no error.
    if (GetData(kAuthKey, bytes) || bytes.empty())
        return {};
    Reader in(bytes);
    bool hasPassword = false;
    if (!in.Text(out.user) || !in.Text(out.spn) || !in.Flag(out.prompt) || !in.Flag(out.singleSignOn)
        || !in.Flag(hasPassword))
        return DBError(DBErr::kDamaged);
    // A password set since the last Commit or Abort goes before the keyring, which still holds the
    // old one.
    if (m_passwordChanged) {
        out.password = unistring(m_password.str());
        return {};
    }
    // A keyring item the file does not know of (left by an edit that was
    // dropped) is not this reference's.
    if (!hasPassword)
        return {};
    unistring account;
    unistringSecure password;
    // If the keyring gives nothing the password stays empty and the call still succeeds, so the
    // other properties remain usable.
    if (PasswordKeychain::LookupPassword(KeyringPath(), account, password, false) == PasswordKeychain::kOK)
        out.password = unistring(password.str());
    return {};
}

DBError DBFileReference::SetOdbcAuthProperties(const OdbcAuth& auth, bool& errorInUser)
{
    errorInUser = false;
    Writer out;
    out.Text(auth.user);
    out.Text(auth.spn);
    out.Flag(auth.prompt);
    out.Flag(auth.singleSignOn);
    // The password itself is not written to the member's data, just whether there is one.
    // GetOdbcAuthProperties reads these five items in the same order.
    out.Flag(!auth.password.empty());
    if (DBError e = SetData(kAuthKey, out.Take()))
        return e;
    m_password.Assign(auth.password.str());
    m_passwordChanged = true;
    return {};
}

DBError DBFileReference::GetOdbcFilterProperties(OdbcFilter& out) const
{
    out = OdbcFilter();
    std::vector<uint8_t> bytes;
    if (GetData(kFilterKey, bytes) || bytes.empty())
        return {};
    Reader in(bytes);
    // The order here must match the one SetOdbcFilterProperties writes, because the data holds no
    // names or tags.
    if (!in.Text(out.catalog) || !in.Text(out.schema) || !in.Text(out.table) || !in.Flag(out.any)
        || !in.Flag(out.tables) || !in.Flag(out.views) || !in.Flag(out.systemTables))
        return DBError(DBErr::kDamaged);
    return {};
}

DBError DBFileReference::SetOdbcFilterProperties(const OdbcFilter& filter)
{
    Writer out;
    out.Text(filter.catalog);
    out.Text(filter.schema);
    out.Text(filter.table);
    out.Flag(filter.any);
    out.Flag(filter.tables);
    out.Flag(filter.views);
    out.Flag(filter.systemTables);
    return SetData(kFilterKey, out.Take());
}

std::filesystem::path DBFileReference::KeyringPath() const
{
    // The serial key tells the file's sources apart: key 4 ends in "#odbc-4". A key that is not a
    // serial counts as 0.
    const uint64_t key = GetKey().IsSerial() ? GetKey().GetSerialKeyValue() : 0;
    return std::filesystem::path(GetCatalog().GetFile().GetPath().string() + "#odbc-" + std::to_string(key));
}

// Settles the keyring, then the member itself. If either fails, the pending password is kept, so
// that the commit can be tried again.
DBError DBFileReference::Commit()
{
    if (IsOpen() && m_passwordChanged) {
        // The keyring first: a password it refuses is never kept elsewhere.
        if (m_password.empty())
            PasswordKeychain::RemovePassword(KeyringPath());
        else if (PasswordKeychain::AddOrUpdatePassword(KeyringPath(), GetName(), m_password,
                     unistring::FromASCII("ODBC data source password"), true, false)
            != PasswordKeychain::kOK)
            return DBError(kErrPasswordNotKept);
    }
    if (DBError e = DBCatalogMember::Commit())
        return e;
    ForgetPendingPassword();
    return {};
}

// The keyring needs no undoing, since changes reach it only through Commit.
void DBFileReference::Abort()
{
    ForgetPendingPassword();
    DBCatalogMember::Abort();
}

void DBFileReference::ForgetPendingPassword()
{
    m_password.Wipe();
    m_passwordChanged = false;
}

// Gives the open file that the first fitting path names. Failing that, and if openIfNeeded is set,
// the session gets the usable local paths to open; otherwise the result is kFileMissing.
DBError DBFileReference::GetReferencedFileUser(DBFileUser& from, DBFileUserPtr& out, bool openIfNeeded) const
{
    out = nullptr;
    if (GetKind() != kDatabaseFiles)
        return DBError(DBErr::kUnsupported);
    const std::string base = from.GetFile().GetPath().string();
    DBSession& session = from.GetSession();
    std::vector<DBFileUserPtr> open;
    session.GetFileUserListCopy(open);
    // The paths in their order: the first that names an open file wins.
    std::vector<std::filesystem::path> candidates;
    // Each path is taken by value, because a relative one is made absolute below.
    for (UniversalPath path : GetUniversalPathList()) {
        if (path.IsOfKind(UniversalPath::kType_TNNet)) {
            // Files on a host are opened through the host's own login:
            // only one open already is found here.
            if (DBFileUserPtr hosted = FindOpenHostedFile(path, open)) {
                out = hosted;
                return {};
            }
            continue;
        }
        if (!path.HasFileName())
            continue;
        // Relative paths start from the file that holds the reference, not from the process's
        // working directory.
        path.SetAbsoluteFrom(base);
        if (!path.IsAbsolute())
            continue;
        // The path is noted before it is resolved, so one that can't be made canonical is still
        // tried when opening.
        candidates.emplace_back(path.GetPath());
        std::error_code ec;
        // GetIdentity forms its string by the same call, so a file reached through a link or
        // another spelling compares equal.
        const std::string identity = std::filesystem::weakly_canonical(candidates.back(), ec).string();
        if (ec)
            continue;
        for (const DBFileUserPtr& user : open)
            if (!user->IsRemote() && user->GetFile().GetIdentity() == identity) {
                out = user;
                return {};
            }
    }
    // With hosted paths alone there are no candidates, so a file on a host that is not open yet is
    // reported as missing even if opening was asked for.
    if (!openIfNeeded || candidates.empty())
        return DBError(DBErr::kFileMissing);
    return session.OpenFileUser(out, candidates, &from);
}

}
