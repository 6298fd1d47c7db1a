// The trigger dialogs over the primary file, driven through their windows
// (ticking rows, picking scripts, mode check boxes): the Script Triggers
// page of Layout Setup and the trigger setup of layout objects, what the
// file keeps, one undo step for OK and nothing for Cancel.
#include "DialogControls.h"
#include "ScriptRuntimeFixture.h"
#include "TriggerTestUtil.h"

#include "framework/CMacCmdUI.h"
#include "framework/CocoaBridge.h"
#include "framework/XResString.h"
#include "layoutmode/LAY.h"
#include "layoutmode/LaySetupTriggerPage.h"
#include "scripts/TNScriptTriggerSetupControllerMac.h"

#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSNumber.h"
#include "AppKit/NSString.h"
#include "AppKit/NSTabView.h"
#include "AppKit/NSTextField.h"
#include "Stratum/DBFileReference.h"
#include "Trellis/CommandManagerBase.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/TNLayoutCatalog.h"
#include "Trellis/TNScriptCatalog.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

using Trigger = Vireo::ScriptTrigger;
using LO = Vireo::LayoutObject;
using Page = LaySetupTriggerPage;
using Setup = TNScriptTriggerSetupControllerMac;
using tn::test::DialogControl;

constexpr uint32_t kSetScriptTriggers = 51346;
constexpr NSInteger kPickerList = 100, kPickerParameter = 111;
constexpr LO::Key kLastName = 4, kFirstName = 6;

NSView* OnTriggerPage(NSWindow& w, NSInteger tag)
{
    for (const auto& view : w.contentView()->subviews())
        if (auto* tabs = NSDynamicCast<NSTabView>(view.get())) {
            tabs->selectTabViewItemWithIdentifier("5033");
            return tabs->tabViewItemAtIndex(tabs->indexOfTabViewItemWithIdentifier("5033"))->viewWithTag(tag);
        }
    return nullptr;
}

NSTableView& Table(NSView* v) { return *NSDynamicCast<NSTableView>(v); }
std::string Text(NSView* v) { return NSDynamicCast<NSControl>(v)->stringValue(); }

// A cell of a table as its data source gives it: text, or a check box's number.
std::string Cell(NSTableView& table, NSInteger row, size_t column)
{
    NSRef<NSObject> value
        = table.dataSource()->tableViewObjectValueForTableColumnRow(table, table.tableColumns()[column].get(), row);
    if (auto* number = NSDynamicCast<NSNumber>(value.get()))
        return std::to_string(number->intValue());
    auto* text = NSDynamicCast<NSString>(value.get());
    return text ? text->UTF8String() : "";
}

std::vector<std::string> Column(NSTableView& table, size_t column)
{
    std::vector<std::string> out;
    for (NSInteger row = 0; row < table.numberOfRows(); ++row)
        out.push_back(Cell(table, row, column));
    return out;
}

// The next modal run ends after the action has worked its window, with
// the response of the button the action pressed last.
void Answer(std::function<void(NSWindow&)> action, NSModalResponse response = NSModalResponseStop)
{
    NSModalAnswers::push({ response, 0, [action](NSWindow* w) {
                              ASSERT_NE(w, nullptr);
                              action(*w);
                          } });
}

// The next script picker takes the script with the parameter, or cancels.
void AnswerPicker(const char* script, const std::string& parameter = {})
{
    Answer(
        [script, parameter](NSWindow& w) {
            if (!script) {
                CocoaPerformClick(DialogControl(w, 2));
                return;
            }
            tn::test::DialogPickRow(w, kPickerList, script);
            NSDynamicCast<NSTextField>(DialogControl(w, kPickerParameter))->setStringValue(parameter);
            CocoaPerformClick(DialogControl(w, 1));
        },
        script ? 1 : 2);
}

