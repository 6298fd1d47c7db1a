/*
 * Runs the program's commands by number against real document windows in a headless application
 * and checks the records, layouts, dialogs, clipboard and files they leave behind. A test
 * schedules its body as a timed event, and app.Main then runs the event loop until the quit item,
 * 57665, ends it. Dialogs, alerts and context menus run inside the command that opens them, so
 * their answers have to be queued beforehand, and an answer count back at 0 shows that the dialog
 * came up. Object keys, positions and record counts rest on the content of the Praxis file, so a
 * change to that file changes the numbers here.
 */
#include "ProgramShellFixture.h"

#include "app/AppCommand.h"
#include "dialogs/CursorStack.h"
#include "dialogs/CSpecifyFieldDialog.h"
#include "dialogs/StandardAlert.h"
#include "app/AppUpdateCommand.h"
#include "app/SoundPlayback.h"
#include "app/Globals.h"
#include "app/MenuState.h"
#include "app/CNotifyCloseDlog.h"
#include "dialogs/CertInfo.h"
#include "app/CReceiveMsgDlg.h"
#include "app/TNAppFileUser.h"
#include "app/TNAppSession.h"
#include "app/SystemFormats.h"
#include "docwindow/NotificationConsolidator.h"
#include "schema/ManageLayoutsManager.h"
#include "schema/ManageLayoutsUI.h"
#include "DesignSurface/PrintSettings.h"
#include "DesignSurface/PageFormat.h"
#include "app/TNDocPrintDialogAccessory1.h"
#include "app/TNDocPrintDialog.h"
#include "app/PageFormatDialog.h"
#include "browse/ActiveObject.h"
#include "browse/BRWS.h"
#include "browse/CFindReplaceData.h"
#include "text/XInteractiveText.h"
#include "docwindow/DocWindowStatusController.h"
#include "docwindow/DocWindowStatusModel.h"
#include "docwindow/CVGutterCellView.h"
#include "docwindow/CVGutterView.h"
#include "docwindow/DocViewController.h"
#include "docwindow/ScrollerViewController.h"
#include "docwindow/ControlMgr.h"
#include "docwindow/NovaLayoutViewController.h"
#include "DesignSurface/MultiRowViewBuilder.h"
#include "Lattice/ScrollView.h"
#include "docwindow/GutterViewController.h"
#include "docwindow/NovaDocPreviewController.h"
#include "docwindow/NovaDocPreviewControllerMac.h"
#include "docwindow/CVPreviewDisplay.h"
#include "text/XScrap.h"
#include "DesignSurface/NovaLayoutObjectRenderProxyManager.h"
#include "DesignSurface/PartsView.h"
#include "Lattice/IEvent.h"
#include "Lattice/IGraphics.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/LayoutPartList.h"
#include "Trellis/PortalLayoutObject.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNLayoutCatalog.h"
#include "Trellis/WindowState.h"
#include "Trellis/TNRowSet.h"
#include "Trellis/TNEngineRowSet.h"
#include "docwindow/DocWinControllerMac.h"
#include "docwindow/DocWindowShell.h"
#include "ProgramDocWindowShell.h"
#include "docwindow/TNDocWindow.h"
#include "framework/CMacCmdUI.h"
#include "framework/CMacKeyDownEvent.h"
#include "framework/MFAppDelegate.h"
#include "framework/CocoaBridge.h"
#include "framework/XListDataSpec.h"
#include "framework/XIndexedCmd.h"
#include "schema/CAskPasswordDlog.h"

#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSSavePanel.h"
#include "AppKit/NSMenu.h"
#include "AppKit/NSPrintPanel.h"
#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSPageLayout.h"
#include "AppKit/NSButton.h"
#include "AppKit/NSColorWell.h"
#include "AppKit/NSColor.h"
#include "AppKit/NSPasteboard.h"
#include "AppKit/NSPasteboardTypes.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSWindow.h"
#include "AppKit/NSApplication.h"
#include "AppKit/NSEvent.h"
#include "CommandOutput.h"
#include "HeadlessApp.h"
#include "Stratum/DBField.h"
#include "Stratum/DBFontManager.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBTableProxy.h"
#include "Stratum/DBCatalog.h"
#include "Stratum/DBUserAccountCatalog.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNCustomMenuCatalog.h"
#include "Trellis/TNCustomMenuSetCatalog.h"
#include "Trellis/TNScriptCatalog.h"
#include "Trellis/TNSolutionStore.h"

#include "framework/XDoColorDialog.h"
#include "framework/XURL.h"

#include "framework/XFontMenu.h"
#include "framework/XMenu.h"
#include "DesignSurface/GuideView.h"
#include "layoutmode/GuideViewManager.h"
#include "layoutmode/LAY.h"
#include "layoutmode/LAY_ContextMenu.h"
#include "docwindow/RULER.h"
#include "layoutmode/LAY_GroupSelection.h"
#include "layoutmode/LAY_TextObject.h"
#include "layoutmode/LMU_Command.h"
#include "layoutmode/LMU_ParagraphFormatCommand.h"
#include "layoutmode/SelectionPropMgr.h"
#include "layoutmode/SelectionViewManager.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/TextLayoutObject.h"
#include "Trellis/FieldLayoutObject.h"
#include "DialogControls.h"
#include "Trellis/TNLayout.h"

#include <gtest/gtest.h>
#include <cairo.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <tuple>

namespace {

using tn::test::HeadlessApp;
using View = Vireo::DataEntryView;

// The delete confirmations put Cancel first, as their default.
constexpr NSModalResponse kCancelButton = NSAlertFirstButtonReturn, kDeleteButton = NSAlertSecondButtonReturn;

bool Enabled(unsigned int id)
{
    CMacTestCmdUI ui;
    ui.m_nID = id;
    AppUpdateCommand(nullptr, &ui, Scripted::No);
    return ui.m_bEnabled;
}

// Walks one window through modes, records, omitting, zoom and delete, each step building on the
// state the one before left. The two events are scheduled first and Main is called last, because
// the body needs a running program. The quit event at 0.3 lies after the body at 0.2, and if it
// never ended the program the horizon check would fail.
TEST(DocWindowCommandTest, MenuCommandsActOnTheFrontDocumentWindow)
{
    HeadlessApp headless(60);
    ProgramShellApp app;
    tn::test::TempDir dir;
    headless.at(0.2, [&] {
        TNDocWindow* window = OpenPraxis(dir);
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(CTNNovaApp::TopDocumentWindow(false, true), window);
        EXPECT_EQ(window->GetWindowController()->GetNativeWindowPtr()->title(), "Praxis") << "named after its file";
        // The body runs at 0.2, so more than 0.1 seconds have gone by without any activity. The
        // check after the mode commands finds the clock back at nearly zero, which shows that
        // commands reset it.
        EXPECT_GT(app.GetSession()->SecondsIdle(), 0.1);

        // Modes: each item is enabled with a window in front and switches it.
        struct ModeCase {
            unsigned int id;
            int16_t mode;
        };
        // Browse mode has to be the last entry, since the record commands further down run in the
        // mode this loop leaves behind.
        for (ModeCase c : { ModeCase { 49158, View::kFindMode }, ModeCase { 49157, View::kPreviewMode },
                 ModeCase { 49155, View::kBrowseMode } }) {
            SCOPED_TRACE(c.id);
            EXPECT_TRUE(Enabled(c.id));
            EXPECT_TRUE(AppExecuteCommand(nullptr, c.id, Scripted::No, Confirm::Yes));
            EXPECT_EQ(window->GetUserMode(), c.mode);
        }
        // A command counts as the user's activity.
        EXPECT_LT(app.GetSession()->SecondsIdle(), 1e-9);
        // Layout mode is refused while the window's flag word locks it.
        window->SetFlag(0x8, true);
        // The flag 0x8 is checked on both paths: the menu item is off, and running the command
        // anyway returns false and leaves the mode alone. The flag is cleared again right after,
        // or it would hold for the rest of the test.
        EXPECT_FALSE(Enabled(49156));
        EXPECT_FALSE(AppExecuteCommand(nullptr, 49156, Scripted::No, Confirm::Yes));
        EXPECT_EQ(window->GetUserMode(), View::kBrowseMode);
        window->SetFlag(0x8, false);

        // Records: next and previous stop at the ends of the found set.
        const int64_t count = window->GetRowSet()->GetRowCount();
        ASSERT_GE(count, 2);
        EXPECT_EQ(window->GetCursor(), 0);
        EXPECT_TRUE(AppExecuteCommand(nullptr, 49249, Scripted::No, Confirm::Yes));
        EXPECT_EQ(window->GetCursor(), 1);
        EXPECT_TRUE(AppExecuteCommand(nullptr, 49300, Scripted::No, Confirm::Yes)); // the alias of next record
        // With exactly two records the second step stays on index 1, with three or more it reaches
        // index 2. The minimum covers both.
        EXPECT_EQ(window->GetCursor(), std::min<int64_t>(2, count - 1));
        // The cursor is at index 2 at most, so five steps back go past the start. Ending at 0
        // shows that the command stops at the first record and does not wrap around.
        for (int i = 0; i < 5; ++i)
            AppExecuteCommand(nullptr, 49250, Scripted::No, Confirm::Yes);
        EXPECT_EQ(window->GetCursor(), 0);

        // New record, then delete it again (the window confirms).
        EXPECT_TRUE(AppExecuteCommand(nullptr, 50157, Scripted::No, Confirm::Yes));
        EXPECT_EQ(window->GetRowSet()->GetRowCount(), count + 1);
        // The cursor counts from 0, so the old record count is the index of the appended record:
        // New Record also makes the new one current.
        EXPECT_EQ(window->GetCursor(), count);
        // Queued before the command, because the confirmation runs inside AppExecuteCommand.
        // Without an answer the alert falls back to Cancel and the record would stay.
        NSModalAnswers::push({ kDeleteButton, 0, nullptr });
        EXPECT_TRUE(AppExecuteCommand(nullptr, 50235, Scripted::No, Confirm::Yes));
        EXPECT_EQ(window->GetRowSet()->GetRowCount(), count);
        // Omit one, omit multiple (its dialog left at one and confirmed),
        // and show all brings them back; the omitted records stay in the file.
        EXPECT_TRUE(AppExecuteCommand(nullptr, 50162, Scripted::No, Confirm::Yes));
        struct OneShell : ProgramDocWindowShell {
            bool AskOmitCount(TNDocWindow&, long long&) override { return true; }
        } one;
        // DOCWINDOW_InstallShell returns the shell it replaces. That one goes back straight after
        // the command, so that the local shell is not used any longer than needed and later
        // questions reach the program's own shell again.
        DocWindowShell* program = DOCWINDOW_InstallShell(&one);
        EXPECT_TRUE(AppExecuteCommand(nullptr, 50163, Scripted::No, Confirm::Yes));
        DOCWINDOW_InstallShell(program);
        // Two records are missing from the found set: one taken out by 50162, and one by 50163,
        // whose offered count AskOmitCount confirms without changing it.
        EXPECT_EQ(window->GetRowSet()->GetRowCount(), count - 2);
        EXPECT_TRUE(AppExecuteCommand(nullptr, 50164, Scripted::No, Confirm::Yes));
        EXPECT_EQ(window->GetRowSet()->GetRowCount(), count);

        // View styles, and zoom through the window's controls.
        EXPECT_TRUE(AppExecuteCommand(nullptr, 50198, Scripted::No, Confirm::Yes));
        EXPECT_EQ(window->GetViewStyle(), View::kListView);
        AppExecuteCommand(nullptr, 50197, Scripted::No, Confirm::Yes);
        EXPECT_TRUE(AppExecuteCommand(nullptr, 49254, Scripted::No, Confirm::Yes));
        EXPECT_GT(window->GetControlMgr().GetScaleSetting(), 1.0f);
        EXPECT_TRUE(AppExecuteCommand(nullptr, 49255, Scripted::No, Confirm::Yes));
        // One step in and one step out have to cancel each other exactly, so the scale is compared
        // with 1 and not just with the value before.
        EXPECT_FLOAT_EQ(window->GetControlMgr().GetScaleSetting(), 1.0f);

        // Delete all records empties the found set.
        NSModalAnswers::push({ kDeleteButton, 0, nullptr });
        EXPECT_TRUE(AppExecuteCommand(nullptr, 50159, Scripted::No, Confirm::Yes));
        EXPECT_EQ(window->GetRowSet()->GetRowCount(), 0);
        // An empty found set has no current record, and the cursor says so with -1 rather than 0.
        EXPECT_EQ(window->GetCursor(), -1);
        // Show All is what tells deleting from omitting. After the two omits above it brought the
        // count back, while here it finds nothing to bring back.
        EXPECT_TRUE(AppExecuteCommand(nullptr, 50164, Scripted::No, Confirm::Yes));
        EXPECT_EQ(window->GetRowSet()->GetRowCount(), 0) << "the records are gone from the file";
    });
    headless.at(0.3, [&] { ChooseMenuItem(57665); });
    app.Main(0, nullptr);
    EXPECT_FALSE(headless.horizonReached());
}

// Deletes two appointments of one patient, once with the command for related records and once with
// Delete Record, and checks after each that the patient is still there. The window and the number
// of patients are kept outside the event's lambda, because the helper that looks at the portal
// needs the window as well.
TEST(DocWindowCommandTest, DeleteWithAWholePortalRowSelectedDeletesItsRelatedRecordOnly)
{
    constexpr Vireo::LayoutObject::Key kAppointments = 15;
    HeadlessApp headless(60);
    ProgramShellApp app;
    tn::test::TempDir dir;
    TNDocWindow* window = nullptr;
    int64_t patients = 0;
    // Gives the related record in a portal row, counted from 1, or 0 when the row has none. So
    // related(2) turning 0 while related(1) stays other than 0 shows that exactly the selected row
    // went. It reads the window pointer when called, so it must not be used before the window is
    // open.
    auto related = [&](int64_t row) {
        const auto* portal = static_cast<const Vireo::PortalLayoutObject*>(window->GetLayout()->GetObjectStore().GetObject(kAppointments));
        return portal->GetRelatedRecord(*window, window->GetCurrentRecordID(), row);
    };
    headless.at(0.2, [&] {
        window = OpenPraxis(dir);
        ASSERT_NE(window, nullptr);
        patients = window->GetRowSet()->GetRowCount();
        EXPECT_FALSE(Enabled(50234)) << "no portal row is selected";
        // The last argument is the portal row. The target is the portal object itself and not a
        // field inside it, which is how a whole row gets selected.
        ASSERT_FALSE(window->GetDataEntryModel().GotoObject(kAppointments, 1, 2));
        EXPECT_TRUE(Enabled(50234));
        ASSERT_NE(related(2), 0u);
        NSModalAnswers::push({ kDeleteButton, 0, nullptr });
        EXPECT_TRUE(AppExecuteCommand(nullptr, 50234, Scripted::No, Confirm::Yes));
        EXPECT_EQ(related(2), 0u) << "Anna Becker's second appointment is gone";
        EXPECT_NE(related(1), 0u);
        EXPECT_EQ(window->GetRowSet()->GetRowCount(), patients) << "the patient stays";
        // With its row deleted nothing is selected any more, so the command is off until the next
        // GotoObject selects the row that is left.
        EXPECT_FALSE(Enabled(50234));
        // Records › Delete Record with a row selected means the row.
        ASSERT_FALSE(window->GetDataEntryModel().GotoObject(kAppointments, 1, 1));
        NSModalAnswers::push({ kDeleteButton, 0, nullptr });
        EXPECT_TRUE(AppExecuteCommand(nullptr, 50158, Scripted::No, Confirm::Yes));
        EXPECT_EQ(related(1), 0u);
        EXPECT_EQ(window->GetRowSet()->GetRowCount(), patients);
    });
    headless.at(0.3, [&] { ChooseMenuItem(57665); });
    app.Main(0, nullptr);
    EXPECT_FALSE(headless.horizonReached());
}

// Cancels each of the four delete commands once and compares the found set and the portal rows
// afterwards, so that a command which deletes before it asks fails here. At the end one delete
// runs without confirmation, to show that the question depends on the Confirm argument and not on
// the command.
TEST(DocWindowCommandTest, DeletingAsksFirstAndCancelDeletesNothing)
{
    constexpr Vireo::LayoutObject::Key kAppointments = 15;
    HeadlessApp headless(60);
    ProgramShellApp app;
    tn::test::TempDir dir;
    headless.at(0.2, [&] {
        TNDocWindow* window = OpenPraxis(dir);
        ASSERT_NE(window, nullptr);
        const int64_t patients = window->GetRowSet()->GetRowCount();
        // Counts the portal's rows by asking for row 1, 2 and so on until the answer is 0. With
        // two related records the third request ends the loop and the result is 2.
        auto appointments = [&] {
            const auto* portal = static_cast<const Vireo::PortalLayoutObject*>(
                window->GetLayout()->GetObjectStore().GetObject(kAppointments));
            int64_t n = 0;
            while (portal->GetRelatedRecord(*window, window->GetCurrentRecordID(), n + 1))
                ++n;
            return n;
        };
        const int64_t rows = appointments();
        // More than one row is needed so that the portal holds something a wrongly deleted row
        // would be missed from.
        ASSERT_GT(rows, 1);
        const std::string found = std::to_string(patients);
        // selectRow says whether a portal row is selected before the command. For 50158 this
        // decides the message: with a row selected it asks about the related record, while 50235
        // without a selection asks about the record itself.
        struct Case {
            unsigned command;
            bool selectRow;
            std::string message;
        } cases[] = {
            { 50235, false, "Permanently delete this record? This cannot be undone." },
            { 50158, true, "Permanently delete this related record? This cannot be undone." },
            { 50234, true, "Permanently delete this related record? This cannot be undone." },
            { 50159, false, "Permanently delete all " + found + " records of the found set? This cannot be undone." },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.command);
            if (c.selectRow) {
                ASSERT_FALSE(window->GetDataEntryModel().GotoObject(kAppointments, 1, 1));
            }
            // The last alert is remembered from command to command. Without clearing it, the
            // message of the case before could pass for one that this command never showed.
            ClearLastStandardAlert();
            NSModalAnswers::push({ kCancelButton, 0, nullptr });
            EXPECT_TRUE(AppExecuteCommand(nullptr, c.command, Scripted::No, Confirm::Yes));
            ASSERT_TRUE(LastStandardAlert()) << "the user was asked";
            EXPECT_EQ(LastStandardAlert()->message.ToUTF8(), c.message);
            EXPECT_EQ(window->GetRowSet()->GetRowCount(), patients);
            EXPECT_EQ(appointments(), rows);
        }
        // Unanswered, the alert's default is Cancel.
        EXPECT_TRUE(AppExecuteCommand(nullptr, 50235, Scripted::No, Confirm::Yes));
        EXPECT_EQ(window->GetRowSet()->GetRowCount(), patients);
        // Without confirmation (a script step without its dialog) nobody is asked.
        ClearLastStandardAlert();
        EXPECT_TRUE(AppExecuteCommand(nullptr, 50235, Scripted::No, Confirm::No));
        EXPECT_FALSE(LastStandardAlert());
        EXPECT_EQ(window->GetRowSet()->GetRowCount(), patients - 1);
    });
    headless.at(0.3, [&] { ChooseMenuItem(57665); });
    app.Main(0, nullptr);
    EXPECT_FALSE(headless.horizonReached());
}

// Takes one undo step back and forth with the menu commands, then calls DoUndo directly at the
// point where there is nothing left to redo. The object's bounds are compared as a whole each
// time, so a change of any edge shows.
TEST(DocWindowCommandTest, UndoAndRedoOfTheEditMenuTakeLayoutChangesBackAndForth)
{
    HeadlessApp headless(60);
    ProgramShellApp app;
    tn::test::TempDir dir;
    headless.at(0.2, [&] {
        TNDocWindow* window = OpenPraxis(dir);
        ASSERT_NE(window, nullptr);
        // SetUserMode, OpenLayout and similar calls return an error value that tests false when
        // all went well, so ASSERT_FALSE means success here and in the tests below.
        ASSERT_FALSE(window->SetUserMode(View::kLayoutMode));
        ASSERT_FALSE(window->OpenLayout(true));
        Vireo::LayoutObjectStore& store = window->GetLayout()->GetObjectStore();
        const Vireo::LayoutObject::Key key = store.GetObjectAt(0).GetKey();
        const Vireo::XRect before = store.GetObject(key)->GetBounds();
        // The snapshot keeps the state from before the change and makes it an undo step. It has to
        // come before SetBounds, otherwise undo would bring back the moved object or have no step
        // at all.
        ASSERT_FALSE(LMU_Command::SnapShotCommand(*window, Vireo::kUndoMove, Vireo::kSnapshotPlain, true, false));
        Vireo::XRect moved = before;
        moved.left = int16_t(moved.left + 30);
        moved.right = int16_t(moved.right + 30);
        window->GetLayout()->GetObjectStore().SetBounds(key, moved);
        EXPECT_TRUE(AppExecuteCommand(nullptr, 57643, Scripted::No, Confirm::Yes));
        EXPECT_EQ(window->GetLayout()->GetObjectStore().GetObject(key)->GetBounds(), before);
        EXPECT_TRUE(AppExecuteCommand(nullptr, 49321, Scripted::No, Confirm::Yes));
        EXPECT_EQ(window->GetLayout()->GetObjectStore().GetObject(key)->GetBounds(), moved);
        // Nothing left to redo: nothing changes and the busy cursor is not left behind.
        const int depth = CursorStackDepth();
        // The argument true asks for redo and false for undo. The redo finds nothing and leaves
        // the object moved, and the undo then returns it to its first place. The cursor stack has
        // to be as deep as before the two calls.
        window->DoUndo(true);
        EXPECT_EQ(window->GetLayout()->GetObjectStore().GetObject(key)->GetBounds(), moved);
        window->DoUndo(false);
        EXPECT_EQ(window->GetLayout()->GetObjectStore().GetObject(key)->GetBounds(), before);
        EXPECT_EQ(CursorStackDepth(), depth);
    });
    headless.at(0.3, [&] { ChooseMenuItem(57665); });
    app.Main(0, nullptr);
    EXPECT_FALSE(headless.horizonReached());
}

// Runs body over the Praxis window of a fresh shell, then quits.
void WithPraxisWindow(const std::function<void(HeadlessApp&, TNDocWindow&)>& body)
{
    HeadlessApp headless(60);
    ProgramShellApp app;
    tn::test::TempDir dir;
    // One program runs in a process: a second one in the same process never
    // gets here, and must not pass as if it had.
    bool ran = false;
    // The body runs as an event inside the program's loop. ran is set before anything can fail, so
    // it tells a body that never started apart from one that stopped at an assertion.
    headless.at(0.2, [&] {
        ran = true;
        TNDocWindow* window = OpenPraxis(dir);
        // A failed assertion leaves only this lambda. The quit event still comes, so Main returns
        // and the test reports the failure rather than hanging.
        ASSERT_NE(window, nullptr);
        body(headless, *window);
    });
    headless.at(0.3, [&] { ChooseMenuItem(57665); });
    app.Main(0, nullptr);
    EXPECT_TRUE(ran) << "the body ran (one program a process: run cases one at a time)";
    EXPECT_FALSE(headless.horizonReached());
}

// Searches the menus depth first for an item with this exact title. Items that open a submenu are
// passed over as results, so a submenu with the same title is not returned, but what lies below
// them is searched. The null check ends the recursion at items without a submenu.
NSMenuItem* FindMenuItemTitled(NSMenu* menu, const std::string& title)
{
    if (!menu)
        return nullptr;
    for (const auto& item : menu->itemArray()) {
        if (item->title() == title && !item->hasSubmenu())
            return item.get();
        if (NSMenuItem* found = FindMenuItemTitled(item->submenu(), title))
            return found;
    }
    return nullptr;
}

// New Record and New Request enter the first field of the layout's
// entry order, where Tab starts, so that what is typed next goes into the
// new one.
TEST(DocWindowCommandTest, NewRecordAndNewRequestEnterTheFirstField)
{
    WithPraxisWindow([](HeadlessApp&, TNDocWindow& window) {
        Vireo::DataEntryModel& entry = window.GetDataEntryModel();
        // With no field active this enters the first field of the entry order. Its key is what
        // both commands are measured against, so the test holds even if the layout's order
        // changes.
        ASSERT_FALSE(entry.GotoNextObject(true));
        ASSERT_NE(entry.GetActiveObject(), nullptr);
        const Vireo::LayoutObject::Key first = entry.GetActiveObject()->GetObjectKey();
        // Leaves the field again, so that a field found active later was entered by the command
        // and is not left over from here.
        ASSERT_FALSE(entry.ExitObject(false));
        // Each command is run in the mode it belongs to: 50157 makes a record in browse mode,
        // 50209 a request in find mode.
        const struct {
            unsigned int mode, id;
        } cases[] = { { 49155, 50157 }, { 49158, 50209 } };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.id);
            ASSERT_TRUE(AppExecuteCommand(nullptr, c.mode, Scripted::No, Confirm::Yes));
            // Changing the mode must not enter a field on its own, otherwise the check after the
            // command would prove nothing.
            ASSERT_EQ(entry.GetActiveObject(), nullptr);
            ASSERT_TRUE(AppExecuteCommand(nullptr, c.id, Scripted::No, Confirm::Yes));
            const Vireo::ActiveObjectBase* active = entry.GetActiveObject();
            ASSERT_NE(active, nullptr) << "no field entered";
            EXPECT_EQ(active->GetObjectKey(), first);
            ASSERT_FALSE(entry.ExitObject(false));
        }
    });
}

// A user chooses scripts of the file from the menu bar's Scripts menu.
TEST(DocWindowCommandTest, TheScriptsMenuRunsTheChosenScriptOfTheFile)
{
    WithPraxisWindow([](HeadlessApp&, TNDocWindow& window) {
        // Updates the menu bar first, since the file's scripts are looked up by title among its
        // current items, and then sends the item's action to its target as a click would. A
        // missing item is reported and gives false.
        const auto choose = [](const char* title) {
            MENU::Update(nullptr, 0);
            NSMenuItem* item = FindMenuItemTitled(NSApp->mainMenu(), title);
            EXPECT_NE(item, nullptr) << title;
            return item && NSApp->sendAction(item->action(), item->target(), item);
        };
        ASSERT_TRUE(choose("Show Patient List"));
        EXPECT_EQ(window.GetLayout()->GetName(), u"Patient List");
        // Counts through the row set's table proxy rather than the row set, so the number does not
        // depend on which records are being shown. A row set of another kind gives -1.
        const auto count = [&] {
            auto* rows = dynamic_cast<Vireo::TNEngineRowSet*>(window.GetRowSet().get());
            return rows ? rows->GetProxy().GetRowCount() : -1;
        };
        ASSERT_TRUE(choose("New Appointment"));
        EXPECT_EQ(window.GetLayout()->GetName(), u"Appointments");
        // Taken after the first run, because that run changes the layout and with it the table
        // being counted. Only the second run is measured.
        const int64_t after = count();
        ASSERT_TRUE(choose("New Appointment"));
        EXPECT_EQ(count(), after + 1) << "one record each time";
        EXPECT_EQ(window.GetCurrentRecordID(), window.GetDataEntryModel().GetLastRecordID());
        // The script has to be over by the time the menu action returns, or the runtime would
        // still call itself busy with one.
        EXPECT_FALSE(gpScriptRuntime->IsScript());
    });
}

// Scripts > New Appointment from the patients' form: the list it goes to
// scrolls its new last row into sight.
TEST(DocWindowCommandTest, ANewRecordMadeByAScriptIsScrolledIntoTheList)
{
    WithPraxisWindow([](HeadlessApp&, TNDocWindow& window) {
        MENU::Update(nullptr, 0);
        NSMenuItem* item = FindMenuItemTitled(NSApp->mainMenu(), "New Appointment");
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(NSApp->sendAction(item->action(), item->target(), item));
        // Brings the window up to date before any position is read. The scroll range, the row
        // bounds and the viewport below are those of the updated list.
        window.UpdateWindow();
        ASSERT_EQ(window.GetLayout()->GetName(), u"Appointments");
        ASSERT_TRUE(window.IsMultiRowView());
        EXPECT_EQ(window.GetCurrentRecordID(), window.GetDataEntryModel().GetLastRecordID());
        ScrollView* scroll = window.GetScrollerViewController()->GetScrollView();
        // This is the precondition of the test. If all rows fitted into the window, the scroll
        // position could rightly stay 0 and the check after it would say nothing.
        EXPECT_GT(scroll->GetMaxScrollPosition().y, 0) << "the rows reach below the window";
        EXPECT_GT(scroll->GetScrollPosition().y, 0);
        MultiRowViewBuilder* rows = window.GetDocViewController()->GetLayoutViewController()->GetMultiRowViewBuilder();
        ASSERT_NE(rows, nullptr);
        const Vireo::CoordRect row = rows->GetCurrentRecordBodyPartBounds();
        const Vireo::CoordRect viewport = window.GetScrollableViewportBoundsInTermsOfLayoutView();
        // An empty row rectangle would meet the two conditions below too easily, so the height is
        // checked first. They ask that the row starts at or below the viewport's top and ends at
        // or above its bottom, which means that it is visible in full.
        EXPECT_GT(row.height, 0);
        EXPECT_GE(row.top, viewport.top);
        EXPECT_LE(row.top + row.height, viewport.top + viewport.height);
    });
}

