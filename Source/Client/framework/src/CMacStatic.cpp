/*
 * Backs a custom-drawn control with a native view. SetupControl finds the view and registers the
 * control with it, CocoaMacStaticDraw turns a draw request into OnDraw, and the destructor
 * releases the view. The context and rectangle of the current draw are passed through statics, so
 * the OnDraw without arguments can reach them.
 */
#include "framework/CMacStatic.h"

#include "framework/CocoaBridge.h"
#include "framework/CocoaCallbacks.h"
#include "framework/XWndView.h"

#include "AppKit/NSView.h"

#include <cstdint>

MAC_IMPLEMENT_DYNAMIC(CMacStatic, CMacControlBase)
MAC_IMPLEMENT_DYNAMIC(XSampleControl, CMacStatic)

CGContext* CMacStatic::sContextRef = nullptr;
Vireo::XRect CMacStatic::sContextRect;

CMacStatic::~CMacStatic()
{
    if (m_view)
        CocoaReleaseGraphicControl(m_view, this);
}

bool CMacStatic::SetupControl(XWndView* view, unsigned id)
{
    CMacControlBase::SetupControl(view, id);
    NSView* native = view ? view->GetCocoaControl(id, "MFView") : nullptr;
    if (!native)
        return false;
    m_view = native;
    CocoaInitializeGraphicControl(native, view->GetCmdTarget(), this, true);
    return true;
}

void CMacStatic::OnDraw(CGContext* context, const Vireo::XRect& rect)
{
    sContextRef = context;
    sContextRect = rect;
    OnDrawBackground();
    OnDraw();
    // The context is borrowed for this one draw, so the pointer is cleared; the rectangle keeps
    // its last value.
    sContextRef = nullptr;
}

void CMacStatic::GetClientBounds(Vireo::XRect& bounds) const
{
    bounds = {};
    if (!m_view)
        return;
    // Only the size is used, so the bounds start at 0, 0 wherever the view lies in its parent.
    bounds.bottom = int16_t(m_view->frame().size.height);
    bounds.right = int16_t(m_view->frame().size.width);
}

void CMacStatic::InvalRect(const Vireo::XRect&)
{
    if (m_view)
        CocoaViewInvalidate(m_view);
}

void CocoaMacStaticDraw(CMacStatic* control, CGContext& context, CGRect dirty)
{
    if (!control)
        return;
    Vireo::XRect rect;
    rect.top = int16_t(int(dirty.origin.y));
    rect.left = int16_t(int(dirty.origin.x));
    // The far edge is summed before truncation: an origin of 10.5 and a height of 20.5 give top 10
    // and bottom 31.
    rect.bottom = int16_t(int(dirty.origin.y + dirty.size.height));
    rect.right = int16_t(int(dirty.origin.x + dirty.size.width));
    control->OnDraw(&context, rect);
}
