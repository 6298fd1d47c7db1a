// Portal Setup over a real window in layout mode: the dialog's controls
// and what OK writes to the portal, and new portals by command and tool,
// whose first row takes the fields chosen for it.
#include "DialogControls.h"
#include "LayoutModeFixture.h"

#include "dialogs/TNSpecifyFldsDialog.h"
#include "docwindow/ControlMgr.h"
#include "framework/CocoaBridge.h"
#include "layoutmode/CPortalSetupDlog.h"
#include "layoutmode/SelectionViewManager.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSTextField.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/PortalLayoutObject.h"

#include <set>
#include <string>

namespace {

using LO = Vireo::LayoutObject;
using Portal = Vireo::PortalLayoutObject;
using tn::test::DialogControl;

// The portal in the fixture's layout that shows Appointments; the tests reach it by this key.
constexpr LO::Key kAppointmentsPortal = 15;
constexpr uint32_t kInsertPortal = 51271, kPortalTool = 51249;

class PortalSetupTest : public tn::test::LayoutModeTest {
protected:
    // The cast is unchecked, so key must belong to a portal.
    Portal& PortalObject(LO::Key key) { return static_cast<Portal&>(Object(key)); }
    static NSPopUpButton& PopUp(NSWindow& w, NSInteger tag) { return *NSDynamicCast<NSPopUpButton>(DialogControl(w, tag)); }
    // Gives the titles in menu order, with "-" for a separator, so that one comparison covers both
    // the entries and their grouping.
    static std::vector<std::string> Items(NSWindow& w, NSInteger tag)
    {
        std::vector<std::string> items;
        NSPopUpButton& popup = PopUp(w, tag);
        for (NSInteger i = 0; i < popup.numberOfItems(); ++i)
            items.push_back(popup.itemAtIndex(i)->separator ? "-" : popup.itemAtIndex(i)->title);
        return items;
    }
    // Selecting an item by code sends no action, so the click after it is what makes the dialog
    // respond to the new table. A title that isn't in the menu is recorded as a failure, but the
    // test goes on.
    static void Choose(NSWindow& w, const std::string& title)
    {
        NSPopUpButton& popup = PopUp(w, CPortalSetupDlog::kTablePopup);
        for (NSInteger i = 0; i < popup.numberOfItems(); ++i)
            if (popup.itemAtIndex(i)->title == title) {
                popup.selectItemAtIndex(i);
                popup.performClick(&popup);
                return;
            }
        ADD_FAILURE() << title;
    }
    static bool IsEnabled(NSWindow& w, NSInteger tag) { return NSDynamicCast<NSControl>(DialogControl(w, tag))->isEnabled(); }
    static bool IsChecked(NSWindow& w, NSInteger tag) { return NSDynamicCast<NSButton>(DialogControl(w, tag))->state() != 0; }
    static void Click(NSWindow& w, NSInteger tag) { CocoaPerformClick(DialogControl(w, tag)); }
    // Sets the text without sending an action, so nothing in the dialog responds to it at once.
    static void SetText(NSWindow& w, NSInteger tag, const std::string& text)
    {
        NSDynamicCast<NSTextField>(DialogControl(w, tag))->setStringValue(text);
    }
    // Moves the named fields into the chosen list and confirms.
    static void ChooseFields(NSWindow& w, const std::vector<std::string>& names)
    {
        // Fields are moved one at a time, so the chosen list gets them in the order of names.
        for (const std::string& name : names) {
            tn::test::DialogPickRow(w, TNSpecifyFldsDialog::kSourceList, name);
            Click(w, TNSpecifyFldsDialog::kMoveClear);
        }
        // Catches a name that did not move across before the dialog is confirmed with button 1.
        EXPECT_EQ(tn::test::DialogListRows(w, TNSpecifyFldsDialog::kChosenList).size(), names.size());
        Click(w, 1);
    }
};

TEST_F(PortalSetupTest, TheDialogShowsThePortalAndOKWritesItsSettingsAsOneUndoStep)
{
    Select({ kAppointmentsPortal });
    // A reference to the live object, which OK will change. The row height and the top are
    // therefore copied out here, before the dialog runs.
    const Portal& before = PortalObject(kAppointmentsPortal);
    ASSERT_EQ(before.GetRowCount(), 8);
    const double rowHeight = before.GetRowHeight();
    const int16_t top = before.GetBounds().top;
    OneUndoStep([&] {
        // Queued now and run when DoPortalSetup below opens its dialog. The checks inside go from
        // the dialog's opening state through the clicks to OK, and each step builds on the one
        // before.
        Answer([](NSWindow& w) {
            EXPECT_EQ(Items(w, CPortalSetupDlog::kTablePopup),
                (std::vector<std::string> { "Patients (current table)", "-", "Related Tables", "Appointments", "Invoices",
                    "Therapists", "Unrelated Tables", "<none>" }))
                << "Therapists are related through Appointments";
            // Separators and headings count as items: Patients is 0, the separator 1, the heading
            // Related Tables 2 and Appointments 3.
            EXPECT_EQ(PopUp(w, CPortalSetupDlog::kTablePopup).indexOfSelectedItem(), 3);
            EXPECT_EQ(NSDynamicCast<NSTextField>(DialogControl(w, CPortalSetupDlog::kRowCount))->stringValue(), "8");
            EXPECT_TRUE(IsChecked(w, CPortalSetupDlog::kShowScrollBar));
            EXPECT_TRUE(IsChecked(w, CPortalSetupDlog::kAltBackground)) << "the older files' alternate-row mark";
            EXPECT_TRUE(IsChecked(w, CPortalSetupDlog::kResetScroll));
            EXPECT_FALSE(IsChecked(w, CPortalSetupDlog::kAllowDelete));

            // The layout's own occurrence leaves nothing to set up.
            Choose(w, "Patients (current table)");
            // Tag 1, the OK button, is in the list too, so this choice can't be confirmed; Cancel,
            // tag 2, stays in use.
            for (NSInteger tag : { 1, 102, 106, 113, 116, 115, 118 })
                EXPECT_FALSE(IsEnabled(w, tag)) << tag;
            EXPECT_TRUE(IsEnabled(w, 2));
            // A usable table brings the same controls back, and it is the one that OK writes at
            // the end.
            Choose(w, "Invoices");
            for (NSInteger tag : { 1, 102, 106, 113, 116, 115, 118 })
                EXPECT_TRUE(IsEnabled(w, tag)) << tag;

            // Without the scroll bar its options go off and out of use.
            Click(w, CPortalSetupDlog::kShowScrollBar);
            EXPECT_FALSE(IsChecked(w, CPortalSetupDlog::kResetScroll));
            for (NSInteger tag : { 115, 118, 119 })
                EXPECT_FALSE(IsEnabled(w, tag)) << tag;

            // A sort or filter dialog cancelled after ticking its box unticks it.
            NSModalAnswers::push({ NSModalResponseCancel, 0, {} });
            Click(w, CPortalSetupDlog::kSortCheck);
            EXPECT_FALSE(IsChecked(w, CPortalSetupDlog::kSortCheck));
            NSModalAnswers::push({ NSModalResponseCancel, 0, {} });
            Click(w, CPortalSetupDlog::kFilterCheck);
            EXPECT_FALSE(IsChecked(w, CPortalSetupDlog::kFilterCheck));

            // A click toggles. Delete was seen to be off above, so this turns it on, and it is the
            // one portal flag expected afterwards.
            Click(w, CPortalSetupDlog::kAllowDelete);
            Click(w, CPortalSetupDlog::kCurrentRowStyle);
            SetText(w, CPortalSetupDlog::kRowCount, "4");
            SetText(w, CPortalSetupDlog::kInitialRow, "3");
            Click(w, 1);
        });
        EXPECT_TRUE(DoPortalSetup(*m_w, nullptr, false));
    }, [&] {
        const Portal& after = PortalObject(kAppointmentsPortal);
        EXPECT_EQ(after.GetRelatedTable().ToUTF8(), "Invoices");
        EXPECT_EQ(after.GetRowCount(), 4);
        // Going from 8 rows to 4 makes the portal shorter from the bottom: the top stays and the
        // height is the old row height times 4, rounded.
        EXPECT_EQ(after.GetBounds().bottom - top, int(std::lround(rowHeight * 4))) << "rows keep their height";
        EXPECT_EQ(after.GetFirstRow(), 3);
        // The whole value is compared, not one bit, so a scroll bar or reset bit left from before
        // would fail.
        EXPECT_EQ(after.GetPortalFlags(), uint32_t(Portal::kAllowDelete)) << "the bits the controls give, no others";
        // This box was ticked when the dialog opened and was never clicked; its state is kept as a
        // style flag and not among the portal flags.
        EXPECT_TRUE(after.GetStyleFlag(Vireo::TNStyle::kPortalAltBackground));
        EXPECT_TRUE(after.GetStyleFlag(Vireo::TNStyle::kUsePortalCurrentRowStyle));
        // The mark belongs to the set-up alone and must be gone from the object's volatile flags
        // once that is over.
        EXPECT_EQ(Store().GetVolatileFlags(kAppointmentsPortal) & CPortalSetupDlog::kSetupMark, 0u);
    });
    const auto stored = Stored(kAppointmentsPortal);
    ASSERT_TRUE(stored);
    EXPECT_EQ(static_cast<const Portal&>(*stored).GetRowCount(), 4) << "saved";
    EXPECT_TRUE(static_cast<const Portal&>(*stored).GetStyleFlag(Vireo::TNStyle::kUsePortalCurrentRowStyle));

    // Cancel changes nothing; without a portal selected there is nothing to set up.
    const Vireo::TNLayout unchanged = *m_w->GetLayout();
    // Taken after the successful set-up, so that the two calls below have to leave both the layout
    // and the undo count alone.
    const size_t steps = m_w->GetCommandManager().UndoCount();
    NSModalAnswers::push({ NSModalResponseCancel, 0, {} });
    EXPECT_FALSE(DoPortalSetup(*m_w, nullptr, false));
    Select({ tn::test::kLastName });
    // No answer is queued for this call, because no dialog should open when a field is selected.
    EXPECT_FALSE(DoPortalSetup(*m_w, nullptr, false));
    EXPECT_TRUE(m_w->GetLayout()->SameAs(unchanged));
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), steps);
}