// A user enters layout mode from the menu, saves an edit in place, throws
// the next one away and leaves, all through the command entry.
TEST(DocWindowCommandTest, LayoutModeIsEnteredSavedRevertedAndLeftThroughTheMenu)
{
    WithPraxisWindow([](HeadlessApp& headless, TNDocWindow& w) {
        TNDocWindow* window = &w;
        // Saving and reverting come from the status area, which names its window.
        auto enabledIn = [&](unsigned int id) { return AppCommandEnabled(window, id, Scripted::No); };
        EXPECT_FALSE(enabledIn(51174)) << "nothing to save in browse mode";
        ASSERT_TRUE(Enabled(49156));
        ASSERT_TRUE(AppExecuteCommand(nullptr, 49156, Scripted::No, Confirm::Yes));
        ASSERT_EQ(window->GetUserMode(), View::kLayoutMode);
        ASSERT_NE(window->GetSelectionViewManager(), nullptr);
        EXPECT_FALSE(enabledIn(51174)) << "an unchanged layout";
        EXPECT_FALSE(enabledIn(51175));

        Vireo::TNLayoutCatalog& catalog = window->GetFileUser().GetLayoutCatalog();
        const Vireo::LayoutObject::Key key = window->GetLayout()->GetObjectStore().GetObjectAt(0).GetKey();
        const Vireo::XRect before = window->GetLayout()->GetObjectStore().GetObject(key)->GetBounds();
        // Does what a drag does: opens the layout for editing, takes the undo snapshot and only
        // then moves both edges by the same distance, so that the width stays.
        auto moveBy = [&](int16_t dx) {
            ASSERT_FALSE(window->OpenLayout(true)) << "as a drag does first";
            ASSERT_FALSE(LMU_Command::SnapShotCommand(*window, Vireo::kUndoMove, Vireo::kSnapshotPlain, true, false));
            Vireo::XRect r = window->GetLayout()->GetObjectStore().GetObject(key)->GetBounds();
            r.left = int16_t(r.left + dx);
            r.right = int16_t(r.right + dx);
            window->GetLayout()->GetObjectStore().SetBounds(key, r);
        };
        // Reads the object from the file user's layout catalog and not from the window's layout.
        // The two differ while an edit is unsaved, and that difference is what the checks below
        // rest on.
        auto stored = [&] { return catalog.GetLayout(window->GetLayoutKey())->GetObjectStore().GetObject(key)->GetBounds(); };

        moveBy(30);
        ASSERT_TRUE(enabledIn(51174));
        ASSERT_TRUE(enabledIn(51175));
        EXPECT_TRUE(AppExecuteCommand(window, 51174, Scripted::No, Confirm::Yes));
        // From here on the saved left edge is 30 to the right of the first one. The edit by 10
        // shows 40 in the window until it is reverted to 30, and the edit by 5 is thrown away on
        // leaving, so the test ends at 30 in both places.
        EXPECT_EQ(stored().left, before.left + 30) << "saved in place";
        EXPECT_EQ(window->GetUserMode(), View::kLayoutMode);
        EXPECT_FALSE(window->HasStateFlag(Vireo::TNWindowModel::kStateLayoutChanged));
        EXPECT_FALSE(enabledIn(51174));
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "saving asks nothing";

        // Revert asks first: Cancel keeps the edit, OK throws it away.
        moveBy(10);
        NSModalAnswer cancel;
        // This alert has OK as its first button and Cancel as its second, the other way round from
        // the delete confirmations at the top, whose first button is Cancel.
        cancel.response = NSAlertSecondButtonReturn;
        headless.answerModal(cancel);
        EXPECT_TRUE(AppExecuteCommand(window, 51175, Scripted::No, Confirm::Yes));
        EXPECT_EQ(window->GetLayout()->GetObjectStore().GetObject(key)->GetBounds().left, before.left + 40);
        NSModalAnswer ok;
        ok.response = NSAlertFirstButtonReturn;
        headless.answerModal(ok);
        EXPECT_TRUE(AppExecuteCommand(window, 51175, Scripted::No, Confirm::Yes));
        EXPECT_EQ(window->GetLayout()->GetObjectStore().GetObject(key)->GetBounds().left, before.left + 30);
        // Reverting does not just move the object back. The window also stops counting the layout
        // as changed, and that decides whether leaving asks to save.
        EXPECT_FALSE(window->HasStateFlag(Vireo::TNWindowModel::kStateLayoutChanged));

        // Leaving with an edit asks alert 11076; Don't Save keeps the saved layout.
        moveBy(5);
        NSModalAnswer discard;
        discard.response = NSAlertThirdButtonReturn;
        headless.answerModal(discard);
        // The window argument is null here, as from the menu bar, while save and revert above name
        // their window.
        EXPECT_TRUE(AppExecuteCommand(nullptr, 49155, Scripted::No, Confirm::Yes));
        EXPECT_EQ(window->GetUserMode(), View::kBrowseMode);
        EXPECT_EQ(stored().left, before.left + 30);
        EXPECT_EQ(window->GetLayout()->GetObjectStore().GetObject(key)->GetBounds().left, before.left + 30)
            << "browse mode shows the saved layout";

        // The status area's mode control goes the same way.
        DocWindowStatusController* status = window->GetStatusController();
        ASSERT_NE(status, nullptr);
        EXPECT_TRUE(status->IsCommandEnabled(49156));
        EXPECT_TRUE(status->PerformCommand(49156));
        EXPECT_EQ(window->GetUserMode(), View::kLayoutMode);
        // Nothing was edited since layout mode was entered this time, so leaving it asks nothing
        // and no answer is queued.
        EXPECT_TRUE(status->PerformCommand(49155));
        EXPECT_EQ(window->GetUserMode(), View::kBrowseMode);
    });
}

// Duplicate, Clear and Select All of the Edit menu act on layout mode's
// objects, each change one undo step.
TEST(DocWindowCommandTest, TheRulersContextMenuSetsTheWindowsRulerUnits)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        // Pairs the tag of a menu item with the unit number the window must report afterwards.
        // None of the three units appears twice, so each round after the first has to change the
        // value to pass.
        const std::pair<NSInteger, int16_t> choices[] = { { 49181, 2 }, { 49179, 1 }, { 49180, 0 } };
        for (const auto& [tag, units] : choices) {
            // A context menu is answered like a dialog: the response is the tag of the chosen
            // item. It is queued before the menu opens, because the menu runs inside
            // RULER_OnContextMenu.
            NSModalAnswers::push({ NSModalResponse(tag), 0, {} });
            RULER_OnContextMenu({ 100, 100 });
            EXPECT_EQ(window.GetRulerUnits(), units) << tag;
        }
        EXPECT_EQ(NSModalAnswers::count(), 0u);
    });
}

// Locks a layout guide by a plain click and a command, then removes it through its context menu.
// The lock and remove commands carry no guide of their own and act on the one pressed last, so
// each needs a press before it.
TEST(DocWindowCommandTest, TheGuideCommandsActOnTheGuideLastPressedFromTheMenuAndItsContextMenu)
{
    WithPraxisWindow([](HeadlessApp&, TNDocWindow& w) {
        TNDocWindow* window = &w;
        EXPECT_FALSE(AppCommandEnabled(window, cmd::kLockGuide, Scripted::No)) << "no guides in browse mode";
        ASSERT_TRUE(AppExecuteCommand(nullptr, 49156, Scripted::No, Confirm::Yes));
        ASSERT_FALSE(window->OpenLayout(true));
        // Puts the guide straight into the layout's list, vertical and at position 70. The guide
        // views are made when the layout view is built, so the view has to be marked and the
        // window updated before there is one to press.
        window->GetLayout()->GetGuideList().Add({ Vireo::TGuide::kVertical, 0, 70 });
        window->MarkLayoutViewForRebuild();
        window->UpdateWindow();
        GuideViewManager* guides = window->GetGuideViewManager();
        ASSERT_NE(guides, nullptr);
        EXPECT_FALSE(AppCommandEnabled(window, cmd::kLockGuide, Scripted::No)) << "no guide pressed yet";
        // Presses on the only guide at 70 across and 100 down in its parent's coordinates,
        // converted to the view's own. A primary press gets its release as well. A secondary press
        // ends here, since the context menu opens inside OnMouseDown. The size check comes first,
        // because the view is taken by index.
        auto press = [&](int32_t button) {
            ASSERT_EQ(guides->GetGuideViews().size(), 1u);
            GuideView& view = *guides->GetGuideViews()[0];
            IMouseButtonDownEvent down;
            down.location = view.ConvertPointFromView({ 70, 100 }, view.GetParent());
            down.button = button;
            view.OnMouseDown(&down);
            if (button != 0)
                return;
            IMouseButtonUpEvent up;
            up.location = down.location;
            view.OnMouseUp(&up);
        };
        press(0);
        ASSERT_TRUE(AppCommandEnabled(window, cmd::kLockGuide, Scripted::No));
        // The command takes its guide from the press just before. It both sets the locked flag in
        // the layout's list and leaves a lock step for undo.
        EXPECT_TRUE(AppExecuteCommand(window, cmd::kLockGuide, Scripted::No, Confirm::Yes));
        EXPECT_TRUE(window->GetLayout()->GetGuideList().Get(0).HasFlag(Vireo::TGuide::kLocked));
        EXPECT_EQ(window->GetCommandManager().GetUndoOperation(), Vireo::kUndoLock);

        // A secondary click opens the guide's menu; Remove Guide takes it away.
        NSModalAnswers::push(NSModalAnswer { NSModalResponse(int32_t(cmd::kRemoveGuide)), 0, nullptr });
        // Opens the guide's menu, which takes the queued kRemoveGuide as the chosen item and
        // carries it out before OnMouseDown returns.
        press(1);
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "the menu was shown";
        // The guide is still locked from the step before: the lock does not keep Remove Guide from
        // taking it away. Undo brings it back into the list.
        EXPECT_EQ(window->GetLayout()->GetGuideList().GetCount(), 0);
        EXPECT_EQ(window->GetCommandManager().GetUndoOperation(), Vireo::kUndoDelete);
        window->GetCommandManager().Undo();
        EXPECT_EQ(window->GetLayout()->GetGuideList().GetCount(), 1);
    });
}

// A window-wide guide moved by dragging, locked or taken away is kept in
// the file's window state, which the next window reads.
TEST(DocWindowCommandTest, AWindowWideGuideMovedLockedOrRemovedIsKeptForTheNextWindow)
{
    WithPraxisWindow([](HeadlessApp&, TNDocWindow& w) {
        TNDocWindow* window = &w;
        ASSERT_TRUE(AppExecuteCommand(nullptr, 49156, Scripted::No, Confirm::Yes));
        ASSERT_FALSE(window->OpenLayout(true));
        window->GetGlobalGuides().Add({ Vireo::TGuide::kVertical, 0, 70 });
        window->MarkLayoutViewForRebuild();
        window->UpdateWindow();
        GuideViewManager* guides = window->GetGuideViewManager();
        ASSERT_NE(guides, nullptr);
        // Reads the stored window state from the file each time it is called, so a change that
        // only reached the window's own list fails. Bytes that do not make up a state give the
        // default state's guides instead.
        const auto kept = [&] {
            std::vector<uint8_t> bytes;
            EXPECT_FALSE(window->GetFileUser().GetHBFile().Get(Vireo::KStatus + Vireo::KState, bytes));
            return Vireo::WindowState::Read(bytes).value_or(Vireo::WindowState::Default()).guides;
        };
        ASSERT_EQ(guides->GetGlobalGuideViews().size(), 1u);
        GuideView& view = *guides->GetGlobalGuideViews()[0];
        // Converts a position across in the parent's coordinates into the view's own. It has to be
        // called when the event is made, since the view moves along with its guide.
        const auto at = [&](double x) { return view.ConvertPointFromView({ x, 100 }, view.GetParent()); };
        IMouseButtonDownEvent down;
        down.location = at(70);
        view.OnMouseDown(&down);
        // A drag comes as a fixed sequence: press at 70, drag begin, drag to 130, release at 130.
        // The begin event carries the end position already, so the guide is not left half way.
        IMouseDragEvent begin(IEvent::kMouseDragBegin), drag;
        begin.location = drag.location = at(130);
        view.OnMouseDragBegin(&begin);
        view.OnMouseDrag(&drag);
        IMouseButtonUpEvent up;
        up.location = at(130);
        view.OnMouseUp(&up);
        ASSERT_EQ(window->GetGlobalGuides().GetCount(), 1);
        const Vireo::TGuide moved = window->GetGlobalGuides().Get(0);
        // Only asks that the guide has left 70. The exact position is then compared as a whole
        // guide with the copy in the file.
        EXPECT_NE(moved.position, 70);
        EXPECT_EQ(kept(), std::vector<Vireo::TGuide> { moved }) << "moved";

        // A press and release without drag events between them leave the guide where it is, but
        // make it the last pressed one, which the lock command needs.
        view.OnMouseDown(&down);
        view.OnMouseUp(&up);
        ASSERT_TRUE(AppExecuteCommand(window, cmd::kLockGuide, Scripted::No, Confirm::Yes));
        ASSERT_EQ(kept().size(), 1u);
        EXPECT_TRUE(kept()[0].HasFlag(Vireo::TGuide::kLocked)) << "locked";

        // A second window model on the same file user and layout stands for the next window. It is
        // made while the guide is locked, so the lock has to come along with the position.
        const Vireo::RefCountedObjPtr<Vireo::TNWindowModel> next
            = Vireo::MakeRefCounted<Vireo::TNWindowModel>(window->GetFileUser(), window->GetLayoutKey(), nullptr, nullptr, 0);
        EXPECT_EQ(next->GetGlobalGuides(), window->GetGlobalGuides()) << "the next window reads them";

        ASSERT_TRUE(AppExecuteCommand(window, cmd::kRemoveGuide, Scripted::No, Confirm::Yes));
        EXPECT_EQ(window->GetGlobalGuides().GetCount(), 0);
        // The file must hold an empty list rather than the old one: removing the last guide has to
        // be written as well.
        EXPECT_TRUE(kept().empty()) << "removed";
    });
}

// Follows Duplicate, Clear and Select All over the patient form's objects, with the undo stack
// checked after each. The order counts: the second copy depends on where the first was moved, and
// the second Select All depends on the tab control that was cleared and brought back.
TEST(DocWindowCommandTest, LayoutModesEditCommandsDuplicateClearAndSelectTheObjects)
{
    WithPraxisWindow([](HeadlessApp& headless, TNDocWindow& w) {
        TNDocWindow* window = &w;
        ASSERT_TRUE(AppExecuteCommand(nullptr, 49156, Scripted::No, Confirm::Yes));
        ASSERT_EQ(window->GetLayoutKey(), 1u) << "the patient form";
        SelectionViewManager& selection = *window->GetSelectionViewManager();
        Vireo::LayoutObjectStore& store = window->GetLayout()->GetObjectStore();
        Vireo::CommandManagerBase& undo = window->GetCommandManager();
        // Object 14 is a panel of the tab control 13. The control is selected through its panel,
        // so the test selects kPanel and then looks for kTabs in the store.
        constexpr Vireo::LayoutObject::Key kLastName = 4, kTabs = 13, kPanel = 14;
        const size_t count = store.Count();
        EXPECT_FALSE(Enabled(49182)) << "nothing selected";
        EXPECT_FALSE(Enabled(57632));
        // Select All is enabled without a selection, unlike Duplicate and Clear, which need
        // something to act on.
        EXPECT_TRUE(Enabled(57642));

        // Cascading copies: (9, 9) from the source, then the distance the
        // user gave the copy.
        selection.SetSelection({ kLastName });
        const Vireo::XRect source = store.GetObject(kLastName)->GetBounds();
        ASSERT_TRUE(Enabled(49182));
        // A single copied field is specified again: its own field, no label.
        const auto keepField = [] {
            // Answers the field dialog that duplicating one single field opens: a click on control
            // 102, then on button 1. The dialog runs inside the Duplicate command, so this has to
            // be queued before each of the two.
            NSModalAnswers::push({ NSModalResponseStop, 0, [](NSWindow* w) {
                                      CocoaPerformClick(w->contentView()->viewWithTag(102));
                                      CocoaPerformClick(w->contentView()->viewWithTag(1));
                                  } });
        };
        keepField();
        ASSERT_TRUE(AppExecuteCommand(nullptr, 49182, Scripted::No, Confirm::Yes));
        ASSERT_EQ(store.Count(), count + 1);
        ASSERT_EQ(selection.GetSelectedKeys().size(), 1u);
        const Vireo::LayoutObject::Key first = *selection.GetSelectedKeys().begin();
        EXPECT_NE(first, kLastName);
        const Vireo::LayoutObject& copy = *store.GetObject(first);
        EXPECT_EQ(copy.GetBounds().left, source.left + 9);
        EXPECT_EQ(copy.GetBounds().top, source.top + 9);
        // The copy gets the source's name with a number. Copying the copy counts on, to lastName
        // 3, instead of adding a second number.
        EXPECT_EQ(copy.GetName(), u"lastName 2");
        EXPECT_FALSE(store.GetObject(kLastName)->HasFlag(Vireo::LayoutObject::kSelected));
        EXPECT_EQ(undo.UndoCount(), 1u);
        EXPECT_EQ(undo.GetUndoOperation(), Vireo::kUndoDuplicate);
        EXPECT_TRUE(window->HasStateFlag(Vireo::TNWindowModel::kStateLayoutChanged));

        // Moves the first copy by 30 to the right, with the snapshot first as for any edit. The
        // copy is then 9 + 30 = 39 across and 9 down from its source, and the next Duplicate
        // repeats that distance: its left edge is expected at moved.left + 39 and its top at
        // moved.top + 9.
        ASSERT_FALSE(LMU_Command::SnapShotCommand(*window, Vireo::kUndoMove, Vireo::kSnapshotPlain, true, false));
        Vireo::XRect moved = copy.GetBounds();
        moved.left = int16_t(moved.left + 30);
        moved.right = int16_t(moved.right + 30);
        store.SetBounds(first, moved);
        // A full copy of the layout rather than a reference, since the window's layout changes
        // underneath. SameAs can then compare everything after undo and not just the number of
        // objects.
        const Vireo::TNLayout beforeSecond = *window->GetLayout();
        keepField();
        ASSERT_TRUE(AppExecuteCommand(nullptr, 49182, Scripted::No, Confirm::Yes));
        const Vireo::LayoutObject::Key second = *selection.GetSelectedKeys().begin();
        EXPECT_EQ(store.GetObject(second)->GetBounds().left, moved.left + 39);
        EXPECT_EQ(store.GetObject(second)->GetBounds().top, moved.top + 9);
        EXPECT_EQ(store.GetObject(second)->GetName(), u"lastName 3");

        EXPECT_TRUE(AppExecuteCommand(nullptr, 57643, Scripted::No, Confirm::Yes));
        EXPECT_TRUE(window->GetLayout()->SameAs(beforeSecond));
        // Undo gives back the selection from before the command too. The first copy is selected
        // again, and the Clear that follows relies on that.
        EXPECT_EQ(selection.GetSelectedKeys(), (std::set<Vireo::LayoutObject::Key> { first }));

        // Clear takes the selection away; undo brings it back.
        const Vireo::TNLayout beforeClear = *window->GetLayout();
        ASSERT_TRUE(Enabled(57632));
        ASSERT_TRUE(AppExecuteCommand(nullptr, 57632, Scripted::No, Confirm::Yes));
        EXPECT_EQ(store.GetObject(first), nullptr);
        EXPECT_TRUE(selection.GetSelectedKeys().empty());
        EXPECT_EQ(undo.GetUndoOperation(), Vireo::kUndoDelete);
        EXPECT_TRUE(AppExecuteCommand(nullptr, 57643, Scripted::No, Confirm::Yes));
        EXPECT_TRUE(window->GetLayout()->SameAs(beforeClear));

        // A locked object stays, and leaves no undo step.
        const size_t steps = undo.UndoCount();
        // Sets the lock flag directly in the store, which leaves no undo step, so the step count
        // taken just before can be compared with the one after Clear.
        store.SetFlags(kLastName, store.GetObject(kLastName)->GetFlags() | Vireo::LayoutObject::kLocked);
        selection.SetSelection({ kLastName });
        EXPECT_TRUE(AppExecuteCommand(nullptr, 57632, Scripted::No, Confirm::Yes));
        EXPECT_NE(store.GetObject(kLastName), nullptr);
        EXPECT_EQ(undo.UndoCount(), steps);

        // Panels that hold objects are asked about; Cancel keeps them. The
        // tab control is selected through its panel.
        selection.SetSelection({ kPanel });
        const size_t inside = store.GetChildren(14).size();
        // Clear asks only because the panel holds something. With an empty panel the queued Cancel
        // would stay behind and answer a later alert.
        ASSERT_GT(inside, 0u);
        NSModalAnswer cancel;
        cancel.response = NSAlertSecondButtonReturn;
        headless.answerModal(cancel);
        EXPECT_TRUE(AppExecuteCommand(nullptr, 57632, Scripted::No, Confirm::Yes));
        EXPECT_NE(store.GetObject(kTabs), nullptr);
        EXPECT_EQ(undo.UndoCount(), steps);
        NSModalAnswer ok;
        ok.response = NSAlertFirstButtonReturn;
        headless.answerModal(ok);
        EXPECT_TRUE(AppExecuteCommand(nullptr, 57632, Scripted::No, Confirm::Yes));
        EXPECT_EQ(store.GetObject(kTabs), nullptr);
        EXPECT_EQ(store.GetObject(16), nullptr) << "a field of a panel's portal";
        // The control, its panels and the objects in them leave as one single step, so one undo
        // further down brings all of them back.
        EXPECT_EQ(undo.UndoCount(), steps + 1);

        // Select All takes every object of the layout but its popovers, which
        // are only ever selected alone.
        ASSERT_TRUE(AppExecuteCommand(nullptr, 57642, Scripted::No, Confirm::Yes));
        std::vector<Vireo::LayoutObject::Key> top = store.GetTopLevelObjects();
        // Takes the popovers out of the expected keys. The tab control is missing at this point,
        // since it was cleared above, so top holds ordinary top-level objects only.
        std::erase_if(top, [&](Vireo::LayoutObject::Key key) { return store.GetObject(key)->GetKind() == Vireo::LayoutObject::kPopover; });
        ASSERT_LT(top.size(), store.GetTopLevelObjects().size()) << "the patient form has a popover";
        EXPECT_EQ(selection.GetSelectedKeys(), (std::set<Vireo::LayoutObject::Key>(top.begin(), top.end())));
        EXPECT_TRUE(AppExecuteCommand(nullptr, 57643, Scripted::No, Confirm::Yes));
        ASSERT_NE(store.GetObject(kTabs), nullptr);
        ASSERT_TRUE(AppExecuteCommand(nullptr, 57642, Scripted::No, Confirm::Yes));
        EXPECT_TRUE(selection.GetSelectedKeys().count(kPanel)) << "the tab control through its panel";
        // top was gathered while the tab control was gone. The layout that undo restored has
        // exactly one more object to select, and it is counted by its panel.
        EXPECT_EQ(selection.GetSelectedKeys().size(), top.size() + 1);

        NSModalAnswer discard;
        discard.response = NSAlertThirdButtonReturn;
        headless.answerModal(discard);
        EXPECT_TRUE(AppExecuteCommand(nullptr, 49155, Scripted::No, Confirm::Yes));
        EXPECT_NE(window->GetLayout()->GetObjectStore().GetObject(kTabs), nullptr) << "the edits were not saved";
    });
}

// Clicks the table's new-record cell in the gutter with each button. The cell is built by hand and
// hung into the real gutter, so the click takes the normal way through the window.
TEST(DocWindowCommandTest, AClickOnTheTableGuttersNewRecordRowAddsARecord)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        ASSERT_FALSE(window.SetViewStyle(View::kTableView));
        // Marks the layout view as outdated and updates the window, so that the table's gutter
        // view exists when it is asked for.
        window.GetDocViewController()->LayoutViewNeedsUpdate(true);
        window.UpdateWindow();
        CVGutterView* gutter = window.GetDocViewController()->GetGutterViewController()->GetGutterView();
        ASSERT_NE(gutter, nullptr);
        // The empty body row of a table.
        auto row = Vireo::MakeRefCounted<PartsView>(window, *window.GetLayoutObjectRenderProxyManager(), true);
        // A parts view holding only the body part stands for the table's empty row. The cell takes
        // its role from the parts view it is tied to, so this has to be set up before
        // IsNewRecordRow is asked.
        row->AddPartIndex(int16_t(window.GetLayout()->GetPartList().FindPart(Vireo::LayoutPart::kBody)));
        auto cell = Vireo::MakeRefCounted<CVGutterCellView>();
        gutter->AddChild(cell.get());
        cell->SetAssociatedPartsView(row.get());
        ASSERT_TRUE(cell->IsNewRecordRow());
        const int64_t before = window.GetRowSet()->GetRowCount();
        IMouseButtonDownEvent down;
        down.button = 0;
        cell->OnMouseDown(&down);
        EXPECT_EQ(window.GetRowSet()->GetRowCount(), before + 1);
        down.button = 1;
        cell->OnMouseDown(&down);
        EXPECT_EQ(window.GetRowSet()->GetRowCount(), before + 1) << "the secondary button opens the menu only";
        // The gutter belongs to the window and lives on, so the hand-made cell is taken out of it
        // before the test lets go of the cell and its row.
        cell->RemoveFromParent();
    });
}

// Runs the zoom command twice and compares the window frames. The command has no argument for the
// direction, so the controller has to remember the user's frame between the two calls.
TEST(DocWindowCommandTest, ZoomWindowTogglesBetweenTheStandardAndTheUsersFrame)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        DocWinControllerMac* controller = window.GetWindowController();
        ASSERT_NE(controller, nullptr);
        Vireo::XRect user;
        controller->GetWindowBounds(user);
        ASSERT_TRUE(Enabled(49174));
        EXPECT_TRUE(AppExecuteCommand(nullptr, 49174, Scripted::No, Confirm::Yes));
        Vireo::XRect zoomed;
        controller->GetWindowBounds(zoomed);
        // Ties the four edges into one value, so that a difference in one of them is enough for
        // the zoomed frame to count as another.
        EXPECT_NE(std::tie(zoomed.top, zoomed.left, zoomed.bottom, zoomed.right), std::tie(user.top, user.left, user.bottom, user.right))
            << zoomed.top << " " << zoomed.left << " " << zoomed.bottom << " " << zoomed.right;
        EXPECT_TRUE(AppExecuteCommand(nullptr, 49174, Scripted::No, Confirm::Yes));
        Vireo::XRect back;
        controller->GetWindowBounds(back);
        // All four edges have to be back, which also covers a window that was only resized but not
        // moved.
        EXPECT_EQ(std::tie(back.top, back.left, back.bottom, back.right), std::tie(user.top, user.left, user.bottom, user.right));
    });
}

// Copies, pastes, clears, cuts and undoes inside fields of the window through the menu's command
// numbers. The same numbers act on objects in layout mode, and here the field being edited makes
// them act on its text.
TEST(DocWindowCommandTest, EditMenuCommandsActOnTheFieldBeingEdited)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& opened) {
        TNDocWindow* window = &opened;
        constexpr Vireo::LayoutObject::Key kLastName = 4, kFirstName = 6;
        // Gives the text of the field being edited, or "-" when no field or no text is active.
        // That way an empty field and a field that was left by mistake look different.
        auto text = [&] {
            ActiveObject* active = BRWS_GetActive(*window);
            return active && active->GetText() ? active->GetText()->GetString().ToUTF8() : std::string("-");
        };
        auto command = [](unsigned int id) { return AppExecuteCommand(nullptr, id, Scripted::No, Confirm::Yes); };

        ASSERT_FALSE(window->GetDataEntryModel().GotoObject(kLastName));
        EXPECT_TRUE(command(57642)) << "select all";
        EXPECT_TRUE(command(57634)) << "copy";
        ASSERT_FALSE(window->GetDataEntryModel().GotoObject(kFirstName));
        // Select All comes before the paste, so the pasted text replaces the first name. Without
        // it the last name would be put in beside the old text.
        EXPECT_TRUE(command(57642));
        EXPECT_TRUE(command(57637)) << "paste";
        EXPECT_EQ(text(), "Becker");
        EXPECT_TRUE(command(57642));
        EXPECT_TRUE(command(57632)) << "clear";
        EXPECT_EQ(text(), "");

        ASSERT_FALSE(window->GetDataEntryModel().GotoObject(kLastName));
        EXPECT_TRUE(command(57642));
        EXPECT_TRUE(command(57635)) << "cut";
        EXPECT_EQ(text(), "");
        // Reads the general pasteboard itself, since that is where other programs would get the
        // cut text. It has to be there as a plain string.
        const std::string* copied = NSPasteboard::pasteboardWithName(NSGeneralPboard).dataForType(NSStringPboardType);
        ASSERT_NE(copied, nullptr);
        EXPECT_EQ(*copied, "Becker");
        EXPECT_TRUE(command(49245)) << "paste as plain text";
        EXPECT_EQ(text(), "Becker");
        EXPECT_FALSE(command(49321)) << "nothing to redo yet";
        EXPECT_EQ(text(), "Becker");
        // The second undo does not go further back to the cut. 49320 takes the paste away, which
        // leaves the field empty, and 57643 straight after it puts the pasted text in again.
        EXPECT_TRUE(command(49320)) << "undo";
        EXPECT_EQ(text(), "");
        EXPECT_TRUE(command(57643)) << "undo again redoes";
        EXPECT_EQ(text(), "Becker");

        // A menu command closes the field's open calendar first.
        ASSERT_FALSE(window->GetDataEntryModel().GotoObject(8));
        // The calendar opens at an idle pass, and none comes by itself while this body is running,
        // so the pass is made by hand.
        BRWS_GetActive(*window)->OnIdle();
        ASSERT_TRUE(BRWS_GetActive(*window)->IsPopupWindowOpen());
        auto* delegate = NSDynamicCast<MFAppDelegate>(NSApp->delegate());
        ASSERT_NE(delegate, nullptr);
        NSMenuItem item;
        item.setTag(49155);
        // Goes through the application's delegate as a chosen menu item does, with the command in
        // the item's tag. 49155 asks for browse mode, which the window is in already, so the
        // closed calendar is the effect to look for.
        delegate->dispatchMenuCommand(&item);
        EXPECT_FALSE(BRWS_GetActive(*window)->IsPopupWindowOpen());
    });
}

