/*
 * Builds a one-pixel cairo device and hands it to the base class as its graphics.
 */
#include "ReferenceGraphicsMac.h"

#include "Lattice/IGraphics.h"

#include <cairo.h>

ReferenceGraphicsMac::ReferenceGraphicsMac()
{
    // Cairo draws into m_pixel without owning it, so the pixel must outlive the surface. The
    // stride of 4 is one pixel of four bytes.
    m_surface = cairo_image_surface_create_for_data(m_pixel, CAIRO_FORMAT_ARGB32, 1, 1, 4);
    m_context = cairo_create(m_surface);
    m_device = std::make_unique<IGraphics>(m_context, 1, 1);
    SetGraphics(m_device.get());
}

ReferenceGraphicsMac::~ReferenceGraphicsMac()
{
    // Torn down in reverse: the base still calls the device to detach its text, and the device
    // uses the context.
    SetGraphics(nullptr);
    m_device.reset();
    cairo_destroy(m_context);
    cairo_surface_destroy(m_surface);
}
