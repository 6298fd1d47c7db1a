/*
 * Drives the definition and the running of import and SQL steps through their dialogs, then checks
 * what the step kept and what landed in the file. The answers for the windows are queued first, in
 * the order the windows will open, and only then comes the call that opens them. An answer's
 * action works the window's controls by tag, and a click in it can open a further window, which
 * takes the next answer. What an action sees is copied out through captured references and checked
 * once the call has returned. Imported rows are read back through the window or with the sqlite3
 * command line, in some tests against the output of an outside tool.
 */
#include "../app/ProgramShellFixture.h"

#include "ImportAnswers.h"
#include "ODBCTestSource.h"
#include "CommandOutput.h"
#include "SqliteCli.h"
#include "LoopbackWebServer.h"

#include "calc/CalcDialogControllerMac.h"
#include "calc/CalcTextView.h"
#include "importexport/SpecifySQLUI.h"
#include "importexport/TNImportManagerUI.h"
#include "app/TNAppFileUser.h"
#include "calc/IError.h"
#include "scripts/CSpecifyFileDlog.h"
#include "scripts/NativeScript.h"
#include "scripts/NativeScriptStep.h"
#include "scripts/NativeScriptStepParameter.h"
#include "scripts/ScriptView.h"
#include "AppKit/NSPopUpButton.h"

#include "AppKit/NSTextView.h"
#include "AppKit/NSButton.h"
#include "Plinth/RefCountedObj.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/ScriptStepList.h"
#include "Trellis/TNExcelProfile.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNImportOptions.h"
#include "Trellis/TNODBCConnProfile.h"
#include "Trellis/TNScript.h"
#include "Trellis/TNScriptCatalog.h"
#include "Trellis/TNTranslationData.h"

#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tn::test::HeadlessApp;
using namespace import_answers;
using M = TNImportManagerUI;
using Vireo::TNScriptStep;
using Vireo::TNTranslationData;

// A window of a controller ends with the answer's code: the button's.
NSModalAnswer Reply(NSInteger button, std::function<void(NSWindow*)> action)
{
    return { button, 0, std::move(action) };
}

// The calculation dialog: the formula typed, then OK (1) or Cancel (2).
NSModalAnswer Calc(std::string typed, NSInteger button = 1)
{
    return Reply(button, [typed, button](NSWindow* w) {
        // In a window of another controller nothing is typed, but the button is still pressed, so
        // the formula check that follows is what fails. The text is captured by value because the
        // action runs after this function has returned.
        if (auto* dialog = NSDynamicCast<CalcDialogControllerMac>(w->windowController()))
            dialog->calcFormulaEdit()->setString(typed);
        CocoaPerformClick(w->contentView()->viewWithTag(button));
    });
}

// The file-path list dialog: its lines replaced, then OK.
NSModalAnswer Paths(std::string lines)
{
    return Act([lines](NSWindow* w) {
        // The field's whole text is replaced, so paths already listed are gone. Several paths go
        // in as one string separated by carriage returns, as in
        // "file:missing.xml\rfile:waiting.xml".
        NSDynamicCast<NSTextField>(w->contentView()->viewWithTag(100))->setStringValue(lines);
        CocoaPerformClick(w->contentView()->viewWithTag(1));
    });
}

// Answers the data-source chooser by picking the row whose text is the given name, then OK. The
// name is copied into the action, since the action runs only when the window opens.
NSModalAnswer ChooseSource(const std::string& dsn)
{
    return Act([dsn](NSWindow* w) {
        tn::test::DialogPickRow(*w, 100, dsn);
        CocoaPerformClick(w->contentView()->viewWithTag(1));
    });
}

// The tag has to belong to a control of the window, because the result of the cast is used
// directly.
bool Enabled(NSWindow* w, int tag) { return NSDynamicCast<NSControl>(w->contentView()->viewWithTag(tag))->isEnabled(); }

// Gives -1 when the step has no such number: the call's own result is dropped and the starting
// value stays. A check such as "equals 1" then fails with a visible -1 instead of a random value.
int64_t Number(const TNScriptStep& step, uint16_t setting)
{
    int64_t n = -1;
    step.GetNumericData(setting, n);
    return n;
}

// A step without a calculation under this setting gives an empty string, so a comparison with a
// formula fails instead of reading through a null pointer.
std::string Formula(const TNScriptStep& step, uint16_t setting)
{
    const Vireo::ScriptCalculation* calc = step.GetCalculation(setting);
    return calc ? calc->formula.ToUTF8() : std::string();
}

// Runs the step, alone in a new script, on the window.
void RunStep(TNDocWindow& window, const TNScriptStep& step)
{
    // The order matters: the script enters the catalog, is opened, gets its steps and is committed
    // before the runtime is asked for it by key. The calls under ASSERT_FALSE give a value that is
    // true on failure. A failed ASSERT leaves only this function; the calling test goes on to its
    // own checks.
    Vireo::TNFileUser& file = window.GetFileUser();
    auto script = Vireo::MakeRefCounted<Vireo::TNScript>();
    script->SetName(u"Import step");
    ASSERT_FALSE(file.GetScriptCatalog().AddScript(script));
    ASSERT_FALSE(script->Open(true, false));
    script->GetStepList()->SetSteps({ step });
    ASSERT_FALSE(script->Commit());
    Vireo::ScriptRuntimeBase& runtime = *file.GetScriptRuntime();
    EXPECT_FALSE(runtime.CallScript(&window, script->GetKey(), {}, 0, false, nullptr, nullptr, false));
    // Callers look at the imported table as soon as this function returns, so the runtime gets its
    // idle pass in here.
    runtime.OnIdle();
}

// The common starting point: a step that runs without a dialog and whose options name a new table
// as the target. Tests that want the dialogs clear the option bit afterwards. Two calls give equal
// steps, which the workspace test uses to show that a cancelled edit changed nothing.
TNScriptStep ImportIntoNewTable()
{
    TNScriptStep step(35);
    step.optionBits = TNScriptStep::kWithoutDialog;
    Vireo::TNImportOptions options;
    options.table = Vireo::TNImportOptions::KNewTable;
    step.SetTextData(M::kStepImportOptions, Vireo::unistring::FromUTF8(options.Write()));
    return step;
}

