/*
 * Checks how scheduled rectangles merge and map to root coordinates, and how a view tree paints
 * into a 40 by 40 Cairo image that is read back by pixel. The fixture owns a white root, the image
 * and its context. Its tests add children, call Display to flush what is pending, and compare
 * pixels or pending rectangles. Display also tells whether there was anything to draw, so flushing
 * first lets a test see only the damage it causes next.
 */
#include "TestViews.h"
#include "SurfacePixels.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>

using namespace tn::test;
using Vireo::CoordRect;

namespace {

using Rects = std::vector<CoordRect>;

class ViewDrawingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetViewSystem();
        root = Vireo::MakeRefCounted<TestRootView>(nullptr);
        root->SetFrame({ 0, 0, 40, 40 });
        // Opaque white, so a spot no child covers reads back as 0xffffff.
        root->fill = { 1, 1, 1, 1 };
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 40, 40);
        cr = cairo_create(surface);
    }
    void TearDown() override
    {
        // The context holds its own reference to the surface, so both must be released before the
        // image is freed.
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        ResetViewSystem();
    }

    uint32_t Pixel(int x, int y)
    {
        // Drops the alpha byte, leaving 0xRRGGBB: opaque red 0xffff0000 reads as 0xff0000.
        return tn::test::Pixel(surface, x, y) & 0xffffff;
    }
    bool Display()
    {
        // Each pass wraps the same Cairo context, so earlier pixels stay on the surface wherever a
        // pass does not paint.
        IGraphics g(cr, 40, 40);
        return root->DisplayIfNeeded(g);
    }

    Vireo::RefCountedObjPtr<TestRootView> root;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
};

TEST(DirtyRectangles, OverlappingAndTouchingRectanglesCoalesce)
{
    // In "touching", a shared edge at x 10 is enough to merge. In "bridge", the third rectangle
    // spans x 8 to 32 and overlaps two that were apart, so all three must become one from 0 to 40.
    struct Case {
        const char* what;
        Rects scheduled;
        Rects pending;
    } cases[] = {
        { "apart", { { 0, 0, 10, 10 }, { 20, 20, 5, 5 } }, { { 0, 0, 10, 10 }, { 20, 20, 5, 5 } } },
        { "overlap", { { 0, 0, 10, 10 }, { 5, 5, 10, 10 } }, { { 0, 0, 15, 15 } } },
        { "touching", { { 0, 0, 10, 10 }, { 10, 0, 10, 10 } }, { { 0, 0, 20, 10 } } },
        { "contained", { { 0, 0, 50, 50 }, { 10, 10, 5, 5 } }, { { 0, 0, 50, 50 } } },
        { "bridge", { { 0, 0, 10, 10 }, { 30, 0, 10, 10 }, { 8, 0, 24, 2 } }, { { 0, 0, 40, 10 } } },
        { "empty", { { 5, 5, 0, 10 } }, {} },
    };
    for (const Case& c : cases) {
        std::vector<std::string> log;
        auto root = Vireo::MakeRefCounted<TestRootView>(&log);
        for (const CoordRect& r : c.scheduled)
            root->ScheduleDisplayRect(r);
        EXPECT_EQ(root->GetPendingDisplayRects(), c.pending) << c.what;
    }
    auto root = Vireo::MakeRefCounted<TestRootView>(nullptr);
    // Nine rectangles with gaps of 15 between them still come back as one box, the last running
    // from 160 to 165. The pending list therefore holds at most eight separate entries before it
    // gives up precision.
    for (int i = 0; i < 9; ++i)
        root->ScheduleDisplayRect({ i * 20.0, 0, 5, 5 });
    EXPECT_EQ(root->GetPendingDisplayRects(), (Rects { { 0, 0, 165, 5 } }));
}

TEST_F(ViewDrawingTest, NeedsDisplayReachesTheBackEndInRootCoordinatesOnlyForShownViews)
{
    auto child = Vireo::MakeRefCounted<RecordingView>("child", nullptr);
    child->SetFrame({ 10, 10, 10, 10 });
    root->AddChild(child.get());
    // Flushes the damage from building the tree, so the check below sees only the child's own
    // request.
    Display();
    child->SetAffineTransform(Vireo::Coord3x3Matrix::Scaling(0.5, 0.5));
    Display();

    // Scaling by 0.5 turns offset 2 into 1 and size 4 into 2. Adding the frame origin 10 gives {
    // 11, 11, 2, 2 }.
    child->NeedsDisplayInRect({ 2, 2, 4, 4 });
    EXPECT_EQ(root->GetPendingDisplayRects(), (Rects { { 11, 11, 2, 2 } }));
    Display();
    child->SetVisible(false);
    // Clears any damage from the hiding itself, so a pending rectangle afterwards could only come
    // from the hidden child.
    Display();
    child->NeedsDisplay();
    EXPECT_FALSE(root->HasPendingDisplay());

    // Never added to a parent, so its request has no path to the root.
    auto loose = Vireo::MakeRefCounted<RecordingView>("loose", nullptr);
    loose->SetFrame({ 0, 0, 10, 10 });
    loose->NeedsDisplay();
    EXPECT_FALSE(root->HasPendingDisplay());
}

