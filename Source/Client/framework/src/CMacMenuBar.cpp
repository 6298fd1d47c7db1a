/*
 * Builds menu bars from native resources, tracks which one is current and keeps the application's
 * menu bar and help menu matching it. Create leads through LoadResource to InstallMenu, which
 * recurses into submenus. In m_menus the top-level menus fill positions 0 to m_lastTop and the
 * submenus follow. SetCurrentMenuBar takes the old bar's native items away and puts in the new
 * one's. Bars delete themselves in Destroy, so they must be created on the heap.
 */
#include "framework/CMacMenuBar.h"

#include "framework/CMacApp.h"
#include "framework/CMacFrameWnd.h"
#include "framework/CMacKeyDownEvent.h"
#include "framework/CMacMenu.h"
#include "CMacUserModuleState.h"
#include "framework/CocoaMenu.h"
#include "framework/TNXApplicationMenu.h"
#include "framework/XMenuBar.h"

#include "AppKit/NSMenu.h"
#include "Plinth/CommandIds.h"

#include <algorithm>
#include <cctype>

MAC_IMPLEMENT_DYNAMIC(CMacMenuBar, CMacObject)

CMacRuntimeClass* CMacMenuBar::m_defaultMenuBarClass = nullptr;
// A nesting counter, not a flag: increments and decrements have to be paired.
int CMacMenuBar::rebuildingMenu = 0;
// Negative until GetHelpMenuBase has measured the help menu.
int CMacMenuBar::m_nHelpMenuBase = -1;

namespace {

constexpr short kStandardHelpMenu = 51;

// Matches on the native menu alone, without the tag fallback of CMacMenu::GetSubMenu. Null lets
// InstallMenu go on to look up the submenu by tag.
CMacMenu* OwnSubMenuAt(const CMacMenu& menu, int position)
{
    NSMenuItem* item = menu.GetNativeMenu() ? menu.GetNativeMenu()->itemAtIndex(position) : nullptr;
    if (!item || !item->submenu())
        return nullptr;
    for (CMacMenu* sub : menu.GetSubMenus())
        if (sub && sub->GetNativeMenu() == item->submenu())
            return sub;
    return nullptr;
}

}

void IncrementRebuildingMenu() { ++CMacMenuBar::rebuildingMenu; }
void DecrementRebuildingMenu() { --CMacMenuBar::rebuildingMenu; }

void EnabledApplicationMenuItems(short menuID)
{
    CMacMenuBar* bar = CMacMenuBar::GetCurrentMenuBar();
    CMacMenu* menu = bar ? bar->GetMenuByID(menuID) : nullptr;
    if (menu && gCMacApp)
        menu->DoUpdateMenus(gCMacApp->GetMainFrame());
}

namespace {
void (*sClosePopupWindow)() = nullptr;
}

void ClosePopupWindow()
{
    if (sClosePopupWindow)
        sClosePopupWindow();
}

void SetClosePopupWindowHandler(void (*handler)()) { sClosePopupWindow = handler; }

CMacMenuBar* CMacMenuBar::Create(short id)
{
    CMacRuntimeClass* cls = m_defaultMenuBarClass ? m_defaultMenuBarClass : MAC_RUNTIME_CLASS(XMenuBar);
    CMacObject* object = cls->CreateObject();
    auto* bar = object ? MAC_DYNAMIC_DOWNCAST(CMacMenuBar, object) : nullptr;
    if (!bar) {
        // Covers an object of the wrong class as well as a failed creation, since deleting null
        // does nothing.
        delete object;
        return nullptr;
    }
    if (!bar->LoadResource(id))
        return nullptr;
    return bar;
}

// After a false return this object no longer exists: a missing native bar ends in delete this, a
// failed menu in Destroy. That is why Create just returns null without deleting.
bool CMacMenuBar::LoadResource(short id)
{
    NSMenu* native = CocoaGetMenuBar(id);
    if (!native) {
        delete this;
        return false;
    }
    m_native = NSRef<NSMenu>(native);
    m_resourceID = id;
    Initialize();
    for (const auto& item : native->itemArray()) {
        CMacMenu* menu = CreateSubMenu(short(item->tag()));
        if (!menu || !InstallMenu(menu, 0, nullptr)) {
            // A menu that failed before it reached m_menus has to be destroyed here. One already
            // in the list is left to Destroy below, so it is not destroyed twice.
            if (menu && std::find(m_menus.begin(), m_menus.end(), menu) == m_menus.end())
                menu->Destroy();
            Destroy();
            return false;
        }
    }
    return true;
}

