/*
 * Ties the library's window model to a native window, its view tree, the status area and the
 * layout tools. Changes reach it as notifications, and most of these just leave marks: in
 * m_statusFlags, in GlobalNeeds, on the layout view, or in the notification consolidator. The work
 * is done later, when OnIdle or UpdateWindow runs a render pass and the status area is refreshed.
 * Script runs, open updates and the suppress count can put that off. The native controller can be
 * missing, so the views are fetched through getters that may return null.
 */
#include "docwindow/TNDocWindow.h"

#include "docwindow/ActiveColumnHeaderInfo.h"

#include "app/ClientUserDataDirector.h"
#include "app/CTNNovaApp.h"
#include "app/SystemFormats.h"
#include "app/TNAppFileUser.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/NovaLayoutObjectRenderProxyManager.h"
#include "DesignSurface/ReferenceGraphics.h"
#include "dialogs/CursorStack.h"
#include "dialogs/TNError.h"
#include "dialogs/TNTaskHandler.h"
#include "docwindow/ColumnHeaderViewController.h"
#include "CUseSystemFormatsDlog.h"
#include "docwindow/NovaColumnHeaderView.h"
#include "docwindow/DocViewController.h"
#include "DocWindowCommands.h"
#include "docwindow/DocWindowShell.h"
#include "docwindow/DocWinControllerMac.h"
#include "docwindow/RULER.h"
#include "docwindow/ScrollerViewController.h"
#include "docwindow/TableHeaderViewController.h"
#include "docwindow/TNDocWindowControllerCocoa.h"
#include "docwindow/ToggleViewController.h"
#include "AppKit/NSWindow.h"
#include "docwindow/DocWindowStatusController.h"
#include "docwindow/DocWindowStatusModel.h"
#include "docwindow/NotificationConsolidator.h"
#include "framework/ScreenConversions.h"
#include "framework/ShellGlobals.h"
#include "layoutmode/GuideViewManager.h"
#include "layoutmode/DocWindowPropMgr.h"
#include "layoutmode/InspectorUI.h"
#include "layoutmode/SelectionPropMgr.h"
#include "layoutmode/SelectionViewManager.h"
#include "docwindow/NovaDocPreviewController.h"
#include "docwindow/NovaLayoutViewController.h"
#include "layoutmode/LAY.h"
#include "layoutmode/LMU_CommandFactory.h"
#include "text/TextView.h"
#include "Lattice/ITopLevelViewBackEnd.h"
#include "Lattice/ScrollView.h"
#include "Stratum/DBResource.h"
#include "docwindow/DSScriptRuntimeBase.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayoutCatalog.h"
#include "Trellis/TNRowSet.h"
#include "Trellis/TNSession.h"
#include "AppKit/NSApplication.h"
#include "Plinth/CommandIds.h"

#include <algorithm>
#include <string>
#include "Stratum/DBError.h"

// Raised before use by both constructors, so the first window gets serial 1 and a copied window
// gets a number of its own.
uint64_t TNDocWindow::m_nextID = 0;

namespace {

// Menus and the layouts menu must be rebuilt.
constexpr uint8_t kNeedsMenusAndLayouts = kNeedsMenuUpdate | kNeedsViewMenuReinstall;

// Confirmations of the delete and revert commands, the text of the found set's.
constexpr int16_t kConfirmDeleteRecord = 3304, kConfirmDeletePortalRow = 3305, kConfirmDeleteFoundSet = 4560,
                  kConfirmDiscardChanges = 3311;
constexpr int16_t kDeleteFoundSetText = 4596;

// Raises the count of reasons to postpone display updates for a scope.
class SuppressUpdates {
public:
    // While the count is above zero ShouldPostponeUpdate answers true. As it is a count and not a
    // flag, scopes may nest, and the inner one does not end the outer one.
    SuppressUpdates() { ++gSuppressUpdates; }
    ~SuppressUpdates() { --gSuppressUpdates; }
    // A copy would lower the count a second time without having raised it.
    SuppressUpdates(const SuppressUpdates&) = delete;
    SuppressUpdates& operator=(const SuppressUpdates&) = delete;
};

// A document window was made or is going.
void WindowsChanged(Vireo::TNSession& session)
{
    // Other kinds of runtime, and a session without one, have nothing to be told.
    if (auto* runtime = dynamic_cast<DSScriptRuntimeBase*>(session.GetScriptRuntime()))
        runtime->NotifyDialogModeDocWindowChanged();
}

}

// Makes a window from scratch. The render proxies get their hooks before the native controller is
// created, and the control manager is initialised last because it works on the controls of that
// controller.
TNDocWindow::TNDocWindow(const Vireo::TNFileUser& fileUser, uint32_t layoutKey, const Vireo::unistring* name,
    const Vireo::XRect* frame, int options)
    : DSDocWindow(fileUser, layoutKey, name, frame, options), m_controlMgr(*this),
      m_statusModel(std::make_unique<DocWindowStatusModel>(*this)),
      m_statusController(std::make_unique<DocWindowStatusController>(*this)),
      m_selectionPropMgr(std::make_unique<SelectionPropMgr>(*this)),
      m_windowPropMgr(std::make_unique<DocWindowPropMgr>(*this)), m_serial(++m_nextID),
      m_screenProxies(std::make_unique<NovaLayoutObjectRenderProxyManager>(*this, "screen render proxies")),
      m_printProxies(std::make_unique<NovaLayoutObjectRenderProxyManager>(*this, "printing render proxies")),
      m_reference(nullptr, ReferenceGraphics::Destroy)
{
    // A new window starts with its status area shown; the copying constructor takes the setting
    // from its source instead.
    SetFlag(kFlagStatusArea, true);
    m_selectionPropMgr->LoadDefaultSelectionAttrs();
    InstallCommandFactory();
    DOCWINDOW_RegisterCommands();
    ConnectRenderProxies();
    CreateOwnerWindow();
    m_controlMgr.Initialize();
    WindowsChanged(GetSession());
}

// Opens a window like another one. Display flags, scales and control settings are taken over,
// while the status model, property managers, proxies and undo factory are made anew, because they
// are bound to this window.
TNDocWindow::TNDocWindow(const TNDocWindow& source, uint32_t layoutKey, const Vireo::unistring* name,
    const Vireo::XRect* frame, int options)
    : DSDocWindow(source, layoutKey, name, frame, options), m_keepFlag(source.m_keepFlag), m_controlMgr(*this),
      m_statusModel(std::make_unique<DocWindowStatusModel>(*this)),
      m_statusController(std::make_unique<DocWindowStatusController>(*this)),
      m_selectionPropMgr(std::make_unique<SelectionPropMgr>(*this)),
      m_windowPropMgr(std::make_unique<DocWindowPropMgr>(*this)), m_previewScale(source.m_previewScale),
      m_otherScale(source.m_otherScale), m_serial(++m_nextID),
      m_screenProxies(std::make_unique<NovaLayoutObjectRenderProxyManager>(*this, "screen render proxies")),
      m_printProxies(std::make_unique<NovaLayoutObjectRenderProxyManager>(*this, "printing render proxies")),
      m_reference(nullptr, ReferenceGraphics::Destroy)
{
    for (uint32_t flag : { kFlagStatusArea, kFlagFormattingBar, kFlagLayoutFormattingBar, kFlagNoFormattingBar })
        SetFlag(flag, source.HasFlag(flag));
    m_controlMgr.CopyStateFrom(source.m_controlMgr);
    InstallCommandFactory();
    DOCWINDOW_RegisterCommands();
    // The copied scale belongs to the mode in force, so it goes into the matching slot. From a
    // preview at 0.5 it lands in m_previewScale, and m_otherScale keeps the source's value.
    if (GetUserMode() == kPreviewMode)
        m_previewScale = m_controlMgr.GetScaleSetting();
    else
        m_otherScale = m_controlMgr.GetScaleSetting();
    ConnectRenderProxies();
    CreateOwnerWindow();
    m_controlMgr.Initialize();
    WindowsChanged(GetSession());
}

