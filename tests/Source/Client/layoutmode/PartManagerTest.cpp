// The parts of a layout in layout mode: labels and boundary lines over a
// real window, dragging a line through the event entry, and the part
// operations behind it (resize, removal, reorder, label orientation).
#include "DialogControls.h"
#include "LayoutModeFixture.h"

#include "dialogs/CursorStack.h"

#include "DesignSurface/LayoutView.h"
#include "docwindow/DocViewController.h"
#include "docwindow/ScrollerViewController.h"
#include "framework/CocoaBridge.h"
#include "layoutmode/CPartSetupDlog.h"
#include "layoutmode/LAY.h"
#include "layoutmode/PART.h"
#include "layoutmode/PageBreakView.h"
#include "layoutmode/SelectionLayer.h"
#include "layoutmode/PartLabel.h"
#include "layoutmode/PartLine.h"
#include "layoutmode/PartManager.h"
#include "layoutmode/SelectionViewManager.h"

#include "AppKit/NSControl.h"
#include "Lattice/ScrollView.h"
#include "AppKit/NSEvent.h"
#include "Trellis/LayoutPartList.h"
#include "Trellis/ShapeLayoutObject.h"
#include "Lattice/IGraphics.h"

#include <cairo.h>

#include <string>

namespace {

using Part = Vireo::LayoutPart;

// Tests read the model through Parts() and the views through Manager(), and both hang off the same
// window m_w. A change to the part list reaches labels and lines only once the window is updated
// or the manager installs them again, so tests that edit parts call UpdateWindow() before they
// look at views or drag. Store() holds the layout's objects, whose bounds are compared with the
// part boundaries in the same layout points.
class PartManagerTest : public tn::test::LayoutModeTest {
protected:
    // Returns the layout's own list, not a copy: assigning to it or changing a part through it
    // alters the layout directly, without an undo step. Tests that need a state to compare with
    // later copy it into a LayoutPartList by value.
    Vireo::LayoutPartList& Parts() { return m_w->GetLayout()->GetPartList(); }
    PartManager& Manager() { return m_w->GetSelectionViewManager()->GetPartManager(); }
    // Searches by the part index each line carries, so the order of the manager's vector doesn't
    // matter. Gives null when no line has that index; callers check for it before use.
    PartLine* LineOf(int16_t index)
    {
        for (PartLine* line : Manager().GetPartLines())
            if (line->GetPartIndex() == index)
                return line;
        return nullptr;
    }
    // Drags the part's line by dy points of the layout.
    void DragLine(int16_t index, double dy, NSUInteger modifiers = 0)
    {
        // The line is looked up afresh for each drag, because a resize rebuilds the lines and a
        // pointer kept from before may no longer be the current one.
        PartLine* line = LineOf(index);
        ASSERT_NE(line, nullptr);
        const Vireo::CoordRect b = line->GetBounds();
        const CGPoint from = PointIn(*line, { b.width / 3, b.height / 2 });
        // Window y grows upward while layout y grows downward, hence the minus: dy = 40 lowers the
        // window y by 40 and pulls the boundary 40 points down, and a negative dy drags it up.
        DragFromTo(from, { from.x, from.y - dy }, modifiers, true);
    }
    // The boundary below part i, which is also the top of the next part: a header at 0 with height
    // 30 gives 30.
    int Bottom(size_t i) { return Parts().GetPart(i).GetTop() + Parts().GetPart(i).GetHeight(); }
    // Every object's top, by key.
    std::map<LO::Key, int> Tops()
    {
        // Keyed by object so that a snapshot taken before an edit can be matched with one taken
        // after it, whatever order the store lists the objects in.
        std::map<LO::Key, int> tops;
        for (const LO* o : Store().GetAllObjects())
            tops[o->GetKey()] = o->GetBounds().top;
        return tops;
    }
    // A layout of header 30, leading sub-summary 20, body 40 and trailing
    // sub-summary 20 on two break fields, no objects.
    void UseSubSummaries(const char* leadingField, const char* trailingField)
    {
        // The calls under ASSERT_FALSE return something that is false on success. The finished
        // layout has the header at 0-30, the leading sub-summary at 30-50, the body at 50-90 and
        // the trailing one at 90-110; the numbers in the tests below rest on these boundaries.
        ASSERT_FALSE(m_w->OpenLayout(true));
        Vireo::LayoutPartList parts;
        ASSERT_FALSE(parts.AddPart(Part(Part::kHeader, 30)));
        Part leading(Part::kLeadingSubSummary, 20);
        leading.SetBreakField(Vireo::unistring::FromUTF8(leadingField));
        ASSERT_FALSE(parts.AddPart(leading));
        ASSERT_FALSE(parts.AddPart(Part(Part::kBody, 40)));
        Part trailing(Part::kTrailingSubSummary, 20);
        trailing.SetBreakField(Vireo::unistring::FromUTF8(trailingField));
        ASSERT_FALSE(parts.AddPart(trailing));
        // The list is built aside and assigned whole, so a failed AddPart leaves the layout's own
        // parts as they were.
        Parts() = parts;
        for (LO::Key key : Store().GetTopLevelObjects())
            Store().RemoveObject(key);
        // Labels and lines still belong to the earlier parts here. Marking the view and updating
        // the window brings them in step, so that LineOf(1) finds the sub-summary's line.
        m_w->GetDocViewController()->LayoutViewNeedsUpdate(true);
        m_w->UpdateWindow();
    }
    std::vector<Part::PartType> Types()
    {
        std::vector<Part::PartType> types;
        for (size_t i = 0; i < Parts().Count(); ++i)
            types.push_back(Parts().GetPart(i).GetType());
        return types;
    }
    // An error or confirmation alert answered with its first button.
    void AnswerAlert() { NSModalAnswers::push({ NSAlertFirstButtonReturn, 0, {} }); }
};

TEST_F(PartManagerTest, LabelsAndLinesFollowTheParts)
{
    // The second label is clicked further down, so one part would not be enough.
    ASSERT_GE(Parts().Count(), 2u);
    const std::vector<PartLabel*> labels = Manager().GetPartLabels();
    ASSERT_EQ(labels.size(), Parts().Count());
    const double w = m_w->GetPartWidth();
    for (size_t i = 0; i < Parts().Count(); ++i) {
        SCOPED_TRACE(i);
        const Part& part = Parts().GetPart(i);
        EXPECT_EQ(labels[i]->GetTitle(), part.GetName());
        EXPECT_TRUE(labels[i]->IsVertical());
        // An upright label fills the column left of the layout's zero: it starts at -w, is w wide
        // and spans exactly its part's top and height.
        EXPECT_EQ(labels[i]->GetFrame(), (Vireo::CoordRect { -w, double(part.GetTop()), w, double(part.GetHeight()) }));
        PartLine* line = LineOf(int16_t(i));
        ASSERT_NE(line, nullptr);
        // The line is centred on the boundary, half of its thickness above and half below.
        EXPECT_EQ(line->GetFrame().top + line->GetFrame().height / 2, Bottom(i));
    }
    // The column left of the layout is drawn and takes clicks: a click on
    // a label selects its part, a click on the layout lets it go again.
    const Vireo::CoordRect b = labels[1]->GetBounds();
    const CGPoint over = PointIn(*labels[1], { b.width / 2, b.height / 2 });
    EXPECT_EQ(PixelOfView(*labels[1], { b.width / 2, 2 }) == 0xFFFFFFFF, false) << "the label paints its tab";
    ClickAt(over);
    EXPECT_EQ(m_w->GetSelectedPartIndex(), 1);
    EXPECT_TRUE(Manager().GetPartLabels()[1]->IsSelected());
    // Held down for 0.6 seconds an upright label lies flat until released.
    m_app.mouseDown(Native(), over);
    // The two waits stand on either side of the 0.6 second limit: after 0.3 the label must still
    // be upright, after 0.7 in total it must lie flat.
    m_app.runFor(0.3);
    EXPECT_TRUE(Manager().GetPartLabels()[1]->IsVertical());
    m_app.runFor(0.4);
    PartLabel* held = Manager().GetPartLabels()[1];
    EXPECT_FALSE(held->IsVertical());
    EXPECT_EQ(held->GetFrame().left, -w);
    // Lying flat, the label keeps the column's left edge but grows beyond the column's width, over
    // the layout.
    EXPECT_GT(held->GetFrame().width, w);
    m_app.mouseUp(Native(), over);
    m_app.runFor(0.05);
    EXPECT_TRUE(held->IsVertical());
    EXPECT_EQ(held->GetFrame(), Manager().CalcPartLabelRect(1, true, false));
    PartManager::ClearPartSelection(*m_w);
    EXPECT_EQ(m_w->GetSelectedPartIndex(), -1);
    EXPECT_EQ(Manager().GetSelectedPartLabel(), nullptr);

    // Outside layout mode nothing of it shows.
    const Vireo::RefCountedObjPtr<IView> layer(Manager().GetLabelLayer());
    // The reference taken above keeps the label layer alive across the mode switch, so its parent
    // can be read even if the manager lets go of it.
    ASSERT_FALSE(m_w->SetUserMode(Vireo::DataEntryView::kBrowseMode));
    m_w->UpdateWindow();
    EXPECT_EQ(layer->GetParent(), nullptr);
}

// A window that shows the page moves the labels left of its margin and
// draws the part lines across the page.
TEST_F(PartManagerTest, ThePageShownMovesTheLabelsByItsMarginAndWidensTheLines)
{
    // The rectangles are asked from the manager directly, which makes the effect of the flag
    // visible without updating the window. Only the left edge may change; top, width and height
    // stay those of the plain rectangle. With a column of 20 and a margin of 36, for example, the
    // left edge would go from -20 to -56.
    const double w = m_w->GetPartWidth();
    const Vireo::CoordRect plain = Manager().CalcPartLabelRect(1, true, false);
    EXPECT_EQ(plain.left, -w);
    m_w->SetFlag(Vireo::TNWindowModel::kFlagPaperMargins, true);
    Vireo::CoordRect margins, page;
    m_w->GetPaperMargins(margins);
    m_w->GetPageRect(page);
    ASSERT_GT(margins.left, 0);
    EXPECT_EQ(Manager().CalcPartLabelRect(1, true, false), (Vireo::CoordRect { -margins.left - w, plain.top, w, plain.height }));
    EXPECT_EQ(Manager().CalcPartLabelRect(1, false, true).left, -margins.left - w);
    EXPECT_EQ(Manager().CalcPartLabelRect(1, false, false).left, 0) << "a flat label not turned stays at the layout";
    // The lines are installed by hand, since setting the flag here is not followed by a window
    // update; only lines made after the flag was set can have the page's width.
    Manager().InstallPartLines(*m_w->GetDocViewController()->GetLayoutView());
    ASSERT_NE(LineOf(0), nullptr);
    EXPECT_EQ(LineOf(0)->GetFrame().width, page.width);
    m_w->SetFlag(Vireo::TNWindowModel::kFlagPaperMargins, false);
}

// Page breaks: a mark at every page body down a part taller than one,
// none in header, footer or a shorter part, and one at the page's right
// edge unless the window shows the page.
TEST_F(PartManagerTest, PageBreaksMarkEveryPageBodyOfTheTallParts)
{
    // The paper is the printable 500 by 300 with 36 points added on each side: 500 + 72 = 572 and
    // 300 + 72 = 372. The provider is static rather than part of one window, so it stays in force
    // until the empty one is set at the end of the test.
    TNDocWindow::SetPageGeometryProvider([](const TNDocWindow&) {
        TNDocWindow::PageGeometry g;
        g.adjustedPaper = { -36, -36, 572, 372 };
        g.printableWidth = 500;
        g.printableHeight = 300;
        return g;
    });
    ASSERT_FALSE(m_w->OpenLayout(true));
    // A page body is 300 - 30 - 20 = 250: the body holds exactly two.
    Vireo::LayoutPartList parts;
    // The parts lie at 0-30, 30-279, 279-779 and 779-799. The grand summary, at 249, is one point
    // short of a page body and so must get no mark, while the body's 500 gives a mark at 250 and
    // another exactly at its end.
    for (auto [type, height] : { std::pair { Part::kHeader, 30 }, { Part::kLeadingGrandSummary, 249 }, { Part::kBody, 500 },
             { Part::kFooter, 20 } })
        ASSERT_FALSE(parts.AddPart(Part(type, int16_t(height))));
    Parts() = parts;
    IView& layer = *m_w->GetDocViewController()->GetLayoutView();
    const double width = m_w->GetLayout()->GetLayoutWidth();
    // Reads the manager's marks anew on every call, as pairs of direction and frame, and checks on
    // the way that each mark sits in the layout view.
    auto frames = [&] {
        std::vector<std::pair<bool, Vireo::CoordRect>> out;
        for (PageBreakView* mark : Manager().GetPageBreaks()) {
            EXPECT_EQ(mark->GetParent(), &layer);
            out.emplace_back(mark->IsHorizontal(), mark->GetFrame());
        }
        return out;
    };
    Manager().InstallPageBreaks(layer);
    EXPECT_TRUE(frames().empty()) << "not shown";
    m_w->SetFlag(Vireo::TNWindowModel::kFlagPageBreaks, true);
    Manager().InstallPageBreaks(layer);
    const auto marks = frames();
    // Horizontal marks are 2 thick and centred on the break, so their tops are 529 - 1 = 528 and
    // 779 - 1 = 778. The vertical mark is not centred: it starts at the printable width, 500, and
    // runs down the total height of 799.
    EXPECT_EQ(marks, (std::vector<std::pair<bool, Vireo::CoordRect>> { { true, { 0, 279 + 250 - 1, width, 2 } },
                         { true, { 0, 279 + 500 - 1, width, 2 } }, { false, { 500, 0, 2, 799 } } }));
    ASSERT_EQ(Manager().GetPageBreaks().size(), 3u);
    EXPECT_EQ(Manager().GetPageBreaks()[0]->GetLineWidth(), 2.0f);
    // A mark is never the target of a click, even at a point inside its frame, so the objects and
    // parts beneath stay reachable.
    EXPECT_FALSE(Manager().GetPageBreaks()[0]->HitTest({ 10, 1 }));
    // Removing the part lines takes the page breaks along; there is no separate call for the marks
    // in this test.
    Manager().UnInstallPartLines();
    EXPECT_TRUE(Manager().GetPageBreaks().empty());

    m_w->SetFlag(Vireo::TNWindowModel::kFlagPaperMargins, true);
    // With the page shown the horizontal marks take the page's width of 500 in place of the
    // layout's width, and the vertical mark is left out.
    Manager().InstallPageBreaks(layer);
    EXPECT_EQ(frames(), (std::vector<std::pair<bool, Vireo::CoordRect>> { { true, { 0, 279 + 250 - 1, 500, 2 } },
                            { true, { 0, 279 + 500 - 1, 500, 2 } } }))
        << "across the page, and no mark at its edge";
    Manager().UnInstallPartLines();
    m_w->SetFlag(Vireo::TNWindowModel::kFlagPaperMargins, false);
    m_w->SetFlag(Vireo::TNWindowModel::kFlagPageBreaks, false);
    TNDocWindow::SetPageGeometryProvider({});
}

// A mark is a dashed grey line along its top (horizontal) or left edge.
TEST(PageBreakViewTest, DrawsADashedLineAlongItsEdge)
{
    for (bool horizontal : { true, false }) {
        SCOPED_TRACE(horizontal);
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 20, 20);
        cairo_t* cr = cairo_create(surface);
        auto mark = Vireo::MakeRefCounted<PageBreakView>();
        // The view is 20 by 20 but the line only 2 thick, which leaves the middle free to show
        // that nothing is painted away from the edge.
        mark->Init(horizontal, 2);
        mark->SetFrame({ 0, 0, 20, 20 });
        {
            // The graphics object lives in its own block so that it is gone before the surface's
            // bytes are read.
            IGraphics g(cr, 20, 20);
            mark->DrawView(g, { 0, 0, 20, 20 });
        }
        // Cairo may hold back drawing, so the surface has to be flushed before its memory is read
        // directly.
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        // Rows are stepped by the stride, which can be larger than 4 bytes times the width. On a
        // little-endian machine byte 0 of an ARGB32 pixel is blue and byte 3 is alpha.
        auto pixel = [&](int x, int y) { return data + y * stride + 4 * x; };
        int on = 0, off = 0;
        for (int i = 0; i < 16; ++i) {
            const unsigned char* p = horizontal ? pixel(i, 0) : pixel(0, i);
            // Only fully opaque and fully clear pixels are counted; a partly covered one at the
            // end of a dash counts as neither. Opaque pixels keep their plain colour value under
            // premultiplied alpha, so grey 0.4 reads as 0.4 * 255 = 102.
            if (p[3] == 255) {
                ++on;
                EXPECT_EQ(p[0], 102) << "grey 0.4";
            } else if (p[3] == 0) {
                ++off;
            }
        }
        EXPECT_GT(on, 4);
        EXPECT_GT(off, 4) << "dashed";
        EXPECT_EQ(pixel(10, 10)[3], 0) << "only the edge";
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
}

TEST_F(PartManagerTest, DraggingALineResizesThePartAndMovesTheObjectsBelow)
{
    // The first part's line, well inside the window.
    const size_t body = 0;
    // Height, boundary and object tops are taken before the drag, since the checks compare against
    // the state the drag started from.
    const int height = Parts().GetPart(body).GetHeight(), oldBottom = Bottom(body);
    const std::map<LO::Key, int> before = Tops();
    OneUndoStep([&] { DragLine(int16_t(body), 40); },
        [&] {
            EXPECT_EQ(Parts().GetPart(body).GetHeight(), height + 40);
            // An object moves when its top is at or below the old boundary. With a boundary at
            // 100, one starting at 100 goes to 140 and one starting at 99 stays, even if it
            // reaches across the line.
            for (const auto& [key, top] : Tops())
                EXPECT_EQ(top, before.at(key) + (before.at(key) >= oldBottom ? 40 : 0)) << key;
            EXPECT_EQ(m_w->GetSelectedPartIndex(), -1);
            EXPECT_EQ(Bottom(body), LineOf(int16_t(body))->GetFrame().top + PartManager::kLineThickness / 2)
                << "the rebuilt line sits at the new boundary";
        });

    // Less than 8 points, or a press without a drag, changes nothing and
    // leaves no undo step.
    const size_t steps = m_w->GetCommandManager().UndoCount();
    // Taken after the first drag, so that the two drags below are measured against the present
    // height and undo count: 5 points stay under the threshold, and 0 is a press without movement.
    const int now = Parts().GetPart(body).GetHeight();
    DragLine(int16_t(body), 5);
    DragLine(int16_t(body), 0);
    EXPECT_EQ(Parts().GetPart(body).GetHeight(), now);
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), steps);

    // With another tool the line passes the press to the layout.
    m_w->GetControlMgr().SetCurrentTool(ControlMgr::ToolOfCommand(51243));
    // Lines react to the mouse only under the pointer tool; otherwise a new object could not be
    // started on top of a boundary.
    EXPECT_TRUE(Manager().ShouldIgnoreMouseEvents());
    m_w->GetControlMgr().SetCurrentTool(ControlMgr::kPointerTool);
}

