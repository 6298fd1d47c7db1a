// Non-rectangular boxes: tab panels, and the popover block's placement.
#include "GoldenImage.h"
#include "SurfacePixels.h"
#include "TestHost.h"

#include "DesignSurface/BasicBlockPositionSource.h"
#include "DesignSurface/ITabPanelGeometry.h"
#include "DesignSurface/PopoverBlockView.h"
#include "DesignSurface/TabBlockView.h"
#include "DesignSurface/TabPanelBlockView.h"
#include "Lattice/IGraphics.h"

#include <cairo.h>
#include <gtest/gtest.h>

namespace {

using T = Vireo::TNStyle;

// Plays both the host that supplies styles and the geometry of the tab panel. The getters return
// the public fields as they are at the moment of the call, so a test can change a field after the
// block was set up.
class PanelHost : public TestHost, public ITabPanelGeometry {
public:
    bool active = true, classic = false, squareLeft = false, innerOverride = false;
    Vireo::Coord tabLeft = 10, tabWidth = 40, tabHeight = 20;
    Vireo::CoordRect containing { 0, 0, 300, 200 };

    PanelHost()
    {
        // The same 100 by 80 is used for the block's frame, the image surface and the drawn area,
        // so points in the tests are pixels of the image. Change them together.
        bounds = { 0, 0, 100, 80 };
        StyleValues outer;
        outer.backgroundColor = { 0.2f, 0.4f, 0.8f, 1 };
        outer.backgroundHasColorFill = true;
        for (auto& s : outer.sides)
            s = { igColor::kBlack, 2, 5 };
        outer.radii = { 8, 8, 8, 8 };
        RenderStyle& o = Add(T::kSelf, outer);
        // The outer border takes the 2 points at the edge and the inner border the next 2, which
        // is why the tests sample x 1 for the one and x 3 for the other.
        o.SetHeightLength(Fixed(80));
        StyleValues inner;
        for (auto& s : inner.sides)
            s = { { 0.8f, 0, 0, 1 }, 2, 5 };
        Add(T::kInnerBorder, inner);
    }
    const RenderStyle* GetStyle(const Vireo::CoordRect& r, Component c, State s) const override
    {
        // Unlike the base class, this gives the self style the rect it is asked for. An empty rect
        // is ignored and leaves the last one in place, and styles of other components keep theirs.
        RenderStyle* st = const_cast<PanelHost*>(this)->GetWritableStyle(r, c, s);
        if (st && c == T::kSelf && r.width > 0 && r.height > 0)
            st->SetRect(r);
        return st;
    }
    Vireo::CoordRect GetContainingViewBounds() const override { return containing; }
    bool HasBorderColorOverride(Component c, State) const override { return innerOverride && c == T::kInnerBorder; }
    // Gives green for whatever component is asked. Limiting it to the inner border is left to
    // HasBorderColorOverride.
    igColor GetBorderColor(Component, State) const override { return { 0, 0.8f, 0, 1 }; }

    Vireo::CoordRect GetPanelBounds() const override { return bounds; }
    Vireo::CoordRect GetTabControlRect() const override { return { 0, 0, 100, 20 }; }
    Vireo::Coord GetTabHeight() const override { return tabHeight; }
    Vireo::Coord GetTabLeft() const override { return tabLeft; }
    Vireo::Coord GetTabWidth() const override { return tabWidth; }
    bool IsPanelActive() const override { return active; }
    bool IsClassicTheme() const override { return classic; }
    bool ContentTopLeftSquare() const override { return squareLeft; }
    bool ContentTopRightSquare() const override { return false; }
    Vireo::CoordSize TabTopLeftRadius() const override { return { 6, 6 }; }
    Vireo::CoordSize TabTopRightRadius() const override { return { 6, 6 }; }
};

class AnyDelegate : public IBlockViewDelegate {};

// Owns its surface and destroys it at the end, so it is passed by reference: a copy would destroy
// the same surface twice.
struct Painted {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 80);
    ~Painted() { cairo_surface_destroy(s); }
    uint32_t At(int x, int y)
    {
        return tn::test::Pixel(s, x, y);
    }
};

// The host and the delegate are declared before the block because members are destroyed in reverse
// order, and the block is given pointers to both.
struct PanelFixture : ::testing::Test {
    PanelHost host;
    AnyDelegate delegate;
    Vireo::RefCountedObjPtr<TabPanelBlockView> block { new TabPanelBlockView };
    void SetUp() override
    {
        block->Init(&host, { 0, 0, 100, 80 }, &delegate);
        block->Layout();
    }
    // The self block alone, or with the blocks inside it.
    void Paint(Painted& p, bool withChildren = false)
    {
        cairo_t* cr = cairo_create(p.s);
        // White is painted first, so a pixel that the block leaves alone reads as kWhite.
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        {
            // The inner scope ends the graphics object before the cairo context it draws on is
            // destroyed.
            IGraphics g(cr, 100, 80);
            if (withChildren)
                block->DrawTree(g, { 0, 0, 100, 80 });
            else
                block->DrawView(g, { 0, 0, 100, 80 });
        }
        cairo_destroy(cr);
    }
};

// The blue is the host's background in bytes: 0.2, 0.4 and 0.8 times 255 are 51, 102 and 204, or
// 33, 66 and CC in hex.
constexpr uint32_t kWhite = 0xFFFFFFFFu, kBlue = 0xFF3366CCu, kBlack = 0xFF000000u;

