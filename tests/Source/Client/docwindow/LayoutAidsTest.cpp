// Layout-mode aids: grid snapping and drawing, device guides from the
// preference, and the explicit layout width's edge.
#include "HeadlessApp.h"

#include "Lattice/IGraphics.h"
#include "Lattice/ViewSystem.h"
#include "docwindow/DeviceGuideManager.h"
#include "docwindow/DynamicToolTipMacImpl.h"
#include "docwindow/DynamicTooltip.h"
#include "docwindow/ExplicitLayoutWidthView.h"
#include "docwindow/GridView.h"
#include "docwindow/IExplicitLayoutWidthViewDelegate.h"
#include "framework/XRegistry.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Point = Vireo::CoordPoint;
using Rect = Vireo::CoordRect;

// Both ends of each test reset the view system, so views and state left by one test don't reach
// the next. The app member is built before SetUp runs and torn down after TearDown, so it is there
// for both resets.
class LayoutAidsTest : public ::testing::Test {
protected:
    void SetUp() override { ViewSystem::Reset(); }
    void TearDown() override
    {
        // The tooltip has one shared instance that belongs to no single test. A test that stops at
        // a failed assertion may leave it showing, so it is hidden here while the view system
        // still has its state.
        DynamicTooltip::Hide();
        ViewSystem::Reset();
    }

    // The snapping unit is the spacing divided by the minor steps: 72 and 8 give 9, 36 and 4 give
    // 9 as well.
    Vireo::RefCountedObjPtr<GridView> Grid(int32_t spacing, uint16_t steps)
    {
        Vireo::RefCountedObjPtr<GridView> grid(new GridView);
        grid->Init(spacing, steps);
        return grid;
    }

    tn::test::HeadlessApp app;
};

TEST_F(LayoutAidsTest, PointsSnapToTheNearerLineAndTiesFollowTheMotion)
{
    auto grid = Grid(72, 8);
    EXPECT_FLOAT_EQ(grid->GetGridUnit(), 9);
    struct {
        // Here p is where the point would land without snapping. With a unit of 9, 13 is nearer to
        // 9 and 14 nearer to 18. 13.5 lies halfway: a positive offset gives the lower line, 9, and
        // a negative one the upper line, 18. Below zero the nearer line still wins, so -4 gives 0
        // and -5 gives -9.
        double p, offset, expected;
    } cases[] = { { 13, 1, 9 }, { 14, -1, 18 }, { 13.5, 1, 9 }, { 13.5, -1, 18 }, { 18, 1, 18 }, { 18, -1, 18 },
        { -4, -1, 0 }, { -5, -1, -9 }, { 0.4, 0, 0 } };
    for (const auto& c : cases) {
        Point out;
        // The point before the move, so that point + offset is P.
        ASSERT_TRUE(grid->SnapPoint({ c.p - c.offset, c.p - c.offset }, { c.offset, c.offset }, out));
        EXPECT_FLOAT_EQ(float(out.x), float(c.expected)) << c.p << " " << c.offset;
        EXPECT_FLOAT_EQ(float(out.y), float(c.expected)) << c.p << " " << c.offset;
    }
    // A spacing below 1 counts as 1, no minor steps as one.
    EXPECT_FLOAT_EQ(Grid(0, 0)->GetGridUnit(), 1);
    EXPECT_FLOAT_EQ(Grid(36, 0)->GetGridUnit(), 36);
}

