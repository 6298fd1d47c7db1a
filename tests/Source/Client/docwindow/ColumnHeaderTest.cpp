// The table view's column headers over the patient list: one cell per
// field column, lined up with the rows; clicks select columns, dragging a
// border resizes and dragging a header moves, and the rows follow.
#include "DocWindowFixture.h"
#include "HeadlessApp.h"
#include "../DesignSurface/ScrollPicture.h"

#include "docwindow/DocViewController.h"
#include "docwindow/NovaColumnHeaderCellView.h"
#include "docwindow/NovaColumnHeaderPopupView.h"
#include "docwindow/NovaColumnHeaderView.h"
#include "docwindow/ColumnHeaderViewController.h"
#include "docwindow/CVColumnHeaderSortView.h"
#include "docwindow/CVColumnHeaderView.h"
#include "docwindow/CVGutterSpacer.h"
#include "DesignSurface/GuideView.h"
#include "DesignSurface/NovaLayoutObjectRenderProxyManager.h"
#include "Lattice/ImageCacheEntry.h"
#include "docwindow/DocWinControllerMac.h"
#include "docwindow/ScrollerViewController.h"
#include "AppKit/NSApplication.h"
#include "AppKit/NSWindow.h"
#include "docwindow/TableHeaderViewController.h"
#include "Lattice/EventSystem.h"
#include "Lattice/IEvent.h"
#include "Lattice/IGraphics.h"
#include "Lattice/ScrollView.h"
#include "Stratum/DBPrivileges.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBSortSpec.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNLayoutCatalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using DEV = Vireo::DataEntryView;
using Rect = Vireo::CoordRect;

// Patient List: columns LastName 10–200, SocialInsuranceNumber 210–360 and
// InsuranceCarrier 370–470 of a 720 wide layout; the table gutter is 23 wide.
class ColumnHeaderTest : public tn::test::DocWindowTest {
protected:
    // The frame is fixed at 600 by 200 because the pixel and pointer positions in the tests depend
    // on it, and Reload then lays the columns out for that frame. The setters return a value that
    // is false on success, hence ASSERT_FALSE.
    void SetUp() override
    {
        tn::test::DocWindowTest::SetUp();
        m_w = Open(u"Patient List");
        ASSERT_NE(m_w, nullptr);
        ASSERT_FALSE(m_w->SetViewStyle(DEV::kTableView));
        m_w->UpdateWindow();
        Scroller().SetFrame({ 0, 0, 600, 200 });
        Reload();
    }

    ScrollerViewController& Scroller() { return *m_w->GetScrollerViewController(); }
    ScrollView& Scroll() { return *Scroller().GetScrollView(); }
    TableHeaderViewController& Table() { return *m_w->GetDocViewController()->GetTableHeaderViewController(); }
    NovaColumnHeaderView& Header() { return *Table().GetColumnHeaderViewController()->GetHeaderView(); }
    // Ask again after each drag or reload instead of keeping the pointers: the header row can be
    // rebuilt, and cells fetched earlier may then be gone.
    std::vector<CVColumnHeaderCellView*> Cells() { return Header().GetCells(); }
    // Marks the layout view as out of date and runs an update, so that a changed mode, style or
    // header size shows in the header row before it is examined.
    void Reload()
    {
        m_w->GetDocViewController()->LayoutViewNeedsUpdate(true);
        m_w->UpdateWindow();
    }
    // A point of a cell (its own coordinates) in root coordinates.
    Vireo::CoordPoint At(size_t column, double x, double y = 10)
    {
        // A null target view means the root. The point is worked out from the cell's present
        // place, so the arguments of a drag refer to the columns as they stand before it.
        return Cells()[column]->ConvertPointToView({ x, y }, nullptr);
    }
    // Press and release at one point, sent through the event system so that hit testing picks the
    // view. No update follows, so the callers see the selection as the events left it.
    void Click(Vireo::CoordPoint p, uint32_t modifiers = 0)
    {
        IView* root = Scroll().GetRootView();
        EventSystem::Get().SystemEventRelativeToView_MouseDown(root, p, modifiers, 0, 0, 1, true);
        EventSystem::Get().SystemEventRelativeToView_MouseUp(root, p, modifiers, 0, 0, 1, true);
    }
    // Goes by way of a point halfway across at the starting height, so the drag sees a begin and a
    // further move before the release. The update at the end lets the rows and cells take up the
    // new layout.
    void Drag(Vireo::CoordPoint from, Vireo::CoordPoint to, uint32_t modifiers = 0)
    {
        IView* root = Scroll().GetRootView();
        EventSystem::Get().SystemEventRelativeToView_MouseDown(root, from, modifiers, 0, 0, 1, true);
        EventSystem::Get().SystemEventRelativeToView_MouseMove(root, { (from.x + to.x) / 2, from.y }, modifiers, 0, false);
        EventSystem::Get().SystemEventRelativeToView_MouseMove(root, to, modifiers, 0, false);
        EventSystem::Get().SystemEventRelativeToView_MouseUp(root, to, modifiers, 0, 0, 1, true);
        m_w->UpdateWindow();
    }
    std::vector<bool> Selected()
    {
        std::vector<bool> out;
        for (CVColumnHeaderCellView* cell : Cells())
            out.push_back(cell->IsSelected());
        return out;
    }
    // Reads the layout from the file's catalog and not from the window, so a change is seen here
    // once it has been stored.
    Vireo::XRect StoredBounds(Vireo::LayoutObject::Key key)
    {
        auto layout = m_fu->GetLayoutCatalog().GetLayout(LayoutKey(u"Patient List"));
        return layout->GetObjectStore().GetObject(key)->GetBounds();
    }

