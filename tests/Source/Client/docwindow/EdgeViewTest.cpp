// The areas around a list's rows: the header above them and the record
// gutter beside them stay put while the rows scroll, each following the
// document along its own axis only; the gutter's cells follow the rows.
#include "DocWindowFixture.h"
#include "HeadlessApp.h"
#include "../DesignSurface/ScrollPicture.h"

#include "DesignSurface/NovaLayoutObjectRenderProxyManager.h"
#include "DesignSurface/PartsView.h"
#include "docwindow/ControlMgr.h"
#include "docwindow/CVGutterCellView.h"
#include "docwindow/CVGutterView.h"
#include "docwindow/CVAuxRulerView.h"
#include "docwindow/CVGutterSpacer.h"
#include "docwindow/DocViewController.h"
#include "docwindow/NDSDocumentView.h"
#include "DesignSurface/LayoutView.h"
#include "docwindow/DocWinControllerMac.h"
#include "docwindow/TNDocWindowControllerCocoa.h"
#include "docwindow/TNDocWindowTopLevelView.h"
#include "docwindow/TNTopLevelViewHost.h"
#include "docwindow/CVToggleArea.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "dialogs/CursorStack.h"
#include "docwindow/FooterViewController.h"
#include "docwindow/BackgroundViewController.h"
#include "docwindow/GutterViewController.h"
#include "docwindow/HeaderViewController.h"
#include "docwindow/NavPartViewController.h"
#include "docwindow/ScrollerViewController.h"
#include "AppKit/NSWindow.h"
#include "Lattice/IGraphics.h"
#include "Lattice/ScrollView.h"
#include "Trellis/LayoutPartList.h"
#include "Trellis/MultiPartIter.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNLayoutCatalog.h"
#include "Trellis/TNRowSet.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

using DEV = Vireo::DataEntryView;
using Rect = Vireo::CoordRect;

// Appointments: a 30 high header over 24 high rows, 900 wide; the list
// gutter is 3 wide.
class EdgeViewTest : public tn::test::DocWindowTest {
protected:
    // Each test starts from a list of at least five 24 high rows with 48 of it in sight, which
    // leaves at least 72 to scroll. The vertical scrolls to 24 and 48 in the tests rely on that.
    void SetUp() override
    {
        tn::test::DocWindowTest::SetUp();
        m_w = Open(u"Appointments");
        ASSERT_NE(m_w, nullptr);
        // False is the good result here, as for the other setters wrapped in ASSERT_FALSE below.
        ASSERT_FALSE(m_w->SetViewStyle(DEV::kListView));
        m_w->UpdateWindow();
        ASSERT_GE(m_w->GetRowSet()->GetRowCount(), 5);
        // Room for the header and two rows.
        Scroller().SetFrame(Room(400, 30 + 2 * 24));
        m_w->UpdateWindow();
    }

    ScrollerViewController& Scroller() { return *m_w->GetScrollerViewController(); }
    // A frame that leaves the room to the areas and rows, beside the
    // vertical scroller and above the bottom row of the horizontal one.
    static Rect Room(double width, double height)
    {
        return { 0, 0, width + ScrollView::kScrollerSize, height + ScrollView::kScrollerSize };
    }
    ScrollView& Scroll() { return *Scroller().GetScrollView(); }
    HeaderViewController& Header() { return *m_w->GetDocViewController()->GetListHeaderViewController(); }
    GutterViewController& Gutter() { return *m_w->GetDocViewController()->GetGutterViewController(); }
    CVGutterView& GutterView() { return *Gutter().GetGutterView(); }
    // The gutter is brought up to date before its cells are read, and the vector returned is a
    // snapshot. Cells are re-used for other rows, so fetch it again after a scroll or a change of
    // record.
    std::vector<CVGutterCellView*> Cells()
    {
        GutterView().UpdateGutterIfNeeded();
        return GutterView().GetCells();
    }
    bool Installed(const AuxRulerViewController& c) { return Scroller().IsAuxRulerViewInstalled(&c); }
    // The frame an area keeps within the scroll view. It clips the area's view and does not move
    // with scrolling; Shown() gives the moving view inside it, which may be far wider.
    Rect Area(const AuxRulerViewController& c) { return c.GetScrollableContent()->GetFrame(); }
    // Where the area's view lies in the scroll view, after scrolling.
    Rect Shown(const AuxRulerViewController& c)
    {
        IView* view = c.GetScrollableContent()->GetContentView();
        return view->ConvertRectToView(view->GetBounds(), &Scroll());
    }
    // Marks the layout view as out of date and then lets the window act on it. Tests call this
    // after changing the view style, the mode, the parts or the room, before they look at the
    // areas again.
    void Reload()
    {
        m_w->GetDocViewController()->LayoutViewNeedsUpdate(true);
        m_w->UpdateWindow();
    }

    tn::test::HeadlessApp m_app;
    // A plain pointer to the window opened in SetUp; the tests use it but never delete it.
    TNDocWindow* m_w = nullptr;
};

