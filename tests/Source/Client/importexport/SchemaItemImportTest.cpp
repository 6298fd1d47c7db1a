// Tables, fields and themes moved between copies of the primary file:
// imported with their fields, copied and pasted as XML, with the item log,
// the summary and the table chooser.
#include "../app/ProgramShellFixture.h"

#include "app/TNAppFileUser.h"
#include "app/TNAppSession.h"
#include "dialogs/TNTaskHandler.h"
#include "importexport/DBFieldExList.h"
#include "importexport/DBTableExList.h"
#include "importexport/DBThemeExList.h"
#include "importexport/ItemExList.h"
#include "importexport/ItemExchange.h"
#include "layoutmode/ThemePicker.h"
#include "layoutmode/ThemePickerViewControllerMac.h"
#include "schema/DefineThemeDlog.h"
#include "text/XScrap.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSControl.h"
#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSSavePanel.h"
#include "AppKit/NSString.h"
#include "AppKit/NSTableView.h"
#include "Stratum/DBSchema.h"
#include "Trellis/ItemImportEventLogger.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNThemeCatalog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Def = Vireo::DBFieldDefinition;

// Reads the whole import log of a file as one string. If the log cannot be opened, the insertion
// copies nothing and the result is empty, so a search for an expected line fails and prints an
// empty log beside it.
std::string LogText(const Vireo::DBFileUser& file)
{
    std::ifstream in(Vireo::ItemImportEventLogger::LogPathFor(file));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A table whose fields refer to each other: a calculation over a field made
// after it, a summary of a field, a validation formula.
uint64_t MakeVisits(Vireo::DBSchema& schema)
{
    // The helper returns a value, so its checks are EXPECT: gtest's ASSERT macros need a function
    // returning void. alias receives the occurrence made with the table and is passed to
    // SetCalculation below; field is reused for several new fields.
    uint64_t table = 0, alias = 0, field = 0;
    EXPECT_FALSE(schema.CreateTable(u"Visits", table, &alias));
    Def calc;
    calc.kind = Def::kCalculation;
    EXPECT_FALSE(schema.CreateField(table, u"Label", calc, field));
    Def text;
    EXPECT_FALSE(schema.CreateField(table, u"Name", text, field));
    // Label was created without a formula because Name did not exist yet. By now field holds the
    // id of Name, so Label has to be looked up. The result is a first field that reads the second:
    // an import that made and filled the fields in one pass would meet the formula before Name
    // exists.
    EXPECT_FALSE(schema.SetCalculation(table, schema.FindField(table, u"Label"), Def::kFormula, u"Name & \"!\"", alias));
    EXPECT_FALSE(schema.SetCalculation(table, field, Def::kValidation, u"Length ( Name ) < 20", alias));
    Def number;
    number.dataType = Vireo::DBDataType::kNumber;
    number.options = Def::kAutoEnterSerial | Def::kIndexed;
    uint64_t id = 0;
    EXPECT_FALSE(schema.CreateField(table, u"Id", number, id));
    Def summary;
    summary.kind = Def::kSummary;
    summary.dataType = Vireo::DBDataType::kNumber;
    summary.summaryOp = Def::kTotal;
    summary.summaryField = id;
    EXPECT_FALSE(schema.CreateField(table, u"Total", summary, field));
    return table;
}

// Turns raw ids into item keys, keeping their order and duplicates. The tests match made[0] and
// made[1] to these keys by position, so the order matters.
ItemKeyList Keys(std::initializer_list<uint64_t> values)
{
    ItemKeyList keys;
    for (uint64_t v : values)
        keys.emplace_back(v);
    return keys;
}

}