// Open URL, Play Sound and Redraw reach the field or container being
// edited from the menu; an address of another scheme than http, https and
// mailto opens only once the user agrees.
TEST(DocWindowCommandTest, OpenURLAndPlaySoundActOnTheActiveFieldFromTheMenu)
{
    tn::test::TempDir scratch;
    const auto log = scratch / "opened";
    const auto opener = scratch / "opener";
    // The opener is a small shell script that appends each of its arguments to a log, one to a
    // line. The log then shows exactly which addresses were handed over, and no browser is
    // started.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << log.string() << "'\n";
    // A script that may not be executed could not be run as the opener, and the log would stay
    // empty.
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    const std::string previous = XURLGetOpener();
    XURLSetOpener(opener.string());
    const auto wave = scratch / "played.wav";
    // Sends played sound into a WAV file, so that the test can measure what was played without a
    // sound device.
    SndSetPlaybackSink(SndFileSink(wave.string()));
    // Reads the whole log. As long as the opener has not run there is no file, and the result is
    // an empty string.
    auto opened = [&] {
        std::ifstream in(log);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    WithBrowseWindow(0.3, [&](HeadlessApp&, TNDocWindow& window) {
        constexpr Vireo::LayoutObject::Key kFirstName = 6, kBirthDate = 8, kPhoto = 35;
        auto command = [](unsigned int id) { return AppExecuteCommand(nullptr, id, Scripted::No, Confirm::Yes); };
        // Replaces the first name by pasting over all of it, then puts the caret at an offset with
        // nothing selected. Open URL looks for the address at that caret, so the offset decides
        // whether there is one.
        auto edit = [&](const char16_t* text, uint32_t caret) {
            ASSERT_FALSE(window.GetDataEntryModel().GotoObject(kFirstName));
            const Vireo::unistring t(text);
            ASSERT_FALSE(BRWS_GetActive(window)->DoSelectAll());
            ASSERT_FALSE(BRWS_GetActive(window)->DoPaste(true, &t));
            BRWS_GetActive(window)->GetText()->SetSelection(caret, caret);
        };

        edit(u"Anna without address", 3);
        EXPECT_FALSE(Enabled(49170)) << "no address at the caret";
        EXPECT_FALSE(command(49170));
        // The address starts at offset 6, after "Anna <", so offset 9 lies inside it. The angle
        // brackets and the space after them must not be part of what is opened.
        edit(u"Anna <https://example.com/x> ", 9);
        EXPECT_TRUE(Enabled(49170));
        EXPECT_FALSE(Enabled(49251)) << "a text field plays nothing";
        EXPECT_TRUE(command(49170));
        EXPECT_EQ(opened(), "https://example.com/x\n");
        EXPECT_EQ(NSModalAnswers::count(), 0u);

        // Offset 10 lies within the address that starts at 5. The command returns true even when
        // the user declines: it was carried out, only nothing was opened.
        edit(u"Anna file:///etc/passwd", 10);
        NSModalAnswers::push({ NSAlertSecondButtonReturn, 0, nullptr });
        EXPECT_TRUE(command(49170));
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "the user was asked";
        EXPECT_EQ(opened(), "https://example.com/x\n") << "and declined: nothing opened";
        ASSERT_FALSE(window.GetDataEntryModel().GotoObject(kBirthDate));
        EXPECT_FALSE(Enabled(49170)) << "a date field";

        // An embedded sound in machine order: one buffer of 8 frames at 22050 Hz.
        std::vector<uint8_t> snd;
        // Both helpers append their value with the low byte first. u32 is made of two u16 calls,
        // low half first, so u32(14) gives the bytes 0E 00 00 00.
        auto u16 = [&snd](uint16_t v) { snd.push_back(uint8_t(v)); snd.push_back(uint8_t(v >> 8)); };
        auto u32 = [&u16](uint32_t v) { u16(uint16_t(v)); u16(uint16_t(v >> 16)); };
        // Writes 14 bytes, five times two and once four. The 14 at the end is the distance to the
        // header that the next line starts, so anything added here has to be counted in.
        u16(1), u16(0), u16(1), u16(0x8000 | 81), u16(0), u32(14);
        // The 8 is the number of frames and has to match the loop that follows. The sample rate is
        // a fixed-point number with 16 bits after the point, hence the shift that puts 22050 into
        // the upper half.
        u32(0), u32(8), u32(22050u << 16), u32(0), u32(0), snd.push_back(0), snd.push_back(60);
        for (int i = 0; i < 8; ++i)
            snd.push_back(uint8_t(128 + i));
        Vireo::DBData sound;
        sound.GetBinaryData().SetStream(Vireo::DBBinaryData::Type(Vireo::QuadChar::kType_snd), snd);
        // Leaves the field first, so that no edit is in progress when the record is written past
        // the window.
        ASSERT_FALSE(window.GetDataEntryModel().ExitObject(false));
        Vireo::DBSchema& schema = window.GetFileUser().GetSchema();
        const auto alias = schema.FindTableAlias(u"Patients");
        Vireo::DBTableProxy proxy(window.GetFileUser(), alias);
        ASSERT_FALSE(proxy.SetField(window.GetCurrentRecordID(),
            schema.FindField(schema.GetAliasTable(alias), u"Photo"), 1, sound));
        // The sound was written straight to the table, so the window has to be told that this
        // record changed.
        window.NotifyDataChange(window.GetCurrentRecordID());
        EXPECT_FALSE(Enabled(49251)) << "nothing is edited";
        ASSERT_FALSE(window.GetDataEntryModel().GotoObject(kPhoto));
        ASSERT_NE(BRWS_GetActive(window), nullptr);
        EXPECT_TRUE(Enabled(49251));
        EXPECT_TRUE(Enabled(49253));
        EXPECT_FALSE(Enabled(49170));
        EXPECT_TRUE(command(49251));
        ASSERT_TRUE(std::filesystem::exists(wave)) << "the sound played";
        // soxi reads the file back as a program of its own: it has to be a WAV file with 8
        // samples, the number of frames built above.
        EXPECT_EQ(tn::test::CommandOutput("soxi -t '" + wave.string() + "'"), "wav\n");
        EXPECT_EQ(tn::test::CommandOutput("soxi -s '" + wave.string() + "'"), "8\n");
        EXPECT_TRUE(command(49253));
    });
    // The sound sink and the opener are settings of the whole process and not of the window, so
    // they are put back once the window is done.
    SndSetPlaybackSink(nullptr);
    XURLSetOpener(previous);
}

// Other Colour gives the edited selection the colour the dialog answers
// (Cancel keeps it); Default Text Colour gives it black again.
TEST(DocWindowCommandTest, OtherColourAndDefaultTextColourColourTheEditedSelection)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        constexpr Vireo::LayoutObject::Key kLastName = 4;
        auto colour = [&] { return BRWS_GetActive(window)->GetText()->GetStyle(1).color; };
        // Queues an answer that sets the dialog's colour well and then ends it with the given
        // response. Green and blue are fixed at 0x34 and 0x56, so a red of 0x12 / 255 gives the
        // colour 0x123456 that is checked below.
        auto answer = [](NSModalResponse response, double red) {
            NSModalAnswers::push({ response, 0, [red](NSWindow* w) {
                NSDynamicCast<NSColorWell>(w->contentView()->viewWithTag(kColorWellTag))
                    ->setColor(NSColor::colorWithDeviceRed(red, 0x34 / 255.0, 0x56 / 255.0, 1));
            } });
        };
        EXPECT_FALSE(Enabled(54284)) << "no text is edited";
        EXPECT_FALSE(Enabled(50264));
        ASSERT_FALSE(window.GetDataEntryModel().GotoObject(kLastName));
        ASSERT_FALSE(BRWS_GetActive(window)->DoSelectAll());
        EXPECT_TRUE(Enabled(54284));
        EXPECT_TRUE(Enabled(50264));
        const auto black = colour();

        // Cancels with full red in the well. If the colour were taken over in spite of Cancel, the
        // text would visibly differ from black.
        answer(NSModalResponseCancel, 1);
        EXPECT_TRUE(AppExecuteCommand(nullptr, 54284, Scripted::No, Confirm::Yes));
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "the dialog ran";
        EXPECT_EQ(colour(), black) << "cancelled";
        answer(NSModalResponseOK, 0x12 / 255.0);
        EXPECT_TRUE(AppExecuteCommand(nullptr, 54284, Scripted::No, Confirm::Yes));
        // Red, green and blue are the upper 24 bits of the colour value, so the lowest byte is
        // shifted out before the comparison.
        EXPECT_EQ(colour() >> 8, 0x123456u);
        EXPECT_TRUE(AppExecuteCommand(nullptr, 50264, Scripted::No, Confirm::Yes));
        EXPECT_EQ(colour(), black);
        EXPECT_EQ(black >> 8, 0u);
    });
}

// The file's options word: bits 0-1 the line breaking (1 is option 1, 0
// the word breaking every file starts with), 0x08 smart quotes, 0x400 the
// system's formats.
TEST(DocWindowCommandTest, TheFilesTextOptionsReachTheFieldBeingEditedAndFollowAChange)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        constexpr Vireo::LayoutObject::Key kLastName = 4;
        auto* file = dynamic_cast<TNAppFileUser*>(&window.GetFileUser());
        ASSERT_NE(file, nullptr);
        // The options are set before the field is entered, so that its text starts with smart
        // quotes and line breaking 1. A change made while the field is open needs the announcement
        // further down.
        file->FileOptions() = 0x08 | 1;
        ASSERT_FALSE(window.GetDataEntryModel().GotoObject(kLastName));
        ActiveObject* active = BRWS_GetActive(window);
        ASSERT_TRUE(active && active->GetText());
        XInteractiveText* text = active->GetText();
        EXPECT_EQ(text->GetLineBreakFlags(), 1u);
        // Quotes typed at the start of the text open.
        auto typed = [&] {
            // Goes to the start of the text first, since the character before the caret decides
            // whether a quote opens or closes.
            text->SetSelection(0, 0);
            Vireo::unistring quotes(u"\"'");
            text->ConvertToSmartQuotes(quotes);
            return quotes.ToUTF8();
        };
        EXPECT_EQ(typed(), "“‘");

        // Assigns the whole word instead of adding a bit. That clears the smart quotes and the
        // line breaking at the same time, which is why 0 and straight quotes are expected next.
        file->FileOptions() = kFileOptionUseSystemFormats;
        static_cast<TNAppSession&>(file->GetTNSession()).GetUI().OnPreferencesChange(window);
        // The change has to reach the text that is being edited. If the field were entered anew,
        // the text pointer taken above would no longer be the right one to ask.
        ASSERT_EQ(BRWS_GetActive(window), active) << "the field stays entered";
        EXPECT_EQ(text->GetLineBreakFlags(), 0u);
        EXPECT_EQ(typed(), "\"'");
        EXPECT_TRUE(window.UsesSystemFormats());
    });
}

// Keys typed into a field with smart quotes on: a quote after an opening
// bracket opens, one after a letter closes.
TEST(DocWindowCommandTest, QuotesTypedIntoAFieldOpenAfterABracket)
{
    WithBrowseWindow(20, [](HeadlessApp& headless, TNDocWindow& window) {
        constexpr Vireo::LayoutObject::Key kLastName = 4;
        auto* file = dynamic_cast<TNAppFileUser*>(&window.GetFileUser());
        ASSERT_NE(file, nullptr);
        file->FileOptions() = 0x08 | 1;
        ASSERT_FALSE(window.GetDataEntryModel().GotoObject(kLastName));
        // Looks up the active text at each use and allows for none. The event loop runs while the
        // keys are handled, and no pointer is held across that time.
        const auto text = [&]() -> XInteractiveText* {
            ActiveObject* active = BRWS_GetActive(window);
            return active ? active->GetText() : nullptr;
        };
        ASSERT_NE(text(), nullptr);
        text()->SetSelection(0, 0);
        const auto typed = [&] { return text() ? text()->GetString().ToUTF8() : std::string(); };
        const std::string before = typed();
        for (const char* key : { "(", "\"", "x", "\"" })
            headless.keyDown(key);
        // The keys are only queued, so the loop has to run before the text shows them. The four
        // characters take 8 bytes in UTF-8, one each for the bracket and the x and three for each
        // curly quote. The wait ends when the text has grown by that much, or after 5 seconds.
        EXPECT_TRUE(headless.runUntil([&] { return typed().size() >= before.size() + 8; }, 5)) << typed();
        EXPECT_EQ(typed(), "(“x”" + before);
    });
}

// Walks the find and replace commands over the fields of one record, Becker, Anna, and checks
// after each which characters are selected. Every step starts from the selection the one before
// left, so the steps cannot be reordered. The second half looks at which commands preview and
// layout mode allow.
TEST(DocWindowCommandTest, FindAndReplaceAgainRunTheApplicationsSettingsOverTheWindowsFieldsAndRecords)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        constexpr Vireo::LayoutObject::Key kLastName = 4, kFirstName = 6;
        // These settings belong to the application and not to the window. They are reset here and
        // again at the end, so that no text to find is left for another window.
        CFindReplaceData& settings = CFindReplaceData::Application();
        settings = CFindReplaceData();
        auto command = [](unsigned int id) { return AppExecuteCommand(nullptr, id, Scripted::No, Confirm::Yes); };
        auto text = [&] { return BRWS_GetActive(window)->GetText(); };
        // Holds the active object together with the start and end of its selection. The value
        // (kFirstName, 1, 2) means the first n of Anna.
        auto selection = [&] {
            return std::tuple(BRWS_GetActive(window)->GetObjectKey(), text()->GetSelectionStart(), text()->GetSelectionEnd());
        };
        ASSERT_FALSE(window.GetDataEntryModel().GotoObject(kLastName));
        text()->SetSelection(0, 0);
        for (unsigned int id : { 49274u, 49275u, 49276u, 49277u, 49278u, 49279u })
            EXPECT_FALSE(Enabled(id)) << id << " without a text to find or a selection";
        EXPECT_FALSE(command(49274));

        // Becker, Anna: the walk moves on from the last name to the first,
        // after the trigger that leaving the last name runs.
        settings.findText = u"n";
        // Makes the next trigger wait. The find command then returns before the walk has left the
        // last name, so the selection is unchanged, and the search goes on only when
        // PerformTriggerActions has run the trigger.
        window.GetDataEntryModel().SetNextAnswerTriggerPending(true);
        EXPECT_TRUE(command(49274));
        EXPECT_EQ(selection(), std::tuple(kLastName, 0u, 0u));
        ASSERT_TRUE(gpScriptRuntime->IsTriggerPending());
        gpScriptRuntime->PerformTriggerActions(&window, nullptr, Vireo::TriggerState());
        EXPECT_EQ(selection(), std::tuple(kFirstName, 1u, 2u));
        EXPECT_TRUE(command(49274));
        EXPECT_EQ(selection(), std::tuple(kFirstName, 2u, 3u));
        EXPECT_TRUE(command(49275)) << "backward for this one command";
        EXPECT_EQ(selection(), std::tuple(kFirstName, 1u, 2u));
        EXPECT_EQ(settings.direction, FindReplaceType::kForward);

        settings.replaceText = u"N";
        EXPECT_TRUE(command(49276)) << "replace, then find";
        // The selected n at 1 to 2 is replaced, which gives ANna, and the forward search goes on
        // to the n at 2 to 3.
        EXPECT_EQ(text()->GetString().ToUTF8(), "ANna");
        EXPECT_EQ(selection(), std::tuple(kFirstName, 2u, 3u));
        EXPECT_TRUE(command(49277)) << "replace, then find backward";
        EXPECT_EQ(text()->GetString().ToUTF8(), "ANNa");
        // The n at 2 was replaced, giving ANNa, and the search then went backward. It stopped at
        // the N put in a step earlier, although the text to find is a small n, so the search
        // ignores case.
        EXPECT_EQ(selection(), std::tuple(kFirstName, 1u, 2u));

        // The selection becomes the text to find.
        text()->SetSelection(3, 4);
        EXPECT_TRUE(Enabled(49278));
        // Takes the selected a of ANNa as the text to find and searches backward from it. It
        // reaches the A at the start, again without regard to case, and the stored direction stays
        // forward.
        EXPECT_TRUE(command(49279));
        EXPECT_EQ(settings.findText, u"a");
        EXPECT_EQ(selection(), std::tuple(kFirstName, 0u, 1u));
        EXPECT_EQ(settings.direction, FindReplaceType::kForward);

        ASSERT_FALSE(window.SetUserMode(View::kPreviewMode));
        EXPECT_FALSE(Enabled(49274)) << "preview has no fields to search";
        EXPECT_FALSE(Enabled(49273));
        // Layout mode searches the layout's texts; replacing changes the
        // layout, which takes full access.
        ASSERT_FALSE(window.SetUserMode(View::kLayoutMode));
        EXPECT_TRUE(Enabled(49273));
        EXPECT_TRUE(Enabled(49274));
        EXPECT_TRUE(Enabled(49277));
        window.GetLayout()->SetLayoutAccess(Vireo::TNLayout::kViewOnly);
        EXPECT_FALSE(Enabled(49274)) << "a layout the user may only view";
        EXPECT_TRUE(Enabled(49273));
        // The access is put back so that the layout can be left and used as before.
        window.GetLayout()->SetLayoutAccess(Vireo::TNLayout::kFullAccess);
        ASSERT_FALSE(window.SetUserMode(View::kBrowseMode));
        settings = CFindReplaceData();
    });
}

// Enters the date field and looks twice: straight away, when the calendar must still be closed,
// and again after the program has had idle time. Nothing calls OnIdle here, so the program's own
// loop has to do it.
TEST(DocWindowCommandTest, TheApplicationsIdlePassOpensAFieldsDropDown)
{
    WithBrowseWindow(0.8, [](HeadlessApp& headless, TNDocWindow& window) {
        ASSERT_FALSE(window.GetDataEntryModel().GotoObject(8));
        EXPECT_FALSE(BRWS_GetActive(window)->IsPopupWindowOpen());
        // Has to be a later event. Idle passes come from the event loop, and that goes on only
        // after this body has returned.
        headless.at(0.4, [&window] {
            ActiveObject* active = BRWS_GetActive(window);
            ASSERT_NE(active, nullptr);
            EXPECT_TRUE(active->IsPopupWindowOpen()) << "the calendar opens at an idle pass of the program";
        });
    });
}

// Runs the record commands on the Patients table in one sequence. The duplicate made first is
// still there in all the later counts: it is the omitted record, the second Becker of the find,
// and the reason for all + 1 at the end.
TEST(DocWindowCommandTest, RecordCommandsDuplicateShowOmittedUnsortAndFind)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& opened) {
        TNDocWindow* window = &opened;
        Vireo::DBSchema& schema = window->GetFileUser().GetSchema();
        uint64_t alias = schema.FindTableAlias(u"Patients");
        uint64_t table = schema.GetAliasTable(alias);
        Vireo::DBTableProxy proxy(window->GetFileUser(), alias);
        // Reads a field of the current record from the table through a proxy and not from what the
        // window shows, so the values compared are the stored ones.
        auto value = [&](const char16_t* field) {
            Vireo::DBData data;
            EXPECT_FALSE(proxy.GetField(window->GetCurrentRecordID(), schema.FindField(table, field), 1, data));
            return data.GetAsText().ToUTF8();
        };
        auto count = [&] { return window->GetRowSet()->GetRowCount(); };
        auto command = [&](unsigned int id) { return AppExecuteCommand(window, id, Scripted::No, Confirm::Yes); };
        const int64_t all = count();
        ASSERT_GE(all, 4);

        // Duplicate: a new last record with the first one's values and its own serial number.
        ASSERT_EQ(value(u"LastName"), "Becker");
        EXPECT_TRUE(command(50161));
        EXPECT_EQ(count(), all + 1);
        // Rows count from 0, so the old count is the index of the duplicate: it was added last and
        // made current.
        EXPECT_EQ(window->GetCursor(), all);
        EXPECT_EQ(value(u"LastName"), "Becker");
        EXPECT_EQ(value(u"SocialInsuranceNumber"), "12140361B004");
        EXPECT_NE(value(u"Id"), "1");

        // Omit it, show the omitted records, and back.
        EXPECT_TRUE(command(50162));
        EXPECT_EQ(count(), all);
        // Swaps the found set with the omitted records. The one shown now is the duplicate, and
        // the same command once more swaps back to the others.
        EXPECT_TRUE(command(50165));
        ASSERT_EQ(count(), 1);
        EXPECT_EQ(value(u"LastName"), "Becker");
        EXPECT_TRUE(command(50165));
        EXPECT_EQ(count(), all);

        // Unsort gives creation order back.
        Vireo::DBSortSpec byName;
        byName.AddEntry({ schema.FindField(table, u"LastName"), Vireo::DBSortSpec::kDescending });
        // Sorts downward by name first, so that there is an order to undo. After Unsort the record
        // IDs have to rise from row to row, which is the order in which the records were made.
        ASSERT_FALSE(window->GetDataEntryModel().SortRecords(byName));
        EXPECT_TRUE(command(50213));
        for (int64_t i = 1; i < count(); ++i)
            EXPECT_LT(window->GetRowSet()->GetRowAt(i - 1), window->GetRowSet()->GetRowAt(i));

        // Find matching on the active field: a new set, narrowed, extended.
        ASSERT_FALSE(window->GetDataEntryModel().ShowAllRecords());
        ASSERT_FALSE(window->GetDataEntryModel().GotoObject(4));
        EXPECT_TRUE(command(50228));
        // The two are the original and the duplicate made above. Narrowing this set by the same
        // name matches both again, so the count stays 2.
        EXPECT_EQ(count(), 2) << "both Beckers";
        ASSERT_FALSE(window->GetDataEntryModel().GotoObject(4));
        EXPECT_TRUE(command(50229));
        EXPECT_EQ(count(), 2);
        ASSERT_FALSE(window->GetDataEntryModel().SelectRow(0));
        ASSERT_FALSE(window->GetDataEntryModel().ShowAllRecords());
        // Row 1 is a patient whose last name occurs once, so the find gives one record. All
        // records have to be shown before, or there would be no such row in the set of Beckers.
        ASSERT_FALSE(window->GetDataEntryModel().SelectRow(1));
        ASSERT_FALSE(window->GetDataEntryModel().GotoObject(4));
        EXPECT_TRUE(command(50228));
        EXPECT_EQ(count(), 1) << value(u"LastName");
        ASSERT_FALSE(window->GetDataEntryModel().ShowAllRecords());
        ASSERT_FALSE(window->GetDataEntryModel().GotoObject(4));
        EXPECT_TRUE(command(50230));
        EXPECT_EQ(count(), all + 1) << "extending the set of all records keeps them all";

        // Quick find takes the status area's text and keeps it in the history.
        window->GetStatusModel()->SetQuickFindControlText(u"Hoffmann");
        EXPECT_TRUE(command(49330));
        // The text came from the status area's control and not from a field, so this find does not
        // depend on which object is active.
        EXPECT_EQ(count(), 1);
        EXPECT_EQ(value(u"FirstName"), "Jonas");
        auto* file = dynamic_cast<TNAppFileUser*>(&window->GetFileUser());
        ASSERT_NE(file, nullptr);
        ASSERT_GE(file->GetCountOfQuickFindHistory(), 1u);
        // The history has its newest entry at index 0.
        EXPECT_EQ(file->GetQuickFindHistoryAt(0), u"Hoffmann");

        // Previous mode goes back and forth.
        EXPECT_TRUE(command(49158));
        EXPECT_EQ(window->GetUserMode(), View::kFindMode);
        EXPECT_TRUE(command(49326));
        EXPECT_EQ(window->GetUserMode(), View::kBrowseMode);
        // Each call returns to the mode before the present one, so repeating it swaps between the
        // two instead of going further back.
        EXPECT_TRUE(command(49326));
        EXPECT_EQ(window->GetUserMode(), View::kFindMode);
    });
}

// Chooses layouts by their place in the layouts menu, then steps through them in layout mode. Both
// follow the menu's order and pass over the hidden layout. Layouts are compared by name, since a
// place in the menu is not the same as a place in the file.
TEST(DocWindowCommandTest, LayoutItemsAndLayoutSteppingFollowTheLayoutsMenu)
{
    HeadlessApp headless(60);
    ProgramShellApp app;
    tn::test::TempDir dir;
    headless.at(0.2, [&] {
        TNDocWindow* window = OpenPraxis(dir);
        ASSERT_NE(window, nullptr);
        // Gives an empty name when the window has no layout, so that a failed change shows up as a
        // wrong name and not as a crash.
        auto name = [&] { return window->GetLayout() ? window->GetLayout()->GetName() : Vireo::unistring(); };
        // A menu item's command is made of a group and an index that counts from 0. With this
        // group, XIndexedCmd_Make(group, 1) stands for the second layout, Patient List.
        const uint32_t group = XIndexedCmd_GroupOf(6);
        // The layouts menu is the status area's, not the menu bar's: run as
        // the menu's own callers and scripts do.
        // Menu items: Patient Form, the Lists folder's two, Therapists, the
        // Reports folder's two; the hidden invoice is not in the menu. 0x7FFF
        // is its last item.
        struct Case {
            int index;
            const char16_t* layout;
        };
        // Index 0 has to be the last case, because the stepping below starts from Patient Form.
        for (Case c : { Case { 1, u"Patient List" }, Case { 2, u"Appointments" }, Case { 0x7FFF, u"Patient Labels" },
                 Case { 0, u"Patient Form" } }) {
            SCOPED_TRACE(c.index);
            EXPECT_TRUE(AppExecuteCommand(nullptr, XIndexedCmd_Make(group, c.index), Scripted::Yes, Confirm::Yes));
            EXPECT_EQ(name(), Vireo::unistring(c.layout));
        }
        // In layout mode, next and previous layout skip the hidden one and
        // stop at the ends.
        ASSERT_FALSE(window->SetUserMode(View::kLayoutMode));
        EXPECT_TRUE(AppExecuteCommand(nullptr, 51283, Scripted::Yes, Confirm::Yes));
        EXPECT_EQ(name(), Vireo::unistring(u"Patient List"));
        // Two steps back from the second layout are one too many. Ending at Patient Form shows
        // that stepping stops at the first layout.
        AppExecuteCommand(nullptr, 51284, Scripted::Yes, Confirm::Yes);
        AppExecuteCommand(nullptr, 51284, Scripted::Yes, Confirm::Yes);
        EXPECT_EQ(name(), Vireo::unistring(u"Patient Form"));
        // The menu has six layouts, so five steps lead from the first to the last. The sixth has
        // to leave Patient Labels in place.
        for (int i = 0; i < 6; ++i)
            AppExecuteCommand(nullptr, 51283, Scripted::Yes, Confirm::Yes);
        EXPECT_EQ(name(), Vireo::unistring(u"Patient Labels"));
    });
    headless.at(0.3, [&] { ChooseMenuItem(57665); });
    app.Main(0, nullptr);
    EXPECT_FALSE(headless.horizonReached());
}

// Fills the dialog's fields (or picks the guest) and ends it by a button.
NSModalAnswer AnswerPassword(const char* name, const char* password, bool guest, NSInteger button,
    bool* secureField = nullptr)
{
    NSModalAnswer answer;
    answer.response = NSModalResponseStop;
    // Captures its arguments by value because it runs later, once the dialog is up. The strings
    // and the flag behind the pointers still have to live until the dialog has closed.
    answer.action = [=](NSWindow* window) {
        if (!window)
            return;
        // In this dialog 100 is the guest choice, 102 the name and 103 the password, and button is
        // the tag of the button that ends it. The order matters: the choice and the fields come
        // first, since the last click closes the dialog. A null name or password leaves its field
        // as the dialog filled it.
        NSView* content = window->contentView();
        // Notes whether the password control is a secure field, one that hides what is typed. The
        // caller checks this once the dialog is gone.
        if (secureField)
            *secureField = NSDynamicCast<NSSecureTextField>(content->viewWithTag(103)) != nullptr;
        if (guest)
            CocoaPerformClick(content->viewWithTag(100));
        if (auto* field = NSDynamicCast<NSTextField>(content->viewWithTag(102)); field && name)
            field->setStringValue(name);
        if (auto* field = NSDynamicCast<NSTextField>(content->viewWithTag(103)); field && password)
            field->setStringValue(password);
        CocoaPerformClick(content->viewWithTag(button));
    };
    return answer;
}