// While a line is dragged the part's new extent shows as a frame open at
// the top; letting go clears it.
TEST_F(PartManagerTest, ADraggedLineShowsThePartsNewExtentUntilLetGo)
{
    SelectionLayer* layer = m_w->GetSelectionViewManager()->GetSelectionLayer();
    PartLine* line = LineOf(0);
    ASSERT_NE(line, nullptr);
    const Vireo::CoordRect b = line->GetBounds();
    const CGPoint from = PointIn(*line, { b.width / 3, b.height / 2 });
    const CGPoint to { from.x, from.y - 30 };
    m_app.mouseDown(Native(), from);
    // The events are sent one by one instead of through DragLine() because the button has to stay
    // down while the frame is examined. Three steps of 10 end at the point where the button is
    // later released.
    for (int i = 1; i <= 3; ++i)
        m_app.inject(NSEvent::mouseEvent(NSEventTypeLeftMouseDragged, { from.x, from.y - 10 * i }, 0, 0,
            Native().windowNumber(), 1));
    m_app.runFor(0.05);
    const Part& part = Parts().GetPart(0);
    EXPECT_EQ(layer->GetFrameEdges(), SelectionLayer::kLeftEdge | SelectionLayer::kRightEdge | SelectionLayer::kBottomEdge);
    EXPECT_EQ(layer->GetFirstFrame().top, part.GetTop());
    // The part itself still has its old height during the drag, so the frame's bottom is the
    // unchanged Bottom(0) plus the 30 points dragged. One point of tolerance covers rounding.
    EXPECT_NEAR(layer->GetFirstFrame().Bottom(), Bottom(0) + 30, 1);
    m_app.mouseUp(Native(), to);
    m_app.runFor(0.05);
    // Both the frame and the edge mask must go back; a mask left at three edges would make the
    // layer's next frame open at the top as well.
    EXPECT_EQ(layer->GetFirstFrame(), Vireo::CoordRect {});
    EXPECT_EQ(layer->GetFrameEdges(), PartManager::kAllEdges);
}