TNDocWindow::~TNDocWindow()
{
    DocViewController* doc = GetDocViewController();
    IView* layout = doc ? doc->GetLayoutView() : nullptr;
    // The id is fetched while the views still exist. It is needed further down, after the native
    // window and its views are gone, to drop the text objects still pending for them.
    const IView::ViewID topLevel = layout ? layout->GetTopMostView()->GetViewID() : IView::kNullViewID;
    UpdateFileBasedMenus(*this, true);
    WindowsChanged(GetSession());
    // The host view of the active object refers to the window.
    if (m_activeObjectView)
        m_activeObjectView->RemoveFromParent();
    m_activeObjectView = nullptr;
    SetCardParent(nullptr);
    // Read once, so that pushing and popping the busy cursor depend on the same answer and the
    // cursor stack stays balanced.
    bool card = HasFlag(kFlagCard);
    if (!card)
        PushCursor(kCursorBusy);
    m_selectionPropMgr->StopUsingPropGroup();
    m_windowPropMgr->StopUsingPropGroup();
    // The views go before the status controller, the status model and the render proxies, so these
    // are still there while the window is taken down.
    DisconnectOwnerWindow();
    m_statusController.reset();
    m_statusModel.reset();
    // The window no longer belongs in the view menu, so the menu has to be installed again.
    GlobalNeeds |= kNeedsViewMenuReinstall;
    if (!card)
        PopCursor();
    ChangeCursor(kCursorArrow);
    if (topLevel != IView::kNullViewID)
        TextView::ClearPendingTextObjectsForTopLevelView(topLevel);
    m_screenProxies.reset();
    m_printProxies.reset();
    // The factory goes with the undo manager of the base; it must not
    // outlive the members it was made for. The stored snapshots go too.
    GetCommandManager().Clear();
    GetCommandManager().SetUndoCommandFactory(nullptr);
    m_commandFactory = nullptr;
}

// The command manager owns the factory. m_commandFactory is a plain pointer to it for quick access
// and must be cleared when the manager lets go, as the destructor does.
void TNDocWindow::InstallCommandFactory()
{
    auto factory = std::make_shared<LMU_CommandFactory>(*this);
    m_commandFactory = factory.get();
    GetCommandManager().SetUndoCommandFactory(std::move(factory));
}

void TNDocWindow::ConnectRenderProxies()
{
    // Lets the screen proxies find out whether the layout view is out of date and have it rebuilt
    // before they draw. The print proxies get no such hooks; they are marked for printing instead.
    m_screenProxies->SetLayoutViewHooks([this] { return GetLayoutViewNeedsUpdate(); },
        [this] { RebuildLayoutViewIfNeeded(); });
    m_printProxies->SetForPrinting(true);
}

// The window style is settled when the controller is made, so a change of style means a new
// controller. The old one is taken down first, so two native windows do not serve one model.
void TNDocWindow::CreateOwnerWindow(bool kiosk)
{
    if (m_controller)
        DisconnectOwnerWindow();
    m_kioskStyle = kiosk;
    m_controller = std::make_unique<DocWinControllerMac>(*this, GetWindowName(), true, kiosk);
}

// Null while no controller exists, which is the case between DisconnectOwnerWindow and the next
// CreateOwnerWindow.
ScrollerViewController* TNDocWindow::GetScrollerViewController() const
{
    return m_controller ? m_controller->GetScrollerViewController() : nullptr;
}

DocViewController* TNDocWindow::GetDocViewController() const
{
    return m_controller ? m_controller->GetDocViewController() : nullptr;
}

// Kiosk mode hides the status area unless the window is modal. The flag itself is left alone, so
// the area comes back when kiosk mode ends.
bool TNDocWindow::IsStatusAreaVisible() const
{
    return HasFlag(kFlagStatusArea) && (!IsKioskMode() || HasFlag(kFlagModal));
}

void TNDocWindow::SetStatusAreaVisible(bool visible)
{
    // Compares with the stored flag and not with what is seen, so a change made in kiosk mode is
    // kept although nothing appears.
    if (visible == HasFlag(kFlagStatusArea))
        return;
    SetFlag(kFlagStatusArea, visible);
    MarkStatusArea();
    m_statusFlags |= kStatusShownChanged;
    ResizeControlsToWindow();
}

// Layout mode has a flag of its own and does not ask about kiosk mode. In the other modes the bar
// can be switched off by its flag, by a kiosk window that is not modal, or by
// kFlagNoFormattingBar.
bool TNDocWindow::IsFormattingBarVisible() const
{
    if (GetUserMode() == kLayoutMode)
        return HasFlag(kFlagLayoutFormattingBar);
    if (!HasFlag(kFlagFormattingBar) || (IsKioskMode() && !HasFlag(kFlagModal)))
        return false;
    return !HasFlag(kFlagNoFormattingBar);
}

// True flips the flag that belongs to the current mode. False changes no flag and just brings the
// status area and the controls up to date.
void TNDocWindow::SetFormattingBarVisible(bool toggle)
{
    if (toggle) {
        const uint32_t flag = GetUserMode() == kLayoutMode ? kFlagLayoutFormattingBar : kFlagFormattingBar;
        SetFlag(flag, !HasFlag(flag));
    }
    MarkStatusArea();
    ResizeControlsToWindow();
}

void TNDocWindow::DisconnectOwnerWindow()
{
    if (!m_controller)
        return;
    // Taking the views down can ask for redraws; these are held back until the controller is gone.
    SuppressUpdates suppress;
    m_controller.reset();
}

// Null outside layout mode, even when a controller from layout work is still around.
SelectionViewManager* TNDocWindow::GetSelectionViewManager() const
{
    if (GetUserMode() != kLayoutMode)
        return nullptr;
    DocViewController* doc = GetDocViewController();
    NovaLayoutViewController* controller = doc ? doc->GetLayoutViewController() : nullptr;
    return controller ? controller->GetSelectionViewManager() : nullptr;
}

// Saves the edits made in layout mode. An empty error means that the window may go on; the
// selection is then dropped, and the undo steps with it, since they describe edits that are now
// finished.
Vireo::Error TNDocWindow::CommitLayoutEdits()
{
    Vireo::Error e = LAY_Commit(*this, Ask::Yes, StayInLayoutMode::No);
    // A file that cannot take the edits has said so; the mode still changes.
    if (e && e.Code() != 6)
        return e;
    LAY_Deselect(*this, false, true);
    GetCommandManager().Clear();
    return {};
}

// Answers whether the window may close. Unsaved layout edits are settled first, then the base
// class is asked, and a refusal from either stops the rest.
bool TNDocWindow::OnCloseWindow()
{
    if (GetUserMode() == kLayoutMode && CommitLayoutEdits())
        return false;
    if (!DSDocWindow::OnCloseWindow())
        return false;
    const auto& windows = GetFileUser().GetWindows();
    const bool last = windows.size() == 1 && windows.front() == this;
    DocWindowShell* shell = DOCWINDOW_Shell();
    // The script workspaces belong to the file, so they are closed along with its last window. A
    // true answer from the shell keeps the window open.
    return !(last && shell && shell->CloseScriptWorkspaces(GetFileUser()));
}

void TNDocWindow::MarkLayoutViewForRebuild()
{
    if (DocViewController* doc = GetDocViewController())
        doc->LayoutViewNeedsUpdate(true);
}

// Sets the transition flag and tells whether this call was the one to set it. The caller clears
// the flag just in that case, so an inner change does not end the transition of an outer one.
bool TNDocWindow::HoldTransitionFlag()
{
    bool wasClear = !HasFlag(kTransitionFlag);
    if (wasClear)
        SetFlag(kTransitionFlag, true);
    return wasClear;
}