TEST(SchemaItemImportTest, ImportedTablesComeWithTheirFieldsAndNamesOfTheirOwn)
{
    WithBrowseWindow(0.4, [](tn::test::HeadlessApp&, TNDocWindow& window) {
        Vireo::DBSchema& from = window.GetFileUser().GetSchema();
        // Visits is added to the source alone, so its name is free in the other copy and is kept.
        // Patients exists in both, so the import has to find it another name.
        const uint64_t visits = MakeVisits(from);
        const uint64_t patients = from.FindTable(u"Patients");
        tn::test::TempDir otherDir;
        TNDocWindow* other = OpenPraxis(otherDir);
        ASSERT_NE(other, nullptr);
        Vireo::DBFileUser& file = other->GetFileUser();
        Vireo::DBSchema& to = file.GetSchema();

        ItemKeyList made;
        // No answer is queued here, as the last flag is false. The chooser test passes true there
        // and answers the summary dialog that comes up.
        EXPECT_FALSE(ImportTables(window.GetFileUser(), Keys({ visits, patients }), file, &made, true, false));
        ASSERT_EQ(made.size(), 2u);
        // The task pointer is static and so shared by the item lists; an operation is expected to
        // leave it null for the next one.
        EXPECT_EQ(ItemExList::mpTask, nullptr);
        EXPECT_EQ(made[0].Value(), to.FindTable(u"Visits"));
        EXPECT_EQ(made[1].Value(), to.FindTable(u"Patients 2")) << "the other file has a table of that name";
        EXPECT_NE(to.FindTableAlias(u"Patients 2"), 0u);

        const uint64_t table = made[0].Value();
        std::vector<std::u16string> names;
        // The names are collected in GetFields order, so the one comparison below catches a
        // missing field, an extra one and a changed order.
        for (uint64_t field : to.GetFields(table)) {
            Vireo::unistring name;
            to.GetFieldCatalog(table).GetMemberName(Vireo::HBAbstractKey::Serial(field), name);
            names.push_back(name.str());
        }
        EXPECT_EQ(names, (std::vector<std::u16string> { u"Label", u"Name", u"Id", u"Total" }));
        Def label, name, id, total;
        ASSERT_FALSE(to.GetFieldDefinition(table, to.FindField(table, u"Label"), label));
        ASSERT_FALSE(to.GetFieldDefinition(table, to.FindField(table, u"Name"), name));
        ASSERT_FALSE(to.GetFieldDefinition(table, to.FindField(table, u"Id"), id));
        ASSERT_FALSE(to.GetFieldDefinition(table, to.FindField(table, u"Total"), total));
        EXPECT_EQ(label.kind, Def::kCalculation);
        EXPECT_EQ(label.calculations[Def::kFormula].ToUTF8(), "Name & \"!\"") << "a formula over a field made later";
        EXPECT_FALSE(name.calculations[Def::kValidation].empty());
        // Masking with the two flags leaves other option bits out of the comparison, and comparing
        // with the mask itself demands both: with just one of them set the check fails.
        EXPECT_EQ(id.options & (Def::kAutoEnterSerial | Def::kIndexed), Def::kAutoEnterSerial | Def::kIndexed);
        // Id is looked up afresh in the new table, as the id stored in the source's summary
        // belongs to the source table.
        EXPECT_EQ(total.summaryField, to.FindField(table, u"Id")) << "the summary reads the new table's field";

        const std::string log = LogText(file);
        // The 4 fields are those of Visits: Label, Name, Id and Total. Each line is searched for
        // on its own, so their order in the log is not checked.
        for (const char* line : { "Importing tables from \"Praxis\".", "fields done: 4.", "tables done: 2.",
                 "\"Patients\" imported as \"Patients 2\".", "Completed." })
            EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    });
}

