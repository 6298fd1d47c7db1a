#pragma once

#include "dialogs/FavoriteHost.h"

#include "Plinth/NotificationSubject.h"

#include <vector>

// The favourite hosts of the open-remote dialog, read from the preference
// store on first use and written back on every change.
class FavoriteHostsSingleton : public Vireo::NotificationSubject {
public:
    enum AddType : int { kAddFirst = 0, kAddLast = 1 };

    static FavoriteHostsSingleton& Instance();

    // The key of the favourite with the same address, port and name, or of
    // the one added.
    uint64_t AddFavoriteHost(const Vireo::HostInfo& host, AddType type);
    void EditFavoriteHostByIndex(size_t index, const Vireo::HostInfo& host);
    void DeleteByIndex(size_t index);
    const std::vector<FavoriteHost>& GetHosts() const { return m_hosts; }

    // True when the store holds at least one entry.
    static bool LoadRemoteFavoriteRegistries(std::vector<FavoriteHost>& hosts);
    // True when entry n has an address.
    static bool ReadFromRegistry(Vireo::HostInfo& host, int n);
    // Forgets the list so that the next Instance reads the store again.
    static void ResetForTesting();

private:
    FavoriteHostsSingleton() = default;
    void WriteToRegistry() const;

    std::vector<FavoriteHost> m_hosts;
};
