/*
 * Copies a field from one table into another in two steps. Create makes the field under a free
 * name, with a definition stripped of references by key, and notes a changed name in the rename
 * map. Read comes after it, because it needs the key Create set and finds the summarised field by
 * its name in this table, taken through that map. Read also sets the calculations, which Create
 * left out.
 */
#include "Trellis/DBFieldEx.h"

#include "Trellis/TNFieldNameRemap.h"

#include "Stratum/DBSchema.h"

namespace Vireo {

namespace {

constexpr int16_t kWrongKind = 1630;

// What a field keeps of another file's definition: nothing that names a
// member of that file by its key.
DBFieldDefinition Portable(const DBFieldDefinition& def)
{
    // Works on a copy, so the source's definition stays whole. The calculations and the summary
    // field cleared here are put back by Read.
    DBFieldDefinition out = def;
    out.calculations = {};
    out.contexts = {};
    out.summaryField = 0;
    out.validValueList = 0;
    out.lookup = {};
    out.yomiganaMode = -1;
    out.yomiganaField = 0;
    out.summaryByAlias = out.summaryByField = 0;
    out.baseDirectory = DBFieldDefinition().baseDirectory;
    return out;
}

// The first occurrence of the table, in which its formulas are checked.
uint64_t FirstOccurrence(DBSchema& schema, uint64_t table)
{
    // The order of this walk decides which occurrence is taken when a table has several.
    auto it = schema.GetTableAliasCatalog().MakeIterator(DBCatalog::kByCreation);
    HBAbstractKey key;
    while (it->Next(key))
        if (schema.GetAliasTable(key.GetSerialKeyValue()) == table)
            return key.GetSerialKeyValue();
    // With no occurrence the answer is 0, which Read passes on as the context of the calculations.
    return 0;
}

}

DBFieldEx::DBFieldEx(DBSchema& schema, uint64_t table, const HBAbstractKey& key, TNFieldNameRemap* names,
    ItemImportEventLogger* logger)
    : DBCatalogMemberEx(key, logger), m_schema(&schema), m_table(table), m_catalog(schema.GetFieldCatalog(table)),
      m_names(names)
{
}

Error DBFieldEx::GetDefinition(DBFieldDefinition& out) const
{
    // Before Create has set a key there is no field to ask the schema about.
    if (GetKey() == KUnknown)
        return Error(DBErr::kFieldMissing);
    return m_schema->GetFieldDefinition(m_table, GetField(), out);
}

unistring DBFieldEx::GetTableName() const
{
    unistring name;
    m_schema->GetTableCatalog().GetMemberName(HBAbstractKey::Serial(m_table), name);
    return name;
}

Error DBFieldEx::Create(const ItemEx& source)
{
    const auto* from = dynamic_cast<const DBFieldEx*>(&source);
    DBFieldDefinition def;
    // A source of another type and a source whose definition cannot be read get the same answer.
    if (!from || from->GetDefinition(def))
        return Error(kWrongKind);
    const unistring name = from->GetName();
    // The name has to be free among this table's fields alone; other tables may use it.
    const unistring unique = DBCatalogMemberExMakeUniqueName(name, { &m_catalog });
    uint64_t field = 0;
    if (Error e = m_schema->CreateField(m_table, unique, Portable(def), field)) {
        LogError(e, name);
        return e;
    }
    // From here on GetDefinition, Read and Delete work on the new field.
    SetKey(HBAbstractKey::Serial(field));
    if (unique != name) {
        // Noted under the source table's name and the old field name, the same pair by which Read
        // looks up a summarised field.
        if (m_names)
            m_names->Add(from->GetTableName(), name, unique);
        LogRenamed(name, unique);
    }
    return {};
}

Error DBFieldEx::Read(const ItemEx& source)
{
    const auto* from = dynamic_cast<const DBFieldEx*>(&source);
    DBFieldDefinition def;
    if (!from || from->GetDefinition(def))
        return Error(kWrongKind);
    // The source's key means nothing here, so it is turned into a name, then into the name the
    // field received, then into this table's key. If "Amount" arrived as "Amount 2", a summary of
    // "Amount" is pointed at "Amount 2".
    if (def.summaryField) {
        unistring summarised;
        from->GetCatalog().GetMemberName(HBAbstractKey::Serial(def.summaryField), summarised);
        if (m_names)
            summarised = m_names->Map(from->GetTableName(), summarised);
        DBFieldDefinition own;
        if (Error e = GetDefinition(own))
            return e;
        // The other settings come from this field's own definition, so just the summary reference
        // changes.
        own.summaryField = m_schema->FindField(m_table, summarised);
        if (Error e = m_schema->SetFieldDefinition(m_table, GetField(), own))
            return e;
    }
    const uint64_t alias = FirstOccurrence(*m_schema, m_table);
    for (size_t which = 0; which < def.calculations.size(); ++which) {
        if (def.calculations[which].empty())
            continue;
        // A formula that is refused is logged and the next one tried; Read still succeeds.
        if (Error e = m_schema->SetCalculation(m_table, GetField(), int16_t(which), def.calculations[which], alias))
            LogError(e, GetName());
    }
    return {};
}

Error DBFieldEx::Delete()
{
    // An item without a field has nothing to delete, which counts as success.
    if (GetKey() == KUnknown)
        return {};
    return m_schema->DeleteField(m_table, GetField());
}

}
