// The sorting half of the saved finds manager: the sorter's locale header
// and the window model's text header cannot share a source.
#include "browse/SavedFindsManager.h"

#include "browse/SavedFindsSorter.h"

#include "Plinth/Locale.h"

// Starts in stored order and creates the sorter at once, since the other methods use m_sorter
// without a null check.
SavedFindsManager::SavedFindsManager()
    : m_sortKind(SavedFindsSorter::kStoredOrder)
    , m_sorter(std::make_unique<SavedFindsSorter>())
{
}

// Defaulted here because destroying the unique_ptr needs the complete SavedFindsSorter type.
SavedFindsManager::~SavedFindsManager() = default;

// Sorts with the caller's sorter and leaves m_order alone; rows receives indices into m_list.
void SavedFindsManager::SortRows(SavedFindsSorter& sorter, uint32_t kind, bool ascending,
    std::vector<uint32_t>& rows) const
{
    // Null entries are copied too, so that position i here is still m_list[i].
    std::vector<ClientUserDataObject*> finds;
    for (const auto& find : m_list)
        finds.push_back(find.get());
    static const Vireo::Locale sLocale { "en" };
    sorter.Sort(finds, sLocale, kind, ascending, rows);
}

void SavedFindsManager::UpdateCustomOrder(SavedFindsSorter& sorter, const std::vector<uint32_t>& order) const
{
    std::vector<ClientUserDataObject*> finds;
    for (const auto& find : m_list)
        finds.push_back(find.get());
    sorter.UpdateCustomOrder(finds, order);
}

void SavedFindsManager::SortList(bool custom)
{
    std::vector<ClientUserDataObject*> finds;
    for (const auto& find : m_list)
        finds.push_back(find.get());
    // With custom set, m_order is the input and goes into the sorter; otherwise m_order is the
    // output and is overwritten.
    if (custom) {
        m_sorter->UpdateCustomOrder(finds, m_order);
        return;
    }
    static const Vireo::Locale sLocale { "en" };
    m_sorter->Sort(finds, sLocale, m_sortKind, true, m_order);
}

void SavedFindsManager::RemoveObject(size_t index)
{
    if (index >= m_list.size())
        return;
    m_list.erase(m_list.begin() + std::ptrdiff_t(index));
    // The orders keep pointing at the same finds.
    std::vector<uint32_t> custom = m_sorter->GetCustomOrder();
    EraseIndex(m_order, uint32_t(index));
    EraseIndex(custom, uint32_t(index));
    // Must follow the erase from m_list: the sorter appends indices it finds missing, and with the
    // old size it would add one too many.
    UpdateCustomOrder(*m_sorter, custom);
}

// Removing index 1 from {2, 0, 1} leaves {2, 0}, then the 2 drops to give {1, 0}.
void SavedFindsManager::EraseIndex(std::vector<uint32_t>& order, uint32_t index)
{
    std::erase(order, index);
    for (uint32_t& i : order)
        if (i > index)
            --i;
}

void SavedFindsManager::SetSortKind(uint32_t kind, const std::vector<uint32_t>* custom)
{
    m_sortKind = kind;
    if (!custom)
        return;
    m_order = *custom;
    SortList(true);
}

// Finds without a key are skipped, so a key's position need not match its place in the order.
std::vector<Vireo::HBAbstractKey> SavedFindsManager::CustomOrderKeys() const
{
    std::vector<Vireo::HBAbstractKey> keys;
    for (uint32_t index : m_sorter->GetCustomOrder()) {
        ClientUserDataObject::FindKey key;
        if (index < m_list.size() && m_list[index] && m_list[index]->GetVRTMKey(key))
            keys.emplace_back(key);
    }
    return keys;
}
