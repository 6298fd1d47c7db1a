/*
 * Switches the main frame between the standard menu bars and a window's custom bar, and turns
 * standard menus into custom menu records. One director, created on demand, holds the current
 * custom bar in m_bar, the menu set it stands for in m_key, and m_rebuild, which says the menu of
 * menu sets needs refilling. InitializeCustomMenus has to register the command defaults before
 * standard menus are copied or initialised, because those steps look up titles and known commands
 * there. Installing a menu set only stores keys and requests a menu update; the bar itself is
 * exchanged in ActivateMenuBar and ActivateStandardMenuBar.
 */
#include "app/TNCustomMenusDirector.h"

#include "app/AppCommand.h"
#include "app/AppUpdateCommand.h"
#include "app/CTNMainFrame.h"
#include "app/CTNNovaApp.h"
#include "app/Globals.h"
#include "app/TNAppFileUser.h"
#include "app/MenuState.h"
#include "app/TNCustomMenuBar.h"
#include "docwindow/ControlMgr.h"
#include "docwindow/TNDocWindow.h"
#include "framework/CMacMenu.h"
#include "framework/CMacMenuBar.h"
#include "framework/XIndexedCmd.h"
#include "framework/XMenu.h"
#include "framework/XMenuBar.h"
#include "framework/XResString.h"

#include "AppKit/NSEvent.h"
#include "AppKit/NSMenu.h"
#include "Stratum/DBSchema.h"
#include "Trellis/DataEntryView.h"
#include "Trellis/TNCustomMenuCatalog.h"
#include "Trellis/TNCustomMenuSetCatalog.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"
#include "Plinth/CommandIds.h"

#include <iterator>
#include <utility>

// Null until GetDirector has finished constructing the object, and null again while reset is
// deleting it, so code that goes through Existing must accept null at both times.
std::unique_ptr<TNCustomMenusDirector> TNCustomMenusDirector::sCustomMenusDirector;

