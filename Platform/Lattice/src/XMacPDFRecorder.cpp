#include "Lattice/XMacPDFRecorder.h"

#include "Lattice/IGraphics.h"

#include "PDFPageRaster.h"

#include <cairo-pdf.h>

#include <algorithm>
#include <cmath>

namespace {

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

}

XMacPDFRecorder::XMacPDFRecorder(std::vector<uint8_t>& buffer, const Vireo::CoordSize& pageSize)
    : m_buffer(buffer), m_size(pageSize)
{
    m_buffer.clear();
    if (!(pageSize.width >= 1 && pageSize.height >= 1))
        return;
    m_surface = cairo_pdf_surface_create_for_stream(Append, &m_stream, pageSize.width, pageSize.height);
    if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS)
        return;
    m_cr = cairo_create(m_surface);
}

XMacPDFRecorder::~XMacPDFRecorder()
{
    EndPage();
    if (m_cr)
        cairo_destroy(m_cr);
    if (!m_surface)
        return;
    cairo_surface_finish(m_surface);
    const bool written = cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(m_surface);
    if (written && m_pages > 0)
        m_buffer.assign(m_stream.begin(), m_stream.end());
}

IGraphics* XMacPDFRecorder::BeginPage()
{
    if (!m_cr || cairo_status(m_cr) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    if (!m_graphics)
        m_graphics = std::make_unique<IGraphics>(m_cr, m_size.width, m_size.height);
    return m_graphics.get();
}

void XMacPDFRecorder::EndPage()
{
    if (!m_graphics)
        return;
    m_graphics.reset();
    cairo_show_page(m_cr);
    ++m_pages;
}

bool XMacPDFRecorder::DrawRecording(IGraphics& graphics, const std::vector<uint8_t>& pdf, const Vireo::CoordRect& rect)
{
    cairo_t* cr = graphics.GetCairoContext();
    if (!cr || pdf.empty() || !(rect.width > 0 && rect.height > 0))
        return false;
    // One image pixel a device pixel, at the rectangle's size on the device.
    double sx = 1, sy = 1;
    graphics.GetCurrentScale(sx, sy);
    const int w = std::max(1, int(std::ceil(rect.width * sx))), h = std::max(1, int(std::ceil(rect.height * sy)));
    cairo_surface_t* image = RenderPDFPage(pdf.data(), pdf.size(), w, h);
    if (!image)
        return false;
    cairo_save(cr);
    cairo_rectangle(cr, rect.left, rect.top, rect.width, rect.height);
    cairo_clip(cr);
    cairo_translate(cr, rect.left, rect.top);
    cairo_scale(cr, rect.width / cairo_image_surface_get_width(image), rect.height / cairo_image_surface_get_height(image));
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(image);
    return true;
}
