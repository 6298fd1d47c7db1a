/*
 * Holds the fields of one table, either as a source loaded from a file or as a destination in
 * which new ones are created. The base class runs the copy and calls back here for the catalog,
 * the new DBFieldEx members and the errors it may pass over. A list made without a file gets its
 * table when SelectMembers lets the user pick a field.
 */
#include "importexport/DBFieldExList.h"

#include "dialogs/CSpecifyFieldDialog.h"

#include "Stratum/DBSchema.h"
#include "Trellis/DBFieldEx.h"
#include "Trellis/TNFieldNameRemap.h"
#include "Trellis/TNFileUser.h"

namespace {

constexpr int16_t kNotUnique = 413, kNameInvalid = 8200;

}

DBFieldExList::DBFieldExList(Vireo::DBFileUser& file, uint64_t table, const KeyList* keys)
    : DBCatalogMemberExList(&file, nullptr)
{
    SetTable(file, table);
    KeyList all;
    // No key list means all fields of the table in custom order, while an empty one means none.
    if (!keys) {
        auto it = m_catalog->MakeIterator(Vireo::DBCatalog::kByCustomOrder);
        Vireo::HBAbstractKey key;
        while (it->Next(key))
            all.push_back(key);
        keys = &all;
    }
    SetTaskPhase(kLoadSource, int64_t(keys->size()), kFields, false, true);
    for (const auto& key : *keys) {
        push_back(std::make_unique<Vireo::DBFieldEx>(file.GetSchema(), table, key));
        // A cancelled load leaves a shorter list and gives no error.
        if (!IncrementTaskStep(kFields))
            break;
    }
}

DBFieldExList::DBFieldExList(Vireo::DBFileUser& file, uint64_t table, Vireo::TNFieldNameRemap* names,
    KeyList* keysOut, Vireo::ItemImportEventLogger* logger)
    : DBCatalogMemberExList(&file, keysOut)
{
    SetTable(file, table);
    // One name map can serve several lists; without one from the caller the list makes and owns
    // its own.
    if (!names) {
        m_ownNames = std::make_unique<Vireo::TNFieldNameRemap>(&file.GetSchema().GetTableAliasCatalog());
        names = m_ownNames.get();
    }
    m_names = names;
    SetLogger(logger);
}

DBFieldExList::DBFieldExList() : DBCatalogMemberExList(nullptr, nullptr) {}

// The members go while the catalog and the name map of this class still exist; the base destructor
// would come too late.
DBFieldExList::~DBFieldExList() { clear(); }

void DBFieldExList::SetTable(Vireo::DBFileUser& file, uint64_t table)
{
    m_catalog = std::make_unique<Vireo::DBFieldCatalog>(file.GetSchema().GetFieldCatalog(table));
}

bool DBFieldExList::ContinueOnCreationError(const Vireo::Error& error) const
{
    return error.Code() == kNotUnique || error.Code() == kNameInvalid;
}

std::unique_ptr<Vireo::DBCatalogMemberEx> DBFieldExList::CreateMemberEx()
{
    return std::make_unique<Vireo::DBFieldEx>(GetFileUser()->GetSchema(), m_catalog->GetTable(), Vireo::KUnknown,
        m_names, GetLogger());
}

Vireo::DBCatalog* DBFieldExList::GetCatalog() const { return m_catalog.get(); }

bool DBFieldExList::ImportPossible() const { return GetFileUser() && GetFileUser()->HasGlobalAccess(); }

bool DBFieldExList::SelectMembers(Vireo::DBCatalog*)
{
    auto* file = dynamic_cast<Vireo::TNFileUser*>(GetFileUser());
    if (!file)
        return false;
    Vireo::DBSchema& schema = file->GetSchema();
    auto it = schema.GetTableAliasCatalog().MakeIterator(Vireo::DBCatalog::kByCreation);
    Vireo::HBAbstractKey first;
    // The dialog starts at the alias created first, so a file without aliases offers nothing to
    // pick.
    if (!it->Next(first))
        return false;
    Vireo::DBFieldSpec spec;
    spec.alias = first.GetSerialKeyValue();
    CSpecifyFieldDialog dialog(*file, spec, false, false, {}, spec.alias);
    if (dialog.DoModal() != 1 || !dialog.WasFieldChosen() || !spec.field)
        return false;
    // Looked up after the dialog, from the alias that spec holds by then.
    const uint64_t table = schema.GetAliasTable(spec.alias);
    if (!m_catalog)
        SetTable(*file, table);
    push_back(std::make_unique<Vireo::DBFieldEx>(schema, table, Vireo::HBAbstractKey::Serial(spec.field)));
    return true;
}