class TriggerDialogsTest : public ScriptRuntimeTest {
protected:
    void SetUp() override
    {
        ScriptRuntimeTest::SetUp();
        NSModalAnswers::clear();
        ASSERT_FALSE(m_w->SetUserMode(Vireo::DataEntryView::kLayoutMode));
    }
    void TearDown() override
    {
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "every scripted answer was taken";
        NSModalAnswers::clear();
        ScriptRuntimeTest::TearDown();
    }
    Vireo::TNLayout& L() { return *m_w->GetLayout(); }
    LO& Object(LO::Key key) { return *L().GetObjectStore().GetObject(key); }
    Trigger Make(uint16_t id, const char16_t* script, uint32_t modes, const char16_t* parameter = nullptr)
    {
        return tn::test::MakeTrigger(*m_fu, id, script, modes, parameter);
    }
    void Select(const std::vector<LO::Key>& keys)
    {
        Vireo::LayoutObjectStore& store = L().GetObjectStore();
        for (const LO* o : store.GetAllObjects())
            store.SetFlags(o->GetKey(), o->GetFlags() & ~uint32_t(LO::kSelected));
        for (LO::Key key : keys)
            store.SetFlags(key, Object(key).GetFlags() | LO::kSelected);
    }
    bool Enabled(uint32_t id)
    {
        CMacTestCmdUI ui;
        ui.m_nID = id;
        LAY_UpdateCommand(m_w, &ui);
        return ui.m_bEnabled;
    }
    // The change is one undo step that undo takes back and redo gives again.
    void OneUndoStep(const std::function<void()>& change, const std::function<void()>& check)
    {
        Vireo::CommandManagerBase& undo = m_w->GetCommandManager();
        const size_t steps = undo.UndoCount();
        const Vireo::TNLayout before = L();
        change();
        ASSERT_EQ(undo.UndoCount(), steps + 1);
        check();
        const Vireo::TNLayout after = L();
        undo.Undo();
        EXPECT_TRUE(L().SameAs(before));
        undo.Redo();
        EXPECT_TRUE(L().SameAs(after));
    }
    // The window's layout as the file holds it after the edits are saved.
    const Vireo::TNLayout& Saved()
    {
        EXPECT_FALSE(LAY_Commit(*m_w, Ask::No, StayInLayoutMode::Yes));
        return *m_fu->GetLayoutCatalog().GetLayout(m_w->GetLayoutKey());
    }
};

// The page lists the layout's events in their fixed order with a stored
// record-load trigger ticked and selected; ticking
// the layout-enter row asks for its script at once, the mode boxes edit
// it, and OK stores both triggers as one undo step the file keeps.
TEST_F(TriggerDialogsTest, TheLayoutSetupPageSetsTriggersAsOneUndoStep)
{
    L().SetScriptTrigger(Make(Trigger::kOnRecordLoad, u"New Appointment", Trigger::kBrowseMode));
    std::vector<std::string> checks;
    std::string selectedEvent, script, afterPick;
    bool previewShown = true, previewShownForEnter = false;
    OneUndoStep(
        [&] {
            Answer([&](NSWindow& w) {
                NSTableView& list = Table(OnTriggerPage(w, Page::kList));
                checks = Column(list, 0);
                selectedEvent = Text(OnTriggerPage(w, Page::kEventName));
                script = Text(OnTriggerPage(w, Page::kScriptName));
                previewShown = !OnTriggerPage(w, Page::kPreviewMode)->isHidden();
                // Row 4 is the layout-enter event: ticking it opens the picker.
                AnswerPicker("Show Patient List", "\"from setup\"");
                list.clickRowColumn(4, 0);
                afterPick = Text(OnTriggerPage(w, Page::kScriptName));
                previewShownForEnter = !OnTriggerPage(w, Page::kPreviewMode)->isHidden();
                CocoaPerformClick(OnTriggerPage(w, Page::kFindMode));
                CocoaPerformClick(DialogControl(w, 1));
            });
            LAY_SetOptions(*m_w);
        },
        [&] {
            const Trigger* enter = L().GetScriptTrigger(Trigger::kOnLayoutEnter, false);
            ASSERT_NE(enter, nullptr);
            EXPECT_EQ(*enter, Make(Trigger::kOnLayoutEnter, u"Show Patient List", Trigger::kBrowseMode | Trigger::kFindMode,
                                  u"\"from setup\""));
            EXPECT_NE(L().GetScriptTrigger(Trigger::kOnRecordLoad, false), nullptr) << "the stored trigger stays";
        });
    EXPECT_EQ(checks, (std::vector<std::string> { "0", "0", "0", "1", "0", "0", "0", "0", "0", "0", "0", "0" }));
    EXPECT_EQ(selectedEvent, "OnRecordLoad");
    EXPECT_EQ(script, "(New Appointment)");
    EXPECT_TRUE(previewShown) << "a record load may fire in preview mode";
    EXPECT_EQ(afterPick, "(Show Patient List)");
    EXPECT_TRUE(previewShownForEnter);

    const Vireo::TNLayout& stored = Saved();
    ASSERT_NE(stored.GetScriptTrigger(Trigger::kOnLayoutEnter, false), nullptr);
    EXPECT_EQ(stored.GetScriptTrigger(Trigger::kOnLayoutEnter)->GetModeFlags(), Trigger::kBrowseMode | Trigger::kFindMode);
}

