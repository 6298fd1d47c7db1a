/*
 * A popup list filled from a menu, which is attached before the initial item is selected; items
 * below 1 select nothing.
 */
#include "dialogs/CTNPopupCtl.h"

MAC_IMPLEMENT_DYNCREATE(CTNPopupCtl, XDropListCtl)

void CTNPopupCtl::SetPopup(short, short, short initialItem, CMacMenu* menu, signed char, signed char,
    signed char keep, signed char, signed char)
{
    m_menu = menu;
    m_keep = keep != 0;
    AttachMenu(menu);
    if (initialItem >= 1)
        SetMenuSelection(initialItem);
}