namespace {

constexpr short kScriptsMenu = 8, kHelpMenu = 51, kDeveloperMenu = 56, kMenuSetsMenu = 167;
constexpr uint32_t kMenuSetsGroup = 0x800A0000u;
constexpr short kAcceleratorMenu = 23, kFindAcceleratorMenu = 1671;
// Stands in for the command of an item past the end of a menu's command list. It lies within
// 0xC000 to 0xEFFF, so RegisterCommands still reads a shortcut for such an item.
constexpr uint32_t kCmdBeyondList = 0xD400;
constexpr int16_t kStrings = 329;

// Gives null when there is no application object or it is of another class; MainFrame and Kiosk
// rely on that and then answer null and false.
CTNNovaApp* App() { return dynamic_cast<CTNNovaApp*>(gCMacApp); }

CTNMainFrame* MainFrame()
{
    CTNNovaApp* app = App();
    return app ? app->GetMainFrameWnd() : nullptr;
}

bool Kiosk()
{
    CTNNovaApp* app = App();
    return app && app->IsKioskModeEnabled();
}

CMacMenu* MenuOfBar(CMacMenuBar* bar, short menuID)
{
    if (!bar)
        return nullptr;
    return menuID == kHelpMenu ? bar->GetHelpMenu() : bar->GetMenuByID(menuID);
}

// The command defaults' shortcut bits from a menu item's modifier mask.
uint8_t CustomModifiers(NSUInteger mask)
{
    // The bits add up: a mask with Shift and Command gives kShift | kCommand, and modifiers
    // outside these four are dropped.
    uint8_t bits = 0;
    if (mask & NSEventModifierFlagShift)
        bits |= Vireo::CustomMenuItem::kShift;
    if (mask & NSEventModifierFlagOption)
        bits |= Vireo::CustomMenuItem::kOption;
    if (mask & NSEventModifierFlagCommand)
        bits |= Vireo::CustomMenuItem::kCommand;
    if (mask & NSEventModifierFlagControl)
        bits |= Vireo::CustomMenuItem::kControl;
    return bits;
}

// An empty result tells RegisterCommands to take the text of the menu item instead.
Vireo::unistring StandardCommandName(uint32_t cmd)
{
    switch (cmd) {
    case cmd::kUndo:
    case cmd::kUndoOrRedo:
        return XGetResString(kStrings, 2224);
    case cmd::kRedo:
        return XGetResString(kStrings, 2225);
    case cmd::kAboutTablinumNova:
        return XGetResString(kStrings, 995);
    default: return {};
    }
}

// Every command of the menu and its submenus, under the menu's id.
void RegisterCommands(const CMacMenu& menu, short menuID)
{
    NSMenu* native = menu.GetNativeMenu();
    for (int i = 0; native && i < menu.GetItemCount(); ++i) {
        NSMenuItem* item = native->itemAtIndex(i);
        // An item that opens a submenu is no command itself; its contents are reached by the
        // recursion at the end, under the submenu's own id.
        if (!item || item->isSeparatorItem() || item->submenu())
            continue;
        const uint32_t cmd = i < menu.GetCommandList().GetCount() ? menu.GetCommand(i) : kCmdBeyondList;
        // Commands that already have defaults are passed over, so the first menu to offer a
        // command decides its name, shortcut and menu id.
        if (cmd == 0 || cmd == cmd::kMinimiseWindow || cmd == cmd::kQuitTablinumNova
            || Vireo::TNCustomMenu::GetCommandDefaults(cmd))
            continue;
        Vireo::unistring name = StandardCommandName(cmd);
        if (name.empty())
            menu.GetItemText(short(i), name);
        char16_t key = 0;
        uint8_t modifiers = 0;
        // Shortcuts are recorded for this command range only. The first UTF-16 unit of the key
        // equivalent is kept and a to z is raised to A to Z, so "s" is stored as 'S'; Shift
        // appears only through the modifier bits.
        if (cmd >= 0xC000 && cmd <= 0xEFFF && !item->keyEquivalent().empty()) {
            Vireo::unistring k = Vireo::unistring::FromUTF8(item->keyEquivalent());
            key = k.empty() ? 0 : k.str()[0];
            if (key >= u'a' && key <= u'z')
                key = char16_t(key - u'a' + u'A');
            modifiers = CustomModifiers(item->keyEquivalentModifierMask());
        }
        Vireo::TNCustomMenu::AddCommandDefaults(cmd, name, key, modifiers, uint32_t(menuID));
    }
    for (const CMacMenu* sub : menu.GetSubMenus())
        if (sub)
            RegisterCommands(*sub, sub->GetMenuID());
}

}

TNCustomMenusDirector::TNCustomMenusDirector() : m_key(Vireo::KStandardMenuSet)
{
    // The query looks the director up on each call instead of capturing this, so it answers false
    // while no director exists.
    CTNMainFrame::SetCustomMenuBarQuery([] {
        TNCustomMenusDirector* director = Existing();
        return director && director->GetCustomMenuBar() != nullptr;
    });
    ActivateStandardMenuBar();
}

TNCustomMenusDirector::~TNCustomMenusDirector()
{
    CTNMainFrame::SetCustomMenuBarQuery(nullptr);
    // m_bar is emptied before the bar is destroyed, so nothing reached during the destruction can
    // find the dying bar through it.
    if (m_bar)
        DestroyBar(std::exchange(m_bar, nullptr));
}

TNCustomMenusDirector* TNCustomMenusDirector::GetDirector()
{
    // The three hooks are installed once, together with the director. They fetch it through
    // Existing each time and fall back to false or a null menu when there is no director or no
    // custom bar.
    if (!sCustomMenusDirector) {
        sCustomMenusDirector.reset(new TNCustomMenusDirector);
        // The window's own controls ask the set before running a command.
        ControlMgr::SetCustomMenus({ [](TNDocWindow& window, unsigned command) {
                                        const TNCustomMenusDirector* director = Existing();
                                        return director && director->CustomizedActionPerformedInstead(&window, command);
                                    },
            [](TNDocWindow& window) -> NSMenu* {
                const TNCustomMenusDirector* director = Existing();
                TNCustomMenuBar* bar = director ? director->GetCustomMenuBar() : nullptr;
                return bar ? bar->GetModeMenu(window.GetUserMode()) : nullptr;
            },
            [](unsigned command, Vireo::unistring& text) {
                const TNCustomMenusDirector* director = Existing();
                TNCustomMenuBar* bar = director ? director->GetCustomMenuBar() : nullptr;
                // Without a bar the id is 0 and the hook returns false before using it, leaving
                // the control's text alone.
                uint32_t id = bar ? bar->MapRealIDToCustomID(command) : 0;
                return bar && bar->GetCustomCommandString(id, text, false, true);
            } });
    }
    return sCustomMenusDirector.get();
}

