/*
 * Chooses the menu bar and menus that fit the front window, keeps them up to date, and builds
 * context menus out of the bar's items. MENU::Update is the main path: ChooseMenus picks a window
 * and a kind number, MenuModeFor turns them into a mode, InstallBarForMode shows a custom or
 * standard bar, and UpdateBar then refreshes scripts, finds, layouts and item states. The chosen
 * mode, kind and user flag stay in globals between calls, and later calls compare against them to
 * skip work. MENU::Init has to run before the point size queries, as it fills their table from the
 * size menu.
 */
#include "app/MenuState.h"
#include "app/ClientUserDataDirector.h"

#include "app/AppCommand.h"
#include "app/AppUpdateCommand.h"
#include "app/CTNMainFrame.h"
#include "app/CTNNovaApp.h"
#include "app/Globals.h"
#include "app/ShellTrace.h"
#include "app/TNAppFileUser.h"
#include "app/TNAppSession.h"
#include "app/xDBCSupport.h"
#include "app/TNCustomMenuBar.h"
#include "app/TNCustomMenusDirector.h"
#include "app/WindowMenu.h"
#include "cocoa/MFWindow.h"
#include "cocoa/TNXPrivateDataAdditions.h"
#include "docwindow/DocWinControllerMac.h"
#include "docwindow/ControlMgr.h"
#include "docwindow/DocWindowStatusModel.h"
#include "docwindow/NotificationConsolidator.h"
#include "layoutmode/DocWindowPropMgr.h"
#include "layoutmode/PropGroupProxy.h"
#include "layoutmode/SelectionPropMgr.h"
#include "docwindow/TNDocWindow.h"
#include "docwindow/TNDocWindowCocoa.h"
#include "framework/CMacApp.h"
#include "framework/CMacFrameWnd.h"
#include "framework/CMacMenu.h"
#include "framework/CMacMenuBar.h"
#include "framework/XFontMenu.h"
#include "framework/XMenu.h"
#include "framework/XResString.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSMenu.h"
#include "AppKit/NSWindow.h"
#include "Plinth/ParamText.h"
#include "Trellis/DataEntryView.h"
#include "Trellis/TNCustomMenuCatalog.h"
#include "Trellis/TNCustomMenuSetCatalog.h"
#include "Plinth/CommandIds.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <strings.h>

