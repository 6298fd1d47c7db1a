#include "app/TNCustomMenusDirector.h"

#include "app/CTNMainFrame.h"
#include "app/CTNNovaApp.h"
#include "app/Globals.h"
#include "app/TNAppFileUser.h"
#include "app/TNCustomMenuBar.h"
#include "docwindow/TNDocWindow.h"
#include "framework/CMacMenu.h"
#include "framework/CMacMenuBar.h"
#include "framework/XMenu.h"
#include "framework/XResString.h"

#include "AppKit/NSEvent.h"
#include "AppKit/NSMenu.h"
#include "Trellis/DataEntryView.h"
#include "Trellis/TNCustomMenuCatalog.h"
#include "Trellis/TNCustomMenuSetCatalog.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNWindowModel.h"

#include <utility>

std::unique_ptr<TNCustomMenusDirector> TNCustomMenusDirector::sCustomMenusDirector;

namespace {

constexpr short kScriptsMenu = 8, kHelpMenu = 51;
constexpr short kAcceleratorMenu = 23, kFindAcceleratorMenu = 1671;
constexpr uint32_t kCmdBeyondList = 0xD400;
constexpr int16_t kStrings = 329;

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

Vireo::unistring StandardCommandName(uint32_t cmd)
{
    switch (cmd) {
    case 49320:
    case 57643: return XGetResString(kStrings, 2224);
    case 49321: return XGetResString(kStrings, 2225);
    case 57664: return XGetResString(kStrings, 995);
    default: return {};
    }
}

// Every command of the menu and its submenus, under the menu's id.
void RegisterCommands(const CMacMenu& menu, short menuID)
{
    NSMenu* native = menu.GetNativeMenu();
    for (int i = 0; native && i < menu.GetItemCount(); ++i) {
        NSMenuItem* item = native->itemAtIndex(i);
        if (!item || item->isSeparatorItem() || item->submenu())
            continue;
        const uint32_t cmd = i < menu.GetCommandList().GetCount() ? menu.GetCommand(i) : kCmdBeyondList;
        if (cmd == 0 || cmd == 50279 || cmd == 57665 || Vireo::TNCustomMenu::GetCommandDefaults(cmd))
            continue;
        Vireo::unistring name = StandardCommandName(cmd);
        if (name.empty())
            menu.GetItemText(short(i), name);
        char16_t key = 0;
        uint8_t modifiers = 0;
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
    CTNMainFrame::SetCustomMenuBarQuery([] {
        TNCustomMenusDirector* director = Existing();
        return director && director->GetCustomMenuBar() != nullptr;
    });
    ActivateStandardMenuBar();
}

TNCustomMenusDirector::~TNCustomMenusDirector()
{
    CTNMainFrame::SetCustomMenuBarQuery(nullptr);
    if (m_bar)
        DestroyBar(std::exchange(m_bar, nullptr));
}

TNCustomMenusDirector* TNCustomMenusDirector::GetDirector()
{
    if (!sCustomMenusDirector)
        sCustomMenusDirector.reset(new TNCustomMenusDirector);
    return sCustomMenusDirector.get();
}

TNCustomMenusDirector* TNCustomMenusDirector::Existing() { return sCustomMenusDirector.get(); }

void TNCustomMenusDirector::KillDirector() { sCustomMenusDirector.reset(); }

void TNCustomMenusDirector::InitializeCustomMenus()
{
    CTNMainFrame* frame = MainFrame();
    if (!frame)
        return;
    for (int16_t mode : { Vireo::DataEntryView::kBrowseMode, Vireo::DataEntryView::kFindMode }) {
        CMacMenuBar* bar = frame->GetModeMenuBar(mode);
        for (int i = 0; bar && i < bar->GetMenuCount(); ++i)
            if (CMacMenu* menu = bar->GetSubMenu(i); menu && !bar->FetchParentMenu(menu))
                RegisterCommands(*menu, menu->GetMenuID());
        if (CMacMenu* help = bar ? bar->GetHelpMenu() : nullptr)
            RegisterCommands(*help, kHelpMenu);
    }
    if (const auto* copy = Vireo::TNCustomMenu::GetCommandDefaults(49320))
        Vireo::TNCustomMenu::AddCommandDefaults(57643, copy->title, copy->key, copy->modifiers, copy->menuID);
}

CMacMenu* TNCustomMenusDirector::GetStandardMenu(short menuID, int mode)
{
    TNCustomMenusDirector* director = Existing();
    if (menuID == kScriptsMenu && director && director->m_bar)
        if (TNDocWindow* window = director->m_bar->GetWindow())
            if (auto* file = dynamic_cast<TNAppFileUser*>(&window->GetFileUser()))
                return file->GetScriptsMenu(true);
    CTNMainFrame* frame = MainFrame();
    if (!frame)
        return nullptr;
    if (CMacMenu* menu = MenuOfBar(frame->GetModeMenuBar(int16_t(mode)), menuID))
        return menu;
    const int16_t other = mode == Vireo::DataEntryView::kBrowseMode ? Vireo::DataEntryView::kFindMode
                                                                    : Vireo::DataEntryView::kBrowseMode;
    return MenuOfBar(frame->GetModeMenuBar(other), menuID);
}

bool TNCustomMenusDirector::IsCommandAStandardCommand(uint32_t cmd, bool* hasDefaults)
{
    if (hasDefaults)
        *hasDefaults = Vireo::TNCustomMenu::GetCommandDefaults(cmd) != nullptr;
    return !TNCustomMenuBar::IsCustomID(cmd);
}

bool TNCustomMenusDirector::IsCommandExcludedFromCmdList(uint32_t cmd)
{
    return cmd == 49402 || cmd == 49403 || cmd == 51426 || cmd == 51427;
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
    if (!bar->HasMenuSet() && m_key == Vireo::KStandardMenuSet) {
        bar->Destroy();
        return false;
    }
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
    if (!window || window->GetMenuSetKey() != m_key || !m_bar || m_bar->GetWindow() != window)
        return true;
    return window->GetLayoutKey() != m_bar->GetLayoutKey();
}

Vireo::Error TNCustomMenusDirector::DoInstallMenuSet(Vireo::TNWindowModel& window, uint32_t key, bool asFileDefault)
{
    Vireo::TNFileUser& file = window.GetFileUser();
    const uint32_t k = key ? key : file.GetDefaultMenuSetKey();
    if (k != Vireo::KStandardMenuSet && !file.GetMenuSetCatalog().GetMenuSet(k))
        return Vireo::Error(115);
    if (asFileDefault) {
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
    if (!m_bar)
        return true;
    return m_bar->IsCommandPresentInMenuBar(cmd, enabled, customised);
}

uint32_t TNCustomMenusDirector::MapRealIDToCustomID(uint32_t cmd) const
{
    return m_bar ? m_bar->MapRealIDToCustomID(cmd) : cmd;
}

void TNCustomMenusDirector::BarDestroyed(const TNCustomMenuBar* bar)
{
    if (m_bar == bar)
        m_bar = nullptr;
}

void TNCustomMenusDirector::RebuildCustomMenusMenu(TNDocWindow*)
{
    // The menu sets submenu is not among the program's menus yet.
    m_rebuild = false;
}
