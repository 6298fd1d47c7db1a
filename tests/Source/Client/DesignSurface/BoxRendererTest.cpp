/*
 * Paints boxes with CSSBoxRenderer on small cairo surfaces and checks them in two ways: by the
 * pixels that result and by the drawing calls that produced them. Most tests build a StyleValues,
 * turn it into a RenderStyle with a frame, and paint it on a Canvas, whose graphics object records
 * calls while it draws on the surface. Tests that need flags or colour overrides create the
 * renderer themselves and set these before RenderBox. Two tests look at whole pictures, one
 * against a golden image and one against the output of an external SVG renderer. The last ones
 * start from an ObjectStyle, so the conversion into StyleValues is covered too.
 */
#include "DesignSurface/CSSBoxRenderer.h"
#include "DesignSurface/IconBlockView.h"
#include "DesignSurface/SVGParser.h"
#include "PixelCompare.h"
#include "SurfacePixels.h"
#include "RecordingGraphics.h"
#include "TempDir.h"

#include "DesignSurface/StyleValues.h"
#include "Trellis/ObjectStyle.h"
#include "Trellis/TNTheme.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

using tn::test::StraightPixel;

namespace {

// A surface together with the recorder that draws on it. It starts opaque white, so a pixel that
// nothing painted reads 0xFFFFFFFF.
struct Canvas {
    SurfacePtr surface;
    std::unique_ptr<RecordingGraphics> g;
    Canvas(int w, int h) : surface(MakeSurface(w, h))
    {
        cairo_t* cr = cairo_create(surface.get());
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        g = std::make_unique<RecordingGraphics>(cr, w, h);
        // Gives up only the constructor's own reference; cairo contexts are reference counted, so
        // one held elsewhere stays valid.
        cairo_destroy(cr);
    }
};

// The same line on all four sides, which tests then change one by one. Sides are numbered
// clockwise from the top: 0 top, 1 right, 2 bottom, 3 left.
StyleValues Sides(int32_t style, double width, igColor color, double radius = 0)
{
    StyleValues v;
    for (auto& s : v.sides)
        s = { color, width, style };
    v.radii = { radius, radius, radius, radius };
    return v;
}

RenderStyle Make(const Vireo::CoordRect& r, const StyleValues& v, RenderBoxShape shape = kRenderBoxNormal)
{
    return RenderStyle(r, v, Vireo::TNStyle::kSelf, shape, {});
}

// Plain painting with all constructor switches off. The style may be a temporary, because the
// renderer does not outlive this call.
void Paint(IGraphics& g, const RenderStyle& s)
{
    CSSBoxRenderer r(g, s, false, false, false, false);
    r.RenderBox();
}

// The 0.6 of kGreen is 153 of 255, hence the 0xFF009900 that tests expect for it.
const igColor kRed { 1, 0, 0, 1 }, kBlue { 0, 0, 1, 1 }, kGreen { 0, 0.6f, 0, 1 };

TEST(CSSBoxRenderer, UniformBordersPaintInOnePass)
{
    Canvas square(60, 60);
    Paint(*square.g, Make({ 10, 10, 40, 40 }, Sides(5, 2, kRed)));
    EXPECT_EQ(square.g->Count("StrokePath"), 4u) << "four centred lines";
    EXPECT_EQ(square.g->Count("ClipTo"), 0u);
    // The border of 2 covers rows 10 and 11, so row 10 is red and row 12 is the first one inside.
    // Nothing fills the box there, and the canvas shows through.
    EXPECT_EQ(StraightPixel(square.surface.get(), 30, 10), 0xFFFF0000u);
    EXPECT_EQ(StraightPixel(square.surface.get(), 30, 12), 0xFFFFFFFFu);

    Canvas round(60, 60);
    Paint(*round.g, Make({ 10, 10, 40, 40 }, Sides(5, 2, kRed, 8)));
    EXPECT_EQ(round.g->Count("FillPathEvenOdd"), 1u) << "one ring fill";
    EXPECT_EQ(round.g->Count("ClipToPolygon"), 0u);
}

TEST(CSSBoxRenderer, MixedSidesClipPerEdge)
{
    StyleValues v = Sides(5, 3, kRed, 8);
    // One differing colour is enough to rule out the single pass. The right border spans x 47 to
    // 50 and the top one y 10 to 13, which is where the two pixels below are read.
    v.sides[1].color = kBlue;
    Canvas c(60, 60);
    Paint(*c.g, Make({ 10, 10, 40, 40 }, v));
    EXPECT_EQ(c.g->Count("ClipToPolygon"), 4u) << "mitred quadrants on a rounded box";
    EXPECT_EQ(StraightPixel(c.surface.get(), 49, 30), 0xFF0000FFu);
    EXPECT_EQ(StraightPixel(c.surface.get(), 30, 11), 0xFFFF0000u);

    // Style 1 draws no line even though the width is 3, so this box has only a top and a bottom
    // border.
    StyleValues tb = Sides(1, 3, kRed, 8);
    tb.sides[0] = { kRed, 3, 5 };
    tb.sides[2] = { kBlue, 3, 5 };
    Canvas d(60, 60);
    Paint(*d.g, Make({ 10, 10, 40, 40 }, tb));
    // Neighbours without border: each side owns both of its corners.
    EXPECT_EQ(d.g->Count("ClipToRect -10 -10 80 40"), 1u);
    // The two clips meet at y 30, halfway down a box that runs from 10 to 50, and reach 20 beyond
    // it on the other three sides.
    EXPECT_EQ(d.g->Count("ClipToRect -10 30 80 40"), 1u);
}

TEST(CSSBoxRenderer, DashedLinePhaseAndEnds)
{
    Canvas c(60, 20);
    CSSBoxRenderer::DrawLine(*c.g, 4, kRed, 1, { 10, 10 }, { 50, 10 }, false);
    // The dash starts at phase 2 into a pattern of 3 on and 3 off. The 2 by 2 squares checked next
    // are centred on the end points: 9 to 11 around x 10, and 49 to 51 around x 50.
    EXPECT_TRUE(std::count(c.g->calls.begin(), c.g->calls.end(), "SetLineDash 2 3 3") == 1);
    EXPECT_EQ(c.g->Count("FillRect 9 9 2 2"), 1u);
    EXPECT_EQ(c.g->Count("FillRect 49 9 2 2"), 1u);
}

TEST(CSSBoxRenderer, PathDashesFillTheLength)
{
    Canvas c(10, 10);
    CSSBoxRenderer::SetLineDash(*c.g, 3, 1, 10);
    CSSBoxRenderer::SetLineDash(*c.g, 3, 1, 3);
    CSSBoxRenderer::SetLineDash(*c.g, 4, 1, 21);
    // Three calls leave two records. A pattern must repeat a whole number of times: 10 = 5 * (1 +
    // 1) and 21 = 3 * (3 + 4). A length of 3 is too short for that, so the second call sets no
    // dash.
    EXPECT_EQ(c.g->calls, (std::vector<std::string> { "SetLineDash 0 1 1", "SetLineDash 0 3 4" }));
}

TEST(CSSBoxRenderer, ThinBordersSurviveZoomingOut)
{
    Canvas c(40, 40);
    c.g->Scale(0.5, 0.5);
    RenderStyle s = Make({ 0, 0, 40, 40 }, Sides(5, 0.5, kRed));
    CSSBoxRenderer r(*c.g, s, false, false, false, false);
    double px, py;
    r.SmallRenderPadding(px, py);
    // At half scale a border of 0.5 would be a quarter of a device pixel. The padding widens it to
    // 0.5 + 0.9 = 1.4, or 0.7 of a device pixel.
    EXPECT_NEAR(px, 0.9, 1e-6);
    // Drops the Scale and whatever else was recorded so far, so that the path is the only call
    // left to compare.
    c.g->calls.clear();
    r.EmitPaddingEdgePath(false);
    ASSERT_EQ(c.g->calls.size(), 1u);
    // The 46 characters end with the space after 1.4, so 1.45 would not match; the arguments after
    // that are left out of the comparison.
    EXPECT_EQ(c.g->calls[0].substr(0, 46), "EmitRoundedRectPathInsideBorder 0 0 40 40 1.4 ");
    // With exact output there is no widening, even at the same scale.
    c.g->SetExactOutput(true);
    r.SmallRenderPadding(px, py);
    EXPECT_EQ(px, 0);
}

// A single flat colour, so any pixel read from the canvas tells whether a tile covers it.
std::unique_ptr<IImage> Tile(int w, int h, igColor c)
{
    auto img = IImage::CreateWithSize({ 0, 0, double(w), double(h) }, false, false, 1);
    auto g = img->CreateGraphics();
    g->SetFillColor(c);
    g->FillRect({ 0, 0, double(w), double(h) });
    return img;
}

// Origin and clip are both the whole box, so tiles are placed from its corner and cut at its
// edges. The image has the size of the layer, so it is drawn unscaled.
std::unique_ptr<FillLayer> ImageLayer(const Vireo::CoordRect& box, double w, double h, int32_t rx, int32_t ry)
{
    auto layer = std::make_unique<FillLayer>();
    layer->SetImage(Tile(int(w), int(h), kBlue));
    layer->width = w;
    layer->height = h;
    layer->originRect = layer->clipRect = box;
    layer->repeatX = rx;
    layer->repeatY = ry;
    return layer;
}

TEST(CSSBoxRenderer, SpacedTilesShareTheGaps)
{
    StyleValues v = Sides(1, 0, kRed);
    // Transparent, so the white canvas shows in the gaps between tiles.
    v.backgroundColor = { 0, 0, 0, 0 };
    RenderStyle s = Make({ 0, 0, 100, 20 }, v);
    s.Background().AddFillLayer(ImageLayer({ 0, 0, 100, 20 }, 30, 20, 2, 4));
    Canvas c(100, 20);
    Paint(*c.g, s);
    // Three 30-point tiles, gaps of 5: tiles at 0, 35 and 70.
    EXPECT_EQ(StraightPixel(c.surface.get(), 1, 10), 0xFF0000FFu);
    EXPECT_EQ(StraightPixel(c.surface.get(), 32, 10), 0xFFFFFFFFu);
    EXPECT_EQ(StraightPixel(c.surface.get(), 36, 10), 0xFF0000FFu);
    EXPECT_EQ(StraightPixel(c.surface.get(), 67, 10), 0xFFFFFFFFu);
    EXPECT_EQ(StraightPixel(c.surface.get(), 98, 10), 0xFF0000FFu);

    // Two tiles would need 60 of the 50 there are. The single tile stays at the left edge, x 0 to
    // 30; if it were centred, it would run from 10 to 40 and pixel 31 would be blue.
    RenderStyle once = Make({ 0, 0, 50, 20 }, v);
    once.Background().AddFillLayer(ImageLayer({ 0, 0, 50, 20 }, 30, 20, 2, 4));
    Canvas d(50, 20);
    Paint(*d.g, once);
    EXPECT_EQ(StraightPixel(d.surface.get(), 29, 10), 0xFF0000FFu);
    EXPECT_EQ(StraightPixel(d.surface.get(), 31, 10), 0xFFFFFFFFu) << "fits less than twice: drawn once";
}

TEST(CSSBoxRenderer, FirstLayerEndsOnTop)
{
    StyleValues v = Sides(1, 0, kRed);
    RenderStyle s = Make({ 0, 0, 20, 20 }, v);
    s.Background().color = { 0, 0, 0, 0 };
    auto red = std::make_unique<FillLayer>();
    auto gd = std::make_unique<GradientData>();
    // Both stops have the same colour, so the gradient paints plain red, while its call can still
    // be told apart from the tile's.
    gd->gradient.AddColorStop(kRed, 0);
    gd->gradient.AddColorStop(kRed, 1);
    gd->end = { 0, 20 };
    red->SetGradient(std::move(gd));
    s.Background().AddFillLayer(std::move(red));
    s.Background().AddFillLayer(ImageLayer({ 0, 0, 20, 20 }, 20, 20, 1, 1));
    Canvas c(20, 20);
    Paint(*c.g, s);
    EXPECT_EQ(StraightPixel(c.surface.get(), 10, 10), 0xFFFF0000u);
    auto tiled = std::find_if(c.g->calls.begin(), c.g->calls.end(), [](auto& s) { return s.rfind("DrawTiledImage", 0) == 0; });
    auto grad = std::find_if(c.g->calls.begin(), c.g->calls.end(), [](auto& s) { return s.rfind("SetLinearGradient", 0) == 0; });
    // The layer added first must be painted last to end on top, so the tile's call has to come
    // earlier in the list than the gradient's.
    EXPECT_LT(tiled, grad);
}

TEST(CSSBoxRenderer, BorderImageReplacesTheSides)
{
    // These sides would be dashed, so a border painted in spite of the image would show up as a
    // SetLineDash call.
    RenderStyle s = Make({ 0, 0, 30, 30 }, Sides(4, 3, kRed));
    auto& box = s.Borders().ImagedBox();
    box.image = Tile(9, 9, kGreen);
    box.slice = { 3, 3, 3, 3 };
    box.widths = { 3, 3, 3, 3 };
    Canvas c(30, 30);
    Paint(*c.g, s);
    EXPECT_EQ(c.g->Count("DrawImagedBox"), 1u);
    EXPECT_EQ(c.g->Count("SetLineDash"), 0u);
    // The mask compares alpha and green only. Green is 0x99 for the image, 0 for a red side and
    // 0xFF for bare canvas, so it separates the three.
    EXPECT_EQ(StraightPixel(c.surface.get(), 1, 15) & 0xFF00FF00u, 0xFF009900u);
}

TEST(CSSBoxRenderer, InsetAndOutsetShades)
{
    Canvas c(60, 30);
    Paint(*c.g, Make({ 0, 0, 30, 30 }, Sides(9, 4, kRed)));
    Paint(*c.g, Make({ 30, 0, 30, 30 }, Sides(10, 4, kRed)));
    // Style 9 darkens the top and leaves the bottom in full colour; style 10 does the reverse,
    // with the right side dark as well. The dark shade is half the red, 0x80.
    EXPECT_EQ(StraightPixel(c.surface.get(), 15, 1), 0xFF800000u);
    EXPECT_EQ(StraightPixel(c.surface.get(), 15, 28), 0xFFFF0000u);
    EXPECT_EQ(StraightPixel(c.surface.get(), 45, 1), 0xFFFF0000u);
    EXPECT_EQ(StraightPixel(c.surface.get(), 58, 15), 0xFF800000u);
}

TEST(CSSBoxRenderer, Geometry)
{
    Canvas c(10, 10);
    RenderStyle s = Make({ 5, 5, 100, 50 }, Sides(1, 0, kRed, 10));
    CSSBoxRenderer r(*c.g, s, false, false, false, false);
    // The frame moves in by the radius of 10 on each side: 5 + 10 = 15, 100 - 20 = 80 and 50 - 20
    // = 30.
    EXPECT_EQ(r.HomogeneousRect(false), (Vireo::CoordRect { 15, 15, 80, 30 }));
    // Without a left side its corners have nothing to round, so the top left radii go to zero
    // together with the edge's width.
    r.SetFlag(CSSBoxRenderer::kSuppressLeft, true);
    EXPECT_EQ(r.TopLeftRadii(), (Vireo::CoordSize {}));
    EXPECT_EQ(r.BorderForEdge(3).width, 0);
    ShadowData sh;
    sh.offsetX = -2;
    sh.spread = 1;
    // An outer bound rather than the shadow's outline: the frame grows by 4 on every side,
    // although the offset points only to the left.
    EXPECT_EQ(r.GetMaxShadowRect(sh, nullptr, false), (Vireo::CoordRect { 1, 1, 108, 58 }));
    RenderStyle oval = Make({ 0, 0, 100, 50 }, Sides(5, 1, kRed), kRenderBoxOval);
    CSSBoxRenderer o(*c.g, oval, false, false, false, false);
    EXPECT_TRUE(o.IsRounded());
    // The largest centred rectangle inside an ellipse is its width divided by the square root of
    // 2, about 70.7 here. The oval counts as rounded although its radii are zero.
    EXPECT_NEAR(o.HomogeneousRect(false).width, 100 / std::sqrt(2.0), 1e-9);
}

// A sheet of boxes compared with its golden image.
TEST(CSSBoxRenderer, GoldenSheet)
{
    Canvas c(240, 120);
    Paint(*c.g, Make({ 10, 10, 50, 40 }, Sides(5, 2, kRed)));
    Paint(*c.g, Make({ 70, 10, 50, 40 }, Sides(5, 3, kBlue, 12)));
    StyleValues mixed = Sides(5, 4, kRed, 10);
    mixed.sides[1].color = kBlue;
    mixed.sides[2].color = kGreen;
    mixed.backgroundColor = { 1, 0.9f, 0.6f, 1 };
    Paint(*c.g, Make({ 130, 10, 50, 40 }, mixed));
    Paint(*c.g, Make({ 190, 10, 40, 40 }, Sides(4, 2, kGreen, 8)));
    Paint(*c.g, Make({ 10, 60, 50, 50 }, Sides(3, 2, kBlue)));
    Paint(*c.g, Make({ 70, 60, 50, 50 }, Sides(9, 5, { 0.2f, 0.6f, 0.9f, 1 })));
    StyleValues grad = Sides(5, 1, igColor::kBlack, 6);
    // This gradient goes in through StyleValues, so building the RenderStyle has to turn it into a
    // fill layer; FirstLayerEndsOnTop adds such a layer by hand.
    StyleValues::Image img;
    img.kind = StyleValues::Image::kGradient;
    img.gradient.kind = StyleValues::Gradient::kLinear;
    img.gradient.start = { 0, 0, false };
    img.gradient.end = { 100, 100, false };
    img.gradient.stops = { { 0, { 1, 1, 0, 1 } }, { 1, { 0.5f, 0, 0.5f, 1 } } };
    grad.backgroundImages.push_back(img);
    Paint(*c.g, Make({ 130, 60, 50, 50 }, grad));
    Paint(*c.g, Make({ 190, 60, 40, 50 }, Sides(5, 2, kRed), kRenderBoxOval));
    std::string failure = CheckGolden(c.surface.get(), "box-sheet");
    EXPECT_TRUE(failure.empty()) << failure;
}

TEST(CSSBoxRenderer, SVGLayerTakesTheIconOverride)
{
    // The rect has no fill of its own, only the tn_fill class, which marks it for the icon colour.
    SVGParser p("<svg width='10' height='10'><rect class='tn_fill' width='10' height='10'/></svg>");
    auto svg = p.Parse();
    ASSERT_TRUE(svg);
    RenderStyle s = Make({ 0, 0, 20, 20 }, Sides(1, 0, kRed));
    s.Background().color = { 0, 0, 0, 0 };
    auto layer = std::make_unique<FillLayer>();
    // The layer is handed a plain pointer; svg stays in scope until painting is done.
    layer->SetSVGImage(svg.get());
    layer->x = layer->y = 5;
    layer->width = layer->height = 10;
    s.Background().AddFillLayer(std::move(layer));
    Canvas c(20, 20);
    CSSBoxRenderer r(*c.g, s, false, false, false, false);
    r.SetIconColorOverride(kBlue);
    r.RenderBox();
    EXPECT_EQ(StraightPixel(c.surface.get(), 10, 10), 0xFF0000FFu);
    EXPECT_EQ(StraightPixel(c.surface.get(), 2, 2), 0xFFFFFFFFu);
}

}

