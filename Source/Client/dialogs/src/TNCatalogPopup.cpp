/*
 * Builds a popup menu from the members of a catalogue, followed by special items and, if wanted, a
 * define item set off by a separator. m_listed holds the keys in menu order, so a selection is
 * turned into a key through it and not through the catalogue, which may have changed since. A
 * rebuild clears the menu and all positions kept about it, then fills it again. Menu positions
 * count from 0, but the selection counts from 1, with 0 for none.
 */
#include "dialogs/TNCatalogPopup.h"

#include "framework/XMenu.h"
#include "framework/XResString.h"

#include "Stratum/DBCatalogMember.h"

#include <algorithm>

MAC_IMPLEMENT_DYNCREATE(TNCatalogPopup, CTNPopupCtl)

namespace {

// The command of items that only stand for a choice.
constexpr unsigned kInertCommand = 0x80280000;
constexpr short kPopupMenuID = 12000;
const Vireo::unistring kSeparator(u"-");
// Manage Data Sources… follows the items that make a new reference.
constexpr int16_t kDataSourceStrings = 329, kManageDataSources = 1390;
constexpr int16_t kNewDataSourceItems[] = { 1388, 1389 };
}

TNCatalogPopup::TNCatalogPopup(int16_t ordering) : m_ordering(ordering) {}

TNCatalogPopup::~TNCatalogPopup()
{
    if (m_menu)
        m_menu->ForceDestroy();
}

void TNCatalogPopup::SetCatalog(Vireo::DBCatalog* catalog, bool define)
{
    m_catalog = catalog;
    m_defineWanted = define;
    if (catalog) {
        bool ascending = true;
        catalog->GetStoredViewOrdering(m_ordering, ascending);
    }
    RebuildMenu();
}

void TNCatalogPopup::RebuildMenu()
{
    if (m_catalog)
        m_modStamp = m_catalog->GetModCount();
    ClearMenu();
    BuildMenu();
}

void TNCatalogPopup::ClearMenu()
{
    // Items are removed from the end, so the positions still to come do not shift.
    if (m_menu)
        for (int position = m_menu->GetItemCount() - 1; position >= 0; --position)
            m_menu->RemoveItem(short(position));
    m_baseIndex = 0;
    m_definePosition = -1;
    m_defineLeaders = 0;
    m_defineSeparator = false;
    m_listed.clear();
}

void TNCatalogPopup::AppendItem(const Vireo::unistring& text, bool enabled)
{
    InsertItem(short(m_menu->GetItemCount()), text, enabled);
}

void TNCatalogPopup::InsertItem(short position, const Vireo::unistring& text, bool enabled)
{
    m_menu->InsertCommand(text, kInertCommand, position);
    m_menu->EnableItem(position, enabled);
}

void TNCatalogPopup::BindMenu() { SetPopup(short(GetDlgCtrlID()), 0, 1, m_menu, 1, 1, 1, 0, 0); }

void TNCatalogPopup::BuildMenu()
{
    if (!m_menu)
        m_menu = XMenu::Create(kPopupMenuID, Vireo::unistring(u"x"));
    if (!m_menu || !m_catalog)
        return;
    // The number of items before the first member; GetSelectedKey and SetSelectByKey add or
    // subtract it.
    m_baseIndex = m_menu->GetItemCount();
    auto members = m_catalog->MakeIterator(ViewOrder());
    Vireo::HBAbstractKey key;
    while (members->Next(key))
        if (ListsMember(key)) {
            // A member that is listed but not offered still gets a disabled item and a place in
            // m_listed, which keeps the two in step.
            AppendItem(MemberText(key), OffersMember(key));
            m_listed.push_back(key);
        }
    AddSpecialMenuItems();
    if (m_defineWanted)
        AddDefineMenuItem();
    // The menu is bound to the control only after it has all its items.
    BindMenu();
}

Vireo::unistring TNCatalogPopup::MemberText(const Vireo::HBAbstractKey& key) const
{
    return Vireo::DBCatalogMember(*m_catalog, key).GetName();
}