TEST_F(EdgeViewTest, TheHeaderStaysAboveScrollingRowsAndFollowsHorizontalScrolling)
{
    ASSERT_TRUE(Installed(Header()));
    ASSERT_TRUE(Installed(Gutter()));
    EXPECT_EQ(Scroller().GetAuxRulerViews().back(), &Gutter()) << "the gutter tiles last";
    EXPECT_EQ(Area(Header()), (Rect { 3, 0, 397, 30 })) << "right of the gutter";
    EXPECT_EQ(Area(Gutter()), (Rect { 0, 30, 3, 48 }));
    // The areas use up the room without overlapping the rows: 3 + 397 = 400 across and 30 + 48 =
    // 78 down.
    EXPECT_EQ(Scroll().GetContentFrame(), (Rect { 3, 30, 397, 48 }));

    // The header part is shown by its area only; the rows start at the top of the document.
    ASSERT_TRUE(m_w->IsHeaderShownApart());
    // With the header shown apart, the iterator's first part is already the body, at top 0. When
    // the header has no room of its own, the same walk starts with the header part instead.
    Vireo::MultiPartIter rows(*m_w);
    ASSERT_TRUE(rows.Next());
    EXPECT_EQ(m_w->GetLayout()->GetPartList().GetPart(size_t(rows.GetPartIndex())).GetType(), Vireo::LayoutPart::kBody);
    EXPECT_EQ(rows.GetTop(), 0);
    PartsView* parts = Header().GetPartsView();
    ASSERT_NE(parts, nullptr);
    EXPECT_EQ(parts->GetPartIndexes(), (std::vector<int16_t> { 0 }));
    EXPECT_EQ(parts->GetParent(), Header().GetAuxRulerView());

    // The spacer continues the gutter column beside the header.
    CVGutterSpacer* spacer = Header().GetGutterSpacer();
    ASSERT_NE(spacer, nullptr);
    EXPECT_EQ(spacer->GetFrame(), (Rect { 0, 0, 3, 30 }));
    // The line is drawn on the side that faces the rows: at the bottom for a spacer above them, at
    // the top for one below them.
    EXPECT_TRUE(spacer->HasBottomLine());
    EXPECT_FALSE(spacer->HasTopLine());

    // Taken before the first scroll, so that both later positions are measured against the
    // unscrolled one.
    const Rect header = Shown(Header());
    Scroll().ScrollTo({ 0, 48 }, true);
    EXPECT_EQ(Shown(Header()), header) << "a vertical scroll leaves the header alone";
    EXPECT_EQ(Shown(Gutter()).top, 30 - 48) << "the gutter follows the rows";
    // Only x changes from the previous position, so the gutter's top must stay at 30 - 48 = -18
    // while the header's left moves by -120.
    Scroll().ScrollTo({ 120, 48 }, true);
    EXPECT_EQ(Shown(Header()).left, header.left - 120);
    EXPECT_EQ(Shown(Header()).top, header.top);
    EXPECT_EQ(Shown(Gutter()).top, 30 - 48);
}

// Grey values of the whole scroll view, one per pixel, row after row.
std::vector<int> Picture(ScrollView& scroll)
{
    return tn::test::ScrollPicture(scroll).grey;
}

TEST_F(EdgeViewTest, DrawnTheHeaderStripStaysWhileTheGutterScrollsInsideItsOwnArea)
{
    const std::vector<int> before = Picture(Scroll());
    // After this scroll of two rows, the pixel at y = 60 shows document position 60 - 30 + 48 =
    // 78. That is in the fourth row (72 to 96), so its gutter cell is not that of the current
    // first record.
    Scroll().ScrollTo({ 0, 48 }, true);
    const std::vector<int> after = Picture(Scroll());
    // The row length of the picture is the scroll view's full width, scroller included, not the
    // 400 of the areas. Pixel (1, 60) is at index 60 * width + 1.
    const int width = int(Scroll().GetFrame().width);
    auto at = [width](const std::vector<int>& p, int x, int y) { return p[size_t(y * width + x)]; };
    // Every seventh column is enough to notice a shifted header. The samples start at x = 0, so
    // the spacer in the gutter column is compared as well.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 400; x += 7)
            ASSERT_EQ(at(after, x, y), at(before, x, y)) << x << "," << y;
    // The gutter's white cell beside a row that is not the current one; the
    // spacer's grey and line close the header, unpainted by the scrolled gutter.
    EXPECT_EQ(at(after, 1, 60), 255);
    // Both points lie in the 3 wide gutter column: y = 10 is inside the 30 high spacer, y = 29 is
    // its last pixel row, where the bottom line runs.
    EXPECT_EQ(at(after, 1, 10), 225);
    EXPECT_EQ(at(after, 1, 29), 158);
}

