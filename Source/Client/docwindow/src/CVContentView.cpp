/*
 * Hands the events, text input and drawing of the document area on to the window and the content
 * view controller. ConnectToDocWindowProxyAndContentViewController supplies both; until then
 * painting does nothing, handlers return without acting and queries give false, zero or empty
 * answers. The window is looked up from the proxy at each call instead of being stored. Move, drag
 * and release events all end in TrackCursor, which decides whether the cursor may change at all.
 */
#include "docwindow/CVContentView.h"

#include "docwindow/TNContentViewController.h"
#include "docwindow/TNDocWindow.h"
#include "docwindow/TNTopLevelViewHost.h"
#include "dialogs/CursorStack.h"
#include "framework/CMacKeyDownEvent.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNLayout.h"
#include "Lattice/EventSystem.h"

namespace {

// The cast gives null both for a null proxy and for one that is not a TNDocWindow, so callers need
// a single test.
TNDocWindow* WindowOf(TNDocWindowProxy* proxy)
{
    return dynamic_cast<TNDocWindow*>(proxy);
}

}

void CVContentView::ConnectToDocWindowProxyAndContentViewController(TNDocWindowProxy* proxy,
    TNContentViewController* controller)
{
    m_proxy = proxy;
    m_controller = controller;
}

void CVContentView::SetScaleFactor(const Vireo::CoordPoint& scale)
{
    // Only the two diagonal scale entries are replaced; an offset already in the transform
    // survives.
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

void CVContentView::OnMouseDown(const IMouseButtonDownEvent*)
{
    TNDocWindow* window = WindowOf(m_proxy);
    if (!window)
        return;
    // The keyboard is captured before the window is asked whether it accepts the click, so a
    // refused click that only beeps has still moved the keyboard here.
    if (m_pEventSystem)
        m_pEventSystem->CaptureKeyboardForView(this, true);
    // Text being composed belongs to the edited text only.
    if (!(window->IsInActiveTextEntryCompatibleMode() && window->HasActiveText() && !window->TriggerAutoPaused()))
        AbandonIMETextInput();
    if (!window->AllowMouseDown())
        TNTopLevelViewHost::Get().SysBeep();
}

void CVContentView::OnScrollWheel(const IScrollWheelEvent* event)
{
    TNDocWindow* window = WindowOf(m_proxy);
    if (!event || !window)
        return;
    // Event locations are local to this view, whereas the window is given screen coordinates.
    window->ScrollWheel(GetScreenCoordinatesFromLocal(event->location), event->deltaX, event->deltaY);
}

void CVContentView::OnMouseMove(const IMouseMoveEvent* event)
{
    if (event)
        TrackCursor(event->location);
}

void CVContentView::OnMouseDrag(const IMouseDragEvent* event)
{
    if (event)
        TrackCursor(event->location);
}

void CVContentView::OnMouseUp(const IMouseButtonUpEvent* event)
{
    if (event)
        TrackCursor(event->location);
}

// The early returns leave the cursor as it is: in preview mode, while a script runs, and when the
// host or a modal document forbids updates. Only the layout access check sets a cursor itself.
void CVContentView::TrackCursor(const Vireo::CoordPoint& point)
{
    TNDocWindow* window = WindowOf(m_proxy);
    if (!m_controller || !window || window->GetCoreUserMode() == Vireo::DataEntryView::kPreviewMode)
        return;
    const Vireo::ScriptRuntimeBase* runtime = window->GetScriptRuntime();
    if (runtime && runtime->IsScriptRunning())
        return;
    // Off while a find or replace runs.
    if (!TNTopLevelViewHost::Get().ShouldUpdateCursor() || window->IsDocumentModal())
        return;
    const Vireo::TNLayout* layout = window->GetLayout().get();
    // Without access to the layout the arrow is shown and the active object is never asked.
    if (layout && layout->GetLayoutAccess() == Vireo::TNLayout::kNoAccess) {
        ChangeCursor(::kCursorArrow);
        return;
    }
    window->UpdateHotColumnHeaderIconRect({});
    // The edited object sets the cursor where this view shows it.
    window->TrackActiveObjectCursor(*this, point);
}

bool CVContentView::OnKeyDown(const IKeyDownEvent* event)
{
    TNDocWindow* window = WindowOf(m_proxy);
    return window && window->OnIViewKeyDown(event);
}

// An insertion without a key event is refused. The cast is unchecked, so the key event must be a
// CMacKeyDownEvent.
bool CVContentView::OnTextInsertion(const ITextInputInsertEvent* event)
{
    TNDocWindow* window = WindowOf(m_proxy);
    if (!window || !event || !event->keyEvent)
        return false;
    return window->HandleTextInsertion(event, *static_cast<const CMacKeyDownEvent*>(event->keyEvent.get()));
}

bool CVContentView::OnSetMarkedText(const ITextInputSetMarkedTextEvent* event)
{
    TNDocWindow* window = WindowOf(m_proxy);
    return window && window->OnSetMarkedText(event);
}

bool CVContentView::OnUnmarkText(const ITextInputUnmarkTextEvent* event)
{
    TNDocWindow* window = WindowOf(m_proxy);
    return window && window->OnUnmarkText(event);
}

bool CVContentView::WillDisplayTextInputCandidates() const
{
    TNDocWindow* window = WindowOf(m_proxy);
    return window && window->WillDisplayTextInputCandidates();
}

bool CVContentView::TextEditingIsAvailable() const
{
    TNDocWindow* window = WindowOf(m_proxy);
    return window && window->TextEditingIsAvailable();
}

bool CVContentView::HasMarkedText() const
{
    TNDocWindow* window = WindowOf(m_proxy);
    return window && window->HasMarkedText();
}

// Without a window both outputs stay untouched, so the caller must set them beforehand;
// GetSelectedTextRange works the same way.
void CVContentView::GetMarkedTextRange(int32_t& first, int32_t& last) const
{
    if (TNDocWindow* window = WindowOf(m_proxy))
        window->GetMarkedTextRange(first, last);
}

void CVContentView::GetSelectedTextRange(int32_t& first, int32_t& end) const
{
    if (TNDocWindow* window = WindowOf(m_proxy))
        window->GetSelectedTextRange(first, end);
}

int32_t CVContentView::GetTextContentInRange(std::string& text, int32_t first, int32_t last) const
{
    // Clearing first means that a missing window yields an empty string along with the count of 0.
    // Otherwise the count is the window's own, taken before the conversion to UTF-8, and need not
    // equal the byte length of the text.
    text.clear();
    TNDocWindow* window = WindowOf(m_proxy);
    if (!window)
        return 0;
    Vireo::unistring content;
    const int32_t n = window->GetTextContentInRange(content, first, last);
    text = content.ToUTF8();
    return n;
}

Vireo::CoordRect CVContentView::GetRectForFirstLineInCharacterRange(int32_t first, int32_t last) const
{
    TNDocWindow* window = WindowOf(m_proxy);
    // The window answers in its root view's coordinates.
    const Vireo::CoordRect rect = window ? window->GetRectForFirstLineInCharacterRange(first, last) : Vireo::CoordRect {};
    // An empty rectangle is returned unconverted, because conversion could shift its origin and
    // the caller could no longer recognise it as empty.
    return rect == Vireo::CoordRect {} ? rect : ConvertRectFromView(rect, GetRootView());
}

int32_t CVContentView::CharacterIndexAtPoint(const Vireo::CoordPoint& localPoint) const
{
    TNDocWindow* window = WindowOf(m_proxy);
    return window ? window->CharacterIndexAtPoint(localPoint) : 0;
}
