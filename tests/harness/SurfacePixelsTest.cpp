#include "SurfacePixels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A 4 x 3 surface over rows padded past their pixels, each pixel holding its
// own place so that a read from the wrong row or column shows.
class PaddedSurface {
public:
    static constexpr int kWidth = 4, kHeight = 3, kStride = 4 * kWidth + 16;

    PaddedSurface()
        : m_data(size_t(kStride) * kHeight, 0xEE)
    {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                set(x, y, 0xFF000000u | uint32_t(y) << 8 | uint32_t(x));
        m_surface = cairo_image_surface_create_for_data(m_data.data(), CAIRO_FORMAT_ARGB32, kWidth, kHeight, kStride);
    }
    ~PaddedSurface() { cairo_surface_destroy(m_surface); }

    void set(int x, int y, uint32_t value) { std::memcpy(&m_data[size_t(y) * kStride + 4 * size_t(x)], &value, 4); }
    cairo_surface_t* get() const { return m_surface; }

private:
    std::vector<unsigned char> m_data;
    cairo_surface_t* m_surface = nullptr;
};

TEST(SurfacePixels, APixelIsReadFromItsOwnRowAndColumnPastTheRowsPadding)
{
    PaddedSurface s;
    ASSERT_NE(PaddedSurface::kStride, 4 * PaddedSurface::kWidth);
    for (int y = 0; y < PaddedSurface::kHeight; ++y)
        for (int x = 0; x < PaddedSurface::kWidth; ++x)
            EXPECT_EQ(tn::test::Pixel(s.get(), x, y), 0xFF000000u | uint32_t(y) << 8 | uint32_t(x)) << x << "," << y;
}

TEST(SurfacePixels, DrawingIsReadPremultipliedAndStraightAfterItIsFlushed)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 3, 2);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgba(cr, 1, 0, 0, 0.5);
    cairo_rectangle(cr, 1, 1, 1, 1);
    cairo_fill(cr);
    cairo_destroy(cr);
    EXPECT_EQ(tn::test::Pixel(s, 1, 1), 0x80800000u);
    EXPECT_EQ(tn::test::StraightPixel(s, 1, 1), 0x80FF0000u);
    EXPECT_EQ(tn::test::Pixel(s, 0, 1), 0u);
    cairo_surface_destroy(s);
}

TEST(SurfacePixels, AStraightPixelDividesEachChannelByItsAlphaRoundedAndCapped)
{
    const struct {
        uint32_t stored, straight;
    } cases[] = {
        { 0xFF336699u, 0xFF336699u }, // opaque: as stored
        { 0x80210000u, 0x80420000u }, // 33 * 255 / 128 = 65.7, rounded to 66
        { 0x40204010u, 0x4080FF40u },
        { 0x00123456u, 0x00000000u }, // no alpha: nothing to divide
        { 0x10FF0000u, 0x10FF0000u }, // a channel over its alpha is capped at 255
    };
    for (const auto& c : cases) {
        PaddedSurface s;
        s.set(2, 1, c.stored);
        cairo_surface_mark_dirty(s.get());
        EXPECT_EQ(tn::test::StraightPixel(s.get(), 2, 1), c.straight) << std::hex << c.stored;
    }
}

// Over a white 4 x 3 surface with black at (1, 0) and (2, 2): the area
// asked is clipped to the surface, and only its pixels count.
TEST(SurfacePixels, InkIsCountedAndBoundedInsideTheAreaOnTheSurface)
{
    using tn::test::PixelArea;
    PaddedSurface s;
    for (int y = 0; y < PaddedSurface::kHeight; ++y)
        for (int x = 0; x < PaddedSurface::kWidth; ++x)
            s.set(x, y, 0xFFFFFFFFu);
    s.set(1, 0, 0xFF000000u);
    s.set(2, 2, 0xFF000000u);
    cairo_surface_mark_dirty(s.get());
    const auto dark = [](uint32_t p) { return tn::test::DarkerThan(p, 128); };
    const struct {
        PixelArea area;
        int count;
        PixelArea bounds;
        const char* what;
    } cases[] = {
        { { 0, 0, 4, 3 }, 2, { 1, 0, 3, 3 }, "the whole surface" },
        { { -5, -5, 50, 50 }, 2, { 1, 0, 3, 3 }, "an area larger than the surface" },
        { { 2, 0, 4, 3 }, 1, { 2, 2, 3, 3 }, "one of the two" },
        { { 0, 1, 2, 2 }, 0, {}, "none of them" },
        { { 3, 0, 1, 3 }, 0, {}, "an area turned inside out" },
        { { 10, 10, 20, 20 }, 0, {}, "an area off the surface" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tn::test::CountPixels(s.get(), c.area, dark), c.count) << c.what;
        EXPECT_EQ(tn::test::InkBounds(s.get(), c.area, dark), c.bounds) << c.what;
    }
    EXPECT_EQ(tn::test::CountPixels(s.get(), { 0, 0, 4, 3 }, [](uint32_t p) { return p == 0xFFFFFFFFu; }), 10);
}

