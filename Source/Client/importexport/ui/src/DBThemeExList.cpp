/*
 * Lists the themes of a file, either as a source built from chosen keys or as a destination for
 * new ones, with the theme catalog taken from the file user at each use.
 */
#include "importexport/DBThemeExList.h"

#include "importexport/ItemExchange.h"

#include "Trellis/DBThemeEx.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNThemeCatalog.h"

DBThemeExList::DBThemeExList(Vireo::TNFileUser& file, const KeyList& keys) : DBCatalogMemberExList(&file, nullptr)
{
    AddThemes(keys);
}

DBThemeExList::DBThemeExList(Vireo::TNFileUser& file, KeyList* keysOut) : DBCatalogMemberExList(&file, keysOut) {}

DBThemeExList::DBThemeExList() : DBCatalogMemberExList(nullptr, nullptr) {}

DBThemeExList::~DBThemeExList() { clear(); }

void DBThemeExList::AddThemes(const KeyList& keys)
{
    SetTaskPhase(kLoadSource, int64_t(keys.size()), kThemes, false, true);
    for (const auto& key : keys) {
        // Themes() must not be null here: the constructor takes a TNFileUser, and SelectMembers
        // tests for one first.
        push_back(std::make_unique<Vireo::DBThemeEx>(*Themes(), key));
        if (!IncrementTaskStep(kThemes))
            break;
    }
}

Vireo::TNThemeCatalog* DBThemeExList::Themes() const
{
    auto* file = dynamic_cast<Vireo::TNFileUser*>(GetFileUser());
    // Null for a file user of another kind; creation then stops at the missing catalog, before
    // CreateMemberEx follows the pointer.
    return file ? &file->GetThemeCatalog() : nullptr;
}

std::unique_ptr<Vireo::DBCatalogMemberEx> DBThemeExList::CreateMemberEx()
{
    return std::make_unique<Vireo::DBThemeEx>(*Themes(), Vireo::KUnknown, GetLogger());
}

Vireo::DBCatalog* DBThemeExList::GetCatalog() const { return Themes(); }

bool DBThemeExList::ImportPossible() const { return GetFileUser() && GetFileUser()->HasGlobalAccess(); }

bool DBThemeExList::SelectMembers(Vireo::DBCatalog*)
{
    auto* file = dynamic_cast<Vireo::TNFileUser*>(GetFileUser());
    KeyList chosen;
    if (!file || ChooseThemesToImport(*file, chosen) != 1 || chosen.empty())
        return false;
    BeginTask(kImportTask, kThemes);
    const size_t wanted = chosen.size();
    AddThemes(chosen);
    // Holds for a list that was empty before: four chosen and one loaded before a cancel give
    // false.
    return size() == wanted;
}