    // A header row of the window's own with one cell over the first
    // column's field, of the given title and width.
    template <class Header = CVColumnHeaderView, class Cell = CVColumnHeaderCellView>
    Vireo::RefCountedObjPtr<Header> LooseHeader(const Vireo::unistring& field, const Vireo::unistring& title,
        double width)
    {
        // The header is not put into the window's view tree, so events sent to the root do not
        // reach its cell; tests call the cell's handlers directly.
        auto header = Vireo::MakeRefCounted<Header>();
        header->SetDocumentWindow(m_w);
        header->SetFrame({ 0, 0, 300, 20 });
        auto column = std::make_unique<TableViewHeaderDesc::ColumnHeaderDesc>();
        column->fieldName = field;
        column->title = title;
        column->frame = { 10, 0, width, 20 };
        // An empty field name gives the column no object key, which makes it the create-new-field
        // header. Any other name borrows the key of the window's first column, so the window's own
        // cells must exist by then.
        column->objectKey = field.empty() ? Vireo::LayoutObject::kNoObjectKey : Cells()[0]->GetColumn().objectKey;
        // The description is moved into the cell, so it has to be complete before this line.
        auto cell = Vireo::MakeRefCounted<Cell>(std::move(column), header->GetControlViewFactory());
        cell->InitSelf();
        // The cell joins the header between InitSelf and InitView, and the header's reference
        // keeps it alive once the local one ends.
        header->AddChild(cell.get());
        cell->InitView(header->GetRenderProxyManager());
        return header;
    }

    tn::test::HeadlessApp m_app;
    TNDocWindow* m_w = nullptr;
};

std::vector<Vireo::unistring> Titles(const std::vector<CVColumnHeaderCellView*>& cells)
{
    std::vector<Vireo::unistring> out;
    for (CVColumnHeaderCellView* cell : cells)
        out.push_back(cell->GetTitle());
    return out;
}

// The rows draw each field's right border: one dark pixel column at the
// right edge of every header cell, and the gap to the next column shows the
// window's table background (its grey, as the list's body has no fill).
void ExpectRowsFollowTheCells(ScrollView& scroll, const std::vector<CVColumnHeaderCellView*>& cells)
{
    // One picture is taken and then sampled, so rows and headers are judged from the same drawing.
    const tn::test::ScrollPicture p(scroll);
    const int rowY = 60;
    for (CVColumnHeaderCellView* cell : cells) {
        const Rect r = cell->ConvertRectToView(cell->GetBounds(), &scroll);
        const int right = int(r.Right()) - 1;
        // Three neighbouring pixels are tried because the border may fall one to either side. For
        // the first column the right edge is 200 + 23 = 223, so pixels 221 to 223 are looked at.
        EXPECT_LT(std::min({ p(right - 1, rowY), p(right, rowY), p(right + 1, rowY) }), 240)
            << "a row's border under the right edge of " << cell->GetTitle().ToUTF8();
        // Five pixels on is the middle of the 10 wide gap between columns, clear of both borders.
        EXPECT_EQ(p(right + 5, rowY), 242) << "the gap after " << cell->GetTitle().ToUTF8();
        EXPECT_LT(p(int(r.left + 3), 5), 240) << "the cell's tone in the header row";
        // Takes the darkest pixel inside the cell, leaving out 2 at each side so that the frame
        // cannot pass for the title's ink.
        int ink = 255;
        for (int y = 2; y < 18; ++y)
            for (int x = int(r.left) + 2; x < int(r.Right()) - 2; ++x)
                ink = std::min(ink, p(x, y));
        EXPECT_LT(ink, 100) << "the title drawn in " << cell->GetTitle().ToUTF8();
    }
}

TEST_F(ColumnHeaderTest, OneCellPerColumnLinesUpWithTheRowsAndIsTitledByItsField)
{
    ASSERT_TRUE(Scroller().IsAuxRulerViewInstalled(&Table()));
    EXPECT_TRUE(Table().HasColumnHeaders());
    EXPECT_EQ(Titles(Cells()),
        (std::vector<Vireo::unistring> { u"LastName", u"SocialInsuranceNumber", u"InsuranceCarrier" }));
    // The columns' layout places turned into frames: LastName from 10 to 200 becomes left 10,
    // width 190. They are in header coordinates, without the gutter's 23.
    const std::vector<Rect> frames { { 10, 0, 190, 20 }, { 210, 0, 150, 20 }, { 370, 0, 100, 20 } };
    for (size_t i = 0; i < frames.size(); ++i)
        EXPECT_EQ(Cells()[i]->GetFrame(), frames[i]) << i;
    EXPECT_EQ(Header().ConvertRectToView(Header().GetBounds(), &Scroll()).left, 23) << "right of the gutter";
    ExpectRowsFollowTheCells(Scroll(), Cells());

    // Other views and modes take the header row away.
    ASSERT_FALSE(m_w->SetViewStyle(DEV::kListView));
    Reload();
    EXPECT_FALSE(Scroller().IsAuxRulerViewInstalled(&Table()));
}