TEST_F(EdgeViewTest, AtTwiceTheZoomTheHeaderIsTwiceThePartHighAndScrollsInScreenPixels)
{
    ASSERT_FALSE(m_w->GetControlMgr().ScaleTo(2.0f));
    // The zoomed header takes 60 of the height, so the frame is made higher to leave 140 for the
    // rows.
    Scroller().SetFrame(Room(400, 200));
    m_w->UpdateWindow();
    ASSERT_TRUE(m_w->IsHeaderShownApart());
    EXPECT_EQ(Area(Header()).height, 60);
    EXPECT_EQ(Shown(Header()).width, 2 * 900);
    EXPECT_EQ(Area(Gutter()).width, 3) << "the gutter widens with no zoom";
    // The 100 is not multiplied by the zoom: the header's left ends at 3 - 100 = -97, not at 3 -
    // 200.
    Scroll().ScrollTo({ 100, 0 }, true);
    EXPECT_EQ(Shown(Header()).left, 3 - 100);
}

TEST_F(EdgeViewTest, TheHeaderScrollsWithTheRowsWhenTheWindowLeavesNoRoomForIt)
{
    // Exactly as high as the header part, so nothing would be left for the rows.
    Scroller().SetFrame(Room(400, 30));
    Reload();
    EXPECT_TRUE(Installed(Header()));
    // A header without room stays installed and shrinks to 1 by 1. Test IsHeaderShownApart(), not
    // the installation, to learn whether the header is really shown in its area.
    EXPECT_EQ(Area(Header()), (Rect { 3, 0, 1, 1 }));
    EXPECT_FALSE(m_w->IsHeaderShownApart());
    Vireo::MultiPartIter rows(*m_w);
    ASSERT_TRUE(rows.Next());
    EXPECT_EQ(m_w->GetLayout()->GetPartList().GetPart(size_t(rows.GetPartIndex())).GetType(), Vireo::LayoutPart::kHeader);

    // The decision is made again on each reload, so with enough room the header returns to its
    // area.
    Scroller().SetFrame(Room(400, 200));
    Reload();
    EXPECT_TRUE(m_w->IsHeaderShownApart());
    EXPECT_EQ(Area(Header()).height, 30);
}

TEST_F(EdgeViewTest, OtherViewsAndModesRemoveTheListAreas)
{
    // A table keeps the gutter but shows its header otherwise.
    ASSERT_FALSE(m_w->SetViewStyle(DEV::kTableView));
    Reload();
    EXPECT_FALSE(Installed(Header()));
    EXPECT_TRUE(Installed(Gutter()));
    EXPECT_FALSE(m_w->IsHeaderShownApart());
    // Removing the area also drops the views made for it, so the spacer and the parts view have to
    // be checked for null outside the list.
    EXPECT_EQ(Header().GetGutterSpacer(), nullptr);
    EXPECT_EQ(Header().GetPartsView(), nullptr);
    // The table's gutter is 23 wide, against 3 in a list.
    EXPECT_EQ(Area(Gutter()).width, 23);

    ASSERT_FALSE(m_w->SetViewStyle(DEV::kListView));
    Reload();
    EXPECT_TRUE(Installed(Header()));
    // Layout mode keeps only the background behind the layout, preview not even that.
    BackgroundViewController* background = m_w->GetDocViewController()->GetBackgroundViewController();
    // Preview follows layout mode without a return to the list in between, so the second pass also
    // checks that the background left by the first is taken away.
    for (int16_t mode : { DEV::kLayoutMode, DEV::kPreviewMode }) {
        ASSERT_FALSE(m_w->SetUserMode(mode));
        m_w->OnIdle();
        Reload();
        const std::vector<AuxRulerViewController*> kept = mode == DEV::kLayoutMode
            ? std::vector<AuxRulerViewController*> { background }
            : std::vector<AuxRulerViewController*> {};
        EXPECT_EQ(Scroller().GetAuxRulerViews(), kept) << mode;
        // The content gets all of the room, with no offset for a gutter or header. The background
        // in layout mode takes nothing from it, because it lies behind the content.
        EXPECT_EQ(Scroll().GetContentFrame(), (Rect { 0, 0, 400, 78 })) << mode;
    }

    TNDocWindow* form = Open(u"Patient Form");
    ASSERT_NE(form, nullptr);
    ASSERT_FALSE(form->SetViewStyle(DEV::kListView));
    form->UpdateWindow();
    // Shows that the list did install further areas, without which the check after the change to
    // form view would prove nothing.
    EXPECT_GT(form->GetScrollerViewController()->GetAuxRulerViews().size(), 1u);
    ASSERT_FALSE(form->SetViewStyle(DEV::kFormView));
    form->GetDocViewController()->LayoutViewNeedsUpdate(true);
    form->UpdateWindow();
    EXPECT_EQ(form->GetScrollerViewController()->GetAuxRulerViews(),
        std::vector<AuxRulerViewController*> { form->GetDocViewController()->GetBackgroundViewController() });
}

