/*
 * Drives the import, export, container and save-a-copy commands of a headless app and checks what
 * they leave behind. Most tests run their body in WithBrowseWindow, queue dialog answers with
 * headless.answerModal in the order the dialogs will ask, then start the work through
 * AppExecuteCommand, a script step or a direct call. An answer's action runs while its dialog is
 * open, so it notes texts and states into locals that are compared after the command returns. A
 * zero NSModalAnswers::count() afterwards shows that the queued dialogs really came up. Results
 * are read back by independent means such as a second sqlite3 connection, xsltproc, python or a
 * byte comparison. Tests that replace shared hooks (clock, progress maker, step handlers,
 * free-space source, PATH) put them back before they end.
 */
#include "dialogs/InsertFileCustomAVController.h"
#include "../app/ProgramShellFixture.h"

#include "CommandOutput.h"
#include "DialogControls.h"
#include "SqliteCli.h"

#include "app/AppCommand.h"
#include "app/AppUpdateCommand.h"
#include "framework/CMacImage.h"
#include "framework/CMacListCtrl.h"
#include "framework/CocoaBridge.h"
#include "importexport/CExportMapDialog.h"
#include "importexport/CXMLExportDefinition.h"
#include "dialogs/CTNAlert.h"
#include "dialogs/TNTaskHandler.h"
#include "dialogs/ProgressModel.h"
#include "dialogs/ProgressUI.h"
#include "importexport/IMPEXP.h"
#include "importexport/TNImportManagerUI.h"
#include "app/TNAppSession.h"
#include "Trellis/TNLayoutCatalog.h"
#include "files/CExportAccViewModel.h"
#include "files/OpenMgr.h"
#include "files/SaveACopy.h"
#include "Stratum/HBFile.h"
#include "Stratum/HBAbstractKey.h"
#include "dialogs/TNUserFieldListData.h"
#include "dialogs/TNFieldListDataBySummary.h"
#include "importexport/CExpFieldListPicker.h"

#include "AppKit/NSAlert.h"
#include "AppKit/NSButton.h"
#include "AppKit/NSClock.h"
#include "AppKit/NSControl.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSSavePanel.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSString.h"
#include "AppKit/NSTableView.h"
#include "AppKit/NSWindow.h"
#include "Plinth/UniversalPath.h"
#include "Stratum/DBBinaryData.h"
#include "Stratum/DBData.h"
#include "Stratum/DBFile.h"
#include "Stratum/DBRowSet.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBTableProxy.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/GraphicLayoutObject.h"
#include "Trellis/TNEngineRowSet.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNExportOptions.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNSession.h"
#include "Trellis/TNTranslationData.h"
#include "docwindow/DSScriptRuntimeBase.h"
#include "app/TNAppFileUser.h"
#include "calc/IError.h"
#include "scripts/CSpecifyFileDlog.h"
#include "scripts/NativeScript.h"
#include "scripts/NativeScriptStep.h"
#include "scripts/NativeScriptStepParameter.h"
#include "scripts/ScriptView.h"
#include "Plinth/RefCountedObj.h"
#include "Trellis/ScriptStepList.h"
#include "Trellis/TNScript.h"
#include "Trellis/TNScriptCatalog.h"

#include <sqlite3.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using tn::test::HeadlessApp;

// Gives the text a dialog's control shows, looked up by tag. It stands in the unnamed namespace,
// so the name stays local to this translation unit.
std::string ControlText(NSWindow* window, int tag)
{
    // A null window skips the lookup, and a cast from a null or unrelated view gives null, so a
    // wrong tag ends as an empty string. A test comparing texts then fails with a readable value
    // instead of crashing inside the dialog.
    auto* control = window ? dynamic_cast<NSControl*>(window->contentView()->viewWithTag(tag)) : nullptr;
    return control ? control->stringValue() : std::string();
}

// Answers a dialog by pressing a button, first noting the texts of some controls.
NSModalAnswer Press(int button, std::vector<std::string>* texts = nullptr, std::vector<int> tags = {})
{
    // The answer is only a recipe: nothing is pressed here. The response and the action are used
    // later, when the command under test brings its dialog up.
    NSModalAnswer answer;
    answer.response = NSModalResponseStop;
    // Captures by value, so the tag list and button number live on inside the answer. Of texts
    // only the pointer is copied: the vector it points to has to outlive the command that shows
    // the dialog.
    answer.action = [=](NSWindow* window) {
        // Reads the controls before the click, while the dialog still shows them, and appends in
        // the order of the tags. With tags { 101, 110 } the first entry is the text of 101 and the
        // second that of 110, which the callers rely on when they index the vector.
        if (texts)
            for (int tag : tags)
                texts->push_back(ControlText(window, tag));
        CocoaPerformClick(window->contentView()->viewWithTag(button));
    };
    return answer;
}

// A copy of an open database file through SQLite's backup, as it is now.
bool CopyDatabase(const std::filesystem::path& from, const std::filesystem::path& to)
{
    // Both handles start as null because the second open is skipped when the first fails.
    // sqlite3_close accepts null, so the two closes below need no case of their own.
    sqlite3 *db = nullptr, *copy = nullptr;
    bool done = sqlite3_open(from.c_str(), &db) == SQLITE_OK && sqlite3_open(to.c_str(), &copy) == SQLITE_OK;
    // The backup interface copies through SQLite rather than by file bytes, so the source may be
    // open in the program meanwhile. A failed open leaves backup null, which the next line turns
    // into a false result.
    sqlite3_backup* backup = done ? sqlite3_backup_init(copy, "main", db, "main") : nullptr;
    // A page count of -1 copies the whole database in one step, and SQLITE_DONE is the result that
    // says nothing is left. Busy or locked results count as failure here, as there is no second
    // try.
    done = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
    // The backup has to be finished before the connections are closed: SQLite refuses to close a
    // connection that still has an unfinished backup.
    if (backup)
        sqlite3_backup_finish(backup);
    sqlite3_close(copy);
    sqlite3_close(db);
    return done;
}

// Answers the export order dialog with every field of the layout.
NSModalAnswer MoveAllAndExport()
{
    // Builds on Press(1) so that the response and the OK click stay the same as for the other
    // dialogs, and puts the Move All click in front of them.
    NSModalAnswer answer = Press(1);
    // The init capture copies the old action before the assignment replaces it, so press is the
    // plain OK click. Calling answer.action from inside the new lambda instead would make it call
    // itself.
    answer.action = [press = answer.action](NSWindow* w) {
        CocoaPerformClick(w->contentView()->viewWithTag(CExportMapDialog::kMoveAll));
        press(w);
    };
    return answer;
}

// Answers an open or save panel with one file. The path is captured by value, so a caller may pass
// a temporary.
NSModalAnswer PickFile(std::filesystem::path file)
{
    // The cast is to the save panel because the open panel derives from it in AppKit, so the same
    // answer serves both. The response OK is returned by the panel after the action has set its
    // URL.
    return { NSModalResponseOK, 0, [file](NSWindow* window) { NSDynamicCast<NSSavePanel>(window)->setURL(file); } };
}

