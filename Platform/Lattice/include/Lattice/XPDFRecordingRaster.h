#pragma once

#include "Plinth/CoordGeometry.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class IGraphics;
typedef struct _cairo_surface cairo_surface_t;

// Draws the first page of PDF data scaled into a rectangle, rendered at the
// graphics' device resolution, and keeps that raster: drawing the same data
// at the same device size again paints the kept raster; other data or
// another size renders anew.
class XPDFRecordingRaster {
public:
    XPDFRecordingRaster() = default;
    ~XPDFRecordingRaster();
    XPDFRecordingRaster(const XPDFRecordingRaster&) = delete;
    XPDFRecordingRaster& operator=(const XPDFRecordingRaster&) = delete;

    // False when the data holds no page that can be drawn.
    bool Draw(IGraphics& graphics, const std::vector<uint8_t>& pdf, const Vireo::CoordRect& rect);
    void Reset();
    // How many times a page was rendered.
    unsigned GetRenderCount() const { return m_renders; }

private:
    cairo_surface_t* m_image = nullptr;
    size_t m_hash = 0, m_length = 0;
    int m_width = 0, m_height = 0;
    unsigned m_renders = 0;
};
