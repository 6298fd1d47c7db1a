#pragma once

#include <cstddef>
#include <cstdint>

typedef struct _cairo_surface cairo_surface_t;

// The first page of a PDF document rendered on white, a pixel a point or
// stretched to the given pixel size; null when the data holds no page that
// can be rendered within the image size limits.
cairo_surface_t* RenderPDFPage(const uint8_t* bytes, size_t length, int width = 0, int height = 0);
