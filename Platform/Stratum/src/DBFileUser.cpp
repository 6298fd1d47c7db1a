/*
 * Joins a session to an open file for as long as the object lives: construction registers it with
 * the file, destruction takes it off again. SetLogin stores account, privileges and access bits
 * together; the access test and the account key lookup then read what it stored. The schema is
 * built on first request and kept until the destructor deletes it.
 */
#include "Stratum/DBFileUser.h"

#include "HostedFile.h"

#include "Stratum/DBData.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBSession.h"
#include "Stratum/DBUserAccountCatalog.h"
#include "Stratum/DBError.h"

namespace Vireo {

struct DBFileUser::SchemaHolder {
    explicit SchemaHolder(DBFile& f) : schema(f) {}
    DBSchema schema;
};

// Without a storage of its own the user works on the file's HBFile, so a null file needs a storage
// passed along.
DBFileUser::DBFileUser(DBSession& session, DBFile* file, HBFile* storage, uint8_t shareFlag)
    : m_session(&session), m_file(file), m_storage(storage ? storage : &file->GetHBFile()), m_shareFlag(shareFlag)
{
    if (m_file)
        m_file->AddUser(this);
}

DBFileUser::~DBFileUser()
{
    if (m_file)
        m_file->RemoveUser(this);
    delete m_schema;
}

DBSchema& DBFileUser::GetSchema()
{
    if (!m_schema)
        m_schema = new SchemaHolder(*m_file);
    return m_schema->schema;
}

HBAbstractKey DBFileUser::GetUserAccountKey() const
{
    return DBUserAccountCatalog(*m_file).GetAccountKey(m_account);
}

unistring DBFileUser::GetName() const
{
    return unistring::FromUTF8(m_file->GetPath().stem().string());
}

DBLocale DBFileUser::GetLocale() const { return m_file->GetLocale(); }

bool DBFileUser::HasAccess(uint32_t right) const
{
    // Every requested bit must be held, and a request of 0 is refused: access 5 grants 4 but not
    // 6.
    return (m_access & right) == right && right;
}

std::vector<unistring> DBFileUser::GetGuests() const
{
    if (m_file && m_file->IsHosted())
        return hosted::Guests(m_file->Handle(), m_file->GetPath().stem().string());
    return m_guests;
}

DBError DBFileUser::SetShareable(bool shareable)
{
    if (IsRemote())
        return DBError(DBErr::kUnsupported);
    // Guests have to be gone before sharing can be switched off.
    if (!shareable && !m_guests.empty())
        return DBError(823);
    if (shareable)
        ClearSharingFlags(kNotShared);
    else
        SetSharingFlags(kNotShared);
    return {};
}

DBError DBFileUser::GetValue(int32_t, DBCursor*, int16_t, DBData& result)
{
    result = DBData();
    return {};
}

void DBFileUser::SetLogin(const unistring& account, const HBAbstractKey& privileges, uint32_t access)
{
    m_account = account;
    m_privileges = privileges;
    m_access = access;
}

}