// A column of the Appointments table as sqlite3 reads it, by Id.
std::vector<std::string> Column(TNDocWindow& window, const char16_t* name, const std::string& where = "")
{
    // Names are turned into keys and keys into SQL names through the schema, since the SQLite
    // tables and columns do not carry the names the user sees. The statement therefore still works
    // when keys change with the sample file.
    Vireo::DBSchema& schema = window.GetFileUser().GetSchema();
    uint64_t table = schema.FindTable(u"Appointments");
    auto column = [&](const char16_t* field) { return Vireo::DBSchema::ColumnName(schema.FindField(table, field)); };
    // The condition is fixed to TransferStatus and where supplies the rest of the comparison,
    // operator included. Passing "=0" gives "WHERE <column>=0"; an empty string leaves the
    // condition out and returns the whole table.
    std::string condition = where.empty() ? "" : " WHERE " + column(u"TransferStatus") + where;
    // Ordered by Id, which makes the place of new records meaningful to callers. SQLite sorts NULL
    // before other values, so records imported without an Id come first and those with a new,
    // higher Id come last.
    std::string sql = "SELECT " + column(name) + " FROM " + Vireo::DBSchema::TableName(table) + condition
        + " ORDER BY " + column(u"Id");
    std::vector<std::string> codes;
    sqlite3* db = nullptr;
    // Opens a separate read-only connection to the same path. It sees what the program has
    // committed and cannot change it, so the check does not go through the program's own reading
    // code.
    EXPECT_EQ(sqlite3_open_v2(window.GetFileUser().GetFile().GetPath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    // When preparing failed, st is null and the loop is skipped: the failed expectation above is
    // reported and an empty vector returned.
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        // SQLite gives a null pointer for NULL. It is turned into an empty string, so a NULL value
        // and an empty text look the same to the callers.
        const unsigned char* text = sqlite3_column_text(st, 0);
        codes.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    // The statement goes before the connection, as sqlite3_close refuses while a statement is
    // still open. Finalizing null does nothing, which covers a failed prepare.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return codes;
}

// The usual before and after picture of the Appointments table: one entry per record, without a
// condition. Comparing two of them shows added, lost and reordered records at once.
std::vector<std::string> ServiceCodes(TNDocWindow& window) { return Column(window, u"ServiceCode"); }

// A field of one Appointments record as sqlite3 reads it.
std::string FieldText(TNDocWindow& window, uint64_t rid, const char16_t* name)
{
    // Same way through the schema as Column, but for one record addressed by its rid. The found
    // set's GetRowAt gives such rids, so this links a row on screen to its row in SQLite.
    Vireo::DBSchema& schema = window.GetFileUser().GetSchema();
    uint64_t table = schema.FindTable(u"Appointments");
    const std::string sql = "SELECT " + Vireo::DBSchema::ColumnName(schema.FindField(table, name)) + " FROM "
        + Vireo::DBSchema::TableName(table) + " WHERE rid = " + std::to_string(rid);
    std::string value;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(window.GetFileUser().GetFile().GetPath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    // A missing record and a NULL value both leave value empty, so an expected empty text cannot
    // be told from a record that is not there.
    if (st && sqlite3_step(st) == SQLITE_ROW)
        if (const unsigned char* text = sqlite3_column_text(st, 0))
            value = reinterpret_cast<const char*>(text);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return value;
}

// The lines of a comma-separated file, each split into its quoted values.
std::vector<std::vector<std::string>> ReadCSV(const std::filesystem::path& file)
{
    // A small reader of its own, so that the exporter's output is not judged by the program's
    // importer. It works line by line, hence a value must not contain a line break to be read
    // whole.
    std::vector<std::vector<std::string>> rows;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> values;
        std::string value;
        bool quoted = false;
        // Quotes are dropped and merely switch whether a comma separates. The line "Knee, left",2
        // gives the two values Knee, left and 2. Carriage returns are skipped, so files with CR LF
        // line ends read the same as those with LF.
        for (char c : line) {
            if (c == '"')
                quoted = !quoted;
            else if (c == ',' && !quoted)
                values.push_back(std::exchange(value, {}));
            else if (c != '\r')
                value += c;
        }
        // The last value has no comma behind it and is added here. An empty line therefore gives a
        // row with one empty value, not an empty row.
        values.push_back(value);
        rows.push_back(values);
    }
    return rows;
}

}

// File > Import Records: the panel, the first-row question, the mapping
// and the summary, over the Appointments list; Cancel and bad input add nothing.
TEST(ImportRecordsTest, ACommaSeparatedFileGoesIntoTheWindowsTableThroughItsDialogs)
{
    // Four rounds on one window: cancelled, broken input, imported without auto-enter, and find
    // mode. The rounds build on each other, as the first two must leave the table as it was for
    // the third to count from before.
    WithBrowseWindow(0.5, [](HeadlessApp& headless, TNDocWindow& window) {
        // GotoLayout returns an error object, so false means the layout is shown. The same reading
        // applies to the other ASSERT_FALSE calls around engine functions in this file.
        ASSERT_FALSE(window.GotoLayout(3)) << "the Appointments list";
        tn::test::TempDir sources;
        std::filesystem::path csv = sources / "visits.csv";
        // The last value holds a quoted comma and a letter of two UTF-8 bytes. The first would
        // shift columns if quoting were ignored, and the second gives the character set detection
        // something to recognise.
        std::ofstream(csv) << "ServiceCode,Quantity,Method,Diagnosis\nX9999,3,Group,Z00.0\nX9998,2,Home visit,\"Zo\xC3\xAB, B\"\n";
        std::filesystem::path broken = sources / "broken.csv";
        // The quote opened before X7778 is not closed by the end of the file. The good record
        // X7777 stands before it, so the test also shows that a failure further down does not
        // leave earlier records behind.
        std::ofstream(broken) << "ServiceCode,Quantity\nX7777,1\n\"X7778,2\n";
        const std::vector<std::string> before = ServiceCodes(window);
        // With an empty table the later comparisons with before would prove little, so the test
        // stops here unless there are records.
        ASSERT_FALSE(before.empty());
        ASSERT_TRUE(AppCommandEnabled(&window, 50170, Scripted::No));

        // Cancel in the mapping dialog.
        headless.answerModal(PickFile(csv));
        // Second answer in the queue: the question about the first row comes after the panel and
        // before the mapping dialog. The order of the answerModal calls has to match the order of
        // the dialogs.
        headless.answerModal(Press(1));
        std::vector<std::string> mapping;
        // Notes the source's name and the character set shown, then presses button 2, which is
        // Cancel in these dialogs. The texts have to be taken now because the dialog is gone when
        // the command returns.
        headless.answerModal(Press(2, &mapping, { 101, 110 }));
        // The command reports true although the user cancelled: it was carried out, and the proof
        // that nothing happened is the unchanged table.
        EXPECT_TRUE(AppExecuteCommand(&window, 50170, Scripted::No, Confirm::Yes));
        EXPECT_EQ(ServiceCodes(window), before);
        ASSERT_EQ(mapping.size(), 2u);
        EXPECT_EQ(mapping[0], "visits.csv");
        EXPECT_EQ(mapping[1], "Unicode (UTF-8)") << "valid UTF-8 with a letter above 127";
        // Zero left means that the panel, the question and the mapping dialog were each shown. A
        // leftover answer would otherwise be taken by the first dialog of the next round and
        // confuse its result.
        EXPECT_EQ(NSModalAnswers::count(), 0u);

        // Broken quoting: an alert as the file is read, nothing added.
        headless.answerModal(PickFile(broken));
        // The alert takes the place of the first-row question and the mapping dialog, so it is the
        // only answer queued behind the panel. No action is needed: the response alone is the
        // first button.
        headless.answerModal({ NSAlertFirstButtonReturn, 0, nullptr });
        EXPECT_TRUE(AppExecuteCommand(&window, 50170, Scripted::No, Confirm::Yes));
        EXPECT_EQ(ServiceCodes(window), before);
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "the alert was shown";

        // The table enters its Id itself: the import options ask whether
        // it does for imported records too. Cancel there keeps the mapping
        // open; without auto-enter the new records have no Id.
        std::vector<std::string> summary;
        // Each flag starts as the opposite of what is expected further down. If the options dialog
        // were not shown, or its action did not run, the expectations would fail instead of
        // passing by default.
        bool autoEnterOffered = false, repetitionsOffered = true, containersOffered = true;
        headless.answerModal(PickFile(csv));
        headless.answerModal(Press(1));
        // Both OK clicks happen inside one action. The first opens the import options, answered by
        // the queued Press(2), which returns to the still open mapping dialog; the second opens
        // them again, answered by the longer action that follows.
        headless.answerModal({ NSModalResponseStop, 0, [&](NSWindow* w) {
                                  CocoaPerformClick(w->contentView()->viewWithTag(1));
                                  CocoaPerformClick(w->contentView()->viewWithTag(1));
                              } });
        headless.answerModal(Press(2));
        // Answers the second showing of the import options. It first records which choices are
        // usable and only then changes one, so the states noted are those the dialog opened with.
        headless.answerModal({ NSModalResponseStop, 0, [&](NSWindow* w) {
                                  auto enabled = [w](int tag) {
                                      return NSDynamicCast<NSControl>(w->contentView()->viewWithTag(tag))->isEnabled();
                                  };
                                  autoEnterOffered = enabled(103);
                                  repetitionsOffered = enabled(100);
                                  containersOffered = enabled(105);
                                  // The auto-enter choice starts switched on, so this click turns
                                  // it off and the OK after it imports with that setting. As a
                                  // result the two new records get no Id.
                                  CocoaPerformClick(w->contentView()->viewWithTag(103));
                                  CocoaPerformClick(w->contentView()->viewWithTag(1));
                              } });
        // Notes four texts of the summary before closing it: the message and three counts.
        headless.answerModal(Press(1, &summary, { 102, 103, 104, 105 }));
        EXPECT_TRUE(AppExecuteCommand(&window, 50170, Scripted::No, Confirm::Yes));
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        EXPECT_TRUE(autoEnterOffered);
        EXPECT_FALSE(repetitionsOffered);
        EXPECT_FALSE(containersOffered);
        std::vector<std::string> after = before;
        // This first version of after serves the size check on the Ids alone. The real order is
        // built again below, once it is known that the new records sort first.
        after.insert(after.end(), { "X9999", "X9998" });
        const std::vector<std::string> ids = Column(window, u"Id");
        ASSERT_EQ(ids.size(), after.size());
        EXPECT_EQ(ids[0], "") << "the records without an Id sort first";
        EXPECT_EQ(ids[1], "");
        after = before;
        // Placed in front, because records without an Id come first in Column's order, and in the
        // order of the file among themselves.
        after.insert(after.begin(), { "X9999", "X9998" });
        EXPECT_EQ(ServiceCodes(window), after);
        // The message carries the file's name without its folder. The 2 is the number of records
        // brought in, read from control 103, the same one that shows 3000 in the cancel test
        // further down.
        EXPECT_EQ(summary, (std::vector<std::string> { "Import completed (visits.csv).", "2", "0", "0" }));
        // The window's found set is the records imported, not every record.
        ASSERT_EQ(window.GetRowSet()->GetRowCount(), 2) << "the found set is not the imported records";
        // Reads the two rows of the window's found set through SQLite by their record IDs. The
        // count alone could be right with the wrong two records in it.
        const std::vector<std::string> found = {
            FieldText(window, window.GetRowSet()->GetRowAt(0), u"ServiceCode"),
            FieldText(window, window.GetRowSet()->GetRowAt(1), u"ServiceCode") };
        EXPECT_EQ(found, (std::vector<std::string> { "X9999", "X9998" }));

        // Not in find mode.
        ASSERT_TRUE(AppExecuteCommand(nullptr, 49158, Scripted::No, Confirm::Yes));
        // The same window and command as above, now in find mode: the availability depends on the
        // mode and not just on the layout.
        EXPECT_FALSE(AppCommandEnabled(&window, 50170, Scripted::No));
    });
}

// The mapping dialog's new table: made from the source's columns when
// chosen, dropped when the window's table is chosen again or the import is
// cancelled; imported into, it gets a first layout with a field object per
// column, which the window then shows.
TEST(ImportRecordsTest, ANewTableMadeFromTheSourceGetsItsRecordsAndFirstLayout)
{
    // Runs the same file three ways: a table that is made, switched and cancelled, a table that is
    // made and filled, and a file with awkward column names whose table is cancelled again.
    WithBrowseWindow(0.5, [](HeadlessApp& headless, TNDocWindow& window) {
        ASSERT_FALSE(window.GotoLayout(3)) << "the Appointments list";
        tn::test::TempDir sources;
        std::filesystem::path csv = sources / "referrals 2027.csv";
        // The file's name has a space and one column name too, so both the table's and the field's
        // names have to be converted. Knee, left is quoted to check that a comma in a value
        // survives into the new table.
        std::ofstream(csv) << "Doctor,Patient Id,Reason\nDr. Roth,1,Back pain\nDr. Lenz,2,\"Knee, left\"\n";
        // Kept as a reference for the whole test: the import changes this schema, and the lookups
        // below ask it again after each step.
        Vireo::DBSchema& schema = window.GetFileUser().GetSchema();
        const std::vector<std::string> before = ServiceCodes(window);
        // Chooses an item as a user does. Selecting an item from code does not send the pop-up's
        // action in AppKit, so the click that follows is what makes the dialog react. Item 1 is
        // the new table, item 0 the window's own.
        auto choose = [](NSWindow* w, int item) {
            auto* target = NSDynamicCast<NSPopUpButton>(w->contentView()->viewWithTag(152));
            target->selectItemAtIndex(item);
            target->performClick(nullptr);
        };
        // The first record holds the field names.
        const NSModalAnswer names { NSModalResponseStop, 0, [](NSWindow* w) {
                                       // The radio button has to be chosen before OK, since OK
                                       // closes the question with whatever is set at that moment.
                                       CocoaPerformClick(w->contentView()->viewWithTag(104));
                                       CocoaPerformClick(w->contentView()->viewWithTag(1));
                                   } };
        // Joins the third column of the mapping list, which names the target fields, with bars
        // between the rows. Three rows read as Doctor|Patient_Id|Reason, so one string comparison
        // covers the number, order and spelling of the fields.
        auto fieldColumn = [](NSWindow* w) {
            auto* table = NSDynamicCast<NSTableView>(w->contentView()->viewWithTag(100));
            std::string names;
            for (int r = 0; r < table->numberOfRows(); ++r) {
                // Asks the list's data source for the cell directly, so nothing has to be drawn.
                // at(2) throws if the list has fewer columns than expected, where the index
                // operator would not.
                auto value = table->dataSource()->tableViewObjectValueForTableColumnRow(
                    *table, table->tableColumns().at(2).get(), r);
                auto* text = NSDynamicCast<NSString>(value.get());
                names += (r ? "|" : "") + std::string(text ? text->UTF8String() : "");
            }
            return names;
        };

        // Made, dropped again, made again, then cancelled: no table is left.
        std::string title, made, dropped, asData, asNames;
        // Starts false and is expected true, so an answer that did not run is noticed.
        bool enabled = false;
        headless.answerModal(PickFile(csv));
        headless.answerModal(names);
        // Walks through the states in one showing of the dialog and notes the field list after
        // each: new table, first row as data, as names again, back to the window's table, new
        // table once more. Cancelling right after the last choice leaves the dialog with a made
        // table to clean up.
        headless.answerModal({ NSModalResponseStop, 0, [&](NSWindow* w) {
                                  auto* target = NSDynamicCast<NSPopUpButton>(w->contentView()->viewWithTag(152));
                                  // A pop-up without a second item gives an empty title here,
                                  // which fails the comparison below instead of dereferencing
                                  // null.
                                  title = target->itemAtIndex(1) ? target->itemAtIndex(1)->title : std::string();
                                  enabled = target->isEnabled();
                                  choose(w, 1);
                                  made = fieldColumn(w);
                                  // The first row read as data, then as names again: the table follows.
                                  CocoaPerformClick(w->contentView()->viewWithTag(117));
                                  // With the first row read as data there are no column names, so
                                  // the fields are numbered from 1: Field1, Field2, Field3.
                                  // DefaultFieldName gives the same names.
                                  asData = fieldColumn(w);
                                  CocoaPerformClick(w->contentView()->viewWithTag(117));
                                  asNames = fieldColumn(w);
                                  choose(w, 0);
                                  // Counts the rows while the window's table is the target. The
                                  // new table had three, so a count other than 3 shows that the
                                  // list was built again for the other table.
                                  dropped = std::to_string(NSDynamicCast<NSTableView>(w->contentView()->viewWithTag(100))->numberOfRows());
                                  choose(w, 1);
                                  CocoaPerformClick(w->contentView()->viewWithTag(2));
                              } });
        EXPECT_TRUE(AppExecuteCommand(&window, 50170, Scripted::No, Confirm::Yes));
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        EXPECT_TRUE(enabled) << "the account may change the schema";
        // The space of the file's name has become an underscore and the extension is gone:
        // "referrals 2027.csv" is offered as referrals_2027.
        EXPECT_EQ(title, "New table (“referrals_2027”)") << "a name formulas can write";
        EXPECT_EQ(made, "Doctor|Patient_Id|Reason");
        EXPECT_EQ(asData, "Field1|Field2|Field3");
        EXPECT_EQ(asNames, made);
        EXPECT_EQ(schema.FindTable(u"referrals_2027_2"), 0u) << "a remade table takes the place of the old one";
        EXPECT_NE(dropped, "3") << "the window's table is listed again";
        // Looked up by name after the command returned. A result of 0 is the schema's way to say
        // there is no such table.
        EXPECT_EQ(schema.FindTable(u"referrals_2027"), 0u) << "cancelled: no table";

        // Made and imported into.
        headless.answerModal(PickFile(csv));
        headless.answerModal(names);
        // The next queued answer is already the summary's: no import options come between for this
        // table, whereas the one with a serial Id in the next test brings them.
        headless.answerModal({ NSModalResponseStop, 0, [&](NSWindow* w) {
                                  choose(w, 1);
                                  CocoaPerformClick(w->contentView()->viewWithTag(1));
                              } });
        headless.answerModal(Press(1)); // the summary
        EXPECT_TRUE(AppExecuteCommand(&window, 50170, Scripted::No, Confirm::Yes));
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        EXPECT_EQ(ServiceCodes(window), before) << "the window's table is left alone";
        // The same name as in the cancelled round, without a number added. Had the earlier table
        // stayed in the schema, the name would have been taken.
        const uint64_t table = schema.FindTable(u"referrals_2027");
        ASSERT_NE(table, 0u);
        EXPECT_EQ(window.GetRowSet()->GetRowCount(), 2);
        // A plain pointer out of the window's counted layout: the window keeps showing that layout
        // while the test looks at it, and nothing below switches away.
        const Vireo::TNLayout* layout = window.GetLayout().get();
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(layout->GetName().ToUTF8(), "referrals_2027");
        // The fields, then the table view's column for a new field.
        std::vector<std::string> shown;
        // Goes through the layout's objects in their stored order and keeps the field objects. The
        // column for a new field is also a field object but is marked by a flag, so it is listed
        // as a plus sign to show its place at the end.
        for (size_t i = 0; i < layout->GetObjectStore().Count(); ++i)
            if (auto* field = dynamic_cast<const Vireo::FieldLayoutObject*>(&layout->GetObjectStore().GetObjectAt(i)))
                shown.push_back(field->HasFlag(Vireo::LayoutObject::kNewFieldColumn) ? "+" : field->GetFieldName().ToUTF8());
        EXPECT_EQ(shown, (std::vector<std::string> { "referrals_2027::Doctor", "referrals_2027::Patient_Id",
                             "referrals_2027::Reason", "+" }));
        // sqlite3 reads the records from the new table's columns.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(window.GetFileUser().GetFile().GetPath().c_str(), &db), SQLITE_OK);
        // Ordered by rid, which follows the order the records were added in, so the values are
        // expected in the order of the file's lines.
        const std::string sql = "SELECT " + Vireo::DBSchema::ColumnName(schema.FindField(table, u"Reason")) + " FROM "
            + Vireo::DBSchema::TableName(table) + " ORDER BY rid";
        std::vector<std::string> reasons;
        // sqlite3_exec takes a C function pointer, which a lambda converts to only without
        // captures. The vector therefore travels through the void pointer argument. Returning 0
        // tells SQLite to go on with the next row.
        sqlite3_exec(db, sql.c_str(), [](void* out, int, char** values, char**) {
            static_cast<std::vector<std::string>*>(out)->push_back(values[0] ? values[0] : "");
            return 0;
        }, &reasons, nullptr);
        sqlite3_close(db);
        // The comma inside Knee, left arrived as part of the value, and the quotes around it did
        // not.
        EXPECT_EQ(reasons, (std::vector<std::string> { "Back pain", "Knee, left" }));

        // A taken name gets "_" in front, a column without a name its number.
        std::filesystem::path dupes = sources / "dupes.csv";
        // Four header cases in one line: a name, the same name again, an empty one and one with a
        // space. They give Name, _Name, Field3 and x_y, where the 3 is the column's place and not
        // a count of unnamed columns.
        std::ofstream(dupes) << "Name,Name,,x y\n1,2,3,4\n";
        std::string fields;
        headless.answerModal(PickFile(dupes));
        headless.answerModal(names);
        headless.answerModal({ NSModalResponseStop, 0, [&](NSWindow* w) {
                                  choose(w, 1);
                                  fields = fieldColumn(w);
                                  // Cancelled after the names were read: the file is there for its
                                  // header, and no table of it needs to remain.
                                  CocoaPerformClick(w->contentView()->viewWithTag(2));
                              } });
        EXPECT_TRUE(AppExecuteCommand(&window, 50170, Scripted::No, Confirm::Yes));
        EXPECT_EQ(fields, "Name|_Name|Field3|x_y");
    });
}

// A table of another file of this program as a new table: named after its
// occurrence, its fields defined as there (types, serial numbers, indexes),
// its records in.
TEST(ImportRecordsTest, ATableOfAnotherDatabaseFileBecomesANewTableDefinedAsThere)
{
    WithBrowseWindow(0.5, [](HeadlessApp& headless, TNDocWindow& window) {
        tn::test::TempDir sources;
        const std::filesystem::path other = sources / "Other.tnp12";
        // The copy is taken from the open database itself, so both files hold the same tables.
        // That makes the definitions of the original Patients table a valid yardstick for the
        // imported one.
        ASSERT_TRUE(CopyDatabase(window.GetFileUser().GetFile().GetPath(), other));
        Vireo::DBSchema& schema = window.GetFileUser().GetSchema();
        const uint64_t patients = schema.FindTable(u"Patients");
        // A proxy reads through a table occurrence, hence the alias key here, while the field
        // definitions below are asked with the table key. The two kinds of key are not
        // interchangeable.
        Vireo::DBTableProxy source(window.GetFileUser(), schema.FindTableAlias(u"Patients"));
        Vireo::DBRowSetPtr all;
        // The number of all patients in the open file, taken before the import. As the source is a
        // copy, the new table has to end up with just as many.
        ASSERT_FALSE(Vireo::DBRowSet::All(source, all));

        std::string title;
        // No first-row question is queued after the panel: a database file brings its own field
        // names, so the mapping dialog follows directly.
        headless.answerModal(PickFile(other));
        headless.answerModal({ NSModalResponseStop, 0, [&](NSWindow* w) {
                                  auto* target = NSDynamicCast<NSPopUpButton>(w->contentView()->viewWithTag(152));
                                  title = target->itemAtIndex(1) ? target->itemAtIndex(1)->title : std::string();
                                  target->selectItemAtIndex(1);
                                  target->performClick(nullptr);
                                  CocoaPerformClick(w->contentView()->viewWithTag(1));
                              } });
        headless.answerModal(Press(1)); // the import options: the serial Id enters itself
        headless.answerModal(Press(1)); // the summary
        EXPECT_TRUE(AppExecuteCommand(&window, 50170, Scripted::No, Confirm::Yes));
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        // The window's file already has a Patients table, so the offered name gets a number behind
        // it.
        EXPECT_EQ(title, "New table (“Patients_2”)");
        const uint64_t made = schema.FindTable(u"Patients_2");
        ASSERT_NE(made, 0u);
        // Compares three fields by name in both tables. Type and options are looked at separately,
        // so a field that arrives with the right type but without its serial number or index
        // setting is noticed.
        for (const char16_t* name : { u"Id", u"LastName", u"FirstName" }) {
            Vireo::DBFieldDefinition there, here;
            ASSERT_FALSE(schema.GetFieldDefinition(patients, schema.FindField(patients, name), there));
            ASSERT_FALSE(schema.GetFieldDefinition(made, schema.FindField(made, name), here));
            EXPECT_EQ(here.dataType, there.dataType);
            EXPECT_EQ(here.options, there.options);
        }
        // The window shows the new table after the import, so its found set is compared with the
        // source's record count instead of a fixed number.
        EXPECT_EQ(window.GetRowSet()->GetRowCount(), all->GetRowCount());
        EXPECT_EQ(window.GetLayout()->GetName().ToUTF8(), "Patients_2");
    });
}

// A clock that moves a tenth of a second each time it is read, so that a
// long import takes time on it.
class TickingClock : public NSClock {
public:
    // Takes the time to start from, so that it can take over from the running clock without a jump
    // backwards.
    explicit TickingClock(double start) : m_now(start) {}
    // Reading is what moves the time: twenty readings make two seconds, however fast the machine
    // is. Code that looks at the clock in a loop thereby sees time pass, without the test having
    // to wait.
    double now() const override { return m_now += 0.1; }
    // Jumps straight to the asked time and does not block. The maximum keeps the clock from going
    // back when the time has already passed.
    void waitUntil(double time) override { m_now = std::max(m_now, time); }
    // Nothing to do, because waitUntil returns at once and nobody can be waiting.
    void wake() override {}
    bool isVirtual() const override { return true; }

private:
    // Mutable because now() is const in the base class but has to advance the time here.
    mutable double m_now;
};

// A progress dialog without a window that asks to stop once it is shown.
class StoppingProgressUI : public ProgressUI {
public:
    // Notes when it was made, then asks the model to abort. The reference shownAt belongs to the
    // test and has to live as long as dialogs can be made.
    StoppingProgressUI(ProgressModel* model, double& shownAt) : m_model(model)
    {
        // Reads the installed clock, which for the ticking clock also moves it on by a tenth. The
        // result can be compared with the other readings because they come from the same clock.
        shownAt = NSClock::Current().now();
        // Sets the same request on the model that a user's Stop would, before any work sees the
        // dialog. The import is expected to notice it at its next look at the model.
        model->mAbortRequest.Set(true);
    }
    // Remembered merely to answer the two questions below consistently; there is no window to show
    // or hide.
    void SetVisible(bool visible) override { m_visible = visible; }
    bool IsVisible() const override { return m_visible; }
    bool IsActive() const override { return m_visible; }
    // No window exists, so callers get null. The modal session methods do nothing for the same
    // reason, and HasModalSession answers false to match.
    NSWindow* GetDialogWindowPtr() override { return nullptr; }
    ProgressModel* GetModel() override { return m_model; }
    void BeginModalSession() override {}
    void EndModalSession() override {}
    void RunModalSession() override {}
    bool HasModalSession() const override { return false; }

private:
    // Handed in by the maker's caller and not deleted here.
    ProgressModel* m_model;
    bool m_visible = false;
};

// Names of a new table's fields are names a formula can write.
TEST(ImportRecordsTest, ColumnNamesBecomeNamesFormulasCanWrite)
{
    // Each case gives a name, the attempt number and the result. Attempt 0 only cleans: a space or
    // a line break becomes an underscore, CR LF counting as one but two LF as two, and a leading
    // digit or a word such as "and" gets one in front. Attempt 1 puts an underscore before the
    // cleaned name, so x y gives _x_y, and attempt 2 gives up on the name and leaves a bare
    // underscore.
    const struct {
        const char16_t* name;
        unsigned attempt;
        const char16_t* result;
    } cases[] = {
        { u"Patient Id", 0, u"Patient_Id" },
        { u"  Name  ", 0, u"Name" },
        { u"Zip\r\ncode", 0, u"Zip_code" },
        { u"a\rb", 0, u"a_b" },
        { u"a\n\nb", 0, u"a__b" },
        { u"Date", 0, u"Date" },
        { u"Zoë's", 0, u"Zoë_s" },
        { u"2027 visits", 0, u"_2027_visits" },
        { u"and", 0, u"_and" },
        { u"x y", 1, u"_x_y" },
        { u"anything", 2, u"_" },
    };
    for (const auto& c : cases) {
        Vireo::unistring name(c.name);
        // Converts in place, so each case works on its own copy and the original text stays
        // available for the failure message.
        TNImportManagerUI::ConvertToValidAndCalcFriendlyName(name, c.attempt);
        EXPECT_EQ(name, Vireo::unistring(c.result)) << Vireo::unistring(c.name).ToUTF8();
    }
    // 150 letters come back as 100: longer names are cut and not refused.
    Vireo::unistring longName(std::u16string(150, u'x'));
    TNImportManagerUI::ConvertToValidAndCalcFriendlyName(longName, 0);
    EXPECT_EQ(longName.size(), 100u);
    // The argument counts from 0 while the name counts from 1.
    EXPECT_EQ(TNImportManagerUI::DefaultFieldName(0), Vireo::unistring(u"Field1"));
}

// A long import shows its progress after two seconds; stopping it there
// adds none of its records.
TEST(ImportRecordsTest, ALongImportShowsProgressAfterTwoSecondsAndStoppingAddsNothing)
{
    // The program quits well after the clock has ticked through the import.
    WithBrowseWindow(50, [](HeadlessApp& headless, TNDocWindow& window) {
        // Comes before the clock is replaced, so that showing the layout does not use up ticks.
        ASSERT_FALSE(window.GotoLayout(3)) << "the Appointments list";
        tn::test::TempDir sources;
        std::filesystem::path csv = sources / "many.csv";
        {
            // The stream lives in a block of its own. Its destructor flushes and closes the file,
            // without which the import could find the last lines missing.
            std::ofstream out(csv);
            out << "ServiceCode,Quantity\n";
            // Many records, so that the import has occasion to read the clock more often than the
            // two seconds need.
            for (int i = 0; i < 30000; ++i)
                out << "Y" << i << ",1\n";
        }
        const std::vector<std::string> before = ServiceCodes(window);
        // Stays at -1 if no progress dialog is made, which makes the check for two seconds fail
        // rather than pass.
        double shownAt = -1;
        // From here on the program makes its progress dialogs through this lambda. It refers to a
        // local of the test, so it has to be taken out again before the test body ends.
        ProgressUI::SetMaker([&](ProgressModel* model) { return std::make_unique<StoppingProgressUI>(model, shownAt); });
        const double began = headless.now();
        // Starts the ticking clock at the time the old one had reached. began was read just
        // before, so the difference to shownAt is measured on one continuous time line.
        NSClock::Install(std::make_shared<TickingClock>(began));
        // Four answers and no fifth: panel, first-row question, mapping and import options. A
        // stopped import shows no summary, so one queued for it would be left over.
        headless.answerModal(PickFile(csv));
        headless.answerModal(Press(1));
        headless.answerModal(Press(1));
        headless.answerModal(Press(1)); // the import options
        EXPECT_TRUE(AppExecuteCommand(&window, 50170, Scripted::No, Confirm::Yes));
        // Read while the ticking clock is still installed, so that it is later than any time the
        // import has seen.
        const double ended = NSClock::Current().now();
        // The replacement continues from the end of the ticking clock. Going back to the earlier
        // time would make time run backwards for whatever is scheduled in the program.
        NSClock::Install(std::make_shared<NSVirtualClock>(ended));
        // Passing null returns to the program's own dialogs and drops the lambda with its
        // reference to shownAt.
        ProgressUI::SetMaker(nullptr);
        // With a tenth of a second per reading, some twenty readings must lie between the start
        // and the dialog. A dialog made at the start of the import would give a difference near
        // zero.
        EXPECT_GE(shownAt - began, 2.0) << "not before the delay";
        EXPECT_LT(shownAt, ended) << "stopped before the end";
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "no summary after a stop";
        EXPECT_EQ(ServiceCodes(window), before);
    });
}

// The mapping dialog: browsing the source's records, the arrows, a drag,
// the arrangements and the checks of OK.
TEST(ImportRecordsTest, TheMappingDialogPairsColumnsWithFieldsAsTheUserArrangesThem)
{
    // Three files' worth of dialogs: one long session of arranging that ends in Cancel, an import
    // with a column switched off, and a file whose character set is fixed by its first bytes.
    WithBrowseWindow(0.5, [](HeadlessApp& headless, TNDocWindow& window) {
        ASSERT_FALSE(window.GotoLayout(3)) << "the Appointments list";
        tn::test::TempDir sources;
        std::filesystem::path csv = sources / "visits.csv";
        // Quantity comes first and Nonsense matches no field by name. The last value holds a
        // carriage return inside quotes, which must not be taken for the end of a record, or the
        // count of two would be wrong.
        std::ofstream(csv) << "Quantity,ServiceCode,Nonsense\n3,X9999,zz\n2,X9998,\"a\rb\"\n";
        const std::vector<std::string> before = ServiceCodes(window);

        // Collects what the dialog shows at each step for comparison afterwards. A fatal assertion
        // inside the action would only leave the lambda and not the test, so the bulk of the
        // checking is done outside.
        struct Seen {
            std::vector<std::string> record, firstRowSource, fields;
            std::vector<bool> redrawn;
            std::string arrange;
            bool nextEnabled = true;
        } seen;
        // Finds a column by its identifier and not by its place, so the lookup does not depend on
        // the order in which the columns stand. The value comes from the data source, without
        // drawing.
        auto cell = [](NSTableView* table, int column, int row) {
            NSTableColumn* c = nullptr;
            for (const auto& col : table->tableColumns())
                if (col->identifier() == std::to_string(column))
                    c = col.get();
            auto value = table->dataSource()->tableViewObjectValueForTableColumnRow(*table, c, row);
            auto* text = NSDynamicCast<NSString>(value.get());
            return text ? text->UTF8String() : std::string();
        };
        // One string with a bar after each field name, including the last. The searches and cut
        // positions further down count on that closing bar.
        auto fieldNames = [&](NSTableView* table) {
            std::string k;
            for (int r = 0; r < table->numberOfRows(); ++r)
                k += cell(table, 0, r) + "|";
            return k;
        };
        NSModalAnswer mapping;
        mapping.response = NSModalResponseStop;
        // Runs while the mapping dialog is open and uses it as a user would. Captures by reference
        // are fine, as the locals live until the command has returned.
        mapping.action = [&](NSWindow* w) {
            NSView* content = w->contentView();
            auto* table = NSDynamicCast<NSTableView>(content->viewWithTag(100));
            ASSERT_NE(table, nullptr);
            // The starting state: before any browsing the dialog shows the field names row and not
            // a record.
            seen.record.push_back(ControlText(w, 108));
            seen.firstRowSource.push_back(cell(table, 1, 0));
            // Three steps forward through two records. The first two show records 1 and 2 with the
            // total still unknown, and the third finds the end, so the display stays on record 2
            // and the total becomes known.
            for (int i = 0; i < 3; ++i) {
                // Cleared before the click, so that a set flag afterwards can only come from the
                // click itself.
                table->setNeedsDisplay(false);
                CocoaPerformClick(content->viewWithTag(107));
                seen.redrawn.push_back(table->needsDisplay());
                seen.record.push_back(ControlText(w, 108));
                // Row 1 is the place of ServiceCode, whose value tells the records apart: X9999,
                // then X9998, then X9998 again because the third click finds no further record.
                seen.firstRowSource.push_back(cell(table, 1, 1));
            }
            // Read after the end was found: the forward button is expected to be off once there is
            // nothing left to browse.
            seen.nextEnabled = NSDynamicCast<NSControl>(content->viewWithTag(107))->isEnabled();
            seen.fields.push_back(fieldNames(table));
            // Quantity's arrow off, then a drag swaps ServiceCode's place with the third.
            table->clickRowColumn(0, 1);
            // Fetched after the click on the arrow, whose effect on the arrangement is read on the
            // next line. Item 5 is the custom order.
            auto* arrange = NSDynamicCast<NSPopUpButton>(content->viewWithTag(112));
            seen.arrange = std::to_string(arrange->indexOfSelectedItem());
            // The row dropped on another changes places with it. Row 1 goes to 2 and row 2 to 1,
            // while row 0 stays: Quantity, ServiceCode, third becomes Quantity, third,
            // ServiceCode.
            ASSERT_TRUE(table->dragRowsToRow({ 1 }, 2, NSTableViewDropOn));
            seen.fields.push_back(fieldNames(table));
            // Switches through three arrangements and notes the list after each. The custom order
            // is chosen after the creation order to show that the dragged arrangement was kept and
            // not overwritten by looking at another one.
            arrange->selectItemAtIndex(2);
            arrange->performClick(nullptr);
            seen.fields.push_back(fieldNames(table));
            arrange->selectItemAtIndex(5);
            arrange->performClick(nullptr);
            seen.fields.push_back(fieldNames(table));
            // Nothing is imported now but the third place: back to matching names.
            arrange->selectItemAtIndex(0);
            // The click makes the choice take effect; selecting alone would leave the list as it
            // was.
            arrange->performClick(nullptr);
            seen.fields.push_back(fieldNames(table));
            // Update matching without a match field is refused; then one is set.
            CocoaPerformClick(content->viewWithTag(105));
            // Queued from inside the action, just before the OK that causes the alert. The alert
            // is answered while this action is still running, and the mapping dialog stays open
            // after it.
            headless.answerModal({ NSAlertFirstButtonReturn, 0, nullptr });
            CocoaPerformClick(content->viewWithTag(1));
            // Two clicks step this row's arrow on to the match setting that was missing at OK.
            table->clickRowColumn(1, 1);
            table->clickRowColumn(1, 1);
            // Ends in Cancel, so none of the arrangement reaches the table.
            CocoaPerformClick(content->viewWithTag(2));
        };
        headless.answerModal(PickFile(csv));
        headless.answerModal(Press(1));
        headless.answerModal(mapping);
        EXPECT_TRUE(AppExecuteCommand(&window, 50170, Scripted::No, Confirm::Yes));
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "OK without a match field was refused with an alert";
        EXPECT_EQ(ServiceCodes(window), before) << "the dialog stayed open and was cancelled";
        // Four entries for the start and the three clicks. The total turns from unknown into 2
        // only with the last, as the file is read forward and not counted beforehand.
        EXPECT_EQ(seen.record, (std::vector<std::string> { "Field names", "Record 1 of an unknown number",
                                   "Record 2 of an unknown number", "Record 2 of 2" }));
        EXPECT_EQ(seen.firstRowSource, (std::vector<std::string> { "Quantity", "X9999", "X9998", "X9998" }));
        // The list shows each record's values as soon as it is named.
        ASSERT_EQ(seen.redrawn.size(), 3u);
        EXPECT_TRUE(seen.redrawn[0] && seen.redrawn[1]) << "the list is not drawn again with the record's values";
        EXPECT_FALSE(seen.nextEnabled);
        ASSERT_EQ(seen.fields.size(), 5u);
        // 21 is the length of the two names with their bars: 9 for Quantity and 12 for
        // ServiceCode.
        EXPECT_EQ(seen.fields[0].substr(0, 21), "Quantity|ServiceCode|");
        EXPECT_EQ(seen.arrange, "5") << "a changed arrow makes the order custom";
        // Cuts out the third field's name, which depends on the table: from position 21 up to the
        // next bar.
        const std::string third = seen.fields[0].substr(21, seen.fields[0].find('|', 21) - 21);
        // Takes the first three names of the dragged list. 9 characters belong to Quantity and its
        // bar, then the third name and its bar, so the search from there finds the bar that closes
        // ServiceCode, and the 1 includes it.
        EXPECT_EQ(seen.fields[1].substr(0, seen.fields[1].find('|', 9 + third.size() + 1) + 1),
            "Quantity|" + third + "|ServiceCode|");
        EXPECT_NE(seen.fields[2], seen.fields[1]) << "creation order";
        EXPECT_EQ(seen.fields[3], seen.fields[1]) << "custom order kept";
        EXPECT_EQ(seen.fields[4], seen.fields[0]) << "matching names";

        // OK after browsing imports every record, without the column switched
        // off by the space bar.
        NSModalAnswer quantityOff;
        quantityOff.response = NSModalResponseStop;
        // Second session: one column is switched off by the keyboard, the records are browsed,
        // then OK is pressed.
        quantityOff.action = [&](NSWindow* w) {
            NSView* content = w->contentView();
            auto* table = NSDynamicCast<NSTableView>(content->viewWithTag(100));
            // Selects Quantity's row, which the space bar will act on.
            table->clickRowColumn(0, 0);
            // A key goes to the first responder, so the list needs the focus before the key is
            // sent.
            w->makeFirstResponder(table);
            headless.keyDown(" ", 49);
            // The key reaches the list before OK brings the import options.
            headless.runFor(0.01, NSModalPanelRunLoopMode);
            // Browses on to the second record before OK. The import must still start from the
            // first one, which the two records expected below confirm.
            CocoaPerformClick(content->viewWithTag(107));
            CocoaPerformClick(content->viewWithTag(107));
            CocoaPerformClick(content->viewWithTag(1));
        };
        headless.answerModal(PickFile(csv));
        headless.answerModal(Press(1));
        headless.answerModal(quantityOff);
        headless.answerModal(Press(1)); // the import options
        headless.answerModal(Press(1));
        EXPECT_TRUE(AppExecuteCommand(&window, 50170, Scripted::No, Confirm::Yes));
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        std::vector<std::string> after = before;
        // Appended at the end this time: auto-enter was left on, so the new records get Ids that
        // sort after the existing ones.
        after.insert(after.end(), { "X9999", "X9998" });
        EXPECT_EQ(ServiceCodes(window), after);
        const std::vector<std::string> quantities = Column(window, u"Quantity");
        ASSERT_GE(quantities.size(), 2u);
        // The file has 3 and 2 for Quantity, yet the two new records are empty there, because the
        // column was switched off. Only the last two entries are looked at, those of the new
        // records.
        EXPECT_EQ(std::vector<std::string>(quantities.end() - 2, quantities.end()), (std::vector<std::string> { "", "" }));

        // A byte-order mark fixes the character set: the pop-up shows it and is off.
        std::filesystem::path marked = sources / "marked.csv";
        // The three bytes in front are the UTF-8 mark. ServiceCode follows directly, so the mark
        // must also not end up as part of the first column's name.
        std::ofstream(marked) << "\xEF\xBB\xBFServiceCode\nX9997\n";
        std::string set;
        // Starts as true, the opposite of the expected value, so an action that did not run shows
        // up.
        bool setEnabled = true;
        NSModalAnswer look;
        look.response = NSModalResponseStop;
        look.action = [&](NSWindow* w) {
            set = ControlText(w, 110);
            setEnabled = NSDynamicCast<NSControl>(w->contentView()->viewWithTag(110))->isEnabled();
            CocoaPerformClick(w->contentView()->viewWithTag(2));
        };
        headless.answerModal(PickFile(marked));
        headless.answerModal(Press(1));
        headless.answerModal(look);
        EXPECT_TRUE(AppExecuteCommand(&window, 50170, Scripted::No, Confirm::Yes));
        EXPECT_EQ(set, "Unicode (UTF-8)");
        EXPECT_FALSE(setEnabled);
    });
}

// The Praxis script "Export Appointments" finds the untransferred visits
// and exports them, without a dialog, beside the database file.
TEST(ImportExportCommandsTest, TheExportAppointmentsScriptWritesItsFoundSet)
{
    // Calls the script by its name in the sample file and compares the written file with what
    // SQLite selects by the same condition.
    WithBrowseWindow(3, [](HeadlessApp& headless, TNDocWindow& window) {
        // Registers the step handlers for import and export. They are shared by the whole process,
        // which is why the end of this test takes them out again.
        IMPEXP_Install();
        std::filesystem::path out = window.GetFileUser().GetFile().GetPath().parent_path() / "Termin.csv";
        // Looked up by name; a sample file without the script stops the test here rather than with
        // a null key below.
        auto script = window.GetFileUser().GetScriptCatalog().FindScriptByName(u"Export Appointments");
        ASSERT_TRUE(script);
        Vireo::Error error = window.GetScriptRuntime()->CallScript(&window, script->GetKey(), {}, 0, false, nullptr, nullptr, false);
        EXPECT_FALSE(error) << error.Code();
        // Waits for the file to appear and lets the program's events run meanwhile, for at most 2
        // seconds of its clock.
        ASSERT_TRUE(headless.runUntil([&] { return std::filesystem::exists(out); }, 2));
        std::vector<std::vector<std::string>> rows = ReadCSV(out);
        // The comparison "=0" picks the visits that are not yet transferred. The script finds its
        // records through the program, this list through SQLite, so agreement does not depend on
        // the same search code.
        std::vector<std::string> codes = Column(window, u"ServiceCode", "=0");
        ASSERT_EQ(rows.size(), codes.size());
        std::vector<std::string> quantities = Column(window, u"Quantity", "=0");
        // The two lists are compared by position, which also checks the order: the export has to
        // write its records by Id, as Column returns them.
        for (size_t i = 0; i < rows.size(); ++i) {
            ASSERT_EQ(rows[i].size(), 7u) << i;
            // In the seven exported columns the service code is the fourth and the quantity the
            // fifth.
            EXPECT_EQ(rows[i][3], codes[i]) << i;
            // Compared as numbers, since the export and SQLite may write the same quantity
            // differently, for example 1 and 1.0.
            EXPECT_DOUBLE_EQ(std::stod(rows[i][4]), std::stod(quantities[i])) << i;
        }
        // The script leaves its found set in the window. Its size has to be that of the file,
        // otherwise it exported something other than what it shows.
        EXPECT_EQ(window.GetRowSet()->GetRowCount(), int64_t(rows.size()));
        // Removes the installed handlers again, so that tests running later in the same process
        // start without them.
        for (int16_t id : { 35, 36, 143 })
            DSScriptRuntimeBase::SetStepHandler(id, nullptr);
    });
}

// Checks how a file's name decides the export type when no type is chosen. Case does not matter,
// as a.CSV shows, and a missing or unknown extension such as a.doc falls back to tab-separated
// text.
TEST(ImportExportCommandsTest, ExportTypesFollowTheExtension)
{
    using Vireo::TNTranslationData;
    const std::pair<const char*, Vireo::QuadChar> table[] = {
        { "a.tab", TNTranslationData::FTTabSep }, { "a.CSV", TNTranslationData::FTCommaSep },
        { "a.mer", TNTranslationData::FTMerge }, { "a.htm", TNTranslationData::FTHTML },
        { "a.dbf", TNTranslationData::FTDBase }, { "a.xlsx", TNTranslationData::FTExcel2007 },
        { "a.xml", TNTranslationData::FTXML }, { "a", TNTranslationData::FTTabSep }, { "a.doc", TNTranslationData::FTTabSep },
    };
    for (const auto& [name, type] : table)
        EXPECT_EQ(IMPEXP_ExportTypeOf(name), type) << name;
}

// File > Export Records: the type pop-up gives the name its extension, the
// field order dialog sends every field, the found set goes out.
// The export panel's answer: the XML type, then the file.
NSModalAnswer ExportAsXML(std::filesystem::path file)
{
    // The answer for an XML export. It chooses the type first and sets the file last, because the
    // type pop-up changes the name's extension and would otherwise turn styled.txt into something
    // else.
    return { NSModalResponseOK, 0, [file](NSWindow* w) {
                auto* panel = NSDynamicCast<NSSavePanel>(w);
                auto* popup = NSDynamicCast<NSPopUpButton>(panel->accessoryView()->subviews().at(0).get());
                // Looks for the item by its title, so the answer does not depend on how many types
                // stand before XML in the list. Without such an item the selection stays and the
                // export has another type.
                for (NSInteger i = 0; i < popup->numberOfItems(); ++i)
                    if (popup->itemAtIndex(i)->title == "XML")
                        popup->selectItemAtIndex(i);
                // Sends the pop-up's action, which tells the panel of the new type; selecting
                // alone does not.
                popup->performClick(popup);
                panel->setURL(file);
            } };
}

// Turns an export into one line of text: the table's name and then, for each record, a semicolon
// and its first value, such as Appointments;1;2. The prefix r is bound to the namespace the
// template matches by, so an export in another namespace would not give this output.
constexpr const char* kListSheet = R"(<?xml version="1.0"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform" xmlns:r="urn:tablinum-nova:records">
  <xsl:output method="text"/>
  <xsl:template match="/r:records">
    <xsl:value-of select="@table"/><xsl:for-each select="r:record">;<xsl:value-of select="r:value[1]"/></xsl:for-each>
  </xsl:template>
</xsl:stylesheet>
)";

