/*
 * Presents another database file as an import source, with its fields as columns and its records
 * as rows of text. Open logs in through a session of its own, picks a table, lists the usable
 * fields and fetches a row set, which NextRecord then walks by position. The field keys, types and
 * column names are parallel lists, so an index means the same column in all three.
 */
#include "Trellis/TNImportNativeTranslator.h"

#include "Stratum/DBData.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBUserAccountCatalog.h"
#include "Trellis/TNTranslationData.h"

namespace Vireo {

TNImportNativeTranslator::TNImportNativeTranslator() { m_firstRowNames = true; }

// The row set and the proxy were made from the open user, so they are let go before it is closed.
TNImportNativeTranslator::~TNImportNativeTranslator()
{
    m_rows = nullptr;
    m_proxy.reset();
    if (m_user)
        m_session.CloseFileUser(m_user);
}

QuadChar TNImportNativeTranslator::GetFileType() const { return TNTranslationData::FTTNNova; }

Error TNImportNativeTranslator::Open(const std::filesystem::path& path)
{
    m_path = path;
    if (DBError e = m_session.OpenFileUser(m_user, { path }, nullptr, m_info))
        return Fail(e.Code(), path, 0, "the database file cannot be opened");
    DBSchema& schema = m_user->GetSchema();
    uint64_t alias = 0;
    // Without a table name, the first table by creation is taken.
    if (!m_tableName.empty()) {
        alias = schema.FindTableAlias(m_tableName);
    } else {
        auto tables = schema.GetTableCatalog().MakeIterator(DBCatalog::kByCreation);
        HBAbstractKey first;
        if (tables->Next(first)) {
            unistring name;
            schema.GetTableCatalog().GetMemberName(first, name);
            alias = schema.FindTableAlias(name);
        }
    }
    if (!alias)
        return Fail(DBErr::kTableMissing, path, 0, "the database file has no such table");
    m_proxy = std::make_unique<DBTableProxy>(*m_user, alias);
    // Either right is enough; only an account with neither is refused.
    if (!m_user->HasAccess(DBAccess::kViewRecords) && !m_user->HasAccess(DBAccess::kEditRecords))
        return Fail(DBErr::kAccessDenied, path, 0, "the account may not read the records of the database file");
    m_fields.clear();
    m_types.clear();
    m_columnNames.clear();
    DBFieldCatalog fields = schema.GetFieldCatalog(m_proxy->GetTable());
    for (uint64_t f : schema.GetFields(m_proxy->GetTable())) {
        DBFieldDefinition def;
        unistring name;
        // Such fields are left out rather than failing the import. The definition is tested only
        // after it was read successfully.
        if (schema.GetFieldDefinition(m_proxy->GetTable(), f, def) || def.kind != DBFieldDefinition::kNormal
            || def.dataType == DBDataType::kContainer || fields.GetMemberName(HBAbstractKey::Serial(f), name))
            continue;
        m_fields.push_back(f);
        m_types.push_back(def.dataType);
        m_columnNames.push_back(name);
    }
    m_columnCount = m_fields.size();
    if (DBError e = DBRowSet::All(*m_proxy, m_rows))
        return Fail(e.Code(), path, 0, "the records of the database file cannot be read");
    return RestartFile();
}

// The row set is kept, so only the position goes back.
Error TNImportNativeTranslator::RestartFile()
{
    m_next = 0;
    m_line = 0;
    return {};
}

Error TNImportNativeTranslator::NextRecord(std::vector<unistring>& values, bool& end)
{
    values.clear();
    DBRowKey rid;
    // Running past the last row, or having no row set, is reported as the end and not as an error.
    end = !m_rows || !m_rows->GetRowAt(m_next, rid);
    if (end)
        return {};
    // Set before the fields are read, so that a failure names this record, counted from 1.
    m_line = ++m_next;
    for (uint64_t f : m_fields) {
        DBData v;
        if (DBError e = m_proxy->GetField(rid.Value(), f, 1, v))
            return Fail(e.Code(), m_path, m_line, "a record of the database file cannot be read");
        values.push_back(v.IsEmpty() ? unistring() : v.GetAsText());
    }
    return {};
}

}
