/*
 * Keeps catalogues, each a set of named and ordered members, in the SQLite tables of a file, along
 * with data blobs filed under keys built from catalogue and member. Every writing method first
 * asks Writable, which wants an open catalogue unless direct writing is on, then alters rows, then
 * calls Changed to raise the catalogue's change count. Open begins a savepoint on the file, and
 * Commit or Abort ends it. Iterators copy the member keys when they are made and later compare
 * change counts to tell whether that copy still holds. Custom order lives in the pos column, with
 * the id settling ties.
 */
#include "Stratum/DBCatalog.h"

#include "Sql.h"
#include "Stratum/DBFile.h"

#include <algorithm>

namespace Vireo {

namespace DBCatalogKeys {
// These values are written into the cat column and into storage keys, so changing one would cut
// existing files off from their data. They must also stay distinct, as the catalogues share the
// same tables.
const HBAbstractKey kTables = HBAbstractKey::Byte(20);
const HBAbstractKey kTableAliases = HBAbstractKey::Byte(21);
const HBAbstractKey kRelationships = HBAbstractKey::Byte(22);
const HBAbstractKey kValueLists = HBAbstractKey::Byte(24);
const HBAbstractKey kPrivileges = HBAbstractKey::Byte(25);
const HBAbstractKey kFonts = HBAbstractKey::Byte(26);
const HBAbstractKey kCustomFunctions = HBAbstractKey::Byte(27);
const HBAbstractKey kFileReferences = HBAbstractKey::Byte(28);
const HBAbstractKey kAccounts = HBAbstractKey::Byte(29);
// Byte 23, left out of the list above, is followed by the table's serial number, so each table has
// a field catalogue of its own.
HBAbstractKey Fields(uint64_t table) { return HBAbstractKey::Byte(23) + HBAbstractKey::Serial(table); }
}

namespace {

const HBAbstractKey kMemberData = HBAbstractKey::Byte(0x30);

// The mask strips SQLite's extended codes down to the primary one: a unique violation, 2067,
// becomes 19, which is SQLITE_CONSTRAINT. Test for SQLITE_DONE before calling, because any code
// not named here, success included, turns into kDiskIO.
int16_t SqlError(int rc)
{
    return (rc & 0xFF) == SQLITE_BUSY ? DBErr::kInUse : (rc & 0xFF) == SQLITE_CONSTRAINT ? DBErr::kNotUnique
                                                                                          : DBErr::kDiskIO;
}

}

// Only a pointer to the file is kept, so the file must outlive the catalogue object.
DBCatalogCommon::DBCatalogCommon(DBFile& file, HBAbstractKey catalogKey) : m_file(&file), m_key(std::move(catalogKey)) {}

uint32_t DBCatalogCommon::GetModCount() const
{
    return m_file->CatalogModCount(m_key.Bytes());
}

// Call this after the write it reports. The first change inserts the catalogue's row with count 1
// and later ones add 1. Iterators detect edits through this count, so a write that skipped it
// would leave them trusting an old member list.
DBError DBCatalogCommon::Changed()
{
    sql::Stmt st(m_file->Handle(), "INSERT INTO catalog(cat, modcount) VALUES(?1, 1) "
                                   "ON CONFLICT(cat) DO UPDATE SET modcount = catalog.modcount + 1");
    st.bindBlob(1, m_key.Bytes());
    int rc = st.exec();
    m_file->Handle()->NoteCatalogChange();
    if (rc != SQLITE_DONE)
        return DBError(SqlError(rc));
    if (m_open)
        m_changed = true;
    return {};
}

// kAccessDenied means that the file is read-only; kInUse means that Open has not been called.
// m_direct lifts only the second condition.
DBError DBCatalogCommon::Writable() const
{
    if (m_file->IsReadOnly())
        return DBError(DBErr::kAccessDenied);
    if (!m_direct && !m_open)
        return DBError(DBErr::kInUse);
    return {};
}

// Calls do not nest: a second Open succeeds without another savepoint, and a single Commit or
// Abort ends the whole edit.
DBError DBCatalogCommon::Open(bool)
{
    if (m_open)
        return {};
    if (m_file->IsReadOnly())
        return DBError(DBErr::kAccessDenied);
    if (DBError e = m_file->BeginSavepoint())
        return e;
    m_open = true;
    m_changed = false;
    return {};
}

DBError DBCatalogCommon::Commit(bool)
{
    if (!m_open)
        return {};
    // The flags are cleared before the savepoint ends, so the catalogue counts as closed even when
    // EndSavepoint reports an error.
    m_open = false;
    m_changed = false;
    return m_file->EndSavepoint(true);
}

void DBCatalogCommon::Abort()
{
    if (!m_open)
        return;
    m_open = false;
    m_changed = false;
    m_file->EndSavepoint(false);
}

// The length byte marks where the catalogue key stops and the member begins; without it, a long
// catalogue key could look like a shorter one followed by a member. For kTables the key starts
// with the bytes 30 01 14 in hex.
HBAbstractKey DBCatalogCommon::MemberStorageKey(const HBAbstractKey& member) const
{
    return kMemberData + HBAbstractKey::Byte(uint8_t(m_key.Length())) + m_key + member;
}

DBError DBCatalogCommon::GetMemberData(const HBAbstractKey& member, const HBAbstractKey& dataKey,
    std::vector<uint8_t>& out) const
{
    // Through the file's kept statements: catalogues are read very often.
    sql::Stmt st(m_file->Statements(), "SELECT v FROM store WHERE k = ?");
    st.bindBlob(1, (MemberStorageKey(member) + dataKey).Bytes());
    const int rc = st.step();
    if (rc == SQLITE_ROW) {
        out = st.blob(0);
        return {};
    }
    // No row is an ordinary answer with a code of its own, kRecordMissing, and out keeps its old
    // content. Other results are passed on as database failures.
    return rc == SQLITE_DONE ? DBError(DBErr::kRecordMissing) : sql::Fail(rc);
}

DBError DBCatalogCommon::SetMemberData(const HBAbstractKey& member, const HBAbstractKey& dataKey,
    const std::vector<uint8_t>& data)
{
    if (DBError e = Writable())
        return e;
    if (DBError e = m_file->GetHBFile().Put(MemberStorageKey(member) + dataKey, data))
        return e;
    return Changed();
}

DBError DBCatalogCommon::GetMemberDataSwapped(const HBAbstractKey& member, const HBAbstractKey& dataKey, int16_t& v) const
{
    std::vector<uint8_t> b;
    if (DBError e = GetMemberData(member, dataKey, b))
        return e;
    if (b.size() != 2)
        return DBError(DBErr::kDamaged);
    // High byte first, whatever the machine's own order. The bytes FF FE make 65534, which as
    // int16_t is -2.
    v = int16_t(b[0] << 8 | b[1]);
    return {};
}

DBError DBCatalogCommon::SetMemberDataSwapped(const HBAbstractKey& member, const HBAbstractKey& dataKey, int16_t v)
{
    // Going through uint16_t keeps the sign out of the shift: -2 is written as FF FE, which the
    // reader above turns back into -2.
    return SetMemberData(member, dataKey, { uint8_t(uint16_t(v) >> 8), uint8_t(v & 0xFF) });
}

DBError DBCatalogCommon::GetMemberDataSwapped(const HBAbstractKey& member, const HBAbstractKey& dataKey, uint8_t& v) const
{
    std::vector<uint8_t> b;
    if (DBError e = GetMemberData(member, dataKey, b))
        return e;
    if (b.size() != 1)
        return DBError(DBErr::kDamaged);
    v = b[0];
    return {};
}

DBError DBCatalogCommon::SetMemberDataSwapped(const HBAbstractKey& member, const HBAbstractKey& dataKey, uint8_t v)
{
    return SetMemberData(member, dataKey, { v });
}

DBError DBCatalogCommon::GetMemberDataSwapped(const HBAbstractKey& dataKey, uint8_t& v) const
{
    // Data belonging to the catalogue as a whole is filed under KUnknown in place of a member.
    return GetMemberDataSwapped(KUnknown, dataKey, v);
}

DBError DBCatalogCommon::SetMemberDataSwapped(const HBAbstractKey& dataKey, uint8_t v)
{
    // Zero is stored by removing the entry. Reading it afterwards gives kRecordMissing rather than
    // 0, so callers have to treat a missing value as zero.
    if (v)
        return SetMemberDataSwapped(KUnknown, dataKey, v);
    if (DBError e = Writable())
        return e;
    if (DBError e = m_file->GetHBFile().DeleteTree(MemberStorageKey(KUnknown) + dataKey))
        return e;
    return Changed();
}

// One byte holds both answers: the low seven bits are the ordering and the top bit means
// descending, so 0x83 is ordering 3, descending. A missing, damaged or out-of-range value leaves
// the defaults set here, creation order ascending.
void DBCatalogCommon::GetStoredViewOrdering(int16_t& ordering, bool& ascending) const
{
    ordering = DBCatalog::kByCreation;
    ascending = true;
    uint8_t v = 0;
    if (GetMemberDataSwapped(KLastViewOrdering, v) || (v & 0x7F) < DBCatalog::kByCreation
        || (v & 0x7F) > DBCatalog::kByModified)
        return;
    ordering = int16_t(v & 0x7F);
    ascending = (v & 0x80) == 0;
}

// The change count and stamp are taken before the SELECT runs. A change slipping in between then
// makes the copy look outdated, which only costs a new iterator, instead of letting an old copy
// pass as current.
DBCatalog::DBMemberIterator::DBMemberIterator(const DBCatalog& catalog, int16_t ordering, bool descending)
    : m_catalog(&catalog), m_ordering(ordering), m_descending(descending), m_modCount(catalog.GetModCount()),
      m_fileStamp(sql::ChangeStamp(catalog.GetFile().Handle()))
{
    // Every ordering ends in id, so members with equal names, flags or places always come out in
    // the same sequence. An ordering not listed below falls back to id alone.
    const char* order = "id";
    switch (ordering) {
    case kByName: order = "name COLLATE tn_icu, id"; break;
    case kByKind: order = "flags, name COLLATE tn_icu, id"; break;
    case kByCustomOrder: order = "pos, id"; break;
    case kByModified: order = "modified, id"; break;
    default: break;
    }
    sql::Stmt st(catalog.GetFile().Statements(), std::string("SELECT id FROM member WHERE cat = ? ORDER BY ") + order);
    st.bindBlob(1, catalog.GetCatalogKey().Bytes());
    while (st.step() == SQLITE_ROW)
        m_keys.push_back(HBAbstractKey::Serial(uint64_t(st.i64(0))));
    // Reversing the finished list also reverses ties, which makes descending the exact mirror of
    // ascending. GetTrueIndexFromIndex relies on that when it counts from the end.
    if (descending)
        std::reverse(m_keys.begin(), m_keys.end());
}

// m_index is the 1-based place of the current member, and 0 means before the first. The first call
// returns m_keys[0] and leaves m_index at 1; past the end the position stays on the last member.
bool DBCatalog::DBMemberIterator::Next(HBAbstractKey& key)
{
    if (m_index >= GetCount())
        return false;
    key = m_keys[size_t(m_index++)];
    return true;
}

bool DBCatalog::DBMemberIterator::Prev(HBAbstractKey& key)
{
    // On the first member this fails without moving, so the position doesn't go back to before the
    // start.
    if (m_index <= 1)
        return false;
    --m_index;
    key = m_keys[size_t(m_index - 1)];
    return true;
}

bool DBCatalog::DBMemberIterator::Get(HBAbstractKey& key) const
{
    if (m_index < 1 || m_index > GetCount())
        return false;
    key = m_keys[size_t(m_index - 1)];
    return true;
}

HBAbstractKey DBCatalog::DBMemberIterator::GetCurrentMember() const
{
    HBAbstractKey k = KUnknown;
    Get(k);
    return k;
}

HBAbstractKey DBCatalog::DBMemberIterator::GetIndexedMember(int32_t index) const
{
    return index >= 1 && index <= GetCount() ? m_keys[size_t(index - 1)] : KUnknown;
}

int32_t DBCatalog::DBMemberIterator::GetIndexByKey(const HBAbstractKey& key) const
{
    // A single lookup is a plain search, since sorting would cost more than it saves. The second
    // lookup builds a sorted table of keys and places, and from then on binary search answers.
    // Results are 1-based, and 0 means not found.
    if (m_byKey.size() != m_keys.size() && m_lookups++ == 0) {
        const auto at = std::find(m_keys.begin(), m_keys.end(), key);
        return at == m_keys.end() ? 0 : int32_t(at - m_keys.begin() + 1);
    }
    if (m_byKey.size() != m_keys.size()) {
        m_byKey.clear();
        m_byKey.reserve(m_keys.size());
        for (size_t i = 0; i < m_keys.size(); ++i)
            m_byKey.emplace_back(m_keys[i], int32_t(i + 1));
        std::sort(m_byKey.begin(), m_byKey.end());
    }
    // Places start at 1, so the pair of key and 0 sorts just before that key's entry and
    // lower_bound lands on it.
    auto it = std::lower_bound(m_byKey.begin(), m_byKey.end(), std::make_pair(key, int32_t(0)));
    return it != m_byKey.end() && it->first == key ? it->second : 0;
}

// Translates a place in this iterator's order into the place in custom order, or 0 if there is
// none.
int32_t DBCatalog::DBMemberIterator::GetTrueIndexFromIndex(int32_t index) const
{
    if (index < 1 || index > GetCount())
        return 0;
    if (m_ordering == kByCustomOrder)
        return m_descending ? GetCount() + 1 - index : index;
    // Counts the members at or before this one by pos, then id, the same rule as the custom
    // ordering. If the member has been deleted since, the join is empty and the count is 0.
    sql::Stmt st(m_catalog->GetFile().Handle(),
        "SELECT count(*) FROM member m, member x WHERE x.cat = ?1 AND x.id = ?2 AND m.cat = ?1 "
        "AND (m.pos < x.pos OR (m.pos = x.pos AND m.id <= x.id))");
    st.bindBlob(1, m_catalog->GetCatalogKey().Bytes()).bind(2, int64_t(m_keys[size_t(index - 1)].GetSerialKeyValue()));
    return st.step() == SQLITE_ROW ? int32_t(st.i64(0)) : 0;
}

bool DBCatalog::DBMemberIterator::IsPositionValid() const
{
    // Nothing written to the file since: no need to read the catalogue's count.
    const int64_t stamp = sql::ChangeStamp(m_catalog->GetFile().Handle());
    if (stamp == m_fileStamp)
        return true;
    if (m_catalog->GetModCount() != m_modCount)
        return false;
    // The file changed but this catalogue did not. Remembering the new stamp lets the next call
    // take the short way out again.
    m_fileStamp = stamp;
    return true;
}

std::unique_ptr<DBCatalog::DBMemberIterator> DBCatalog::MakeIterator(int16_t ordering, bool descending) const
{
    return std::make_unique<DBMemberIterator>(*this, ordering, descending);
}

int32_t DBCatalog::GetMemberCount(bool) const
{
    sql::Connection* db = GetFile().Handle();
    const bool local = db->Sqlite() != nullptr;
    // Brought up to date with other sessions' commits.
    const int64_t stamp = db->ReadStamp();
    // The cached count is reused only if both the stamp and the number of rollbacks are unchanged.
    // Without a local SQLite handle the stamp is stored as -1 and each call counts anew.
    if (local && stamp == m_countStamp && db->Rollbacks() == m_countRollbacks)
        return m_count;
    sql::Stmt st(GetFile().Statements(), "SELECT count(*) FROM member WHERE cat = ?");
    st.bindBlob(1, GetCatalogKey().Bytes());
    if (st.step() != SQLITE_ROW)
        return 0;
    m_count = int32_t(st.i64(0));
    m_countStamp = local ? stamp : -1;
    m_countRollbacks = db->Rollbacks();
    return m_count;
}

bool DBCatalog::MemberExists(const HBAbstractKey& member) const
{
    // Only serial keys can be compared with the id column, and KUnknown stands for no member.
    if (!member.IsSerial() || member == KUnknown)
        return false;
    sql::Stmt st(GetFile().Statements(), "SELECT 1 FROM member WHERE cat = ? AND id = ?");
    st.bindBlob(1, GetCatalogKey().Bytes()).bind(2, int64_t(member.GetSerialKeyValue()));
    return st.step() == SQLITE_ROW;
}

// Returns KUnknown if nothing matches. The callback runs while the statement is still on the
// matching row, before this method returns.
HBAbstractKey DBCatalog::FindByName(const unistring& name, const std::function<void(const HBAbstractKey&)>& found) const
{
    const auto answer = [&](sql::Stmt& st) {
        const HBAbstractKey member = HBAbstractKey::Serial(uint64_t(st.i64(0)));
        if (found)
            found(member);
        return member;
    };
    // The cheap query comes first and settles names that differ only in ASCII case. "ÉTÉ" against
    // "été" fails there and is found by the scan below, so a name that doesn't exist costs a
    // reading of every member.
    sql::Stmt st(GetFile().Statements(), "SELECT id, name FROM member WHERE cat = ? AND name = ? COLLATE NOCASE");
    st.bindBlob(1, GetCatalogKey().Bytes()).bind(2, name.ToUTF8());
    if (st.step() == SQLITE_ROW)
        return answer(st);
    // NOCASE folds ASCII only; fall back to full case folding.
    sql::Stmt all(GetFile().Handle(), "SELECT id, name FROM member WHERE cat = ?");
    all.bindBlob(1, GetCatalogKey().Bytes());
    while (all.step() == SQLITE_ROW)
        if (StringCaseCompare(unistring::FromUTF8(all.text(1)), name) == 0)
            return answer(all);
    return KUnknown;
}

DBError DBCatalog::CreateMember(const unistring& name, HBAbstractKey& out, uint32_t flags)
{
    if (DBError e = Writable())
        return e;
    if (name.size() > size_t(GetMaxNameLen()))
        return DBError(DBErr::kNameInvalid);
    // One statement both reserves and returns the id. A new row stores nextkey 2 and returns 1;
    // the next call stores 3 and returns 2. Deleting a member doesn't lower the counter, so ids
    // are not handed out twice.
    sql::Stmt next(GetFile().Handle(), "INSERT INTO catalog(cat, nextkey) VALUES(?1, 2) "
                                       "ON CONFLICT(cat) DO UPDATE SET nextkey = catalog.nextkey + 1 RETURNING nextkey - 1");
    next.bindBlob(1, GetCatalogKey().Bytes());
    if (next.step() != SQLITE_ROW)
        return DBError(DBErr::kDiskIO);
    int64_t id = next.i64(0);
    next.exec();
    // The new member goes last in custom order, one above the highest pos; coalesce turns the null
    // maximum of an empty catalogue into 0, giving pos 1.
    sql::Stmt ins(GetFile().Handle(),
        "INSERT INTO member(cat, id, name, flags, pos, modified) VALUES(?1, ?2, ?3, ?4, "
        "(SELECT coalesce(max(pos), 0) + 1 FROM member WHERE cat = ?1), ?2)");
    ins.bindBlob(1, GetCatalogKey().Bytes()).bind(2, id).bind(3, name.ToUTF8()).bind(4, int64_t(flags));
    int rc = ins.exec();
    if (rc != SQLITE_DONE)
        return DBError(SqlError(rc));
    out = HBAbstractKey::Serial(uint64_t(id));
    return Changed();
}

DBError DBCatalog::DeleteMember(const HBAbstractKey& member)
{
    if (DBError e = Writable())
        return e;
    // This also turns KUnknown away, under which the catalogue keeps its own data; otherwise the
    // DeleteTree below would remove that.
    if (!MemberExists(member))
        return DBError(DBErr::kMemberMissing);
    sql::Stmt del(GetFile().Handle(), "DELETE FROM member WHERE cat = ? AND id = ?");
    del.bindBlob(1, GetCatalogKey().Bytes()).bind(2, int64_t(member.GetSerialKeyValue()));
    if (int rc = del.exec(); rc != SQLITE_DONE)
        return DBError(SqlError(rc));
    // The member's blobs are separate from its row and have to be removed too. The pos values of
    // the remaining members are left alone, so custom order may have gaps.
    if (DBError e = GetFile().GetHBFile().DeleteTree(MemberStorageKey(member)))
        return e;
    return Changed();
}

DBError DBCatalog::GetMemberName(const HBAbstractKey& member, unistring& out) const
{
    sql::Stmt st(GetFile().Statements(), "SELECT name FROM member WHERE cat = ? AND id = ?");
    st.bindBlob(1, GetCatalogKey().Bytes()).bind(2, int64_t(member.GetSerialKeyValue()));
    if (!member.IsSerial() || st.step() != SQLITE_ROW)
        return DBError(DBErr::kMemberMissing);
    out = unistring::FromUTF8(st.text(0));
    return {};
}

DBError DBCatalog::SetMemberName(const HBAbstractKey& member, const unistring& name)
{
    if (DBError e = Writable())
        return e;
    if (name.empty() || name.size() > size_t(GetMaxNameLen()))
        return DBError(DBErr::kNameInvalid);
    // A match on the member itself is allowed, so a rename that only changes case, "invoice" to
    // "Invoice", goes through.
    if (const HBAbstractKey other = FindByName(name); other != KUnknown && other != member)
        return DBError(DBErr::kNotUnique);
    // modified is a rank, not a time: a renamed member gets one more than the catalogue's highest
    // value. With 3, 5 and 4 present it becomes 6 and sorts last by modification.
    sql::Stmt st(GetFile().Handle(), "UPDATE member SET name = ?3, modified = "
                                     "(SELECT coalesce(max(modified), 0) + 1 FROM member WHERE cat = ?1) "
                                     "WHERE cat = ?1 AND id = ?2");
    st.bindBlob(1, GetCatalogKey().Bytes()).bind(2, int64_t(member.GetSerialKeyValue())).bind(3, name.ToUTF8());
    if (int rc = st.exec(); rc != SQLITE_DONE)
        return DBError(SqlError(rc));
    // An UPDATE that matches no row still ends in SQLITE_DONE, so the number of changed rows is
    // what reveals a missing member.
    if (GetFile().Handle()->Changes() == 0)
        return DBError(DBErr::kMemberMissing);
    return Changed();
}

uint32_t DBCatalog::GetMemberFlags(const HBAbstractKey& member) const
{
    sql::Stmt st(GetFile().Statements(), "SELECT flags FROM member WHERE cat = ? AND id = ?");
    st.bindBlob(1, GetCatalogKey().Bytes()).bind(2, int64_t(member.GetSerialKeyValue()));
    // 0 means either no flags or no such member; use MemberExists where the difference matters.
    return st.step() == SQLITE_ROW ? uint32_t(st.i64(0)) : 0;
}

DBError DBCatalog::SetMemberFlags(const HBAbstractKey& member, uint32_t flags)
{
    if (DBError e = Writable())
        return e;
    sql::Stmt st(GetFile().Handle(), "UPDATE member SET flags = ?3 WHERE cat = ?1 AND id = ?2");
    st.bindBlob(1, GetCatalogKey().Bytes()).bind(2, int64_t(member.GetSerialKeyValue())).bind(3, int64_t(flags));
    if (int rc = st.exec(); rc != SQLITE_DONE)
        return DBError(SqlError(rc));
    return Changed();
}

// Kept in a column of its own, pflags, so setting one kind of flags never disturbs the other.
uint32_t DBCatalog::GetPrivateMemberFlags(const HBAbstractKey& member) const
{
    sql::Stmt st(GetFile().Statements(), "SELECT pflags FROM member WHERE cat = ? AND id = ?");
    st.bindBlob(1, GetCatalogKey().Bytes()).bind(2, int64_t(member.GetSerialKeyValue()));
    return st.step() == SQLITE_ROW ? uint32_t(st.i64(0)) : 0;
}

DBError DBCatalog::SetPrivateMemberFlags(const HBAbstractKey& member, uint32_t flags)
{
    if (DBError e = Writable())
        return e;
    sql::Stmt st(GetFile().Handle(), "UPDATE member SET pflags = ?3 WHERE cat = ?1 AND id = ?2");
    st.bindBlob(1, GetCatalogKey().Bytes()).bind(2, int64_t(member.GetSerialKeyValue())).bind(3, int64_t(flags));
    if (int rc = st.exec(); rc != SQLITE_DONE)
        return DBError(SqlError(rc));
    return Changed();
}

// Closes the gaps in custom order without changing the sequence: places 1, 4 and 9 become 1, 2 and
// 3. The iterator walks a copied list, so rewriting pos on the way doesn't upset it.
DBError DBCatalog::RebuildOrdering()
{
    if (DBError e = Writable())
        return e;
    auto it = MakeIterator(kByCustomOrder);
    sql::Stmt st(GetFile().Handle(), "UPDATE member SET pos = ?3 WHERE cat = ?1 AND id = ?2");
    HBAbstractKey k;
    for (int32_t pos = 1; it->Next(k); ++pos) {
        st.reset();
        st.bindBlob(1, GetCatalogKey().Bytes()).bind(2, int64_t(k.GetSerialKeyValue())).bind(3, int64_t(pos));
        if (int rc = st.exec(); rc != SQLITE_DONE)
            return DBError(SqlError(rc));
    }
    return Changed();
}

// Moves the member to an absolute place and numbers all members from 1 again.
DBError DBCatalog::ShiftItemPosition(const HBAbstractKey& member, int32_t newPosition)
{
    if (DBError e = Writable())
        return e;
    auto it = MakeIterator(kByCustomOrder);
    std::vector<HBAbstractKey> keys;
    HBAbstractKey k;
    while (it->Next(k))
        if (k != member)
            keys.push_back(k);
    // Nothing was filtered out, so the member is not in this catalogue.
    if (keys.size() == size_t(it->GetCount()))
        return DBError(DBErr::kMemberMissing);
    // The place is clamped: 0 or less means first, and a value beyond the end means last. Moving A
    // to place 3 in A B C D leaves B C D, inserts at offset 2 and gives B C A D.
    size_t at = size_t(std::clamp<int32_t>(newPosition, 1, int32_t(keys.size()) + 1) - 1);
    keys.insert(keys.begin() + long(at), member);
    sql::Stmt st(GetFile().Handle(), "UPDATE member SET pos = ?3 WHERE cat = ?1 AND id = ?2");
    for (size_t i = 0; i < keys.size(); ++i) {
        st.reset();
        st.bindBlob(1, GetCatalogKey().Bytes()).bind(2, int64_t(keys[i].GetSerialKeyValue())).bind(3, int64_t(i + 1));
        if (int rc = st.exec(); rc != SQLITE_DONE)
            return DBError(SqlError(rc));
    }
    return Changed();
}

// Makes the iterator's sequence, or its reverse, the custom order, for instance to keep a sort by
// name. Only members in the iterator's copy are numbered; one created later keeps its old pos.
DBError DBCatalog::RebuildOrdering(const DBMemberIterator& it, bool reverse)
{
    if (DBError e = Writable())
        return e;
    const int32_t count = it.GetCount();
    sql::Stmt st(GetFile().Handle(), "UPDATE member SET pos = ?3 WHERE cat = ?1 AND id = ?2");
    for (int32_t i = 1; i <= count; ++i) {
        HBAbstractKey k = it.GetIndexedMember(reverse ? count + 1 - i : i);
        st.reset();
        st.bindBlob(1, GetCatalogKey().Bytes()).bind(2, int64_t(k.GetSerialKeyValue())).bind(3, int64_t(i));
        if (int rc = st.exec(); rc != SQLITE_DONE)
            return DBError(SqlError(rc));
    }
    return Changed();
}

// index is a place in the iterator's order, but delta counts places in the stored custom order,
// whichever way the iterator sorts.
DBError DBCatalog::ShiftItemPosition(const DBMemberIterator& it, int32_t index, int32_t delta)
{
    int32_t trueIndex = it.GetTrueIndexFromIndex(index);
    if (trueIndex == 0)
        return DBError(DBErr::kMemberMissing);
    return ShiftItemPosition(trueIndex, delta);
}

DBError DBCatalog::ShiftItemPosition(int32_t trueIndex, int32_t delta)
{
    if (DBError e = Writable())
        return e;
    const int32_t count = GetMemberCount();
    if (trueIndex < 1 || trueIndex > count)
        return DBError(DBErr::kMemberMissing);
    // A move past either end stops at the end. If that leaves the member where it is, the call
    // succeeds without touching the change count.
    const int32_t target = std::clamp(trueIndex + delta, int32_t(1), count);
    if (target == trueIndex)
        return {};
    // The member takes a place number between those of the member at the
    // target place and of its neighbour beyond it, so only its own row is
    // written; when none is free, every place is numbered anew first, far
    // apart, in one statement (the order stays, a number is no place).
    constexpr int64_t kApart = 1024;
    // Example: with five members, moving place 2 by 2 gives target 4 and neighbour 5, so places 2
    // to 5 are read. The member must land between 4 and 5, because those after it close up once it
    // leaves place 2.
    const bool down = target > trueIndex;
    const int32_t beyond = down ? target + 1 : target - 1;
    const int32_t first = std::max(1, std::min(trueIndex, beyond)), last = std::min(count, std::max(trueIndex, beyond));
    int64_t id = 0, lo = 0, hi = 0;
    // The places from first to last, read in one pass.
    const auto between = [&]() {
        sql::Stmt st(GetFile().Statements(), "SELECT id, pos FROM member WHERE cat = ?1 ORDER BY pos, id LIMIT ?2 OFFSET ?3");
        st.bindBlob(1, GetCatalogKey().Bytes()).bind(2, int64_t(last - first + 1)).bind(3, int64_t(first - 1));
        std::vector<std::pair<int64_t, int64_t>> run;
        while (st.step() == SQLITE_ROW)
            run.emplace_back(st.i64(0), st.i64(1));
        // A short run means that the rows no longer agree with the count taken above, and the
        // offsets below would reach past the end of it.
        if (run.size() != size_t(last - first + 1))
            return false;
        id = run[size_t(trueIndex - first)].first;
        const int64_t near = run[size_t(target - first)].second;
        // At either end there is no neighbour, so one is assumed 2048 away. If the last member has
        // pos 3072, far is 5120 and the moved member gets 4096.
        const int64_t far = beyond < 1 || beyond > count ? (down ? near + 2 * kApart : near - 2 * kApart)
                                                         : run[size_t(beyond - first)].second;
        lo = std::min(near, far);
        hi = std::max(near, far);
        return true;
    };
    if (!between())
        return DBError(DBErr::kDiskIO);
    // A whole number strictly between the two needs a gap of at least 2: 3 and 5 leave room for 4,
    // while 3 and 4 leave none, nor do equal places.
    if (hi - lo < 2) {
        // row_number follows the same pos and id order as the reads, so only the numbers change.
        // The third and fourth members, once at 3 and 4, now stand at 3072 and 4096. The 1024 here
        // goes with kApart.
        sql::Stmt renumber(GetFile().Handle(),
            "UPDATE member SET pos = r.n * 1024 FROM (SELECT id, row_number() OVER (ORDER BY pos, id) AS n FROM member"
            " WHERE cat = ?1) AS r WHERE member.cat = ?1 AND member.id = r.id");
        renumber.bindBlob(1, GetCatalogKey().Bytes());
        if (int rc = renumber.exec(); rc != SQLITE_DONE)
            return DBError(SqlError(rc));
        // lo and hi still hold the old places, so they must be read again before the midpoint is
        // taken.
        if (!between() || hi - lo < 2)
            return DBError(DBErr::kDiskIO);
    }
    // The midpoint is strictly inside the gap, so ids don't decide the result: between 3072 and
    // 4096 the member gets 3584.
    sql::Stmt put(GetFile().Statements(), "UPDATE member SET pos = ?3 WHERE cat = ?1 AND id = ?2");
    put.bindBlob(1, GetCatalogKey().Bytes()).bind(2, id).bind(3, lo + (hi - lo) / 2);
    if (int rc = put.exec(); rc != SQLITE_DONE)
        return DBError(SqlError(rc));
    return Changed();
}

}