Vireo::Error TNDocWindow::Init()
{
    // A failure leaves before the transition flag and the busy cursor are touched, so there is
    // nothing to undo.
    if (Vireo::Error e = DSDocWindow::Init())
        return e;
    // The starting point for OnRowSetChange, which compares the current row with it to find out
    // whether the selection moved.
    m_selectedRow = GetCurrentRowKey();
    bool wasClear = HoldTransitionFlag();
    PushCursor(kCursorBusy);
    m_statusModel->EntireModelChanged();
    Vireo::XRect frame = GetFrame();
    // An empty or inverted frame means no place was given; the native window then stays where the
    // controller put it.
    if (frame.right > frame.left && frame.bottom > frame.top) {
        DesktopToGlobalWindowRect(frame);
        // A frame kept from other screens comes back where it can be seen.
        Vireo::XRect userState = frame;
        m_controller->EnsureWindowRectsAreOnScreen(frame, userState);
        m_controller->SetWindowBounds(frame, false);
    }
    // Read back from the window instead of copied from the frame, as the window may have been
    // placed differently. Both remembered rectangles start out the same.
    m_controller->GetWindowBounds(m_controller->StandardRect());
    m_controller->UserStateRect() = m_controller->StandardRect();
    MarkStatusArea();
    MarkLayoutViewForRebuild();
    if (ScrollerViewController* scroller = GetScrollerViewController())
        scroller->SetScaleFactor(float(GetDataEntryScaleFactor()));
    ResizeControlsToWindow();
    PopCursor();
    if (wasClear)
        SetFlag(kTransitionFlag, false);
    if (GetUserMode() == kPreviewMode)
        m_inPreview = true;
    m_controller->UpdateTitlebarButtons();
    UpdateFileBasedMenus(*this, false);
    // Shown last, when size, scale and title bar are settled and the transition flag is cleared.
    if (Vireo::TNWindowModel::IsVisible())
        ShowWindow();
    return {};
}

// Asks for a full status refresh at the next chance. The gutter is marked as well, but just for a
// window that is ready to draw.
void TNDocWindow::MarkStatusArea()
{
    m_statusFlags |= kStatusRefresh;
    if (IsReady())
        m_statusFlags |= kGutterRedraw;
}

// The controller takes note of the new window view first, then the control manager fits its
// controls, and the hook runs last so that data entry finds the controls in their final places.
void TNDocWindow::ResizeControlsToWindow()
{
    if (!m_controller)
        return;
    m_controller->WindowViewChangeNotification(false);
    m_controlMgr.ResizeToWindow();
    if (sDataEntryHooks.controlsMoved)
        sDataEntryHooks.controlsMoved(*this);
}

// Remembers the scale of the mode being left. Preview has its own slot and browse, find and layout
// share the other, so a browse window at 1.5 returns to 1.5 after a preview at another scale. The
// value is read before the base class leaves the mode.
void TNDocWindow::ExitMode(int16_t mode)
{
    switch (mode) {
    case kBrowseMode:
    case kFindMode:
    case kLayoutMode:
        m_otherScale = m_controlMgr.GetScaleSetting();
        break;
    case kPreviewMode:
        m_previewScale = m_controlMgr.GetScaleSetting();
        break;
    default:
        break;
    }
    DSDocWindow::ExitMode(mode);
}

// Brings the window in line with a new mode: scale, layout view, selection, preview and scroll
// position. The transition flag is held for the whole change, and each way out must clear it if
// this call set it.
void TNDocWindow::OnModeChange(int16_t previous)
{
    bool wasClear = HoldTransitionFlag();
    DSDocWindow::OnModeChange(previous);
    DropCachedLayoutWidth();
    int16_t current = GetUserMode();
    // The inspector works in layout mode only.
    InspectorUI::GetInstance().UserModeChanged(current);
    // Printing changes nothing on the screen. The way out here comes before the busy cursor is
    // pushed, so the flag is all that needs to be put back.
    if (current == kPrintingMode) {
        if (wasClear)
            SetFlag(kTransitionFlag, false);
        return;
    }
    PushCursor(kCursorBusy);
    if (m_controller)
        m_controller->CloseSystemColorPicker();
    GlobalNeeds |= kNeedsMenusAndLayouts;
    // Picks the slot that ExitMode filled, so preview gets its own scale back and the other modes
    // share theirs.
    m_controlMgr.SetScaleSetting(current == kPreviewMode ? m_previewScale : m_otherScale);
    MarkStatusArea();
    bool scrollTop = false;
    if (IsMultiRowView()) {
        if (m_controller)
            MarkLayoutViewForRebuild();
        // Relies on the order of the mode constants: a list goes to the top for the modes from
        // kFindMode up to kPreviewMode.
        scrollTop = current >= kFindMode && current <= kPreviewMode;
        if (m_controller)
            m_controller->WindowViewChangeNotification(false);
        GetConsolidator().OnHeaderFooterRowChange();
    } else if (previous <= kFindMode && current <= kFindMode) {
        // For a change among the modes up to kFindMode, a form needs just its current row drawn
        // again, and the scroll position stays.
        GetConsolidator().OnRowDataChange(GetCurrentRowKey(), false, false);
    } else {
        GetConsolidator().OnAllChange();
        // A form keeps its scroll position between browse and layout mode. From browse to layout
        // scrollTop stays false; from preview to browse it is true, because preview does not keep
        // the position.
        bool previousKeeps = previous == kBrowseMode || previous == kLayoutMode;
        scrollTop = !previousKeeps || (current != kBrowseMode && current != kLayoutMode);
    }
    if (previous == kLayoutMode)
        RestoreDefaultVisiblePanelIndexes();
    // The mode can be reported without having changed; the layout view is then not rebuilt here
    // for a form.
    bool reallyChanged = previous != current;
    bool layoutLike = previous == kLayoutMode || previous == kPreviewMode || current == kLayoutMode
        || current == kPreviewMode;
    if (reallyChanged && layoutLike && m_controller)
        MarkLayoutViewForRebuild();
    if (current == kBrowseMode || current == kFindMode)
        SetRowSelectionInView();
    if (current == kPreviewMode)
        m_inPreview = true;
    else if (previous == kPreviewMode)
        m_inPreview = false;
    // Entering and leaving are tied to crossing the border of preview, so a repeated report of
    // preview mode does not start it twice.
    if (current == kPreviewMode && previous != kPreviewMode)
        Preview_Enter();
    else if (previous == kPreviewMode && current != kPreviewMode)
        Preview_Exit();
    ResizeControlsToWindow();
    // Done after the resize, so that the scroll goes by the new control sizes and not by those of
    // the old mode.
    if (scrollTop)
        m_controlMgr.ScrollTo(1, 1, 1);
    PopCursor();
    if (current == kLayoutMode)
        m_windowPropMgr->UpdateValues();
    if (wasClear)
        SetFlag(kTransitionFlag, false);
}

void TNDocWindow::RestoreDefaultVisiblePanelIndexes()
{
    // The panel containers show their default panel; the library keeps no
    // shown panel of its own yet, so only the reset is counted.
    ++m_panelResets;
}

// Drops whatever belonged to the former layout: proxy images, chosen part, half-made objects, undo
// steps and preview pages. The views and menus are then marked to be made again for the new one.
void TNDocWindow::OnLayoutChange()
{
    // The library reports a layout switch and a reload alike.
    m_screenProxies->InvalidateAllImages();
    {
        // The inner scope ends the suppression right after the base class is done, so the steps
        // below run with updates allowed again.
        SuppressUpdates suppress;
        DSDocWindow::OnLayoutChange();
    }
    ClientUserDataDirector::Get().OnLayoutSwitch(this);
    RestoreDefaultVisiblePanelIndexes();
    // -1 stands for no chosen part; an index from the old layout could point at another part in
    // the new one.
    m_selectedPart = -1;
    m_objectCreation = false;
    m_partLabelState = 0;
    if (m_controller)
        MarkLayoutViewForRebuild();
    ResizeControlsToWindow();
    if (GetUserMode() == kLayoutMode) {
        // The stored steps refer to objects of the former layout and could not be undone in this
        // one.
        GetCommandManager().Clear();
        m_controlMgr.ScrollTo(1, 1, 1);
    } else {
        // A form starts at its top. A list is not sent there; its current row is marked in the
        // view instead.
        if (!IsMultiRowView())
            m_controlMgr.ScrollTo(1, 1, 1);
        SetRowSelectionInView();
    }
    m_inPreview = m_inPreview && GetUserMode() == kPreviewMode;
    // Another layout's pages start again at the first.
    if (GetUserMode() == kPreviewMode && m_preview) {
        Preview_Reset();
        long long first = 1;
        Preview_SetupPage(first);
    }
    GlobalNeeds |= kNeedsMenusAndLayouts;
    MarkStatusArea();
    GetConsolidator().OnAllChange();
    m_windowPropMgr->UpdateValues();
}

