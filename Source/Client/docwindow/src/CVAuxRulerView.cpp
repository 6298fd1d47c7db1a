/*
 * Keeps a ruler's scroll position equal to the document's along one axis, and hands requests to
 * reveal a descendant to the document's scroll view. The connected controller supplies the
 * orientation, the scale and the scrollable content. Without a controller the view does not float,
 * synchronize or scroll.
 */
#include "docwindow/CVAuxRulerView.h"

#include "docwindow/AuxRulerViewController.h"
#include "docwindow/ScrollerViewController.h"
#include "docwindow/TNDocWindow.h"
#include "framework/XResString.h"
#include "Lattice/CVScrollableContent.h"
#include "Lattice/ScrollView.h"

std::string CVAuxRulerView::AccessibilityTitle(int16_t id)
{
    return XGetResString(129, id).ToUTF8();
}

void CVAuxRulerView::ConnectToAuxRulerViewController(AuxRulerViewController* controller)
{
    m_controller = controller;
    ConnectToDocWindowProxyAndContentViewController(controller ? &controller->GetDocWindowProxy() : nullptr,
        controller);
}

int32_t CVAuxRulerView::GetFloatingViewOption() const
{
    if (!m_controller)
        return kFloatingNone;
    switch (m_controller->GetOrientation()) {
    // A ruler stays fixed across its own direction and moves along it with the document; one
    // without orientation is fixed both ways.
    case AuxRulerViewController::kHorizontal: return kFloatingFixedY;
    case AuxRulerViewController::kVertical: return kFloatingFixedX;
    default: return kFloatingFixed;
    }
}

void CVAuxRulerView::SynchronizeBoundsToView(IView* documentView)
{
    if (!m_controller || !documentView)
        return;
    const int orientation = m_controller->GetOrientation();
    if (orientation == AuxRulerViewController::kNoOrientation)
        return;
    CVScrollableContent* content = m_controller->GetScrollableContent();
    const Vireo::CoordRect viewport = documentView->GetBounds();
    double dx = viewport.left;
    double dy = viewport.top;
    if (m_controller->UseScaledScrollOffset()) {
        const double scale = m_controller->GetDocViewScaleFactor();
        if (scale > 0) {
            // Turns the document's offset into unscaled units: a left edge of 300 at a scale of
            // 1.5 becomes 200.
            dx /= scale;
            dy /= scale;
        }
    }
    const Vireo::CoordPoint at = content->GetScrollPosition();
    if (orientation == AuxRulerViewController::kHorizontal) {
        // Scrolls just when the position differs, and keeps the current position on the other
        // axis.
        if (at.x != dx)
            content->ScrollTo({ dx, at.y });
        return;
    }
    if (at.y != dy)
        content->ScrollTo({ at.x, dy });
}

bool CVAuxRulerView::ScrollRectOfDescendentViewToVisible(const Vireo::CoordRect& rect, const IView* descendant)
{
    TNDocWindow* window = m_controller ? m_controller->GetDocWindow() : nullptr;
    ScrollerViewController* scroller = window ? window->GetScrollerViewController() : nullptr;
    ScrollView* scroll = scroller ? scroller->GetScrollView() : nullptr;
    if (!scroll || !descendant)
        return false;
    IView* document = scroll->GetDocumentView();
    Vireo::CoordRect r = descendant->ConvertRectToView(rect, document);
    const Vireo::CoordRect viewport = document->GetBounds();
    // The vertical range is replaced by what the document already shows, so the request asks for
    // sideways movement alone.
    r.top = viewport.top;
    r.height = viewport.height;
    return scroll->ScrollRectOfDescendentViewToVisible(r, document);
}
