/*
 * Builds a one-pixel offscreen cairo context with a text implementation attached.
 */
#include "text/ReferenceGraphicsContextForXText.h"

#include "Lattice/IGraphics.h"

#include <cairo.h>

ReferenceGraphicsContextForXText::ReferenceGraphicsContextForXText()
{
    cairo_surface_t* s = cairo_image_surface_create_for_data(m_pixels, CAIRO_FORMAT_ARGB32, 1, 1, 4);
    cairo_t* cr = cairo_create(s);
    m_graphics = std::make_unique<IGraphics>(cr, 1, 1, 1);
    // Cairo counts references, so these two calls give up only the local ones.
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    m_emulation = std::make_unique<XGraphicsTextEmulation>();
    m_graphics->SetTextImplementation(m_emulation.get());
}

ReferenceGraphicsContextForXText::~ReferenceGraphicsContextForXText()
{
    // Released first, because it was given a raw pointer to the emulation.
    m_graphics.reset();
    m_emulation.reset();
}
