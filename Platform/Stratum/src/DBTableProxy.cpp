/*
 * Reads and writes the records of one table occurrence through SQL, applying the login's rights,
 * the record limits and the fields' rules. NewRecord, DeleteRecord, SetField and SetFields first
 * check for damage and rights. A field edit then goes through WriteField, which converts and
 * validates the value, stores it with WriteValue and brings stored calculations up to date. Work
 * of several statements runs in a savepoint, so it holds as a whole or not at all. Definitions,
 * limits and the row count are kept with stamps of the file and read again once those have moved.
 */
#include "Stratum/DBTableProxy.h"

#include "DBStoredRun.h"
#include "HostedFile.h"
#include "Sql.h"
#include "VisibleRows.h"
#include "Stratum/DBCalcFormula.h"
#include "Stratum/DBFieldSpec.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBLockMgr.h"
#include "Stratum/DBPrivileges.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBUserAccountCatalog.h"
#include "Stratum/DBValueList.h"
#include "Plinth/TextBuffer.h"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace Vireo {

namespace {

// A file whose pages failed the check at open names its damage (and so
// recovery) to an edit, not only that it is read-only.
DBError RefuseChangesOfDamagedFile(DBFileUser& user)
{
    // Answers for damage only; a sound file gives no error here, even if it cannot be written for
    // another reason.
    const HBFile& file = user.GetHBFile();
    return file.IsDamaged() ? file.ReadOnlyError() : DBError();
}

// Damage met by a change (an index out of order passes the check at open)
// names the file, whose alert points to recovery.
DBError NamingTheFile(DBFileUser& user, DBError e)
{
    // Only a damage error that does not yet name a file is rebuilt. Other errors pass through
    // unchanged, so passing one through twice does no harm.
    DBFileError known;
    if (e.Code() != DBErr::kDamaged || DBFileError::Retrieve(e, known))
        return e;
    return DBFileError::Make(DBErr::kDamaged,
        DBFileError(DBErr::kDamaged, unistring::FromUTF8(user.GetHBFile().GetPath().string())));
}

// The stream of a container value that refers to a file: no stream of
// content has a control character in its type.
constexpr const char* kReferenceStream = "\x01REF";

// Raised while the engine evaluates a formula of its own (a record limit, a
// stored calculation, an auto-entered value): its reads are not limited.
thread_local int tEngineFormulaDepth = 0;

// Turns the record limits off on this thread for as long as it lives. It counts and does not just
// set a flag, because a formula can lead to another: the limits come back only when the outermost
// ends. The destructor also covers early returns. A copy would count down twice for one count up,
// so copying is ruled out.
struct EngineFormula {
    EngineFormula() { ++tEngineFormulaDepth; }
    ~EngineFormula() { --tEngineFormulaDepth; }
    EngineFormula(const EngineFormula&) = delete;
    EngineFormula& operator=(const EngineFormula&) = delete;
};

}

// A kept SELECT is good only for the very definitions it was built from, so the two maps are
// compared by address. m_findSelects holds on to its map, which keeps that address from being used
// again for a newer one. The result points into the cache and lasts until KeepFindSelect changes
// it.
const std::string* DBTableProxy::KeptFindSelect(const std::string& shape) const
{
    if (!m_findSelects || !m_defs->fields || m_findSelects->fields != m_defs->fields)
        return nullptr;
    auto it = m_findSelects->byShape.find(shape);
    return it == m_findSelects->byShape.end() ? nullptr : &it->second;
}

void DBTableProxy::KeepFindSelect(const std::string& shape, const std::string& select) const
{
    // A few shapes are what a window asks again and again.
    constexpr size_t kMostShapes = 64;
    // Without definitions there is nothing to tie the SELECT to, so it is not kept.
    if (!m_defs->fields)
        return;
    // The set starts afresh when the definitions were read again or when 64 shapes are held. There
    // is no record of which shape was used last.
    if (!m_findSelects || m_findSelects->fields != m_defs->fields || m_findSelects->byShape.size() >= kMostShapes) {
        m_findSelects = std::make_shared<FindSelects>();
        m_findSelects->fields = m_defs->fields;
    }
    m_findSelects->byShape[shape] = select;
}

DBError DBTableProxy::FieldError(int16_t code, uint64_t field, int16_t repetition) const
{
    DBFieldError info { m_table, field, repetition, {}, {} };
    // A field that is not there has no name to give.
    if (Fields().count(field))
        info.name = DBFieldSpec { m_alias, field, repetition }.GetName(m_user->GetSchema());
    return DBFieldError::Make(code, std::move(info));
}

// The base table is looked up once, here, and the other methods work with the number kept.
DBTableProxy::DBTableProxy(DBFileUser& user, uint64_t alias) : m_user(&user), m_alias(alias)
{
    m_table = user.GetSchema().GetAliasTable(alias);
}

