#include "docwindow/TopLevelViewBackEndMac.h"

#include "docwindow/NovaTopLevelView.h"
#include "docwindow/TNBaseTopLevelView.h"
#include "docwindow/TNTopLevelViewHost.h"

#include "AppKit/NSWindow.h"
#include "framework/ScreenConversions.h"

TopLevelViewBackEndMac::TopLevelViewBackEndMac(TNBaseTopLevelView* nativeView) : m_nativeView(nativeView)
{
    SetNativeView(nativeView);
    SetTopLevelBackEnd(this);
    SetOrphaned(false);
}

TopLevelViewBackEndMac::~TopLevelViewBackEndMac()
{
    SetNativeView(nullptr);
}

void TopLevelViewBackEndMac::DetachNativeView()
{
    m_nativeView = nullptr;
    SetNativeView(nullptr);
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
    float nativeY = FlipScreenY(static_cast<float>(p.y));
    CGRect windowFrame = m_nativeView->window()->frame();
    CGPoint inWindow { p.x - windowFrame.origin.x, nativeY - windowFrame.origin.y };
    CGPoint inView = m_nativeView->convertPointFromWindow(inWindow);
    return { inView.x, m_nativeView->bounds().size.height - inView.y };
}
