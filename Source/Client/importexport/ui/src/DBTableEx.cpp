/*
 * Gives a table member its fields: CreateFields makes them in the destination table and ReadFields
 * later fills the same members, which wait in m_fields in between.
 */
#include "importexport/DBTableEx.h"

#include "importexport/DBFieldExList.h"

namespace {

constexpr int16_t kWrongKind = 1630;

}

DBTableEx::DBTableEx(Vireo::DBFileUser& file, const Vireo::HBAbstractKey& key, Vireo::TNTableNameRemap* tableNames,
    Vireo::TNFieldNameRemap* fieldNames, Vireo::ItemImportEventLogger* logger)
    : DBTableExBase(file.GetSchema(), key, tableNames, logger), m_file(&file), m_fieldNames(fieldNames)
{
}

DBTableEx::~DBTableEx() = default;

DBFieldExList& DBTableEx::GetFieldList() const
{
    // The source side loads all fields of the table once, at the first use.
    if (!m_fields)
        m_fields = std::make_unique<DBFieldExList>(*m_file, GetTable(), nullptr);
    return *m_fields;
}

DBFieldExList& DBTableEx::GetFieldList(bool fresh)
{
    if (fresh || !m_fields)
        m_fields = std::make_unique<DBFieldExList>(*m_file, GetTable(), m_fieldNames, nullptr, GetLogger());
    return *m_fields;
}

Vireo::Error DBTableEx::CreateFields(const Vireo::DBTableExBase& source)
{
    const auto* from = dynamic_cast<const DBTableEx*>(&source);
    if (!from)
        return Vireo::Error(kWrongKind);
    // A fresh list keeps fields held from before out of this copy; they are only created here, not
    // read.
    return GetFieldList(true).CreateAndOrReadMembers(from->GetFieldList(), true, false, false);
}

Vireo::Error DBTableEx::ReadFields(const Vireo::DBTableExBase& source)
{
    const auto* from = dynamic_cast<const DBTableEx*>(&source);
    if (!from)
        return Vireo::Error(kWrongKind);
    Vireo::Error e = GetFieldList(false).CreateAndOrReadMembers(from->GetFieldList(), false, true, false);
    // The members are done with, so the next use builds a new list.
    m_fields.reset();
    return e;
}
