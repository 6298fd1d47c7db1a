#pragma once

#include <cairo.h>

#include <memory>
#include <string>

// Owned Cairo image surfaces and their comparison, for pixel tests.
struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

SurfacePtr MakeSurface(int w, int h);
SurfacePtr LoadPNG(const std::string& path);

struct PixelDifference {
    double meanChannelDiff = 0;  // 0 to 255
    double fractionOverTolerance = 0;
    bool sizesMatch = false;
};
// Compares premultiplied ARGB pixels; a pixel is over tolerance when one of
// its channels differs by more than tolerance.
PixelDifference ComparePixels(cairo_surface_t* a, cairo_surface_t* b, int tolerance);

// Compares with the golden image of that name; writes it instead when
// TN_UPDATE_GOLDEN is set. Returns an empty string on a match.
std::string CheckGolden(cairo_surface_t* s, const std::string& name);
