// The stack manager over a document of equal rows, each its own instance.
#include "DesignSurface/IScrollableViewStackProvider.h"
#include "DesignSurface/IStackedViewObject.h"
#include "DesignSurface/ScrollableViewStackManager.h"
#include "DesignSurface/StackedScrollableViewInfo.h"
#include "Lattice/ViewSystem.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Kinds compare by number alone, so rows of equal kind can share pooled views. The cast in the
// comparison holds because Describe hands out no other type of key.
struct Kind : IStackedScrollableViewTypeKey {
    explicit Kind(int k) : kind(k) {}
    int kind;
    bool operator<(const IStackedScrollableViewTypeKey& o) const override { return kind < static_cast<const Kind&>(o).kind; }
    std::unique_ptr<IStackedScrollableViewTypeKey> Clone() const override { return std::make_unique<Kind>(*this); }
    std::string DebugStr() const override { return "Kind" + std::to_string(kind); }
};

// Tells one row from another by its index, while Kind only says which views can replace each
// other. The provider reads it back through Rows::Row.
struct Place : IStackedScrollableViewInstanceInfo {
    explicit Place(int r) : row(r) {}
    int row;
    bool operator<(const IStackedScrollableViewInstanceInfo& o) const override { return row < static_cast<const Place&>(o).row; }
    std::unique_ptr<IStackedScrollableViewInstanceInfo> Clone() const override { return std::make_unique<Place>(*this); }
};

// Its row stays -1 until SetupView or RefreshView writes it, so a view the manager placed without
// either call would show up in Visible().
class RowView : public IView, public IStackedViewObject {
public:
    int row = -1;
    bool retired = false;
    bool GetRetiredToPool() const override { return retired; }
    void SetRetiredToPool(bool r) override { retired = r; }
};

// Rows of 10 units; with alternate kinds, odd and even rows do not mix.
class Rows : public IScrollableViewStackProvider {
public:
    int count = 100;
    bool alternateKinds = false;
    int keep = -1; // a row that is never retired
    // The three counters tell a new view from a reused one and a first setup from a refresh. Tests
    // compare them before and after a scroll.
    int created = 0;
    int setups = 0;
    int refreshes = 0;

    // The key and the place are locals, so their addresses are good only during this call. The
    // neighbour lookups pass a null y and leave the offset unset.
    void Describe(StackedScrollableViewInfo& out, int r, const double* y)
    {
        Kind k(alternateKinds ? r % 2 : 0);
        Place p(r);
        out.SetTypeKey(&k);
        out.SetInstanceInfo(&p);
        out.SetSize({ 100, 10 });
        // The offset runs from the asked position to the row's top: for y = 25 the row is 2 and
        // the offset 20 - 25 = -5.
        if (y)
            out.SetYPosOffset(r * 10.0 - *y);
    }
    static int Row(const IStackedScrollableViewInstanceInfo& i) { return static_cast<const Place&>(i).row; }

    bool GetViewAfter(StackedScrollableViewInfo& out, const IStackedScrollableViewInstanceInfo& cur) override
    {
        // With 100 rows, row 99 has nothing after it; returning false is how the provider reports
        // the end of the document.
        if (Row(cur) + 1 >= count)
            return false;
        Describe(out, Row(cur) + 1, nullptr);
        return true;
    }
    bool GetViewBefore(StackedScrollableViewInfo& out, const IStackedScrollableViewInstanceInfo& cur) override
    {
        if (Row(cur) == 0)
            return false;
        Describe(out, Row(cur) - 1, nullptr);
        return true;
    }
    bool GetViewAt(StackedScrollableViewInfo& out, const double& y) override
    {
        // The range is half open: 0 belongs to row 0, while 1000 already lies below the last of
        // 100 rows.
        if (y < 0 || y >= count * 10)
            return false;
        Describe(out, int(y / 10), &y);
        return true;
    }
    // Makes a new view on each call and does no pooling itself, so `created` shows how often the
    // manager found nothing to reuse.
    IViewReference CreateView(const IStackedScrollableViewTypeKey&) override
    {
        ++created;
        return Vireo::MakeRefCounted<RowView>();
    }
    void SetupView(IView* v, const IStackedScrollableViewTypeKey&, const IStackedScrollableViewInstanceInfo& i,
        bool) override
    {
        ++setups;
        static_cast<RowView*>(v)->row = Row(i);
    }
    void RefreshView(IView* v, const IStackedScrollableViewTypeKey&, const IStackedScrollableViewInstanceInfo& i) override
    {
        ++refreshes;
        static_cast<RowView*>(v)->row = Row(i);
    }
    // The default keep of -1 matches no row, so every row may be retired unless a test picks one.
    bool ShouldRetireView(const IStackedScrollableViewInstanceInfo& i) override { return Row(i) != keep; }
};