TEST_F(PartManagerTest, ADraggedLineScrollsByFourTimesItsDistanceOutsideTheInnerArea)
{
    ScrollView& scroll = *m_w->GetScrollerViewController()->GetScrollView();
    IView& content = *scroll.GetDocumentView();
    // The inner area starts 8 points inside the visible one. At y = 3 the pointer is 5 above it,
    // which gives 4 * 5 = 20 points upward, hence -20. Only the vertical scroll is checked, so the
    // point left of the area counts as 0.
    struct Case {
        double x, y; // from the visible area's top left
        double scrolled;
    } cases[] = {
        { 100, 8 - 5, -20 }, // 5 above the inner area
        { 2, 100, 0 }, // left of it, within its vertical span
        { 100, 100, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scrolled);
        m_w->UpdateWindow();
        PartLine* line = LineOf(0);
        ASSERT_NE(line, nullptr);
        // Starting at 100 leaves room to scroll up by 20; from 0 the view could not move and the
        // first case would show nothing.
        scroll.ScrollTo({ 0, 100 }, true);
        const Vireo::CoordPoint before = scroll.GetScrollPosition();
        ASSERT_EQ(before.y, 100);
        const Vireo::CoordRect visible = content.GetVisibleBounds();
        // AutoScroll() is called between the start and the end of a drag, as in a real one, but
        // without mouse events. It takes a screen point, so the position is converted from the
        // document view after the scroll has settled.
        Manager().WillDragPartElement(*line, { 10, 2 }, false, false);
        Manager().AutoScroll(*line, content.GetScreenCoordinatesFromLocal({ visible.left + c.x, visible.top + c.y }));
        EXPECT_EQ(scroll.GetScrollPosition().y - before.y, c.scrolled);
        Manager().DidDraggedPartElement(*line, { 10, 2 });
    }
}