// Gives the definitions of the table's fields by their id, reading them again only if they may
// have changed. The tests run from the cheapest to the dearest: stamps already at hand, the
// catalogue's stamp, the stamp of a read, and last the catalogue's own count. The reference is
// into a shared map and lasts only until a later call replaces that map.
const std::map<uint64_t, DBFieldDefinition>& DBTableProxy::Fields() const
{
    // A changed definition changes the catalogue's count; nothing changed
    // since it was read, the count stands.
    sql::Connection* db = m_user->GetFile().Handle();
    // Within one scoped read the count stands while this connection writes
    // nothing (its stamp stands then).
    const uint64_t read = db->ScopedRead();
    if (m_defs->fields && read && read == m_defs->read && sql::ChangeStamp(db) == m_defs->stamp)
        return *m_defs->fields;
    // A local file's stamp, taken once a read has begun, is the version of
    // the file that read sees: one that stands since the definitions were
    // read shows that no connection has changed the file since. Outside a
    // scoped read a read begins and ends for it.
    const bool local = db->Sqlite() != nullptr;
    // The stamp vouches for the definitions only if it was taken together with their read and
    // nothing has been rolled back since.
    const bool stampHolds = m_defs->fields && local && m_defs->stampRead && db->Rollbacks() == m_defs->rollbacks;
    // The stamp moves once a read of this connection sees another's change,
    // or once this one writes.
    if (stampHolds && m_keepRead && !read && sql::ChangeStamp(db) == m_defs->stamp)
        return *m_defs->fields;
    // Taken before anything is read, so a change while they are read shows
    // at the next look.
    const int64_t catalogs = local ? db->CatalogStamp() : -1;
    // On a hosted file catalogs is -1, and the test of local keeps two such values from passing as
    // a match.
    if (m_defs->fields && local && catalogs == m_defs->catalogs)
        return *m_defs->fields;
    if (stampHolds) {
        // The stamps are noted anew even though nothing is read, so that the cheaper tests above
        // can answer next time.
        if (db->ReadStamp() == m_defs->stamp) {
            m_defs->read = read;
            m_defs->catalogs = catalogs;
            return *m_defs->fields;
        }
    }
    // Where the stamp does not follow the catalogues, finding it unmoved proves nothing about the
    // definitions, and the count below has to decide.
    const int64_t stamp = sql::ChangeStamp(db);
    if (m_defs->fields && stamp == m_defs->stamp && db->StampFollowsCatalogs())
        return *m_defs->fields;
    DBFieldCatalog fields = m_user->GetSchema().GetFieldCatalog(m_table);
    // Every definition in one range of the keyed storage: they sit below
    // the field catalogue's members, under the definition key.
    HBAbstractKey prefix = fields.MemberStorageKey(KNull);
    // Together with prefix this bounds the keys that begin with prefix, so one range query covers
    // them.
    std::vector<uint8_t> end = prefix.PrefixEnd();
    auto fieldsOut = std::make_shared<std::map<uint64_t, DBFieldDefinition>>();
    const auto take = [&](sql::Stmt& st) {
        HBAbstractKey member = HBAbstractKey(st.blob(0)).Suffix(prefix.Length());
        // member is the serial key followed by the data key (1: definition).
        const auto& b = member.Bytes();
        // The first byte gives the length of the serial number, so a whole key is that length plus
        // 2. With 2 bytes of number the key has 4: the 2, the two bytes, and a closing 1. Other
        // data kept in the same range fails this test and is passed over.
        if (b.empty() || size_t(b[0]) + 2 != b.size() || b.back() != 1)
            return;
        HBAbstractKey key(std::vector<uint8_t>(b.begin(), b.end() - 1));
        DBFieldDefinition d;
        // A definition that cannot be decoded is left out, and its field then counts as missing.
        if (DBFieldDefinition::Decode(st.blob(1), d))
            fieldsOut->emplace(key.GetSerialKeyValue(), std::move(d));
    };
    // The read of the count starts the scoped read's view of the file,
    // which its stamp then follows; on a local file the stamp after the
    // read is that of the version it read.
    const auto noteRead = [&] {
        // In a scoped read or on a local file the stamp is taken now, after the read has begun.
        // Otherwise the earlier one is kept, so that a change made while reading shows at the next
        // call.
        m_defs->stamp = read || local ? sql::ChangeStamp(db) : stamp;
        m_defs->stampRead = local;
        m_defs->rollbacks = db->Rollbacks();
        m_defs->read = read;
        m_defs->catalogs = catalogs;
    };
    // A local proxy with none read yet reads them without the count, and
    // its stamp is that of their read: once the stamp moves, the unknown
    // count has them read again, once.
    const bool countless = !m_defs->fields && local;
    uint32_t modCount = 0;
    if (!countless) {
        // If the count is the one noted before, the definitions at hand still stand, now under
        // fresh stamps.
        modCount = fields.GetModCount();
        noteRead();
        if (m_defs->fields && m_defs->modCountKnown && modCount == m_defs->modCount)
            return *m_defs->fields;
    }
    m_defs->modCount = modCount;
    // Without a known count, modCount is just a 0 put there; this flag keeps it from being matched
    // with a real count of 0.
    m_defs->modCountKnown = !countless;
    sql::Stmt st(m_user->GetFile().Statements(), HBFile::RangeText());
    st.bindBlob(1, prefix.Bytes()).bindBlob(2, end);
    while (st.step() == SQLITE_ROW)
        take(st);
    // Here the stamp has to wait until the rows are read, as it stands for the version of the file
    // that this read saw.
    if (countless)
        noteRead();
    // The new map goes in only once it is filled, which also makes the kept SELECT texts invalid
    // through their changed address.
    m_defs->fields = std::move(fieldsOut);
    return *m_defs->fields;
}

// Says whether a field may be named in a query for the whole record. Only a hosted file with a
// login short of global access hides fields, namely those whose access is below 2. DBStoredRun
// leaves out the columns refused here.
bool DBTableProxy::ReadsWithRecord(uint64_t field) const
{
    if (!m_user->GetFile().IsHosted() || m_user->HasGlobalAccess())
        return true;
    // Called for its effect: it brings m_defs up to date, and the count compared next is read from
    // there.
    Fields();
    if (!m_unreadable || m_unreadableModCount != m_defs->modCount) {
        auto hidden = std::make_shared<std::vector<uint64_t>>();
        DBCatalog sets(m_user->GetFile(), DBCatalogKeys::kPrivileges);
        DBPrivileges privileges(sets, m_user->GetPrivilegesKey());
        for (const auto& [f, def] : *m_defs->fields)
            if (privileges.GetFieldAccess(HBAbstractKey::Serial(m_table), HBAbstractKey::Serial(f)) < 2)
                hidden->push_back(f);
        // The list was filled in the order of the map, ascending by field, as the binary search
        // below requires.
        m_unreadable = std::move(hidden);
        m_unreadableModCount = m_defs->modCount;
    }
    return !std::binary_search(m_unreadable->begin(), m_unreadable->end(), field);
}

// Copies the definition out, so the caller's copy does not depend on how long the shared map
// lasts.
DBError DBTableProxy::GetFieldDefinition(uint64_t field, DBFieldDefinition& out) const
{
    const auto& fields = Fields();
    auto it = fields.find(field);
    if (it == fields.end())
        return FieldError(DBErr::kFieldMissing, field, 1);
    out = it->second;
    return {};
}

// Counts the records the login can see. A count below 0 means that none was taken yet; otherwise
// it stands until the stamp of the rows moves.
int64_t DBTableProxy::GetRowCount() const
{
    sql::Connection* db = m_user->GetFile().Handle();
    const int64_t stamp = VisibleRows::RowsStamp(*this);
    if (m_rowCount->count < 0 || m_rowCount->stamp != stamp) {
        VisibleRows visible(*this);
        sql::Stmt st(db, "SELECT count(*) FROM " + sql::Ident(DBSchema::TableName(m_table)) + VisibleRows::Where(*this));
        m_rowCount->count = st.step() == SQLITE_ROW ? st.i64(0) : 0;
        m_rowCount->stamp = stamp;
    }
    return m_rowCount->count;
}

// Asks the table itself, without the record limits, so a record hidden from the login counts as
// existing too. GetField calls it only after the limit has been checked.
bool DBTableProxy::RecordExists(uint64_t rid) const
{
    sql::Stmt st(m_user->GetFile().Handle(), "SELECT 1 FROM " + sql::Ident(DBSchema::TableName(m_table)) + " WHERE rid = ?");
    st.bind(1, int64_t(rid));
    return st.step() == SQLITE_ROW;
}

uint64_t DBTableProxy::GetLastRecordID() const
{
    if (!IsValid())
        return 0;
    sql::Stmt st(m_user->GetFile().Handle(), "SELECT max(rid) FROM " + sql::Ident(DBSchema::TableName(m_table)));
    return st.step() == SQLITE_ROW ? uint64_t(st.i64(0)) : 0;
}

uint64_t DBTableProxy::GetNextSerial(uint64_t field) const
{
    return m_user->GetFile().PeekSerial(DBFile::SerialCounter(m_table, field));
}

