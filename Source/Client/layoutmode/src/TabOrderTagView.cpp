/*
 * Draws one arrow tag with its number and passes presses on to the layer. The polygon is kept in
 * the layer's coordinates, so drawing and hit testing convert by the frame's origin. The object is
 * looked up by key each time, and a tag whose object or view can't be found counts as hidden.
 * While the tag is edited, the layer holds the text and the tag only draws it.
 */
#include "layoutmode/TabOrderTagView.h"

#include "layoutmode/TabOrderLayer.h"

#include "DesignSurface/LayoutObjectView.h"
#include "DesignSurface/LayoutView.h"
#include "docwindow/DocViewController.h"
#include "docwindow/TNDocWindow.h"

#include "Lattice/IEvent.h"
#include "Lattice/IGraphics.h"
#include "Trellis/LayoutContainment.h"
#include "Trellis/TabOrderMgr.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/TNLayout.h"

#include <cairo.h>

const igColor TabOrderTagView::kNormalFillColor { 1, 1, 1, 1 };
const igColor TabOrderTagView::kInvertFillColor { 0.1f, 0.1f, 0.1f, 1 };

TabOrderTagView::TabOrderTagView(TabOrderLayer& layer, LayoutObjectView* view, const XGraphicsPolygon& polygon,
    Arrow_Direction direction, TNDocWindow& window, int16_t repetitionIndex)
    : m_layer(&layer), m_window(&window), m_polygon(polygon), m_direction(direction), m_repetition(repetitionIndex),
      m_key(view && view->GetLayoutObject() ? view->GetLayoutObject()->GetKey() : Vireo::LayoutObject::kNoObjectKey),
      m_fill(kNormalFillColor), m_labelColor(igColor::kBlack)
{
}

// Tells the layer only when the tag gains or loses a number, so its count stays right: 3 to 4
// changes nothing, 0 to 3 adds one and 3 to -1 takes one away.
void TabOrderTagView::SetTabNumber(int16_t n)
{
    if (n > 0 && m_number <= 0)
        m_layer->CountNumbered(1);
    else if (n <= 0 && m_number > 0)
        m_layer->CountNumbered(-1);
    m_number = n;
    MakeNormalTag();
}

void TabOrderTagView::SetFillColor(const igColor& color)
{
    m_fill = color;
    // Any fill other than the normal one gets a white label, so the number stays readable on the
    // dark phase of blinking.
    m_labelColor = color == kNormalFillColor ? igColor::kBlack : igColor::kWhite;
    NeedsDisplayInRect(GetBounds());
}

void TabOrderTagView::SetLabel() { m_label = m_number >= 1 ? std::to_string(m_number) : std::string(); }

// Copies the number into the layer as text to edit; m_number stays as it was until the layer
// finishes the tag, because ResolveTabNumber needs the old value.
void TabOrderTagView::MakeActiveTag()
{
    m_labelShown = false;
    m_layer->SetActiveText(m_number >= 1 ? std::to_string(m_number) : std::string());
    UpdateTextView();
    NeedsDisplayInRect(GetBounds());
}

void TabOrderTagView::MakeNormalTag()
{
    m_labelShown = true;
    SetLabel();
    UpdateTextView();
    NeedsDisplayInRect(GetBounds());
}

void TabOrderTagView::UpdateTextView()
{
    const Vireo::CoordRect b = GetBounds();
    // Keeps the label on the body and off the head. A 36 by 24 tag gets a box of 23 by 12,
    // starting 1 from the left, or 12 when the head is on the left.
    m_labelFrame = { b.left + (m_direction == kArrowBodyRight ? 12 : 1), b.top + 6, b.width - 13, b.height - 12 };
}

LayoutView* TabOrderTagView::GetLayoutView() const
{
    DocViewController* controller = m_window->GetDocViewController();
    return controller ? controller->GetLayoutView() : nullptr;
}

LayoutObjectView* TabOrderTagView::GetLayoutObjectView() const
{
    LayoutView* lv = GetLayoutView();
    const auto& layout = m_window->GetLayout();
    const Vireo::LayoutObject* object = layout ? layout->GetObjectStore().GetObject(m_key) : nullptr;
    if (!lv || !object)
        return nullptr;
    // The tag counts repetitions from 0 at the first one shown, while the view is asked for by the
    // object's own repetition number.
    const int16_t first = Vireo::TabOrderMgr::FirstRepetitionShown(*object);
    return dynamic_cast<LayoutObjectView*>(lv->GetView(m_key, int16_t(first + m_repetition)));
}

