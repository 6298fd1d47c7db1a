#include "docwindow/CVContentView.h"

#include "docwindow/TNContentViewController.h"
#include "docwindow/TNDocWindow.h"
#include "framework/CMacKeyDownEvent.h"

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

bool CVContentView::OnKeyDown(const IKeyDownEvent* event)
{
    auto* window = dynamic_cast<TNDocWindow*>(m_proxy);
    return window && window->OnIViewKeyDown(event);
}

bool CVContentView::OnTextInsertion(const ITextInputInsertEvent* event)
{
    auto* window = dynamic_cast<TNDocWindow*>(m_proxy);
    if (!window || !event || !event->keyEvent)
        return false;
    return window->HandleTextInsertion(event, *static_cast<const CMacKeyDownEvent*>(event->keyEvent.get()));
}