// The header row is as tall as the layout's table-header size; a layout
// without one has rows of 20.
TEST_F(ColumnHeaderTest, TheHeaderRowIsAsTallAsTheLayoutsHeaderSize)
{
    EXPECT_EQ(m_w->GetTableViewTableHeaderHeight(), 20);
    // The size is changed between opening and committing the table layout, and the Reload after
    // the commit brings the cells to the new height.
    ASSERT_FALSE(m_w->OpenTableLayout());
    m_w->GetLayout()->SetTableHeaderSize(31);
    ASSERT_FALSE(m_w->CommitTableLayout());
    Reload();
    EXPECT_EQ(m_w->GetTableViewTableHeaderHeight(), 31);
    ASSERT_FALSE(Cells().empty());
    for (CVColumnHeaderCellView* cell : Cells())
        EXPECT_EQ(cell->GetFrame().height, 31) << cell->GetTitle().ToUTF8();
    EXPECT_EQ(Header().GetFrame().height, 31);
}

TEST_F(ColumnHeaderTest, ASortedColumnShowsItsOrderLeftOfTheTitleWhereTheTitleLeavesRoom)
{
    Vireo::DBSchema& schema = m_fu->GetSchema();
    const uint64_t patients = schema.FindTable(u"Patients");
    // Sorts by one field of the patients table and updates the window. A failing ASSERT in here
    // leaves just the lambda, so the test itself would run on.
    auto sortBy = [&](const char16_t* field, int16_t order) {
        Vireo::DBSortSpec spec;
        spec.AddEntry({ schema.FindField(patients, field), order });
        ASSERT_FALSE(m_w->GetDataEntryModel().SortRecords(spec));
        m_w->UpdateWindow();
    };
    // Gives one entry per cell: the icon's name, or an empty string when the cell has no sort
    // view, the view is hidden or it has no image. The frame is not looked at, so an icon squeezed
    // to nothing still reports its name.
    auto shown = [&] {
        std::vector<std::string> out;
        for (CVColumnHeaderCellView* cell : Cells()) {
            const CVColumnHeaderSortView* sort = cell->GetSortView();
            out.push_back(sort && sort->IsVisible() && sort->HasImage() ? sort->GetImageName().ToUTF8() : "");
        }
        return out;
    };
    EXPECT_EQ(shown(), (std::vector<std::string> { "", "", "" })) << "unsorted";
    sortBy(u"LastName", Vireo::DBSortSpec::kAscending);
    EXPECT_EQ(shown(), (std::vector<std::string> { "SortAscendingTableView", "", "" }));
    // An icon 10 high in a row 20 high leaves 5 above and 5 below.
    EXPECT_EQ(Cells()[0]->GetSortView()->GetFrame(), (Rect { 6, 5, 10, 10 }));
    sortBy(u"LastName", Vireo::DBSortSpec::kDescending);
    EXPECT_EQ(shown(), (std::vector<std::string> { "SortDescendingTableView", "", "" }));

    // A title that fills its column leaves no room for the indicator.
    sortBy(u"InsuranceCarrier", Vireo::DBSortSpec::kAscending);
    EXPECT_EQ(shown()[2], "SortAscendingTableView");
    // The view keeps its image and stays visible; what shrinks away is its frame. Code that asks
    // whether an icon can be seen has to look at the frame too.
    EXPECT_TRUE(Cells()[2]->GetSortView()->GetFrame().IsEmpty());
    EXPECT_EQ(shown()[0], "") << "only the sorted field";

    ASSERT_FALSE(m_w->SetUserMode(DEV::kFindMode));
    Reload();
    EXPECT_EQ(shown(), (std::vector<std::string> { "", "", "" })) << "no indicators in find mode";
    ASSERT_FALSE(m_w->SetUserMode(DEV::kBrowseMode));
    Reload();
    ASSERT_FALSE(m_w->GetDataEntryModel().UnsortRecords());
    m_w->UpdateWindow();
    EXPECT_EQ(shown(), (std::vector<std::string> { "", "", "" }));
}