// File > Export Records as XML asks for the grammar and the style sheet
// after the file. The sheet starts off with the location remembered;
// turning radio 103 on opens a panel that offers text and files named as
// style sheets (in any case), nothing else; the chosen sheet styles the export as xsltproc styles the plain
// export with the same sheet. The next export opens on what was chosen, and
// a location styles it too.
TEST(ImportExportCommandsTest, AnXMLExportAsksForItsGrammarAndStyleSheet)
{
    // Three exports in a row: plain, styled by a sheet from a file, and styled by a location. The
    // first gives the input for xsltproc, whose output is then the expected text of the other two.
    WithBrowseWindow(0.5, [](HeadlessApp& headless, TNDocWindow& window) {
        using X = CXMLExportExecution;
        ASSERT_FALSE(window.GotoLayout(3));
        tn::test::TempDir out;
        // Three files for the open panel: a working sheet, a binary file that merely has a sheet's
        // name in capitals, and the same bytes under a picture's name. The length 6 is given
        // because the text holds zero bytes, where a plain literal would end early.
        std::ofstream(out / "list.xsl") << kListSheet;
        std::ofstream(out / "SHEET.XSL") << std::string("\x89PNG\0\0", 6);
        std::ofstream(out / "picture.png") << std::string("\x89PNG\0\0", 6);
        // Short ways to a control of the dialog by its ID. A control of another class or none at
        // all gives null.
        auto button = [](NSWindow& w, int id) { return NSDynamicCast<NSButton>(tn::test::DialogControl(w, id)); };
        auto field = [](NSWindow& w, int id) { return NSDynamicCast<NSTextField>(tn::test::DialogControl(w, id)); };

        std::vector<std::string> grammars;
        bool startedOff = false, remembered = false;
        // Queued in the order the export asks: the file, the XML options, the field order.
        headless.answerModal(ExportAsXML(out / "plain.xml"));
        headless.answerModal({ NSModalResponseStop, 0, [&](NSWindow* w) {
                                  auto* popup = NSDynamicCast<NSPopUpButton>(tn::test::DialogControl(*w, X::kFormat));
                                  // The condition on popup keeps the loop from running when the
                                  // control is missing; the empty list then fails the comparison
                                  // below.
                                  for (NSInteger i = 0; popup && i < popup->numberOfItems(); ++i)
                                      grammars.push_back(popup->itemAtIndex(i)->title);
                                  // Off means that the check box is clear and that both the radio
                                  // button and the text field under it are disabled.
                                  startedOff = button(*w, X::kUseXSL)->state() == 0
                                      && !button(*w, X::kFromFile)->isEnabled() && !field(*w, X::kLocation)->isEnabled();
                                  // The choice between file, location and calculation keeps a
                                  // value even while the style sheet is off.
                                  remembered = button(*w, X::kFromLocation)->state() != 0;
                                  EXPECT_EQ(tn::test::DialogControl(*w, X::kFromCalc), nullptr) << "no calculation here";
                                  CocoaPerformClick(tn::test::DialogControl(*w, 1));
                              } });
        headless.answerModal(MoveAllAndExport());
        EXPECT_TRUE(AppExecuteCommand(&window, 50167, Scripted::No, Confirm::Yes));
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        EXPECT_EQ(grammars, std::vector<std::string> { "Records with field names and types" });
        EXPECT_TRUE(startedOff);
        EXPECT_TRUE(remembered);
        const std::string schema = (tn::test::ResourceDir() / "xml" / "records.rng").string();
        // xmllint writes its verdict to the error output, which is therefore joined to the normal
        // one. The echo behind the double ampersand appears only when the command succeeded, so
        // both text and exit status are checked.
        EXPECT_EQ(tn::test::CommandOutput("xmllint --noout --relaxng '" + schema + "' '" + (out / "plain.xml").string()
                      + "' 2>&1 && echo valid"),
            (out / "plain.xml").string() + " validates\nvalid\n");
        // An outside processor applies the sheet to the plain export. The program's styled exports
        // are compared with this text, not with a stored one, so the sample data may change.
        const std::string expected = tn::test::CommandOutput(
            "xsltproc --nonet '" + (out / "list.xsl").string() + "' '" + (out / "plain.xml").string() + "'");
        // 13 is the length of the table's name with its semicolon. The check stops the test if
        // xsltproc gave nothing, since an empty expected text could match an empty export.
        ASSERT_EQ(expected.substr(0, 13), "Appointments;");

        bool focused = false, offersSheets = false, offersOther = true;
        std::string shown;
        headless.answerModal(ExportAsXML(out / "styled.txt"));
        // Turning the sheet on should enable the location and move the focus into it. The click on
        // the file button then opens the open panel, answered by the next queued answer, so the
        // file name is read only after that panel has closed.
        headless.answerModal({ NSModalResponseStop, 0, [&](NSWindow* w) {
                                  CocoaPerformClick(button(*w, X::kUseXSL));
                                  focused = button(*w, X::kFromLocation)->state() != 0 && field(*w, X::kLocation)->isEnabled()
                                      && w->firstResponder() == field(*w, X::kLocation);
                                  // Returns after the open panel was answered. The lines behind it
                                  // can therefore look at the chosen file's name and at the
                                  // location field, which is off again.
                                  CocoaPerformClick(button(*w, X::kFromFile));
                                  shown = field(*w, X::kFileName)->stringValue();
                                  EXPECT_FALSE(field(*w, X::kLocation)->isEnabled());
                                  CocoaPerformClick(tn::test::DialogControl(*w, 1));
                              } });
        // Answers the open panel from inside the XML options. It asks the panel what it would
        // offer before choosing, as the filter cannot be seen from the chosen file alone.
        headless.answerModal({ NSModalResponseOK, 0, [&](NSWindow* w) {
                                  auto* panel = NSDynamicCast<NSOpenPanel>(w);
                                  // The fatal assertion leaves just this action. The expectations
                                  // on the flags after the command then report the failure.
                                  ASSERT_NE(panel, nullptr);
                                  offersSheets = panel->offersItem(out / "list.xsl") && panel->offersItem(out / "SHEET.XSL");
                                  offersOther = panel->offersItem(out / "picture.png");
                                  panel->setURL(out / "list.xsl");
                              } });
        // The field order is confirmed as it stands. The first export moved the fields, and the
        // dialog opens with them again, so Move All is not needed.
        headless.answerModal(Press(1));
        EXPECT_TRUE(AppExecuteCommand(&window, 50167, Scripted::No, Confirm::Yes));
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        EXPECT_TRUE(focused) << "turning the style sheet on puts the focus into the location";
        EXPECT_TRUE(offersSheets);
        EXPECT_FALSE(offersOther) << "a file neither text nor named as a style sheet";
        // The dialog shows the chosen path in quotes.
        EXPECT_EQ(shown, "\"" + (out / "list.xsl").string() + "\"");
        // The styled file is compared whole with what xsltproc wrote, including any line end.
        EXPECT_EQ(tn::test::CommandOutput("cat '" + (out / "styled.txt").string() + "'"), expected);

        bool reopened = false;
        headless.answerModal(ExportAsXML(out / "located.txt"));
        // Third export: the choice of a file and its name must be back before anything is clicked.
        // Then the source is switched to a location, given as a file: address of the same sheet.
        headless.answerModal({ NSModalResponseStop, 0, [&](NSWindow* w) {
                                  reopened = button(*w, X::kUseXSL)->state() != 0 && button(*w, X::kFromFile)->state() != 0
                                      && field(*w, X::kFileName)->stringValue() == shown;
                                  CocoaPerformClick(button(*w, X::kFromLocation));
                                  field(*w, X::kLocation)->setStringValue("file:" + (out / "list.xsl").string());
                                  CocoaPerformClick(tn::test::DialogControl(*w, 1));
                              } });
        headless.answerModal(Press(1));
        EXPECT_TRUE(AppExecuteCommand(&window, 50167, Scripted::No, Confirm::Yes));
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        EXPECT_TRUE(reopened);
        // The same expected text as for the chosen file, so the way the sheet is named makes no
        // difference to the result.
        EXPECT_EQ(tn::test::CommandOutput("cat '" + (out / "located.txt").string() + "'"), expected);
    });
}

// Cancel in the XML options, or a style sheet that cannot be had or used,
// writes nothing; the sheet's failure is the XML alert naming it.
TEST(ImportExportCommandsTest, AnXMLExportWithoutAUsableStyleSheetWritesNothing)
{
    // Runs one cancelled export and four with a sheet that must be refused, all to the same output
    // path, which must not exist after any of them.
    WithBrowseWindow(0.5, [](HeadlessApp& headless, TNDocWindow& window) {
        using X = CXMLExportExecution;
        ASSERT_FALSE(window.GotoLayout(3));
        tn::test::TempDir out;
        std::ofstream(out / "secret.txt") << "secret";
        // A well-formed sheet that would copy the text of the neighbouring file into the output
        // through document(). The case expects such a sheet to fail like the broken one, with the
        // alert and without a file.
        std::ofstream(out / "reads.xsl") << R"X(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">)X"
                                            R"X(<xsl:template match="/"><xsl:value-of select="document('secret.txt')"/>)X"
                                            R"X(</xsl:template></xsl:stylesheet>)X";
        // A start tag that is not closed, so the text is not even XML.
        std::ofstream(out / "broken.xsl") << "<xsl:stylesheet";
        // The cases share the dialog's memory: what one leaves switched on, the next finds
        // switched on. An empty location stands for the user's Cancel.
        const struct {
            const char* name;
            std::string location; // empty: Cancel
        } cases[] = {
            { "cancelled", "" },
            { "not a style sheet", (out / "broken.xsl").string() },
            { "reads a file", (out / "reads.xsl").string() },
            { "missing", (out / "missing.xsl").string() },
            { "another scheme", "ftp://127.0.0.1/list.xsl" },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            // Forgets the last alert, so that one found after the export belongs to this case and
            // not to the one before.
            sAlert.ClearLastRequest();
            headless.answerModal(ExportAsXML(out / "out.txt"));
            headless.answerModal({ NSModalResponseStop, 0, [&](NSWindow* w) {
                                      // Cancel ends the export here: neither the field order nor
                                      // an alert is expected, and none is queued below.
                                      if (c.location.empty()) {
                                          CocoaPerformClick(tn::test::DialogControl(*w, 2));
                                          return;
                                      }
                                      // The sheet stays on from the case before.
                                      auto* use = NSDynamicCast<NSButton>(tn::test::DialogControl(*w, X::kUseXSL));
                                      // A click toggles the box, so it is pressed only while it is
                                      // off. From the third case on it would otherwise be turned
                                      // off and the sheet ignored.
                                      if (use->state() == 0)
                                          CocoaPerformClick(use);
                                      NSDynamicCast<NSTextField>(tn::test::DialogControl(*w, X::kLocation))
                                          ->setStringValue(c.location);
                                      CocoaPerformClick(tn::test::DialogControl(*w, 1));
                                  } });
            // The sheet is looked at after the field order, so the alert's answer is queued behind
            // that dialog's.
            if (!c.location.empty()) {
                headless.answerModal(MoveAllAndExport());
                headless.answerModal({ NSAlertFirstButtonReturn, 0, nullptr });
            }
            EXPECT_TRUE(AppExecuteCommand(&window, 50167, Scripted::No, Confirm::Yes));
            EXPECT_EQ(NSModalAnswers::count(), 0u) << "no field order after Cancel; the alert after a bad sheet";
            EXPECT_FALSE(std::filesystem::exists(out / "out.txt"))
                << tn::test::CommandOutput("cat '" + (out / "out.txt").string() + "'");
            // Clears away a file that a failing case may have written, so that the next case is
            // not blamed for it.
            std::filesystem::remove(out / "out.txt");
            const auto& alert = sAlert.GetLastRequest();
            // The cancelled case has to stay silent; the others have to name the location just as
            // it was typed, which shows the user which sheet failed.
            if (c.location.empty()) {
                EXPECT_FALSE(alert);
            } else {
                ASSERT_TRUE(alert);
                EXPECT_EQ(alert->params[0].ToUTF8(), "The XML data cannot be read (" + c.location + ").");
            }
        }
    });
}

