/*
 * Fills the two window menus, sets the state of their items and carries out the commands chosen
 * from them. UpdateWindowMenuGlobals() rebuilds the item titles at most about ten times a second,
 * and Update_WindowsMenu() calls it before it decides what is enabled. An indexed item carries
 * only its position in a list, so DoWindows() builds the window lists again in the same order to
 * find what was chosen. The windowless files are the exception: they are kept in a shared list
 * from the last refresh and looked up there.
 */
#include "app/WindowMenu.h"

#include "app/CTNNovaApp.h"
#include "app/MenuState.h"
#include "DesignSurface/ScriptState.h"
#include "app/TNAppSession.h"
#include "docwindow/DocWinControllerMac.h"
#include "docwindow/TNDocWindow.h"
#include "docwindow/TNDocWindowCocoa.h"
#include "framework/CMacCmdUI.h"
#include "framework/CMacMenuBar.h"
#include "framework/XIndexedCmd.h"
#include "framework/XIndexedCmdUI.h"
#include "framework/XMLWindow.h"
#include "framework/XMenu.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSClock.h"
#include "AppKit/NSWindow.h"
#include "Stratum/DBFileUser.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/TNFileUser.h"
#include "Plinth/CommandIds.h"

#include <vector>

namespace {

constexpr short kWindowMenu = 9, kHiddenWindowsMenu = 38;
// The group part of an indexed command id; the index that goes with it is the item's position in
// the list its menu was filled from.
constexpr unsigned int kWindowsGroup = 0x80270000, kHiddenGroup = 0x80080000;
constexpr int16_t kKindDocument = 10, kKindModal = 12, kKindModeless = 20013, kKindAuxiliary = 20014;
constexpr size_t kTitleLength = 100;
constexpr uint32_t kRefreshMilliseconds = 100;

// The open files without a window, as the last refresh found them; held so
// that a file closed since stays a valid object and is recognised as closed.
std::vector<Vireo::DBFileUserPtr> gHiddenFileList;
// Clock reading in milliseconds at the last refresh; 0 means none yet, so the next update
// refreshes at once.
uint32_t gLastRefresh = 0;

TNAppSession* Session()
{
    auto* app = dynamic_cast<CTNNovaApp*>(gCMacApp);
    return app ? app->GetSession() : nullptr;
}

// Modeless and auxiliary windows need only be visible. A document window must also have its
// TNDocWindow and not be a card; other kinds, modal ones included, stay out.
bool GoesInWindowMenu(const NSWindow* w)
{
    const int16_t kind = MENU::WindowKindOf(w);
    if (!w->isVisible())
        return false;
    if (kind == kKindModeless || kind == kKindAuxiliary)
        return true;
    if (kind != kKindDocument)
        return false;
    TNDocWindow* window = MENU::DocWindowOfCocoa(w);
    return window && !window->HasFlag(Vireo::TNWindowModel::kFlagCard);
}

// Filling the menu, updating its items and choosing from it all rely on this one order, so a
// change of filter or order belongs here and not in a caller.
std::vector<NSWindow*> WindowMenuWindows()
{
    std::vector<NSWindow*> windows;
    for (NSWindow* w : NSWindow::allWindows())
        if (GoesInWindowMenu(w))
            windows.push_back(w);
    return windows;
}

// The result never exceeds kTitleLength: a text of 100 stays whole, while one of 120 keeps its
// first 99 and gets the ellipsis as the hundredth.
Vireo::unistring Elided(const Vireo::unistring& text)
{
    if (text.size() <= kTitleLength)
        return text;
    return Vireo::unistring(text.str().substr(0, kTitleLength - 1) + u"\u2026");
}

XMenu* BarMenu(short id)
{
    CMacMenuBar* bar = CMacMenuBar::GetCurrentMenuBar();
    return bar ? dynamic_cast<XMenu*>(bar->GetMenuByID(id)) : nullptr;
}

// Files are matched by address, and both shown and hidden windows count; without a session the
// count is 0.
size_t WindowCountOf(const Vireo::DBFileUser& file)
{
    TNAppSession* session = Session();
    size_t count = 0;
    for (size_t i = 0; session && i < session->GetWindowCount(); ++i)
        if (&session->GetWindowByIndex(i)->GetFileUser() == &file)
            ++count;
    return count;
}

// The document windows that are not shown, in the session's order.
std::vector<TNDocWindow*> HiddenWindows()
{
    std::vector<TNDocWindow*> hidden;
    TNAppSession* session = Session();
    for (size_t i = 0; session && i < session->GetWindowCount(); ++i)
        if (auto* window = dynamic_cast<TNDocWindow*>(session->GetWindowByIndex(i)); window && !window->IsVisible())
            hidden.push_back(window);
    return hidden;
}

// The group's items of the menu as the titles say; a group that shows them
// already is left alone, so that an open menu is not rebuilt for nothing.
void SetGroupItems(XMenu* menu, unsigned int group, const std::vector<Vireo::unistring>& titles)
{
    if (!menu)
        return;
    std::vector<Vireo::unistring> shown;
    for (int i = 0; i < menu->GetItemCount(); ++i) {
        Vireo::unistring text;
        // Items of other groups or without readable text are passed over, so fixed commands in the
        // same menu do not upset the comparison.
        if (XIndexedCmd_GroupID(menu->GetCommand(i)) == group && menu->GetItemText(short(i), text))
            shown.push_back(text);
    }
    if (shown == titles)
        return;
    // The whole group is removed and numbered again from 0, so that the index of an item equals
    // the position of its title.
    menu->DeleteIndexedCmd(group);
    for (size_t i = 0; i < titles.size(); ++i)
        menu->InsertIndexedCmdItem(group, int(i), titles[i]);
}

// The hidden windows' titles, then the windowless files' names in brackets;
// remembers the files.
std::vector<Vireo::unistring> HiddenMenuTitles()
{
    std::vector<Vireo::unistring> titles;
    for (TNDocWindow* window : HiddenWindows())
        titles.push_back(Elided(window->GetWindowName()));
    // Cleared before the session is tested, so that the files are let go when there is no session
    // any more.
    gHiddenFileList.clear();
    TNAppSession* session = Session();
    if (!session)
        return titles;
    std::vector<Vireo::DBFileUserPtr> files;
    session->GetFileUserListCopy(files);
    for (const Vireo::DBFileUserPtr& file : files) {
        // A file with a hidden window is already listed under that window's title.
        if (!file || WindowCountOf(*file) > 0)
            continue;
        // Pushed in step with the titles: with two hidden windows, the first file here is the item
        // with index 2.
        gHiddenFileList.push_back(file);
        // The brackets count towards the length, so a name of 120 shows as the opening bracket, 98
        // characters and the ellipsis, without the closing bracket.
        titles.push_back(Elided(u"(" + file->GetName().str() + u")"));
    }
    return titles;
}

bool HasModalDocWindow()
{
    TNAppSession* session = Session();
    return session && session->GetLastModalDocWnd();
}

// Looks for the address in a fresh copy of the session's list and does not read the object itself.
bool IsOpen(const Vireo::DBFileUser* file)
{
    TNAppSession* session = Session();
    if (!session)
        return false;
    std::vector<Vireo::DBFileUserPtr> files;
    session->GetFileUserListCopy(files);
    for (const Vireo::DBFileUserPtr& open : files)
        if (open.get() == file)
            return true;
    return false;
}

}