void TNDocWindow::OnViewChange()
{
    MarkStatusArea();
    ResizeControlsToWindow();
    if (m_controller)
        MarkLayoutViewForRebuild();
    // A form starts at its top in the new view. Lists are left where they are, and so is layout
    // mode.
    if (!IsMultiRowView() && GetUserMode() != kLayoutMode)
        m_controlMgr.ScrollTo(1, 1, 1);
    GlobalNeeds |= kNeedsMenusAndLayouts;
}

void TNDocWindow::OnLayoutListChange()
{
    // In layout mode the book in the status area steps through the layouts, so its count depends
    // on this list; in other modes it counts something else.
    if (GetUserMode() == kLayoutMode)
        MarkStatusArea();
    GlobalNeeds |= kNeedsMenusAndLayouts;
}

void TNDocWindow::OnThemeChange()
{
    DSDocWindow::OnThemeChange();
    if (m_controller)
        MarkLayoutViewForRebuild();
    // A theme can change the look of selected objects without an edit, so the property manager is
    // told to look again.
    m_selectionPropMgr->PropertiesMayHaveChanged(false);
}

// Shows the result of a query and puts the code of the answer in place of the error. While a
// script that suppresses dialogs runs, nothing is shown and the caller's error stays as it was.
void TNDocWindow::ConfirmQueryResult(Vireo::DBError& error)
{
    if (Vireo::ScriptRuntimeBase* rt = GetScriptRuntime(); rt && rt->IsScriptRunning() && rt->SuppressesErrorDialogs())
        return;
    TNError answer(error);
    TNError::HandleQueryResult(answer);
    error = Vireo::DBError(answer.Code());
}

// The result says whether to go on. After a cancel the action reads kSort all the same, so the
// caller must go by the result first.
bool TNDocWindow::SpecifySortSpec(Vireo::DBSortSpec& spec, Vireo::DataEntryView::SortAction& action)
{
    DocWindowShell* shell = DOCWINDOW_Shell();
    if (!shell)
        return DSDocWindow::SpecifySortSpec(spec, action);
    const SortAnswer answer = shell->AskSortOrder(*this, spec);
    action = answer == SortAnswer::kUnsort ? Vireo::DataEntryView::kUnsort : Vireo::DataEntryView::kSort;
    return answer != SortAnswer::kCancel;
}

// The shell can change the count in place. Without a shell the base class decides.
bool TNDocWindow::SpecifyOmitCount(long long& count)
{
    DocWindowShell* shell = DOCWINDOW_Shell();
    if (!shell)
        return DSDocWindow::SpecifyOmitCount(count);
    return shell->AskOmitCount(*this, count);
}

// The field name and the number of found records are set as the alert's parameters before it is
// shown, since the alert itself is given just its number. Button 1 means go on.
bool TNDocWindow::ConfirmRelookup(Vireo::DBField& field)
{
    constexpr int16_t kConfirmRelookup = 3307;
    Vireo::unistring name;
    (void)field.GetName(name);
    const uint64_t count = GetRowSet() ? GetRowSet()->GetRowCount() : 0;
    TNError::ErrorParamText(name, {}, Vireo::unistring::FromASCII(std::to_string(count)), {});
    return TNError::ConfirmAlert(TNError(kConfirmRelookup)) == 1;
}

// Prepares the error and its two texts and shows nothing itself; the texts wait for the alert that
// reports the error.
void TNDocWindow::SetBulkError(Vireo::DBError& error, const Vireo::unistring& text1, const Vireo::unistring& text2)
{
    constexpr int16_t kBulkError = 2040;
    error = Vireo::DBError(kBulkError);
    TNError::ErrorParamText(text1, text2, {}, {});
}

// Asks once whether to use the system's formats, and just for a file with foreign formats whose
// options call for the question.
void TNDocWindow::AskUseSystemFormat()
{
    if (!GetFileUser().HasStateFlag(Vireo::TNFileUser::kStateForeignFormats))
        return;
    auto* file = dynamic_cast<TNAppFileUser*>(&GetFileUser());
    if (!file || !(file->FileOptions() & kFileOptionAskSystemFormats) || !HasStateFlag(kStateFormatsNotAsked))
        return;
    // Cleared before the tests below, so the question counts as asked even when a script, a hidden
    // window or suppressed alerts keep the dialog away.
    SetStateFlag(kStateFormatsNotAsked, false);
    const Vireo::ScriptRuntimeBase* runtime = GetScriptRuntime();
    if ((runtime && runtime->IsScriptRunning()) || !m_controller || !m_controller->IsVisible() || gSuppressAlerts)
        return;
    CUseSystemFormatsDlog dialog(*this);
    SetUseSystemFormats(false, dialog.DoModal() == CUseSystemFormatsDlog::kUseSystem);
}

// With toggle the present state is turned round and value is ignored; otherwise value is the new
// state.
void TNDocWindow::SetUseSystemFormats(bool toggle, bool value)
{
    const bool state = toggle ? !UsesSystemFormats() : value;
    SetStateFlag(kStateSystemFormats, state);
    const Vireo::DBLocale locale = state ? SYSFMT_SystemLocale() : SYSFMT_FileLocale();
    // Screen and print proxies get the same locale, so dates and numbers read the same on paper as
    // in the window.
    m_screenProxies->SetLocale(locale);
    m_printProxies->SetLocale(locale);
    InvalContentArea();
    GetConsolidator().OnAllChange();
}

// The menu belongs to the status controller, so without a visible status area the answer is false
// and nothing opens. The place given is the window's top left corner.
bool TNDocWindow::InvokeSymbolPopup() const
{
    if (!m_controller || !m_statusController || !IsStatusAreaVisible())
        return false;
    const Vireo::XRect& frame = GetFrame();
    m_statusController->DisplayOperatorsMenu(Vireo::CoordPoint { double(frame.left), double(frame.top) });
    return true;
}

// Asks for a number and goes there. In layout mode it counts layouts, in the other modes whatever
// the control manager's book holds, such as records or pages.
void TNDocWindow::DoGotoSpecifyRecord()
{
    DocWindowShell* shell = DOCWINDOW_Shell();
    if (!shell)
        return;
    long long current = 0;
    long long count = 0;
    // Layout mode's book goes through the layouts of the file.
    if (GetUserMode() == kLayoutMode) {
        Vireo::TNLayoutCatalog& layouts = GetFileUser().GetLayoutCatalog();
        count = static_cast<long long>(layouts.Count());
        current = layouts.GetLayoutIndex(GetLayoutKey());
        if (count < 1 || !shell->AskRecordNumber(*this, current, count))
            return;
        // Numbers start at 1, and an answer outside the range is moved to its nearest end: 12 of
        // 10 layouts becomes 10, and 0 becomes 1.
        current = std::max(1LL, std::min(current, count));
        // No move takes place for a layout without a key or for the one already shown.
        if (Vireo::TNLayout::Key key = layouts.GetLayoutKey(int(current)); key && key != GetLayoutKey())
            if (Vireo::Error e = GotoLayout(key))
                TNError::HandleError(e);
        return;
    }
    m_controlMgr.GetBookValues(current, count);
    // A preview that has not laid out every page does not know its count.
    const bool preview = GetUserMode() == kPreviewMode;
    // The largest book value stands in for the count, so the user can name a page that has not
    // been laid out yet.
    if (preview && !(m_preview && m_preview->HasPreviewFlags(IDocPreviewController::kAllPagesArranged)))
        count = ControlMgr::kMaxBookValue;
    if (!shell->AskRecordNumber(*this, current, count))
        return;
    // Pages beyond those laid out are laid out on the way.
    (void)m_controlMgr.ApplyBookValue(current, preview);
}

// Just collects the change. The consolidator holds it until SendPendingNotifications runs in a
// render pass or in idle time, so many changes can end in one redraw.
void TNDocWindow::OnDataChange(uint64_t rid)
{
    GetConsolidator().OnDataChange(rid);
}

