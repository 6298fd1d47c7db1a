/*
 * Drives document windows in a headless application and checks what they show and keep: menus,
 * alerts, new records, stored options and card offsets. Apart from the start-up check at the end,
 * the tests run their body inside WithBrowseWindow, which hands it an open window. Damage is
 * written into a copy in a temporary directory before that copy is opened. Alerts draw on answers
 * queued in NSModalAnswers, so the queue is filled before the call that may ask, and the number
 * left over tells how many alerts were shown.
 */
#include "ProgramShellFixture.h"
#include "ProgramDocWindowShell.h"
#include "ProgramShellScope.h"
#include "ProgramShells.h"

#include "AppKit/NSAlert.h"

#include "app/CDocPrefModel.h"
#include "app/Globals.h"
#include "app/SystemFormats.h"
#include "app/TNAppFileUser.h"
#include "app/TNAppSession.h"
#include "docwindow/DocViewController.h"
#include "docwindow/DocWindowShell.h"
#include "docwindow/TableViewEmptyRowClickTrigger.h"
#include "DesignSurface/LayoutObjectBehavior.h"
#include "DesignSurface/LayoutObjectView.h"
#include "DesignSurface/LayoutView.h"
#include "Lattice/IEvent.h"
#include "docwindow/TNDocWindow.h"
#include "framework/CMacApp.h"
#include "framework/CMacMenuBar.h"
#include "framework/XMenu.h"
#include "framework/XResString.h"
#include "Stratum/HBFile.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNLayoutCatalog.h"
#include "Trellis/TNRowSet.h"
#include "Trellis/TNSession.h"
#include "Trellis/TriggerState.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>

using tn::test::HeadlessApp;

namespace {

// The reference cast throws if the window's file user is of another class, so a wrong window shows
// up here and not as a null pointer later on.
TNAppFileUser& AppFile(TNDocWindow& window) { return dynamic_cast<TNAppFileUser&>(window.GetFileUser()); }

// The search for a primary file goes by this pair: files with the same identifier belong to one
// solution, and the one marked primary is the one to be found.
void StoreSolution(TNDocWindow& window, const char16_t* id, bool primary)
{
    Vireo::TNDevToolNode& node = AppFile(window).GetDevToolNode();
    node.SetFileUser(&window.GetFileUser());
    node.SetSolutionIdentifier(Vireo::unistring(id));
    node.SetPrimaryFile(primary);
    // A failed ASSERT returns from this helper alone. The failure is recorded, but the calling
    // test carries on with its next line.
    ASSERT_FALSE(node.Write());
}

void BringForward(TNDocWindow& window)
{
    // The session's order changes first, so the window is already the session's front window when
    // its activation runs.
    window.GetSession().BringToFront(window);
    window.Activate(true);
}

CMacMenu* BarMenu(short id)
{
    CMacMenuBar* bar = CMacMenuBar::GetCurrentMenuBar();
    // Without a current menu bar the result is null, so a comparison with a real menu fails
    // instead of crashing.
    return bar ? bar->GetMenuByID(id) : nullptr;
}

// A window without a row set gives -1, which keeps it apart from an empty set with 0 rows.
int64_t RowCount(TNDocWindow& window) { return window.GetRowSet() ? window.GetRowSet()->GetRowCount() : -1; }

// Walks the tree depth first and adds a view before its descendants. The children of a match are
// searched too, so nested empty-row views are gathered as well. The pointers are borrowed and do
// not keep the views alive.
void CollectEmptyRowViews(IView& view, std::vector<LayoutObjectView*>& out)
{
    for (const auto& child : view.GetChildren()) {
        auto* object = dynamic_cast<LayoutObjectView*>(child.get());
        if (object && object->GetBehavior() && object->GetBehavior()->IsTableViewEmptyObject())
            out.push_back(object);
        CollectEmptyRowViews(*child, out);
    }
}

// The views of the empty row the window shows now, with the rows scrolled to the end.
std::vector<LayoutObjectView*> EmptyRowViews(TNDocWindow& window)
{
    // The empty row stands below the last record and may have no views while it is out of sight.
    // So the window is scrolled and updated before the tree is searched.
    window.ScrollWindow(2);
    window.UpdateWindow(false, true);
    std::vector<LayoutObjectView*> out;
    DocViewController* doc = window.GetDocViewController();
    // A window without a controller or layout view also gives an empty list. An empty result alone
    // therefore proves little, and the table test asserts a filled list as well.
    if (LayoutView* layout = doc ? doc->GetLayoutView() : nullptr)
        CollectEmptyRowViews(*layout, out);
    return out;
}

}

