/*
 * Builds a window's menu bar from a custom menu set and translates between the commands in it and
 * the ids its items carry. An item with its own action gets a fresh custom id, while a plain one
 * keeps its command's id. The maps filled during building later answer which command an id stands
 * for, which item handles it and whether a command is in the bar at all. CreateCustomMenuBar
 * therefore has to run before those lookups mean anything. The window is held by id and looked up
 * when needed.
 */
#include "app/TNCustomMenuBar.h"

#include "app/AppUpdateCommand.h"
#include "app/CTNNovaApp.h"
#include "app/Globals.h"
#include "app/MenuState.h"
#include "app/TNAppSession.h"
#include "app/TNCustomMenusDirector.h"
#include "docwindow/ControlMgr.h"
#include "docwindow/TNDocWindow.h"
#include "framework/XMenu.h"
#include "framework/XResString.h"

#include "AppKit/NSEvent.h"
#include "AppKit/NSMenu.h"
#include "Plinth/TextBuffer.h"
#include "Trellis/DataEntryView.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNFileUser.h"
#include "Plinth/CommandIds.h"

#include <algorithm>

namespace {

constexpr uint32_t kHelpMenu = 51, kApplicationMenu = 1;
// Stands for items that lie past the end of a menu's command list.
constexpr uint32_t kCmdBeyondList = 0xD400;
constexpr int16_t kStrings = 329, kMissingMenu = 1503;

// Commands whose standard titles change with what they would do.
bool HasDynamicTitle(uint32_t cmd)
{
    return cmd == cmd::kUndoOrRedo || cmd == cmd::kUndo || cmd == cmd::kRedo || cmd == cmd::kPaste
        || cmd == cmd::kDeleteAllRecords;
}

// Carriage returns become spaces before the tab and ampersand clean-up, so a title stays on one
// line.
Vireo::unistring Cleaned(Vireo::unistring text)
{
    std::u16string s = text.str();
    std::replace(s.begin(), s.end(), u'\r', u' ');
    text = Vireo::unistring(s);
    MENU::StripTabAmpersand(text, true, true);
    return text;
}

// An item's text: never empty, and a lone hyphen is no separator.
Vireo::unistring ItemText(const Vireo::unistring& name)
{
    Vireo::unistring text = Cleaned(name);
    if (text.empty())
        return Vireo::unistring(u" ");
    if (text == Vireo::unistring(u"-"))
        return Vireo::unistring(u"- ");
    return text;
}

// The shortcut as the menu item's key equivalent; empty for keys that
// have none.
std::string KeyEquivalent(char16_t key, uint8_t modifiers)
{
    static constexpr char16_t kArrows[] = { 0xF702, 0xF700, 0xF703, 0xF701 };
    // The offset from 0xE004 picks the entry: 0xE005 is index 1 and becomes 0xF700. The arrows and
    // 0xE01A are tested first because the range below, which returns empty, contains them too.
    if (key >= 0xE004 && key <= 0xE007)
        key = kArrows[key - 0xE004];
    else if (key == 0xE01A)
        key = 0x232B;
    else if (key >= 0xE000 && key <= 0xE021)
        return {};
    else if (key == 0x00A5)
        key = u'\\';
    if (key == 0)
        return {};
    std::u16string one(1, key);
    // AppKit reads a capital letter as a key equivalent that includes Shift, so without Shift the
    // letter is folded: K becomes k.
    if (!(modifiers & Vireo::CustomMenuItem::kShift))
        one = Vireo::TextBuffer::FoldCase(one, 1).str();
    return Vireo::unistring(one).ToUTF8();
}

NSUInteger ModifierMask(uint8_t modifiers)
{
    NSUInteger mask = 0;
    if (modifiers & Vireo::CustomMenuItem::kShift)
        mask |= NSEventModifierFlagShift;
    if (modifiers & Vireo::CustomMenuItem::kOption)
        mask |= NSEventModifierFlagOption;
    if (modifiers & Vireo::CustomMenuItem::kCommand)
        mask |= NSEventModifierFlagCommand;
    if (modifiers & Vireo::CustomMenuItem::kControl)
        mask |= NSEventModifierFlagControl;
    return mask;
}

// Indexed groups and commands that the standard menus fill at run time.
struct ExtraCommands {
    uint32_t menuID;
    size_t count;
    // Only the first count entries are used; the rest of a shorter row are zeros.
    uint32_t ids[10];
};

constexpr ExtraCommands kExtraCommands[] = {
    { 8, 2, { 0x80000000u, 0x80070000u } },
    { 9, 1, { 0x80270000u } },
    { 18, 1, { 0x80340000u } },
    { 38, 1, { 0x80080000u } },
    { 56, 1, { 0x800A0000u } },
    { 167, 1, { 0x800A0000u } },
    { 156, 1, { 0x80010000u } },
    { 157, 10,
        { 0x800E0000u, 0x800F0000u, 0x80100000u, 0x80110000u, 0x80120000u, 0x80130000u, 0x80140000u, 0x80150000u,
            0x80160000u, 0x80170000u } },
    { 161, 1, { 0x80060000u } },
    { 181, 1, { 0x80230000u } },
    { 199, 3, { 0x800C0000u, 0x800D0000u, cmd::kClearRecentFinds } },
    { 209, 1, { 0x80180000u } },
};

// Releases a menu the bar made but could not install.
void Discard(XMenu* menu)
{
    if (menu && menu->GetUseCount() == 0)
        menu->ForceDestroy();
}

}

