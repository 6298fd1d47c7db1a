/*
 * Runs the chooser for a workbook's sheets or named ranges without a user, first over a workbook
 * held in memory and then over real files written by Python scripts. Choose queues an answer that
 * records the dialog as it opened and then acts on its controls by tag; it runs the dialog and
 * returns its code, result and profile. Answers have to be queued before the modal call, since
 * that call returns after the dialog has ended. The last two tests go through the import classes'
 * Open instead and read a record to show that the chosen sheet is the one imported.
 */
#include "Trellis/TNFileUser.h"

#include "ImportAnswers.h"

#include "HeadlessApp.h"
#include "TempDir.h"
#include "importexport/TNExcelChooseWorksheetDlg.h"
#include "importexport/TNImportExcel2007UI.h"
#include "importexport/TNImportExcelUI.h"

#include "AppKit/NSButton.h"
#include "Trellis/TNExcelProfile.h"
#include "Trellis/TNWorkbookContents.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using import_answers::Act;
using import_answers::ControlText;
using Vireo::unistring;

class Book : public Vireo::TNWorkbookContents {
public:
    std::vector<unistring> sheets;
    std::vector<Name> names;
    unistring book = u"Praxis_2024.xlsx";

    std::vector<unistring> GetWorksheetNames() const override { return sheets; }
    const std::vector<Name>& GetDefinedNames() const override { return names; }
    unistring GetWorkbookName() const override { return book; }
};

// The sheet index is passed twice and true marks a range; Constant passes false and -1, and the
// chooser leaves such names out of its list.
Book::Name Range(const char16_t* name, int16_t sheet) { return { name, sheet, true, sheet, 1, 1, 2, 2 }; }
Book::Name Constant(const char16_t* name) { return { name, -1, false, -1, 0, 0, 0, 0 }; }

// Jan, Feb and Mar; Total on Jan and on Feb; name 5 is the last range.
Book Months()
{
    // Rate and Gone are constants at name indexes 0 and 4, so the listed ranges, rows 0 to 3,
    // stand for name indexes 1, 2, 3 and 5. A mix-up of row and index would show in the results.
    Book b;
    b.sheets = { u"Jan", u"Feb", u"Mar" };
    b.names = { Constant(u"Rate"), Range(u"Total", 0), Range(u"Plan", 2), Range(u"Total", 1), Constant(u"Gone"),
        Range(u"Late", 2) };
    return b;
}

struct Seen {
    std::vector<std::string> rows;
    // -2 is neither a row nor -1, NSTableView's value for no selection, so a window that was not
    // looked at stands out.
    NSInteger selected = -2;
    std::string message;
    bool rangeView = false;
    bool rangesEnabled = false;
    bool okEnabled = false;
    std::string okTitle;
};

bool Enabled(NSWindow* w, int tag) { return NSDynamicCast<NSControl>(w->contentView()->viewWithTag(tag))->isEnabled(); }

// Takes a copy of the dialog's state while it is up. Tag 103 is the list, 104 the message, 105 and
// 106 switch to sheets and to ranges, 1 is OK and 2 Cancel.
Seen Look(NSWindow* w)
{
    Seen s;
    s.rows = tn::test::DialogListRows(*w, 103);
    s.selected = NSDynamicCast<NSTableView>(w->contentView()->viewWithTag(103))->selectedRow();
    s.message = ControlText(w, 104);
    s.rangeView = NSDynamicCast<NSButton>(w->contentView()->viewWithTag(106))->state() != 0;
    s.rangesEnabled = Enabled(w, 106);
    s.okEnabled = Enabled(w, 1);
    s.okTitle = NSDynamicCast<NSButton>(w->contentView()->viewWithTag(1))->title();
    return s;
}

void Click(NSWindow* w, int tag) { CocoaPerformClick(w->contentView()->viewWithTag(tag)); }
void ClickRow(NSWindow* w, NSInteger row, NSInteger clicks = 1)
{
    NSDynamicCast<NSTableView>(w->contentView()->viewWithTag(103))->clickRowColumn(row, 0, clicks);
}