// Writes a source that is no record format by itself, and the style sheet that turns it into one.
// With the sheet, <p name="Anna Berg"/> becomes a record with the single value Anna Berg, in a
// table called "Waiting list" with the field Name. Rows in that table therefore show that the
// sheet was applied.
void WriteWaitingList(const fs::path& folder)
{
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before a dialog or an import opens it. The same holds for the other files written this way.
    std::ofstream(folder / "waiting.xml")
        << "<waiting><p name=\"Anna Berg\"/><p name=\"Jonas Lind\"/></waiting>";
    std::ofstream(folder / "waiting.xsl")
        << "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" "
           "xmlns=\"urn:tablinum-nova:records\"><xsl:template match=\"/waiting\"><records table=\"Waiting list\">"
           "<fields><field name=\"Name\"/></fields><xsl:for-each select=\"p\"><record><value>"
           "<xsl:value-of select=\"@name\"/></value></record></xsl:for-each></records></xsl:template>"
           "</xsl:stylesheet>";
}

}

// An Import Records step's XML source: the file and style-sheet lists are
// edited in the definition dialog (Cancel keeps the step), kept on the step
// and used when the step runs without a dialog.
TEST(ImportStepSourceTest, AnXMLStepKeepsItsFilesAndRunsWithThem)
{
    WithBrowseWindow(0.5, [](HeadlessApp& headless, TNDocWindow& window) {
        // The two files go beside the open database file, where the relative "file:" paths in the
        // tests find them.
        WriteWaitingList(window.GetFileUser().GetFile().GetPath().parent_path());
        TNScriptStep step = ImportIntoNewTable();
        const TNScriptStep untouched = step;
        headless.answerModal(Press(2));
        // A cancelled definition answers with code 1, not with "no error". Comparing the whole
        // step with its copy also catches a setting written before the Cancel.
        EXPECT_EQ(M::EditProfile(window.GetFileUser(), TNTranslationData::FTXML, step).Code(), 1);
        EXPECT_EQ(step, untouched);

        // Each flag starts as the opposite of what is expected, so the checks fail if the action
        // never runs.
        bool request = false, sheetRequest = true, sheetButton = true;
        std::string xmlName, xslName;
        // The states are read before anything is clicked, since the click on 119 switches the
        // style sheet on and changes them. After that, 103 and 113 each open a path list, which
        // takes the next queued answer, and the names are read once both lists have closed.
        headless.answerModal(Act([&](NSWindow* w) {
            request = Enabled(w, 101);
            sheetRequest = Enabled(w, 111);
            sheetButton = Enabled(w, 113);
            CocoaPerformClick(w->contentView()->viewWithTag(103));
            CocoaPerformClick(w->contentView()->viewWithTag(119));
            CocoaPerformClick(w->contentView()->viewWithTag(113));
            xmlName = ControlText(w, 104);
            xslName = ControlText(w, 114);
            CocoaPerformClick(w->contentView()->viewWithTag(1));
        }));
        // No missing.xml is ever written. The dialog therefore shows the second line's file as the
        // name, while the step must still keep both lines in their order.
        headless.answerModal(Paths("file:missing.xml\rfile:waiting.xml"));
        headless.answerModal(Paths("file:waiting.xsl"));
        ASSERT_FALSE(M::EditProfile(window.GetFileUser(), TNTranslationData::FTXML, step));
        // An empty queue shows that each queued window really opened; an answer left over would
        // also be taken by the next window and spoil the checks after it.
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        EXPECT_TRUE(request) << "XML is read from the web too";
        EXPECT_FALSE(sheetRequest) << "until a style sheet is to be used";
        EXPECT_FALSE(sheetButton) << "until a style sheet is to be used";
        EXPECT_EQ(xmlName, "\"waiting.xml\"") << "the first file that exists";
        EXPECT_EQ(xslName, "\"waiting.xsl\"");
        EXPECT_EQ(step.GetTextData(TNScriptStep::kPathList).ToUTF8(), "file:missing.xml\rfile:waiting.xml");
        EXPECT_EQ(step.GetTextData(M::kStepXSLPaths).ToUTF8(), "file:waiting.xsl");
        // The source settings hold a number for the kind of source. As these tests use them, 1 is
        // the file list, 2 a web address and 3 a calculation.
        EXPECT_EQ(Number(step, M::kStepXSLSource), 1);
        EXPECT_EQ(step.option, 4) << "the step's option once its source is given";
        EXPECT_TRUE(step.stateFlags & TNScriptStep::kStateOn);

        RunStep(window, step);
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "no dialog";
        EXPECT_EQ(Column(window, u"Waiting_list", u"Name"), (std::vector<std::string> { "Anna Berg", "Jonas Lind" }));
    });
}