bool TNCatalogPopup::GetSelectedKey(Vireo::HBAbstractKey& key)
{
    key = Vireo::KUnknown;
    if (!m_catalog)
        return false;
    // The item read against the members the menu shows, even when the
    // catalogue changed since; a member deleted since is no choice.
    const int32_t index = GetMenuSelection() - m_baseIndex - 1;
    // With a base of 0, menu selection 3 gives index 2. No selection gives -1, and the items after
    // the members give an index past the end; both leave the key unknown.
    if (index >= 0 && size_t(index) < m_listed.size())
        key = m_listed[size_t(index)];
    const bool found = key != Vireo::KUnknown && m_catalog->MemberExists(key);
    if (!found)
        key = Vireo::KUnknown;
    // The key was already read from the old menu, so the rebuild cannot change the answer. The
    // selection is then set again by key, because the member may now have another position.
    if (m_catalog->GetModCount() != m_modStamp) {
        RebuildMenu();
        SetSelectByKey(key);
    }
    return found;
}

void TNCatalogPopup::SetSelectByKey(const Vireo::HBAbstractKey& key)
{
    if (!m_catalog)
        return;
    const auto it = std::find(m_listed.begin(), m_listed.end(), key);
    // The third member with a base of 0 is selection 3; a key that is not listed clears the
    // selection.
    SetMenuSelection(short(it == m_listed.end() ? 0 : m_baseIndex + 1 + (it - m_listed.begin())));
}

void TNCatalogPopup::GetDefineStringInfo(int16_t& list, int16_t& index) const
{
    list = m_defineList;
    index = m_defineIndex;
}

void TNCatalogPopup::SetDefineStringInfo(int16_t list, int16_t index)
{
    if (list == m_defineList || index == m_defineIndex)
        return;
    m_defineList = list;
    m_defineIndex = index;
    if (!m_defineWanted || !m_menu)
        return;
    // The old item must go before the new one is added, as the positions kept describe only one
    // define item.
    RemoveDefineMenuItem();
    AddDefineMenuItem();
}

void TNCatalogPopup::AddDefineMenuItem()
{
    if (!m_menu || m_defineIndex < 0)
        return;
    const int count = m_menu->GetItemCount();
    Vireo::unistring last;
    // A separator already ending the menu is not the define item's own.
    m_defineSeparator = count > 0 && !(m_menu->GetItemString(count - 1, last) && last == kSeparator);
    if (m_defineSeparator)
        m_menu->InsertCommand(kSeparator, 0, short(count));
    const bool enabled = IsDefineEnabled();
    m_defineLeaders = 0;
    if (m_defineList == kDataSourceStrings && m_defineIndex == kManageDataSources)
        for (const int16_t index : kNewDataSourceItems) {
            AppendItem(XGetResString(m_defineList, index), enabled);
            ++m_defineLeaders;
        }
    // Taken after the leaders are added. With 5 members, an own separator and two leaders, the
    // separator is at 5, the leaders at 6 and 7, and the define item at 8.
    m_definePosition = m_menu->GetItemCount();
    AppendItem(XGetResString(m_defineList, m_defineIndex), enabled);
}

void TNCatalogPopup::RemoveDefineMenuItem()
{
    if (!m_menu || m_definePosition < 0)
        return;
    // Takes back only what AddDefineMenuItem added: in the example of 8 with two leaders and a
    // separator, positions 8 down to 5. A separator that was there before stays.
    const int first = std::max(0, m_definePosition - m_defineLeaders - (m_defineSeparator ? 1 : 0));
    for (int position = m_definePosition; position >= first; --position)
        if (position < m_menu->GetItemCount())
            m_menu->RemoveItem(short(position));
    m_definePosition = -1;
    m_defineLeaders = 0;
    m_defineSeparator = false;
}

int TNCatalogPopup::GetSelectedDefineLeader() const
{
    if (m_definePosition < 0)
        return -1;
    // With the define item at 8 and two leaders, selection 7 gives leader 0 and selection 8 gives
    // leader 1; selection 9 is the define item itself.
    const int leader = GetMenuSelection() - 1 - (m_definePosition - m_defineLeaders);
    return leader >= 0 && leader < m_defineLeaders ? leader : -1;
}

bool TNCatalogPopup::IsDefineSelected() const
{
    return m_definePosition >= 0 && GetMenuSelection() == m_definePosition + 1;
}

void TNCatalogPopup::DisableForeignItems(bool disable)
{
    m_disableForeign = disable;
    // Items are enabled or disabled when they are built, so the new setting needs a rebuild.
    RebuildMenu();
}
