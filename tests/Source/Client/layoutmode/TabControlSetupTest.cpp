// Tab and slide controls in layout mode over a real window: new controls
// by command and by the panel tool, Tab Control Setup's controls and what
// OK applies, and the panel edits it records.
#include "DialogControls.h"
#include "LayoutModeFixture.h"

#include "docwindow/ControlMgr.h"
#include "framework/CocoaBridge.h"
#include "layoutmode/CTabSetupDlog.h"
#include "layoutmode/LAY_TabControl.h"
#include "layoutmode/LAY_TextObject.h"
#include "layoutmode/SelectionViewManager.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSTextField.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/PanelLayoutObject.h"
#include "Trellis/TabLayoutObject.h"

#include <set>
#include <string>

namespace {

using LO = Vireo::LayoutObject;
using Tab = Vireo::TabLayoutObject;
using Panel = Vireo::PanelLayoutObject;
using tn::test::DialogControl;
using tn::test::DialogListRows;

// The Patient Form's tab control: Appointments (with its portal) and Invoices.
constexpr LO::Key kTabs = 13, kAppointmentsPanel = 14, kAppointmentsPortal = 15, kInvoicesPanel = 22;
// The first two numbers go straight to LAY_HandleCommand. The third is turned into a tool by
// ControlMgr::ToolOfCommand before it is used for drawing.
constexpr uint32_t kInsertSlideControl = 51269, kInsertTabControl = 51270, kPanelTool = 51248;

// Helpers for working the setup dialog by control tags. Those that take the dialog's window are
// static, so the lambdas given to Answer can call them without capturing the test. Those that take
// a key read the layout's store and need the test object.
class TabControlSetupTest : public tn::test::LayoutModeTest {
protected:
    // The cast is unchecked, so the key must be that of a tab or slide control.
    Tab& TabObject(LO::Key key) { return static_cast<Tab&>(Object(key)); }
    // Asks the store anew at each call and returns the panels in their tab order. Adding, moving
    // or deleting a panel makes an earlier result out of date.
    std::vector<LO::Key> Panels(LO::Key key) { return LAY_GetPanels(Store(), key); }
    // Gives the formula texts of the panels, not their displayed labels. A text constant therefore
    // keeps its quotes: "\"Details\"" here, where GetLabel gives "Details".
    std::vector<std::string> Labels(LO::Key key)
    {
        std::vector<std::string> labels;
        for (LO::Key panel : Panels(key))
            labels.push_back(static_cast<Panel&>(Object(panel)).GetPanelCalcText().ToUTF8());
        return labels;
    }
    static NSPopUpButton& PopUp(NSWindow& w, NSInteger tag) { return *NSDynamicCast<NSPopUpButton>(DialogControl(w, tag)); }
    // Selects first and clicks second, so the dialog finds the new item in place when it reacts to
    // the click. Indices start at 0, so 1 is the second item.
    static void ChoosePopUp(NSWindow& w, NSInteger tag, NSInteger index)
    {
        PopUp(w, tag).selectItemAtIndex(index);
        PopUp(w, tag).performClick(&PopUp(w, tag));
    }
    static bool IsEnabled(NSWindow& w, NSInteger tag) { return NSDynamicCast<NSControl>(DialogControl(w, tag))->isEnabled(); }
    static bool IsHidden(NSWindow& w, NSInteger tag) { return DialogControl(w, tag)->isHidden(); }
    static void Click(NSWindow& w, NSInteger tag) { CocoaPerformClick(DialogControl(w, tag)); }
    static std::string Text(NSWindow& w, NSInteger tag) { return NSDynamicCast<NSTextField>(DialogControl(w, tag))->stringValue(); }
    // Sets the value directly, which is enough when the dialog reads the field later, at a button
    // press or a change of unit. Type below is for cases where the dialog must react to the typing
    // itself.
    static void SetText(NSWindow& w, NSInteger tag, const std::string& text)
    {
        NSDynamicCast<NSTextField>(DialogControl(w, tag))->setStringValue(text);
    }
    // Types the text over the field's text, as a user would.
    static void Type(NSWindow& w, NSInteger tag, const std::string& text)
    {
        auto* field = NSDynamicCast<NSTextField>(DialogControl(w, tag));
        // Emptied first because insertText adds to what the field holds; without this, typing
        // "\"Billing\"" over "\"Invoices\"" would join the two names.
        field->setStringValue("");
        field->insertText(Vireo::unistring::FromUTF8(text).str());
    }
    static NSTableView& List(NSWindow& w) { return *NSDynamicCast<NSTableView>(DialogControl(w, CTabSetupDlog::kTabList)); }
    // The name is a formula, so a plain text must bring its own quotes, as in "\"Notes\"". The new
    // tab goes to the end of the list.
    static void CreateTab(NSWindow& w, const std::string& formula)
    {
        SetText(w, CTabSetupDlog::kTabName, formula);
        Click(w, CTabSetupDlog::kCreate);
    }
    static void PickRows(NSWindow& w, const std::vector<NSInteger>& rows)
    {
        NSIndexSet set;
        for (NSInteger r : rows)
            set.insert(r);
        // False means that the selection is not extended: these rows replace the ones selected
        // before.
        List(w).selectRowIndexes(set, false);
    }
    static std::vector<std::string> Items(NSWindow& w, NSInteger tag)
    {
        std::vector<std::string> items;
        for (NSInteger i = 0; i < PopUp(w, tag).numberOfItems(); ++i)
            items.push_back(PopUp(w, tag).itemAtIndex(i)->title);
        return items;
    }
};

// Runs the insert command twice, first cancelled and then confirmed. The first run must leave the
// object count and the undo count as they were; the second must add the control and its tabs in
// one step.
TEST_F(TabControlSetupTest, ANewTabControlEndsWithTheTabsMadeInItsDialogAsOneUndoStep)
{
    ASSERT_TRUE(Enabled(kInsertTabControl));
    m_w->GetSelectionViewManager()->SetLastMouseDown({ 300, 300 });
    // Cancelled, the new control goes and leaves no step.
    const size_t objects = Store().Count(), steps = m_w->GetCommandManager().UndoCount();
    // The answer is given before the command because the dialog runs inside LAY_HandleCommand,
    // which returns after the dialog has closed. The lambda must therefore end by pressing OK, tag
    // 1, or Cancel, tag 2.
    Answer([](NSWindow& w) {
        EXPECT_TRUE(DialogListRows(w, CTabSetupDlog::kTabList).empty()) << "the placeholder tab is not listed";
        EXPECT_FALSE(IsEnabled(w, 1)) << "no tabs yet";
        // Makes a tab before cancelling, so that Cancel has a new panel to take back as well as
        // the control.
        CreateTab(w, "\"Gone\"");
        Click(w, 2);
    });
    LAY_HandleCommand(*m_w, kInsertTabControl);
    EXPECT_EQ(Store().Count(), objects);
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), steps);

    // Taken after the cancelled run; Added later compares the store with these keys to find what
    // the second run made.
    const std::set<LO::Key> before = Keys();
    // The first lambda makes the edit and the second checks the layout that results from it.
    OneUndoStep([&] {
        Answer([](NSWindow& w) {
            CreateTab(w, "\"Details\"");
            EXPECT_TRUE(IsEnabled(w, 1));
            CreateTab(w, "\"Appointments\"");
            CreateTab(w, "\"Notes\"");
            EXPECT_EQ(DialogListRows(w, CTabSetupDlog::kTabList),
                (std::vector<std::string> { "\"Details\"", "\"Appointments\"", "\"Notes\"" }));
            EXPECT_EQ(Items(w, CTabSetupDlog::kDefaultTab),
                (std::vector<std::string> { "\"Details\"", "\"Appointments\"", "\"Notes\"" }));
            // Item 1 is the second tab, "Appointments". The control stores the same index, counted
            // from 0, and the checks below expect 1.
            ChoosePopUp(w, CTabSetupDlog::kDefaultTab, 1);
            ChoosePopUp(w, CTabSetupDlog::kJustification, 1);
            Click(w, 1);
        });
        LAY_HandleCommand(*m_w, kInsertTabControl);
    }, [&] {
        const std::vector<LO*> added = Added(before);
        ASSERT_EQ(added.size(), 4u) << "the control and three panels, no placeholder";
        const Tab& tab = static_cast<const Tab&>(*added.front());
        // Confirms the kind before the members of a tab control are used through the cast
        // reference; GetKind itself belongs to every layout object.
        ASSERT_EQ(tab.GetKind(), LO::kTabControl);
        EXPECT_EQ(Labels(tab.GetKey()), (std::vector<std::string> { "\"Details\"", "\"Appointments\"", "\"Notes\"" }));
        EXPECT_EQ(static_cast<const Panel&>(Object(Panels(tab.GetKey())[0])).GetLabel().ToUTF8(), "Details")
            << "a text constant is kept as the literal label";
        EXPECT_EQ(tab.GetDefaultPanel(), 1) << "the second tab is in front";
        EXPECT_EQ(tab.GetJustification(), Tab::kCenter);
        EXPECT_EQ(tab.GetBounds().Width(), 290);
        EXPECT_EQ(tab.GetBounds().Height(), 170);
        for (LO::Key panel : Panels(tab.GetKey()))
            EXPECT_EQ(Object(panel).GetBounds(), tab.GetBounds()) << "each panel covers the control";
    });
    // Looks at the saved copy of the control and not at the open layout, to show that the edit
    // went further than the window.
    const auto stored = Stored(Added(before).front()->GetKey());
    ASSERT_TRUE(stored);
    EXPECT_EQ(static_cast<const Tab&>(*stored).GetDefaultPanel(), 1) << "saved";
}