// The login's own access to this table as last looked up. has is false when its privilege set
// holds none for the table, and the stamp of -1 marks an entry that was never filled.
struct DBTableProxy::OwnAccess {
    int64_t stamp = -1;
    HBAbstractKey set;
    bool has = false;
    DBAccess access;
};

// Returns whether the set has access of its own for this table, with the access in the argument.
// The answer is kept per catalogue stamp and per set, so it follows both an edit of the privileges
// and a change of set.
bool DBTableProxy::GetOwnAccess(DBAccess& access) const
{
    DBFile& file = m_user->GetFile();
    const int64_t stamp = file.Handle()->Sqlite() ? file.Handle()->CatalogStamp() : -1;
    if (!m_ownAccess)
        m_ownAccess = std::make_shared<OwnAccess>();
    OwnAccess& own = *m_ownAccess;
    // A hosted file has no such stamp: its -1 makes each call look the access up again.
    if (stamp < 0 || own.stamp != stamp || own.set != m_user->GetPrivilegesKey()) {
        own.access = DBAccess();
        own.set = m_user->GetPrivilegesKey();
        own.has = DBPrivileges::GetOwnTableAccess(file, own.set, m_table, own.access);
        own.stamp = stamp;
    }
    access = own.access;
    return own.has;
}

bool DBTableProxy::MayChangeRecords(uint32_t right, int32_t selector) const
{
    // A table with access of its own in the login's set follows it (on a
    // host too, whose grants are made table by table); every other table
    // the rights of the whole file.
    DBAccess access;
    // Limited access passes here as well, since it is not kNo. Whether one particular record may
    // be changed is for CheckRecordLimit.
    if (GetOwnAccess(access))
        return access.GetRowAccessLevel(selector) != DBAccess::kNo;
    return m_user->HasAccess(right);
}

// Says whether records have to be tested one by one for this kind of access.
bool DBTableProxy::LimitsRecords(int32_t selector) const
{
    // Reads made by a formula of the engine are exempt. Besides giving the formula what it needs,
    // this keeps the formula of a limit from asking for that same limit again without end.
    if (tEngineFormulaDepth || m_user->HasGlobalAccess() || selector < 0 || selector > 3)
        return false;
    LimitAnswers& answers = *m_limits;
    // A limit's formula can rest on any value in the file, so a change anywhere drops all kept
    // answers.
    const int64_t stamp = sql::ChangeStamp(m_user->GetFile().Handle());
    if (answers.stamp != stamp || answers.set != m_user->GetPrivilegesKey()) {
        answers.met.clear();
        answers.lastViewed = 0;
        answers.limited.fill(-1);
        answers.stamp = stamp;
        answers.set = m_user->GetPrivilegesKey();
    }
    // -1 stands for not yet known, 0 for no limit and 1 for a limit, so the lookup below runs once
    // per kind of access until the answers are dropped.
    int8_t& limited = answers.limited[size_t(selector)];
    if (limited < 0) {
        DBAccess access;
        // A host applies the limits its conditions can say.
        DBFile& file = m_user->GetFile();
        limited = GetOwnAccess(access)
            && access.GetRowAccessLevel(selector) == DBAccess::kLimited
            && !(file.IsHosted() && hosted::ServerAppliesRecordLimit(file, answers.set, m_table, selector));
    }
    return limited;
}

// Returns a condition to put into a hosted query. For the column "r.rid" and table 12 it says that
// r.rid is among the rids kept in tn_seen for tbl 12.
std::string DBTableProxy::HostedViewCondition(const std::string& rid) const
{
    // The server cannot call the engine back for each row: the records the
    // login may view are kept in a temporary table of the connection, filled
    // again once the file changed.
    sql::Connection* db = m_user->GetFile().Handle();
    LimitAnswers& answers = *m_limits;
    const std::string table = std::to_string(m_table);
    if (answers.seenStamp != sql::ChangeStamp(db) || answers.seenSet != m_user->GetPrivilegesKey()) {
        // Becomes a list such as "3,7,9", sent as the array "{3,7,9}" in one parameter. If no
        // record passes, the array is empty and inserts nothing, so the condition holds for no
        // record.
        std::string seen;
        {
            sql::Stmt all(db, "SELECT rid FROM " + sql::Ident(DBSchema::TableName(m_table)) + " ORDER BY rid");
            while (all.step() == SQLITE_ROW)
                if (const uint64_t r = uint64_t(all.i64(0)); MeetsRecordLimit(r, DBAccess::kView))
                    seen += (seen.empty() ? "" : ",") + std::to_string(r);
        }
        db->Exec("CREATE TEMP TABLE IF NOT EXISTS tn_seen(tbl bigint, rid bigint, PRIMARY KEY (tbl, rid))");
        // The temporary table is shared by the tables used on this connection, so only the rows of
        // this one are replaced.
        sql::Stmt clear(db, "DELETE FROM pg_temp.tn_seen WHERE tbl = ?1");
        clear.bind(1, int64_t(m_table));
        clear.exec();
        sql::Stmt add(db, "INSERT INTO pg_temp.tn_seen SELECT ?1, unnest(CAST(?2 AS bigint[]))");
        add.bind(1, int64_t(m_table));
        add.bind(2, "{" + seen + "}");
        add.exec();
        // Taken again after the fill, because writes on this connection can move the stamp. With
        // the value from before, the table would be filled again at the next call.
        answers.seenStamp = sql::ChangeStamp(db);
        answers.seenSet = m_user->GetPrivilegesKey();
    }
    return sql::Cat(rid, " IN (SELECT s.rid FROM pg_temp.tn_seen s WHERE s.tbl = ", table, ")");
}

bool DBTableProxy::LimitsViewing() const { return LimitsRecords(DBAccess::kView); }

// Refuses access to one record if the login's set limits it and the record does not meet the
// condition. For creating, editing or deleting, the view limit is tested first through a call to
// itself.
DBError DBTableProxy::CheckRecordLimit(uint64_t rid, int32_t selector) const
{
    // A record the set may not view is not changed either (as on a host).
    if (selector != DBAccess::kView && selector >= 0 && selector <= 3)
        if (DBError e = CheckRecordLimit(rid, DBAccess::kView))
            return e;
    // Has to come before the kept answers are used, as LimitsRecords is what clears them once the
    // file or the set has changed.
    if (!LimitsRecords(selector))
        return {};
    LimitAnswers& answers = *m_limits;
    // Reading a record field by field asks the same question over and over; the last record that
    // passed is answered without a search. A rid of 0 is left out, since 0 marks that there is
    // none.
    if (selector == DBAccess::kView && rid && rid == answers.lastViewed)
        return {};
    // The entry is made first and filled in after. MeetsRecordLimit evaluates its formula with the
    // limits off, so that evaluation does not come back here and clear the map while the iterator
    // is in use.
    auto [it, added] = answers.met.try_emplace({ rid, selector }, true);
    if (added)
        it->second = MeetsRecordLimit(rid, selector);
    if (!it->second)
        return DBError(DBErr::kAccessDenied);
    if (selector == DBAccess::kView)
        answers.lastViewed = rid;
    return {};
}

