/*
 * Fills a popup with a heading followed by the catalogue's tables, and translates between menu
 * positions and table keys. m_itemKeys runs parallel to the menu, with KUnknown standing in for
 * the heading, so an item and its key must be added or cleared together. Menu selections count
 * from one, while indexes into m_itemKeys count from zero.
 */
#include "dialogs/TNExternalBaseTablePopup.h"

#include "framework/CocoaMenu.h"
#include "framework/XMenu.h"
#include "framework/XResString.h"

#include "Stratum/DBCatalogMember.h"

#include <algorithm>

MAC_IMPLEMENT_DYNCREATE(TNExternalBaseTablePopup, TNCatalogPopup)

namespace {

constexpr int16_t kStrings = 329, kLocalTables = 1574;
constexpr short kPopupMenuID = 12000;

}

TNExternalBaseTablePopup::TNExternalBaseTablePopup() : TNCatalogPopup(Vireo::DBCatalog::kByCreation) {}

void TNExternalBaseTablePopup::ClearMenu()
{
    TNCatalogPopup::ClearMenu();
    m_itemKeys.clear();
}

void TNExternalBaseTablePopup::BuildMenu()
{
    // The menu is created once and reused by later builds. Items are only appended here, so a
    // refill needs ClearMenu first.
    if (!m_menu)
        m_menu = XMenu::Create(kPopupMenuID, Vireo::unistring(u"x"));
    if (!m_menu || !m_catalog)
        return;
    AppendItem(XGetResString(kStrings, kLocalTables, kXCleanupDisplay), false);
    m_itemKeys.push_back(Vireo::KUnknown);
    auto tables = m_catalog->MakeIterator(ViewOrder());
    Vireo::HBAbstractKey key;
    while (tables->Next(key)) {
        AppendItem(Vireo::DBCatalogMember(*m_catalog, key).GetName(), true);
        m_menu->IndentItemByPosition(m_menu->GetItemCount() - 1, 1);
        m_itemKeys.push_back(key);
    }
    BindMenu();
    SetSelectByIndex(-1);
}

bool TNExternalBaseTablePopup::GetSelectedKey(Vireo::HBAbstractKey& key)
{
    key = Vireo::KUnknown;
    // With nothing selected, a selection of 0 gives -1 and is refused. The heading passes the
    // range test but fails the KUnknown test below.
    const int position = GetMenuSelection() - 1;
    if (!m_catalog || position < 0 || size_t(position) >= m_itemKeys.size())
        return false;
    key = m_itemKeys[size_t(position)];
    return key != Vireo::KUnknown;
}

void TNExternalBaseTablePopup::SetSelectByKey(const Vireo::HBAbstractKey& key)
{
    const auto it = key == Vireo::KUnknown ? m_itemKeys.end() : std::find(m_itemKeys.begin(), m_itemKeys.end(), key);
    SetSelectByIndex(it == m_itemKeys.end() ? -1 : int(it - m_itemKeys.begin()));
}

void TNExternalBaseTablePopup::SetSelectByIndex(int position)
{
    if (!m_menu)
        return;
    const auto enabled = [this](int at) {
        return at >= 0 && size_t(at) < m_itemKeys.size() && m_itemKeys[size_t(at)] != Vireo::KUnknown
            && CocoaMenuIsEnabled(m_menu->GetNativeMenu(), at);
    };
    // An unusable position moves to the first enabled table, or to the heading if there is none.
    // With keys {KUnknown, A, B} and A disabled, -1 ends at index 2, menu selection 3.
    if (!enabled(position)) {
        position = 0;
        while (size_t(position) < m_itemKeys.size() && !enabled(position))
            ++position;
        if (size_t(position) >= m_itemKeys.size())
            position = 0;
    }
    SetMenuSelection(short(position + 1));
}
