// Activation, visibility and the window's rectangles and zoom.
#include "docwindow/TNDocWindow.h"
#include "docwindow/NovaDocPreviewController.h"

#include "app/CTNNovaApp.h"
#include "app/TNAppFileUser.h"
#include "DesignSurface/PageFormat.h"
#include "dialogs/CTNAlertDialog.h"
#include "dialogs/CTNDialog.h"
#include "dialogs/NamingHelpers.h"
#include "dialogs/TNTaskHandler.h"
#include "docwindow/DocWinControllerMac.h"
#include "docwindow/DSScriptRuntimeBase.h"
#include "docwindow/ITNKeyboardOwner.h"
#include "docwindow/NotificationConsolidator.h"
#include "docwindow/ScrollerViewController.h"
#include "Lattice/ScrollView.h"
#include "docwindow/TNDocWindowCocoa.h"
#include "cocoa/ScreenGeometry.h"
#include "framework/ShellGlobals.h"
#include "framework/XSound.h"
#include "framework/ScreenConversions.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNSession.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSScreen.h"

#include <algorithm>
#include <cmath>

namespace {

// The screen's visible frame in global coordinates.
Vireo::XRect ScreenRect(const NSScreen& screen)
{
    // AppKit's visibleFrame leaves out the menu bar and the Dock, and its y axis points up. The
    // frame's upper edge, origin.y plus height, is therefore what gets flipped to become the top.
    // The edges are stored as int16_t, so coordinates must stay within that range.
    const CGRect f = screen.visibleFrame();
    Vireo::XRect r;
    r.top = int16_t(FlipScreenY(float(f.origin.y + f.size.height)));
    r.left = int16_t(f.origin.x);
    r.bottom = int16_t(r.top + f.size.height);
    r.right = int16_t(f.origin.x + f.size.width);
    return r;
}

// The part of the screen holding most of the rectangle that windows may use.
Vireo::XRect UsableScreenRect(const Vireo::XRect& rect)
{
    Vireo::XRect bounds;
    Vireo::XRect usable;
    short depth = 0;
    bool isMain = false;
    Get_GDeviceInfo(rect, bounds, usable, depth, isMain);
    // When the usable area comes back empty or inverted, the full bounds are used, so callers that
    // clamp to the result do not shrink a window to nothing.
    return usable.right > usable.left && usable.bottom > usable.top ? usable : bounds;
}

// The whole frame of the screen that holds the rectangle's top-left corner
// (else the first): a kiosk window covers the hidden menu bar too.
Vireo::XRect FullScreenRect(const Vireo::XRect& rect)
{
    const auto screens = NSScreen::screens();
    const NSScreen* chosen = screens.empty() ? nullptr : screens.front().get();
    // Right and bottom edges are exclusive, so a corner lying on the border between two adjoining
    // screens matches one of them. With no screens at all, the default rectangle is returned.
    for (const auto& screen : screens) {
        const Vireo::XRect s = ScreenRect(*screen);
        if (rect.left >= s.left && rect.left < s.right && rect.top >= s.top && rect.top < s.bottom) {
            chosen = screen.get();
            break;
        }
    }
    Vireo::XRect r;
    if (!chosen)
        return r;
    const CGRect f = chosen->frame();
    r.top = int16_t(FlipScreenY(float(f.origin.y + f.size.height)));
    r.left = int16_t(f.origin.x);
    r.bottom = int16_t(r.top + f.size.height);
    r.right = int16_t(f.origin.x + f.size.width);
    return r;
}

// Shared edges count as inside, so a window that exactly fills the screen passes.
bool Inside(const Vireo::XRect& r, const Vireo::XRect& outer)
{
    return r.left >= outer.left && r.top >= outer.top && r.right <= outer.right && r.bottom <= outer.bottom;
}

bool SameRect(const Vireo::XRect& a, const Vireo::XRect& b)
{
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

}

// Handles both directions of activation. Coming forward may be redirected to a modal window, in
// which case nothing else here is done for this window. Going back ends at MarkStatusArea, before
// the menu and kiosk work.
void TNDocWindow::Activate(bool activating)
{
    if (activating) {
        auto* modal = dynamic_cast<TNDocWindow*>(GetSession().GetLastModalDocWnd());
        if (modal && modal != this) {
            // The modal window, or the card over it, comes forward instead.
            if (modal->HasStateFlag(kStateMinimized))
                return;
            // The card over the modal window takes precedence, because it is the one the user has
            // to answer first.
            TNDocWindow* target = modal;
            if (auto* card = dynamic_cast<TNDocWindow*>(modal->GetCardChild()))
                target = card;
            GetSession().BringToFront(*target);
            target->SelectWindow(true);
            return;
        }
        ++m_activations;
        // The session's front window follows the window the user brought forward.
        GetSession().BringToFront(*this);
        if (m_controller)
            m_controller->SelectWindow(true);
        // A pending layout reload waits while updates are suppressed or a field is active in data
        // entry, since going to the layout again would disturb that entry.
        if (NeedLayoutReload() && gSuppressUpdates == 0 && !GetDataEntryModel().GetActiveObject())
            (void)GotoLayout(GetLayoutKey());
        GlobalNeeds |= kNeedsViewMenuReinstall;
        GetSession().OnWindowListChange();
        // The format painter is usable in layout mode alone, so a window activated in another mode
        // falls back to the pointer.
        if (m_controlMgr.GetCurrentTool() == ControlMgr::kFormatPainterTool && GetUserMode() != kLayoutMode)
            m_controlMgr.SetCurrentTool(ControlMgr::kPointerTool, false);
    } else {
        ++m_activations;
        // An open dialog or alert keeps the active field in data entry.
        const bool dialogOpen = CTNDialog::m_nDlogCount > 0 || CTNAlertDialog::m_nAlertCount > 0;
        if (m_keyboardOwner && GetUserMode() != kLayoutMode && !dialogOpen && !m_keepActive)
            m_keyboardOwner->ExitNonDataEntry();
    }
    MarkStatusArea();
    if (!activating)
        return;
    GlobalNeeds |= kNeedsMenuUpdate | kNeedsKioskCheck;
    UpdateFileBasedMenus(*this, false);
    AskUseSystemFormat();
}

// Asking has a side effect: an open popup window of the keyboard owner is closed before the answer
// is given, though the method is const. A running or paused script refuses first and leaves the
// popup open.
bool TNDocWindow::OKToMiniaturize() const
{
    Vireo::ScriptRuntimeBase* runtime = GetScriptRuntime();
    if (runtime && (runtime->IsScriptRunning() || runtime->IsScriptPaused()))
        return false;
    if (m_keyboardOwner && m_keyboardOwner->IsPopupWindowOpen())
        m_keyboardOwner->ClosePopupWindow();
    return IsValidActiveDocWindow();
}

// The card style needs native controllers on both sides. A window without a card parent keeps its
// present style.
void TNDocWindow::SetupWindowPlatformStyle()
{
    auto* parent = dynamic_cast<TNDocWindow*>(GetCardParent());
    if (parent && m_controller && parent->m_controller)
        m_controller->CreateCardStyleWindow(parent);
}

// A running script is suspended when the parent's top-left corner changes. A pure resize, with the
// same top and left, lets it go on. The waiting mark is set before the suspension, so the script
// is already marked when it stops.
void TNDocWindow::WillMoveResizeCardWindowParent(const Vireo::XRect& from, const Vireo::XRect& to)
{
    auto* runtime = dynamic_cast<DSScriptRuntimeBase*>(GetScriptRuntime());
    if (!runtime || !runtime->IsScriptRunning())
        return;
    if (from.top == to.top && from.left == to.left)
        return;
    runtime->SetWaitingForCardMove(true);
    runtime->SuspendScript();
}

Vireo::XRect TNDocWindow::AdjustChildCardWindowFrame(const Vireo::XRect& rect) const
{
    Vireo::XRect r = rect;
    // The bottom alone grows, by the height of the title bar. With a bar of 22, a frame from 100
    // to 400 becomes 100 to 422.
    r.bottom = int16_t(r.bottom + int16_t(DocWinControllerMac::HeightOfTitleBar()));
    return r;
}

void TNDocWindow::CalibrateChildCardWindow(const Vireo::XRect&) { Vireo::TNWindowModel::CalibrateChildCardWindow(); }

void TNDocWindow::DisplayTranslucentLayer()
{
    if (m_controller)
        m_controller->CreateCardParentTranslucentLayer();
}

void TNDocWindow::RemoveTranslucentLayer()
{
    if (!m_controller)
        return;
    // The layer goes first, so the title bar buttons are refreshed for a window that is no longer
    // covered.
    m_controller->RemoveCardParentTranslucentLayer();
    m_controller->UpdateTitlebarButtons();
}

// Bits 4 and 8 of flags select x and y, and -1 means no value for that axis. The offset collects
// the distance moved since the last reported position: with an offset of 10 and a last x of 100, a
// new x of 130 gives an offset of 40 and a last x of 130.
void TNDocWindow::UpdateCardWindowPosition(int flags, int16_t x, int16_t y)
{
    Vireo::TNWindowModel::UpdateCardWindowPosition();
    if ((flags & 4) && x != -1) {
        m_cardOffsetX = int16_t(m_cardOffsetX + x - m_cardLastX);
        m_cardLastX = x;
    }
    if ((flags & 8) && y != -1) {
        m_cardOffsetY = int16_t(m_cardOffsetY + y - m_cardLastY);
        m_cardLastY = y;
    }
}

bool TNDocWindow::IsTopDocWindow() const
{
    return CTNNovaApp::TopDocumentWindow(false, true) == this;
}

// Differs from the test in MouseDownHandler: dialog mode blocks the click here, while a merely
// paused script does not.
bool TNDocWindow::AllowMouseDown() const
{
    Vireo::ScriptRuntimeBase* runtime = GetScriptRuntime();
    return !(runtime && (runtime->IsScriptRunning() || runtime->IsDialogMode()));
}

// The click is passed on unless it was handled elsewhere, or a script is running or paused and
// this window is not the top one. The result is false on either path.
bool TNDocWindow::MouseDownHandler(bool handledElsewhere)
{
    Vireo::ScriptRuntimeBase* runtime = GetScriptRuntime();
    const bool scriptActive = runtime && (runtime->IsScriptRunning() || runtime->IsScriptPaused());
    if (!handledElsewhere && (IsTopDocWindow() || !scriptActive))
        MouseDown();
    return false;
}

void TNDocWindow::MouseDown()
{
    if (!IsValidActiveDocWindow()) {
        XSound::SysBeep(1);
        return;
    }
    NSWindow* own = m_controller ? m_controller->GetNativeWindowPtr() : nullptr;
    auto windows = NSWindow::allWindows();
    // allWindows is read as a front-to-back list, so its first entry is the window on top. If that
    // is this window, the click needs no reordering.
    NSWindow* top = windows.empty() ? nullptr : windows.front();
    if (own && top != own) {
        Vireo::ScriptRuntimeBase* runtime = GetScriptRuntime();
        const bool scriptActive = runtime && (runtime->IsScriptRunning() || runtime->IsScriptPaused());
        if (scriptActive && !IsTopDocWindow()) {
            XSound::SysBeep(1);
            return;
        }
        SelectWindow(true);
    }
}

// A window with a card over it does not count as active. Cards are compared with the key window
// and others with the main window, because TNDocWindowCocoa refuses to let a card become main.
bool TNDocWindow::IsWindowActive() const
{
    if (GetCardChild() || !m_controller)
        return false;
    NSWindow* w = m_controller->GetNativeWindowPtr();
    if (!w || !NSApp)
        return false;
    return HasFlag(kFlagCard) ? NSApp->keyWindow() == w : NSApp->mainWindow() == w;
}

// Asks the native side through the controller, not the model's own visible flag. The two can
// differ for a moment inside ShowWindow and HideWindow.
bool TNDocWindow::IsVisible() const
{
    return m_controller && m_controller->IsVisible();
}

void TNDocWindow::ShowWindow()
{
    // A pending kiosk check lets the window be shown even when it is not the valid active document
    // window.
    if (!IsValidActiveDocWindow() && !(GlobalNeeds & kNeedsKioskCheck))
        return;
    Vireo::ScriptRuntimeBase* runtime = GetScriptRuntime();
    const bool scriptActive = runtime && (runtime->IsScriptRunning() || runtime->IsScriptPaused());
    // Read before anything is shown, because the steps for a first appearance at both ends of this
    // method depend on the earlier state.
    const bool wasVisible = IsVisible();
    if (!wasVisible) {
        if (runtime && !scriptActive)
            runtime->StartQueuedScripts();
        // Held-back notifications are sent and the pending display is flushed while the window is
        // still hidden, so it does not appear with old content.
        GetConsolidator().SendPendingNotifications(true);
        FlushPendingDisplay(false);
    }
    // While a script runs the model knows first, so the script sees the
    // window shown before it comes forward.
    if (scriptActive)
        Vireo::TNWindowModel::SetVisible(true);
    if (m_controller) {
        m_controller->SetVisible(true);
        m_controller->SelectWindow(true);
    }
    if (!scriptActive)
        Vireo::TNWindowModel::SetVisible(true);
    // Cleared after the window is up, and just when this call was the one that made it visible.
    if (!wasVisible)
        GetConsolidator().SetFullUpdatePending(false);
    AskUseSystemFormat();
}

// IsVisible is false without a controller, so the uses of m_controller below need no test of their
// own.
void TNDocWindow::HideWindow()
{
    if (!IsVisible())
        return;
    // The successor is chosen before this window leaves the screen. If no other window qualifies,
    // no selection is made.
    TNDocWindow* next = GetNextDocWindowToBeFocused();
    if (NSWindow* w = m_controller->GetNativeWindowPtr())
        w->setMiniaturized(false);
    m_controller->SetVisible(false);
    if (next && next != this)
        SelectDocWindow(next);
    Vireo::TNWindowModel::SetVisible(false);
}

void TNDocWindow::MinimizeWindow()
{
    NSWindow* w = m_controller ? m_controller->GetNativeWindowPtr() : nullptr;
    if (!w || w->isMiniaturized())
        return;
    TNDocWindow* next = GetNextDocWindowToBeFocused();
    w->setMiniaturized(true);
    if (next && next != this)
        SelectDocWindow(next);
    // This flag makes InvalAllDocWindows skip the window and makes Activate leave a minimized
    // modal window alone, so it must follow the native state.
    SetStateFlag(kStateMinimized, true);
}

// Selecting also makes the native window visible, even with bringToFront false. The model's
// visible flag is not changed here, which is why ShowWindow sets it separately.
void TNDocWindow::SelectWindow(bool bringToFront)
{
    if (!m_controller)
        return;
    m_controller->SetVisible(true);
    m_controller->SelectWindow(bringToFront);
}

// Takes the first match in the order of allWindows, so the document window nearest the front wins.
// Windows that are not document windows, hidden ones and minimized ones are passed over, and null
// means none is left.
TNDocWindow* TNDocWindow::GetNextDocWindowToBeFocused() const
{
    for (NSWindow* w : NSWindow::allWindows()) {
        auto* cocoa = dynamic_cast<TNDocWindowCocoa*>(w);
        TNDocWindow* doc = cocoa ? cocoa->documentWindow() : nullptr;
        if (doc && doc != this && !w->isMiniaturized() && w->isVisible())
            return doc;
    }
    return nullptr;
}

void TNDocWindow::SelectDocWindow(TNDocWindow* window)
{
    NSWindow* w = window && window->m_controller ? window->m_controller->GetNativeWindowPtr() : nullptr;
    // The qualified call reads the model's visible flag instead of the override that asks the
    // controller. A window that the model holds as hidden is not brought forward.
    if (w && !w->isMiniaturized() && window->Vireo::TNWindowModel::IsVisible()) {
        window->SelectWindow(true);
        return;
    }
    // When the wanted window cannot be selected, the frontmost window takes the focus if it is
    // visible, so the keyboard is not left without a target.
    auto windows = NSWindow::allWindows();
    if (!windows.empty() && windows.front()->isVisible())
        windows.front()->makeKeyAndOrderFront();
}

// Both rectangles are emptied first, so a caller sees empty values when there is no controller or
// when a minimized window was not asked for.
void TNDocWindow::GetWindowRects(Vireo::XRect& frame, Vireo::XRect& userState, bool evenIfMinimised,
    bool contentOnly) const
{
    frame = userState = {};
    if (!m_controller)
        return;
    NSWindow* w = m_controller->GetNativeWindowPtr();
    if (w && w->isMiniaturized() && !evenIfMinimised)
        return;
    m_controller->GetWindowBounds(frame);
    if (contentOnly) {
        const Vireo::CoordRect content = m_controller->GetContentBounds();
        // Keeps the top-left corner of the window and takes just the size of the content. A frame
        // at 50, 80 with content 600 wide ends at right edge 80 + 600 = 680.
        frame.bottom = int16_t(frame.top + content.height);
        frame.right = int16_t(frame.left + content.width);
    }
    GlobalToDesktopWindowRect(frame);
    userState = m_controller->UserStateRect();
    GlobalToDesktopWindowRect(userState);
}

// Accepts 0 for the ordinary window and 1 for the kiosk window, and ignores other values before
// the suppression count is raised. The count must come down again at the end, since Activate skips
// layout reloads while it is not zero.
void TNDocWindow::ChangeWindowStyle(int appearance)
{
    if (appearance != 0 && appearance != 1)
        return;
    ++gSuppressUpdates;
    Vireo::XRect frame;
    if (m_controller)
        m_controller->GetWindowBounds(frame);
    // The kiosk window has no status area of its own.
    if (appearance == 0 && IsStatusAreaVisible())
        frame.bottom = int16_t(frame.bottom - 57);
    // Visibility, like the frame, is read before CreateOwnerWindow so that it describes the window
    // as it was. A window that was hidden stays hidden after the change.
    const bool visible = IsVisible();
    CreateOwnerWindow(appearance == 1);
    m_controlMgr.Initialize();
    // The kiosk window fills the screen that held the window.
    MoveResizeWindow(appearance == 1 ? FullScreenRect(frame) : frame);
    if (visible)
        ShowWindow();
    MarkLayoutViewForRebuild();
    --gSuppressUpdates;
}

void TNDocWindow::MoveResizeWindow(const Vireo::XRect& globalRect)
{
    if (!m_controller)
        return;
    // The resizing state brackets the native call, so code that reacts to the new bounds can tell
    // this change from others. It is a plain switch and not a count: an inner call would end an
    // outer one's state.
    SetResizing(true);
    m_controller->SetWindowBounds(globalRect, false);
    SetResizing(false);
}

void TNDocWindow::MoveResizeDocWindow(const Vireo::CoordRect& r)
{
    Vireo::XRect rect;
    rect.top = int16_t(r.top);
    rect.left = int16_t(r.left);
    rect.bottom = int16_t(r.top + r.height);
    rect.right = int16_t(r.left + r.width);
    MoveResizeWindow(rect);
}

Vireo::CoordRect TNDocWindow::GetWindowContentRect() const
{
    return m_controller ? m_controller->GetContentBounds() : Vireo::CoordRect {};
}

// The zoomed flag is cleared even when the method then leaves early. A full-screen window keeps
// its stored frame, so the screen-filling rectangle does not replace the size to return to.
// Minimized windows are recorded too.
void TNDocWindow::PushWindowStateToUserModel()
{
    constexpr uint32_t kZoomedState = 0x200000;
    SetStateFlag(kZoomedState, false);
    if (!m_controller || m_controller->IsFullScreen())
        return;
    Vireo::XRect frame;
    Vireo::XRect userState;
    GetWindowRects(frame, userState, true, false);
    SetFrame(frame);
    SetZoomRect(userState);
}

void TNDocWindow::ConvertToDesktopRect(Vireo::CoordRect& rect) const
{
    if (!m_controller)
        return;
    // The origin alone is converted; width and height stay as they are.
    const Vireo::CoordPoint at = m_controller->ConvertPointToDeskTop({ rect.left, rect.top });
    rect.left = at.x;
    rect.top = at.y;
}

Vireo::CoordRect TNDocWindow::GetDisplayRect() const
{
    Vireo::CoordRect r = GetAvailableContentFrame();
    // The scroller reports the origin halved.
    r.left *= 2;
    r.top *= 2;
    return r;
}

namespace {

TNDocWindow::PageGeometryProvider& PageGeometries()
{
    // A static inside the function is built on first use, so a provider can be set during start-up
    // without depending on the order of static initialisation.
    static TNDocWindow::PageGeometryProvider provider;
    return provider;
}

TNDocWindow::PageGeometry GeometryOf(const PageFormat& format)
{
    // The sheet and the printable area as the page is turned, unscaled.
    const Vireo::PageFormatCommon::Rect& paper = format.GetUnadjustedPaperRect();
    const PageFormat::Margins m = format.GetMargins();
    TNDocWindow::PageGeometry g;
    g.adjustedPaper = { paper.x, paper.y, paper.width, paper.height };
    // The printable size is the paper less the margins on both sides: 612 wide with margins of 18
    // and 18 gives 576.
    g.printableWidth = paper.width - m.left - m.right;
    g.printableHeight = paper.height - m.top - m.bottom;
    g.orientation = format.GetOrientation();
    return g;
}

}

// Passing an empty provider brings back the lookup through the file's page format.
void TNDocWindow::SetPageGeometryProvider(PageGeometryProvider provider) { PageGeometries() = std::move(provider); }

// Tries three sources in order: the installed provider, the page format of the window's file, and
// a default PageFormat. Callers therefore get a geometry in each case.
TNDocWindow::PageGeometry TNDocWindow::GetPageGeometry() const
{
    if (PageGeometries())
        return PageGeometries()(*this);
    if (auto* file = dynamic_cast<TNAppFileUser*>(&GetFileUser()))
        if (PageFormat* format = file->GetPageFormat())
            return GeometryOf(*format);
    return GeometryOf(PageFormat());
}

// The result uses a CoordRect as four insets: width holds the right margin and height the bottom
// one. With the paper's origin at -18, -18, a paper of 612 by 792 and a printable area of 576 by
// 756, the right margin is 612 - 576 - 18 = 18, and so is the bottom.
void TNDocWindow::GetDefaultPaperMargins(Vireo::CoordRect& margins) const
{
    const PageGeometry format = GetPageGeometry();
    const double left = std::fabs(format.adjustedPaper.left);
    const double top = std::fabs(format.adjustedPaper.top);
    margins = { left, top, format.adjustedPaper.width - format.printableWidth - left,
        format.adjustedPaper.height - format.printableHeight - top };
}

namespace {

// The layout's own margins as insets: stored as left, top and the right
// and bottom margins less the left and top.
Vireo::CoordRect FixedMarginInsets(const Vireo::TNLayout& layout)
{
    const Vireo::CoordRect& m = layout.GetFixedMargins();
    // The returned width and height are the right and bottom insets. A stored left of 36 and width
    // of 18 mean a right margin of 54.
    return { m.left, m.top, m.left + m.width, m.top + m.height };
}

bool HasFixedMargins(const Vireo::TNLayout& layout)
{
    return (layout.GetPrintFlags() & Vireo::TNLayout::kFixedMargins) != 0;
}

}

// On false the caller's margins are left untouched, and GetPaperMargins then fills in the
// defaults.
bool TNDocWindow::GetFixedPaperMargins(Vireo::CoordRect& margins) const
{
    const auto& layout = GetLayout();
    if (!layout || !HasFixedMargins(*layout))
        return false;
    margins = FixedMarginInsets(*layout);
    return true;
}

void TNDocWindow::GetPaperMargins(Vireo::CoordRect& margins) const
{
    if (GetFixedPaperMargins(margins)) {
        // With facing pages, even page numbers in preview swap the left and right insets, so the
        // inner margin stays at the binding. Outside preview there is no current page to go by and
        // the margins stay unswapped.
        if (HasFacingPages() && GetUserMode() == kPreviewMode && m_preview && m_preview->GetCurrentPageNumber() % 2 == 0)
            std::swap(margins.left, margins.width);
        return;
    }
    GetDefaultPaperMargins(margins);
    const int orientation = GetPageGeometry().orientation;
    // Orientations 2 and 3 exchange the axes: insets of 10, 20, 30, 40 become 20, 10, 40, 30.
    // Fixed margins have already returned above and are not turned.
    if (orientation == 2 || orientation == 3)
        margins = { margins.top, margins.left, margins.height, margins.width };
}

bool TNDocWindow::HasFacingPages() const
{
    const auto& layout = GetLayout();
    // The whole mask must be set, while HasFixedMargins accepts any bit of its own flag.
    return layout && (layout->GetPrintFlags() & Vireo::TNLayout::kFacingPages) == Vireo::TNLayout::kFacingPages;
}

void TNDocWindow::GetPageRect(Vireo::CoordRect& rect) const
{
    if (const auto& layout = GetLayout()) {
        GetPageRectForLayout(rect, *layout);
        return;
    }
    const PageGeometry format = GetPageGeometry();
    rect = { 0, 0, format.printableWidth, format.printableHeight };
}

void TNDocWindow::GetPageRectForLayout(Vireo::CoordRect& rect, const Vireo::TNLayout& layout) const
{
    const PageGeometry format = GetPageGeometry();
    rect = { 0, 0, format.printableWidth, format.printableHeight };
    if (!HasFixedMargins(layout))
        return;
    // The printable area grows by what the layout's margins leave of the paper's.
    const Vireo::CoordRect own = FixedMarginInsets(layout);
    Vireo::CoordRect d;
    GetDefaultPaperMargins(d);
    // With a printable width of 576, default margins of 18 and 18, and layout margins of 36 and
    // 36, the result is 576 - 72 + 36 = 540, which is the 612 paper less 72. Margins larger than
    // the paper give 0, not a negative size.
    rect.width = std::max(0.0, rect.width - (own.left + own.width) + (d.left + d.width));
    rect.height = std::max(0.0, rect.height - (own.top + own.height) + (d.top + d.height));
}

Vireo::CoordRect TNDocWindow::GetAvailableContentFrame() const
{
    ScrollerViewController* scroller = GetScrollerViewController();
    if (!scroller)
        return {};
    // The scrollers' rows are not the content's.
    const Vireo::CoordRect frame = scroller->GetScrollView()->GetFrame();
    const Vireo::CoordRect inside = scroller->GetScrollView()->GetAreaInsideScrollers();
    return { frame.left, frame.top, inside.width, inside.height };
}

// Works out the size at which the whole layout shows, limited to the screen. The rectangle passed
// in supplies the present position and is replaced by the result.
void TNDocWindow::CalcZoomRect(Vireo::XRect& rect, const Vireo::XRect& screen) const
{
    double width = const_cast<TNDocWindow*>(this)->GetLayoutWidth() * GetScaleSetting();
    double height = 0;
    if (ScrollerViewController* scroller = GetScrollerViewController())
        height = scroller->GetScrollView()->GetDocumentBounds().height;
    const int16_t mode = GetUserMode();
    // Rows can go on without a fixed end, so a height far beyond ordinary screens is used and the
    // limit below decides.
    if (IsMultiRowView() && (mode == kBrowseMode || mode == kFindMode))
        height = 32000;
    // With nothing to measure, the rectangle keeps its value, and the standard state is then the
    // same as the user state.
    if (width <= 0 || height <= 0)
        return;
    // Room for the scrollers whether they show now or not, so that the
    // standard state stays the same once reached.
    const Vireo::CoordRect frame = GetScrollerViewController() ? GetScrollerViewController()->GetScrollView()->GetFrame()
                                                               : Vireo::CoordRect {};
    // The window's surroundings are its own width less that of the scroll view. A layout of 600 at
    // scale 1.5 in a window of 820 with a scroll view of 800 needs 900 + 20 plus the scroller
    // size.
    width += (rect.right - rect.left) - frame.width + ScrollView::kScrollerSize;
    height += (rect.bottom - rect.top) - frame.height + ScrollView::kScrollerSize;
    const int w = std::min(int(std::ceil(width)), screen.right - screen.left);
    const int h = std::min(int(std::ceil(height)), screen.bottom - screen.top);
    int left = rect.left;
    int top = rect.top;
    // Moves the window back just far enough: left 500 with width 900 on a screen ending at 1200
    // becomes 300. The width was limited to the screen's, so this cannot push the left edge past
    // the screen's left.
    if (left + w > screen.right)
        left = screen.right - w;
    if (top + h > screen.bottom)
        top = screen.bottom - h;
    rect = { int16_t(top), int16_t(left), int16_t(top + h), int16_t(left + w) };
}

// Gives the present bounds as the user state and computes the standard state to zoom to. Nothing
// is moved or stored here; ZoomWindow does that.
void TNDocWindow::GetWindowZoomState(Vireo::XRect& userState, Vireo::XRect& standard, bool fullScreen) const
{
    userState = {};
    if (m_controller)
        m_controller->GetWindowBounds(userState);
    standard = userState;
    Vireo::XRect screen;
    if (fullScreen) {
        const auto screens = NSScreen::screens();
        if (!screens.empty()) {
            // The main screen's whole frame.
            const CGRect f = screens.front()->frame();
            standard.top = int16_t(FlipScreenY(float(f.origin.y + f.size.height)));
            standard.left = int16_t(f.origin.x);
            standard.bottom = int16_t(standard.top + f.size.height);
            standard.right = int16_t(f.origin.x + f.size.width);
        }
        screen = CalcScreenRect(standard);
    } else {
        // A zoomed window stays clear of the menu bar and the dock.
        screen = UsableScreenRect(userState);
        CalcZoomRect(standard, screen);
    }
    // A kiosk window is centred without a change of size. On a screen from 0 to 1000, a width of
    // 600 at left 100 gives a shift of (1000 - 600) / 2 - 100 = 100, so the left becomes 200.
    if (IsKioskMode()) {
        const int width = standard.right - standard.left;
        const int height = standard.bottom - standard.top;
        const int dh = (screen.right - screen.left - width) / 2 + screen.left - standard.left;
        const int dv = (screen.bottom - screen.top - height) / 2 + screen.top - standard.top;
        standard = { int16_t(standard.top + dv), int16_t(standard.left + dh), int16_t(standard.bottom + dv),
            int16_t(standard.right + dh) };
    }
    // If any edge still sticks out, the whole rectangle moves to the screen's top-left corner and
    // keeps its size.
    if (!Inside(standard, screen)) {
        const int dh = screen.left - standard.left;
        const int dv = screen.top - standard.top;
        standard = { int16_t(standard.top + dv), int16_t(standard.left + dh), int16_t(standard.bottom + dv),
            int16_t(standard.right + dh) };
    }
}

void TNDocWindow::ZoomWindow(int16_t part, bool fullScreen)
{
    if (!m_controller)
        return;
    Vireo::XRect userState;
    Vireo::XRect standard;
    GetWindowZoomState(userState, standard, fullScreen);
    // The present bounds are remembered as the user state unless they equal the last standard
    // rectangle. Otherwise zooming twice would overwrite the size to return to.
    if (!SameRect(userState, m_controller->StandardRect()))
        m_controller->UserStateRect() = userState;
    SetResizing(true);
    // Full screen and part 8 go to the standard state outright. Part 0 toggles: it goes there
    // unless the window already has those bounds, and then returns to the user state.
    const bool toStandard = fullScreen || part == 8 || (part == 0 && !SameRect(standard, userState));
    if (toStandard) {
        m_controller->StandardRect() = standard;
        m_controller->SetWindowBounds(standard, false);
    } else {
        Vireo::XRect r = m_controller->UserStateRect();
        const Vireo::XRect screen = CalcScreenRect(r);
        // The saved rectangle may reach past the present screen. It is first shifted whole, so
        // that 900 to 1300 on a screen ending at 1200 becomes 800 to 1200, and the next step clips
        // what still does not fit. Clipping first would lose size needlessly.
        const int dh = std::max(0, r.right - screen.right);
        const int dv = std::max(0, r.bottom - screen.bottom);
        r = { int16_t(r.top - dv), int16_t(r.left - dh), int16_t(r.bottom - dv), int16_t(r.right - dh) };
        r = { std::max(r.top, screen.top), std::max(r.left, screen.left), std::min(r.bottom, screen.bottom),
            std::min(r.right, screen.right) };
        m_controller->UserStateRect() = r;
        m_controller->SetWindowBounds(r, false);
    }
    SetResizing(false);
}