// A view at an alpha composites itself and its children as one layer over
// what lies below: the overlap of the two is not darker.
TEST_F(ViewDrawingTest, AViewAtAnAlphaCompositesItsSubtreeAsOneLayer)
{
    auto red = Vireo::MakeRefCounted<RecordingView>("red", nullptr);
    red->SetFrame({ 0, 0, 20, 20 });
    red->fill = { 1, 0, 0, 1 };
    root->AddChild(red.get());
    auto inner = Vireo::MakeRefCounted<RecordingView>("inner", nullptr);
    inner->SetFrame({ 10, 10, 20, 20 });
    // Inner reaches 30 in root coordinates while red ends at 20. Clipping would cut it off before
    // the probe at (25, 25).
    inner->SetClippedByParent(false);
    inner->fill = { 1, 0, 0, 1 };
    red->AddChild(inner.get());
    red->SetAlphaValue(0.5);
    ASSERT_TRUE(Display());
    // Green shows how much white comes through: one red layer at 0.5 leaves about 128 of 255, two
    // stacked layers would leave about 64.
    const auto green = [&](int x, int y) { return int((Pixel(x, y) >> 8) & 0xff); };
    EXPECT_EQ(Pixel(2, 2) >> 16, 0xffu);
    EXPECT_NEAR(green(2, 2), 128, 2);
    EXPECT_NEAR(green(15, 15), 128, 2) << "one layer, not two";
    EXPECT_NEAR(green(25, 25), 128, 2) << "children beyond the view fade with it";
    EXPECT_EQ(Pixel(35, 2), 0xffffffu);

    red->SetAlphaValue(0);
    ASSERT_TRUE(Display());
    EXPECT_EQ(Pixel(2, 2), 0xffffffu);
    red->SetAlphaValue(1);
    ASSERT_TRUE(Display());
    EXPECT_EQ(Pixel(15, 15), 0xff0000u);
}

TEST_F(ViewDrawingTest, RedrawPaintsTheTreeThroughTransformsAndOnlyInsideTheDirtyRectangles)
{
    auto red = Vireo::MakeRefCounted<RecordingView>("red", nullptr);
    red->SetFrame({ 10, 10, 20, 20 });
    red->fill = { 1, 0, 0, 1 };
    root->AddChild(red.get());
    auto blue = Vireo::MakeRefCounted<RecordingView>("blue", nullptr);
    blue->SetFrame({ 0, 0, 5, 5 });
    // The 5 by 5 view grows to 10 by 10 and covers 10 to 20 in the root, so (19, 19) is blue and
    // (21, 21) is red.
    blue->SetAffineTransform(Vireo::Coord3x3Matrix::Scaling(2, 2));
    blue->fill = { 0, 0, 1, 1 };
    red->AddChild(blue.get());
    auto hidden = Vireo::MakeRefCounted<RecordingView>("hidden", nullptr);
    hidden->SetFrame({ 0, 0, 40, 40 });
    hidden->fill = { 0, 1, 0, 1 };
    // This green view is added last and spans the whole root, so it would show at every probe if
    // it were drawn.
    hidden->SetVisible(false);
    root->AddChild(hidden.get());

    ASSERT_TRUE(Display());
    EXPECT_FALSE(Display());
    EXPECT_EQ(Pixel(5, 5), 0xffffffu);
    EXPECT_EQ(Pixel(12, 12), 0x0000ffu);
    EXPECT_EQ(Pixel(19, 19), 0x0000ffu);
    EXPECT_EQ(Pixel(21, 21), 0xff0000u);
    EXPECT_EQ(Pixel(29, 29), 0xff0000u);
    EXPECT_EQ(Pixel(31, 31), 0xffffffu);

    // Paint over everything behind the tree's back, then redraw one corner.
    cairo_set_source_rgb(cr, 0, 0, 0);
    // Black now marks whatever the next pass leaves alone.
    cairo_paint(cr);
    // With red's origin at 10 this is 25 to 30 in the root: (27, 27) is repainted, while (24, 24)
    // stays black although red covers it.
    red->NeedsDisplayInRect({ 15, 15, 5, 5 });
    ASSERT_TRUE(Display());
    EXPECT_EQ(Pixel(27, 27), 0xff0000u);
    EXPECT_EQ(Pixel(24, 24), 0x000000u);
    EXPECT_EQ(Pixel(12, 12), 0x000000u);
}

}