TEST(SurfacePixels, TheLargestChannelDifferenceIsTakenOverTheAreaOnly)
{
    PaddedSurface a, b;
    b.set(0, 0, 0x80000000u); // (0, 0) was 0xFF000000: alpha by 127
    b.set(3, 2, 0xFF0002FFu); // (3, 2) was 0xFF000203: blue by 252
    b.set(2, 1, 0xFF000112u); // (2, 1) was 0xFF000102: blue by 16
    cairo_surface_mark_dirty(b.get());
    EXPECT_EQ(tn::test::MaxChannelDifference(a.get(), a.get(), { 0, 0, 4, 3 }), 0);
    EXPECT_EQ(tn::test::MaxChannelDifference(a.get(), b.get(), { 0, 0, 4, 3 }), 252);
    EXPECT_EQ(tn::test::MaxChannelDifference(b.get(), a.get(), { 0, 0, 3, 3 }), 127);
    EXPECT_EQ(tn::test::MaxChannelDifference(a.get(), b.get(), { 1, 1, 3, 2 }), 16);
    EXPECT_EQ(tn::test::MaxChannelDifference(a.get(), b.get(), { 1, 0, 2, 3 }), 0);
}

// Two 4 x 3 surfaces alike but for the pixels changed here, compared with a
// tolerance of 8: a pixel counts once, however many of its channels differ.
TEST(SurfacePixels, PixelsDifferingByMoreThanTheToleranceInAnyChannelAreCounted)
{
    PaddedSurface a, b;
    b.set(0, 0, 0xFF000008u); // blue by 8: within the tolerance
    b.set(1, 0, 0xFF000010u); // blue by 15 (was 0x01)
    b.set(2, 0, 0xF7000002u); // alpha by 8 (within), nothing else
    b.set(3, 0, 0xF0FF0003u); // alpha, red: one pixel
    b.set(2, 2, 0xFF000202u | 0x00090000u); // red by 9
    cairo_surface_mark_dirty(b.get());
    const struct {
        tn::test::PixelArea area;
        int count;
    } cases[] = {
        { { 0, 0, 4, 3 }, 3 },
        { { 0, 0, 2, 1 }, 1 },
        { { 2, 0, 3, 3 }, 1 },
        { { 0, 1, 4, 2 }, 0 },
        { { -10, -10, 10, 10 }, 3 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(tn::test::CountDifferingPixels(a.get(), b.get(), c.area, 8), c.count)
            << c.area.left << "," << c.area.top << " to " << c.area.right << "," << c.area.bottom;
    EXPECT_EQ(tn::test::CountDifferingPixels(a.get(), b.get(), { 0, 0, 4, 3 }, 0), 5);
    EXPECT_EQ(tn::test::CountDifferingPixels(a.get(), a.get(), { 0, 0, 4, 3 }, 0), 0);
}

TEST(SurfacePixels, DarknessIsRedGreenAndBlueTakenTogether)
{
    const struct {
        uint32_t pixel;
        int level;
        bool darker;
    } cases[] = {
        { 0xFF000000u, 1, true },
        { 0xFF7F7F7Fu, 128, true },
        { 0xFF808080u, 128, false },
        { 0xFFFF0000u, 128, true },   // 255 of 384
        { 0xFFFFFF00u, 128, false },  // 510 of 384
        { 0x00000000u, 128, true },   // transparent reads as black
    };
    for (const auto& c : cases)
        EXPECT_EQ(tn::test::DarkerThan(c.pixel, c.level), c.darker) << std::hex << c.pixel;
}

}