// The cached pointer is looked at only after a window has come forward, so each change of a
// solution record is followed by BringForward before the next check of the cache.
TEST(DocWindowShellTest, ASecondaryFileFindsItsPrimaryFileOnceTheScriptsMenuFollowsTheFrontFile)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& primary) {
        tn::test::TempDir other;
        auto path = other / "Praxis Notes.tnp12";
        std::filesystem::copy_file(TN_PRIMARY_FILE, path);
        Vireo::DBError error;
        auto* secondary = dynamic_cast<TNDocWindow*>(
            CTNNovaApp::OpenDatabaseWindow(path, error, u"Admin", u"", false, false));
        ASSERT_NE(secondary, nullptr) << error.Code();
        StoreSolution(primary, u"praxis", true);
        StoreSolution(*secondary, u"praxis", false);

        BringForward(*secondary);
        EXPECT_EQ(gLastCachedPrimaryFile, &primary.GetFileUser()) << "found among the session's files";
        EXPECT_EQ(BarMenu(8), secondary->GetScriptsMenu());
        // Kept while it is the same solution, even when its record says otherwise now.
        StoreSolution(primary, u"praxis", false);
        BringForward(*secondary);
        EXPECT_EQ(gLastCachedPrimaryFile, &primary.GetFileUser()) << "the cached file is not searched again";
        // The mark is put back because the next step empties the cache. When the secondary file
        // comes forward after that, the primary file has to be searched for again and must be
        // found by its record.
        StoreSolution(primary, u"praxis", true);

        BringForward(primary);
        EXPECT_EQ(gLastCachedPrimaryFile, nullptr) << "the primary file serves itself";
        EXPECT_EQ(BarMenu(8), primary.GetScriptsMenu());

        // A background window closing leaves the front file's scripts menu.
        BringForward(*secondary);
        ASSERT_EQ(gLastCachedPrimaryFile, &primary.GetFileUser());
        // This window shares its file with the first one, so closing it later leaves that file in
        // use and the cached pointer still names an open file user.
        auto* second = dynamic_cast<TNDocWindow*>(primary.GetSession().OpenWindow(primary.GetFileUser(), false, true));
        ASSERT_NE(second, nullptr);
        // Opening a window may change which one is in front, so the secondary file is brought
        // forward again before its menu is noted.
        BringForward(*secondary);
        XMenu* front = secondary->GetScriptsMenu();
        ASSERT_TRUE(primary.GetSession().CloseWindow(*second, true));
        EXPECT_EQ(BarMenu(8), front);
        EXPECT_EQ(gLastCachedPrimaryFile, &primary.GetFileUser());

        // A file without a solution has no primary file.
        StoreSolution(*secondary, u"", false);
        BringForward(*secondary);
        EXPECT_EQ(gLastCachedPrimaryFile, nullptr);
    });
}