// The sub-summary spans 30-50, so dragging its line up by 25 aims at 25, above its own top. The
// line stops at 30, the height left is 0, and the part is removed. Without Option the layout
// shrinks from 110 to 90; with it the body grows from 40 to 60.
TEST_F(PartManagerTest, ALineDraggedUpToItsPartsTopRemovesAnEmptyPart)
{
    UseSubSummaries("Patients::Id", "Patients::City");
    ASSERT_EQ(Types(), (std::vector<Part::PartType> { Part::kHeader, Part::kLeadingSubSummary, Part::kBody,
                           Part::kTrailingSubSummary }));
    // The line cannot go above the part's top; there the part goes.
    OneUndoStep([&] { DragLine(1, -25); },
        [&] {
            EXPECT_EQ(Types(), (std::vector<Part::PartType> { Part::kHeader, Part::kBody, Part::kTrailingSubSummary }));
            EXPECT_EQ(Parts().GetTotalHeight(), 90);
        });
    // With Option the height goes to the part below.
    m_w->GetCommandManager().Undo();
    // After the undo the part list has the sub-summary again, but index 1 must also have its line
    // back before the next drag can find it.
    m_w->UpdateWindow();
    OneUndoStep([&] { DragLine(1, -25, NSEventModifierFlagOption); },
        [&] {
            EXPECT_EQ(Types(), (std::vector<Part::PartType> { Part::kHeader, Part::kBody, Part::kTrailingSubSummary }));
            EXPECT_EQ(Parts().GetPart(1).GetHeight(), 60);
        });
}