// Layout mode's go-to takes the position in the file's layouts from the
// number dialog; Cancel stays. Forgetting the part clears its selection.
TEST(DocWindowCommandTest, LayoutModeGoesToALayoutByNumberAndForgetsTheSelectedPart)
{
    // The record-number dialog answers as the case sets it.
    struct NumberShell : ProgramDocWindowShell {
        long long asked = 0, maximum = 0, answer = 3;
        bool confirm = true;
        // number carries the offered value in and the answer out, so it has to be noted in asked
        // before it is overwritten. The number is changed even when confirm is false, which shows
        // that the command ignores it after Cancel.
        bool AskRecordNumber(TNDocWindow&, long long& number, long long most) override
        {
            asked = number;
            maximum = most;
            number = answer;
            return confirm;
        }
    } shell;
    WithBrowseWindow(0.3, [&](HeadlessApp&, TNDocWindow& window) {
        // Over the program's shells, which the fixture installs.
        DocWindowShell* saved = DOCWINDOW_InstallShell(&shell);
        Vireo::TNLayoutCatalog& catalog = window.GetFileUser().GetLayoutCatalog();
        ASSERT_GE(catalog.Count(), 3u);
        // References into the shell: a value set through answer or confirm is what the next
        // question returns, and asked and maximum show what that question offered.
        long long& asked = shell.asked;
        long long& maximum = shell.maximum;
        long long& answer = shell.answer;
        bool& confirm = shell.confirm;
        EXPECT_FALSE(Enabled(51285)) << "browse mode goes to records";
        ASSERT_FALSE(window.SetUserMode(View::kLayoutMode));
        EXPECT_TRUE(Enabled(51285));
        EXPECT_TRUE(AppExecuteCommand(nullptr, 51285, Scripted::No, Confirm::Yes));
        EXPECT_EQ(asked, 1) << "the dialog starts at the current layout";
        EXPECT_EQ(maximum, (long long)catalog.Count());
        // Layouts are counted from 1 here, so the answer 3 means the third in the catalog. The
        // offered number was 1 because the window started on the first.
        EXPECT_EQ(window.GetLayoutKey(), catalog.GetLayoutKey(3));
        confirm = false;
        answer = 1;
        EXPECT_TRUE(AppExecuteCommand(nullptr, 51285, Scripted::No, Confirm::Yes));
        // The offered number follows the window's layout, which is now the third. The answer is 1
        // this time, so a cancelled dialog that went there all the same would show.
        EXPECT_EQ(asked, 3);
        EXPECT_EQ(window.GetLayoutKey(), catalog.GetLayoutKey(3)) << "cancelled";
        confirm = true;
        answer = 1000;
        EXPECT_TRUE(AppExecuteCommand(nullptr, 51285, Scripted::No, Confirm::Yes));
        EXPECT_EQ(window.GetLayoutKey(), catalog.GetLayoutKey(int(catalog.Count()))) << "past the end: the last";

        EXPECT_FALSE(Enabled(50308)) << "no part selected";
        window.SetSelectedPartIndex(0);
        EXPECT_TRUE(Enabled(50308));
        EXPECT_TRUE(AppExecuteCommand(nullptr, 50308, Scripted::No, Confirm::Yes));
        // Index 0 is a real part, so "no part" is -1.
        EXPECT_EQ(window.GetSelectedPartIndex(), -1);
        EXPECT_FALSE(Enabled(50308));
        ASSERT_FALSE(window.SetUserMode(View::kBrowseMode));
        // The shell is a local of this test and must not stay installed after it. The one from
        // before goes back while the window is still there.
        DOCWINDOW_InstallShell(saved);
    });
}

// Look Up Again on the match field of a looked-up field asks first; on
// OK every record of the found set takes the related value again, as the
// stored file holds it; Cancel changes nothing.
TEST(DocWindowCommandTest, LookUpAgainCopiesTheRelatedValuesIntoTheFoundSetOnlyWhenConfirmed)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        ASSERT_TRUE(AppExecuteCommand(nullptr, XIndexedCmd_Make(XIndexedCmd_GroupOf(6), 2), Scripted::Yes, Confirm::Yes));
        ASSERT_EQ(window.GetLayout()->GetName(), Vireo::unistring(u"Appointments"));
        constexpr Vireo::LayoutObject::Key kPatientId = 3, kMethod = 7;
        Vireo::DBSchema& schema = window.GetFileUser().GetSchema();
        const uint64_t appointments = schema.FindTableAlias(u"Appointments"), patients = schema.FindTableAlias(u"Patients");
        const uint64_t table = schema.GetAliasTable(appointments);
        const uint64_t method = schema.FindField(table, u"Method");
        Vireo::DBField field(window.GetFileUser().GetFile(), table, Vireo::HBAbstractKey::Serial(method));
        Vireo::DBField::LookupDef lookup;
        lookup.sourceAlias = patients;
        lookup.sourceField = schema.FindField(schema.GetAliasTable(patients), u"LastName");
        lookup.contextAlias = appointments;
        // Gives the Method field a lookup of the patient's last name by changing its definition in
        // the file: open, set the source and the option, commit. The option is added to those
        // already set, so nothing else about the field changes.
        ASSERT_FALSE(field.Open(false));
        ASSERT_FALSE(field.SetLookupDef(lookup));
        ASSERT_FALSE(field.SetOptions(field.GetOptions() | Vireo::DBField::kOptLookup));
        ASSERT_FALSE(field.Commit(false));

        // The methods and last names as the file holds them, by appointment.
        const std::string path = window.GetFileUser().GetFile().GetPath().string();
        // Asks sqlite3 as a program of its own, so the answer comes from the file on disk and not
        // from the memory of the running one. The extension is loaded before the query runs.
        auto query = [&](const std::string& sql) {
            return tn::test::CommandOutput("sqlite3 -cmd '.load " TN_SQLITE_EXTENSION "' '" + path + "' \"" + sql + "\"");
        };
        Vireo::DBTableProxy proxy(window.GetFileUser(), appointments);
        // Collects the Method value of each row in the order of the found set, so that two lists
        // can be compared entry by entry.
        auto methods = [&] {
            std::vector<std::string> out;
            for (int64_t i = 0; i < window.GetRowCount(); ++i) {
                Vireo::DBData value;
                EXPECT_FALSE(proxy.GetField(window.GetRowSet()->GetRowAt(i), method, 1, value));
                out.push_back(value.GetAsText().ToUTF8());
            }
            return out;
        };
        const std::vector<std::string> before = methods();
        ASSERT_GT(before.size(), 1u);
        // The first value must not be Becker beforehand, otherwise the lookup could change nothing
        // and still seem to work.
        ASSERT_NE(before.front(), "Becker");

        ASSERT_FALSE(window.GetDataEntryModel().GotoObject(kMethod));
        EXPECT_TRUE(AppCommandEnabled(&window, 50195, Scripted::No));
        // This answer is meant to stay unused. On the Method field there is nothing to look up and
        // so no question, and the count stays 1. The clear that follows keeps it from answering
        // the next alert.
        NSModalAnswers::push({ NSAlertFirstButtonReturn, 0, nullptr });
        EXPECT_TRUE(AppExecuteCommand(nullptr, 50195, Scripted::No, Confirm::Yes));
        EXPECT_EQ(NSModalAnswers::count(), 1u) << "no lookup matches on the looked-up field itself: nothing asked";
        NSModalAnswers::clear();

        ASSERT_FALSE(window.GetDataEntryModel().GotoObject(kPatientId));
        // The second button cancels here and the first one confirms. The whole list has to be
        // equal afterwards, not just its first entry.
        NSModalAnswers::push({ NSAlertSecondButtonReturn, 0, nullptr });
        EXPECT_TRUE(AppExecuteCommand(nullptr, 50195, Scripted::No, Confirm::Yes));
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "asked";
        EXPECT_EQ(methods(), before) << "cancelled";

        NSModalAnswers::push({ NSAlertFirstButtonReturn, 0, nullptr });
        EXPECT_TRUE(AppExecuteCommand(nullptr, 50195, Scripted::No, Confirm::Yes));
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "asked";
        const std::vector<std::string> after = methods();
        EXPECT_NE(after, before);
        EXPECT_EQ(after.front(), "Becker") << "the first appointment's patient";
        EXPECT_EQ(query("SELECT " + Vireo::DBSchema::ColumnName(method, 1) + " FROM r" + std::to_string(table)
                      + " ORDER BY rid LIMIT 1"),
            "Becker\n") << "as the file holds it";
    });
}

// Calls the session's password question directly and fills in the dialog for each case. The name
// and password are both input and output, so every case starts with values that differ from the
// expected ones where something has to change.
TEST(DocWindowCommandTest, ThePasswordDialogHandsBackAnAccountOrTheGuest)
{
    HeadlessApp headless(60);
    ProgramShellApp app;
    headless.at(0.2, [&] {
        TNAppSessionUI& ui = app.GetSession()->GetUI();
        // No file is opened in this test. The path is only what the dialog is asked about.
        const std::filesystem::path path = "/files/Praxis.tnp12";
        struct Case {
            const char* typedName;
            const char* typedPassword;
            bool guest;
            NSInteger button;
            bool ok;
            const char16_t* name;
            const char16_t* password;
        };
        const Case cases[] = {
            { "Therapist", "s3cret", false, 1, true, u"Therapist", u"s3cret" },
            // The guest signs in without a password.
            { nullptr, nullptr, true, 1, true, u"[Guest]", u"" },
            // An empty name is handed back empty, never made of the password.
            { "", "Admin", false, 1, true, u"", u"Admin" },
            // Cancel: the caller's password is wiped.
            { "Therapist", "typed", false, 2, false, u"Admin", u"" },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typedName ? c.typedName : "guest");
            Vireo::unistring name = u"Admin";
            Vireo::unistring password = u"old";
            bool secure = false;
            headless.answerModal(AnswerPassword(c.typedName, c.typedPassword, c.guest, c.button, &secure));
            // The fourth argument allows the guest: it is true here and false in the last part of
            // the test. The return value says whether OK or Cancel ended the dialog.
            EXPECT_EQ(ui.AskPassword(path, name, password, true, false), c.ok);
            EXPECT_TRUE(secure);
            EXPECT_EQ(name, Vireo::unistring(c.name));
            EXPECT_EQ(password, Vireo::unistring(c.password));
        }
        // Without guest access the guest choice cannot be made.
        Vireo::unistring name = Vireo::DBUserAccount::sGuestAccountName;
        Vireo::unistring password;
        headless.answerModal(AnswerPassword(nullptr, "pw", true, 1));
        EXPECT_TRUE(ui.AskPassword(path, name, password, false, false));
        EXPECT_EQ(password, Vireo::unistring(u"pw"));
        // The guest's name was offered and the guest choice was clicked, yet the result is an
        // ordinary account with the typed password. Without guest access neither may lead to the
        // guest.
        EXPECT_NE(name, Vireo::DBUserAccount::sGuestAccountName);
    });
    headless.at(0.3, [&] { ChooseMenuItem(57665); });
    app.Main(0, nullptr);
    EXPECT_FALSE(headless.horizonReached());
}

// What a count-down dialog shows after some seconds: its texts by tag.
struct Shown {
    std::string message, count, sender;
    // Stays -1 unless a close request's dialog with a list of files was on the screen, so "no
    // list" and "an empty list" differ.
    int rows = -1;
};

// Builds an answer that waits the given seconds, copies the dialog's texts into shown and then
// clicks the control with the tag click, or none if it is 0. shown is held by reference and has to
// live until the dialog has run, which is why the tests declare it outside their events.
NSModalAnswer LookAfter(double seconds, Shown& shown, NSInteger click)
{
    NSModalAnswer answer;
    answer.response = NSModalResponseStop;
    answer.after = seconds;
    answer.action = [&shown, click](NSWindow* window) {
        if (!window)
            return;
        NSView* content = window->contentView();
        auto text = [&](NSInteger tag) {
            // A tag the dialog does not have gives an empty text, so the same function serves both
            // kinds of count-down dialog.
            auto* c = NSDynamicCast<NSControl>(content->viewWithTag(tag));
            return c ? c->stringValue() : std::string();
        };
        shown.message = text(100);
        shown.count = text(101);
        shown.sender = text(104);
        if (CNotifyCloseDlog* close = CNotifyCloseDlog::Current(); close && close->GetListData())
            shown.rows = close->GetListData()->GetItemCount();
        if (click)
            CocoaPerformClick(content->viewWithTag(click));
    };
    return answer;
}

// Shows two messages one after the other, with a third arriving while the second is up. The texts
// are copied while the dialogs run and compared after Main has returned, so a wrong text does not
// disturb the timing.
TEST(DocWindowCommandTest, HostMessagesCountDownAndANewerMessageReplacesTheShownOne)
{
    HeadlessApp headless(120);
    ProgramShellApp app;
    Shown early, late;
    double closedAt = 0;
    headless.at(0.2, [&] {
        TNAppSession& session = *app.GetSession();
        CReceiveMsgDlg::Attention(u"Backup at noon", u"host-a");
        headless.answerModal(LookAfter(6, early, 0));
        session.ProcessNotificationsWithDialogs();
        EXPECT_FALSE(CReceiveMsgDlg::IsPending()) << "dropped when its dialog closes";
        CReceiveMsgDlg::Attention(u"Backup at noon", u"host-a");
        headless.at(6.5, [] { CReceiveMsgDlg::Attention(u"Backup now", u"host-b"); });
        // A message that arrives while the dialog is up shows at once.
        headless.answerModal(LookAfter(6.6, late, 0));
        session.ProcessNotificationsWithDialogs();
        closedAt = headless.now();
    });
    // The two dialogs take 12.6 seconds together, so the quit is set well after them.
    headless.at(40, [&] { ChooseMenuItem(57665); });
    app.Main(0, nullptr);
    EXPECT_EQ(early.message, "Backup at noon");
    EXPECT_EQ(early.sender, "Message from host-a:");
    // Read 6 seconds after the start. The text changes only every five seconds, so it still shows
    // the value from second 5, which is 30 - 5 = 25.
    EXPECT_EQ(early.count, "This message closes in 25 seconds.") << "shown every five seconds";
    EXPECT_EQ(late.message, "Backup now");
    EXPECT_EQ(late.sender, "Message from host-b:");
    // The body starts at 0.2 and the two answers end their dialogs after 6 and 6.6 seconds, which
    // makes 12.8. The newer message does not start the second dialog's wait anew.
    EXPECT_NEAR(closedAt, 0.2 + 6 + 6.6, 0.5);
}

// Sends the same close request twice. The first time the user keeps the files open, the second
// time nobody answers and the count-down has to end the dialog. The results are kept in two Result
// values and checked after Main.
TEST(DocWindowCommandTest, CloseRequestsCloseTheFilesOnOkOrAtTheEndButNotOnCancel)
{
    HeadlessApp headless(200);
    ProgramShellApp app;
    tn::test::TempDir dir;
    struct Result {
        Shown shown;
        bool closeFlags = false;
        double took = 0;
    };
    Result kept, timedOut;
    headless.at(0.2, [&] {
        TNDocWindow* window = OpenPraxis(dir);
        ASSERT_NE(window, nullptr);
        auto* file = dynamic_cast<TNAppFileUser*>(&window->GetFileUser());
        ASSERT_NE(file, nullptr);
        TNAppSession& session = *app.GetSession();

        CNotifyCloseDlog::AskCloseFile(*file, u"host-a", u"Maintenance");
        // Reads the dialog after one second and clicks button 2, which keeps the files open.
        headless.answerModal(LookAfter(1, kept.shown, 2));
        session.ProcessNotificationsWithDialogs();
        // Neither of the two flags may be set when the files are kept, hence the "or". After the
        // timeout both have to be set, hence the "and" further down.
        kept.closeFlags = file->HasStateFlag(0x1) || file->HasStateFlag(0x4);
        EXPECT_TRUE(CNotifyCloseDlog::GetRequests().empty());
        EXPECT_LT(session.SecondsIdle(), 1e-9) << "keeping the files open counts as activity";

        CNotifyCloseDlog::AskCloseFile(*file, u"host-a", u"Maintenance");
        double start = headless.now();
        NSModalAnswer wait;
        wait.response = NSModalResponseStop;
        // This answer would come only after 100 seconds, so it cannot be what ends the dialog. A
        // time near 30 seconds shows that the count-down did.
        wait.after = 100;
        headless.answerModal(wait);
        session.ProcessNotificationsWithDialogs();
        timedOut.took = headless.now() - start;
        timedOut.closeFlags = file->HasStateFlag(0x1) && file->HasStateFlag(0x4);
    });
    headless.at(150, [&] { ChooseMenuItem(57665); });
    app.Main(0, nullptr);
    EXPECT_EQ(kept.shown.rows, 1);
    EXPECT_EQ(kept.shown.sender, "host-a asks you to close these files:");
    EXPECT_EQ(kept.shown.message, "Maintenance\r");
    EXPECT_FALSE(kept.closeFlags);
    EXPECT_NEAR(timedOut.took, 30, 0.5);
    EXPECT_TRUE(timedOut.closeFlags);
}

// Opens three windows on one file, cycles through them by key and then closes one by its button.
// The keys go through the event queue, so the front window is noted by separate events, and the
// list is compared in a later one.
TEST(DocWindowCommandTest, CommandGraveCyclesTheWindowsInCreationOrderAndTheCloseButtonClosesOne)
{
    HeadlessApp headless(60);
    ProgramShellApp app;
    tn::test::TempDir dir;
    std::vector<uint32_t> fronts, expected;
    Vireo::TNWindowModel* closing = nullptr;
    headless.at(0.2, [&] {
        TNDocWindow* first = OpenPraxis(dir);
        ASSERT_NE(first, nullptr);
        Vireo::TNWindowModel* second = CTNNovaApp::OpenDatabaseWindow(first->GetFileUser(), false);
        Vireo::TNWindowModel* third = CTNNovaApp::OpenDatabaseWindow(first->GetFileUser(), false);
        ASSERT_TRUE(second && third);
        // Brings the first window forward, so that the cycle starts from a known place and not
        // from the window opened last.
        CTNNovaApp::SelectWindow(first);
        ASSERT_EQ(CTNNovaApp::TopDocumentWindow(false, true), first);
        auto front = [&] { fronts.push_back(CTNNovaApp::TopDocumentWindow(false, true)->GetWindowID()); };
        // Keys are queued: each one is looked at after it has gone through.
        double t = 0.01;
        for (int i = 0; i < 3; ++i, t += 0.01) {
            headless.at(t, [&] { headless.keyDown("`", 50, NSEventModifierFlagCommand, "`"); });
            headless.at(t + 0.005, front);
        }
        headless.at(t, [&] { headless.keyDown("~", 50, NSEventModifierFlagCommand | NSEventModifierFlagShift, "~"); });
        headless.at(t + 0.005, front);
        // Three presses go from the first window to the second, the third and around to the first.
        // With Shift the order runs backward, so the fourth press leads from the first window to
        // the third.
        expected = { second->GetWindowID(), third->GetWindowID(), first->GetWindowID(), third->GetWindowID() };
        closing = third;
    });
    // Has to be an event of its own, since the keys scheduled above are handled only after the
    // body at 0.2 has returned.
    headless.at(0.3, [&] {
        ASSERT_NE(closing, nullptr);
        EXPECT_EQ(fronts, expected);
        // The close button is refused while a script cannot be interrupted.
        const size_t before = app.GetSession()->GetWindowCount();
        // Blocks the user's abort for one close attempt and allows it again right after. The same
        // call then closes the window, so it was this setting that held it open.
        gpScriptRuntime->SetUserAbort(false);
        CTNNovaApp::OnWindowCloseButton(*closing);
        EXPECT_EQ(app.GetSession()->GetWindowCount(), before);
        gpScriptRuntime->SetUserAbort(true);
        CTNNovaApp::OnWindowCloseButton(*closing);
        EXPECT_EQ(app.GetSession()->GetWindowCount(), before - 1);
    });
    headless.at(0.4, [&] { ChooseMenuItem(57665); });
    app.Main(0, nullptr);
    EXPECT_FALSE(headless.horizonReached());
}

// With two windows of a file, the menu's commands act on the window the
// user brought forward and typed into, however it became the key window:
// a click in it, the desktop giving it the focus, or its Window menu entry.
TEST(DocWindowCommandTest, MenuCommandsActOnTheKeyWindowOfTwo)
{
    HeadlessApp headless(60);
    ProgramShellApp app;
    tn::test::TempDir dir;
    headless.at(0.2, [&] {
        TNDocWindow* first = OpenPraxis(dir);
        ASSERT_NE(first, nullptr);
        auto* second = dynamic_cast<TNDocWindow*>(CTNNovaApp::OpenDatabaseWindow(first->GetFileUser(), false));
        ASSERT_NE(second, nullptr);
        NSWindow& firstNative = *first->GetWindowController()->GetNativeWindowPtr();
        NSWindow& secondNative = *second->GetWindowController()->GetNativeWindowPtr();
        secondNative.makeKeyAndOrderFront(nullptr);
        ASSERT_EQ(NSApp->keyWindow(), &secondNative);
        struct Case {
            const char* name;
            // Brings the first window forward in the way the case is named after. It is run after
            // the second window was made the key window.
            std::function<void()> focus;
        };
        const Case cases[] = {
            { "a click in it", [&] {
                 const CGPoint at { firstNative.frame().size.width / 2, 20 };
                 // Press and release go to the window's own event handling, as a real click would,
                 // so the window itself has to become key.
                 firstNative.sendEvent(*NSEvent::mouseEvent(NSEventTypeLeftMouseDown, at, 0, 0, firstNative.windowNumber(), 1));
                 firstNative.sendEvent(*NSEvent::mouseEvent(NSEventTypeLeftMouseUp, at, 0, 0, firstNative.windowNumber(), 1));
             } },
            { "the desktop's focus", [&] {
                 // The desktop does not go through the program's SelectWindow. The front document
                 // window has to follow from the native window having become key.
                 firstNative.makeKeyWindow();
                 firstNative.makeMainWindow();
             } },
            { "its Window menu entry", [&] { CTNNovaApp::SelectWindow(first); } },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Each case starts with the second window in front, so that the first one in front
            // afterwards is this case's doing.
            secondNative.makeKeyAndOrderFront(nullptr);
            ASSERT_EQ(CTNNovaApp::TopDocumentWindow(false, true), second);
            c.focus();
            ASSERT_EQ(NSApp->keyWindow(), &firstNative);
            EXPECT_EQ(CTNNovaApp::TopDocumentWindow(false, true), first);
            EXPECT_TRUE(AppExecuteCommand(nullptr, 49158, Scripted::No, Confirm::Yes));
            EXPECT_EQ(first->GetUserMode(), View::kFindMode) << "the key window went to Find mode";
            EXPECT_EQ(second->GetUserMode(), View::kBrowseMode) << "the other stayed";
            // Goes back to browse mode, so that the next case finds both windows in the same state
            // again.
            EXPECT_TRUE(AppExecuteCommand(nullptr, 49155, Scripted::No, Confirm::Yes));
            EXPECT_EQ(first->GetUserMode(), View::kBrowseMode);
        }
    });
    headless.at(0.4, [&] { ChooseMenuItem(57665); });
    app.Main(0, nullptr);
    EXPECT_FALSE(headless.horizonReached());
}

// Reports a changed catalog to the file user and looks at the mark that makes a window rebuild its
// layout view. A catalog that layout views do not depend on comes first, to show that not every
// change causes a rebuild.
TEST(DocWindowCommandTest, AChangedValueListRebuildsTheLayoutViewsOfTheFilesWindows)
{
    HeadlessApp headless(60);
    ProgramShellApp app;
    tn::test::TempDir dir;
    headless.at(0.2, [&] {
        TNDocWindow* window = OpenPraxis(dir);
        ASSERT_NE(window, nullptr);
        ASSERT_NE(window->GetDocViewController(), nullptr);
        // Takes the mark away first. A window that was just opened may still carry it, and then a
        // set mark would prove nothing.
        window->GetDocViewController()->LayoutViewNeedsUpdate(false);
        auto& file = dynamic_cast<TNAppFileUser&>(window->GetFileUser());
        file.OnCatalogChange(Vireo::DBCatalogKeys::kFonts, Vireo::KNull);
        EXPECT_FALSE(window->GetLayoutViewNeedsUpdate()) << "another catalog";
        file.OnCatalogChange(Vireo::DBCatalogKeys::kValueLists, Vireo::KNull);
        EXPECT_TRUE(window->GetLayoutViewNeedsUpdate());
    });
    headless.at(0.3, [&] { ChooseMenuItem(57665); });
    app.Main(0, nullptr);
    EXPECT_FALSE(headless.horizonReached());
}

// Records another client of the hosted file committed show anew in the
// windows of their table, at the windows' next pass.
TEST(DocWindowCommandTest, RecordsAnotherClientChangedShowAnewInTheWindowsOfTheirTable)
{
    HeadlessApp headless(60);
    ProgramShellApp app;
    tn::test::TempDir dir;
    headless.at(0.2, [&] {
        TNDocWindow* window = OpenPraxis(dir);
        ASSERT_NE(window, nullptr);
        window->UpdateWindow();
        // Sends what opening the window left pending, so that an update found later can only come
        // from one of the reports below.
        window->GetConsolidator().SendPendingNotifications(true);
        ASSERT_FALSE(window->GetConsolidator().IsFullUpdatePending());
        auto& file = dynamic_cast<TNAppFileUser&>(window->GetFileUser());
        Vireo::DBSchema& schema = file.GetSchema();
        const uint64_t table = schema.GetAliasTable(schema.FindTableAlias(window->GetLayout()->GetTableAliasKey()));
        const uint64_t shown = window->GetCurrentRecordID();
        ASSERT_NE(shown, 0u);
        // Adding 1000 to the table and 100000 to the record gives numbers the window does not
        // show. Each of the two calls changes one of them only, so both conditions are tested
        // apart.
        file.OnRecordsChanged(table + 1000, { shown });
        EXPECT_FALSE(window->GetConsolidator().IsFullUpdatePending()) << "another table";
        file.OnRecordsChanged(table, { shown + 100000 });
        EXPECT_FALSE(window->GetConsolidator().IsFullUpdatePending()) << "a record the window does not show";
        EXPECT_FALSE(window->GetRowSet()->SummariesChanged()) << "nor one its summaries count";
        file.OnRecordsChanged(table, { shown });
        EXPECT_TRUE(window->GetConsolidator().IsFullUpdatePending()) << "the record on show";
        EXPECT_TRUE(window->GetRowSet()->SummariesChanged()) << "its summaries are shown anew";
        // Clears the pending update again, so that the last report, for the portal's table, starts
        // from nothing as well.
        window->GetConsolidator().SendPendingNotifications(true);
        ASSERT_FALSE(window->GetConsolidator().IsFullUpdatePending());
        // The form's portal shows appointments.
        file.OnRecordsChanged(schema.GetAliasTable(schema.FindTableAlias(u"Appointments")), { 1 });
        EXPECT_TRUE(window->GetConsolidator().IsFullUpdatePending()) << "a table its portal shows";
    });
    headless.at(0.3, [&] { ChooseMenuItem(57665); });
    app.Main(0, nullptr);
    EXPECT_FALSE(headless.horizonReached());
}

// File > Open asks through the open panel: a chosen database file opens in
// a window of its own, a file that is no database is refused with a message.
TEST(DocWindowCommandTest, FileOpenOpensTheChosenFileAndRefusesOneThatIsNoDatabase)
{
    HeadlessApp headless(60);
    ProgramShellApp app;
    tn::test::TempDir dir;
    const std::filesystem::path second = dir / "Second.tnp12", notes = dir / "notes.txt";
    // Queues the path as the answer to the open panel. An open panel is a kind of save panel in
    // AppKit, so the cast fits, and anything else that comes up is left alone. The path is
    // captured by value, since the answer runs later.
    auto choose = [&](const std::filesystem::path& path) {
        headless.answerModal({ NSModalResponseOK, 0, [path](NSWindow* w) {
                                  if (auto* panel = dynamic_cast<NSSavePanel*>(w))
                                      panel->setURL(path);
                              } });
    };
    // Gives the title of the front document window, or an empty text when there is none. The title
    // is the file's name without its extension.
    auto title = [] {
        Vireo::TNWindowModel* front = CTNNovaApp::TopDocumentWindow(false, true);
        auto* doc = dynamic_cast<TNDocWindow*>(front);
        return doc ? doc->GetWindowController()->GetNativeWindowPtr()->title() : std::string();
    };
    headless.at(0.2, [&] {
        ASSERT_NE(OpenPraxis(dir), nullptr);
        // A copy under another name, so that the window's title tells which of the two files is in
        // front.
        std::filesystem::copy_file(dir / "Praxis.tnp12", second);
        std::ofstream(notes) << "not a database\n";

        choose(second);
        AppExecuteCommand(nullptr, 57601, Scripted::No, Confirm::Yes);
        EXPECT_EQ(title(), "Second");
        EXPECT_EQ(NSModalAnswers::count(), 0u);

        choose(notes);
        // The alert that says why.
        headless.answerModal({ NSAlertFirstButtonReturn, 0, nullptr });
        AppExecuteCommand(nullptr, 57601, Scripted::No, Confirm::Yes);
        EXPECT_EQ(title(), "Second") << "no window for the text file";
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "no alert";
        NSModalAnswers::clear();
    });
    headless.at(0.3, [&] { ChooseMenuItem(57665); });
    app.Main(0, nullptr);
    EXPECT_FALSE(headless.horizonReached());
}