TEST_F(ColumnHeaderTest, UnderThePointerAHeaderShowsItsMenuIconWhoseClickOpensTheColumnMenu)
{
    // Static, so that the hook can reach it without a capture. It outlives the test body and is
    // therefore cleared before use.
    static std::vector<Vireo::CoordPoint> menus;
    menus.clear();
    TNDocWindow::DataEntryHooks hooks;
    hooks.columnMenu = [](TNDocWindow&, const Vireo::CoordPoint& at) { menus.push_back(at); };
    TNDocWindow::SetDataEntryHooks(hooks);
    NSApplication::sharedApplication();
    // Brings the window to the front, as the pointer checks below are made on an active window.
    m_w->GetWindowController()->GetNativeWindowPtr()->makeKeyAndOrderFront(nullptr);
    ASSERT_TRUE(m_w->IsWindowActive());
    IView* root = Scroll().GetRootView();
    auto move = [&](Vireo::CoordPoint p) { EventSystem::Get().SystemEventRelativeToView_MouseMove(root, p, 0, 0, false); };
    auto* first = dynamic_cast<NovaColumnHeaderCellView*>(Cells()[0]);
    ASSERT_NE(first, nullptr);
    NovaColumnHeaderPopupView* icon = first->GetMenuIcon();
    ASSERT_NE(icon, nullptr);
    // 174.5 + 15 = 189.5 and 0.5 + 19 = 19.5, so half a point stays free at the right, the top and
    // the bottom.
    EXPECT_EQ(icon->GetFrame(), (Rect { 174.5, 0.5, 15, 19 })) << "at the right edge of the 190 wide cell";
    EXPECT_FALSE(icon->IsVisible());

    move(At(0, 60));
    EXPECT_TRUE(icon->IsVisible()) << "shown under the pointer";
    // 188 lies inside the icon's frame as well as in the border zone of the 190 wide cell; the
    // border wins, so a resize can start there.
    move(At(0, 188));
    EXPECT_FALSE(icon->IsVisible()) << "not on the border, where the column resizes";
    EXPECT_EQ(int(first->GetDefaultCursor()), 12);
    move(At(0, 60));
    move(At(1, 60));
    EXPECT_FALSE(icon->IsVisible()) << "gone with the pointer";

    Click(At(0, 180));
    ASSERT_EQ(menus.size(), 1u) << "a press on the icon opens the menu";
    // The menu is placed at the cell's lower right corner, whatever point of the icon was pressed.
    const Vireo::CoordPoint corner = first->ConvertPointToView({ 190, 20 }, nullptr);
    EXPECT_EQ(menus[0].x, corner.x);
    EXPECT_EQ(menus[0].y, corner.y);
    // The press on the icon also selects its column, so the menu opens with that column as the
    // selection.
    EXPECT_EQ(Selected(), (std::vector<bool> { true, false, false }));
    Click(At(0, 60));
    EXPECT_EQ(menus.size(), 1u) << "elsewhere a press only selects";

    // The hooks are shared by the windows and would otherwise stay in force after this test.
    TNDocWindow::SetDataEntryHooks({});

    // The icon needs browse mode, the account's right to context menus
    // (0x6000, both bits) and a window that is not the kiosk's.
    Vireo::DBFileUser& user = m_w->GetFileUser();
    uint32_t access = 0;
    ASSERT_FALSE(Vireo::DBPrivileges::GetAccess(user.GetFile(), user.GetPrivilegesKey(), access));
    // Both bits must be granted to begin with, or withholding one of them below would prove
    // nothing.
    ASSERT_EQ(access & 0x6000u, 0x6000u);
    // The first case meets all the conditions and each later one breaks a single condition, so a
    // wrong answer points at the condition concerned.
    const struct {
        int16_t mode;
        uint32_t withheld;
        int style;
        bool shown;
    } cases[] = {
        { DEV::kBrowseMode, 0, 0, true },
        { DEV::kFindMode, 0, 0, false },
        { DEV::kBrowseMode, 0x2000, 0, false },
        { DEV::kBrowseMode, 0x4000, 0, false },
        { DEV::kBrowseMode, 0, 1, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.withheld << " " << c.style);
        ASSERT_FALSE(m_w->SetUserMode(c.mode));
        // Logs in again under the same name and key with the withheld bits masked out: withholding
        // 0x2000 leaves 0x4000 of the pair, and one bit is not enough.
        user.SetLogin(user.GetAccountName(), user.GetPrivilegesKey(), access & ~c.withheld);
        m_w->ChangeWindowStyle(c.style);
        EXPECT_EQ(m_w->ShouldShowColumnHeaderMenuIcon(), c.shown);
        // Back to the ordinary style before the next case changes the mode.
        m_w->ChangeWindowStyle(0);
    }
    // Gives the account its full access again, since the loop ends with whatever the last case
    // set.
    user.SetLogin(user.GetAccountName(), user.GetPrivilegesKey(), access);
    ASSERT_FALSE(m_w->SetUserMode(DEV::kBrowseMode));
}