// Works through one list step by step, and each row number refers to the list as the step before
// left it. The dialog is opened with the key of a panel, yet the control that holds the panel is
// the one changed.
TEST_F(TabControlSetupTest, AnExistingControlsTabsAreMovedRenamedAddedAndDeletedAsOneUndoStep)
{
    Select({ kAppointmentsPanel });
    OneUndoStep([&] {
        Answer([](NSWindow& w) {
            EXPECT_EQ(DialogListRows(w, CTabSetupDlog::kTabList),
                (std::vector<std::string> { "\"Appointments\"", "\"Invoices\"" }));
            EXPECT_TRUE(IsEnabled(w, 1));
            EXPECT_EQ(PopUp(w, CTabSetupDlog::kDefaultTab).indexOfSelectedItem(), 0);
            // Dragging the default tab down keeps it the default.
            NSIndexSet first;
            first.insert(0);
            // Dropping above row 2 of a two-row list means after the last row, so row 0 ends up
            // last.
            EXPECT_TRUE(List(w).dragRowsToRow(first, 2, NSTableViewDropAbove));
            EXPECT_EQ(DialogListRows(w, CTabSetupDlog::kTabList),
                (std::vector<std::string> { "\"Invoices\"", "\"Appointments\"" }));
            // The default belongs to the tab and not to its position: Appointments moved from 0 to
            // 1, and the selected item moved with it.
            EXPECT_EQ(PopUp(w, CTabSetupDlog::kDefaultTab).indexOfSelectedItem(), 1);

            PickRows(w, { 0 });
            EXPECT_EQ(Text(w, CTabSetupDlog::kTabName), "\"Invoices\"");
            // Picking a row puts its name in the field, so there is nothing to rename until the
            // text differs.
            EXPECT_FALSE(IsEnabled(w, CTabSetupDlog::kRename));
            Type(w, CTabSetupDlog::kTabName, "\"Billing\"");
            EXPECT_TRUE(IsEnabled(w, CTabSetupDlog::kRename)) << "the name differs from the row's";
            Click(w, CTabSetupDlog::kRename);
            CreateTab(w, "\"Notes\"");
            CreateTab(w, "\"Scratch\"");
            // A tab made here goes without a question.
            PickRows(w, { 3 });
            // Row 3 is "Scratch", after "Billing", "Appointments" and "Notes". No answer is pushed
            // for a question, since this tab did not exist before the dialog opened.
            Click(w, CTabSetupDlog::kDelete);
            EXPECT_EQ(DialogListRows(w, CTabSetupDlog::kTabList),
                (std::vector<std::string> { "\"Billing\"", "\"Appointments\"", "\"Notes\"" }));
            Click(w, 1);
        });
        EXPECT_TRUE(LAY_TabControlSetupDialog(*m_w, kAppointmentsPanel, false));
    }, [&] {
        // Compares keys, not names. Deleting the panels and making them again could give the same
        // labels but would lose the objects on them.
        EXPECT_EQ(Panels(kTabs)[0], kInvoicesPanel) << "the panels are the same objects, moved";
        EXPECT_EQ(Panels(kTabs)[1], kAppointmentsPanel);
        EXPECT_EQ(Labels(kTabs), (std::vector<std::string> { "\"Billing\"", "\"Appointments\"", "\"Notes\"" }));
        EXPECT_EQ(TabObject(kTabs).GetDefaultPanel(), 1) << "Appointments stays in front";
        EXPECT_EQ(Object(kAppointmentsPortal).GetContainer(), kAppointmentsPanel) << "a panel keeps its objects";
    });
}