TEST_F(LayoutAidsTest, RectanglesMoveInWholeUnitsAndTheLeadingEdgeLandsOnALine)
{
    // The rectangles are left, top, width, height. Moving right or down, the right or bottom edge
    // leads; moving left, the left edge does. In the last case the bottom edge goes from 12 to 18,
    // which puts the top at 8. In the one before, the left edge starts at 2 and a move of -13
    // becomes -11, so that it ends on the line at -9.
    auto grid = Grid(72, 8);
    struct {
        Rect rect;
        Point offset;
        Rect expected;
    } cases[] = {
        // 4 of a 9 unit is too little to reach a line 8 away.
        { { 0, 0, 10, 10 }, { 4, 0 }, { 0, 0, 10, 10 } },
        // More than half a unit: the right edge (8 from 18) lands on it.
        { { 0, 0, 10, 10 }, { 5, 0 }, { 8, 0, 10, 10 } },
        // Far enough for the nearer edge: 3 moves the right edge from 15 onto 18.
        { { 0, 0, 15, 10 }, { 3, 0 }, { 3, 0, 15, 10 } },
        // Whole units first, then the correction; leftwards the larger of the two.
        { { 2, 0, 10, 10 }, { -13, 0 }, { -9, 0, 10, 10 } },
        { { 0, 2, 10, 10 }, { 0, 6 }, { 0, 8, 10, 10 } },
    };
    for (const auto& c : cases) {
        Rect out;
        ASSERT_TRUE(grid->SnapRect(c.rect, c.offset, out));
        EXPECT_FLOAT_EQ(float(out.left), float(c.expected.left)) << c.offset.x << "," << c.offset.y;
        EXPECT_FLOAT_EQ(float(out.top), float(c.expected.top)) << c.offset.x << "," << c.offset.y;
        // Snapping moves the rectangle and must not stretch it to reach a line.
        EXPECT_EQ(out.width, c.expected.width);
    }
}

TEST_F(LayoutAidsTest, TheGridDrawsMajorAndMinorLinesAndFollowsTheWindowsSettings)
{
    auto parent = Vireo::MakeRefCounted<IView>();
    parent->SetFrame({ 0, 0, 80, 60 });
    auto grid = Grid(36, 4);
    parent->AddChild(grid.get());
    grid->SetFrame({ 0, 0, 80, 60 });

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 80, 60);
    cairo_t* cr = cairo_create(surface);
    // A white ground makes every pixel the grid leaves alone read as 255.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    {
        // The graphics object borrows the cairo context, so its scope closes before the context is
        // destroyed.
        IGraphics g(cr, 80, 60);
        grid->DrawView(g, grid->GetBounds());
    }
    cairo_destroy(cr);
    // Cairo requires a flush before the pixel data is read directly.
    cairo_surface_flush(surface);
    auto grey = [&](int x, int y) {
        // The stride counts bytes, so the row offset is added to the byte pointer before the cast
        // to 32-bit pixels.
        const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface)
            + y * cairo_image_surface_get_stride(surface));
        // The low byte of an ARGB32 pixel is one colour channel, enough to tell how dark a grey
        // line is.
        return int(row[x] & 0xFF);
    };
    // A one-pixel line at a whole coordinate lands on one of the pixels beside it.
    auto column = [&](int x, int y) { return std::min(grey(x - 1, y), grey(x, y)); };
    auto row = [&](int x, int y) { return std::min(grey(x, y - 1), grey(x, y)); };
    // Major lines at 0 and 36, minor ones every 9 between; nothing elsewhere.
    EXPECT_LT(column(36, 4), 200);
    EXPECT_LT(row(4, 36), 200);
    // A minor line must be visible yet lighter than a major one, hence a lower and an upper bound.
    EXPECT_GT(column(9, 4), 200);
    EXPECT_LT(column(9, 4), 250);
    EXPECT_GT(row(4, 27), 200);
    EXPECT_LT(row(4, 27), 250);
    EXPECT_EQ(grey(5, 5), 255);
    EXPECT_EQ(grey(40, 40), 255);
    cairo_surface_destroy(surface);

    // At 200 % a half screen point is a quarter unit.
    auto root = Vireo::MakeRefCounted<IView>();
    auto zoomed = Vireo::MakeRefCounted<IView>();
    // The scaling sits on the view between root and grid, so the result of 2 has to come from the
    // grid's ancestors and not from its own transform.
    root->AddChild(zoomed.get());
    zoomed->SetAffineTransform(Vireo::Coord3x3Matrix::Scaling(2, 2));
    zoomed->AddChild(grid.get());
    EXPECT_DOUBLE_EQ(0.5 / ScaleToTopMostView(*grid), 0.25);
}