TEST(DocWindowShellTest, ADamagedFileOpensReadOnlyAfterTheDamagedFileAlert)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow&) {
        tn::test::TempDir other;
        struct Case {
            const char* name;
            bool damaged;
        };
        // The whole file is the control. It must open writable and without an alert, which ties
        // both effects to the zeroed block and not to copying or opening as such.
        for (const Case c : { Case { "Whole.tnp12", false }, Case { "Zeroed.tnp12", true } }) {
            SCOPED_TRACE(c.name);
            const auto path = other / c.name;
            std::filesystem::copy_file(TN_PRIMARY_FILE, path);
            if (c.damaged) {
                // The page of the patients' records.
                std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
                // The offset is 9 * 4096 = 36864, so bytes 36864 to 40959 become zero and the file
                // keeps its length. Opening the stream for reading as well as writing matters: out
                // alone would truncate the file. The stream closes at the end of this block, so
                // the zeros are written before the file is opened.
                f.seekp(9 * 4096);
                const std::string zeros(4096, '\0');
                f.write(zeros.data(), std::streamsize(zeros.size()));
            }
            // The answer has to be waiting before the open, as the alert comes up during that
            // call. With one queued, 0 left means the alert took it and 1 left means no alert was
            // shown.
            NSModalAnswers::push({ NSAlertFirstButtonReturn, 0, nullptr });
            Vireo::DBError error;
            Vireo::TNWindowModel* window = CTNNovaApp::OpenDatabaseWindow(path, error, u"Admin", u"", false, false);
            ASSERT_NE(window, nullptr) << error.Code();
            EXPECT_EQ(NSModalAnswers::count(), c.damaged ? 0u : 1u) << "the alert is shown for the damaged file alone";
            // The whole file leaves its answer unused. Without this the damaged file would start
            // with 2 answers and end with 1, not the expected 0.
            NSModalAnswers::clear();
            EXPECT_EQ(window->GetFileUser().GetHBFile().IsReadOnly(), c.damaged);
            CTNNovaApp::CloseWindow(*window);
        }
    });
}

// A file shown while the check of its pages still ran: the session tells of
// damage the check found once it is idle, once, and of nothing for a whole
// file; the damaged file is read-only from the verdict on.
TEST(DocWindowShellTest, DamageFoundAfterTheFileWasShownIsToldOnceWhenIdle)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& front) {
        auto& session = dynamic_cast<TNAppSession&>(front.GetSession());
        tn::test::TempDir other;
        struct Case {
            const char* name;
            bool damaged;
        };
        for (const Case c : { Case { "Whole.tnp12", false }, Case { "Zeroed.tnp12", true } }) {
            SCOPED_TRACE(c.name);
            const auto path = other / c.name;
            std::filesystem::copy_file(TN_PRIMARY_FILE, path);
            if (c.damaged) {
                std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
                f.seekp(9 * 4096);
                const std::string zeros(4096, '\0');
                f.write(zeros.data(), std::streamsize(zeros.size()));
            }
            Vireo::DBFileUserPtr user;
            // The file is opened through the session alone, with no window, so that the state of a
            // file already on show can be set up by hand below.
            ASSERT_FALSE(session.OpenFileUser(user, { path }, nullptr, Vireo::DBAuthenticationInfo(u"Admin", u"")));
            auto* appUser = dynamic_cast<TNAppFileUser*>(user.get());
            ASSERT_NE(appUser, nullptr);
            // Marks the file as one whose check had not ended when it was shown. The report clears
            // the mark for a whole file as well as for a damaged one, which is checked at the end
            // of each pass.
            appUser->SetStateFlags(TNAppFileUser::kStateDamageUnreported);
            const Vireo::HBFile& file = appUser->GetHBFile();
            // The verdict has to be in before anything else is asked. Otherwise the damage and
            // read-only checks, and the report itself, would depend on timing.
            ASSERT_TRUE(file.CheckEnded(60)) << "the check ends";
            EXPECT_EQ(file.DamageFound(), c.damaged);
            EXPECT_EQ(file.IsReadOnly(), c.damaged);
            // Two answers are queued for two reports. The damaged file uses one at the first
            // report, and the 1 left shows that the second was silent; a whole file leaves both.
            NSModalAnswers::push({ NSAlertFirstButtonReturn, 0, nullptr });
            NSModalAnswers::push({ NSAlertFirstButtonReturn, 0, nullptr });
            session.ReportDamageFoundSinceOpen();
            session.ReportDamageFoundSinceOpen();
            EXPECT_EQ(NSModalAnswers::count(), c.damaged ? 1u : 2u) << "one alert for the damaged file alone";
            NSModalAnswers::clear();
            EXPECT_FALSE(appUser->HasStateFlag(TNAppFileUser::kStateDamageUnreported));
            ASSERT_FALSE(session.CloseFileUser(user));
        }
    });
}