// Evaluates the limit's formula for one record, without keeping the answer; CheckRecordLimit does
// that.
bool DBTableProxy::MeetsRecordLimit(uint64_t rid, int32_t selector) const
{
    // A limit whose formula is missing or fails lets nothing through.
    DBCatalog sets(m_user->GetFile(), DBCatalogKeys::kPrivileges);
    DBPrivileges privileges(sets, m_user->GetPrivilegesKey());
    HBAbstractKey context;
    unistring text;
    if (privileges.GetCalculationText(HBAbstractKey::Serial(m_table), selector, context, text))
        return false;
    DBSchema& schema = m_user->GetSchema();
    // The formula was written in the context of some occurrence. That one is used if it belongs to
    // this table, and otherwise the proxy's own.
    const uint64_t alias = context.IsSerial() && schema.GetAliasTable(context.GetSerialKeyValue()) == m_table
        ? context.GetSerialKeyValue()
        : m_alias;
    DBCalcFormula formula;
    DBData result;
    EngineFormula engine;
    // An error converts to true, so a failed Parse or Evaluate ends the chain with false before
    // result is looked at.
    return !formula.Parse(text, alias, schema) && !formula.Evaluate(*m_user, rid, result) && result.AsBoolean();
}

DBError DBTableProxy::SetNextSerial(uint64_t field, uint64_t next)
{
    if (!MayChangeRecords(DBAccess::kEditRecords, DBAccess::kEdit))
        return DBError(DBErr::kAccessDenied);
    return m_user->GetFile().SetSerial(DBFile::SerialCounter(m_table, field), next);
}

DBError DBTableProxy::NewRecord(DBRowKey& rid) { return NewRecord(rid, true); }

// Makes a record in one savepoint: an INSERT with the values known beforehand, then the values
// that need the record's id, then the stored calculations, and last the check of the limits. A
// failure at any of these steps takes the record back.
DBError DBTableProxy::NewRecord(DBRowKey& rid, bool autoEnter)
{
    if (DBError e = RefuseChangesOfDamagedFile(*m_user))
        return e;
    if (!IsValid())
        return DBError(DBErr::kTableMissing);
    if (!MayChangeRecords(DBAccess::kCreateRecords, DBAccess::kCreate))
        return DBError(DBErr::kAccessDenied);
    DBFile& file = m_user->GetFile();
    if (DBError e = file.BeginSavepoint())
        return e;
    // Values that need no record go in with it (a host's limit on the
    // records the login sees may rest on them); those worked out by
    // formula, and container values, follow.
    DBError e;
    std::vector<std::pair<uint64_t, DBData>> entered;
    std::vector<uint64_t> later;
    for (const auto& [f, def] : Fields()) {
        if (e || !autoEnter)
            break;
        if (def.kind != DBFieldDefinition::kNormal)
            continue;
        // True for a field with no serial number, creation value, previous value or fixed text.
        // That includes fields without any auto-enter, for which AutoEnterValue later returns
        // false.
        const bool byFormula = !(def.options & (DBFieldDefinition::kAutoEnterSerial | DBFieldDefinition::kAutoEnterCreation))
            && !(def.editorOptions & DBField::kOptPreviousValue)
            && !((def.editorOptions & DBField::kOptAutoEnterData) && !def.autoValue.empty());
        DBData v;
        // The record has no id yet, so the largest one stands in. A field that repeats the
        // previous record looks for the highest rid below it and so finds the newest record.
        if (byFormula || def.dataType == DBDataType::kContainer)
            later.push_back(f);
        else if (AutoEnterValue(uint64_t(INT64_MAX), f, def, v, e))
            entered.emplace_back(f, std::move(v));
    }
    std::string columns, values;
    // Value i is bound to parameter i + 1, so this loop and the one that binds have to go through
    // entered in the same order. Two entered values give "VALUES(0, ?1, ?2)".
    for (size_t i = 0; i < entered.size(); ++i) {
        columns += ", " + sql::Ident(DBSchema::ColumnName(entered[i].first));
        values += ", ?" + std::to_string(i + 1);
    }
    sql::Stmt st(file.Handle(),
        "INSERT INTO " + sql::Ident(DBSchema::TableName(m_table)) + "(modcount" + columns + ") VALUES(0" + values + ")");
    for (size_t i = 0; i < entered.size(); ++i)
        BindValue(st, int(i + 1), Fields().at(entered[i].first).dataType, entered[i].second);
    if (!e) {
        const int rc = st.exec();
        e = rc == SQLITE_DONE ? DBError() : sql::Fail(rc);
    }
    // Read before anything else is written, as the rows added for container values would change
    // the last id.
    uint64_t id = e ? 0 : uint64_t(file.Handle()->LastInsertId());
    for (uint64_t f : later) {
        if (e)
            break;
        const DBFieldDefinition& def = Fields().at(f);
        DBData v;
        // False without an error means that there is nothing to enter. With an error, e is set and
        // the loop ends at its next turn.
        if (AutoEnterValue(id, f, def, v, e))
            e = WriteValue(id, f, 1, def, v);
    }
    // Comes after the entered values, which the calculations may read.
    if (!e)
        e = UpdateCalculations(id);
    // The new record meets the set's limits as any other: one that its
    // entered values leave hidden from the login, or closed to its edits,
    // could not be filled in, and is not made.
    const bool edits = MayChangeRecords(DBAccess::kEditRecords, DBAccess::kEdit);
    if (!e)
        e = CheckRecordLimit(id, edits ? DBAccess::kEdit : DBAccess::kView);
    // Keeps the work if there was no error and undoes it otherwise. An error from closing the
    // savepoint is reported only if there was none before it, so the first cause is not lost.
    if (DBError end = file.EndSavepoint(!e); !e)
        e = end;
    if (e)
        return NamingTheFile(*m_user, e);
    // The caller's key is set only on success.
    rid = DBRowKey(id);
    return {};
}