class StackTest : public ::testing::Test {
protected:
    // The provider is set before the rectangles. This stack is built with true, so Scroll has to
    // call BuildAsNeeded, whereas the manager built with false in the last test follows its
    // rectangles by itself.
    void SetUp() override
    {
        ViewSystem::Reset();
        stack.SetViewProvider(&rows);
        stack.SetDocumentRect({ 0, 0, 100, rows.count * 10.0 });
    }
    void TearDown() override
    {
        stack.ClearAll(false);
        ViewSystem::Reset();
    }

    // Reads the row stored in each view rather than its position, so a reused view that was not
    // set up again would give a wrong number.
    std::vector<int> Visible() const
    {
        std::vector<int> out;
        for (IView* v : stack.GetViewsInViewport())
            out.push_back(static_cast<RowView*>(v)->row);
        return out;
    }
    // The viewport is 30 high: three rows when top is a multiple of 10, four when it cuts through
    // rows at both ends.
    void Scroll(double top)
    {
        stack.SetViewport({ 0, top, 100, 30 });
        stack.BuildAsNeeded();
    }

    // Declared before the stack so that it is destroyed after it; the stack holds a pointer to it.
    Rows rows;
    ScrollableViewStackManager stack { true };
};

TEST_F(StackTest, ViewportRowsOnlyAndTouchingEdgesDoNotOverlap)
{
    Scroll(0);
    EXPECT_EQ(Visible(), (std::vector<int> { 0, 1, 2 }));
    // A viewport from 5 to 35 needs row 3; one from 10 to 40 no longer needs row 0.
    Scroll(5);
    EXPECT_EQ(Visible(), (std::vector<int> { 0, 1, 2, 3 }));
    Scroll(10);
    EXPECT_EQ(Visible(), (std::vector<int> { 1, 2, 3 }));
    for (IView* v : stack.GetViewsInViewport())
        EXPECT_EQ(v->GetFrame().top, static_cast<RowView*>(v)->row * 10.0);
    // Four views were needed at 5. At 10 row 0 drops out, which leaves three in the document and
    // one in the pool.
    EXPECT_EQ(stack.GetDocumentViewCount(), 3u);
    EXPECT_EQ(stack.GetPoolCount(), 1u);
    EXPECT_FALSE(stack.IsTopExhausted());
    Scroll(970);
    EXPECT_EQ(Visible(), (std::vector<int> { 97, 98, 99 }));
    Scroll(990);
    EXPECT_TRUE(stack.IsBottomExhausted());
    // The jump to 970 shares no row with the old viewport, yet pooled views serve it: at most five
    // are made for the whole trip.
    EXPECT_LE(rows.created, 5);
}

TEST_F(StackTest, ScrolledOutRowsAreReusedByTypeKey)
{
    Scroll(0);
    ASSERT_EQ(rows.created, 3);
    // Kept as a bare pointer to compare identity: the same object has to turn up again at the
    // other end of the stack.
    IView* top = stack.GetViewsInViewport().front();
    Scroll(10);
    // Row 0 went to the pool and came back as row 3.
    EXPECT_EQ(stack.GetViewsInViewport().back(), top);
    EXPECT_EQ(static_cast<RowView*>(top)->row, 3);
    EXPECT_FALSE(static_cast<RowView*>(top)->retired);
    EXPECT_TRUE(top->IsVisible());
    EXPECT_EQ(rows.created, 3);

    // With odd and even rows of different kinds a pooled even row cannot
    // stand in for an odd one.
    stack.ClearAll(false);
    // Switched only after ClearAll, so that no view made while all rows had one kind is in use
    // under the new keys.
    rows.alternateKinds = true;
    rows.created = 0;
    Scroll(0);
    Scroll(10);
    // Three views for rows 0 to 2 and a fourth for row 3, because the only pooled view, row 0's,
    // is of kind 0.
    EXPECT_EQ(rows.created, 4);
    EXPECT_EQ(stack.GetPoolCount(), 1u);
    // Row 1 leaves and row 4 enters. Row 4 is of kind 0, so the view waiting from row 0 fits.
    Scroll(20);
    EXPECT_EQ(rows.created, 4) << "row 4 reuses row 0's view";
}