// A large damaged file is shown without waiting for the check of its pages;
// the damage is told once all the same, at the open when the check was
// quicker, else when the session is next idle.
TEST(DocWindowShellTest, ALargeDamagedFileIsToldOfOnceWhetherTheCheckEndsBeforeItIsShownOrAfter)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& front) {
        auto& session = dynamic_cast<TNAppSession&>(front.GetSession());
        tn::test::TempDir other;
        const auto path = other / "Large.tnp12";
        std::filesystem::copy_file(TN_PRIMARY_FILE, path);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        // Forty rows of 1,000,000 zero bytes add about 40,000,000 bytes, which is above the 32 <<
        // 20 = 33,554,432 asserted below. The checkpoint moves anything held in a write-ahead log
        // into the main file, so both the size check and the raw write see the complete database.
        ASSERT_EQ(sqlite3_exec(db,
                      "CREATE TABLE pad(b BLOB); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                      "WHERE i < 40) INSERT INTO pad SELECT zeroblob(1000000) FROM n; PRAGMA wal_checkpoint(TRUNCATE)",
                      nullptr, nullptr, nullptr),
            SQLITE_OK)
            << sqlite3_errmsg(db);
        // The connection is closed before the file's bytes are changed directly, so SQLite holds
        // no open handle or cached pages for it at that point.
        sqlite3_close(db);
        ASSERT_GT(std::filesystem::file_size(path), std::uintmax_t(32) << 20);
        {
            // The braces around this stream end its life before the open below, so the zeros have
            // left its buffer by then.
            std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(9 * 4096);
            const std::string zeros(4096, '\0');
            f.write(zeros.data(), std::streamsize(zeros.size()));
        }
        // The alert may come during the open or during the report, and the test accepts either.
        // One of two answers must remain: 0 left would mean the damage was told twice, 2 left that
        // it was never told.
        NSModalAnswers::push({ NSAlertFirstButtonReturn, 0, nullptr });
        NSModalAnswers::push({ NSAlertFirstButtonReturn, 0, nullptr });
        Vireo::DBError error;
        Vireo::TNWindowModel* window = CTNNovaApp::OpenDatabaseWindow(path, error, u"Admin", u"", false, false);
        ASSERT_NE(window, nullptr) << error.Code();
        // Waiting here settles the race. If the open was quicker than the check, the report that
        // follows finds a finished verdict to tell of.
        ASSERT_TRUE(window->GetFileUser().GetHBFile().CheckEnded(60)) << "the check ends";
        session.ReportDamageFoundSinceOpen();
        EXPECT_EQ(NSModalAnswers::count(), 1u) << "one alert";
        NSModalAnswers::clear();
        EXPECT_TRUE(window->GetFileUser().GetHBFile().IsReadOnly());
        CTNNovaApp::CloseWindow(*window);
    });
}

TEST(DocWindowShellTest, TheLayoutsMenuChecksTheCurrentLayoutOrHoldsOneDisabledItem)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        XMenu* menu = TNDocWindow::InstallViewLayoutMenu(&window);
        ASSERT_NE(menu, nullptr);
        ASSERT_GT(menu->GetItemCount(), 3);
        EXPECT_EQ(menu->GetCommand(0), 0x80060000u);
        EXPECT_EQ(menu->GetMark(0), kMarkCheck) << "the first layout is the window's";
        // Starts at 1 because item 0 has just been found checked; together the two checks allow a
        // single check mark in the menu.
        for (int i = 1; i < menu->GetItemCount(); ++i)
            EXPECT_NE(menu->GetMark(short(i)), kMarkCheck) << i;

        // Locked and hidden: one item, the menu off whatever the item's rule says.
        window.SetStatusAreaVisible(false);
        window.SetStateFlag(Vireo::TNWindowModel::kStateStatusLocked, true);
        // The menu's contents follow the window's state at the time of the call, so it is
        // installed again, and the returned pointer taken anew, after each change of state.
        menu = TNDocWindow::InstallViewLayoutMenu(&window);
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->GetItemCount(), 1);
        Vireo::unistring text;
        menu->GetItemText(0, text);
        EXPECT_EQ(text, XGetResString(329, 827));
        EXPECT_FALSE(menu->DoUpdateMenus(gCMacApp->GetMainFrame())) << "nothing in it is enabled";

        // Only the lock is lifted and the status area stays hidden, which shows that hiding alone
        // does not reduce the menu to one item.
        window.SetStateFlag(Vireo::TNWindowModel::kStateStatusLocked, false);
        menu = TNDocWindow::InstallViewLayoutMenu(&window);
        ASSERT_NE(menu, nullptr);
        EXPECT_GT(menu->GetItemCount(), 1) << "an unlocked area lists them though hidden";
        EXPECT_FALSE(menu->GetFlags() & CMacMenuBase::kMenuDisabled);
    });
}