// Works out the value a field gets on its own when a record is made. Returns true with the value
// in out, or false when there is none; error is set only if a formula fails. The sources are tried
// in a fixed order, so a field that has both a serial number and fixed text gets the number.
bool DBTableProxy::AutoEnterValue(uint64_t rid, uint64_t field, const DBFieldDefinition& def, DBData& out, DBError& error)
{
    DBFile& file = m_user->GetFile();
    const uint32_t editor = def.editorOptions;
    if (def.options & DBFieldDefinition::kAutoEnterSerial) {
        uint64_t n = file.NextSerial(DBFile::SerialCounter(m_table, field), def.serialIncrement);
        out = DBData::Number(double(n)).ConvertTo(def.dataType);
        return true;
    }
    if (def.options & DBFieldDefinition::kAutoEnterCreation) {
        auto now = std::chrono::system_clock::now();
        double epochSeconds = std::floor(std::chrono::duration<double>(now.time_since_epoch()).count());
        // The clock counts from 1970, while the engine's timestamps count seconds by its own day
        // numbers, so the day number of 1970-01-01 is added. If that day is D and the clock says
        // 90000, the date becomes D + 1 and the time 3600, one hour into the day.
        double ts = double(DBData::DayNumber(1970, 1, 1)) * 86400.0 + epochSeconds;
        switch (def.entryVariable % 5) {
        case DBFieldDefinition::kCreationDate:
            out = DBData::Date(int64_t(std::floor(ts / 86400.0))).ConvertTo(def.dataType);
            break;
        case DBFieldDefinition::kCreationTime:
            out = DBData::Time(std::fmod(ts, 86400.0)).ConvertTo(def.dataType);
            break;
        case DBFieldDefinition::kCreationTimestamp:
            out = DBData::Timestamp(ts).ConvertTo(def.dataType);
            break;
        // Any other entry variable gives the name of the account.
        default:
            out = DBData::Text(m_user->GetAccountName()).ConvertTo(def.dataType);
            break;
        }
        return true;
    }
    if (editor & DBField::kOptPreviousValue) {
        // Takes the record with the nearest lower rid, whether or not the login may view it.
        sql::Stmt st(file.Handle(), "SELECT " + sql::Ident(DBSchema::ColumnName(field)) + " FROM "
                + sql::Ident(DBSchema::TableName(m_table)) + " WHERE rid < ?1 ORDER BY rid DESC LIMIT 1");
        st.bind(1, int64_t(rid));
        // Container values sit in a table of their own and are not carried over. With no earlier
        // record there is nothing to enter either.
        if (def.dataType == DBDataType::kContainer || st.step() != SQLITE_ROW)
            return false;
        out = ColumnValue(st, 0, def.dataType);
        return !out.IsEmpty();
    }
    if ((editor & DBField::kOptAutoEnterData) && !def.autoValue.empty()) {
        // For a container the text is kept as text, which WriteValue stores as a reference to a
        // file. Fixed text that does not read as the field's type is left out without an error.
        if (def.dataType == DBDataType::kText || def.dataType == DBDataType::kContainer)
            out = DBData::Text(def.autoValue);
        else if (out.SetAsText(def.autoValue, def.dataType))
            return false;
        return true;
    }
    // The only source that can report an error. It reads the record, so NewRecord comes here with
    // a real id, after the INSERT.
    if (def.UsesFormula(DBFieldDefinition::kAutoEnter)) {
        DBData v;
        error = EvaluateFormula(def.calculations[DBFieldDefinition::kAutoEnter], rid, v);
        out = v.ConvertTo(def.dataType);
        return !error;
    }
    return false;
}

// Names in the formula are resolved from the proxy's occurrence. The guard stands before the
// evaluation, so the formula may read values that the login may not.
DBError DBTableProxy::EvaluateFormula(const unistring& formula, uint64_t rid, DBData& out) const
{
    DBCalcFormula f;
    if (DBError e = f.Parse(formula, m_alias, m_user->GetSchema()))
        return e;
    EngineFormula engine;
    return f.Evaluate(*m_user, rid, out);
}

namespace {

// An unstored calculation has no column to write to, and an empty formula gives nothing to work
// out.
bool IsStoredCalculation(const DBFieldDefinition& def)
{
    return def.kind == DBFieldDefinition::kCalculation && def.IsStored() && !def.calculations[0].empty();
}

}

// WriteField uses this to tell whether a plain edit has to be followed by further writes.
bool DBTableProxy::HasStoredCalculations() const
{
    const auto& fields = Fields();
    return std::any_of(fields.begin(), fields.end(), [](const auto& f) { return IsStoredCalculation(f.second); });
}

// Works out the record's stored calculations again and writes them, whichever field was changed.
// It can stop halfway on an error, so it counts on the savepoint its callers hold.
DBError DBTableProxy::UpdateCalculations(uint64_t rid)
{
    for (const auto& [f, def] : Fields()) {
        if (!IsStoredCalculation(def))
            continue;
        DBData v;
        if (DBError e = EvaluateFormula(def.calculations[0], rid, v))
            return e;
        DBData typed = v.ConvertTo(def.dataType);
        // A result that is still text after the conversion does not fit the column, so the field
        // is left empty.
        if (typed.GetKind() == DBData::Kind::kText && def.dataType != DBDataType::kText)
            typed = DBData();
        if (DBError e = WriteValue(rid, f, 1, def, typed))
            return e;
    }
    return {};
}

// Deletes the record along with its container values. Rights, limit and lock are checked before
// the savepoint is opened, so a refusal has nothing to undo.
DBError DBTableProxy::DeleteRecord(uint64_t rid)
{
    if (DBError e = RefuseChangesOfDamagedFile(*m_user))
        return e;
    if (!MayChangeRecords(DBAccess::kDeleteRecords, DBAccess::kDelete))
        return DBError(DBErr::kAccessDenied);
    if (DBError e = CheckRecordLimit(rid, DBAccess::kDelete))
        return e;
    if (DBError e = DBLockMgr::sLockMgr.Check(*m_user, m_table, rid))
        return e;
    DBFile& file = m_user->GetFile();
    if (DBError e = file.BeginSavepoint())
        return e;
    sql::Stmt st(file.Handle(), "DELETE FROM " + sql::Ident(DBSchema::TableName(m_table)) + " WHERE rid = ?");
    st.bind(1, int64_t(rid));
    int rc = st.exec();
    // A DELETE that finds no row also ends without an error, so only the number of changed rows
    // tells that the record was there. It has to be read before the next statement changes it.
    bool gone = rc == SQLITE_DONE && file.Handle()->Changes() == 1;
    if (gone) {
        // Container values are not in the record's row, so they would stay behind without this.
        sql::Stmt c(file.Handle(), "DELETE FROM container WHERE tbl = ? AND rid = ?");
        c.bind(1, int64_t(m_table)).bind(2, int64_t(rid));
        rc = c.exec();
    }
    // A failed statement takes precedence over a missing record. Either one undoes the savepoint.
    DBError e = rc != SQLITE_DONE ? sql::Fail(rc) : gone ? DBError() : DBError(DBErr::kRecordMissing);
    if (DBError end = file.EndSavepoint(!e); !e)
        e = end;
    return NamingTheFile(*m_user, e);
}

