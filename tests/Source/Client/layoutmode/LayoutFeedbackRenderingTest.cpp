// What layout mode draws over the layout (the marquee, the selection's
// frame edges, its knobs, placed guides and dynamic guides) against the same
// primitives written as SVG and drawn by another renderer: the two pictures
// may differ in no more than a few pixels.
#include "DesignSurface/GuideView.h"
#include "layoutmode/DynamicGuide.h"
#include "layoutmode/DynamicGuideLayer.h"
#include "layoutmode/SelectionKnobView.h"
#include "layoutmode/SelectionLayer.h"

#include "Lattice/IGraphics.h"
#include "TempDir.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 200, kHeight = 140;

// The tool's exit status and what it wrote to its standard error.
bool RunTool(const std::vector<std::string>& argv, int& status, std::string& errors)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return false;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], STDERR_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    close(pipeFds[1]);
    char buffer[256];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        errors.append(buffer, size_t(n));
    close(pipeFds[0]);
    int raw = 0;
    waitpid(pid, &raw, 0);
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return true;
}

std::string Tool(const char* variable)
{
    const char* tool = std::getenv(variable);
    return tool && *tool && std::string(tool).find("NOTFOUND") == std::string::npos ? tool : "";
}

void DrawViewAt(IGraphics& g, IView& view)
{
    const Vireo::CoordRect f = view.GetFrame();
    g.SaveState();
    g.Translate(f.left, f.top);
    view.DrawView(g, view.GetBounds());
    g.RestoreState();
}

// Everything on a grey ground, in the order the layers stand.
void DrawFeedback(cairo_t* cr)
{
    cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
    cairo_paint(cr);
    IGraphics g(cr, kWidth, kHeight);

    auto local = Vireo::MakeRefCounted<GuideView>();
    local->Init(80, kHeight, 1, GuideView::kVertical, 0);
    DrawViewAt(g, *local);
    auto global = Vireo::MakeRefCounted<GuideView>();
    global->Init(120, kWidth, 1, GuideView::kHorizontal, 0);
    global->SetGuideColor(GuideView::kGuideColorGlobal);
    global->SetDashed(true);
    DrawViewAt(g, *global);

    auto layer = Vireo::MakeRefCounted<SelectionLayer>();
    layer->SetFrame({ 0, 0, kWidth, kHeight });
    layer->SetDrawMarqueeSelection({ 110, 10, 60, 40 }, 0);
    layer->SetDrawFrames({ 10, 60, 50, 40 }, {}, SelectionLayer::kLeftEdge | SelectionLayer::kBottomEdge);
    DrawViewAt(g, *layer);

    for (auto [x, style] : { std::pair { 150.0, SelectionKnobView::kStyleNormal }, { 170.0, SelectionKnobView::kStyleLocked } }) {
        auto knob = Vireo::MakeRefCounted<SelectionKnobView>(nullptr);
        knob->SetFrame({ x, 90, 8, 8 });
        knob->SetStyle(style);
        DrawViewAt(g, *knob);
    }

    DynamicGuide line;
    line.type = DynamicGuide::kVerticalAlign;
    line.start = { 20.2, 10 };
    line.end = { 20.2, 50 };
    line.marks = { 30 };
    DynamicGuide width;
    width.type = DynamicGuide::kWidthMatch;
    width.start = { 40, 25 };
    width.end = { 100, 25 };
    for (const DynamicGuide& guide : { line, width }) {
        g.SaveState();
        DynamicGuideLayer::DrawDynamicGuide(g, guide);
        g.RestoreState();
    }
}