TEST_F(StackTest, AViewKeptByTheProviderStaysHiddenAndReturnsUnchanged)
{
    // Set before the first build, so ShouldRetireView refuses row 0 as soon as it scrolls out.
    rows.keep = 0;
    Scroll(0);
    IView* kept = stack.GetViewsInViewport().front();
    Scroll(50);
    EXPECT_EQ(Visible(), (std::vector<int> { 5, 6, 7 }));
    EXPECT_FALSE(kept->IsVisible());
    // Hidden but still parented: the kept view stays in the document instead of going to the pool,
    // and still stands for row 0.
    EXPECT_NE(kept->GetParent(), nullptr);
    EXPECT_EQ(static_cast<RowView*>(kept)->row, 0);
    // Taken after scrolling away, so only refreshes caused by the return count.
    const int refreshes = rows.refreshes;
    Scroll(0);
    EXPECT_EQ(stack.GetViewsInViewport().front(), kept);
    EXPECT_TRUE(kept->IsVisible());
    EXPECT_GT(rows.refreshes, refreshes) << "a placed view is refreshed, not set up again";
}

TEST_F(StackTest, BuildWithinRectLeavesTheVisibleStackAlone)
{
    Scroll(0);
    // The rectangle from 500 to 520 covers rows 50 and 51, which makes five views in the document
    // with the three visible ones.
    stack.BuildWithinRect({ 0, 500, 100, 20 });
    EXPECT_EQ(Visible(), (std::vector<int> { 0, 1, 2 }));
    EXPECT_EQ(stack.GetDocumentViewCount(), 5u);
    EXPECT_EQ(stack.GetViewport(), (Vireo::CoordRect { 0, 0, 100, 30 }));
    // The next evaluation drops what the viewport does not show.
    stack.BuildAsNeeded();
    EXPECT_EQ(stack.GetDocumentViewCount(), 3u);
    stack.UpdateWidthForViewsInViewport(80);
    for (IView* v : stack.GetViewsInViewport())
        EXPECT_EQ(v->GetFrame().width, 80);
}

// The manager lives in an inner block so that it is destroyed before the view system is reset and
// before the rows it points to.
TEST(StackManager, ANonDeferredManagerFollowsItsRectangles)
{
    ViewSystem::Reset();
    Rows rows;
    {
        ScrollableViewStackManager stack(false);
        stack.SetViewProvider(&rows);
        stack.SetDocumentRect({ 0, 0, 100, 1000 });
        stack.SetViewport({ 0, 0, 100, 25 });
        // No BuildAsNeeded here: setting the viewport alone builds rows 0 to 2, the last one cut
        // at 25.
        EXPECT_EQ(stack.GetViewsInViewport().size(), 3u);
        stack.SetViewport({ 0, 100, 100, 25 });
        EXPECT_EQ(static_cast<RowView*>(stack.GetViewsInViewport().front())->row, 10);
        // Setups and refreshes are added up, so work of either sort on the repeated rectangle
        // would change the total.
        const int setups = rows.setups + rows.refreshes;
        stack.SetDocumentRect({ 0, 0, 100, 1000 });
        EXPECT_EQ(rows.setups + rows.refreshes, setups) << "the same rectangle does nothing";
        stack.ClearAll(false);
        EXPECT_EQ(stack.GetDocumentView()->GetChildren().size(), 0u);
    }
    ViewSystem::Reset();
}

}