TEST_F(PartManagerTest, ResizeClampsTheAmount)
{
    UseSubSummaries("Patients::Id", "Patients::City");
    // The leading sub-summary of 20 can give up 19 at most. The body can grow only by what the
    // whole layout, 110 high, has left up to kMaxLayoutHeight. The last case is within both limits
    // and passes unchanged.
    struct Case {
        int16_t part;
        int amount;
        int expected;
    } cases[] = {
        { 1, -25, -19 }, // a part keeps at least one point
        { 2, 40000, kMaxLayoutHeight - 110 }, // the layout ends by 32000
        { 3, -5, -5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        // The amount is passed by reference and comes back as what was really applied, so each
        // case works on its own copy.
        int amount = c.amount;
        const int height = Parts().GetPart(size_t(c.part)).GetHeight();
        PART_Resize(*m_w, *m_w->GetLayout(), c.part, amount, true);
        EXPECT_EQ(amount, c.expected);
        EXPECT_EQ(Parts().GetPart(size_t(c.part)).GetHeight(), height + c.expected);
        // The undo brings back the 110-point layout, on which the next case's expected value
        // depends.
        m_w->GetCommandManager().Undo();
        EXPECT_EQ(Parts().GetPart(size_t(c.part)).GetHeight(), height) << "one undo step";
    }
    // The last part keeps the lowest object that starts above its bottom.
    LO::Key key = 0;
    auto object = std::make_unique<Vireo::ShapeLayoutObject>(LO::kRectangle);
    // Object bounds are given as top, left, bottom, right, unlike the left, top, width, height of
    // CoordRect. This object ends at 105 and the layout at 110, so of the 20 points asked for only
    // 5 can be taken.
    object->SetBounds({ 95, 10, 105, 50 });
    ASSERT_FALSE(Store().AddObject(std::move(object), LO::kNoObjectKey, &key));
    int amount = -20;
    PART_Resize(*m_w, *m_w->GetLayout(), 3, amount, true);
    EXPECT_EQ(amount, -5);
}

TEST_F(PartManagerTest, DeleteAndCommitKeepTheSelectionAndTheLastPart)
{
    UseSubSummaries("Patients::Id", "Patients::City");
    m_w->SetSelectedPartIndex(2);
    // Merging hands the sub-summary's 20 points to the body below it, 40 + 20 = 60. The selection
    // follows the body, not the index: 2 becomes 1.
    PART_Apply_PartDelete(*m_w, 1, kPartActionMerge);
    EXPECT_EQ(m_w->GetSelectedPartIndex(), 1) << "the body moved up one place";
    EXPECT_EQ(Parts().GetPart(1).GetHeight(), 60);
    EXPECT_NE(m_w->GetChangeMask() & kPartsChangedMask, 0u);
    PART_Apply_PartDelete(*m_w, 0, kPartActionDelete);
    // Index 0 again, because the first deletion moved the merged body to the front. Only the
    // trailing sub-summary remains.
    PART_Apply_PartDelete(*m_w, 0, kPartActionDelete);
    ASSERT_EQ(Parts().Count(), 1u);
    AnswerAlert();
    // The answer has to be queued before the call, as the alert runs inside it; an empty queue
    // afterwards proves that the alert came up.
    EXPECT_TRUE(PART_OnePartLeft(*m_w)) << "error 3750";
    EXPECT_EQ(NSModalAnswers::count(), 0u);
}

TEST_F(PartManagerTest, ReorderKeepsSubSummariesOnTheirSideOfTheBody)
{
    // The leading sub-summary moved below the body trails it.
    UseSubSummaries("Patients::Id", "Patients::City");
    // The distance is in and out. Two places down from index 1 is accepted here but comes back as
    // -2, and it is this returned value that the apply step needs. The part then becomes a
    // trailing sub-summary at index 3 and keeps its break field.
    int16_t distance = 2;
    ASSERT_TRUE(PART_ValidReorder(*m_w, 1, distance));
    EXPECT_EQ(distance, -2);
    PART_Apply_PartReorder(*m_w, 1, distance);
    EXPECT_EQ(Types(), (std::vector<Part::PartType> { Part::kHeader, Part::kBody, Part::kTrailingSubSummary,
                           Part::kTrailingSubSummary }));
    EXPECT_EQ(Parts().GetPart(3).GetBreakField(), u"Patients::Id");

    // Two trailing sub-summaries on one field are refused with 3751.
    UseSubSummaries("Patients::Id", "Patients::Id");
    // Once below the body, the moved part would be a second trailing sub-summary by Id. The
    // refusal must leave both the distance and the parts untouched.
    const Vireo::LayoutPartList before = Parts();
    distance = 2;
    AnswerAlert();
    EXPECT_FALSE(PART_ValidReorder(*m_w, 1, distance));
    EXPECT_EQ(distance, 2);
    EXPECT_TRUE(Parts() == before);
}

// A move that would leave the moved part's objects below the layout asks
// first: OK moves, Cancel keeps the parts as they are.
TEST_F(PartManagerTest, ReorderPastTheLayoutsEndMovesOnlyWhenAccepted)
{
    const struct {
        const char* what;
        NSModalResponse answer;
        bool moves;
    } cases[] = {
        { "OK", NSAlertFirstButtonReturn, true },
        { "Cancel", NSAlertSecondButtonReturn, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UseSubSummaries("Patients::Id", "Patients::City");
        auto object = std::make_unique<Vireo::ShapeLayoutObject>(LO::kRectangle);
        // The object starts at 40, inside the leading sub-summary. Moving that part below the body
        // and the trailing one shifts it by 40 + 20 = 60, to 100-120, which is past the layout's
        // end at 110.
        object->SetBounds({ 40, 10, 60, 50 });
        ASSERT_FALSE(Store().AddObject(std::move(object), LO::kNoObjectKey, nullptr));
        const Vireo::LayoutPartList before = Parts();
        NSModalAnswers::push({ c.answer, 0, {} });
        int16_t distance = 2;
        // Only the check runs in this test. The sign of the distance turns when the move is
        // accepted, while carrying it out is left to PART_Apply_PartReorder.
        EXPECT_EQ(PART_ValidReorder(*m_w, 1, distance), c.moves);
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "the question was asked";
        EXPECT_EQ(distance, c.moves ? -2 : 2);
        EXPECT_TRUE(Parts() == before) << "checking changes nothing";
    }
}

// A delete that would leave an object below the layout grows the part
// above the last one shown; a part already marked for removal is not
// counted, so the growth is not lost with it.
TEST_F(PartManagerTest, ADeleteGrowsAShownPartNotAMarkedOne)
{
    UseSubSummaries("Patients::Id", "Patients::City");
    Part& body = Parts().GetPart(2);
    // The flag is added to those already set. The marked body stays in the list, so the indexes of
    // the other parts don't change.
    body.SetFlags(body.GetFlags() | Part::kRemoved);
    auto object = std::make_unique<Vireo::ShapeLayoutObject>(LO::kRectangle);
    object->SetBounds({ 10, 10, 60, 50 });
    ASSERT_FALSE(Store().AddObject(std::move(object), LO::kNoObjectKey, nullptr));
    AnswerAlert();
    // Without the sub-summary and the marked body, 30 + 20 = 50 points remain, and the object
    // reaches to 60. The missing 10 go to the header during this check already, while the
    // sub-summary is still in the list.
    ASSERT_TRUE(PART_ValidDelete(*m_w, 1, false));
    EXPECT_EQ(NSModalAnswers::count(), 0u) << "asked about the object below the end";
    EXPECT_EQ(Parts().GetPart(0).GetHeight(), 40) << "the header, above the deleted part, took the 10 points";
    EXPECT_EQ(Parts().GetPart(2).GetHeight(), 40) << "the marked body";
}

// An object already deleted (waiting for the store's purge) lies in no
// part: deleting the part asks nothing about it.
TEST_F(PartManagerTest, ADeleteAsksNothingAboutObjectsAlreadyDeleted)
{
    UseSubSummaries("Patients::Id", "Patients::City");
    const Part& sub = Parts().GetPart(1);
    auto object = std::make_unique<Vireo::ShapeLayoutObject>(LO::kRectangle);
    // The object lies wholly inside the sub-summary, at 32-36, so its deleted flag is the only
    // reason for it not to count.
    object->SetBounds({ int16_t(sub.GetTop() + 2), 10, int16_t(sub.GetTop() + 6), 50 });
    object->SetFlags(LO::kDeleted);
    ASSERT_FALSE(Store().AddObject(std::move(object), LO::kNoObjectKey, nullptr));
    const Vireo::LayoutPartList before = Parts();
    EXPECT_TRUE(PART_ValidDelete(*m_w, 1, false));
    EXPECT_EQ(NSModalAnswers::count(), 0u);
    EXPECT_TRUE(Parts() == before);
}

TEST_F(PartManagerTest, ReorderMovesThePartsObjectsWithIt)
{
    UseSubSummaries("Patients::Id", "Patients::City");
    struct Placed {
        int top;
        int expected;
    } placed[] = { { 32, 32 + 40 }, { 55, 55 - 20 }, { 10, 10 }, { 95, 95 } };
    std::vector<LO::Key> keys;
    for (const Placed& p : placed) {
        auto object = std::make_unique<Vireo::ShapeLayoutObject>(LO::kRectangle);
        // At 4 points high each object fits entirely in one part, so there is no doubt which part
        // it moves with.
        object->SetBounds({ int16_t(p.top), 10, int16_t(p.top + 4), 50 });
        LO::Key key = 0;
        ASSERT_FALSE(Store().AddObject(std::move(object), LO::kNoObjectKey, &key));
        keys.push_back(key);
    }
    int16_t distance = 1;
    ASSERT_TRUE(PART_ValidReorder(*m_w, 1, distance));
    // Uses the distance as the check left it, which may differ from the 1 passed in.
    PART_Apply_PartReorder(*m_w, 1, distance);
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(Object(keys[i]).GetBounds().top, placed[i].expected) << placed[i].top;
}

TEST_F(PartManagerTest, AnUprightLabelShowsTheResizeCursorOverItsBottomBand)
{
    PartLabel* label = Manager().GetPartLabels().at(0);
    ASSERT_TRUE(label->IsVertical());
    const Vireo::CoordRect b = label->GetBounds();
    // The order matters: the pointer enters the band, moves within it and leaves it again, so the
    // test also catches a resize cursor that is not taken back.
    const struct {
        double fromBottom;
        unsigned char cursor;
    } moves[] = { { 20, kCursorArrow }, { 2, PartManager::kResizeCursor }, { 1, PartManager::kResizeCursor },
        { 30, kCursorArrow } };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.fromBottom);
        IMouseMoveEvent move;
        move.location = { b.left + b.width / 2, b.Bottom() - m.fromBottom };
        label->OnMouseMove(&move);
        EXPECT_EQ(CursorShownKind(), m.cursor);
    }
}

