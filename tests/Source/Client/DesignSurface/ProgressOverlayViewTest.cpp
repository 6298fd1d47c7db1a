/*
 * Draws the progress overlay into an image and checks its box and its pixels. The helper does all
 * its work in the constructor: it lays an overlay over a view of the given size, sets the
 * percentage and draws once. The tests then read the box from the overlay and single channels from
 * the image. Anything that affects drawing, such as the clock, has to be set before the helper is
 * built.
 */
#include "DesignSurface/ProgressOverlayView.h"
#include "SurfacePixels.h"
#include "Lattice/IGraphics.h"
#include "Lattice/IImage.h"
#include "Plinth/RefCountedObj.h"

#include <gtest/gtest.h>

#include <cairo.h>

namespace {

// Pixels of the overlay laid over a view of the size.
class OverlayPixels {
public:
    OverlayPixels(double width, double height, double percent)
    {
        m_covered = Vireo::MakeRefCounted<IView>();
        m_covered->SetFrame({ 0, 0, width, height });
        m_overlay = Vireo::MakeRefCounted<ProgressOverlayView>();
        // The covered view has its frame by now, so the overlay can work out its box from it.
        m_overlay->Init(*m_covered);
        m_overlay->SetPercentComplete(percent);
        m_image = IImage::CreateWithSize({ 0, 0, width, height }, false, false, 1);
        auto g = m_image->CreateGraphics();
        m_overlay->DrawView(*g, m_overlay->GetBounds());
        // Cairo may hold back drawing, so the surface is flushed before its pixels are read from
        // memory.
        cairo_surface_flush(m_image->GetSurface());
    }
    // Alpha and green of a pixel, 0 to 255.
    int Alpha(int x, int y) const { return Byte(x, y, 3); }
    int Green(int x, int y) const { return Byte(x, y, 1); }
    bool Blank() const
    {
        for (int y = 0; y < m_image->GetPixelHeight(); ++y)
            for (int x = 0; x < m_image->GetPixelWidth(); ++x)
                if (Alpha(x, y))
                    return false;
        return true;
    }
    const ProgressOverlayView& Overlay() const { return *m_overlay; }

private:
    int Byte(int x, int y, int i) const
    {
        // A pixel is one 32-bit number with eight bits per channel, alpha in the highest byte, so
        // channel i is shifted down by 8 * i bits.
        return int((tn::test::Pixel(*m_image, x, y) >> (8 * i)) & 0xFF);
    }
    Vireo::RefCountedObjPtr<IView> m_covered;
    Vireo::RefCountedObjPtr<ProgressOverlayView> m_overlay;
    std::unique_ptr<IImage> m_image;
};

}

TEST(ProgressOverlayView, SmallViewsGetASquareBoxThatMayBeTooSmallToDraw)
{
    OverlayPixels small(60, 40, 50);
    const auto& box = small.Overlay().GetOverlayRect();
    EXPECT_EQ(box.width, 40);
    EXPECT_EQ(box.height, 40);
    // The square of 40 is centred in the width of 60: (60 - 40) / 2 = 10.
    EXPECT_EQ(box.left, 10);
    EXPECT_TRUE(small.Blank()) << "a box lower than 50 draws nothing";

    OverlayPixels large(200, 100, 0);
    const auto& full = large.Overlay().GetOverlayRect();
    // Centred both ways: (200 - 100) / 2 = 50 across and (100 - 80) / 2 = 10 down.
    EXPECT_EQ(full.left, 50);
    EXPECT_EQ(full.top, 10);
    EXPECT_EQ(full.width, 100);
    EXPECT_EQ(full.height, 80);
}

TEST(ProgressOverlayView, ProgressArcGrowsWithThePercentage)
{
    // Box 100 x 80 at (50, 10): centre (100, 50), arc radius 25, outline 27.
    // At time 0 the unknown-progress arc runs from 0 to 300 degrees.
    ProgressOverlayView::sMilliseconds = [] { return 0u; };
    OverlayPixels none(200, 100, 0), all(200, 100, 100), unknown(200, 100, -1);
    EXPECT_EQ(none.Alpha(5, 5), 0) << "outside the box";
    EXPECT_GT(none.Alpha(55, 50), 100) << "the translucent box";
    EXPECT_GT(none.Green(127, 50), none.Green(55, 50) + 40) << "the outline circle";
    EXPECT_LT(none.Green(125, 50), none.Green(127, 50)) << "no progress arc at 0";
    EXPECT_GT(all.Green(125, 50), none.Green(125, 50) + 80) << "the full thick circle at 100";
    EXPECT_GT(all.Green(75, 50), none.Green(75, 50) + 80);
    EXPECT_LT(unknown.Green(127, 50), none.Green(127, 50)) << "unknown progress draws no outline";
    EXPECT_GT(unknown.Green(125, 50), none.Green(125, 50) + 80) << "the turning arc at 0 degrees";
    // The point (118, 32) is 18 * 1.414 = 25.5 from the centre, so it lies on the arc's circle.
    // Its angle is 315 degrees, inside the gap between 300 and 360.
    EXPECT_LT(unknown.Green(100 + 18, 50 - 18), unknown.Green(125, 50)) << "and not past 300 degrees";
}