namespace {

TEST(CSSBoxRenderer, DeviceAndPainterFlags)
{
    StyleValues v = Sides(5, 2, kRed);
    v.backgroundColor = kBlue;
    RenderStyle s = Make({ 0, 0, 20, 20 }, v);
    Canvas black(20, 20);
    black.g->SetDrawsBlack(true);
    Paint(*black.g, s);
    EXPECT_EQ(StraightPixel(black.surface.get(), 10, 10), 0xFF000000u) << "a black-drawing device paints black";
    Canvas keep(20, 20);
    keep.g->SetDrawsBlack(true);
    // The last constructor switch keeps the style's colours on a device that would otherwise turn
    // them black.
    CSSBoxRenderer r(*keep.g, s, false, false, false, true);
    r.RenderBox();
    EXPECT_EQ(StraightPixel(keep.surface.get(), 10, 10), 0xFF0000FFu);

    Canvas over(20, 20);
    CSSBoxRenderer o(*over.g, s, false, false, false, false);
    o.SetBackgroundColorOverride(kGreen);
    o.SetBorderColorOverride(kBlue);
    // With the top side gone, row 0 must show the overridden background, while the left side still
    // shows the overridden border colour.
    o.SetFlag(CSSBoxRenderer::kSuppressTop, true);
    o.RenderBox();
    EXPECT_EQ(StraightPixel(over.surface.get(), 10, 10), 0xFF009900u);
    EXPECT_EQ(StraightPixel(over.surface.get(), 0, 10), 0xFF0000FFu);
    EXPECT_EQ(StraightPixel(over.surface.get(), 10, 0), 0xFF009900u) << "suppressed top: background runs to the edge";
}

TEST(CSSBoxRenderer, ActiveOutlineIsWhiteAndDotted)
{
    RenderStyle s = Make({ 0, 0, 20, 20 }, Sides(1, 0, kRed));
    s.Background().color = { 0, 0, 0, 0 };
    Canvas c(20, 20);
    // Grey replaces the white ground, because the outline is drawn in white and black and has to
    // stand out from bare canvas in both.
    cairo_t* cr = cairo_create(c.surface.get());
    cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
    cairo_paint(cr);
    cairo_destroy(cr);
    CSSBoxRenderer r(*c.g, s, false, false, false, false);
    r.SetFlag(CSSBoxRenderer::kDrawActiveOutline, true);
    r.RenderBox();
    EXPECT_GT(c.g->Count("SetLineDash"), 0u);
    // This flag describes drawing in progress, so it must be off again when RenderBox returns.
    EXPECT_FALSE(r.HasFlag(CSSBoxRenderer::kDrawingActiveOutline));
    bool white = false, black = false;
    // Where the dots fall is not fixed by the test, so the whole top row is searched for both
    // colours.
    for (int x = 0; x < 20; ++x) {
        white = white || StraightPixel(c.surface.get(), x, 0) == 0xFFFFFFFFu;
        black = black || StraightPixel(c.surface.get(), x, 0) == 0xFF000000u;
    }
    EXPECT_TRUE(white && black);
}

TEST(CSSBoxRenderer, RepeatBorderOnTheRight)
{
    StyleValues v = Sides(5, 1, kRed);
    RenderStyleContext ctx;
    // With the flag set, entry 2 of the repeat border takes the place of the right edge, which is
    // edge 1: width 3 and blue instead of 1 and red.
    ctx.repeatBorder.sides[2] = { kBlue, 3, 5 };
    RenderStyle s(Vireo::CoordRect { 0, 0, 30, 20 }, v, Vireo::TNStyle::kSelf, kRenderBoxNormal, ctx);
    Canvas c(30, 20);
    CSSBoxRenderer r(*c.g, s, false, false, false, false);
    r.SetFlag(CSSBoxRenderer::kRightUsesRepeatBorder, true);
    EXPECT_EQ(r.BorderRightWidth(), 3.f);
    EXPECT_EQ(r.BorderForEdge(1).color, kBlue);
    r.RenderBox();
    // x 28 lies inside a border of 3, which spans 27 to 30, but outside one of 1, so blue here
    // proves the wider line was painted.
    EXPECT_EQ(StraightPixel(c.surface.get(), 28, 10), 0xFF0000FFu);
    EXPECT_EQ(StraightPixel(c.surface.get(), 0, 10), 0xFFFF0000u);
}

TEST(CSSBoxRenderer, InnerBorderMasks)
{
    StyleValues v = Sides(5, 4, kRed);
    RenderStyle s = Make({ 10, 10, 20, 20 }, v);
    Canvas inside(40, 40);
    CSSBoxRenderer a(*inside.g, s, false, true, false, false);
    // The box spans 10 to 30 and its border is 4, so the padding edge runs from 14 to 26. With
    // false the area inside it is filled, and the border at x 11 stays bare; with true the area
    // outside it is filled instead.
    a.RenderMaskForInnerBorder(false);
    EXPECT_EQ(StraightPixel(inside.surface.get(), 20, 20), 0xFF000000u);
    EXPECT_EQ(StraightPixel(inside.surface.get(), 11, 20), 0xFFFFFFFFu);
    Canvas ring(40, 40);
    CSSBoxRenderer b(*ring.g, s, false, true, false, false);
    b.RenderMaskForInnerBorder(true);
    EXPECT_EQ(StraightPixel(ring.surface.get(), 20, 20), 0xFFFFFFFFu);
    EXPECT_EQ(StraightPixel(ring.surface.get(), 9, 20), 0xFF000000u) << "from the shadow's reach to the padding edge";
}

}