// Deletes both tabs at once, first refusing the question and then agreeing. Both runs end with OK
// and an undo, so the second starts from the same layout as the first.
TEST_F(TabControlSetupTest, DeletingTabsAsksOncePerPressAndKeepsARefusedTab)
{
    const struct {
        const char* what;
        NSModalResponse answer;
        std::vector<std::string> rows;
        bool portalStays;
    } cases[] = {
        { "declined", NSAlertFirstButtonReturn, { "\"Appointments\"", "\"Invoices\"" }, true },
        { "confirmed", NSAlertSecondButtonReturn, {}, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy by value, because the layout itself is edited in place and could not serve for
        // the comparison after Undo.
        const Vireo::TNLayout before = *m_w->GetLayout();
        Answer([&](NSWindow& w) {
            PickRows(w, { 0, 1 });
            // Both tabs hold objects; one question for the two.
            NSModalAnswers::push({ c.answer, 0, {} });
            Click(w, CTabSetupDlog::kDelete);
            EXPECT_EQ(DialogListRows(w, CTabSetupDlog::kTabList), c.rows);
            EXPECT_EQ(IsEnabled(w, 1), !c.rows.empty()) << "no tabs, no OK";
            // OK is disabled while the list is empty, so the confirmed case needs a new tab before
            // the dialog can be closed with it.
            if (c.rows.empty())
                CreateTab(w, "\"Fresh\"");
            Click(w, 1);
        });
        EXPECT_TRUE(LAY_TabControlSetupDialog(*m_w, kTabs, false));
        // The portal lies on the Appointments panel, so whether it still exists tells whether that
        // panel was really deleted.
        EXPECT_EQ(Store().GetObject(kAppointmentsPortal) != nullptr, c.portalStays) << "objects go with their panel";
        if (!c.portalStays) {
            EXPECT_EQ(Labels(kTabs), (std::vector<std::string> { "\"Fresh\"" }));
        }
        m_w->GetCommandManager().Undo();
        EXPECT_TRUE(m_w->GetLayout()->SameAs(before));
    }
}

TEST_F(TabControlSetupTest, CancelChangesNothingAndALockedControlOpensReadOnly)
{
    const Vireo::TNLayout before = *m_w->GetLayout();
    const size_t steps = m_w->GetCommandManager().UndoCount();
    Answer([](NSWindow& w) {
        CreateTab(w, "\"More\"");
        Click(w, 2);
    });
    EXPECT_FALSE(LAY_TabControlSetupDialog(*m_w, kTabs, false));
    EXPECT_TRUE(m_w->GetLayout()->SameAs(before));
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), steps);

    // Adds the lock to the flags already there, so the control's other flags stay as they are.
    Store().SetFlags(kTabs, Object(kTabs).GetFlags() | LO::kLocked);
    Answer([](NSWindow& w) {
        EXPECT_EQ(DialogListRows(w, CTabSetupDlog::kTabList).size(), 2u) << "its tabs are listed";
        // Tag 1 is OK; the others are controls for editing. Cancel, tag 2, is checked separately
        // because it must stay usable to close the dialog.
        for (NSInteger tag : { 1, 101, 103, 104, 106, 108, 109, 110, 117, 118 })
            EXPECT_FALSE(IsEnabled(w, tag)) << tag;
        EXPECT_TRUE(IsEnabled(w, 2));
        Click(w, 2);
    });
    EXPECT_FALSE(LAY_TabControlSetupDialog(*m_w, kTabs, false));
    EXPECT_EQ(FindSelectedTabControl(Store()), nullptr) << "nothing selected";
    Select({ kInvoicesPanel });
    EXPECT_EQ(FindSelectedTabControl(Store()), &Object(kTabs)) << "a selected panel stands for its control";
}