void CMacMenuBar::Initialize()
{
    auto& bars = XGetMacUserModuleState().menuBars;
    // The check keeps a second call from listing the bar twice.
    if (std::find(bars.begin(), bars.end(), this) == bars.end())
        bars.push_back(this);
}

// The value of before picks the place: -1 appends a submenu, 0 adds after the last top-level menu,
// and a positive id inserts in front of that top-level menu. With ids 10, 20 and 30, before 20
// gives position 1; an id that is not found gives position 3.
bool CMacMenuBar::InstallMenu(CMacMenu* menu, short before, CMacMenu* parent)
{
    if (!menu)
        return false;
    bool current = GetCurrentMenuBar() == this;
    // A menu whose id is installed already is not added again, but its submenus are still walked.
    if (!GetMenuByID(menu->GetMenuID())) {
        if (before == -1) {
            m_menus.push_back(menu);
        } else {
            int at = m_lastTop + 1;
            if (before > 0) {
                for (int i = m_lastTop; i >= 0; --i)
                    if (m_menus[size_t(i)]->GetMenuID() == before)
                        at = i;
            }
            m_menus.insert(m_menus.begin() + at, menu);
            // Has to grow with the insertion, since m_lastTop is what separates top-level menus
            // from submenus.
            ++m_lastTop;
        }
        menu->OnMenuAdded();
        // A bar that is not current leaves the native menu bar alone; AddMenusToMacMenuBar inserts
        // its menus when it becomes current.
        if (current) {
            if (before == -1) {
                // Sub-menus hang in their parents' native items already.
                (void)parent;
            } else {
                CocoaInsertMenu(menu->GetNativeMenu(), menu->GetMenuID(), before);
            }
        }
    }
    bool result = true;
    // Stops at the first submenu that cannot be installed. What was installed before stays, and
    // LoadResource clears it up through Destroy.
    for (int i = menu->GetItemCount() - 1; i >= 0 && result; --i) {
        if (!CocoaMenuHasSubMenu(menu->GetNativeMenu(), i))
            continue;
        // A submenu the menu made itself (the font menu's faces) hangs under
        // an item whose tag is a command, not the submenu's id.
        CMacMenu* sub = OwnSubMenuAt(*menu, i);
        short tag = sub ? sub->GetMenuID() : short(CocoaMenuGetMenuItemTag(menu->GetNativeMenu(), i));
        // Skipping ids already present also ends the recursion when menus refer to each other.
        if (GetMenuByID(tag))
            continue;
        if (!sub)
            sub = menu->GetSubMenuByID(tag);
        if (!sub)
            sub = CreateSubMenu(tag);
        result = sub && InstallMenu(sub, -1, menu);
    }
    return result;
}

void CMacMenuBar::UninstallMenu(CMacMenu* menu)
{
    auto it = std::find(m_menus.begin(), m_menus.end(), menu);
    if (it == m_menus.end())
        return;
    // Taken before the erase, because the old position decides both the native removal and whether
    // m_lastTop shrinks.
    int index = int(it - m_menus.begin());
    if (GetCurrentMenuBar() == this && index <= m_lastTop)
        CocoaMenuDeleteMenu(menu->GetMenuID());
    m_menus.erase(it);
    if (index <= m_lastTop)
        --m_lastTop;
    menu->OnMenuRemoved();
    for (int i = menu->GetItemCount() - 1; i >= 0; --i) {
        CMacMenu* sub = menu->GetSubMenu(i);
        // Compares the object as well as the id, so a different menu installed under the same id
        // stays.
        if (sub && GetMenuByID(sub->GetMenuID()) == sub)
            UninstallMenu(sub);
    }
}

void CMacMenuBar::Destroy()
{
    // Must run while this bar is still current, because RemoveHelpItems does nothing for other
    // bars.
    RemoveHelpItems();
    while (!m_menus.empty()) {
        CMacMenu* menu = m_menus.back();
        // Popped before it is destroyed, so GetMenuByID cannot return a menu that is going away.
        m_menus.pop_back();
        menu->OnMenuRemoved();
        menu->Destroy();
    }
    m_lastTop = -1;
    auto& state = XGetMacUserModuleState();
    state.menuBars.erase(std::remove(state.menuBars.begin(), state.menuBars.end(), this), state.menuBars.end());
    if (state.currentMenuBar == this)
        state.currentMenuBar = nullptr;
    // These two are kept outside m_menus, so the loop above does not reach them.
    for (CMacMenu** owned : { &m_help, &m_accelerators }) {
        if (*owned) {
            (*owned)->OnMenuRemoved();
            (*owned)->Destroy();
            *owned = nullptr;
        }
    }
    delete this;
}

