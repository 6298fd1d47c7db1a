/*
 * Draws a part's label and turns mouse input on it into delegate calls. A press on a flat label,
 * or in the resize band of an upright one, starts a drag at once. Elsewhere on an upright label it
 * starts a hold timer, and when that fires the label is laid flat until the button comes up.
 * OnMouseUp closes whichever of these is open, then handles a quick click with the toggle
 * modifier.
 */
#include "layoutmode/PartLabel.h"

#include "layoutmode/IPartElementDelegate.h"
#include "ViewZoom.h"

#include "Lattice/IGraphics.h"
#include "Lattice/igGradient.h"

#include <cairo.h>

#include <cmath>

namespace {

constexpr char16_t kEllipsis = u'\u2026';
constexpr double kTitleInset = 3;
const igColor kOutline { 0.4549f, 0.45098f, 0.45098f, 1.0f };

igGradient LabelGradient(bool selected)
{
    igGradient g;
    if (selected) {
        g.AddColorStop({ 0.44505f, 0.44505f, 0.4431f, 1.0f }, 0);
        g.AddColorStop({ 0.32549f, 0.323525f, 0.323525f, 1.0f }, 1);
    } else {
        g.AddColorStop({ 0.8901f, 0.8901f, 0.8862f, 1.0f }, 0);
        g.AddColorStop({ 0.65098f, 0.64705f, 0.64705f, 1.0f }, 1);
    }
    return g;
}

// The title cut with an ellipsis to fit width.
std::string Fit(cairo_t* cr, const std::string& title, double width)
{
    cairo_text_extents_t ext;
    cairo_text_extents(cr, title.c_str(), &ext);
    if (ext.x_advance <= width)
        return title;
    const Vireo::unistring text = Vireo::unistring::FromUTF8(title);
    const std::u16string& s = text.str();
    // Each step drops one more UTF-16 unit and adds the ellipsis: "Header" is tried as "Heade…",
    // then "Head…".
    for (size_t n = s.size(); n > 0; --n) {
        const std::string cut = Vireo::unistring(s.substr(0, n - 1) + kEllipsis).ToUTF8();
        cairo_text_extents(cr, cut.c_str(), &ext);
        if (ext.x_advance <= width)
            return cut;
    }
    // Returned even if the ellipsis alone is too wide, so a title that does not fit still yields
    // some text.
    return Vireo::unistring(std::u16string(1, kEllipsis)).ToUTF8();
}

}

PartLabel::~PartLabel()
{
    StopTransformTimer();
}

void PartLabel::StopTransformTimer()
{
    if (m_transformTimer)
        ReleaseTimer(m_transformTimer);
    // Zero stands for no timer, which makes a second call harmless.
    m_transformTimer = 0;
}

void PartLabel::OnTimer(uint64_t timerID)
{
    // The base class's auto-scroll timer arrives here too and is handed up.
    if (timerID != m_transformTimer || !m_transformTimer) {
        PartElementView::OnTimer(timerID);
        return;
    }
    // Released first, so one press transforms the label once; m_transformed then tells OnMouseUp
    // to turn it back.
    StopTransformTimer();
    m_transformed = true;
    m_delegate->TransformPartLabel(*this, true);
}

// Tidies a title already cut by Fit. An ellipsis alone becomes the first letter and "B…" becomes
// "B", while "Bo…" stays. The width is in screen units, and below 8 nothing is shown.
Vireo::unistring PartLabel::GetRotatedTitle(const Vireo::unistring& text, char16_t first, double width)
{
    if (width < 8)
        return {};
    std::u16string s = text.str();
    if ((s.size() == 1 || s.size() == 2) && s[0] == kEllipsis)
        s[0] = first;
    if (s.size() == 2 && s[1] == kEllipsis)
        s.resize(1);
    return Vireo::unistring(s);
}

void PartLabel::SetVertical(bool vertical)
{
    m_vertical = vertical;
    NeedsDisplay();
}

void PartLabel::SetSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    NeedsDisplay();
}

void PartLabel::SetTitle(const Vireo::unistring& title)
{
    m_title = title;
    NeedsDisplay();
}

bool PartLabel::InResizeArea(const Vireo::CoordPoint& local) const
{
    const Vireo::CoordRect b = GetBounds();
    return local.y >= b.Bottom() - kResizeArea && local.y <= b.Bottom();
}

void PartLabel::OnMouseMove(const IMouseMoveEvent* event)
{
    if (!event || PassedOn(*event) || !m_vertical)
        return;
    // The delegate hears of a crossing, not of every move within the band.
    const bool in = InResizeArea(event->location);
    if (in == m_inResizeArea)
        return;
    m_inResizeArea = in;
    if (in)
        m_delegate->MouseEnterPartElementResizeArea(*this);
    else
        m_delegate->MouseLeavePartElementResizeArea(*this);
}