// Exports with a type chosen in the panel, cancels once, then exports with the two boxes that open
// and mail the file. The later rounds use the choices the first one left behind.
TEST(ImportExportCommandsTest, ExportRecordsWritesTheFoundSetInThePanelsType)
{
    WithBrowseWindow(0.5, [](HeadlessApp& headless, TNDocWindow& window) {
        ASSERT_FALSE(window.GotoLayout(3));
        ASSERT_TRUE(AppCommandEnabled(&window, 50167, Scripted::No));
        tn::test::TempDir out;
        std::string proposed, renamed;
        std::vector<std::string> allowed;
        // Reads the proposed name, chooses the second type and reads the name again. The pop-up is
        // the accessory view's first subview.
        headless.answerModal({ NSModalResponseOK, 0, [&](NSWindow* w) {
                                  auto* panel = NSDynamicCast<NSSavePanel>(w);
                                  proposed = panel->nameFieldStringValue();
                                  auto* popup = NSDynamicCast<NSPopUpButton>(panel->accessoryView()->subviews().at(0).get());
                                  popup->selectItemAtIndex(1);
                                  // Lets the panel react to the type: the name goes from
                                  // Untitled.tab to Untitled.csv and the allowed types become csv
                                  // alone.
                                  popup->performClick(popup);
                                  renamed = panel->nameFieldStringValue();
                                  allowed = panel->allowedFileTypes();
                                  panel->setURL(out / renamed);
                              } });
        // The field order starts empty: Move All takes the layout's fields.
        headless.answerModal(MoveAllAndExport());
        EXPECT_TRUE(AppExecuteCommand(&window, 50167, Scripted::No, Confirm::Yes));
        EXPECT_EQ(proposed, "Untitled.tab");
        EXPECT_EQ(renamed, "Untitled.csv");
        EXPECT_EQ(allowed, std::vector<std::string> { "csv" });
        std::vector<std::vector<std::string>> rows = ReadCSV(out / "Untitled.csv");
        // As many lines as records: a comma-separated export has no line of field names, unlike
        // the merge file further down.
        ASSERT_EQ(int64_t(rows.size()), window.GetRowSet()->GetRowCount());
        // Every line's width is taken from the first one. It is compared with the layout's own
        // list of fields and with the number 9, so a layout that lost fields would be noticed too.
        EXPECT_EQ(rows.front().size(), IMPEXP_LayoutFields(window).size());
        EXPECT_EQ(rows.front().size(), 9u);
        EXPECT_EQ(rows.front()[5], ServiceCodes(window).front()) << "the layout's fields by name";

        // Cancel in the panel writes nothing.
        headless.answerModal({ NSModalResponseCancel, 0, nullptr });
        // The answer queued for this is a cancelled panel. It is the only one, so a field order
        // dialog shown after Cancel would find no answer.
        EXPECT_TRUE(AppExecuteCommand(&window, 50167, Scripted::No, Confirm::Yes));
        EXPECT_EQ(NSModalAnswers::count(), 0u);

        // Opened and mailed once written: each program gets the path as one argument.
        tn::test::TempDir programs;
        // Writes two shell scripts named like the programs the export starts. Each puts its
        // arguments on lines of their own into a .tmp file and then renames it to .args, so a
        // reader sees either no file or a whole one.
        for (const char* name : { "xdg-open", "xdg-email" }) {
            // The arguments appear whole: the mail program is not waited for.
            std::ofstream(programs / name) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \""
                                           << (programs / name).string() << ".tmp\"\nmv \"" << (programs / name).string()
                                           << ".tmp\" \"" << (programs / name).string() << ".args\"\n";
            // The scripts need the execute permission to be found as programs.
            std::filesystem::permissions(programs / name, std::filesystem::perms::owner_all);
        }
        // Kept as a string of its own, since the pointer getenv returns may change with the setenv
        // call that follows.
        const std::string path = std::getenv("PATH");
        // The folder goes in front of the old search path, so these two scripts are found first
        // while sh and the other tools are still found.
        setenv("PATH", (programs.path().string() + ":" + path).c_str(), 1);
        // A name with spaces and a semicolon. If the path were put into a shell command as text,
        // it would fall apart into several words and a second command; the check on the arguments
        // expects it in one piece.
        const std::filesystem::path named = out / "my visits; rm -rf x.tab";
        // Ticks the second and third subviews of the accessory view, the boxes to open and to mail
        // the file.
        headless.answerModal({ NSModalResponseOK, 0, [&](NSWindow* w) {
                                  auto* panel = NSDynamicCast<NSSavePanel>(w);
                                  for (int i : { 1, 2 })
                                      CocoaPerformClick(panel->accessoryView()->subviews().at(size_t(i)).get());
                                  panel->setURL(named);
                              } });
        // OK alone is enough: the field order of the first export is offered again.
        headless.answerModal(Press(1));
        EXPECT_TRUE(AppExecuteCommand(&window, 50167, Scripted::No, Confirm::Yes));
        // The search path is put back right after the command. Processes started meanwhile have
        // their own copy of the environment.
        setenv("PATH", path.c_str(), 1);
        // Gives the recorded arguments, one per line. A script that did not run leaves no file,
        // and the result is an empty list.
        auto args = [&](const char* name) {
            std::ifstream in((programs / name).string() + ".args");
            std::vector<std::string> lines;
            for (std::string line; std::getline(in, line);)
                lines.push_back(line);
            return lines;
        };
        EXPECT_TRUE(std::filesystem::exists(named));
        // Waits in real time, since the mail script is a process of its own that the program's
        // clock knows nothing about. The steady clock is not moved by changes to the system's
        // time.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // Looks for the finished .args file every 10 milliseconds and gives up at the limit; the
        // comparison below then fails with an empty list.
        while (!std::filesystem::exists((programs / "xdg-email").string() + ".args") && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(args("xdg-open"), std::vector<std::string> { named.string() });
        // The mail program gets two arguments, the switch and the path, while the opening program
        // gets the path alone.
        EXPECT_EQ(args("xdg-email"), (std::vector<std::string> { "--attach", named.string() }));
        // The two boxes are remembered in static members. Left on, they would start these programs
        // at the exports of later tests.
        CExportAccViewModel::s_openAutomaticallyValue = CExportAccViewModel::s_createEmailValue = false;
    });
}

// Export Records into a new database file: the panel's last type, the
// layout's fields; the file opens with the exporter's login and shows its
// records through a first layout of its table.
TEST(ImportExportCommandsTest, ExportRecordsIntoANewDatabaseFileGivesItAFirstLayout)
{
    // Exports to the program's own file type, then opens the result as a file in its own right and
    // looks at its layout and records.
    WithBrowseWindow(0.5, [](HeadlessApp& headless, TNDocWindow& window) {
        ASSERT_FALSE(window.GotoLayout(3));
        tn::test::TempDir out;
        std::string renamed;
        headless.answerModal({ NSModalResponseOK, 0, [&](NSWindow* w) {
                                  auto* panel = NSDynamicCast<NSSavePanel>(w);
                                  auto* popup = NSDynamicCast<NSPopUpButton>(panel->accessoryView()->subviews().at(0).get());
                                  // The database type is the last in the list, so it is found from
                                  // the end whatever stands before it.
                                  popup->selectItemAtIndex(popup->numberOfItems() - 1);
                                  popup->performClick(popup);
                                  // The name after the type change carries the new extension and
                                  // is used for the file, as the following assertion expects.
                                  renamed = panel->nameFieldStringValue();
                                  panel->setURL(out / renamed);
                              } });
        headless.answerModal(MoveAllAndExport());
        EXPECT_TRUE(AppExecuteCommand(&window, 50167, Scripted::No, Confirm::Yes));
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        ASSERT_EQ(renamed, "Untitled.tnp12");

        // A session of its own, so the new file is opened from disk and not shared with anything
        // the window's session holds.
        Vireo::TNSession other;
        Vireo::DBFileUserPtr opened;
        ASSERT_FALSE(other.OpenFileUser(opened, { out / renamed }, nullptr, Vireo::DBAuthenticationInfo(u"Admin", u"")));
        // OpenFileUser hands out the engine's base class; the layouts and the row set need the
        // derived one.
        auto* file = dynamic_cast<Vireo::TNFileUser*>(opened.get());
        ASSERT_TRUE(file);
        Vireo::TNLayoutCatalog& layouts = file->GetLayoutCatalog();
        ASSERT_EQ(layouts.Count(), 1u);
        // Positions in the catalog count from 1. There is exactly one layout, as checked just
        // before.
        auto layout = layouts.GetLayout(layouts.GetLayoutKey(1));
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->GetName().ToUTF8(), "Appointments");
        // Counts two sorts of field object: those for real fields and the marked column the table
        // view keeps for a new one.
        size_t fieldObjects = 0, newFieldColumns = 0;
        for (size_t i = 0; i < layout->GetObjectStore().Count(); ++i) {
            const Vireo::LayoutObject& object = layout->GetObjectStore().GetObjectAt(i);
            if (!dynamic_cast<const Vireo::FieldLayoutObject*>(&object))
                continue;
            // The conditional picks one of the two counters as an lvalue, and the increment
            // applies to the one picked.
            ++(object.HasFlag(Vireo::LayoutObject::kNewFieldColumn) ? newFieldColumns : fieldObjects);
        }
        EXPECT_EQ(fieldObjects, IMPEXP_LayoutFields(window).size());
        EXPECT_EQ(newFieldColumns, 1u) << "the table view's column for a new field";
        Vireo::RefCountedObjPtr<Vireo::TNRowSet> records;
        // Creates the row set through the new layout. Its count shows that the layout belongs to
        // the table the records went into.
        ASSERT_FALSE(file->CreateRowSet(*layout, records));
        EXPECT_EQ(records->GetRowCount(), window.GetRowSet()->GetRowCount());
        ASSERT_FALSE(other.CloseFileUser(opened));
    });
}

