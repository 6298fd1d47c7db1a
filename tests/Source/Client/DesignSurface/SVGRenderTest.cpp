/*
 * Parses SVG texts, draws them through a RecordingGraphics onto a small cairo surface, and checks
 * the recorded calls, the resulting pixels, or both. Calls show geometry and order, such as a clip
 * that ends before a stroke; pixels show placement, colour and what a clip lets through. ParseText
 * and Drawing supply the two halves that a test joins with Render. The corpus tests draw whole
 * icon files instead and compare them with the picture rsvg-convert makes of the same file. They
 * take the corpus folder and the tool's path from environment variables, and skip when the tool is
 * absent.
 */
#include "DesignSurface/SVGImage.h"
#include "DesignSurface/SVGParser.h"
#include "DesignSurface/SVGPathSeg.h"
#include "DesignSurface/SVGRenderStyle.h"
#include "PixelCompare.h"
#include "SurfacePixels.h"
#include "RecordingGraphics.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

using tn::test::StraightPixel;

namespace {

// A failed parse is recorded here with the parser's message, but gtest's ASSERT macros need a void
// function, so null is returned and stopping is up to the caller. The parser dies on return, so
// the image must not depend on it.
std::unique_ptr<SVGImage> ParseText(const std::string& text)
{
    SVGParser p(text);
    auto img = p.Parse();
    EXPECT_TRUE(img) << p.GetErrorText();
    return img;
}

// Members are destroyed in reverse order, so the graphics goes before the surface it draws on.
struct Drawing {
    SurfacePtr surface;
    std::unique_ptr<RecordingGraphics> g;
    Drawing(int w, int h) : surface(MakeSurface(w, h))
    {
        cairo_t* cr = cairo_create(surface.get());
        g = std::make_unique<RecordingGraphics>(cr, w, h);
        // Gives up the reference from cairo_create; later drawing relies on the graphics holding
        // its own reference to the context.
        cairo_destroy(cr);
    }
};

// The size argument is raw attribute text, so a test can pass a viewBox along with the width and
// height.
std::string Svg(const std::string& body, const std::string& size = "width='20' height='20'")
{
    return "<svg xmlns='http://www.w3.org/2000/svg' " + size + ">" + body + "</svg>";
}

bool Has(const std::vector<std::string>& calls, const std::string& c)
{
    return std::find(calls.begin(), calls.end(), c) != calls.end();
}

TEST(SVGDrawing, PathSegments)
{
    // Worked rows: after the close the pen is at 1 1, so "m2 0" moves to 3 1. For the quadratic,
    // 2/3 of the way from 0 0 to 3 3 is 2 2, and from 6 0 to 3 3 is 4 2. After the cubic ending at
    // 3 0 with control 3 3, the smooth one starts with the mirrored control 3 -3; after a
    // quadratic it uses the current point 6 0 instead.
    struct Case {
        const char* d;
        std::vector<std::string> expected;
    } cases[] = {
        // Pairs after a move are lines; after a close the pen is back at the start.
        { "M1 1 5 1 5 5z m2 0 l1 0", { "MoveTo 1 1", "AddLineTo 5 1", "AddLineTo 5 5", "ClosePath", "MoveTo 3 1", "AddLineTo 4 1" } },
        { "m2 3 l1 1", { "MoveTo 2 3", "AddLineTo 3 4" } },
        // A quadratic is raised to a cubic with controls at two thirds.
        { "M0 0 Q3 3 6 0", { "MoveTo 0 0", "AddCurveTo 2 2 4 2 6 0" } },
        // A smooth cubic after a quadratic does not reflect its control point.
        { "M0 0 Q3 3 6 0 S9 3 12 0", { "MoveTo 0 0", "AddCurveTo 2 2 4 2 6 0", "AddCurveTo 6 0 9 3 12 0" } },
        { "M0 0 C0 3 3 3 3 0 S6 -3 6 0", { "MoveTo 0 0", "AddCurveTo 0 3 3 3 3 0", "AddCurveTo 3 -3 6 -3 6 0" } },
    };
    for (const auto& c : cases) {
        auto img = ParseText(Svg(std::string("<path fill='black' d='") + c.d + "'/>"));
        ASSERT_TRUE(img);
        Drawing d(20, 20);
        img->Render(*d.g, { 0, 0, 20, 20 }, nullptr);
        std::vector<std::string> path;
        // Keeps the calls that build the path and drops fills and state changes. Searching
        // backwards from position 0 can match at the start alone, so rfind serves as a prefix
        // test.
        for (const auto& call : d.g->calls)
            if (call.rfind("MoveTo", 0) == 0 || call.rfind("AddLineTo", 0) == 0 || call.rfind("AddCurveTo", 0) == 0
                || call == "ClosePath")
                path.push_back(call);
        EXPECT_EQ(path, c.expected) << c.d;
    }
}

TEST(SVGDrawing, ArcOf270DegreesIsThreeCurves)
{
    // The large-arc and sweep flags pick the circle centred at 10 10, which runs from its top
    // round to its left side: 270 degrees.
    auto img = ParseText(Svg("<path d='M10 0 A10 10 0 1 1 0 10'/>"));
    Drawing d(20, 20);
    img->Render(*d.g, { 0, 0, 20, 20 }, nullptr);
    EXPECT_EQ(d.g->Count("AddCurveTo"), 3u);
    // One curve for each started quarter turn, whatever the sign: 270 / 90 is 3, and 90.5 is just
    // past one quarter, so 2.
    EXPECT_EQ(SVG_ArcPieceCount(270), 3);
    EXPECT_EQ(SVG_ArcPieceCount(-90.5), 2);
}

TEST(SVGDrawing, FillDefaults)
{
    // Without a fill attribute a rect records no fill while a path is filled, and a line is
    // stroked without a stroke attribute.
    struct Case {
        const char* body;
        const char* expect;
        bool drawn;
    } cases[] = {
        { "<rect width='5' height='5'/>", "FillRoundedRect", false },
        { "<path d='M0 0h5v5z'/>", "FillPath", true },
        { "<path fill='none' d='M0 0h5v5z'/>", "FillPath", false },
        { "<line x1='0' y1='0' x2='5' y2='5'/>", "StrokeLine", true },
    };
    for (const auto& c : cases) {
        auto img = ParseText(Svg(c.body));
        Drawing d(20, 20);
        img->Render(*d.g, { 0, 0, 20, 20 }, nullptr);
        EXPECT_EQ(d.g->Count(c.expect) > 0, c.drawn) << c.body;
    }
}

TEST(SVGDrawing, GradientClipEndsBeforeTheStroke)
{
    auto img = ParseText(Svg("<defs><linearGradient id='g' x1='0' y1='0' x2='1' y2='0'><stop offset='0' stop-color='red'/>"
                             "<stop offset='1' stop-color='blue'/></linearGradient></defs>"
                             "<path d='M5 5h10v10h-10z' fill='url(#g)' stroke='lime' stroke-width='2'/>"));
    Drawing d(20, 20);
    img->Render(*d.g, { 0, 0, 20, 20 }, nullptr);
    const auto& calls = d.g->calls;
    auto clip = std::find(calls.begin(), calls.end(), "ClipToPath");
    auto stroke = std::find(calls.begin(), calls.end(), "StrokePath");
    ASSERT_NE(clip, calls.end());
    ASSERT_NE(stroke, calls.end());
    // The search range ends before the stroke, and find returns that end when nothing matches, so
    // this demands a RestoreState between the clip and the stroke.
    EXPECT_TRUE(std::find(clip, stroke, "RestoreState") != stroke);
    // The box starts at 5 5 and is 10 wide, so the fractions 0 and 1 become x 5 and x 15, both at
    // its top edge.
    EXPECT_TRUE(Has(calls, "SetLinearGradient 2 5 5 15 5")) << "points from the path's box";
    // The stroke's outer half lies outside the fill's clip and must show.
    EXPECT_EQ(StraightPixel(d.surface.get(), 4, 10), 0xFF00FF00u);
}

TEST(SVGDrawing, SingleStopAndNoStopGradients)
{
    // The rects lie side by side, 0 to 10 and 10 to 20, so x 5 probes the one-stop fill and x 15
    // the fill without stops.
    auto img = ParseText(Svg("<defs><linearGradient id='one'><stop stop-color='#00f'/></linearGradient>"
                             "<linearGradient id='none'/></defs>"
                             "<rect width='10' height='10' fill='url(#one)'/><rect x='10' width='10' height='10' fill='url(#none)'/>"));
    Drawing d(20, 20);
    img->Render(*d.g, { 0, 0, 20, 20 }, nullptr);
    EXPECT_EQ(StraightPixel(d.surface.get(), 5, 5), 0xFF0000FFu);
    EXPECT_EQ(StraightPixel(d.surface.get(), 15, 5), 0u) << "transparent white";
}

TEST(SVGDrawing, PlacementInTheTargetRect)
{
    auto img = ParseText(Svg("<rect width='24' height='24' fill='red'/>", "width='100%' height='100%' viewBox='0 0 24 24'"));
    Drawing d(140, 80);
    // The 24-unit box shrinks to 20 and covers x 100 to 120 and y 50 to 70: 110 60 is inside, 98
    // is left of it and 72 is below.
    img->Render(*d.g, { 100, 50, 20, 20 }, nullptr);
    EXPECT_EQ(StraightPixel(d.surface.get(), 110, 60), 0xFFFF0000u);
    EXPECT_EQ(StraightPixel(d.surface.get(), 98, 60), 0u);
    EXPECT_EQ(StraightPixel(d.surface.get(), 110, 72), 0u);

    // One scale serves both axes, the smaller of 48/24 and 32/24, which leaves 16 of the width to
    // split between the two sides.
    auto fixed = ParseText(Svg("<rect width='24' height='24' fill='red'/>", "width='24' height='24' viewBox='0 0 24 24'"));
    Drawing e(48, 32);
    fixed->Render(*e.g, { 0, 0, 48, 32 }, nullptr);
    // Scaled by 32/24 and centred across the width: x from 8 to 40.
    EXPECT_EQ(StraightPixel(e.surface.get(), 9, 16), 0xFFFF0000u);
    EXPECT_EQ(StraightPixel(e.surface.get(), 7, 16), 0u);
    EXPECT_EQ(StraightPixel(e.surface.get(), 39, 16), 0xFFFF0000u);
    EXPECT_EQ(StraightPixel(e.surface.get(), 41, 16), 0u);
}

TEST(SVGDrawing, RecolourOverride)
{
    auto img = ParseText(Svg("<g class='tn_fill'><rect width='10' height='10' fill='red'/><path d='M10 0h10v10h-10z'/>"
                             "</g><path d='M0 10h10v10h-10z'/>"));
    SVGRenderStyle rs;
    // Opaque blue differs from both the explicit red and the black of an unset fill, so each pixel
    // tells which rule chose its colour.
    rs.SetColor({ 0, 0, 1, 1 });
    Drawing d(20, 20);
    img->Render(*d.g, { 0, 0, 20, 20 }, &rs);
    EXPECT_EQ(StraightPixel(d.surface.get(), 5, 5), 0xFFFF0000u) << "own fill is kept";
    EXPECT_EQ(StraightPixel(d.surface.get(), 15, 5), 0xFF0000FFu) << "unset fill takes the override";
    EXPECT_EQ(StraightPixel(d.surface.get(), 5, 15), 0xFF000000u) << "outside the marked group";
}

TEST(SVGDrawing, UseExpansionIsBounded)
{
    // Each level shows the previous one ten times: 10^8 rects unbounded.
    std::string body = "<defs><rect id='l0' width='1' height='1' fill='red'/>";
    for (int i = 1; i <= 8; ++i) {
        body += "<g id='l" + std::to_string(i) + "'>";
        for (int k = 0; k < 10; ++k)
            body += "<use href='#l" + std::to_string(i - 1) + "'/>";
        body += "</g>";
    }
    // The last use names itself, so Render must also cut off a reference cycle; without that it
    // would not return.
    body += "</defs><use href='#l8'/><use id='self' href='#self'/>";
    auto img = ParseText(Svg(body));
    ASSERT_TRUE(img);
    Drawing d(20, 20);
    img->Render(*d.g, { 0, 0, 20, 20 }, nullptr);
    EXPECT_LT(d.g->Count("FillRoundedRect"), 5000u);
}

TEST(SVGDrawing, BitmapSizes)
{
    auto img = ParseText(Svg("<rect width='64' height='32' fill='red'/>", "width='64' height='32'"));
    // A zero size asks for the image's own size, here 64 by 32. The percentage size below has no
    // such size to offer and ends up as 1 by 1.
    auto bmp = img->RenderAsBitmapImage({ 0, 0 }, nullptr);
    ASSERT_TRUE(bmp);
    EXPECT_EQ(bmp->GetPixelWidth(), 64);
    EXPECT_EQ(bmp->GetPixelHeight(), 32);
    auto pct = ParseText(Svg("<rect width='5' height='5'/>", "width='100%' height='100%'"));
    auto one = pct->RenderAsBitmapImage({ 0, 0 }, nullptr);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->GetPixelWidth(), 1);
    Drawing d(5, 5);
    // A target of no width must record nothing at all, not even a state save.
    img->Render(*d.g, { 0, 0, 0, 5 }, nullptr);
    EXPECT_TRUE(d.g->calls.empty());
}

