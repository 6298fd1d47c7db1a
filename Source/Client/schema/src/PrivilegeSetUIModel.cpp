/*
 * Lists a catalogue's members in its stored ordering and finds a listed member by key. A rebuild
 * replaces the whole list, so an index holds only until the next one.
 */
#include "PrivilegeSetUIModel.h"

#include "Stratum/DBCatalog.h"

void PrivilegeSetUIModel::RebuildMenu()
{
    StampModCount();
    m_items.clear();
    const Vireo::DBCatalog* catalog = GetCatalog();
    if (!catalog)
        return;
    int16_t ordering = Vireo::DBCatalog::kByCreation;
    bool ascending = true;
    catalog->GetStoredViewOrdering(ordering, ascending);
    // The iterator takes a descending flag, the reverse of the stored one.
    auto members = catalog->MakeIterator(ordering, !ascending);
    Vireo::HBAbstractKey key;
    while (members->Next(key)) {
        Item item;
        catalog->GetMemberName(key, item.name);
        item.enabled = key != Vireo::KIndex;
        item.key = key;
        m_items.push_back(std::move(item));
    }
}

int PrivilegeSetUIModel::GetIndexFromKey(const Vireo::HBAbstractKey& key) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].key == key)
            return int(i);
    return -1;
}