// The error and the row count together tell how far a click came. No error means a new row and an
// entered field. Code 3000 with the old count means the click stopped before making the record,
// and 3000 with one row more means it stopped between the record and the field.
TEST(DocWindowShellTest, AClickIntoTheEmptyRowMakesARecordAndEntersTheClickedField)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        constexpr Vireo::LayoutObject::Key kBirthDate = 8;
        Vireo::DataEntryModel& entry = window.GetDataEntryModel();
        const int64_t before = RowCount(window);
        Vireo::DBFieldSpec spec;
        EXPECT_FALSE(TableViewEmptyRowClick(window, spec, kBirthDate, 0));
        EXPECT_EQ(RowCount(window), before + 1);
        ASSERT_NE(entry.GetActiveObject(), nullptr);
        EXPECT_EQ(entry.GetActiveObject()->GetObjectKey(), kBirthDate);
        // Rows are counted from 0, so the old count is the index of the row added at the end: with
        // 5 rows before, the new one is at index 5 of 6.
        EXPECT_EQ(window.GetCurrentRecordID(), window.GetRowSet()->GetRowAt(before)) << "the new record is current";

        // No object given: the first field that takes entry.
        EXPECT_FALSE(TableViewEmptyRowClick(window, spec, Vireo::LayoutObject::kNoObjectKey, 0));
        EXPECT_EQ(RowCount(window), before + 2);
        EXPECT_NE(entry.GetActiveObject(), nullptr);

        // A trigger holding back the leave: the click comes again after it,
        // on the same layout only.
        Vireo::ScriptRuntimeBase* runtime = window.GetScriptRuntime();
        ASSERT_NE(runtime, nullptr);
        for (bool sameLayout : { true, false }) {
            SCOPED_TRACE(sameLayout);
            const int64_t count = RowCount(window);
            const uint32_t layout = window.GetLayoutKey();
            // A field is still active from the steps above, so the click first has to leave it.
            // The pending answer is met there, before a record is made.
            entry.SetNextAnswerTriggerPending(true);
            EXPECT_EQ(TableViewEmptyRowClick(window, spec, kBirthDate, 0).Code(), 3000);
            EXPECT_EQ(RowCount(window), count) << "nothing made yet";
            if (!sameLayout) {
                auto& layouts = window.GetFileUser().GetLayoutCatalog();
                // Takes the layout that follows the current one by index, so the file needs a
                // further layout after it for this case.
                ASSERT_FALSE(window.GotoLayout(layouts.GetLayoutKey(layouts.GetLayoutIndex(layout) + 1)));
            }
            Vireo::TriggerState state;
            state.window = &window;
            // Running the trigger actions also brings back the click that was held. On the same
            // layout the count goes up by 1; after the change of layout the click is dropped and
            // the count stays.
            runtime->PerformTriggerActions(&window, nullptr, state);
            EXPECT_EQ(RowCount(window), sameLayout ? count + 1 : count);
            if (!sameLayout) {
                // The window goes back to its first layout because the loop below clicks the same
                // field key there.
                ASSERT_FALSE(window.GotoLayout(layout));
            }
        }

        // The new record's trigger holds back the entry: the clicked field is
        // entered after the script, while the window is on that record.
        for (bool stays : { true, false }) {
            SCOPED_TRACE(stays);
            // This is what sets the loop apart from the one above. With no active object there is
            // nothing to leave, so the pending answer is met only after the record has been made,
            // when its field is to be entered.
            ASSERT_FALSE(entry.ExitObject(true));
            const int64_t count = RowCount(window);
            entry.SetNextAnswerTriggerPending(true);
            EXPECT_EQ(TableViewEmptyRowClick(window, spec, kBirthDate, 0).Code(), 3000);
            EXPECT_EQ(RowCount(window), count + 1) << "the record is made";
            EXPECT_EQ(entry.GetActiveObject(), nullptr) << "nothing entered yet";
            if (!stays) {
                // The new record was added at the end, behind the rows made earlier, so row 0 is
                // certain to be a different record.
                ASSERT_FALSE(entry.SelectRow(0));
            }
            Vireo::TriggerState state;
            state.window = &window;
            runtime->PerformTriggerActions(&window, nullptr, state);
            if (stays) {
                ASSERT_NE(entry.GetActiveObject(), nullptr);
                EXPECT_EQ(entry.GetActiveObject()->GetObjectKey(), kBirthDate);
            } else {
                EXPECT_EQ(entry.GetActiveObject(), nullptr) << "another record is current";
            }
        }
    });
}