namespace {

// Start value of gCurMenuMode. It differs from the 0, 5 and 6 that MenuModeFor gives by itself, so
// a first update in one of those modes sees a change and installs a bar.
constexpr int kNoMode = 7;
constexpr int16_t kWindowKindDocument = 10, kWindowKindModeless = 20013, kWindowKindAuxiliary = 20014;
constexpr int16_t kStrings = 329;
constexpr short kFontMenu = 18, kSizeMenu = 20, kStyleMenu = 21, kStyleCopy = 137, kTextColorMenu = 181,
                kTextColorAltMenu = 189, kSavedFindsMenu = 199;
// Items past a menu's command list.
constexpr uint32_t kCmdBeyondList = 0xD400;
// The URL gives way to a plain title from this length on.
constexpr size_t kLongURL = 245;

// Mode of the bar installed last. UpdateBar writes it after InstallBarForMode, which needs the old
// value to tell whether the mode changed.
int gCurMenuMode = kNoMode;
// The standard sizes of the size menu, by the index of their commands.
int16_t gPointSizes[MENU::kStandardPointSizes] = {};
// Set while MENU::Update runs. A nested call returns at once and leaves resetMenuUpdates behind,
// which the outer call turns into a kNeedsMenuUpdate request when it ends.
bool busyUpdatingMenus = false;
bool resetMenuUpdates = false;

// Null when there is no application object or it is of another class, so callers check before use.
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

NSWindow* CocoaWindowOf(TNDocWindow* window)
{
    DocWinControllerMac* controller = window ? window->GetWindowController() : nullptr;
    return controller ? controller->GetTNDocWindowCocoa() : nullptr;
}

// Searches the shown windows first, then the hidden ones. A document window without a controller
// yields a null Cocoa window and cannot match, since a null argument has been turned away before
// the loop.
TNDocWindow* FindDocWindow(const NSWindow* cocoa)
{
    TNAppSession* session = App() ? App()->GetSession() : nullptr;
    if (!cocoa || !session)
        return nullptr;
    for (const auto* list : { &session->GetShownWindows(), &session->GetHiddenWindows() })
        for (Vireo::TNWindowModel* model : *list)
            if (auto* window = dynamic_cast<TNDocWindow*>(model); window && CocoaWindowOf(window) == cocoa)
                return window;
    return nullptr;
}

TNDocWindow* TopDocWindow() { return dynamic_cast<TNDocWindow*>(CTNNovaApp::TopDocumentWindow(false, true)); }

// Follows one level only: the card child of a card child is not looked for.
TNDocWindow* WithCardChild(TNDocWindow* window)
{
    if (window && window->GetCardChild())
        if (auto* card = dynamic_cast<TNDocWindow*>(window->GetCardChild()))
            return card;
    return window;
}

// The conditional-formatting dialogs keep their own bar over an auxiliary
// window.
bool IsConditionalFormattingDialog(const NSWindow* modal)
{
    const auto* window = dynamic_cast<const MFWindow*>(modal);
    if (!window)
        return false;
    const char* name = window->nibName().c_str();
    return strcasecmp(name, "IDD_CONDITIONAL_FORMATTING") == 0 || strcasecmp(name, "IDD_TEXT_FORMAT_FOR_CF") == 0;
}

// Menu kind while a modal window runs. The modal window itself is passed over, and the first
// window that meets either test decides. Kind 7 makes MenuModeFor answer mode 5, as for an
// auxiliary window, while kind 4 leaves the mode to the chosen document window.
int ModalScan(const NSWindow* modal)
{
    for (NSWindow* w : NSWindow::allWindows()) {
        if (w == modal)
            continue;
        if (MENU::WindowKindOf(w) == kWindowKindDocument || !w->isVisible() || w->isMiniaturized())
            return 4;
        if (MENU::WindowKindOf(w) == kWindowKindAuxiliary)
            return IsConditionalFormattingDialog(modal) ? 4 : 7;
    }
    return 4;
}

// A panel that takes the keyboard but never becomes main and has no kind
// of its own (the inspector, a value list's pop-up) leaves the menus to the
// main window under it, as the responder chain leaves it the commands.
NSWindow* MenuWindowFor(NSWindow* key)
{
    if (!key || key->canBecomeMainWindow() || MENU::WindowKindOf(key) != 0)
        return key;
    NSWindow* main = NSApp ? NSApp->mainWindow() : nullptr;
    if (main && main != key && main->canBecomeMainWindow())
        return main;
    // Without a usable main window the top document window stands in; this can still be null,
    // which ChooseMenus handles.
    return CocoaWindowOf(TopDocWindow());
}

// Result of ChooseMenus. Kind 1 is the fallback, 2 means no Cocoa window although the
// application's window list has a head, 3 a document window that is not document-modal, 4 and 7 a
// running modal window, 5 a modeless and 6 an auxiliary window. The window may be set while cocoa
// is null, so test each on its own.
struct MenuChoice {
    TNDocWindow* window = nullptr;
    NSWindow* cocoa = nullptr;
    int kind = 1;
};

// A given window is taken as it is; otherwise the key window leads to one. Nothing is stored here,
// so Update can ask for the inspector's window first and UpdateBar can ask again for the bar.
MenuChoice ChooseMenus(TNDocWindow* given)
{
    MenuChoice choice;
    if (given) {
        choice.window = given;
        choice.cocoa = CocoaWindowOf(given);
    } else {
        choice.cocoa = MenuWindowFor(NSApp ? NSApp->keyWindow() : nullptr);
        choice.window = MENU::WindowKindOf(choice.cocoa) == kWindowKindDocument ? MENU::DocWindowOfCocoa(choice.cocoa) : nullptr;
        if (!choice.window)
            choice.window = TopDocWindow();
        // The card child takes over from its parent. Both members move together, so that the kind
        // below is read from the card's Cocoa window and not from the parent's.
        if (TNDocWindow* card = WithCardChild(choice.window); card != choice.window) {
            choice.window = card;
            choice.cocoa = CocoaWindowOf(card);
        }
    }
    NSWindow* modal = NSApp ? NSApp->modalWindow() : nullptr;
    if (!choice.cocoa) {
        choice.kind = modal ? ModalScan(modal) : CTNNovaApp::WindowHead() ? 2 : 1;
        return choice;
    }
    // A running modal window outranks the kind of the chosen window, so this comes before the
    // switch.
    if (modal) {
        choice.kind = ModalScan(modal);
        return choice;
    }
    switch (MENU::WindowKindOf(choice.cocoa)) {
    case kWindowKindAuxiliary:
        choice.kind = 6;
        // Only the document window is replaced; cocoa stays the auxiliary window, which
        // SetupMenuUpdate hands back to its caller.
        choice.window = TopDocWindow();
        break;
    case kWindowKindModeless:
        choice.kind = 5;
        choice.window = WithCardChild(TopDocWindow());
        break;
    case kWindowKindDocument:
        // A document-modal window falls back to kind 1, and UpdateBar then leaves the saved finds
        // menu alone, as it fills that one for kind 3 only.
        choice.kind = choice.window && !choice.window->IsDocumentModal() ? 3 : 1;
        break;
    default:
        choice.kind = 1;
        break;
    }
    return choice;
}

// Kinds 5, 6 and 7 fix the mode whatever the window's own mode is. The other kinds take the
// window's mode, or 0 without a window.
int MenuModeFor(const MenuChoice& choice)
{
    switch (choice.kind) {
    case 5: return 6;
    case 6:
    case 7: return 5;
    default: break;
    }
    if (!choice.window)
        return 0;
    const int mode = choice.window->GetUserMode();
    // Printing keeps the present bar: if the current mode is 1 when printing starts, the answer is
    // 1 again and InstallBarForMode sees no change of mode.
    return mode == Vireo::DataEntryView::kPrintingMode ? gCurMenuMode : mode;
}

// The front window's file's scripts menu, else the application's.
XMenu* ScriptsMenuFor(TNDocWindow* window)
{
    CTNNovaApp* app = App();
    auto* file = window ? dynamic_cast<TNAppFileUser*>(&window->GetFileUser()) : nullptr;
    if (!file)
        return app ? app->GetAppScriptsMenu() : nullptr;
    return file->GetScriptsMenu(true);
}

// Searches below the menu at any depth but does not compare the menu's own id; UpdateBar tests
// that separately.
bool HasSubmenu(const CMacMenu* menu, short id)
{
    if (!menu)
        return false;
    for (const CMacMenu* sub : menu->GetSubMenus())
        if (sub && (sub->GetMenuID() == id || HasSubmenu(sub, id)))
            return true;
    return false;
}

void UpdateWholeBar()
{
    CMacMenuBar* bar = CMacMenuBar::GetCurrentMenuBar();
    CMacCmdTarget* target = gCMacApp ? static_cast<CMacCmdTarget*>(gCMacApp->GetMainFrame()) : nullptr;
    if (!bar || !target)
        return;
    // This call and the decrement at the end must stay paired. A return added between them would
    // skip the second one, and UpdateBar installs no bar while rebuildingMenu is not zero.
    IncrementRebuildingMenu();
    for (int i = 0; i < bar->GetMenuCount(); ++i)
        xDBCSupport::LeaveOutSharingItem(bar->GetSubMenu(i));
    // A second pass, after the sharing item has been dealt with in every menu. Menus that have a
    // parent are not updated directly from here.
    for (int i = 0; i < bar->GetMenuCount(); ++i)
        if (CMacMenu* menu = bar->GetSubMenu(i); menu && !bar->FetchParentMenu(menu))
            menu->DoUpdateMenus(target);
    // The help menu is held apart from the bar's menus.
    if (CMacMenu* help = bar->GetHelpMenu())
        help->DoUpdateMenus(target);
    // The application menu shows copies of the bar's items, which no bar
    // menu updates: they follow the rules themselves.
    NSMenu* main = NSApp ? NSApp->mainMenu() : nullptr;
    // Item 0 of the main menu holds the application menu. The tag serves as the command id, so
    // items without a positive tag keep their state, as do separators and items with a submenu.
    if (NSMenu* app = main && main->numberOfItems() ? main->itemAtIndex(0)->submenu() : nullptr)
        for (const auto& item : app->itemArray())
            if (!item->isSeparatorItem() && !item->hasSubmenu() && item->tag() > 0)
                item->setEnabled(AppCommandEnabled(nullptr, unsigned(item->tag()), Scripted::No));
    DecrementRebuildingMenu();
}

void InstallSavedFindsMenu(TNDocWindow* window)
{
    // The old items go first, otherwise each update would append the finds once more.
    CMacMenu* menu = MENU::GetMenuByIDWithItemsDeleted(kSavedFindsMenu, true, 0);
    if (!menu)
        return;
    ClientUserDataDirector::Get().AddFindsUserDataItems(window, dynamic_cast<XMenu*>(menu), true);
}

// The size menu's standard sizes from its items' titles ("12 Point").
void ReadPointSizes(const CMacMenu* sizes)
{
    for (int i = 0; sizes && i < sizes->GetItemCount(); ++i) {
        const uint32_t cmd = i < sizes->GetCommandList().GetCount() ? sizes->GetCommand(i) : kCmdBeyondList;
        const int index = CmdToPtSizeIndex(cmd);
        Vireo::unistring text;
        // Indexes count from 1 while the array counts from 0. An item with index 5 titled "12
        // Point" stores 12 in gPointSizes[4], as atoi stops at the blank.
        if (index < 1 || index > int(std::size(gPointSizes)) || !sizes->GetItemText(short(i), text))
            continue;
        MENU::StripTabAmpersand(text, true, true);
        gPointSizes[index - 1] = int16_t(std::atoi(text.ToUTF8().c_str()));
    }
}

// Another menu set shows: the scripts menu keeps its title, the layouts
// menu is made again, and the window's status area and zoom controls show
// the change.
void MenuSetShown(TNDocWindow* window)
{
    TNCustomMenusDirector::MaintainScriptsMenuName();
    // UpdateBar reads this flag further down in the same pass, so the layouts menu is made again
    // even when there is no window to refresh.
    GlobalNeeds |= kNeedsViewMenuReinstall;
    if (!window)
        return;
    window->InvalStatusArea();
    if (DocWindowStatusModel* status = window->GetStatusModel())
        status->MenuSetChanged();
    window->GetControlMgr().InvalZoomControls();
}

// The window's custom bar, else the mode's standard bar; true when the
// bar changed.
bool InstallBarForMode(CTNMainFrame& frame, TNDocWindow* window, int mode)
{
    TNCustomMenusDirector* director = TNCustomMenusDirector::GetDirector();
    // Layout mode and mode 5 use the standard bar even if the window has its own menu set.
    if (window && window->GetMenuSetKey() != Vireo::KStandardMenuSet && mode != Vireo::DataEntryView::kLayoutMode
        && mode != 5) {
        // With the same mode and a bar that is not stale there is nothing to install. If
        // activation fails instead, control falls through to the standard bar below.
        if (mode == gCurMenuMode && !director->Install_MenuBarAppearsStale(window))
            return false;
        if (director->ActivateMenuBar(window, mode)) {
            MenuSetShown(window);
            return true;
        }
    }
    const bool wasCustom = director->GetCurrentMenuSetKey() != Vireo::KStandardMenuSet;
    // An equal mode alone is not enough to stop here: if a custom bar is showing, the standard one
    // has to come back although the mode number is the same.
    if (mode == gCurMenuMode && !wasCustom)
        return false;
    frame.SetMenuMode(int16_t(mode));
    if (wasCustom) {
        director->ActivateStandardMenuBar();
        MenuSetShown(window);
    }
    return true;
}

// A menuID of 0 asks for a full update; another value is the id of the single menu the update is
// for.
void UpdateBar(TNDocWindow* given, int menuID)
{
    CTNMainFrame* frame = MainFrame();
    if (!frame)
        return;
    // Read before the flag is overwritten below, because the comparison needs the value from the
    // previous call.
    const bool wasUser = MENU::gUserMenuUpdate;
    const MenuChoice choice = ChooseMenus(given);
    MENU::gUserMenuUpdate = menuID == 0;
    MENU::gCurMenuKind = choice.kind;
    TNDocWindow* window = choice.window;
    // True for a full update and for the first single-menu update after one. Calls with menuID 0,
    // 18 and 18 give true, true and false, so the last leaves the bar and scripts menu as they
    // are.
    const bool asked = MENU::gUserMenuUpdate || MENU::gUserMenuUpdate != wasUser;
    bool barChanged = false;
    // During a rebuild neither the bar nor gCurMenuMode changes, so a later pass still notices the
    // difference in mode.
    if (asked && CMacMenuBar::rebuildingMenu == 0) {
        const int mode = MenuModeFor(choice);
        barChanged = InstallBarForMode(*frame, window, mode);
        gCurMenuMode = mode;
    }
    if (asked)
        frame->InstallScripts(ScriptsMenuFor(window));
    CMacMenuBar* bar = CMacMenuBar::GetCurrentMenuBar();
    // Filled also when the menu asked for merely contains the finds menu at some depth, so that
    // the submenu is ready when its parent is the one being updated.
    if (MENU::gCurMenuKind == 3
        && (menuID == 0 || menuID == kSavedFindsMenu || HasSubmenu(bar ? bar->GetMenuByID(short(menuID)) : nullptr, kSavedFindsMenu)))
        InstallSavedFindsMenu(window);
    if (barChanged && window && window->IsTableView())
        window->GetConsolidator().NeedsToUpdateMultiRowView(true);
    // The request stays set during a rebuild, because the bar was not installed in this pass.
    if (CMacMenuBar::rebuildingMenu == 0)
        GlobalNeeds &= uint8_t(~kNeedsMenuUpdate);
    if (TNCustomMenusDirector* director = TNCustomMenusDirector::Existing();
        director && director->NeedsCustomMenusMenuRebuild() && !Kiosk())
        director->RebuildCustomMenusMenu(window);
    UpdateWindowMenuGlobals();
    // Has to come after InstallBarForMode, which may raise this flag through MenuSetShown. The
    // flag is cleared after the install, so a request raised during the install is dropped as
    // well.
    if (GlobalNeeds & kNeedsViewMenuReinstall)
        TNDocWindow::InstallViewLayoutMenu(window);
    GlobalNeeds &= uint8_t(~kNeedsViewMenuReinstall);
    if (!Kiosk())
        UpdateWholeBar();
    if (TNDocWindow* top = TopDocWindow())
        if (DocWindowStatusModel* status = top->GetStatusModel())
            status->ShowHideStateChanged();
}

void RebuildFontMenu(TNDocWindow* window, int menuID)
{
    if (menuID != 0 && menuID != kFontMenu)
        return;
    CMacMenuBar* bar = CMacMenuBar::GetCurrentMenuBar();
    auto* fonts = bar ? dynamic_cast<XFontMenu*>(bar->GetMenuByID(kFontMenu)) : nullptr;
    if (!fonts)
        return;
    // Only a full update falls back to the top document window; an update for the font menu alone
    // passes a null window on.
    if (!window && menuID == 0)
        window = TopDocWindow();
    fonts->Rebuild(window);
}

// The position must exist, as AppKit raises an exception for an index out of range. Callers
// therefore check for an empty menu first.
bool IsSeparator(const XMenu& menu, int position)
{
    NSMenuItem* item = menu.GetNativeMenu() ? menu.GetNativeMenu()->itemAtIndex(position) : nullptr;
    return item && item->isSeparatorItem();
}

// The bar's item of the command: its menu and position.
bool FindBarItem(CMacMenuBar* bar, uint32_t cmd, const CMacMenu*& menu, int& position)
{
    return bar && bar->MenuItemIDToMenu(cmd, menu, position) && menu;
}

// Null stands for "the standard bar is installed". MapToCustom then returns commands unchanged,
// and the existence tests answer true.
TNCustomMenuBar* CustomBar()
{
    TNCustomMenusDirector* director = TNCustomMenusDirector::Existing();
    return director && director->IsCustomMenuSetInstalled() ? director->GetCustomMenuBar() : nullptr;
}

uint32_t MapToCustom(uint32_t cmd)
{
    TNCustomMenuBar* bar = CustomBar();
    return bar ? bar->MapRealIDToCustomID(cmd) : cmd;
}

// The context bar's item text of the command; false when it has none.
bool BarItemText(uint32_t cmd, Vireo::unistring& text)
{
    const CMacMenu* holder = nullptr;
    int position = 0;
    if (!FindBarItem(MENU::GetMenuBarForContextItems(), cmd, holder, position))
        return false;
    return holder->GetItemText(short(position), text);
}

}