namespace {

TEST(CSSBoxRenderer, SVGLayersAsBitmapsWhenTheDevicePrefersThem)
{
    SVGParser p("<svg width='10' height='10'><rect width='10' height='10' fill='red'/></svg>");
    auto svg = p.Parse();
    ASSERT_TRUE(svg);
    RenderStyle s = Make({ 0, 0, 20, 20 }, Sides(1, 0, kRed));
    s.Background().color = { 0, 0, 0, 0 };
    auto layer = std::make_unique<FillLayer>();
    layer->SetSVGImage(svg.get());
    layer->width = layer->height = 10;
    s.Background().AddFillLayer(std::move(layer));
    Canvas c(20, 20);
    c.g->SetPrefersBitmaps(true);
    Paint(*c.g, s);
    // The drawing is first turned into a bitmap, which then goes out as a single image at the
    // layer's place.
    EXPECT_EQ(c.g->Count("DrawImage 0 0 10 10"), 1u);
    EXPECT_EQ(StraightPixel(c.surface.get(), 5, 5), 0xFFFF0000u);
}

TEST(CSSBoxRenderer, LineDashesFitTheirLength)
{
    Canvas c(10, 10);
    CSSBoxRenderer::SetLineDashForLines(*c.g, 3, 2, 20, 1, false);
    CSSBoxRenderer::SetLineDashForLines(*c.g, 4, 1, 20, 0, true);
    CSSBoxRenderer::SetLineDashForLines(*c.g, 5, 1, 20, 0, true);
    // Fitted: k = floor(20 / 6) + 0.5 = 3.5, so e = 20 / 3.5 / 2.
    ASSERT_EQ(c.g->calls.size(), 2u);
    // Not fitted: the pattern is the line width of 2, on and off, with the phase passed in. Style
    // 5 is an unbroken line and leaves no record, which is why three calls give two.
    EXPECT_EQ(c.g->calls[0], "SetLineDash 1 2 2");
    // The odd half repeat lets the line end on a dash as it began: four dashes and three gaps of
    // 2.857 make 20. Only the leading digits are compared.
    EXPECT_EQ(c.g->calls[1].rfind("SetLineDash 0 2.857", 0), 0u) << c.g->calls[1];
}

}

