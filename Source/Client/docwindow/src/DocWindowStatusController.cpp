/*
 * Runs a document window's commands, reports whether they are enabled, and builds and shows the
 * status area's popup menus. Enabled answers are cached per command in m_enabled, while m_stable
 * records which of them may still be reused outside a script. The change notices drop that
 * stability first and then tell the single attached receiver, whose new queries can then compute
 * fresh answers. The Create and Build methods return a menu the caller owns, and the display
 * methods track it and destroy it afterwards.
 */
#include "docwindow/DocWindowStatusController.h"

#include "app/ClientUserDataDirector.h"

#include "docwindow/DeviceGuideManager.h"
#include "docwindow/DocWinControllerMac.h"
#include "docwindow/DocWindowStatusModel.h"
#include "docwindow/IDocWindowStatusControllerReceiver.h"
#include "docwindow/TNDocWindow.h"
#include "app/AppCommand.h"
#include "app/AppUpdateCommand.h"
#include "app/TNAppFileUser.h"
#include "dialogs/CursorStack.h"
#include "dialogs/TNError.h"
#include "framework/CMacApp.h"
#include "framework/CMacFrameWnd.h"
#include "framework/CMacMenuBar.h"
#include "framework/ShellGlobals.h"
#include "framework/XIndexedCmd.h"
#include "framework/XMLWindow.h"
#include "framework/XMenu.h"
#include "framework/XResString.h"
#include "layoutmode/LAY.h"
#include "layoutmode/LMU_LAY_TrackNewFieldCommand.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayoutCatalog.h"

#include "AppKit/NSApplication.h"
#include "Plinth/CommandIds.h"

#include <cmath>

namespace {

constexpr int16_t kStrings = 329;
constexpr int16_t kMenuFontSize = 11;
// A layout's menu command is this base plus its zero-based place in the layout list.
constexpr uint32_t kLayoutGroup = 0x80060000;
constexpr uint32_t kOperatorGroup = 0x80050000;

CMacWnd* MainFrame()
{
    return gCMacApp ? gCMacApp->GetMainFrame() : nullptr;
}

// Rounds to the nearest whole number, with halves going away from zero, so 10.5 becomes 11 and
// -10.5 becomes -11. The result has to fit 16 bits.
double AsShort(double coordinate)
{
    return double(int16_t(std::lround(coordinate)));
}

void Destroy(XMenu* menu)
{
    if (menu)
        menu->Destroy();
}

}

// The text of the menu bar's item for the command; empty when it has none.
Vireo::unistring GetCommandString(uint32_t command)
{
    Vireo::unistring text;
    CMacMenuBar* bar = CMacMenuBar::GetCurrentMenuBar();
    // Without a current menu bar the text stays empty too, and CreateFindMenu leaves out its
    // modify item on an empty text.
    if (!bar)
        return text;
    const CMacMenu* menu = nullptr;
    int position = -1;
    if (bar->MenuItemIDToMenu(command, menu, position) && menu)
        menu->GetItemText(short(position), text);
    return text;
}

// While this is set, each construction and destruction appends a line to it. The controller
// neither creates nor frees the vector.
std::vector<std::string>* DocWindowStatusController::sLifeLog = nullptr;

DocWindowStatusController::DocWindowStatusController(TNDocWindow& window) : m_window(window)
{
    if (sLifeLog)
        sLifeLog->push_back("new DocWindowStatusController");
}

DocWindowStatusController::~DocWindowStatusController()
{
    if (sLifeLog)
        sLifeLog->push_back("delete DocWindowStatusController");
}

// There is room for one receiver. A second Attach is refused and leaves the first in place until
// that one detaches.
bool DocWindowStatusController::Attach(IDocWindowStatusControllerReceiver* receiver)
{
    if (m_receiver)
        return false;
    m_receiver = receiver;
    return true;
}

// Only the receiver now attached can detach, so a late call from an earlier one cannot cut off its
// successor.
bool DocWindowStatusController::Detach(IDocWindowStatusControllerReceiver* receiver)
{
    if (!receiver || receiver != m_receiver)
        return false;
    m_receiver = nullptr;
    return true;
}

// False can mean that nothing was run, because the window was not the valid active one. Otherwise
// the command runs as a user's, not a script's, with confirmation on.
bool DocWindowStatusController::PerformCommand(uint32_t command)
{
    if (!m_window.IsValidActiveDocWindow())
        return false;
    return AppExecuteCommand(&m_window, command, Scripted::No, Confirm::Yes);
}

