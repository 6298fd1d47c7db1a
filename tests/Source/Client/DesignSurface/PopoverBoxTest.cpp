// The popover's box: a rounded rectangle with its arrow built into one
// edge, painted in two passes, and the arrow's own hit test.
#include "TestHost.h"
#include "SurfacePixels.h"

#include "DesignSurface/PopoverBlockView.h"
#include "DesignSurface/PopoverBoxRenderer.h"
#include "Lattice/IGraphics.h"
#include "TempDir.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace {

using T = Vireo::TNStyle;
using Vireo::CoordPoint;
using Vireo::CoordRect;

// Answers the renderer's questions from plain fields, so a test moves the arrow by assigning edge,
// anchor or radius. As it stands the arrow sits on the top edge, around x = 60, of a host 200 by
// 100.
class Geometry : public IPopoverGeometry {
public:
    int32_t edge = kTop;
    CoordPoint anchor { 60, 0 };
    double radius = 8;
    CoordRect host { 0, 0, 200, 100 };
    int32_t GetArrowEdge() const override { return edge; }
    CoordPoint GetAnchorPoint() const override { return anchor; }
    // The rectangle passed in is ignored: the four corners share one radius, whatever the outline.
    std::array<Vireo::CoordSize, 4> GetCornerRadii(const CoordRect&) const override
    {
        const Vireo::CoordSize r { radius, radius };
        return { r, r, r, r };
    }
    CoordRect GetArrowHostBounds() const override { return host; }
};

// Gives the four sides one border and the four corners one radius. The fill flag follows the
// alpha, so the default background counts as no fill at all; the inner styles below rely on that
// to leave the outer background showing.
StyleValues Box(igColor border, double width, double radius, igColor background = { 0, 0, 0, 0 })
{
    StyleValues v;
    for (auto& s : v.sides)
        s = { border, width, 5 };
    v.radii = { radius, radius, radius, radius };
    v.backgroundColor = background;
    v.backgroundHasColorFill = background.alpha > 0;
    return v;
}

RenderStyle Make(const CoordRect& r, const StyleValues& v) { return RenderStyle(r, v, T::kSelf, kRenderBoxNormal, {}); }

// An opaque white image to paint on. A pixel that nothing touched reads as kWhite, which is how
// the tests tell "not drawn" from any drawn colour. The surface lives as long as the canvas.
struct Canvas {
    cairo_surface_t* s;
    Canvas(int w, int h) : s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h))
    {
        cairo_t* cr = cairo_create(s);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    ~Canvas() { cairo_surface_destroy(s); }
    void Paint(const RenderStyle& outer, const RenderStyle& inner, const Geometry& geometry, bool antialias,
        const igColor* innerColor = nullptr)
    {
        cairo_t* cr = cairo_create(s);
        // Without antialiasing a pixel is either fully painted or untouched, so tests can compare
        // exact colours; the comparison with the reference renderer keeps it on.
        if (!antialias)
            cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        {
            // The graphics object and the renderer work on the context, so this inner block ends
            // their lives before the context is destroyed.
            IGraphics g(cr, cairo_image_surface_get_width(s), cairo_image_surface_get_height(s));
            PopoverBoxRenderer r(g, outer, inner, geometry);
            // A null colour leaves the inner style's own border colour in force.
            if (innerColor)
                r.SetInnerBorderColor(*innerColor);
            r.RenderBox();
        }
        cairo_destroy(cr);
    }
    uint32_t At(int x, int y) const
    {
        return tn::test::Pixel(s, x, y);
    }
};

// Pixels as ARGB words with the alpha in the top byte; at full alpha premultiplied and plain
// colours are the same.
constexpr uint32_t kWhite = 0xFFFFFFFFu, kBlack = 0xFF000000u, kRed = 0xFFFF0000u, kBlue = 0xFF0000FFu,
                   kGreen = 0xFF00FF00u;