// Returns null without a window. The bar comes back initialized but without its menus, which
// CreateCustomMenuBar adds.
TNCustomMenuBar* TNCustomMenuBar::Create(TNDocWindow* window, int mode)
{
    if (!window)
        return nullptr;
    auto* bar = new TNCustomMenuBar(window, mode);
    bar->Initialize();
    return bar;
}

TNCustomMenuBar::TNCustomMenuBar(TNDocWindow* window, int mode)
    : m_windowID(window->GetWindowID()), m_mode(mode), m_layoutKey(window->GetLayoutKey())
{
    Vireo::TNFileUser& file = window->GetFileUser();
    // If the window's key names no menu set, m_set stays empty, and CreateCustomMenuBar then fails
    // with error 2.
    if (const Vireo::TNCustomMenuSet* set = file.GetMenuSetCatalog().GetMenuSet(window->GetMenuSetKey())) {
        m_set = *set;
        m_menus = file.GetMenuCatalog();
    }
}

// The director is told first, while the bar still has its window id and set. Those are cleared
// next, and the base class comes last.
void TNCustomMenuBar::Destroy()
{
    if (TNCustomMenusDirector* director = TNCustomMenusDirector::Existing())
        director->BarDestroyed(this);
    DisconnectMenuBar();
    XMenuBar::Destroy();
}

// Cuts the bar off from its window and file. From then on GetWindow returns null and
// AppHandleCommand handles nothing, even if the bar itself is still there.
void TNCustomMenuBar::DisconnectMenuBar()
{
    m_set.reset();
    m_windowID = 0;
    m_layoutKey = 0;
}

TNDocWindow* TNCustomMenuBar::GetWindow() const
{
    auto* app = dynamic_cast<CTNNovaApp*>(gCMacApp);
    TNAppSession* session = app ? app->GetSession() : nullptr;
    if (!session || !m_windowID)
        return nullptr;
    return dynamic_cast<TNDocWindow*>(session->FindWindowByID(m_windowID));
}

uint32_t TNCustomMenuBar::ModeMask() const
{
    switch (m_mode) {
    case Vireo::DataEntryView::kFindMode: return Vireo::TNCustomMenu::kFind;
    case Vireo::DataEntryView::kPreviewMode: return Vireo::TNCustomMenu::kPreview;
    // Every mode other than find and preview, layout mode included, uses the browse menus.
    default: return Vireo::TNCustomMenu::kBrowse;
    }
}

