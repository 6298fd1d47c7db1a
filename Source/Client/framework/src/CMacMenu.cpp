/*
 * Keeps menu objects in step with a tree of native menus and refreshes which items are enabled.
 * DoUpdateMenus walks the items, recurses into submenus and asks the target about commands through
 * a CMacMenuItemCmdUI. Destroying a menu also destroys the submenus still in its list, so one that
 * must survive has to be taken out with DetachSubMenu first.
 */
#include "framework/CMacMenu.h"

#include "CMacMenuItemCmdUI.h"
#include "framework/CocoaMenu.h"

#include "AppKit/NSMenu.h"

#include <algorithm>

MAC_IMPLEMENT_DYNAMIC(CMacMenu, CMacMenuBase)

void CMacMenu::Destroy()
{
    DeleteSubMenus();
    delete this;
}

CMacMenu* CMacMenu::GetSubMenu(int position) const
{
    if (!CocoaMenuHasSubMenu(m_native.get(), position))
        return nullptr;
    // The item holds the submenu's native menu; its command may be the
    // submenu's id or none.
    NSMenuItem* item = m_native->itemAtIndex(position);
    NSMenu* native = item ? item->submenu() : nullptr;
    for (CMacMenu* sub : m_subMenus)
        if (sub->GetNativeMenu() == native)
            return sub;
    // Fallback by tag, for a submenu object that does not share the item's native menu.
    return GetSubMenuByID(CocoaMenuGetMenuItemTag(m_native.get(), position));
}

CMacMenu* CMacMenu::GetSubMenuByID(int id) const
{
    for (CMacMenu* sub : m_subMenus)
        if (sub->GetMenuID() == id)
            return sub;
    return nullptr;
}

void CMacMenu::AddSubMenu(CMacMenu* menu)
{
    m_subMenus.push_back(menu);
    menu->OnMenuAdded();
}

CMacMenu* CMacMenu::DetachSubMenu(int position)
{
    CMacMenu* sub = GetSubMenu(position);
    if (sub) {
        // The search cannot fail, as GetSubMenu returns pointers taken from this list. The caller
        // becomes responsible for the detached menu.
        m_subMenus.erase(std::find(m_subMenus.begin(), m_subMenus.end(), sub));
        sub->OnMenuRemoved();
    }
    return sub;
}

void CMacMenu::DeleteSubMenus()
{
    while (!m_subMenus.empty()) {
        CMacMenu* sub = m_subMenus.back();
        // Taken off the list first, so nothing that runs during removal can find it there.
        m_subMenus.pop_back();
        sub->OnMenuRemoved();
        sub->Destroy();
    }
}

bool CMacMenu::DoUpdateMenus(CMacCmdTarget* target)
{
    // A disabled menu greys its items without asking the target and does not descend into
    // submenus.
    if (m_flags & kMenuDisabled) {
        for (int i = 0; i < GetItemCount(); ++i)
            EnableItem(short(i), 0);
        return false;
    }
    CMacMenuItemCmdUI ui;
    ui.m_pMenu = this;
    ui.m_nIndexMax = uint32_t(GetItemCount());
    // The next position comes from ui.m_nIndex rather than i, because a handler may insert or
    // remove items and move it.
    for (int i = 0; i < int(ui.m_nIndexMax); i = int(ui.m_nIndex) + 1) {
        ui.m_nIndex = uint32_t(i);
        if (CMacMenu* sub = GetSubMenu(i)) {
            sub->DoUpdateMenus(target);
            // The parent item depends on the submenu having items and not being disabled, not on
            // whether those items are enabled.
            EnableItem(short(i), sub->GetItemCount() > 0 && !(sub->GetFlags() & kMenuDisabled));
            continue;
        }
        uint32_t id = m_commands.GetAt(i);
        // Command 0 disables the item, while kMacNoCommand below leaves its state untouched.
        if (id == 0) {
            EnableItem(short(i), 0);
            continue;
        }
        if (id == kMacNoCommand)
            continue;
        ui.m_nID = id;
        ui.DoUpdate(target, 1);
        int count = GetItemCount();
        // With 10 items and a handler at index 6 that removes 3, the search for the command starts
        // again at 6 - 3 = 3.
        if (count < int(ui.m_nIndexMax)) {
            // A handler removed items: go back by the number removed, then on
            // to where this command stands now.
            int at = std::max(0, int(ui.m_nIndex) - (int(ui.m_nIndexMax) - count));
            while (at < count && m_commands.GetAt(at) != id)
                ++at;
            ui.m_nIndex = uint32_t(at);
            ui.m_nIndexMax = uint32_t(count);
        }
    }
    return CocoaMenuAnyItemEnabled(m_native.get());
}