// Insert ▸ Picture and File into the patient form's photo, and Export Field
// Contents back out: the panel's type pop-up filters the folder, a file
// that is no picture is said to be one and goes in as a file, a reference
// stores only the path, and what is exported is what went in.
TEST(ImportExportCommandsTest, FilesGoIntoTheActiveContainerAndItsContentsComeBackOut)
{
    // Works through one container field step by step: picture, export, a false picture,
    // references, a cancelled panel, and at last a text field. Each round goes to the field again
    // first, as reading the stored value commits the record.
    WithBrowseWindow(0.5, [](HeadlessApp& headless, TNDocWindow& window) {
        // Keys of two objects on the patient form, a container and a text field.
        constexpr Vireo::LayoutObject::Key kPhoto = 35, kLastName = 4;
        ASSERT_FALSE(window.GotoLayout(1)) << "the patient form";
        tn::test::TempDir files;
        const std::filesystem::path png = files / "red.png", jpeg = files / "blue.JPG", note = files / "fake.png";
        // ImageMagick makes two small pictures. The second one's extension is in capitals, to
        // check that the filter does not look at case.
        std::system(("convert -size 30x20 xc:red '" + png.string() + "' && convert -size 10x10 xc:blue '"
            + jpeg.string() + "'").c_str());
        // A picture by its name alone: the content is plain text.
        std::ofstream(note) << "not a picture";
        // Reads a whole file in binary mode, so that comparisons are byte for byte.
        auto bytes = [](const std::filesystem::path& p) {
            std::ifstream in(p, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        };
        // Asked before any field is active, when inserting has no target.
        EXPECT_FALSE(AppCommandEnabled(&window, 50257, Scripted::No)) << "no active container";
        // Makes the container the active object. The commands act on whichever object is active
        // and are enabled accordingly.
        ASSERT_FALSE(window.GetDataEntryModel().GotoObject(kPhoto, 1));
        for (unsigned id : { 50216u, 50217u, 50257u })
            EXPECT_TRUE(AppCommandEnabled(&window, id, Scripted::No)) << id;
        for (unsigned id : { 50301u, 50302u })
            EXPECT_FALSE(AppCommandEnabled(&window, id, Scripted::No)) << id << " needs an interactive container";

        // The pop-up's JPEG item lists .JPG files only; all types lists the picture too.
        std::vector<std::string> titles, asJpeg, asAll;
        // Reduces the offered paths to file names for comparison.
        auto names = [](const std::vector<std::filesystem::path>& items) {
            std::vector<std::string> out;
            for (const auto& item : items)
                out.push_back(item.filename().string());
            return out;
        };
        // Tries the filter twice while the panel is open, with the JPEG item and with the first
        // item. It goes back to the first before choosing the PNG, which the JPEG filter would not
        // list.
        headless.answerModal({ NSModalResponseOK, 0, [&](NSWindow* w) {
                                  auto* panel = NSDynamicCast<NSSavePanel>(w);
                                  // The pop-up is found by its tag in the accessory view, so its
                                  // place among the other controls does not matter.
                                  auto* popup = NSDynamicCast<NSPopUpButton>(
                                      panel->accessoryView()->viewWithTag(InsertFileCustomAVController::kFilterMenuTag));
                                  ASSERT_NE(popup, nullptr) << "the custom select-file panel";
                                  for (NSInteger i = 0; i < popup->numberOfItems(); ++i)
                                      titles.push_back(popup->itemAtIndex(i)->title);
                                  popup->selectItemAtIndex(3);
                                  popup->performClick(popup);
                                  // Asks the panel which files of the folder pass the current
                                  // filter, without opening or drawing a list.
                                  asJpeg = names(panel->offeredItems(files.path()));
                                  popup->selectItemAtIndex(0);
                                  popup->performClick(popup);
                                  asAll = names(panel->offeredItems(files.path()));
                                  panel->setURL(png);
                              } });
        EXPECT_TRUE(AppExecuteCommand(&window, 50257, Scripted::No, Confirm::Yes));
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        ASSERT_GE(titles.size(), 4u);
        // Only the first four titles are compared, so further types may follow behind them. JPEG
        // stands at index 3, as selected in the panel.
        EXPECT_EQ(std::vector<std::string>(titles.begin(), titles.begin() + 4),
            (std::vector<std::string> { "All Available", "EPS", "GIF", "JPEG" }));
        EXPECT_EQ(asJpeg, std::vector<std::string> { "blue.JPG" });
        EXPECT_EQ(asAll, (std::vector<std::string> { "blue.JPG", "fake.png", "red.png" }));
        // Commits the record, then reads the field through a table proxy. The value is thus the
        // one in the table and not the one being edited, and the commit is why the callers go to
        // the object again before the next command.
        auto stored = [&] {
            Vireo::DBData value;
            Vireo::DBSchema& schema = window.GetFileUser().GetSchema();
            Vireo::DBTableProxy proxy(window.GetFileUser(), schema.FindTableAlias(u"Patients"));
            EXPECT_FALSE(window.GetDataEntryModel().CommitRecord());
            EXPECT_FALSE(proxy.GetField(window.GetCurrentRecordID(), schema.FindField(proxy.GetTable(), u"Photo"), 1, value));
            return value;
        };
        Vireo::DBData value = stored();
        // A container's value is a set of streams by type. A PNG goes in under PNGf, and its bytes
        // are expected to be those of the file, not a picture drawn again.
        const std::vector<uint8_t>* picture = value.GetBinary().GetStream(Vireo::DBBinaryData::Type("PNGf"));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(std::string(picture->begin(), picture->end()), bytes(png));

        // Out again under its own name, byte for byte.
        ASSERT_FALSE(window.GetDataEntryModel().GotoObject(kPhoto, 1));
        std::string proposed;
        // A name of its own, so the export does not overwrite the source it is compared with.
        const std::filesystem::path out = files / "out.png";
        headless.answerModal({ NSModalResponseOK, 0, [&](NSWindow* w) {
                                  auto* panel = NSDynamicCast<NSSavePanel>(w);
                                  proposed = panel->nameFieldStringValue();
                                  panel->setURL(out);
                              } });
        EXPECT_TRUE(AppExecuteCommand(&window, 50217, Scripted::No, Confirm::Yes));
        // The container remembers the inserted file's name and proposes it for the export.
        EXPECT_EQ(proposed, "red.png");
        EXPECT_EQ(bytes(out), bytes(png));

        // A picture by its name only: the alert, then the file as a file.
        ASSERT_FALSE(window.GetDataEntryModel().GotoObject(kPhoto, 1));
        headless.answerModal({ NSModalResponseOK, 0, [&](NSWindow* w) { NSDynamicCast<NSSavePanel>(w)->setURL(note); } });
        // Queued behind the panel: the alert comes when the chosen file turns out not to be a
        // picture.
        headless.answerModal({ NSAlertFirstButtonReturn, 0, nullptr });
        EXPECT_TRUE(AppExecuteCommand(&window, 50257, Scripted::No, Confirm::Yes));
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "the alert was shown";
        value = stored();
        // The content went in as a FILE stream and without a picture stream, although the name
        // ends in .png. What decides is the content.
        EXPECT_NE(value.GetBinary().GetStream(Vireo::DBBinaryData::Type("FILE")), nullptr);
        EXPECT_EQ(value.GetBinary().GetStream(Vireo::DBBinaryData::Type("PNGf")), nullptr);

        // Insert File storing only a reference: the field holds the path.
        ASSERT_FALSE(window.GetDataEntryModel().GotoObject(kPhoto, 1));
        // Ticks the box for storing a reference before choosing the file.
        headless.answerModal({ NSModalResponseOK, 0, [&](NSWindow* w) {
                                  auto* panel = NSDynamicCast<NSSavePanel>(w);
                                  CocoaPerformClick(panel->accessoryView()->viewWithTag(InsertFileCustomAVController::kStoreAsReferenceTag));
                                  panel->setURL(jpeg);
                              } });
        EXPECT_TRUE(AppExecuteCommand(&window, 50216, Scripted::No, Confirm::Yes));
        value = stored();
        // No stream is stored for a reference. The path is in the value's text, which the next
        // line searches for the file's name.
        EXPECT_EQ(value.GetBinary().GetStreamCount(), 0u) << int(value.GetKind());
        EXPECT_NE(value.GetAsText().ToUTF8().find("blue.JPG"), std::string::npos) << value.GetAsText().ToUTF8();
        // Exported, a reference gives a copy of its file.
        ASSERT_FALSE(window.GetDataEntryModel().GotoObject(kPhoto, 1));
        const std::filesystem::path copy = files / "copy.jpg";
        headless.answerModal({ NSModalResponseOK, 0, [&](NSWindow* w) { NSDynamicCast<NSSavePanel>(w)->setURL(copy); } });
        EXPECT_TRUE(AppExecuteCommand(&window, 50217, Scripted::No, Confirm::Yes));
        // The field holds just a path, yet the export gives the picture's bytes, so the export
        // follows the reference to the file.
        EXPECT_EQ(bytes(copy), bytes(jpeg));
        // Insert Picture storing a reference, the box as the last insert left it.
        ASSERT_FALSE(window.GetDataEntryModel().GotoObject(kPhoto, 1));
        // Starts as a value the box cannot have, so a panel without the box is noticed.
        NSInteger referenceShown = -1;
        headless.answerModal({ NSModalResponseOK, 0, [&](NSWindow* w) {
                                  auto* panel = NSDynamicCast<NSSavePanel>(w);
                                  auto* box = NSDynamicCast<NSButton>(
                                      panel->accessoryView()->viewWithTag(InsertFileCustomAVController::kStoreAsReferenceTag));
                                  ASSERT_NE(box, nullptr);
                                  // Noted without clicking: the box was ticked at the last insert
                                  // and has to be on again now, in another command's panel.
                                  referenceShown = box->state();
                                  panel->setURL(png);
                              } });
        EXPECT_TRUE(AppExecuteCommand(&window, 50257, Scripted::No, Confirm::Yes));
        EXPECT_EQ(referenceShown, NSControlStateValueOn);
        value = stored();
        // With the box on, the picture must not be stored even though Insert Picture would
        // otherwise keep its bytes.
        EXPECT_EQ(value.GetBinary().GetStream(Vireo::DBBinaryData::Type("PNGf")), nullptr) << "no picture stored";
        EXPECT_NE(value.GetAsText().ToUTF8().find("red.png"), std::string::npos) << value.GetAsText().ToUTF8();

        // A cancelled panel changes nothing and shows nothing.
        ASSERT_FALSE(window.GetDataEntryModel().GotoObject(kPhoto, 1));
        headless.answerModal({ NSModalResponseCancel, 0, nullptr });
        EXPECT_TRUE(AppExecuteCommand(&window, 50257, Scripted::No, Confirm::Yes));
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        // value still holds what the previous insert stored. Equality after Cancel shows that the
        // record was not touched.
        EXPECT_EQ(stored(), value);

        // A text field's contents go out as UTF-16 little-endian with its mark.
        ASSERT_FALSE(window.GetDataEntryModel().GotoObject(kLastName, 1));
        const std::filesystem::path text = files / "name.txt";
        headless.answerModal({ NSModalResponseOK, 0, [&](NSWindow* w) {
                                  auto* panel = NSDynamicCast<NSSavePanel>(w);
                                  // Reuses the variable of the container's export. A text field
                                  // has no file name to offer, so the proposal is Untitled.txt.
                                  proposed = panel->nameFieldStringValue();
                                  panel->setURL(text);
                              } });
        EXPECT_TRUE(AppExecuteCommand(&window, 50217, Scripted::No, Confirm::Yes));
        EXPECT_EQ(proposed, "Untitled.txt");
        const std::string written = bytes(text);
        // The mark takes two bytes and a character two more, so anything shorter holds no text.
        ASSERT_GE(written.size(), 4u);
        EXPECT_EQ(written.substr(0, 2), "\xFF\xFE");
        // Builds the expected bytes by hand from the text in the active field.
        std::string expected = "\xFF\xFE";
        const Vireo::unistring shown = window.GetDataEntryModel().GetActiveObject()->GetData().GetAsText();
        // Each UTF-16 unit gives its low byte first: an A, 0x41, becomes 41 00. Units are taken as
        // they are, so letters beyond the basic plane keep their two halves in order.
        for (char16_t c : shown.str())
            expected += std::string { char(c & 0xFF), char(c >> 8) };
        EXPECT_EQ(written, expected);
        // The active object is now the text field, so inserting a picture is unavailable again.
        EXPECT_FALSE(AppCommandEnabled(&window, 50257, Scripted::No)) << "no container";
    });
}

// Insert File's panel from the menu and from steps that carry their own
// filters and settings: the pop-up lists the step's filters and narrows the
// folder to them, the boxes show the storage and compression settings, and
// a compressed value is a zlib stream of the file's bytes that exports as
// the file again.
TEST(ImportExportCommandsTest, InsertFileOffersCompressionAndTakesAStepsFilters)
{
    // Runs a table of cases against one field. Each inserts a file, checks how it was stored and
    // exports it again, and the folder has to look the same at the start of each.
    WithBrowseWindow(0.5, [](HeadlessApp& headless, TNDocWindow& window) {
        constexpr Vireo::LayoutObject::Key kPhoto = 35;
        ASSERT_FALSE(window.GotoLayout(1)) << "the patient form";
        // Steps are dispatched through this runtime class; the window returns a more general one.
        auto* runtime = dynamic_cast<DSScriptRuntimeBase*>(window.GetScriptRuntime());
        ASSERT_NE(runtime, nullptr);
        tn::test::TempDir files;
        const std::filesystem::path notes = files / "notes.txt", table = files / "rows.csv", png = files / "red.png";
        // Five thousand equal letters compress well, so the compressed stream is sure to be
        // smaller than the file.
        std::ofstream(notes) << std::string(5000, 'n') << "end\n";
        std::ofstream(table) << "a,b\n1,2\n";
        std::system(("convert -size 30x20 xc:red '" + png.string() + "'").c_str());
        auto bytes = [](const std::filesystem::path& p) {
            std::ifstream in(p, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        };
        // Commits and reads the stored value from the table, as in the test before.
        auto stored = [&] {
            Vireo::DBData value;
            Vireo::DBSchema& schema = window.GetFileUser().GetSchema();
            Vireo::DBTableProxy proxy(window.GetFileUser(), schema.FindTableAlias(u"Patients"));
            EXPECT_FALSE(window.GetDataEntryModel().CommitRecord());
            EXPECT_FALSE(proxy.GetField(window.GetCurrentRecordID(), schema.FindField(proxy.GetTable(), u"Photo"), 1, value));
            return value;
        };
        // Builds the stream type from the four letters of its name, since the name comes from the
        // case table at run time.
        auto StreamOf = [](const char* type) { return Vireo::DBBinaryData::Type(Vireo::QuadChar(type[0], type[1], type[2], type[3])); };
        // One case: how the command is started, the step's filters and settings, what the panel
        // should list and show, what the user does in it, and the type of stream expected.
        struct Case {
            const char* name;
            bool fromStep;
            const char16_t* filters;
            int storage, compression, display;
            std::vector<std::string> titles;
            std::vector<std::string> offered;
            bool referenceShown, compressShown, compressEnabled, compressOn, tickCompress;
            std::filesystem::path chosen;
            const char* stream;
        };
        // Filters are lines of a name, a tab and an extension, with or without a dot. As the cases
        // show, storage 2 hides the reference box, compression 2 shows its box ticked but fixed
        // and 1 hides it, and display 1 stores a picture by its type where 0 stores a plain file.
        const Case cases[] = {
            { "the menu lets the user compress", false, nullptr, 0, 0, 0, { "All Available" },
                { "notes.txt", "red.png", "rows.csv" }, true, true, true, false, true, notes, "ZLIB" },
            { "the menu, left uncompressed", false, nullptr, 0, 0, 0, { "All Available" },
                { "notes.txt", "red.png", "rows.csv" }, true, true, true, false, false, notes, "FILE" },
            { "a step's filters, always compressed", true, u"Notes\ttxt\nTables\t.csv", 0, 2, 0, { "Notes", "Tables" },
                { "notes.txt" }, true, true, false, true, false, notes, "ZLIB" },
            { "a step's filter, embedded, never compressed, by type", true, u"Pictures\tpng", 2, 1, 1, { "Pictures" },
                { "red.png" }, false, false, false, false, false, png, "PNGf" },
            { "a step's settings without filters", true, u"", 2, 1, 0, { "All Available" },
                { "notes.txt", "red.png", "rows.csv" }, false, false, false, false, false, png, "FILE" },
        };
        // The menu cases come first and twice, the second without ticking: the box must start off
        // again although the case before compressed.
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            ASSERT_FALSE(window.GetDataEntryModel().GotoObject(kPhoto, 1));
            std::vector<std::string> titles, offered;
            bool referenceShown = false, compressShown = false, compressEnabled = false, compressOn = false;
            headless.answerModal({ NSModalResponseOK, 0, [&](NSWindow* w) {
                                      auto* panel = NSDynamicCast<NSSavePanel>(w);
                                      NSView* accessory = panel->accessoryView();
                                      auto* popup = NSDynamicCast<NSPopUpButton>(
                                          accessory->viewWithTag(InsertFileCustomAVController::kFilterMenuTag));
                                      auto* reference = NSDynamicCast<NSButton>(
                                          accessory->viewWithTag(InsertFileCustomAVController::kStoreAsReferenceTag));
                                      auto* compress = NSDynamicCast<NSButton>(
                                          accessory->viewWithTag(InsertFileCustomAVController::kCompressTag));
                                      // Fatal for this action only: without the three controls
                                      // nothing further is noted, and the comparisons below fail.
                                      ASSERT_TRUE(popup && reference && compress);
                                      for (NSInteger i = 0; i < popup->numberOfItems(); ++i)
                                          titles.push_back(popup->itemAtIndex(i)->title);
                                      // Sorted, because the order in which the panel lists the
                                      // folder is not what is being checked.
                                      for (const auto& item : panel->offeredItems(files.path()))
                                          offered.push_back(item.filename().string());
                                      std::sort(offered.begin(), offered.end());
                                      // The states are noted before the box is clicked, so they
                                      // are the ones the panel opened with.
                                      referenceShown = !reference->isHidden();
                                      compressShown = !compress->isHidden();
                                      compressEnabled = compress->isEnabled();
                                      compressOn = compress->state() == NSControlStateValueOn;
                                      if (c.tickCompress)
                                          CocoaPerformClick(compress);
                                      // Set last, when the filter's effect has been noted.
                                      panel->setURL(c.chosen);
                                  } });
            // The same panel is reached in two ways. A step carries its filters and settings
            // itself, while the menu command uses none and shows the standard list.
            if (c.fromStep) {
                Vireo::TNScriptStep step(131);
                // Marks the step as having filters. It is set in the case with an empty text as
                // well, which then shows the standard list.
                step.optionBits = Vireo::TNScriptStep::kHasFileFilter;
                step.SetTextData(Vireo::TNScriptStep::kFileFilters, c.filters);
                step.SetNumericData(Vireo::TNScriptStep::kFileStorage, c.storage);
                step.SetNumericData(Vireo::TNScriptStep::kFileCompression, c.compression);
                step.SetNumericData(Vireo::TNScriptStep::kFileDisplay, c.display);
                Vireo::ScriptStackElement frame;
                EXPECT_FALSE(runtime->DispatchStep(frame, step));
            } else {
                EXPECT_TRUE(AppExecuteCommand(&window, 50216, Scripted::No, Confirm::Yes));
            }
            EXPECT_EQ(NSModalAnswers::count(), 0u);
            EXPECT_EQ(titles, c.titles);
            EXPECT_EQ(offered, c.offered);
            EXPECT_EQ(referenceShown, c.referenceShown);
            EXPECT_EQ(compressShown, c.compressShown);
            EXPECT_EQ(compressEnabled, c.compressEnabled);
            EXPECT_EQ(compressOn, c.compressOn);
            const Vireo::DBData value = stored();
            const std::vector<uint8_t>* stream = value.GetBinary().GetStream(StreamOf(c.stream));
            ASSERT_NE(stream, nullptr) << "stored as " << c.stream;
            // The value must hold the expected stream and neither of the other two, so a file
            // stored both packed and plain would fail.
            for (const char* other : { "ZLIB", "FILE", "PNGf" })
                if (std::string(other) != c.stream)
                    EXPECT_EQ(value.GetBinary().GetStream(StreamOf(other)), nullptr) << other;
            // The packed stream is unpacked by an outside tool, which shows that it is a plain
            // zlib stream and not just something the program itself can read.
            if (std::string(c.stream) == "ZLIB") {
                EXPECT_LT(stream->size(), bytes(notes).size());
                const std::filesystem::path packed = files / "packed.z", unpacked = files / "unpacked";
                std::ofstream(packed, std::ios::binary).write(reinterpret_cast<const char*>(stream->data()),
                    std::streamsize(stream->size()));
                ASSERT_EQ(std::system(("zlib-flate -uncompress < '" + packed.string() + "' > '" + unpacked.string() + "'").c_str()), 0);
                EXPECT_EQ(bytes(unpacked), bytes(c.chosen));
                // Both helper files lie in the folder the panel lists. Left there, they would
                // appear among the files offered in the next case.
                std::filesystem::remove(packed);
                std::filesystem::remove(unpacked);
            } else {
                EXPECT_EQ(std::string(stream->begin(), stream->end()), bytes(c.chosen));
            }
            // Exported, the value is the file again.
            ASSERT_FALSE(window.GetDataEntryModel().GotoObject(kPhoto, 1));
            // The name gets a prefix so that the export does not replace the source file in the
            // same folder.
            const std::filesystem::path out = files / ("exported-" + c.chosen.filename().string());
            headless.answerModal({ NSModalResponseOK, 0, [&](NSWindow* w) { NSDynamicCast<NSSavePanel>(w)->setURL(out); } });
            EXPECT_TRUE(AppExecuteCommand(&window, 50217, Scripted::No, Confirm::Yes));
            EXPECT_EQ(bytes(out), bytes(c.chosen));
            // Removed for the same reason as the helper files: the next case compares the folder's
            // listing exactly.
            std::filesystem::remove(out);
        }
    });
}

// Insert File naming a file that is gone says so at once and then lets the
// user pick one, unless the script captures its errors: then the step ends
// with error 100 and nothing is asked or stored. A step naming a package
// (a folder) takes it as it is.
TEST(ImportExportCommandsTest, InsertFileNamingAMissingFileAsksForOneUnlessErrorsAreCaptured)
{
    // Four cases of a step that names its file, three of them with a file that does not exist. The
    // cases differ in whether errors are captured and in what the user does in the panel.
    WithBrowseWindow(0.5, [](HeadlessApp& headless, TNDocWindow& window) {
        constexpr Vireo::LayoutObject::Key kPhoto = 35;
        ASSERT_FALSE(window.GotoLayout(1));
        auto* runtime = dynamic_cast<DSScriptRuntimeBase*>(window.GetScriptRuntime());
        ASSERT_NE(runtime, nullptr);
        // File names in a step without a folder are looked for beside the database, so the package
        // is made there and gone.txt is missing there.
        const std::filesystem::path folder = window.GetFileUser().GetFile().GetPath().parent_path();
        tn::test::TempDir files;
        const std::filesystem::path chosen = files / "picked.txt";
        std::ofstream(chosen) << "picked instead";
        // A folder with an extension that stands for a package, with one file in it, so that there
        // is something to store.
        std::filesystem::create_directories(folder / "Kit.tnplugin");
        std::ofstream(folder / "Kit.tnplugin" / "Info.txt") << "kit";
        // Commits the record and reads the container from the table; it is called before and after
        // each step to see whether the field changed.
        auto value = [&] {
            Vireo::DBData v;
            Vireo::DBSchema& schema = window.GetFileUser().GetSchema();
            Vireo::DBTableProxy proxy(window.GetFileUser(), schema.FindTableAlias(u"Patients"));
            EXPECT_FALSE(window.GetDataEntryModel().CommitRecord());
            EXPECT_FALSE(proxy.GetField(window.GetCurrentRecordID(), schema.FindField(proxy.GetTable(), u"Photo"), 1, v));
            return v;
        };
        // The content of the FILE stream as text, or an empty string when there is no such stream.
        auto fileStream = [](const Vireo::DBData& v) {
            const std::vector<uint8_t>* s = v.GetBinary().GetStream(Vireo::DBBinaryData::Type("FILE"));
            return s ? std::string(s->begin(), s->end()) : std::string();
        };
        // The expected outcome per case: 0 for success, 1 when the user cancels and 100 for the
        // missing file under captured errors. changed tells whether the stored value may differ
        // afterwards.
        const struct {
            const char* name;
            const char16_t* file;
            bool captured;
            NSModalResponse panel; // 0: no panel is shown
            int result;
            bool alerted, changed;
        } cases[] = {
            { "told, then picked", u"gone.txt", false, NSModalResponseOK, 0, true, true },
            { "told, then cancelled", u"gone.txt", false, NSModalResponseCancel, 1, true, false },
            { "captured", u"gone.txt", true, 0, 100, false, false },
            { "a package", u"Kit.tnplugin", true, 0, 0, false, true },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            // Taken before going to the object, because reading the value commits the record and
            // so would end the editing.
            const Vireo::DBData before = value();
            ASSERT_FALSE(window.GetDataEntryModel().GotoObject(kPhoto, 1));
            sAlert.ClearLastRequest();
            bool panelShown = false;
            // Queued before the panel's answer, since the message comes first.
            if (c.alerted)
                headless.answerModal({ NSAlertFirstButtonReturn, 0, nullptr });
            if (c.panel)
                headless.answerModal({ c.panel, 0, [&](NSWindow* w) {
                                          panelShown = true;
                                          // Checks the order from inside the panel: the alert has
                                          // to be on record by the time the panel is open.
                                          EXPECT_NE(sAlert.GetLastRequest(), std::nullopt) << "told before the panel";
                                          NSDynamicCast<NSSavePanel>(w)->setURL(chosen);
                                      } });
            // The switch lives in the runtime and outlasts the step, so it is set for each case
            // and turned off right after the dispatch.
            runtime->SetSuppressErrorDialogs(c.captured);
            Vireo::TNScriptStep step(131);
            step.optionBits = 0x20;
            // Text slot 1 holds the step's file.
            step.SetTextData(1, c.file);
            Vireo::ScriptStackElement frame;
            EXPECT_EQ(runtime->DispatchStep(frame, step).Code(), c.result);
            runtime->SetSuppressErrorDialogs(false);
            EXPECT_EQ(NSModalAnswers::count(), 0u) << "what was to be asked was asked";
            // Drops answers that a failing case left behind, so that the next case starts with an
            // empty queue.
            NSModalAnswers::clear();
            EXPECT_EQ(panelShown, c.panel != 0);
            const auto& alert = sAlert.GetLastRequest();
            // An alert counts when its first text names the missing file; an alert about something
            // else would not.
            EXPECT_EQ(alert && alert->params[0].ToUTF8().find("gone.txt") != std::string::npos, c.alerted);
            const Vireo::DBData after = value();
            EXPECT_EQ(after != before, c.changed);
            // Only the case with a panel stores the picked file. The package case has changed the
            // field as well, but with other content.
            if (c.changed && c.panel)
                EXPECT_EQ(fileStream(after), "picked instead");
        }
        // The package lies beside the database and not in the temporary folder of this test, so it
        // is removed by hand.
        std::filesystem::remove_all(folder / "Kit.tnplugin");
    });
}

// Insert File's file, chosen in the step's options, comes with the
// compression choice: ticked, the step keeps "always compress" and its run
// stores a zlib stream; specified again the box starts ticked, and
// unticked the step stores the file as it is.
TEST(ImportExportCommandsTest, TheStepOptionsFileQuestionOffersCompressionAndTheStepKeepsIt)
{
    // The three cases are one story: tick the box, open the options again without touching it,
    // then untick it. Each relies on what the one before saved in the script.
    WithBrowseWindow(0.5, [](HeadlessApp& headless, TNDocWindow& window) {
        constexpr Vireo::LayoutObject::Key kPhoto = 35;
        ASSERT_FALSE(window.GotoLayout(1));
        auto& file = dynamic_cast<TNAppFileUser&>(window.GetFileUser());
        const std::filesystem::path folder = file.GetFile().GetPath().parent_path(), notes = folder / "long notes.txt";
        // Placed beside the database and long enough for compression to pay.
        std::ofstream(notes) << std::string(4000, 'n') << "end\n";
        // A script with one Insert File step, added to the file's catalog so that it has a key to
        // be edited and called by.
        auto engine = Vireo::MakeRefCounted<Vireo::TNScript>();
        engine->SetName(u"Attach notes");
        engine->GetSteps() = { Vireo::TNScriptStep(131) };
        ASSERT_FALSE(file.GetScriptCatalog().AddScript(engine));
        const struct {
            const char* name;
            bool tick; // the box is clicked in the panel
            bool shownOn;
            const char* stream;
        } cases[] = {
            { "ticked", true, false, "ZLIB" },
            { "specified again", false, true, "ZLIB" },
            { "unticked", true, true, "FILE" },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            // The view and the script object are made anew for each case. What the panel shows as
            // ticked can therefore only come from the saved script.
            ScriptView view(nullptr);
            NativeScript script(file, engine->GetKey(), &view);
            view.SetScript(&script);
            bool shown = false, enabled = false, on = false;
            // The step's options, their Specify button, the panel, OK.
            headless.answerModal({ NSModalResponseStop, 0, [](NSWindow* w) {
                                      CocoaPerformClick(tn::test::DialogControl(*w, CSpecifyFileDlog::kSpecifyButton));
                                      CocoaPerformClick(tn::test::DialogControl(*w, 1));
                                  } });
            // The panel opens from inside the options dialog, whose own answer is queued before it
            // and is still running its first click.
            headless.answerModal({ NSModalResponseOK, 0, [&](NSWindow* w) {
                                      auto* panel = NSDynamicCast<NSSavePanel>(w);
                                      auto* box = NSDynamicCast<NSButton>(
                                          panel->accessoryView()->viewWithTag(InsertFileCustomAVController::kCompressTag));
                                      ASSERT_NE(box, nullptr);
                                      shown = !box->isHidden();
                                      enabled = box->isEnabled();
                                      on = box->state() == NSControlStateValueOn;
                                      // The click turns the box to the other state, which is on in
                                      // the first case and off in the last, so tick means clicked
                                      // and not switched on.
                                      if (c.tick)
                                          CocoaPerformClick(box);
                                      panel->setURL(notes);
                                  } });
            // The step's single parameter is its Specify button, and launching its dialog is what
            // a click on the button does.
            const auto parameters = script.GetScriptStep(0)->GetVisibleParameters();
            ASSERT_EQ(parameters.size(), 1u) << "Specify";
            ASSERT_TRUE(parameters[0]->LaunchDialog());
            EXPECT_EQ(NSModalAnswers::count(), 0u);
            NSModalAnswers::clear();
            EXPECT_TRUE(shown && enabled) << "the question offers compression";
            EXPECT_EQ(on, c.shownOn);
            // The script is saved before it is called, as the run below goes by the engine's
            // script and not by the edited copy.
            ASSERT_TRUE(script.Save()->OK());

            ASSERT_FALSE(window.GetDataEntryModel().GotoObject(kPhoto, 1));
            Vireo::ScriptRuntimeBase& runtime = *file.GetScriptRuntime();
            // Called by key through the file's runtime. The count of answers below shows that no
            // panel was needed, because the step names its file.
            EXPECT_EQ(runtime.CallScript(&window, engine->GetKey(), {}, 0, false, nullptr, nullptr, false).Code(), 0);
            runtime.OnIdle();
            EXPECT_EQ(NSModalAnswers::count(), 0u) << "the step names its file";
            Vireo::DBData value;
            Vireo::DBSchema& schema = file.GetSchema();
            Vireo::DBTableProxy proxy(file, schema.FindTableAlias(u"Patients"));
            EXPECT_FALSE(window.GetDataEntryModel().CommitRecord());
            ASSERT_FALSE(proxy.GetField(window.GetCurrentRecordID(), schema.FindField(proxy.GetTable(), u"Photo"), 1, value));
            // Turns the four letters from the case table into the stream type to look for.
            const Vireo::QuadChar type(c.stream[0], c.stream[1], c.stream[2], c.stream[3]);
            EXPECT_NE(value.GetBinary().GetStream(Vireo::DBBinaryData::Type(type)), nullptr) << "stored as " << c.stream;
        }
    });
}

// Insert Picture and Insert PDF in layout mode: the file becomes one new
// graphic object of its size holding the file's bytes, undone as one step;
// the field under it in browse mode keeps its value.
TEST(ImportExportCommandsTest, InsertPictureAndPDFInLayoutModeAddAGraphicObject)
{
    // Inserts a picture and a PDF, undoes each, and then tries files that must not go in. The
    // number of graphic objects is the same before and after each round.
    WithBrowseWindow(0.5, [](HeadlessApp& headless, TNDocWindow& window) {
        constexpr Vireo::LayoutObject::Key kPhoto = 35;
        ASSERT_FALSE(window.GotoLayout(1)) << "the patient form";
        tn::test::TempDir files;
        const std::filesystem::path png = files / "wide.png", pdf = files / "page.pdf";
        // 40 by 24 pixels, sizes that differ from each other so that swapped width and height
        // would show.
        std::system(("convert -size 40x24 xc:orange '" + png.string() + "'").c_str());
        // Ghostscript writes a page of 200 by 100 points with a filled square on it.
        std::system(("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pdfwrite -dDEVICEWIDTHPOINTS=200 -dDEVICEHEIGHTPOINTS=100"
                     " -dFIXEDMEDIA -o '" + pdf.string() + "' -c '0 0 1 setrgbcolor 10 10 50 50 rectfill showpage'").c_str());
        auto bytes = [](const std::filesystem::path& p) {
            std::ifstream in(p, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        };
        ASSERT_FALSE(window.GetDataEntryModel().GotoObject(kPhoto, 1));
        // The field's value from browse mode, compared again at the very end. Layout mode must not
        // write to the container that happened to be active.
        const Vireo::DBData before = window.GetDataEntryModel().GetActiveObject()->GetData();
        // The mode is changed first and the layout opened for editing after it; the commands below
        // add objects to that open layout.
        ASSERT_FALSE(window.SetUserMode(Vireo::DataEntryView::kLayoutMode));
        ASSERT_FALSE(window.OpenLayout(true));
        for (unsigned id : { 50257u, 50302u })
            EXPECT_TRUE(AppCommandEnabled(&window, id, Scripted::No)) << id;
        for (unsigned id : { 50216u, 50301u })
            EXPECT_FALSE(AppCommandEnabled(&window, id, Scripted::No)) << id << " takes no file in layout mode";
        // The addresses of the graphic objects in the layout's store. Two such lists taken around
        // an insert tell which object is new.
        auto graphics = [&] {
            std::vector<const Vireo::GraphicLayoutObject*> out;
            const Vireo::LayoutObjectStore& store = window.GetLayout()->GetObjectStore();
            for (size_t i = 0; i < store.Count(); ++i)
                if (auto* g = dynamic_cast<const Vireo::GraphicLayoutObject*>(&store.GetObjectAt(i)))
                    out.push_back(g);
            return out;
        };
        struct Case {
            unsigned command;
            std::filesystem::path file;
            Vireo::DBBinaryData::StreamType stream;
            int width, height;
        };
        // The object's size in the layout is the picture's pixel size in one case and the page's
        // size in points in the other.
        const Case cases[] = { { 50257, png, Vireo::DBBinaryData::Type("PNGf"), 40, 24 },
            { 50302, pdf, Vireo::DBBinaryData::Type("PDF "), 200, 100 } };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.file.filename().string());
            // Taken before the insert, to find the new object by difference.
            const auto old = graphics();
            const std::filesystem::path file = c.file;
            headless.answerModal({ NSModalResponseOK, 0, [file](NSWindow* w) { NSDynamicCast<NSSavePanel>(w)->setURL(file); } });
            EXPECT_TRUE(AppExecuteCommand(&window, c.command, Scripted::No, Confirm::Yes));
            EXPECT_EQ(NSModalAnswers::count(), 0u) << "no alert";
            const auto now = graphics();
            ASSERT_EQ(now.size(), old.size() + 1);
            const Vireo::GraphicLayoutObject* added = nullptr;
            // The new object is the one whose address is missing from the old list. The size check
            // above has made sure that there is exactly one more.
            for (const auto* g : now)
                if (std::find(old.begin(), old.end(), g) == old.end())
                    added = g;
            ASSERT_NE(added, nullptr);
            EXPECT_EQ(added->GetBounds().Width(), c.width);
            EXPECT_EQ(added->GetBounds().Height(), c.height);
            // The original bytes must be kept under the file's type, so the picture is not
            // converted on the way in.
            const std::vector<uint8_t>* stored = added->GetPicture().GetStream(c.stream);
            ASSERT_NE(stored, nullptr);
            EXPECT_EQ(std::string(stored->begin(), stored->end()), bytes(c.file));
            // One undo step takes it away again.
            EXPECT_EQ(window.GetCommandManager().GetUndoOperation(), Vireo::kUndoPastePicture);
            // One undo has to bring the number back. If the insert had been recorded as several
            // steps, the object would still be there in part.
            window.GetCommandManager().Undo();
            EXPECT_EQ(graphics().size(), old.size());
        }

        // A file that is no picture adds nothing and says so.
        const size_t count = graphics().size();
        // Has a picture's extension but holds text, as in the container test.
        const std::filesystem::path note = files / "fake.png";
        std::ofstream(note) << "not a picture";
        headless.answerModal({ NSModalResponseOK, 0, [&](NSWindow* w) { NSDynamicCast<NSSavePanel>(w)->setURL(note); } });
        headless.answerModal({ NSAlertFirstButtonReturn, 0, nullptr });
        EXPECT_TRUE(AppExecuteCommand(&window, 50257, Scripted::No, Confirm::Yes));
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "the alert was shown";
        EXPECT_EQ(graphics().size(), count);

        // A picture that does not go in leaves no undo step behind: one
        // taller than the layout whose enlarging is declined, and one
        // larger than any layout.
        const struct {
            // Two heights beyond the layout's. For 3000 the layout asks whether to grow, and the
            // second button declines; for 33000 it can only say no, so the first button just
            // closes the alert.
            const char* size;
            NSModalResponse answer;
        } refused[] = { { "20x3000", NSAlertSecondButtonReturn }, { "20x33000", NSAlertFirstButtonReturn } };
        for (const auto& r : refused) {
            SCOPED_TRACE(r.size);
            const std::filesystem::path big = files / (std::string(r.size) + ".png");
            // Written by hand: the converter's own limits stop short of the layout's.
            std::ofstream(files / "grey.py") << R"(import sys, struct, zlib
w, h = map(int, sys.argv[1].split("x"))
chunk = lambda t, d: struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d))
sys.stdout.buffer.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 0, 0, 0, 0))
    + chunk(b"IDAT", zlib.compress(b"\0" * ((w + 1) * h))) + chunk(b"IEND", b""))
)";
            // The script writes a greyscale PNG of the size given as its argument. A line takes
            // one filter byte and one byte per pixel, so 20x3000 needs 21 * 3000 = 63000 zero
            // bytes, packed by zlib.
            std::system(("python3 '" + (files / "grey.py").string() + "' " + r.size + " > '" + big.string() + "'").c_str());
            ASSERT_TRUE(std::filesystem::exists(big));
            // What Undo would take back now. It must be the same after the refusal, as an insert
            // that began a step and left it empty would change it.
            const Vireo::UndoOperations undo = window.GetCommandManager().GetUndoOperation();
            headless.answerModal({ NSModalResponseOK, 0, [big](NSWindow* w) { NSDynamicCast<NSSavePanel>(w)->setURL(big); } });
            headless.answerModal({ r.answer, 0, nullptr });
            EXPECT_TRUE(AppExecuteCommand(&window, 50257, Scripted::No, Confirm::Yes));
            EXPECT_EQ(NSModalAnswers::count(), 0u) << "the layout's question or alert was shown";
            // Clears the queue, so that an unasked question in one case does not answer a dialog
            // of the next.
            NSModalAnswers::clear();
            EXPECT_EQ(graphics().size(), count);
            EXPECT_EQ(window.GetCommandManager().GetUndoOperation(), undo) << "no empty undo step";
        }

        // Back to browse mode, where the container can be made active and its value compared with
        // the one noted at the start.
        ASSERT_FALSE(window.SetUserMode(Vireo::DataEntryView::kBrowseMode));
        ASSERT_FALSE(window.GetDataEntryModel().GotoObject(kPhoto, 1));
        EXPECT_EQ(window.GetDataEntryModel().GetActiveObject()->GetData(), before) << "the field is untouched";
    });
}

