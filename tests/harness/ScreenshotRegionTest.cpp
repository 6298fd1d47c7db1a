/*
 * Checks cutting a rectangle out of a PNG and counting pixels in the bytes that result. A tiny
 * image is drawn with cairo into a temporary directory, and each pixel's colour encodes its
 * position, so a wrong offset or row order shows up in the values.
 */
#include "ScreenshotRegion.h"
#include "SurfacePixels.h"
#include "TempDir.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>

namespace {

// A 5 x 4 PNG whose pixel at (x, y) is 0xFF00yyxx, x and y in tens.
std::string WritePng(const tn::test::TempDir& dir)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 5, 4);
    // Cairo wants a flush before its pixel memory is touched directly, and mark_dirty after.
    cairo_surface_flush(s);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) {
            // Pixel (1, 2) becomes 0xFF00140A: 20 is 0x14 in green, 10 is 0x0A in blue. Full alpha
            // keeps premultiplied colours unchanged.
            const uint32_t p = 0xFF000000u | uint32_t(10 * y) << 8 | uint32_t(10 * x);
            // Rows are stepped by the stride, since cairo may pad them.
            std::memcpy(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s) + 4 * x, &p, 4);
        }
    cairo_surface_mark_dirty(s);
    const std::string path = (dir / "shot.png").string();
    EXPECT_EQ(cairo_surface_write_to_png(s, path.c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(s);
    return path;
}

TEST(ScreenshotRegion, ARegionHoldsItsRowsPixelsInOrderAndNothingPastTheShot)
{
    tn::test::TempDir dir;
    const std::string png = WritePng(dir);
    const std::string region = tn::test::Region(png, 1, 2, 3, 2);
    ASSERT_EQ(region.size(), 3u * 2 * 4);
    std::vector<uint32_t> pixels;
    // The predicate doubles as a visitor, recording the pixels in the order they are read.
    tn::test::CountRegionPixels(region, [&](uint32_t p) {
        pixels.push_back(p);
        return true;
    });
    EXPECT_EQ(pixels, (std::vector<uint32_t> { 0xFF00140Au, 0xFF001414u, 0xFF00141Eu, 0xFF001E0Au, 0xFF001E14u, 0xFF001E1Eu }));
    // Columns 3 to 5 are asked for, but the last is 4. A region that does not fit comes back
    // empty, not clipped.
    EXPECT_EQ(tn::test::Region(png, 3, 0, 3, 1), "") << "wider than the shot";
    EXPECT_EQ(tn::test::Region(png, 0, 3, 1, 2), "") << "taller than the shot";
    EXPECT_EQ(tn::test::Region((dir / "none.png").string(), 0, 0, 1, 1), "") << "no file";
}

TEST(ScreenshotRegion, PixelsOfARegionAreCountedByTheirColour)
{
    // Bytes as a screenshot keeps them: blue, green, red, alpha.
    const std::string region("\x10\x20\xF0\xFF"
                             "\xF0\x20\x10\xFF"
                             "\x10\xF0\x10\xFF"
                             "\x10\x20\xF0\xFF"
                             "\x00\x00",
        18);
    // The first four bytes read as 0xFFF02010 on a little-endian machine, so red is 0xF0. The
    // explicit length of 18 keeps the two trailing zero bytes in the string.
    const auto red = [](uint32_t p) { return ((p >> 16) & 0xFF) > 200 && (p & 0xFF) < 50; };
    const auto blue = [](uint32_t p) { return (p & 0xFF) > 200 && ((p >> 16) & 0xFF) < 50; };
    EXPECT_EQ(tn::test::CountRegionPixels(region, red), 2u);
    EXPECT_EQ(tn::test::CountRegionPixels(region, blue), 1u);
    EXPECT_EQ(tn::test::CountRegionPixels(region, [](uint32_t p) { return (p >> 24) == 0xFF; }), 4u) << "the bytes of no whole pixel are left out";
    EXPECT_EQ(tn::test::CountRegionPixels(std::string(), red), 0u);
}

}