TNCustomMenusDirector* TNCustomMenusDirector::Existing() { return sCustomMenusDirector.get(); }

void TNCustomMenusDirector::KillDirector()
{
    // The hooks are taken out first, so the window controls no longer ask a director that is about
    // to go.
    ControlMgr::SetCustomMenus({});
    sCustomMenusDirector.reset();
}

void TNCustomMenusDirector::InitializeCustomMenus()
{
    CTNMainFrame* frame = MainFrame();
    if (!frame)
        return;
    // Browse comes before Find, and RegisterCommands keeps the first entry, so a command found in
    // both bars is recorded with its Browse menu.
    for (int16_t mode : { Vireo::DataEntryView::kBrowseMode, Vireo::DataEntryView::kFindMode }) {
        CMacMenuBar* bar = frame->GetModeMenuBar(mode);
        // Menus with a parent are left out because RegisterCommands descends into submenus from
        // the top-level menu.
        for (int i = 0; bar && i < bar->GetMenuCount(); ++i)
            if (CMacMenu* menu = bar->GetSubMenu(i); menu && !bar->FetchParentMenu(menu))
                RegisterCommands(*menu, menu->GetMenuID());
        if (CMacMenu* help = bar ? bar->GetHelpMenu() : nullptr)
            RegisterCommands(*help, kHelpMenu);
    }
    // The combined command borrows title, shortcut and menu id from Undo, so this has to follow
    // the loop that registers Undo; without an entry for Undo nothing is added.
    if (const auto* copy = Vireo::TNCustomMenu::GetCommandDefaults(cmd::kUndo))
        Vireo::TNCustomMenu::AddCommandDefaults(cmd::kUndoOrRedo, copy->title, copy->key, copy->modifiers,
            copy->menuID);
    // The standard menus by their ids, for the editors' menu picker.
    for (uint32_t id : StandardMenuList()) {
        // Menu ids share the defaults table with command ids. InitializeStandardMenu later reads a
        // menu's title from the entry made here; key, modifiers and menu id are 0.
        if (Vireo::TNCustomMenu::GetCommandDefaults(id))
            continue;
        if (CMacMenu* menu = GetStandardMenu(short(id), 0))
            Vireo::TNCustomMenu::AddCommandDefaults(id, menu->GetTitle(), 0, 0, 0);
    }
}

// Unlocked ids are listed and everything else is locked, so a new id is locked unless added here.
// 0, the value of a menu with no base, is unlocked. For example, 7 is unlocked while 6 and 8 are
// locked.
bool TNCustomMenusDirector::IsMenuLocked(uint32_t menuID)
{
    switch (menuID) {
    case 0: case 1: case 2: case 3: case 4: case 5: case 7: case 10: case 51: return false;
    default: return true;
    }
}

// The order matters to callers: IsMissingStandardTablinumMenus reports ids in this order, and
// CreateTheseStandardTablinumMenus adds them in the order it is given.
const std::vector<uint32_t>& TNCustomMenusDirector::StandardMenuList()
{
    static const std::vector<uint32_t> list = { 1, 2, 3, 4, 5, 6, 10, 7, 8, 9, 51, 32, 155, 168, 161, 22, 157, 149, 18,
        24, 156, 172, 159, 38, 20, 19, 21, 181, 199, 200, 209 };
    return list;
}