// An XML step may read its source and style sheet from web addresses: the
// definition dialog keeps them on the step (an address that is not http or
// https is refused there, and the file list goes), and the step reads them
// without a dialog as xsltproc reads the same files. Opened again, the
// dialog shows them.
TEST(ImportStepSourceTest, AnXMLStepReadsItsSourceFromTheWeb)
{
    WithBrowseWindow(0.5, [](HeadlessApp& headless, TNDocWindow& window) {
        const fs::path folder = window.GetFileUser().GetFile().GetPath().parent_path();
        WriteWaitingList(folder);
        // The expected names come from another XSLT processor reading the same two files, with
        // --nonet keeping it off the network. The query goes by local-name() because the style
        // sheet puts its output in a namespace, and a plain "record" would match nothing.
        const std::string expected = tn::test::CommandOutput("xsltproc --nonet '" + (folder / "waiting.xsl").string()
            + "' '" + (folder / "waiting.xml").string() + "' | xmllint --xpath \"//*[local-name()='record']/*[1]/text()\" -");
        // Pins the tools' output first. If a tool were absent, an empty text would otherwise be
        // compared with whatever the import gave.
        ASSERT_EQ(expected, "Anna Berg\nJonas Lind\n");
        // The server has to live until the step has run, since the run fetches both files from it;
        // it goes at the end of this block.
        tn::test::LoopbackWebServer web(folder);
        ASSERT_TRUE(web.Started());
        // Clicks the radio button before filling the field beside it, so that the address typed
        // belongs to the source then chosen.
        const auto type = [](NSWindow* w, int radio, int edit, const std::string& text) {
            CocoaPerformClick(w->contentView()->viewWithTag(radio));
            NSDynamicCast<NSTextField>(w->contentView()->viewWithTag(edit))->setStringValue(text);
        };

        TNScriptStep step = ImportIntoNewTable();
        // The step starts with a file list, so that the later check for an empty list proves that
        // choosing the web source removed it.
        step.SetTextData(TNScriptStep::kPathList, u"file:waiting.xml");
        std::string refused;
        // The first OK is refused: the ftp address brings an alert, which takes the queued alert
        // answer, and the dialog stays open for the rest of the action. The alert's text is read
        // straight away, then an http address replaces the first one and the second OK closes the
        // dialog.
        headless.answerModal(Act([&](NSWindow* w) {
            type(w, 101, 105, "ftp://127.0.0.1/waiting.xml");
            CocoaPerformClick(w->contentView()->viewWithTag(1));
            refused = LastAlert();
            type(w, 101, 105, web.URL("/waiting.xml"));
            CocoaPerformClick(w->contentView()->viewWithTag(119));
            type(w, 111, 115, web.URL("/waiting.xsl"));
            CocoaPerformClick(w->contentView()->viewWithTag(1));
        }));
        headless.answerModal(kAlertOK);
        ASSERT_FALSE(M::EditProfile(window.GetFileUser(), TNTranslationData::FTXML, step));
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        EXPECT_EQ(refused, "Enter a web address that begins with http:// or https://.");
        EXPECT_EQ(Number(step, M::kStepXMLSource), 2);
        EXPECT_EQ(Number(step, M::kStepXSLSource), 2);
        EXPECT_EQ(step.GetTextData(M::kStepXMLAddress).ToUTF8(), web.URL("/waiting.xml"));
        EXPECT_EQ(step.GetTextData(M::kStepXSLAddress).ToUTF8(), web.URL("/waiting.xsl"));
        EXPECT_TRUE(step.GetTextData(TNScriptStep::kPathList).empty());

        RunStep(window, step);
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "no dialog";
        Vireo::DBSchema& schema = window.GetFileUser().GetSchema();
        const uint64_t table = schema.FindTable(u"Waiting_list");
        ASSERT_NE(table, 0u);
        // Tables and fields have names of their own in the database file, so the query asks the
        // schema for them instead of using the visible names. Ordering by rid makes the rows
        // comparable as one text.
        const std::string sql = "SELECT " + Vireo::DBSchema::ColumnName(schema.FindField(table, u"Name")) + " FROM "
            + Vireo::DBSchema::TableName(table) + " ORDER BY rid;";
        // The command-line reading comes without the final line break that xmllint's output has,
        // so one is added before comparing.
        EXPECT_EQ(tn::test::Cli(window.GetFileUser().GetFile().GetPath(), sql, true) + "\n", expected);

        std::string shown, shownSheet;
        // Only looks at the reopened dialog and leaves with Cancel, which is why code 1 is
        // expected below.
        headless.answerModal(Act([&](NSWindow* w) {
            shown = ControlText(w, 105);
            shownSheet = ControlText(w, 115);
            CocoaPerformClick(w->contentView()->viewWithTag(2));
        }));
        EXPECT_EQ(M::EditProfile(window.GetFileUser(), TNTranslationData::FTXML, step).Code(), 1);
        EXPECT_EQ(shown, web.URL("/waiting.xml"));
        EXPECT_EQ(shownSheet, web.URL("/waiting.xsl"));
    });
}

// Opened again, the dialog shows the step's choices; the style sheet
// switched off and on again comes back as the calculation last chosen; a
// calculated source replaces the file list and gives the file's path when
// the step runs. OK without touching the files keeps the list.
TEST(ImportStepSourceTest, AnXMLStepCanNameItsSourceByCalculation)
{
    WithBrowseWindow(0.5, [](HeadlessApp& headless, TNDocWindow& window) {
        WriteWaitingList(window.GetFileUser().GetFile().GetPath().parent_path());
        TNScriptStep step = ImportIntoNewTable();
        // The step is built by hand as if an earlier definition had left it: a file list for the
        // XML and a calculation for the style sheet, with source kind 3 to say that the
        // calculation is the one in use.
        step.optionBits |= M::kStepHasFileType;
        step.SetNumericData(M::kStepFileType, int64_t(TNTranslationData::FTXML.Value()));
        step.SetTextData(TNScriptStep::kPathList, u"file:waiting.xml");
        step.SetNumericData(M::kStepXSLSource, 3);
        step.SetCalculation(M::kStepXSLCalc, { u"\"waiting.xsl\"", {}, 1 });

        std::string shownName, shownCalc;
        bool calcRadio = false, calcButton = false;
        headless.answerModal(Act([&](NSWindow* w) {
            shownName = ControlText(w, 104);
            shownCalc = ControlText(w, 117);
            // Two clicks on the same check box switch the style sheet off and on again. The states
            // are read only after the second, to see whether the calculation is still the chosen
            // source and its button usable.
            CocoaPerformClick(w->contentView()->viewWithTag(119));
            CocoaPerformClick(w->contentView()->viewWithTag(119));
            calcRadio = NSDynamicCast<NSButton>(w->contentView()->viewWithTag(112))->state() != 0;
            calcButton = Enabled(w, 116);
            CocoaPerformClick(w->contentView()->viewWithTag(1));
        }));
        ASSERT_FALSE(M::EditProfile(window.GetFileUser(), TNTranslationData::FTXML, step));
        EXPECT_EQ(shownName, "\"waiting.xml\"");
        EXPECT_EQ(shownCalc, "\"waiting.xsl\"");
        EXPECT_TRUE(calcRadio);
        EXPECT_TRUE(calcButton);
        // The dialog was confirmed without a visit to the file list, so the list must come through
        // as it was and not be replaced by the name on show.
        EXPECT_EQ(step.GetTextData(TNScriptStep::kPathList).ToUTF8(), "file:waiting.xml");

        // The calculated source; a cancelled calculation dialog leaves the
        // one before.
        std::string fileButton;
        // The click on 102 chooses the calculated source and brings the calculation dialog, which
        // takes the first of the two formulas queued below. The click on 116 then opens the style
        // sheet's calculation, which is cancelled. The file button is read in between, when the
        // source is no longer a file.
        headless.answerModal(Act([&](NSWindow* w) {
            CocoaPerformClick(w->contentView()->viewWithTag(102));
            fileButton = Enabled(w, 103) ? "enabled" : "disabled";
            CocoaPerformClick(w->contentView()->viewWithTag(116));
            CocoaPerformClick(w->contentView()->viewWithTag(1));
        }));
        headless.answerModal(Calc("\"wait\" & \"ing.xml\""));
        headless.answerModal(Calc("\"other.xsl\"", 2));
        ASSERT_FALSE(M::EditProfile(window.GetFileUser(), TNTranslationData::FTXML, step));
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        EXPECT_EQ(fileButton, "disabled");
        EXPECT_EQ(Number(step, M::kStepXMLSource), 3);
        EXPECT_EQ(Formula(step, M::kStepXMLCalc), "\"wait\" & \"ing.xml\"");
        // "other.xsl" was typed but cancelled, so the formula set up at the start is still there.
        EXPECT_EQ(Formula(step, M::kStepXSLCalc), "\"waiting.xsl\"");
        EXPECT_TRUE(step.GetTextData(TNScriptStep::kPathList).empty());

        // The formula joins "wait" and "ing.xml" into waiting.xml. No file has the formula's own
        // text as its name, so rows arrive only if the calculation is evaluated when the step
        // runs.
        RunStep(window, step);
        EXPECT_EQ(Column(window, u"Waiting_list", u"Name"), (std::vector<std::string> { "Anna Berg", "Jonas Lind" }));
    });
}

