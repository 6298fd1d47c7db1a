#pragma once

#include <set>

class ICatalogChangeListener;

namespace Vireo {
class HBAbstractKey;
class TNFileUser;
}

// The process-wide registry through which listeners hear of changes to the
// catalogues of open files. It does not own its listeners.
class CatalogChangeBroadcaster {
public:
    static CatalogChangeBroadcaster& GetBroadcaster();

    void AddListener(ICatalogChangeListener* listener);
    void RemoveListener(ICatalogChangeListener* listener);
    bool HasListener(const ICatalogChangeListener* listener) const;
    // Tells every listener once. A listener removed during the broadcast is
    // not called afterwards; one added during it hears the next change.
    void OnCatalogChange(const Vireo::TNFileUser& file, const Vireo::HBAbstractKey& catalog,
        const Vireo::HBAbstractKey& member);

private:
    CatalogChangeBroadcaster() = default;

    std::set<ICatalogChangeListener*> m_listeners;
};
