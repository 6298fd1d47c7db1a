// Activation, visibility and the window's rectangles and zoom.
#include "docwindow/TNDocWindow.h"

#include "app/Globals.h"
#include "dialogs/TNTaskHandler.h"
#include "docwindow/DocWinControllerMac.h"
#include "docwindow/ITNKeyboardOwner.h"
#include "docwindow/NotificationConsolidator.h"
#include "docwindow/ScrollerViewController.h"
#include "docwindow/TNDocWindowCocoa.h"
#include "framework/ScreenConversions.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSScreen.h"

#include <algorithm>
#include <cmath>

namespace {

// The screen's visible frame in global coordinates.
Vireo::XRect ScreenRect(const NSScreen& screen)
{
    const CGRect f = screen.visibleFrame();
    Vireo::XRect r;
    r.top = int16_t(FlipScreenY(float(f.origin.y + f.size.height)));
    r.left = int16_t(f.origin.x);
    r.bottom = int16_t(r.top + f.size.height);
    r.right = int16_t(f.origin.x + f.size.width);
    return r;
}

// The screen that holds the rectangle's top-left corner, else the first.
Vireo::XRect CalcScreenRect(const Vireo::XRect& rect)
{
    Vireo::XRect first;
    bool haveFirst = false;
    for (const auto& screen : NSScreen::screens()) {
        Vireo::XRect s = ScreenRect(*screen);
        if (!haveFirst) {
            first = s;
            haveFirst = true;
        }
        if (rect.left >= s.left && rect.left < s.right && rect.top >= s.top && rect.top < s.bottom)
            return s;
    }
    return first;
}

bool Inside(const Vireo::XRect& r, const Vireo::XRect& outer)
{
    return r.left >= outer.left && r.top >= outer.top && r.right <= outer.right && r.bottom <= outer.bottom;
}

bool SameRect(const Vireo::XRect& a, const Vireo::XRect& b)
{
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

}

void TNDocWindow::Activate(bool activating)
{
    ++m_activations;
    if (activating) {
        if (m_controller)
            m_controller->SelectWindow(true);
        if (NeedLayoutReload() && gSuppressUpdates == 0)
            (void)GotoLayout(GetLayoutKey());
        GlobalNeeds |= kNeedsViewMenuReinstall;
    } else if (m_keyboardOwner && GetUserMode() != kLayoutMode) {
        m_keyboardOwner->ExitNonDataEntry();
    }
    MarkStatusArea();
    if (activating)
        GlobalNeeds |= kNeedsMenuUpdate | kNeedsKioskCheck;
}

bool TNDocWindow::IsWindowActive() const
{
    if (GetCardChild() || !m_controller)
        return false;
    NSWindow* w = m_controller->GetNativeWindowPtr();
    if (!w || !NSApp)
        return false;
    return HasFlag(kFlagCard) ? NSApp->keyWindow() == w : NSApp->mainWindow() == w;
}

bool TNDocWindow::IsVisible() const
{
    return m_controller && m_controller->IsVisible();
}

void TNDocWindow::ShowWindow()
{
    if (!IsValidActiveDocWindow() && !(GlobalNeeds & kNeedsKioskCheck))
        return;
    const bool wasVisible = IsVisible();
    if (!wasVisible)
        GetConsolidator().SendPendingNotifications(true);
    if (m_controller) {
        m_controller->SetVisible(true);
        m_controller->SelectWindow(true);
    }
    Vireo::TNWindowModel::SetVisible(true);
}

void TNDocWindow::HideWindow()
{
    if (!IsVisible())
        return;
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
    SetStateFlag(kStateMinimized, true);
}

void TNDocWindow::SelectWindow(bool bringToFront)
{
    if (!m_controller)
        return;
    m_controller->SetVisible(true);
    m_controller->SelectWindow(bringToFront);
}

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
    if (w && !w->isMiniaturized() && window->Vireo::TNWindowModel::IsVisible()) {
        window->SelectWindow(true);
        return;
    }
    auto windows = NSWindow::allWindows();
    if (!windows.empty() && windows.front()->isVisible())
        windows.front()->makeKeyAndOrderFront();
}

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
        frame.bottom = int16_t(frame.top + content.height);
        frame.right = int16_t(frame.left + content.width);
    }
    GlobalToDesktopWindowRect(frame);
    userState = m_controller->UserStateRect();
    GlobalToDesktopWindowRect(userState);
}

void TNDocWindow::MoveResizeWindow(const Vireo::XRect& globalRect)
{
    if (!m_controller)
        return;
    SetResizing(true);
    m_controller->SetWindowBounds(globalRect, false);
    SetResizing(false);
}

Vireo::CoordRect TNDocWindow::GetAvailableContentFrame() const
{
    ScrollerViewController* scroller = GetScrollerViewController();
    return scroller ? scroller->GetScrollView()->GetFrame() : Vireo::CoordRect {};
}

void TNDocWindow::CalcZoomRect(Vireo::XRect& rect, const Vireo::XRect& screen) const
{
    double width = const_cast<TNDocWindow*>(this)->GetLayoutWidth() * GetScaleSetting();
    double height = 0;
    if (ScrollerViewController* scroller = GetScrollerViewController())
        height = scroller->GetScrollView()->GetDocumentBounds().height;
    const int16_t mode = GetUserMode();
    if (IsMultiRowView() && (mode == kBrowseMode || mode == kFindMode))
        height = 32000;
    if (width <= 0 || height <= 0)
        return;
    const Vireo::CoordRect available = GetAvailableContentFrame();
    width += (rect.right - rect.left) - available.width;
    height += (rect.bottom - rect.top) - available.height;
    const int w = std::min(int(std::ceil(width)), screen.right - screen.left);
    const int h = std::min(int(std::ceil(height)), screen.bottom - screen.top);
    int left = rect.left;
    int top = rect.top;
    if (left + w > screen.right)
        left = screen.right - w;
    if (top + h > screen.bottom)
        top = screen.bottom - h;
    rect = { int16_t(top), int16_t(left), int16_t(top + h), int16_t(left + w) };
}

void TNDocWindow::GetWindowZoomState(Vireo::XRect& userState, Vireo::XRect& standard, bool fullScreen) const
{
    userState = {};
    if (m_controller)
        m_controller->GetWindowBounds(userState);
    standard = userState;
    Vireo::XRect screen = CalcScreenRect(userState);
    if (fullScreen)
        standard = screen;
    else
        CalcZoomRect(standard, screen);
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
    if (!SameRect(userState, m_controller->StandardRect()))
        m_controller->UserStateRect() = userState;
    SetResizing(true);
    const bool toStandard = fullScreen || part == 8 || (part == 0 && !SameRect(standard, userState));
    if (toStandard) {
        m_controller->StandardRect() = standard;
        m_controller->SetWindowBounds(standard, false);
    } else {
        Vireo::XRect r = m_controller->UserStateRect();
        const Vireo::XRect screen = CalcScreenRect(r);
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