TEST_F(ColumnHeaderTest, ClicksSelectColumnsShiftExtendsAndCommandToggles)
{
    struct Step {
        size_t column;
        uint32_t modifiers;
        std::vector<bool> selected;
    };
    // Each step starts from the selection the one before it left. Shift fills in from column 0 to
    // column 2, Command takes column 1 out again, and a plain click on the unselected column 1
    // replaces the whole selection. The last step toggles the one selected column off, so none
    // remains.
    const Step steps[] = {
        { 0, 0, { true, false, false } },
        { 2, IEvent::kShiftKey, { true, true, true } },
        { 1, IEvent::kCommandKey, { true, false, true } },
        { 2, 0, { true, false, true } }, // a plain click on a selected column keeps the others
        { 1, 0, { false, true, false } },
        { 1, IEvent::kControlKey, { false, false, false } },
    };
    for (const Step& step : steps) {
        Click(At(step.column, 60), step.modifiers);
        EXPECT_EQ(Selected(), step.selected) << step.column << " " << step.modifiers;
    }
    // Nothing is selected at this point, so the click leaves column 0 as the single selected one
    // and the two looks can be compared side by side.
    Click(At(0, 60));
    // The two looks are cached apart.
    EXPECT_EQ(Cells()[0]->GetImageCacheKey(), "CVColumnHeaderCellView_1");
    EXPECT_EQ(Cells()[1]->GetImageCacheKey(), "CVColumnHeaderCellView_0");
    const std::unique_ptr<ImageCacheEntry> entry = Cells()[0]->CreateImageCacheForView();
    EXPECT_EQ(std::vector<double>({ entry->GetTop(), entry->GetLeft(), entry->GetBottom(), entry->GetRight() }),
        (std::vector<double> { 0, 2, 0, 2 })) << "stretched between its side edges";
    EXPECT_EQ(entry->GetTileType(), kCenterVertical);
    // Taken after the click, so that it holds one selected and one plain cell.
    const tn::test::ScrollPicture p(Scroll());
    const Rect first = Cells()[0]->ConvertRectToView(Cells()[0]->GetBounds(), &Scroll());
    const Rect second = Cells()[1]->ConvertRectToView(Cells()[1]->GetBounds(), &Scroll());
    // Above the titles' ascenders.
    EXPECT_EQ(p(int(first.left) + 40, 2), 191) << "the selected tone";
    EXPECT_EQ(p(int(second.left) + 40, 2), 225);
}

TEST_F(ColumnHeaderTest, DraggingABorderResizesDownTo20AndTheLayoutKeepsTheWidth)
{
    const Vireo::XRect before = StoredBounds(4);
    // The pointer goes 300 to the left, which would make the width 190 - 300 = -110; it stops at
    // 20. The column has then lost 170, so the next ones go from 210 to 40 and from 370 to 200.
    Drag(At(0, 189), At(0, 189 - 300));
    ASSERT_EQ(Cells().size(), 3u);
    EXPECT_EQ(Cells()[0]->GetFrame(), (Rect { 10, 0, 20, 20 }));
    EXPECT_EQ(Cells()[1]->GetFrame().left, 40) << "the columns right of it move by the change";
    EXPECT_EQ(Cells()[2]->GetFrame().left, 200);
    EXPECT_FALSE(Header().GetGuidePosition()) << "the guide goes with the drag";
    EXPECT_EQ(StoredBounds(4).Width(), 20);
    // Resizing moves the right edge only; the stored left edge stays.
    EXPECT_EQ(StoredBounds(4).left, before.left);
    ExpectRowsFollowTheCells(Scroll(), Cells());

    // A second window on the same layout shows that the width comes from the file and not from the
    // first window's state.
    TNDocWindow* again = Open(u"Patient List");
    ASSERT_NE(again, nullptr);
    ASSERT_FALSE(again->SetViewStyle(DEV::kTableView));
    again->UpdateWindow();
    auto* columns = again->GetDocViewController()->GetTableHeaderViewController()->GetColumnHeaderViewController();
    EXPECT_EQ(columns->GetHeaderView()->GetCells()[0]->GetFrame().width, 20) << "reopened";

    // While a border is dragged a guide line follows the pointer from the
    // header down over the rows.
    IView* root = Scroll().GetRootView();
    // Counts the guide views directly under the root, where one left behind by a finished drag
    // would show up.
    auto guides = [&] {
        return std::count_if(root->GetChildren().begin(), root->GetChildren().end(),
            [](const auto& child) { return dynamic_cast<GuideView*>(child.get()) != nullptr; });
    };
    // The column is now 20 wide, so 19 is on its border. Press, move and release are sent one by
    // one here because Drag would end before the guide could be examined.
    EventSystem::Get().SystemEventRelativeToView_MouseDown(root, At(0, 19), 0, 0, 0, 1, true);
    EventSystem::Get().SystemEventRelativeToView_MouseMove(root, At(0, 60), 0, 0, false);
    const GuideView* guide = Header().GetGuideView();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->GetParent(), root);
    EXPECT_EQ(guide->GetPosition(), At(0, 60).x);
    // The guide starts at the top of the header cells and reaches the bottom of the root, so it
    // covers the rows as well.
    EXPECT_EQ(guide->GetFrame().top, At(0, 0, 0).y);
    EXPECT_EQ(guide->GetFrame().Bottom(), root->GetBounds().Bottom());
    EXPECT_EQ(guides(), 1);
    EventSystem::Get().SystemEventRelativeToView_MouseUp(root, At(0, 60), 0, 0, 0, 1, true);
    EXPECT_EQ(Header().GetGuideView(), nullptr);
    EXPECT_EQ(guides(), 0) << "gone with the drag";
}

