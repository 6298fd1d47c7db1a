/*
 * Joins a tree of views to the native view that shows it, converting points between the two,
 * copying the back buffer to the screen and hosting native widgets inside views. Views count y
 * downwards from the top, while the native view, its window and the screen count upwards, so most
 * conversions subtract from a height. Widget hosting is installed once for all back ends and
 * shares one map from widget to host. The window asks for a widget's placement through a callback
 * that looks the views up afresh, so a host that has gone is noticed then.
 */
#include "docwindow/TopLevelViewBackEndMac.h"

#include "docwindow/NovaTopLevelView.h"
#include "docwindow/TNBaseTopLevelView.h"
#include "docwindow/TNTopLevelViewHost.h"

#include "AppKit/NSThread.h"
#include "AppKit/NSWindow.h"
#include "AppKit/NSWindowNativeChildren.h"
#include "Lattice/NativeWidgetHosting.h"
#include "framework/ScreenConversions.h"

#include <cairo.h>

#include <map>

namespace {

// Holds IDs rather than pointers, so a view that has been destroyed is simply not found on lookup.
struct WidgetHost {
    IView::ViewID root = IView::kNullViewID;
    IView::ViewID host = IView::kNullViewID;
};

// The view that hosts each widget now, and the root of its tree.
std::map<void*, WidgetHost>& WidgetHosts()
{
    static std::map<void*, WidgetHost> hosts;
    return hosts;
}

// Works out where a widget belongs now. No value means it is no longer hosted, and its entry is
// dropped at the same time.
std::optional<NSWindowNativeChildren::Placement> PlaceWidget(void* widget, const NativeWidgetHosting::Frame& frame)
{
    auto hosted = WidgetHosts().find(widget);
    if (hosted == WidgetHosts().end())
        return std::nullopt;
    auto* root = dynamic_cast<TopLevelViewBackEndMac*>(IView::ViewByIDIfExists(hosted->second.root));
    IView* view = IView::ViewByIDIfExistsAndIsNotInOrphanedHierarchy(hosted->second.host);
    TNBaseTopLevelView* native = root ? root->GetNativeBaseView() : nullptr;
    // The host must still sit under the root it was registered with, since the conversions below
    // go through that root's native view.
    if (!native || !view || !view->IsDescendantOf(root)) {
        WidgetHosts().erase(hosted);
        return std::nullopt;
    }
    const std::optional<Vireo::CoordRect> asked = frame(*view);
    if (!asked) {
        // Erased by key and not by iterator, because the frame callback has run in between and may
        // have changed the map.
        WidgetHosts().erase(widget);
        return std::nullopt;
    }
    // The part of the asked frame that the view shows; the rest is clipped away.
    const Vireo::CoordRect shown = view->GetVisibleBounds().Intersect(*asked);
    // Root coordinates run down from the top; the native view's up.
    const double height = native->bounds().size.height;
    auto toWindow = [&](const Vireo::CoordRect& r) {
        const Vireo::CoordRect inRoot = view->ConvertRectToView(r, root);
        // In a native view 600 high, a rect with top 100 and height 50 gets its lower edge at 600
        // - 100 - 50 = 450.
        const CGRect up { { inRoot.left, height - inRoot.top - inRoot.height }, { inRoot.width, inRoot.height } };
        return native->convertRectToView(up, nullptr);
    };
    NSWindowNativeChildren::Placement placement;
    placement.frame = toWindow(*asked);
    placement.clip = shown.IsEmpty() ? CGRect {} : toWindow(shown);
    // All three must hold: some part is showing, the view's hierarchy is visible and the native
    // view is not hidden.
    placement.visible = !shown.IsEmpty() && view->IsVisibleInHierarchy() && !native->isHiddenOrHasHiddenAncestor();
    return placement;
}

// The host's answer while it still hosts the widget; a widget whose host
// is gone takes its presses.
bool FilterPress(void* widget, const NativeWidgetHosting::PressFilter& filter, const NSWindowNativeChildren::Press& press)
{
    auto hosted = WidgetHosts().find(widget);
    IView* view = hosted == WidgetHosts().end() ? nullptr
                                                : IView::ViewByIDIfExistsAndIsNotInOrphanedHierarchy(hosted->second.host);
    if (!view)
        return true;
    NativeWidgetHosting::Press asked;
    asked.location = { Vireo::Coord(press.location.x), Vireo::Coord(press.location.y) };
    asked.button = press.button;
    asked.down = press.down;
    asked.clickCount = press.clickCount;
    asked.toolkitState = press.toolkitState;
    return filter(*view, asked);
}

void InstallWidgetHosting()
{
    NativeWidgetHosting::Hooks& hooks = NativeWidgetHosting::Installed();
    // Each back end calls this from its constructor; after the first time the hooks are in place.
    if (hooks.host)
        return;
    hooks.host = [](void* widget, IView& host, NativeWidgetHosting::Frame frame, NativeWidgetHosting::PressFilter filter) {
        auto* root = dynamic_cast<TopLevelViewBackEndMac*>(host.GetTopLevelBackEnd());
        TNBaseTopLevelView* native = root ? root->GetNativeBaseView() : nullptr;
        if (!native || !native->window())
            return;
        // Hosting a widget again replaces its entry, which moves it to the new host.
        WidgetHosts()[widget] = { root->GetViewID(), host.GetViewID() };
        NSWindowNativeChildren::PressFilter presses;
        // Without a filter from the caller, an empty one is handed to the window.
        if (filter)
            presses = [widget, filter](const NSWindowNativeChildren::Press& press) { return FilterPress(widget, filter, press); };
        // The callback captures widget and frame by value because it runs after this call has
        // returned.
        NSWindowNativeChildren::set(native->window()->windowNumber(), widget,
            [widget, frame] { return PlaceWidget(widget, frame); }, std::move(presses));
    };
    hooks.unhost = [](void* widget, const IView& host) {
        auto hosted = WidgetHosts().find(widget);
        // If a widget moved from view A to view B, a late call from A finds B's ID here and leaves
        // the new entry alone.
        if (hosted == WidgetHosts().end() || hosted->second.host != host.GetViewID())
            return;
        WidgetHosts().erase(hosted);
        // The window's list forgets it when next asked.
    };
}

}

