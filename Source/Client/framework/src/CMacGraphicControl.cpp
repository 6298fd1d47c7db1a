/*
 * Links a custom-drawn control to its native view in both directions. SetupControl registers the
 * control with the view, and the CocoaGraphicControl functions carry drawing, keys and mouse
 * events back to it, with coordinates cut to 16 bits. A null control is ignored, giving false or a
 * zero size where a result is expected.
 */
#include "framework/CMacGraphicControl.h"

#include "framework/CMacCocoaKeyDownEvent.h"
#include "framework/CocoaBridge.h"
#include "framework/CocoaCallbacks.h"
#include "framework/XWndView.h"

#include "AppKit/NSView.h"

MAC_IMPLEMENT_DYNAMIC(CMacGraphicControl, CMacControlBase)

CMacGraphicControl::~CMacGraphicControl()
{
    if (m_view)
        CocoaReleaseGraphicControl(m_view.get(), this);
}

bool CMacGraphicControl::SetupControl(XWndView* view, unsigned id)
{
    CMacControlBase::SetupControl(view, id);
    NSView* native = view ? view->GetCocoaControl(id, "MFView") : nullptr;
    if (!native)
        return false;
    m_view = NSRef<NSView>(native);
    CocoaInitializeGraphicControl(native, view->GetCmdTarget(), this, false);
    return true;
}

namespace {

short Coord(double v)
{
    // Drops the fraction toward zero: 12.9 gives 12 and -0.5 gives 0.
    return short(int(v));
}

}

void CocoaGraphicControlDraw(CMacGraphicControl* control, CGContext& context, CGRect dirty)
{
    if (!control)
        return;
    Vireo::XRect rect;
    rect.top = Coord(dirty.origin.y);
    rect.left = Coord(dirty.origin.x);
    // The far edges are added up before the fraction is dropped. Origin 10.6 with height 5.6 gives
    // top 10 and bottom 16; truncating both parts first would give 15.
    rect.bottom = Coord(dirty.origin.y + dirty.size.height);
    rect.right = Coord(dirty.origin.x + dirty.size.width);
    control->Draw(&context, rect);
}

bool CocoaGraphicControlKeyDown(CMacGraphicControl* control, NSEvent& event)
{
    if (!control)
        return false;
    // The event wrapper lives on the stack for this one call, so a control that needs the key
    // later must keep a Duplicate.
    CMacCocoaKeyDownEvent key(&event);
    return control->KeyDown(&key);
}

void CocoaGraphicControlMouseDown(CMacGraphicControl* control, CGPoint where, int clickCount)
{
    // The control takes the vertical coordinate first, hence y before x.
    if (control)
        control->MouseDown(Coord(where.y), Coord(where.x), clickCount);
}

void CocoaGraphicControlMouseMoved(CMacGraphicControl* control, CGPoint where)
{
    if (control)
        control->MouseMoved(Coord(where.y), Coord(where.x));
}

void CocoaGraphicControlSizeChanged(CMacGraphicControl* control)
{
    if (control)
        control->SizeChanged();
}

bool CocoaGraphicControlMouseTrack(CMacGraphicControl* control, CGPoint where)
{
    return control && control->MouseTrack(Coord(where.y), Coord(where.x));
}

bool CocoaGraphicControlMouseAutoScroll(CMacGraphicControl* control, CGPoint where)
{
    return control && control->MouseAutoScroll(Coord(where.y), Coord(where.x));
}

void CocoaGraphicControlGetDestinationSize(CMacGraphicControl* control, int& width, int& height)
{
    width = height = 0;
    if (control)
        control->GetDestinationSize(width, height);
}