namespace MENU {

int gCurMenuKind = 1;
bool gUserMenuUpdate = false;
uint32_t gDefaultTextColorRef = 0;

// Records the kind and user flag without touching the bar. The next UpdateBar compares against the
// flag left here: after user = true, an update for menu 18 alone still reinstalls the scripts
// menu.
NSWindow* SetupMenuUpdate(TNDocWindow* window, bool user)
{
    const MenuChoice choice = ChooseMenus(window);
    gUserMenuUpdate = user;
    gCurMenuKind = choice.kind;
    return choice.cocoa;
}

void Update(TNDocWindow* window, int menuID)
{
    // The nested request is noted, not run, since changing the menus can lead back here while the
    // bar is half updated.
    if (busyUpdatingMenus) {
        resetMenuUpdates = true;
        return;
    }
    busyUpdatingMenus = true;
    SHELL_Trace("MENU::Update");
    // The inspector follows the window whose menus these are.
    TNDocWindow* front = ChooseMenus(window).window;
    // Without a front window both proxies get null, so they no longer point at the properties of a
    // window used earlier.
    PropGroupProxy::GetSelectionPropsProxy().SetPropGroup(front ? &front->GetSelectionPropMgr().GetPropGroup() : nullptr);
    PropGroupProxy::GetDocWindowPropsProxy().SetPropGroup(front ? &front->GetDocWindowPropMgr().GetPropGroup() : nullptr);
    UpdateBar(window, menuID);
    // Runs after UpdateBar, which may have installed another bar; the font menu is looked up in
    // whichever bar is current then.
    RebuildFontMenu(window, menuID);
    // Must follow UpdateBar, which clears kNeedsMenuUpdate. Raised any earlier, the request of the
    // nested call would be lost. It is left for a later update instead of looping here.
    if (resetMenuUpdates) {
        resetMenuUpdates = false;
        GlobalNeeds |= kNeedsMenuUpdate;
    }
    busyUpdatingMenus = false;
}

int GetCurMenuMode() { return gCurMenuMode; }

// Document windows are of kind 10 whether or not their private data says so.
int16_t WindowKindOf(const NSWindow* window)
{
    return dynamic_cast<const TNDocWindowCocoa*>(window) ? kWindowKindDocument : tnxGetWindowKind(window);
}

TNDocWindow* DocWindowOfCocoa(const NSWindow* window) { return FindDocWindow(window); }

bool DoesMenuItemExist(unsigned int cmd)
{
    TNCustomMenuBar* bar = CustomBar();
    // Under the standard bar, or for ids outside 0xC000 to 0xFFFF, the answer is true without any
    // search.
    if (!bar || cmd < 0xC000 || cmd > 0xFFFF)
        return true;
    auto in = [cmd](unsigned int first, unsigned int last) { return cmd >= first && cmd <= last; };
    auto present = [bar](unsigned int other) { return bar->IsCommandPresentInMenuBar(other, nullptr, nullptr); };
    // Commands reached through other menus, or through the window itself.
    static constexpr std::pair<unsigned int, unsigned int> kAlwaysThere[] = { { cmd::kPreferences, cmd::kPreferences },
        { cmd::kCancel, cmd::kCancel }, { cmd::kSelectAllText, cmd::kSelectAllText }, { cmd::kOpenURL, cmd::kOpenURL },
        { cmd::kRulerUnitsCentimetres, cmd::kRulerUnitsPoints }, { cmd::kFindSymbols, cmd::kFindSymbols },
        { cmd::kPlaySound, cmd::kPlaySound }, { cmd::kRedrawContainer, cmd::kRedrawContainer },
        { cmd::kPreviousMode, cmd::kPreviousMode }, { cmd::kQuickFindByKeyboard, cmd::kRunQuickFind },
        { cmd::kExcludeRequest, cmd::kExcludeRequest }, { cmd::kColumnWidth, cmd::kColumnWidth },
        { cmd::kChangeFieldType, cmd::kRemoveTrailingGroup }, { cmd::kHideColumns, cmd::kRemoveFromSort },
        { cmd::kModifyTableView, cmd::kModifyTableView }, { cmd::kAddLeadingGrandSummary, cmd::kTableProperties },
        { cmd::kFirstAlwaysInBar, cmd::kLastAlwaysInBar }, { cmd::kFirstAlwaysInBar2, cmd::kLastAlwaysInBar2 },
        { cmd::kQuitTablinumNova, cmd::kQuitTablinumNova } };
    for (auto [first, last] : kAlwaysThere)
        if (in(first, last))
            return true;
    // Commands that come with another command or menu of the bar.
    static constexpr struct {
        unsigned int first, last, command;
        short menu;
    } kWithOther[] = { { cmd::kPrintWithoutDialog, cmd::kPrintWithoutDialog, cmd::kPrint, 0 },
        { cmd::kZoomWindow, cmd::kZoomWindow, cmd::kZoomIn, 0 },
        { cmd::kPasteTextOnly, cmd::kPasteTextOnly, cmd::kPaste, 0 },
        { cmd::kFromLastRecord, cmd::kFromLastRecord, cmd::kPaste, 0 }, { cmd::kCopyAll, cmd::kCopyAll, cmd::kCopy, 0 },
        { cmd::kSortAscending, cmd::kSortDescending, cmd::kSortRecords, 0 },
        { cmd::kSortAscendingByField, cmd::kSortDescendingByField, cmd::kSortRecords, 0 },
        { cmd::kFindRecordsWithSameValue, cmd::kWidenFoundSet, cmd::kFindMode, 0 },
        { cmd::kDeletePortalRow, cmd::kDeleteRecord, cmd::kDelete, 0 },
        { cmd::kLarger, cmd::kNextStandardSizeDown, 0, 20 }, { cmd::kIgnoreWord, cmd::kCheckSpelling, 0, 19 },
        { cmd::kDefaultTextColour, cmd::kDefaultTextColour, 0, 181 } };
    // The first range that holds the command decides. A menu of 0 means the other command is
    // looked up: kPasteTextOnly exists when kPaste is in the bar, while kLarger exists when menu
    // 20 does.
    for (const auto& w : kWithOther)
        if (in(w.first, w.last))
            return w.menu ? DoesMenuExist(w.menu) : present(w.command);
    if (cmd == cmd::kMoveFocusToToolbar)
        return DoesMenuItemExist(cmd::kGoToRecord) || DoesMenuItemExist(cmd::kGoToRequest);
    return present(cmd);
}

// Under the standard bar this is true for any id, even one the bar does not hold.
bool DoesMenuExist(short id)
{
    TNCustomMenuBar* bar = CustomBar();
    return !bar || bar->GetMenuByID(id) != nullptr;
}

// Looks through the menu's own items before its submenus, at any depth. A null menu simply holds
// no command, which also covers null entries among the submenus.
bool DoesCommandExist(const CMacMenu* menu, unsigned int cmd)
{
    if (!menu)
        return false;
    for (int i = menu->GetItemCount() - 1; i >= 0; --i) {
        const uint32_t id = i < menu->GetCommandList().GetCount() ? menu->GetCommand(i) : kCmdBeyondList;
        if (id == cmd)
            return true;
    }
    for (const CMacMenu* sub : menu->GetSubMenus())
        if (DoesCommandExist(sub, cmd))
            return true;
    return false;
}

// The menu is returned whether or not items were deleted; one that is not an XMenu comes back with
// its items intact, and null means the current bar lacks the id.
CMacMenu* GetMenuByIDWithItemsDeleted(short id, bool deleteItems, int from)
{
    CMacMenuBar* bar = CMacMenuBar::GetCurrentMenuBar();
    CMacMenu* menu = bar ? bar->GetMenuByID(id) : nullptr;
    auto* items = dynamic_cast<XMenu*>(menu);
    if (!items || !deleteItems)
        return menu;
    // Clamping makes a start past the end delete nothing. Deleting from the last item down keeps
    // the remaining positions valid: with 5 items and from = 2, positions 4, 3 and 2 go and 0 and
    // 1 stay.
    from = std::clamp(from, 0, items->GetItemCount());
    for (int i = items->GetItemCount() - 1; i >= from; --i)
        items->DeleteItemByPosition(i);
    return menu;
}

// In kiosk mode context items come from the main frame's bar for the top window's mode, or for
// mode 0 without a window. Callers have to expect null.
CMacMenuBar* GetMenuBarForContextItems()
{
    if (!Kiosk())
        return CMacMenuBar::GetCurrentMenuBar();
    CTNMainFrame* frame = MainFrame();
    TNDocWindow* top = TopDocWindow();
    return frame ? frame->GetModeMenuBar(top ? top->GetUserMode() : 0) : nullptr;
}

void ScriptMenuInit()
{
    CTNNovaApp* app = App();
    XMenu* scriptsTemplate = app ? app->GetScriptsMenuTemplate() : nullptr;
    if (!scriptsTemplate)
        return;
    // The application's menu is a clone, so the deletions below leave the template unchanged.
    XMenu* menu = scriptsTemplate->Clone(scriptsTemplate->GetMenuID(), false, false, true, false);
    if (!menu)
        return;
    menu->DeleteIndexedCmd(0x80070000u);
    menu->DeleteIndexedCmd(0x80000000u);
    // Counted after the two removals, so the number covers just the items that stay.
    app->SetFixedScriptsMenuItemCount(menu->GetItemCount());
    app->SetAppScriptsMenu(menu);
    if (CTNMainFrame* frame = app->GetMainFrameWnd())
        frame->InstallScripts(menu);
}

void Init()
{
    SHELL_Trace("MENU::Init");
    if (CMacMenuBar* bar = CMacMenuBar::GetCurrentMenuBar()) {
        if (XMenu* help = XMenu::Create(51))
            bar->InstallHelpMenu(help);
        // An accelerator menu already in place is kept, whereas the help menu above is installed
        // on every call.
        if (!bar->GetAcceleratorMenu())
            if (XMenu* keys = XMenu::Create(23))
                bar->InstallAcceleratorMenu(keys);
        ReadPointSizes(bar->GetMenuByID(kSizeMenu));
    }
    // Stands outside the test for a bar, because the scripts menu is made from the application's
    // template.
    ScriptMenuInit();
}

bool IsStandardPointSize(int size)
{
    return std::find(std::begin(gPointSizes), std::end(gPointSizes), size) != std::end(gPointSizes);
}

int16_t GetPointSize(int index)
{
    // Index 1 is the first size and maps to slot 0; an index outside the table gives 0.
    if (index < 1 || index > int(std::size(gPointSizes)))
        return 0;
    return gPointSizes[index - 1];
}

// Adds nothing to an empty menu or after another separator, so callers may ask for one between
// groups without knowing whether the group before it produced any items.
void AppendSeparator(XMenu& menu)
{
    const int count = menu.GetItemCount();
    if (count == 0 || IsSeparator(menu, count - 1))
        return;
    menu.InsertCommand(u"-", 0, short(count));
}

void RemoveExtraSeparators(XMenu& menu)
{
    while (menu.GetItemCount() > 0 && IsSeparator(menu, 0))
        menu.DeleteItemByPosition(0);
    // The count is tested again because the loop above may have emptied the menu. One separator at
    // most is taken from the end.
    if (menu.GetItemCount() > 0 && IsSeparator(menu, menu.GetItemCount() - 1))
        menu.DeleteItemByPosition(menu.GetItemCount() - 1);
}

bool AppendContextMenuItem(XMenu& menu, uint32_t cmd, const Vireo::unistring* title)
{
    CMacMenuBar* bar = GetMenuBarForContextItems();
    if (!bar)
        return false;
    // The bar holds custom ids while a custom set is installed, so the command is mapped before
    // the lookup, and the new item carries the mapped id too.
    const uint32_t id = MapToCustom(cmd);
    const CMacMenu* holder = nullptr;
    int position = 0;
    const short at = short(menu.GetItemCount());
    if (!FindBarItem(bar, id, holder, position)) {
        const auto* defaults = Vireo::TNCustomMenu::GetCommandDefaults(id);
        // A command missing from the bar is normally left out. Under a custom bar, one that is
        // excluded from the command list and has defaults is still added, with its default title;
        // the caller's title is not used on this path.
        if (!CustomBar() || !TNCustomMenusDirector::IsCommandExcludedFromCmdList(id) || !defaults)
            return false;
        Vireo::unistring text = defaults->title;
        text.CleanupString(0);
        if (!menu.InsertCommand(text, id, at))
            return false;
        menu.EnableItem(at, AppCommandEnabled(TopDocWindow(), id, Scripted::No));
        return true;
    }
    Vireo::unistring text;
    // A title from the caller is used as it stands; only the text taken from the bar is cleaned
    // up.
    if (title) {
        text = *title;
    } else {
        holder->GetItemText(short(position), text);
        StripTabAmpersand(text, true, false);
    }
    if (!menu.InsertCommand(text, id, at))
        return false;
    menu.EnableItem(at, AppCommandEnabled(TopDocWindow(), id, Scripted::No));
    return true;
}

// Under a custom bar cmd is rewritten to its custom id, even if the lookup then fails. True with
// an empty name means the command has no defaults, and AppendMenuIndString falls back to the
// resource string. False means the bar has no text for it and no item should be added.
bool GetMenuCommandName(int16_t listID, int16_t index, uint32_t& cmd, bool useCustom, Vireo::unistring& name,
    int16_t cleanup)
{
    name = {};
    if (!useCustom || !CustomBar()) {
        name = XGetResString(listID, index, cleanup);
        return true;
    }
    if (!Vireo::TNCustomMenu::GetCommandDefaults(cmd))
        return true;
    if (!GetMenuBarForContextItems())
        return false;
    cmd = MapToCustom(cmd);
    return BarItemText(cmd, name);
}

void AppendMenuIndString(XMenu& menu, int16_t listID, int16_t index, uint32_t cmd, bool enabled, int16_t cleanup,
    bool useCustom, bool forceResourceTitle)
{
    Vireo::unistring name;
    const bool ok = GetMenuCommandName(listID, index, cmd, useCustom, name, cleanup);
    if (forceResourceTitle || name.empty())
        name = XGetResString(listID, index, cleanup);
    if (!ok)
        return;
    const short at = short(menu.GetItemCount());
    if (!menu.InsertCommand(name, cmd, at))
        return;
    // The state goes to the first item with this command. If position 2 already carries it and the
    // new item lands at 6, item 2 is the one set.
    int first = at;
    for (int i = 0; i < at; ++i) {
        if (menu.GetCommand(i) == cmd) {
            first = i;
            break;
        }
    }
    menu.EnableItem(short(first), enabled);
}

// Keeps the submenu's commands the installed set holds, under their custom
// titles and ids, without stray separators; false without a context bar.
static bool MapSubmenuToCustom(XMenu& submenu)
{
    if (!GetMenuBarForContextItems())
        return false;
    // Starts as true so that a separator at the very end counts as stray.
    bool belowIsSeparator = true;
    // Runs from the end so that deletions do not shift items still to be visited. With A,
    // separator, B, separator, C and only A in the bar, C goes, then the lower separator, then B,
    // then the upper separator, since no kept item has reset belowIsSeparator.
    for (int i = submenu.GetItemCount() - 1; i >= 0; --i) {
        const uint32_t cmd = i < submenu.GetCommandList().GetCount() ? submenu.GetCommand(i) : 0;
        if (cmd == 0) {
            // An item without a command that is no separator is kept, and a separator above it may
            // stay as well.
            const bool separator = IsSeparator(submenu, i);
            if (separator && (belowIsSeparator || i == 0))
                submenu.DeleteItemByPosition(i);
            else
                belowIsSeparator = separator;
            continue;
        }
        const uint32_t id = MapToCustom(cmd);
        Vireo::unistring text;
        if (!BarItemText(id, text)) {
            submenu.DeleteItemByPosition(i);
            continue;
        }
        StripTabAmpersand(text, true, false);
        submenu.SetItemText(short(i), text);
        submenu.SetCmdID(i, id);
        belowIsSeparator = false;
    }
    // A separator left above a dropped first item would start the menu.
    RemoveExtraSeparators(submenu);
    return true;
}

// Takes over the submenu: it is destroyed on each failure after the null check and handed to the
// target on success. Callers must pass a menu of their own, such as a clone, never one that
// belongs to the bar.
bool AppendMenuToMenu(XMenu& target, XMenu* submenu, bool mapToCustom, short titleMenuID)
{
    if (!submenu)
        return false;
    Vireo::unistring title;
    if (mapToCustom && CustomBar()) {
        if (!MapSubmenuToCustom(*submenu)) {
            submenu->ForceDestroy();
            return false;
        }
        // An id of -1 keeps the submenu's own title. The bar needs no null test here, because
        // MapSubmenuToCustom has just succeeded and it fails without one.
        if (titleMenuID != -1)
            if (CMacMenu* titled = GetMenuBarForContextItems()->GetMenuByID(short(MapToCustom(uint32_t(titleMenuID)))))
                title = titled->GetTitle();
    }
    if (title.empty())
        title = submenu->GetTitle();
    // Tested after the mapping, which may have removed every item; an empty submenu is not worth
    // an entry.
    if (submenu->GetItemCount() == 0) {
        submenu->ForceDestroy();
        return false;
    }
    const short at = short(target.GetItemCount());
    if (!target.InsertCommand(title, 0, at)) {
        submenu->ForceDestroy();
        return false;
    }
    NSMenuItem* item = target.GetNativeMenu()->itemAtIndex(at);
    if (!item) {
        submenu->ForceDestroy();
        return false;
    }
    item->setSubmenu(NSRef<NSMenu>(submenu->GetNativeMenu()));
    target.AddSubMenu(submenu);
    return true;
}

// A command the bar does not offer is normally skipped, so the menu may get fewer than three
// items.
void AppendCutCopyPaste(XMenu& menu)
{
    for (uint32_t cmd : { cmd::kCut, cmd::kCopy, cmd::kPaste })
        AppendContextMenuItem(menu, cmd);
}

void AppendFontSizeStyleTextColor(XMenu& menu)
{
    CMacMenuBar* bar = GetMenuBarForContextItems();
    if (!bar)
        return;
    auto barMenu = [&](short id) { return dynamic_cast<XMenu*>(bar->GetMenuByID(id)); };
    for (short id : { kFontMenu, kSizeMenu, kStyleMenu, kTextColorMenu }) {
        XMenu* source = barMenu(id);
        // The assignment changes id itself, so the clone below is made under the alternative id
        // 189 when menu 181 is missing.
        if (!source && id == kTextColorMenu)
            source = barMenu(id = kTextColorAltMenu);
        if (!source)
            continue;
        // The context menu takes a copy; the style menu's goes under its own id.
        AppendMenuToMenu(menu, source->Clone(id == kStyleMenu ? kStyleCopy : id, 0, 0, 1, 0), false, -1);
    }
}

void AppendMenuURL(XMenu& menu, bool enabled, const Vireo::unistring& url)
{
    Vireo::unistring title;
    // A URL of 244 units still goes into the title through ParamText; from 245 on, string 2983 is
    // shown without it.
    if (url.size() >= kLongURL) {
        title = XGetResString(kStrings, 2983);
    } else {
        title = XGetResString(kStrings, 2982);
        Vireo::Unicode::ParamText(title, url, {}, {}, {});
    }
    const short at = short(menu.GetItemCount());
    if (menu.InsertCommand(title, cmd::kOpenURL, at))
        menu.EnableItem(at, enabled);
}

void StripTabAmpersand(Vireo::unistring& text, bool cleanup, bool cutAtTab)
{
    // The cut comes before the clean-up, so that only the part kept is cleaned. With cutAtTab, a
    // text of "Copy", a tab and more becomes "Copy"; a text without a tab stays whole.
    if (cutAtTab) {
        if (size_t tab = text.find(u'\t'); tab != Vireo::unistring::npos)
            text = Vireo::unistring(text.str().substr(0, tab));
    }
    if (cleanup)
        text.CleanupString(3);
}

}

// Tests for the two kinds ModalScan can give. The answer dates from the last SetupMenuUpdate or
// UpdateBar and is not worked out anew here.
bool IsModalMenuKind() { return MENU::gCurMenuKind == 4 || MENU::gCurMenuKind == 7; }

// A full update for whichever window ChooseMenus finds in front.
void UpdateMenuItems() { MENU::Update(nullptr, 0); }