TEST_F(PartManagerTest, ToggleTurnsTheLabelsAndTheColumn)
{
    // Cleared first so that the flags after each toggle can be compared as whole values. The two
    // results differ only in bit 0x800, which is clear while the labels lie flat and set while
    // they stand upright.
    m_w->GetLayout()->SetPrintFlags(0);
    PART_ToggleLabel(*m_w);
    EXPECT_EQ(m_w->GetLayout()->GetPrintFlags(), 0xF30001u);
    m_w->UpdateWindow();
    EXPECT_EQ(m_w->GetDocViewController()->CalcDocViewOffset().x, 0) << "no column for flat labels";
    const Part& first = Parts().GetPart(0);
    PartLabel* label = Manager().GetPartLabels().front();
    EXPECT_FALSE(label->IsVertical());
    EXPECT_EQ(label->GetFrame().left, 0);
    // A flat label sits at the layout's left edge with its bottom on the part's lower boundary, so
    // it no longer needs the column that shifts the view by the part width.
    EXPECT_EQ(label->GetFrame().Bottom(), first.GetTop() + first.GetHeight());
    PART_ToggleLabel(*m_w);
    m_w->UpdateWindow();
    EXPECT_EQ(m_w->GetLayout()->GetPrintFlags(), 0xF30801u);
    EXPECT_EQ(m_w->GetDocViewController()->CalcDocViewOffset().x, m_w->GetPartWidth());
    EXPECT_TRUE(Manager().GetPartLabels().front()->IsVertical());
}