TEST(SchemaItemImportTest, AFailedTableLeavesNothingAndEarlierTablesAreTakenBack)
{
    WithBrowseWindow(0.4, [](tn::test::HeadlessApp&, TNDocWindow& window) {
        Vireo::DBSchema& from = window.GetFileUser().GetSchema();
        const uint64_t visits = MakeVisits(from);
        tn::test::TempDir otherDir;
        TNDocWindow* other = OpenPraxis(otherDir);
        ASSERT_NE(other, nullptr);
        Vireo::DBSchema& to = other->GetFileUser().GetSchema();
        // Both counts are taken before the import, since a table brings an occurrence with it and
        // taking the table back has to remove the two together.
        const int32_t tables = to.GetTableCatalog().GetMemberCount();
        const int32_t occurrences = to.GetTableAliasCatalog().GetMemberCount();

        // The second key names no table: its creation fails, and the table
        // made before it, not yet filled, goes again.
        ItemKeyList made;
        // visits comes first so that there is something to take back when 999999 fails.
        Vireo::Error e = ImportTables(window.GetFileUser(), Keys({ visits, 999999 }), other->GetFileUser(), &made, false, false);
        EXPECT_EQ(e.Code(), 1630);
        EXPECT_TRUE(made.empty());
        EXPECT_EQ(to.GetTableCatalog().GetMemberCount(), tables);
        EXPECT_EQ(to.GetTableAliasCatalog().GetMemberCount(), occurrences);
        EXPECT_EQ(to.FindTable(u"Visits"), 0u);

        // Cancelled while the tables are made: nothing stays either.
        TNTaskHandler::GetDefaultHandler().SetAbort();
        // The abort is already raised when the import starts. The code is then 1, which sets a
        // cancelled import apart from the 1630 of a failed table.
        e = ImportTables(window.GetFileUser(), Keys({ visits }), other->GetFileUser(), &made, false, false);
        // The default handler outlives this call, so the flag is cleared at once; left set, it
        // would cancel later operations that use the same handler.
        TNTaskHandler::GetDefaultHandler().ClearAbort();
        EXPECT_EQ(e.Code(), 1);
        EXPECT_TRUE(made.empty());
        EXPECT_EQ(to.GetTableCatalog().GetMemberCount(), tables);
    });
}

TEST(SchemaItemImportTest, SourceListsTakeTheirKeysOrEveryFieldInCustomOrder)
{
    WithBrowseWindow(0.4, [](tn::test::HeadlessApp&, TNDocWindow& window) {
        Vireo::TNFileUser& file = window.GetFileUser();
        Vireo::DBSchema& schema = file.GetSchema();
        const uint64_t visits = MakeVisits(schema);
        Vireo::DBFieldCatalog fields = schema.GetFieldCatalog(visits);
        // Creation order is Label, Name, Id, Total. Moving Total to position 1 makes the custom
        // order differ from it, so the list below shows which of the two is followed.
        ASSERT_FALSE(fields.ShiftItemPosition(fields.FindByName(u"Total"), 1));
        // A null key list stands for the whole table; a list given by pointer, as with one below,
        // limits the items to its keys.
        DBFieldExList all(file, visits, nullptr);
        std::vector<std::string> names;
        for (const auto& item : all)
            names.push_back(item->GetName().ToUTF8());
        EXPECT_EQ(names, (std::vector<std::string> { "Total", "Label", "Name", "Id" }));
        const ItemKeyList one = Keys({ schema.FindField(visits, u"Name") });
        EXPECT_EQ(DBFieldExList(file, visits, &one).size(), 1u);
        // An empty key list selects nothing; it is not taken as a request for the whole catalog.
        EXPECT_TRUE(DBThemeExList(file, ItemKeyList()).empty());
    });
}