// True only when a refresh was made; false without a menu bar or when the last one was 100
// milliseconds ago or less.
bool UpdateWindowMenuGlobals()
{
    if (!CMacMenuBar::GetCurrentMenuBar())
        return false;
    // The application's clock: virtual under test, so refreshes do not hang on the machine's speed.
    const uint32_t now = uint32_t(uint64_t(NSClock::Current().now() * 1000));
    // The unsigned difference stays right when the 32-bit count wraps: from 4294967290 to 50 it
    // gives 56.
    if (gLastRefresh && uint32_t(now - gLastRefresh) <= kRefreshMilliseconds)
        return false;
    // A clock reading of 0 is stored as 1, since 0 stands for no refresh yet.
    gLastRefresh = now ? now : 1;
    std::vector<Vireo::unistring> windows;
    for (NSWindow* w : WindowMenuWindows())
        windows.push_back(Elided(Vireo::unistring::FromUTF8(w->title())));
    SetGroupItems(BarMenu(kWindowMenu), kWindowsGroup, windows);
    // HiddenMenuTitles() runs even when the bar lacks this menu, so the file list is renewed on
    // every refresh.
    SetGroupItems(BarMenu(kHiddenWindowsMenu), kHiddenGroup, HiddenMenuTitles());
    return true;
}