struct Outcome {
    long code = 0;
    int16_t result = 0;
    Seen opened;
    Vireo::TNExcelProfile profile;
};

// Opens the chooser; what it shows first, then the action, which ends it.
Outcome Choose(const Book& book, int16_t stored, bool valid, const std::function<void(NSWindow*)>& act,
    bool okTitle = false)
{
    tn::test::HeadlessApp app;
    Outcome o;
    // The action captures by reference, which holds because DoModal below runs it before this
    // function returns. Look comes first, since act ends the dialog.
    app.answerModal(Act([&](NSWindow* w) {
        o.opened = Look(w);
        act(w);
    }));
    // The dialog works on o.profile itself, so the returned outcome carries the name and index it
    // kept.
    TNExcelChooseWorksheetDlg dialog(o.profile, book, stored, valid, okTitle);
    o.code = dialog.DoModal();
    o.result = dialog.GetResult();
    return o;
}

TEST(WorkbookChooser, ListsSheetsOrRangesAndReportsTheChoice)
{
    const std::vector<std::string> sheets { "Jan", "Feb", "Mar" };
    const std::vector<std::string> ranges { "Jan!Total", "Plan", "Total", "Late" };
    // stored counts from 0 and result from 1, both with 0x1000 added for a range. So 0x1005 opens
    // name index 5, Late, in row 3, and OK on it gives 0x1006. 0x1004 points to the constant Gone,
    // so the first range is selected instead: index 1, result 0x1002.
    const struct Case {
        const char* name;
        int16_t stored;
        bool valid;
        std::function<void(NSWindow*)> act;
        std::vector<std::string> rows;
        NSInteger selected;
        bool rangeView;
        long code;
        int16_t result;
        const char16_t* keptName;
    } cases[] = {
        { "nothing stored: the third sheet", -1, false,
            [](NSWindow* w) {
                ClickRow(w, 2);
                Click(w, 1);
            },
            sheets, 0, false, 1, 3, u"Mar" },
        { "a stored range opens its view: the range at name index 5", 0x1005, true, [](NSWindow* w) { Click(w, 1); },
            ranges, 3, true, 1, 0x1006, u"Late" },
        { "a double click on the later Total", -1, false,
            [](NSWindow* w) {
                Click(w, 106);
                // Row 2 of the ranges is name index 3, Total on Feb, hence 0x1004; the double
                // click ends the dialog without OK.
                ClickRow(w, 2, 2);
            },
            sheets, 0, false, 1, 0x1004, u"Total" },
        { "a stored sheet beyond the last selects the first", 7, true, [](NSWindow* w) { Click(w, 1); }, sheets, 0,
            false, 1, 1, u"Jan" },
        { "a stored index not marked valid is not taken", 2, false, [](NSWindow* w) { Click(w, 1); }, sheets, 0, false,
            1, 1, u"Jan" },
        { "a stored name index that is no range", 0x1004, true, [](NSWindow* w) { Click(w, 1); }, ranges, 0, true, 1,
            0x1002, u"Total" },
        { "cancelled", 1, true, [](NSWindow* w) { Click(w, 2); }, sheets, 1, false, 2, 0, u"" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome o = Choose(Months(), c.stored, c.valid, c.act);
        EXPECT_EQ(o.opened.rows, c.rows);
        EXPECT_EQ(o.opened.selected, c.selected);
        EXPECT_EQ(o.opened.rangeView, c.rangeView);
        EXPECT_TRUE(o.opened.rangesEnabled);
        EXPECT_TRUE(o.opened.okEnabled);
        EXPECT_EQ(o.opened.okTitle, "Save") << "the title without the OK-title flag";
        EXPECT_EQ(o.code, c.code);
        EXPECT_EQ(o.result, c.result);
        // After OK the profile holds the result less one: 3 becomes 2, 0x1006 becomes 0x1005.
        // After Cancel it stays at -1.
        EXPECT_EQ(o.profile.GetWorksheetIndex(), c.code == 1 ? int16_t(c.result - 1) : int16_t(-1));
        EXPECT_EQ(o.profile.GetWorksheetName(), unistring(c.keptName));
    }
}

TEST(WorkbookChooser, TheMessageTheViewsAndAnEmptyWorkbook)
{
    // The message names the view and the workbook, its underscore doubled;
    // each view keeps its own selection.
    Seen changed;
    Outcome o = Choose(
        Months(), -1, false,
        [&](NSWindow* w) {
            // Sheet row 1 is chosen, then range row 3, then the sheets are shown again; a
            // selection shared by the views would not come back as 1.
            ClickRow(w, 1);
            Click(w, 106);
            ClickRow(w, 3);
            Click(w, 105);
            // The message shows whole in its frame.
            EXPECT_TRUE(tn::test::LabelFitsFrame(*w, 104));
            changed = Look(w);
            Click(w, 2);
        },
        true);
    EXPECT_EQ(o.opened.message, "Choose one of the worksheets of \u201cPraxis__2024.xlsx\u201d:");
    EXPECT_EQ(o.opened.okTitle, "Import");
    EXPECT_EQ(changed.rows, (std::vector<std::string> { "Jan", "Feb", "Mar" }));
    EXPECT_EQ(changed.selected, 1) << "the sheet chosen before";
    EXPECT_EQ(o.code, 2);
    o = Choose(Months(), -1, false, [&](NSWindow* w) {
        Click(w, 106);
        changed = Look(w);
        Click(w, 2);
    });
    EXPECT_EQ(changed.message, "Choose one of the named ranges of \u201cPraxis__2024.xlsx\u201d:");
    EXPECT_EQ(changed.selected, 0);

    // Without named ranges a stored range opens the sheets, 106 disabled.
    Book plain = Months();
    plain.names = { Constant(u"Rate") };
    // 0x1001 asks for name index 1, a range in Months, but this workbook's single name is a
    // constant. The chooser falls back to the first sheet, result 1.
    o = Choose(plain, 0x1001, true, [](NSWindow* w) { Click(w, 1); });
    EXPECT_FALSE(o.opened.rangeView);
    EXPECT_FALSE(o.opened.rangesEnabled);
    EXPECT_EQ(o.opened.selected, 0);
    EXPECT_EQ(o.result, 1);

    // An empty workbook: OK disabled, and OK or a double click does nothing.
    Book empty;
    // Had OK or the double click ended the dialog, the code would not be 2, the one Cancel gives.
    o = Choose(empty, -1, false, [](NSWindow* w) {
        Click(w, 1);
        ClickRow(w, 0, 2);
        Click(w, 2);
    });
    EXPECT_TRUE(o.opened.rows.empty());
    EXPECT_FALSE(o.opened.okEnabled);
    EXPECT_EQ(o.code, 2) << "still open after OK, then cancelled";
    EXPECT_FALSE(o.profile.HasWorksheet());
}

// The import's own chooser over a workbook openpyxl wrote: the sheets and
// ranges it offers, and the chosen sheet read.
TEST(WorkbookChooser, TheImportAsksOverTheWorkbook)
{
    tn::test::TempDir dir;
    const std::string script
        = "import sys, openpyxl\n"
          "from openpyxl.workbook.defined_name import DefinedName\n"
          "wb = openpyxl.Workbook(); wb.active.title = 'Jan'\n"
          "wb.create_sheet('Feb'); wb.create_sheet('Mar')['A1'] = 'march'\n"
          "wb.defined_names.append(DefinedName('Total', localSheetId=0, attr_text='Jan!$A$1:$B$2'))\n"
          "wb.defined_names.append(DefinedName('Total', localSheetId=1, attr_text='Feb!$A$1:$B$2'))\n"
          "wb.save(sys.argv[1])\n";
    // The unnamed stream is destroyed at the end of the statement, which closes the file, so
    // Python finds the script complete.
    std::ofstream(dir / "book.py") << script;
    // A missing interpreter or module gives a non-zero status and stops the test here. The single
    // quotes keep a path with spaces in one piece.
    ASSERT_EQ(
        std::system(
            ("/usr/bin/python3 '" + (dir / "book.py").string() + "' '" + (dir / "book.xlsx").string() + "'").c_str()),
        0);
    tn::test::HeadlessApp app;
    Seen sheets, ranges;
    app.answerModal(Act([&](NSWindow* w) {
        sheets = Look(w);
        Click(w, 106);
        ranges = Look(w);
        // Back to the sheets before choosing, so that row 2 means Mar and not a range.
        Click(w, 105);
        ClickRow(w, 2);
        Click(w, 1);
    }));
    TNImportExcel2007UI book;
    ASSERT_EQ(book.Open(dir / "book.xlsx"), Vireo::Error()) << book.GetErrorDetail().ToUTF8();
    EXPECT_EQ(NSModalAnswers::count(), 0u);
    EXPECT_EQ(sheets.rows, (std::vector<std::string> { "Jan", "Feb", "Mar" }));
    EXPECT_EQ(sheets.message, "Choose one of the worksheets of \u201cbook.xlsx\u201d:");
    EXPECT_EQ(ranges.rows, (std::vector<std::string> { "Jan!Total", "Total" }));
    EXPECT_EQ(book.GetProfile().GetWorksheetIndex(), 2);
    EXPECT_EQ(book.GetSheetName(), unistring(u"Mar"));
    std::vector<unistring> values;
    bool end = false;
    // Mar has a value in A1 alone, so a record of one field shows that the third sheet was read
    // and not the active Jan.
    ASSERT_EQ(book.NextRecord(values, end), Vireo::Error());
    EXPECT_EQ(values, std::vector<unistring> { u"march" });

    app.answerModal(Act([](NSWindow* w) { Click(w, 2); }));
    TNImportExcel2007UI cancelled;
    // A cancelled chooser comes out of Open as the error kCancelled, not as success without a
    // sheet.
    EXPECT_EQ(cancelled.Open(dir / "book.xlsx"), Vireo::Error(Vireo::TNExcelProfile::kCancelled));
}

// An older workbook offers its sheets only: no names, radio 106 off.
TEST(WorkbookChooser, AnOlderWorkbookOffersItsSheets)
{
    tn::test::TempDir dir;
    std::ofstream(dir / "xls.py") << "import sys, xlwt\n"
                                     "wb = xlwt.Workbook()\n"
                                     "wb.add_sheet('Notes').write(0, 0, 'note')\n"
                                     "wb.add_sheet('Visits').write(0, 0, 'visit')\n"
                                     "wb.save(sys.argv[1])\n";
    ASSERT_EQ(
        std::system(
            ("/usr/bin/python3 '" + (dir / "xls.py").string() + "' '" + (dir / "book.xls").string() + "'").c_str()),
        0);
    tn::test::HeadlessApp app;
    Seen seen;
    app.answerModal(Act([&](NSWindow* w) {
        seen = Look(w);
        // The double click on the second row chooses the sheet and ends the dialog, so Visits in
        // the profile shows that the clicked row counted and not the first.
        ClickRow(w, 1, 2);
    }));
    TNImportExcelUI book;
    ASSERT_EQ(book.Open(dir / "book.xls"), Vireo::Error()) << book.GetErrorDetail().ToUTF8();
    EXPECT_EQ(NSModalAnswers::count(), 0u);
    EXPECT_EQ(seen.rows, (std::vector<std::string> { "Notes", "Visits" }));
    EXPECT_FALSE(seen.rangeView);
    EXPECT_FALSE(seen.rangesEnabled);
    EXPECT_EQ(book.GetProfile().GetWorksheetName(), unistring(u"Visits"));
    std::vector<unistring> values;
    bool end = false;
    ASSERT_EQ(book.NextRecord(values, end), Vireo::Error());
    EXPECT_EQ(values, std::vector<unistring> { u"visit" });
}

}