void TNDocWindow::OnDataChange()
{
    GetConsolidator().OnAllChange();
}

void TNDocWindow::OnRelatedDataChange(uint64_t table, uint64_t rid)
{
    GetConsolidator().OnRelatedRowDataChange(table, rid);
}

// Summaries wait while the user has typed into a record that is not yet committed. The row set
// keeps its mark, and OnIdle tries again later.
void TNDocWindow::OnSummaryValuesChange()
{
    if (!UserHasActiveRow(*this) && GetRowSet())
        GetConsolidator().OnSummaryDataChange();
}

namespace {

// A full redraw shows fresh summaries.
void SummariesShown(TNDocWindow& window)
{
    // The mark is cleared once the summaries will really be drawn. Inside an open update, or with
    // typed text pending, it stays set for OnIdle to find.
    if (window.GetUpdateNesting() == 0 && !TNDocWindow::UserHasActiveRow(window) && window.GetRowSet())
        window.GetRowSet()->SetSummariesChanged(false);
}

}

namespace {

bool BrowseOrFind(int16_t mode)
{
    return mode == Vireo::DataEntryView::kBrowseMode || mode == Vireo::DataEntryView::kFindMode;
}

}

// Brings the view in line with a changed or reordered found set. Preview starts its pages over,
// browse and find refresh their rows, and the remaining modes show no found set here.
void TNDocWindow::OnRowSetChange()
{
    // Other records, or the same in another order, make other pages.
    if (GetUserMode() == kPreviewMode && m_preview) {
        Preview_Restart();
        return;
    }
    if (!BrowseOrFind(GetUserMode()))
        return;
    NotificationConsolidator& consolidator = GetConsolidator();
    if (IsMultiRowView()) {
        consolidator.NeedsToUpdateMultiRowView(true);
        // The row with the active object is built along with the object, so it has to be made
        // again too when its place in the list changes.
        if (GetDataEntryModel().GetActiveObject()) {
            consolidator.NotifyChangeInActiveObjectModel();
            consolidator.NeedsToBuildMultiRowViewCurrentRow();
        }
        m_controlMgr.AdjustScrollBars();
        consolidator.InvalRow(GetCurrentRowKey());
    }
    InvalContentArea();
    UpdateTableHeaderSortViews();
    // OnRowSelectionChange marks the status area itself, so the mark is set here just when the row
    // stayed the same.
    if (GetCurrentRowKey() != m_selectedRow)
        OnRowSelectionChange();
    else
        MarkStatusArea();
}

namespace {

// Walks from the window to the column headers and stops with null at the first missing step, which
// includes every view other than the table.
NovaColumnHeaderView* TableColumnHeader(TNDocWindow& window)
{
    DocViewController* doc = window.GetViewStyle() == Vireo::DataEntryView::kTableView ? window.GetDocViewController() : nullptr;
    TableHeaderViewController* table = doc ? doc->GetTableHeaderViewController() : nullptr;
    ColumnHeaderViewController* columns = table ? table->GetColumnHeaderViewController() : nullptr;
    return columns ? columns->GetHeaderView() : nullptr;
}

}

void TNDocWindow::UpdateTableHeaderSortViews()
{
    if (CVColumnHeaderView* header = TableColumnHeader(*this))
        header->UpdateHeaderSortViews();
}

void TNDocWindow::InvalTableColumnHeaders()
{
    if (CVColumnHeaderView* header = TableColumnHeader(*this))
        header->NeedsDisplay();
}

// Moves the highlighted icon place from one column header to another. The old place is redrawn
// before it is overwritten, then the new one; an empty rectangle means that no header is hot.
void TNDocWindow::UpdateHotColumnHeaderIconRect(const Vireo::CoordRect& rect)
{
    if (rect == m_hotColumnHeaderIcon || !ShouldShowColumnHeaderMenuIcon())
        return;
    CVColumnHeaderView* header = TableColumnHeader(*this);
    if (header && !m_hotColumnHeaderIcon.IsEmpty())
        header->NeedsDisplayInRect(m_hotColumnHeaderIcon, false);
    m_hotColumnHeaderIcon = rect;
    if (header && !rect.IsEmpty())
        header->NeedsDisplayInRect(rect, false);
}

// A changed count touches the status area in both forms and lists, but scroll bars and row views
// just in lists.
void TNDocWindow::OnRowCountChange()
{
    if (!BrowseOrFind(GetUserMode()))
        return;
    MarkStatusArea();
    if (!IsMultiRowView())
        return;
    NotificationConsolidator& consolidator = GetConsolidator();
    consolidator.NeedsToUpdateMultiRowView(true);
    if (GetDataEntryModel().GetActiveObject())
        consolidator.NeedsToBuildMultiRowViewCurrentRow();
    m_controlMgr.AdjustScrollBars();
    consolidator.InvalRow(GetCurrentRowKey());
}

void TNDocWindow::OnRowStateChange()
{
    // The status area shows facts about the current row, so both are refreshed.
    MarkStatusArea();
    GetConsolidator().InvalRow(GetCurrentRowKey());
}

void TNDocWindow::OnRowSelectionChange()
{
    NotificationConsolidator& consolidator = GetConsolidator();
    // Kept before m_selectedRow is overwritten, because the row that loses the selection has to be
    // redrawn as well.
    const uint64_t previous = m_selectedRow;
    const uint64_t current = GetCurrentRowKey();
    m_selectedRow = current;
    consolidator.NeedsToSetRowSelectionInView();
    MarkStatusArea();
    m_statusFlags |= kNavChanged;
    // The library keeps no per-layout rendering flags yet: every list row
    // draws its selection into its data.
    const bool rowsShowSelection = IsMultiRowView();
    // A form shows another record altogether, and a list coming from no row (key 0) has no old row
    // to repair, so everything is refreshed. Otherwise, going from row 5 to row 8 redraws those
    // two and the header and footer.
    if (!IsMultiRowView() || (rowsShowSelection && previous == 0)) {
        consolidator.OnAllChange();
        return;
    }
    consolidator.OnHeaderFooterRowChange();
    if (rowsShowSelection) {
        consolidator.OnRowDataChange(previous, true, true);
        consolidator.OnRowDataChange(current, true, true);
    }
    // Key 0 is no row, so it has no selection state to take back.
    if (previous != 0)
        consolidator.OnRowSelectionStateChange(previous, false);
    consolidator.OnRowSelectionStateChange(current, false);
}

// Redraws the whole window at once; the three arguments make no difference. Marking the window is
// skipped when a full update is already waiting, since that covers it.
void TNDocWindow::RefreshWindow(bool, bool, bool)
{
    if (!GetConsolidator().IsFullUpdatePending())
        InvalWindow();
    UpdateWindow(false, true);
    MarkStatusArea();
    UpdateStatusAreaAsNeeded();
}

// Tells whether the user has typed something not yet committed. An active object in this window
// settles the answer alone; just without one is the top document window asked.
bool TNDocWindow::UserHasActiveRow(const TNDocWindow& window)
{
    auto unsaved = [](Vireo::TNWindowModel& w) {
        Vireo::ActiveObjectBase* active = w.GetDataEntryModel().GetActiveObject();
        return active && active->TypedSinceEntry();
    };
    if (Vireo::ActiveObjectBase* own = const_cast<TNDocWindow&>(window).GetDataEntryModel().GetActiveObject())
        return own->TypedSinceEntry();
    Vireo::TNWindowModel* top = CTNNovaApp::TopDocumentWindow(false, true);
    return top && unsaved(*top);
}

