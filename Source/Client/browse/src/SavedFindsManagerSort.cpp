// The sorting half of the saved finds manager: the sorter's locale header
// and the window model's text header cannot share a source.
#include "browse/SavedFindsManager.h"

#include "browse/SavedFindsSorter.h"

#include "Plinth/Locale.h"

SavedFindsManager::SavedFindsManager()
    : m_sortKind(SavedFindsSorter::kStoredOrder)
    , m_sorter(std::make_unique<SavedFindsSorter>())
{
}

SavedFindsManager::~SavedFindsManager() = default;

void SavedFindsManager::SortList(bool custom)
{
    std::vector<ClientUserDataObject*> finds;
    for (const auto& find : m_list)
        finds.push_back(find.get());
    if (custom) {
        m_sorter->UpdateCustomOrder(finds, m_order);
        return;
    }
    static const Vireo::Locale sLocale { "en" };
    m_sorter->Sort(finds, sLocale, m_sortKind, true, m_order);
}