// The tip follows the anchor along the edge but stays at least the radius plus 11, half the
// arrow's base, from either end. For the bottom edge with x = 198 and radius 4 it is held at 200 -
// 4 - 11 = 185, with the base from 196 to 174. The three points run clockwise round the box, so
// the bottom goes right to left and the left edge goes upwards; an outline built in that order
// depends on it.
TEST(PopoverBox, ArrowPointsStayClearOfTheCorners)
{
    using P = std::array<CoordPoint, 3>;
    const CoordRect rect { 0, 0, 200, 100 };
    struct Case {
        int32_t edge;
        CoordPoint anchor;
        double radius;
        P points;
    } const cases[] = {
        // Raised to 0 + 8 + 11.
        { IPopoverGeometry::kTop, { 5, -20 }, 8, P { CoordPoint { 8, 0 }, { 19, -11 }, { 30, 0 } } },
        { IPopoverGeometry::kTop, { 100, -20 }, 8, P { CoordPoint { 89, 0 }, { 100, -11 }, { 111, 0 } } },
        { IPopoverGeometry::kBottom, { 198, 130 }, 4, P { CoordPoint { 196, 100 }, { 185, 111 }, { 174, 100 } } },
        { IPopoverGeometry::kLeft, { -20, 50 }, 8, P { CoordPoint { 0, 61 }, { -11, 50 }, { 0, 39 } } },
        { IPopoverGeometry::kRight, { 230, 1 }, 0, P { CoordPoint { 200, 0 }, { 211, 11 }, { 200, 22 } } },
        // At or beyond a corner, or no edge: no arrow.
        { IPopoverGeometry::kTop, { 0, -20 }, 8, P {} },
        { IPopoverGeometry::kTop, { 200, -20 }, 8, P {} },
        { IPopoverGeometry::kLeft, { -20, 100 }, 8, P {} },
        { 4, { 50, -20 }, 8, P {} },
        { IPopoverGeometry::kNoArrow, { 50, -20 }, 8, P {} },
    };
    // Each case gets a new geometry, and the message carries edge and anchor because the cases
    // have no names.
    for (const Case& c : cases) {
        Geometry g;
        g.edge = c.edge;
        g.anchor = c.anchor;
        g.radius = c.radius;
        EXPECT_EQ(PopoverBoxRenderer::GetArrowPoints(g, rect), c.points) << "edge " << c.edge << " at " << c.anchor.x
                                                                         << ", " << c.anchor.y;
    }
}