void TNDocWindow::RecalcLayoutDisplayBoundsIfNeeded(bool noRelayout)
{
    if (!m_layoutBoundsStale)
        return;
    // Cleared before the work, so a call that comes back here during the recalculation returns at
    // once instead of going round again.
    m_layoutBoundsStale = false;
    DSDocWindow::RecalcLayoutDisplayBoundsIfNeeded();
    const auto& layout = GetLayout();
    if (!layout)
        return;
    // Anchored objects follow what the window shows, or the paper.
    Vireo::CoordSize size { 0, 0 };
    const int16_t mode = GetUserMode();
    // A scale of zero or less counts as 1, which also keeps the division below from dividing by
    // zero.
    const double scale = GetDataEntryScaleFactor() > 0 ? GetDataEntryScaleFactor() : 1.0;
    // Layout mode and the table keep the size 0 by 0. Preview and printing go by the page width
    // with -1 as height, a list by the shown width with height 0, and a form by both.
    if (mode != kLayoutMode && !IsTableView()) {
        if (mode == kPreviewMode || mode == kPrintingMode) {
            Vireo::CoordRect page;
            GetPageRect(page);
            size = { page.width, -1 };
        } else {
            const Vireo::CoordRect shown = GetScrollableViewBounds();
            size = { shown.width, IsMultiRowView() ? 0 : shown.height };
            ScrollerViewController* scroller = GetScrollerViewController();
            // Before the viewport has a width, the content frame fills in. It is measured after
            // scaling, so 800 at a scale of 2 gives 400.
            if (size.width == 0 && scroller && scroller->GetScrollView())
                size.width = scroller->GetScrollView()->GetContentFrame().width / scale;
        }
    }
    const Vireo::TNLayout::AutoresizeChange change = layout->SetAutoresizeViewSize(size, scale);
    if (!noRelayout)
        RelayoutIfNeeded(change);
}

LayoutViewController* TNDocWindow::GetLayoutViewController() const
{
    DocViewController* doc = GetDocViewController();
    return doc ? doc->GetLayoutViewController() : nullptr;
}

// The part of the layout now in view, in the layout's own coordinates. The scroll position is
// given in the document view, hence the conversion; with a view missing the result is empty.
Vireo::CoordRect TNDocWindow::GetScrollableViewportBoundsInTermsOfLayoutView() const
{
    ScrollerViewController* scroller = GetScrollerViewController();
    DocViewController* doc = GetDocViewController();
    ScrollView* view = scroller ? scroller->GetScrollView() : nullptr;
    IView* layout = doc ? doc->GetLayoutView() : nullptr;
    if (!view || !layout || !view->GetDocumentView())
        return {};
    const Vireo::CoordPoint at = view->GetScrollPosition();
    const Vireo::CoordRect shown { at.x, at.y, view->GetContentFrame().width, view->GetContentFrame().height };
    return layout->ConvertRectFromView(shown, view->GetDocumentView());
}

void TNDocWindow::SetDocumentBoundsInTermsOfLayoutView(const Vireo::CoordRect& bounds)
{
    ScrollerViewController* scroller = GetScrollerViewController();
    DocViewController* doc = GetDocViewController();
    ScrollView* view = scroller ? scroller->GetScrollView() : nullptr;
    IView* layout = doc ? doc->GetLayoutView() : nullptr;
    if (!view || !layout || !view->GetDocumentView())
        return;
    // Must come before the conversion, which depends on where the document view and the layout
    // lie.
    scroller->FitDocumentViewToLayout();
    Vireo::CoordRect document = layout->ConvertRectToView(bounds, view->GetDocumentView());
    // What lies left of and above the layout (the part labels' column)
    // stays in reach.
    document = { 0, 0, std::max(0.0, document.Right()), std::max(0.0, document.Bottom()) };
    // Leaves the scroll view alone when nothing changed, which spares it a needless adjustment.
    if (document == view->GetDocumentBounds())
        return;
    view->SetDocumentBounds(document);
}

void TNDocWindow::UpdateGutterAreaAsNeeded()
{
    // The gutter's cells follow the rows in the viewport, which scrolling changes too.
    if (!(m_statusFlags & kGutterRedraw) && !IsMultiRowView())
        return;
    m_statusFlags &= ~kGutterRedraw;
    if (ScrollerViewController* scroller = GetScrollerViewController())
        scroller->UpdateGutterView();
}

namespace {

double PartHeight(const Vireo::TNLayout& layout, Vireo::LayoutPart::PartType type)
{
    // A layout without this part counts as height 0, so callers can add up parts without asking
    // which exist.
    const int i = layout.GetPartList().FindPart(type);
    return i < 0 ? 0 : layout.GetPartList().GetPart(size_t(i)).GetHeight();
}

// A list shows its title header above its header, apart from the rows.
double HeaderAreaHeight(const TNDocWindow& window)
{
    const Vireo::TNLayout& layout = *window.GetLayout();
    const double title = window.GetViewStyle() == Vireo::DataEntryView::kListView
        ? PartHeight(layout, Vireo::LayoutPart::kTitleHeader)
        : 0;
    return title + PartHeight(layout, Vireo::LayoutPart::kHeader);
}

// The content height left for the rows and the list areas.
double ListAreaHeight(const TNDocWindow& window)
{
    // The navigation parts are taken off at their plain height, while the callers multiply header
    // and footer by the scale.
    const auto& layout = *window.GetLayout();
    return window.GetAvailableContentFrame().height - PartHeight(layout, Vireo::LayoutPart::kTopNavigation)
        - PartHeight(layout, Vireo::LayoutPart::kBottomNavigation);
}

}

// The header is shown if it leaves more than 5 units, times the scale, for the rows. With an area
// of 300 and a header of 100, a scale of 1 compares 295 with 100 and shows it; a scale of 3
// compares 285 with 300 and hides it.
bool TNDocWindow::ShouldDisplayMultiRowViewHeader() const
{
    if (!DSDocWindow::ShouldDisplayMultiRowViewHeader())
        return false;
    const double scale = GetScaleSetting();
    return ListAreaHeight(*this) - 5 * scale > HeaderAreaHeight(*this) * scale;
}

// The header's height is set aside first, so the footer gives way before the header does. With an
// area of 300, a header of 100 and a footer of 200 at scale 1, 195 is not more than 200 and the
// footer stays hidden.
bool TNDocWindow::ShouldDisplayMultiRowViewFooter() const
{
    if (!DSDocWindow::ShouldDisplayMultiRowViewFooter())
        return false;
    const double scale = GetScaleSetting();
    const auto& layout = *GetLayout();
    return ListAreaHeight(*this) - (HeaderAreaHeight(*this) + 5) * scale
        > PartHeight(layout, Vireo::LayoutPart::kFooter) * scale;
}

// Gives 23 for the table, 3 for a list and 4 for a form; the list is one narrower than the form.
int16_t TNDocWindow::GetGutterViewWidth() const
{
    const int16_t width = IsTableView() ? 23 : 4;
    return GetViewStyle() == Vireo::DataEntryView::kListView ? int16_t(width - 1) : width;
}

void TNDocWindow::OnReallyClosingWindow()
{
    DSDocWindow::OnReallyClosingWindow();
}

void TNDocWindow::RebuildLayoutViewIfNeeded()
{
    if (DocViewController* doc = GetDocViewController())
        doc->RebuildLayoutViewIfNeeded();
}

bool TNDocWindow::GetLayoutViewNeedsUpdate() const
{
    DocViewController* doc = GetDocViewController();
    return doc && doc->GetLayoutViewNeedsUpdate();
}

// The scale in use is that of the document view. Without one the chosen setting stands in, which
// the view takes over once it exists.
float TNDocWindow::GetDocViewScaleFactor() const
{
    const DocViewController* doc = GetDocViewController();
    return doc ? doc->GetScaleFactor() : m_controlMgr.GetScaleSetting();
}

// The transition flag is held while the scroller takes the new scale, and it is cleared just if
// this call set it.
void TNDocWindow::DoApplyScaleFactor()
{
    bool wasClear = HoldTransitionFlag();
    if (ScrollerViewController* scroller = GetScrollerViewController())
        scroller->SetScaleFactor(m_controlMgr.GetScaleSetting());
    if (wasClear)
        SetFlag(kTransitionFlag, false);
}