void TNCustomMenusDirector::InitializeStandardMenu(Vireo::TNCustomMenu& menu, uint32_t menuID)
{
    // Set before the lookup, so a menu without registered defaults still knows its base id
    // although title, name and flags stay as they were.
    menu.baseMenuID = menuID;
    const auto* defaults = Vireo::TNCustomMenu::GetCommandDefaults(menuID);
    if (!defaults)
        return;
    Vireo::unistring title = defaults->title;
    MENU::StripTabAmpersand(title, true, true);
    menu.title = title;
    Vireo::unistring name = title;
    // With the title Foo, a locked menu is named [Foo], while an unlocked one gets Foo followed by
    // a suffix from the string resources.
    if (IsMenuLocked(menuID)) {
        name = Vireo::unistring(u"[") + title + Vireo::unistring(u"]");
    } else {
        name += XGetResString(129, 102).CleanupString(2);
    }
    MENU::StripTabAmpersand(name, true, true);
    menu.name = name;
    uint32_t flags = IsMenuLocked(menuID) ? uint32_t(Vireo::TNCustomMenu::kStandardMenu) : 0;
    // Measured against the default 0x3E, menu 1 lacks bit 0x04, menus 7 and 159 lack 0x10, and
    // menus 10 and 172 lack 0x28. The bits are added to kStandardMenu, which only locked menus
    // carry.
    switch (menuID) {
    case 1: flags |= 0x3A; break;
    case 7: case 159: flags |= 0x2E; break;
    case 10: case 172: flags |= 0x16; break;
    default: flags |= 0x3E; break;
    }
    menu.flags = flags;
    if (TNCustomMenusDirector* director = Existing(); director && director->m_bar && director->m_bar->GetWindow())
        menu.SetInstallCalculation_Platforms();
}

// Fills the menu from the live standard menu, appending to whatever items it already holds. If
// that menu can't be found, only the title, name and flags from InitializeStandardMenu are set.
void TNCustomMenusDirector::CopyStandardMenu(
    Vireo::TNCustomMenu& menu, uint32_t menuID, const Vireo::TNCustomMenuCatalog& catalog)
{
    InitializeStandardMenu(menu, menuID);
    const CMacMenu* standard = GetStandardMenu(short(menuID), 0);
    NSMenu* native = standard ? standard->GetNativeMenu() : nullptr;
    using Item = Vireo::CustomMenuItem;
    for (int i = 0; native && i < standard->GetItemCount(); ++i) {
        NSMenuItem* entry = native->itemAtIndex(i);
        if (!entry)
            continue;
        Item item;
        if (entry->isSeparatorItem()) {
            item.flags = Item::kSeparator | Item::kMac | Item::kWindows;
        } else if (entry->submenu()) {
            const CMacMenu* sub = nullptr;
            // The native item knows only its native submenu, so the wrapper that carries the menu
            // id is found by comparing native pointers.
            for (const CMacMenu* s : standard->GetSubMenus())
                if (s && s->GetNativeMenu() == entry->submenu())
                    sub = s;
            // A submenu is stored as a catalogue key, so its menu must already be in the
            // catalogue; otherwise the item is left out of the copy.
            const uint32_t key = sub ? catalog.GetKeyByBaseMenuID(uint32_t(sub->GetMenuID())) : 0;
            if (!key)
                continue;
            item.flags = Item::kSubmenu | Item::kMac | (sub->GetMenuID() == 1 ? 0u : uint32_t(Item::kWindows));
            item.submenuKey = key;
        } else {
            const uint32_t cmd = i < standard->GetCommandList().GetCount() ? standard->GetCommand(i) : 0;
            if (cmd < 0xC000 || cmd > 0xEFFF || cmd == cmd::kMinimiseWindow || cmd == cmd::kQuitTablinumNova
                || !Vireo::TNCustomMenu::GetCommandDefaults(cmd))
                continue;
            item.flags = cmd == cmd::kShowApplicationFolder || cmd == cmd::kReleaseNotes ? uint32_t(Item::kMac)
                : cmd == cmd::kArrange                                                   ? uint32_t(Item::kWindows)
                                       : uint32_t(Item::kMac | Item::kWindows);
            item.commandID = cmd;
        }
        menu.items.push_back(item);
    }
    // Menu 1 is kept for the Mac alone, overriding the platform flags chosen per item above, and
    // every item also gets a platform install calculation.
    if (menuID == 1)
        for (Item& item : menu.items) {
            item.flags = (item.flags | Item::kMac) & ~uint32_t(Item::kWindows);
            item.SetInstallCalculation_Platforms();
        }
}