TEST(SchemaItemImportTest, ThemesTravelOnTheirOwnClipboardTypeAndTakeFreeNames)
{
    WithBrowseWindow(0.4, [](tn::test::HeadlessApp&, TNDocWindow& window) {
        Vireo::TNThemeCatalog& themes = window.GetFileUser().GetThemeCatalog();
        ASSERT_FALSE(themes.AddBuiltInThemes());
        Vireo::TNThemeMember custom(themes);
        ASSERT_FALSE(custom.Create(u"Office"));
        ASSERT_FALSE(custom.SetBaseName(Vireo::TNTheme::kModernName));
        ASSERT_FALSE(custom.SetCustom(true));
        ASSERT_FALSE(custom.Commit());

        // The key order sets the order of made after the paste: Office first, Classic second.
        CopyThemes(window.GetFileUser(), { custom.GetKey(), themes.FindByName(u"Classic") });
        EXPECT_TRUE(CanPasteThemes());
        EXPECT_FALSE(CanPasteScriptSteps());
        EXPECT_EQ(ItemExList::mpTask, nullptr);

        tn::test::TempDir otherDir;
        TNDocWindow* other = OpenPraxis(otherDir);
        ASSERT_NE(other, nullptr);
        Vireo::TNThemeCatalog& there = other->GetFileUser().GetThemeCatalog();
        // The other file needs a Classic of its own, or the pasted one would keep its name and the
        // numbering would go untested.
        ASSERT_FALSE(there.AddBuiltInThemes());
        ItemKeyList made;
        EXPECT_FALSE(PasteThemes(other->GetFileUser(), &made));
        ASSERT_EQ(made.size(), 2u);
        const Vireo::TNThemeMember office(there, made[0]), classic(there, made[1]);
        EXPECT_EQ(office.GetName().ToUTF8(), "Office");
        EXPECT_TRUE(office.IsCustom());
        EXPECT_EQ(office.GetBaseName(), Vireo::TNTheme::kModernName);
        EXPECT_EQ(classic.GetName().ToUTF8(), "Classic 2") << "the file keeps its own classic theme";
        EXPECT_TRUE(classic.IsCustom());
        const std::string log = LogText(other->GetFileUser());
        EXPECT_NE(log.find("Pasting themes."), std::string::npos) << log;
        EXPECT_NE(log.find("themes done: 2."), std::string::npos) << log;

        // A copy of script steps takes the themes off the clipboard.
        CopyScriptSteps(Vireo::ScriptStepListIter(new Vireo::ScriptStepList({ Vireo::TNScriptStep(89) })), { 0 });
        EXPECT_FALSE(CanPasteThemes());
        // With no themes on the clipboard the paste reports 408 instead of succeeding with nothing
        // made. A foreign document is different: the next test expects code 0 for it.
        EXPECT_EQ(PasteThemes(other->GetFileUser(), &made).Code(), 408);
    });
}

TEST(SchemaItemImportTest, APastedThemeIsTakenOnlyWhenEveryElementIsAWellFormedTheme)
{
    WithBrowseWindow(0.4, [](tn::test::HeadlessApp&, TNDocWindow& window) {
        Vireo::TNThemeCatalog& themes = window.GetFileUser().GetThemeCatalog();
        // Builds one self-closing theme element. The attribute text goes in unescaped, so a case
        // can place a character reference for a line break in it and leave the decoding to the
        // parser.
        const auto theme = [](const std::string& attributes) { return "<theme " + attributes + "/>"; };
        const std::string good = theme("name=\"Night\" base=\"Enlightened\" custom=\"yes\"");
        // made is the number of themes expected. In the third case a good theme stands before a
        // bad one and still 0 are made, so a paste is all or nothing. The foreign document is no
        // error: code 0 with nothing made.
        const struct {
            const char* what;
            std::string text;
            int16_t error;
            size_t made;
        } cases[] = {
            { "a snippet of two", "<tnSnippet type=\"objectList\">" + good + theme("name=\"Day\" base=\"Classic\" custom=\"no\"") + "</tnSnippet>", 0, 2 },
            { "a foreign document", "<html><p>x</p></html>", 0, 0 },
            { "a base that is no theme", "<steps>" + good + theme("name=\"X\" base=\"Nowhere\" custom=\"no\"") + "</steps>", 1630, 0 },
            { "a name with a line break", "<steps>" + theme("name=\"a&#10;b\" base=\"Classic\" custom=\"no\"") + "</steps>", 1630, 0 },
            { "an empty name", "<steps>" + theme("name=\"\" base=\"Classic\" custom=\"no\"") + "</steps>", 1630, 0 },
            { "not XML", "theme", 1630, 0 },
        };
        for (const auto& c : cases) {
            // The count is taken anew in each round, since the two themes of the first case stay
            // in the catalog.
            const int32_t before = themes.GetMemberCount();
            XScrap::Clear();
            XScrap::PutScrap(XScrap::kType_XMTH, c.text.data(), int64_t(c.text.size()));
            ItemKeyList made;
            EXPECT_EQ(PasteThemes(window.GetFileUser(), &made).Code(), c.error) << c.what;
            EXPECT_EQ(made.size(), c.made) << c.what;
            // The catalog must have grown by just the keys reported. A shrunken count would turn
            // into a huge size_t and fail as well.
            EXPECT_EQ(size_t(themes.GetMemberCount() - before), c.made) << c.what;
        }
    });
}