// Decides whether drawing must wait. The order of the tests matters: an open update or a suppress
// count holds back everything, then a window's own update or a resize is let through, and after
// that scripts and the progress dialog have their say.
bool TNDocWindow::ShouldPostponeUpdate() const
{
    if (GetUpdateNesting() > 0 || gSuppressUpdates > 0)
        return true;
    if (IsUpdatingWindow() || IsResizing())
        return false;
    Vireo::ScriptRuntimeBase* runtime = GetScriptRuntime();
    NSWindow* progress = TNTaskHandler::GetDefaultHandler().GetProgressDialog();
    // With neither a script running nor a progress dialog open there is nothing to wait for.
    if (!(runtime && runtime->IsScriptRunning()) && !progress)
        return false;
    if (runtime && runtime->IsWindowUpdatingFrozen())
        return true;
    // Another modal window (an alert over the progress dialog) lets updates through.
    NSWindow* modal = NSApp ? NSApp->modalWindow() : nullptr;
    // Without a modal window, or with the progress dialog as the modal one, the update waits until
    // the script or task is done.
    return !modal || modal == progress;
}

// After true the caller must call EndUpdate; after false it must not, as no update was opened.
bool TNDocWindow::BeginUpdate()
{
    if (!m_controller || ShouldPostponeUpdate() || !IsContentVisible())
        return false;
    Vireo::TNWindowModel::BeginUpdate();
    return true;
}

void TNDocWindow::EndUpdate()
{
    Vireo::TNWindowModel::EndUpdate();
    // A resize lets updates through ShouldPostponeUpdate; the first update that ends takes this
    // privilege back.
    SetResizing(false);
}

void TNDocWindow::UpdateWindow()
{
    if (ShouldPostponeUpdate())
        return;
    RenderPass();
}

// Carries out what the notifications have marked. The order counts: the scale comes first, then
// the layout view, then the bounds measured from it, and after that the collected notifications,
// which need finished views to act on.
void TNDocWindow::RenderPass()
{
    // Restored afterwards instead of cleared, so a pass started by UpdateWindow with its two
    // arguments leaves the window marked as updating.
    const bool selfUpdate = m_updating;
    m_updating = true;
    GetConsolidator().HandlePendingScale();
    RebuildLayoutViewIfNeeded();
    RecalcLayoutDisplayBoundsIfNeeded(false);
    GetConsolidator().SendPendingNotifications(true);
    m_updating = selfUpdate;
    UpdateGutterAreaAsNeeded();
    RULER_ValidateTextRuler(*this);
    if (BeginUpdate()) {
        // Counts just the passes that were allowed to draw.
        ++m_renderPasses;
        EndUpdate();
    }
}

void TNDocWindow::SetRulerUnits(int16_t units)
{
    Vireo::TNWindowModel::SetRulerUnits(units);
    // Both property managers show measures in the window's units, so both have to read their
    // values again after the change.
    m_windowPropMgr->UpdateValues();
    m_selectionPropMgr->AnalyzeSelection(true);
}

void TNDocWindow::SetShowRulers(bool shown)
{
    SetShowsRulers(shown);
    // The rulers are views of the scroller, so the setting alone does not make them appear or go.
    if (ScrollerViewController* scroller = GetScrollerViewController())
        scroller->ReinstallRulersIfNeeded();
}

bool TNDocWindow::ShouldShowGraphicRulers() const
{
    return GetUserMode() == kLayoutMode && ShowsRulers();
}

// In browse and find mode the layout's own saved flag decides; in layout mode the window's ruler
// setting does. The other modes show no text ruler.
bool TNDocWindow::ShouldShowTextRuler() const
{
    switch (GetUserMode()) {
    case kBrowseMode:
    case kFindMode: return GetLayout() && (GetLayout()->GetPrintFlags() & Vireo::TNLayout::kTextRuler) != 0;
    case kLayoutMode: return ShowsRulers();
    default: return false;
    }
}

void TNDocWindow::InvalRulerArea()
{
    if (ScrollerViewController* scroller = GetScrollerViewController()) {
        scroller->InvalidateGraphicRuler();
        scroller->InvalidateUnitTile();
    }
}

// The guides hang on the selection tools, so there are none outside layout mode and the result is
// null.
GuideViewManager* TNDocWindow::GetGuideViewManager()
{
    SelectionViewManager* selection = GetSelectionViewManager();
    return selection ? selection->GetSnappingManager().GetGuideViewManager() : nullptr;
}

// Draws right away instead of waiting for idle time. The first argument has the layout view made
// anew, the second treats all content as changed.
void TNDocWindow::UpdateWindow(bool rebuildLayoutView, bool everything)
{
    // Drawn now: a window updating itself is not held back by a script.
    m_updating = true;
    if (rebuildLayoutView)
        MarkLayoutViewForRebuild();
    if (everything) {
        RebuildLayoutViewIfNeeded();
        GetConsolidator().OnAllChange();
    }
    // Marking the window as updating gets past a running script, but not past an open update or
    // the suppress count.
    if (!ShouldPostponeUpdate())
        RenderPass();
    m_updating = false;
}

namespace {

// Moves all four edges by the same amounts, so width and height stay as they are.
void OffsetRect(Vireo::XRect& r, int dh, int dv)
{
    r.left = int16_t(r.left + dh);
    r.right = int16_t(r.right + dh);
    r.top = int16_t(r.top + dv);
    r.bottom = int16_t(r.bottom + dv);
}

}

// Stored window frames count from the visible corner of the menu screen. If that corner lies at 0,
// 25, a stored top of 10 becomes 35 on the screen; GlobalToDesktopWindowRect goes the other way.
void TNDocWindow::DesktopToGlobalWindowRect(Vireo::XRect& rect)
{
    Vireo::CoordRect origin = GetMenuScreenVisibleFrame();
    OffsetRect(rect, int(origin.left), int(origin.top));
}

void TNDocWindow::GlobalToDesktopWindowRect(Vireo::XRect& rect)
{
    Vireo::CoordRect origin = GetMenuScreenVisibleFrame();
    OffsetRect(rect, -int(origin.left), -int(origin.top));
}

void TNDocWindow::MapWindowRect(Vireo::XRect& rect, const Vireo::XRect& fromScreen, const Vireo::XRect& toScreen)
{
    // Noted before the rectangle moves. A window that already hung over the edge of its old screen
    // may do so on the new one; others are cut to fit.
    const bool overhungBottom = rect.bottom > fromScreen.bottom;
    const bool overhungRight = rect.right > fromScreen.right;
    OffsetRect(rect, toScreen.left - fromScreen.left, toScreen.top - fromScreen.top);
    DesktopToGlobalWindowRect(rect);
    // Leaves a margin of 2. With both screens and the menu frame starting at 0, a bottom of 700
    // moved to a screen that ends at 600 becomes 598.
    if (rect.bottom > toScreen.bottom - 2 && !overhungBottom)
        rect.bottom = int16_t(toScreen.bottom - 2);
    if (rect.right > toScreen.right - 2 && !overhungRight)
        rect.right = int16_t(toScreen.right - 2);
    // Comes after the cut, so the least height of 50 wins even if the window then reaches past the
    // edge. The width is treated the same way.
    if (rect.bottom < rect.top + 50)
        rect.bottom = int16_t(rect.top + 50);
    if (rect.right < rect.left + 50)
        rect.right = int16_t(rect.left + 50);
}

// Holds one error for OnIdle to show. A second error set before then takes the place of the first.
void TNDocWindow::SetPendingError(const Vireo::Error& e)
{
    m_pendingError = e;
    m_statusFlags |= kErrorPending;
}

// Shared by all document windows. With a hook unset, each caller has its own answer: no drag
// operation, a cancelled replace, no context menu, or the base class's active object.
TNDocWindow::DataEntryHooks TNDocWindow::sDataEntryHooks;
TNDocWindow::ELOFactory TNDocWindow::sELOFactory = nullptr;

void TNDocWindow::SetDataEntryHooks(const DataEntryHooks& hooks) { sDataEntryHooks = hooks; }

unsigned TNDocWindow::DeliverDrag(DragPhase phase, NSDraggingInfo* info, IView& root, const Vireo::CoordPoint& point)
{
    return sDataEntryHooks.drag ? sDataEntryHooks.drag(*this, phase, info, root, point) : 0;
}