TopLevelViewBackEndMac::TopLevelViewBackEndMac(TNBaseTopLevelView* nativeView) : m_nativeView(nativeView)
{
    InstallWidgetHosting();
    SetNativeView(nativeView);
    SetTopLevelBackEnd(this);
    SetOrphaned(false);
}

TopLevelViewBackEndMac::~TopLevelViewBackEndMac()
{
    // The native view is cleared first, so queued work that runs next no longer finds it through
    // the base class.
    SetNativeView(nullptr);
    // Work queued for the main thread runs before the tree goes.
    NSThread::performOnOppositeThreadQueuedBlocks();
}

void TopLevelViewBackEndMac::DetachNativeView()
{
    // Both the member here and the base's own reference are cleared; the conversions below then
    // return their input unchanged.
    m_nativeView = nullptr;
    SetNativeView(nullptr);
}

Vireo::CoordPoint TopLevelViewBackEndMac::LocationInView(CGPoint locationInWindow) const
{
    if (!m_nativeView)
        return { locationInWindow.x, locationInWindow.y };
    CGPoint p = m_nativeView->convertPointFromWindow(locationInWindow);
    // In a view 600 high, a native y of 450 becomes 600 - 450 = 150 from the top.
    return { static_cast<float>(p.x), static_cast<float>(m_nativeView->bounds().size.height - p.y) };
}

void TopLevelViewBackEndMac::SetToolTip(const std::string& text)
{
    if (m_nativeView)
        m_nativeView->setToolTip(text);
}

void TopLevelViewBackEndMac::SetCurrentVisibleCursor(int32_t cursorType)
{
    if (TNTopLevelViewHost::Get().ShouldUpdateCursor())
        NovaTopLevelView_SetCurrentVisibleCursor_Common(cursorType);
}