bool DocWindowStatusController::ComputeEnabled(uint32_t command) const
{
    // Without a custom menu set every command is a standard one and is
    // enabled as the menu bar enables it.
    return AppCommandEnabled(&m_window, command, Scripted::No);
}

bool DocWindowStatusController::IsCommandEnabled(uint32_t command)
{
    const Vireo::ScriptRuntimeBase* runtime = gpScriptRuntime;
    const bool running = runtime && runtime->IsScriptRunning();
    const bool paused = runtime && runtime->IsScriptPaused();
    bool enabled = false;
    auto cached = m_enabled.find(command);
    // While a script runs, a cached answer is reused even if it was flushed; outside a script only
    // a stable one survives. For example, a command first asked about during a script is stored as
    // not stable and keeps that answer until the script ends. The first query after that erases
    // it, computes it again and stores it as stable.
    if (cached != m_enabled.end() && !running) {
        auto stable = m_stable.find(command);
        if (stable == m_stable.end() || !stable->second) {
            m_enabled.erase(cached);
            cached = m_enabled.end();
        }
    }
    if (cached != m_enabled.end()) {
        enabled = cached->second;
    } else {
        enabled = ComputeEnabled(command);
        m_enabled[command] = enabled;
        m_stable[command] = !running;
    }
    // Answers given during a script can be out of date by its end, so the window is marked to
    // refresh its status afterwards.
    if (running || paused)
        m_window.MarkStatusRefreshAfterScript();
    // The window's own state is checked on every call and never cached. A cached true therefore
    // reads as false while the window is not the valid active one, and counts again once it is.
    return m_window.IsValidActiveDocWindow() && enabled;
}

void DocWindowStatusController::FlushCommandEnabled(uint32_t command)
{
    // The answer is marked, not erased, so a running script goes on reading the old value and the
    // next query outside a script recomputes it. A command that was never asked about has no entry
    // and needs none.
    auto stable = m_stable.find(command);
    if (stable != m_stable.end())
        stable->second = false;
}

void DocWindowStatusController::CommandEnablingChanged()
{
    // A missing entry counts as not stable, so this unsettles every cached answer at once while
    // keeping the values for a running script. It has to come before the notices below, or a
    // receiver that asks again would get the old answers.
    m_stable.clear();
    if (m_receiver)
        m_receiver->UpdateCommandEnabling(this);
    if (DocWinControllerMac* controller = m_window.GetWindowController())
        controller->ValidateVisibleToolbarItems();
}

// This unsettles every command, not just the navigation ones. What it leaves out, compared with
// CommandEnablingChanged, is the validation of the window's toolbar items.
void DocWindowStatusController::NavCommandEnablingChanged()
{
    m_stable.clear();
    if (m_receiver)
        m_receiver->UpdateNavCommandEnabling(this);
}

// With no script runtime the wheel is allowed; with one, either a running script or a pending
// trigger blocks it.
bool DocWindowStatusController::AllowMouseWheel() const
{
    const Vireo::ScriptRuntimeBase* runtime = gpScriptRuntime;
    if (!runtime)
        return true;
    return !runtime->IsScriptRunning() && !runtime->IsTriggerPending();
}

void DocWindowStatusController::ScriptContinue()
{
    (void)m_window.GetControlMgr().ContinueButton(false, false, false);
}

// A window without a controller has no native window and is never frontmost. Being the main window
// is not enough either: the application must be active and the window outside a modal state.
bool DocWindowStatusController::IsFrontmostWindow() const
{
    DocWinControllerMac* controller = m_window.GetWindowController();
    NSWindow* native = controller ? controller->GetNativeWindowPtr() : nullptr;
    return NSApplication::sharedApplication().isActive() && native && XMLWindow::WindowIsMain(native)
        && !m_window.InModalState();
}

bool DocWindowStatusController::AllowSaveLayout() const
{
    return IsFrontmostWindow() && m_window.HasStateFlag(Vireo::TNWindowModel::kStateLayoutChanged);
}

bool DocWindowStatusController::KeyboardEnabled() const
{
    return m_window.IsValidActiveDocWindow();
}

// The result does not tell success: it is true just for error code 2052, and by then the error has
// already gone to TNError. Blank text returns false without searching.
bool DocWindowStatusController::PerformQuickFind()
{
    DocWindowStatusModel* status = m_window.GetStatusModel();
    if (!status->HasQuickFindText())
        return false;
    const Vireo::unistring text = status->GetQuickFindControlText();
    const Vireo::Error error = m_window.GetDataEntryModel().QuickFind(text);
    if (error)
        TNError::HandleError(TNError(error));
    return error.Code() == 2052;
}

