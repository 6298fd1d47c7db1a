/*
 * Draws into small CGContext images and reads single pixels back to pin down where shapes land.
 * Drawing coordinates grow upwards from the bottom left while PixelAt counts rows from the top, so
 * the expected rows are flipped. The tests also cover what a saved graphics state holds, the
 * refusal of an empty image, and a PNG that cairo reads back.
 */
#include "CoreGraphics/CGContext.h"
#include "TempDir.h"

#include <cairo.h>
#include <gtest/gtest.h>

namespace {

TEST(CGContextTest, FillsStrokesAndPathsInBottomUpCoordinates)
{
    CGContextRef cg = CGContext::CreateImage(20, 20);
    ASSERT_TRUE(cg);
    EXPECT_EQ(cg->PixelAt(0, 0), 0u);
    cg->SetRGBFillColor(0, 0, 1);
    cg->FillRect(CGRectMake(0, 0, 10, 5));
    // The rectangle spans y 0 to 5 from the bottom of a 20 high image, which is rows 15 to 19 from
    // the top; row 14 stays clear.
    EXPECT_EQ(cg->PixelAt(0, 19), 0xFF0000FFu);
    EXPECT_EQ(cg->PixelAt(0, 14), 0u);

    cg->SetRGBStrokeColor(0, 1, 0);
    cg->SetLineWidth(2);
    cg->StrokeRect(CGRectMake(10, 10, 8, 8));
    EXPECT_EQ(cg->PixelAt(10, 5), 0xFF00FF00u);
    EXPECT_EQ(cg->PixelAt(14, 5), 0u);

    cg->BeginPath();
    cg->MoveToPoint(0, 20);
    cg->AddLineToPoint(6, 20);
    cg->AddLineToPoint(0, 14);
    cg->ClosePath();
    cg->FillPath();
    // The triangle fills the top left corner in the blue fill colour, which setting the stroke
    // colour left alone; pixel (5, 5) lies beyond its slanted side.
    EXPECT_EQ(cg->PixelAt(1, 1), 0xFF0000FFu);
    EXPECT_EQ(cg->PixelAt(5, 5), 0u);
}

TEST(CGContextTest, SaveAndRestoreCoverColoursTranslationAndClip)
{
    CGContextRef cg = CGContext::CreateImage(10, 10);
    cg->SetRGBFillColor(1, 0, 0);
    cg->SaveGState();
    cg->SetRGBFillColor(0, 1, 0);
    cg->TranslateCTM(5, 0);
    cg->ClipToRect(CGRectMake(0, 0, 2, 2));
    cg->FillRect(CGRectMake(0, 0, 5, 5));
    cg->RestoreGState();
    // The clip is taken after the translation, so it covers x 5 to 7 and cuts off the rest of the
    // 5 wide fill.
    EXPECT_EQ(cg->PixelAt(5, 9), 0xFF00FF00u);
    EXPECT_EQ(cg->PixelAt(7, 9), 0u);
    cg->FillRect(CGRectMake(0, 0, 1, 1));
    EXPECT_EQ(cg->PixelAt(0, 9), 0xFFFF0000u);
    // An unbalanced restore is ignored.
    cg->RestoreGState();
    EXPECT_FALSE(CGContext::CreateImage(0, 5));
}

TEST(CGContextTest, WritesAPngThatReadsBack)
{
    CGContextRef cg = CGContext::CreateImage(4, 3);
    cg->SetRGBFillColor(1, 1, 0);
    cg->FillRect(CGRectMake(0, 0, 4, 3));
    tn::test::TempDir dir;
    std::string path = (dir / "out.png").string();
    ASSERT_TRUE(cg->WritePNG(path));
    cairo_surface_t* back = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(back), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(back), 4);
    EXPECT_EQ(cairo_image_surface_get_height(back), 3);
    EXPECT_EQ(*reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(back)), 0xFFFFFF00u);
    cairo_surface_destroy(back);
    std::string error;
    EXPECT_FALSE(cg->WritePNG((dir / "no" / "x.png").string(), &error));
    EXPECT_FALSE(error.empty());
}

}
