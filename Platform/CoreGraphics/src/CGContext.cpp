/*
 * Draws with Cairo into an image surface while presenting a y-up user space. The constructor sets
 * a flipping transform that later drawing goes through, whereas pixel reads and PNG output go
 * straight to the surface, with the top row first. Path calls build up Cairo's current path, and
 * filling, stroking or clipping uses it up. Cairo's own saved state covers transform, clip and
 * line width; the two colours are saved beside it in step.
 */
#include "CoreGraphics/CGContext.h"

#include <cairo.h>

CGContextRef CGContext::CreateImage(int width, int height)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // Cairo reports failure through an error surface, not null, and that surface must be destroyed
    // as well.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return CGContextRef(new CGContext(surface, width, height));
}

CGContext::CGContext(cairo_surface_t* surface, int width, int height)
    : m_surface(surface)
    , m_cr(cairo_create(surface))
    , m_width(width)
    , m_height(height)
{
    // The order matters: a point is scaled first and then moved, so y becomes height - y. At
    // height 100, y = 10 lands at 90 from the top; the other order would put it at -110.
    cairo_translate(m_cr, 0, height);
    cairo_scale(m_cr, 1, -1);
    cairo_set_line_width(m_cr, 1);
}

CGContext::~CGContext()
{
    cairo_destroy(m_cr);
    cairo_surface_destroy(m_surface);
}

void CGContext::SetSource(const CGFloat (&rgba)[4])
{
    cairo_set_source_rgba(m_cr, rgba[0], rgba[1], rgba[2], rgba[3]);
}

void CGContext::SetRGBFillColor(CGFloat r, CGFloat g, CGFloat b, CGFloat a)
{
    m_colours.fill[0] = r;
    m_colours.fill[1] = g;
    m_colours.fill[2] = b;
    m_colours.fill[3] = a;
}

void CGContext::SetRGBStrokeColor(CGFloat r, CGFloat g, CGFloat b, CGFloat a)
{
    m_colours.stroke[0] = r;
    m_colours.stroke[1] = g;
    m_colours.stroke[2] = b;
    m_colours.stroke[3] = a;
}

void CGContext::SetLineWidth(CGFloat width) { cairo_set_line_width(m_cr, width); }

void CGContext::FillRect(CGRect rect)
{
    cairo_new_path(m_cr);
    AddRect(rect);
    FillPath();
}

void CGContext::StrokeRect(CGRect rect)
{
    cairo_new_path(m_cr);
    AddRect(rect);
    StrokePath();
}

// The clear operator ignores the colours and leaves transparent pixels, within the clip. Saving
// confines the operator to this call, but the path is not part of Cairo's saved state, so one
// under construction is lost.
void CGContext::ClearRect(CGRect rect)
{
    cairo_save(m_cr);
    cairo_set_operator(m_cr, CAIRO_OPERATOR_CLEAR);
    cairo_new_path(m_cr);
    AddRect(rect);
    cairo_fill(m_cr);
    cairo_restore(m_cr);
}

void CGContext::BeginPath() { cairo_new_path(m_cr); }
void CGContext::MoveToPoint(CGFloat x, CGFloat y) { cairo_move_to(m_cr, x, y); }
void CGContext::AddLineToPoint(CGFloat x, CGFloat y) { cairo_line_to(m_cr, x, y); }
void CGContext::AddRect(CGRect rect) { cairo_rectangle(m_cr, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height); }

void CGContext::AddEllipseInRect(CGRect rect)
{
    if (rect.size.width <= 0 || rect.size.height <= 0)
        return;
    // A unit circle is stretched to fit: a 40 by 20 rectangle at (10, 20) gives centre (30, 30)
    // and radii 20 and 10. Points are transformed as they are added, so restoring keeps the shape
    // and a later stroke has an even width.
    cairo_save(m_cr);
    cairo_translate(m_cr, rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2);
    cairo_scale(m_cr, rect.size.width / 2, rect.size.height / 2);
    // Without this, Cairo would draw a line from the current point to the start of the arc.
    cairo_new_sub_path(m_cr);
    cairo_arc(m_cr, 0, 0, 1, 0, 2 * 3.14159265358979323846);
    cairo_close_path(m_cr);
    cairo_restore(m_cr);
}

void CGContext::ClosePath() { cairo_close_path(m_cr); }

void CGContext::FillPath()
{
    SetSource(m_colours.fill);
    cairo_fill(m_cr);
}

void CGContext::StrokePath()
{
    SetSource(m_colours.stroke);
    cairo_stroke(m_cr);
}

void CGContext::SaveGState()
{
    cairo_save(m_cr);
    m_savedColours.push_back(m_colours);
}

void CGContext::RestoreGState()
{
    // An unmatched restore is ignored; passed on, it would put the Cairo context into a lasting
    // error state.
    if (m_savedColours.empty())
        return;
    cairo_restore(m_cr);
    m_colours = m_savedColours.back();
    m_savedColours.pop_back();
}

void CGContext::TranslateCTM(CGFloat tx, CGFloat ty) { cairo_translate(m_cr, tx, ty); }

// Clips only shrink, each intersecting the last; RestoreGState brings back a wider one.
void CGContext::ClipToRect(CGRect rect)
{
    cairo_new_path(m_cr);
    AddRect(rect);
    cairo_clip(m_cr);
}

bool CGContext::IsClipEmpty() const
{
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_clip_extents(m_cr, &x1, &y1, &x2, &y2);
    return x2 <= x1 || y2 <= y1;
}

uint32_t CGContext::PixelAt(int column, int rowFromTop) const
{
    if (column < 0 || rowFromTop < 0 || column >= m_width || rowFromTop >= m_height)
        return 0;
    // Cairo may hold pending drawing, which must reach memory before the bytes are read directly.
    cairo_surface_flush(m_surface);
    const unsigned char* data = cairo_image_surface_get_data(m_surface);
    int stride = cairo_image_surface_get_stride(m_surface);
    return *reinterpret_cast<const uint32_t*>(data + rowFromTop * stride + column * 4);
}

bool CGContext::WritePNG(const std::string& path, std::string* error) const
{
    cairo_surface_flush(m_surface);
    cairo_status_t status = cairo_surface_write_to_png(m_surface, path.c_str());
    if (status == CAIRO_STATUS_SUCCESS)
        return true;
    if (error)
        *error = cairo_status_to_string(status);
    return false;
}