DBError DBTableProxy::GetField(uint64_t rid, uint64_t field, int16_t rep, DBData& out) const
{
    DBFieldDefinition def;
    if (DBError e = GetFieldDefinition(field, def))
        return e;
    if (rep < 1 || rep > def.repetitions)
        return FieldError(DBErr::kFieldMissing, field, rep);
    // Emptied before the limit is checked, so a refused read does not leave an earlier value with
    // the caller.
    out = DBData();
    if (DBError e = CheckRecordLimit(rid, DBAccess::kView))
        return e;
    sql::Connection* db = m_user->GetFile().Handle();
    if (def.dataType == DBDataType::kContainer) {
        // Files written before streams kept their order read them by type.
        sql::Stmt st(db, std::string("SELECT stream, data FROM container WHERE tbl = ? AND rid = ? AND field = ? AND rep = ?")
                + (HasStreamOrder(db) ? " ORDER BY ord, stream" : ""));
        st.bind(1, int64_t(m_table)).bind(2, int64_t(rid)).bind(3, int64_t(field)).bind(4, int64_t(rep));
        DBBinaryData bin;
        while (st.step() == SQLITE_ROW) {
            std::string t = st.text(0);
            // This stream means that the whole value is the path text of a file, so it is returned
            // as text and no further streams are read.
            if (t == kReferenceStream) {
                const std::vector<uint8_t> text = st.blob(1);
                out = DBData::Text(unistring::FromUTF8(std::string(text.begin(), text.end())));
                return RecordExists(rid) ? DBError() : DBError(DBErr::kRecordMissing);
            }
            // The type of a content stream has exactly four characters; rows with another name are
            // passed over.
            if (t.size() == 4)
                bin.SetStream({ t[0], t[1], t[2], t[3] }, st.blob(1));
        }
        if (!bin.IsEmpty())
            out = DBData::Container(std::move(bin));
        // No rows can mean an empty container or a missing record, and this lookup tells the two
        // apart.
        return RecordExists(rid) ? DBError() : DBError(DBErr::kRecordMissing);
    }
    // An unstored field has no column to select, so its value cannot be read here.
    if (!def.IsStored())
        return FieldError(DBErr::kFieldMissing, field, rep);
    sql::Stmt st(db, "SELECT " + sql::Ident(DBSchema::ColumnName(field, rep)) + " FROM "
            + sql::Ident(DBSchema::TableName(m_table)) + " WHERE rid = ?");
    st.bind(1, int64_t(rid));
    int rc = st.step();
    // Ending without a row means that there is no such record; any other result is a failure of
    // the query.
    if (rc != SQLITE_ROW)
        return rc == SQLITE_DONE ? DBError(DBErr::kRecordMissing) : sql::Fail(rc);
    out = ColumnValue(st, 0, def.dataType);
    return {};
}

// Reads the stored values of one record, containers aside, with a single query, where GetField
// takes one for each value.
DBError DBTableProxy::GetStoredValues(uint64_t rid, RecordValues& out) const
{
    out.clear();
    if (DBError e = CheckRecordLimit(rid, DBAccess::kView))
        return e;
    DBStoredRun run;
    if (DBError e = run.Read(*this, rid, 1))
        return e;
    // The run starts at the first record from rid on. If 5 was deleted and 6 exists, the run holds
    // 6, and without this test its values would pass for those of 5.
    if (!run.Holds(rid))
        return DBError(DBErr::kRecordMissing);
    std::vector<DBData> values = run.TakeValues(0);
    // Values and columns are in the same order, so index i pairs a value with its field and
    // repetition.
    for (size_t i = 0; i < values.size(); ++i)
        out.emplace(run.GetColumns()[i], std::move(values[i]));
    return {};
}

namespace {

// Holds the one check shared by the proxies of the process. Being local to a function, it is made
// at its first use and does not depend on the order in which static objects are set up.
DBTableProxy::IndexValuesCheck& ValuesCheck()
{
    static DBTableProxy::IndexValuesCheck check;
    return check;
}

}

void DBTableProxy::SetIndexValuesCheck(IndexValuesCheck check) { ValuesCheck() = std::move(check); }

DBError DBTableProxy::GetIndexValues(uint64_t field, int16_t rep, std::vector<DBData>& out) const
{
    out.clear();
    // The check is optional. A code other than 0 refuses the values and becomes the error
    // returned.
    if (ValuesCheck())
        if (int16_t code = ValuesCheck()(m_table, field))
            return DBError(code);
    return ReadIndexValues(field, rep, out);
}

DBError DBTableProxy::GetIndexValues(uint64_t field, int16_t rep, std::vector<unistring>& out) const
{
    out.clear();
    std::vector<DBData> values;
    DBError e = GetIndexValues(field, rep, values);
    // The conversion also runs after an error, so out then has as text whatever was read before
    // the failure.
    out.reserve(values.size());
    for (const DBData& value : values)
        out.push_back(value.GetAsText());
    return e;
}

// Reads the distinct values of one stored column that are not empty, from the records the login
// can see, in the order of the index.
DBError DBTableProxy::ReadIndexValues(uint64_t field, int16_t rep, std::vector<DBData>& out) const
{
    out.clear();
    DBFieldDefinition def;
    if (DBError e = GetFieldDefinition(field, def))
        return e;
    if (rep < 1 || rep > def.repetitions || !def.IsStored() || def.dataType == DBDataType::kContainer)
        return FieldError(DBErr::kFieldMissing, field, rep);
    const std::string column = sql::Ident(DBSchema::ColumnName(field, rep));
    // Text in the index's order (the column itself compares bytes).
    const bool text = def.dataType == DBDataType::kText;
    // Values that the collation holds equal are ordered by their bytes next, so the order is the
    // same each time.
    const std::string order = text ? "v COLLATE tn_icu, v" : "v";
    // A number or date column of a hosted file takes no text to compare
    // with, and its server sorts distinct values only by a named column.
    const std::string notEmpty = text ? column + " <> ''" : "CAST(" + column + " AS TEXT) <> ''";
    VisibleRows visible(*this);
    sql::Stmt st(m_user->GetFile().Handle(), "SELECT v FROM (SELECT DISTINCT " + column + " AS v FROM "
            + sql::Ident(DBSchema::TableName(m_table)) + " WHERE " + column + " IS NOT NULL AND " + notEmpty
            + VisibleRows::And(*this) + ") AS d ORDER BY " + order);
    int rc;
    while ((rc = st.step()) == SQLITE_ROW)
        out.push_back(ColumnValue(st, 0, def.dataType));
    return rc == SQLITE_DONE ? DBError() : sql::Fail(rc);
}