// A workbook step keeps its worksheet or range and reads it without a
// dialog: only Feb's Total (Jan's Total and Feb's other rows stay out), as
// openpyxl reads it; a step whose range is gone imports nothing. With its
// dialogs it offers the kept range in the chooser.
TEST(ImportStepSourceTest, AWorkbookStepReadsTheRangeItKeeps)
{
    WithBrowseWindow(0.5, [](HeadlessApp& headless, TNDocWindow& window) {
        const fs::path folder = window.GetFileUser().GetFile().GetPath().parent_path();
        // Two sheets each get a range named Total, local to its sheet: Jan!B1:B2 and Feb!B1:B3.
        // Feb's fourth row, "Out", lies below its range, and the script prints the cells of the
        // second range without the heading. An import of the whole sheet or of the wrong Total
        // would thus give other names.
        const std::string script
            = "import sys, openpyxl\n"
              "from openpyxl.workbook.defined_name import DefinedName\n"
              "wb = openpyxl.Workbook(); jan = wb.active; jan.title = 'Jan'\n"
              "for r in [['Id', 'Name'], [1, 'Ida Roth']]: jan.append(r)\n"
              "feb = wb.create_sheet('Feb')\n"
              "for r in [['Id', 'Name'], [2, 'Anna Berg'], [3, 'Jonas Lind'], [4, 'Out']]: feb.append(r)\n"
              "wb.defined_names.append(DefinedName('Total', localSheetId=0, attr_text='Jan!$B$1:$B$2'))\n"
              "wb.defined_names.append(DefinedName('Total', localSheetId=1, attr_text='Feb!$B$1:$B$3'))\n"
              "wb.save(sys.argv[1])\n"
              "book = openpyxl.load_workbook(sys.argv[1])\n"
              "sheet, cells = list(book.defined_names.definedName[1].destinations)[0]\n"
              "print('\\n'.join(str(c.value) for (c,) in book[sheet][cells][1:]))\n";
        std::ofstream(folder / "book.py") << script;
        const std::string expected = tn::test::CommandOutput(
            "/usr/bin/python3 '" + (folder / "book.py").string() + "' '" + (folder / "book.xlsx").string() + "'");
        ASSERT_EQ(expected, "Anna Berg\nJonas Lind\n");

        TNScriptStep step = ImportIntoNewTable();
        step.optionBits |= M::kStepHasFileType;
        step.SetNumericData(M::kStepFileType, int64_t(TNTranslationData::FTExcel2007.Value()));
        step.SetTextData(TNScriptStep::kPathList, u"file:book.xlsx");
        // The first row of the range holds the heading, so B1 gives the field its name and the two
        // cells below become the records. Read as data, "Name" would be a third record.
        step.SetNumericData(M::kStepFirstRowNames, 1);
        Vireo::TNExcelProfile total;
        // Both ranges are called Total, so the name alone cannot tell them apart. Index 1 is the
        // second one defined, Feb's, and the flag marks it as a named range and not a sheet;
        // together they read back as 0x1001.
        total.SetWorksheetIndex(Vireo::TNExcelProfile::kNamedRange | 1);
        total.SetWorksheetName(u"Total");
        M::SetStepWorksheet(step, total);
        Vireo::TNExcelProfile kept;
        ASSERT_TRUE(M::GetStepWorksheet(step, kept));
        EXPECT_EQ(kept.GetWorksheetIndex(), 0x1001);
        RunStep(window, step);
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "no dialog";
        // The new table takes its name from the workbook file, book.xlsx.
        EXPECT_EQ(Column(window, u"book", u"Name"), (std::vector<std::string> { "Anna Berg", "Jonas Lind" }));

        // The workbook has only two named ranges, so neither index 4 nor the name Gone leads to
        // one.
        total.SetWorksheetIndex(Vireo::TNExcelProfile::kNamedRange | 4);
        total.SetWorksheetName(u"Gone");
        M::SetStepWorksheet(step, total);
        // The import is called directly here, not through a script, so that its error result can
        // be checked. The step still asks for a new table and "book" is taken, which is why the
        // next check looks for "book 2".
        EXPECT_TRUE(M::PerformScriptImport(window, step, { folder / "book.xlsx" }));
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "no dialog";
        EXPECT_FALSE(window.GetFileUser().GetSchema().FindTable(u"book 2")) << "nothing imported";

        // With its dialogs the step offers the range it keeps, chosen already;
        // Jan's Total, chosen instead, goes into the table made first.
        Vireo::TNImportOptions into;
        // From here the target is the table made by the first import, so the records are added to
        // it and no further table is needed.
        into.table = window.GetFileUser().GetSchema().FindTableAlias(u"book");
        step.SetTextData(M::kStepImportOptions, Vireo::unistring::FromUTF8(into.Write()));
        total.SetWorksheetIndex(Vireo::TNExcelProfile::kNamedRange | 1);
        total.SetWorksheetName(u"Total");
        M::SetStepWorksheet(step, total);
        step.optionBits &= ~TNScriptStep::kWithoutDialog;
        std::vector<std::string> offered;
        NSInteger chosen = -1;
        // The rows and the selection are read before the click, because the click on row 0 moves
        // the selection from the kept range to Jan's.
        headless.answerModal(Act([&](NSWindow* w) {
            offered = tn::test::DialogListRows(*w, 103);
            chosen = NSDynamicCast<NSTableView>(w->contentView()->viewWithTag(103))->selectedRow();
            NSDynamicCast<NSTableView>(w->contentView()->viewWithTag(103))->clickRowColumn(0, 0);
            CocoaPerformClick(w->contentView()->viewWithTag(1));
        }));
        // Confirms the field mapping, which opens after the chooser has closed.
        headless.answerModal(Press(1));
        EXPECT_FALSE(M::PerformScriptImport(window, step, { folder / "book.xlsx" }));
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "the chooser and the mapping";
        // Jan's range is listed with its sheet in front and Feb's by its name alone. The row
        // chosen beforehand is 1, which matches the index the step kept.
        EXPECT_EQ(offered, (std::vector<std::string> { "Jan!Total", "Total" }));
        EXPECT_EQ(chosen, 1);
        // Jan!B1:B2 holds a heading and one name, so exactly one record follows the two that were
        // there.
        EXPECT_EQ(Column(window, u"book", u"Name"),
            (std::vector<std::string> { "Anna Berg", "Jonas Lind", "Ida Roth" }));
        // sqlite3's reading of the file gives openpyxl's readings of the ranges.
        Vireo::DBSchema& schema = window.GetFileUser().GetSchema();
        const uint64_t table = schema.FindTable(u"book");
        ASSERT_NE(table, 0u);
        const std::string sql = "SELECT " + Vireo::DBSchema::ColumnName(schema.FindField(table, u"Name")) + " FROM "
            + Vireo::DBSchema::TableName(table) + " ORDER BY rid;";
        EXPECT_EQ(tn::test::Cli(window.GetFileUser().GetFile().GetPath(), sql, true) + "\n", expected + "Ida Roth\n");
    });
}