// The sides slope at 45 degrees, so the half width equals the depth below the tip. At y = -5.5 the
// arrow reaches from 54.5 to 65.5, which puts (54.5, -5.5) exactly on its side; at y = -6 it
// starts at 55, so x = 54 misses.
TEST(PopoverBox, APointOnTheArrowIsInsideItsEdgesIncluded)
{
    Geometry g;
    g.anchor = { 60, -11 }; // points (49, 0), (60, -11), (71, 0)
    struct Case {
        CoordPoint point;
        bool inside;
    } const cases[] = {
        { { 60, -11 }, true }, // the tip
        { { 60, -5 }, true },
        { { 49, 0 }, true },
        { { 54.5, -5.5 }, true }, // on a side
        { { 54, -6 }, false }, // just beside it
        { { 60, -11.5 }, false },
        { { 60, 5 }, false }, // in the box below the base: the box's own test answers
        { { 45, 0 }, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(PopoverBoxRenderer::PointInArrow(g, c.point), c.inside) << c.point.x << ", " << c.point.y;
    g.anchor = { 0, -11 };
    EXPECT_FALSE(PopoverBoxRenderer::PointInArrow(g, { 0, -11 })) << "an arrow in the corner is no arrow";
    g.anchor = { 60, -11 };
    // The point tested was inside with the top edge; a value that is none of the four edges leaves
    // no arrow to hit.
    g.edge = 5;
    EXPECT_FALSE(PopoverBoxRenderer::PointInArrow(g, { 60, -5 }));
}

// The box covers x from 20 to 180 and y from 30 to 130, with two borders of 2. Down the column at
// x = 100 that gives black in rows 30 and 31, red in 32 and 33, then blue. The arrow's tip is at
// (60, 19), so row 18 is still white above it.
TEST(PopoverBox, TheInnerPassDrawsInsideTheOuterBorder)
{
    const CoordRect rect { 20, 30, 160, 100 };
    const RenderStyle outer = Make(rect, Box({ 0, 0, 0, 1 }, 2, 8, { 0, 0, 1, 1 }));
    const RenderStyle inner = Make(rect, Box({ 1, 0, 0, 1 }, 2, 0));
    Geometry g;
    {
        Canvas c(200, 160);
        c.Paint(outer, inner, g, false);
        EXPECT_EQ(c.At(100, 30), kBlack) << "the outer border";
        EXPECT_EQ(c.At(100, 32), kRed) << "the inner border inside it";
        EXPECT_EQ(c.At(100, 80), kBlue) << "the background";
        EXPECT_EQ(c.At(60, 25), kBlue) << "the arrow is filled";
        EXPECT_EQ(c.At(60, 18), kWhite) << "above its tip";
        EXPECT_EQ(c.At(40, 25), kWhite) << "beside it";
        EXPECT_EQ(c.At(20, 30), kWhite) << "the rounded corner";
        // Radii of 8 less the borders of 2 and 2 leave the inner outline's
        // corners rounded: its corner pixel lies in the inner ring.
        EXPECT_EQ(c.At(24, 34), kRed);
    }
    {
        // An inner colour set wins over the inner style's.
        const igColor green { 0, 1, 0, 1 };
        Canvas c(200, 160);
        // The inner style still says red here, so green at row 32 can only come from the colour
        // that was set.
        c.Paint(outer, inner, g, false, &green);
        EXPECT_EQ(c.At(100, 30), kBlack);
        EXPECT_EQ(c.At(100, 32), kGreen);
    }
    {
        // Radii smaller than the borders: the inner pass has square corners.
        const RenderStyle small = Make(rect, Box({ 0, 0, 0, 1 }, 3, 2, { 0, 0, 1, 1 }));
        // A border of 3 uses up the radius of 2, so the middle outline begins with a square corner
        // at (23, 33) and that pixel belongs to the red ring.
        const RenderStyle thick = Make(rect, Box({ 1, 0, 0, 1 }, 3, 0));
        Canvas c(200, 160);
        c.Paint(small, thick, g, false);
        EXPECT_EQ(c.At(23, 33), kRed) << "the inner outline's square corner";
        EXPECT_EQ(c.At(20, 30), kWhite) << "the outer corner keeps its radius";
    }
    {
        // A transparent top border draws no outline in that pass, whatever the other sides say.
        StyleValues v = Box({ 0, 0, 0, 1 }, 2, 8, { 0, 0, 1, 1 });
        // Side 0 is the top. The other three sides stay black in the style, yet rows 128 and 129,
        // where the bottom border would be, must stay white. The inner ring keeps its place in
        // rows 126 and 127, as the clear border still takes up its width.
        v.sides[0].color = { 0, 0, 0, 0 };
        const RenderStyle clear = Make(rect, v);
        Canvas c(200, 160);
        c.Paint(clear, inner, g, false);
        EXPECT_EQ(c.At(100, 129), kWhite) << "no bottom border either";
        EXPECT_EQ(c.At(100, 127), kRed);
    }
}

// The same outlines as SVG paths, painted as the renderer paints them:
// the background inside the outer border, then each pass's ring clipped to itself.
std::string ReferenceSVG(const std::string& outer, const std::string& middle, const std::string& inner)
{
    // Two outlines in one path with the even-odd rule fill just the area between them. The clip
    // path needs the same rule, or the hole would count as inside. The id keeps the two rings'
    // clip paths apart.
    auto ring = [](const std::string& id, const std::string& a, const std::string& b, const char* colour) {
        return "<clipPath id='" + id + "'><path clip-rule='evenodd' d='" + a + " " + b + "'/></clipPath>"
            + "<path fill='" + colour + "' fill-rule='evenodd' clip-path='url(#" + id + ")' d='" + a + " " + b + "'/>";
    };
    // Later elements cover earlier ones, so the order is white page, blue background, black ring,
    // red ring.
    return "<svg xmlns='http://www.w3.org/2000/svg' width='200' height='160'><rect width='200' height='160' fill='white'/>"
           "<path fill='blue' d='" + middle + "'/>" + ring("a", outer, middle, "black") + ring("b", middle, inner, "red")
        + "</svg>";
}

// Runs the converter as a child process, without a shell, and waits for it. True means it ended
// normally with status 0; a signal or any other status is a failure. The size asked for matches
// the 200 by 160 canvas, so both images compare pixel for pixel.
bool RunReference(const std::string& tool, const std::string& in, const std::string& out)
{
    pid_t pid = fork();
    if (pid == 0) {
        execl(tool.c_str(), tool.c_str(), "-w", "200", "-h", "160", "-f", "png", "-o", out.c_str(), in.c_str(),
            static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit ends the child without running the exit handlers or
        // flushing the buffers it copied from the test process.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The expected outlines are written out as path data, worked out from the geometry and not taken
// from the renderer, so a wrong point in the renderer shows up as differing pixels.
TEST(PopoverBox, OutlineAgreesWithAReferenceRendererOfItsPoints)
{
    const char* tool = std::getenv("TN_RSVG_CONVERT");
    // CMake's find_program leaves a value ending in NOTFOUND when it finds nothing, so that is
    // refused just like an unset or empty variable.
    ASSERT_TRUE(tool && *tool && std::string(tool).find("NOTFOUND") == std::string::npos)
        << "rsvg-convert (librsvg2-bin) is needed";
    // Box (20, 30, 160, 100), radius 8, borders of 2: the three outlines
    // inset by 0, 2 and 4 with radii 8, 6 and 4, the arrow 22 wide and 11 deep.
    struct Case {
        const char* name;
        int32_t edge;
        CoordPoint anchor;
        // Path data of the outlines at insets 0, 2 and 4. The arrow moves inwards with its edge
        // and keeps its size: the top case has its tip at y = 19, 21 and 23. The bottom case also
        // shows that an anchor of 150.4 is rounded to 150.
        const char *outer, *middle, *inner;
    } const cases[] = {
        { "top", IPopoverGeometry::kTop, { 60, 10 },
            "M20,119 L20,38 A8,8 0 0 1 28,30 L49,30 L60,19 L71,30 L172,30 A8,8 0 0 1 180,38 L180,122 A8,8 0 0 1 172,130 L28,130 A8,8 0 0 1 20,122 Z",
            "M22,117 L22,38 A6,6 0 0 1 28,32 L49,32 L60,21 L71,32 L172,32 A6,6 0 0 1 178,38 L178,122 A6,6 0 0 1 172,128 L28,128 A6,6 0 0 1 22,122 Z",
            "M24,115 L24,38 A4,4 0 0 1 28,34 L49,34 L60,23 L71,34 L172,34 A4,4 0 0 1 176,38 L176,122 A4,4 0 0 1 172,126 L28,126 A4,4 0 0 1 24,122 Z" },
        // An anchor near the top corner is moved down to 30 + 8 + 11.
        { "right", IPopoverGeometry::kRight, { 195, 40 },
            "M20,119 L20,38 A8,8 0 0 1 28,30 L172,30 A8,8 0 0 1 180,38 L191,49 L180,60 L180,122 A8,8 0 0 1 172,130 L28,130 A8,8 0 0 1 20,122 Z",
            "M22,117 L22,38 A6,6 0 0 1 28,32 L172,32 A6,6 0 0 1 178,38 L189,49 L178,60 L178,122 A6,6 0 0 1 172,128 L28,128 A6,6 0 0 1 22,122 Z",
            "M24,115 L24,38 A4,4 0 0 1 28,34 L172,34 A4,4 0 0 1 176,38 L187,49 L176,60 L176,122 A4,4 0 0 1 172,126 L28,126 A4,4 0 0 1 24,122 Z" },
        { "bottom", IPopoverGeometry::kBottom, { 150.4, 150 },
            "M20,119 L20,38 A8,8 0 0 1 28,30 L172,30 A8,8 0 0 1 180,38 L180,122 A8,8 0 0 1 172,130 L161,130 L150,141 L139,130 L28,130 A8,8 0 0 1 20,122 Z",
            "M22,117 L22,38 A6,6 0 0 1 28,32 L172,32 A6,6 0 0 1 178,38 L178,122 A6,6 0 0 1 172,128 L161,128 L150,139 L139,128 L28,128 A6,6 0 0 1 22,122 Z",
            "M24,115 L24,38 A4,4 0 0 1 28,34 L172,34 A4,4 0 0 1 176,38 L176,122 A4,4 0 0 1 172,126 L161,126 L150,137 L139,126 L28,126 A4,4 0 0 1 24,122 Z" },
    };
    const CoordRect rect { 20, 30, 160, 100 };
    const RenderStyle outer = Make(rect, Box({ 0, 0, 0, 1 }, 2, 8, { 0, 0, 1, 1 }));
    const RenderStyle inner = Make(rect, Box({ 1, 0, 0, 1 }, 2, 0));
    tn::test::TempDir dir;
    for (const Case& c : cases) {
        const std::string svg = (dir.path() / (std::string(c.name) + ".svg")).string();
        const std::string png = (dir.path() / (std::string(c.name) + ".png")).string();
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the converter opens it.
        std::ofstream(svg) << ReferenceSVG(c.outer, c.middle, c.inner);
        ASSERT_TRUE(RunReference(tool, svg, png)) << c.name;
        cairo_surface_t* expected = cairo_image_surface_create_from_png(png.c_str());
        ASSERT_EQ(cairo_surface_status(expected), CAIRO_STATUS_SUCCESS) << c.name;
        Geometry g;
        g.edge = c.edge;
        g.anchor = c.anchor;
        Canvas ours(200, 160);
        ours.Paint(outer, inner, g, true);
        cairo_surface_flush(expected);
        // Counts pixels, not channels: the loop over the four bytes stops at the first one more
        // than 40 apart. Two rasterizers round edge coverage differently, hence that margin and
        // the four pixels allowed per case.
        int over = 0;
        for (int y = 0; y < 160; ++y)
            for (int x = 0; x < 200; ++x) {
                const uint32_t a = ours.At(x, y);
                const uint32_t b = reinterpret_cast<uint32_t*>(
                    cairo_image_surface_get_data(expected) + y * cairo_image_surface_get_stride(expected))[x];
                for (int shift = 0; shift < 32; shift += 8)
                    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 40) {
                        ++over;
                        break;
                    }
            }
        cairo_surface_destroy(expected);
        if (over > 0)
            cairo_surface_write_to_png(ours.s, (dir.path() / (std::string(c.name) + ".ours.png")).c_str());
        EXPECT_LE(over, 4) << c.name << ": pixels away from the reference";
    }
}

TEST(PopoverBox, ABlockOverAPopoverPaintsTheArrowedBox)
{
    // The host is itself the geometry here, while plainHost below is a TestHost alone. That
    // difference decides which renderer the block view creates.
    class PopoverHost : public TestHost, public Geometry {};
    PopoverHost host;
    host.Add(T::kSelf, Box({ 0, 0, 0, 1 }, 1, 4));
    host.Add(T::kInnerBorder);
    class AnyDelegate : public IBlockViewDelegate {} delegate;
    Vireo::RefCountedObjPtr<PopoverBlockView> block(new PopoverBlockView);
    block->Init(&host, { 0, 0, 100, 80 }, &delegate);
    TestHost plainHost;
    plainHost.Add(T::kSelf);
    plainHost.Add(T::kInnerBorder);
    Vireo::RefCountedObjPtr<PopoverBlockView> plain(new PopoverBlockView);
    plain->Init(&plainHost, { 0, 0, 100, 80 }, &delegate);
    // Nothing is painted, only the renderer's type is looked at, so a tiny canvas is enough to
    // make a graphics object.
    Canvas c(4, 4);
    cairo_t* cr = cairo_create(c.s);
    {
        IGraphics g(cr, 4, 4);
        EXPECT_NE(dynamic_cast<PopoverBoxRenderer*>(block->CreateBoxRenderer(&g).get()), nullptr);
        EXPECT_EQ(dynamic_cast<PopoverBoxRenderer*>(plain->CreateBoxRenderer(&g).get()), nullptr);
    }
    cairo_destroy(cr);
}

}