// Splits the distinct values of the field into words and returns each distinct word once.
DBError DBTableProxy::GetIndexWords(uint64_t field, int16_t rep, std::vector<unistring>& out) const
{
    std::vector<DBData> values;
    if (DBError e = ReadIndexValues(field, rep, values))
        return e;
    std::vector<unistring> words;
    for (const DBData& data : values) {
        const unistring value = data.GetAsText();
        TextBuffer text(value);
        for (uint32_t at = text.FindNextWordBegin(0); at < text.Length() && at != TextBuffer::kNone;) {
            const uint32_t end = text.FindNextWordEnd(at);
            // Without a usable end the search could not move on, so the rest of this value is
            // left.
            if (end == TextBuffer::kNone || end < at)
                break;
            // The end is the last character of the word, not the one after it: a word from 4 to 7
            // has 7 - 4 + 1 = 4 characters, and the search goes on from 8.
            words.push_back(value.substr(at, end - at + 1));
            at = text.FindNextWordBegin(end + 1);
        }
    }
    // The plain sort brings equal words together, which unique needs. Only exact duplicates go, so
    // "Word" and "word" both stay.
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    // The order of the engine's index: ICU's root order, accents but not case.
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    // If ICU gives no collator, the words stay in plain order and the call still succeeds.
    if (U_SUCCESS(status) && collator) {
        collator->setStrength(icu::Collator::SECONDARY);
        auto order = [&](const unistring& a, const unistring& b) {
            UErrorCode st = U_ZERO_ERROR;
            return collator->compare(a.data(), int32_t(a.size()), b.data(), int32_t(b.size()), st) == UCOL_LESS;
        };
        // Words that differ only in case are equal to this collator; the stable sort leaves them
        // in the plain order from before.
        std::stable_sort(words.begin(), words.end(), order);
    }
    out = std::move(words);
    return {};
}

// Turns a result column back into a value, as the counterpart of BindValue. Null becomes an empty
// value, and a container gives one too because its content is not in a column.
DBData DBTableProxy::ColumnValue(const sql::Stmt& st, int c, DBDataType type)
{
    if (st.isNull(c))
        return {};
    switch (type) {
    case DBDataType::kText: return DBData::Text(unistring::FromUTF8(st.textView(c)));
    case DBDataType::kNumber: return DBData::Number(st.dbl(c));
    case DBDataType::kDate: return DBData::Date(st.i64(c));
    case DBDataType::kTime: return DBData::Time(st.dbl(c));
    case DBDataType::kTimestamp: return DBData::Timestamp(st.dbl(c));
    case DBDataType::kContainer: break;
    }
    return {};
}

// An empty value is stored as null whatever its type. Dates are stored as whole day numbers, and
// the other types that are not text as floating point, which is how ColumnValue reads them.
void DBTableProxy::BindValue(sql::Stmt& st, int index, DBDataType type, const DBData& v)
{
    if (v.IsEmpty())
        st.bindNull(index);
    else if (type == DBDataType::kText)
        st.bind(index, v.GetText().ToUTF8());
    else if (type == DBDataType::kDate)
        st.bind(index, int64_t(v.GetNumber()));
    else
        st.bind(index, v.GetNumber());
}

bool DBTableProxy::HasStreamOrder(sql::Connection* db)
{
    // Hosted files are always made with the ordered streams.
    if (!db->Sqlite())
        return true;
    // Asked anew on each call, so the answer is right as soon as WriteValue has added the column.
    sql::Stmt st(db, "SELECT 1 FROM pragma_table_info('container') WHERE name = 'ord'");
    return st.step() == SQLITE_ROW;
}

// Stores a value that was already checked and converted; it looks at no rights, locks or rules
// itself. A container takes several statements, the first of which deletes the old streams, so the
// caller has to hold a savepoint to get them back on failure.
DBError DBTableProxy::WriteValue(uint64_t rid, uint64_t field, int16_t rep, const DBFieldDefinition& def, const DBData& v)
{
    sql::Connection* db = m_user->GetFile().Handle();
    if (def.dataType == DBDataType::kContainer) {
        sql::Stmt del(db, "DELETE FROM container WHERE tbl = ? AND rid = ? AND field = ? AND rep = ?");
        del.bind(1, int64_t(m_table)).bind(2, int64_t(rid)).bind(3, int64_t(field)).bind(4, int64_t(rep));
        if (int rc = del.exec(); rc != SQLITE_DONE)
            return sql::Fail(rc);
        // An older file gets the column at its first container write. This has to come before the
        // INSERT is prepared, because that names the column.
        if (!HasStreamOrder(db))
            if (int rc = sql::Exec(db, "ALTER TABLE container ADD COLUMN ord INTEGER NOT NULL DEFAULT 0");
                rc != SQLITE_OK)
                return sql::Fail(rc);
        sql::Stmt ins(db, "INSERT INTO container(tbl, rid, field, rep, stream, data, ord) VALUES(?, ?, ?, ?, ?, ?, ?)");
        // A reference to a file is its text, kept as one stream of its own.
        if (v.GetKind() == DBData::Kind::kText && !v.IsEmpty()) {
            const std::string text = v.GetText().ToUTF8();
            ins.bind(1, int64_t(m_table)).bind(2, int64_t(rid)).bind(3, int64_t(field)).bind(4, int64_t(rep));
            ins.bind(5, std::string_view(kReferenceStream)).bindBlob(6, std::vector<uint8_t>(text.begin(), text.end()));
            ins.bind(7, int64_t(0));
            if (int rc = ins.exec(); rc != SQLITE_DONE)
                return sql::Fail(rc);
            return {};
        }
        const DBBinaryData& binary = v.GetBinary();
        int64_t ord = 0;
        for (const auto& type : binary.GetStreamOrder()) {
            // A SQLite statement has to be reset before it takes new values.
            ins.reset();
            ins.bind(1, int64_t(m_table)).bind(2, int64_t(rid)).bind(3, int64_t(field)).bind(4, int64_t(rep));
            // Numbers the streams 0, 1, 2 in the value's own order, which GetField follows when it
            // reads them back. An empty value has no streams, so only the deletion above remains.
            ins.bind(5, std::string_view(type.data(), 4)).bindBlob(6, *binary.GetStream(type)).bind(7, ord++);
            if (int rc = ins.exec(); rc != SQLITE_DONE)
                return sql::Fail(rc);
        }
    } else {
        // The value and the record's change count go in one UPDATE, so neither is stored without
        // the other.
        sql::Stmt st(m_user->GetFile().Statements(), "UPDATE " + sql::Ident(DBSchema::TableName(m_table)) + " SET "
                + sql::Ident(DBSchema::ColumnName(field, rep)) + " = ?1, modcount = modcount + 1 WHERE rid = ?2");
        BindValue(st, 1, def.dataType, v);
        st.bind(2, int64_t(rid));
        if (int rc = st.exec(); rc != SQLITE_DONE)
            return sql::Fail(rc);
        // An UPDATE of a rid that does not exist succeeds without changing a row.
        if (db->Changes() != 1)
            return DBError(DBErr::kRecordMissing);
    }
    return {};
}

// Builds the error for a value that breaks a rule. With a message of the field's own, the error's
// details are taken out, given that message and packed again, so table, field and name stay in
// place.
DBError DBTableProxy::RefusedValue(uint64_t field, int16_t rep, const DBFieldDefinition& def) const
{
    DBError e = FieldError(DBErr::kValidation, field, rep);
    if (!(def.validationOptions & DBField::kValidMessage) || def.message.empty())
        return e;
    DBFieldError info;
    DBFieldError::Retrieve(e, info);
    info.message = def.message;
    return DBFieldError::Make(DBErr::kValidation, std::move(info));
}

