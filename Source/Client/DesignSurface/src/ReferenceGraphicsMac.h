#pragma once

#include "DesignSurface/ReferenceGraphics.h"

#include <cstdint>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

// The reference device over one premultiplied 32-bit pixel of its own.
class ReferenceGraphicsMac : public ReferenceGraphics {
public:
    ReferenceGraphicsMac();
    ~ReferenceGraphicsMac() override;

private:
    alignas(4) uint8_t m_pixel[4] = {};
    cairo_surface_t* m_surface = nullptr;
    cairo_t* m_context = nullptr;
    std::unique_ptr<IGraphics> m_device;
};