// Refuses a certificate once, then accepts and trusts it, and at last verifies it with no answer
// prepared. It needs no document window, only a session interface to show the alert.
TEST(ProgramCertificateTest, AnUnverifiedCertificateIsAskedAboutThroughTheCertificateAlert)
{
    HeadlessApp headless { 600 };
    // Accepted certificates are remembered outside the CertInfo object. They are forgotten before
    // and after the test, so that none is left over from or for another one.
    CertInfo::ForgetAcceptedCertificates();
    ProgramSessionUI ui;
    std::string shown;
    // Queues an answer that notes the text of control 100 and then clicks the given tags in order.
    // Tag 2 alone refuses; 102 followed by 1 ticks the trust box and connects. The box has to come
    // first, since the button ends the alert.
    auto clicks = [&](std::vector<NSInteger> tags) {
        NSModalAnswer a;
        a.response = NSModalResponseStop;
        a.action = [&shown, tags](NSWindow* w) {
            if (auto* c = w ? dynamic_cast<NSControl*>(w->contentView()->viewWithTag(100)) : nullptr)
                shown = c->stringValue();
            for (NSInteger tag : tags)
                if (NSView* v = w ? w->contentView()->viewWithTag(tag) : nullptr)
                    CocoaPerformClick(v);
        };
        headless.answerModal(a);
    };
    // Makes a new CertInfo for each call, so a second success cannot come from something the
    // object itself remembers.
    auto verify = [&] {
        CertInfo info(ui);
        info.SetPeerCert(u"files.example.org", Vireo::Certificate({ 0x30 }, u"CN=files.example.org", "ab12"));
        info.SetCertVerifyError(18, "self-signed certificate");
        return info.Verify();
    };
    clicks({ 2 });
    EXPECT_FALSE(verify());
    EXPECT_NE(shown.find("files.example.org"), std::string::npos) << shown;
    // Connect with the trust box ticked: not asked again.
    clicks({ 102, 1 });
    EXPECT_TRUE(verify());
    EXPECT_EQ(NSModalAnswers::count(), 0u);
    // No answer is queued for this call, so it passes on the acceptance remembered from the one
    // before.
    EXPECT_TRUE(verify());
    CertInfo::ForgetAcceptedCertificates();
}

}

// Runs Page Setup with Cancel, with a scale that is refused and with one that is accepted, then
// closes the window and opens the file again. The quit is therefore a third event, after the one
// that reads the stored format.
TEST(DocWindowCommandTest, PageSetupChangesTheFilesPageFormatOnlyOnOkAndTheFileKeepsIt)
{
    HeadlessApp headless(60);
    ProgramShellApp app;
    tn::test::TempDir dir;
    // Chooses a4, landscape and the scale in the panel.
    auto choose = [](const std::string& scale) {
        return [scale](NSWindow* w) {
            auto* panel = dynamic_cast<NSPageLayout*>(w);
            ASSERT_NE(panel, nullptr);
            // The count is read from inside the panel, where it has to be 1. The check after the
            // last run expects 0, so the dialog has to sign off when it closes.
            EXPECT_EQ(PageFormatDialog::GetOpenCount(), 1);
            // Goes by the paper's name and not by its place in the pop-up, so the list of papers
            // may change as long as a4 is in it.
            NSPopUpButton& paper = panel->paperPopUp();
            for (NSInteger i = 0; i < paper.numberOfItems(); ++i)
                if (paper.itemAtIndex(i)->title == "a4")
                    paper.selectItemAtIndex(i);
            panel->orientationPopUp().selectItemAtIndex(1);
            panel->scaleField().setStringValue(scale);
        };
    };
    // Paper and scale in whole points and percent.
    auto sizes = [](const PageFormat& f) {
        // Rounding is needed because a4 is not a whole number of points: 595.28 by 841.89 becomes
        // 595 by 842.
        return std::vector<long>({ std::lround(f.GetPaperWidth()), std::lround(f.GetPaperHeight()), std::lround(f.GetScale()) });
    };
    headless.at(0.2, [&] {
        TNDocWindow* window = OpenPraxis(dir);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(Enabled(57606));
        PageFormat& format = *dynamic_cast<TNAppFileUser&>(window->GetFileUser()).GetPageFormat();
        const long width = std::lround(format.GetPaperWidth()), height = std::lround(format.GetPaperHeight());
        // The file must not start with a4, or the cancelled run would look the same as a confirmed
        // one.
        ASSERT_NE(width, 595);

        NSModalAnswers::push({ NSModalResponseCancel, 0, choose("50") });
        EXPECT_TRUE(AppExecuteCommand(nullptr, 57606, Scripted::No, Confirm::Yes));
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        EXPECT_EQ(sizes(format), std::vector<long>({ width, height, 100 }))
            << "cancel changes nothing";
        EXPECT_FALSE(format.IsModified());

        // Takes the rebuild mark away, so that it shows afterwards whether the new page format
        // asked for a new layout of the pages.
        window->GetDocViewController()->LayoutViewNeedsUpdate(false);
        // A scale the format cannot take keeps the old one.
        NSModalAnswers::push({ NSModalResponseOK, 0, choose("0") });
        EXPECT_TRUE(AppExecuteCommand(nullptr, 57606, Scripted::No, Confirm::Yes));
        // The paper and the orientation of this OK are kept although the scale of 0 is refused.
        // Only the scale stays at its old 100.
        EXPECT_EQ(sizes(format), std::vector<long>({ 595, 842, 100 }));
        EXPECT_EQ(format.GetOrientation(), PageFormat::kLandscape);
        EXPECT_TRUE(format.IsModified());
        EXPECT_TRUE(window->GetLayoutViewNeedsUpdate()) << "pages are laid out again";
        NSModalAnswers::push({ NSModalResponseOK, 0, choose("80") });
        EXPECT_TRUE(AppExecuteCommand(nullptr, 57606, Scripted::No, Confirm::Yes));
        EXPECT_EQ(format.GetScale(), 80);
        EXPECT_EQ(PageFormatDialog::GetOpenCount(), 0);

        // Closing the window here makes the next event read the format from the file and not from
        // the object in memory.
        CTNNovaApp::CloseWindow(*window);
    });
    headless.at(0.3, [&] {
        Vireo::DBError error;
        Vireo::TNWindowModel* window
            = CTNNovaApp::OpenDatabaseWindow(dir / "Praxis.tnp12", error, u"Admin", u"", false, false);
        ASSERT_NE(window, nullptr) << error.Code();
        const PageFormat& format = *dynamic_cast<TNAppFileUser&>(window->GetFileUser()).GetPageFormat();
        EXPECT_EQ(sizes(format), std::vector<long>({ 595, 842, 80 }))
            << "the file keeps its page format";
        EXPECT_EQ(format.GetOrientation(), PageFormat::kLandscape);
    });
    headless.at(0.4, [&] { ChooseMenuItem(57665); });
    app.Main(0, nullptr);
    EXPECT_FALSE(headless.horizonReached());
}

// Prints through the dialog, cancelling at each of its two stages first, and then prints without
// it. The page numbering and the print type are set in the dialog's extra controls and looked for
// in the file's settings after the command.
TEST(DocWindowCommandTest, PrintTakesTheDialogsPageNumberingAndPrintTypeAndWritesThePDFTheUserNames)
{
    HeadlessApp headless(60);
    ProgramShellApp app;
    tn::test::TempDir dir;
    // Answers the panel that asks for the PDF's name, and checks on the way that it offers PDF as
    // the only type.
    auto saveAs = [](std::filesystem::path path) {
        return NSModalAnswer { NSModalResponseOK, 0, [path](NSWindow* w) {
                                  auto* panel = dynamic_cast<NSSavePanel*>(w);
                                  ASSERT_NE(panel, nullptr);
                                  EXPECT_EQ(panel->allowedFileTypes(), std::vector<std::string>({ "pdf" }));
                                  panel->setURL(path);
                              } };
    };
    headless.at(0.2, [&] {
        TNDocWindow* window = OpenPraxis(dir);
        ASSERT_NE(window, nullptr);
        for (unsigned int id : { 57607u, 49160u, 49169u })
            EXPECT_TRUE(Enabled(id)) << id;
        auto& file = dynamic_cast<TNAppFileUser&>(window->GetFileUser());
        PrintSettings& settings = *file.GetPrintSettings();

        // Cancelling the print dialog or the file's name prints nothing and changes nothing.
        NSModalAnswers::push({ NSModalResponseCancel, 0, [](NSWindow* w) {
                                  // Types a first page before cancelling. The check for all pages
                                  // further down shows that the value was not taken over.
                                  dynamic_cast<NSPrintPanel*>(w)->fromPageField().setStringValue("2");
                              } });
        EXPECT_TRUE(AppExecuteCommand(nullptr, 57607, Scripted::No, Confirm::Yes));
        // The print dialog is confirmed and then the file name cancelled: two answers, used in the
        // order in which they are queued.
        NSModalAnswers::push({ NSModalResponseOK, 0, {} });
        NSModalAnswers::push({ NSModalResponseCancel, 0, {} });
        EXPECT_TRUE(AppExecuteCommand(nullptr, 57607, Scripted::No, Confirm::Yes));
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            EXPECT_NE(entry.path().extension(), ".pdf") << entry.path();
        EXPECT_TRUE(settings.IsPrintAllPages());

        // The user types 5 into "Number pages from" (a sign is refused) and
        // picks the third radio button with the pop-up's second form.
        NSModalAnswers::push({ NSModalResponseOK, 0, [](NSWindow* w) {
                                  EXPECT_EQ(TNDocPrintDialog::GetOpenCount(), 1);
                                  auto* number = dynamic_cast<NSTextField*>(
                                      w->contentView()->viewWithTag(TNDocPrintDialogAccessory1::kNumberPagesFromTag));
                                  ASSERT_NE(number, nullptr);
                                  EXPECT_EQ(number->stringValue(), "1");
                                  // Emptied first, because insertText adds to what is in the
                                  // field. The refused "-5" must leave it empty, so that the 5
                                  // after it stands alone.
                                  number->setStringValue("");
                                  EXPECT_FALSE(number->insertText(u"-5"));
                                  EXPECT_TRUE(number->insertText(u"5"));
                                  auto* popUp = dynamic_cast<NSPopUpButton*>(
                                      w->contentView()->viewWithTag(TNDocPrintDialogAccessory1::kPopUpTag));
                                  ASSERT_NE(popUp, nullptr);
                                  popUp->selectItemAtIndex(1);
                                  for (NSInteger i = 0; i < 3; ++i)
                                      dynamic_cast<NSButton*>(w->contentView()->viewWithTag(
                                          TNDocPrintDialogAccessory1::kRadioTag + i))
                                          ->setState(i == 2 ? NSControlStateValueOn : NSControlStateValueOff);
                              } });
        NSModalAnswers::push(saveAs(dir / "printed.pdf"));
        EXPECT_TRUE(AppExecuteCommand(nullptr, 57607, Scripted::No, Confirm::Yes));
        EXPECT_EQ(TNDocPrintDialog::GetOpenCount(), 0);
        // The setting holds the distance from ordinary numbering and not the first number: pages
        // numbered from 5 are stored as 5 - 1 = 4.
        EXPECT_EQ(settings.GetPageNumberingOffset(), 4);
        // The third radio button covers the print types from 3 on, and the pop-up's index is added
        // to it: the second entry has index 1, so the type is 4.
        EXPECT_EQ(file.GetDocPrintType(), 4);
        EXPECT_TRUE(settings.IsModified());
        ASSERT_TRUE(std::filesystem::exists(dir / "printed.pdf"));
        const std::string info = tn::test::CommandOutput("pdfinfo '" + (dir / "printed.pdf").string() + "'");
        EXPECT_NE(info.find("612 x 792 pts"), std::string::npos) << info;

        // Without the dialog only the file is asked for.
        NSModalAnswers::push(saveAs(dir / "again.pdf"));
        EXPECT_TRUE(AppExecuteCommand(nullptr, 49169, Scripted::No, Confirm::Yes));
        EXPECT_TRUE(std::filesystem::exists(dir / "again.pdf"));
        EXPECT_EQ(NSModalAnswers::count(), 0u);
    });
    headless.at(0.3, [&] { ChooseMenuItem(57665); });
    app.Main(0, nullptr);
    EXPECT_FALSE(headless.horizonReached());
}

// Preview mode shows one printed page at a time: the first at once, the
// others as the found set is laid out up to them, each from its image.
TEST(DocWindowCommandTest, PreviewModeShowsThePrintedPagesOneAtATime)
{
    WithBrowseWindow(0.4, [](HeadlessApp&, TNDocWindow& window) {
        ASSERT_FALSE(window.SetUserMode(View::kPreviewMode));
        NovaDocPreviewControllerBase* preview = window.GetPreviewController();
        ASSERT_NE(preview, nullptr);
        DocWindowStatusModel& status = *window.GetStatusModel();
        EXPECT_EQ(status.GetCurrentNavIndex(), 1);
        // The last page's number is not known yet, so the status area must not present a total as
        // final.
        EXPECT_FALSE(status.GetMaxNavIndexValid()) << "the pages after the first are not laid out yet";
        // The page as the preview draws it.
        auto shown = [&] {
            // Draws the page into an image of one pixel a point, 612 by 792, and returns the raw
            // pixels. Two pages can then be compared without knowing what is on them.
            cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 612, 792);
            cairo_t* cr = cairo_create(s);
            {
                // Lives in a block of its own, so that it is gone before the surface is read and
                // the context it draws with is destroyed.
                IGraphics g(cr, 612, 792);
                EXPECT_TRUE(preview->EnsureCachedPicture());
                EXPECT_TRUE(preview->DrawCachedPicture(g, { 0, 0, 612, 792 }));
            }
            // cairo may hold drawing back, so the surface is flushed before its memory is read.
            cairo_surface_flush(s);
            const unsigned char* data = cairo_image_surface_get_data(s);
            // A row may be longer in memory than its pixels need, so the size is the stride times
            // the height.
            std::vector<unsigned char> pixels(data, data + cairo_image_surface_get_stride(s) * 792);
            cairo_destroy(cr);
            cairo_surface_destroy(s);
            return pixels;
        };
        const std::vector<unsigned char> first = shown();
        EXPECT_NE(std::count(first.begin(), first.end(), 0xFF), std::ptrdiff_t(first.size())) << "the page shows records";
        // The next page is laid out on the way.
        EXPECT_TRUE(AppCommandEnabled(&window, 49249, Scripted::No));
        window.GetControlMgr().AdvanceBook(true);
        long long page = status.GetCurrentNavIndex();
        EXPECT_EQ(page, 2);
        EXPECT_EQ(status.GetCurrentNavIndex(), 2);
        EXPECT_NE(shown(), first) << "another patient's page";

        // Preview_SetupPage takes the number by reference and changes it to the page it really
        // shows. A number far past the end makes it lay out all pages and comes back as the last
        // page's number.
        page = 100000000;
        window.Preview_SetupPage(page);
        EXPECT_TRUE(status.GetMaxNavIndexValid()) << "asking past the end lays out every page";
        EXPECT_GT(page, 2);
        EXPECT_EQ(status.GetMaxNavIndex(false), page);
        EXPECT_EQ(status.GetCurrentNavIndex(), page);
        long long beyond = page + 5;
        window.Preview_SetupPage(beyond);
        EXPECT_EQ(beyond, page) << "the last page stays";

        window.UpdateWindow();
        ASSERT_NE(window.GetPreviewDisplay(), nullptr) << "the layout view shows the page";
        ASSERT_FALSE(window.SetUserMode(View::kBrowseMode));
        // The window gives its preview controller up on leaving the mode. The pointer taken at the
        // start is not used after this.
        EXPECT_EQ(window.GetPreviewController(), nullptr);
        long long none = 3;
        window.Preview_SetupPage(none);
        EXPECT_EQ(none, 0) << "outside preview mode";
    });
}

// A sound PDF document of one letter-sized page at the quoted path.
void ExpectOneLetterPagePDF(const std::string& quotedPath)
{
    // The path comes with its quotes, because it is put into the shell commands as it is. pdfinfo
    // is asked for the number and the size of the pages, and qpdf for the structure of the file.
    const std::string info = tn::test::CommandOutput("pdfinfo " + quotedPath);
    // The line end in the pattern keeps 10 or 12 pages from passing as 1.
    EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +1\n"))) << info;
    EXPECT_TRUE(std::regex_search(info, std::regex("Page size: +612 x 792 pts"))) << info;
    EXPECT_NE(tn::test::CommandOutput("qpdf --check " + quotedPath).find("No syntax or stream encoding errors"),
        std::string::npos);
}

// Copies two pages, one through the context menu and one through the Edit menu, and compares their
// texts. The last part leaves the copied pages aside and finds out which clicks open the menu at
// all.
TEST(DocWindowCommandTest, PreviewCopiesItsPageAsAOnePagePDF)
{
    WithBrowseWindow(0.4, [](HeadlessApp&, TNDocWindow& window) {
        constexpr unsigned kCopy = 57634;
        ASSERT_FALSE(window.SetUserMode(View::kPreviewMode));
        NovaDocPreviewControllerBase* preview = window.GetPreviewController();
        ASSERT_NE(preview, nullptr);
        // Throws away the page's picture, so that the command can be asked about at a moment when
        // there is nothing to copy. After EnsureCachedPicture the same question has to be answered
        // differently.
        preview->ResetCachedPicture();
        EXPECT_FALSE(AppCommandEnabled(&window, kCopy, Scripted::No)) << "nothing to copy until the page is imaged";
        EXPECT_TRUE(AppCommandEnabled(&window, kCopy, Scripted::Yes)) << "a script may copy at once";
        ASSERT_TRUE(preview->EnsureCachedPicture());
        EXPECT_TRUE(AppCommandEnabled(&window, kCopy, Scripted::No));

        tn::test::TempDir dir;
        // Writes the clipboard's PDF bytes to a file and returns its path, since the checking
        // programs read files.
        auto copied = [&](const char* name) {
            const std::string pdf = XScrap::GetScrapBytes(XScrap::kType_PDF);
            const auto path = dir / name;
            std::ofstream(path, std::ios::binary) << pdf;
            return path.string();
        };
        // Copy Page of the context menu, on the second page.
        window.GetControlMgr().AdvanceBook(true);
        ASSERT_EQ(window.GetStatusModel()->GetCurrentNavIndex(), 2);
        ASSERT_TRUE(preview->EnsureCachedPicture()) << "as drawing the page does";
        // The clipboard is emptied before each copy, so that the PDF found afterwards comes from
        // that copy.
        XScrap::Clear();
        NSModalAnswers::push({ NSModalResponse(kCopy), 0, nullptr });
        window.Preview_TrackContextMenu({ 10, 10 });
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "the menu was shown";
        const std::string second = copied("second.pdf");
        ExpectOneLetterPagePDF("'" + second + "'");
        // Edit > Copy on the first page: another patient's page.
        window.GetControlMgr().AdvanceBook(false);
        ASSERT_TRUE(preview->EnsureCachedPicture());
        XScrap::Clear();
        // This time the copy goes through the Edit menu. It has to act on the page now shown, the
        // first, and not on the one copied before.
        EXPECT_TRUE(AppExecuteCommand(nullptr, kCopy, Scripted::No, Confirm::Yes));
        const std::string first = tn::test::CommandOutput("pdftotext '" + copied("first.pdf") + "' -");
        const std::string secondText = tn::test::CommandOutput("pdftotext '" + second + "' -");
        EXPECT_NE(first.find("Becker"), std::string::npos) << first;
        EXPECT_FALSE(secondText.empty());
        EXPECT_NE(first, secondText);
        // Other programs are offered it as a PDF document.
        EXPECT_NE(NSPasteboard::pasteboardWithName(NSGeneralPboard).dataForType(NSPDFPboardType), nullptr);

        // A secondary click opens the menu only with the right to it.
        window.UpdateWindow();
        CVPreviewDisplay* display = window.GetPreviewDisplay();
        ASSERT_NE(display, nullptr);
        IMouseButtonDownEvent down;
        down.button = 1;
        // One answer serves all three clicks below. It has to stay unused after the secondary
        // click without the right and after the plain click, and the Control click has to use it
        // up.
        NSModalAnswers::push({ NSModalResponseCancel, 0, nullptr });
        auto* file = &window.GetFileUser();
        // The access bits are read before they are changed, so that the very same ones can be set
        // again afterwards.
        uint32_t access = 0;
        ASSERT_FALSE(Vireo::DBPrivileges::GetAccess(file->GetFile(), file->GetPrivilegesKey(), access));
        ASSERT_TRUE(file->HasAccess(0x6000));
        // Signs the same account in again with the two bits of 0x6000 taken out, and everything
        // else as it was.
        file->SetLogin(file->GetAccountName(), file->GetPrivilegesKey(), access & ~0x6000u);
        display->OnMouseDown(&down);
        EXPECT_EQ(NSModalAnswers::count(), 1u) << "no menu without the right";
        file->SetLogin(file->GetAccountName(), file->GetPrivilegesKey(), access);
        down.button = 0;
        display->OnMouseDown(&down);
        EXPECT_EQ(NSModalAnswers::count(), 1u) << "a plain click is no context click";
        // A primary click with the Control key held is the Mac's other way to open a context menu.
        down.modifiers = IEvent::kControlKey;
        display->OnMouseDown(&down);
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        NSModalAnswers::clear();
    });
}

// Follows one recording of the first page through drawing, copying, zooming and a restart. The
// recorded bytes and the text in them are the measure: drawing at another size may render the
// recording again but must not print the page again.
TEST(DocWindowCommandTest, PreviewRecordsItsPageOnceAsPDFAndZoomsAndCopiesThatRecording)
{
    WithBrowseWindow(0.4, [](HeadlessApp&, TNDocWindow& window) {
        constexpr unsigned kCopy = 57634;
        ASSERT_FALSE(window.SetUserMode(View::kPreviewMode));
        NovaDocPreviewControllerBase* preview = window.GetPreviewController();
        ASSERT_NE(preview, nullptr);
        preview->ResetCachedPicture();
        // Updates and draws the window without asking for the picture directly. The recording
        // found afterwards was made by the window on its own account.
        window.UpdateWindow();
        window.FlushPendingDisplay(true);
        ASSERT_TRUE(preview->HasCachedPicture()) << "the page is imaged before the window draws it";
        const std::vector<uint8_t> recorded = preview->GetCachedPicture();
        // Drawing the recording again at one device size paints its kept
        // raster; another size renders it anew.
        auto* mac = dynamic_cast<NovaDocPreviewControllerMac*>(preview);
        ASSERT_NE(mac, nullptr);
        // Draws the page at half its size, 306 by 396 points, on a device with the given scale.
        // The result is the running total of rasters made from the recording, so callers have to
        // compare two values.
        auto draw = [&](double scale) {
            cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(306 * scale), int(396 * scale));
            cairo_t* cr = cairo_create(s);
            {
                IGraphics g(cr, 306 * scale, 396 * scale);
                g.Scale(scale, scale);
                EXPECT_TRUE(preview->DrawCachedPicture(g, { 0, 0, 306, 396 }));
            }
            cairo_destroy(cr);
            cairo_surface_destroy(s);
            return mac->GetRasterRenderCount();
        };
        // The count after one drawing is the base. Drawing at the same scale again adds none, and
        // at twice the scale the kept raster does not fit and one is added.
        const unsigned renders = draw(1);
        EXPECT_EQ(draw(1), renders);
        EXPECT_EQ(draw(2), renders + 1);

        tn::test::TempDir dir;
        // Writes a recording to a file and returns the path with its quotes, the form in which the
        // commands below take it.
        auto saved = [&](const std::vector<uint8_t>& pdf, const char* name) {
            const auto path = dir / name;
            std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(pdf.data()), std::streamsize(pdf.size()));
            return "'" + path.string() + "'";
        };
        const std::string page = saved(recorded, "page.pdf");
        ExpectOneLetterPagePDF(page);
        const std::string text = tn::test::CommandOutput("pdftotext " + page + " -");
        EXPECT_NE(text.find("Becker"), std::string::npos) << "the record's text is kept as text: " << text;

        // Copy hands over the recording itself.
        XScrap::Clear();
        EXPECT_TRUE(AppExecuteCommand(nullptr, kCopy, Scripted::No, Confirm::Yes));
        const std::string copied = XScrap::GetScrapBytes(XScrap::kType_PDF);
        // Compared inside EXPECT_TRUE, so that a failure does not print both PDFs in full.
        EXPECT_TRUE(copied == std::string(recorded.begin(), recorded.end())) << "the page was printed again";

        // A page is imaged at 100 %, so imaging it at another zoom notes
        // that scale for the while.
        ControlMgr& controls = window.GetControlMgr();
        // Counts the noted calls that set the scale to 100. Imaging a page at another zoom leaves
        // one such call, so the number tells how often the page was printed anew.
        auto imagings = [&] { return std::count(controls.Calls().begin(), controls.Calls().end(), "SetScaleSetting 100"); };
        controls.SetScaleSetting(2.0f);
        window.GetDocViewController()->LayoutViewNeedsUpdate(true);
        // The list is emptied after the zoom was set, so that it holds only what the following
        // update does.
        controls.ClearCalls();
        window.UpdateWindow();
        window.FlushPendingDisplay(true);
        ASSERT_NE(window.GetPreviewDisplay(), nullptr);
        EXPECT_EQ(imagings(), 0) << "zooming redraws from the recording";
        EXPECT_TRUE(preview->GetCachedPicture() == recorded);
        // Without its picture the page has to be imaged again. That leaves exactly one note of 100
        // %, and afterwards the window's own zoom of 2 is in force again.
        preview->ResetCachedPicture();
        window.GetPreviewDisplay()->UpdateDisplay();
        window.FlushPendingDisplay(true);
        EXPECT_EQ(imagings(), 1);
        EXPECT_FLOAT_EQ(window.GetScaleSetting(), 2.0f) << "the window's zoom comes back";
        EXPECT_EQ(tn::test::CommandOutput("pdftotext " + saved(preview->GetCachedPicture(), "again.pdf") + " -"), text)
            << "the same page at any zoom";

        // A restart starts again at the first page with a new controller.
        window.GetControlMgr().AdvanceBook(true);
        ASSERT_EQ(window.GetStatusModel()->GetCurrentNavIndex(), 2);
        // The restart replaces the controller, so from here on it is asked for from the window
        // again. The earlier pointers belong to the old one.
        window.Preview_Restart();
        ASSERT_NE(window.GetPreviewController(), nullptr);
        EXPECT_EQ(window.GetStatusModel()->GetCurrentNavIndex(), 1);
        ASSERT_TRUE(window.GetPreviewController()->EnsureCachedPicture());
        EXPECT_EQ(tn::test::CommandOutput("pdftotext " + saved(window.GetPreviewController()->GetCachedPicture(), "restart.pdf") + " -"),
            text);
        controls.SetScaleSetting(1.0f);
    });
}

// Checks two separate things: that preview and browse mode each remember their own zoom, and where
// the printable area lies on left and right pages. The second part changes the layout's margins
// and flags and the page geometry, and puts all three back.
TEST(DocWindowCommandTest, PreviewKeepsItsOwnScaleAndMirrorsFacingPages)
{
    WithBrowseWindow(0.4, [](HeadlessApp&, TNDocWindow& window) {
        ASSERT_FALSE(window.SetUserMode(View::kPreviewMode));
        window.GetControlMgr().SetScaleSetting(2.0f);
        window.GetDocViewController()->LayoutViewNeedsUpdate(true);
        window.UpdateWindow();
        ASSERT_NE(window.GetPreviewDisplay(), nullptr);
        // At scale 2 a point covers two device pixels, so one pixel is 0.5 points wide.
        EXPECT_DOUBLE_EQ(window.GetPreviewDisplay()->GetPixel(), 0.5) << "lines one device pixel wide";
        ASSERT_FALSE(window.SetUserMode(View::kBrowseMode));
        EXPECT_FLOAT_EQ(window.GetScaleSetting(), 1.0f) << "browse mode keeps its own scale";
        ASSERT_FALSE(window.SetUserMode(View::kPreviewMode));
        EXPECT_FLOAT_EQ(window.GetScaleSetting(), 2.0f);

        // A page 72 points in from the left and 36 from the right.
        TNDocWindow::SetPageGeometryProvider([](const TNDocWindow&) {
            TNDocWindow::PageGeometry g;
            // The paper begins 72 left of the printable area and 36 above it. What is left to
            // print on is 612 - 72 - 36 = 504 wide and 792 - 72 = 720 high.
            g.adjustedPaper = { -72, -36, 612, 792 };
            g.printableWidth = 612 - 72 - 36;
            g.printableHeight = 792 - 72;
            return g;
        });
        Vireo::TNLayout& layout = *window.GetLayout();
        const uint32_t flags = layout.GetPrintFlags();
        const Vireo::CoordRect fixed = layout.GetFixedMargins();
        // Facing pages mirror the layout's own margins: the same as the paper's here.
        layout.SetFixedMargins({ 72, 36, 36 - 72, 36 - 36 });
        // Without facing pages each page starts at 72. With them the even page swaps its side
        // margins: page 2 starts at 36, while pages 1 and 3 stay at 72. The width of 504 is the
        // same in each case.
        struct Case {
            uint32_t printFlags;
            long long page;
            double left;
        } cases[] = {
            { 0, 1, 72 },
            { 0, 2, 72 },
            { Vireo::TNLayout::kFacingPages, 1, 72 },
            { Vireo::TNLayout::kFacingPages, 2, 36 },
            { Vireo::TNLayout::kFacingPages, 3, 72 },
            { 0x80, 2, 72 }, // facing pages without fixed margins
        };
        for (const Case& c : cases) {
            layout.SetPrintFlags(c.printFlags);
            // A copy of the case's page, because the call changes its argument to the page it
            // shows. Getting the same number back shows that this page exists.
            long long page = c.page;
            window.Preview_SetupPage(page);
            ASSERT_EQ(page, c.page);
            const Vireo::CoordRect area = CVPreviewDisplay::PrintableArea(window);
            EXPECT_EQ(area.left, c.left) << c.printFlags << " page " << c.page;
            EXPECT_EQ(area.width, 612 - 72 - 36);
        }
        layout.SetPrintFlags(flags);
        layout.SetFixedMargins(fixed);
        // The provider is set for the class and not for one window, so an empty one has to be put
        // back before the test ends.
        TNDocWindow::SetPageGeometryProvider({});
        ASSERT_FALSE(window.SetUserMode(View::kBrowseMode));
        Vireo::CoordRect margins;
        window.GetPaperMargins(margins);
        EXPECT_GE(margins.left, 0);
    });
}