TEST_F(TabControlSetupTest, TheTabWidthIsShownInTheChosenUnitAndStoredInPoints)
{
    TabObject(kTabs).SetTabWidth(72);
    TabObject(kTabs).SetWidthKind(Tab::kMinimumWidth);
    Answer([](NSWindow& w) {
        EXPECT_FALSE(IsHidden(w, CTabSetupDlog::kWidthValue));
        EXPECT_EQ(Text(w, CTabSetupDlog::kWidthValue), "1.000") << "72 points in inches";
        // The cases form a chain, each starting with the unit and value the one before left.
        // Reordering them changes the expected texts.
        const struct {
            NSInteger unit;
            const char* value;
            const char* shown;
        } cases[] = {
            { 1, nullptr, "2.540" },
            { 2, nullptr, "72" },
            { 0, nullptr, "1.000" },
            // Past the largest value of the unit it is cut to it.
            { 1, "500", "1155.946" },
            { 0, nullptr, "455.097" },
        };
        for (const auto& c : cases) {
            // A value is typed before the unit changes, so it counts in the old unit. Here 500 is
            // inches: that would be 1270 centimetres, but the field shows 1155.946, which is
            // 455.097 inches or about 32767 points. A null value leaves the field as it is.
            if (c.value)
                SetText(w, CTabSetupDlog::kWidthValue, c.value);
            ChoosePopUp(w, CTabSetupDlog::kUnitPopup, c.unit);
            EXPECT_EQ(Text(w, CTabSetupDlog::kWidthValue), c.shown) << c.unit;
        }
        ChoosePopUp(w, CTabSetupDlog::kUnitPopup, 2);
        // Typed while the unit is points, so no conversion applies and 90 is the number expected
        // in the control at the end.
        SetText(w, CTabSetupDlog::kWidthValue, "90");
        // The kinds without a value hide it.
        for (NSInteger kind : { 0, 2 }) {
            ChoosePopUp(w, CTabSetupDlog::kWidthKind, kind);
            EXPECT_TRUE(IsHidden(w, CTabSetupDlog::kWidthValue)) << kind;
            EXPECT_TRUE(IsHidden(w, CTabSetupDlog::kUnitPopup)) << kind;
        }
        // Item 4 is the fixed width. The value shows again after being hidden twice, and the 90
        // typed earlier must have survived that.
        ChoosePopUp(w, CTabSetupDlog::kWidthKind, 4);
        EXPECT_FALSE(IsHidden(w, CTabSetupDlog::kWidthValue));
        Click(w, 1);
    });
    EXPECT_TRUE(LAY_TabControlSetupDialog(*m_w, kTabs, false));
    EXPECT_EQ(TabObject(kTabs).GetWidthKind(), Tab::kFixedWidth);
    EXPECT_EQ(TabObject(kTabs).GetTabWidth(), 90);
    EXPECT_EQ(TabObject(kTabs).GetWidthUnit(), 2u);
}

