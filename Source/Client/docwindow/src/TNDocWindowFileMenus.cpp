/*
 * Keeps the scripts menu, the layouts menu and the application's about item in step with the front
 * document window and its file. UpdateFileBasedMenus is the hub: it looks up the primary file of
 * the window's solution, remembers it in gLastCachedPrimaryFile, refreshes the developer tool
 * menus when it changes and installs the matching scripts menu. InstallViewLayoutMenu separately
 * prepares the list of layouts and checks the current one. Changes that need a redraw of the menus
 * raise kNeedsMenuUpdate in GlobalNeeds.
 */
#include "docwindow/TNDocWindow.h"

#include "app/CTNMainFrame.h"
#include "app/CTNNovaApp.h"
#include "app/MenuState.h"
#include "app/TNAppFileUser.h"
#include "app/TNCustomMenusDirector.h"
#include "docwindow/DocWindowStatusModel.h"
#include "docwindow/TNDocWindowMenuAccess.h"
#include "framework/ShellGlobals.h"
#include "framework/XMenu.h"
#include "framework/XMenuBar.h"
#include "framework/XResString.h"
#include "Stratum/DBMenuAccess.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNDevToolNode.h"
#include "Trellis/TNSession.h"
#include "Plinth/CommandIds.h"

#include <vector>

namespace {

constexpr short kScriptsMenu = 8;
constexpr short kLayoutsMenu = 161;
// Layout commands run from here up to 0x80067FFF, and the offset is the layout's menu index:
// 0x80060003 stands for index 3.
constexpr uint32_t kLayoutGroup = 0x80060000u;

// Null if the window's file user is of another type, so callers must test the result.
TNAppFileUser* AppFileOf(const TNDocWindow& window) { return dynamic_cast<TNAppFileUser*>(&window.GetFileUser()); }

CTNNovaApp* App() { return dynamic_cast<CTNNovaApp*>(gCMacApp); }

bool Kiosk()
{
    CTNNovaApp* app = App();
    return app && app->IsKioskModeEnabled();
}

// The primary file of the window's solution: none for a file without a
// solution identifier or one that is itself primary; the cached one while
// it belongs to the same solution; else the first primary file of the
// session with the same identifier.
Vireo::TNFileUser* FindPrimaryFile(TNDocWindow& window)
{
    TNAppFileUser* file = AppFileOf(window);
    if (!file || file->GetSolutionIdentifier().empty())
        return nullptr;
    if (file->IsPrimaryFile()) {
        // A primary file has no other primary to report, but its own node is read again here
        // before null is returned.
        TNDocWindow::ReadInDevToolNode(file->GetDevToolNode(), &window);
        return nullptr;
    }
    const Vireo::unistring& id = file->GetSolutionIdentifier();
    if (auto* cached = dynamic_cast<TNAppFileUser*>(gLastCachedPrimaryFile);
        cached && cached->GetSolutionIdentifier() == id)
        return cached;
    std::vector<Vireo::DBFileUserPtr> files;
    window.GetSession().GetFileUserListCopy(files);
    for (const auto& candidate : files) {
        auto* other = dynamic_cast<TNAppFileUser*>(candidate.get());
        if (!other || other == file)
            continue;
        Vireo::TNDevToolNode& node = other->GetDevToolNode();
        // The node needs its file user before Read, since the two tests below rely on what was
        // read.
        node.SetFileUser(other);
        (void)node.Read();
        if (node.IsPrimaryFile() && node.GetSolutionIdentifier() == id)
            return other;
    }
    return nullptr;
}

}

void TNDocWindow::ReadInDevToolNode(Vireo::TNDevToolNode& node, const TNDocWindow* window)
{
    node.SetFileUser(window ? &window->GetFileUser() : nullptr);
    (void)node.Read();
}

// The menu update is requested even in kiosk mode or without a menu bar, where the item's text is
// left alone.
void TNDocWindow::InstallDevToolMenus()
{
    if (!Kiosk())
        if (CTNNovaApp* app = App(); app && app->GetMainFrameWnd())
            if (auto* bar = dynamic_cast<XMenuBar*>(app->GetMainFrameWnd()->GetModeMenuBar(0)))
                bar->SetItemText(cmd::kAboutTablinumNova, XGetResString(329, 1008));
    GlobalNeeds |= kNeedsMenuUpdate;
}