std::string ReferenceSVG()
{
    const std::string blue = "stroke='rgb(30,56,246)' stroke-width='1'";
    auto line = [](double x1, double y1, double x2, double y2, const std::string& paint) {
        return "<line x1='" + std::to_string(x1) + "' y1='" + std::to_string(y1) + "' x2='" + std::to_string(x2)
            + "' y2='" + std::to_string(y2) + "' " + paint + "/>";
    };
    std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='200' height='140'>"
                      "<rect width='200' height='140' fill='rgb(153,153,153)'/>";
    // Placed guides: a line 3 into the 5-wide guide view, the global one dashed.
    svg += line(80.5, 0, 80.5, 140, blue);
    svg += line(0, 120.5, 200, 120.5, "stroke='rgb(255,141,215)' stroke-width='1' stroke-dasharray='2,2'");
    // The marquee, filled half white, outlined in whole pixels; two edges of the frame.
    svg += "<rect x='110' y='10' width='60' height='40' fill='white' fill-opacity='0.5'/>"
           "<rect x='110' y='10' width='60' height='40' fill='none' stroke='black' stroke-width='1' shape-rendering='crispEdges'/>";
    svg += line(10, 60, 10, 100, "stroke='black' stroke-width='1' shape-rendering='crispEdges'");
    svg += line(10, 100, 60, 100, "stroke='black' stroke-width='1' shape-rendering='crispEdges'");
    // A knob half white inside a dark outline; a locked one a cross.
    svg += "<rect x='150.5' y='90.5' width='7' height='7' fill='white' fill-opacity='0.5' stroke='black' stroke-opacity='0.6' stroke-width='1'/>";
    svg += line(170, 90, 178, 98, "stroke='black' stroke-opacity='0.5' stroke-width='2'");
    svg += line(178, 90, 170, 98, "stroke='black' stroke-opacity='0.5' stroke-width='2'");
    // The alignment line on the pixel centre, broken 4 either side of its 16-long mark.
    for (auto [from, to] : { std::pair { 10.0, 18.0 }, { 22.0, 38.0 }, { 42.0, 50.0 } })
        svg += line(20.5, from, 20.5, to, blue);
    // The width line: end ticks 8 either side, arrow heads 7 long and 2 wide.
    for (double x : { 40.5, 100.5 })
        svg += line(x, 17.5, x, 33.5, blue);
    svg += line(40.5, 25.5, 100.5, 25.5, blue);
    for (double spread : { -2.0, 2.0 }) {
        svg += line(47.5, 25.5 + spread, 40.5, 25.5, blue);
        svg += line(93.5, 25.5 + spread, 100.5, 25.5, blue);
    }
    return svg + "</svg>";
}

TEST(LayoutFeedbackRenderingTest, MarqueeFramesKnobsAndGuidesAgreeWithAReferenceRenderer)
{
    const std::string rsvg = Tool("TN_RSVG_CONVERT"), compare = Tool("TN_IMAGE_COMPARE");
    ASSERT_FALSE(rsvg.empty()) << "rsvg-convert (librsvg2-bin) is needed";
    ASSERT_FALSE(compare.empty()) << "compare (imagemagick) is needed";
    tn::test::TempDir dir;
    const std::string svg = (dir.path() / "reference.svg").string(), reference = (dir.path() / "reference.png").string(),
                      ours = (dir.path() / "ours.png").string(), diff = (dir.path() / "diff.png").string();

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    DrawFeedback(cr);
    cairo_destroy(cr);
    ASSERT_EQ(cairo_surface_write_to_png(surface, ours.c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(surface);

    std::ofstream(svg) << ReferenceSVG();
    int status = 0;
    std::string errors;
    ASSERT_TRUE(RunTool({ rsvg, "-w", "200", "-h", "140", "-f", "png", "-o", reference, svg }, status, errors));
    ASSERT_EQ(status, 0) << errors;

    // The count of pixels further apart than the fuzz; 0 alike, 1 different, 2 failed.
    errors.clear();
    ASSERT_TRUE(RunTool({ compare, "-metric", "AE", "-fuzz", "12%", ours, reference, diff }, status, errors));
    ASSERT_NE(status, 2) << errors;
    char* end = nullptr;
    const double different = std::strtod(errors.c_str(), &end);
    ASSERT_NE(end, errors.c_str()) << errors;
    EXPECT_LE(different, 6) << "pixels apart";
    // Kept for a look when they disagree.
    if (different > 6)
        for (const std::string& png : { ours, reference, diff })
            std::filesystem::copy_file(png, std::filesystem::temp_directory_path() / ("layout-feedback-" + std::filesystem::path(png).filename().string()),
                std::filesystem::copy_options::overwrite_existing);
}

}
