/*
 * Forwards geometry, redraw and coordinate conversion calls to one view. The constructor retains
 * that view and the destructor releases it, so the two must stay paired. A null view is accepted:
 * queries then return a value-initialised rectangle or point, while frame changes and redraw
 * requests do nothing.
 */
#include "docwindow/XViewController.h"

#include "Lattice/ViewSystem.h"
#include "framework/CocoaAssists.h"

XViewController::XViewController(IView* view) : m_view(view)
{
    if (m_view)
        ViewSystem::RetainView(m_view);
}

XViewController::~XViewController()
{
    if (m_view)
        m_view->Release();
}

Vireo::CoordRect XViewController::GetFrame() const { return m_view ? m_view->GetFrame() : Vireo::CoordRect {}; }

void XViewController::SetFrame(const Vireo::CoordRect& frame)
{
    if (m_view)
        m_view->SetFrame(frame);
}

Vireo::CoordRect XViewController::GetBounds() const { return m_view ? m_view->GetBounds() : Vireo::CoordRect {}; }

Vireo::CoordRect XViewController::GetVisibleBounds() const
{
    return m_view ? m_view->GetVisibleBounds() : Vireo::CoordRect {};
}

void XViewController::InvalViewBounds()
{
    if (m_view)
        m_view->NeedsDisplay();
}

void XViewController::InvalRect(const Vireo::CoordRect& rect, bool)
{
    // The caller's flag is unnamed and ignored; the view receives true whichever value was passed.
    if (m_view)
        m_view->NeedsDisplayInRect(rect, true);
}

Vireo::CoordPoint XViewController::ConvertPointFromScreen(const Vireo::CoordPoint& p) const
{
    return m_view ? m_view->GetLocalCoordinatesFromScreen(p) : Vireo::CoordPoint {};
}

Vireo::CoordPoint XViewController::ConvertPointToScreen(const Vireo::CoordPoint& p) const
{
    return m_view ? m_view->GetScreenCoordinatesFromLocal(p) : Vireo::CoordPoint {};
}

Vireo::CoordRect XViewController::ConvertRectToScreen(const Vireo::CoordRect& r) const
{
    return m_view ? m_view->GetScreenBoundingRectFromLocal(r) : Vireo::CoordRect {};
}

Vireo::CoordRect XViewController::ConvertRectToWindow(const Vireo::CoordRect& r) const
{
    return m_view ? m_view->GetWindowBoundingRectFromLocal(r) : Vireo::CoordRect {};
}

void XViewController::ConvertRectToProperScreen(const Vireo::CoordRect& r, Vireo::CoordRect& screenRect,
    Vireo::CoordRect& screenFrame) const
{
    // The screen rectangle must be computed first because the lookup below uses it to pick the
    // screen. Without a view the lookup still runs, on the default rectangle.
    screenRect = ConvertRectToScreen(r);
    screenFrame = GetFrameForScreenContainingRect_Cocoa(screenRect);
}