void TNDocWindow::UpdateFileBasedMenus(TNDocWindow& window, bool closing)
{
    if (auto* bar = dynamic_cast<XMenuBar*>(CMacMenuBar::GetCurrentMenuBar()))
        if (CMacMenu* scripts = bar->GetMenuByID(kScriptsMenu))
            bar->EnableMenu(kScriptsMenu, scripts->GetItemCount() != 0);
    GlobalNeeds |= kNeedsMenuUpdate;
    // Set only when the closing window is the top document window. Closing one further back leaves
    // the primary file and the scripts menu as they are.
    bool topClosing = false;
    if (closing) {
        TNCustomMenusDirector* director = TNCustomMenusDirector::Existing();
        if (director && director->GetWindowOfCurrentMenuBar() == &window)
            director->InvalidateMenuBar();
        topClosing = CTNNovaApp::TopDocumentWindow(false, true) == &window;
    }
    if (!closing || topClosing) {
        Vireo::TNFileUser* primary = FindPrimaryFile(window);
        // The menus are only installed again when the primary file differs, including a change to
        // or from none.
        if (primary != gLastCachedPrimaryFile) {
            gLastCachedPrimaryFile = primary;
            InstallDevToolMenus();
        }
    }
    CTNNovaApp* app = App();
    CTNMainFrame* frame = app ? app->GetMainFrameWnd() : nullptr;
    if (!frame)
        return;
    // With the top window going away, the application's own scripts replace those of its file.
    if (topClosing) {
        frame->InstallScripts(app->GetAppScriptsMenu());
        return;
    }
    if (!closing)
        frame->InstallScripts(window.GetScriptsMenu());
}

// The flag passed on is true in each mode except layout mode. A window without an application file
// has no scripts menu.
XMenu* TNDocWindow::GetScriptsMenu() const
{
    TNAppFileUser* file = AppFileOf(*this);
    return file ? file->GetScriptsMenu(GetUserMode() != kLayoutMode) : nullptr;
}

namespace {

Vireo::DBMenuAccess MenuAccessOf(const TNDocWindow& window)
{
    const Vireo::DBFileUser& user = window.GetFileUser();
    return Vireo::GetMenuAccess(user.GetFile(), user.GetPrivilegesKey());
}

}

bool TNDocWindow::HasAllMenuAccess() const { return MenuAccessOf(*this) == Vireo::DBMenuAccess::kAll; }

// Anything above minimal counts, so a window with full access passes this test as well.
bool TNDocWindow::HasEditingMenuAccess() const { return MenuAccessOf(*this) != Vireo::DBMenuAccess::kMinimal; }

bool HasAllMenuAccess(const TNDocWindow& window) { return window.HasAllMenuAccess(); }

bool HasEditingMenuAccess(const TNDocWindow& window) { return window.HasEditingMenuAccess(); }

// Null means there is no layouts menu to show: in kiosk mode unless the window's script runtime is
// in dialog mode, or if the file or its menu is missing. Without a window, the emptied menu is
// returned outside kiosk mode.
XMenu* TNDocWindow::InstallViewLayoutMenu(TNDocWindow* window)
{
    if (Kiosk()) {
        Vireo::ScriptRuntimeBase* runtime = window ? window->GetScriptRuntime() : nullptr;
        if (!runtime || !runtime->IsDialogMode())
            return nullptr;
    }
    if (!window)
        return dynamic_cast<XMenu*>(MENU::GetMenuByIDWithItemsDeleted(kLayoutsMenu, true, 0));
    TNAppFileUser* file = AppFileOf(*window);
    if (!file)
        return nullptr;
    // The layouts are withheld only if the status area is both hidden and locked and the window is
    // not a card.
    const bool listed = window->IsStatusAreaVisible() || !window->IsStatusLocked() || window->HasFlag(kFlagCard);
    const bool layoutMode = window->GetUserMode() == kLayoutMode;
    XMenu* menu = file->GetViewLayoutMenu(layoutMode, window->GetLayout().get(), true, listed);
    if (!menu)
        return nullptr;
    auto* bar = dynamic_cast<XMenuBar*>(CMacMenuBar::GetCurrentMenuBar());
    if (listed) {
        // The items are numbered as the menu counts them.
        for (int i = 0; i < menu->GetItemCount(); ++i) {
            const uint32_t cmd = menu->GetCommand(i);
            // The range test comes first, so the unsigned subtraction cannot wrap and the index
            // stays between 0 and 32767.
            if (cmd >= kLayoutGroup && cmd <= kLayoutGroup + 0x7FFF
                && file->LayoutKeyAtMenuIndex(int(cmd - kLayoutGroup), layoutMode) == window->GetLayoutKey())
                menu->MarkItemByCmd(cmd, kMarkCheck);
        }
        if (bar)
            bar->EnableMenu(kLayoutsMenu, true);
    } else {
        // The text from the resources goes in under the group's first command number, and the
        // whole menu is disabled below.
        menu->InsertCommand(XGetResString(329, 827), kLayoutGroup, 0);
        if (bar)
            bar->EnableMenu(kLayoutsMenu, false);
    }
    if (DocWindowStatusModel* status = window->GetStatusModel())
        status->LayoutsChanged();
    return menu;
}
