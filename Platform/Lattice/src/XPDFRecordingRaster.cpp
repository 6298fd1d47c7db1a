/*
 * Draws a recorded PDF page through a bitmap that is kept between calls. The bitmap is rendered
 * again when the hash or length of the bytes, or the size in device pixels, changes. It belongs to
 * this object and goes with it.
 */
#include "Lattice/XPDFRecordingRaster.h"

#include "Lattice/IGraphics.h"

#include "PDFPageRaster.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>

XPDFRecordingRaster::~XPDFRecordingRaster() { Reset(); }

void XPDFRecordingRaster::Reset()
{
    if (m_image)
        cairo_surface_destroy(m_image);
    m_image = nullptr;
    m_hash = m_length = 0;
    m_width = m_height = 0;
}

bool XPDFRecordingRaster::Draw(IGraphics& graphics, const std::vector<uint8_t>& pdf, const Vireo::CoordRect& rect)
{
    cairo_t* cr = graphics.GetCairoContext();
    if (!cr || pdf.empty() || !(rect.width > 0 && rect.height > 0))
        return false;
    // One image pixel a device pixel, at the rectangle's size on the device.
    double sx = 1, sy = 1;
    graphics.GetCurrentScale(sx, sy);
    // Rounds up, and to one pixel at least: width 100.2 at scale 2 gives 201.
    const int w = std::max(1, int(std::ceil(rect.width * sx))), h = std::max(1, int(std::ceil(rect.height * sy)));
    const size_t hash = std::hash<std::string_view> {}(std::string_view(reinterpret_cast<const char*>(pdf.data()), pdf.size()));
    if (!m_image || hash != m_hash || pdf.size() != m_length || w != m_width || h != m_height) {
        // Dropping the old image first leaves an empty cache if rendering fails, so the next call
        // tries again.
        Reset();
        m_image = RenderPDFPage(pdf.data(), pdf.size(), w, h);
        if (!m_image)
            return false;
        ++m_renders;
        m_hash = hash;
        m_length = pdf.size();
        m_width = w;
        m_height = h;
    }
    cairo_save(cr);
    cairo_rectangle(cr, rect.left, rect.top, rect.width, rect.height);
    cairo_clip(cr);
    cairo_translate(cr, rect.left, rect.top);
    // Undoes the rounding: 201 pixels are squeezed back into 100.2 units.
    cairo_scale(cr, rect.width / cairo_image_surface_get_width(m_image), rect.height / cairo_image_surface_get_height(m_image));
    cairo_set_source_surface(cr, m_image, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    return true;
}