bool IsWindowMenuCommand(unsigned int id)
{
    if (XIndexedCmd_IsIndexed(id)) {
        const uint32_t group = XIndexedCmd_GroupID(id);
        return group == kWindowsGroup || group == kHiddenGroup;
    }
    // The range test depends on the numeric order of the command ids from cascade to tile
    // horizontally, both included.
    return id == cmd::kHideWindow || id == cmd::kMinimiseWindow || id == cmd::kBringAllToFront || id == cmd::kNewWindow
        || (id >= cmd::kCascadeWindows && id <= cmd::kTileHorizontally);
}

// Sets the state of one menu item or of a whole indexed group. The refresh comes first so that the
// indexes set below belong to the current windows; an id not handled here leaves the item
// untouched.
void Update_WindowsMenu(Vireo::TNWindowModel* target, CMacCmdUI* ui)
{
    auto* window = dynamic_cast<TNDocWindow*>(target);
    UpdateWindowMenuGlobals();
    const int kind = MENU::gCurMenuKind;
    // A running script blocks the commands only while gUserMenuUpdate is set, a paused one in
    // either case.
    const bool allowed = !IsModalMenuKind() && !(SCRIPT_IsRunning() && MENU::gUserMenuUpdate) && !SCRIPT_IsPaused();
    const bool card = window && window->HasFlag(Vireo::TNWindowModel::kFlagCard);
    const unsigned int id = ui->m_nID;
    NSWindow* top = NSApp ? NSApp->keyWindow() : nullptr;
    if (XIndexedCmd_IsIndexed(id)) {
        XIndexedCmdUI groupUI(ui);
        if (XIndexedCmd_GroupID(id) == kHiddenGroup) {
            // The hidden group is switched as a whole, unlike the windows group, which is set item
            // by item.
            groupUI.Enable(allowed && !HasModalDocWindow());
            return;
        }
        const std::vector<NSWindow*> windows = WindowMenuWindows();
        for (size_t i = 0; i < windows.size(); ++i) {
            NSWindow* w = windows[i];
            TNDocWindow* doc = MENU::DocWindowOfCocoa(w);
            // Cards have no item of their own, so a document whose card child is the key window
            // gets the check mark in its place.
            auto* child = doc ? dynamic_cast<TNDocWindow*>(doc->GetCardChild()) : nullptr;
            const bool main = w->isMainWindow() || w == top
                || (child && child->GetWindowController() && child->GetWindowController()->GetTNDocWindowCocoa() == top);
            groupUI.SetCheckIndexed(int(i), main ? kMarkCheck : kMarkNone);
            bool on = allowed;
            const int16_t k = MENU::WindowKindOf(w);
            // While a modal document window is open, the only document item left enabled is that
            // window's own; modeless and auxiliary windows are not affected.
            if (on && (k == kKindDocument || k == kKindModal) && HasModalDocWindow()) {
                // Session() cannot be null here, as HasModalDocWindow() has just found a window
                // through it.
                auto* modal = dynamic_cast<TNDocWindow*>(Session()->GetLastModalDocWnd());
                on = modal && modal->GetWindowController() && modal->GetWindowController()->GetTNDocWindowCocoa() == w;
            }
            groupUI.EnableIndexed(int(i), on);
        }
        return;
    }
    switch (id) {
    case cmd::kHideWindow:
        ui->Enable(allowed && kind == 3 && window && !window->HasFlag(Vireo::TNWindowModel::kFlagModal) && !card
            && window->IsVisible());
        return;
    case cmd::kMinimiseWindow: {
        // Goes by the key window and not by the command's target, so it also works for windows
        // without a document.
        bool on = allowed && top && !top->isMiniaturized();
        if (on && MENU::WindowKindOf(top) == kKindDocument) {
            TNDocWindow* doc = MENU::DocWindowOfCocoa(top);
            on = doc && !doc->HasFlag(Vireo::TNWindowModel::kFlagModal) && !doc->HasFlag(Vireo::TNWindowModel::kFlagCard);
        }
        ui->Enable(on);
        return;
    }
    case cmd::kBringAllToFront:
        ui->Enable(allowed && top);
        return;
    case cmd::kNewWindow:
        ui->Enable(allowed && kind == 3 && window && !HasModalDocWindow() && !card);
        return;
    case cmd::kCascadeWindows:
    case cmd::kTileVertically:
    case cmd::kTileHorizontally: {
        // Without a window or a controller there is no full screen to respect, and the other
        // conditions decide alone.
        const DocWinControllerMac* controller = window ? window->GetWindowController() : nullptr;
        ui->Enable(allowed && (kind == 3 || kind == 5 || kind == 6) && !HasModalDocWindow()
            && !(controller && controller->IsFullScreen()));
        return;
    }
    default:
        return;
    }
}

