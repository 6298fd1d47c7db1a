/*
 * Applies enable, mark and text updates to menu items that share one indexed command group. The
 * constructor notes whether the command-UI is bound to a menu or other control; the setters then
 * find the group's menu and act on one item by index or on the whole group. Without a binding,
 * enabling goes to the wrapped command-UI instead.
 */
#include "framework/XIndexedCmdUI.h"

#include "framework/CMacCmdUI.h"
#include "framework/XIndexedCmd.h"
#include "framework/XMenu.h"

XIndexedCmdUI::XIndexedCmdUI(CMacCmdUI* ui)
    : m_group(XIndexedCmd_GroupID(ui->m_nID))
    , m_ui(ui)
{
    if (auto* menu = dynamic_cast<XMenu*>(ui->m_pMenu)) {
        m_menuBound = true;
        m_count = menu->GetIndexedCmdCountInMenu(m_group, int(ui->m_nIndex));
        // Moves on to the group's last item: index 3 with four items gives 6, capped at
        // m_nIndexMax.
        uint32_t last = ui->m_nIndex + uint32_t(m_count) - 1;
        ui->m_nIndex = std::min(ui->m_nIndexMax, last);
    } else if (ui->m_pMenu || ui->m_pOther) {
        m_menuBound = true;
    }
}

XMenu* XIndexedCmdUI::GroupMenu() const
{
    // A submenu takes precedence over the menu that holds it.
    if (m_ui->m_pSubMenu)
        return m_ui->m_pSubMenu;
    return dynamic_cast<XMenu*>(m_ui->m_pMenu);
}

void XIndexedCmdUI::EnableIndexed(int index, signed char enable)
{
    if (!m_menuBound) {
        m_ui->Enable(enable);
        return;
    }
    if (XMenu* menu = GroupMenu())
        menu->EnableIndexedItem(m_group, index, enable);
    m_ui->m_bEnableChanged = 1;
}

void XIndexedCmdUI::SetCheckIndexed(int index, XMarkType mark)
{
    if (XMenu* menu = GroupMenu())
        menu->MarkIndexedItem(m_group, index, mark);
}

void XIndexedCmdUI::SetRadioIndexed(int index, signed char on) { SetCheckIndexed(index, on ? kMarkRadio : kMarkNone); }

void XIndexedCmdUI::SetTextIndexed(int index, const Vireo::unistring& text)
{
    if (XMenu* menu = GroupMenu())
        menu->SetIndexedItemString(m_group, index, text);
}

void XIndexedCmdUI::Enable(signed char enable)
{
    if (!m_menuBound) {
        m_ui->Enable(enable);
        return;
    }
    // Set before the menu lookup, so the command counts as handled even when no menu is found.
    m_ui->m_bEnableChanged = 1;
    XMenu* menu = GroupMenu();
    if (!menu)
        return;
    for (int i = menu->GetItemCount() - 1; i >= 0; --i)
        if (XIndexedCmd_GroupID(menu->GetCommand(i)) == m_group)
            menu->EnableItem(short(i), enable != 0);
}

void XIndexedCmdUI::SetCheck(XMarkType mark)
{
    XMenu* menu = GroupMenu();
    if (!menu)
        return;
    for (int i = menu->GetItemCount() - 1; i >= 0; --i)
        if (XIndexedCmd_GroupID(menu->GetCommand(i)) == m_group)
            menu->MarkItem(short(i), mark);
}

void XIndexedCmdUI::SetRadio(signed char on) { SetCheck(on ? kMarkRadio : kMarkNone); }
