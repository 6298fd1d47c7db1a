/*
 * Lists tables, either as a source built from chosen keys or as a destination whose new DBTableEx
 * members share the list's table and field name maps.
 */
#include "importexport/DBTableExList.h"

#include "importexport/DBTableEx.h"
#include "importexport/ItemExchange.h"

#include "Stratum/DBSchema.h"

DBTableExList::DBTableExList(Vireo::DBFileUser& file, const KeyList& keys) : DBCatalogMemberExList(&file, nullptr)
{
    AddTables(keys);
}

DBTableExList::DBTableExList(Vireo::DBFileUser& file, KeyList* keysOut)
    : DBCatalogMemberExList(&file, keysOut), m_fieldNames(&file.GetSchema().GetTableAliasCatalog())
{
}

DBTableExList::DBTableExList() : DBCatalogMemberExList(nullptr, nullptr) {}

// The members point to the name maps of this list, so they go before the maps do.
DBTableExList::~DBTableExList() { clear(); }

void DBTableExList::AddTables(const KeyList& keys)
{
    SetTaskPhase(kLoadSource, int64_t(keys.size()), kTables, false, true);
    for (const auto& key : keys) {
        push_back(std::make_unique<DBTableEx>(*GetFileUser(), key));
        if (!IncrementTaskStep(kTables))
            break;
    }
}

std::unique_ptr<Vireo::DBCatalogMemberEx> DBTableExList::CreateMemberEx()
{
    return std::make_unique<DBTableEx>(*GetFileUser(), Vireo::KUnknown, &m_tableNames, &m_fieldNames, GetLogger());
}

Vireo::DBCatalog* DBTableExList::GetCatalog() const
{
    // Null without a file, which makes the creation of members end with kTableMissing.
    return GetFileUser() ? &GetFileUser()->GetSchema().GetTableCatalog() : nullptr;
}

bool DBTableExList::ImportPossible() const { return GetFileUser() && GetFileUser()->HasGlobalAccess(); }

bool DBTableExList::SelectMembers(Vireo::DBCatalog*)
{
    KeyList chosen;
    if (!GetFileUser() || ChooseTablesToImport(*GetFileUser(), chosen) != 1 || chosen.empty())
        return false;
    BeginTask(kImportTask, kTables);
    const size_t wanted = chosen.size();
    AddTables(chosen);
    // Counts on a list that was empty before. A cancelled load shows as a shorter list: three
    // chosen and two loaded give false.
    return size() == wanted;
}