// Calls the recorded edits directly, without the dialog, to check how they treat their indices:
// beyond either end, unchanged, on the front panel and out of range.
TEST_F(TabControlSetupTest, PanelEditsFollowTheirIndices)
{
    // Three tabs A, B, C on the Patient Form's control.
    LAY_TabPanelAdd(*m_w, kTabs, 99, u"\"C\"");
    // Each index counts the panels left by the step before. From Appointments and Invoices, adding
    // at 99 puts C last, deleting 0 removes Appointments, renaming 0 turns Invoices into B, and
    // adding at -4 puts A first, which gives A, B, C.
    TabPanelDelete(0).DoOperation(*m_w, kTabs);
    TabPanelRename(0, u"\"B\"").DoOperation(*m_w, kTabs);
    LAY_TabPanelAdd(*m_w, kTabs, -4, u"\"A\"");
    ASSERT_EQ(Labels(kTabs), (std::vector<std::string> { "\"A\"", "\"B\"", "\"C\"" }));
    EXPECT_EQ(Object(Panels(kTabs)[0]).GetStyle(), Object(kInvoicesPanel).GetStyle())
        << "inserted first, it takes the first panel's style";
    const Vireo::TNLayout abc = *m_w->GetLayout();
    // The target is the panel's index after the move: from 0 to 2, A leaves B, C and goes in
    // behind them. Index 3 lies past the last one, 2, so the order stays the same, as it does for
    // 1 to 1; both still report success.
    const struct {
        int32_t from, to;
        std::vector<std::string> order;
    } moves[] = {
        { 0, 2, { "\"B\"", "\"C\"", "\"A\"" } },
        { 2, 0, { "\"C\"", "\"A\"", "\"B\"" } },
        { 0, 3, { "\"A\"", "\"B\"", "\"C\"" } },
        { 1, 1, { "\"A\"", "\"B\"", "\"C\"" } },
    };
    // The layout is put back to A, B, C before each move, so the cases do not depend on one
    // another.
    for (const auto& m : moves) {
        *m_w->GetLayout() = abc;
        EXPECT_TRUE(TabPanelMove(m.from, m.to).DoOperation(*m_w, kTabs));
        EXPECT_EQ(Labels(kTabs), m.order) << m.from << " to " << m.to;
    }
    *m_w->GetLayout() = abc;
    // The front and default panel gives way to its neighbour.
    TabObject(kTabs).SetDefaultPanel(1);
    // The keys are kept before the deletion because the indices shift: once B is gone, index 1
    // means C.
    const LO::Key b = Panels(kTabs)[1], c = Panels(kTabs)[2];
    ASSERT_TRUE(Store().SetActivePanel(kTabs, b));
    EXPECT_TRUE(TabPanelDelete(1).DoOperation(*m_w, kTabs));
    EXPECT_EQ(Store().GetActivePanel(kTabs), c);
    // Looks the default up as a panel key. The index can stay at 1 and still name another panel,
    // so comparing the number alone would not show which tab became the default.
    EXPECT_EQ(Panels(kTabs)[size_t(TabObject(kTabs).GetDefaultPanel())], c);
    EXPECT_FALSE(TabPanelDelete(5).DoOperation(*m_w, kTabs)) << "no such panel";
    EXPECT_FALSE(TabPanelDelete(0).DoOperation(*m_w, kAppointmentsPortal)) << "not a tab control";
}