TEST(SchemaItemImportTest, TheChooserNeedsATickedTableAndTheSummaryTellsTheCounts)
{
    WithBrowseWindow(0.4, [](tn::test::HeadlessApp& headless, TNDocWindow& window) {
        Vireo::DBSchema& schema = window.GetFileUser().GetSchema();
        // The flags start as the opposite of what is expected, so the test also fails if the
        // dialog's action does not run.
        bool okBefore = true, okAfter = false;
        std::string prompt;
        // The answer is queued before the chooser is called, because that call does not return
        // until its modal run ends. The action looks the controls up by tag: 1 is OK, 101 the
        // prompt, 105 the table list.
        headless.answerModal({ NSModalResponseStop, 0, [&](NSWindow* w) {
                                  auto* ok = NSDynamicCast<NSControl>(w->contentView()->viewWithTag(1));
                                  okBefore = ok->isEnabled();
                                  prompt = NSDynamicCast<NSControl>(w->contentView()->viewWithTag(101))->stringValue();
                                  auto* list = NSDynamicCast<NSTableView>(w->contentView()->viewWithTag(105));
                                  // By name: Appointments comes first.
                                  list->clickRowColumn(0, 0);
                                  okAfter = ok->isEnabled();
                                  CocoaPerformClick(ok);
                              } });
        ItemKeyList chosen;
        EXPECT_EQ(ChooseTablesToImport(window.GetFileUser(), chosen), 1);
        EXPECT_FALSE(okBefore) << "nothing ticked";
        EXPECT_TRUE(okAfter);
        EXPECT_NE(prompt.find("Praxis"), std::string::npos) << prompt;
        ASSERT_EQ(chosen.size(), 1u);
        EXPECT_EQ(chosen[0].Value(), schema.FindTable(u"Appointments"));

        // The import's summary, over the destination's log.
        tn::test::TempDir otherDir;
        TNDocWindow* other = OpenPraxis(otherDir);
        ASSERT_NE(other, nullptr);
        std::vector<std::string> texts;
        headless.answerModal({ NSModalResponseStop, 0, [&](NSWindow* w) {
                                  for (int tag : { 102, 103, 104, 105 })
                                      texts.push_back(NSDynamicCast<NSControl>(w->contentView()->viewWithTag(tag))->stringValue());
                                  CocoaPerformClick(w->contentView()->viewWithTag(1));
                              } });
        ItemKeyList made;
        // One ticked table is imported, with the last flag true for the summary. The summary runs
        // inside this call, so its answer has to be queued already.
        EXPECT_FALSE(ImportTables(window.GetFileUser(), chosen, other->GetFileUser(), &made, true, true));
        // An empty queue shows that both dialogs came up; an answer for a dialog that was not
        // shown would still be waiting.
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        EXPECT_EQ(texts, (std::vector<std::string> { "The import of items is complete.", "1", "0", "1" }));

        LogItemImportOrPasteOperationsStatus(other->GetFileUser(), kItemOperationsEnd, true);
        const std::string log = LogText(other->GetFileUser());
        EXPECT_NE(log.find("Item import or paste finished.\n"), std::string::npos) << log;
        EXPECT_NE(log.find("The log of this operation ends here."), std::string::npos) << log;
    });
}

