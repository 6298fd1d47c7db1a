/*
 * Checks that a rectangle cut from a view tree is drawn into an image with that rectangle's corner
 * as origin and white behind it. One filled view class serves as both root and child, so the
 * colour of a pixel tells which view reached it.
 */
#include "SurfacePixels.h"
#include "ViewImage.h"

#include "Lattice/BaseBackedView.h"
#include "Lattice/ViewSystem.h"

#include <gtest/gtest.h>

namespace {

class FilledView : public BaseBackedView {
public:
    explicit FilledView(igColor fill) : m_fill(fill) {}
    void DrawView(IGraphics& g, const Vireo::CoordRect&) override
    {
        g.SetFillColor(m_fill);
        g.FillRect(GetBounds());
    }

private:
    igColor m_fill;
};

// A clear 60 x 40 view holding a red 20 x 10 child at (10, 5): the
// rectangle from (5, 0) comes out with the child at (5, 5) and white round it.
TEST(ViewImage, TheRectangleOfTheTreeIsDrawnOverWhiteFromTheImagesCorner)
{
    ViewSystem::Reset();
    Vireo::RefCountedObjPtr<FilledView> root(new FilledView({ 0, 0, 0, 0 }));
    root->SetFrame({ 0, 0, 60, 40 });
    Vireo::RefCountedObjPtr<FilledView> child(new FilledView({ 1, 0, 0, 1 }));
    child->SetFrame({ 10, 5, 20, 10 });
    root->AddChild(child.get());

    const std::unique_ptr<IImage> image = tn::test::DrawOverWhite(*root, { 5, 0, 30, 20 });
    ASSERT_NE(image, nullptr);
    cairo_surface_t* s = image->GetSurface();
    EXPECT_EQ(cairo_image_surface_get_width(s), 30);
    EXPECT_EQ(cairo_image_surface_get_height(s), 20);
    const auto red = [](uint32_t p) { return p == 0xFFFF0000u; };
    // The bounds end one past the last red pixel: 5 + 20 = 25 across and 5 + 10 = 15 down.
    EXPECT_EQ(tn::test::InkBounds(s, { 0, 0, 30, 20 }, red), (tn::test::PixelArea { 5, 5, 25, 15 }));
    // The root's fill has alpha 0, so the white shows through it: 600 pixels less the child's 200
    // leaves 400.
    EXPECT_EQ(tn::test::CountPixels(s, { 0, 0, 30, 20 }, [](uint32_t p) { return p == 0xFFFFFFFFu; }), 30 * 20 - 20 * 10);
}

}