// Runs the chosen command. The window may be null: hiding and opening a new window then do
// nothing, and the other commands do not use it.
void DoWindows(TNDocWindow* window, unsigned int id)
{
    TNAppSession* session = Session();
    if (XIndexedCmd_IsIndexed(id)) {
        const size_t n = XIndexedCmd_Index(id);
        if (XIndexedCmd_GroupID(id) == kWindowsGroup) {
            const std::vector<NSWindow*> windows = WindowMenuWindows();
            // Windows may have closed since the menu was filled, so an index past the end is
            // ignored.
            if (n >= windows.size())
                return;
            if (TNDocWindow* doc = MENU::DocWindowOfCocoa(windows[n]))
                CTNNovaApp::SelectWindow(doc);
            else
                windows[n]->makeKeyAndOrderFront();
            return;
        }
        if (!session)
            return;
        const std::vector<TNDocWindow*> hidden = HiddenWindows();
        if (n < hidden.size()) {
            hidden[n]->ShowWindow();
            return;
        }
        // Files follow the hidden windows in the menu: with two hidden windows, index 3 is file 1
        // of the list.
        const size_t file = n - hidden.size();
        if (file >= gHiddenFileList.size())
            return;
        // This copy keeps the file object alive while the window opens, even if a refresh clears
        // the list meanwhile.
        Vireo::DBFileUserPtr chosen = gHiddenFileList[file];
        auto* fileUser = dynamic_cast<Vireo::TNFileUser*>(chosen.get());
        // A file closed since the list was made opens nothing.
        if (fileUser && IsOpen(fileUser))
            session->OpenWindow(*fileUser, false, true);
        return;
    }
    switch (id) {
    case cmd::kHideWindow:
        if (window)
            window->HideWindow();
        return;
    case cmd::kMinimiseWindow: {
        NSWindow* top = NSApp ? NSApp->keyWindow() : nullptr;
        if (TNDocWindow* doc = MENU::DocWindowOfCocoa(top))
            doc->MinimizeWindow();
        else if (top)
            XMLWindow::PlatformMinimizeWindow(top, true);
        return;
    }
    case cmd::kBringAllToFront:
        XMLWindow::BringAllToFront();
        return;
    case cmd::kNewWindow:
        if (!window || !session)
            return;
        // What is being typed into a request goes with the requests.
        if (window->GetUserMode() == Vireo::DataEntryView::kFindMode && window->GetDataEntryModel().CommitRecord())
            return;
        session->OpenWindowLike(*window, 0, nullptr, nullptr, 0);
        return;
    case cmd::kCascadeWindows:
        DocWindowController::ArrangeDocWindows(DocWindowController::kCascade);
        return;
    // Mind the pairing: tiling vertically stacks the windows, tiling horizontally puts them side
    // by side.
    case cmd::kTileVertically:
        DocWindowController::ArrangeDocWindows(DocWindowController::kStacked);
        return;
    case cmd::kTileHorizontally:
        DocWindowController::ArrangeDocWindows(DocWindowController::kSideBySide);
        return;
    default:
        return;
    }
}

// Lets go of the held files; with the time back at 0 the next update fills the list again without
// waiting.
void ReleaseWindowMenuLists()
{
    gHiddenFileList.clear();
    gLastRefresh = 0;
}