// Builds and installs the menus in the set's order. An error in one does not stop the rest, and
// the first error is returned at the end.
Vireo::Error TNCustomMenuBar::CreateCustomMenuBar()
{
    if (!m_set)
        return Vireo::Error(2);
    RemoveHelpItems();
    m_record = TNCustomMenusDirector::MenuRecordOf(GetWindow());
    Vireo::Error result;
    for (uint32_t key : m_set->menuKeys) {
        const Vireo::TNCustomMenu* menu = m_menus.GetMenu(key);
        if (menu && !menu->GetInstallResult(m_record))
            continue;
        XMenu* out = nullptr;
        // A key with no menu behind it still gets a placeholder, as long as menu ids last. A menu
        // not meant for the current mode leaves out null and is skipped below.
        if (!menu) {
            if (m_nextMenuID > kLastMenuID)
                continue;
            out = XMenu::Create(m_nextMenuID++, XGetResString(kStrings, kMissingMenu));
        } else if (menu->flags & ModeMask()) {
            if (Vireo::Error error = CreateCustomMenu(*menu, out); error && !result)
                result = error;
        }
        if (!out)
            continue;
        if (menu && menu->baseMenuID == kHelpMenu) {
            InstallHelpMenu(out);
            continue;
        }
        if (!InstallMenu(out, 0, nullptr))
            Discard(out);
    }
    return result;
}

// Makes one menu and, through AppendItem, its submenus. An empty out without an error is possible,
// for instance when the menu ids have run out, so callers must test out as well.
Vireo::Error TNCustomMenuBar::CreateCustomMenu(const Vireo::TNCustomMenu& menu, XMenu*& out)
{
    static int level = 0;
    out = nullptr;
    // The static counter covers the whole recursion, so a menu that contains itself ends with
    // error 14 at the limit. Nesting lowers it again on every way out.
    if (level >= Vireo::TNCustomMenuSet::sSubmenuLevelLimit)
        return Vireo::Error(14);
    struct Nesting {
        Nesting() { ++level; }
        ~Nesting() { --level; }
    } nesting;
    if (menu.IsStandardMenu()) {
        out = dynamic_cast<XMenu*>(TNCustomMenusDirector::GetStandardMenu(short(menu.baseMenuID), 0));
        NoteStandardCommands(short(menu.baseMenuID), out);
        return {};
    }
    if (m_nextMenuID > kLastMenuID)
        return {};
    out = XMenu::Create(m_nextMenuID, Cleaned(menu.GetTitle(m_record)));
    if (!out)
        return Vireo::Error(2);
    if (menu.baseMenuID)
        m_reverseMap[menu.baseMenuID] = uint32_t(m_nextMenuID);
    // The id is used up before the items are added, so submenus built by them take the following
    // ones: if this menu has 10, its first submenu gets 11.
    ++m_nextMenuID;
    // Only the first menu based on the application menu gets this title; a later one keeps its
    // own.
    if (menu.baseMenuID == kApplicationMenu && !m_applicationTitleSet) {
        out->SetTitle(Vireo::unistring(u"\uF8FF"));
        m_applicationTitleSet = true;
    }
    Vireo::Error result;
    for (size_t j = 0; j < menu.items.size(); ++j)
        AppendItem(*out, menu, j, result);
    return result;
}

