// The order in which layout mode stacks its views: the grid and the part
// lines lie behind the layout's objects, the editing layers over them in
// one container that lets presses on its empty areas through.
#include "LayoutModeFixture.h"
#include "ViewImage.h"
#include "SurfacePixels.h"

#include "DesignSurface/FrontLayerContainerView.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/PartsView.h"
#include "DesignSurface/SelectionGlowLayer.h"
#include "docwindow/DocViewController.h"
#include "docwindow/GridView.h"
#include "layoutmode/DynamicGuideLayer.h"
#include "layoutmode/PartLine.h"
#include "layoutmode/PartManager.h"
#include "layoutmode/SelectionLayer.h"
#include "layoutmode/SelectionViewManager.h"
#include "Trellis/LayoutPartList.h"
#include "Trellis/TNStyle.h"

#include "CommandOutput.h"
#include "TempDir.h"

#include <cairo-svg.h>
#include <cairo.h>

#include <cstdlib>
#include <memory>
#include <filesystem>
#include <string>

using tn::test::Pixel;

namespace {

using tn::test::kLastName;
using LO = Vireo::LayoutObject;

// An opaque green that nothing else in the scene uses.
constexpr float kFillGreen = 0.5f;

class LayerOrderTest : public tn::test::LayoutModeTest {
protected:
    LayoutView& Layout() { return *m_w->GetDocViewController()->GetLayoutView(); }
    SelectionViewManager& Selection() { return *m_w->GetSelectionViewManager(); }
    int FirstPartBottom()
    {
        const Vireo::LayoutPart& part = m_w->GetLayout()->GetPartList().GetPart(0);
        return part.GetTop() + part.GetHeight();
    }
    // The last name field, filled green, across the first part's bottom
    // edge, over a grid of 20 points.
    void FieldOverPartLineAndGrid()
    {
        ASSERT_FALSE(m_w->OpenLayout(true));
        m_w->SetGrid(20, 1, 1);
        const int line = FirstPartBottom();
        Store().SetBounds(kLastName, { int16_t(line - 20), 100, int16_t(line + 20), 220 });
        Vireo::TNStyle fill;
        fill.Set(Vireo::TNStyle::kSelf, Vireo::TNStyle::kNormal, Vireo::TNStyle::kBackgroundColor,
            Vireo::TNStyle::Color { 0, kFillGreen, 0, 1, false });
        Object(kLastName).GetStyle().local = fill;
        m_w->GetDocViewController()->LayoutViewNeedsUpdate(true);
        m_w->UpdateWindow();
    }
    // The layout view drawn over white, the rectangle of its bounds kept.
    cairo_surface_t* Render(const Vireo::CoordRect& rect)
    {
        m_image = tn::test::DrawOverWhite(Layout(), rect);
        return m_image->GetSurface();
    }
    static bool IsFill(uint32_t px)
    {
        const int r = int(px >> 16 & 0xFF), g = int(px >> 8 & 0xFF), b = int(px & 0xFF);
        return r < 8 && b < 8 && std::abs(g - int(kFillGreen * 255)) < 4;
    }
    std::unique_ptr<IImage> m_image;
};

TEST_F(LayerOrderTest, TheFieldsFillCoversTheGridAndThePartLineAndAClickThereSelectsIt)
{
    FieldOverPartLineAndGrid();
    const int line = FirstPartBottom();
    const Vireo::CoordRect rect { 40, double(line - 30), 200, 60 };
    cairo_surface_t* s = Render(rect);
    const int y = line - int(rect.top);
    auto at = [&](double x, double yy) { return Pixel(s, int(x - rect.left), int(yy)); };
    // Left of the field the part line and the grid's lines show; on the
    // field only its fill does.
    struct Probe {
        double x;
        int y;
        bool fill;
        const char* what;
    } probes[] = {
        { 70, y, false, "the part line beside the field" },
        { 150, y, true, "the part line under the field" },
        { 160, y + 10, true, "a grid line under the field" },
        { 150, y + 10, true, "the field's inside" },
    };
    for (const Probe& p : probes)
        EXPECT_EQ(IsFill(at(p.x, p.y)), p.fill) << p.what << std::hex << " " << at(p.x, p.y);
    EXPECT_NE(at(70, y), at(70, y + 5)) << "the part line is drawn";
    bool gridBeside = false;
    for (double x = 58; x <= 61; ++x)
        gridBeside = gridBeside || at(x, y + 10) != at(70, y + 10);
    EXPECT_TRUE(gridBeside) << "the grid is drawn";

    // The press at the part line on the field selects the field, not the part.
    const Vireo::CoordRect frame = ViewOf(kLastName)->GetFrame();
    ClickAt(PointAt(kLastName, { 50, line - frame.top }));
    EXPECT_EQ(Selection().GetSelectedKeys(), (std::set<LO::Key> { kLastName }));
    EXPECT_EQ(m_w->GetSelectedPartIndex(), -1);
}

// The same scene written as SVG and drawn by another renderer
// (rsvg-convert) agrees with the picture drawn here, pixel for pixel within
// a small tolerance: the fill over the grid and the part line, and the
// label beside it, come out alike.
TEST_F(LayerOrderTest, TheSceneWrittenAsSVGDrawsAlikeInAnotherRenderer)
{
    const char* rsvg = std::getenv("TN_RSVG_CONVERT");
    const char* compare = std::getenv("TN_IMAGE_COMPARE");
    ASSERT_TRUE(rsvg && *rsvg && std::string(rsvg).find("NOTFOUND") == std::string::npos) << "rsvg-convert is needed";
    ASSERT_TRUE(compare && *compare && std::string(compare).find("NOTFOUND") == std::string::npos) << "compare is needed";
    FieldOverPartLineAndGrid();
    const int line = FirstPartBottom();
    const Vireo::CoordRect rect { 20, double(line - 30), 220, 60 };
    tn::test::TempDir dir;
    const std::string ours = (dir.path() / "ours.png").string(), svg = (dir.path() / "scene.svg").string(),
                      theirs = (dir.path() / "theirs.png").string(), diff = (dir.path() / "diff.png").string();
    ASSERT_EQ(cairo_surface_write_to_png(Render(rect), ours.c_str()), CAIRO_STATUS_SUCCESS);
    {
        cairo_surface_t* surface = cairo_svg_surface_create(svg.c_str(), rect.width, rect.height);
        cairo_t* cr = cairo_create(surface);
        {
            IGraphics g(cr, rect.width, rect.height);
            g.SetFillColor(igColor::kWhite);
            g.FillRect({ 0, 0, rect.width, rect.height });
            g.Translate(-rect.left, -rect.top);
            Layout().DrawTree(g, rect);
        }
        cairo_destroy(cr);
        cairo_surface_finish(surface);
        ASSERT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
        cairo_surface_destroy(surface);
    }
    EXPECT_EQ(tn::test::CommandOutput("xmllint --noout '" + svg + "' 2>&1 && echo ok"), "ok\n");
    const std::string size = std::to_string(int(rect.width)) + "' -h '" + std::to_string(int(rect.height));
    ASSERT_EQ(tn::test::CommandOutput(std::string("'") + rsvg + "' -w '" + size + "' -f png -o '" + theirs + "' '" + svg
                  + "' 2>&1 && echo ok"),
        "ok\n");
    // compare writes the count of pixels further apart than the fuzz to its
    // errors. The fuzz takes in the lines drawn here without smoothing on
    // whole points, which a vector renderer spreads over two pixel columns.
    const std::string counted = tn::test::CommandOutput(std::string("'") + compare + "' -metric AE -fuzz 25% '" + ours
        + "' '" + theirs + "' '" + diff + "' 2>&1; true");
    char* end = nullptr;
    const double different = std::strtod(counted.c_str(), &end);
    ASSERT_NE(end, counted.c_str()) << counted;
    EXPECT_LE(different, rect.width * rect.height / 200) << "pixels apart of " << rect.width * rect.height;
    if (different > rect.width * rect.height / 200)
        for (const std::string& png : { ours, theirs, diff })
            std::filesystem::copy_file(png, std::filesystem::temp_directory_path() / ("layer-order-" + std::filesystem::path(png).filename().string()),
                std::filesystem::copy_options::overwrite_existing);
    // The renderer sees the same stacking: the fill on the part line.
    cairo_surface_t* drawn = cairo_image_surface_create_from_png(theirs.c_str());
    ASSERT_EQ(cairo_surface_status(drawn), CAIRO_STATUS_SUCCESS);
    cairo_surface_flush(drawn);
    EXPECT_TRUE(IsFill(Pixel(drawn, int(150 - rect.left), line - int(rect.top)))) << std::hex << Pixel(drawn, int(150 - rect.left), line - int(rect.top));
    EXPECT_FALSE(IsFill(Pixel(drawn, int(70 - rect.left), line - int(rect.top))));
    cairo_surface_destroy(drawn);
}

TEST_F(LayerOrderTest, BackLayersLieInThePartsViewAndTheEditingLayersInOneContainerOnTop)
{
    LayoutView& lv = Layout();
    PartsView* parts = lv.GetPartsView();
    FrontLayerContainerView* container = lv.GetFrontLayerContainer();
    ASSERT_NE(parts, nullptr);
    ASSERT_NE(container, nullptr);
    auto indexIn = [](IView& parent, const IView* child) {
        const auto& children = parent.GetChildren();
        for (size_t i = 0; i < children.size(); ++i)
            if (children[i].get() == child)
                return int(i);
        return -1;
    };
    EXPECT_GT(indexIn(lv, container), indexIn(lv, parts)) << "the container lies over the parts";
    EXPECT_FALSE(container->HitTest({ 10, 10 }));
    const int grid = indexIn(*parts, Selection().GetGridView());
    ASSERT_GE(grid, 0);
    for (PartLine* line : Selection().GetPartManager().GetPartLines())
        EXPECT_LT(indexIn(*parts, line), grid);
    const int field = indexIn(*parts, ViewOf(kLastName));
    EXPECT_GT(field, grid) << "objects over the grid";
    // Bottom to top within the container.
    const IView* order[] = { Selection().GetPrintColumnLayer(), Selection().GetSelectionGlowLayer(),
        Selection().GetDeviceGuideLayer(), Selection().GetStaticGuideLayer(), Selection().GetSelectionLayer(),
        Selection().GetDynamicGuideLayer() };
    int last = -1;
    for (const IView* layer : order) {
        const int at = indexIn(*container, layer);
        EXPECT_GT(at, last) << layer->DebugStr();
        last = at;
    }
    // Rebuilt, the layers are found in the new container again.
    m_w->GetDocViewController()->LayoutViewNeedsUpdate(true);
    m_w->UpdateWindow();
    ASSERT_NE(lv.GetFrontLayerContainer(), nullptr);
    EXPECT_NE(lv.GetFrontLayerContainer(), container);
    EXPECT_EQ(Selection().GetSelectionLayer()->GetParent(), lv.GetFrontLayerContainer());
    EXPECT_EQ(Selection().GetSelectionLayer()->GetFrame(), lv.GetBounds());
}

}
