#pragma once

#include "Plinth/Coord3x3Matrix.h"
#include "Plinth/CoordGeometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class IGraphics;
typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

// Records what is drawn into its graphics as a PDF document of pages of
// one size. The document reaches the buffer when the recorder ends, and
// only when every page was written without error; otherwise the buffer
// is left empty.
class XMacPDFRecorder {
public:
    XMacPDFRecorder(std::vector<uint8_t>& buffer, const Vireo::CoordSize& pageSize);
    ~XMacPDFRecorder();
    XMacPDFRecorder(const XMacPDFRecorder&) = delete;
    XMacPDFRecorder& operator=(const XMacPDFRecorder&) = delete;

    // The page's graphics, y running down from the page's top left; null
    // when the recorder could not be made or no page is open.
    IGraphics* BeginPage();
    void EndPage();
    IGraphics* GetGraphics() const { return m_graphics.get(); }

    // Draws the first page of PDF data scaled into the rectangle, rendered
    // at the graphics' device resolution; false when the data holds no
    // page that can be drawn.
    static bool DrawRecording(IGraphics& graphics, const std::vector<uint8_t>& pdf, const Vireo::CoordRect& rect);

private:
    std::vector<uint8_t>& m_buffer;
    Vireo::CoordSize m_size;
    std::string m_stream;
    cairo_surface_t* m_surface = nullptr;
    cairo_t* m_cr = nullptr;
    std::unique_ptr<IGraphics> m_graphics;
    unsigned m_pages = 0;
};