IView* TNDocWindow::GetActiveObjectView()
{
    // Made at the first request and then kept, so later calls get the same view. The destructor
    // takes it out of its parent.
    if (!m_activeObjectView && sDataEntryHooks.createActiveObjectView)
        m_activeObjectView = sDataEntryHooks.createActiveObjectView(*this);
    return m_activeObjectView.get();
}

Vireo::Error TNDocWindow::SpecifyReplace(Vireo::ReplaceSettings& settings, Vireo::DBData& data, const Vireo::DBField& field)
{
    if (!sDataEntryHooks.specifyReplace)
        return Vireo::Error(Vireo::DBErr::kCancelled);
    return sDataEntryHooks.specifyReplace(*this, settings, data, field);
}

std::unique_ptr<Vireo::ActiveObjectBase> TNDocWindow::CreateActiveObject(Vireo::ActiveObjectBase::Kind kind,
    Vireo::LayoutObject::Key key, int16_t repetition)
{
    if (sDataEntryHooks.createActiveObject)
        return sDataEntryHooks.createActiveObject(*this, kind, key, repetition);
    return DSDocWindow::CreateActiveObject(kind, key, repetition);
}

// Tells whether a menu was offered, which happens just in browse and find mode and with the hook
// set.
bool TNDocWindow::DoContextMenu(const Vireo::CoordPoint& point, int16_t partType, int16_t part)
{
    const int16_t mode = GetUserMode();
    if (!sDataEntryHooks.contextMenu || (mode != Vireo::DataEntryView::kBrowseMode && mode != Vireo::DataEntryView::kFindMode))
        return false;
    // While a script runs or waits, only its own window offers the menu.
    const Vireo::ScriptRuntimeBase* runtime = GetScriptRuntime();
    if (runtime && (runtime->IsScriptRunning() || runtime->IsScriptPaused()) && runtime->GetWindow(true) != this)
        return false;
    // A negative part type means that the click hit no part in particular, and it is treated as
    // the body.
    sDataEntryHooks.contextMenu(*this, point, partType < 0 ? int16_t(Vireo::LayoutPart::kBody) : partType, part);
    return true;
}

// Asks before a command that destroys data and returns the button that was chosen. Requests not
// known here go to the base class.
int TNDocWindow::ConfirmRequest(int request)
{
    switch (request) {
    case cmd::kDeleteRecord:
        return TNError::ConfirmAlert(TNError(kConfirmDeleteRecord));
    case cmd::kDeletePortalRow:
        return TNError::ConfirmAlert(TNError(kConfirmDeletePortalRow));
    case cmd::kRevertRecord:
        return TNError::ConfirmAlert(TNError(kConfirmDiscardChanges));
    case cmd::kDeleteAllRecords: {
        const int64_t count = GetRowSet() ? GetRowSet()->GetRowCount() : 0;
        // The number of records has to be put into the alert's text before the alert opens;
        // without a found set it reads 0.
        TNError::ErrorParamText(Vireo::DBResource::SetParamText(329, kDeleteFoundSetText, 1,
            Vireo::unistring::FromUTF8(std::to_string(count))));
        return TNError::ConfirmAlert(TNError(kConfirmDeleteFoundSet));
    }
    default:
        return DSDocWindow::ConfirmRequest(request);
    }
}

// Marks the whole window, status area included, for drawing. Nothing is drawn here; without a
// native window there is nothing to mark.
void TNDocWindow::InvalWindow()
{
    if (!m_controller)
        return;
    if (IView* top = m_controller->GetTopLevelView())
        top->NeedsDisplay();
    MarkStatusArea();
    GetConsolidator().OnAllChange();
    SummariesShown(*this);
}

void TNDocWindow::InvalContentArea()
{
    // A waiting full update already covers the content, so it is not marked twice. Unlike
    // InvalWindow, this leaves the status area alone.
    if (!GetConsolidator().IsFullUpdatePending()) {
        GetConsolidator().OnAllChange();
        if (ScrollerViewController* scroller = GetScrollerViewController())
            scroller->GetScrollView()->NeedsDisplay();
    }
    SummariesShown(*this);
}

// Starts at the layout view and goes up to the topmost back end, so the views outside the layout
// are brought up to date too.
void TNDocWindow::FlushPendingDisplay(bool immediately)
{
    DocViewController* doc = GetDocViewController();
    LayoutView* layoutView = doc ? doc->GetLayoutView() : nullptr;
    ITopLevelViewBackEnd* backEnd = layoutView ? layoutView->GetTopLevelBackEnd() : nullptr;
    if (backEnd)
        backEnd->GetTopMostViewBackEnd()->UpdateViewsForPendingDisplay(immediately);
}

void TNDocWindow::UpdateStatusAreaAsNeeded()
{
    Vireo::ScriptRuntimeBase* runtime = GetScriptRuntime();
    const bool scriptActive = runtime && (runtime->IsScriptRunning() || runtime->IsScriptPaused());
    // A refresh put off because of a script becomes a normal one when the script is neither
    // running nor paused.
    if ((m_statusFlags & kStatusRefreshInScript) && !scriptActive) {
        MarkStatusArea();
        m_statusFlags &= ~kStatusRefreshInScript;
    }
    // One of the three kinds is handled in a call, the widest first. A full refresh also covers a
    // show or hide change, while a navigation change marked along with it stays for the next call.
    if (m_statusFlags & kStatusRefresh) {
        m_statusController->CommandEnablingChanged();
        m_statusModel->EntireModelChanged();
        if (m_controller)
            m_controller->UpdateTitlebarButtons();
        m_statusFlags &= ~(kStatusRefresh | kStatusShownChanged);
    } else if (m_statusFlags & kStatusShownChanged) {
        m_statusModel->ShowHideStateChanged();
        m_statusFlags &= ~kStatusShownChanged;
    } else if (m_statusFlags & kNavChanged) {
        m_statusModel->NavigationPropertiesChanged();
        m_statusFlags &= ~kNavChanged;
    }
    // Apart from the chain above, so a font change is passed on whichever of the other kinds was
    // handled.
    if (m_statusFlags & kStatusFontChanged) {
        m_statusModel->FontPropertiesChanged();
        m_statusModel->ShapePropertiesChanged();
        m_statusFlags &= ~kStatusFontChanged;
    }
}

void TNDocWindow::UpdateToggleAreaAsNeeded()
{
    ScrollerViewController* scroller = GetScrollerViewController();
    if (ToggleViewController* toggle = scroller ? scroller->GetToggleViewController() : nullptr)
        toggle->WindowViewChangeNotification();
}

// Does the work that notifications have put off. A light pass or a running script gets just the
// status and toggle areas; otherwise pending changes, summaries, errors and property readings come
// first, and drawing comes last so that it shows their results.
void TNDocWindow::OnIdle(bool lightPass)
{
    if (!IsReady())
        return;
    DSDocWindow::OnIdle();
    Vireo::ScriptRuntimeBase* runtime = GetScriptRuntime();
    if (lightPass || (runtime && runtime->IsScriptRunning())) {
        UpdateStatusAreaAsNeeded();
        UpdateToggleAreaAsNeeded();
        return;
    }
    GetConsolidator().SendPendingNotifications(true);
    if (sDataEntryHooks.idle)
        sDataEntryHooks.idle(*this);
    // The row set's mark stays until a redraw clears it, so summaries held back by typing are
    // picked up in a later idle pass.
    if (GetRowSet() && GetRowSet()->SummariesChanged() && !UserHasActiveRow(*this))
        OnSummaryValuesChange();
    if (m_statusFlags & kErrorPending) {
        // The flag and the stored error are cleared before the alert opens, as idle time may come
        // round again while it is up and would show the same error twice.
        m_statusFlags &= ~kErrorPending;
        Vireo::Error e = m_pendingError;
        m_pendingError = Vireo::Error();
        TNError::HandleError(e);
    }
    // The formatting controls follow the edited text's selection, and in
    // layout mode the inspector the selected objects.
    m_selectionPropMgr->ReadTextProperties();
    if (GetUserMode() == kLayoutMode)
        m_selectionPropMgr->AnalyzeSelection(false);
    UpdateStatusAreaAsNeeded();
    UpdateToggleAreaAsNeeded();
    UpdateWindow();
}
