/*
 * Fills out a catalog popup for value lists: it shows a text line when there are none, keeps the
 * selection off a disabled first item, and decides when the define command may be used.
 */
#include "dialogs/TNValueListPopup.h"

#include "framework/CocoaMenu.h"
#include "framework/XMenu.h"
#include "framework/XResString.h"

#include "Stratum/DBValueListCatalog.h"

MAC_IMPLEMENT_DYNCREATE(TNValueListPopup, TNCatalogPopup)

namespace {

constexpr int16_t kStrings = 329, kDefineValueLists = 1404, kNoValueLists = 1408;

}

TNValueListPopup::TNValueListPopup()
{
    SetDefineStringInfo(kStrings, kDefineValueLists);
}

void TNValueListPopup::SetSelectByKey(const Vireo::HBAbstractKey& key)
{
    TNCatalogPopup::SetSelectByKey(key);
    if (GetMenuSelection() == 0 && m_menu && m_menu->GetItemCount() > 0 && !CocoaMenuIsEnabled(m_menu->GetNativeMenu(), 0))
        SetMenuSelection(1);
}

void TNValueListPopup::AddDefineMenuItem()
{
    // Has to come before the base call, while an item count of 0 still means that the catalog gave
    // no lists.
    if (m_menu && m_menu->GetItemCount() == 0)
        AppendItem(XGetResString(kStrings, kNoValueLists), false);
    TNCatalogPopup::AddDefineMenuItem();
}

bool TNValueListPopup::IsDefineEnabled() const
{
    // A null or different kind of catalog gives a null cast, hence false.
    const auto* lists = dynamic_cast<const Vireo::DBValueListCatalog*>(m_catalog);
    return lists && lists->AnyValueListEditable() && !lists->IsOpen();
}