// Adds one item at the end of the menu. Items not marked for the Mac, or whose install condition
// fails for the current record, are left out without an error.
void TNCustomMenuBar::AppendItem(XMenu& out, const Vireo::TNCustomMenu& menu, size_t index, Vireo::Error& result)
{
    const Vireo::CustomMenuItem& item = menu.items[index];
    if (!(item.flags & Vireo::CustomMenuItem::kMac) || !item.GetInstallResult(m_record))
        return;
    const short at = short(out.GetItemCount());
    if (item.IsSeparator()) {
        MENU::AppendSeparator(out);
        return;
    }
    if (item.IsSubmenu()) {
        const Vireo::TNCustomMenu* sub = m_menus.GetMenu(item.submenuKey);
        if (!sub) {
            out.InsertCommand(XGetResString(kStrings, kMissingMenu), 0, at);
            return;
        }
        // A standard menu keeps its place in the standard bars.
        if (!(sub->flags & ModeMask()) || sub->IsStandardMenu() || !sub->GetInstallResult(m_record))
            return;
        XMenu* built = nullptr;
        if (Vireo::Error error = CreateCustomMenu(*sub, built); error && !result)
            result = error;
        if (!built)
            return;
        NSMenuItem* native = nullptr;
        // The parent item carries the submenu's menu id as its command. If no native item results,
        // the built submenu has nowhere to go and is discarded.
        if (out.InsertCommand(ItemText(item.GetName(m_record)), uint32_t(built->GetMenuID()), at))
            native = out.GetNativeMenu()->itemAtIndex(at);
        if (!native) {
            Discard(built);
            return;
        }
        native->setSubmenu(NSRef<NSMenu>(built->GetNativeMenu()));
        out.AddSubMenu(built);
        return;
    }
    const Vireo::TNCustomMenu::CommandDefaults* defaults = Vireo::TNCustomMenu::GetCommandDefaults(item.commandID);
    // An unknown command is left out, but an item with no command at all goes on, since it can
    // still have an action of its own.
    if (item.commandID && !defaults)
        return;
    uint32_t id = item.commandID;
    if (item.commandID && !item.HasOwnAction()) {
        if (id == cmd::kTablinumNovaHelp)
            return;
    } else {
        if (m_nextCustomID > cmd::kLastCustomMenuProxy) {
            if (!result)
                result = Vireo::Error(14);
            return;
        }
        id = m_nextCustomID++;
        m_itemMap[id] = { menu.key, index, item.scriptKey };
        // The first item that replaces a command wins. If command 100 gets custom id N,
        // m_commandMap takes N to 100 and m_reverseMap takes 100 to N. A second item for 100 has
        // its own id but does not change the way back.
        if (item.commandID)
            m_reverseMap.try_emplace(item.commandID, id);
    }
    m_commandMap[id] = item.commandID;
    if (item.HasOwnTitle() && HasDynamicTitle(item.commandID))
        m_ownTitles.insert(item.commandID);
    if (!out.InsertCommand(ItemText(item.GetName(m_record)), id, at))
        return;
    NSMenuItem* native = out.GetNativeMenu()->itemAtIndex(at);
    if (!native)
        return;
    native->setKeyEquivalent(KeyEquivalent(item.shortcutKey, item.shortcutModifiers));
    native->setKeyEquivalentModifierMask(ModifierMask(item.shortcutModifiers));
}

// Records a standard menu's commands, submenus included, as present but not customised, which the
// value 0 stands for. Entries already made by custom items are kept, because try_emplace does not
// overwrite.
void TNCustomMenuBar::NoteStandardCommands(short menuID, const CMacMenu* menu)
{
    if (!menu)
        menu = GetMenuByID(menuID);
    if (!menu)
        return;
    for (int i = 0; i < menu->GetItemCount(); ++i) {
        const uint32_t cmd = i < menu->GetCommandList().GetCount() ? menu->GetCommand(i) : kCmdBeyondList;
        // This command is not recorded from menu 161, so its being there does not make it count as
        // present in the bar.
        if (!(menuID == 161 && cmd == cmd::kManageLayouts))
            m_commandMap.try_emplace(cmd, 0);
    }
    for (const CMacMenu* sub : menu->GetSubMenus())
        if (sub)
            NoteStandardCommands(sub->GetMenuID(), sub);
    for (const ExtraCommands& extra : kExtraCommands)
        if (extra.menuID == uint32_t(menuID))
            for (size_t i = 0; i < extra.count; ++i)
                m_commandMap.try_emplace(extra.ids[i], 0);
    if (menuID == 32)
        for (uint32_t id = cmd::kRecentFile1; id <= cmd::kRecentFile31; ++id)
            m_commandMap.try_emplace(id, 0);
}

CMacMenu* TNCustomMenuBar::GetOnlyIfTopLevelMenu(short menuID) const
{
    CMacMenu* menu = GetMenuByID(menuID);
    return menu && !FetchParentMenu(menu) ? menu : nullptr;
}

