/*
 * Keeps the registered listeners and passes catalog changes on to them. Listeners are held as
 * plain pointers and not owned, so each must be removed before it is destroyed.
 */
#include "framework/CatalogChangeBroadcaster.h"

#include "framework/ICatalogChangeListener.h"

#include <vector>

CatalogChangeBroadcaster& CatalogChangeBroadcaster::GetBroadcaster()
{
    // Never destroyed: listeners of static lifetime may still leave it.
    static CatalogChangeBroadcaster* broadcaster = new CatalogChangeBroadcaster;
    return *broadcaster;
}

void CatalogChangeBroadcaster::AddListener(ICatalogChangeListener* listener)
{
    if (listener)
        m_listeners.insert(listener);
}

void CatalogChangeBroadcaster::RemoveListener(ICatalogChangeListener* listener)
{
    m_listeners.erase(listener);
}

bool CatalogChangeBroadcaster::HasListener(const ICatalogChangeListener* listener) const
{
    return m_listeners.count(const_cast<ICatalogChangeListener*>(listener)) != 0;
}

void CatalogChangeBroadcaster::OnCatalogChange(const Vireo::TNFileUser& file, const Vireo::HBAbstractKey& catalog,
    const Vireo::HBAbstractKey& member)
{
    // A callback may add or remove listeners, so the loop walks a copy. The count test skips a
    // listener removed by an earlier callback, and one added meanwhile first hears of the next
    // change.
    const std::vector<ICatalogChangeListener*> listeners(m_listeners.begin(), m_listeners.end());
    for (ICatalogChangeListener* listener : listeners)
        if (m_listeners.count(listener))
            listener->OnCatalogChange(file, catalog, member);
}