TEST_F(TabControlSetupTest, ASlideControlComesWithThreePanelsByCommandAndTool)
{
    ASSERT_TRUE(Enabled(kInsertSlideControl));
    m_w->GetSelectionViewManager()->SetLastMouseDown({ 300, 300 });
    const std::set<LO::Key> before = Keys();
    // No answer is prepared for this command: a slide control is inserted with its three panels
    // and opens no setup dialog.
    OneUndoStep([&] { LAY_HandleCommand(*m_w, kInsertSlideControl); }, [&] {
        const std::vector<LO*> added = Added(before);
        ASSERT_EQ(added.size(), 4u);
        EXPECT_EQ(added.front()->GetKind(), LO::kSlideControl);
        for (LO::Key panel : Panels(added.front()->GetKey())) {
            EXPECT_EQ(Object(panel).GetBounds(), added.front()->GetBounds());
            EXPECT_TRUE(static_cast<const Panel&>(Object(panel)).GetLabel().empty()) << "slide panels have no names";
        }
    });

    // The panel tool draws a tab control, set up in its dialog, or a slide control in its second mode.
    ControlMgr& controls = m_w->GetControlMgr();
    const Vireo::XRect anchor = Object(tn::test::kLastName).GetBounds();
    // Takes layout coordinates. PointAt wants an offset from an object, so the object's left and
    // top are subtracted first, and the drag lands on the same layout spot wherever that object
    // lies.
    auto at = [&](double x, double y) { return PointAt(tn::test::kLastName, { x - anchor.left, y - anchor.top }); };
    // The last column counts the control and its panels: one tab made in the dialog gives 2, a
    // cancelled dialog 0 and a slide control with its three panels 4.
    const struct {
        int mode;
        uint8_t kind;
        NSModalResponse answer;
        size_t added;
    } draws[] = {
        { 0, LO::kTabControl, NSModalResponseStop, 2 },
        { 0, LO::kTabControl, NSModalResponseCancel, 0 },
        { 1, LO::kSlideControl, NSModalResponseOK, 4 },
    };
    for (const auto& d : draws) {
        SCOPED_TRACE(int(d.kind));
        const std::set<LO::Key> keys = Keys();
        const size_t steps = m_w->GetCommandManager().UndoCount();
        controls.SetCurrentPanelToolMode(d.mode);
        controls.SetCurrentTool(ControlMgr::ToolOfCommand(kPanelTool));
        // The drag opens the setup dialog for a tab control, so its answer must be waiting before
        // the mouse moves. The slide control is drawn without one.
        if (d.kind == LO::kTabControl) {
            if (d.answer == NSModalResponseStop)
                Answer([](NSWindow& w) {
                    CreateTab(w, "\"Drawn\"");
                    Click(w, 1);
                });
            else
                NSModalAnswers::push({ NSModalResponseCancel, 0, {} });
        }
        // Draws an area 200 wide and 110 high. The panels must take that size, not the one a
        // control gets from the command.
        DragFromTo(at(450, 90), at(650, 200));
        const std::vector<LO*> added = Added(keys);
        ASSERT_EQ(added.size(), d.added) << (added.empty() ? std::string() : testing::PrintToString(Labels(added.front()->GetKey())));
        // A cancelled draw must leave the undo count as it was, so that a later Undo does not meet
        // an empty step.
        EXPECT_EQ(m_w->GetCommandManager().UndoCount(), steps + (d.added ? 1 : 0));
        if (d.added) {
            EXPECT_EQ(added.front()->GetKind(), d.kind);
            for (LO::Key panel : Panels(added.front()->GetKey()))
                EXPECT_EQ(Object(panel).GetBounds(), added.front()->GetBounds()) << "the panels take the drawn size";
            // The next one is drawn on the same spot.
            m_w->GetCommandManager().Undo();
            // Brings the window up to date after the undo, before the next drag goes to the same
            // spot.
            m_w->UpdateWindow();
        }
    }
}

}