TEST_F(ColumnHeaderTest, APlainBorderDragResizesTheSelectedColumnsACommandDragOnlyItsOwn)
{
    auto widths = [&] {
        std::vector<double> out;
        for (CVColumnHeaderCellView* cell : Cells())
            out.push_back(cell->GetFrame().width);
        return out;
    };
    Click(At(0, 60));
    Click(At(1, 60), IEvent::kShiftKey);
    Drag(At(1, 149), At(1, 169));
    // The selected columns take the same resulting width, not the same change: the dragged one
    // goes from 150 to 170, and the first goes from 190 to 170 with it.
    EXPECT_EQ(widths(), (std::vector<double> { 170, 170, 100 }));
    EXPECT_EQ(Selected(), (std::vector<bool> { true, true, false })) << "the selection outlasts the rebuild";
    ExpectRowsFollowTheCells(Scroll(), Cells());

    // Both columns are still selected, yet with Command the drag changes the one under the pointer
    // alone: 170 - 20 = 150.
    Drag(At(0, 169), At(0, 149), IEvent::kCommandKey);
    EXPECT_EQ(widths(), (std::vector<double> { 150, 170, 100 }));
    // A column that is not selected is resized alone.
    Drag(At(2, 99), At(2, 109));
    EXPECT_EQ(widths(), (std::vector<double> { 150, 170, 110 }));
}

TEST_F(ColumnHeaderTest, DraggingAHeaderMovesTheColumnButNotWithoutTheRightToChangeTheLayout)
{
    // Without design access the move is refused and the layout stays.
    auto stored = m_fu->GetLayoutCatalog().GetLayout(LayoutKey(u"Patient List"));
    // The catalog's layout and the window's layout are separate objects reached by separate calls,
    // so the access is set on both, and both get it back before the drags that should succeed.
    for (Vireo::TNLayout* layout : { stored.get(), m_w->GetLayout().get() })
        layout->SetLayoutAccess(Vireo::TNLayout::kViewOnly);
    Drag(At(2, 50), At(0, 20));
    EXPECT_EQ(Titles(Cells()),
        (std::vector<Vireo::unistring> { u"LastName", u"SocialInsuranceNumber", u"InsuranceCarrier" }));
    // Neither the titles on screen nor the stored place may change when the move is refused.
    EXPECT_EQ(StoredBounds(6).left, 370);
    for (Vireo::TNLayout* layout : { stored.get(), m_w->GetLayout().get() })
        layout->SetLayoutAccess(Vireo::TNLayout::kFullAccess);

    // Dropped on the left half of the first column: before it.
    Drag(At(2, 50), At(0, 20));
    EXPECT_EQ(Titles(Cells()),
        (std::vector<Vireo::unistring> { u"InsuranceCarrier", u"LastName", u"SocialInsuranceNumber" }));
    // The places are filled anew from the left: the moved column takes 10 to 110, the gap of 10
    // follows, and LastName starts at 120 with its own width of 190.
    EXPECT_EQ(Cells()[0]->GetFrame(), (Rect { 10, 0, 100, 20 }));
    EXPECT_EQ(Cells()[1]->GetFrame(), (Rect { 120, 0, 190, 20 })) << "the gaps between the places stay";
    EXPECT_EQ(StoredBounds(6).left, 10);
    ExpectRowsFollowTheCells(Scroll(), Cells());

    // Dropped on the right half of the last column: after it.
    Drag(At(0, 50), At(2, 140));
    // Column 2 was SocialInsuranceNumber when the drag began, 150 wide, so 140 is well past its
    // middle at 75. The move undoes the first one.
    EXPECT_EQ(Titles(Cells()),
        (std::vector<Vireo::unistring> { u"LastName", u"SocialInsuranceNumber", u"InsuranceCarrier" }));
}


