/*
 * Forwards enable, check and text updates to the menu item at m_nIndex; without a menu, only
 * m_bEnableChanged is recorded.
 */
#include "CMacMenuItemCmdUI.h"

#include "framework/CMacMenu.h"

void CMacMenuItemCmdUI::Enable(signed char on)
{
    if (m_pMenu)
        m_pMenu->EnableItem(short(m_nIndex), on != 0);
    m_bEnableChanged = 1;
}

void CMacMenuItemCmdUI::SetCheck(int mark)
{
    if (m_pMenu)
        m_pMenu->MarkItem(short(m_nIndex), mark);
}

void CMacMenuItemCmdUI::SetText(const Vireo::unistring& text)
{
    if (m_pMenu)
        m_pMenu->SetItemText(short(m_nIndex), text);
}