namespace {

// Gives each test its own data source with a Referrals table of two rows. googletest builds a new
// fixture object for each test, so what one test does to the source is not seen by the next.
class ODBCStepTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so a machine without the
        // driver reports this message and not a row of failed dialogs.
        ASSERT_TRUE(source.HasDriver()) << "libsqlite3odbc.so not under /usr/lib/*/odbc (package libsqliteodbc)";
        // The statements print nothing when they succeed, so any output counts as a failure. The ö
        // in Malmö lets the tests notice text damaged on its way through the driver.
        ASSERT_EQ(source.Sql("CREATE TABLE Referrals (Name TEXT, Town TEXT);"
                             "INSERT INTO Referrals VALUES ('Anna Berg', 'Lund'), ('Jonas Lind', 'Malmö');"),
            "");
    }
    // Dialogs find this source by its Dsn(), and the imports read from it, so it lives as long as
    // the fixture.
    tn::test::ODBCTestSource source;
};

}

// An ODBC step's source: the data source, a login for the check only, and
// the statement as text (checked on the source; the builder open to it) or
// as a calculation (the builder then closed to it), whose result the step
// runs without a dialog.
TEST_F(ODBCStepTest, TheDefinitionKeepsTheSourceAndTheStatement)
{
    WithBrowseWindow(0.5, [this](HeadlessApp& headless, TNDocWindow& window) {
        // Three windows follow each other when the source is defined: the data source, the login
        // and the statement. The answers below are queued in that order.
        TNScriptStep step = ImportIntoNewTable();
        bool builder = false;
        std::string okTitle;
        // Written out instead of using ChooseSource because the title of the OK button is wanted
        // too: while a step is being defined it reads Save.
        headless.answerModal(Act([&](NSWindow* w) {
            okTitle = ControlText(w, 1);
            tn::test::DialogPickRow(*w, 100, source.Dsn());
            CocoaPerformClick(w->contentView()->viewWithTag(1));
        }));
        headless.answerModal(Press(1));
        headless.answerModal(Act([&](NSWindow* w) {
            builder = Enabled(w, 105);
            NSDynamicCast<NSTextField>(w->contentView()->viewWithTag(104))->setStringValue("SELECT Name FROM Referrals");
            CocoaPerformClick(w->contentView()->viewWithTag(1));
        }));
        ASSERT_FALSE(M::EditProfile(window.GetFileUser(), TNTranslationData::FTODBC, step));
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        EXPECT_EQ(okTitle, "Save");
        EXPECT_TRUE(builder);
        Vireo::TNODBCConnProfile kept;
        ASSERT_TRUE(M::GetStepODBCProfile(step, kept));
        EXPECT_EQ(kept.GetDsn().ToUTF8(), source.Dsn());
        EXPECT_EQ(kept.GetQuery().ToUTF8(), "SELECT Name FROM Referrals");
        EXPECT_EQ(kept.queryKind, Vireo::TNODBCConnProfile::kText);
        EXPECT_TRUE(kept.GetUserName().empty()) << "no login is kept";

        std::string shown;
        bool builderWithCalc = true, calcButton = false, queryEnabled = true;
        // A second definition of the same step goes through all three windows again, even though
        // the source is already known.
        headless.answerModal(ChooseSource(source.Dsn()));
        headless.answerModal(Press(1));
        // The statement kept by the first pass is read before 100 is clicked. That click switches
        // to a calculation, whose dialog takes the answer queued below, and only then are the
        // three controls read: the calculation button is on, the builder and the statement field
        // are off.
        headless.answerModal(Act([&](NSWindow* w) {
            shown = ControlText(w, 104);
            CocoaPerformClick(w->contentView()->viewWithTag(100));
            builderWithCalc = Enabled(w, 105);
            calcButton = Enabled(w, 102);
            queryEnabled = Enabled(w, 104);
            CocoaPerformClick(w->contentView()->viewWithTag(1));
        }));
        // A paragraph break in the result reaches the source as a carriage return.
        headless.answerModal(Calc("\"SELECT Town\u2029FROM Referrals\""));
        ASSERT_FALSE(M::EditProfile(window.GetFileUser(), TNTranslationData::FTODBC, step));
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        EXPECT_EQ(shown, "SELECT Name FROM Referrals");
        EXPECT_FALSE(builderWithCalc);
        EXPECT_TRUE(calcButton);
        EXPECT_FALSE(queryEnabled);
        ASSERT_TRUE(M::GetStepODBCProfile(step, kept));
        EXPECT_EQ(kept.queryKind, Vireo::TNODBCConnProfile::kCalculation);
        EXPECT_EQ(kept.calcText.ToUTF8(), "\"SELECT Town\u2029FROM Referrals\"");

        RunStep(window, step);
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "no dialog";
        // Town was selected only by the calculated statement, so these rows show that the
        // calculation's result was sent to the source and not the SELECT Name typed in the first
        // pass.
        EXPECT_EQ(Column(window, u"PracticeODBC", u"Town"), (std::vector<std::string> { "Lund", "Malmö" }));
    });
}

