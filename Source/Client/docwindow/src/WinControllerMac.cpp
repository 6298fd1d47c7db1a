/*
 * Drives a native Cocoa window for the window model, converting between the program's screen
 * coordinates, where y grows downwards, and Cocoa's, where it grows upwards. Methods fetch the
 * window through GetNativeWindowPtr and do nothing, or return a neutral value, when there is none.
 * SetVisible raises m_visibilityChanging while it orders the window, and SelectWindow respects
 * that flag.
 */
#include "docwindow/WinControllerMac.h"

#include "docwindow/DocWinControllerMac.h"
#include "docwindow/DSDocWindow.h"
#include "docwindow/TNDocWindow.h"
#include "docwindow/TNDocWindowCocoa.h"
#include "framework/ScreenConversions.h"

#include "AppKit/NSView.h"
#include "AppKit/NSWindow.h"

#include <limits>

WinControllerMac::~WinControllerMac() = default;

NSWindow* WinControllerMac::GetNativeWindowPtr() const
{
    return m_native ? m_native->window() : nullptr;
}

void WinControllerMac::SelectWindow(bool bringToFront)
{
    NSWindow* w = GetNativeWindowPtr();
    if (!w)
        return;
    if (w->isMiniaturized())
        w->setMiniaturized(false);
    // Selecting restores a minimised window in any case, but does not bring up a hidden one or
    // reorder during a visibility change.
    if (w->isVisible() && !m_visibilityChanging && bringToFront)
        if (auto* doc = dynamic_cast<TNDocWindowCocoa*>(w))
            doc->makeKeyAndOrderFrontSkipCheck(true);
}

bool WinControllerMac::NeedsToDraw(const Vireo::XRect& rect) const
{
    NSWindow* w = GetNativeWindowPtr();
    return w && w->contentView() && rect.right > rect.left && rect.bottom > rect.top;
}

Vireo::CoordRect WinControllerMac::GetFrame() const
{
    NSWindow* w = GetNativeWindowPtr();
    if (!w)
        return {};
    CGRect f = w->frame();
    // Cocoa's origin is the bottom edge, so origin plus height is the top edge, which is what gets
    // flipped.
    return { f.origin.x, FlipScreenY(float(f.origin.y + f.size.height)), f.size.width, f.size.height };
}

Vireo::CoordRect WinControllerMac::GetContentBounds() const
{
    NSWindow* w = GetNativeWindowPtr();
    if (!w || !w->contentView())
        return {};
    CGRect b = w->contentView()->bounds();
    return { b.origin.x, b.origin.y, b.size.width, b.size.height };
}

Vireo::CoordPoint WinControllerMac::ConvertScreenToBase(const Vireo::CoordPoint& p) const
{
    NSWindow* w = GetNativeWindowPtr();
    if (!w)
        return p;
    CGRect f = w->frame();
    // Flip into Cocoa's screen, take the window's origin off, flip back.
    double y = FlipScreenY(float(p.y)) - f.origin.y;
    // With the window's origin at y 500, a height of 300 and a flipped point at 700, y is 200 and
    // the result is 100, measured down from the window's top.
    return { p.x - f.origin.x, f.size.height - y };
}

bool WinControllerMac::IsVisible() const
{
    NSWindow* w = GetNativeWindowPtr();
    return w && w->isVisible();
}

void WinControllerMac::SetVisible(bool visible)
{
    NSWindow* w = GetNativeWindowPtr();
    if (!w || m_visibilityChanging)
        return;
    bool was = w->isVisible();
    // Ordering a window can call back into this controller; the flag makes a nested SetVisible
    // return at once.
    m_visibilityChanging = true;
    if (visible)
        w->orderFront();
    else
        w->orderOut();
    m_visibilityChanging = false;
    // Only a window that was hidden needs a full redraw.
    if (visible && !was)
        w->setViewsNeedDisplay(true);
}

void WinControllerMac::SetNeedsDisplay(bool needs)
{
    if (NSWindow* w = GetNativeWindowPtr())
        w->setViewsNeedDisplay(needs);
}

// Fractions are dropped in the conversion to 16 bits. Without a window the caller's rect keeps its
// old contents.
void WinControllerMac::GetWindowBounds(Vireo::XRect& rect) const
{
    NSWindow* w = GetNativeWindowPtr();
    if (!w)
        return;
    CGRect f = w->frame();
    rect.top = int16_t(FlipScreenY(float(f.origin.y + f.size.height)));
    rect.left = int16_t(f.origin.x);
    rect.bottom = int16_t(FlipScreenY(float(f.origin.y)));
    rect.right = int16_t(f.origin.x + f.size.width);
}

void WinControllerMac::SetWindowBounds(const Vireo::XRect& r, bool)
{
    NSWindow* w = GetNativeWindowPtr();
    if (!w)
        return;
    CGRect old = w->frame();
    const double width = r.right - r.left;
    const double height = r.bottom - r.top;
    TNDocWindow* doc = nullptr;
    // The document window is looked up only when the size stays the same, so the card handling
    // below applies to moves, not resizes.
    if (old.size.width == width && old.size.height == height)
        if (auto* cocoa = dynamic_cast<TNDocWindowCocoa*>(w))
            doc = cocoa->documentWindow();
    bool setTransition = false;
    if (doc && doc->HasFlag(Vireo::TNWindowModel::kFlagCard)) {
        // A card keeps its size; one unit narrower first makes its sheet lay out again.
        setTransition = !doc->HasFlag(DSDocWindow::kTransitionFlag);
        doc->SetFlag(DSDocWindow::kTransitionFlag, true);
        w->setFrame({ { double(r.left), FlipScreenY(float(r.bottom)) }, { width - 1, height } });
    }
    // The card child hears of the move before the final setFrame, with the bounds read at this
    // point and the new ones.
    if (doc && doc->GetCardChild()) {
        Vireo::XRect from;
        GetWindowBounds(from);
        doc->WillMoveResizeCardWindowParent(from, r);
    }
    w->setFrame({ { double(r.left), FlipScreenY(float(r.bottom)) }, { width, height } });
    // Cleared only if this call set it; a transition already under way keeps its flag.
    if (setTransition)
        doc->SetFlag(DSDocWindow::kTransitionFlag, false);
    // A pure move is not reported from here.
    if (old.size.width != width || old.size.height != height)
        NativeFrameDidChange();
}

void WinControllerMac::SetWindowTitle(const Vireo::unistring& title)
{
    if (NSWindow* w = GetNativeWindowPtr())
        w->setTitle(title.ToUTF8());
}

void WinControllerMac::EnableButton(int button, bool enabled)
{
    if (NSWindow* w = GetNativeWindowPtr())
        w->setStandardWindowButtonEnabled(button, enabled);
}

void WinControllerMac::SetDisplayLevel(int level, bool dontOrderFront)
{
    NSWindow* w = GetNativeWindowPtr();
    if (!w)
        return;
    // The level is an offset from the normal window level, so 0 means an ordinary window.
    w->setLevel(NSNormalWindowLevel + level);
    if (!dontOrderFront)
        w->orderFront();
}

void WinControllerMac::SetResizable(bool resizable)
{
    NSWindow* w = GetNativeWindowPtr();
    if (!w)
        return;
    constexpr NSUInteger kResizableMask = 8;
    // Button 2 is AppKit's zoom button, which also resizes the window and so follows the same
    // setting.
    EnableButton(2, resizable);
    // Only the resizable bit changes; the rest of the style mask is carried over.
    w->setStyleMask(resizable ? (w->styleMask() | kResizableMask) : (w->styleMask() & ~kResizableMask));
}
