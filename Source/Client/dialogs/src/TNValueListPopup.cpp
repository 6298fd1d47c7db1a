#include "dialogs/TNValueListPopup.h"

#include "framework/CocoaMenu.h"
#include "framework/XMenu.h"

MAC_IMPLEMENT_DYNCREATE(TNValueListPopup, TNCatalogPopup)

namespace {

constexpr int16_t kDefineValueLists = 1404;

}

TNValueListPopup::TNValueListPopup()
{
    SetDefineStringInfo(329, kDefineValueLists);
}

void TNValueListPopup::SetSelectByKey(const Vireo::HBAbstractKey& key)
{
    TNCatalogPopup::SetSelectByKey(key);
    if (GetMenuSelection() == 0 && m_menu && m_menu->GetItemCount() > 0 && !CocoaMenuIsEnabled(m_menu->GetNativeMenu(), 0))
        SetMenuSelection(1);
}
