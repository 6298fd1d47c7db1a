/*
 * Imports rows into one table inside a single savepoint, taking them as texts or as typed values.
 * Begin checks the login's rights and the target fields, opens the savepoint and chooses between
 * two ways of storing: one prepared INSERT used again for each row, or NewRecord and SetField
 * where a field has rules of its own. The Add methods make new records and Update changes those
 * that match a key; all of them refuse to run unless Begin has succeeded. Commit keeps the whole
 * import, while Abort, or destroying the importer, rolls it back. m_stored gathers the ids of the
 * records written.
 */
#include "Stratum/DBRecordImporter.h"

#include "Sql.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBPrivileges.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBUserAccountCatalog.h"

namespace Vireo {

namespace {

// True for a field that a bare INSERT cannot serve: one with a serial or creation auto-enter, a
// calculation, an auto-enter or validation formula, or a container. One such field sends the whole
// import down the slow path.
bool NeedsOwnRules(const DBFieldDefinition& def)
{
    constexpr uint32_t autoEnter = DBFieldDefinition::kAutoEnterSerial | DBFieldDefinition::kAutoEnterCreation;
    return (def.options & autoEnter) || def.kind == DBFieldDefinition::kCalculation
        || !def.calculations[DBFieldDefinition::kAutoEnter].empty()
        || !def.calculations[DBFieldDefinition::kValidation].empty() || def.dataType == DBDataType::kContainer;
}

}

DBRecordImporter::DBRecordImporter(DBFileUser& user, uint64_t alias, std::vector<uint64_t> fields)
    : m_proxy(user, alias), m_fields(std::move(fields))
{
}

DBRecordImporter::~DBRecordImporter() { Abort(); }

// Works out rights, targets and the storing path. The checks come before the savepoint, so a
// refusal up to there leaves nothing to roll back.
DBError DBRecordImporter::Begin()
{
    if (!m_proxy.IsValid())
        return DBError(DBErr::kTableMissing);
    DBFileUser& user = m_proxy.GetFileUser();
    // A table with access of its own in the login's set follows it, as a
    // record made by hand does; every other the rights of the whole file.
    DBAccess own;
    const bool hasOwn = DBPrivileges::GetOwnTableAccess(user.GetFile(), user.GetPrivilegesKey(), m_proxy.GetTable(), own);
    // With access of its own, any level but kNo lets the operation through here; a kLimited level
    // is then checked record by record in Insert.
    auto may = [&](uint32_t right, int32_t selector) {
        return hasOwn ? own.GetRowAccessLevel(selector) != DBAccess::kNo : user.HasAccess(right);
    };
    if (!may(DBAccess::kCreateRecords, DBAccess::kCreate))
        return DBError(DBErr::kAccessDenied);
    // A new record is tested against the edit limit if the login may edit, otherwise against the
    // view limit.
    m_limitSelector = may(DBAccess::kEditRecords, DBAccess::kEdit) ? DBAccess::kEdit : DBAccess::kView;
    m_checkLimits = hasOwn && !user.HasGlobalAccess()
        && (own.GetRowAccessLevel(DBAccess::kView) == DBAccess::kLimited
            || own.GetRowAccessLevel(m_limitSelector) == DBAccess::kLimited);
    m_proxy.Invalidate();
    const auto& all = m_proxy.Fields();
    m_targets.clear();
    m_slow = false;
    for (uint64_t f : m_fields) {
        // A field of 0 marks an input column to skip. It still takes a place in m_targets, so that
        // values[i] always belongs to m_targets[i].
        Target t;
        t.field = f;
        if (f) {
            // Only normal fields can be filled; a calculation is refused like a field that does
            // not exist.
            auto it = all.find(f);
            if (it == all.end() || it->second.kind != DBFieldDefinition::kNormal)
                return m_proxy.FieldError(DBErr::kFieldMissing, f, 1);
            t.def = it->second;
        }
        m_targets.push_back(t);
    }
    // Looks at every field of the table, not just the imported ones, since a field left out of the
    // import may still need its auto-enter value or its validation.
    for (const auto& [f, def] : all)
        m_slow = m_slow || NeedsOwnRules(def);
    if (DBError e = user.GetFile().BeginSavepoint())
        return e;
    // From here on the destructor rolls back whatever has not been committed.
    m_active = true;
    if (m_slow)
        return {};
    // Skipped columns get no placeholder. Fields 5, 0 and 9 give the columns modcount, 5 and 9
    // with the values 0, ?1 and ?2, so parameters are counted apart from the target index.
    std::string columns = "modcount";
    std::string params = "0";
    int n = 0;
    for (const Target& t : m_targets) {
        if (!t.field)
            continue;
        columns += ", " + sql::Ident(DBSchema::ColumnName(t.field));
        params += ", ?" + std::to_string(++n);
    }
    m_insert = std::make_unique<sql::Stmt>(user.GetFile().Handle(),
        "INSERT INTO " + sql::Ident(DBSchema::TableName(m_proxy.GetTable())) + "(" + columns + ") VALUES(" + params + ")");
    if (!m_insert->ok()) {
        Abort();
        return sql::Fail(m_insert ? m_insert->prepareCode() : SQLITE_ERROR);
    }
    return {};
}

// Turns a text into the field's type. A text that does not convert and an empty value in a
// required field both fail with kValidation.
DBError DBRecordImporter::Convert(const Target& t, const unistring& text, DBData& out) const
{
    // A text in a container refers to a file, as a container field reads it.
    if (t.def.dataType == DBDataType::kText || t.def.dataType == DBDataType::kContainer) {
        out = DBData::Text(text);
    } else if (out.SetAsText(text, t.def.dataType)) {
        return m_proxy.FieldError(DBErr::kValidation, t.field, 1);
    }
    if ((t.def.options & DBFieldDefinition::kRequired) && out.IsEmpty())
        return m_proxy.FieldError(DBErr::kValidation, t.field, 1);
    return {};
}

void DBRecordImporter::Bind(sql::Stmt& st, int index, const Target& t, const DBData& v)
{
    // Empty values are stored as NULL, dates as whole numbers, and other types that are not text
    // by their number.
    if (v.IsEmpty())
        st.bindNull(index);
    else if (t.def.dataType == DBDataType::kText)
        st.bind(index, v.GetText().ToUTF8());
    else if (t.def.dataType == DBDataType::kDate)
        st.bind(index, int64_t(v.GetNumber()));
    else
        st.bind(index, v.GetNumber());
}

// Stores one row of texts. A row shorter than the targets counts as empty for the rest, and
// surplus values are ignored.
DBError DBRecordImporter::Add(const std::vector<unistring>& values)
{
    if (!m_active)
        return DBError(DBErr::kTransaction);
    if (m_slow)
        return AddSlowly(values);
    m_insert->reset();
    int n = 0;
    // A named empty text keeps both arms of the choice below references, so no value is copied for
    // each cell.
    static const unistring kNone;
    for (size_t i = 0; i < m_targets.size(); ++i) {
        // Text fields skip the detour through DBData that Convert and Bind would take, which saves
        // work on each cell.
        const Target& t = m_targets[i];
        if (!t.field)
            continue;
        const unistring& text = i < values.size() ? values[i] : kNone;
        if (t.def.dataType == DBDataType::kText) {
            // Bound as it is, as Convert and Bind would have it.
            if (text.empty() && (t.def.options & DBFieldDefinition::kRequired))
                return m_proxy.FieldError(DBErr::kValidation, t.field, 1);
            if (text.empty()) {
                m_insert->bindNull(++n);
                continue;
            }
            // ASCII as it is; other text through the full conversion.
            m_utf8.clear();
            for (char16_t c : text.str()) {
                if (c >= 0x80) {
                    m_utf8 = text.ToUTF8();
                    break;
                }
                m_utf8.push_back(char(c));
            }
            m_insert->bind(++n, std::string_view(m_utf8));
            continue;
        }
        DBData v;
        if (DBError e = Convert(t, text, v))
            return e;
        Bind(*m_insert, ++n, t, v);
    }
    return Insert();
}

// Runs the bound INSERT and notes the new record's id. Both Add methods must have bound every
// parameter first.
DBError DBRecordImporter::Insert()
{
    DBFile& file = m_proxy.GetFileUser().GetFile();
    if (!m_checkLimits) {
        const int rc = m_insert->exec();
        if (rc != SQLITE_DONE)
            return sql::Fail(rc);
        m_stored.push_back(uint64_t(file.Handle()->LastInsertId()));
        return {};
    }
    // A record its maker could not see, or fill in, is not made.
    if (DBError e = file.BeginSavepoint())
        return e;
    const int rc = m_insert->exec();
    DBError e = rc == SQLITE_DONE ? DBError() : sql::Fail(rc);
    // The limit can only be tested on a stored row, so the check follows the INSERT.
    if (!e)
        e = m_proxy.CheckRecordLimit(uint64_t(file.Handle()->LastInsertId()), m_limitSelector);
    // Keeps the record if all went well and undoes it otherwise. An error from closing counts only
    // when nothing failed earlier, so the first cause is the one reported.
    if (DBError end = file.EndSavepoint(!e); !e)
        e = end;
    if (!e)
        m_stored.push_back(uint64_t(file.Handle()->LastInsertId()));
    return e;
}

// Passes a value through if it is empty or already of the field's type; any other kind is
// converted by way of its text.
DBError DBRecordImporter::Typed(const Target& t, const DBData& value, DBData& out) const
{
    if (value.IsEmpty() || int16_t(value.GetKind()) == int16_t(t.def.dataType)) {
        out = value;
        if ((t.def.options & DBFieldDefinition::kRequired) && out.IsEmpty())
            return m_proxy.FieldError(DBErr::kValidation, t.field, 1);
        return {};
    }
    return Convert(t, value.GetAsText(), out);
}

DBError DBRecordImporter::Add(const std::vector<DBData>& values)
{
    if (!m_active)
        return DBError(DBErr::kTransaction);
    // All values are converted before anything is written, so a bad value in the row returns
    // before a record is made.
    std::vector<DBData> typed(m_targets.size());
    for (size_t i = 0; i < m_targets.size(); ++i)
        if (m_targets[i].field)
            if (DBError e = Typed(m_targets[i], i < values.size() ? values[i] : DBData(), typed[i]))
                return e;
    if (m_slow) {
        DBRowKey rid;
        if (DBError e = m_proxy.NewRecord(rid, m_autoEnter))
            return e;
        for (size_t i = 0; i < m_targets.size(); ++i)
            if (m_targets[i].field)
                if (DBError e = m_proxy.SetField(rid.Value(), m_targets[i].field, 1, typed[i]))
                    return e;
        m_stored.push_back(rid.Value());
        return {};
    }
    m_insert->reset();
    int n = 0;
    for (size_t i = 0; i < m_targets.size(); ++i)
        if (m_targets[i].field)
            Bind(*m_insert, ++n, m_targets[i], typed[i]);
    return Insert();
}

// Makes the record first and then sets its fields one by one through the proxy. The id joins
// m_stored only after every field has been set.
DBError DBRecordImporter::AddSlowly(const std::vector<unistring>& values)
{
    DBRowKey rid;
    if (DBError e = m_proxy.NewRecord(rid, m_autoEnter))
        return e;
    for (size_t i = 0; i < m_targets.size(); ++i) {
        if (!m_targets[i].field)
            continue;
        DBData v;
        if (DBError e = Convert(m_targets[i], i < values.size() ? values[i] : unistring(), v))
            return e;
        if (DBError e = m_proxy.SetField(rid.Value(), m_targets[i].field, 1, v))
            return e;
    }
    m_stored.push_back(rid.Value());
    return {};
}

// Wraps the texts as text values; Typed in the other Update then converts them to each field's
// type.
DBError DBRecordImporter::Update(const std::vector<unistring>& values, size_t keyIndex, bool& matched)
{
    std::vector<DBData> texts;
    texts.reserve(values.size());
    for (const unistring& v : values)
        texts.push_back(DBData::Text(v));
    return Update(texts, keyIndex, matched);
}

// Writes the row into every record whose key field equals the row's key value. With matched false
// and no error, no record had that key, or the key was empty.
DBError DBRecordImporter::Update(const std::vector<DBData>& values, size_t keyIndex, bool& matched)
{
    matched = false;
    if (!m_active)
        return DBError(DBErr::kTransaction);
    if (keyIndex >= m_targets.size() || !m_targets[keyIndex].field)
        return DBError(DBErr::kFieldMissing);
    const Target& key = m_targets[keyIndex];
    DBData k;
    if (DBError e = Typed(key, keyIndex < values.size() ? values[keyIndex] : DBData(), k))
        return e;
    if (k.IsEmpty())
        return {};
    sql::Stmt find(m_proxy.GetFileUser().GetFile().Statements(),
        "SELECT rid FROM " + sql::Ident(DBSchema::TableName(m_proxy.GetTable())) + " WHERE "
            + sql::Ident(DBSchema::ColumnName(key.field)) + " = ?1 ORDER BY rid");
    Bind(find, 1, key, k);
    // The ids are collected before any write, so that changing records cannot disturb the running
    // search.
    std::vector<uint64_t> rids;
    int rc;
    while ((rc = find.step()) == SQLITE_ROW)
        rids.push_back(uint64_t(find.i64(0)));
    if (rc != SQLITE_DONE)
        return sql::Fail(rc);
    for (uint64_t rid : rids) {
        // The key field is left alone, as it already holds the value. A column missing from a
        // short row is written as empty, which clears the field.
        for (size_t i = 0; i < m_targets.size(); ++i) {
            if (!m_targets[i].field || i == keyIndex)
                continue;
            DBData v;
            if (DBError e = Typed(m_targets[i], i < values.size() ? values[i] : DBData(), v))
                return e;
            if (DBError e = m_proxy.SetField(rid, m_targets[i].field, 1, v))
                return e;
        }
    }
    matched = !rids.empty();
    m_stored.insert(m_stored.end(), rids.begin(), rids.end());
    return {};
}

DBError DBRecordImporter::Commit()
{
    if (!m_active)
        return DBError(DBErr::kTransaction);
    // The statement is released before the savepoint ends, and m_active is cleared first, so a
    // failing end is not tried again by the destructor.
    m_insert.reset();
    m_active = false;
    return m_proxy.GetFileUser().GetFile().EndSavepoint(true);
}

void DBRecordImporter::Abort()
{
    // Makes a second Abort, or the destructor after a Commit, do nothing.
    if (!m_active)
        return;
    m_insert.reset();
    m_active = false;
    m_proxy.GetFileUser().GetFile().EndSavepoint(false);
}

}