TEST_F(PartManagerTest, PartSetupListsAndDeletesParts)
{
    UseSubSummaries("Patients::Id", "Patients::City");
    ASSERT_TRUE(Enabled(51165));
    std::vector<std::string> rows, after;
    // The two delete flags start as the opposite of what is expected, so the checks at the end
    // fail if the dialog's callback never runs.
    bool createEnabled = true, deleteBefore = true, deleteAfter = false;
    OneUndoStep(
        [&] {
            // The callback works on the dialog's window while it is open; what it sees goes into
            // the variables outside and is checked after the dialog has closed. It must be queued
            // before the command that opens the dialog.
            NSModalAnswers::push({ NSModalResponseStop, 0, [&](NSWindow* w) {
                                      rows = tn::test::DialogListRows(*w, CPartSetupDlog::kPartList);
                                      auto enabled = [&](NSInteger tag) {
                                          // A tag without a control gives null and counts as not
                                          // enabled.
                                          auto* c = NSDynamicCast<NSControl>(tn::test::DialogControl(*w, tag));
                                          return c && c->isEnabled();
                                      };
                                      // With no row picked yet, Create is available and Change is
                                      // not.
                                      createEnabled = enabled(CPartSetupDlog::kCreate) && !enabled(CPartSetupDlog::kChange);
                                      deleteBefore = enabled(CPartSetupDlog::kDelete);
                                      tn::test::DialogPickRow(*w, CPartSetupDlog::kPartList, "Sub-summary by Id");
                                      deleteAfter = enabled(CPartSetupDlog::kDelete);
                                      CocoaPerformClick(tn::test::DialogControl(*w, CPartSetupDlog::kDelete));
                                      // Read while the dialog is still open, which shows that the
                                      // list drops the row right after the click on Delete.
                                      after = tn::test::DialogListRows(*w, CPartSetupDlog::kPartList);
                                  } });
            LAY_HandleCommand(*m_w, 51165);
        },
        [&] {
            EXPECT_EQ(Types(), (std::vector<Part::PartType> { Part::kHeader, Part::kBody, Part::kTrailingSubSummary }));
        });
    EXPECT_EQ(rows, (std::vector<std::string> { "Header", "Sub-summary by Id", "Body", "Sub-summary by City" }));
    EXPECT_EQ(after, (std::vector<std::string> { "Header", "Body", "Sub-summary by City" }));
    EXPECT_TRUE(createEnabled) << "Create is there from the start";
    EXPECT_FALSE(deleteBefore);
    EXPECT_TRUE(deleteAfter);
}

TEST(PartLabelTitle, RotatedTitles)
{
    struct Case {
        const char16_t* text;
        double width;
        const char16_t* shown;
    } cases[] = {
        { u"\u2026", 20, u"B" },
        { u"\u2026x", 20, u"Bx" },
        { u"B\u2026", 20, u"B" },
        { u"Body", 20, u"Body" },
        { u"Body", 7, u"" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(PartLabel::GetRotatedTitle(c.text, u'B', c.width), Vireo::unistring(c.shown)) << c.width;
}

}
