#pragma once

#include "files/FavoriteItem.h"

#include "Plinth/NotificationSubject.h"

#include <vector>

namespace Vireo {
class DBFileUser;
}

// The favourite files, read from the preference store on first use and
// written back on every change.
class ManageFavoritesSingleton : public Vireo::NotificationSubject {
public:
    static ManageFavoritesSingleton& Instance();

    // The index of the first favourite naming the path, or -1.
    int IsFavorite(const Vireo::UniversalPath& path) const;
    bool AddPathToFavorites(const Vireo::UniversalPath& path, bool atFront);
    // As AddPathToFavorites, notifying when the path was added.
    bool AddFavorite(const Vireo::UniversalPath& path, bool atFront);
    // The favourite naming the file user's file takes its path with the
    // host and standby server of the connection.
    void UpdateFavoriteWithStandbyInformation(const Vireo::DBFileUser* fileUser);
    const std::vector<FavoriteItem>& GetFavorites() const { return m_favorites; }

    void ReadFromRegistry();
    // Forgets the list so that the next Instance reads the store again.
    static void ResetForTesting();

private:
    ManageFavoritesSingleton() = default;
    void WriteToRegistry() const;

    std::vector<FavoriteItem> m_favorites;
};
