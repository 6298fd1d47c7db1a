/*
 * Connects a native AppKit control view to the view tree it hosts. Display requests go out as
 * setNeedsDisplay on the native view, and DrawTopLevelView then paints the tree into the context
 * it is handed. Separately, a cairo back buffer is kept together with a graphics object drawing
 * through it, and both are replaced when the requested size changes. Mouse and key events are
 * translated from NSEvent into calls on the event system, which must be set before the first event
 * is dispatched.
 */
#include "docwindow/ControlTopLevelView.h"

#include "docwindow/TNControlTopLevelView.h"
#include "framework/CMacCocoaKeyDownEvent.h"

#include "AppKit/NSEvent.h"
#include "CoreGraphics/CGContext.h"
#include "Lattice/EventSystem.h"
#include "Lattice/ViewSystemSupportMac.h"

#include <cairo.h>
#include <cmath>

ControlTopLevelView::ControlTopLevelView(TNControlTopLevelView* view) : TopLevelViewBackEndMac(view), m_view(view) {}

ControlTopLevelView::~ControlTopLevelView()
{
    // The graphics object draws through m_bufferCairo, so it has to go before the cairo context is
    // destroyed.
    m_graphics.reset();
    if (m_bufferCairo)
        cairo_destroy(m_bufferCairo);
}

void ControlTopLevelView::InitWithPositionAndSize(const Vireo::CoordPoint& origin, const Vireo::CoordSize& size)
{
    SetFrame({ origin.x, origin.y, size.width, size.height });
}

// Width and height are counted in buffer pixels. A call with the size already held returns the
// same graphics object, which stays owned by this view; a new size destroys it, so callers must
// not keep the pointer across a resize. A size below 1 gives null and leaves the present buffer
// alone.
IGraphics* ControlTopLevelView::GetBackBufferContext(int32_t width, int32_t height)
{
    if (width < 1 || height < 1)
        return nullptr;
    if (width == m_width && height == m_height && m_graphics)
        return m_graphics.get();
    m_width = width;
    m_height = height;
    // Premultiplied alpha first, 32 bits in the machine's order: cairo's ARGB32.
    CGContextRef buffer = CGContext::CreateImage(width, height);
    m_graphics.reset();
    if (m_bufferCairo)
        cairo_destroy(m_bufferCairo);
    // This must come before the move below empties buffer. The cairo context takes its own
    // reference on the surface.
    m_bufferCairo = cairo_create(buffer->surface());
    SetBackBuffer(std::move(buffer));
    const double ratio = GetPhysicalToLogicalPixelRatio();
    m_graphics = std::make_unique<IGraphics>(m_bufferCairo, width, height, ratio);
    // Callers draw in logical points. With a ratio of 2, a buffer of 200 by 100 pixels covers 100
    // by 50 points.
    m_graphics->Scale(ratio, ratio);
    return m_graphics.get();
}

void ControlTopLevelView::UpdateBackBufferToSize(const Vireo::CoordSize& size, bool flag)
{
    (void)flag;
    // The casts drop fractions: 100.7 becomes 100, and 0.5 becomes 0, which leaves the buffer as
    // it was.
    GetBackBufferContext(int32_t(size.width), int32_t(size.height));
}

void ControlTopLevelView::ScheduleRectForPresentation(const Vireo::CoordRect& rect)
{
    (void)rect;
    // The whole native view is marked, whatever rect was asked for.
    if (m_view)
        m_view->setNeedsDisplay(true);
}

void ControlTopLevelView::RegisterViewForDisplayNotification(IView* view, const Vireo::CoordRect& rect)
{
    (void)view;
    ScheduleRectForPresentation(rect);
}

void ControlTopLevelView::DrawTopLevelView(CGContext& context, const Vireo::CoordRect& dirty, const CGRect& frame,
    const igColor& background)
{
    const double ratio = GetPhysicalToLogicalPixelRatio();
    cairo_t* cr = context.cairo();
    cairo_save(cr);
    // The context runs y up from the control's lower left; the tree draws flipped.
    cairo_translate(cr, 0, frame.size.height);
    // Together with the translation this maps y to height - y: in a control 20 high, the tree's y
    // of 5 lands at 15 in the context.
    cairo_scale(cr, 1, -1);
    {
        // The inner block ends the life of this object before cairo_restore undoes the state it
        // was drawing under. Its size is given in physical pixels, while the fill below uses
        // points.
        IGraphics graphics(cr, frame.size.width * ratio, frame.size.height * ratio);
        graphics.SaveState();
        graphics.SetFillColor(background);
        graphics.FillRect({ 0, 0, frame.size.width, frame.size.height });
        // Holds the view through the update and the drawing, in case either releases the last
        // other reference.
        IViewReference keep(this);
        DoPreUpdateBehavior();
        DrawTree(graphics, dirty);
        // Comes after the pre-update step and the drawing, so it also covers display requests
        // raised during them.
        DiscardPendingDisplay();
        graphics.RestoreState();
    }
    cairo_restore(cr);
}