// Finds submenus as well as top-level menus, since m_menus holds both; the help and accelerator
// menus are not searched.
CMacMenu* CMacMenuBar::GetMenuByID(short id) const
{
    for (CMacMenu* menu : m_menus)
        if (menu->GetMenuID() == id)
            return menu;
    return nullptr;
}

CMacMenu* CMacMenuBar::GetSubMenu(int index) const
{
    return index >= 0 && index < int(m_menus.size()) ? m_menus[size_t(index)] : nullptr;
}

bool CMacMenuBar::MenuItemIDToMenu(unsigned int id, const CMacMenu*& menu, int& position) const
{
    // Works on a copy so the help menu can be searched last. The first match wins, and on false
    // the outputs are unchanged.
    std::vector<CMacMenu*> all = m_menus;
    if (m_help)
        all.push_back(m_help);
    for (CMacMenu* m : all) {
        int at = m->GetCommandList().Find(id);
        if (at >= 0) {
            menu = m;
            position = at;
            return true;
        }
    }
    return false;
}

CMacMenu* CMacMenuBar::FetchParentMenu(CMacMenu* menu) const
{
    // The id must lead to this very object; another submenu with the same id does not count.
    for (CMacMenu* m : m_menus)
        if (m->GetSubMenuByID(menu->GetMenuID()) == menu)
            return m;
    return nullptr;
}

void CMacMenuBar::InstallAcceleratorMenu(CMacMenu* menu)
{
    // Without this test, installing the same menu again would destroy it and then store the dead
    // pointer. InstallHelpMenu guards the same way.
    if (m_accelerators == menu)
        return;
    if (m_accelerators) {
        m_accelerators->OnMenuRemoved();
        m_accelerators->Destroy();
    }
    m_accelerators = menu;
    if (menu)
        menu->OnMenuAdded();
}

void CMacMenuBar::InstallHelpMenu(CMacMenu* menu)
{
    if (m_help == menu)
        return;
    if (m_help) {
        m_help->OnMenuRemoved();
        m_help->Destroy();
    }
    m_help = nullptr;
    // Copies items just when this bar is current. Otherwise SetCurrentMenuBar does it later from
    // m_help.
    if (menu)
        InstallHelpItems(menu);
    m_help = menu;
    if (menu) {
        menu->OnMenuAdded();
        menu->SetFlags(menu->GetFlags() | CMacMenuBase::kHelpMenu);
    }
}

NSMenu* CMacMenuBar::GetHelpMenuHandle() { return GetApplicationHelpMenu(); }

int CMacMenuBar::GetHelpMenuBase()
{
    // Measured once and shared by the bars: the number of items the help menu has before menus are
    // copied into it. If there is no help menu yet, 0 is returned without being stored, so a later
    // call measures again.
    if (m_nHelpMenuBase < 0) {
        NSMenu* help = GetHelpMenuHandle();
        if (!help)
            return 0;
        m_nHelpMenuBase = int(help->numberOfItems());
    }
    return m_nHelpMenuBase;
}

void CMacMenuBar::RemoveHelpItems()
{
    if (GetCurrentMenuBar() != this)
        return;
    NSMenu* help = GetHelpMenuHandle();
    int base = GetHelpMenuBase();
    // Removes from the end down to the base: with a base of 2 and 5 items, positions 4, 3 and 2 go
    // and the first two stay.
    while (help && help->numberOfItems() > base) {
        NSMenuItem* item = help->itemAtIndex(help->numberOfItems() - 1);
        RecursivelyRemoveCopiedSubMenus(item);
        help->removeItem(item);
    }
}

void CMacMenuBar::InstallHelpItems(CMacMenu* menu)
{
    // Clears earlier copies first, so repeated calls do not pile up items.
    RemoveHelpItems();
    NSMenu* help = GetHelpMenuHandle();
    if (GetCurrentMenuBar() != this || !help || !menu)
        return;
    GetHelpMenuBase();
    NSMenu* source = menu->GetNativeMenu();
    // The standard help menu (51) is the application's help menu itself:
    // its items are there already, and copying it into itself never ends.
    if (source == help || menu->GetMenuID() == kStandardHelpMenu)
        return;
    const int count = menu->GetItemCount();
    for (int i = 0; i < count; ++i) {
        NSMenuItem* item = source->itemAtIndex(i);
        if (item->isSeparatorItem()) {
            help->addItem(NSMenuItem::separatorItem());
            continue;
        }
        // The item is copied because a native item can belong to one menu at a time. The tag is
        // carried over so the copy still identifies its command.
        auto copy = NSMake<NSMenuItem>(item->title(), SEL("dispatchMenuCommand:"), std::string());
        copy->setTag(item->tag());
        if (CMacMenu* sub = menu->GetSubMenuByID(int(item->tag())); sub && item->hasSubmenu()) {
            // An item that opens a submenu gets no action and no key equivalent, and its submenu
            // is copied too.
            copy->setAction(SEL());
            copy->setSubmenu(NSRef<NSMenu>(CopyMenuIfNeeded(sub->GetNativeMenu(), true)));
        } else {
            copy->setKeyEquivalent(item->keyEquivalent());
            copy->setKeyEquivalentModifierMask(item->keyEquivalentModifierMask());
        }
        help->addItem(copy);
    }
}

