// The strip beyond a layout's explicit width in layout mode: where it
// stands, the widths a drag of its edge accepts, and a drag by mouse as one
// undo step whose width the file keeps.
#include "../layoutmode/LayoutModeFixture.h"

#include "docwindow/DocViewController.h"
#include "docwindow/DynamicToolTipMacImpl.h"
#include "docwindow/DynamicTooltip.h"
#include "docwindow/ExplicitLayoutWidthView.h"
#include "docwindow/NDSDocumentView.h"
#include "docwindow/ScrollerViewController.h"
#include "layoutmode/PartLine.h"
#include "layoutmode/PartManager.h"
#include "layoutmode/SelectionViewManager.h"

#include "DesignSurface/LayoutView.h"
#include "Lattice/EventSystem.h"
#include "Lattice/IEvent.h"
#include "Lattice/ScrollView.h"

#include <algorithm>

namespace {

using tn::test::LayoutModeTest;

// The accessors go through the window on each call and keep no pointer, so a test can use them
// again after an undo or a change of mode.
class ExplicitLayoutWidthTest : public LayoutModeTest {
protected:
    SelectionViewManager& Selection() { return *m_w->GetSelectionViewManager(); }
    ExplicitLayoutWidthView& Strip() { return *Selection().GetExplicitLayoutWidthView(); }
    LayoutView* Layout() { return m_w->GetDocViewController()->GetLayoutView(); }
    int16_t Width() { return m_w->GetLayout()->GetLayoutWidth(); }
    // The strip takes what the layout leaves of 32000: at width 600 its frame starts at 600, is
    // 31400 wide and as high as the layout. The view's real frame and the one the selection
    // manager works out must agree.
    void ExpectStripAt(double width)
    {
        const Vireo::CoordRect expected { width, 0, 32000 - width, double(m_w->GetLayout()->GetLayoutHeight()) };
        EXPECT_EQ(Strip().GetFrame(), expected);
        EXPECT_EQ(Selection().GetExplicitLayoutWidthViewFrame(), expected);
    }
};

TEST_F(ExplicitLayoutWidthTest, TheStripStandsAtTheLayoutWidthAndTakesOnlyWidthsFromTenTo32000)
{
    ASSERT_EQ(Strip().GetParent(), Layout());
    ExpectStripAt(Width());
    EXPECT_EQ(Strip().GetDefaultCursor(), IView::CursorType(9));
    // As a press on the edge does first.
    ASSERT_TRUE(Selection().WillModifyLayout());

    // The rows share one layout, so a refused width expects what the row before left: 9 keeps the
    // initial 720, and 32001 and -5 keep 32000. A new order of rows needs new expected values.
    const struct {
        double width;
        int16_t expected;
    } cases[] = { { 9, 720 }, { 10, 10 }, { 32000, 32000 }, { 32001, 32000 }, { -5, 32000 }, { 450, 450 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        // Any tooltip found after the drag must come from this row.
        DynamicTooltip::Hide();
        Selection().OnDragExplicitLayoutWidth({ 0, 100 }, c.width);
        EXPECT_EQ(Width(), c.expected);
        ExpectStripAt(c.expected);
        // The tooltip shows for accepted widths alone: 450 gives 450 and has one, 32001 leaves
        // 32000 and has none.
        const bool accepted = c.width == c.expected;
        EXPECT_EQ(DynamicToolTipMacImpl::sharedInstance() != nullptr, accepted);
        EXPECT_EQ(Layout()->GetBackgroundRect(false).width, c.expected);
        for (PartLine* line : Selection().GetPartManager().GetPartLines())
            EXPECT_EQ(line->GetFrame().width, c.expected);
    }
    // The last row is accepted and leaves the shared tooltip up.
    DynamicTooltip::Hide();
}

TEST_F(ExplicitLayoutWidthTest, DraggingTheEdgeIsOneUndoStepAndTheFileKeepsTheWidth)
{
    // The press at 721 below is one unit right of this edge.
    ASSERT_EQ(Width(), 720);
    double rightmost = 0;
    for (const LO* o : Store().GetAllObjects())
        if (o->IsTopLevelObject())
            rightmost = std::max(rightmost, double(o->GetBounds().right));

    // The edge lies just right of the document view, so the strip is driven
    // with the events the window would give it.
    const auto drag = [&] {
        IMouseButtonDownEvent down;
        down.location = { 1, 60 };
        down.rootLocation = { 721, 60 };
        Strip().OnMouseDown(&down);
        // Only the root location moves from step to step, while the local one stays at { 1, 60 },
        // so the new width has to come from the root location. The last position, 600.6, must end
        // as the whole width 600.
        IMouseDragEvent begin(IEvent::kMouseDragBegin), step, end(IEvent::kMouseDragEnd);
        Strip().OnMouseDragBegin(&begin);
        for (double x : { 680.6, 600.6 }) {
            step.location = { 1, 60 };
            step.rootLocation = { x, 60 };
            Strip().OnMouseDrag(&step);
        }
        Strip().OnMouseDragEnd(&end);
        IMouseButtonUpEvent up;
        Strip().OnMouseUp(&up);
        m_w->UpdateWindow();
    };
    OneUndoStep(drag, [&] {
        EXPECT_EQ(Width(), 600);
        ExpectStripAt(600);
        EXPECT_FALSE(Strip().IsDragging());
        EXPECT_EQ(DynamicToolTipMacImpl::sharedInstance(), nullptr);
    });
    // The least width is the right end of the rightmost top-level object, measured before the
    // drag.
    EXPECT_EQ(Selection().GetMinLayoutWidth(), rightmost);

    ASSERT_FALSE(LAY_Commit(*m_w, Ask::No, StayInLayoutMode::Yes));
    {
        // The layout is read back by its key, apart from the one the window holds.
        auto stored = StoredLayout(m_w->GetLayoutKey());
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->GetLayoutWidth(), 600);
    }
    // A trip through browse mode must put the strip back at 600 without another drag.
    ASSERT_FALSE(m_w->SetUserMode(Vireo::DataEntryView::kBrowseMode));
    ASSERT_FALSE(m_w->SetUserMode(Vireo::DataEntryView::kLayoutMode));
    m_w->UpdateWindow();
    ExpectStripAt(600);
}

TEST_F(ExplicitLayoutWidthTest, TheDocumentViewReachesBeyondTheLayoutSoTheMouseFindsTheEdge)
{
    ASSERT_EQ(Width(), 720);
    // The document view and the layout view span the whole layout extent,
    // and the window scrolls that far.
    EXPECT_EQ(Layout()->GetFrame().width, 32000);
    Vireo::Coord maxWidth = 0, maxHeight = 0;
    m_w->GetViewMax(maxWidth, maxHeight, true, false);
    ScrollView& scroll = *m_w->GetScrollerViewController()->GetScrollView();
    EXPECT_EQ(scroll.GetDocumentBounds().width, maxWidth);
    EXPECT_EQ(m_w->GetDocViewController()->GetDocumentView()->GetFrame().width + m_w->GetPartWidth(), maxWidth);

    // The edge at 720 lies inside this rectangle, which runs from 640 to 760, so scrolling to it
    // brings the edge where the mouse can reach it.
    ASSERT_TRUE(Layout()->ScrollRectToVisible({ 640, 40, 120, 40 }, true));
    m_w->UpdateWindow();
    const size_t steps = m_w->GetCommandManager().UndoCount();
    // Outside the layout and off the edge, a press is the strip's no more
    // than anywhere else: nothing changes.
    const CGPoint away = PointIn(Strip(), { 20, 60 });
    // A press 20 units right of the edge doesn't grab it, while one unit, as used below, does.
    DragFromTo(away, { away.x - 60, away.y });
    EXPECT_EQ(Width(), 720);
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), steps);

    const CGPoint edge = PointIn(Strip(), { 1, 60 });
    const CGRect content = Native().contentView()->frame();
    ASSERT_LT(edge.x, content.origin.x + content.size.width) << "the edge lies in sight";
    // If another view covered this point, the drag below would go to that view and say nothing
    // about the strip.
    ASSERT_EQ(EventSystem::HitTestFrom(TopLevel().backEnd(), Strip().ConvertPointToView({ 1, 60 }, nullptr)), &Strip());
    // Moving 120 to the left takes 720 to 600.
    DragFromTo(edge, { edge.x - 120, edge.y });
    EXPECT_EQ(Width(), 600);
    ExpectStripAt(600);
    EXPECT_FALSE(Strip().IsDragging());
    EXPECT_EQ(DynamicToolTipMacImpl::sharedInstance(), nullptr);
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), steps + 1);
    m_w->DoUndo(false);
    m_w->UpdateWindow();
    EXPECT_EQ(Width(), 720);
    ExpectStripAt(720);
}

}