TEST_F(EdgeViewTest, TheBackgroundLiesBehindEverythingBesideTheGutterOrThePartLabels)
{
    BackgroundViewController& background = *m_w->GetDocViewController()->GetBackgroundViewController();
    ASSERT_TRUE(Installed(background));
    // The first child is the one furthest back, so the background must be at the front of the list
    // of children.
    EXPECT_EQ(Scroll().GetChildren().front().get(), background.GetScrollableContent()) << "behind every other view";
    // Unlike the other areas it overlaps its neighbours: its 78 cover the 30 of the header and the
    // 48 of the rows.
    EXPECT_EQ(Area(background), (Rect { 3, 0, 397, 78 })) << "right of the gutter, over the header";
    EXPECT_EQ(background.GetPartsView(), nullptr);

    ASSERT_FALSE(m_w->SetUserMode(DEV::kLayoutMode));
    m_w->OnIdle();
    Reload();
    ASSERT_TRUE(Installed(background));
    // The width of the labels is asked of the window, and the background takes the rest up to the
    // same right edge at 400.
    const double labels = m_w->GetPartWidth();
    EXPECT_EQ(Area(background), (Rect { labels, 0, 400 - labels, 78 })) << "right of the part labels";

    ASSERT_FALSE(m_w->SetUserMode(DEV::kPreviewMode));
    m_w->OnIdle();
    Reload();
    EXPECT_FALSE(Installed(background));
}

TEST_F(EdgeViewTest, ShowingAPlaceOfTheHeaderScrollsTheDocumentHorizontallyOnly)
{
    CVAuxRulerView* header = Header().GetAuxRulerView();
    // Starts one row down, so that an unwanted vertical scroll would show as a y other than 24.
    Scroll().ScrollTo({ 0, 24 }, true);
    struct {
        Rect rect;
        bool scrolls;
        Vireo::CoordPoint position;
    } cases[] = {
        { { 600, 0, 50, 30 }, true, { 253, 24 } },  // its right edge comes to the content's
        { { 300, 5, 20, 10 }, false, { 253, 24 } }, // already in sight
        { { 100, 0, 20, 30 }, true, { 100, 24 } },  // its left edge comes to the content's
    };
    // The cases build on each other, so their order matters. The content is 397 wide: 600 + 50 -
    // 397 = 253 for the first; 300 to 320 then lies within 253 to 650; 100 lies left of 253, so
    // the last scrolls back to 100. No margin is added here.
    for (const auto& c : cases) {
        EXPECT_EQ(header->ScrollRectOfDescendentViewToVisible(c.rect, header), c.scrolls) << c.rect.left;
        EXPECT_EQ(Scroll().GetScrollPosition(), c.position) << c.rect.left;
    }
    EXPECT_EQ(Shown(Header()).left, 3 - 100) << "the header follows";
}

TEST_F(EdgeViewTest, ShowingAPlaceInTheLayoutKeepsUpTo26OfItsSurroundingsInSight)
{
    IView* layout = m_w->GetDocViewController()->GetLayoutView();
    ASSERT_NE(layout, nullptr);
    IView* content = Scroll().GetDocumentView();
    // Also used in the table of cases, where the last rectangle is made 10 narrower than the
    // visible width.
    const double visible = Scroll().GetContentFrame().width;
    auto inContent = [&](const Rect& r) { return layout->ConvertRectToView(r, content); };
    struct Case {
        Rect rect;
        double margin; // how much beside the rectangle also comes into sight
        bool toTheRight;
    };
    // With 397 visible and no offset between layout and content, the first case scrolls to 650 +
    // 26 - 397 = 279 and the second to 100 - 26 = 74. The third rectangle leaves only 10 beside it
    // and ends beyond the 900 wide rows, so the furthest scroll position limits it.
    const Case cases[] = {
        { { 600, 30, 50, 24 }, 26, true },
        { { 100, 30, 20, 24 }, 26, false },
        // Only what the content has room for beside it.
        { { 880, 30, visible - 10, 24 }, 10, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rect.left);
        ASSERT_TRUE(Scroll().ScrollRectOfDescendentViewToVisible(c.rect, layout));
        // Converted to the document view's own coordinates, which scrolling does not change, so
        // this may be done after the scroll.
        const Rect r = inContent(c.rect);
        const double x = Scroll().GetScrollPosition().x;
        if (c.toTheRight)
            EXPECT_DOUBLE_EQ(x, std::min(r.Right() + c.margin - visible, Scroll().GetMaxScrollPosition().x));
        else
            EXPECT_DOUBLE_EQ(x, r.left - c.margin);
    }
    // Already in sight: nothing moves.
    const Rect shown = layout->ConvertRectFromView({ Scroll().GetScrollPosition().x + 40, 30, 20, 24 }, content);
    // The rectangle starts 40 inside the left edge, more than the margin of 26, so its
    // surroundings are in sight too and no scroll is due.
    EXPECT_FALSE(Scroll().ScrollRectOfDescendentViewToVisible(shown, layout));
}