void PartLabel::OnMouseDown(const IMouseButtonDownEvent* event)
{
    if (!event || PassedOn(*event) || !m_delegate->CanModifyLayout())
        return;
    if (event->button == 1) {
        m_delegate->SelectPart(*this);
        m_delegate->ContextClickedOnPartLabel(*this, GetScreenCoordinatesFromLocal(event->location));
        return;
    }
    if (event->button != 0)
        return;
    if (event->clickCount == 2) {
        // The delegate may rebuild the labels after its dialog, which would drop this one in the
        // middle of the call.
        const Vireo::RefCountedObjPtr<PartLabel> keep(this);
        m_delegate->DoubleClickedOnPartLabel(*this);
        return;
    }
    // Kept for OnMouseUp, which toggles the labels only if the press had the modifier and was
    // short enough.
    m_clickTime = event->timestamp;
    m_toggleCandidate = (event->modifiers & kToggleModifier) != 0;
    m_delegate->SelectPart(*this);
    // Tested again here, since a press can come without a mouse move before it.
    m_inResizeArea = m_inResizeArea || (m_vertical && InResizeArea(event->location));
    if (!m_vertical || m_inResizeArea) {
        StartDrag(*event);
        return;
    }
    StopTransformTimer();
    m_transformTimer = AcquireTimer(kTransformSeconds);
}

void PartLabel::OnMouseDragBegin(const IMouseDragEvent* event)
{
    // This overload takes the undo snapshot, so a press without a drag makes no undo step.
    if (event && m_dragging && !ShouldIgnoreEvent(*event))
        m_delegate->WillDragPartElement(*this);
}

void PartLabel::OnMouseUp(const IMouseButtonUpEvent* event)
{
    if (!event || PassedOn(*event))
        return;
    // The delegate may rebuild the labels.
    const Vireo::RefCountedObjPtr<PartLabel> keep(this);
    const bool toggle = m_toggleCandidate && event->timestamp - m_clickTime <= kToggleSeconds;
    // Read before EndDrag, which clears m_dragging.
    const bool dragging = m_dragging;
    m_toggleCandidate = false;
    Track(*event);
    EndDrag();
    if (dragging) {
        m_delegate->DidDraggedPartElement(*this, event->location);
        m_delegate->MouseLeavePartElementResizeArea(*this);
    }
    m_inResizeArea = false;
    StopTransformTimer();
    if (m_transformed) {
        m_transformed = false;
        m_delegate->TransformPartLabel(*this, false);
    }
    if (toggle)
        m_delegate->TogglePartLabel();
}

void PartLabel::DrawView(IGraphics& graphics, const Vireo::CoordRect&)
{
    const double z = ViewZoom(*this);
    const Vireo::CoordRect b = GetBounds();
    graphics.FillLinearGradientRoundedRect(b, 3 / z, 3 / z, LabelGradient(m_selected), { b.left, b.top },
        { b.Right(), b.top });
    graphics.SetLineWidth(1 / z);
    graphics.SetStrokeColor(kOutline);
    // A clear fill, so that stroking the outline leaves the gradient visible.
    graphics.SetFillColor(igColor { 0, 0, 0, 0 });
    graphics.FillAndStrokeInsideRoundedRect(b, 3 / z);

    cairo_t* cr = graphics.GetCairoContext();
    if (!cr || m_title.empty())
        return;
    cairo_save(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    // Above zoom 1 the text keeps its screen size; below it the text shrinks with the view. At
    // zoom 2 the layout size is half of kFontSize, at 0.5 it is kFontSize itself.
    cairo_set_font_size(cr, kFontSize / z * std::min(z, 1.0));
    const float shade = m_selected ? 1.0f : 0.0f;
    cairo_set_source_rgba(cr, shade, shade, shade, 1);
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    const double inset = kTitleInset / z;
    if (m_vertical) {
        // Upright text runs along the label, so the height limits it, less an inset at both ends.
        const std::string fitted = Fit(cr, m_title.ToUTF8(), b.height - 2 * inset);
        const std::u16string title = m_title.str();
        const std::string shown = GetRotatedTitle(Vireo::unistring::FromUTF8(fitted), title.empty() ? u' ' : title[0],
            b.width * z).ToUTF8();
        cairo_text_extents_t ext;
        cairo_text_extents(cr, shown.c_str(), &ext);
        // Read from the bottom up, centred along the label.
        cairo_move_to(cr, b.left + (b.width + font.ascent - font.descent) / 2, b.top + (b.height + ext.x_advance) / 2);
        cairo_rotate(cr, -M_PI / 2);
        cairo_show_text(cr, shown.c_str());
    } else {
        cairo_move_to(cr, b.left + inset, b.top + (b.height + font.ascent - font.descent) / 2);
        cairo_show_text(cr, m_title.ToUTF8().c_str());
    }
    cairo_restore(cr);
}