bool TNCustomMenusDirector::IsMissingStandardTablinumMenus(
    const Vireo::TNCustomMenuCatalog& catalog, std::vector<uint32_t>& ids)
{
    ids.clear();
    // Only locked menus can be missing. Unlocked ones may be absent from the catalogue without
    // being reported.
    for (uint32_t id : StandardMenuList())
        if (IsMenuLocked(id) && !catalog.GetKeyByBaseMenuID(id))
            ids.push_back(id);
    return !ids.empty();
}

// On return ids holds just the menus that were added: with 6, 8 and 9 requested and 8 refused, it
// is 6 and 9. The error returned is that of the last attempt, so ids is what tells which menus
// exist. The new menus have no items, since CopyStandardMenu is not involved.
Vireo::Error TNCustomMenusDirector::CreateTheseStandardTablinumMenus(
    Vireo::TNCustomMenuCatalog& catalog, std::vector<uint32_t>& ids)
{
    std::vector<uint32_t> created;
    Vireo::Error last;
    for (uint32_t id : ids) {
        Vireo::TNCustomMenu menu;
        InitializeStandardMenu(menu, id);
        last = catalog.AddMenu(std::move(menu));
        if (!last)
            created.push_back(id);
    }
    ids = std::move(created);
    return last;
}

CMacMenu* TNCustomMenusDirector::GetStandardMenu(short menuID, int mode)
{
    TNCustomMenusDirector* director = Existing();
    // While a custom bar is shown, the scripts menu comes from the file of that bar's window
    // instead of the frame's bars, and the result is returned as it is, with no fall back to those
    // bars.
    if (menuID == kScriptsMenu && director && director->m_bar)
        if (TNDocWindow* window = director->m_bar->GetWindow())
            if (auto* file = dynamic_cast<TNAppFileUser*>(&window->GetFileUser()))
                return file->GetScriptsMenu(true);
    CTNMainFrame* frame = MainFrame();
    if (!frame)
        return nullptr;
    if (CMacMenu* menu = MenuOfBar(frame->GetModeMenuBar(int16_t(mode)), menuID))
        return menu;
    // A menu absent from the requested mode's bar is looked for in the other one: Find for Browse,
    // and Browse for any other mode.
    const int16_t other = mode == Vireo::DataEntryView::kBrowseMode ? Vireo::DataEntryView::kFindMode
                                                                    : Vireo::DataEntryView::kBrowseMode;
    return MenuOfBar(frame->GetModeMenuBar(other), menuID);
}

// The two answers are independent: the return value depends only on the id not being a custom one,
// while hasDefaults tells whether the command was registered.
bool TNCustomMenusDirector::IsCommandAStandardCommand(uint32_t cmd, bool* hasDefaults)
{
    if (hasDefaults)
        *hasDefaults = Vireo::TNCustomMenu::GetCommandDefaults(cmd) != nullptr;
    return !TNCustomMenuBar::IsCustomID(cmd);
}

bool TNCustomMenusDirector::IsCommandExcludedFromCmdList(uint32_t cmd)
{
    return cmd == cmd::kShowApplicationFolder || cmd == cmd::kReleaseNotes || cmd == cmd::kExportGraphic
        || cmd == cmd::kExportGraphicFill;
}

bool TNCustomMenusDirector::ActivateMenuBar(TNDocWindow* window, int mode)
{
    CTNMainFrame* frame = MainFrame();
    if (Kiosk() || !frame || !window)
        return false;
    // The bar of the modes without their own is the first one made current:
    // take it before a custom bar is.
    frame->GetModeMenuBar(Vireo::DataEntryView::kBrowseMode);
    TNCustomMenuBar* bar = TNCustomMenuBar::Create(window, mode);
    if (!bar)
        return false;
    // The standard set is already in force and the window asks for no other, so the new bar is
    // discarded and the director's state stays untouched.
    if (!bar->HasMenuSet() && m_key == Vireo::KStandardMenuSet) {
        bar->Destroy();
        return false;
    }
    // The frame receives the new bar before the old one is destroyed. DestroyBar would otherwise
    // find the old bar still showing and put the standard bar up in between.
    TNCustomMenuBar* old = m_bar;
    frame->SetMenuBar(bar);
    m_bar = bar;
    m_key = bar->HasMenuSet() ? bar->GetMenuSetKey() : window->GetMenuSetKey();
    m_rebuild = true;
    if (old)
        DestroyBar(old);
    if (!bar->HasMenuSet())
        return false;
    bar->CreateCustomMenuBar();
    // Added after the custom menus are built. Find mode has its own accelerator menu; every other
    // mode shares one.
    if (XMenu* keys = XMenu::Create(mode == Vireo::DataEntryView::kFindMode ? kFindAcceleratorMenu : kAcceleratorMenu))
        bar->InstallAcceleratorMenu(keys);
    return true;
}