// The theme picker keeps the checked themes in the order they were checked,
// once each; OK waits for one and does nothing without.
TEST(SchemaItemImportTest, TheThemePickerKeepsTheCheckedThemesInTheOrderChecked)
{
    WithBrowseWindow(0.4, [](tn::test::HeadlessApp& headless, TNDocWindow& window) {
        Vireo::TNThemeCatalog& themes = window.GetFileUser().GetThemeCatalog();
        ASSERT_FALSE(themes.AddBuiltInThemes());
        // The model works on this list itself: the checks below read chosen after calls on the
        // model.
        ItemKeyList chosen;
        ThemePickerModel model(chosen, themes, window.GetFileUser());
        ASSERT_GE(model.GetThemes().size(), 2u);
        const ThemePickerModel::Key first = model.GetThemes()[0].key, second = model.GetThemes()[1].key;
        // Row 1 is checked before row 0, and row 0 twice. The result is second, first: the order
        // of checking rather than of the rows, without a duplicate.
        model.SelectThemeForImport(1, true);
        model.SelectThemeForImport(0, true);
        model.SelectThemeForImport(0, true);
        EXPECT_EQ(chosen, (ItemKeyList { second, first }));
        model.SelectThemeForImport(1, false);
        model.SelectThemeForImport(1, false);
        EXPECT_EQ(chosen, (ItemKeyList { first }));
        EXPECT_TRUE(ThemePickerModel(chosen, themes, window.GetFileUser()).GetThemes()[0].import)
            << "a row starts as the selection has it";
        EXPECT_EQ(model.GetFileTitle(), u"Praxis");
        // The dialog opens with what chosen holds; with first left in it, OK would be enabled from
        // the start.
        chosen.clear();

        bool okAtFirst = true, okChecked = false, okUnchecked = true, stillUp = false, closed = false;
        std::string label;
        headless.answerModal({ NSModalResponse(1), 0, [&](NSWindow* w) {
                                  auto* ok = NSDynamicCast<NSControl>(w->contentView()->viewWithTag(1));
                                  auto* list = NSDynamicCast<NSTableView>(w->contentView()->viewWithTag(105));
                                  label = NSDynamicCast<NSControl>(w->contentView()->viewWithTag(101))->stringValue();
                                  okAtFirst = ok->isEnabled();
                                  list->clickRowColumn(0, 0);
                                  okChecked = ok->isEnabled();
                                  list->clickRowColumn(0, 0);
                                  okUnchecked = ok->isEnabled();
                                  auto* controller = NSDynamicCast<ThemePickerViewControllerMac>(w->windowController());
                                  // The button is disabled at this point, so its handler is called
                                  // directly to show that it checks for an empty choice itself.
                                  controller->OnOKPressed(nullptr);
                                  stillUp = NSApp->modalWindow() == w;
                                  list->clickRowColumn(1, 0);
                                  CocoaPerformClick(ok);
                                  closed = !w->isVisible();
                              } });
        EXPECT_EQ(ChooseThemesToImport(window.GetFileUser(), chosen), 1);
        EXPECT_FALSE(okAtFirst);
        EXPECT_TRUE(okChecked);
        EXPECT_FALSE(okUnchecked) << "nothing checked again";
        EXPECT_TRUE(stillUp) << "OK without a theme";
        EXPECT_TRUE(closed) << "OK with one";
        EXPECT_EQ(label, "Choose the themes to import from “Praxis”:");
        EXPECT_EQ(chosen, (ItemKeyList { second }));
        EXPECT_EQ(NSModalAnswers::count(), 0u);
    });
}