TEST_F(PortalSetupTest, FieldsShareTheFirstRowWithinTheirWidthLimits)
{
    // Each field's share is (width - spacing) / count, and the field is its share less the
    // spacing: (302 - 2) / 3 is 100, giving lefts of 2, 102, 202 and a width of 98. One field in
    // 600 would get 598 and is held to 253, so it is 251 wide. Twenty in 300 would get 14.9 and
    // are raised to 25, so they are 23 wide. In the last row the lefts 33.3 and 66.7 are rounded
    // to 33 and 67.
    const struct {
        double width;
        int count;
        double spacing;
        std::vector<double> lefts;
        double fieldWidth;
    } cases[] = {
        { 302, 3, 2, { 2, 102, 202 }, 98 },
        // At most 253 and at least 25 wide, less the spacing; many fields run past the row.
        { 600, 1, 2, { 2 }, 251 },
        { 300, 20, 2, { 2, 27, 52 }, 23 },
        { 100, 3, 0, { 0, 33, 67 }, 33 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " / " << c.count);
        const auto frames = CPortalSetupDlog::FirstRowFieldFrames({ 0, 0, c.width, 24 }, c.count, c.spacing);
        ASSERT_EQ(frames.size(), size_t(c.count));
        // Only the lefts listed are compared; the row with 20 fields gives its first three.
        for (size_t j = 0; j < c.lefts.size(); ++j)
            EXPECT_EQ(frames[j].left, c.lefts[j]) << j;
        // The tolerance covers the rounded edges, as for 33.3 against 33.
        EXPECT_NEAR(frames[0].width, c.fieldWidth, 0.5);
        EXPECT_EQ(frames[0].top, c.spacing);
        EXPECT_EQ(frames[0].height, 24 - 2 * c.spacing);
    }
    // The last of the 20 fields starts at 2 + 19 * 25 = 477 and ends at 500, well past the 300 of
    // the row.
    EXPECT_GT(CPortalSetupDlog::FirstRowFieldFrames({ 0, 0, 300, 24 }, 20, 2).back().Right(), 300);
    EXPECT_TRUE(CPortalSetupDlog::FirstRowFieldFrames({ 0, 0, 300, 24 }, 0, 2).empty());
}