void TNCustomMenusDirector::ActivateStandardMenuBar()
{
    m_key = Vireo::KStandardMenuSet;
    if (m_bar)
        DestroyBar(std::exchange(m_bar, nullptr));
    m_rebuild = true;
}

void TNCustomMenusDirector::DestroyBar(TNCustomMenuBar* bar)
{
    CTNMainFrame* frame = MainFrame();
    // A bar still on show is replaced before it is destroyed, so the frame does not keep a
    // destroyed bar. If the Browse bar is itself the one going, the frame gets null.
    if (frame && (frame->GetMenuBar() == bar || CMacMenuBar::GetCurrentMenuBar() == bar)) {
        CMacMenuBar* standard = frame->GetModeMenuBar(Vireo::DataEntryView::kBrowseMode);
        frame->SetMenuBar(standard == bar ? nullptr : standard);
    }
    bar->Destroy();
}

void TNCustomMenusDirector::InvalidateMenuBar()
{
    if (m_bar)
        m_bar->DisconnectMenuBar();
    m_rebuild = true;
    GlobalNeeds |= kNeedsMenuUpdate;
}

bool TNCustomMenusDirector::Install_MenuBarAppearsStale(TNDocWindow* window) const
{
    // The order of the tests guards the pointers: m_bar is checked before its window is read. With
    // no custom bar the answer is always stale, even for a window on the standard set.
    if (!window || window->GetMenuSetKey() != m_key || !m_bar || m_bar->GetWindow() != window)
        return true;
    return window->GetLayoutKey() != m_bar->GetLayoutKey();
}

// Gathers what titles, names and install conditions are evaluated against. A null window gives an
// empty context, and without a layout only the table alias is left unset. The record points at the
// window's file user, so use it while the window lives.
Vireo::MenuRecordContext TNCustomMenusDirector::MenuRecordOf(Vireo::TNWindowModel* window)
{
    Vireo::MenuRecordContext record;
    if (!window)
        return record;
    record.user = &window->GetFileUser();
    if (const auto& layout = window->GetLayout())
        record.contextAlias = window->GetFileUser().GetSchema().FindTableAlias(layout->GetTableAliasKey());
    record.row = window->GetCurrentRecordID();
    return record;
}

Vireo::unistring TNCustomMenusDirector::GetMenuTitle(const Vireo::TNCustomMenu& menu)
{
    // The title is worked out for the context document window, so the same menu can read
    // differently when another window or record is current.
    return menu.GetTitle(MenuRecordOf(CTNNovaApp::ContextDocumentWindow()));
}

Vireo::unistring TNCustomMenusDirector::GetMenuItemName(const Vireo::CustomMenuItem& item)
{
    return item.GetName(MenuRecordOf(CTNNovaApp::ContextDocumentWindow()));
}

Vireo::Error TNCustomMenusDirector::DoInstallMenuSet(Vireo::TNWindowModel& window, uint32_t key, bool asFileDefault)
{
    Vireo::TNFileUser& file = window.GetFileUser();
    // Key 0 stands for the file's default set. The check comes before any change, so an unknown
    // set returns error 115 and leaves window and file as they were.
    const uint32_t k = key ? key : file.GetDefaultMenuSetKey();
    if (k != Vireo::KStandardMenuSet && !file.GetMenuSetCatalog().GetMenuSet(k))
        return Vireo::Error(115);
    if (asFileDefault) {
        // The window's own key is cleared to 0 and the choice goes to the file. Installing set 7
        // as file default leaves 0 in the window and 7 in the file.
        window.SetMenuSetKey(0);
        file.SetCurrentMenuSetKey(key);
    } else {
        window.SetMenuSetKey(key);
    }
    if (m_bar)
        m_bar->ForgetLayoutKey();
    GlobalNeeds |= kNeedsMenuUpdate;
    return {};
}