// A source list that chooses its file opens it for the time it lives and
// closes it again; a file the program had open stays open.
TEST(SchemaItemImportTest, ASourceChosenByTheUserIsOpenedForTheImportOnly)
{
    WithBrowseWindow(0.4, [](tn::test::HeadlessApp& headless, TNDocWindow& window) {
        TNAppSession& session = *dynamic_cast<CTNNovaApp*>(gCMacApp)->GetSession();
        tn::test::TempDir otherDir;
        const std::filesystem::path other = otherDir / "Other.tnp12";
        std::filesystem::copy_file(TN_PRIMARY_FILE, other);
        const size_t open = session.GetFileUserCount();
        // The action runs later, when the panel comes up, so path is captured by value; a
        // reference to the argument could be gone by then. The cast to NSSavePanel also fits an
        // open panel, which AppKit derives from it.
        const auto pick = [&headless](const std::filesystem::path& path) {
            headless.answerModal({ NSModalResponseOK, 0, [path](NSWindow* w) { NSDynamicCast<NSSavePanel>(w)->setURL(path); } });
        };
        // The answer's code is the button's: a run that an answer ends gives
        // the answer's code, whatever the button did.
        const auto tick = [&headless](int row, int button) {
            // A row below 0 leaves the list untouched. Button 1 is OK and 2 Cancel, so tick(-1, 2)
            // cancels with nothing ticked.
            headless.answerModal({ NSModalResponse(button), 0, [row, button](NSWindow* w) {
                                      if (row >= 0)
                                          NSDynamicCast<NSTableView>(w->contentView()->viewWithTag(105))->clickRowColumn(row, 0);
                                      CocoaPerformClick(w->contentView()->viewWithTag(button));
                                  } });
        };

        Vireo::DBSchema& schema = window.GetFileUser().GetSchema();
        const int32_t tables = schema.GetTableCatalog().GetMemberCount();
        {
            // The block bounds the life of source, whose end closes the chosen file. The session's
            // file count is therefore checked inside the block and again after it.
            DBTableExList source;
            // Answers are used in the order they are queued: the file panel comes first, then the
            // table chooser.
            pick(other);
            tick(0, 1);
            ASSERT_TRUE(source.Select(nullptr));
            EXPECT_EQ(session.GetFileUserCount(), open + 1);
            ASSERT_EQ(source.size(), 1u);
            ItemKeyList made;
            DBTableExList destination(window.GetFileUser(), &made);
            EXPECT_FALSE(ImportItems(source, destination, false, false));
            EXPECT_EQ(made.size(), 1u);
        }
        EXPECT_EQ(session.GetFileUserCount(), open) << "closed with the list";
        EXPECT_EQ(schema.GetTableCatalog().GetMemberCount(), tables + 1);

        // Cancelled in the chooser, or in the panel: nothing chosen.
        {
            DBTableExList source;
            pick(other);
            tick(-1, 2);
            EXPECT_FALSE(source.Select(nullptr));
            // The code alone ends the panel, so the action is left empty. No chooser answer
            // follows, since a cancelled panel must not lead to a chooser.
            headless.answerModal({ NSModalResponseCancel, 0, {} });
            EXPECT_FALSE(source.Select(nullptr));
        }
        EXPECT_EQ(session.GetFileUserCount(), open);

        // Themes are ticked in a chooser of their own; its Cancel brings
        // nothing.
        Vireo::TNThemeCatalog& themes = window.GetFileUser().GetThemeCatalog();
        ASSERT_FALSE(themes.AddBuiltInThemes());
        const int32_t count = themes.GetMemberCount();
        ItemKeyList made;
        // The window's own file is picked, so source and destination are one file, which is open
        // already.
        pick(window.GetFileUser().GetFile().GetPath());
        tick(-1, 2);
        ImportThemes(window.GetFileUser(), &made);
        EXPECT_TRUE(made.empty());
        EXPECT_EQ(themes.GetMemberCount(), count);
        // By name: Enlightened is the second row.
        pick(window.GetFileUser().GetFile().GetPath());
        tick(1, 1);
        ImportThemes(window.GetFileUser(), &made);
        ASSERT_EQ(made.size(), 1u);
        // Enlightened exists already, as the file imports from itself, so the copy takes the
        // number 2.
        EXPECT_EQ(Vireo::TNThemeMember(themes, made[0]).GetName().ToUTF8(), "Enlightened 2");
        EXPECT_EQ(themes.GetMemberCount(), count + 1);
        EXPECT_EQ(session.GetFileUserCount(), open) << "a file open before stays open";
        EXPECT_EQ(NSModalAnswers::count(), 0u);
    });
}