namespace {

// Nests one panel control inside another, so the text is hidden twice: its slide is not the active
// one, and neither is the tab that holds the slide control. Entering the text must bring both
// panels to the front.
TEST_F(TabControlSetupTest, EnteringTextOnAPanelBehindAnotherBringsItsPanelsToTheFront)
{
    // A slide control on the Invoices tab, a text on its second slide.
    ASSERT_EQ(Store().GetActivePanel(kTabs), kAppointmentsPanel);
    ASSERT_FALSE(m_w->OpenLayout(true));
    // AddObject fills these in. The objects are moved into the store, so afterwards the test
    // reaches them by key and no longer through the pointers it created.
    LO::Key slide = LO::kNoObjectKey, text = LO::kNoObjectKey;
    auto control = LO::Create(LO::kSlideControl);
    control->SetBounds({ 300, 40, 400, 300 });
    ASSERT_FALSE(Store().AddObject(std::move(control), kInvoicesPanel, &slide));
    // The slide control needs its panels before the text can be added, since the text goes into
    // the second of them.
    LAY_SpecifySlideControl(*m_w, slide);
    ASSERT_EQ(Panels(slide).size(), 3u);
    auto words = LO::Create(LO::kText);
    words->SetBounds({ 320, 60, 340, 200 });
    ASSERT_FALSE(Store().AddObject(std::move(words), Panels(slide)[1], &text));
    m_w->UpdateWindow();
    ASSERT_EQ(Panels(slide).size(), 3u);
    // Makes sure that the second slide is not in front beforehand; otherwise the check after
    // entering the text would pass without anything having happened.
    ASSERT_NE(Store().GetActivePanel(slide), Panels(slide)[1]);

    ASSERT_FALSE(LAY_EnterLayoutText(*m_w, text, false, true));
    // The inner control is checked first and the outer one next. Bringing just the nearest panel
    // forward would leave the text hidden behind the Appointments tab.
    EXPECT_EQ(Store().GetActivePanel(slide), Panels(slide)[1]);
    EXPECT_EQ(Store().GetActivePanel(kTabs), kInvoicesPanel);
    // Ends the text entry that LAY_EnterLayoutText began, so that no object is still being edited
    // when the test finishes.
    m_w->GetDataEntryModel().ExitObject(true);
}

}
