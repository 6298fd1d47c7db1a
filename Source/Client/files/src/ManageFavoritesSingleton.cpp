/*
 * Keeps the ordered list of favourite paths in memory and mirrors it to numbered registry entries.
 * Instance loads the list once; adding a path or updating one for a standby server writes the
 * whole list back. Both rely on IsFavorite to decide whether a path is already listed. The
 * registry holds only path text, so keys are issued anew at each load.
 */
#include "files/ManageFavoritesSingleton.h"

#include "files/KeyGeneratorSingleton.h"
#include "files/StandByServerPaths.h"
#include "framework/XApp.h"
#include "framework/XRegistry.h"

#include <string>

namespace {

const Vireo::unistring kSection = u"Start_Deck_Favorites";

Vireo::unistring Key(size_t n) { return Vireo::unistring::FromASCII(std::to_string(n)); }

ManageFavoritesSingleton*& Slot()
{
    static ManageFavoritesSingleton* instance = nullptr;
    return instance;
}

// A network path whose element 1 is empty is matched by plain equality in IsFavorite.
bool IsNetworkPath(const Vireo::UniversalPath& path)
{
    return path.IsOfKind(Vireo::UniversalPath::kType_TNNet) && !path.GetPathElement(1).empty();
}

}

ManageFavoritesSingleton& ManageFavoritesSingleton::Instance()
{
    // A reference to the slot itself, so the assignment below is what later calls see.
    ManageFavoritesSingleton*& instance = Slot();
    if (!instance) {
        instance = new ManageFavoritesSingleton;
        instance->ReadFromRegistry();
    }
    return *instance;
}

// The next Instance call reads the registry again; references taken before this call are no longer
// valid.
void ManageFavoritesSingleton::ResetForTesting()
{
    delete Slot();
    Slot() = nullptr;
}

int ManageFavoritesSingleton::IsFavorite(const Vireo::UniversalPath& path) const
{
    const bool network = IsNetworkPath(path);
    for (size_t i = 0; i < m_favorites.size(); ++i) {
        const Vireo::UniversalPath& favorite = m_favorites[i].GetPath();
        // The given path first: a path through a standby server then
        // matches a favourite that names that server as its host.
        if (network ? CompareFavorites(path, favorite) : favorite == path)
            return int(i);
    }
    return -1;
}

// Saves but does not notify; AddFavorite does both. A path already listed stays where it is, even
// with atFront set.
bool ManageFavoritesSingleton::AddPathToFavorites(const Vireo::UniversalPath& path, bool atFront)
{
    if (IsFavorite(path) >= 0)
        return false;
    FavoriteItem item(KeyGeneratorSingleton::Instance().GetNextKey(), path);
    m_favorites.insert(atFront ? m_favorites.begin() : m_favorites.end(), std::move(item));
    WriteToRegistry();
    return true;
}

bool ManageFavoritesSingleton::AddFavorite(const Vireo::UniversalPath& path, bool atFront)
{
    if (!AddPathToFavorites(path, atFront))
        return false;
    Notify();
    return true;
}

void ManageFavoritesSingleton::UpdateFavoriteWithStandbyInformation(const Vireo::DBFileUser* fileUser)
{
    if (!fileUser)
        return;
    Vireo::UniversalPath path = GetUniversalPathWithHostNameIfApplicable(fileUser);
    const int found = IsFavorite(path);
    // Only a match that is not equal needs work: the favourite then takes the new path but keeps
    // its key and its place in the list.
    if (found < 0 || m_favorites[size_t(found)].GetPath() == path)
        return;
    FavoriteItem& item = m_favorites[size_t(found)];
    item.Set(item.GetKey(), std::move(path));
    WriteToRegistry();
}

void ManageFavoritesSingleton::ReadFromRegistry()
{
    XRegistry* registry = XGetAppRegistry();
    if (!registry)
        return;
    // Entries count up from 0 without gaps, so the first missing or empty one ends the list.
    for (size_t n = 0;; ++n) {
        Vireo::unistring value;
        if (!registry->Read(kSection, Key(n), value) || value.empty())
            break;
        Vireo::UniversalPath path;
        // A value that is no well-formed path is passed over.
        if (path.SetUserEntryFormat(value))
            m_favorites.emplace_back(KeyGeneratorSingleton::Instance().GetNextKey(), path);
    }
}

void ManageFavoritesSingleton::WriteToRegistry() const
{
    XRegistry* registry = XGetAppRegistry();
    if (!registry)
        return;
    // With two favourites, entries 0 and 1 hold paths and entry 2 is written empty, so a longer
    // list saved earlier is cut off there.
    for (size_t n = 0; n < m_favorites.size(); ++n)
        registry->Write(kSection, Key(n), m_favorites[n].GetPath().GetUserEntryText());
    // The list ends at the first empty value.
    registry->Write(kSection, Key(m_favorites.size()), Vireo::unistring());
}