// A trigger on a script of a referenced file that is closed reads as not
// available on the page; showing it opens no file and asks for no login.
TEST_F(TriggerDialogsTest, ATriggerOnAClosedReferencedFilesScriptReadsAsNotAvailable)
{
    std::filesystem::copy_file(TN_PRIMARY_FILE, m_dir / "Praxis B.tnp12");
    Vireo::DBFileRefCatalog refs(m_fu->GetFile());
    Vireo::DBFileReference ref(refs);
    ASSERT_FALSE(ref.Create(u"Praxis B"));
    ASSERT_FALSE(ref.SetUniversalPathListFromString(u"file:Praxis B.tnp12", u"\r"));
    ASSERT_FALSE(ref.Commit());
    // The copy holds the script under the key it has here.
    Trigger elsewhere = Make(Trigger::kOnRecordLoad, u"Start Practice Day", Trigger::kBrowseMode);
    elsewhere.SetFileReferenceKey(ref.GetKey());
    L().SetScriptTrigger(elsewhere);
    auto& ui = dynamic_cast<tn::test::ScriptedSessionUI&>(m_session.GetUI());
    ui.asked.clear();
    const int accounts = ui.accountAsked;
    std::string script, listed;
    Answer([&](NSWindow& w) {
        script = Text(OnTriggerPage(w, Page::kScriptName));
        NSTableView& list = Table(OnTriggerPage(w, Page::kList));
        listed = Cell(list, 3, list.tableColumns().size() - 1);
        CocoaPerformClick(DialogControl(w, 2));
    }, 2);
    LAY_SetOptions(*m_w);
    EXPECT_EQ(script, XGetResString(129, 154).ToUTF8());
    EXPECT_NE(listed.find("Praxis B"), std::string::npos) << listed;
    EXPECT_NE(listed.find(XGetResString(129, 157).ToUTF8()), std::string::npos) << listed;
    EXPECT_EQ(m_session.GetFileUserCount(), 1u) << "no file was opened";
    EXPECT_TRUE(ui.asked.empty());
    EXPECT_EQ(ui.accountAsked, accounts) << "no login was asked";
}

// Cancel leaves the layout's triggers and the undo stack as they were;
// ticking a row and cancelling its picker leaves the row off; OK without
// an edit writes nothing.
TEST_F(TriggerDialogsTest, CancelAndUneditedOKLeaveTheTriggersAlone)
{
    for (const long button : { 2L, 1L }) {
        SCOPED_TRACE(button);
        const Vireo::TNLayout before = L();
        const size_t steps = m_w->GetCommandManager().UndoCount();
        std::string checkAfterCancelledPick;
        Answer([&](NSWindow& w) {
            NSTableView& list = Table(OnTriggerPage(w, Page::kList));
            AnswerPicker(nullptr);
            list.clickRowColumn(0, 0);
            checkAfterCancelledPick = Cell(list, 0, 0);
            if (button == 2) {
                AnswerPicker("New Appointment");
                list.clickRowColumn(1, 0);
                CocoaPerformClick(OnTriggerPage(w, Page::kBrowseMode));
            }
            CocoaPerformClick(DialogControl(w, NSInteger(button)));
        });
        LAY_SetOptions(*m_w);
        EXPECT_EQ(checkAfterCancelledPick, "0");
        EXPECT_TRUE(L().SameAs(before));
        EXPECT_EQ(m_w->GetCommandManager().UndoCount(), steps);
    }
}