// Runs the action of an item with a custom id. False means the id is not one of this bar's own
// items, and the caller has to handle it. True is returned even if the step or script failed, as
// the error has already been shown.
bool TNCustomMenuBar::AppHandleCommand(TNDocWindow*, uint32_t& id)
{
    auto it = m_itemMap.find(id);
    if (!m_set || it == m_itemMap.end())
        return false;
    const Vireo::TNCustomMenu* menu = m_menus.GetMenu(it->second.menuKey);
    // The stored index is checked against the menu before it is used to reach the item.
    if (!menu || it->second.itemIndex >= menu->items.size())
        return false;
    TNDocWindow* window = GetWindow();
    // The item's own step goes before any script it names.
    const Vireo::TNScriptStep& step = menu->items[it->second.itemIndex].step;
    if (step.id != 0 && window && gpScriptRuntime) {
        Vireo::Error error = gpScriptRuntime->CallStep(window, step);
        auto* app = dynamic_cast<CTNNovaApp*>(gCMacApp);
        if (error && app && app->GetSession())
            app->GetSession()->HandleError(Vireo::DBError(error.Code()));
    } else if (it->second.scriptKey && window && gpScriptRuntime) {
        Vireo::Error error = gpScriptRuntime->CallScript(window, it->second.scriptKey, {}, 0, false, nullptr, nullptr, false);
        auto* app = dynamic_cast<CTNNovaApp*>(gCMacApp);
        if (error && app && app->GetSession())
            app->GetSession()->HandleError(Vireo::DBError(error.Code()));
    }
    return true;
}

// A custom id whose item has no command maps to itself, as does any id outside the custom range.
uint32_t TNCustomMenuBar::MapCustomIDToRealID(uint32_t id) const
{
    if (!IsCustomID(id))
        return id;
    auto it = m_commandMap.find(id);
    return it != m_commandMap.end() && it->second != 0 ? it->second : id;
}

uint32_t TNCustomMenuBar::MapRealIDToCustomID(uint32_t id) const
{
    // If the bar also holds the command as a plain or standard item, the real id is kept, even
    // when another item replaces it.
    if (m_commandMap.count(id))
        return id;
    auto it = m_reverseMap.find(id);
    return it == m_reverseMap.end() ? id : it->second;
}

NSMenu* TNCustomMenuBar::GetModeMenu(int16_t mode)
{
    // The menu is built on the first call and then kept, so mode matters only that time. Commands
    // the bar does not contain yield no value, and the others get the id the bar uses for them.
    if (!m_modeMenu)
        m_modeMenu = ControlMgr::BuildCustomModeMenu(mode, [this](unsigned command) -> std::optional<unsigned> {
            if (!IsCommandPresentInMenuBar(command, nullptr, nullptr))
                return std::nullopt;
            return MapRealIDToCustomID(command);
        });
    return m_modeMenu.get();
}

// True means text holds the item's customised title. False means the standard title applies; id
// may then have been changed to the real command, and text may already have been written to.
bool TNCustomMenuBar::GetCustomCommandString(uint32_t& id, Vireo::unistring& text, bool cleanup, bool cutAtTab) const
{
    const uint32_t real = MapCustomIDToRealID(id);
    const Vireo::TNCustomMenu::CommandDefaults* defaults = Vireo::TNCustomMenu::GetCommandDefaults(real);
    const CMacMenu* menu = nullptr;
    int position = 0;
    if (!defaults || !MenuItemIDToMenu(id, menu, position) || !menu->GetItemText(short(position), text))
        return false;
    if (real == id && IsCustomID(id))
        return true;
    // The standard text: a dynamic title without an own title, or the
    // command's default title (items carry it stripped).
    if (HasDynamicTitle(real) ? !m_ownTitles.count(real) : text == Cleaned(defaults->title)) {
        id = real;
        return false;
    }
    MENU::StripTabAmpersand(text, cleanup, cutAtTab);
    return true;
}

bool TNCustomMenuBar::IsCommandPresentInMenuBar(uint32_t cmd, bool* enabled, bool* customised) const
{
    if (cmd >= cmd::kFirstControlCommand && cmd <= cmd::kLastControlCommand)
        return true;
    // Ids above 0xFFFF are looked up by their group, with the low 16 bits cleared: 0x80270003 is
    // found under 0x80270000.
    const uint32_t key = cmd > 0xFFFF ? (cmd & 0xFFFF0000u) : cmd;
    bool custom = false;
    if (auto it = m_commandMap.find(key); it != m_commandMap.end())
        custom = it->second != 0 && it->second != key;
    else if (m_reverseMap.count(key))
        custom = true;
    else
        return false;
    if (customised)
        *customised = custom;
    // The full id is tested here, not the group. Without a window, enabled keeps the value the
    // caller gave it.
    if (enabled)
        if (TNDocWindow* window = GetWindow())
            *enabled = AppCommandEnabled(window, cmd, Scripted::No);
    return true;
}
