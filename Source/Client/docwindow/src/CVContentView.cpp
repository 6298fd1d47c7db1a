#include "docwindow/CVContentView.h"

#include "docwindow/TNContentViewController.h"

void CVContentView::ConnectToDocWindowProxyAndContentViewController(TNDocWindowProxy* proxy,
    TNContentViewController* controller)
{
    m_proxy = proxy;
    m_controller = controller;
}

void CVContentView::SetScaleFactor(const Vireo::CoordPoint& scale)
{
    Vireo::Coord3x3Matrix t = GetAffineTransform();
    t.a = scale.x;
    t.d = scale.y;
    SetAffineTransform(t);
}

void CVContentView::DrawView(IGraphics&, const Vireo::CoordRect& dirty)
{
    if (m_controller)
        m_controller->OnUpdate(dirty);
}