TEST_F(ColumnHeaderTest, ATitleThatDoesNotFitIsCutAndARelatedFieldKeepsItsNameAfterTheColons)
{
    struct Case {
        const char16_t* title;
        double width;
        const char16_t* shown; // a prefix when it ends in an ellipsis
    };
    // A title that fits is shown whole. If it does not fit, the part before the first colons is
    // dropped, as with Doctors::LastName at 80; what is still too wide, or has no colons, ends in
    // an ellipsis.
    const Case cases[] = {
        { u"LastName", 190, u"LastName" },
        { u"Doctors::LastName", 190, u"Doctors::LastName" },
        { u"Doctors::LastName", 80, u"::LastName" },
        { u"InsuranceCarrier", 100, u"InsuranceCarr\u2026" },
        // Cut at the first "::", then cut again.
        { u"Visits::Doctors::LastName", 90, u"::Doctors" },
        { u"Visits::Doctors::LastName", 30, u"::" },
    };
    for (const Case& c : cases) {
        // The header owns the cell, so it has to live as long as the reference below is used.
        const auto header = LooseHeader(u"LastName", c.title, c.width);
        const CVColumnHeaderCellView& cell = *header->GetCells()[0];
        ASSERT_NE(cell.GetTitleView(), nullptr);
        const std::u16string shown = cell.GetDisplayedTitle().str();
        const std::u16string expected = c.shown;
        // Compared in full when the case spells out the ellipsis or when nothing was cut.
        // Otherwise the case gives just the beginning: a shown title of "::Doctors" plus more
        // letters and an ellipsis matches "::Doctors". This leaves open where exactly the cut
        // falls.
        if (expected.back() == u'\u2026' || shown.back() != u'\u2026')
            EXPECT_EQ(shown, expected) << Vireo::unistring(c.title).ToUTF8() << " in " << c.width;
        else
            EXPECT_EQ(shown.substr(0, expected.size()), expected) << Vireo::unistring(c.title).ToUTF8() << " in " << c.width;
        EXPECT_EQ(cell.GetTitle(), Vireo::unistring(c.title)) << "the cell keeps the whole title";
    }
    // The window's own columns are titled the same way, through their title views.
    const auto cells = Cells();
    ASSERT_NE(cells[2]->GetTitleView(), nullptr);
    EXPECT_EQ(cells[2]->GetDisplayedTitle(), Vireo::unistring(u"InsuranceCarr\u2026"));
    EXPECT_EQ(cells[2]->GetTitleView()->GetFrame(), (Rect { 0, 0, 100, 20 }));
    // The title view covers the whole cell, so if it took hits, presses meant for selecting or
    // dragging would not reach the cell.
    EXPECT_FALSE(cells[2]->GetTitleView()->HitTest({ 50, 10 })) << "clicks go to the cell";
}

TEST_F(ColumnHeaderTest, TheCreateNewFieldHeaderHasNoTitleOrSortIconAndDrawsAPlusThatLightsUp)
{
    const auto header = LooseHeader(u"", u"", 60);
    CVColumnHeaderCellView& cell = *header->GetCells()[0];
    EXPECT_EQ(cell.GetTitleView(), nullptr);
    EXPECT_EQ(cell.GetSortView(), nullptr);
    // Draws the header afresh at each call, so the pictures before and after the highlight are
    // independent.
    auto picture = [&] { return tn::test::ScrollPicture(*header); };
    // The cell spans 10 to 70: its centre is (40, 10), the arms are 5 long.
    const tn::test::ScrollPicture plain = picture();
    EXPECT_EQ(plain(40, 9), 102) << "the sign's dark bar";
    EXPECT_EQ(plain(36, 9), 102);
    EXPECT_EQ(plain(42, 10), 255) << "and its light edge below";
    EXPECT_EQ(plain(39, 6), 102) << "the upright";
    EXPECT_EQ(plain(25, 5), 225) << "the plain tone";
    // Highlighting changes the background tones; the sign keeps its dark bar, as the last check
    // shows.
    cell.SetHighlighted(true);
    const tn::test::ScrollPicture lit = picture();
    EXPECT_EQ(lit(25, 5), 247) << "the upper highlight";
    EXPECT_EQ(lit(25, 15), 244) << "the lower highlight";
    EXPECT_EQ(lit(40, 9), 102);
}

TEST_F(ColumnHeaderTest, APrintedHeaderRowDrawsNoBackgroundNorSelectionAndMarksEachCellsLeftEdge)
{
    // Selects a column on screen first, so that the printed row has a selection to leave out.
    Click(At(0, 60));
    ASSERT_TRUE(Cells()[0]->IsSelected());
    auto printed = Vireo::MakeRefCounted<CVColumnHeaderView>();
    printed->SetDocumentWindow(m_w);
    // Which render proxy manager the header has decides whether it counts as printing, so it is
    // set before Init builds the cells.
    printed->SetRenderProxyManager(m_w->GetLayoutObjectRenderProxyManagerForPrinting());
    printed->SetFrame({ 0, 0, 500, 20 });
    printed->Init();
    ASSERT_TRUE(printed->IsPrinting());
    ASSERT_EQ(printed->GetCells().size(), 3u);
    EXPECT_EQ(printed->GetCells()[2]->GetDisplayedTitle(), Vireo::unistring(u"InsuranceCarr\u2026"));
    const tn::test::ScrollPicture paper(*printed);
    EXPECT_EQ(paper(5, 10), 255) << "no background before the first column";
    // 205 is in the gap between the first column, which ends at 200, and the second, which starts
    // at 210. The header is drawn by itself, so no gutter is added.
    EXPECT_EQ(paper(205, 10), 255) << "nor between the columns";
    EXPECT_EQ(paper(10 + 40, 2), 225) << "the selected column in the plain tone";
    EXPECT_EQ(paper(10, 2), 158) << "the two-point left border";
    EXPECT_EQ(paper(210, 2), 158);

    // The same header positions are sampled on screen, so the differences come from printing and
    // not from the place.
    const tn::test::ScrollPicture screen(Header());
    EXPECT_EQ(screen(5, 10), 242) << "on screen the table's background";
    EXPECT_EQ(screen(10 + 40, 2), 191);
    EXPECT_EQ(screen(10, 2), 191) << "one-point frame only left of the cell";
}

