/*
 * Exposes an NSView through top-left based Vireo coordinates. Incoming rectangles and points are
 * flipped into the view's own orientation before AppKit sees them, and results are flipped back on
 * the way out. Frames are flipped against the superview, drawing and conversion input against the
 * view itself, and screen positions through the shared screen helpers. Calls on a missing view do
 * nothing or return empty values, and the screen conversions also need the view to be in a window.
 */
#include "docwindow/PlatformBasedViewControllerMac.h"

#include "AppKit/NSView.h"
#include "AppKit/NSWindow.h"
#include "framework/CocoaAssists.h"
#include "framework/ScreenConversions.h"

#include <cmath>
#include <cstdint>

namespace {

CGRect ToNative(const Vireo::CoordRect& r)
{
    return CGRectMake(float(r.left), float(r.top), float(r.width), float(r.height));
}

Vireo::CoordRect FromNative(const CGRect& r) { return { r.origin.x, r.origin.y, r.size.width, r.size.height }; }

// Mirrors the rectangle vertically inside the given height. With height 100, a rectangle at y 10
// and 20 high moves to 100 - (10 + 20) = 70; a second flip brings it back to 10, so one helper
// serves both directions.
CGRect FlipAgainst(CGRect r, float height)
{
    r.origin.y = height - (r.origin.y + r.size.height);
    return r;
}

bool Flipped(const NSView* view) { return view && view->isFlipped(); }

// A rectangle of the view in its superview's flipped or plain terms.
CGRect FlipForSuperview(const NSView* view, CGRect r)
{
    const NSView* parent = view->superview();
    // Without a superview there is no height to flip against, so the rectangle passes through
    // unchanged.
    if (parent && !parent->isFlipped())
        return FlipAgainst(r, float(parent->bounds().size.height));
    return r;
}

CGRect FlipForView(const NSView* view, CGRect r)
{
    return Flipped(view) ? r : FlipAgainst(r, float(view->frame().size.height));
}

// A point has no height to subtract, unlike the rectangle case: in a plain view 100 high, y 30
// becomes 70.
CGPoint FlipPointForView(const NSView* view, CGPoint p)
{
    if (!Flipped(view))
        p.y = float(view->frame().size.height) - p.y;
    return p;
}

// Rounds to whole coordinates, halves away from zero, so 2.5 becomes 3 and -2.5 becomes -3.
CGPoint ShortPoint(const Vireo::CoordPoint& p)
{
    return { double(int16_t(std::lround(p.x))), double(int16_t(std::lround(p.y))) };
}

}

PlatformBasedViewControllerMac::PlatformBasedViewControllerMac(NSView* view) : XPlatformBasedViewController(view) {}

Vireo::CoordRect PlatformBasedViewControllerMac::GetFrame() const
{
    NSView* view = View();
    return view ? FromNative(FlipForSuperview(view, view->frame())) : Vireo::CoordRect {};
}

void PlatformBasedViewControllerMac::SetFrame(const Vireo::CoordRect& frame)
{
    if (NSView* view = View())
        view->setFrame(FlipForSuperview(view, ToNative(frame)));
}

Vireo::CoordRect PlatformBasedViewControllerMac::GetBounds() const
{
    NSView* view = View();
    return view ? FromNative(FlipForSuperview(view, view->bounds())) : Vireo::CoordRect {};
}

Vireo::CoordRect PlatformBasedViewControllerMac::GetVisibleBounds() const
{
    NSView* view = View();
    return view ? FromNative(FlipForSuperview(view, view->visibleRect())) : Vireo::CoordRect {};
}

bool PlatformBasedViewControllerMac::IsHidden() const { return View() && View()->isHidden(); }

void PlatformBasedViewControllerMac::SetIsHidden(bool hidden)
{
    if (NSView* view = View())
        view->setHidden(hidden);
}

bool PlatformBasedViewControllerMac::IsHiddenOrHasHiddenAncestor() const
{
    return View() && View()->isHiddenOrHasHiddenAncestor();
}

void PlatformBasedViewControllerMac::InvalViewBounds()
{
    if (NSView* view = View())
        view->setNeedsDisplay(true);
}

void PlatformBasedViewControllerMac::InvalRect(const Vireo::CoordRect& rect, bool)
{
    if (NSView* view = View())
        view->setNeedsDisplayInRect(FlipForView(view, ToNative(rect)));
}

Vireo::CoordPoint PlatformBasedViewControllerMac::ConvertPointToScreen(const Vireo::CoordPoint& p) const
{
    NSView* view = View();
    if (!view || !view->window())
        return {};
    // A null target view means window base coordinates in AppKit, which is what
    // convertBaseToScreen expects next.
    CGPoint native = view->convertPointToView(FlipPointForView(view, ShortPoint(p)), nullptr);
    native = view->window()->convertBaseToScreen(native);
    return { native.x, FlipScreenY(float(native.y)) };
}

Vireo::CoordPoint PlatformBasedViewControllerMac::ConvertPointFromScreen(const Vireo::CoordPoint& p) const
{
    NSView* view = View();
    if (!view || !view->window())
        return {};
    // Runs the steps of ConvertPointToScreen backwards: undo the screen flip, go from screen to
    // window, then window to view, and flip for the view last.
    CGPoint native = ShortPoint(p);
    native.y = FlipScreenY(float(native.y));
    native = view->window()->convertScreenToBase(native);
    native = FlipPointForView(view, view->convertPointFromView(native, nullptr));
    return { native.x, native.y };
}

Vireo::CoordRect PlatformBasedViewControllerMac::ConvertRectToScreen(const Vireo::CoordRect& r) const
{
    NSView* view = View();
    if (!view || !view->window())
        return {};
    CGRect native = view->convertRectToView(FlipForView(view, ToNative(r)), nullptr);
    // Only the origin goes through the window; the size is already in window units after
    // convertRectToView.
    native.origin = view->window()->convertBaseToScreen(native.origin);
    return FlipScreenRect(FromNative(native));
}

Vireo::CoordRect PlatformBasedViewControllerMac::ConvertRectToWindow(const Vireo::CoordRect& r) const
{
    NSView* view = View();
    if (!view)
        return {};
    CGRect native = view->convertRectToView(FlipForView(view, ToNative(r)), nullptr);
    // The base rectangle counts up from the bottom, so it is flipped against the content view's
    // height to count down from its top.
    NSView* content = view->window() ? view->window()->contentView() : nullptr;
    const float height = content ? float(content->frame().size.height) : 0;
    return FromNative(FlipAgainst(native, height));
}

void PlatformBasedViewControllerMac::ConvertRectToProperScreen(const Vireo::CoordRect& r,
    Vireo::CoordRect& screenRect, Vireo::CoordRect& screenFrame) const
{
    screenRect = ConvertRectToScreen(r);
    screenFrame = GetFrameForScreenContainingRect_Cocoa(screenRect);
}

NSWindow* PlatformBasedViewControllerMac::GetWindow() const { return View() ? View()->window() : nullptr; }