// Follows one window through form, table and find mode. The update after each change of style or
// mode comes before the views are gathered, so the list reflects the new state and not the views
// of the last one.
TEST(DocWindowShellTest, ATableShowsAnEmptyRowBelowItsRecordsWhereAClickMakesARecord)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        constexpr Vireo::LayoutObject::Key kBirthDate = 8;
        EXPECT_TRUE(EmptyRowViews(window).empty()) << "a form has none";
        ASSERT_FALSE(window.SetViewStyle(Vireo::DataEntryView::kTableView));
        window.UpdateWindow(true, true);
        std::vector<LayoutObjectView*> views = EmptyRowViews(window);
        ASSERT_FALSE(views.empty());
        LayoutObjectView* birthDate = nullptr;
        // The views are matched by the key of their layout object, as one empty row holds a view
        // for each of several objects. A view without a layout object is passed over.
        for (LayoutObjectView* v : views)
            if (v->GetLayoutObject() && v->GetLayoutObject()->GetKey() == kBirthDate)
                birthDate = v;
        ASSERT_NE(birthDate, nullptr);

        const int64_t before = RowCount(window);
        IMouseButtonDownEvent down;
        down.location = { 3, 3 };
        down.button = 0;
        // The event goes straight to the view's handler, with no search for the view under the
        // pointer. The view is not used again afterwards, since the click changes the rows and the
        // window may rebuild its views.
        birthDate->OnMouseDown(&down);
        EXPECT_EQ(RowCount(window), before + 1);
        ASSERT_NE(window.GetDataEntryModel().GetActiveObject(), nullptr);
        EXPECT_EQ(window.GetDataEntryModel().GetActiveObject()->GetObjectKey(), kBirthDate);
        // The new record is committed before the views are gathered again, so the empty row found
        // next belongs below a finished record and the change to find mode starts with no open
        // entry.
        EXPECT_FALSE(window.GetDataEntryModel().CommitRecord());
        EXPECT_FALSE(EmptyRowViews(window).empty()) << "still below the new record";

        ASSERT_FALSE(window.SetUserMode(Vireo::DataEntryView::kFindMode));
        window.UpdateWindow(true, true);
        EXPECT_TRUE(EmptyRowViews(window).empty()) << "find mode has none";
        ASSERT_FALSE(window.SetUserMode(Vireo::DataEntryView::kBrowseMode));
    });
}

