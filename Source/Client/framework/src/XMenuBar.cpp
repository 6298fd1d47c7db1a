/*
 * Looks up the menus and items of a menu bar by ID and changes their text, title or enabled state.
 * A lookup that fails changes nothing: the bool methods return false and EnableMenu just returns.
 * Title and enabled state are set on the menu itself and repeated on the item that shows it.
 */
#include "framework/XMenuBar.h"

#include "framework/XMenu.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSMenu.h"

MAC_IMPLEMENT_DYNCREATE(XMenuBar, CMacMenuBar)

XMenuBar* XMenuBar::Create(short id)
{
    auto* bar = new XMenuBar;
    return bar->LoadResource(id) ? bar : nullptr;
}

CMacMenu* XMenuBar::CreateSubMenu(short id) { return XMenu::Create(id); }

XMenu* XMenuBar::RemoveMenuByID(short id)
{
    // A menu that is not an XMenu gives null here and stays installed.
    auto* menu = dynamic_cast<XMenu*>(GetMenuByID(id));
    if (menu)
        UninstallMenu(menu);
    return menu;
}

bool XMenuBar::SetItemText(unsigned int id, const Vireo::unistring& text)
{
    const CMacMenu* menu = nullptr;
    int position = 0;
    if (!MenuItemIDToMenu(id, menu, position))
        return false;
    return const_cast<CMacMenu*>(menu)->SetItemText(short(position), text);
}

bool XMenuBar::SetMenuTitle(short id, const Vireo::unistring& title)
{
    CMacMenu* menu = GetMenuByID(id);
    if (!menu)
        return false;
    menu->SetTitle(title);
    // The main menu shows a top-level menu under an item of its own.
    if (GetCurrentMenuBar() == this)
        if (NSMenuItem* item = NSApp && NSApp->mainMenu() ? NSApp->mainMenu()->itemWithTag(id) : nullptr)
            item->setTitle(title.ToUTF8());
    return true;
}

void XMenuBar::EnableMenu(short id, bool enable)
{
    CMacMenu* menu = GetMenuByID(id);
    if (!menu)
        return;
    // Only the kMenuDisabled bit changes; the other flags keep their values. The parent's items
    // that open this menu are then switched to match.
    const uint16_t flags = menu->GetFlags();
    menu->SetFlags(enable ? uint16_t(flags & ~CMacMenuBase::kMenuDisabled) : uint16_t(flags | CMacMenuBase::kMenuDisabled));
    if (CMacMenu* parent = FetchParentMenu(menu))
        for (int i = 0; i < parent->GetItemCount(); ++i)
            if (parent->GetSubMenu(i) == menu)
                parent->EnableItem(short(i), enable);
}