TEST_F(PanelFixture, ActivePanelPaintsTabAndContent)
{
    Painted p;
    Paint(p);
    EXPECT_TRUE(MatchesGolden(p.s, "tab_panel_active"));
    // The tab runs from x 10 to 50 and from y 0 to 20, and the content begins below it. So x 30 is
    // in the tab and x 70 beside it.
    EXPECT_EQ(p.At(30, 10), kBlue);  // in the tab
    EXPECT_EQ(p.At(70, 10), kWhite); // beside the tab, above the content
    EXPECT_EQ(p.At(50, 50), kBlue);  // content
    EXPECT_EQ(p.At(1, 50), kBlack);  // outer border
    EXPECT_EQ(p.At(3, 50), 0xFFCC0000u); // inner border
}

TEST_F(PanelFixture, InactivePanelPaintsOnlyItsTab)
{
    host.active = false;
    Painted p;
    Paint(p);
    EXPECT_TRUE(MatchesGolden(p.s, "tab_panel_inactive"));
    EXPECT_EQ(p.At(30, 10), kBlue);
    EXPECT_EQ(p.At(50, 50), kWhite);
    // Just below the 20-point tab, where an active panel would already show its content.
    EXPECT_EQ(p.At(50, 25), kWhite);
}

TEST_F(PanelFixture, InnerBorderColourOverrideLeavesOuterBorder)
{
    host.innerOverride = true;
    Painted p;
    Paint(p);
    EXPECT_EQ(p.At(1, 50), kBlack);
    EXPECT_EQ(p.At(3, 50), 0xFF00CC00u);
}

TEST_F(PanelFixture, HitTestFollowsTheTabShape)
{
    EXPECT_TRUE(block->HitTest({ 30, 10 }));
    EXPECT_FALSE(block->HitTest({ 70, 10 }));
    EXPECT_TRUE(block->HitTest({ 50, 50 }));
    // The content starts at y 20 with a radius of 8, so the corner's centre is (8, 28). The point
    // is 7.5 away from it both ways, about 10.6 in all, and so lies outside the curve.
    EXPECT_FALSE(block->HitTest({ 0.5, 20.5 })); // the rounded content corner
}

TEST_F(PanelFixture, TabAtTheLeftEdgeLeavesTheCornerSquare)
{
    // Changed after the layout without another one: the hit test has to use the current tab
    // position. The point missed in the test above is now hit.
    host.tabLeft = 0;
    EXPECT_TRUE(block->HitTest({ 0.5, 20.5 }));
}

TEST_F(PanelFixture, ZeroTabHeightPaintsContentAsOneRoundedRect)
{
    host.tabHeight = 0;
    Painted p;
    Paint(p);
    EXPECT_EQ(p.At(50, 40), kBlue);
    // With no tab the content begins at y 0, so its rounded corner is at the top of the image.
    EXPECT_EQ(p.At(0, 0), kWhite); // rounded corner
}

// A tab's own block lies where its position source puts it, whatever its
// style's lengths, and paints its box there on its own style.
TEST_F(PanelFixture, ATabBlockPaintsItsOwnStyleWhereItsSourcePlacesIt)
{
    StyleValues tab;
    tab.backgroundColor = { 0, 0.8f, 0, 1 };
    tab.backgroundHasColorFill = true;
    // The width of 90 contradicts the 36 of the position source on purpose, to show which of the
    // two wins.
    host.Add(T::kTabPanel, tab).SetWidthLength(Fixed(90));
    Vireo::RefCountedObjPtr<TabBlockView> view(new TabBlockView);
    view->Init(&host, T::kTabPanel, {}, nullptr, true);
    auto* place = new BasicBlockPositionSource;
    place->SetRect({ 12, 0, 36, 16 });
    view->SetPositionSource(place, true);
    block->AddChild(view.get());
    block->ObjectStyleChanged();
    block->Layout();
    // Measured from the self block's padding box, inside its 2-point border
    // and the inner border's 2 more.
    EXPECT_EQ(view->Left(), 4 + 12);
    EXPECT_EQ(view->Top(), 4);
    EXPECT_EQ(view->Width(), 36);
    EXPECT_EQ(view->Height(), 16);
    // The host sets the rect of the self style only, so the tab's style would otherwise keep the
    // 10 by 10 rect it got in Add.
    host.styles[T::kTabPanel]->SetRect({ 0, 0, 36, 16 });

    Painted p;
    Paint(p, true);
    constexpr uint32_t kGreen = 0xFF00CC00u;
    // The block covers x 16 to 52 and y 4 to 20. The point at x 14 is past the panel's borders but
    // still left of the block, and y 22 is just below it.
    EXPECT_EQ(p.At(30, 10), kGreen);
    EXPECT_EQ(p.At(14, 10), kBlue) << "the panel's tab, left of the block";
    EXPECT_EQ(p.At(30, 22), kBlue) << "below the block";
    view->WillRemoveFromHost();
}

TEST(PopoverBlock, PositionsByTransformAndTakesContainingBounds)
{
    PanelHost host;
    AnyDelegate delegate;
    Vireo::RefCountedObjPtr<PopoverBlockView> block(new PopoverBlockView);
    block->Init(&host, { 0, 0, 100, 80 }, &delegate);
    host.styles[T::kSelf]->SetOffsetLengths(Fixed(0), Fixed(0), AutoLength(), AutoLength());
    Vireo::CoordRect before = block->GetFrame();
    block->Layout();
    // Layout leaves the frame alone and puts the position into the transform. The size comes from
    // the host's containing bounds, 300 by 200, and not from the 100 by 80 given to Init.
    EXPECT_EQ(block->GetFrame(), before);
    EXPECT_EQ(block->GetBounds().width, 300);
    EXPECT_EQ(block->GetBounds().height, 200);
    Vireo::Coord3x3Matrix m = block->GetAffineTransform();
    EXPECT_EQ(m, Vireo::Coord3x3Matrix::Translation(block->Left(), block->Top()));
}

} // namespace
