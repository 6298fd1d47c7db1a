/*
 * Copies a table from another item of the same type: the table itself first, then its fields
 * through CreateFields and ReadFields. Create must run before Read, as it makes the table and sets
 * the key that later calls work on. While the fields are handled, an ItemName keeps the table's
 * name pushed on the logger, so what is logged about a field appears under its table.
 */
#include "Trellis/DBTableExBase.h"

#include "Trellis/ItemImportEventLogger.h"
#include "Trellis/TNTableNameRemap.h"

#include "Stratum/DBSchema.h"

namespace Vireo {

namespace {

constexpr int16_t kWrongKind = 1630;

// The table's name is the item's name in the log while its fields go.
class ItemName {
public:
    // The logger may be null. Push and pop test the same pointer, so they stay paired.
    ItemName(ItemImportEventLogger* logger, const unistring& name) : m_logger(logger)
    {
        if (m_logger)
            m_logger->PushItemName(name);
    }
    ~ItemName()
    {
        if (m_logger)
            m_logger->PopItemName();
    }
    // A copy would pop the name a second time.
    ItemName(const ItemName&) = delete;
    ItemName& operator=(const ItemName&) = delete;

private:
    ItemImportEventLogger* m_logger;
};

}

DBTableExBase::DBTableExBase(DBSchema& schema, const HBAbstractKey& key, TNTableNameRemap* names,
    ItemImportEventLogger* logger)
    : DBCatalogMemberEx(key, logger), m_schema(&schema), m_names(names)
{
}

DBCatalog& DBTableExBase::GetCatalog() const { return m_schema->GetTableCatalog(); }

Error DBTableExBase::Create(const ItemEx& source)
{
    const auto* from = dynamic_cast<const DBTableExBase*>(&source);
    if (!from || !from->IsValid())
        return Error(kWrongKind);
    const unistring name = from->GetName();
    // The name must be free among the table occurrences as well as the tables, so a table "Orders"
    // becomes "Orders 2" when just an occurrence is called "Orders".
    const unistring unique
        = DBCatalogMemberExMakeUniqueName(name, { &m_schema->GetTableCatalog(), &m_schema->GetTableAliasCatalog() });
    uint64_t table = 0;
    if (Error e = m_schema->CreateTable(unique, table)) {
        LogError(e, name);
        return e;
    }
    // Set before the fields are made. If CreateFields fails, the table stays and this key still
    // leads Delete to it.
    SetKey(HBAbstractKey::Serial(table));
    if (unique != name) {
        if (m_names)
            m_names->Add(name, unique);
        LogRenamed(name, unique);
    }
    // The pushed name is the one the table received, and the destructor pops it on an error from
    // CreateFields too.
    ItemName item(GetLogger(), unique);
    return CreateFields(*from);
}

Error DBTableExBase::Read(const ItemEx& source)
{
    const auto* from = dynamic_cast<const DBTableExBase*>(&source);
    if (!from || !from->IsValid())
        return Error(kWrongKind);
    ItemName item(GetLogger(), GetName());
    return ReadFields(*from);
}

Error DBTableExBase::Delete()
{
    // With no table behind the item, deleting succeeds without doing anything.
    if (GetKey() == KUnknown || !IsValid())
        return {};
    return m_schema->DeleteTable(GetTable());
}

}