TNDocWindow* TNCustomMenusDirector::GetWindowOfCurrentMenuBar() const { return m_bar ? m_bar->GetWindow() : nullptr; }

bool TNCustomMenusDirector::IsCustomMenuSetInstalled() const { return m_bar && m_key != Vireo::KStandardMenuSet; }

bool TNCustomMenusDirector::IsCommandPresentInMenuBar(uint32_t cmd, bool* enabled, bool* customised) const
{
    // Without a custom bar the command counts as present, but enabled and customised are not
    // written, so callers must initialise them.
    if (!m_bar)
        return true;
    return m_bar->IsCommandPresentInMenuBar(cmd, enabled, customised);
}

bool TNCustomMenusDirector::IsCommandPresentInMenuBar(
    TNDocWindow* window, uint32_t cmd, bool* enabled, bool* customised, bool honourKiosk) const
{
    if (honourKiosk && Kiosk())
        return false;
    // m_bar describes the front window only, so another window with a custom set is judged from
    // its menu set in the catalogue.
    if (window && window != CTNNovaApp::TopDocumentWindow(false, false)) {
        const uint32_t key = window->GetMenuSetKey();
        if (key != Vireo::KStandardMenuSet) {
            const Vireo::TNCustomMenuSet* set = window->GetFileUser().GetMenuSetCatalog().GetMenuSet(key);
            return set && IsCommandPresentInMenuBar(*set, MapRealIDToCustomID(cmd), window, enabled, customised);
        }
    }
    // Either the window's own key or the director's m_key being standard is enough. A standard bar
    // cannot hold a custom id, and its commands are never customised.
    const bool standard = (window && window->GetMenuSetKey() == Vireo::KStandardMenuSet) || m_key == Vireo::KStandardMenuSet;
    if (standard) {
        if (TNCustomMenuBar::IsCustomID(cmd))
            return false;
        if (enabled)
            *enabled = AppCommandEnabled(window, cmd, Scripted::No);
        if (customised)
            *customised = false;
        return true;
    }
    return m_bar && m_bar->IsCommandPresentInMenuBar(cmd, enabled, customised);
}

bool TNCustomMenusDirector::IsCommandPresentInMenuBar(
    const Vireo::TNCustomMenuSet& set, uint32_t cmd, TNDocWindow* window, bool* enabled, bool* customised)
{
    if (!window || TNCustomMenuBar::IsCustomID(cmd) || !Vireo::TNCustomMenu::GetCommandDefaults(cmd))
        return false;
    const int16_t mode = window->GetUserMode();
    // Any mode other than Find and Preview is treated as Browse.
    const uint32_t mask = mode == Vireo::DataEntryView::kFindMode ? Vireo::TNCustomMenu::kFind
        : mode == Vireo::DataEntryView::kPreviewMode                ? Vireo::TNCustomMenu::kPreview
                                                                    : Vireo::TNCustomMenu::kBrowse;
    const Vireo::MenuRecordContext record = MenuRecordOf(window);
    const Vireo::TNCustomMenuCatalog& menus = window->GetFileUser().GetMenuCatalog();
    for (uint32_t key : set.menuKeys) {
        const Vireo::TNCustomMenu* menu = menus.GetMenu(key);
        // A menu counts only if it exists, is meant for this mode and its install condition holds
        // for the window's current record.
        if (!menu || !(menu->flags & mask) || !menu->GetInstallResult(record))
            continue;
        bool own = false;
        // Standard menus keep no command list of their own here, so the live menu is searched and
        // own stays false; other menus are searched through their items, which may set it.
        const bool found = menu->IsStandardMenu()
            ? MENU::DoesCommandExist(GetStandardMenu(short(menu->baseMenuID), mode), cmd)
            : menu->DoesCommandExist(cmd, own);
        if (!found)
            continue;
        if (customised)
            *customised = own;
        // A command found this way is reported as present but disabled, so
        // CustomizedActionPerformedInstead returns false for it.
        if (enabled)
            *enabled = false;
        return true;
    }
    return false;
}

