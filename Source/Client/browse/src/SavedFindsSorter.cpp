/*
 * Produces orders as lists of indices into the finds, which are not moved themselves. Sort fills
 * the caller's list for the kind asked for, while UpdateCustomOrder maintains m_customOrder, which
 * Sort completes and copies out for kCustomOrder.
 */
#include "browse/SavedFindsSorter.h"

#include "browse/ClientUserDataObject.h"
#include "Plinth/International.h"

#include <algorithm>
#include <numeric>

bool SavedFindsSorter::Less::operator()(uint32_t i, uint32_t j) const
{
    if (i == j)
        return false;
    Vireo::unistring a = GetItemText(i);
    Vireo::unistring b = GetItemText(j);
    if (a == b)
        return false;
    return Vireo::International::Compare(m_locale, a, b) < 0;
}

Vireo::unistring SavedFindsSorter::Less::GetItemText(uint32_t index) const
{
    if (index >= m_finds.size() || !m_finds[index])
        return {};
    return m_finds[index]->GetDisplayName();
}

void SavedFindsSorter::Sort(const FindList& finds, const Vireo::Locale& locale, uint32_t kind, bool ascending,
    std::vector<uint32_t>& order)
{
    order.clear();
    if (finds.empty())
        return;
    switch (kind) {
    case kByName:
        order.resize(finds.size());
        std::iota(order.begin(), order.end(), 0u);
        // Stable, so finds with equal names keep their stored order; the reversal for descending
        // flips those ties as well.
        std::stable_sort(order.begin(), order.end(), Less(locale, finds));
        break;
    case kStoredOrder:
        order.resize(finds.size());
        std::iota(order.begin(), order.end(), 0u);
        break;
    case kCustomOrder:
        UpdateCustomOrder(finds, m_customOrder);
        order = m_customOrder;
        break;
    default:
        break;
    }
    if (!ascending)
        std::reverse(order.begin(), order.end());
}

void SavedFindsSorter::UpdateCustomOrder(const FindList& finds, const std::vector<uint32_t>& order)
{
    // Sort passes m_customOrder itself, which needs no copy.
    if (&order != &m_customOrder)
        m_customOrder = order;
    std::vector<bool> present(finds.size(), false);
    // Indices past the end are ignored here, as they would overrun present.
    for (uint32_t index : m_customOrder)
        if (index < finds.size())
            present[index] = true;
    // Unlisted finds go last: four finds with order {2, 0} give {2, 0, 1, 3}.
    for (uint32_t index = 0; index < finds.size(); ++index)
        if (!present[index])
            m_customOrder.push_back(index);
}