// Tests a converted value against the rules of its field, the validation formula aside, which
// WriteField evaluates after the write.
bool DBTableProxy::CheckValue(uint64_t rid, uint64_t field, int16_t rep, const DBFieldDefinition& def, const DBData& v) const
{
    if ((def.options & DBFieldDefinition::kRequired) && v.IsEmpty())
        return false;
    // An empty value that is not required passes; the rules below apply only to a value that is
    // there.
    if (v.IsEmpty() || def.dataType == DBDataType::kContainer)
        return true;
    const uint32_t rules = def.validationOptions;
    // Measured on the value as text, so the limit also applies to a number's written form.
    if ((rules & DBField::kValidMaxSize) && def.maxDataLength > 0 && v.GetAsText().size() > def.maxDataLength)
        return false;
    if (rules & DBField::kValidRange) {
        DBData low, high;
        // A bound that is absent or does not read as the field's type is not applied.
        const bool hasLow = !def.minValue.empty() && !low.SetAsText(def.minValue, def.dataType);
        const bool hasHigh = !def.maxValue.empty() && !high.SetAsText(def.maxValue, def.dataType);
        auto below = [&](const DBData& a, const DBData& b) {
            // Text is compared character by character: with a range of 1 to 9, a text field takes
            // "10", which sorts between the two, while a number field refuses it.
            return def.dataType == DBDataType::kText ? a.GetText().str() < b.GetText().str() : a.GetNumber() < b.GetNumber();
        };
        if ((hasLow && below(v, low)) || (hasHigh && below(high, v)))
            return false;
    }
    if ((rules & DBField::kValidValueList) && def.validValueList) {
        std::vector<DBValueList::Item> items;
        if (!DBValueList(m_user->GetSchema(), def.validValueList).ReadItems(*m_user, GetAlias(), rid, items)) {
            const unistring text = v.GetAsText();
            // The value's text has to equal an item exactly, case included.
            if (std::none_of(items.begin(), items.end(), [&](const DBValueList::Item& i) { return i.value == text; }))
                return false;
        }
    }
    if (def.options & DBFieldDefinition::kUnique) {
        // The record itself is left out, so storing its present value again is not taken for a
        // duplicate. Only the column of the same repetition is searched.
        sql::Stmt st(m_user->GetFile().Handle(), "SELECT 1 FROM " + sql::Ident(DBSchema::TableName(m_table)) + " WHERE "
                + sql::Ident(DBSchema::ColumnName(field, rep)) + " = ?1 AND rid <> ?2 LIMIT 1");
        BindValue(st, 1, def.dataType, v);
        st.bind(2, int64_t(rid));
        if (st.step() == SQLITE_ROW)
            return false;
    }
    return true;
}

// Checks what concerns the record as a whole, then leaves the field to WriteField.
DBError DBTableProxy::SetField(uint64_t rid, uint64_t field, int16_t rep, const DBData& value)
{
    if (DBError e = RefuseChangesOfDamagedFile(*m_user))
        return e;
    if (!MayChangeRecords(DBAccess::kEditRecords, DBAccess::kEdit))
        return DBError(DBErr::kAccessDenied);
    if (DBError e = CheckRecordLimit(rid, DBAccess::kEdit))
        return e;
    return NamingTheFile(*m_user, WriteField(rid, field, rep, value));
}

// Stores several values as one change: if one is refused, those written before it are undone as
// well. Rights and limit are checked once for the record, and the loop calls WriteField, not
// SetField.
DBError DBTableProxy::SetFields(uint64_t rid, const RecordValues& values)
{
    if (DBError e = RefuseChangesOfDamagedFile(*m_user))
        return e;
    if (!MayChangeRecords(DBAccess::kEditRecords, DBAccess::kEdit))
        return DBError(DBErr::kAccessDenied);
    if (DBError e = CheckRecordLimit(rid, DBAccess::kEdit))
        return e;
    DBFile& file = m_user->GetFile();
    DBError e = file.BeginSavepoint();
    for (auto it = values.begin(); !e && it != values.end(); ++it)
        e = WriteField(rid, it->first.first, it->first.second, it->second);
    if (DBError end = file.EndSavepoint(!e); !e)
        e = end;
    return NamingTheFile(*m_user, e);
}

// Stores one value with the field's rules applied. Damage, rights and record limits are not looked
// at here, so callers have to check them first.
DBError DBTableProxy::WriteField(uint64_t rid, uint64_t field, int16_t rep, const DBData& value)
{
    DBFieldDefinition def;
    if (DBError e = GetFieldDefinition(field, def))
        return e;
    // Only normal fields take a value. Calculations and summaries are refused as if the field were
    // missing.
    if (rep < 1 || rep > def.repetitions || def.kind != DBFieldDefinition::kNormal)
        return FieldError(DBErr::kFieldMissing, field, rep);
    if (DBError e = DBLockMgr::sLockMgr.Check(*m_user, m_table, rid))
        return e;
    DBData v;
    bool typed = def.dataType != DBDataType::kText && def.dataType != DBDataType::kContainer;
    if (value.GetKind() == DBData::Kind::kText && typed) {
        // Text for a typed field must read as a value of that type.
        if (v.SetAsText(value.GetText(), def.dataType))
            return FieldError(DBErr::kValidation, field, rep);
    } else {
        // Other values are converted, as is anything meant for a text or container field.
        v = value.ConvertTo(def.dataType);
    }
    // Tests the converted value before anything is written, so a refusal here needs no undoing.
    if (!CheckValue(rid, field, rep, def, v))
        return RefusedValue(field, rep, def);
    DBFile& file = m_user->GetFile();
    const unistring& validation = def.calculations[DBFieldDefinition::kValidation];
    const bool checked = def.UsesFormula(DBFieldDefinition::kValidation);
    // With no validation formula and no stored calculation, nothing follows the UPDATE that could
    // still fail, so no savepoint is needed. A container is left out because it takes several
    // statements.
    if (def.dataType != DBDataType::kContainer && !checked && !HasStoredCalculations()) {
        // One UPDATE, whole or not at all.
        if (DBError e = file.BeginSingleWrite())
            return e;
        DBError e = WriteValue(rid, field, rep, def, v);
        // The single write has to be ended even if the value was not stored.
        if (DBError end = file.EndSingleWrite(); !e)
            e = end;
        return e;
    }
    // Written in a savepoint, so a failed validation formula leaves the old value.
    if (DBError e = file.BeginSavepoint())
        return e;
    DBError e = WriteValue(rid, field, rep, def, v);
    if (!e && checked) {
        DBData ok;
        // The formula reads the record, so the new value has to be in place before it is
        // evaluated.
        e = EvaluateFormula(validation, rid, ok);
        if (!e && !ok.AsBoolean())
            e = RefusedValue(field, rep, def);
    }
    // Reached only once the value was accepted. An error from a calculation takes the value back
    // with it.
    if (!e)
        e = UpdateCalculations(rid);
    if (DBError end = file.EndSavepoint(!e); !e)
        e = end;
    return e;
}

}