TEST_F(EdgeViewTest, EachAreaStaysStillAlongTheAxisItDoesNotScrollAlong)
{
    const BackgroundViewController& background = *m_w->GetDocViewController()->GetBackgroundViewController();
    // Has no controller and is in no window, which gives it no axis to stay fixed along. The local
    // reference keeps it alive while the table holds its bare pointer.
    auto loose = Vireo::MakeRefCounted<CVAuxRulerView>();
    // The option names the axis that stays still: Y for the header, which moves only sideways, X
    // for the gutter, which moves only up and down, and both for the background and the toggle
    // area.
    struct {
        const IView* view;
        int32_t option;
    } cases[] = {
        { Header().GetAuxRulerView(), IView::kFloatingFixedY },
        { Gutter().GetAuxRulerView(), IView::kFloatingFixedX },
        { background.GetAuxRulerView(), IView::kFloatingFixed },
        { Scroller().GetToggleArea(), IView::kFloatingFixed },
        { loose.get(), IView::kFloatingNone },
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.view, nullptr);
        EXPECT_EQ(c.view->GetFloatingViewOption(), c.option) << c.view->DebugStr();
    }
    EXPECT_TRUE(Header().GetAuxRulerView()->WantsNativeView());
    EXPECT_TRUE(m_w->GetDocViewController()->GetDocumentView()->WantsNativeView());
}

// Counts the beeps of refused presses.
class BeepCounter : public TNTopLevelViewHost {
public:
    void SysBeep() override { ++beeps; }
    int beeps = 0;
};

TEST_F(EdgeViewTest, AnAreaHandsItsPressWheelAndTextQueriesToTheWindowOrAnswersNeutrally)
{
    BeepCounter host;
    // The host is a local object installed for everyone, so it must be uninstalled before the test
    // returns. Checks in this test are EXPECTs, which carry on after a failure and so reach the
    // last line.
    TNTopLevelViewHost::Install(&host);
    CVAuxRulerView* header = Header().GetAuxRulerView();
    auto loose = Vireo::MakeRefCounted<CVAuxRulerView>();
    IMouseButtonDownEvent press;
    press.location = { 5, 5 };

    // Without a window: no keyboard, no beep, neutral answers, outputs untouched.
    loose->OnMouseDown(&press);
    EXPECT_NE(IView::GetKeyboardCapture(), loose.get());
    // Odd starting values make it visible whether a query wrote to its outputs.
    int32_t first = 7, last = 9;
    loose->GetMarkedTextRange(first, last);
    loose->GetSelectedTextRange(first, last);
    EXPECT_EQ(first, 7);
    EXPECT_EQ(last, 9);
    // The text is treated differently from the two ranges: it is emptied even without a window, so
    // its old content does not survive the call.
    std::string text = "x";
    EXPECT_EQ(loose->GetTextContentInRange(text, 0, 3), 0);
    EXPECT_TRUE(text.empty());
    EXPECT_FALSE(loose->HasMarkedText());
    EXPECT_FALSE(loose->WillDisplayTextInputCandidates());
    EXPECT_FALSE(loose->TextEditingIsAvailable());
    EXPECT_TRUE(loose->GetRectForFirstLineInCharacterRange(0, 3).IsEmpty());
    EXPECT_EQ(loose->CharacterIndexAtPoint({ 1, 1 }), 0);

    // With the window: the press takes the keyboard and the queries reach the window.
    header->OnMouseDown(&press);
    EXPECT_EQ(IView::GetKeyboardCapture(), header);
    EXPECT_EQ(host.beeps, 0);
    EXPECT_TRUE(header->WillDisplayTextInputCandidates());
    // The outputs still hold 7 and 9 from before, so the zeros can only come from this call.
    header->GetSelectedTextRange(first, last);
    EXPECT_EQ(first, 0) << "the window has no edited text";
    EXPECT_EQ(last, 0);

    // A window in a script's dialog mode refuses the press with a beep.
    m_w->GetScriptRuntime()->SetDialogMode(true);
    header->OnMouseDown(&press);
    EXPECT_EQ(host.beeps, 1);
    // Dialog mode is ended again so that the wheel is tried on a window in its normal state.
    m_w->GetScriptRuntime()->SetDialogMode(false);

    // The wheel over the header scrolls the rows.
    const double top = Scroll().GetScrollPosition().y;
    IScrollWheelEvent wheel;
    wheel.location = { 5, 5 };
    // A negative delta moves further down the document, so y has to grow.
    wheel.deltaY = -1;
    header->OnScrollWheel(&wheel);
    m_w->UpdateWindow();
    EXPECT_GT(Scroll().GetScrollPosition().y, top);
    TNTopLevelViewHost::Install(nullptr);
}