// The corpus agrees with an independent renderer run as its own process.
class SVGCorpus : public testing::TestWithParam<std::string> {};

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the tool directly, without a shell, so paths need no quoting. A tool that cannot be
// started, is killed by a signal or exits with a nonzero code gives false.
bool RunReference(const std::string& tool, const std::string& in, const std::string& out, int w, int h)
{
    pid_t pid = fork();
    if (pid == 0) {
        std::string ws = std::to_string(w), hs = std::to_string(h);
        execl(tool.c_str(), tool.c_str(), "-w", ws.c_str(), "-h", hs.c_str(), "-f", "png", "-o", out.c_str(),
            in.c_str(), static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit skips the exit handlers and stream flushing that
        // the child inherited from the test process.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_P(SVGCorpus, AgreesWithReferenceRenderer)
{
    const char* corpus = std::getenv("TN_SVG_CORPUS");
    const char* tool = std::getenv("TN_RSVG_CONVERT");
    ASSERT_TRUE(corpus);
    // CMake's find_program leaves a value ending in NOTFOUND when its search fails, so that counts
    // as no tool, like an unset or empty variable.
    if (!tool || !*tool || std::string(tool).find("NOTFOUND") != std::string::npos)
        GTEST_SKIP() << "rsvg-convert is not installed (scripts/packages/render.txt)";
    std::string path = std::string(corpus) + "/" + GetParam();
    auto img = ParseText(ReadFile(path));
    ASSERT_TRUE(img);
    // Both renderers get the same whole-number size, so their pictures can be compared pixel by
    // pixel.
    int w = int(img->GetRoot()->width), h = int(img->GetRoot()->height);
    tn::test::TempDir dir;
    std::string ref = (dir.path() / "ref.png").string();
    ASSERT_TRUE(RunReference(tool, path, ref, w, h));
    SurfacePtr expected = LoadPNG(ref);
    ASSERT_TRUE(expected);
    Drawing d(w, h);
    img->Render(*d.g, { 0, 0, double(w), double(h) }, nullptr);
    // Two limits apply: at most 1% of the pixels may exceed the tolerance, and the mean channel
    // difference catches a slight error spread over the whole picture.
    PixelDifference diff = ComparePixels(d.surface.get(), expected.get(), 48);
    ASSERT_TRUE(diff.sizesMatch);
    // Written before the checks and under the same limits, so an icon that fails leaves its
    // picture behind.
    if (diff.fractionOverTolerance > 0.01 || diff.meanChannelDiff > 2.0)
        cairo_surface_write_to_png(d.surface.get(), (std::filesystem::temp_directory_path() / (GetParam() + ".actual.png")).c_str());
    EXPECT_LE(diff.fractionOverTolerance, 0.01) << GetParam();
    EXPECT_LE(diff.meanChannelDiff, 2.0) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Icons, SVGCorpus,
    testing::Values("star.svg", "trash.svg", "gradient-badge.svg", "curves.svg", "arcs.svg", "use-symbol.svg",
        "styled.svg", "relative-path.svg", "compact-arcs.svg", "inherited-opacity.svg"),
    [](const testing::TestParamInfo<std::string>& i) {
        // gtest allows only letters, digits and underscores in parameter names, so
        // "gradient-badge.svg" becomes "gradient_badge".
        std::string n = i.param.substr(0, i.param.find('.'));
        std::replace(n.begin(), n.end(), '-', '_');
        return n;
    });

}

namespace {

TEST(SVGDrawing, HostileValuesDrawNothingOfTheirShape)
{
    // cairo keeps a context in error once it is given a singular matrix or an all-zero dash
    // pattern, and ignores later drawing. The lime rect comes last to show that neither reached
    // the context.
    auto img = ParseText(Svg("<rect width='20' height='20' fill='red' transform='scale(0)'/>"
                             "<path d='M0 0h1e999v5z' stroke='blue' stroke-dasharray='0 0'/>"
                             "<rect x='5' y='5' width='10' height='10' fill='lime'/>"));
    ASSERT_TRUE(img);
    Drawing d(20, 20);
    img->Render(*d.g, { 0, 0, 20, 20 }, nullptr);
    EXPECT_EQ(StraightPixel(d.surface.get(), 10, 10), 0xFF00FF00u) << "later shapes still draw";
    // This point lies inside the red rect's 20 by 20 but outside the lime one, so it would be red
    // if the zero scale were ignored.
    EXPECT_EQ(StraightPixel(d.surface.get(), 1, 18), 0u);
}

}