// Presses the print dialog's Preview button and then looks at what an opener script was given. The
// script stands in for the program that would show the PDF, and the checks of the file come after
// Main has returned.
TEST(DocWindowCommandTest, PrintPreviewWritesAPrivatePDFAndHandsItToTheOpener)
{
    HeadlessApp headless(60);
    ProgramShellApp app;
    tn::test::TempDir dir;
    // An opener that notes the one argument it was given.
    const auto opener = dir / "opener";
    const auto noted = dir / "noted";
    // Writes just the first argument, without a line end, so that the file holds the path and
    // nothing else.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << noted.string() << "'\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    const std::string previous = XURLGetOpener();
    XURLSetOpener(opener.string());
    headless.at(0.2, [&] {
        TNDocWindow* window = OpenPraxis(dir);
        ASSERT_NE(window, nullptr);
        // Preview is a response of its own beside OK and Cancel. The path is then chosen by the
        // program, so no answer for a file panel is queued.
        NSModalAnswers::push({ NSPrintPanel::kResponsePreview, 0, {} });
        EXPECT_TRUE(AppExecuteCommand(nullptr, 57607, Scripted::No, Confirm::Yes));
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "no file name is asked for";
    });
    headless.at(0.3, [&] { ChooseMenuItem(57665); });
    app.Main(0, nullptr);
    XURLSetOpener(previous);
    EXPECT_FALSE(headless.horizonReached());

    std::string shown;
    // Reading with >> stops at white space, so this takes the path as one word.
    std::ifstream(noted) >> shown;
    ASSERT_FALSE(shown.empty()) << "the opener ran";
    const std::filesystem::path pdf(shown);
    EXPECT_EQ(pdf.extension(), ".pdf");
    // The PDF lies in a folder of its own directly below the temporary directory. The rights are
    // compared on that folder, and equality means that neither the group nor others have any.
    EXPECT_EQ(pdf.parent_path().parent_path(), std::filesystem::temp_directory_path());
    EXPECT_EQ(std::filesystem::status(pdf.parent_path()).permissions() & std::filesystem::perms::all,
        std::filesystem::perms::owner_all) << "a folder of the user's own";
    const std::string info = tn::test::CommandOutput("pdfinfo '" + shown + "'");
    EXPECT_NE(info.find("Pages:"), std::string::npos) << info;
    // The folder lies outside the test's own temporary directory and would otherwise stay behind.
    std::filesystem::remove_all(pdf.parent_path());
}

// Checks the print dialog's extra controls without a dialog around them: how a typed first page
// number becomes an offset, and how a print type is spread over radio buttons and pop-up and read
// back.
TEST(PrintDialogAccessoryTest, TheFirstPageNumberIsClampedAndThePrintTypeMapsToRadioAndPopUp)
{
    struct NumberCase {
        const char* typed;
        int16_t offset;
    };
    // The offset is the typed number less 1, kept within 0 and 32767: 5 gives 4, 0 gives 0 instead
    // of -1, and 40000 gives 32767. A number of twelve digits has to end at the same limit without
    // overflowing. An empty field is no number and keeps the old offset, 7.
    for (NumberCase c : { NumberCase { "5", 4 }, NumberCase { "1", 0 }, NumberCase { "0", 0 },
             NumberCase { "32768", 32767 }, NumberCase { "40000", 32767 }, NumberCase { "123456789012", 32767 },
             NumberCase { "", 7 } }) {
        SCOPED_TRACE(c.typed);
        TNDocPrintDialogAccessory1::CustomSettings settings;
        settings.pageNumberingOffset = 7;
        TNDocPrintDialogAccessory1 accessory(settings);
        EXPECT_EQ(accessory.numberPagesFromField().stringValue(), "8");
        accessory.numberPagesFromField().setStringValue(c.typed);
        accessory.commitEditing();
        EXPECT_EQ(settings.pageNumberingOffset, c.offset);
    }
    struct TypeCase {
        uint16_t type;
        NSInteger radio, popUp;
        const char* summary;
    };
    // Types 1 and 2 have a radio button each. From 3 on they share the third one, and the pop-up's
    // index is the type less 3, so type 5 is shown as entry 2.
    for (TypeCase c : { TypeCase { 1, 0, 0, "Records being browsed" }, TypeCase { 2, 1, 0, "Current record" },
             TypeCase { 3, 2, 0, "Blank record as formatted" }, TypeCase { 5, 2, 2, "Blank record with underlines" } }) {
        SCOPED_TRACE(c.type);
        TNDocPrintDialogAccessory1::CustomSettings settings;
        settings.printType = c.type;
        TNDocPrintDialogAccessory1 accessory(settings);
        for (NSInteger i = 0; i < 3; ++i)
            EXPECT_EQ(accessory.radioButton(i).state(), i == c.radio ? NSControlStateValueOn : NSControlStateValueOff);
        EXPECT_EQ(accessory.popUpButton().indexOfSelectedItem(), c.popUp);
        EXPECT_EQ(accessory.printStyleSummaryValue(), c.summary);
        // Reset to 0 before the controls are read, so that the right type afterwards can only have
        // come from them.
        settings.printType = 0;
        accessory.commitEditing();
        EXPECT_EQ(settings.printType, c.type) << "read back from the controls";
    }
}

namespace {

// The pieces of the Praxis window in layout mode that the layout commands work on.
struct LayoutModeParts {
    // References into the open window, so they are good only while the body runs. The store is the
    // one of the window's layout at the moment layout mode was entered.
    SelectionViewManager& selection;
    Vireo::LayoutObjectStore& store;
    Vireo::CommandManagerBase& undo;
};

// Opens a fresh Praxis window, enters layout mode by its command and hands the parts to body. The
// parts are gathered after the command, since the selection view manager goes with layout mode. If
// the mode is refused, body does not run.
void WithLayoutMode(const std::function<void(HeadlessApp&, TNDocWindow&, LayoutModeParts&)>& body)
{
    WithPraxisWindow([&body](HeadlessApp& headless, TNDocWindow& window) {
        ASSERT_TRUE(AppExecuteCommand(nullptr, 49156, Scripted::No, Confirm::Yes));
        LayoutModeParts parts { *window.GetSelectionViewManager(), window.GetLayout()->GetObjectStore(),
            window.GetCommandManager() };
        body(headless, window, parts);
    });
}

// Runs a command on a selection, lets check read the result and undoes it:
// one undo step of the operation when the layout changed, none otherwise.
void RunOnSelectionAndUndo(TNDocWindow& window, LayoutModeParts& parts, const std::set<Vireo::LayoutObject::Key>& selected,
    unsigned int id, Vireo::UndoOperations op, const std::function<void()>& check)
{
    // The undo stack has to be empty on entry, since the count is compared with 1 or 0 and not
    // with an earlier number. The undo at the end empties it again and gives the layout back, so
    // several calls can follow one another.
    const Vireo::TNLayout before = *window.GetLayout();
    parts.selection.SetSelection(selected);
    ASSERT_TRUE(Enabled(id)) << id;
    ASSERT_TRUE(AppExecuteCommand(nullptr, id, Scripted::No, Confirm::Yes));
    check();
    // The layout itself decides what is expected: a command that ran but changed nothing must not
    // leave an undo step.
    const bool changed = !window.GetLayout()->SameAs(before);
    EXPECT_EQ(parts.undo.UndoCount(), changed ? 1u : 0u) << id;
    if (changed) {
        EXPECT_EQ(parts.undo.GetUndoOperation(), op) << id;
        ASSERT_TRUE(AppExecuteCommand(nullptr, 57643, Scripted::No, Confirm::Yes));
    }
    EXPECT_TRUE(window.GetLayout()->SameAs(before)) << id;
}

}

// Locks and unlocks, reorders and brings forward objects of the patient form. The reordering cases
// each undo themselves, so their expected orders all start from the same layout. The overlap cases
// at the end work on a button moved for that purpose.
TEST(DocWindowCommandTest, LayoutModesArrangeCommandsAreEnabledByTheSelectionAndUndoneOneStepEach)
{
    WithLayoutMode([](HeadlessApp&, TNDocWindow& window, LayoutModeParts& parts) {
        using Key = Vireo::LayoutObject::Key;
        [[maybe_unused]] SelectionViewManager& selection = parts.selection;
        [[maybe_unused]] Vireo::LayoutObjectStore& store = parts.store;
        [[maybe_unused]] Vireo::CommandManagerBase& undo = parts.undo;
        constexpr Key kLastName = 4, kLastNameLabel = 3, kFirstNameLabel = 5;
        constexpr unsigned int kLock = 51178, kUnlock = 51179, kSendBackward = 51182, kBringForward = 51183,
                               kSendToBack = 51184, kBringToFront = 51185, kAlignRight = 51288;
        for (unsigned int id : { kLock, kUnlock, kSendBackward, kBringToFront, kAlignRight })
            EXPECT_FALSE(Enabled(id)) << id << " with nothing selected";

        // Lock and unlock: each is enabled while the selection holds an
        // object it would change; undo gives the layout back.
        selection.SetSelection({ kLastName });
        EXPECT_TRUE(Enabled(kLock));
        EXPECT_FALSE(Enabled(kUnlock));
        EXPECT_FALSE(Enabled(kAlignRight)) << "aligning takes two objects";
        const Vireo::TNLayout unlocked = *window.GetLayout();
        ASSERT_TRUE(AppExecuteCommand(nullptr, kLock, Scripted::No, Confirm::Yes));
        EXPECT_TRUE(store.GetObject(kLastName)->HasFlag(Vireo::LayoutObject::kLocked));
        EXPECT_EQ(undo.UndoCount(), 1u);
        EXPECT_EQ(undo.GetUndoOperation(), Vireo::kUndoLock);
        EXPECT_FALSE(Enabled(kLock));
        EXPECT_TRUE(Enabled(kUnlock));
        ASSERT_TRUE(AppExecuteCommand(nullptr, 57643, Scripted::No, Confirm::Yes));
        EXPECT_TRUE(window.GetLayout()->SameAs(unlocked));
        EXPECT_FALSE(window.HasStateFlag(Vireo::TNWindowModel::kStateLayoutChanged)) << "back at the save point";
        ASSERT_TRUE(AppExecuteCommand(nullptr, 49321, Scripted::No, Confirm::Yes));
        // The redone lock is what the unlock step below works on, so the redo is needed for more
        // than its own check.
        EXPECT_TRUE(store.GetObject(kLastName)->HasFlag(Vireo::LayoutObject::kLocked)) << "redone";
        selection.SetSelection({ kLastName });
        ASSERT_TRUE(AppExecuteCommand(nullptr, kUnlock, Scripted::No, Confirm::Yes));
        EXPECT_FALSE(store.GetObject(kLastName)->HasFlag(Vireo::LayoutObject::kLocked));
        EXPECT_EQ(undo.GetUndoOperation(), Vireo::kUndoUnlock);

        // The tab control, selected through its panel, is what gets locked.
        selection.SetSelection({ 14 });
        ASSERT_TRUE(AppExecuteCommand(nullptr, kLock, Scripted::No, Confirm::Yes));
        EXPECT_TRUE(store.GetObject(13)->HasFlag(Vireo::LayoutObject::kLocked));
        EXPECT_FALSE(store.GetObject(14)->HasFlag(Vireo::LayoutObject::kLocked));
        ASSERT_TRUE(AppExecuteCommand(nullptr, 57643, Scripted::No, Confirm::Yes));

        // Reordering: the layout's own objects in drawing order; each case
        // starts from the same layout.
        const auto order = [&store]() { return store.GetTopLevelObjects(); };
        const std::vector<Key> start = order();
        // The orders expected below are written out in keys and build on the first five objects
        // being 1 to 5 from the back.
        ASSERT_EQ(std::vector<Key>(start.begin(), start.begin() + 5), (std::vector<Key> { 1, 2, 3, 4, 5 }));
        const Vireo::TNLayout before = *window.GetLayout();
        // The lock and unlock steps from above are still on the stack, so the cases compare with
        // this number and not with 0.
        const size_t steps = undo.UndoCount();
        // head and tail are the keys expected at the back and at the front; what lies between is
        // not compared, and an empty list checks nothing. Sending 3 and 5 to the back gives 3, 5,
        // 1, 2, 4: the moved objects keep their order among themselves.
        const struct {
            std::set<Key> selected;
            unsigned int id;
            std::vector<Key> head, tail;
        } reorders[] = {
            // Nothing behind it overlaps: one step back.
            { { kLastName }, kSendBackward, { 1, 2, 4, 3, 5 }, {} },
            // Already first: nothing moves and no undo step is left.
            { { 1 }, kSendBackward, { 1, 2, 3, 4, 5 }, {} },
            { { kLastNameLabel, kFirstNameLabel }, kSendToBack, { 3, 5, 1, 2, 4 }, {} },
            { { kLastNameLabel, kFirstNameLabel }, kBringToFront, { 1, 2, 4, 6 }, { 37, 3, 5 } },
            // Already in front of everything (the Notes field, drawn last).
            { { 37 }, kBringForward, {}, { 35, 36, 37 } },
        };
        for (const auto& r : reorders) {
            selection.SetSelection(r.selected);
            ASSERT_TRUE(Enabled(r.id)) << r.id;
            ASSERT_TRUE(AppExecuteCommand(nullptr, r.id, Scripted::No, Confirm::Yes));
            const std::vector<Key> now = order();
            EXPECT_EQ(std::vector<Key>(now.begin(), now.begin() + long(r.head.size())), r.head) << r.id;
            EXPECT_EQ(std::vector<Key>(now.end() - long(r.tail.size()), now.end()), r.tail) << r.id;
            // Whether a step is expected depends on the order having changed. Sending the hindmost
            // object back is a valid command that does nothing and leaves no step.
            const bool moved = now != start;
            EXPECT_EQ(undo.UndoCount(), steps + (moved ? 1 : 0)) << r.id;
            if (moved) {
                EXPECT_EQ(undo.GetUndoOperation(), Vireo::kUndoReorder);
                ASSERT_TRUE(AppExecuteCommand(nullptr, 57643, Scripted::No, Confirm::Yes));
            }
            EXPECT_TRUE(window.GetLayout()->SameAs(before)) << r.id;
        }

        // Bring forward stops behind a selected neighbour that overlaps:
        // the button overlapping the popover button moves past it only
        // when that one is not selected.
        ASSERT_FALSE(LMU_Command::SnapShotCommand(window, Vireo::kUndoMove, Vireo::kSnapshotPlain, true, false));
        // The rectangle is given as top, left, bottom, right. Button 30 now reaches from 300 to
        // 400 across and so overlaps its neighbour 31, which starts at 330.
        store.SetBounds(30, { 20, 300, 44, 400 });
        // The place of a key in drawing order, counted from the back. The object with the higher
        // number is drawn in front.
        const auto after = [&](Key key) {
            const std::vector<Key> now = order();
            return size_t(std::find(now.begin(), now.end(), key) - now.begin());
        };
        selection.SetSelection({ 30, 31 });
        ASSERT_TRUE(AppExecuteCommand(nullptr, kBringForward, Scripted::No, Confirm::Yes));
        EXPECT_LT(after(30), after(31));
        selection.SetSelection({ 30 });
        ASSERT_TRUE(AppExecuteCommand(nullptr, kBringForward, Scripted::No, Confirm::Yes));
        EXPECT_EQ(after(30), after(31) + 1) << "just in front of the object it overlaps";
    });
}

// Runs each align and distribute command on a few objects with known places and checks where they
// end up. The table's cases undo themselves. The last one leaves the button locked, and nothing
// after it depends on that.
TEST(DocWindowCommandTest, LayoutModesAlignAndDistributeCommandsLineTheSelectionUp)
{
    WithLayoutMode([](HeadlessApp&, TNDocWindow& window, LayoutModeParts& parts) {
        using Key = Vireo::LayoutObject::Key;
        [[maybe_unused]] SelectionViewManager& selection = parts.selection;
        [[maybe_unused]] Vireo::LayoutObjectStore& store = parts.store;
        [[maybe_unused]] Vireo::CommandManagerBase& undo = parts.undo;
        struct Place {
            Key key;
            int16_t left, top;
        };
        // lastName 4 is 160..400 across, 80..100 down; the birth date 8
        // 160..280, 140..160; the labels 3, 5, 9 20..150 at 80, 110, 170;
        // the buttons 30 and 31 220..320 and 330..430; the portal 15
        // 30..690 with its first row 270..293, its field 17 145..225.
        const struct {
            std::set<Key> selected;
            unsigned int id;
            std::vector<Place> after;
        } cases[] = {
            { { 4, 8 }, 51288, { { 8, 280, 140 }, { 4, 160, 80 } } },
            { { 4, 8 }, 51286, {} },
            { { 4, 8 }, 51291, { { 4, 160, 140 }, { 8, 160, 140 } } },
            { { 4, 8 }, 51287, { { 8, 220, 140 }, { 4, 160, 80 } } },
            { { 4, 8 }, 51290, { { 8, 160, 110 }, { 4, 160, 110 } } },
            // The gaps between the three become equal (40).
            { { 3, 30, 31 }, 51292, { { 3, 20, 80 }, { 30, 190, 20 }, { 31, 330, 20 } } },
            { { 3, 5, 9 }, 51293, { { 3, 20, 80 }, { 5, 20, 125 }, { 9, 20, 170 } } },
            // The portal lines up with the selection, its field with its row.
            { { 15, 17 }, 51288, { { 15, 30, 270 }, { 17, 610, 270 } } },
        };
        for (const auto& c : cases) {
            // Commands from 51292 on distribute and the lower ones align, which decides the name
            // of the undo step. Both objects of the 51286 case start at 160 already, so that case
            // has no places to check and must leave no undo step.
            RunOnSelectionAndUndo(window, parts, c.selected, c.id, c.id >= 51292 ? Vireo::kUndoDistribute : Vireo::kUndoAlign, [&] {
                for (const Place& p : c.after) {
                    EXPECT_EQ(store.GetObject(p.key)->GetBounds().left, p.left) << c.id << " " << p.key;
                    EXPECT_EQ(store.GetObject(p.key)->GetBounds().top, p.top) << c.id << " " << p.key;
                }
            });
        }
        // A portal takes its rows' fields along.
        selection.SetSelection({ 3, 15 });
        // The label's left edge, 20, is the target. The portal moves from 30 to 20, and its field
        // 17 moves by the same 10, from 145 to 135.
        ASSERT_TRUE(AppExecuteCommand(nullptr, 51286, Scripted::No, Confirm::Yes));
        EXPECT_EQ(store.GetObject(15)->GetBounds().left, 20);
        EXPECT_EQ(store.GetObject(16)->GetBounds().left, 20);
        EXPECT_EQ(store.GetObject(17)->GetBounds().left, 135);
        ASSERT_TRUE(AppExecuteCommand(nullptr, 57643, Scripted::No, Confirm::Yes));

        // A locked object keeps its place; the others are spaced as if it moved.
        selection.SetSelection({ 30 });
        ASSERT_TRUE(AppExecuteCommand(nullptr, 51178, Scripted::No, Confirm::Yes));
        selection.SetSelection({ 3, 30, 31, 35 });
        ASSERT_TRUE(AppExecuteCommand(nullptr, 51292, Scripted::No, Confirm::Yes));
        // Even spacing would put the locked button at 20 + 130 + 90 = 240, but it stays at 220.
        // Button 31 is placed as if it had moved, at 430.
        EXPECT_EQ(store.GetObject(30)->GetBounds().left, 220);
        EXPECT_EQ(store.GetObject(3)->GetBounds().left, 20);
        EXPECT_EQ(store.GetObject(35)->GetBounds().left, 620);
        // 20..700 holds 130 + 100 + 100 + 80 with three gaps of 90.
        EXPECT_EQ(store.GetObject(31)->GetBounds().left, 20 + 130 + 90 + 100 + 90);
    });
}

// Checks which selections may be grouped, then groups a label with its field, undoes, redoes and
// ungroups them. After ungrouping, the layout has to equal the one from the very start.
TEST(DocWindowCommandTest, LayoutModesGroupWrapsTheSelectionOfOneContainerAndUngroupDissolvesIt)
{
    WithLayoutMode([](HeadlessApp& headless, TNDocWindow& window, LayoutModeParts& parts) {
        using Key = Vireo::LayoutObject::Key;
        using Keys = std::set<Key>;
        [[maybe_unused]] SelectionViewManager& selection = parts.selection;
        [[maybe_unused]] Vireo::LayoutObjectStore& store = parts.store;
        [[maybe_unused]] Vireo::CommandManagerBase& undo = parts.undo;
        constexpr unsigned int kGroup = 51176, kUngroup = 51177;
        const Vireo::TNLayout before = *window.GetLayout();

        // Objects of two containers, or a popover, cannot be grouped.
        const struct {
            Keys selected;
            bool group, ungroup;
        } rules[] = {
            { {}, false, false },
            { { 3, 4 }, true, false },
            { { 4, 16 }, false, false },
            { { 4, 32 }, false, false },
            { { 16, 17 }, true, false },
        };
        // Object 16 lies in the portal and 4 on the layout itself, so the two cannot be grouped,
        // while 16 and 17 share the portal and can. Object 32 is the popover. None of these
        // selections holds a group, so ungrouping is off for all of them.
        for (const auto& r : rules) {
            selection.SetSelection(r.selected);
            EXPECT_EQ(Enabled(kGroup), r.group) << r.selected.size();
            EXPECT_EQ(Enabled(kUngroup), r.ungroup) << r.selected.size();
        }
        selection.SetSelection({ 4, 16 });
        // Calls the function behind the command, because a command that is switched off cannot
        // show which error is given.
        EXPECT_EQ(LAY_GroupSelection(window, true, false, nullptr).Code(), kCannotGroup);

        // The label and its field become one group at the field's place.
        selection.SetSelection({ 3, 4 });
        ASSERT_TRUE(AppExecuteCommand(nullptr, kGroup, Scripted::No, Confirm::Yes));
        ASSERT_EQ(selection.GetSelectedKeys().size(), 1u);
        const Key group = *selection.GetSelectedKeys().begin();
        const Vireo::LayoutObject& made = *store.GetObject(group);
        EXPECT_EQ(made.GetKind(), Vireo::LayoutObject::kGroup);
        // The rectangle around both, as top, left, bottom, right: the label reaches from 20 to
        // 150, the field from 160 to 400, and both from 80 to 100 down.
        EXPECT_EQ(made.GetBounds(), (Vireo::XRect { 80, 20, 100, 400 }));
        EXPECT_EQ(store.GetChildren(group), (std::vector<Key> { 3, 4 }));
        const std::vector<Key> top = store.GetTopLevelObjects();
        // The group stands where its members stood in drawing order, between 2 and 5, and holds
        // them in their old order.
        EXPECT_EQ(std::vector<Key>(top.begin(), top.begin() + 4), (std::vector<Key> { 1, 2, group, 5 }));
        EXPECT_EQ(undo.GetUndoOperation(), Vireo::kUndoGroup);
        EXPECT_FALSE(Enabled(kGroup)) << "a group alone is not grouped again";
        EXPECT_TRUE(Enabled(kUngroup));
        const Vireo::TNLayout grouped = *window.GetLayout();
        ASSERT_TRUE(AppExecuteCommand(nullptr, 57643, Scripted::No, Confirm::Yes));
        EXPECT_TRUE(window.GetLayout()->SameAs(before));
        ASSERT_TRUE(AppExecuteCommand(nullptr, 49321, Scripted::No, Confirm::Yes));
        EXPECT_TRUE(window.GetLayout()->SameAs(grouped));

        // A locked group stays and is reported; unlocked it dissolves.
        selection.SetSelection({ group });
        ASSERT_TRUE(AppExecuteCommand(nullptr, 51178, Scripted::No, Confirm::Yes));
        const size_t steps = undo.UndoCount();
        NSModalAnswer ok;
        ok.response = NSAlertFirstButtonReturn;
        // Ungrouping a locked group shows an alert, which needs an answer. The group is still
        // there afterwards and the step count is unchanged.
        headless.answerModal(ok);
        ASSERT_TRUE(AppExecuteCommand(nullptr, kUngroup, Scripted::No, Confirm::Yes));
        EXPECT_NE(store.GetObject(group), nullptr);
        EXPECT_EQ(undo.UndoCount(), steps);
        ASSERT_TRUE(AppExecuteCommand(nullptr, 51179, Scripted::No, Confirm::Yes));
        ASSERT_TRUE(AppExecuteCommand(nullptr, kUngroup, Scripted::No, Confirm::Yes));
        EXPECT_EQ(store.GetObject(group), nullptr);
        EXPECT_EQ(selection.GetSelectedKeys(), (Keys { 3, 4 }));
        EXPECT_EQ(undo.GetUndoOperation(), Vireo::kUndoUngroup);
        EXPECT_TRUE(window.GetLayout()->SameAs(before)) << "the objects back in their places";
    });
}

// Gives two or three objects a common width, height or both, by the smallest or the largest among
// them. The cases undo themselves, and a locked object then shows that it counts for the size
// without taking it.
TEST(DocWindowCommandTest, LayoutModesResizeCommandsGiveTheSelectionACommonSize)
{
    WithLayoutMode([](HeadlessApp&, TNDocWindow& window, LayoutModeParts& parts) {
        using Key = Vireo::LayoutObject::Key;
        [[maybe_unused]] SelectionViewManager& selection = parts.selection;
        [[maybe_unused]] Vireo::LayoutObjectStore& store = parts.store;
        [[maybe_unused]] Vireo::CommandManagerBase& undo = parts.undo;
        struct Size {
            Key key;
            int width, height;
        };
        // lastName 4 is 240 by 20, the birth date 8 120 by 20, the photo 35
        // 80 by 120, the label 3 130 by 20, the line 2 720 long and flat.
        const struct {
            std::set<Key> selected;
            unsigned int id;
            std::vector<Size> after;
        } cases[] = {
            { { 4, 8 }, 51294, { { 4, 120, 20 }, { 8, 120, 20 } } },
            { { 4, 8 }, 51297, { { 4, 240, 20 }, { 8, 240, 20 } } },
            { { 4, 35 }, 51295, { { 4, 240, 20 }, { 35, 80, 20 } } },
            { { 4, 35 }, 51299, { { 4, 240, 120 }, { 35, 240, 120 } } },
            // The flat line neither sets the smallest height nor takes it.
            { { 2, 4, 35 }, 51295, { { 2, 720, 0 }, { 4, 240, 20 }, { 35, 80, 20 } } },
            { { 2, 4, 35 }, 51296, { { 2, 80, 0 }, { 4, 80, 20 }, { 35, 80, 20 } } },
            // A text is not made lower than it is.
            { { 3, 4, 35 }, 51296, { { 3, 80, 20 }, { 4, 80, 20 }, { 35, 80, 20 } } },
            { { 3, 35 }, 51298, { { 3, 130, 120 }, { 35, 80, 120 } } },
        };
        // 51294 to 51296 take the smallest width, height or both, and 51297 to 51299 the largest.
        // Of 240 by 20 and 80 by 120, the largest width and height are taken apart, so 51299 gives
        // both objects 240 by 120, a size neither had.
        for (const auto& c : cases) {
            RunOnSelectionAndUndo(window, parts, c.selected, c.id, Vireo::kUndoResize, [&] {
                for (const Size& s : c.after) {
                    EXPECT_EQ(store.GetObject(s.key)->GetBounds().Width(), s.width) << c.id << " " << s.key;
                    EXPECT_EQ(store.GetObject(s.key)->GetBounds().Height(), s.height) << c.id << " " << s.key;
                }
            });
        }
        selection.SetSelection({ 4 });
        EXPECT_FALSE(Enabled(51294)) << "one object has nothing to match";

        // A locked object sets the size but keeps its own.
        selection.SetSelection({ 8 });
        ASSERT_TRUE(AppExecuteCommand(nullptr, 51178, Scripted::No, Confirm::Yes));
        selection.SetSelection({ 4, 8 });
        ASSERT_TRUE(AppExecuteCommand(nullptr, 51294, Scripted::No, Confirm::Yes));
        EXPECT_EQ(store.GetObject(4)->GetBounds().Width(), 120);
        EXPECT_EQ(store.GetObject(8)->GetBounds().Width(), 120);
        ASSERT_TRUE(AppExecuteCommand(nullptr, 51297, Scripted::No, Confirm::Yes));
        EXPECT_EQ(store.GetObject(4)->GetBounds().Width(), 120) << "the locked 120 is now the largest";
    });
}