bool TabOrderTagView::IsTagVisible() const
{
    LayoutObjectView* view = GetLayoutObjectView();
    const Vireo::LayoutObject* object = view ? view->GetLayoutObject() : nullptr;
    if (!object || Vireo::IsHiddenByNonActivePanelOrPopover(*object))
        return false;
    LayoutView* lv = GetLayoutView();
    IView* popover = lv ? lv->GetActivePopoverView() : nullptr;
    if (!popover || view->IsDescendantOf(popover))
        return true;
    // Under an open popover only the popover's own objects and its button keep their tags.
    const Vireo::LayoutObject* owner = object->GetOwningPopover();
    if (object->GetKind() == Vireo::LayoutObject::kPopoverButton || owner)
        return true;
    // Any other object's tag shows only if it lies clear of the popover. Touching edges count as
    // clear: a tag ending at 100 beside a popover starting at 100 stays.
    const Vireo::CoordRect mine = ConvertRectToView(GetBounds(), nullptr);
    const Vireo::CoordRect over = popover->ConvertRectToView(popover->GetBounds(), nullptr);
    return mine.Right() <= over.left || over.Right() <= mine.left || mine.Bottom() <= over.top || over.Bottom() <= mine.top;
}

bool TabOrderTagView::PointInPoly(const Vireo::CoordPoint& localPoint) const
{
    const Vireo::CoordRect f = GetFrame();
    return m_polygon.Contains({ localPoint.x + f.left, localPoint.y + f.top });
}

// Presses in the empty corners around the arrow miss the tag. The lookup for visibility comes
// last, after the cheaper geometry.
bool TabOrderTagView::HitTest(const Vireo::CoordPoint& localPoint) const
{
    const Vireo::CoordRect b = GetBounds();
    return localPoint.x >= b.left && localPoint.y >= b.top && localPoint.x < b.Right() && localPoint.y < b.Bottom()
        && PointInPoly(localPoint) && IsTagVisible();
}

void TabOrderTagView::DrawView(IGraphics& g, const Vireo::CoordRect&)
{
    if (!IsTagVisible()) {
        m_labelShown = false;
        // Finishing moves the tag among the layer's children, so it is put off by a short message
        // instead of being done in the middle of drawing.
        if (m_layer->GetActiveTag() == this)
            IView::PostMessage(m_layer->GetViewID(), {}, TabOrderLayer::kMsgFinishActiveTag, 0.01);
        return;
    }
    const Vireo::CoordRect f = GetFrame();
    const auto trace = [&](double dx, double dy) {
        g.BeginPath();
        for (size_t i = 0; i < m_polygon.GetVertexCount(); ++i) {
            const Vireo::CoordPoint p { m_polygon[i].x - f.left + dx, m_polygon[i].y - f.top + dy };
            i ? g.AddLineTo(p) : g.MoveTo(p);
        }
        g.ClosePath();
    };
    g.SaveState();
    g.SetLineWidth(1.1);
    // The half-transparent shadow goes first, slightly down and to the right, so that the arrow
    // drawn next covers all but its edge.
    trace(1.1, 1.4);
    g.SetFillColor({ 0, 0, 0, 0.5f });
    g.FillPath();
    trace(0, 0);
    g.SetFillColor(m_fill);
    g.SetStrokeColor(igColor::kBlack);
    g.FillAndStrokePath();
    const bool active = m_layer->GetActiveTag() == this;
    if (!active)
        m_labelShown = true;
    // During editing the typed text is shown, which can differ from the tag's number or be empty.
    const std::string& text = active ? m_layer->GetActiveText() : m_label;
    if (!text.empty()) {
        cairo_t* cr = g.GetCairoContext();
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 9);
        cairo_text_extents_t extents;
        cairo_text_extents(cr, text.c_str(), &extents);
        const Vireo::CoordRect l = m_labelFrame;
        const igColor& c = active ? igColor::kBlack : m_labelColor;
        cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
        // Centres the text in the label box; the vertical value is the baseline. In a box 12 high,
        // digits 7 high get their baseline 9.5 below the top, which leaves 2.5 on either side.
        cairo_move_to(cr, l.left + (l.width - extents.x_advance) / 2, l.top + (l.height + extents.height) / 2);
        cairo_show_text(cr, text.c_str());
    }
    if (active) {
        // The editor's frame.
        g.SetLineWidth(1);
        g.SetStrokeColor({ 0.2f, 0.4f, 0.9f, 1 });
        g.StrokeRect({ m_labelFrame.left - 0.5, m_labelFrame.top - 0.5, m_labelFrame.width + 1, m_labelFrame.height + 1 });
    }
    g.RestoreState();
}

void TabOrderTagView::OnMouseDown(const IMouseButtonDownEvent* event)
{
    const Vireo::CoordRect f = GetFrame();
    // The event's location is relative to the tag; adding the frame's origin gives the layer
    // coordinates PressTag compares with the polygon.
    const Vireo::CoordPoint at = event ? Vireo::CoordPoint { event->location.x + f.left, event->location.y + f.top } : Vireo::CoordPoint {};
    m_layer->PressTag(*this, at);
}