TEST_F(LayoutAidsTest, DeviceGuidesFollowThePreferenceAndADamagedOneShowsNone)
{
    XRegistry registry;
    auto layer = Vireo::MakeRefCounted<IView>();
    struct {
        const char* name;
        uint32_t state;
        int32_t width, height;
        std::vector<Rect> guides;
    } cases[] = {
        { "custom only", 0x80000001, 1024, 768, { { 0, 0, 1024, 768 } } },
        { "switched off", 0x40000000, -1, -1, {} },
        { "two desktops", 0xE0000000, -1, -1, { { 0, 0, 640, 480 }, { 0, 0, 1024, 768 } } },
        { "phone before tablet", 0x81400000, -1, -1, { { 0, 0, 320, 460 }, { 0, 0, 768, 916 } } },
        { "nothing", 0, 1024, 768, {} },
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(registry.Write(u"Preferences", u"DGGuideState", c.state));
        ASSERT_TRUE(registry.Write(u"Preferences", u"DGCustomWidth", c.width));
        ASSERT_TRUE(registry.Write(u"Preferences", u"DGCustomHeight", c.height));
        // The same layer serves every case, so each call has to replace the guides of the case
        // before; otherwise the frames would pile up.
        DeviceGuideManager::ReInstallDeviceGuideViews(*layer);
        std::vector<Rect> frames;
        for (const auto& child : layer->GetChildren()) {
            EXPECT_NE(dynamic_cast<DeviceGuideView*>(child.get()), nullptr);
            frames.push_back(child->GetFrame());
        }
        // The vectors are compared in order, so the order in which the guides are installed counts
        // too.
        EXPECT_EQ(frames, c.guides) << c.name;
        // The top bit is the main switch: 0x40000000 selects a guide but shows none, because that
        // bit is off.
        EXPECT_EQ(DeviceGuideManager::ShowDeviceGuides(), bool(c.state & 0x80000000)) << c.name;
        // Only the stored size decides this, not the state: the last case has state 0 and a size
        // of 1024 by 768, and still has a custom guide.
        EXPECT_EQ(DeviceGuideManager::HasCustomGuide(), c.width > 0 && c.height > 0) << c.name;
    }
    ASSERT_TRUE(registry.Write(u"Preferences", u"DGGuideState", uint32_t(0xC0000001)));
    EXPECT_TRUE(DeviceGuideManager::ShowDeviceGuide(51392));
    EXPECT_FALSE(DeviceGuideManager::ShowDeviceGuide(51393));
    EXPECT_TRUE(DeviceGuideManager::ShowDeviceGuide(51401));
    EXPECT_TRUE(DeviceGuideManager::ShowDeviceGuide(51396));
    EXPECT_TRUE(DeviceGuideManager::ShowDeviceGuide(1));
    int32_t w = 0, h = 0;
    // The size is the one written by the last case of the loop, so changing or reordering the
    // cases affects the values expected here.
    DeviceGuideManager::GetCustomSize(w, h);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);

    // A state that is no number, or too large for one, shows nothing.
    for (const char16_t* damaged : { u"lots", u"99999999999" }) {
        // The state is now stored as text. The second value has only digits but exceeds
        // 4294967295, the largest 32-bit number.
        ASSERT_TRUE(registry.Write(u"Preferences", u"DGGuideState", Vireo::unistring(damaged)));
        DeviceGuideManager::ReInstallDeviceGuideViews(*layer);
        EXPECT_TRUE(layer->GetChildren().empty());
        // The state written just before had the main switch on, so a damaged value must not fall
        // back to the last good one.
        EXPECT_FALSE(DeviceGuideManager::ShowDeviceGuides());
    }
}