// The selection's field and colour commands reach layout mode through the
// menus: enabled by the selection, applied as one undo step.
TEST(DocWindowCommandTest, LayoutModesSelectionCommandsAreRoutedAndEnabledByTheSelection)
{
    WithLayoutMode([](HeadlessApp&, TNDocWindow& window, LayoutModeParts& parts) {
        [[maybe_unused]] SelectionViewManager& selection = parts.selection;
        [[maybe_unused]] Vireo::LayoutObjectStore& store = parts.store;
        [[maybe_unused]] Vireo::CommandManagerBase& undo = parts.undo;
        constexpr Vireo::LayoutObject::Key kLastNameLabel = 3, kLastName = 4;
        constexpr unsigned int kSpecifyField = 51221, kFillColorDialog = 54283;
        // An entry of a colour menu is a command made of the menu's group and its index, while
        // kFillColorDialog is the command that opens the dialog.
        const unsigned int orangeFill = XIndexedCmd_Make(XIndexedCmd_GroupOf(0x21), 67);
        EXPECT_FALSE(Enabled(kSpecifyField)) << "nothing selected";
        selection.SetSelection({ kLastNameLabel });
        EXPECT_FALSE(Enabled(kSpecifyField)) << "a text";
        EXPECT_TRUE(Enabled(kFillColorDialog));
        RunOnSelectionAndUndo(window, parts, { kLastName }, orangeFill, Vireo::kUndoFormat, [&] {
            const Vireo::TNStyle::Value* fill = store.GetObject(kLastName)->GetStyle().local.Get(
                Vireo::TNStyle::kSelf, Vireo::TNStyle::kNormal, Vireo::TNStyle::kBackgroundColor);
            ASSERT_NE(fill, nullptr);
            // Only the green part is compared, 0x9A of 255 or about 0.604, with room for rounding.
            EXPECT_NEAR(std::get<Vireo::TNStyle::Color>(*fill).green, 0x9A / 255.0, 1e-4);
        });
        selection.SetSelection({ kLastName });
        EXPECT_TRUE(Enabled(kSpecifyField));
        // The fill colour was undone inside RunOnSelectionAndUndo, so the layout is unchanged.
        // Leaving layout mode asks nothing, and no answer is queued.
        ASSERT_TRUE(AppExecuteCommand(nullptr, 49155, Scripted::No, Confirm::Yes));
        EXPECT_FALSE(Enabled(kFillColorDialog)) << "browse mode";
        EXPECT_FALSE(Enabled(orangeFill));
        EXPECT_EQ(undo.UndoCount(), 0u);
    });
}

// With objects selected in layout mode the Format menu's size and style
// items and the formatting bar act on them, each change one undo step.
TEST(DocWindowCommandTest, LayoutModesFormatMenuAndFormattingBarActOnTheSelectedObjects)
{
    WithLayoutMode([](HeadlessApp&, TNDocWindow& window, LayoutModeParts& parts) {
        using S = Vireo::TNStyle;
        [[maybe_unused]] SelectionViewManager& selection = parts.selection;
        [[maybe_unused]] Vireo::LayoutObjectStore& store = parts.store;
        [[maybe_unused]] Vireo::CommandManagerBase& undo = parts.undo;
        constexpr Vireo::LayoutObject::Key kLastNameLabel = 3, kLastName = 4;
        constexpr unsigned int k18Point = 49188, kBold = 49198, kFormattingBar = 50204;
        // Gives the value an object sets itself for the normal state, or null when it sets none
        // and the value comes from its style.
        const auto local = [&](Vireo::LayoutObject::Key key, S::Property property) {
            return store.GetObject(key)->GetStyle().local.Get(S::kSelf, S::kNormal, property);
        };
        // Needs the font family to be installed on the machine. An ID of 0 means that the menu
        // does not know it.
        const Vireo::FontMenuFontID serif = XFontMenu::FamilyID(u"DejaVu Serif");
        ASSERT_NE(serif, 0u) << "fonts-dejavu-core lists the family";
        // A font's command is the base number plus the family's ID, so it is known only at run
        // time.
        const unsigned int kSerif = XFontMenu::kFontCmdBase + serif;
        for (unsigned int id : { k18Point, kBold, kSerif })
            EXPECT_FALSE(AppCommandEnabled(&window, id, Scripted::No)) << id << " with nothing selected";
        EXPECT_TRUE(Enabled(kFormattingBar));

        const struct {
            Vireo::LayoutObject::Key key;
            unsigned int id;
            S::Property property;
        } cases[] = {
            { kLastName, k18Point, S::kFontSize },
            { kLastNameLabel, k18Point, S::kFontSize },
            { kLastName, kBold, S::kFontWeight },
            { kLastNameLabel, kSerif, S::kFontFamily },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.key);
            const S::Value* before = local(c.key, c.property);
            // Keeps a copy of the value, because before points into the style that the command is
            // about to change. No value at all is kept as an empty optional.
            const std::optional<S::Value> old = before ? std::optional<S::Value>(*before) : std::nullopt;
            RunOnSelectionAndUndo(window, parts, { c.key }, c.id, Vireo::kUndoFormat, [&] {
                const S::Value* now = local(c.key, c.property);
                ASSERT_NE(now, nullptr) << c.id;
                // The size and the family have known results. For bold only a difference from the
                // old weight is asked for, which also holds when the object had no weight of its
                // own.
                if (c.property == S::kFontSize)
                    EXPECT_FLOAT_EQ(std::get<S::Length>(*now).value, 18) << c.id;
                else if (c.property == S::kFontFamily)
                    EXPECT_EQ(std::get<std::string>(*now), "DejaVu Serif");
                else
                    EXPECT_NE(std::optional<S::Value>(*now), old) << c.id;
            });
        }

        // The formatting bar shows and hides in layout mode too.
        selection.SetSelection({ kLastName });
        const bool shown = window.IsFormattingBarVisible();
        ASSERT_TRUE(AppExecuteCommand(nullptr, kFormattingBar, Scripted::No, Confirm::Yes));
        EXPECT_NE(window.IsFormattingBarVisible(), shown);
        ASSERT_TRUE(AppExecuteCommand(nullptr, kFormattingBar, Scripted::No, Confirm::Yes));
        EXPECT_EQ(window.IsFormattingBarVisible(), shown);
        // Showing the bar concerns the window and not the layout, so it must not be undoable.
        EXPECT_EQ(undo.UndoCount(), 0u);
    });
}

// An arrow key pressed in the window, by its virtual key code.
class ArrowKey : public CMacKeyDownEvent {
public:
    ArrowKey(unsigned code, uint16_t modifiers) : m_code(code), m_modifiers(modifiers) {}
    // The event offers neither text nor a Cocoa event, so the window has just the key code and the
    // modifiers to recognise an arrow by.
    Vireo::unistring GetInputText() const override { return {}; }
    char16_t GetInputChar() const override { return 0; }
    bool GetVirtualKeyCode(unsigned int& code) const override
    {
        code = m_code;
        return true;
    }
    // Returning false says that there is no native event, so the pointer argument is left
    // untouched.
    bool GetCocoaEvent(void**) const override { return false; }
    uint16_t GetModifiers() const override { return m_modifiers; }
    std::unique_ptr<CMacKeyDownEvent> Duplicate() const override { return std::make_unique<ArrowKey>(*this); }

private:
    unsigned m_code;
    uint16_t m_modifiers;
};

// In layout mode the arrow keys move the selection a point, ten with
// Shift, each press one undo step; a locked object stays.
TEST(DocWindowCommandTest, LayoutModesArrowKeysMoveTheSelectionAPointOrTenWithShift)
{
    WithLayoutMode([](HeadlessApp&, TNDocWindow& window, LayoutModeParts& parts) {
        [[maybe_unused]] SelectionViewManager& selection = parts.selection;
        [[maybe_unused]] Vireo::LayoutObjectStore& store = parts.store;
        [[maybe_unused]] Vireo::CommandManagerBase& undo = parts.undo;
        constexpr Vireo::LayoutObject::Key kLastNameLabel = 3, kLastName = 4;
        constexpr unsigned kLeft = 123, kRight = 124, kDown = 125, kUp = 126;
        // The distances are in the layout's coordinates, where down is positive: the up arrow with
        // Shift therefore gives -10.
        const struct {
            unsigned code;
            uint16_t modifiers;
            int dx, dy;
        } cases[] = {
            { kRight, 0, 1, 0 },
            { kLeft, 0, -1, 0 },
            { kDown, 0, 0, 1 },
            { kUp, kMacShiftKey, 0, -10 },
            { kRight, kMacShiftKey, 10, 0 },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.code + c.modifiers);
            const Vireo::TNLayout before = *window.GetLayout();
            selection.SetSelection({ kLastNameLabel, kLastName });
            const Vireo::XRect label = store.GetObject(kLastNameLabel)->GetBounds();
            const Vireo::XRect field = store.GetObject(kLastName)->GetBounds();
            EXPECT_TRUE(window.HandleKeyDown(ArrowKey(c.code, c.modifiers)));
            // The same distance is expected for both objects, and the width has to stay, so a key
            // that moves only one edge or one object fails.
            for (const auto& [key, was] : { std::pair { kLastNameLabel, label }, std::pair { kLastName, field } }) {
                const Vireo::XRect now = store.GetObject(key)->GetBounds();
                EXPECT_EQ(now.left, was.left + c.dx) << key;
                EXPECT_EQ(now.top, was.top + c.dy) << key;
                EXPECT_EQ(now.Width(), was.Width()) << key;
            }
            // Each round takes its own step back at the end, so the count is 1 every time instead
            // of growing.
            ASSERT_EQ(undo.UndoCount(), 1u);
            EXPECT_EQ(undo.GetUndoOperation(), Vireo::kUndoMove);
            ASSERT_TRUE(AppExecuteCommand(nullptr, 57643, Scripted::No, Confirm::Yes));
            EXPECT_TRUE(window.GetLayout()->SameAs(before));
        }

        selection.SetSelection({ kLastName });
        ASSERT_TRUE(AppExecuteCommand(nullptr, 51178, Scripted::No, Confirm::Yes)) << "lock";
        const Vireo::XRect locked = store.GetObject(kLastName)->GetBounds();
        // Whether the key counts as handled is not checked here; only the place of the locked
        // object matters.
        window.HandleKeyDown(ArrowKey(kRight, 0));
        EXPECT_EQ(store.GetObject(kLastName)->GetBounds().left, locked.left);
    });
}

// New objects, paste style and paste reach layout mode through the menus,
// each one undo step.
TEST(DocWindowCommandTest, LayoutModesInsertPasteStyleAndPasteAreRoutedAsOneUndoStepEach)
{
    WithLayoutMode([](HeadlessApp&, TNDocWindow& window, LayoutModeParts& parts) {
        [[maybe_unused]] SelectionViewManager& selection = parts.selection;
        [[maybe_unused]] Vireo::LayoutObjectStore& store = parts.store;
        [[maybe_unused]] Vireo::CommandManagerBase& undo = parts.undo;
        constexpr Vireo::LayoutObject::Key kLastName = 4, kFirstName = 6;
        constexpr unsigned int kRectangle = 51265, kCopyStyle = 51407, kPasteStyle = 51408, kPaste = 57637;
        const size_t objects = store.Count();
        // The rectangle is gone again after this call, so objects stays the right number to
        // compare with further down.
        RunOnSelectionAndUndo(window, parts, {}, kRectangle, Vireo::kUndoInsert,
            [&] { EXPECT_EQ(store.Count(), objects + 1); });

        // Set on the object directly and not by a command, so the undo stack stays empty, as
        // RunOnSelectionAndUndo needs it. The name stays on lastName for the checks that follow.
        store.GetObject(kLastName)->GetStyle().styleName = "Accent";
        selection.SetSelection({ kLastName });
        ASSERT_TRUE(Enabled(kCopyStyle));
        ASSERT_TRUE(AppExecuteCommand(nullptr, kCopyStyle, Scripted::No, Confirm::Yes));
        RunOnSelectionAndUndo(window, parts, { kFirstName }, kPasteStyle, Vireo::kUndoStyle,
            [&] { EXPECT_EQ(store.GetObject(kFirstName)->GetStyle().styleName, "Accent"); });

        // The state commands and the default style come the same way.
        using S = Vireo::TNStyle;
        constexpr unsigned int kCopyState = 51405, kPasteState = 51406, kRevertLocalStyles = 51409, kDefaultStyle = 51420;
        const S::Color teal { 0, 128 / 255.f, 128 / 255.f, 1, false };
        // Also set directly. From here lastName has both a style name and a local fill, which lets
        // the next commands be told apart.
        store.GetObject(kLastName)->GetStyle().local.Set(S::kSelf, S::kNormal, S::kBackgroundColor, teal);
        selection.SetSelection({ kLastName });
        ASSERT_TRUE(Enabled(kCopyState));
        ASSERT_TRUE(AppExecuteCommand(nullptr, kCopyState, Scripted::No, Confirm::Yes));
        RunOnSelectionAndUndo(window, parts, { kFirstName }, kPasteState, Vireo::kUndoStyle, [&] {
            const S::Value* fill = store.GetObject(kFirstName)->GetStyle().local.Get(S::kSelf, S::kNormal, S::kBackgroundColor);
            ASSERT_TRUE(fill && std::holds_alternative<S::Color>(*fill));
            EXPECT_EQ(std::get<S::Color>(*fill), teal);
        });
        // Reverting drops the local values and keeps the name "Accent", while the default style
        // drops both. Each call undoes itself, so the second one starts from the full style again.
        RunOnSelectionAndUndo(window, parts, { kLastName }, kRevertLocalStyles, Vireo::kUndoStyle, [&] {
            EXPECT_EQ(store.GetObject(kLastName)->GetStyle(), (Vireo::ObjectStyle { "Accent", {} }));
        });
        RunOnSelectionAndUndo(window, parts, { kLastName }, kDefaultStyle, Vireo::kUndoStyle,
            [&] { EXPECT_EQ(store.GetObject(kLastName)->GetStyle(), Vireo::ObjectStyle {}); });

        ASSERT_TRUE(XScrap::PutText(Vireo::unistring(u"Pasted")));
        RunOnSelectionAndUndo(window, parts, {}, kPaste, Vireo::kUndoInsert,
            [&] { EXPECT_EQ(store.Count(), objects + 1); });
        XScrap::Clear();
        EXPECT_FALSE(Enabled(kPaste)) << "nothing to paste";

        // Insert > Current Date makes a text object for the date at the last
        // click; a paste then goes into that text; all one undo step.
        constexpr unsigned int kInsertDate = 49243;
        // Text editing in layout mode needs this installed first. The hooks are cleared again once
        // the text has been edited and undone.
        BRWS_Install(false);
        selection.SetSelection({});
        const size_t steps = undo.UndoCount();
        ASSERT_TRUE(Enabled(kInsertDate));
        ASSERT_TRUE(AppExecuteCommand(nullptr, kInsertDate, Scripted::No, Confirm::Yes));
        // The date command leaves its new text open for editing, and that is why the paste below
        // goes into the text instead of making a second object.
        ASSERT_TRUE(LAY_IsEditingLayoutText(window));
        ASSERT_TRUE(XScrap::PutText(Vireo::unistring(u" pasted")));
        ASSERT_TRUE(AppExecuteCommand(nullptr, kPaste, Scripted::No, Confirm::Yes));
        XScrap::Clear();
        EXPECT_EQ(store.Count(), objects + 1);
        // Leaving the text ends the edit. The steps are counted only now, when the insert, the
        // date and the paste have become one.
        LAY_ExitLayoutText(window);
        EXPECT_EQ(undo.UndoCount(), steps + 1);
        std::string text;
        for (const Vireo::LayoutObject* o : store.GetAllObjects())
            if (const auto* t = dynamic_cast<const Vireo::TextLayoutObject*>(o); t && t->GetText().ToUTF8().ends_with(" pasted"))
                text = t->GetText().ToUTF8();
        // The date changes from day to day, so only its presence is checked: the text has to be
        // longer than the pasted part alone.
        EXPECT_GT(text.size(), std::string(" pasted").size()) << "the date, then the pasted text: " << text;
        undo.Undo();
        EXPECT_EQ(store.Count(), objects);
        TNDocWindow::SetDataEntryHooks({});
        LAY_SetTextHooks({});

        // Copy puts the selection on the clipboard, cut takes it away too.
        constexpr unsigned int kCopy = 57634, kCut = 57635;
        selection.SetSelection({});
        EXPECT_FALSE(Enabled(kCopy));
        selection.SetSelection({ kLastName });
        ASSERT_TRUE(Enabled(kCopy));
        ASSERT_TRUE(AppExecuteCommand(nullptr, kCopy, Scripted::No, Confirm::Yes));
        EXPECT_TRUE(Enabled(kPaste));
        // Cut and clear leave the same kind of undo step, a delete. The clipboard is not part of
        // the undo.
        RunOnSelectionAndUndo(window, parts, { kFirstName }, kCut, Vireo::kUndoDelete,
            [&] { EXPECT_EQ(store.GetObject(kFirstName), nullptr); });

        // The tool commands choose the tool and show it checked; those
        // without their drawing step stay disabled.
        const auto checked = [](unsigned int id) {
            // Keeps the check mark the update sets. It starts at -1, so a command whose mark is
            // never set does not count as checked.
            struct Recorder : CMacTestCmdUI {
                int mark = -1;
                void SetCheck(int m) override { mark = m; }
            } ui;
            ui.m_nID = id;
            AppUpdateCommand(nullptr, &ui, Scripted::No);
            return ui.mark == 1;
        };
        for (unsigned int id : { 51241u, 51242u, 51243u, 51246u, 51247u, 51248u, 51249u, 51240u }) {
            ASSERT_TRUE(Enabled(id)) << id;
            ASSERT_TRUE(AppExecuteCommand(nullptr, id, Scripted::No, Confirm::Yes));
            // The tool is compared with the one that belongs to the command, so that the mark and
            // the tool in use cannot drift apart.
            EXPECT_EQ(window.GetControlMgr().GetCurrentTool(), ControlMgr::ToolOfCommand(id));
            EXPECT_TRUE(checked(id)) << id;
        }
        for (unsigned int id : { 51312u, 51348u })
            EXPECT_FALSE(Enabled(id)) << id;
    });
}

// The Format menu's alignment marks follow the state the selection view
// shows of the selected text object (each state aligned its own way).
TEST(DocWindowCommandTest, TheFormatMenusAlignmentMarksReadTheStateTheSelectionShows)
{
    WithLayoutMode([](HeadlessApp&, TNDocWindow&, LayoutModeParts& parts) {
        using P = Vireo::ParagraphStyle;
        using S = Vireo::TNStyle;
        Vireo::LayoutObject* label = nullptr;
        for (Vireo::LayoutObject* o : parts.store.GetAllObjects())
            if (!label && dynamic_cast<Vireo::TextLayoutObject*>(o))
                label = o;
        ASSERT_NE(label, nullptr) << "a label of the form";
        const Vireo::LayoutObject::Key kLabel = label->GetKey();
        const std::pair<S::State, P::Justification> states[] = {
            { S::kNormal, P::kLeft }, { S::kHover, P::kRight }, { S::kPressed, P::kCenter }, { S::kFocus, P::kFull }
        };
        // Gives every one of the four states an alignment of its own. A mark read from the wrong
        // state then lands on the wrong item.
        for (const auto& [state, j] : states)
            LMU_ParagraphFormatCommand::SetAlignment(*label, state, j);
        parts.selection.SetSelection({ kLabel });
        for (const auto& entry : states) {
            const S::State state = entry.first;
            const P::Justification j = entry.second;
            SCOPED_TRACE(int(state));
            // Only the state shown by the selection changes from round to round; the object and
            // its styles stay the same.
            parts.selection.SetState(state);
            for (uint32_t id : { cmd::kAlignLeft, cmd::kAlignCentre, cmd::kAlignRight, cmd::kJustify }) {
                struct Marks : CMacTestCmdUI {
                    // Starts at -1, which equals neither 0 nor 1, so an item whose radio mark is
                    // never set fails as well.
                    int radio = -1;
                    void SetRadio(signed char on) override { radio = on != 0; }
                } ui;
                ui.m_nID = id;
                AppUpdateCommand(nullptr, &ui, Scripted::No);
                EXPECT_TRUE(ui.m_bEnabled) << id;
                // The alignment items are numbered in the order of the justification values,
                // counted from cmd::kSubscript. Exactly the item whose distance equals the state's
                // value may be marked, and the other three have to be off.
                EXPECT_EQ(ui.radio, int(id - cmd::kSubscript == uint32_t(j))) << "item " << id;
            }
        }
        parts.selection.SetState(S::kNormal);
    });
}

// Layout mode's Insert menu pastes its symbols, a chosen merge field or
// merge variable into a new text object at the last click, one undo step
// each; a cancelled choice makes nothing. It also makes the objects of the
// insert commands that have no tool.
TEST(DocWindowCommandTest, LayoutModesInsertMenuPastesSymbolsMergeFieldsAndVariablesIntoNewText)
{
    WithLayoutMode([](HeadlessApp&, TNDocWindow& window, LayoutModeParts& parts) {
        using LO = Vireo::LayoutObject;
        using tn::test::DialogControl;
        Vireo::LayoutObjectStore& store = parts.store;
        // Has to come before the first command, since the inserted symbols go into text objects
        // that are then open for editing.
        BRWS_Install(false);
        std::vector<std::string> variables;
        // Queues the answer for the list of variables: it notes the rows the list offers, then
        // picks name and clicks 1, or clicks 3 to cancel when name is null. The rows are noted in
        // both cases, and the list is checked after the loop.
        const auto pickVariable = [&variables](const char* name) {
            // The box answers its OK button's code; the run ends with it.
            NSModalAnswers::push({ name ? NSModalResponseOK : NSModalResponseStop, 0, [&variables, name](NSWindow* w) {
                                      ASSERT_NE(w, nullptr);
                                      variables = tn::test::DialogListRows(*w, 100);
                                      if (!name) {
                                          CocoaPerformClick(DialogControl(*w, 3));
                                          return;
                                      }
                                      tn::test::DialogPickRow(*w, 100, name);
                                      CocoaPerformClick(DialogControl(*w, 1));
                                  } });
        };
        // A field of the layout's occurrence, or of another one when given.
        const auto pickField = [](const char* name, const char* occurrence = nullptr) {
            // Queues the answer for the field dialog. A null name cancels with button 2. When an
            // occurrence is given, it is chosen in the table pop-up first, because the field is
            // then looked for in the list of that table.
            NSModalAnswers::push({ NSModalResponseStop, 0, [name, occurrence](NSWindow* w) {
                                      ASSERT_NE(w, nullptr);
                                      if (!name) {
                                          CocoaPerformClick(DialogControl(*w, 2));
                                          return;
                                      }
                                      if (occurrence) {
                                          auto* popup = NSDynamicCast<NSPopUpButton>(DialogControl(*w, CSpecifyFieldDialog::kTablePopup));
                                          ASSERT_NE(popup, nullptr);
                                          bool found = false;
                                          for (NSInteger i = 0; i < popup->numberOfItems() && !found; ++i)
                                              if (popup->itemAtIndex(i)->title == occurrence) {
                                                  popup->selectItemAtIndex(i);
                                                  // Selecting an item in code does not send the
                                                  // pop-up's action. The click does, and only then
                                                  // does the field list follow the new table.
                                                  popup->performClick(popup);
                                                  found = true;
                                              }
                                          ASSERT_TRUE(found) << occurrence;
                                      }
                                      tn::test::DialogPickRow(*w, CSpecifyFieldDialog::kFieldList, name);
                                      CocoaPerformClick(DialogControl(*w, 1));
                                  } });
        };
        struct Case {
            unsigned int id;
            std::function<void()> answer;
            const char* text; // null: nothing is made
        } cases[] = {
            { 51229, {}, "{{CurrentTimestamp}}" },
            { 51231, {}, "{{CurrentDate}}" },
            { 51232, {}, "{{CurrentTime}}" },
            { 51233, {}, "{{AccountName}}" },
            { 51234, {}, "{{PageNumber}}" },
            { 51251, {}, "{{  Symbol}}" },
            { 51230, [&] { pickField("Phone"); }, "<<Phone>>" },
            { 51230, [&] { pickField("Date", "Appointments"); }, "<<Appointments::Date>>" },
            { 51230, [&] { pickField(nullptr); }, nullptr },
            { 51362, [&] { pickVariable("FileName"); }, "{{FileName}}" },
            { 51362, [&] { pickVariable(nullptr); }, nullptr },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.id);
            parts.selection.SetSelection({});
            // Counted anew in each round, after the selection was cleared, so that the differences
            // belong to this case alone.
            const size_t objects = store.Count(), steps = parts.undo.UndoCount();
            ASSERT_TRUE(Enabled(c.id));
            // The symbols without a dialog have no answer. For the others it has to be queued
            // before the command, which runs the dialog.
            if (c.answer)
                c.answer();
            ASSERT_TRUE(AppExecuteCommand(nullptr, c.id, Scripted::No, Confirm::Yes));
            EXPECT_EQ(NSModalAnswers::count(), 0u) << "the dialog was shown";
            NSModalAnswers::clear();
            if (!c.text) {
                // A cancelled choice must not leave an empty text object behind, nor a step that
                // undoes nothing.
                EXPECT_FALSE(LAY_IsEditingLayoutText(window));
                EXPECT_EQ(store.Count(), objects);
                EXPECT_EQ(parts.undo.UndoCount(), steps);
                continue;
            }
            ASSERT_TRUE(LAY_IsEditingLayoutText(window));
            if (c.id == 51251) {
                // The symbol's name is selected, to be typed over.
                ActiveObject* active = BRWS_GetActive(window);
                XInteractiveText* text = active ? active->GetText() : nullptr;
                ASSERT_NE(text, nullptr);
                // The text {{  Symbol}} is 12 characters long. Its 6 letters run from 4 to 10,
                // which leaves the two closing braces after the selection.
                EXPECT_EQ(text->GetAdjustedSelectionEnd() - text->GetAdjustedSelectionStart(), 6u);
                EXPECT_EQ(text->GetAdjustedSelectionEnd() + 2, uint32_t(std::string(c.text).size()));
            }
            LAY_ExitLayoutText(window);
            EXPECT_EQ(store.Count(), objects + 1);
            EXPECT_EQ(parts.undo.UndoCount(), steps + 1);
            std::vector<std::string> texts;
            for (const LO* o : store.GetAllObjects())
                if (const auto* t = dynamic_cast<const Vireo::TextLayoutObject*>(o))
                    texts.push_back(t->GetText().ToUTF8());
            EXPECT_NE(std::find(texts.begin(), texts.end(), c.text), texts.end());
            // Takes the new text away again, so that the next case starts from the same layout.
            parts.undo.Undo();
            EXPECT_EQ(store.Count(), objects);
        }
        EXPECT_EQ(variables, (std::vector<std::string> { "AccountName", "CurrentDate", "CurrentTime", "CurrentTimestamp",
                                 "FileName", "PageNumber" }))
            << "the merge symbols of the Get parameters, sorted";

        // Into the text being edited: no new object; cancelled, the text stays as it was.
        constexpr LO::Key kLastNameLabel = 3;
        const auto textOf = [&store](LO::Key key) {
            const auto* t = dynamic_cast<const Vireo::TextLayoutObject*>(store.GetObject(key));
            return t ? t->GetText().ToUTF8() : std::string();
        };
        // The second round has no name, which makes pickField cancel the dialog. The edited text
        // must come out as it went in.
        for (const char* field : { "LastName", static_cast<const char*>(nullptr) }) {
            SCOPED_TRACE(field ? field : "cancelled");
            const size_t objects = store.Count();
            ASSERT_FALSE(LAY_EnterLayoutText(window, kLastNameLabel, false, true));
            ASSERT_TRUE(LAY_IsEditingLayoutText(window));
            ActiveObject* active = BRWS_GetActive(window);
            XInteractiveText* edited = active ? active->GetText() : nullptr;
            ASSERT_NE(edited, nullptr);
            // The caret goes to the start, so the merge field is expected in front of the label's
            // own text.
            edited->SetSelection(0, 0);
            ASSERT_TRUE(Enabled(51230));
            pickField(field);
            ASSERT_TRUE(AppExecuteCommand(nullptr, 51230, Scripted::No, Confirm::Yes));
            EXPECT_EQ(NSModalAnswers::count(), 0u) << "the dialog was shown";
            NSModalAnswers::clear();
            LAY_ExitLayoutText(window);
            EXPECT_EQ(store.Count(), objects);
            EXPECT_EQ(textOf(kLastNameLabel), field ? "<<LastName>>Last name" : "Last name");
            // The two rounds need not leave the same number of steps, so undo runs until there is
            // nothing left.
            while (parts.undo.CanUndo())
                parts.undo.Undo();
            EXPECT_EQ(textOf(kLastNameLabel), "Last name");
        }
        TNDocWindow::SetDataEntryHooks({});
        LAY_SetTextHooks({});

        // Popover button, button bar and concealed edit box.
        // A new field may come with its label.
        const auto added = [&store](const std::set<LO::Key>& before, uint8_t kind) -> const LO* {
            // Goes by the keys that were there before and by the kind. The kind is needed since
            // the new object may not have come alone.
            for (const LO* o : store.GetAllObjects())
                if (!before.count(o->GetKey()) && o->GetKind() == kind)
                    return o;
            return nullptr;
        };
        struct Made {
            unsigned int id;
            uint8_t kind;
        } made[] = { { 51421, LO::kPopoverButton }, { 51437, LO::kSegmentedBar }, { 51441, LO::kField } };
        for (const Made& m : made) {
            SCOPED_TRACE(m.id);
            std::set<LO::Key> before;
            for (const LO* o : store.GetAllObjects())
                before.insert(o->GetKey());
            // The edit box is a field and asks which one it shows. The other two objects ask
            // nothing, and an answer queued for them would be left over.
            if (m.kind == LO::kField)
                pickField("Phone");
            RunOnSelectionAndUndo(window, parts, {}, m.id, Vireo::kUndoInsert, [&] {
                const LO* object = added(before, m.kind);
                ASSERT_NE(object, nullptr);
                if (const auto* field = dynamic_cast<const Vireo::FieldLayoutObject*>(object))
                    EXPECT_EQ(field->GetDisplayType(), Vireo::FieldLayoutObject::kConcealed);
            });
            NSModalAnswers::clear();
        }
    });
}