// Encodes the modifiers as Shift 1, Option 2, Control 4 and 8 for Command not held, to compare
// with CocoaMenuGetModifiers. Shift with Command gives 1, a plain key gives 8.
bool CMacMenuBar::DispatchAcceleratorMenu(const CMacKeyDownEvent& event)
{
    char16_t ch = event.GetInputChar();
    unsigned int bits = 0;
    if (event.IsShiftKeyDown())
        bits |= 1;
    if (event.IsOptionKeyDown())
        bits |= 2;
    if (event.IsControlKeyDown())
        bits |= 4;
    if (!event.IsCommandKeyDown())
        bits |= 8;
    // Folds case for ASCII letters; other characters must match exactly. The range test also keeps
    // the argument valid for std::tolower.
    auto lower = [](char16_t c) { return c < 128 ? char16_t(std::tolower(int(c))) : c; };
    if (m_accelerators) {
        NSMenu* native = m_accelerators->GetNativeMenu();
        for (int i = 0; i < m_accelerators->GetItemCount(); ++i) {
            char16_t key = CocoaMenuGetKeyEquivalent(native, i);
            if (!key || lower(key) != lower(ch) || CocoaMenuGetModifiers(native, i) != bits)
                continue;
            // The first matching item decides the result, even when its command returns false.
            return CMacAPP_AppExecuteCommand(gCMacApp, nullptr, m_accelerators->GetCommand(i), Scripted::No, Confirm::Yes);
        }
    }
    // Control with the up or down arrow, without Command, moves to the previous or next record. An
    // accelerator on the same keys takes precedence, as the loop has already run.
    if (bits == (4 | 8) && (ch == 0xF700 || ch == 0xF701))
        return CMacAPP_AppExecuteCommand(gCMacApp, nullptr, ch == 0xF700 ? cmd::kPreviousRecord : cmd::kNextRecord,
            Scripted::No, Confirm::Yes);
    return false;
}

CMacMenuBar* CMacMenuBar::GetCurrentMenuBar() { return XGetMacUserModuleState().currentMenuBar; }

CMacMenuBar* CMacMenuBar::SetCurrentMenuBar(CMacMenuBar* bar)
{
    auto& state = XGetMacUserModuleState();
    CMacMenuBar* old = state.currentMenuBar;
    if (old == bar)
        return old;
    if (old) {
        // Done before currentMenuBar changes, because RemoveHelpItems acts for the current bar
        // alone.
        old->RemoveHelpItems();
        CocoaMenuClearMenuBar();
    }
    // Has to be set before the help items are installed below, since InstallHelpItems gives up
    // unless its bar is current.
    state.currentMenuBar = bar;
    if (!bar)
        return old;
    bar->AddMenusToMacMenuBar();
    // The old bar took its help items away, also when both share one help menu.
    if (bar->m_help)
        bar->InstallHelpItems(bar->m_help);
    return old;
}

const std::vector<CMacMenuBar*>& CMacMenuBar::GetGlobalMenuBarList() { return XGetMacUserModuleState().menuBars; }

void CMacMenuBar::AddMenusToMacMenuBar()
{
    // Stops at m_lastTop: the submenus after it are reached through their parents' native items.
    for (int i = 0; i <= m_lastTop && i < int(m_menus.size()); ++i)
        CocoaInsertMenu(m_menus[size_t(i)]->GetNativeMenu(), m_menus[size_t(i)]->GetMenuID(), 0);
}

bool CMacMenuBar::DeleteMenu(short id)
{
    CMacMenuBar* current = GetCurrentMenuBar();
    if (!current || !current->GetMenuByID(id))
        return false;
    // Takes away the native menu alone. The menu object stays in m_menus, whereas UninstallMenu
    // removes both.
    return CocoaMenuDeleteMenu(id);
}