TEST_F(EdgeViewTest, ThePointerOverAnAreaOfALayoutWithoutAccessShowsTheArrow)
{
    CVAuxRulerView* header = Header().GetAuxRulerView();
    IView* document = m_w->GetDocViewController()->GetDocumentView();
    IMouseMoveEvent move;
    move.location = { 5, 5 };
    struct {
        uint8_t access;
        IView* view;
        bool shows;
    } cases[] = {
        { Vireo::TNLayout::kFullAccess, header, false },
        { Vireo::TNLayout::kNoAccess, header, true },
        { Vireo::TNLayout::kNoAccess, document, false }, // no controller of its own
    };
    // The access is changed on the layout itself, so the old value is kept and put back after the
    // loop.
    const uint8_t access = m_w->GetLayout()->GetLayoutAccess();
    for (const auto& c : cases) {
        m_w->GetLayout()->SetLayoutAccess(c.access);
        // The count only goes to show whether a cursor was set during this one move, so it is read
        // afresh for each case.
        const unsigned before = CursorShowCount();
        c.view->OnMouseMove(&move);
        EXPECT_EQ(CursorShowCount() != before, c.shows) << int(c.access) << " " << c.view->DebugStr();
    }
    m_w->GetLayout()->SetLayoutAccess(access);
}

TEST_F(EdgeViewTest, AListWithoutAHeaderPartGetsA1By1HeaderAndNoPartsView)
{
    TNDocWindow* w = Open(u"Therapists");
    ASSERT_NE(w, nullptr);
    ASSERT_FALSE(w->SetViewStyle(DEV::kListView));
    w->UpdateWindow();
    w->GetScrollerViewController()->SetFrame(Room(300, 200));
    w->UpdateWindow();
    HeaderViewController& header = *w->GetDocViewController()->GetListHeaderViewController();
    ASSERT_TRUE(w->GetScrollerViewController()->IsAuxRulerViewInstalled(&header));
    // The 1 by 1 header takes no height from the rows: the content frame still starts at 0 and has
    // the full 200, losing only the gutter's 3 in width.
    EXPECT_EQ(header.GetScrollableContent()->GetFrame(), (Rect { 3, 0, 1, 1 }));
    EXPECT_EQ(header.GetPartsView(), nullptr);
    EXPECT_EQ(w->GetScrollerViewController()->GetScrollView()->GetContentFrame(), (Rect { 3, 0, 297, 200 }));
}

TEST_F(EdgeViewTest, TheFooterKeepsTheBottomAndTheRowsKeepWhatTheAreasLeave)
{
    // Patient Form: a 60 high header and a 30 high footer.
    TNDocWindow* w = Open(u"Patient Form");
    ASSERT_NE(w, nullptr);
    ASSERT_FALSE(w->SetViewStyle(DEV::kListView));
    w->UpdateWindow();
    ScrollerViewController& scroller = *w->GetScrollerViewController();
    scroller.SetFrame(Room(400, 300));
    w->UpdateWindow();
    FooterViewController& footer = *w->GetDocViewController()->GetListFooterViewController();
    ASSERT_TRUE(scroller.IsAuxRulerViewInstalled(&footer));
    // From the bottom up: the footer takes 300 - 30 = 270 to 300, the header 0 to 60, and the rows
    // the 210 between them.
    EXPECT_EQ(footer.GetScrollableContent()->GetFrame(), (Rect { 3, 270, 397, 30 }));
    EXPECT_EQ(scroller.GetScrollView()->GetContentFrame(), (Rect { 3, 60, 397, 210 }));
    ASSERT_NE(footer.GetGutterSpacer(), nullptr);
    EXPECT_EQ(footer.GetGutterSpacer()->GetFrame(), (Rect { 0, 270, 3, 30 }));
    EXPECT_TRUE(footer.GetGutterSpacer()->HasTopLine());
    ASSERT_NE(footer.GetPartsView(), nullptr);
}