// Records the view's calls as words in the order they arrive, so a test can compare a whole drag
// with one list. The allow flag lets a test refuse the change.
class WidthDelegate : public IExplicitLayoutWidthViewDelegate {
public:
    void UpdateMinLayoutWidth() override { calls.push_back("min"); }
    void SaveExplicitLayoutWidth() override { calls.push_back("save"); }
    void OnDragExplicitLayoutWidth(const Point&, Vireo::Coord edge) override
    {
        // The conversion drops the fraction, so an edge of 313.6 would be recorded as 313.
        calls.push_back("drag " + std::to_string(int(edge)));
    }
    void WillDragExplicitLayoutWidth() override { calls.push_back("will"); }
    void DidDragExplicitLayoutWidth() override { calls.push_back("did"); }
    bool WillModifyLayout() override
    {
        // The question is recorded before it is answered, so a refusal leaves a trace as well.
        calls.push_back("may");
        return allow;
    }
    void ShowExplicitLayoutWidthView(bool) override {}
    Rect GetExplicitLayoutWidthViewFrame() const override { return {}; }
    bool allow = true;
    std::vector<std::string> calls;
};

TEST_F(LayoutAidsTest, OnlyTheWidthViewsEdgeStartsADragAndTheReleaseHidesTheTooltip)
{
    // The view gets the delegate's address, so the delegate is declared first and thus destroyed
    // after the view.
    WidthDelegate delegate;
    Vireo::RefCountedObjPtr<ExplicitLayoutWidthView> view(new ExplicitLayoutWidthView);
    view->Init(&delegate);
    view->SetFrame({ 300, 0, 200, 400 });
    // The points are relative to the view, whose frame starts at 300: 3 is within the strip along
    // the left edge, 5 is past it.
    EXPECT_TRUE(view->HitTest({ 3, 10 }));
    EXPECT_FALSE(view->HitTest({ 5, 10 }));

    auto tooltipOwner = Vireo::MakeRefCounted<IView>();
    DynamicTooltip::Show(u"300 pt", *tooltipOwner, { 0, 0 });
    IMouseButtonDownEvent down;
    down.location = { 5, 10 };
    IMouseButtonUpEvent up;
    // This press misses the edge, so the delegate isn't even asked. The release still has to hide
    // the tooltip, although another view showed it.
    view->OnMouseDown(&down);
    view->OnMouseUp(&up);
    EXPECT_TRUE(delegate.calls.empty());
    EXPECT_EQ(DynamicToolTipMacImpl::sharedInstance(), nullptr);

    delegate.allow = false;
    down.location = { 1, 10 };
    view->OnMouseDown(&down);
    EXPECT_FALSE(view->IsDragging());
    // After a refusal nothing else is called, not even the minimum width update.
    EXPECT_EQ(delegate.calls, (std::vector<std::string> { "may" }));

    delegate.allow = true;
    delegate.calls.clear();
    down.rootLocation = { 301, 10 };
    view->OnMouseDown(&down);
    ASSERT_TRUE(view->IsDragging());
    IMouseDragEvent begin(IEvent::kMouseDragBegin), drag, end(IEvent::kMouseDragEnd);
    view->OnMouseDragBegin(&begin);
    drag.rootLocation = { 313.6, 12 };
    view->OnMouseDrag(&drag);
    // The view is moved between the two drags, as its owner would do while following the edge. The
    // next drag must still report 320, without counting this move a second time.
    view->SetFrame({ 313, 0, 200, 400 });
    drag.rootLocation = { 320.2, 12 };
    view->OnMouseDrag(&drag);
    view->OnMouseDragEnd(&end);
    view->OnMouseUp(&up);
    EXPECT_FALSE(view->IsDragging());
    // Permission comes first, then the minimum width, and only then the start of the drag. Two
    // moves lead to a single save, which follows the end of the drag.
    EXPECT_EQ(delegate.calls,
        (std::vector<std::string> { "may", "min", "will", "drag 313", "drag 320", "did", "save" }));
}

}
