/*
 * Records drawing as a PDF held in memory. Cairo streams its output into a string while pages are
 * begun and ended, and only the destructor fills the caller's buffer, which must therefore outlive
 * the recorder. A buffer left empty means that no page was written or that cairo failed.
 */
#include "Lattice/XMacPDFRecorder.h"

#include "Lattice/IGraphics.h"
#include "Lattice/XPDFRecordingRaster.h"

#include <cairo-pdf.h>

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
    // The negated test also turns away NaN, which fails every comparison.
    if (!(pageSize.width >= 1 && pageSize.height >= 1))
        return;
    m_surface = cairo_pdf_surface_create_for_stream(Append, &m_stream, pageSize.width, pageSize.height);
    if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS)
        return;
    m_cr = cairo_create(m_surface);
}

XMacPDFRecorder::~XMacPDFRecorder()
{
    // Closes a page still open, so that it is counted below.
    EndPage();
    if (m_cr)
        cairo_destroy(m_cr);
    if (!m_surface)
        return;
    // Finishing flushes the rest of the PDF through Append, so it must precede the copy.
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
    // A second call before EndPage returns the same page.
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
    XPDFRecordingRaster raster;
    return raster.Draw(graphics, pdf, rect);
}
