#include "dialogs/TNPrivilegesPopup.h"

#include "framework/XMenu.h"

#include "Stratum/DBCatalogMember.h"

#include <algorithm>

MAC_IMPLEMENT_DYNCREATE(TNPrivilegesPopup, TNCatalogPopup)

namespace {

constexpr unsigned kMemberCommand = 0x80280000;
constexpr short kPopupMenuID = 12000;

}

void TNPrivilegesPopup::BuildMenu()
{
    if (!m_menu)
        m_menu = XMenu::Create(kPopupMenuID, Vireo::unistring(u"x"));
    if (!m_menu || !m_catalog)
        return;
    // The members start at the first item of a cleared menu.
    auto members = m_catalog->MakeIterator(ViewOrder());
    Vireo::HBAbstractKey key;
    while (members->Next(key)) {
        m_menu->InsertCommand(Vireo::DBCatalogMember(*m_catalog, key).GetName(), kMemberCommand,
            short(std::max(0, int(m_menu->GetItemCount()))));
        m_listed.push_back(key);
    }
    AddSpecialMenuItems();
    BindMenu();
}