// A related occurrence's field in the export: the order dialog offers the
// occurrences joined to the layout's, and each record goes out with the
// value of its first related record under the field's qualified name.
TEST(ImportExportCommandsTest, FieldsOfRelatedOccurrencesGoOutFromTheirFirstRelatedRecord)
{
    // First looks at which occurrences the dialog offers, then exports with options set by hand
    // and compares the file with a join done by SQLite.
    WithBrowseWindow(0.5, [](HeadlessApp& headless, TNDocWindow& window) {
        ASSERT_FALSE(window.GotoLayout(3));
        Vireo::DBSchema& schema = window.GetFileUser().GetSchema();
        // Occurrence keys, which the export entries name their fields by. The table keys needed
        // for field lookups come from GetAliasTable.
        const uint64_t appointments = schema.FindTableAlias(u"Appointments"), patients = schema.FindTableAlias(u"Patients");
        std::vector<std::string> occurrences;
        Vireo::TNExportOptions options;
        CExportMapDialog dialog(window, options, Vireo::TNTranslationData::FTMerge, false, window.GetLayout().get(), false);
        // Reads the occurrence pop-up and cancels, so the options stay untouched and can be filled
        // by hand below.
        headless.answerModal({ NSModalResponseStop, 0, [&](NSWindow* w) {
                                  auto* popup = NSDynamicCast<NSPopUpButton>(w->contentView()->viewWithTag(105));
                                  for (NSInteger i = 0; popup && i < popup->numberOfItems(); ++i)
                                      occurrences.push_back(popup->itemAtIndex(i)->title);
                                  CocoaPerformClick(w->contentView()->viewWithTag(2));
                              } });
        dialog.DoModal();
        EXPECT_NE(std::find(occurrences.begin(), occurrences.end(), "Patients"), occurrences.end());
        EXPECT_NE(std::find(occurrences.begin(), occurrences.end(), "Therapists"), occurrences.end());
        EXPECT_EQ(std::find(occurrences.begin(), occurrences.end(), "Invoices"), occurrences.end()) << "not joined to appointments";

        // Two entries: the Id from the layout's own occurrence and the last name from a related
        // one. The second pair of braces in each is left empty, so neither is a summary.
        options.entries = { { { appointments, schema.FindField(schema.GetAliasTable(appointments), u"Id"), 1 }, {} },
            { { patients, schema.FindField(schema.GetAliasTable(patients), u"LastName"), 1 }, {} } };
        tn::test::TempDir out;
        ASSERT_FALSE(IMPEXP_ExportFoundSet(window, out / "a.mer", Vireo::TNTranslationData::FTMerge, options));
        std::vector<std::vector<std::string>> rows = ReadCSV(out / "a.mer");
        // One line more than there are records, because a merge file starts with the field names.
        ASSERT_EQ(int64_t(rows.size()), window.GetRowSet()->GetRowCount() + 1);
        // The layout's own field stands under its plain name, the related one with its occurrence
        // in front.
        EXPECT_EQ(rows[0], (std::vector<std::string> { "Id", "Patients::LastName" }));
        // What sqlite3 joins for the same appointments.
        const uint64_t at = schema.GetAliasTable(appointments), pt = schema.GetAliasTable(patients);
        // Joins each appointment to its patient by the Ids. The cast writes the Id as a whole
        // number, so that it can serve as the key matching the exported text, and the left join
        // keeps appointments without a patient.
        const std::string sql = "SELECT CAST(a." + Vireo::DBSchema::ColumnName(schema.FindField(at, u"Id")) + " AS INTEGER), p."
            + Vireo::DBSchema::ColumnName(schema.FindField(pt, u"LastName")) + " FROM " + Vireo::DBSchema::TableName(at)
            + " a LEFT JOIN " + Vireo::DBSchema::TableName(pt) + " p ON p." + Vireo::DBSchema::ColumnName(schema.FindField(pt, u"Id"))
            + " = a." + Vireo::DBSchema::ColumnName(schema.FindField(at, u"PatientId"));
        // Appointment Id to last name. An appointment without a patient is there with an empty
        // name, just as the export is expected to write it.
        std::map<std::string, std::string> joined;
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(window.GetFileUser().GetFile().GetPath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        // The map is reached through the void pointer, as the callback must be free of captures. A
        // missing name becomes an empty text.
        sqlite3_exec(db, sql.c_str(), [](void* out, int, char** values, char**) {
            (*static_cast<std::map<std::string, std::string>*>(out))[values[0] ? values[0] : ""] = values[1] ? values[1] : "";
            return 0;
        }, &joined, nullptr);
        sqlite3_close(db);
        size_t named = 0;
        // Starts at 1, past the line of field names.
        for (size_t r = 1; r < rows.size(); ++r) {
            ASSERT_EQ(rows[r].size(), 2u);
            EXPECT_EQ(rows[r][1], joined[rows[r][0]]) << "appointment " << rows[r][0];
            // Counts the names that are not empty; the comparison adds 0 or 1.
            named += !rows[r][1].empty();
        }
        // Guards the comparison above, which would also hold if both sides were empty throughout.
        EXPECT_GT(named, 0u);
    });
}

// The damaged-file panel: its check button is usable with exactly one file
// chosen; the check logs beside the file and its summary counts the
// records, or tells of the problems.
TEST(ImportExportCommandsTest, TheDamagedFilePanelChecksTheConsistencyOfTheChosenFile)
{
    // Opens the panel for damaged files, tries its button with two, one and another one file
    // chosen, and runs a check on each of the single ones.
    WithBrowseWindow(0.5, [](HeadlessApp& headless, TNDocWindow& window) {
        tn::test::TempDir files;
        const std::filesystem::path sound = files / "Copy.tnp12", text = files / "Broken.tnp12";
        ASSERT_TRUE(CopyDatabase(window.GetFileUser().GetFile().GetPath(), sound));
        // Text under a database's extension, so the check has a file in which to find problems.
        std::ofstream(text) << "no database";

        std::vector<bool> enabled;
        std::vector<std::string> summaries;
        // Answers the summary dialog for either file: notes its text, then closes it.
        auto summary = [&](NSWindow* w) {
            summaries.push_back(ControlText(w, 105));
            CocoaPerformClick(w->contentView()->viewWithTag(1));
        };
        // The panel itself ends in Cancel. The work is done in the action, while the panel is open
        // and its button can be pressed.
        headless.answerModal({ NSModalResponseCancel, 0, [&](NSWindow* w) {
                                  auto* panel = NSDynamicCast<NSSavePanel>(w);
                                  auto* button = NSDynamicCast<NSButton>(panel->accessoryView()->subviews().at(0).get());
                                  enabled.push_back(button->isEnabled());
                                  panel->setURLs({ sound, text });
                                  // The selection was set from code, so the delegate is told by
                                  // hand. It is this notice that lets the accessory view switch
                                  // its button.
                                  panel->delegate()->panelSelectionDidChange(*panel);
                                  enabled.push_back(button->isEnabled());
                                  for (const std::filesystem::path& one : { sound, text }) {
                                      panel->setURLs({ one });
                                      panel->delegate()->panelSelectionDidChange(*panel);
                                      enabled.push_back(button->isEnabled());
                                      // Queued just before the click that brings the summary,
                                      // since the click returns only after the summary was closed.
                                      headless.answerModal({ NSModalResponseStop, 0, summary });
                                      CocoaPerformClick(button);
                                  }
                              } });
        std::vector<std::filesystem::path> paths { files.path() };
        Vireo::QuadChar type = Vireo::TNTranslationData::FTTNNova;
        bool created = false;
        // False because the panel was cancelled: checking a file does not choose it for opening.
        EXPECT_FALSE(OpenMgr::AskOpenFilePaths(paths, type, created, OpenMgr::kDamagedFile, 0, {}, false));
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        // The four looks at the button: nothing chosen, two files, then each file alone.
        EXPECT_EQ(enabled, (std::vector<bool> { false, false, true, true }));
        ASSERT_EQ(summaries.size(), 2u);
        // A search backwards from position 0 can match at the start alone, so this asks whether
        // the text begins with the phrase.
        EXPECT_EQ(summaries[0].rfind("No problems were found in the file (", 0), 0u) << summaries[0];
        // The count stands in brackets in the message, so a check that read nothing would show up
        // as 0 records.
        EXPECT_EQ(summaries[0].find("(0 records"), std::string::npos) << "the records are counted";
        EXPECT_EQ(summaries[1].rfind("The file has ", 0), 0u) << summaries[1];
        EXPECT_TRUE(std::filesystem::exists(files / "Recovery.log"));
    });
}

// The container steps: Insert Picture naming its file ("image:" and a path
// relative to the database file) inserts it without a panel (a missing one
// is error 100 and changes nothing), Export Field Contents writes where the
// step says, and a step on a field that takes no file is not available.
TEST(ImportExportCommandsTest, ContainerStepsTakeTheirFileFromTheStep)
{
    // No dialog is answered in this test, and the count at its end confirms that none was queued
    // or needed. Steps are dispatched one by one on a record being edited.
    WithBrowseWindow(0.5, [](HeadlessApp&, TNDocWindow& window) {
        constexpr Vireo::LayoutObject::Key kPhoto = 35, kLastName = 4;
        ASSERT_FALSE(window.GotoLayout(1));
        const std::filesystem::path folder = window.GetFileUser().GetFile().GetPath().parent_path();
        // Made beside the database, where relative paths in steps are looked up.
        std::system(("convert -size 12x8 xc:green '" + (folder / "green.png").string() + "'").c_str());
        auto* runtime = dynamic_cast<DSScriptRuntimeBase*>(window.GetScriptRuntime());
        ASSERT_NE(runtime, nullptr);
        // Builds a step with its option bits and its file in text slot 1 and dispatches it at
        // once. The error that comes back is the step's result.
        auto run = [&](int16_t id, uint32_t bits, const char16_t* file) {
            Vireo::TNScriptStep step(id);
            step.optionBits = bits;
            step.SetTextData(1, file);
            Vireo::ScriptStackElement frame;
            return runtime->DispatchStep(frame, step);
        };
        auto bytes = [](const std::filesystem::path& p) {
            std::ifstream in(p, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        };
        ASSERT_FALSE(window.GetDataEntryModel().GotoObject(kPhoto, 1));
        // The value being edited, so that the failed step can be shown to leave even the
        // uncommitted state alone.
        const Vireo::DBData before = window.GetDataEntryModel().GetActiveObject()->GetData();
        EXPECT_EQ(run(56, 0x20, u"image:missing.png").Code(), 100);
        EXPECT_EQ(window.GetDataEntryModel().GetActiveObject()->GetData(), before);
        EXPECT_FALSE(run(56, 0x20, u"image:green.png"));
        const std::vector<uint8_t>* picture
            = window.GetDataEntryModel().GetActiveObject()->GetData().GetBinary().GetStream(Vireo::DBBinaryData::Type("PNGf"));
        ASSERT_NE(picture, nullptr);
        // Read from the active object and not from the table: nothing has been committed yet.
        EXPECT_EQ(std::string(picture->begin(), picture->end()), bytes(folder / "green.png"));
        // Step 132 writes the field's contents to the path it names, again relative to the
        // database's folder.
        EXPECT_FALSE(run(132, 0x20, u"out.png"));
        EXPECT_EQ(bytes(folder / "out.png"), bytes(folder / "green.png"));
        // Paths as the steps' options mark them.
        EXPECT_FALSE(run(132, 0x20, u"filelinux:marked.png"));
        EXPECT_EQ(bytes(folder / "marked.png"), bytes(folder / "green.png"));
        // The prefix has to be taken off the name. If it were kept, a file with the prefix in its
        // name would be found here.
        EXPECT_FALSE(std::filesystem::exists(folder / "filelinux:marked.png"));
        std::ofstream(folder / "marked.txt") << "marked";
        // A step may list several paths separated by carriage returns. The first does not exist,
        // so the second is used, and the stored text shows which one it was.
        EXPECT_FALSE(run(131, 0x20, u"filelinux:missing.txt\rfilelinux:marked.txt"));
        const std::vector<uint8_t>* marked
            = window.GetDataEntryModel().GetActiveObject()->GetData().GetBinary().GetStream(Vireo::DBBinaryData::Type("FILE"));
        ASSERT_NE(marked, nullptr);
        EXPECT_EQ(std::string(marked->begin(), marked->end()), "marked");
        for (int16_t id : { 158, 159 })
            EXPECT_EQ(run(id, 0x20, u"image:green.png").Code(), 3) << id << " needs an interactive container";
        // Moves to a text field, where the same Insert Picture step has no container to work on
        // and answers 3 as well.
        ASSERT_FALSE(window.GetDataEntryModel().GotoObject(kLastName, 1));
        EXPECT_EQ(run(56, 0x20, u"image:green.png").Code(), 3) << "no container";
        EXPECT_EQ(NSModalAnswers::count(), 0u);
    });
}

// The rows of a field list by name, "name>by" for a summary's item.
std::string Names(TNDocWindow& window, TNUserFieldListData& list, TNFieldListDataBySummary* summaries = nullptr)
{
    // Turns a list of field specs into text, so that tests can compare the content and order of a
    // list in one line.
    Vireo::DBSchema& schema = window.GetFileUser().GetSchema();
    std::string out;
    for (int row = 0; row < list.GetNumElements(); ++row) {
        Vireo::DBFieldSpec spec;
        list.GetItem(row, spec);
        Vireo::unistring name;
        // A spec names an occurrence and a field. The occurrence leads to its table, whose catalog
        // gives the name; the occurrence itself is not shown, so fields of the same name look
        // alike here.
        schema.GetFieldCatalog(schema.GetAliasTable(spec.alias)).GetMemberName(Vireo::HBAbstractKey::Serial(spec.field), name);
        out += (row ? "," : "") + name.ToUTF8();
        // Only the export list can hold summary items, so it is passed a second time for these. A
        // field of 0 marks a plain row; otherwise the grouping field is added, as in
        // TotalUnits>PatientId.
        if (summaries && summaries->GetSumByFieldSpec(row).field) {
            const Vireo::DBFieldSpec& by = summaries->GetSumByFieldSpec(row);
            schema.GetFieldCatalog(schema.GetAliasTable(by.alias)).GetMemberName(Vireo::HBAbstractKey::Serial(by.field), name);
            out += ">" + name.ToUTF8();
        }
    }
    return out;
}

// Selects the source rows of these fields and moves them.
void MoveFields(TNDocWindow& window, CExportMapDialog& dialog, NSWindow* w, std::vector<const char16_t*> names)
{
    // Works on the source list the dialog shows at the moment. Fields of another table have to be
    // brought in by choosing that source first.
    Vireo::DBSchema& schema = window.GetFileUser().GetSchema();
    auto* source = NSDynamicCast<NSTableView>(w->contentView()->viewWithTag(CExportMapDialog::kSourceList));
    ASSERT_TRUE(source);
    NSIndexSet rows;
    // The rows go into an index set, so they move in the list's order and not in that of the names
    // asked for: LastName and Diagnosis arrive as Diagnosis, LastName in the layout test below.
    for (int row = 0; row < dialog.GetPicker().GetSourceCount(); ++row) {
        Vireo::DBFieldSpec spec;
        dialog.GetPicker().GetSourceField(row, spec);
        // Each name is looked up in the table of the row's own occurrence, so rows of related
        // occurrences can be found as well.
        for (const char16_t* name : names)
            if (schema.FindField(schema.GetAliasTable(spec.alias), name) == spec.field)
                rows.insert(NSUInteger(row));
    }
    source->selectRowIndexes(rows, false);
    // Calls the picker's move directly, as its button would, with the rows selected on the line
    // before.
    dialog.GetPicker().OnMove();
}

// The field order dialog on the Appointments list: the layout's fields
// first; a summary brings an item per ticked sort field, once; clearing a
// tick takes its items away; OK writes the order and the grouping back.
TEST(ImportExportCommandsTest, TheFieldOrderDialogBuildsTheOrderAndItsSummaries)
{
    // Works on the dialog's lists while it is open and notes the order after each change.
    // Afterwards the same options are used for an export.
    WithBrowseWindow(0.5, [](HeadlessApp& headless, TNDocWindow& window) {
        ASSERT_FALSE(window.GotoLayout(3));
        Vireo::DBSchema& schema = window.GetFileUser().GetSchema();
        const uint64_t table = schema.FindTable(u"Appointments");
        // Sorting is a matter of the engine's row set, hence the cast from the window's more
        // general one.
        auto* rows = dynamic_cast<Vireo::TNEngineRowSet*>(window.GetRowSet().get());
        ASSERT_TRUE(rows);
        // The sort order has to be set before the dialog is made, as its list of grouping fields
        // is filled from it: PatientId first, then ServiceCode.
        Vireo::DBSortSpec order;
        order.AddEntry({ schema.FindField(table, u"PatientId") });
        order.AddEntry({ schema.FindField(table, u"ServiceCode") });
        ASSERT_FALSE(rows->Sort(order));

        Vireo::TNExportOptions options;
        // Set so that it can be seen to survive the round through the dialog.
        options.layoutFormat = true;
        options.entries = { { { 0, 9999, 1 }, {} } }; // a field that went
        // Holds a reference to options in effect: the same object is read when the dialog opens
        // and is looked at below for what OK wrote into it.
        CExportMapDialog dialog(window, options, Vireo::TNTranslationData::FTTabSep, false, window.GetLayout().get(), false);
        std::string layoutItem, layoutFields, tableFields, moved, again, unticked, groups;
        headless.answerModal({ NSModalResponseStop, 0, [&](NSWindow* w) {
                                  layoutItem = ControlText(w, CExportMapDialog::kTablePopup);
                                  layoutFields = std::to_string(dialog.GetPicker().GetSourceCount());
                                  groups = Names(window, dialog.GetGroupByList());
                                  tableFields = std::to_string(dialog.GetExportList().GetNumElements());
                                  // Switches the source from the layout's fields to another entry
                                  // of the list, where TotalUnits can be found.
                                  dialog.GetPicker().ChooseSource(2);
                                  // Ticks both sort fields before moving, because the summary
                                  // items are made for the fields ticked at the time of the move.
                                  dialog.GetGroupByList().SetCheck(0, 0, 1, 1);
                                  dialog.GetGroupByList().SetCheck(1, 0, 1, 1);
                                  // The plain field gives one row and the summary three: itself
                                  // and one for each ticked field.
                                  MoveFields(window, dialog, w, { u"Quantity", u"TotalUnits" });
                                  moved = Names(window, dialog.GetExportList(), &dialog.GetExportList());
                                  // The same summary once more. Its row and its group items are
                                  // there already, so the order must not change.
                                  MoveFields(window, dialog, w, { u"TotalUnits" });
                                  again = Names(window, dialog.GetExportList(), &dialog.GetExportList());
                                  // Clears the tick of ServiceCode in row 1. The item
                                  // TotalUnits>ServiceCode goes with it, while the one for
                                  // PatientId stays.
                                  dialog.GetGroupByList().SetCheck(1, 0, 0, 1);
                                  NSDynamicCast<NSTableView>(w->contentView()->viewWithTag(CExportMapDialog::kGroupByList))
                                      ->clickRowColumn(0, 1);
                                  unticked = Names(window, dialog.GetExportList(), &dialog.GetExportList());
                                  CocoaPerformClick(w->contentView()->viewWithTag(1));
                              } });
        EXPECT_EQ(dialog.DoModal(), 1);
        EXPECT_EQ(layoutItem, "Current Layout (“Appointments”)");
        EXPECT_EQ(layoutFields, "9") << "the layout's nine fields";
        EXPECT_EQ(tableFields, "0") << "the entry of a field that went is not listed";
        EXPECT_EQ(groups, "PatientId,ServiceCode");
        EXPECT_EQ(moved, "Quantity,TotalUnits,TotalUnits>PatientId,TotalUnits>ServiceCode");
        EXPECT_EQ(again, moved) << "moved again, nothing is added";
        EXPECT_EQ(unticked, "Quantity,TotalUnits,TotalUnits>PatientId");
        // Quantity, the total and the total by patient. The entry with the unknown field is gone
        // from the options as well.
        ASSERT_EQ(options.entries.size(), 3u);
        EXPECT_EQ(options.entries[2].summaryBy.field, schema.FindField(table, u"PatientId"));
        // Both sort fields are written back, the second marked as not grouping, so its unticked
        // state is kept and not just left out.
        ASSERT_EQ(options.groupBy.size(), 2u);
        EXPECT_TRUE(options.groupBy[0].groups);
        EXPECT_FALSE(options.groupBy[1].groups);
        EXPECT_TRUE(options.layoutFormat);
        EXPECT_EQ(NSModalAnswers::count(), 0u);

        // The export writes the group's total in its first record.
        tn::test::TempDir out;
        ASSERT_FALSE(IMPEXP_ExportFoundSet(window, out / "a.tab", Vireo::TNTranslationData::FTTabSep, options));
        std::ifstream in((out / "a.tab").string());
        std::string first;
        std::getline(in, first);
        // Three values in a line are separated by two tabs, so the group's total is present in the
        // first record.
        EXPECT_EQ(std::count(first.begin(), first.end(), '\t'), 2) << first;
    });
}

// On a layout that shows related fields the dialog opens on them in the
// layout list's order; a related occurrence lists its fields prefixed, and
// a layout row exports with its own occurrence.
TEST(ImportExportCommandsTest, TheFieldOrderDialogOpensOnTheLayoutsFieldsInOrder)
{
    // Opens the dialog on a layout with fields of two occurrences, then switches the source to the
    // related one.
    WithBrowseWindow(0.5, [](HeadlessApp& headless, TNDocWindow& window) {
        ASSERT_FALSE(window.GotoLayout(6));
        Vireo::TNExportOptions options;
        CExportMapDialog dialog(window, options, Vireo::TNTranslationData::FTTabSep, false, window.GetLayout().get(), false);
        std::vector<std::string> layoutRows, patientRows;
        std::string layoutItem, moved;
        std::vector<std::string> dragImages;
        headless.answerModal({ NSModalResponseStop, 0, [&](NSWindow* w) {
                                  layoutItem = ControlText(w, CExportMapDialog::kTablePopup);
                                  // The null checks come first, so a list without images leaves
                                  // the vector empty and the comparison below fails.
                                  if (CMacListCtrl* chosen = dialog.GetPicker().GetDstList(); chosen && chosen->GetImageList())
                                      for (int i = 0; i < chosen->GetImageList()->GetImageCount(); ++i)
                                          dragImages.push_back(chosen->GetImageList()->GetImageName(i));
                                  // Read before anything moves or the source is changed, so these
                                  // are the rows the dialog opens with.
                                  layoutRows = tn::test::DialogListRows(*w, CExportMapDialog::kSourceList);
                                  MoveFields(window, dialog, w, { u"LastName", u"Diagnosis" });
                                  moved = Names(window, dialog.GetExportList());
                                  auto* popup = NSDynamicCast<NSPopUpButton>(w->contentView()->viewWithTag(CExportMapDialog::kTablePopup));
                                  ASSERT_TRUE(popup);
                                  // Finds the occurrence by its title, since its place in the
                                  // pop-up depends on the relationships.
                                  for (NSInteger i = 0; i < popup->numberOfItems(); ++i)
                                      if (popup->itemAtIndex(i)->title == "Patients")
                                          popup->selectItemAtIndex(i);
                                  // Makes the dialog fill the source list anew; the rows read on
                                  // the next line belong to Patients.
                                  popup->performClick(nullptr);
                                  patientRows = tn::test::DialogListRows(*w, CExportMapDialog::kSourceList);
                                  CocoaPerformClick(w->contentView()->viewWithTag(1));
                              } });
        EXPECT_EQ(dialog.DoModal(), 1);
        EXPECT_EQ(layoutItem, "Current Layout (“Appointments by Patient”)");
        EXPECT_EQ(dragImages, std::vector<std::string> { "IDB_SICN_LIST_REORDER" }) << "the chosen list's drag grip";
        // The layout's own fields come first in alphabetical order, then the related ones with
        // their occurrence in front, and not in the order they stand on the layout.
        EXPECT_EQ(layoutRows, (std::vector<std::string> { "AppointmentCount", "Date", "Diagnosis", "Method", "Quantity",
                                  "ServiceCode", "Time", "TotalUnits", "Patients::FirstName", "Patients::LastName" }));
        EXPECT_EQ(moved, "Diagnosis,LastName");
        ASSERT_FALSE(patientRows.empty());
        // Under a related occurrence the fields are listed with two colons in front, without
        // repeating the occurrence's name.
        EXPECT_EQ(patientRows.front(), "::Id");
        Vireo::DBSchema& schema = window.GetFileUser().GetSchema();
        const uint64_t patients = schema.FindTableAlias(u"Patients");
        // Entry 1 is the last name. Its spec has to carry the key of the Patients occurrence, as
        // without it the export would not know to go through the relationship.
        ASSERT_EQ(options.entries.size(), 2u);
        EXPECT_EQ(options.entries[1].field,
            (Vireo::DBFieldSpec { patients, schema.FindField(schema.GetAliasTable(patients), u"LastName"), 1 }));
    });
}

// Grouping chosen by hand: Add takes the selected source fields that can
// group (a summary cannot: 2039), every grouping field counts, and removing
// one, by the button or the delete key, takes its summary items away.
TEST(ImportExportCommandsTest, GroupingFieldsChosenByHandBringAndTakeTheirSummaryItems)
{
    // The records are unsorted, so there are no grouping fields to begin with and they are picked
    // from the source list by hand.
    WithBrowseWindow(0.5, [](HeadlessApp& headless, TNDocWindow& window) {
        ASSERT_FALSE(window.GotoLayout(3));
        Vireo::TNExportOptions options;
        CExportMapDialog dialog(window, options, Vireo::TNTranslationData::FTTabSep, true, window.GetLayout().get(), false);
        std::string okTitle, groups, order, removed, byKey;
        // Starts as true, since the button is expected to be off while nothing is selected.
        bool addEnabled = true;
        headless.answerModal({ NSModalResponseStop, 0, [&](NSWindow* w) {
                                  okTitle = ControlText(w, 1);
                                  addEnabled = dialog.IsCtlEnabled(CExportMapDialog::kAddGroupBy);
                                  auto* source = NSDynamicCast<NSTableView>(w->contentView()->viewWithTag(CExportMapDialog::kSourceList));
                                  Vireo::DBSchema& schema = window.GetFileUser().GetSchema();
                                  const uint64_t table = schema.FindTable(u"Appointments");
                                  NSIndexSet rows;
                                  // Collects the rows of three fields of which one is a summary.
                                  // They are selected together, so the refusal of one must not
                                  // stop the others.
                                  for (int row = 0; row < dialog.GetPicker().GetSourceCount(); ++row) {
                                      Vireo::DBFieldSpec spec;
                                      dialog.GetPicker().GetSourceField(row, spec);
                                      for (const char16_t* name : { u"PatientId", u"Method", u"TotalUnits" })
                                          if (schema.FindField(table, name) == spec.field)
                                              rows.insert(NSUInteger(row));
                                  }
                                  source->selectRowIndexes(rows, false);
                                  // The alert for the summary appears within this click and is
                                  // answered from the queue. The two ordinary fields are added all
                                  // the same.
                                  CocoaPerformClick(w->contentView()->viewWithTag(CExportMapDialog::kAddGroupBy));
                                  groups = Names(window, dialog.GetGroupByList());
                                  // Both grouping fields count without being ticked, so the total
                                  // brings one item for each of them.
                                  MoveFields(window, dialog, w, { u"TotalUnits" });
                                  order = Names(window, dialog.GetExportList(), &dialog.GetExportList());
                                  auto* group = NSDynamicCast<NSTableView>(w->contentView()->viewWithTag(CExportMapDialog::kGroupByList));
                                  // Row 0 is PatientId. Removing it must take its summary item out
                                  // of the export list and leave the one for Method.
                                  group->selectRowIndexes({ 0 }, false);
                                  CocoaPerformClick(w->contentView()->viewWithTag(CExportMapDialog::kRemoveGroupBy));
                                  removed = Names(window, dialog.GetExportList(), &dialog.GetExportList());
                                  // After the removal Method has moved up into row 0, so the same
                                  // index now means the other field.
                                  group->selectRowIndexes({ 0 }, false);
                                  // A delete key event built by hand and given to the list itself,
                                  // so it does not depend on which view has the focus.
                                  auto del = NSEvent::keyEvent(NSEventTypeKeyDown, {}, 0, 0, 0, "\x7f", "\x7f", false, 51);
                                  group->keyDown(*del);
                                  byKey = Names(window, dialog.GetExportList(), &dialog.GetExportList());
                                  CocoaPerformClick(w->contentView()->viewWithTag(1));
                              } });
        headless.answerModal({ NSAlertFirstButtonReturn, 0, nullptr }); // 2039 for the summary
        EXPECT_EQ(dialog.DoModal(), 1);
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        EXPECT_EQ(okTitle, "Export");
        EXPECT_FALSE(addEnabled) << "nothing selected yet";
        EXPECT_EQ(groups, "PatientId,Method");
        EXPECT_EQ(order, "TotalUnits,TotalUnits>PatientId,TotalUnits>Method");
        EXPECT_EQ(removed, "TotalUnits,TotalUnits>Method");
        EXPECT_EQ(byKey, "TotalUnits");
        // OK was pressed with the groups gone, so none may be written back to the options.
        ASSERT_EQ(options.groupBy.size(), 0u) << "both grouping fields were removed";
    });
}

// Refusals and the per-type controls: a container into a text file is
// refused once (3900) and the rest of the move goes on, into a database
// file it goes; OK with nothing to export is 410 and the dialog stays; the
// character set shows the entry of the stored set and is fixed for XML; a
// dBASE file takes no layout formats; Cancel changes no option.
TEST(ImportExportCommandsTest, TheFieldOrderDialogRefusesWhatTheTypeCannotTake)
{
    // One dialog per row of the table, each with options of its own, so that the cases do not
    // affect each other.
    WithBrowseWindow(0.5, [](HeadlessApp& headless, TNDocWindow& window) {
        using TD = Vireo::TNTranslationData;
        // storedSet is the character set in the options before and savedSet the one afterwards.
        // alerts is how many refusals to answer, and an empty order stands for a dialog that ends
        // in Cancel.
        const struct {
            const char* what;
            Vireo::QuadChar type;
            std::vector<const char16_t*> moved;
            int16_t storedSet, savedSet;
            int alerts;
            std::string order;
            const char* charset;
            bool charsetEnabled, layoutFormatEnabled;
        } table[] = {
            { "a container into text", TD::FTCommaSep, { u"Photo", u"Id", u"Phone" }, 7, 2, 1, "Id,Phone", "Windows (ANSI)", true, true },
            { "a container into a database file", TD::FTTNNova, { u"Photo", u"Id" }, 5, 3, 0, "Id,Photo", "Unicode (UTF-16)", false, true },
            { "nothing to export", TD::FTTabSep, {}, 5, 5, 1, "", "Unicode (UTF-8)", true, true },
            { "XML", TD::FTXML, { u"Id" }, 0, 5, 0, "Id", "Unicode (UTF-8)", false, true },
            { "dBASE", TD::FTDBase, { u"Id" }, 6, 6, 0, "Id", "Japanese (Shift-JIS)", true, false },
            { "dBASE, cancelled", TD::FTDBase, {}, 6, 6, 1, "", "Japanese (Shift-JIS)", true, false },
        };
        // The rows cover text, database, XML and dBASE types. The last two rows share a type and
        // differ in whether anything was moved.
        for (const auto& row : table) {
            Vireo::TNExportOptions options;
            options.characterSet = row.storedSet;
            options.layoutFormat = true;
            // No layout is given, so the source list starts with the table's fields, the container
            // Photo among them.
            CExportMapDialog dialog(window, options, row.type, false, nullptr, false);
            std::string order, charset, groups;
            bool charsetEnabled = false, layoutFormatEnabled = false;
            headless.answerModal({ NSModalResponseStop, 0, [&](NSWindow* w) {
                                      // The grouping list is asked for its first row although the
                                      // records are unsorted: the row then holds a note instead of
                                      // a field.
                                      auto* group = NSDynamicCast<NSTableView>(w->contentView()->viewWithTag(CExportMapDialog::kGroupByList));
                                      auto value = group->dataSource()->tableViewObjectValueForTableColumnRow(
                                          *group, group->tableColumns().at(0).get(), 0);
                                      if (auto* text = NSDynamicCast<NSString>(value.get()))
                                          groups = text->UTF8String();
                                      charset = ControlText(w, CExportMapDialog::kCharacterSet);
                                      charsetEnabled = dialog.IsCtlEnabled(CExportMapDialog::kCharacterSet);
                                      layoutFormatEnabled = dialog.IsCtlEnabled(CExportMapDialog::kLayoutFormat);
                                      // A container among the fields may bring its refusal here.
                                      // The rest of the selection still moves, which is why Id and
                                      // Phone arrive without Photo.
                                      MoveFields(window, dialog, w, row.moved);
                                      order = Names(window, dialog.GetExportList());
                                      // With something to export this closes the dialog. With an
                                      // empty order it only brings the alert, and the dialog stays
                                      // open.
                                      CocoaPerformClick(w->contentView()->viewWithTag(1));
                                      // The dialog that refused OK is left by Cancel; without this
                                      // click it would stay open.
                                      if (row.alerts && order.empty())
                                          CocoaPerformClick(w->contentView()->viewWithTag(2));
                                  } });
            // As many alerts as the case expects are queued behind the dialog, whether they come
            // from the move or from OK.
            for (int a = 0; a < row.alerts; ++a)
                headless.answerModal({ NSAlertFirstButtonReturn, 0, nullptr });
            const long result = dialog.DoModal();
            // The result is the number of the button that closed the dialog: 1 for OK, 2 for
            // Cancel.
            EXPECT_EQ(result, row.order.empty() ? 2 : 1) << row.what;
            EXPECT_EQ(NSModalAnswers::count(), 0u) << row.what;
            EXPECT_EQ(order, row.order) << row.what;
            EXPECT_EQ(charset, row.charset) << row.what;
            EXPECT_EQ(groups, "<Records are not sorted>") << row.what;
            EXPECT_EQ(charsetEnabled, row.charsetEnabled) << row.what;
            EXPECT_EQ(layoutFormatEnabled, row.layoutFormatEnabled) << row.what;
            // Only OK writes the options: a cancelled dialog leaves them as they were.
            EXPECT_EQ(options.layoutFormat, row.type != TD::FTDBase || row.order.empty()) << row.what;
            // OK writes the set that was shown: 7 becomes 2 for text, 5 becomes 3 for a database
            // file and 0 becomes 5 for XML. After Cancel the stored number stays as it was.
            EXPECT_EQ(options.characterSet, row.savedSet) << row.what;
        }
    });
}

// File > Save Records as Excel: a sheet named after the layout, a row of
// the layout's field names, a row per record of the found set.
TEST(ImportExportCommandsTest, SaveAsExcelWritesTheLayoutsFieldsForTheFoundSet)
{
    // The workbook is read by python's openpyxl, so the check does not rest on the program's own
    // reading of the format.
    WithBrowseWindow(0.5, [](HeadlessApp& headless, TNDocWindow& window) {
        ASSERT_FALSE(window.GotoLayout(3));
        ASSERT_TRUE(AppCommandEnabled(&window, 50281, Scripted::No));
        tn::test::TempDir out;
        std::string proposed;
        headless.answerModal({ NSModalResponseOK, 0, [&](NSWindow* w) {
                                  auto* panel = NSDynamicCast<NSSavePanel>(w);
                                  proposed = panel->nameFieldStringValue();
                                  panel->setURL(out / "visits.xlsx");
                              } });
        EXPECT_TRUE(AppExecuteCommand(&window, 50281, Scripted::No, Confirm::Yes));
        EXPECT_EQ(proposed, "Untitled.xlsx");
        // Prints two lines: the sheet names with the number of rows, and the values of the first
        // row.
        std::string script = "import openpyxl, sys; wb = openpyxl.load_workbook(sys.argv[1]); ws = wb.active; "
                             "print(wb.sheetnames, ws.max_row); print([c.value for c in next(ws.iter_rows())])";
        std::string read = tn::test::CommandOutput("/usr/bin/python3 -c \"" + script + "\" '" + (out / "visits.xlsx").string() + "'");
        Vireo::DBSchema& schema = window.GetFileUser().GetSchema();
        uint64_t table = schema.FindTable(u"Appointments");
        std::string names;
        // Builds the row of names in the form python prints a list of strings in, with quotes and
        // commas, so that the two texts can be compared directly.
        for (uint64_t field : IMPEXP_LayoutFields(window)) {
            Vireo::unistring name;
            schema.GetFieldCatalog(table).GetMemberName(Vireo::HBAbstractKey::Serial(field), name);
            names += (names.empty() ? "'" : ", '") + name.ToUTF8() + "'";
        }
        // A layout with several fields makes sure that the separators are part of the comparison.
        EXPECT_GE(IMPEXP_LayoutFields(window).size(), 2u);
        // One row more than the found set has records, for the row with the field names.
        EXPECT_EQ(read, "['Appointments'] " + std::to_string(window.GetRowSet()->GetRowCount() + 1) + "\n[" + names + "]\n");
    });
}

// The panel's choices: the current record only, and a sheet named in the
// options dialog its button opens.
TEST(ImportExportCommandsTest, SaveAsExcelSavesTheCurrentRecordOnASheetNamedInItsOptions)
{
    // Uses the controls in the panel's accessory view: a pop-up for the scope and a button for the
    // options.
    WithBrowseWindow(0.5, [](HeadlessApp& headless, TNDocWindow& window) {
        ASSERT_FALSE(window.GotoLayout(3));
        // Moves off the first record, so that the current record is not simply the start of the
        // found set.
        ASSERT_FALSE(window.GotoRecord(4));
        tn::test::TempDir out;
        headless.answerModal({ NSModalResponseOK, 0, [&](NSWindow* w) {
                                  auto* panel = NSDynamicCast<NSSavePanel>(w);
                                  NSView* accessory = panel->accessoryView();
                                  ASSERT_NE(accessory, nullptr);
                                  // The controls are recognised by class, and the button by its
                                  // title too, since the view may hold other buttons.
                                  for (const NSRef<NSView>& v : accessory->subviews()) {
                                      if (auto* scope = NSDynamicCast<NSPopUpButton>(v.get())) {
                                          // Item 1 stands for the current record alone.
                                          scope->selectItemAtIndex(1);
                                          scope->performClick(nullptr);
                                      } else if (auto* button = NSDynamicCast<NSButton>(v.get());
                                                 button && button->title() == "Specify Options\u2026") {
                                          // The answer for the options dialog, made here because
                                          // it is needed in the middle of the panel's action.
                                          NSModalAnswer options;
                                          options.response = NSModalResponseStop;
                                          options.action = [](NSWindow* dialog) {
                                              NSDynamicCast<NSControl>(dialog->contentView()->viewWithTag(106))
                                                  ->setStringValue("Fifth visit");
                                              CocoaPerformClick(dialog->contentView()->viewWithTag(1));
                                          };
                                          // Queued just before the click: the dialog opens and
                                          // closes within performClick, while the panel waits.
                                          headless.answerModal(options);
                                          button->performClick(nullptr);
                                      }
                                  }
                                  panel->setURL(out / "one.xlsx");
                              } });
        EXPECT_TRUE(AppExecuteCommand(&window, 50281, Scripted::No, Confirm::Yes));
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "the options dialog was shown";
        std::string script = "import openpyxl, sys; wb = openpyxl.load_workbook(sys.argv[1]); ws = wb.active; "
                             "print(wb.sheetnames, ws.max_row)";
        // Two rows: the field names and one record, however many the found set has.
        EXPECT_EQ(tn::test::CommandOutput("/usr/bin/python3 -c \"" + script + "\" '" + (out / "one.xlsx").string() + "'"),
            "['Fifth visit'] 2\n");
    });
}

// File > Save a Copy: the panel proposes a copy's name, the kind chosen in
// it is written and remembered; Cancel writes nothing.
TEST(ImportExportCommandsTest, SaveACopyWritesTheKindChosenInThePanel)
{
    // Saves one copy, then opens the panel again and cancels, to see what it remembered of the
    // first time.
    WithBrowseWindow(0.5, [](HeadlessApp& headless, TNDocWindow& window) {
        ASSERT_TRUE(AppCommandEnabled(&window, 49224, Scripted::No));
        tn::test::TempDir out;
        std::string proposed;
        long shownKind = -1;
        // Makes the panel's answer for a kind and a button. The inner lambda copies kind, which
        // belongs to this call, and refers to the test's own locals for the rest, as they live on
        // until the command has run.
        auto answer = [&](long kind, bool ok) {
            NSModalAnswer a;
            a.response = ok ? NSModalResponseOK : NSModalResponseCancel;
            a.action = [&, kind](NSWindow* w) {
                auto* panel = NSDynamicCast<NSSavePanel>(w);
                proposed = panel->nameFieldStringValue();
                for (const NSRef<NSView>& v : panel->accessoryView()->subviews())
                    if (auto* kinds = NSDynamicCast<NSPopUpButton>(v.get())) {
                        // Read before the new kind is selected, so it is the one the panel offers
                        // by itself.
                        shownKind = kinds->indexOfSelectedItem();
                        kinds->selectItemAtIndex(kind);
                    }
                panel->setURL(out / "Compacted.tnp12");
            };
            return a;
        };
        headless.answerModal(answer(1, true));
        EXPECT_TRUE(AppExecuteCommand(&window, 49224, Scripted::No, Confirm::Yes));
        EXPECT_EQ(proposed, "Praxis Copy.tnp12");
        // The copy holds the file's records (its own collation keeps sqlite3 to plain reads).
        auto rows = [](const std::filesystem::path& file) {
            // Counts the records of one table with the command-line tool, which opens the copy as
            // any other database.
            return tn::test::CommandOutput("sqlite3 '" + file.string() + "' 'SELECT count(*) FROM r1'");
        };
        EXPECT_EQ(rows(out / "Compacted.tnp12"), rows(window.GetFileUser().GetFile().GetPath()));
        // A failing tool would give an empty text for both files and make them look equal; this
        // rules it out.
        EXPECT_NE(rows(out / "Compacted.tnp12"), "");
        // Removed, so that a file found after the cancelled panel would have to come from that
        // command.
        std::filesystem::remove(out / "Compacted.tnp12");
        headless.answerModal(answer(0, false));
        EXPECT_TRUE(AppExecuteCommand(&window, 49224, Scripted::No, Confirm::Yes));
        // The first panel chose kind 1, and it is selected again although the command was started
        // anew.
        EXPECT_EQ(shownKind, 1) << "the last kind is offered again";
        EXPECT_FALSE(std::filesystem::exists(out / "Compacted.tnp12"));
        EXPECT_EQ(NSModalAnswers::count(), 0u);
    });
}

// What Save a Copy refuses before writing, the question when the volume
// is short of room, a panel without the kinds, and the self-contained kind.
TEST(ImportExportCommandsTest, SaveACopyRefusesAsksAndWritesEachKind)
{
    // Calls SaveACopy and CheckDiskSpace directly, because the flags and error codes looked at
    // here are not visible through the menu command.
    WithBrowseWindow(0.5, [](HeadlessApp& headless, TNDocWindow& window) {
        Vireo::DBFileUser& user = window.GetFileUser();
        const std::filesystem::path own = user.GetFile().GetPath();
        tn::test::TempDir out;
        // The error code 800 is general; the reason is in the nested code attached to it. An error
        // without such details gives -1, which no expectation here accepts.
        auto nested = [](const Vireo::DBError& e) {
            Vireo::DBFileError info;
            return Vireo::DBFileError::Retrieve(e, info) ? info.nested : int16_t(-1);
        };

        // Asks for a copy onto the open file itself, which has to be refused before anything is
        // written.
        std::filesystem::path path = own;
        int32_t kind = kSaveCopyPlain;
        // kind and path are passed by reference, since the panel may change them. They are
        // therefore set again before the calls that depend on them.
        Vireo::DBError e = SaveACopy(user, path, kind, kSaveCopyPerform);
        EXPECT_EQ(e.Code(), 800);
        EXPECT_EQ(nested(e), 20407);

        path = out / "engine.tnp12";
        // The hook that decides whether new databases may be made is kept and put back right after
        // the call.
        auto* saved = OpenMgr::sMayMakeNewDatabases;
        OpenMgr::sMayMakeNewDatabases = [] { return false; };
        // The flag for asking is set too, yet no answer is queued: the refusal has to come before
        // the panel.
        EXPECT_EQ(SaveACopy(user, path, kind, kSaveCopyPerform | kSaveCopyAsk).Code(), 2022);
        OpenMgr::sMayMakeNewDatabases = saved;
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "nothing is asked";
        EXPECT_FALSE(std::filesystem::exists(path));

        // The folder does not exist, so the failure comes from the engine when it tries to make
        // the file.
        path = out / "missing" / "copy.tnp12";
        e = SaveACopy(user, path, kind, kSaveCopyPerform);
        EXPECT_EQ(e.Code(), 800) << "an engine failure is reported on the copy's path";
        EXPECT_FALSE(std::filesystem::exists(path));

        // The step option dialog's call: no kinds in the panel, the name as given, nothing written.
        std::string proposed;
        // Starts as true and is expected to be false, so a panel that was not shown is noticed.
        bool accessory = true;
        headless.answerModal({ NSModalResponseOK, 0, [&](NSWindow* w) {
            auto* panel = NSDynamicCast<NSSavePanel>(w);
            proposed = panel->nameFieldStringValue();
            accessory = panel->accessoryView() != nullptr;
            panel->setURL(out / "Chosen.tnp12");
        } });
        // The path goes in as the open file's, from which the panel takes its proposal, and comes
        // out as the file chosen.
        path = own;
        kind = kSaveCopyCompacted;
        // Without kSaveCopyPerform the call just asks. The kept name gives Praxis.tnp12 where the
        // menu command proposes Praxis Copy.tnp12.
        EXPECT_FALSE(SaveACopy(user, path, kind, kSaveCopyAsk | kSaveCopyKeepName | kSaveCopyNoAccessory));
        EXPECT_EQ(proposed, "Praxis.tnp12");
        EXPECT_FALSE(accessory);
        EXPECT_EQ(path, out / "Chosen.tnp12");
        // The panel had no pop-up for the kind, so the value passed in has to come back unchanged.
        EXPECT_EQ(kind, kSaveCopyCompacted);
        EXPECT_FALSE(std::filesystem::exists(path));

        // Room for the file and the extra bytes passes unasked; one byte
        // short asks, and only going on (the alert's second button) goes on.
        static int64_t sFree = 0;
        // Replaces the question about free room by a number the test sets. The variable is static
        // so that the lambda can use it without a capture.
        Vireo::UniversalPath::SetFreeSpaceSource([](const std::string&) { return sFree; });
        constexpr int64_t kExtra = 4096;
        // The limit itself: the file's size plus the extra bytes is still enough and must not
        // bring the question.
        sFree = int64_t(std::filesystem::file_size(own)) + kExtra;
        EXPECT_FALSE(CheckDiskSpace(user, out / "x.tnp12", kExtra)) << "exactly enough";
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        // One byte below the limit. The question comes and is answered twice, first with going on,
        // then with the button that stops.
        sFree -= 1;
        headless.answerModal({ NSAlertSecondButtonReturn, 0, nullptr });
        EXPECT_FALSE(CheckDiskSpace(user, out / "x.tnp12", kExtra));
        headless.answerModal({ NSAlertFirstButtonReturn, 0, nullptr });
        // Stopping gives error 1, the same as a cancelled dialog elsewhere in this file.
        EXPECT_EQ(CheckDiskSpace(user, out / "x.tnp12", kExtra).Code(), 1);
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        // A negative number stands for a volume whose free room is unknown; no question is asked
        // then.
        sFree = -1;
        EXPECT_FALSE(CheckDiskSpace(user, out / "x.tnp12", kExtra)) << "a volume that cannot be told is left to the copy";
        // Back to the real source, which the next lines compare with the operating system's
        // answer.
        Vireo::UniversalPath::SetFreeSpaceSource(nullptr);
        // The room open to ordinary users is the number of available blocks times the fragment
        // size. A difference of up to 64 MiB is allowed.
        struct statvfs volume {};
        ASSERT_EQ(statvfs(out.path().c_str(), &volume), 0);
        // Other programs write to the volume meanwhile: near, not equal.
        EXPECT_NEAR(double(Vireo::UniversalPath::FreeSpaceOnVol(out.path().string())),
            double(int64_t(volume.f_bavail) * int64_t(volume.f_frsize)), 64.0 * 1024 * 1024)
            << "the real volume again";

        // The copy of a downloaded hosted file is no such copy; the open file keeps its tag.
        Vireo::HBFile& stored = user.GetFile().GetHBFile();
        // A tag of the kind kept in a file that came from a host. Only its bytes matter here, as
        // they are written and read back unchanged.
        const std::string tagText = "db.praxis.test:5432/Praxis";
        const std::vector<uint8_t> tag(tagText.begin(), tagText.end());
        // Written into the open file's status area, where the copy would pick it up along with
        // everything else.
        ASSERT_FALSE(stored.Put(Vireo::KStatus + Vireo::KHostedTag, tag));
        path = out / "Tagged.tnp12";
        kind = kSaveCopyPlain;
        ASSERT_FALSE(SaveACopy(user, path, kind, kSaveCopyPerform));
        std::vector<uint8_t> kept;
        // The tag is taken out of the copy and not out of the source, so the open file must still
        // have it.
        EXPECT_FALSE(stored.Get(Vireo::KStatus + Vireo::KHostedTag, kept));
        EXPECT_EQ(kept, tag);
        {
            Vireo::RefCountedObjPtr<Vireo::DBFile> copy;
            ASSERT_FALSE(Vireo::DBFile::Open(path, Vireo::HBFile::kReadOnly, copy));
            // Starts with one element, so that the check for emptiness depends on the read having
            // replaced it.
            std::vector<uint8_t> copied { 1 };
            copy->GetHBFile().Get(Vireo::KStatus + Vireo::KHostedTag, copied);
            EXPECT_TRUE(copied.empty()) << "the copy carries no hosted tag";
        }
        // Puts an empty tag in place of the one set above, so that the following copy starts from
        // a file without it.
        ASSERT_FALSE(stored.Put(Vireo::KStatus + Vireo::KHostedTag, {}));

        // The self-contained kind opens the copy once and closes it again.
        const size_t files = user.GetSession().GetFileUserCount();
        path = out / "Whole.tnp12";
        kind = kSaveCopySelfContained;
        EXPECT_FALSE(SaveACopy(user, path, kind, kSaveCopyPerform));
        EXPECT_EQ(user.GetSession().GetFileUserCount(), files);
        const std::string count = "SELECT count(*) FROM r1";
        // The copied file must have as many records in this table as the open one, counted by the
        // same command on both.
        EXPECT_EQ(tn::test::CommandOutput("sqlite3 '" + path.string() + "' '" + count + "'"),
            tn::test::CommandOutput("sqlite3 '" + own.string() + "' '" + count + "'"));
    });
}

// Every kind of copy passes the outside tool's integrity check and holds
// what the open file holds, which the copy leaves as it was.
TEST(ImportExportCommandsTest, EachKindOfCopyDumpsAsTheOpenFile)
{
    // Goes through the four kinds of copy and compares a complete dump of each with the open
    // file's.
    WithBrowseWindow(0.5, [](HeadlessApp&, TNDocWindow& window) {
        Vireo::DBFileUser& user = window.GetFileUser();
        const std::filesystem::path own = user.GetFile().GetPath();
        tn::test::TempDir out;
        // The outside tool with the program's collations loaded.
        const auto sqlite = [](const std::filesystem::path& file, const std::string& command) {
            return tn::test::Cli(file, command, true);
        };
        // Taken once before the first copy and used as the yardstick for the copies and for the
        // source alike.
        const std::string before = sqlite(own, ".dump");
        // Makes sure that the dump holds tables and not merely an error message, which could be
        // the same for two files.
        ASSERT_NE(before.find("CREATE TABLE"), std::string::npos);
        const struct {
            int32_t kind;
            const char* name;
        } kinds[] = { { kSaveCopyPlain, "Plain" }, { kSaveCopyCompacted, "Compacted" },
            { kSaveCopyCompressed, "Compressed" }, { kSaveCopySelfContained, "Whole" } };
        for (const auto& k : kinds) {
            SCOPED_TRACE(k.name);
            std::filesystem::path path = out / (std::string(k.name) + ".tnp12");
            // A local copy of the kind, because the parameter is taken by reference and the case
            // table is const.
            int32_t kind = k.kind;
            ASSERT_FALSE(SaveACopy(user, path, kind, kSaveCopyPerform));
            EXPECT_EQ(sqlite(path, "PRAGMA integrity_check"), "ok");
            // A dump is text made from schema and content, so it is the same for a compacted or
            // compressed copy although the files differ in size and page order.
            EXPECT_EQ(sqlite(path, ".dump"), before);
            EXPECT_EQ(sqlite(own, ".dump"), before) << "the open file is unchanged";
        }
    });
}

// Import Records as a script step without a dialog: the step's file beside
// the database, into the layout's table; a missing file stops the script
// with an error and adds nothing. A path list takes the place of the file.
TEST(ImportExportCommandsTest, TheImportRecordsStepReadsItsFileWithoutAsking)
{
    // Calls the step's function directly with three steps: a missing file, an existing file, and a
    // list of paths.
    WithBrowseWindow(0.5, [](HeadlessApp&, TNDocWindow& window) {
        IMPEXP_Install();
        ASSERT_FALSE(window.GotoLayout(3));
        std::filesystem::path folder = window.GetFileUser().GetFile().GetPath().parent_path();
        std::ofstream(folder / "more.tab") << "ServiceCode\tQuantity\nX5555\t4\n";
        const std::vector<std::string> before = ServiceCodes(window);
        Vireo::TNScriptStep step(35);
        // With this bit the step goes by its own file and matching, so no answers are queued in
        // the whole test.
        step.optionBits = Vireo::TNScriptStep::kWithoutDialog;
        step.SetTextData(1, u"missing.tab");
        auto* runtime = dynamic_cast<DSScriptRuntimeBase*>(window.GetScriptRuntime());
        ASSERT_NE(runtime, nullptr);
        // An error is expected here, and the comparison after it shows that the table was left
        // alone.
        EXPECT_TRUE(IMPEXP_ImportRecordsStep(*runtime, step));
        EXPECT_EQ(ServiceCodes(window), before);
        step.SetTextData(1, u"more.tab");
        EXPECT_FALSE(IMPEXP_ImportRecordsStep(*runtime, step));
        // The new record gets an Id and sorts last, so the expected list is the old one with the
        // new code at its end.
        std::vector<std::string> after = before;
        after.push_back("X5555");
        EXPECT_EQ(ServiceCodes(window), after);
        // The path list the step's file dialog writes wins: its first file that exists.
        std::ofstream(folder / "again.tab") << "ServiceCode\tQuantity\nX6666\t1\n";
        // A second step object, so that nothing of the first one's settings is carried over.
        Vireo::TNScriptStep listed(35);
        listed.optionBits = Vireo::TNScriptStep::kWithoutDialog;
        listed.SetTextData(1, u"more.tab");
        // Both a file and a path list are given. more.tab exists and would add X5555 again; the
        // list's second path is used instead, as its first does not exist.
        listed.SetTextData(Vireo::TNScriptStep::kPathList, u"file:missing.tab\rfile:again.tab");
        EXPECT_FALSE(IMPEXP_ImportRecordsStep(*runtime, listed));
        after.push_back("X6666");
        EXPECT_EQ(ServiceCodes(window), after);
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        // Takes the handlers installed at the start out again, since they are shared by the tests
        // of this process.
        for (int16_t id : { 35, 36, 143 })
            DSScriptRuntimeBase::SetStepHandler(id, nullptr);
    });
}

// Export Records as a script step: its text in UTF-8, or with stored
// export options (0x8000) in their character set.
TEST(ImportExportCommandsTest, TheExportRecordsStepWritesTheCharacterSetOfItsStoredOptions)
{
    // Exports the same column three times, once plain and twice as UTF-16, and derives the
    // expected wide bytes from the plain file.
    WithBrowseWindow(0.5, [](HeadlessApp&, TNDocWindow& window) {
        ASSERT_FALSE(window.GotoLayout(3));
        const std::filesystem::path folder = window.GetFileUser().GetFile().GetPath().parent_path();
        auto* runtime = dynamic_cast<DSScriptRuntimeBase*>(window.GetScriptRuntime());
        ASSERT_NE(runtime, nullptr);
        // Read in binary mode from the database's folder, where the step writes its files.
        const auto bytes = [&](const char* name) {
            std::ifstream in(folder / name, std::ios::binary);
            return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        };
        Vireo::TNScriptStep step(36);
        step.optionBits = Vireo::TNScriptStep::kWithoutDialog;
        step.SetTextData(8, u"ServiceCode");
        // A character set is given here already, but the bit that makes it count is not set, so
        // the first file must still be UTF-8.
        step.SetNumericData(9, 4);
        step.SetTextData(1, u"plain.tab");
        ASSERT_FALSE(IMPEXP_ExportRecordsStep(*runtime, step));
        const std::string plain = bytes("plain.tab");
        ASSERT_FALSE(plain.empty());
        // ASCII text in UTF-16 has a zero byte in each unit, so the absence of zeros shows that
        // the stored 4 was ignored.
        EXPECT_EQ(plain.find('\0'), std::string::npos);
        // Stored code 3 is UTF-16 in this machine's byte order, 4 in the other.
        const bool little = std::endian::native == std::endian::little;
        for (const int16_t code : { 3, 4 }) {
            SCOPED_TRACE(code);
            // On a little-endian machine code 3 gives little and code 4 big; on a big-endian one
            // it is the other way round. The comparison covers the four combinations.
            const bool writtenLittle = (code == 3) == little;
            std::string wide = writtenLittle ? "\xFF\xFE" : "\xFE\xFF";
            // Widens each byte to a unit of two: X, 0x58, becomes 58 00 or 00 58. This holds for
            // ASCII, which the service codes consist of; letters of several UTF-8 bytes would need
            // decoding.
            for (char c : plain)
                wide += writtenLittle ? std::string { c, '\0' } : std::string { '\0', c };
            // Now the stored options count, and slot 9 is read as the character set.
            step.optionBits |= 0x8000;
            step.SetNumericData(9, code);
            step.SetTextData(1, u"wide.tab");
            ASSERT_FALSE(IMPEXP_ExportRecordsStep(*runtime, step));
            EXPECT_EQ(bytes("wide.tab"), wide);
        }
    });
}

// Cancel (Escape) while the records go in stops the import with error 1
// and adds none of them.
TEST(ImportExportCommandsTest, CancelWhileImportingAddsNothing)
{
    // Imports the same file twice, cancelled by the Escape key and then left alone. The second run
    // shows that the first was stopped by the key and not by the file.
    WithBrowseWindow(0.5, [](HeadlessApp& headless, TNDocWindow& window) {
        ASSERT_FALSE(window.GotoLayout(3));
        tn::test::TempDir sources;
        std::filesystem::path csv = sources / "many.csv";
        {
            // In a block of its own, so that the stream is closed and the whole file written
            // before the import reads it.
            std::ofstream out(csv);
            out << "ServiceCode,Quantity\n";
            for (int i = 0; i < 3000; ++i)
                out << "X" << i << "," << i % 7 << "\n";
        }
        const std::vector<std::string> before = ServiceCodes(window);
        TNTaskHandler& tasks = TNTaskHandler::GetDefaultHandler();
        // Makes the task handler look for events at each opportunity, so that the key is noticed
        // however fast the import runs. It is turned off again after the command.
        tasks.SetPollAlways(true);
        headless.answerModal(PickFile(csv));
        headless.answerModal(Press(1));
        NSModalAnswer map = Press(1);
        // Keeps the plain OK click, as map.action is replaced on the next line.
        auto press = map.action;
        // The key is sent after the click returns. The click brings the import options, answered
        // from the queue, so sending it earlier could let that dialog take the Escape meant for
        // the import.
        map.action = [&, press](NSWindow* w) {
            press(w);
            headless.keyDown("\x1b", 53);
        };
        headless.answerModal(map);
        headless.answerModal(Press(1)); // the import options
        EXPECT_TRUE(AppExecuteCommand(&window, 50170, Scripted::No, Confirm::Yes));
        tasks.SetPollAlways(false);
        EXPECT_EQ(ServiceCodes(window), before);
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "no summary after Cancel";

        // Left alone, the same file goes in whole.
        std::vector<std::string> summary;
        // Five answers this time, the last for the summary that a cancelled import does not show.
        headless.answerModal(PickFile(csv));
        headless.answerModal(Press(1));
        headless.answerModal(Press(1));
        headless.answerModal(Press(1));
        headless.answerModal(Press(1, &summary, { 103 }));
        EXPECT_TRUE(AppExecuteCommand(&window, 50170, Scripted::No, Confirm::Yes));
        EXPECT_EQ(summary, std::vector<std::string> { "3000" });
        // Exactly the file's 3000 records more, so nothing of the cancelled run was left in the
        // table either.
        EXPECT_EQ(ServiceCodes(window).size(), before.size() + 3000);
    });
}

// A file of another kind opened as a database: a new file beside it holds
// its records with a form and a list, and a window shows the list; the
// panel's Cancel, XML and a failed import leave no file.
TEST(ImportExportCommandsTest, AForeignFileOpensAsANewDatabaseOfItsRecords)
{
    // Converts a text file into a new database with and without the panel, then tries the ways in
    // which it must not leave a file.
    WithBrowseWindow(0.5, [](HeadlessApp& headless, TNDocWindow&) {
        tn::test::TempDir dir;
        const std::filesystem::path csv = dir / "waiting list.csv";
        std::ofstream(csv) << "Name,Since,Phone\nAnna Graf,2026-11-02,0711 22\nJonas Kern,2026-12-01,0711 23\n";
        // Picks the choice for field names in the first-row question and confirms. It is const and
        // queued twice, once for each conversion.
        const NSModalAnswer names { NSModalResponseStop, 0, [](NSWindow* w) {
                                       CocoaPerformClick(w->contentView()->viewWithTag(104));
                                       CocoaPerformClick(w->contentView()->viewWithTag(1));
                                   } };
        std::string proposed;
        // Takes the proposed name as it is. The folder is added here, as the field holds the name
        // alone.
        headless.answerModal({ NSModalResponseOK, 0, [&](NSWindow* w) {
                                  auto* panel = NSDynamicCast<NSSavePanel>(w);
                                  proposed = panel->nameFieldStringValue();
                                  panel->setURL(dir / proposed);
                              } });
        headless.answerModal(names);
        TNAppSession* session = dynamic_cast<CTNNovaApp*>(gCMacApp)->GetSession();
        // Open files of the session before the first conversion; the checks below count from this
        // number.
        const size_t files = session->GetFileUserCount();
        // The type is left open, so it follows from the file, and without a target the panel asks
        // where to put the database.
        ASSERT_FALSE(TNImportManagerUI::PerformOpenFileImport(csv, Vireo::TNTranslationData::FTAllAvailable, nullptr, false));
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        EXPECT_EQ(proposed, "waiting list.tnp12");
        EXPECT_EQ(session->GetFileUserCount(), files + 1);
        // The window that is in front after the conversion is expected to be the new file's.
        auto* shown = dynamic_cast<TNDocWindow*>(CTNNovaApp::TopDocumentWindow(false, true));
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->GetLayout()->GetName().ToUTF8(), "waiting_list List");
        EXPECT_EQ(shown->GetRowSet()->GetRowCount(), 2);
        Vireo::TNLayoutCatalog& layouts = shown->GetFileUser().GetLayoutCatalog();
        ASSERT_EQ(layouts.Count(), 2u) << "a form and a list";
        Vireo::DBSchema& schema = shown->GetFileUser().GetSchema();
        // From the layout to its occurrence and on to the table, so the fields below are those of
        // the table the window shows.
        const uint64_t table = schema.GetAliasTable(schema.FindTableAlias(shown->GetLayout()->GetTableAliasKey()));
        std::vector<std::string> fieldNames;
        // Reads the names in the order the schema lists the fields, which is expected to be that
        // of the columns.
        for (uint64_t f : schema.GetFields(table)) {
            Vireo::unistring n;
            schema.GetFieldCatalog(table).GetMemberName(Vireo::HBAbstractKey::Serial(f), n);
            fieldNames.push_back(n.ToUTF8());
        }
        EXPECT_EQ(fieldNames, (std::vector<std::string> { "Name", "Since", "Phone" }));

        // With a target, no panel: a free name in the target's folder.
        const std::filesystem::path target = dir / "waiting list.tnp12";
        // Only the first-row question is queued: with a target given, the panel must not appear.
        headless.answerModal(names);
        ASSERT_FALSE(TNImportManagerUI::PerformOpenFileImport(csv, Vireo::TNTranslationData::FTCommaSep, &target, true));
        // The target's name is already taken by the first conversion, so the new file gets an
        // addition and the existing one is not replaced.
        EXPECT_TRUE(std::filesystem::exists(dir / "waiting list Converted.tnp12"));
        EXPECT_EQ(session->GetFileUserCount(), files + 2) << "the window closed, the file stays open";

        // Two refusals with their codes: 1 for the cancelled panel and 817 for XML, which is
        // turned down without showing anything.
        const struct {
            const char* what;
            const char* name;
            int16_t code;
        } refused[] = { { "the panel cancelled", "other.csv", 1 }, { "XML", "list.xml", 817 } };
        for (const auto& r : refused) {
            SCOPED_TRACE(r.what);
            std::ofstream(dir / r.name) << "a,b\n1,2\n";
            // Queued for the cancelled panel alone. The XML case asks nothing, so an answer for it
            // would be left over.
            if (r.code == 1)
                headless.answerModal({ NSModalResponseCancel, 0, nullptr });
            EXPECT_EQ(TNImportManagerUI::PerformOpenFileImport(dir / r.name, Vireo::TNTranslationData::FTAllAvailable,
                          nullptr, false).Code(), r.code);
            EXPECT_EQ(NSModalAnswers::count(), 0u);
            // Looks for the database under the source's name with the new extension, where a file
            // would have been made.
            EXPECT_FALSE(std::filesystem::exists(dir / (std::filesystem::path(r.name).stem().string() + ".tnp12")));
        }
        // A cancelled first-row question fails the import: the new file goes.
        headless.answerModal({ NSModalResponseStop, 0, [](NSWindow* w) { CocoaPerformClick(w->contentView()->viewWithTag(2)); } });
        const std::filesystem::path second = dir / "second.csv";
        std::ofstream(second) << "a,b\n1,2\n";
        const std::filesystem::path into = dir / "second.tnp12";
        // With a target the panel is skipped, and the cancelled question comes back as error 1.
        EXPECT_EQ(TNImportManagerUI::PerformOpenFileImport(second, Vireo::TNTranslationData::FTCommaSep, &into, false).Code(), 1);
        EXPECT_FALSE(std::filesystem::exists(into));
        // Still the two files from before: the failed import has also closed what it opened, not
        // just deleted the file.
        EXPECT_EQ(session->GetFileUserCount(), files + 2);
    });
}