// The layout context menu offers what applies to the click and the
// selection, as the menu bar names and enables it.
TEST(DocWindowCommandTest, LayoutModesContextMenuOffersTheCommandsOfTheClickedSelection)
{
    WithLayoutMode([](HeadlessApp&, TNDocWindow& window, LayoutModeParts& parts) {
        using Key = Vireo::LayoutObject::Key;
        auto& selection = parts.selection;
        constexpr Key kLine = 2, kLabel = 3, kLastName = 4, kButton = 30;
        constexpr unsigned int kCut = 57635, kPaste = 57637, kSpecifyField = 51221, kPartSetup = 51165, kPartDefinition = 51262;
        struct Menu {
            std::set<unsigned int> commands;
            std::set<std::string> submenus;
            bool separatorAtEnds = false;
        };
        // Builds the menu for a click and sorts its entries into commands and titles of submenus,
        // leaving separators out. The menu is only built and never shown, so nothing has to be
        // answered. An entry with a submenu is listed by title and not by command.
        const auto read = [&](Key clicked) {
            Menu m;
            XMenu* menu = LAY_BuildContextMenu(window, clicked);
            EXPECT_NE(menu, nullptr);
            if (!menu)
                return m;
            NSMenu* native = menu->GetNativeMenu();
            const int count = menu->GetItemCount();
            // Sections without entries drop out of the menu. A separator in first or last place
            // would show that one of them left its line behind.
            m.separatorAtEnds = count > 0
                && (native->itemAtIndex(0)->isSeparatorItem() || native->itemAtIndex(count - 1)->isSeparatorItem());
            for (int i = 0; i < count; ++i) {
                NSMenuItem* item = native->itemAtIndex(i);
                Vireo::unistring title;
                menu->GetItemText(short(i), title);
                if (item->hasSubmenu())
                    m.submenus.insert(title.ToUTF8());
                else if (!item->isSeparatorItem())
                    m.commands.insert(menu->GetCommand(i));
            }
            // The menu belongs to whoever asked for it and has to be destroyed after use. The
            // early return above has no menu to destroy.
            menu->Destroy();
            return m;
        };
        const struct {
            const char* what;
            std::set<Key> selected;
            // 0 when the click hits no object.
            Key clicked;
            std::set<unsigned int> commands, notCommands;
            std::set<std::string> submenus, notSubmenus;
        } cases[] = {
            { "the empty layout", {}, 0, { kPaste, kPartSetup }, { kCut, kSpecifyField, kPartDefinition }, { "Layout Styles" },
                { "Fill Colour", "Arrange" } },
            { "one field", { kLastName }, kLastName, { kCut, kPaste, kSpecifyField }, {},
                { "Format", "Object Styles", "Fill Colour", "Line Colour", "Line Width", "Line Style", "Arrange" }, {} },
            { "a line", { kLine }, kLine, { kCut }, { kSpecifyField }, { "Line Colour", "Line Width", "Line Style" },
                { "Fill Colour", "Format" } },
            { "a label and a field", { kLabel, kLastName }, kLabel, { kCut }, {},
                { "Format", "Fill Colour", "Line Colour" }, {} },
            { "a button", { kButton }, kButton, { kCut }, {}, { "Button Action", "Format" }, {} },
        };
        // Both lists of each case matter: the second names what must not be offered, such as a
        // fill colour for a line. Entries in neither list are not checked.
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            selection.SetSelection(c.selected);
            const Menu m = read(c.clicked);
            EXPECT_FALSE(m.separatorAtEnds);
            for (unsigned int id : c.commands)
                EXPECT_TRUE(m.commands.count(id)) << id;
            for (unsigned int id : c.notCommands)
                EXPECT_FALSE(m.commands.count(id)) << id;
            for (const std::string& s : c.submenus)
                EXPECT_TRUE(m.submenus.count(s)) << s;
            for (const std::string& s : c.notSubmenus)
                EXPECT_FALSE(m.submenus.count(s)) << s;
        }

        // The button's action is marked: it performs a script.
        selection.SetSelection({ kButton });
        XMenu* menu = LAY_BuildContextMenu(window, kButton);
        ASSERT_NE(menu, nullptr);
        XMenu* action = dynamic_cast<XMenu*>(menu->GetSubMenuByID(10231));
        ASSERT_NE(action, nullptr);
        int marked = 0;
        // Checks which entry is marked and also that there is just one, so a menu that marks
        // everything fails.
        for (int i = 0; i < action->GetItemCount(); ++i)
            if (action->GetMark(short(i))) {
                ++marked;
                EXPECT_EQ(action->GetCommand(i), 51440u);
            }
        EXPECT_EQ(marked, 1);
        menu->Destroy();

        // With a part selected: its styles and fill colour only.
        selection.SetSelection({});
        window.SetSelectedPartIndex(0);
        // Read with nothing selected but a part. The part changes what an empty click offers,
        // compared with the first case of the table: no Paste, and the part's definition instead
        // of the part setup.
        const Menu part = read(0);
        EXPECT_TRUE(part.submenus.count("Part Styles"));
        EXPECT_TRUE(part.submenus.count("Fill Colour"));
        EXPECT_FALSE(part.commands.count(kPaste));
        EXPECT_TRUE(part.commands.count(kPartDefinition)) << "the selected part's definition";
        EXPECT_FALSE(part.commands.count(kPartSetup));
        window.SetSelectedPartIndex(-1);
    });
}

// Turns a field, a line, a locked object, an object on a panel and a group, with the new bounds
// written out each time. All edits are undone between the sections, so every one starts from the
// same layout.
TEST(DocWindowCommandTest, LayoutModesRotateTurnsTheSelectionByAQuarterAsOneUndoStep)
{
    WithLayoutMode([](HeadlessApp& headless, TNDocWindow& window, LayoutModeParts& parts) {
        using Key = Vireo::LayoutObject::Key;
        using Keys = std::set<Key>;
        [[maybe_unused]] SelectionViewManager& selection = parts.selection;
        [[maybe_unused]] Vireo::LayoutObjectStore& store = parts.store;
        [[maybe_unused]] Vireo::CommandManagerBase& undo = parts.undo;
        constexpr unsigned int kRotate = 51181;
        constexpr Key kLine = 2, kLabel = 3, kLastName = 4, kFirstName = 6, kPanel = 14, kSegment = 28;
        EXPECT_FALSE(Enabled(kRotate)) << "nothing selected";
        const struct {
            Keys selected;
            const char* what;
        } off[] = { { { kPanel }, "a tab control" }, { { kSegment }, "a button bar's segment alone" } };
        for (const auto& o : off) {
            selection.SetSelection(o.selected);
            EXPECT_FALSE(Enabled(kRotate)) << o.what;
        }

        // lastName, 240 by 20 at 160 80, turns about its middle and is kept
        // off the layout's top; each turn adds 270 degrees.
        const Vireo::TNLayout before = *window.GetLayout();
        selection.SetSelection({ kLastName });
        ASSERT_TRUE(Enabled(kRotate));
        const struct {
            int16_t rotation;
            Vireo::XRect bounds;
        } turns[] = { { 2700, { 0, 270, 240, 290 } }, { 1800, { 110, 160, 130, 400 } } };
        // The field is 240 by 20 with its middle at 280 across and 90 down. Upright it would reach
        // from -30 to 210 down, so it is pushed to 0 to 240 and its middle is then at 120. The
        // second turn goes about that new middle and gives 110 to 130. Rotations are in tenths of
        // a degree, and rectangles are top, left, bottom, right.
        for (const auto& t : turns) {
            ASSERT_TRUE(AppExecuteCommand(nullptr, kRotate, Scripted::No, Confirm::Yes));
            EXPECT_EQ(store.GetObject(kLastName)->GetRotation(), t.rotation);
            EXPECT_EQ(store.GetObject(kLastName)->GetBounds(), t.bounds) << t.rotation;
            EXPECT_EQ(undo.GetUndoOperation(), Vireo::kUndoFormat);
        }
        EXPECT_EQ(undo.UndoCount(), 2u);
        ASSERT_TRUE(AppExecuteCommand(nullptr, 57643, Scripted::No, Confirm::Yes));
        ASSERT_TRUE(AppExecuteCommand(nullptr, 57643, Scripted::No, Confirm::Yes));
        EXPECT_TRUE(window.GetLayout()->SameAs(before));

        // A line keeps rotation 0: its bounds turn and its direction bits
        // step 00, 01, 11, 10, 00.
        RunOnSelectionAndUndo(window, parts, { kLine }, kRotate, Vireo::kUndoFormat, [&]() {
            EXPECT_EQ(store.GetObject(kLine)->GetRotation(), 0);
            // The flat line of 720 becomes an upright one, with left and right both at 360, and it
            // is kept from rising above the top.
            EXPECT_EQ(store.GetObject(kLine)->GetBounds(), (Vireo::XRect { 0, 360, 720, 360 }));
        });
        constexpr uint32_t kDirection = Vireo::LayoutObject::kLineFlippedHorizontally | Vireo::LayoutObject::kLineFlippedVertically;
        selection.SetSelection({ kLine });
        // Four quarter turns lead back to the first state, so the last entry is 0 again.
        for (uint32_t bits : { 0x1000u, 0x3000u, 0x2000u, 0u }) {
            ASSERT_TRUE(AppExecuteCommand(nullptr, kRotate, Scripted::No, Confirm::Yes));
            EXPECT_EQ(store.GetObject(kLine)->GetFlags() & kDirection, bits);
        }
        while (undo.CanUndo())
            ASSERT_TRUE(AppExecuteCommand(nullptr, 57643, Scripted::No, Confirm::Yes));
        EXPECT_TRUE(window.GetLayout()->SameAs(before));

        // A locked object stays as it is and is reported once.
        selection.SetSelection({ kFirstName });
        ASSERT_TRUE(AppExecuteCommand(nullptr, 51178, Scripted::No, Confirm::Yes));
        selection.SetSelection({ kLastName, kFirstName });
        NSModalAnswer ok;
        ok.response = NSAlertFirstButtonReturn;
        // One answer is enough: the locked first name is reported, and the last name beside it is
        // turned all the same.
        headless.answerModal(ok);
        ASSERT_TRUE(AppExecuteCommand(nullptr, kRotate, Scripted::No, Confirm::Yes));
        EXPECT_EQ(store.GetObject(kLastName)->GetRotation(), 2700);
        EXPECT_EQ(store.GetObject(kFirstName)->GetRotation(), 0);
        EXPECT_EQ(store.GetObject(kFirstName)->GetBounds(), before.GetObjectStore().GetObject(kFirstName)->GetBounds());
        while (undo.CanUndo())
            ASSERT_TRUE(AppExecuteCommand(nullptr, 57643, Scripted::No, Confirm::Yes));

        // On a panel, a turned object that would reach below it is pulled
        // back inside.
        ASSERT_FALSE(LMU_Command::SnapShotCommand(window, Vireo::kUndoMove, Vireo::kSnapshotPlain, true, false));
        ASSERT_FALSE(store.MoveToContainer(kLastName, kPanel));
        store.SetBounds(kLastName, { 440, 450, 460, 690 });
        selection.SetSelection({ kLastName });
        ASSERT_TRUE(AppExecuteCommand(nullptr, kRotate, Scripted::No, Confirm::Yes));
        // The field's middle is at 570 across and 450 down, so upright it would reach from 330 to
        // 570 down. It is moved up by 100, to 230 to 470, and stays at 560 to 580 across.
        EXPECT_EQ(store.GetObject(kLastName)->GetBounds(), (Vireo::XRect { 230, 560, 470, 580 }));
        while (undo.CanUndo())
            ASSERT_TRUE(AppExecuteCommand(nullptr, 57643, Scripted::No, Confirm::Yes));

        // A group's members keep their sizes and take turned places; the
        // group is where they now lie, off the layout's top.
        selection.SetSelection({ kLabel, kLastName });
        ASSERT_TRUE(AppExecuteCommand(nullptr, 51176, Scripted::No, Confirm::Yes));
        const Key group = store.GetObject(kLastName)->GetContainer();
        ASSERT_NE(group, Vireo::LayoutObject::kNoObjectKey);
        ASSERT_TRUE(Enabled(kRotate));
        ASSERT_TRUE(AppExecuteCommand(nullptr, kRotate, Scripted::No, Confirm::Yes));
        // The group's middle is at 210 across and 90 down. The label's middle, 125 left of it,
        // goes 125 above it, and the field's, 70 right of it, goes 70 below. That puts the label
        // at -45 to -25 and the field at 150 to 170 down. Everything then moves down by 45, to 0
        // to 20 and 195 to 215.
        EXPECT_EQ(store.GetObject(kLabel)->GetBounds(), (Vireo::XRect { 0, 145, 20, 275 }));
        EXPECT_EQ(store.GetObject(kLastName)->GetBounds(), (Vireo::XRect { 195, 90, 215, 330 }));
        EXPECT_EQ(store.GetObject(group)->GetBounds(), (Vireo::XRect { 0, 90, 215, 330 }));
        EXPECT_EQ(store.GetObject(kLastName)->GetRotation(), 0);
        // Two steps to take back: the turn first and then the grouping.
        ASSERT_TRUE(AppExecuteCommand(nullptr, 57643, Scripted::No, Confirm::Yes));
        ASSERT_TRUE(AppExecuteCommand(nullptr, 57643, Scripted::No, Confirm::Yes));
        EXPECT_TRUE(window.GetLayout()->SameAs(before));
    });
}

// Layout Setup runs from the menu in layout mode only; OK keeps the new
// name as one undo step, Cancel changes nothing.
TEST(DocWindowCommandTest, LayoutSetupRunsFromTheMenuInLayoutMode)
{
    WithLayoutMode([](HeadlessApp& headless, TNDocWindow& window, LayoutModeParts&) {
        constexpr unsigned int kLayoutSetup = 51164;
        ASSERT_TRUE(Enabled(kLayoutSetup));
        const size_t steps = window.GetCommandManager().UndoCount();
        // Types a name into field 100 and ends the dialog with button 2 for Cancel or button 1
        // otherwise. The name is typed in both cases, so after Cancel there is a change that must
        // not be kept.
        const auto run = [&](NSModalResponse response, const char* name) {
            NSModalAnswer sheet;
            sheet.response = response;
            sheet.action = [name, response](NSWindow* w) {
                if (auto* field = w ? NSDynamicCast<NSTextField>(w->contentView()->viewWithTag(100)) : nullptr)
                    field->setStringValue(name);
                if (NSView* button = w ? w->contentView()->viewWithTag(response == NSModalResponseCancel ? 2 : 1) : nullptr)
                    CocoaPerformClick(button);
            };
            headless.answerModal(sheet);
            ASSERT_TRUE(AppExecuteCommand(nullptr, kLayoutSetup, Scripted::No, Confirm::Yes));
        };
        run(NSModalResponseCancel, "Not Kept");
        EXPECT_EQ(window.GetLayout()->GetName().str(), u"Patient Form");
        EXPECT_EQ(window.GetCommandManager().UndoCount(), steps);
        run(NSModalResponseStop, "Patient Card");
        EXPECT_EQ(window.GetLayout()->GetName().str(), u"Patient Card");
        EXPECT_EQ(window.GetCommandManager().UndoCount(), steps + 1);

        // Saves the renamed layout without asking, so that leaving layout mode right after raises
        // no alert.
        ASSERT_FALSE(LAY_Commit(window, Ask::No, StayInLayoutMode::No));
        ASSERT_FALSE(window.SetUserMode(View::kBrowseMode));
        EXPECT_FALSE(Enabled(kLayoutSetup)) << "a layout-mode command";
    });
}

// A font of the Font menu goes to the edited text as the file's font
// number, and in layout mode to the selected field, which the saved layout
// keeps; the group's own id does nothing.
TEST(DocWindowCommandTest, TheFontMenuSetsTheEditedTextsAndTheSelectedFieldsFont)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        constexpr Vireo::LayoutObject::Key kLastName = 4;
        const Vireo::FontMenuFontID serif = XFontMenu::FamilyID(u"DejaVu Serif");
        ASSERT_NE(serif, 0u) << "fonts-dejavu-core lists the family";
        const unsigned int command = XFontMenu::kFontCmdBase + serif;
        // The edited text stores the file's own number for a font, which is not the family ID the
        // menu's command is built from. The mapper gives the number to compare with.
        const int32_t number = Vireo::DBFontMapper(window.GetFileUser().GetFile()).GetFontID(u"DejaVu Serif");
        auto enabled = [&](unsigned int id) { return AppCommandEnabled(&window, id, Scripted::No); };

        EXPECT_FALSE(enabled(command)) << "nothing is edited";
        ASSERT_FALSE(window.GetDataEntryModel().GotoObject(kLastName));
        ASSERT_FALSE(BRWS_GetActive(window)->DoSelectAll());
        const uint16_t before = BRWS_GetActive(window)->GetText()->GetStyle(1).font;
        // The text must not have this font already, or the command would seem to work without
        // doing anything.
        ASSERT_NE(before, uint16_t(number));
        EXPECT_TRUE(enabled(command));
        EXPECT_TRUE(AppExecuteCommand(&window, XFontMenu::kFontCmdBase, Scripted::No, Confirm::Yes));
        EXPECT_EQ(BRWS_GetActive(window)->GetText()->GetStyle(1).font, before) << "the group's id";
        EXPECT_TRUE(AppExecuteCommand(&window, command, Scripted::No, Confirm::Yes));
        EXPECT_EQ(BRWS_GetActive(window)->GetText()->GetStyle(1).font, uint16_t(number));
        ASSERT_FALSE(window.GetDataEntryModel().ExitObject(false));

        ASSERT_TRUE(AppExecuteCommand(nullptr, 49156, Scripted::No, Confirm::Yes));
        ASSERT_EQ(window.GetUserMode(), View::kLayoutMode);
        EXPECT_FALSE(enabled(command)) << "nothing selected";
        window.GetSelectionViewManager()->SetSelection({ kLastName });
        // The selection was set from code, so its properties are analysed by hand before the font
        // command is asked for its state.
        window.GetSelectionPropMgr().AnalyzeSelectedObjects(Vireo::LayoutObject::kNoObjectKey, false);
        EXPECT_TRUE(enabled(command));
        EXPECT_TRUE(AppExecuteCommand(&window, command, Scripted::No, Confirm::Yes));
        ASSERT_TRUE(AppExecuteCommand(&window, 51174, Scripted::No, Confirm::Yes)) << "save the layout";

        // Loads the layouts from the file into fresh catalogs, so that the check sees what was
        // saved and not what the window holds. The other three are there because the load fills
        // all four.
        Vireo::TNLayoutCatalog stored;
        Vireo::TNScriptCatalog scripts;
        Vireo::TNCustomMenuCatalog menus;
        Vireo::TNCustomMenuSetCatalog sets;
        ASSERT_FALSE(Vireo::TNSolutionStore::Load(window.GetFileUser(), stored, scripts, menus, sets));
        const auto layout = stored.GetLayout(window.GetLayoutKey());
        ASSERT_TRUE(layout);
        const Vireo::TNStyle::Value* family = layout->GetObjectStore().GetObject(kLastName)->GetStyle().local.Get(
            Vireo::TNStyle::kSelf, Vireo::TNStyle::kNormal, Vireo::TNStyle::kFontFamily);
        ASSERT_NE(family, nullptr);
        EXPECT_EQ(std::get<std::string>(*family), "DejaVu Serif");
    });
}

// Duplicates the first layout twice, deletes copies and originals, and compares the names stored
// in the file with an expected list after each step. names is kept in step by hand, so every
// change to the file has to be followed by the same change to it.
TEST(DocWindowCommandTest, LayoutModeDuplicatesAndDeletesTheLayoutInTheStoredFile)
{
    WithLayoutMode([](HeadlessApp& headless, TNDocWindow& window, LayoutModeParts&) {
        constexpr unsigned int kDeleteLayout = 51162, kDuplicateLayout = 51163;
        constexpr Vireo::LayoutObject::Key kLastName = 4;
        Vireo::TNLayoutCatalog& layouts = window.GetFileUser().GetLayoutCatalog();
        // The layouts as the file keeps them, in their order.
        const auto stored = [&window](Vireo::TNLayoutCatalog& l) {
            Vireo::TNScriptCatalog scripts;
            Vireo::TNCustomMenuCatalog menus;
            Vireo::TNCustomMenuSetCatalog sets;
            ASSERT_FALSE(Vireo::TNSolutionStore::Load(window.GetFileUser(), l, scripts, menus, sets));
        };
        // Loads the file again on every call, so it shows what was written at that moment.
        // Positions in a catalog count from 1, so the loop includes the last number.
        const auto storedNames = [&stored]() {
            Vireo::TNLayoutCatalog l;
            stored(l);
            std::vector<std::u16string> names;
            for (int i = 1; i <= int(l.Count()); ++i)
                names.push_back(l.GetLayout(l.GetLayoutKey(i))->GetName().str());
            return names;
        };
        const auto answer = [&headless](NSModalResponse response) {
            NSModalAnswer a;
            a.response = response;
            headless.answerModal(a);
        };
        std::vector<std::u16string> names = storedNames();
        ASSERT_EQ(names.front(), u"Patient Form");
        ASSERT_TRUE(Enabled(kDuplicateLayout));
        ASSERT_TRUE(Enabled(kDeleteLayout));

        // Duplicating asks to save the edit first, then shows the copy.
        ASSERT_FALSE(window.OpenLayout(true));
        ASSERT_FALSE(LMU_Command::SnapShotCommand(window, Vireo::kUndoMove, Vireo::kSnapshotPlain, true, false));
        Vireo::XRect moved = window.GetLayout()->GetObjectStore().GetObject(kLastName)->GetBounds();
        moved.left = int16_t(moved.left + 30);
        moved.right = int16_t(moved.right + 30);
        window.GetLayout()->GetObjectStore().SetBounds(kLastName, moved);
        // The first button saves. The original and the copy therefore both have the moved field,
        // which the loop over the first and the last stored layout checks.
        answer(NSAlertFirstButtonReturn);
        ASSERT_TRUE(AppExecuteCommand(nullptr, kDuplicateLayout, Scripted::No, Confirm::Yes));
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "the save alert was answered";
        EXPECT_EQ(window.GetLayout()->GetName().str(), u"Patient Form Copy");
        EXPECT_EQ(window.GetUserMode(), View::kLayoutMode);
        names.push_back(u"Patient Form Copy");
        EXPECT_EQ(storedNames(), names);
        {
            Vireo::TNLayoutCatalog l;
            stored(l);
            for (int i : { 1, int(l.Count()) })
                EXPECT_EQ(l.GetLayout(l.GetLayoutKey(i))->GetObjectStore().GetObject(kLastName)->GetBounds(), moved) << i;
        }
        // Nothing was edited since the last copy, so this one asks nothing and no answer is
        // queued.
        ASSERT_TRUE(AppExecuteCommand(nullptr, kDuplicateLayout, Scripted::No, Confirm::Yes));
        EXPECT_EQ(window.GetLayout()->GetName().str(), u"Patient Form Copy Copy") << "a copy of the copy";
        names.push_back(u"Patient Form Copy Copy");
        EXPECT_EQ(storedNames(), names);

        // Delete asks (Cancel first, Delete second): Cancel keeps the layout;
        // Delete deletes it and shows the layout now at its place, the last
        // one's predecessor for the last.
        constexpr NSModalResponse kCancel = NSAlertFirstButtonReturn, kDelete = NSAlertSecondButtonReturn;
        answer(kCancel);
        ASSERT_TRUE(AppExecuteCommand(nullptr, kDeleteLayout, Scripted::No, Confirm::Yes));
        EXPECT_EQ(storedNames(), names);
        answer(kDelete);
        ASSERT_TRUE(AppExecuteCommand(nullptr, kDeleteLayout, Scripted::No, Confirm::Yes));
        names.pop_back();
        EXPECT_EQ(storedNames(), names);
        EXPECT_EQ(window.GetLayout()->GetName().str(), u"Patient Form Copy");
        // Goes to the first layout, to delete one that has others after it. The layout that moves
        // up to its place has to be shown, which is the new first name.
        ASSERT_FALSE(window.GotoLayout(layouts.GetLayoutKey(1)));
        ASSERT_FALSE(window.OpenLayout(true));
        answer(kDelete);
        ASSERT_TRUE(AppExecuteCommand(nullptr, kDeleteLayout, Scripted::No, Confirm::Yes));
        names.erase(names.begin());
        EXPECT_EQ(storedNames(), names);
        EXPECT_EQ(window.GetLayout()->GetName().str(), names.front());
        EXPECT_EQ(window.GetUserMode(), View::kLayoutMode);

        // The only layout of a file stays.
        while (layouts.Count() > 1) {
            const size_t count = layouts.Count();
            answer(kDelete);
            ASSERT_TRUE(AppExecuteCommand(nullptr, kDeleteLayout, Scripted::No, Confirm::Yes));
            // Checked in every round, so that a layout which cannot be deleted ends the loop with
            // a failure instead of keeping it running.
            ASSERT_EQ(layouts.Count(), count - 1) << window.GetLayout()->GetName().ToUTF8();
        }
        const std::vector<std::u16string> last = storedNames();
        ASSERT_EQ(last.size(), 1u);
        // Two answers are needed: one confirms the delete, and one closes the message that the
        // only layout has to stay.
        answer(kDelete);
        answer(NSAlertFirstButtonReturn);
        ASSERT_TRUE(AppExecuteCommand(nullptr, kDeleteLayout, Scripted::No, Confirm::Yes));
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "asked, then told 3410";
        EXPECT_EQ(storedNames(), last);
        EXPECT_EQ(window.GetLayout()->GetName().str(), last.front());
    });
}

// Manage Layouts opens from its command, one window a file, and goes with
// the file; Manage Themes runs its dialog.
TEST(DocWindowCommandTest, ManageLayoutsAndManageThemesOpenFromTheirCommands)
{
    WithBrowseWindow(1.0, [](HeadlessApp& headless, TNDocWindow& window) {
        constexpr unsigned int kManageLayouts = 51187;
        ASSERT_TRUE(Enabled(kManageLayouts));
        auto& file = dynamic_cast<TNAppFileUser&>(window.GetFileUser());
        EXPECT_TRUE(AppExecuteCommand(nullptr, kManageLayouts, Scripted::No, Confirm::Yes));
        ManageLayoutsUI* ui = ManageLayoutsManager::TheManager().GetDialog(file);
        ASSERT_NE(ui, nullptr);
        EXPECT_TRUE(ui->GetWindow()->isVisible());
        EXPECT_TRUE(AppExecuteCommand(nullptr, kManageLayouts, Scripted::No, Confirm::Yes));
        // Running the command again has to bring up the window that is there already. The manager
        // keeps one for each file, so the pointer is the same.
        EXPECT_EQ(ManageLayoutsManager::TheManager().GetDialog(file), ui);

        constexpr unsigned int kManageThemes = 49409;
        ASSERT_TRUE(Enabled(kManageThemes));
        std::string title;
        NSModalAnswer answer;
        answer.response = NSModalResponseCancel;
        // The title is read while the dialog is up, as there is no dialog left to ask once the
        // command has returned.
        answer.action = [&title](NSWindow* w) { title = w ? w->title() : ""; };
        headless.answerModal(answer);
        EXPECT_TRUE(AppExecuteCommand(nullptr, kManageThemes, Scripted::No, Confirm::Yes));
        EXPECT_EQ(title, "Manage Themes for “Praxis.tnp12”");
    });
}
