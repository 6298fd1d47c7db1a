/*
 * Draws and runs a flat push button with an optional image and title. A press starts tracking and
 * highlights the button, dragging turns the highlight off and on as the pointer leaves and
 * returns, and a release runs the actions if the highlight is still on. With m_actOnMouseDown set,
 * the actions run at the press instead and the release runs none.
 */
#include "docwindow/CrudePushButtonLikeView.h"

#include "DesignSurface/DSResources.h"
#include "DesignSurface/TNControlViewFactory.h"
#include "Lattice/IGraphics.h"
#include "Plinth/Text.h"
#include "text/TextView.h"

#include <cmath>

using Vireo::CoordRect;

const igColor CrudePushButtonLikeView::kLineColor { 0.725f, 0.725f, 0.725f, 1.0f };
const igColor CrudePushButtonLikeView::kPressedTint { 0.7f, 0.7f, 0.7f, 0.5f };
const igColor CrudePushButtonLikeView::kDisabledVeil { 0.85f, 0.85f, 0.85f, 0.7f };

// Leaves out the lines drawn along the top and right edges: bounds of 100 by 20 at the origin give
// left 0, top 1, width 99, height 19.
CoordRect CrudePushButtonLikeView::InnerRect() const
{
    const CoordRect b = GetBounds();
    return { b.left, b.top + 1, b.width - 1, b.height - 1 };
}

// Right and bottom edges are outside, so a point on the border between two adjoining buttons hits
// just one of them.
bool CrudePushButtonLikeView::ButtonHitTest(const Vireo::CoordPoint& p) const
{
    const CoordRect b = GetBounds();
    return p.x >= b.left && p.x < b.Right() && p.y >= b.top && p.y < b.Bottom();
}

void CrudePushButtonLikeView::OnMouseDown(const IMouseButtonDownEvent* event)
{
    if (IsDisabled() || event->button != 0)
        return;
    SetTracking(true);
    SetHighlighted(true);
    NeedsDisplay();
    if (m_actOnMouseDown)
        ButtonAction();
}

void CrudePushButtonLikeView::OnMouseDrag(const IMouseDragEvent* event)
{
    if (!IsTracking() || IsDisabled())
        return;
    const bool over = ButtonHitTest(event->location);
    // Redraws when the pointer crosses the edge, not at each drag event.
    if (over == IsHighlighted())
        return;
    SetHighlighted(over);
    NeedsDisplay();
}

void CrudePushButtonLikeView::OnMouseUp(const IMouseButtonUpEvent* event)
{
    if (IsDisabled() || event->button != 0)
        return;
    SetTracking(false);
    NeedsDisplay();
    if (IsHighlighted() && !m_actOnMouseDown)
        ButtonAction();
}

// The highlight is cleared before the actions run, as they may release the view; nothing touches
// it after InvokeActions.
void CrudePushButtonLikeView::ButtonAction()
{
    SetHighlighted(false);
    NeedsDisplay();
    InvokeActions(0);
}

CoordRect CrudePushButtonLikeView::GetImageRect() const
{
    if (!m_image)
        return {};
    const CoordRect inner = InnerRect();
    // A scale of zero or less counts as 1, which avoids dividing by zero. A 32 pixel image at
    // scale 2 is 16 points wide; in an inner width of 99 it starts at 41.5, rounded to 42.
    const double scale = m_image->GetScale() > 0 ? m_image->GetScale() : 1.0;
    const double w = m_image->GetPixelWidth() / scale, h = m_image->GetPixelHeight() / scale;
    // Whole points keep the image's pixels on the device's pixels.
    return { std::round(inner.left + (inner.width - w) / 2), std::round(inner.top + (inner.height - h) / 2), w, h };
}

void CrudePushButtonLikeView::ButtonDraw(IGraphics& g)
{
    const CoordRect b = GetBounds();
    const bool pressed = IsHighlighted() && IsTracking() && !IsDisabled();
    g.SaveState();
    g.SetFillColor(igColor::kWhite);
    g.FillRect(b);
    g.SetStrokeColor(kLineColor);
    g.SetLineWidth(1);
    g.StrokeLine({ b.left, b.top + 0.5 }, { b.Right(), b.top + 0.5 });
    g.StrokeLine({ b.Right() - 0.5, b.top }, { b.Right() - 0.5, b.Bottom() });
    const CoordRect inner = InnerRect();
    // The tint goes under the image, while the disabled veil further down goes over it and dims it
    // too.
    if (pressed) {
        g.SetFillColor(kPressedTint);
        g.FillRect(inner);
    }
    if (m_image)
        g.DrawImage(*m_image, GetImageRect());
    if (m_adjustHighlightWhenDisabled && IsDisabled()) {
        g.SetFillColor(kDisabledVeil);
        g.FillRect(inner);
    }
    g.RestoreState();
}

// The text view is made at the first call and reused later, so window matters only until one
// exists. If the factory gives none, the title is still stored and the next call tries again.
void CrudePushButtonLikeView::SetTitle(const Vireo::unistring& title, Vireo::TNWindowModel* window)
{
    m_title = title;
    if (!m_titleView) {
        IView* view = GetPlatformControlViewFactory()->CreateTextView(window, nullptr);
        if (!view)
            return;
        view->SetFrame(InnerRect());
        // The frame is set once; this mask lets the title follow later changes of the button's
        // size.
        view->SetAutoresizingMask(IView::kWidthSizable | IView::kHeightSizable);
        AddChild(view);
        m_titleView = view;
    }
    if (auto* text = dynamic_cast<TextView*>(m_titleView.get())) {
        Vireo::Text content;
        content.Set(title);
        // Without a title style the text keeps its default look and is not centred either.
        if (m_titleStyle) {
            const auto length = uint32_t(content.GetString().size());
            content.SetStyle(0, length, *m_titleStyle, Vireo::Text::kReplaceStyle);
            Vireo::ParagraphStyle centred;
            centred.justification = Vireo::ParagraphStyle::kCenter;
            content.SetStyle(0, length, centred);
        }
        text->SetTextContent(content);
    }
}

void CrudePushButtonLikeView::SetImage(const std::string& resourceName)
{
    m_image = DSCreateResourceImageFromName(resourceName.c_str());
    if (GetParent())
        NeedsDisplay();
}