TEST_F(EdgeViewTest, NavigationPartsStayInPlaceUnzoomedAndNoTallerThanTheContent)
{
    // The zoom tells the two kinds of area apart: the header part doubles from 30 to 60, while the
    // navigation parts keep their 40 and 20.
    ASSERT_FALSE(m_w->GetControlMgr().ScaleTo(2.0f));
    Scroller().SetFrame(Room(400, 300));
    m_w->UpdateWindow();
    // The parts are added to the layout in the file's catalog, which the open window shows, so the
    // window only needs a reload to pick them up.
    auto& parts = m_fu->GetLayoutCatalog().FindLayoutByName(u"Appointments")->GetPartList();
    ASSERT_FALSE(parts.AddPart(Vireo::LayoutPart(Vireo::LayoutPart::kTopNavigation, 40)));
    ASSERT_FALSE(parts.AddPart(Vireo::LayoutPart(Vireo::LayoutPart::kBottomNavigation, 20)));
    Reload();
    ASSERT_TRUE(m_w->ShouldDisplayMultiRowViewTopNavigation());
    NavPartViewController& top = *m_w->GetDocViewController()->GetNavPartViewController(true);
    NavPartViewController& bottom = *m_w->GetDocViewController()->GetNavPartViewController(false);
    ASSERT_TRUE(Installed(top));
    ASSERT_TRUE(Installed(bottom));
    const auto& areas = Scroller().GetAuxRulerViews();
    EXPECT_LT(std::find(areas.begin(), areas.end(), &top), std::find(areas.begin(), areas.end(), &Header()))
        << "above the header";
    EXPECT_EQ(Area(top), (Rect { 3, 0, 397, 40 }));
    EXPECT_EQ(Area(Header()), (Rect { 3, 40, 397, 60 }));
    EXPECT_EQ(Area(bottom), (Rect { 3, 280, 397, 20 }));
    // What the areas leave: 40 + 60 = 100 above the rows and 20 below them, so 300 - 120 = 180.
    EXPECT_EQ(Scroll().GetContentFrame(), (Rect { 3, 100, 397, 180 }));
    ASSERT_NE(bottom.GetGutterSpacer(), nullptr);
    EXPECT_TRUE(bottom.GetGutterSpacer()->HasTopLine()) << "no footer below the rows";
    EXPECT_FALSE(top.GetGutterSpacer()->HasTopLine());
    EXPECT_FALSE(top.GetGutterSpacer()->HasBottomLine());

    const Rect shown = Shown(top);
    // Scrolls along both axes at once; the navigation part must follow neither, while the header
    // follows x alone.
    Scroll().ScrollTo({ 150, 100 }, true);
    EXPECT_EQ(Shown(top), shown);
    EXPECT_EQ(Shown(Header()).left, 3 - 150);

    // A bottom part taller than the content is cut to it, and leaves no room for the header.
    parts.GetPart(size_t(parts.FindPart(Vireo::LayoutPart::kBottomNavigation))).SetHeight(500);
    Reload();
    // The 500 is limited to the full 300 of the room, not to what the top part leaves. The top
    // part still keeps its 40, which is why the shrunken header sits at y = 40.
    EXPECT_EQ(Area(bottom).height, 300);
    EXPECT_EQ(Area(Header()), (Rect { 3, 40, 1, 1 }));
}

TEST_F(EdgeViewTest, AnInvalidatedAreaMarksOnlyItsRectangleInTheNativeView)
{
    TNDocWindowTopLevelView& native = *m_w->GetWindowController()->GetCocoaController()->getTopLevelCocoaView();
    // Clears earlier marks, so that the dirty rectangle read below comes from the one call that
    // follows.
    native.setNeedsDisplay(false);
    IView* header = Header().GetAuxRulerView();
    IView* root = header->GetRootView();
    const Rect inRoot = header->ConvertRectToView({ 10, 5, 20, 10 }, root);
    // Covers 10.5 to 29.5, which is widened to the whole pixels 10 to 30. That is why the expected
    // rectangle is 20 wide and is worked out from the 10 to 30 one above.
    header->NeedsDisplayInRect({ 10.5, 5, 19, 10 });
    const double height = native.bounds().size.height;
    // Whole pixels, y up from the bottom of the unflipped native view.
    EXPECT_EQ(native.dirtyRect(), CGRectMake(float(inRoot.left), float(height - inRoot.Bottom()), 20, 10));

    // A new size of the native view makes the window work out its display bounds again.
    m_w->RecalcLayoutDisplayBoundsIfNeeded(false);
    // The bounds must be up to date first, or the stale state after the resize would say nothing
    // about the resize.
    ASSERT_FALSE(m_w->LayoutDisplayBoundsStale());
    native.onChangeInHostFrameOrBackingSize({ 500, 300 });
    EXPECT_TRUE(m_w->LayoutDisplayBoundsStale());
}

// The root draws through the native view: what its views marked is drawn
// into the window and handed on, once; drawing is bracketed by the
// window's update, and without a window nothing is drawn.
TEST_F(EdgeViewTest, TheRootDrawsTheMarkedAreasThroughItsNativeViewOnce)
{
    TNDocWindowTopLevelView& native = *m_w->GetWindowController()->GetCocoaController()->getTopLevelCocoaView();
    NSWindow* window = native.window();
    ASSERT_NE(window, nullptr);
    // Draws whatever is still pending from opening the window, so that only the area marked below
    // is left to draw.
    window->displayIfNeeded();
    TopLevelViewMac& root = *native.backEnd();
    // One pixel is enough, since the test looks at what is marked and handed on, not at the
    // picture.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(surface);
    {
        // The inner block ends the graphics object before the cairo context and surface it draws
        // with are destroyed.
        IGraphics g(cr, 1, 1);
        Header().GetAuxRulerView()->NeedsDisplayInRect({ 0, 0, 20, 10 });
        ASSERT_TRUE(native.needsDisplay());
        EXPECT_TRUE(root.DisplayIfNeeded(g));
        EXPECT_FALSE(native.needsDisplay());
        EXPECT_FALSE(window->displayIfNeeded().empty()) << "the area drawn is handed on";
        EXPECT_FALSE(root.DisplayIfNeeded(g)) << "nothing left to draw";
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);

    // A successful beginDrawing is paired with endDrawing, after which updating is no longer held
    // back.
    EXPECT_TRUE(root.beginDrawing());
    root.endDrawing();
    EXPECT_FALSE(root.shouldSuppressUpdating());
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(m_w));
    EXPECT_EQ(root.DebugStr(), std::string("[IView docWindow: ") + address + "]");
    // Without a window beginDrawing refuses, so no endDrawing follows. The window is attached
    // again afterwards, because the fixture still has it open when the test ends.
    native.setDocumentWindow(nullptr);
    EXPECT_FALSE(root.beginDrawing());
    native.setDocumentWindow(m_w);
}