// The trigger setup of two selected fields shows the exit trigger only one
// has as mixed and the panel-switch row grey; clicking cycles the mixed row off,
// ticking the enter row picks its script, and OK sets the enter trigger on
// both fields and removes the exit trigger as one undo step.
TEST_F(TriggerDialogsTest, TheTriggerSetupEditsTheSelectedObjectsAsOneUndoStep)
{
    Select({});
    EXPECT_FALSE(Enabled(kSetScriptTriggers)) << "no object selected";
    Object(kLastName).SetScriptTrigger(Make(Trigger::kOnObjectExit, u"New Appointment", Trigger::kBrowseMode));
    Select({ kLastName, kFirstName });
    ASSERT_TRUE(Enabled(kSetScriptTriggers));
    std::vector<std::string> events, checks;
    bool panelSelectable = true;
    std::string exitAfterClick, eventName;
    OneUndoStep(
        [&] {
            Answer([&](NSWindow& w) {
                NSTableView& table = Table(DialogControl(w, Setup::kTable));
                checks = Column(table, 0);
                events = Column(table, 1);
                table.clickRowColumn(4, 1);
                panelSelectable = table.selectedRow() == 4;
                table.clickRowColumn(3, 0);
                exitAfterClick = Cell(table, 3, 0);
                AnswerPicker("Show Patient List", "Get ( RecordID )");
                table.clickRowColumn(0, 0);
                eventName = Text(DialogControl(w, Setup::kEventName));
                CocoaPerformClick(DialogControl(w, Setup::kFindCheckbox));
                CocoaPerformClick(DialogControl(w, 1));
            }, 1);
            ASSERT_TRUE(LAY_IsSelectionCommand(kSetScriptTriggers));
            LAY_HandleCommand(*m_w, kSetScriptTriggers);
        },
        [&] {
            const Trigger expected = Make(Trigger::kOnObjectEnter, u"Show Patient List",
                Trigger::kBrowseMode | Trigger::kFindMode, u"Get ( RecordID )");
            for (LO::Key key : { kLastName, kFirstName }) {
                ASSERT_NE(Object(key).GetScriptTrigger(Trigger::kOnObjectEnter, false), nullptr) << key;
                EXPECT_EQ(*Object(key).GetScriptTrigger(Trigger::kOnObjectEnter), expected);
                EXPECT_EQ(Object(key).GetScriptTrigger(Trigger::kOnObjectExit), nullptr) << key;
            }
        });
    EXPECT_EQ(events, (std::vector<std::string> { "OnObjectEnter", "OnObjectKeystroke", "OnObjectModify", "OnObjectExit",
                          "OnPanelSwitch" }));
    EXPECT_EQ(checks, (std::vector<std::string> { "0", "0", "0", "-1", "0" }));
    EXPECT_FALSE(panelSelectable) << "fields switch no panels";
    EXPECT_EQ(exitAfterClick, "0") << "mixed, then off";
    EXPECT_EQ(eventName, "OnObjectEnter");
    const LO* stored = Saved().GetObjectStore().GetObject(kFirstName);
    ASSERT_NE(stored, nullptr);
    EXPECT_NE(stored->GetScriptTrigger(Trigger::kOnObjectEnter, false), nullptr);
}

// Cancel of the trigger setup changes nothing and leaves no undo step.
TEST_F(TriggerDialogsTest, CancelOfTheTriggerSetupChangesNothing)
{
    Object(kLastName).SetScriptTrigger(Make(Trigger::kOnObjectExit, u"New Appointment", Trigger::kBrowseMode));
    Select({ kLastName });
    const Vireo::TNLayout before = L();
    const size_t steps = m_w->GetCommandManager().UndoCount();
    Answer([&](NSWindow& w) {
        NSTableView& table = Table(DialogControl(w, Setup::kTable));
        EXPECT_EQ(table.selectedRow(), 3) << "the first row that is on";
        table.clickRowColumn(3, 0);
        CocoaPerformClick(DialogControl(w, 2));
    }, 2);
    LAY_HandleCommand(*m_w, kSetScriptTriggers);
    EXPECT_TRUE(L().SameAs(before));
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), steps);
}

}
