/*
 * Wraps a Cairo context for drawing lines, rectangles and text, for snapping coordinates to device
 * pixels and for saving state. Stroke and fill colours live in the object and become the Cairo
 * source just before a shape is painted, so a save has to carry them beside Cairo's own state.
 * Text calls go to an attached implementation; with none attached they draw nothing and measure
 * zero. Saves and transparency layers each have a stack, so an unmatched end is ignored.
 */
#include "Lattice/IGraphics.h"

#include <cairo.h>

#include <cmath>

// Takes its own reference on the context, which the destructor gives back, so the caller may drop
// its own while this object lives.
IGraphics::IGraphics(cairo_t* cr, double width, double height, double scale)
    : m_cr(cr), m_width(width), m_height(height), m_baseScale(scale)
{
    cairo_reference(m_cr);
}

IGraphics::~IGraphics()
{
    if (m_text)
        m_text->SetIGraphics(nullptr);
    ReleaseGradient();
    cairo_destroy(m_cr);
}

// The old implementation is detached before the new one is attached. Setting the same one again
// returns early and causes no detach.
void IGraphics::SetTextImplementation(IGraphicsTextImplementation* impl)
{
    if (impl == m_text)
        return;
    if (m_text)
        m_text->SetIGraphics(nullptr);
    m_text = impl;
    if (m_text)
        m_text->SetIGraphics(this);
}

// The lengths of the matrix columns give the scale without its sign or rotation: a quarter turn at
// scale 2 has xx = 0 and yx = 2, and still yields 2.
void IGraphics::GetCurrentScale(double& sx, double& sy) const
{
    cairo_matrix_t m;
    cairo_get_matrix(m_cr, &m);
    sx = std::hypot(m.xx, m.yx);
    sy = std::hypot(m.xy, m.yy);
}

double IGraphics::GetDrawingScale() const
{
    double sx, sy;
    GetCurrentScale(sx, sy);
    return sy;
}

void IGraphics::Scale(double sx, double sy)
{
    // A zero or non-finite scale would end all drawing of the context.
    if (!IsDrawableTransform(Vireo::Coord3x3Matrix::Scaling(sx, sy)))
        return;
    cairo_scale(m_cr, sx, sy);
}
void IGraphics::SaveState()
{
    cairo_save(m_cr);
    m_savedColors.push_back({ m_stroke, m_fill });
}

// Pushing a group also saves the Cairo state, so layers and SaveState pairs must nest without
// crossing. The stroke and fill colours are not part of that: a colour set inside a layer stays
// after it ends.
void IGraphics::BeginTransparencyLayer(double alpha)
{
    cairo_push_group(m_cr);
    m_layerAlphas.push_back(alpha);
}

void IGraphics::EndTransparencyLayer()
{
    if (m_layerAlphas.empty())
        return;
    const double alpha = m_layerAlphas.back();
    m_layerAlphas.pop_back();
    cairo_pop_group_to_source(m_cr);
    cairo_paint_with_alpha(m_cr, alpha);
}

void IGraphics::RestoreState()
{
    // An unbalanced restore would put the context into an error state that
    // silently ends all later drawing.
    if (m_savedColors.empty())
        return;
    cairo_restore(m_cr);
    m_stroke = m_savedColors.back().stroke;
    m_fill = m_savedColors.back().fill;
    m_savedColors.pop_back();
}
void IGraphics::SetLineWidth(double w) { cairo_set_line_width(m_cr, w); }
void IGraphics::SetStrokeColor(const igColor& c) { m_stroke = c; }
void IGraphics::SetFillColor(const igColor& c) { m_fill = c; }

void IGraphics::SetLineDash(double phase, const std::vector<double>& dashes)
{
    SetLineDash(phase, dashes.data(), static_cast<int>(dashes.size()));
}

void IGraphics::StrokeLine(const Vireo::CoordPoint& a, const Vireo::CoordPoint& b)
{
    cairo_set_source_rgba(m_cr, m_stroke.red, m_stroke.green, m_stroke.blue, m_stroke.alpha);
    cairo_move_to(m_cr, a.x, a.y);
    cairo_line_to(m_cr, b.x, b.y);
    StrokeAtLeastOnePixel();
}