bool TNCustomMenusDirector::CustomizedActionPerformedInstead(TNDocWindow* window, uint32_t cmd) const
{
    if (!window || window->GetUserMode() == Vireo::DataEntryView::kLayoutMode
        || window->GetMenuSetKey() == Vireo::KStandardMenuSet)
        return false;
    // Both start as false because the lookup can return without writing them. In kiosk mode it
    // returns false, so no customised action is run.
    bool enabled = false, customised = false;
    if (!IsCommandPresentInMenuBar(window, cmd, &enabled, &customised, true) || !enabled || !customised)
        return false;
    AppHandleCommand(window, MapRealIDToCustomID(cmd), Confirm::Yes);
    return true;
}

uint32_t TNCustomMenusDirector::MapRealIDToCustomID(uint32_t cmd) const
{
    return m_bar ? m_bar->MapRealIDToCustomID(cmd) : cmd;
}

void TNCustomMenusDirector::BarDestroyed(const TNCustomMenuBar* bar)
{
    // By the time ActivateMenuBar destroys the old bar, m_bar is already the new one; the
    // comparison keeps a notice about the old bar from clearing it.
    if (m_bar == bar)
        m_bar = nullptr;
}

Vireo::unistring TNCustomMenusDirector::GetSplashScreenMenuSetIndicator() const
{
    return IsCustomMenuSetInstalled() ? XGetResString(kStrings, 1512) : Vireo::unistring();
}

void TNCustomMenusDirector::MaintainScriptsMenuName()
{
    auto* bar = dynamic_cast<XMenuBar*>(CMacMenuBar::GetCurrentMenuBar());
    CMacMenu* scripts = bar ? bar->GetMenuByID(kScriptsMenu) : nullptr;
    CTNNovaApp* app = App();
    XMenu* scriptsTemplate = app ? app->GetScriptsMenuTemplate() : nullptr;
    // The title is written only when it differs from the template's, so repeated calls leave an
    // up-to-date bar alone.
    if (scripts && scriptsTemplate && scripts->GetTitle() != scriptsTemplate->GetTitle())
        bar->SetMenuTitle(kScriptsMenu, scriptsTemplate->GetTitle());
}

bool TNCustomMenusDirector::GetIndexedMenuSetKey(const Vireo::TNWindowModel* window, int index, uint32_t& key)
{
    // Set first, so the key is defined on failure as well. With sets 3, 7 and 9, index 1 gives 7,
    // and index 3 returns false with the standard key.
    key = Vireo::KStandardMenuSet;
    if (!window || index < 0)
        return false;
    const auto& sets = window->GetFileUser().GetMenuSetCatalog().MenuSets();
    if (size_t(index) >= sets.size())
        return false;
    key = std::next(sets.begin(), index)->first;
    return true;
}

void TNCustomMenusDirector::RebuildCustomMenusMenu(TNDocWindow* window)
{
    // Leaves m_rebuild set, unlike the case below where the bar has no such menu and there is
    // nothing to refill.
    if (Kiosk())
        return;
    CMacMenuBar* bar = CMacMenuBar::GetCurrentMenuBar();
    auto* menu = dynamic_cast<XMenu*>(bar ? bar->GetMenuByID(kMenuSetsMenu) : nullptr);
    if (!menu) {
        m_rebuild = false;
        return;
    }
    // Items are removed from the end, so the remaining indexes do not shift.
    while (menu->GetItemCount() > 0)
        menu->RemoveItem(short(menu->GetItemCount() - 1));
    if (window) {
        int n = 0;
        for (const auto& [key, set] : window->GetFileUser().GetMenuSetCatalog().MenuSets()) {
            Vireo::unistring name = set.name;
            // A lone hyphen would read as a separator.
            if (name == u"-")
                name += u" ";
            // The command carries the position n rather than the set's key. GetIndexedMenuSetKey
            // turns an index back into a key by walking MenuSets in the same order, so both must
            // keep the same iteration and skip nothing.
            menu->InsertCommand(name, XIndexedCmd_Make(kMenuSetsGroup, n), short(menu->GetItemCount()));
            ++n;
        }
    }
    MENU::AppendSeparator(*menu);
    MENU::AppendMenuIndString(*menu, kStrings, 1484, cmd::kManageCustomMenus, true, 1, false, false);
    if (m_bar)
        m_bar->NoteStandardCommands(kDeveloperMenu, nullptr);
    m_rebuild = false;
}