// The kind is read from the event itself, not from the type argument. Case numbers are AppKit's
// NSEvent types; kinds not listed are ignored.
void ControlTopLevelView::DispatchMouseEvent(NSEvent& event, unsigned type)
{
    (void)type;
    EventSystem& es = *m_pEventSystem;
    const Vireo::CoordPoint where = LocationInView(event.locationInWindow());
    const uint32_t modifiers = ViewSystemSupportMac::GetModifiersFromOSModifierFlags(event.modifierFlags());
    const double ts = event.timestamp();
    const auto clicks = static_cast<int32_t>(event.clickCount());
    // A handler may release the view while the event is still being dispatched.
    IViewReference keep(this);
    // Unlike a document's root view, a control-click stays a left click and
    // scrolls come without phases.
    switch (static_cast<unsigned>(event.type())) {
    // Left is button 0 and right is button 1. Other buttons pass on the number AppKit reports.
    case 1:
        es.SystemEventRelativeToView_MouseDown(this, where, modifiers, 0, ts, clicks, false);
        return;
    case 2:
        es.SystemEventRelativeToView_MouseUp(this, where, modifiers, 0, ts, clicks, false);
        return;
    case 3:
        es.SystemEventRelativeToView_MouseDown(this, where, modifiers, 1, ts, clicks, false);
        return;
    case 4:
        es.SystemEventRelativeToView_MouseUp(this, where, modifiers, 1, ts, clicks, false);
        return;
    case 25:
        es.SystemEventRelativeToView_MouseDown(this, where, modifiers, int32_t(event.buttonNumber()), ts, clicks, false);
        return;
    case 26:
        es.SystemEventRelativeToView_MouseUp(this, where, modifiers, int32_t(event.buttonNumber()), ts, clicks, false);
        return;
    case 5:
        es.SystemEventRelativeToView_MouseMove(this, where, modifiers, ts, true);
        return;
    // The three drag kinds share one call with moves; the last argument tells them apart, false
    // here and true for a move with no button held.
    case 6:
    case 7:
    case 27:
        es.SystemEventRelativeToView_MouseMove(this, where, modifiers, ts, false);
        return;
    case 8:
        es.SystemEventRelativeToView_MouseEnter(this, where, modifiers, ts);
        return;
    case 9:
        es.SystemEventRelativeToView_MouseLeave(this, where, modifiers, ts);
        return;
    case 22:
        es.SystemEventRelativeToView_ScrollWheel(this, where, modifiers, ts, event.deltaX(), event.deltaY(),
            event.deltaZ(), IEvent::kPhaseNone, IEvent::kPhaseNone);
        return;
    default:
        return;
    }
}

void ControlTopLevelView::GetKeyEventValues(uint16_t& keyCode, std::string& text, std::string& unmodified,
    const NSEvent& event)
{
    keyCode = event.keyCode();
    text = event.charactersIgnoringModifiers();
    unmodified = event.charactersIgnoringModifiers();
}

// Returns whether a handler consumed the event. Here the type argument picks the case, unlike in
// DispatchMouseEvent.
bool ControlTopLevelView::DispatchKeyEvent(NSEvent& event, unsigned type)
{
    EventSystem& es = *m_pEventSystem;
    // Clears what an earlier event left behind, so that the result at the end speaks for this one
    // alone.
    es.ClearEventConsumed();
    const uint32_t modifiers = ViewSystemSupportMac::GetModifiersFromOSModifierFlags(event.modifierFlags());
    IViewReference keep(this);
    uint16_t keyCode = 0;
    std::string text, unmodified;
    switch (type) {
    // A modifier change carries no characters, so the key values are not read from it.
    case 12:
        es.SystemEventRelativeToView_KeyModifiersChanged(this, modifiers, event.timestamp());
        break;
    case 11:
        GetKeyEventValues(keyCode, text, unmodified, event);
        es.SystemEventRelativeToView_KeyUp(this, modifiers, text, unmodified, keyCode, event.timestamp());
        break;
    case 10: {
        GetKeyEventValues(keyCode, text, unmodified, event);
        // The cast to the base class comes before the pointer turns into void*, so the address
        // stored is that of the base, matching the base class's destroy function passed along with
        // it. That function is how the receiver frees the object; nothing here deletes it.
        void* key = static_cast<CMacKeyDownEvent*>(new CMacCocoaKeyDownEvent(&event));
        es.SystemEventRelativeToView_KeyDown(this, modifiers, key, &CMacKeyDownEvent::DestroyInstanceFromVoidPointer,
            text, unmodified, keyCode, event.timestamp());
        break;
    }
    default:
        return false;
    }
    return es.IsEventConsumed();
}