// The Specify SQL dialog of a step: the data source is chosen alone (no
// login, no statement dialog) and shown as chosen, then in quotes when the
// dialog opens again; the statement typed is kept even before a data source
// is chosen; a calculation is the one the calculation dialog gave. Cancel
// changes nothing and gives no text; Enter in the text confirms.
TEST_F(ODBCStepTest, TheSpecifySQLDialogEditsTheStepsStatement)
{
    WithBrowseWindow(0.5, [this](HeadlessApp& headless, TNDocWindow& window) {
        const auto typeSQL = [](NSWindow* w, const char* sql) {
            NSDynamicCast<NSTextView>(w->contentView()->viewWithTag(104))->setString(sql);
        };
        TNScriptStep step(1);
        // The text starts filled, so that finding it empty afterwards proves the dialog cleared
        // it.
        Vireo::unistring text(u"left");
        headless.answerModal(Reply(1, [&](NSWindow* w) {
            typeSQL(w, "SELECT Name FROM Referrals");
            CocoaPerformClick(w->contentView()->viewWithTag(1));
        }));
        // A null profile opens the dialog on the step itself, where the statement is kept and no
        // text is handed back. The run-time test passes a profile instead.
        EXPECT_TRUE(SpecifySQLUI::OpenSpecifySQLDialog(window, step, nullptr, &text));
        EXPECT_TRUE(text.empty()) << "no text in step mode";
        // Read without a data source having been chosen, which must not stop the statement from
        // being kept.
        Vireo::TNODBCConnProfile kept;
        ASSERT_TRUE(M::GetStepODBCProfile(step, kept));
        EXPECT_EQ(kept.GetQuery().ToUTF8(), "SELECT Name FROM Referrals");

        std::string chosen;
        headless.answerModal(Reply(1, [&](NSWindow* w) {
            CocoaPerformClick(w->contentView()->viewWithTag(105));
            chosen = ControlText(w, 106);
            CocoaPerformClick(w->contentView()->viewWithTag(1));
        }));
        // One answer is enough for the click on 105. A login or statement window would need
        // answers that are not in the queue.
        headless.answerModal(ChooseSource(source.Dsn()));
        EXPECT_TRUE(SpecifySQLUI::OpenSpecifySQLDialog(window, step, nullptr, nullptr));
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "neither login nor statement asked";
        EXPECT_EQ(chosen, source.Dsn());

        std::string reopened, sql;
        // Text typed after the switch to a calculation must not count: "SELECT ignored" may appear
        // nowhere in the profile afterwards.
        headless.answerModal(Reply(1, [&](NSWindow* w) {
            reopened = ControlText(w, 106);
            sql = NSDynamicCast<NSTextView>(w->contentView()->viewWithTag(104))->string();
            CocoaPerformClick(w->contentView()->viewWithTag(100));
            typeSQL(w, "SELECT ignored");
            CocoaPerformClick(w->contentView()->viewWithTag(1));
        }));
        headless.answerModal(Calc("\"SELECT Town FROM Referrals\""));
        EXPECT_TRUE(SpecifySQLUI::OpenSpecifySQLDialog(window, step, nullptr, nullptr));
        EXPECT_EQ(reopened, "\"" + source.Dsn() + "\"");
        EXPECT_EQ(sql, "SELECT Name FROM Referrals");
        ASSERT_TRUE(M::GetStepODBCProfile(step, kept));
        EXPECT_EQ(kept.queryKind, Vireo::TNODBCConnProfile::kCalculation);
        EXPECT_EQ(kept.calcText.ToUTF8(), "\"SELECT Town FROM Referrals\"");
        // The typed statement stays beside the calculation, and queryKind tells which of the two
        // is in force. Choosing a calculation thus costs neither the older statement nor the data
        // source.
        EXPECT_EQ(kept.GetQuery().ToUTF8(), "SELECT Name FROM Referrals");
        EXPECT_EQ(kept.GetDsn().ToUTF8(), source.Dsn());

        // The copy is taken after the step has a source, a statement and a calculation, so the
        // comparison covers all three.
        const TNScriptStep before = step;
        headless.answerModal(Reply(2, [&](NSWindow* w) {
            typeSQL(w, "SELECT 1");
            CocoaPerformClick(w->contentView()->viewWithTag(2));
        }));
        text = u"left";
        EXPECT_FALSE(SpecifySQLUI::OpenSpecifySQLDialog(window, step, nullptr, &text));
        EXPECT_TRUE(text.empty());
        EXPECT_EQ(step, before);

        // Enter in the text confirms; Return does not.
        for (const char* key : { "\r", "\x03" }) {
            TNScriptStep fresh(1);
            headless.answerModal(Reply(2, [&](NSWindow* w) {
                auto* view = NSDynamicCast<NSTextView>(w->contentView()->viewWithTag(104));
                view->setString("SELECT 1");
                w->makeFirstResponder(view);
                // Puts the caret behind the last of the eight characters of "SELECT 1", with
                // nothing selected.
                view->setSelectedRange({ 8, 0 });
                headless.keyDown(key);
            }));
            const bool enter = key[0] == '\x03';
            EXPECT_EQ(SpecifySQLUI::OpenSpecifySQLDialog(window, fresh, nullptr, nullptr), enter);
            // The step is new in each round and has no profile unless the dialog was confirmed, so
            // the lookup must succeed for Enter and fail for Return.
            EXPECT_EQ(M::GetStepODBCProfile(fresh, kept), enter);
        }
    });
}