namespace {

// The user's saved finds and the file's recent finds for the window,
// after the menu's items.
void AddFinds(TNDocWindow& window, XMenu* menu)
{
    ClientUserDataDirector::Get().AddFindsUserDataItems(&window, menu, false);
}

}

// The caller owns the menu and must destroy it. The result is null when the window's file is not a
// TNAppFileUser, so callers have to check.
XMenu* DocWindowStatusController::CreateLayoutsMenu()
{
    auto* file = dynamic_cast<TNAppFileUser*>(&m_window.GetFileUser());
    const auto& layout = m_window.GetLayout();
    if (!file)
        return nullptr;
    const bool inLayoutMode = m_window.GetUserMode() == Vireo::DataEntryView::kLayoutMode;
    const int index = layout ? file->GetLayoutCatalog().GetLayoutIndex(layout->GetKey()) : 0;
    XMenu* menu = file->CreateLayoutsMenu(inLayoutMode, inLayoutMode, false, layout.get(), nullptr);
    if (!menu)
        return nullptr;
    // A layout not in the list marks an id no item has.
    const int item = index - 1;
    // The index counts from one, with 0 when the window has no layout. Index 3 gives item 2 and
    // marks 0x80060002; index 0 gives item -1 and marks 0x80067FFF instead.
    menu->MarkItemByCmd(item >= 0 && item < 0x8000 ? kLayoutGroup + uint32_t(item) : kLayoutGroup + 0x7FFF, kMarkCheck);
    return menu;
}

XMenu* DocWindowStatusController::CreateFindMenu()
{
    XMenu* menu = XMenu::Create(1050, Vireo::unistring());
    if (!menu)
        return nullptr;
    const Vireo::unistring findMode = XGetResString(129, 1444);
    const Vireo::unistring modify = GetCommandString(cmd::kEditPreviousFind);
    if (!findMode.empty())
        menu->InsertCommand(findMode, cmd::kFindMode, short(menu->GetItemCount()));
    if (!modify.empty())
        menu->InsertCommand(modify, cmd::kEditPreviousFind, short(menu->GetItemCount()));
    // Inserting at the current item count appends, so the order of these calls is the order in the
    // menu. The dash goes in even when both named items were left out.
    menu->InsertCommand(Vireo::unistring(u"-"), 0, short(menu->GetItemCount()));
    AddFinds(m_window, menu);
    return menu;
}

// Holds the same finds as the find menu, without the commands that lead that one.
XMenu* DocWindowStatusController::CreateSavedFindsMenu()
{
    XMenu* menu = XMenu::Create(1054, Vireo::unistring());
    if (menu)
        AddFinds(m_window, menu);
    return menu;
}


XMenu* DocWindowStatusController::CreateCloudMenu()
{
    XMenu* menu = XMenu::Create(1056, Vireo::unistring());
    if (!menu)
        return nullptr;
    // An item whose text is missing from the resources is left out, so the menu never gets a blank
    // line from here.
    const Vireo::unistring upload = XGetResString(kStrings, 810);
    const Vireo::unistring other = XGetResString(kStrings, 811);
    if (!upload.empty())
        menu->InsertCommand(upload, cmd::kSharingOption4, short(menu->GetItemCount()));
    if (!other.empty())
        menu->InsertCommand(other, cmd::kNetworkSharing, short(menu->GetItemCount()));
    return menu;
}

void DocWindowStatusController::DoFieldTool(const Vireo::CoordPoint& point)
{
    constexpr unsigned char kInsertFieldCursor = 12;
    LAY_Deselect(m_window, true, true);
    // The push and the pop must stay paired around the tracking call, or the insert cursor would
    // remain on the stack after the drag.
    PushCursor(kInsertFieldCursor);
    LMU_LAY_TrackNewFieldCommand::LAY_TrackNewField(m_window, point);
    PopCursor();
}

// Works like DoFieldTool but deselects with a different last argument; the second point is not
// used.
void DocWindowStatusController::DoPartTool(const Vireo::CoordPoint& point, const Vireo::CoordPoint&)
{
    constexpr unsigned char kInsertFieldCursor = 12;
    LAY_Deselect(m_window, true, false);
    PushCursor(kInsertFieldCursor);
    LMU_TrackNewPartCommand::TrackNewPart(m_window, point);
    PopCursor();
}