namespace {

using S = Vireo::TNStyle;

// A style that sets each side and corner on its own, with no value for
// every side, as the inspector writes them for one component and state.
Vireo::ObjectStyle SideBySide(S::Component c, std::initializer_list<S::Property> drawn, float width, float radius)
{
    Vireo::ObjectStyle style;
    const S::Color red { 1, 0, 0, 1, false }, white { 1, 1, 1, 1, false };
    style.local.Set(c, S::kNormal, S::kBackgroundColor, white);
    // Each row holds one side's style, width and colour; the style property also serves as the key
    // looked up in drawn.
    const S::Property sides[][3] = { { S::kBorderTopStyle, S::kBorderTopWidth, S::kBorderTopColor },
        { S::kBorderRightStyle, S::kBorderRightWidth, S::kBorderRightColor },
        { S::kBorderBottomStyle, S::kBorderBottomWidth, S::kBorderBottomColor },
        { S::kBorderLeftStyle, S::kBorderLeftWidth, S::kBorderLeftColor } };
    for (const auto& side : sides) {
        const bool on = std::find(drawn.begin(), drawn.end(), side[0]) != drawn.end();
        // Styles are stored as text, "5" for a line and "1" for none. Width and colour are set in
        // both cases, so a side left out of drawn has to stay empty on account of its style alone.
        style.local.Set(c, S::kNormal, side[0], std::string(on ? "5" : "1"));
        style.local.Set(c, S::kNormal, side[1], S::Length { width, S::Length::kPoints });
        style.local.Set(c, S::kNormal, side[2], red);
    }
    for (S::Property corner : { S::kBorderTopLeftRadius, S::kBorderTopRightRadius, S::kBorderBottomLeftRadius,
             S::kBorderBottomRightRadius })
        style.local.Set(c, S::kNormal, corner, S::Length { radius, S::Length::kPoints });
    return style;
}

bool RunRsvg(const std::string& tool, const std::string& in, const std::string& out)
{
    pid_t pid = fork();
    if (pid == 0) {
        execl(tool.c_str(), tool.c_str(), "-f", "png", "-o", out.c_str(), in.c_str(), static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit ends the child at once; returning would let a second
        // copy of the test program run on. The parent sees 127 and reports failure.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A tool killed by a signal counts as failed too, not just one that returns an error code.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Sides and corners given one by one draw the box an independent renderer
// draws from the same numbers; a side without a line draws none.
TEST(CSSBoxRenderer, SidesAndCornersSetOneByOneDrawTheBoxAReferenceRendererDraws)
{
    const char* tool = std::getenv("TN_RSVG_CONVERT");
    // CMake's find_program leaves a value ending in NOTFOUND when the tool is missing, so that is
    // treated like an unset variable.
    if (!tool || !*tool || std::string(tool).find("NOTFOUND") != std::string::npos)
        GTEST_SKIP() << "rsvg-convert is not installed (scripts/packages/render.txt)";
    auto theme = Vireo::TNTheme::Modern();
    constexpr uint8_t kPortal = 9;
    const Vireo::ObjectStyle all = SideBySide(S::kPortalRow, { S::kBorderTopStyle, S::kBorderRightStyle,
        S::kBorderBottomStyle, S::kBorderLeftStyle }, 2, 6);
    Canvas ours(100, 60);
    Paint(*ours.g, Make({ 10, 10, 80, 40 }, StyleValues::FromStyle(all, *theme, kPortal, S::kPortalRow, S::kNormal)));
    // The stroke runs along the middle of the 2 point border: the outer
    // radius less half the width.
    tn::test::TempDir dir;
    const std::string svg = (dir.path() / "box.svg").string(), png = (dir.path() / "box.png").string();
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the tool reads it. The frame of 80 by 40 at 10 becomes 78 by 38 at 11, half a border
    // further in.
    std::ofstream(svg) << "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='60'>"
                          "<rect width='100' height='60' fill='white'/>"
                          "<rect x='11' y='11' width='78' height='38' rx='5' ry='5' fill='white' stroke='red' stroke-width='2'/>"
                          "</svg>";
    ASSERT_TRUE(RunRsvg(tool, svg, png));
    SurfacePtr reference = LoadPNG(png);
    ASSERT_TRUE(reference);
    // Two renderers smooth edges differently. A channel may be off by 64 before its pixel counts,
    // and at most 1 in 100 pixels may count: 60 of the 6000 here.
    const PixelDifference diff = ComparePixels(ours.surface.get(), reference.get(), 64);
    ASSERT_TRUE(diff.sizesMatch);
    EXPECT_LE(diff.fractionOverTolerance, 0.01);
    EXPECT_LE(diff.meanChannelDiff, 3.0);
    EXPECT_EQ(StraightPixel(ours.surface.get(), 50, 10), 0xFFFF0000u) << "the top side";

    const Vireo::ObjectStyle bottom = SideBySide(S::kPortalRow, { S::kBorderBottomStyle }, 2, 0);
    Canvas row(100, 60);
    Paint(*row.g, Make({ 10, 10, 80, 40 }, StyleValues::FromStyle(bottom, *theme, kPortal, S::kPortalRow, S::kNormal)));
    // The box ends at y 50, so its bottom border covers rows 48 and 49.
    EXPECT_EQ(StraightPixel(row.surface.get(), 50, 49), 0xFFFF0000u) << "the bottom side";
    EXPECT_EQ(StraightPixel(row.surface.get(), 50, 10), 0xFFFFFFFFu) << "no top side";
    EXPECT_EQ(StraightPixel(row.surface.get(), 10, 30), 0xFFFFFFFFu) << "no left side";
}

}

// The fills the inspector writes, drawn from the style: a gradient fill's
// starting gradient is light grey at the top and mid grey at the bottom of
// the box; the same stops as rings fade out from the start point.
TEST(CSSBoxRenderer, GradientFillsDrawAsTheStyleSaysLinearOrRadial)
{
    auto theme = Vireo::TNTheme::Modern();
    constexpr uint8_t kRectangle = 5;
    // Reads the blue byte alone, which is enough because the fills are greys with equal channels.
    auto channel = [](uint32_t pixel) { return int(pixel & 0xFF); };
    for (const bool radial : { false, true }) {
        SCOPED_TRACE(radial ? "radial" : "linear");
        Vireo::ObjectStyle style;
        // In bytes the stops are 0.863 * 255 = 220 and 0.502 * 255 = 128, the values expected at
        // the start and end points.
        S::Gradient g(270, { { 0, S::Color { 0.863f, 0.863f, 0.863f, 1, false } }, { 1, S::Color { 0.502f, 0.502f, 0.502f, 1, false } } });
        // The line runs down the box a quarter of the way across, so x 25 lies on it, and x 95 is
        // well to the side for telling bands from rings.
        g.start = { 25, 0, S::Length::kPercent, true };
        g.end = { 25, 100, S::Length::kPercent, true };
        g.radial = radial;
        style.local.Set(S::kSelf, S::kNormal, S::kBackgroundGradient, g);
        // The style's text form keeps the kind.
        const auto back = S::ValueFromText(S::ValueToText(Vireo::TNStyle::Value(g)));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(std::get<S::Gradient>(*back).radial, radial);
        EXPECT_EQ(std::get<S::Gradient>(*back).stops.size(), 2u);
        Canvas c(100, 120);
        Paint(*c.g, Make({ 0, 10, 100, 100 }, StyleValues::FromStyle(style, *theme, kRectangle, S::kSelf, S::kNormal)));
        const int top = channel(StraightPixel(c.surface.get(), 25, 11)), bottom = channel(StraightPixel(c.surface.get(), 25, 108));
        EXPECT_NEAR(top, 220, 4) << "the first stop at the start point";
        EXPECT_NEAR(bottom, 128, 4) << "the last stop at the end point";
        EXPECT_EQ(channel(StraightPixel(c.surface.get(), 25, 5)), 255) << "nothing outside the box";
        // Linear bands are level across the box; rings are not.
        const int across = channel(StraightPixel(c.surface.get(), 95, 30));
        // In the radial case (95, 30) is about 73 from the start at (25, 10), and (25, 30) only
        // 20. That makes roughly 153 against 202, far more than the margin of 8.
        if (radial)
            EXPECT_LT(across, channel(StraightPixel(c.surface.get(), 25, 30)) - 8);
        else
            EXPECT_NEAR(across, channel(StraightPixel(c.surface.get(), 25, 30)), 2);
        // An icon's own gradient paints the icon the same way, and leaves
        // the box's fill alone.
        Vireo::ObjectStyle iconStyle;
        iconStyle.local.Set(S::kIcon, S::kNormal, S::kIconGradient, g);
        IconBlockView::IconStyle icon;
        // The values are asked for the box itself, while the gradient was set on the icon
        // component, so no background image may appear among them.
        icon.values = StyleValues::FromStyle(iconStyle, *theme, kRectangle, S::kSelf, S::kNormal);
        EXPECT_TRUE(icon.values.backgroundImages.empty());
        Canvas square(100, 100);
        // The path fills its 10 by 10 drawing, scaled up to the whole canvas. There is no offset
        // of 10 here, so the end points lie at y 0 and 100.
        IconBlockView::DrawSVGIcon(*square.g,
            "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><path class='tn_fill' d='M0 0 H10 V10 H0 Z'/></svg>",
            { 0, 0, 100, 100 }, &icon, nullptr);
        EXPECT_NEAR(channel(StraightPixel(square.surface.get(), 25, 1)), 220, 4) << "the icon's first stop at its start";
        EXPECT_NEAR(channel(StraightPixel(square.surface.get(), 25, 98)), 128, 4) << "its last stop at its end";
        const int iconAcross = channel(StraightPixel(square.surface.get(), 95, 30));
        if (radial)
            EXPECT_LT(iconAcross, channel(StraightPixel(square.surface.get(), 25, 30)) - 8);
        else
            EXPECT_NEAR(iconAcross, channel(StraightPixel(square.surface.get(), 25, 30)), 2);
    }
}