TEST_F(PortalSetupTest, ANewPortalIsSetUpAndTakesItsFieldsOrIsRemovedWhenCancelled)
{
    ASSERT_TRUE(Enabled(kInsertPortal));
    Select({ tn::test::kLastName });
    m_w->GetSelectionViewManager()->SetLastMouseDown({ 500, 120 });
    const size_t objects = Store().Count(), steps = m_w->GetCommandManager().UndoCount();
    // A single answer is queued: after the set-up is cancelled no field picker may follow, and the
    // portal already added has to go without an undo step.
    NSModalAnswers::push({ NSModalResponseCancel, 0, {} });
    LAY_HandleCommand(*m_w, kInsertPortal);
    EXPECT_EQ(Store().Count(), objects) << "cancelled, the new portal goes";
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), steps);

    const std::set<LO::Key> before = Keys();
    OneUndoStep([&] {
        // Two dialogs follow each other, and the queue answers them in this order: first the
        // set-up, then the field picker.
        Answer([](NSWindow& w) {
            EXPECT_FALSE(IsEnabled(w, 1)) << "a new portal shows no occurrence yet";
            Choose(w, "Invoices");
            Click(w, 1);
        });
        // Another occurrence than the layout's: its fields are listed with "::".
        Answer([](NSWindow& w) { ChooseFields(w, { "::Date", "::Amount", "::Paid" }); });
        LAY_HandleCommand(*m_w, kInsertPortal);
    }, [&] {
        const std::vector<LO*> added = Added(before);
        // The portal comes first and its three fields after it, in the order they were chosen,
        // which the indexes below rely on.
        ASSERT_EQ(added.size(), 4u);
        const Portal& portal = static_cast<const Portal&>(*added.front());
        ASSERT_EQ(portal.GetKind(), LO::kPortal);
        EXPECT_EQ(portal.GetRelatedTable().ToUTF8(), "Invoices");
        // 120 high, rows of a field and the theme's spacing of 2 above and below.
        EXPECT_GT(portal.GetRowCount(), 1);
        // The height is a whole number of rows, so no part of a row is left over at the bottom.
        EXPECT_EQ(portal.GetBounds().bottom - portal.GetBounds().top, int(portal.GetRowHeight()) * portal.GetRowCount());
        const Vireo::XRect& b = portal.GetBounds();
        // Each field is 44 wide with a gap of 2, so the lefts go up by 46. They are measured from
        // the portal's edge because the fields' bounds are in the layout's coordinates.
        const int16_t lefts[] = { 2, 48, 94 };
        for (size_t j = 0; j < 3; ++j) {
            const auto& field = static_cast<const Vireo::FieldLayoutObject&>(*added[j + 1]);
            EXPECT_EQ(field.GetContainer(), portal.GetKey());
            EXPECT_EQ(field.GetBounds().left - b.left, lefts[j]) << j;
            EXPECT_EQ(field.GetBounds().right - field.GetBounds().left, 44) << j;
            EXPECT_EQ(field.GetBounds().top - b.top, 2);
        }
        EXPECT_EQ(static_cast<const Vireo::FieldLayoutObject&>(*added[1]).GetFieldName().ToUTF8(), "Invoices::Date");
    });
}

