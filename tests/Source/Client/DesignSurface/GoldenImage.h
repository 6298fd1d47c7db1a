/*
 * Compares a rendered cairo surface with a stored PNG, failing on a size mismatch or any pixel
 * beyond the tolerance. In update mode it writes the PNG instead and compares nothing.
 */
#pragma once

#include "SurfacePixels.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

struct Surface {
    // Takes over the caller's reference, which the destructor drops.
    cairo_surface_t* s;
    explicit Surface(cairo_surface_t* p) : s(p) {}
    ~Surface() { cairo_surface_destroy(s); }
};

// Matches the golden image within a per-channel tolerance, or writes it when
// TN_UPDATE_GOLDEN=1.
inline ::testing::AssertionResult MatchesGolden(cairo_surface_t* s, const std::string& name, int tolerance = 8)
{
    const char* dir = std::getenv("TN_GOLDEN_DIR");
    if (!dir)
        return ::testing::AssertionFailure() << "TN_GOLDEN_DIR unset";
    std::string path = std::string(dir) + "/" + name + ".png";
    const char* update = std::getenv("TN_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        cairo_surface_write_to_png(s, path.c_str());
        return ::testing::AssertionSuccess();
    }
    // Cairo hands back an error surface, not null, when the file can't be read, hence the status
    // check below; the wrapper releases it on each return path.
    Surface g(cairo_image_surface_create_from_png(path.c_str()));
    if (cairo_surface_status(g.s) != CAIRO_STATUS_SUCCESS)
        return ::testing::AssertionFailure() << "no golden image " << path;
    // Sizes must agree first, because the compared rectangle comes from the new surface alone.
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    if (w != cairo_image_surface_get_width(g.s) || h != cairo_image_surface_get_height(g.s))
        return ::testing::AssertionFailure() << "size differs";
    const int over = tn::test::CountDifferingPixels(s, g.s, { 0, 0, w, h }, tolerance);
    if (over > 0)
        return ::testing::AssertionFailure() << over << " pixels differ from " << path;
    return ::testing::AssertionSuccess();
}