XMenu* DocWindowStatusController::CreateDeviceGuideMenu()
{
    XMenu* menu = XMenu::Create(231);
    if (!menu)
        return nullptr;
    if (DeviceGuideManager::HasCustomGuide()) {
        int32_t width = 0, height = 0;
        DeviceGuideManager::GetCustomSize(width, height);
        const Vireo::unistring text = Vireo::unistring::FromASCII(std::to_string(width) + " x " + std::to_string(height));
        // The resource menu may already hold a custom item. It is then retitled in place, for
        // example to "800 x 600", and otherwise a new one is appended, so there are never two.
        const int at = menu->GetCommandList().Find(cmd::kCustomDeviceGuide);
        if (at >= 0)
            menu->SetItemText(short(at), text);
        else
            menu->InsertCommand(text, cmd::kCustomDeviceGuide, short(menu->GetItemCount()));
    }
    const int commands = menu->GetCommandList().GetCount();
    for (int position = 0; position < menu->GetItemCount(); ++position) {
        const uint32_t id = position < commands ? menu->GetCommand(position) : cmd::kDeviceGuidesPastEnd;
        if (!id)
            continue;
        const bool shown = id != cmd::kDeviceGuidesItem && DeviceGuideManager::ShowDeviceGuide(id);
        menu->MarkItem(short(position), shown ? kMarkCheck : kMarkNone);
    }
    return menu;
}

XMenu* DocWindowStatusController::BuildOperatorsMenu(int16_t menuID)
{
    XMenu* menu = XMenu::Create(menuID, XGetResString(kStrings, 1060));
    if (!menu)
        return nullptr;
    // The loaded menu may come with items of its own. They are removed first so that only the
    // operators from the string list remain.
    while (menu->GetItemCount() > 0)
        menu->DeleteItemByPosition(0);
    menu->BuildMenuFromStringList(kStrings, 2315, 2335, kOperatorGroup, 2);
    // Operators the resources do not name would show as blank items.
    Vireo::unistring text;
    // Trimming works from the end and stops at the first item with text, so a blank one between
    // two named operators would stay.
    while (menu->GetItemCount() > 0 && menu->GetItemString(menu->GetItemCount() - 1, text) && text.empty())
        menu->DeleteItemByPosition(menu->GetItemCount() - 1);
    return menu;
}

// Takes over the menu and destroys it once tracking returns, so callers must not touch it again.
// Null is accepted, which lets the display methods pass a builder's result straight in.
void DocWindowStatusController::ShowPopup(XMenu* menu, const Vireo::CoordPoint& point)
{
    if (!menu)
        return;
    menu->SetFontSize(kMenuFontSize);
    menu->TrackPopupMenu(AsShort(point.x), AsShort(point.y), MainFrame(), nullptr);
    menu->Destroy();
}

void DocWindowStatusController::DisplayCleanMenu(int16_t menuID, const Vireo::CoordPoint& point)
{
    constexpr short kCleanMenu = 1055;
    XMenu* loaded = XMenu::Create(menuID);
    if (!loaded)
        return;
    // Only the copy is shown, and ShowPopup destroys it. The loaded menu has to be destroyed here,
    // since nothing else holds it.
    XMenu* copy = loaded->Clone(kCleanMenu, true, true, true, false);
    loaded->Destroy();
    ShowPopup(copy, point);
}

// Unlike ShowPopup, this leaves the menu's font size as it was loaded.
void DocWindowStatusController::DisplayPopupMenu(int16_t menuID, const Vireo::CoordPoint& point)
{
    XMenu* menu = XMenu::Create(menuID);
    if (!menu)
        return;
    menu->TrackPopupMenu(AsShort(point.x), AsShort(point.y), MainFrame(), nullptr);
    menu->Destroy();
}

void DocWindowStatusController::DisplayLayoutsMenu(const Vireo::CoordPoint& point, int16_t minimumWidth)
{
    XMenu* menu = CreateLayoutsMenu();
    if (!menu)
        return;
    // This menu does not go through ShowPopup, which has no way to take a minimum width or the
    // position of the checked layout for the tracking call.
    const int marked = menu->GetFirstMarkedItemIndex();
    menu->SetMinimumWidth(minimumWidth);
    menu->SetFontSize(kMenuFontSize);
    menu->TrackContextMenu(AsShort(point.x), AsShort(point.y), MainFrame(), nullptr, marked);
    Destroy(menu);
}

void DocWindowStatusController::DisplayFindMenu(const Vireo::CoordPoint& point)
{
    ShowPopup(CreateFindMenu(), point);
}

void DocWindowStatusController::DisplaySavedFindsMenu(const Vireo::CoordPoint& point)
{
    ShowPopup(CreateSavedFindsMenu(), point);
}

void DocWindowStatusController::DisplayOperatorsMenu(const Vireo::CoordPoint& point)
{
    ShowPopup(BuildOperatorsMenu(10201), point);
}