// While the step runs, the dialog shows the profile's text only; OK puts the
// text typed into the profile and asks for the data source; a cancelled
// data-source choice makes the dialog answer false.
TEST_F(ODBCStepTest, TheRunTimeDialogTakesTheTextAndTheSource)
{
    WithBrowseWindow(0.5, [this](HeadlessApp& headless, TNDocWindow& window) {
        TNScriptStep step(1);
        // Passing this profile is what makes the dialog the run-time one: it reads its text from
        // here and writes the text and the data source back here.
        Vireo::TNODBCConnProfile profile;
        profile.SetQuery(u"SELECT Name FROM Referrals");
        std::string shown;
        bool calcOffered = true;
        headless.answerModal(Reply(1, [&](NSWindow* w) {
            shown = NSDynamicCast<NSTextView>(w->contentView()->viewWithTag(104))->string();
            // Tag 100 is the calculation choice in the step's dialog. Here the control must be
            // absent, not just disabled, so the view is compared with null.
            calcOffered = w->contentView()->viewWithTag(100) != nullptr;
            NSDynamicCast<NSTextView>(w->contentView()->viewWithTag(104))->setString("SELECT Town FROM Referrals");
            CocoaPerformClick(w->contentView()->viewWithTag(1));
        }));
        // The chooser opens only after the dialog's OK, so its answer stands second in the queue.
        headless.answerModal(ChooseSource(source.Dsn()));
        Vireo::unistring text;
        EXPECT_TRUE(SpecifySQLUI::OpenSpecifySQLDialog(window, step, &profile, &text));
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        EXPECT_EQ(shown, "SELECT Name FROM Referrals");
        EXPECT_FALSE(calcOffered);
        EXPECT_EQ(text.ToUTF8(), "SELECT Town FROM Referrals");
        EXPECT_EQ(profile.GetQuery().ToUTF8(), "SELECT Town FROM Referrals");
        EXPECT_EQ(profile.GetDsn().ToUTF8(), source.Dsn());

        headless.answerModal(Reply(1, [](NSWindow* w) { CocoaPerformClick(w->contentView()->viewWithTag(1)); }));
        // The text is confirmed but the data source is cancelled, and the second answer decides
        // the result.
        headless.answerModal(Press(2));
        EXPECT_FALSE(SpecifySQLUI::OpenSpecifySQLDialog(window, step, &profile, &text));
        EXPECT_EQ(NSModalAnswers::count(), 0u);
    });
}

// A step with dialogs whose options name a new table makes it before the
// mapping: the dialog shows that table as the target and offers no second
// one, and the records go into it (sqlite3 reads them back).
TEST(ImportStepSourceTest, AStepIntoANewTableWithDialogsFillsTheTableItMade)
{
    WithBrowseWindow(0.5, [](HeadlessApp& headless, TNDocWindow& window) {
        const fs::path folder = window.GetFileUser().GetFile().GetPath().parent_path();
        // Two records of two fields, with tabs between the fields and a carriage return after each
        // record.
        std::ofstream(folder / "visits.tab") << "Anna Berg\tLund\rJonas Lind\tMalmo\r";
        TNScriptStep step = ImportIntoNewTable();
        step.optionBits &= ~TNScriptStep::kWithoutDialog;
        step.optionBits |= M::kStepHasFileType;
        step.SetNumericData(M::kStepFileType, int64_t(TNTranslationData::FTTabSep.Value()));
        // With 0 the first line is data and not headings, so Anna Berg arrives as a record and the
        // field goes by the name Field1.
        step.SetNumericData(M::kStepFirstRowNames, 0);
        std::vector<std::string> targets;
        bool targetEnabled = true;
        // The target's menu and state are read before the answer of IntoNewTable() is run on the
        // same window, since that action finishes the dialog.
        headless.answerModal(Act([&](NSWindow* w) {
            auto* target = NSDynamicCast<NSPopUpButton>(w->contentView()->viewWithTag(152));
            for (NSInteger i = 0; i < target->numberOfItems(); ++i)
                targets.push_back(target->itemAtIndex(i)->title);
            targetEnabled = target->isEnabled();
            IntoNewTable().action(w);
        }));
        ASSERT_FALSE(M::PerformScriptImport(window, step, { folder / "visits.tab" }));
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        EXPECT_EQ(targets, std::vector<std::string> { "visits" });
        EXPECT_FALSE(targetEnabled);
        Vireo::DBSchema& schema = window.GetFileUser().GetSchema();
        // A second table made for the same file would be found under the name visits_2.
        EXPECT_FALSE(schema.FindTable(u"visits_2")) << "no second table";
        const uint64_t table = schema.FindTable(u"visits");
        ASSERT_NE(table, 0u);
        const std::string sql = "SELECT " + Vireo::DBSchema::ColumnName(schema.FindField(table, u"Field1")) + " FROM "
            + Vireo::DBSchema::TableName(table) + " ORDER BY rid;";
        EXPECT_EQ(tn::test::Cli(window.GetFileUser().GetFile().GetPath(), sql, true), "Anna Berg\nJonas Lind");
    });
}

namespace {

// The workspace's Specify of a step's first option, with the file panel's
// type chosen and the paths typed first when the step has that panel, then
// the answers of the dialogs that follow.
bool SpecifyInWorkspace(NativeScript& script, const char* type, const char* typed, std::vector<NSModalAnswer> next)
{
    // A null type stands for a step without a file panel: nothing is queued for one, and the first
    // answer in next meets the step's own dialog. The pointers are captured as they are, so the
    // strings have to outlive the call; the tests pass literals.
    if (type)
        NSModalAnswers::push(Act([type, typed](NSWindow* w) {
            auto* popup = NSDynamicCast<NSPopUpButton>(tn::test::DialogControl(*w, CSpecifyFileDlog::kFileTypePopup));
            for (NSInteger i = 0; i < popup->numberOfItems(); ++i)
                if (popup->itemAtIndex(i)->title == type)
                    popup->selectItemAtIndex(i);
            // Selecting an item does not send the popup's action, as usual in Cocoa, so the click
            // is what tells the panel about the new type. It comes before the paths are typed and
            // the panel is confirmed.
            popup->performClick(nullptr);
            NSDynamicCast<NSTextField>(tn::test::DialogControl(*w, CSpecifyFileDlog::kPaths))->setStringValue(typed);
            CocoaPerformClick(tn::test::DialogControl(*w, 1));
        }));
    // The answers are moved out of the function's own copy of the list, so a caller's list is
    // still whole afterwards. All of them have to be queued before the dialog is launched.
    for (NSModalAnswer& answer : next)
        NSModalAnswers::push(std::move(answer));
    return script.GetScriptStep(0)->GetVisibleParameters()[0]->LaunchDialog();
}

}

