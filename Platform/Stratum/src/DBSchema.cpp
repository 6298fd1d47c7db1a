/*
 * Keeps a file's schema in step on two sides: catalog members that describe tables, fields, table
 * occurrences, relationships and value lists, and the SQL tables, columns and indexes that hold
 * the data. Callers work with numeric keys, and SQL names are derived from those keys. Open starts
 * an outer savepoint that Commit or Abort ends, while compound edits also run in a savepoint of
 * their own through WithSavepoint, so a failure halfway undoes both sides. Edits that others must
 * follow up are noted per file in a shared, mutex-guarded list, which is emptied by Open, Commit
 * and Abort. Lookups by name go through a small cache that lasts as long as the connection's
 * catalog stamp.
 */
#include "Stratum/DBSchema.h"

#include "Plinth/InteractiveErrorHandler.h"

#include "Bytes.h"
#include "HostedFile.h"
#include "Stratum/DBCalcFormula.h"
#include "Sql.h"
#include "Stratum/DBFile.h"
#include "Stratum/DBTableProxy.h"

#include <deque>
#include <map>
#include <mutex>
#include <set>

namespace Vireo {

namespace {

// The changes made to each open file since its schema was opened; schemas
// made for one change (a field's commit) add to them.
std::map<const DBFile*, std::vector<DBSchemaChange>>& Changes()
{
    // The map is keyed by the file's address, so several DBSchema objects on one DBFile share one
    // list. As a function-local static it is built on first use. Hold ChangesMutex for as long as
    // a reference into it is in use.
    static std::map<const DBFile*, std::vector<DBSchemaChange>> changes;
    return changes;
}

std::mutex& ChangesMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Takes the mutex itself, so it must not be called with ChangesMutex already held: std::mutex is
// not recursive.
void ClearChanges(const DBFile& file)
{
    std::lock_guard lock(ChangesMutex());
    Changes().erase(&file);
}

// Sub-keys under which a catalog member stores its data. The first holds the encoded definition,
// whose layout depends on the catalog; the second is used for value lists alone and holds their
// text as it was typed.
const HBAbstractKey kDefinitionKey = HBAbstractKey::Byte(1);
const HBAbstractKey kTextKey = HBAbstractKey::Byte(2);

// On a host, the row policies resting on a dropped column go with it (the
// sets' grants are made again after the change).
std::string DropColumn(const DBFile& file, const std::string& table, const std::string& column)
{
    return "ALTER TABLE " + table + " DROP COLUMN " + column + (file.IsHosted() ? " CASCADE" : "");
}

// Gives the generic type name; callers pass it through the connection's TypeName before it goes
// into a statement. Dates are whole numbers, while times and timestamps can carry fractions and so
// share REAL with numbers.
std::string ColumnType(DBDataType t)
{
    switch (t) {
    case DBDataType::kNumber: return "REAL";
    case DBDataType::kDate: return "INTEGER";
    case DBDataType::kTime:
    case DBDataType::kTimestamp: return "REAL";
    default: return "TEXT";
    }
}

// Decides whether a field has columns in its table's SQL table at all. Container values live in
// the separate container table, and unstored fields have no values to keep, so the code that adds,
// drops or indexes columns asks here first.
bool HasColumn(const DBFieldDefinition& d) { return d.IsStored() && d.dataType != DBDataType::kContainer; }


// Turns an unknown key into 0, which is the "not found" value throughout this class. Callers test
// the result as a boolean.
uint64_t AsId(const HBAbstractKey& k) { return k == KUnknown ? 0 : k.GetSerialKeyValue(); }

}

DBSchema::DBSchema(DBFile& file)
    : m_file(&file)
    , m_tables(file, DBCatalogKeys::kTables)
    , m_aliases(file, DBCatalogKeys::kTableAliases)
    , m_relationships(file, DBCatalogKeys::kRelationships)
    , m_valueLists(file, *this)
{
}

// Table 5 becomes r5. Because the name comes from the key and not from the user's name for the
// table, renaming never has to touch the SQL side.
std::string DBSchema::TableName(uint64_t table) { return sql::Cat("r", std::to_string(table)); }

std::string DBSchema::ColumnName(uint64_t field, int16_t repetition)
{
    // The first repetition carries no suffix: field 12 gives f12 for repetition 1 and f12_3 for
    // repetition 3. A field that gains repetitions therefore keeps its first column under the same
    // name.
    if (repetition <= 1)
        return sql::Cat("f", std::to_string(field));
    return sql::Cat("f", std::to_string(field), "_", std::to_string(repetition));
}

DBFieldCatalog DBSchema::GetFieldCatalog(uint64_t table) const { return DBFieldCatalog(*m_file, table); }

DBError DBSchema::Open()
{
    // Opening twice is harmless: the second call neither starts another savepoint nor clears the
    // changes noted so far.
    if (m_open)
        return {};
    if (m_file->IsReadOnly())
        return DBError(DBErr::kAccessDenied);
    if (DBError e = m_file->BeginSavepoint())
        return e;
    // Set only once the savepoint exists, so that a failed Open leaves nothing for Commit or Abort
    // to end.
    m_open = true;
    ClearChanges(*m_file);
    return {};
}

DBError DBSchema::Commit()
{
    if (!m_open)
        return {};
    // The schema counts as closed before the savepoint is ended, so a failing Commit cannot be
    // repeated or followed by an Abort that ends an outer savepoint by mistake. The noted changes
    // are gone after this as well: read GetDeferredChanges before committing.
    m_open = false;
    ClearChanges(*m_file);
    return m_file->EndSavepoint(true);
}

DBError DBSchema::Commit(InteractiveErrorHandler* handler)
{
    Error error = Commit();
    // The savepoint is gone either way: the handler reports, it cannot retry.
    if (error && handler)
        handler->Process(error);
    // A retry answer is turned into a cancel, since a caller that looped on it would call Commit
    // on a closed schema and be told it had succeeded.
    return DBError(error.Code() == InteractiveErrorHandler::kRetry ? DBErr::kCancelled : error.Code());
}

void DBSchema::Abort()
{
    if (!m_open)
        return;
    m_open = false;
    ClearChanges(*m_file);
    m_file->EndSavepoint(false);
}

// Runs fn so that its changes are kept together or dropped together: an error from fn rolls back,
// success releases. Calls may nest, as when CreateTable creates its occurrence through
// CreateTableAlias or SetCalculation ends in SetFieldDefinition within an open schema.
DBError DBSchema::WithSavepoint(const std::function<DBError()>& fn)
{
    if (m_file->IsReadOnly())
        return DBError(DBErr::kAccessDenied);
    if (DBError e = m_file->BeginSavepoint())
        return e;
    DBError e = fn();
    DBError end = m_file->EndSavepoint(!e);
    // The error from fn says what went wrong and wins; a failure to end the savepoint is reported
    // only when fn itself succeeded.
    return e ? e : end;
}

// Creates the catalog member first, because its key names the SQL table, and then an occurrence of
// the same name. If an occurrence already uses that name none is made, and alias receives 0. The
// value in table has meaning only when the call succeeds, since it is filled in before the later
// steps can fail.
DBError DBSchema::CreateTable(const unistring& name, uint64_t& table, uint64_t* alias)
{
    const DBError error = WithSavepoint([&]() -> DBError {
        if (FindTable(name))
            return DBError(DBErr::kNotUnique);
        HBAbstractKey key;
        if (DBError e = m_tables.CreateMember(name, key))
            return e;
        table = key.GetSerialKeyValue();
        int rc = sql::Exec(m_file->Handle(), "CREATE TABLE " + sql::Ident(TableName(table))
                + "(rid " + m_file->Handle()->TypeName("ROWID") + ", modcount " + m_file->Handle()->TypeName("INTEGER")
                + " NOT NULL DEFAULT 0)");
        if (rc == SQLITE_OK)
            rc = m_file->Handle()->TableCreated(sql::Ident(TableName(table)));
        if (rc != SQLITE_OK)
            return sql::Fail(rc);
        uint64_t a = 0;
        if (!FindTableAlias(name)) {
            if (DBError e = CreateTableAlias(name, table, a))
                return e;
        }
        if (alias)
            *alias = a;
        return {};
    });
    // Noted after the savepoint has ended well, so that a rolled back table never shows up among
    // the changes. The field methods follow the same order.
    if (!error)
        NoteChange(DBSchemaChange::kNewTable, table, 0, 0, {});
    return error;
}

DBError DBSchema::CreateDefaultTable()
{
    uint64_t table = 0;
    unistring name = u"Table";
    // Tries "Table", then "Table 2", "Table 3" and so on. The counter starts at 2 because the bare
    // name stands for the first.
    for (int i = 2; FindTable(name); ++i)
        name = unistring(u"Table ") + unistring::FromASCII(std::to_string(i));
    return CreateTable(name, table);
}

// Removes fields, occurrences, the SQL table, container values and last the table's own member.
// The fields are deleted straight from the catalog and not through DeleteField, so the delete
// check is not asked and no field changes are noted; dropping the whole SQL table takes their
// columns along.
DBError DBSchema::DeleteTable(uint64_t table)
{
    return WithSavepoint([&]() -> DBError {
        HBAbstractKey key = HBAbstractKey::Serial(table);
        if (!m_tables.MemberExists(key))
            return DBError(DBErr::kTableMissing);
        DBFieldCatalog fields = GetFieldCatalog(table);
        for (uint64_t f : GetFields(table))
            if (DBError e = fields.DeleteMember(HBAbstractKey::Serial(f)))
                return e;
        auto it = m_aliases.MakeIterator(DBCatalog::kByCreation);
        HBAbstractKey a;
        while (it->Next(a))
            if (GetAliasTable(a.GetSerialKeyValue()) == table)
                if (DBError e = m_aliases.DeleteMember(a))
                    return e;
        int rc = sql::Exec(m_file->Handle(), "DROP TABLE " + sql::Ident(TableName(table)));
        if (rc != SQLITE_OK)
            return sql::Fail(rc);
        sql::Stmt c(m_file->Handle(), "DELETE FROM container WHERE tbl = ?");
        c.bind(1, int64_t(table)).exec();
        return m_tables.DeleteMember(key);
    });
}

// Returns the cache for this connection, or null when there is no SQLite connection behind it, in
// which case each lookup asks the catalog. A changed stamp throws away all kept answers at once,
// so no method that edits the catalog has to remove single entries.
DBSchema::Kept* DBSchema::KeptNames() const
{
    sql::Connection* db = m_file->Handle();
    if (!db->Sqlite())
        return nullptr;
    if (const int64_t stamp = db->CatalogStamp(); stamp != m_kept.stamp) {
        m_kept = Kept();
        m_kept.stamp = stamp;
    }
    return &m_kept;
}

namespace {

// The kept answer for key, or the one asked for, kept when found (a read
// that failed is not an answer).
template <typename Map, typename Key, typename Ask>
uint64_t KeptOr(Map* kept, const Key& key, Ask ask)
{
    // A zero answer is returned but not kept, so a name that was missing is looked up again next
    // time. Kept entries are therefore always non-zero.
    if (!kept)
        return ask();
    if (auto it = kept->find(key); it != kept->end())
        return it->second;
    const uint64_t v = ask();
    if (v)
        kept->emplace(key, v);
    return v;
}

}

uint64_t DBSchema::FindTable(const unistring& name) const
{
    Kept* kept = KeptNames();
    // The pointer goes to a map inside m_kept, which is emptied in place on a new stamp, so it
    // stays usable even if the lookup itself resets the cache.
    return KeptOr(kept ? &kept->tables : nullptr, name.str(), [&] { return AsId(m_tables.FindByName(name)); });
}

// Brings the indexes into line with def by dropping and rebuilding one for each repetition.
// Passing a definition with kIndexed cleared turns it into a plain drop, which ChangeStorage and
// DeleteField rely on. The columns must already exist in their final type when an index is to be
// built.
DBError DBSchema::UpdateIndex(uint64_t table, uint64_t field, const DBFieldDefinition& def)
{
    for (int16_t r = 1; r <= def.repetitions; ++r) {
        // The name holds both keys: table 3, field 12 gives i3_f12 for the first repetition and
        // i3_f12_2 for the second.
        std::string index = sql::Ident(sql::Cat("i", std::to_string(table), "_", ColumnName(field, r)));
        int rc = sql::Exec(m_file->Handle(), "DROP INDEX IF EXISTS " + index);
        if (rc == SQLITE_OK && def.IsIndexed() && HasColumn(def)) {
            // Text is indexed under the tn_icu collation. SQLite uses an index for a comparison or
            // sort only when the collations match, so a change here has to go together with the
            // queries.
            std::string coll = def.dataType == DBDataType::kText ? " COLLATE tn_icu" : "";
            rc = sql::Exec(m_file->Handle(), "CREATE INDEX " + index + " ON " + sql::Ident(TableName(table)) + "("
                    + sql::Ident(ColumnName(field, r)) + coll + ")");
        }
        if (rc != SQLITE_OK)
            return sql::Fail(rc);
    }
    return {};
}

DBError DBSchema::CreateField(uint64_t table, const unistring& name, const DBFieldDefinition& def, uint64_t& field)
{
    const DBError error = WithSavepoint([&]() -> DBError {
        if (!m_tables.MemberExists(HBAbstractKey::Serial(table)))
            return DBError(DBErr::kTableMissing);
        if (FindField(table, name))
            return DBError(DBErr::kNotUnique);
        int16_t type = int16_t(def.dataType);
        // Checked before anything is written. The type and kind bounds follow the enum values, so
        // a new data type or kind needs this line and the one in SetFieldDefinition widened.
        if (def.kind < 1 || def.kind > 3 || type < 1 || type > 6 || def.repetitions < 1 || def.repetitions > 1000)
            return DBError(DBErr::kValidation);
        DBFieldCatalog fields = GetFieldCatalog(table);
        HBAbstractKey key;
        // The kind is stored twice, as the member's flags here and inside the encoded definition
        // below. SetFieldDefinition updates both for the same reason.
        if (DBError e = fields.CreateMember(name, key, uint32_t(def.kind)))
            return e;
        field = key.GetSerialKeyValue();
        if (DBError e = fields.SetMemberData(key, kDefinitionKey, def.Encode()))
            return e;
        if (HasColumn(def)) {
            // One column for each repetition: a number field 12 with three repetitions adds f12,
            // f12_2 and f12_3. Containers and unstored fields skip this and exist in the catalog
            // alone.
            for (int16_t r = 1; r <= def.repetitions; ++r) {
                int rc = sql::Exec(m_file->Handle(), "ALTER TABLE " + sql::Ident(TableName(table)) + " ADD COLUMN "
                        + sql::Ident(ColumnName(field, r)) + " " + m_file->Handle()->TypeName(ColumnType(def.dataType)));
                if (rc != SQLITE_OK)
                    return sql::Fail(rc);
            }
        }
        if (DBError e = UpdateIndex(table, field, def))
            return e;
        // On a host the grants are made again once the columns have changed. It is the last step
        // inside the savepoint, so a failure here undoes the field too.
        return m_file->IsHosted() ? hosted::RegrantPrivilegeSets(*m_file) : DBError();
    });
    if (!error)
        NoteChange(DBSchemaChange::kField, table, field, DBSchemaChange::kCreated, name);
    return error;
}

DBError DBSchema::GetFieldDefinition(uint64_t table, uint64_t field, DBFieldDefinition& out) const
{
    return DBField(*m_file, table, HBAbstractKey::Serial(field)).GetFieldDefinition(out);
}

DBError DBSchema::SetFieldDefinition(uint64_t table, uint64_t field, const DBFieldDefinition& def)
{
    // Declared outside the lambda because the comparison after the savepoint needs the definition
    // as it was before the change.
    DBFieldDefinition old;
    unistring oldName;
    (void)GetFieldCatalog(table).GetMemberName(HBAbstractKey::Serial(field), oldName);
    const DBError error = WithSavepoint([&]() -> DBError {
        if (DBError e = GetFieldDefinition(table, field, old))
            return e;
        int16_t type = int16_t(def.dataType);
        if (def.kind < 1 || def.kind > 3 || type < 1 || type > 6 || def.repetitions < 1 || def.repetitions > 32000)
            return DBError(DBErr::kValidation);
        // Storage is rebuilt only when type, repetition count or the presence of columns differs.
        // Changing just an option or a formula leaves the data untouched. This must run before
        // UpdateIndex, which expects the new columns.
        if (old.dataType != def.dataType || old.repetitions != def.repetitions || HasColumn(old) != HasColumn(def))
            if (DBError e = ChangeStorage(table, field, old, def))
                return e;
        if (def.kind != old.kind)
            if (DBError e = GetFieldCatalog(table).SetMemberFlags(HBAbstractKey::Serial(field), uint32_t(def.kind)))
                return e;
        DBFieldCatalog fields = GetFieldCatalog(table);
        if (DBError e = fields.SetMemberData(HBAbstractKey::Serial(field), kDefinitionKey, def.Encode()))
            return e;
        if (DBError e = UpdateIndex(table, field, def))
            return e;
        return m_file->IsHosted() ? hosted::RegrantPrivilegeSets(*m_file) : DBError();
    });
    if (!error) {
        // Only a new repetition count and a changed summary are noted. A change of data type,
        // options or formula alone adds no entry to the list.
        const bool summaryChanged = def.kind == DBFieldDefinition::kSummary
            && (old.kind != def.kind || old.summaryOp != def.summaryOp || old.summaryField != def.summaryField);
        uint32_t flags = 0;
        if (old.repetitions != def.repetitions)
            flags |= DBSchemaChange::kRepetitionsChanged;
        if (summaryChanged)
            flags |= DBSchemaChange::kDefinitionChanged;
        if (flags)
            NoteChange(DBSchemaChange::kField, table, field, flags, oldName);
    }
    return error;
}

// Moves a field's columns from the old definition to the new one in three passes: convert the
// repetitions both have, drop the surplus, add the missing. It has no savepoint of its own and
// leaves a half-changed table on error, so call it only from inside WithSavepoint. The caller
// writes the new definition and rebuilds the indexes afterwards.
DBError DBSchema::ChangeStorage(uint64_t table, uint64_t field, const DBFieldDefinition& old, const DBFieldDefinition& def)
{
    sql::Connection* db = m_file->Handle();
    const std::string tbl = sql::Ident(TableName(table));
    auto exec = [&](const std::string& text) { return sql::Exec(db, text) == SQLITE_OK ? DBError() : DBError(DBErr::kDiskIO); };
    // Indexes go first: a column under one cannot be dropped.
    DBFieldDefinition unindexed = old;
    unindexed.options &= ~uint32_t(DBFieldDefinition::kIndexed);
    if (DBError e = UpdateIndex(table, field, unindexed))
        return e;
    // A definition without columns counts as zero repetitions, so gaining or losing storage needs
    // no case of its own. With had 0 and has 2 the last loop adds both columns; with had 3 and has
    // 0 the middle loop drops all three.
    const int16_t had = HasColumn(old) ? old.repetitions : 0;
    const int16_t has = HasColumn(def) ? def.repetitions : 0;
    const std::string columnType = sql::Cat(" ", db->TypeName(ColumnType(def.dataType)));
    for (int16_t r = 1; r <= std::min(had, has); ++r) {
        if (old.dataType == def.dataType)
            continue;
        // Each value is converted into a new column that takes the old one's name.
        const std::string column = sql::Ident(ColumnName(field, r));
        // One working name per field is enough, for example w12, because each pass renames it away
        // before the next repetition needs it.
        const std::string work = sql::Ident(sql::Cat("w", std::to_string(field)));
        if (DBError e = exec("ALTER TABLE " + tbl + " ADD COLUMN " + work + columnType))
            return e;
        // All values are read before any is written. The inner block ends the read statement
        // before the table it reads is updated and altered.
        std::vector<std::pair<int64_t, DBData>> values;
        {
            // Empty values are not read: the working column starts out empty, so they carry over
            // without an update.
            sql::Stmt st(db, "SELECT rid, " + column + " FROM " + tbl + " WHERE " + column + " IS NOT NULL");
            while (st.step() == SQLITE_ROW) {
                const DBData value = DBTableProxy::ColumnValue(st, 1, old.dataType);
                if (old.dataType == DBDataType::kText && def.dataType == DBDataType::kNumber) {
                    // A text that does not read as a number would be lost: the change is refused.
                    const std::u16string& text = value.GetText().str();
                    DBData number;
                    // SetAsText returns an error when the text is not a number. Text made only of
                    // blanks and line ends is let through without being parsed and stored as a
                    // default DBData, so " " does not block the change while "abc" does. Returning
                    // here rolls back the working column as well.
                    if (text.find_first_not_of(u" \t\r\n") != std::u16string::npos && number.SetAsText(value.GetText(), def.dataType))
                        return DBError(DBErr::kValidation);
                    values.emplace_back(st.i64(0), number);
                    continue;
                }
                values.emplace_back(st.i64(0), value.ConvertTo(def.dataType));
            }
        }
        sql::Stmt put(db, "UPDATE " + tbl + " SET " + work + " = ?1 WHERE rid = ?2");
        for (const auto& [rid, v] : values) {
            put.reset();
            // Text that does not read as the new type is left empty.
            const bool fits = v.GetKind() != DBData::Kind::kText || def.dataType == DBDataType::kText;
            DBTableProxy::BindValue(put, 1, def.dataType, fits ? v : DBData());
            put.bind(2, rid);
            if (put.exec() != SQLITE_DONE)
                return DBError(DBErr::kDiskIO);
        }
        // The old column has to go before the rename, since its name must be free.
        if (DBError e = exec(DropColumn(*m_file, tbl, column)))
            return e;
        if (DBError e = exec("ALTER TABLE " + tbl + " RENAME COLUMN " + work + " TO " + column))
            return e;
    }
    // With had 3 and has 1 this drops repetitions 2 and 3.
    for (int16_t r = int16_t(has + 1); r <= had; ++r)
        if (DBError e = exec(DropColumn(*m_file, tbl, sql::Ident(ColumnName(field, r)))))
            return e;
    // With had 3 and has 5 this adds repetitions 4 and 5, which start out empty.
    for (int16_t r = int16_t(had + 1); r <= has; ++r)
        if (DBError e = exec("ALTER TABLE " + tbl + " ADD COLUMN " + sql::Ident(ColumnName(field, r)) + columnType))
            return e;
    // Container values are rows and not columns, so the loops above do not reach them. Leaving the
    // container type removes all rows of the field; staying a container with fewer repetitions
    // removes only those above the new count, so going from 5 to 2 deletes repetitions 3 to 5.
    if (old.dataType == DBDataType::kContainer && def.dataType != DBDataType::kContainer) {
        sql::Stmt c(db, "DELETE FROM container WHERE tbl = ? AND field = ?");
        c.bind(1, int64_t(table)).bind(2, int64_t(field)).exec();
    } else if (def.dataType == DBDataType::kContainer && def.repetitions < old.repetitions) {
        sql::Stmt c(db, "DELETE FROM container WHERE tbl = ? AND field = ? AND rep > ?");
        c.bind(1, int64_t(table)).bind(2, int64_t(field)).bind(3, int64_t(def.repetitions)).exec();
    }
    return {};
}

namespace {

DBSchema::DeleteFieldCheck& DeleteCheck()
{
    // One check for the whole process, shared by all schemas and files. It is empty until
    // SetDeleteFieldCheck is called, and DeleteField then asks nobody.
    static DBSchema::DeleteFieldCheck check;
    return check;
}

}

void DBSchema::SetDeleteFieldCheck(DeleteFieldCheck check) { DeleteCheck() = std::move(check); }

DBError DBSchema::DeleteField(uint64_t table, uint64_t field)
{
    // Asked before the savepoint starts, so a refusal costs nothing to undo. Any non-zero code
    // refuses the deletion and is handed to the caller as the error.
    if (DeleteCheck())
        if (int16_t code = DeleteCheck()(table, field))
            return DBError(code);
    // The name must be read now, because the member that holds it is gone by the time the change
    // is noted.
    unistring oldName;
    (void)GetFieldCatalog(table).GetMemberName(HBAbstractKey::Serial(field), oldName);
    const DBError error = WithSavepoint([&]() -> DBError {
        DBFieldDefinition def;
        // The definition tells which columns exist and how many, so it is read before the member
        // is deleted. A field whose definition cannot be read is not deleted.
        if (DBError e = GetFieldDefinition(table, field, def))
            return e;
        DBFieldDefinition noIndex = def;
        noIndex.options &= ~uint32_t(DBFieldDefinition::kIndexed);
        if (DBError e = UpdateIndex(table, field, noIndex))
            return e;
        if (HasColumn(def))
            for (int16_t r = 1; r <= def.repetitions; ++r) {
                int rc = sql::Exec(m_file->Handle(),
                    DropColumn(*m_file, sql::Ident(TableName(table)), sql::Ident(ColumnName(field, r))));
                if (rc != SQLITE_OK)
                    return sql::Fail(rc);
            }
        sql::Stmt c(m_file->Handle(), "DELETE FROM container WHERE tbl = ? AND field = ?");
        c.bind(1, int64_t(table)).bind(2, int64_t(field)).exec();
        if (DBError e = GetFieldCatalog(table).DeleteMember(HBAbstractKey::Serial(field)))
            return e;
        return m_file->IsHosted() ? hosted::RegrantPrivilegeSets(*m_file) : DBError();
    });
    if (!error)
        NoteChange(DBSchemaChange::kField, table, field, DBSchemaChange::kDeleted, oldName);
    return error;
}

// Stores one of the four calculations a field can carry, with the occurrence it is evaluated from.
// Everything else in the definition is read and written back unchanged, through SetFieldDefinition
// and its savepoint.
DBError DBSchema::SetCalculation(uint64_t table, uint64_t field, int16_t which, const unistring& text, uint64_t alias)
{
    if (which < 0 || which > 3)
        return DBError(DBErr::kValidation);
    DBFieldDefinition def;
    if (DBError e = GetFieldDefinition(table, field, def))
        return e;
    // The context must be an occurrence of the field's own table. An unknown alias gives 0 and is
    // refused here too.
    if (GetAliasTable(alias) != table)
        return DBError(DBErr::kTableMissing);
    unistring normalised = text;
    // An empty text clears a calculation without being checked, except for kFormula, which always
    // has to pass IsValid. What is stored afterwards is the copy handed to IsValid, not the
    // caller's text.
    if (!text.empty() || which == DBFieldDefinition::kFormula)
        if (DBError e = DBCalcFormula::IsValid(normalised, alias, *this))
            return e;
    def.calculations[size_t(which)] = normalised;
    def.contexts[size_t(which)] = alias;
    return SetFieldDefinition(table, field, def);
}

uint64_t DBSchema::FindField(uint64_t table, const unistring& name) const
{
    Kept* kept = KeptNames();
    // The table is part of the cache key, since two tables may each have a field of the same name.
    return KeptOr(kept ? &kept->fields : nullptr, std::make_pair(table, name.str()),
        [&] { return AsId(GetFieldCatalog(table).FindByName(name)); });
}

DBError DBSchema::RenameField(uint64_t table, uint64_t field, const unistring& name)
{
    unistring oldName;
    DBFieldCatalog fields = GetFieldCatalog(table);
    if (DBError e = fields.GetMemberName(HBAbstractKey::Serial(field), oldName))
        return e;
    if (oldName == name)
        return {};
    const uint64_t other = FindField(table, name);
    // Finding the field itself is no conflict, so a new name that the lookup already matches to
    // this field is accepted.
    if (other && other != field)
        return DBError(DBErr::kNotUnique);
    if (DBError e = fields.SetMemberName(HBAbstractKey::Serial(field), name))
        return e;
    NoteChange(DBSchemaChange::kField, table, field, DBSchemaChange::kRenamed, oldName);
    return {};
}

DBError DBSchema::RenameTableAlias(uint64_t alias, const unistring& name)
{
    unistring oldName;
    if (DBError e = m_aliases.GetMemberName(HBAbstractKey::Serial(alias), oldName))
        return e;
    if (oldName == name)
        return {};
    const uint64_t other = FindTableAlias(name);
    if (other && other != alias)
        return DBError(DBErr::kNotUnique);
    if (DBError e = m_aliases.SetMemberName(HBAbstractKey::Serial(alias), name))
        return e;
    // For this kind of change the table slot carries the occurrence's key.
    NoteChange(DBSchemaChange::kAliasRenamed, alias, 0, 0, oldName);
    return {};
}

// Returns a copy taken under the lock, so the caller can work through it while further changes are
// noted.
std::vector<DBSchemaChange> DBSchema::GetDeferredChanges() const
{
    std::lock_guard lock(ChangesMutex());
    auto it = Changes().find(m_file);
    return it == Changes().end() ? std::vector<DBSchemaChange> {} : it->second;
}

// Keeps one entry for each combination of kind, table and field. Repeated changes add their flags
// to it, and the old name of the first one stays: a field renamed from A to B and then to C is
// reported once, as renamed from A. A field created and then renamed carries both flags.
void DBSchema::NoteChange(DBSchemaChange::Kind kind, uint64_t table, uint64_t field, uint32_t flags, const unistring& oldName)
{
    std::lock_guard lock(ChangesMutex());
    std::vector<DBSchemaChange>& changes = Changes()[m_file];
    for (DBSchemaChange& change : changes)
        if (change.kind == kind && change.table == table && change.field == field) {
            change.flags |= flags;
            return;
        }
    changes.push_back({ kind, table, field, flags, oldName });
}

// Collects the keys into a vector, so callers such as DeleteTable can delete fields while going
// through the result.
std::vector<uint64_t> DBSchema::GetFields(uint64_t table) const
{
    std::vector<uint64_t> out;
    auto it = GetFieldCatalog(table).MakeIterator(DBCatalog::kByCreation);
    HBAbstractKey k;
    while (it->Next(k))
        out.push_back(k.GetSerialKeyValue());
    return out;
}

DBError DBSchema::CreateTableAlias(const unistring& name, uint64_t table, uint64_t& alias)
{
    return WithSavepoint([&]() -> DBError {
        if (!m_tables.MemberExists(HBAbstractKey::Serial(table)))
            return DBError(DBErr::kTableMissing);
        if (FindTableAlias(name))
            return DBError(DBErr::kNotUnique);
        HBAbstractKey key;
        if (DBError e = m_aliases.CreateMember(name, key))
            return e;
        alias = key.GetSerialKeyValue();
        bytes::Writer w;
        // The definition of an occurrence is just the key of its table, which GetAliasTable reads
        // back.
        w.u64(table);
        return m_aliases.SetMemberData(key, kDefinitionKey, w.out());
    });
}

uint64_t DBSchema::GetAliasTable(uint64_t alias) const
{
    Kept* kept = KeptNames();
    return KeptOr(kept ? &kept->aliasTables : nullptr, alias, [&]() -> uint64_t {
        std::vector<uint8_t> b;
        // An unknown occurrence and unreadable data both give 0, so a non-zero result also proves
        // that the occurrence exists. CreateRelationship and SetCalculation use it that way.
        if (m_aliases.GetMemberData(HBAbstractKey::Serial(alias), kDefinitionKey, b))
            return 0;
        bytes::Reader r(b);
        uint64_t t = r.u64();
        return r.ok() ? t : 0;
    });
}

// Picks the lowest key and does not depend on the order of the iterator. Gives 0 when the table
// has no occurrence.
uint64_t DBSchema::GetFirstTableAlias(uint64_t table) const
{
    uint64_t first = 0;
    auto it = m_aliases.MakeIterator(DBCatalog::kByCreation);
    for (HBAbstractKey key; it->Next(key);) {
        const uint64_t alias = key.GetSerialKeyValue();
        if (GetAliasTable(alias) == table && (!first || alias < first))
            first = alias;
    }
    return first;
}

uint64_t DBSchema::FindTableAlias(const unistring& name) const
{
    Kept* kept = KeptNames();
    return KeptOr(kept ? &kept->aliases : nullptr, name.str(), [&] {
        // The occurrence's table, asked for next as a rule, is kept from the
        // read that found the name.
        return AsId(m_aliases.FindByName(name, [&](const HBAbstractKey& alias) {
            if (kept)
                (void)GetAliasTable(alias.GetSerialKeyValue());
        }));
    });
}

// Requires two existing occurrences and at least one predicate. The fields in the predicates are
// stored as given, without being looked up.
DBError DBSchema::CreateRelationship(const DBRelationship& rel, uint64_t& key)
{
    return WithSavepoint([&]() -> DBError {
        if (!GetAliasTable(rel.leftAlias) || !GetAliasTable(rel.rightAlias))
            return DBError(DBErr::kTableMissing);
        if (rel.predicates.empty())
            return DBError(DBErr::kValidation);
        unistring left, right;
        m_aliases.GetMemberName(HBAbstractKey::Serial(rel.leftAlias), left);
        m_aliases.GetMemberName(HBAbstractKey::Serial(rel.rightAlias), right);
        HBAbstractKey k;
        // The member is named after both occurrences, for example "Orders - Customers". The name
        // is made once: RenameTableAlias does not update it, and the stored keys are what links
        // the two sides.
        if (DBError e = m_relationships.CreateMember(left + u" - " + right.str(), k))
            return e;
        key = k.GetSerialKeyValue();
        bytes::Writer w;
        w.u64(rel.leftAlias);
        w.u64(rel.rightAlias);
        // Bit 0 is createRelated and bit 1 deleteRelated, so deleting alone gives 2 and both give
        // 3. The order and widths written here are the stored format and must match
        // GetRelationship.
        w.u8(uint8_t(rel.createRelated | rel.deleteRelated << 1));
        w.u16(uint16_t(rel.predicates.size()));
        for (const auto& p : rel.predicates) {
            w.u64(p.leftField);
            w.u16(uint16_t(p.op));
            w.u64(p.rightField);
        }
        return m_relationships.SetMemberData(k, kDefinitionKey, w.out());
    });
}

DBError DBSchema::GetRelationship(uint64_t key, DBRelationship& out) const
{
    std::vector<uint8_t> b;
    if (m_relationships.GetMemberData(HBAbstractKey::Serial(key), kDefinitionKey, b))
        return DBError(DBErr::kMemberMissing);
    bytes::Reader r(b);
    // Read into a local first, so that out is left as it was when the data turns out to be
    // damaged.
    DBRelationship rel;
    rel.leftAlias = r.u64();
    rel.rightAlias = r.u64();
    uint8_t flags = r.u8();
    rel.createRelated = flags & 1;
    rel.deleteRelated = flags & 2;
    // The loop also stops when the reader fails, so a damaged count cannot make it run on past the
    // end of the data.
    for (uint16_t n = r.u16(); n && r.ok(); --n) {
        DBRelationPredicate p;
        p.leftField = r.u64();
        p.op = int16_t(r.u16());
        p.rightField = r.u64();
        rel.predicates.push_back(p);
    }
    if (!r.ok())
        return DBError(DBErr::kDamaged);
    out = std::move(rel);
    return {};
}

// Direction does not matter: a relationship between occurrences 4 and 7 is found for (4, 7) and
// for (7, 4). Relationships that cannot be read are passed over.
std::vector<uint64_t> DBSchema::FindRelationships(uint64_t a, uint64_t b) const
{
    std::vector<uint64_t> out;
    auto it = m_relationships.MakeIterator(DBCatalog::kByCreation);
    HBAbstractKey k;
    while (it->Next(k)) {
        DBRelationship rel;
        if (GetRelationship(k.GetSerialKeyValue(), rel))
            continue;
        if ((rel.leftAlias == a && rel.rightAlias == b) || (rel.leftAlias == b && rel.rightAlias == a))
            out.push_back(k.GetSerialKeyValue());
    }
    return out;
}

// Tells whether b can be reached from a over any number of relationships, in either direction. The
// relationships are loaded once up front, so the search does not read the catalog for each step.
bool DBSchema::IsRelated(uint64_t a, uint64_t b) const
{
    std::vector<std::pair<uint64_t, uint64_t>> edges;
    auto it = m_relationships.MakeIterator(DBCatalog::kByCreation);
    HBAbstractKey k;
    while (it->Next(k)) {
        DBRelationship rel;
        if (!GetRelationship(k.GetSerialKeyValue(), rel))
            edges.emplace_back(rel.leftAlias, rel.rightAlias);
    }
    std::set<uint64_t> reached;
    std::vector<uint64_t> pending { a };
    while (!pending.empty()) {
        uint64_t at = pending.back();
        pending.pop_back();
        for (const auto& [left, right] : edges) {
            // The other end of the relationship, or 0 when it does not touch this occurrence. The
            // insert into reached then stops the search from circling: with 1-2 and 2-3, asking
            // for 1 and 3 goes from 1 to 2 and finds 3 there.
            uint64_t next = left == at ? right : (right == at ? left : 0);
            if (!next || !reached.insert(next).second)
                continue;
            if (next == b)
                return true;
            pending.push_back(next);
        }
    }
    return false;
}

// Returns the relationship keys in the order they are followed from one occurrence to the other.
// The result is empty both when the two are the same and when no chain joins them, so a caller
// that cares must compare them first.
std::vector<uint64_t> DBSchema::RelationshipPath(uint64_t from, uint64_t to) const
{
    struct Edge {
        uint64_t key, left, right;
    };
    std::vector<Edge> edges;
    auto it = m_relationships.MakeIterator(DBCatalog::kByCreation);
    HBAbstractKey k;
    while (it->Next(k)) {
        DBRelationship rel;
        if (!GetRelationship(k.GetSerialKeyValue(), rel))
            edges.push_back({ k.GetSerialKeyValue(), rel.leftAlias, rel.rightAlias });
    }
    // Breadth first, so the first chain found is a shortest one.
    std::map<uint64_t, std::pair<uint64_t, uint64_t>> cameFrom; // occurrence: (previous, relationship)
    std::deque<uint64_t> pending { from };
    cameFrom[from] = { 0, 0 };
    while (!pending.empty() && from != to) {
        const uint64_t at = pending.front();
        pending.pop_front();
        for (const Edge& e : edges) {
            const uint64_t next = e.left == at ? e.right : (e.right == at ? e.left : 0);
            // An occurrence keeps the first way it was reached. That ends cycles and keeps the
            // chain short, as a later way is never shorter.
            if (!next || cameFrom.count(next))
                continue;
            cameFrom[next] = { at, e.key };
            if (next == to) {
                std::vector<uint64_t> path;
                // Walks back from the target and puts each key in front. With relationship 7
                // joining 1-2 and 9 joining 2-3, going from 1 to 3 inserts 9, then 7 before it,
                // and returns 7, 9.
                for (uint64_t step = to; step != from; step = cameFrom[step].first)
                    path.insert(path.begin(), cameFrom[step].second);
                return path;
            }
            pending.push_back(next);
        }
    }
    return {};
}

// Stores the values alone, without a typed text. GetValueListText builds the text from them until
// SetValueListText is called.
DBError DBSchema::CreateValueList(const unistring& name, const std::vector<unistring>& values, uint64_t& key)
{
    return WithSavepoint([&]() -> DBError {
        HBAbstractKey k;
        if (DBError e = m_valueLists.CreateMember(name, k))
            return e;
        key = k.GetSerialKeyValue();
        bytes::Writer w;
        w.u32(uint32_t(values.size()));
        for (const auto& v : values)
            w.str(v);
        return m_valueLists.SetMemberData(k, kDefinitionKey, w.out());
    });
}

DBError DBSchema::GetValueListValues(uint64_t key, std::vector<unistring>& out) const
{
    std::vector<uint8_t> b;
    out.clear();
    if (m_valueLists.GetMemberData(HBAbstractKey::Serial(key), kDefinitionKey, b))
        // A list made in the dialogs has no values until some are typed.
        return m_valueLists.MemberExists(HBAbstractKey::Serial(key)) ? DBError() : DBError(DBErr::kMemberMissing);
    bytes::Reader r(b);
    for (uint32_t n = r.u32(); n && r.ok(); --n)
        out.push_back(r.str());
    return r.ok() ? DBError() : DBError(DBErr::kDamaged);
}

// Takes CR, LF and CR LF each as one line end. Empty lines in the middle are kept as values, but a
// final line end adds none: "a\r\nb\n\nc\n" gives a, b, an empty value and c. An empty text gives
// no values.
std::vector<unistring> DBSchema::SplitValueListText(const unistring& text)
{
    std::vector<unistring> out;
    unistring line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c != u'\r' && c != u'\n') {
            line += c;
            continue;
        }
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        out.push_back(std::move(line));
        // A moved-from string has no known content, so it is cleared before the next line is
        // gathered.
        line.clear();
    }
    if (!line.empty())
        out.push_back(std::move(line));
    return out;
}