TEST_F(EdgeViewTest, OneCellPerRowMarksTheCurrentRecordAndCellsAreReusedWhileScrolling)
{
    std::vector<CVGutterCellView*> cells = Cells();
    ASSERT_GE(cells.size(), 2u);
    EXPECT_EQ(GutterView().GetGutterStyle(), CVGutterView::kListStyle);
    for (size_t i = 0; i < cells.size(); ++i) {
        PartsView* row = cells[i]->GetAssociatedPartsView();
        ASSERT_NE(row, nullptr) << i;
        // The row is converted to the gutter's coordinates, as the two lie in different views.
        // Only top and height are compared, since the cells share no horizontal extent with the
        // rows.
        const Vireo::CoordRect rowRect = row->ConvertRectToView(row->GetBounds(), &GutterView());
        EXPECT_EQ(cells[i]->GetFrame().top, rowRect.top) << i;
        EXPECT_EQ(cells[i]->GetFrame().height, rowRect.height) << i;
        EXPECT_EQ(cells[i]->IsCurrentRow(), row->IsCurrentRow()) << i;
    }
    EXPECT_TRUE(cells[0]->IsCurrentRow()) << "the first record is current";
    EXPECT_FALSE(cells[1]->IsCurrentRow());

    // The current record moves: the marks follow without new cells.
    const int made = GutterView().GetCellsMade();
    // Rows count from 0, so this makes the second record current.
    ASSERT_FALSE(m_w->GetDataEntryModel().SelectRow(1));
    m_w->UpdateWindow();
    cells = Cells();
    EXPECT_FALSE(cells[0]->IsCurrentRow());
    EXPECT_TRUE(cells[1]->IsCurrentRow());

    // Scrolling by a row keeps the cells of the rows still shown and re-uses
    // the others (all rows are equally high).
    Scroll().ScrollTo({ 0, 24 }, true);
    m_w->UpdateWindow();
    cells = Cells();
    for (CVGutterCellView* cell : cells) {
        PartsView* row = cell->GetAssociatedPartsView();
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(cell->GetFrame().top, row->ConvertRectToView(row->GetBounds(), &GutterView()).top);
    }
    // One more cell is allowed, for a row that comes into sight before another's cell is free;
    // making a new set for each scroll would exceed this.
    EXPECT_LE(GutterView().GetCellsMade(), made + 1);
}

TEST_F(EdgeViewTest, TheTablesEmptyRowIsTheNewRecordRowAndHighlightsUnderTheMouse)
{
    ASSERT_FALSE(m_w->SetViewStyle(DEV::kTableView));
    m_w->GetDocViewController()->LayoutViewNeedsUpdate(true);
    m_w->UpdateWindow();
    EXPECT_EQ(GutterView().GetGutterStyle(), CVGutterView::kTableStyle);
    // The empty body row a table shows for a new record.
    auto row = Vireo::MakeRefCounted<PartsView>(*m_w, *m_w->GetLayoutObjectRenderProxyManager(), true);
    // The part is looked up by type, as the body's index depends on which parts the layout has.
    row->AddPartIndex(int16_t(m_w->GetLayout()->GetPartList().FindPart(Vireo::LayoutPart::kBody)));
    // An empty row stands for no record, and this is what makes the cell a new-record cell.
    row->SetRow({});
    auto fresh = Vireo::MakeRefCounted<CVGutterCellView>();
    // The cell is put into the gutter by hand, beside those the gutter manages itself, so the test
    // also has to take it out.
    GutterView().AddChild(fresh.get());
    fresh->SetAssociatedPartsView(row.get());
    ASSERT_TRUE(fresh->IsNewRecordRow());
    EXPECT_FALSE(fresh->IsCurrentRow());
    EXPECT_TRUE(fresh->IsEnterLeaveEventReceived({})) << "only the new-record row highlights";
    fresh->SetDrawHighlighted(true);
    EXPECT_TRUE(fresh->IsHighlighted());
    fresh->SetDrawHighlighted(false);

    // Takes the cell out before the local row goes, so that the gutter does not keep a cell tied
    // to a parts view made only for this test.
    fresh->RemoveFromParent();
}

}