// Through the script workspace's model, an Import Records step gets an XML
// source with its style sheet, an ODBC source with its statement and a
// folder's options, each in its own dialog after the file panel; each is
// saved with the script, and running the script imports what the dialog
// chose (sqlite3 reads the file). A cancelled source dialog keeps the step
// as it was. Execute SQL's statement is set through its Specify SQL dialog.
TEST_F(ODBCStepTest, TheWorkspaceGivesAnImportStepItsSourceThroughItsDialogs)
{
    WithBrowseWindow(0.5, [this](HeadlessApp&, TNDocWindow& window) {
        const fs::path folder = window.GetFileUser().GetFile().GetPath().parent_path();
        WriteWaitingList(folder);
        fs::create_directory(folder / "Letters");
        std::ofstream(folder / "Letters" / "first.txt") << "Dear Dr. Roth";
        auto& file = dynamic_cast<TNAppFileUser&>(window.GetFileUser());
        // Reads one field of a table as text, one line for each record. A table that was never
        // made gives an empty string, which fails the comparison with the expected rows without
        // querying a field of table 0.
        const auto stored = [&](const char16_t* table, const char16_t* field) {
            Vireo::DBSchema& schema = file.GetSchema();
            const uint64_t t = schema.FindTable(table);
            if (!t)
                return std::string();
            return tn::test::Cli(file.GetFile().GetPath(), "SELECT " + Vireo::DBSchema::ColumnName(schema.FindField(t, field))
                    + " FROM " + Vireo::DBSchema::TableName(t) + " ORDER BY rid;", true);
        };
        const std::string dsn = source.Dsn();
        // One kind of source: the title and the paths for the file panel, the dialogs that follow
        // it in order, and the table and field in which the expected rows must then stand.
        struct Case {
            const char* name;
            const char* type;
            const char* typed;
            std::vector<NSModalAnswer> dialogs;
            const char16_t* table;
            const char16_t* field;
            std::string rows;
        };
        const Case cases[] = {
            { "XML", "XML Data Source", "file:waiting.xml",
                { Act([](NSWindow* w) {
                     // The style sheet has to be switched on before its file list can be opened;
                     // the Paths answer after this one fills that list.
                     CocoaPerformClick(w->contentView()->viewWithTag(119));
                     CocoaPerformClick(w->contentView()->viewWithTag(113));
                     CocoaPerformClick(w->contentView()->viewWithTag(1));
                 }),
                    Paths("file:waiting.xsl") },
                u"Waiting_list", u"Name", "Anna Berg\nJonas Lind" },
            { "ODBC", "ODBC Data Source", "",
                { ChooseSource(dsn), Press(1), Act([](NSWindow* w) {
                     NSDynamicCast<NSTextField>(w->contentView()->viewWithTag(104))
                         ->setStringValue("SELECT Town FROM Referrals");
                     CocoaPerformClick(w->contentView()->viewWithTag(1));
                 }) },
                u"PracticeODBC", u"Town", "Lund\nMalmö" },
            { "folder", "Folder of Files", "",
                { Act([](NSWindow* w) {
                     // The options dialog takes its folder from the path list that follows, so the
                     // file panel gets no path in this case.
                     CocoaPerformClick(w->contentView()->viewWithTag(102));
                     CocoaPerformClick(w->contentView()->viewWithTag(107));
                     CocoaPerformClick(w->contentView()->viewWithTag(1));
                 }),
                    Paths("file:Letters/") },
                u"Letters", u"Text_Content", "Dear Dr. Roth" },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // The view is declared before the script that holds its address, so it is destroyed
            // after it. The view in turn gets the script just below, before any dialog is
            // launched.
            ScriptView view(nullptr);
            auto engine = Vireo::MakeRefCounted<Vireo::TNScript>();
            engine->SetName(Vireo::unistring::FromUTF8(std::string("Import ") + c.name));
            engine->GetSteps() = { ImportIntoNewTable() };
            ASSERT_FALSE(file.GetScriptCatalog().AddScript(engine));
            NativeScript script(file, engine->GetKey(), &view);
            view.SetScript(&script);

            // Cancelled in the source's dialog: the step is as it was.
            EXPECT_FALSE(SpecifyInWorkspace(script, c.type, c.typed, { Press(2) }));
            EXPECT_EQ(NSModalAnswers::count(), 0u);
            EXPECT_EQ(*script.GetStepList()->Get(0), ImportIntoNewTable());

            ASSERT_TRUE(SpecifyInWorkspace(script, c.type, c.typed, c.dialogs));
            EXPECT_EQ(NSModalAnswers::count(), 0u);
            // The runtime is given only the script's key and finds the script in the catalog, so
            // what was edited must be saved before the run.
            ASSERT_TRUE(script.Save()->OK());

            Vireo::ScriptRuntimeBase& runtime = *file.GetScriptRuntime();
            EXPECT_FALSE(runtime.CallScript(&window, engine->GetKey(), {}, 0, false, nullptr, nullptr, false));
            runtime.OnIdle();
            EXPECT_EQ(NSModalAnswers::count(), 0u) << "no dialog";
            EXPECT_EQ(stored(c.table, c.field), c.rows);
        }

        ScriptView view(nullptr);
        auto engine = Vireo::MakeRefCounted<Vireo::TNScript>();
        engine->SetName(u"Statement");
        engine->GetSteps() = { TNScriptStep(130) };
        ASSERT_FALSE(file.GetScriptCatalog().AddScript(engine));
        NativeScript script(file, engine->GetKey(), &view);
        view.SetScript(&script);
        // Execute SQL has no file panel, hence the null type and a single answer for the Specify
        // SQL dialog.
        ASSERT_TRUE(SpecifyInWorkspace(script, nullptr, nullptr, { Reply(1, [](NSWindow* w) {
            NSDynamicCast<NSTextView>(w->contentView()->viewWithTag(104))->setString("SELECT Name FROM Referrals");
            CocoaPerformClick(w->contentView()->viewWithTag(1));
        }) }));
        ASSERT_TRUE(script.Save()->OK());
        Vireo::TNODBCConnProfile kept;
        // The step is fetched from the catalog's script, not from the one that was edited, so this
        // shows that the save carried the statement over.
        ASSERT_TRUE(M::GetStepODBCProfile(*file.GetScriptCatalog().GetScript(engine->GetKey())->GetStepList()->Get(0), kept));
        EXPECT_EQ(kept.GetQuery().ToUTF8(), "SELECT Name FROM Referrals");
        // The workspace shows the statement itself as the parameter's value, without quotes or a
        // data source.
        EXPECT_EQ(script.GetScriptStep(0)->GetVisibleParameters()[0]->GetValue().ToUTF8(), "SELECT Name FROM Referrals");
    });
}