DBError DBSchema::GetValueListText(uint64_t key, unistring& out) const
{
    std::vector<uint8_t> b;
    // The typed text comes first because it keeps the line ends as entered, which the split values
    // have lost. Only lists without one get their values joined with CR.
    if (!m_valueLists.GetMemberData(HBAbstractKey::Serial(key), kTextKey, b)) {
        bytes::Reader r(b);
        out = r.str();
        return r.ok() ? DBError() : DBError(DBErr::kDamaged);
    }
    std::vector<unistring> values;
    if (DBError e = GetValueListValues(key, values))
        return e;
    out.clear();
    for (size_t i = 0; i < values.size(); ++i)
        out += (i ? u"\r" : u"") + values[i];
    return {};
}

DBError DBSchema::SetValueListText(uint64_t key, const unistring& text)
{
    const HBAbstractKey member = HBAbstractKey::Serial(key);
    if (!m_valueLists.MemberExists(member))
        return DBError(DBErr::kMemberMissing);
    // Values and text are written in one savepoint, since GetValueListValues reads the one and
    // GetValueListText the other. Code that changes only the values would leave the old text
    // showing.
    return WithSavepoint([&]() -> DBError {
        const std::vector<unistring> values = SplitValueListText(text);
        bytes::Writer w;
        w.u32(uint32_t(values.size()));
        for (const auto& v : values)
            w.str(v);
        if (DBError e = m_valueLists.SetMemberData(member, kDefinitionKey, w.out()))
            return e;
        bytes::Writer t;
        t.str(text);
        return m_valueLists.SetMemberData(member, kTextKey, t.out());
    });
}

}
