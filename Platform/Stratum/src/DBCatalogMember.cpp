/*
 * Edits one catalogue member by collecting changes in memory and writing them together at the end.
 * Open claims the member in a set shared by the whole process, SetName and SetData record pending
 * values, Commit writes them inside a savepoint, and Abort drops them and gives up the claim.
 * Reads prefer a pending value to the stored one. A member made by Create is deleted again if its
 * edit is dropped before the first successful Commit. Writes to the catalogue run with its direct
 * mode on, and the former mode is put back afterwards.
 */
#include "Stratum/DBCatalogMember.h"

#include "Stratum/DBFile.h"

#include <mutex>
#include <set>
#include <string>
#include <tuple>

namespace Vireo {

namespace {

// Members being edited, by file, catalogue and member.
using EditKey = std::tuple<std::string, std::vector<uint8_t>, std::vector<uint8_t>>;
// Guards gEditing, so that testing for a claim and making it are one step across threads.
std::mutex gEditMutex;
std::set<EditKey> gEditing;

// The file's identity is part of the key, so equal catalogue and member keys in two files do not
// block one another.
EditKey KeyOf(const DBCatalog& c, const HBAbstractKey& k)
{
    return { c.GetFile().GetIdentity(), c.GetCatalogKey().Bytes(), k.Bytes() };
}

}

DBCatalogMember::DBCatalogMember(DBCatalog& catalog, const HBAbstractKey& key) : m_catalog(&catalog), m_key(key) {}

DBCatalogMember::~DBCatalogMember() { Abort(); }

void DBCatalogMember::SetKey(const HBAbstractKey& key)
{
    // The claim in gEditing is looked up by m_key, so it has to be released before the key
    // changes; afterwards the old entry could not be found.
    Abort();
    m_key = key;
}

DBError DBCatalogMember::Create(const unistring& name)
{
    Abort();
    bool direct = m_catalog->IsDirectMode();
    m_catalog->SetDirectMode(true);
    HBAbstractKey key;
    DBError e = m_catalog->CreateMember(name, key);
    m_catalog->SetDirectMode(direct);
    if (e)
        return e;
    m_key = key;
    ReportChange(key);
    e = Open();
    // Set once the edit is open. Until Commit or Delete clears it, Abort takes the new member out
    // of the catalogue again.
    m_created = !e;
    return e;
}

DBError DBCatalogMember::Duplicate(HBAbstractKey& newKey)
{
    unistring name;
    if (DBError e = GetName(name))
        return e;
    unistring candidate = name + u" Copy";
    // Tries names until FindByName knows none: "Log Copy", then "Log Copy 2", "Log Copy 3".
    for (int i = 2; m_catalog->FindByName(candidate) != KUnknown; ++i)
        candidate = name + u" Copy " + unistring::FromASCII(std::to_string(i)).str();
    DBFile& file = m_catalog->GetFile();
    // The new member, its copied tree and its flags are kept or undone together.
    if (DBError e = file.BeginSavepoint())
        return e;
    bool direct = m_catalog->IsDirectMode();
    m_catalog->SetDirectMode(true);
    DBError e = m_catalog->CreateMember(candidate.substr(0, size_t(GetMaxNameLen())), newKey);
    if (!e)
        e = file.GetHBFile().CopyTree(m_catalog->MemberStorageKey(m_key), file.GetHBFile(),
            m_catalog->MemberStorageKey(newKey));
    if (!e)
        e = m_catalog->SetMemberFlags(newKey, m_catalog->GetMemberFlags(m_key));
    m_catalog->SetDirectMode(direct);
    // The savepoint ends on both paths and keeps the work only when e is clear. Its own error is
    // reported only if no earlier one exists.
    if (DBError end = file.EndSavepoint(!e); !e)
        e = end;
    if (!e)
        ReportChange(newKey);
    return e;
}

DBError DBCatalogMember::Delete()
{
    // Deleting needs the claim too, so a member that another object is editing is refused with
    // kInUse.
    if (!m_open)
        if (DBError e = Open())
            return e;
    bool direct = m_catalog->IsDirectMode();
    m_catalog->SetDirectMode(true);
    DBError e = m_catalog->DeleteMember(m_key);
    m_catalog->SetDirectMode(direct);
    // Without this, the Abort below would try to delete a member created in this edit a second
    // time.
    if (!e)
        m_created = false;
    DBCatalogMember::Abort();
    if (!e)
        ReportChange(m_key);
    return e;
}

DBError DBCatalogMember::Open()
{
    if (m_open)
        return {};
    if (!Exists())
        return DBError(DBErr::kMemberMissing);
    if (m_catalog->GetFile().IsReadOnly())
        return DBError(DBErr::kAccessDenied);
    std::lock_guard lock(gEditMutex);
    // The insert reports false when the key is there already, which means that another object
    // holds the member.
    if (!gEditing.insert(KeyOf(*m_catalog, m_key)).second)
        return DBError(DBErr::kInUse);
    m_open = true;
    m_nameChanged = false;
    m_pending.clear();
    return {};
}

DBError DBCatalogMember::Commit()
{
    if (!m_open)
        return {};
    // Runs before anything is written. On failure the edit stays open with its pending values, so
    // the caller can correct them or abort.
    if (DBError e = Validate())
        return e;
    DBFile& file = m_catalog->GetFile();
    if (DBError e = file.BeginSavepoint())
        return e;
    bool direct = m_catalog->IsDirectMode();
    m_catalog->SetDirectMode(true);
    DBError e;
    if (m_nameChanged)
        e = m_catalog->SetMemberName(m_key, m_name);
    for (const auto& [k, v] : m_pending) {
        // After the first failure the remaining values are skipped, and the savepoint undoes those
        // already written.
        if (e)
            break;
        e = m_catalog->SetMemberData(m_key, k, v);
    }
    m_catalog->SetDirectMode(direct);
    if (DBError end = file.EndSavepoint(!e); !e)
        e = end;
    if (e)
        return e;
    // Must come before Abort, which deletes a member still marked as created.
    m_created = false;
    // Releases the edit; a kind's own Abort would undo what was just kept.
    DBCatalogMember::Abort();
    ReportChange(m_key);
    return {};
}

void DBCatalogMember::ReportChange(const HBAbstractKey& member) const
{
    m_catalog->GetFile().ReportCatalogChange(m_catalog->GetCatalogKey(), member);
}

void DBCatalogMember::Abort()
{
    if (!m_open)
        return;
    m_open = false;
    m_nameChanged = false;
    m_pending.clear();
    {
        // The inner block frees the mutex before the deletion and the change report below.
        std::lock_guard lock(gEditMutex);
        gEditing.erase(KeyOf(*m_catalog, m_key));
    }
    if (!m_created)
        return;
    m_created = false;
    bool direct = m_catalog->IsDirectMode();
    m_catalog->SetDirectMode(true);
    const DBError e = m_catalog->DeleteMember(m_key);
    m_catalog->SetDirectMode(direct);
    if (!e)
        ReportChange(m_key);
}

DBError DBCatalogMember::GetName(unistring& out) const
{
    if (m_open && m_nameChanged) {
        out = m_name;
        return {};
    }
    return m_catalog->GetMemberName(m_key, out);
}

unistring DBCatalogMember::GetName() const
{
    unistring n;
    GetName(n);
    return n;
}

DBError DBCatalogMember::BasicValidateName(const unistring& name)
{
    return name.empty() || name.size() > size_t(GetMaxNameLen()) ? DBError(DBErr::kNameInvalid) : DBError();
}

DBError DBCatalogMember::SetName(const unistring& name)
{
    if (!m_open)
        return DBError(DBErr::kInUse);
    if (DBError e = BasicValidateName(name))
        return e;
    // The member's own present name is allowed, since the search then finds m_key itself.
    HBAbstractKey other = m_catalog->FindByName(name);
    if (other != KUnknown && other != m_key)
        return DBError(DBErr::kNotUnique);
    m_name = name;
    m_nameChanged = true;
    return {};
}

DBError DBCatalogMember::GetData(const HBAbstractKey& dataKey, std::vector<uint8_t>& out) const
{
    auto it = m_pending.find(dataKey);
    if (m_open && it != m_pending.end()) {
        out = it->second;
        return {};
    }
    return m_catalog->GetMemberData(m_key, dataKey, out);
}

DBError DBCatalogMember::SetData(const HBAbstractKey& dataKey, std::vector<uint8_t> data)
{
    if (!m_open)
        return DBError(DBErr::kInUse);
    // A second value for the same key replaces the first; the catalogue is not touched until
    // Commit.
    m_pending[dataKey] = std::move(data);
    return {};
}

}