TEST(DocWindowShellTest, TheFileOptionsAreKeptInTheFileAndADamagedRecordIsIgnored)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        TNAppFileUser& file = AppFile(window);
        EXPECT_EQ(file.FileOptions() & kFileOptionAskSystemFormats, 0) << "a file that stores none";
        // The options still match what was read from the file, so the save succeeds without
        // writing a record.
        ASSERT_FALSE(file.SavePreferences());
        EXPECT_FALSE(file.GetHBFile().Exists(Vireo::KProfile)) << "unchanged options leave the file as it was";
        file.FileOptions() = kFileOptionAskSystemFormats | CDocPrefModel::kVisualSpellingOff;
        ASSERT_FALSE(file.SavePreferences());
        // The values in memory are made to differ from the saved ones. The comparison after the
        // read can then hold only if ReadPreferences really took them from the file.
        file.FileOptions() = 0;
        file.SetVisualSpellingOption(true);
        file.ReadPreferences();
        EXPECT_EQ(file.FileOptions(), kFileOptionAskSystemFormats | CDocPrefModel::kVisualSpellingOff);
        // The flag is kept in the negative: with kVisualSpellingOff set, the option reads as
        // false.
        EXPECT_FALSE(file.GetVisualSpellingOption());

        ASSERT_FALSE(file.GetHBFile().Put(Vireo::KProfile, { 0x02 }));
        // A nonzero value that differs from the saved options is set first, so a reader that
        // cleared them on failure, or brought back the earlier ones, would be caught.
        file.FileOptions() = 0x08;
        file.ReadPreferences();
        EXPECT_EQ(file.FileOptions(), 0x08) << "a damaged record leaves the options as they are";
    });
}

TEST(DocWindowShellTest, ACardsPositionOffsetsGrowByItsMovesOnly)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        struct Case {
            int flags;
            int16_t x, y;
            int16_t offsetX, offsetY;
        };
        // Each row continues from the one before.
        const Case cases[] = {
            { 4, 10, 20, 10, 0 },
            { 12, 15, 20, 15, 20 },
            { 12, -1, 25, 15, 25 },
            { 8, 40, -1, 15, 25 },
            { 0, 100, 100, 15, 25 },
            { 4, 5, 0, 5, 25 },
        };
        // Flag 4 takes x, flag 8 takes y, 12 takes both and 0 neither; a coordinate of -1 leaves
        // its offset alone. The first row, with flag 4 and (10, 20), gives (10, 0). The third,
        // with 12 and (-1, 25), keeps x at 15 and sets y to 25. The last turns x from 15 into 5,
        // so an offset is replaced, not added to or held at its largest value.
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.flags << " " << c.x << " " << c.y);
            window.UpdateCardWindowPosition(c.flags, c.x, c.y);
            EXPECT_EQ(window.GetCardOffsetX(), c.offsetX);
            EXPECT_EQ(window.GetCardOffsetY(), c.offsetY);
        }
        const Vireo::XRect frame { 10, 20, 110, 220 };
        const Vireo::XRect adjusted = window.AdjustChildCardWindowFrame(frame);
        // The first value of the frame is its top and the third its bottom. The bottom moves from
        // 110 to 132 while the top stays at 10, so the frame grows downwards by 22.
        EXPECT_EQ(adjusted.bottom, 110 + 22);
        EXPECT_EQ(adjusted.top, 10);
    });
}

// The program's start-up check: without the document window's shell it
// names what is missing and stops; installed as the program installs it,
// nothing is missing and the windows ask through the program's dialogs.
TEST(ProgramShellsTest, AMissingShellIsNamedAndStopsTheProgramAtStart)
{
    // Installing hands back the shell that was there before. It is kept and installed again at the
    // end, so that later tests in the same process find the shell they had.
    DocWindowShell* saved = DOCWINDOW_InstallShell(nullptr);
    EXPECT_NE(PROGRAM_MissingShells().find("DocWindowShell"), std::string::npos);
    // The death test runs the check in a child process, so this process survives the stop, and the
    // text is matched against what the child writes to its error output.
    EXPECT_DEATH(PROGRAM_CheckShells(), "No DocWindowShell is installed");
    {
        // The shells are in place for this block only. The scope's end must bring back the null
        // installed above, not the saved shell, which is why the saved one is put back separately.
        tn::test::ProgramShellScope shells;
        EXPECT_EQ(PROGRAM_MissingShells(), "");
        EXPECT_NE(dynamic_cast<ProgramDocWindowShell*>(DOCWINDOW_Shell()), nullptr);
        // Coming back from this call is the check itself: with a shell missing it would end the
        // process.
        PROGRAM_CheckShells();
    }
    EXPECT_EQ(DOCWINDOW_Shell(), nullptr) << "the scope puts back the shell before it";
    DOCWINDOW_InstallShell(saved);
}