TEST_F(PortalSetupTest, ThePortalToolDrawsAPortalThatIsSetUp)
{
    ControlMgr& controls = m_w->GetControlMgr();
    controls.SetCurrentTool(ControlMgr::ToolOfCommand(kPortalTool));
    ASSERT_EQ(controls.GetCurrentTool(), ControlMgr::ToolOfCommand(kPortalTool));
    const Vireo::XRect anchor = Object(tn::test::kLastName).GetBounds();
    // PointAt takes an offset within an object, so the field's own corner is subtracted; the drags
    // below can then be written in layout coordinates.
    auto at = [&](double x, double y) { return PointAt(tn::test::kLastName, { x - anchor.left, y - anchor.top }); };
    const std::set<LO::Key> before = Keys();
    const size_t steps = m_w->GetCommandManager().UndoCount();
    Answer([](NSWindow& w) {
        Choose(w, "Appointments");
        Click(w, 1);
    });
    // This one cancels the field picker, not the set-up: the portal stays, without fields.
    NSModalAnswers::push({ NSModalResponseCancel, 0, {} });
    DragFromTo(at(450, 90), at(650, 200));
    const std::vector<LO*> added = Added(before);
    ASSERT_EQ(added.size(), 1u) << "the field picker was cancelled";
    EXPECT_EQ(added.front()->GetKind(), LO::kPortal);
    EXPECT_EQ(static_cast<const Portal&>(*added.front()).GetRelatedTable().ToUTF8(), "Appointments");
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), steps + 1) << "one step for the portal and its set-up";

    // The tool is chosen again, so the second drag doesn't depend on what the first one left
    // current.
    controls.SetCurrentTool(ControlMgr::ToolOfCommand(kPortalTool));
    NSModalAnswers::push({ NSModalResponseCancel, 0, {} });
    // This drag starts at 206, below the 200 where the first one ended, so it draws on an empty
    // part and not inside the first portal.
    DragFromTo(at(450, 206), at(600, 236));
    EXPECT_EQ(Added(before).size(), 1u) << "cancelled, nothing stays";
    // Still the one step of the first portal: a drawn portal whose set-up is cancelled leaves
    // neither an object nor anything to undo.
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), steps + 1);
}

}