Vireo::CoordPoint TopLevelViewBackEndMac::GetScreenCoordinatesFromLocal(const Vireo::CoordPoint& p) const
{
    if (!m_nativeView || !m_nativeView->window())
        return p;
    // Flipped view to window (origin lower left), window to screen, then
    // measured down from the top of the main screen.
    CGPoint inView { static_cast<float>(p.x), m_nativeView->bounds().size.height - static_cast<float>(p.y) };
    CGPoint inWindow { inView.x, inView.y };
    // Adds the frame origin of each view up the chain, starting with this one, to get from the
    // view to the window.
    for (const NSView* v = m_nativeView; v; v = v->superview()) {
        inWindow.x += v->frame().origin.x;
        inWindow.y += v->frame().origin.y;
    }
    CGRect windowFrame = m_nativeView->window()->frame();
    float screenX = static_cast<float>(inWindow.x + windowFrame.origin.x);
    float screenY = static_cast<float>(inWindow.y + windowFrame.origin.y);
    return { screenX, FlipScreenY(screenY) };
}

Vireo::CoordPoint TopLevelViewBackEndMac::GetLocalCoordinatesFromScreenPoint(const Vireo::CoordPoint& p) const
{
    if (!m_nativeView || !m_nativeView->window())
        return p;
    // Undoes GetScreenCoordinatesFromLocal in reverse order: screen flip, window origin, view,
    // then the flip within the view.
    float nativeY = FlipScreenY(static_cast<float>(p.y));
    CGRect windowFrame = m_nativeView->window()->frame();
    CGPoint inWindow { p.x - windowFrame.origin.x, nativeY - windowFrame.origin.y };
    CGPoint inView = m_nativeView->convertPointFromWindow(inWindow);
    return { inView.x, m_nativeView->bounds().size.height - inView.y };
}

void TopLevelViewBackEndMac::SetBackBuffer(CGContextRef buffer)
{
    // The sizes below are read from the member, because the parameter has been moved from.
    m_backBuffer = std::move(buffer);
    m_backBufferWidth = m_backBuffer ? m_backBuffer->Width() : 0;
    m_backBufferHeight = m_backBuffer ? m_backBuffer->Height() : 0;
}

// Copies one rect, given in logical units, from the back buffer, which is measured in physical
// pixels.
void TopLevelViewBackEndMac::UpdateBackBufferToScreen_Software(CGContext& destination, const Vireo::CoordRect& rect, bool flip)
{
    if (!m_backBuffer)
        return;
    float r = static_cast<float>(GetPhysicalToLogicalPixelRatio());
    float x = static_cast<float>(rect.left) * r, y = static_cast<float>(rect.top) * r;
    float w = static_cast<float>(rect.width) * r, h = static_cast<float>(rect.height) * r;
    float bufferHeight = static_cast<float>(m_backBufferHeight);
    // Finishes pending drawing into the buffer before it is read as a source.
    cairo_surface_flush(m_backBuffer->surface());
    cairo_t* cr = destination.cairo();
    cairo_save(cr);
    if (flip) {
        // Maps y to bufferHeight / r - y, which turns a destination that runs y down into the
        // upward one the rest expects.
        cairo_scale(cr, 1, -1);
        cairo_translate(cr, 0, -bufferHeight / r);
    }
    // From here on, units are buffer pixels.
    cairo_scale(cr, 1 / r, 1 / r);
    // The destination runs y up: the cut's top row goes to the top of its
    // place, which lies at bufferHeight - y - h counted up.
    float placeY = bufferHeight - y - h;
    // With ratio 2, a buffer 200 high and a rect with top 10 and height 20: y is 20, h is 40 and
    // placeY is 140. The origin moves to 180 and the flip makes rows run down from there to 140.
    cairo_translate(cr, x, placeY + h);
    cairo_scale(cr, 1, -1);
    // The offset brings the buffer's pixel (x, y) to the origin, so the rectangle at 0, 0 picks
    // out just the cut.
    cairo_set_source_surface(cr, m_backBuffer->surface(), -x, -y);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    cairo_restore(cr);
}