// Manage Themes imports the ticked themes of the file the user picks,
// under free names, and selects them.
TEST(SchemaItemImportTest, ManageThemesSelectsTheThemesItImports)
{
    WithBrowseWindow(0.4, [](tn::test::HeadlessApp& headless, TNDocWindow& window) {
        auto& file = dynamic_cast<TNAppFileUser&>(window.GetFileUser());
        const std::filesystem::path path = file.GetFile().GetPath();
        std::vector<std::string> names;
        NSInteger selected = -1;
        headless.answerModal({ NSModalResponseStop, 0, [&](NSWindow* w) {
                                  // The answers for the file panel and the chooser are pushed from
                                  // within the outer dialog's action, since Import opens the two
                                  // while that dialog is up. They are used in this order.
                                  NSModalAnswers::push({ NSModalResponseOK, 0,
                                      [path](NSWindow* panel) { NSDynamicCast<NSSavePanel>(panel)->setURL(path); } });
                                  NSModalAnswers::push({ NSModalResponse(1), 0, [](NSWindow* chooser) {
                                                            NSDynamicCast<NSTableView>(chooser->contentView()->viewWithTag(105))
                                                                ->clickRowColumn(1, 0);
                                                            CocoaPerformClick(chooser->contentView()->viewWithTag(1));
                                                        } });
                                  // The click returns after both inner dialogs have ended, so the
                                  // list read below already holds the imported theme.
                                  CocoaPerformClick(w->contentView()->viewWithTag(DefineThemeDlog::kImport));
                                  auto* list = NSDynamicCast<NSTableView>(w->contentView()->viewWithTag(DefineThemeDlog::kList));
                                  // The rows are asked of the data source, by the value in the
                                  // first column. A value that is not an NSString is skipped and
                                  // would show as a missing name.
                                  for (NSInteger row = 0; row < list->dataSource()->numberOfRowsInTableView(*list); ++row) {
                                      NSRef<NSObject> value = list->dataSource()->tableViewObjectValueForTableColumnRow(
                                          *list, list->tableColumns()[0].get(), row);
                                      if (auto* text = NSDynamicCast<NSString>(value.get()))
                                          names.push_back(text->UTF8String());
                                  }
                                  // Read before OK closes the window. The initial -1 is
                                  // NSTableView's value for no selection, so it cannot pass for
                                  // the expected row 2.
                                  selected = list->selectedRow();
                                  CocoaPerformClick(w->contentView()->viewWithTag(1));
                              } });
        EXPECT_FALSE(DoManageThemesDialog(file));
        EXPECT_EQ(names, (std::vector<std::string> { "[Classic]", "[Enlightened]", "Enlightened 2" }));
        EXPECT_EQ(selected, 2);
        Vireo::TNThemeCatalog& themes = file.GetThemeCatalog();
        EXPECT_TRUE(Vireo::TNThemeMember(themes, themes.FindByName(u"Enlightened 2")).IsCustom()) << "kept by OK";
        EXPECT_EQ(NSModalAnswers::count(), 0u);
    });
}
