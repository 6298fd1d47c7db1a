/*
 * Loads PNG images, measures how far two surfaces differ and checks a drawn surface against a
 * stored image. CheckGolden drives the rest: the environment names the directory and decides
 * between writing and comparing, LoadPNG brings the stored image into ARGB32, and ComparePixels
 * walks both images channel by channel. Failures come back as a message, and the surfaces created
 * here are owned by SurfacePtr.
 */
#include "PixelCompare.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

SurfacePtr MakeSurface(int w, int h)
{
    SurfacePtr s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    return s;
}

SurfacePtr LoadPNG(const std::string& path)
{
    SurfacePtr s(cairo_image_surface_create_from_png(path.c_str()));
    // Cairo hands back an error surface instead of null when a file cannot be read, so only the
    // status tells.
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    if (cairo_image_surface_get_format(s.get()) == CAIRO_FORMAT_ARGB32)
        return s;
    // Opaque PNGs load as RGB24: repaint them into ARGB32.
    int w = cairo_image_surface_get_width(s.get()), h = cairo_image_surface_get_height(s.get());
    SurfacePtr out = MakeSurface(w, h);
    cairo_t* cr = cairo_create(out.get());
    cairo_set_source_surface(cr, s.get(), 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    return out;
}

PixelDifference ComparePixels(cairo_surface_t* a, cairo_surface_t* b, int tolerance)
{
    PixelDifference d;
    // Drawing still pending must reach the image memory before it is read.
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
    if (w != cairo_image_surface_get_width(b) || h != cairo_image_surface_get_height(b))
        return d;
    // The early return leaves this false and both measures at 0, so callers test it first.
    d.sizesMatch = true;
    // Rows may be padded, so each image steps by its own stride.
    int sa = cairo_image_surface_get_stride(a), sb = cairo_image_surface_get_stride(b);
    const unsigned char *pa = cairo_image_surface_get_data(a), *pb = cairo_image_surface_get_data(b);
    double sum = 0;
    long over = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int worst = 0;
            for (int c = 0; c < 4; ++c) {
                int diff = std::abs(int(pa[y * sa + x * 4 + c]) - int(pb[y * sb + x * 4 + c]));
                sum += diff;
                worst = std::max(worst, diff);
            }
            over += worst > tolerance;
        }
    }
    d.meanChannelDiff = sum / (double(w) * h * 4);
    d.fractionOverTolerance = double(over) / (double(w) * h);
    return d;
}

std::string CheckGolden(cairo_surface_t* s, const std::string& name)
{
    const char* dir = std::getenv("TN_GOLDEN_DIR");
    if (!dir)
        return "TN_GOLDEN_DIR is not set";
    std::string path = std::string(dir) + "/" + name + ".png";
    if (std::getenv("TN_UPDATE_GOLDEN")) {
        cairo_surface_write_to_png(s, path.c_str());
        return "";
    }
    SurfacePtr golden = LoadPNG(path);
    if (!golden)
        return "no golden image " + path + " (run with TN_UPDATE_GOLDEN=1 to write it)";
    PixelDifference d = ComparePixels(s, golden.get(), 8);
    if (!d.sizesMatch)
        return "size differs from " + path;
    // A 100 by 100 image passes with 20 pixels over tolerance, 0.002 of it, and fails with 21.
    if (d.fractionOverTolerance > 0.002) {
        std::string failed = std::filesystem::temp_directory_path() / (name + "-actual.png");
        cairo_surface_write_to_png(s, failed.c_str());
        return "pixels differ from " + path + "; actual written to " + failed;
    }
    return "";
}
