/*
 * Finds open documents, document windows and top-level menus by index or name for the scripting
 * layer. Indexes start at 1, and the window and menu lists are built anew on each call, so an
 * index holds only until something opens, closes or changes order. Documents and windows both
 * start from GetSession(), and without a session they count as none. Lookups report a miss by
 * null, false or 0 and don't throw for it themselves.
 */
#include "scripting/OMApplication.h"

#include "Stratum/DBSession.h"
#include "Trellis/TNSession.h"
#include "Trellis/TNWindowModel.h"
#include "app/TNAppSession.h"
#include "framework/CMacApp.h"
#include "framework/CMacMenu.h"
#include "framework/CMacMenuBar.h"
#include "scripting/CSApplication.h"
#include "scripting/OSLDirector.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace {

// Shown windows come first, then hidden ones, and a window in both lists is taken once. With A and
// B shown and B and C hidden, the result is A, B, C, so C has index 3. This order defines the
// index used by the functions below.
std::vector<Vireo::TNWindowModel*> DocumentWindows()
{
    std::vector<Vireo::TNWindowModel*> windows;
    // GetSession() may return a session that is not a TNSession; it has no window lists here, so
    // the result is empty.
    auto* session = dynamic_cast<Vireo::TNSession*>(OMApplication::GetSession());
    if (!session)
        return windows;
    for (const auto* order : { &session->GetShownWindows(), &session->GetHiddenWindows() })
        for (Vireo::TNWindowModel* window : *order)
            if (window->IsValidActiveDocWindow() && std::find(windows.begin(), windows.end(), window) == windows.end())
                windows.push_back(window);
    return windows;
}

// The menus of the current menu bar, its sub-menus left out.
std::vector<CMacMenu*> TopMenus()
{
    std::vector<CMacMenu*> menus;
    CMacMenuBar* bar = CMacMenuBar::GetCurrentMenuBar();
    // Testing bar in the loop condition makes a missing menu bar an empty list. A menu with a
    // parent is a sub-menu and is skipped.
    for (int i = 0; bar && i < bar->GetMenuCount(); ++i)
        if (CMacMenu* menu = bar->GetSubMenu(i); menu && !bar->FetchParentMenu(menu))
            menus.push_back(menu);
    return menus;
}

}

// The running application's session takes precedence; the one set on OSLDirector serves only when
// there is no application or it has no session.
Vireo::DBSession* OMApplication::GetSession()
{
    if (gCMacApp)
        if (TNAppSession* session = gCMacApp->GetSession())
            return session;
    return OSLDirector::GetAESession();
}

int OMApplication::GetNrOpenedDocuments()
{
    Vireo::DBSession* session = GetSession();
    return session ? int(session->GetFileUserCount()) : 0;
}

bool OMApplication::GetIndexedDocument(short n, Vireo::DBFileUser*& file)
{
    // Cleared first, so a false return always leaves null behind.
    file = nullptr;
    Vireo::DBSession* session = GetSession();
    if (!session || n < 1)
        return false;
    std::vector<Vireo::DBFileUserPtr> users;
    session->GetFileUserListCopy(users);
    if (size_t(n) > users.size())
        return false;
    // The pointer does not own the file, and the copied list that held a reference ends with this
    // call. The session has to keep the file open while the caller uses it.
    file = users[size_t(n) - 1].get();
    return true;
}

bool OMApplication::GetNamedDocument(const Vireo::unistring& name, Vireo::DBFileUser*& file)
{
    file = nullptr;
    Vireo::DBSession* session = GetSession();
    Vireo::DBFileUserPtr found;
    // FindFileUser returns an error that is nonzero on failure; the empty pointer is tested
    // separately.
    if (!session || session->FindFileUser(found, name) || !found)
        return false;
    file = found.get();
    return true;
}

int OMApplication::GetNrOpenedDocumentWindows()
{
    // Capped because GetIndexedWindow takes a short: 40000 windows would be reported as 32767, the
    // last index that can be asked for.
    return int(std::min<size_t>(DocumentWindows().size(), SHRT_MAX));
}

Vireo::TNWindowModel* OMApplication::GetIndexedWindow(short n)
{
    const std::vector<Vireo::TNWindowModel*> windows = DocumentWindows();
    return n >= 1 && size_t(n) <= windows.size() ? windows[size_t(n) - 1] : nullptr;
}

// The inverse of GetIndexedWindow: the window at offset 2 gives 3. A window not in the list gives
// 0, an index GetIndexedWindow answers with null.
int OMApplication::GetWindowIndex(const Vireo::TNWindowModel* window)
{
    const std::vector<Vireo::TNWindowModel*> windows = DocumentWindows();
    const auto at = std::find(windows.begin(), windows.end(), window);
    return at == windows.end() ? 0 : int(at - windows.begin()) + 1;
}

// When names repeat, the first in list order wins, so a shown window comes before a hidden one.
Vireo::TNWindowModel* OMApplication::GetNamedWindow(const Vireo::unistring& name)
{
    for (Vireo::TNWindowModel* window : DocumentWindows())
        if (window->GetWindowName() == name)
            return window;
    return nullptr;
}

int OMApplication::GetNrMenus()
{
    return int(TopMenus().size());
}

bool OMApplication::GetIndexedMenu(short n, short& menuID)
{
    const std::vector<CMacMenu*> menus = TopMenus();
    // ID 0 doubles as the sign for no menu, so the return value follows from the ID alone.
    menuID = n >= 1 && size_t(n) <= menus.size() ? menus[size_t(n) - 1]->GetMenuID() : 0;
    return menuID != 0;
}

bool OMApplication::GetNamedMenu(const Vireo::unistring& title, short& menuID)
{
    menuID = 0;
    // Compares whole titles and stops at the first match; a sub-menu's title is not found, as
    // TopMenus() leaves it out.
    for (CMacMenu* menu : TopMenus())
        if (menu->GetTitle() == title) {
            menuID = menu->GetMenuID();
            return true;
        }
    return false;
}

void InitOM(Vireo::DBSession& session)
{
    CocoaScriptingConfigureSession(&session);
}