// At scale 0.5 a width of 1 covers half a device pixel; one pixel is 2 user units, so the line is
// stroked at width 2 and the old width is then put back.
void IGraphics::StrokeAtLeastOnePixel()
{
    // Without anti-aliasing a line thinner than a pixel still covers one,
    // as the platform's devices draw it.
    const double width = cairo_get_line_width(m_cr);
    double dx = width, dy = 0;
    cairo_user_to_device_distance(m_cr, &dx, &dy);
    if (cairo_get_antialias(m_cr) != CAIRO_ANTIALIAS_NONE || std::hypot(dx, dy) >= 1) {
        cairo_stroke(m_cr);
        return;
    }
    double px = 1, py = 0;
    cairo_device_to_user_distance(m_cr, &px, &py);
    cairo_set_line_width(m_cr, std::hypot(px, py));
    cairo_stroke(m_cr);
    cairo_set_line_width(m_cr, width);
}

void IGraphics::FillRect(const Vireo::CoordRect& r)
{
    cairo_set_source_rgba(m_cr, m_fill.red, m_fill.green, m_fill.blue, m_fill.alpha);
    cairo_rectangle(m_cr, r.left, r.top, r.width, r.height);
    cairo_fill(m_cr);
}

// Rounds edges, not the width, so two rectangles that share an edge still share it afterwards. At
// scale 2, left 0.3 and right 10.6 become 0.6 and 21.2 device units, round to 1 and 21, and return
// as left 0.5 and width 10. The translation of the current matrix is not taken into account.
Vireo::CoordRect IGraphics::SnapRectToPhysicalPixels_ToEnsureAbuttment(const Vireo::CoordRect& r, bool snapOrigin, bool snapSize) const
{
    double sx, sy;
    GetCurrentScale(sx, sy);
    if (sx <= 0 || sy <= 0)
        return r;
    double l = r.left * sx, t = r.top * sy, rr = r.Right() * sx, b = r.Bottom() * sy;
    if (snapOrigin) { l = std::round(l); t = std::round(t); }
    if (snapSize) { rr = std::round(rr); b = std::round(b); }
    return { l / sx, t / sy, (rr - l) / sx, (b - t) / sy };
}

Vireo::CoordPoint IGraphics::SnapPointToPhysicalPixelBoundary_Nearest(const Vireo::CoordPoint& p) const
{
    double sx, sy;
    GetCurrentScale(sx, sy);
    if (sx <= 0 || sy <= 0)
        return p;
    return { std::round(p.x * sx) / sx, std::round(p.y * sy) / sy };
}

// The rule for the best position belongs to the text implementation; without one the point comes
// back unchanged.
Vireo::CoordPoint IGraphics::SnapToPixelSweetSpot(const Vireo::CoordPoint& p, double lineWidth)
{
    if (m_text)
        return m_text->XGraphicsLegacy_SnapToPixelSweetSpot_ig(p, lineWidth);
    return p;
}

float IGraphics::MeasureText(IGraphicsTextLayout& layout)
{
    return m_text ? m_text->XGraphicsLegacy_MeasureText_ig(layout) : 0.f;
}

float IGraphics::MeasureText(IGraphicsTextLayout& layout, uint32_t count)
{
    return m_text ? m_text->XGraphicsLegacy_MeasureText_ig(layout, count) : 0.f;
}

void IGraphics::DrawText(IGraphicsTextLayout& layout, const Vireo::CoordPoint& p)
{
    if (m_text)
        m_text->RenderText_ig(layout, p);
}

void IGraphics::DrawText(IGraphicsTextLayout& layout, const Vireo::CoordPoint& p, uint32_t count)
{
    if (m_text)
        m_text->RenderText_ig(layout, p, count);
}

Vireo::CoordPoint IGraphics::CharOffsetToScreenPos(IGraphicsTextLayout& layout, uint32_t offset)
{
    return m_text ? m_text->XGraphicsLegacy_CharOffsetToScreenPos_ig(layout, offset) : Vireo::CoordPoint {};
}

uint32_t IGraphics::ScreenPosToCharOffset(IGraphicsTextLayout& layout, const Vireo::CoordPoint& p)
{
    return m_text ? m_text->XGraphicsLegacy_ScreenPosToCharOffset_ig(layout, p) : 0;
}

float IGraphics::GetAverageGraphemeWidth(const IGraphicsTextStyle& style)
{
    return m_text ? m_text->XGraphicsLegacy_GetAverageGraphemeWidth_ig(style) : 0.f;
}