TEST_F(ColumnHeaderTest, TheGutterSpacerBesideTheHeadersContinuesTheirLowerTone)
{
    CVGutterSpacer* spacer = Table().GetGutterSpacer();
    ASSERT_NE(spacer, nullptr);
    EXPECT_TRUE(spacer->IsHeaderKind());
    EXPECT_EQ(spacer->GetFloatingViewOption(), IView::kFloatingFixed);
    EXPECT_TRUE(spacer->WantsNativeView());
    EXPECT_TRUE(spacer->NativeViewWantsToBeInFront());
    const Rect s = spacer->ConvertRectToView(spacer->GetBounds(), &Scroll());
    ASSERT_EQ(s, (Rect { 0, 0, 23, 20 }));
    const tn::test::ScrollPicture p(Scroll());
    const Rect cell = Cells()[1]->ConvertRectToView(Cells()[1]->GetBounds(), &Scroll());
    // The reference tone is read from an unselected cell, at 17 of 20, which is in its lower half.
    const int lowerTone = p(int(cell.left) + 40, 17);
    EXPECT_EQ(lowerTone, 212);
    // The spacer is 23 by 20, so its middle is at 11.5 and 10: the point (17, 15) is in the lower
    // right quarter, and the two points below are to the left of it and above it.
    EXPECT_EQ(p(17, 15), lowerTone) << "the right half of the lower half, opaque as the header's";
    EXPECT_EQ(p(5, 15), 225) << "the gutter's tone on the left";
    EXPECT_EQ(p(17, 5), 225) << "and above";
}


TEST_F(ColumnHeaderTest, APressOnTheCreateNewFieldHeaderHasTheTableMakeAFieldAndItsDragsDoNothing)
{
    // Static for the handler's sake, as it captures nothing, and emptied because it keeps its
    // contents between runs.
    static std::vector<TNDocWindow*> made;
    made.clear();
    NovaColumnHeaderView::SetCreateNewFieldHandler([](TNDocWindow& window) {
        made.push_back(&window);
        return Vireo::Error();
    });
    NSApplication::sharedApplication();
    m_w->GetWindowController()->GetNativeWindowPtr()->makeKeyAndOrderFront(nullptr);
    Click(At(0, 60));
    ASSERT_TRUE(Cells()[0]->IsSelected());
    // This loose header shares the window with the real header row, which is how a press on it can
    // clear the selection made there.
    const auto header = LooseHeader<NovaColumnHeaderView, NovaColumnHeaderCellView>(u"", u"", 60);
    auto& cell = static_cast<NovaColumnHeaderCellView&>(*header->GetCells()[0]);

    const IMouseEnterEvent enter;
    cell.OnMouseEnter(&enter);
    EXPECT_TRUE(cell.IsHighlighted()) << "lit under the pointer";
    const IMouseLeaveEvent leave;
    cell.OnMouseLeave(&leave);
    EXPECT_FALSE(cell.IsHighlighted());

    IMouseButtonDownEvent down;
    down.location = { 30, 10 };
    down.clickCount = 1;
    cell.OnMouseDown(&down);
    // The handler ran once and was given the window that the header belongs to.
    EXPECT_EQ(made, std::vector<TNDocWindow*> { m_w });
    EXPECT_FALSE(Cells()[0]->IsSelected()) << "the column selection is cleared first";
    EXPECT_TRUE(cell.IsMouseDownOnCreateNewFieldHeader());
    // The drag starts from the press just made, so the cell has to remember until the release that
    // it began on the create-new-field header and ignore the movement.
    IMouseDragEvent drag(IEvent::kMouseDragBegin);
    drag.downLocation = down.location;
    drag.location = { 50, 10 };
    cell.OnMouseDragBegin(&drag);
    cell.OnMouseDrag(&drag);
    EXPECT_EQ(header->GetDragMode(), NovaColumnHeaderView::kNoDrag);
    EXPECT_FALSE(header->GetGuidePosition()) << "no guide after a press on the create-new-field header";
    const IMouseButtonUpEvent up;
    cell.OnMouseUp(&up);
    EXPECT_FALSE(cell.IsMouseDownOnCreateNewFieldHeader());

    // Only a single left press creates a field.
    down.clickCount = 2;
    cell.OnMouseDown(&down);
    // Set back to a single click so that the button is the one thing wrong with the next press;
    // the count of 1 afterwards shows that both presses were ignored.
    down.clickCount = 1;
    down.button = 1;
    cell.OnMouseDown(&down);
    EXPECT_EQ(made.size(), 1u);
    // The handler is static and would stay installed for later tests.
    NovaColumnHeaderView::SetCreateNewFieldHandler(nullptr);
}

}
