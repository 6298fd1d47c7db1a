/*
 * Builds solution files from XML descriptions and drives them through the engine without a user
 * interface, checking catalogues, record counts, window moves, sorts, finds and failed builds. The
 * session class below logs in and makes the windows, and those windows answer the engine's
 * questions from plain fields that a test sets before the call. Tests on the primary file work on
 * a copy in a temporary directory: open the copy, open a window, act, then close the file user
 * last. The expected counts and names come from the records in the solution's description, so a
 * change there has to be matched here.
 */
#include "TempDir.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBTableProxy.h"
#include "Trellis/TNEngineRowSet.h"
#include "Trellis/TNScriptCatalog.h"
#include "Trellis/TNSession.h"
#include "Trellis/TNSolutionBuilder.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace Vireo;

namespace {

// The pointer must hold a TNFileUser, as the cast is not checked. The reference takes no
// ownership, so p has to outlive it.
TNFileUser& AsTN(const DBFileUserPtr& p) { return *dynamic_cast<TNFileUser*>(p.get()); }

// Notes the engine's callbacks in the order they arrive and stands in for the dialogs a user would
// answer.
class WalkWindow : public TNWindowModel {
public:
    using TNWindowModel::TNWindowModel;
    // Holds "row N" with the zero-based cursor and "count N" with the size of the found set, both
    // read while the callback runs. The sequence therefore shows which of the two the engine
    // reports first.
    std::vector<std::string> log;
    void OnRowSelectionChange() override { log.push_back("row " + std::to_string(GetCursor())); }
    void OnRowCountChange() override { log.push_back("count " + std::to_string(GetRowSet()->GetRowCount())); }
    // Answers of the data-entry questions.
    DBSortSpec sortSpec;
    SortAction sortAction = kSort;
    bool cancelSort = false;
    // The order the window was asked with; with keepAskedSort it stays.
    std::vector<DBSortSpec> askedSorts;
    bool keepAskedSort = false;
    long long omitCount = 2;
    std::vector<int16_t> queryResults;
    // spec goes both ways: it arrives with the order the engine proposes and leaves with the order
    // to use. Returning false cancels the sort.
    bool SpecifySortSpec(DBSortSpec& spec, SortAction& action) override
    {
        // The proposal must be stored before the next lines overwrite spec, or askedSorts would
        // hold the test's own answer.
        askedSorts.push_back(spec);
        if (!keepAskedSort)
            spec = sortSpec;
        action = sortAction;
        return !cancelSort;
    }
    bool SpecifyOmitCount(long long& count) override { count = omitCount; return true; }
    // The error is noted and left as it is, so the caller of the find still gets the same code.
    void ConfirmQueryResult(DBError& error) override { queryResults.push_back(error.Code()); }
};

class WalkSession : public TNSession {
public:
    // A call that brings an error gets error 1 back instead of credentials, because the only login
    // on offer is the one set below. Files opened through this session need that account, as the
    // folder test's description shows.
    DBError Authenticate(const DBError& error, LoginFlags, const std::filesystem::path&, DBAuthenticationInfo& info,
        unistring*&, int) override
    {
        if (error)
            return DBError(1);
        info.SetToUserNamePassword(u"Admin", u"");
        return {};
    }
    // Windows of this session are made here as WalkWindow, which is what allows the tests to
    // static_cast the model they get from OpenWindow.
    RefCountedObjPtr<TNWindowModel> CreateWindowObject(const TNFileUser& fu, const HBAbstractKey& layout, const unistring* name,
        const XRect* frame, int flags) override
    {
        return MakeRefCounted<WalkWindow>(fu, uint32_t(layout.GetSerialKeyValue()), name, frame, flags);
    }
};

// Opens a copy of the program's primary file (which stays as built).
void OpenCopy(const tn::test::TempDir& dir, WalkSession& session, DBFileUserPtr& p)
{
    auto copy = dir / "Praxis.tnp12";
    std::filesystem::copy_file(TN_PRIMARY_FILE, copy);
    // A failed ASSERT leaves this helper but not the test that called it. Callers therefore wrap
    // the call in ASSERT_NO_FATAL_FAILURE, or they would go on with an empty p.
    ASSERT_FALSE(session.OpenFileUser(p, { copy }));
}

}

TEST(PrimarySolutionFile, IsBuiltUnderTheResourceNameAndOpensInTheEngine)
{
    EXPECT_EQ(std::filesystem::path(TN_PRIMARY_FILE).filename().string(), TNSolutionBuilder::PrimaryFileName());
    EXPECT_EQ(TNSolutionBuilder::PrimaryFileName(), "Praxis.tnp12");
    // Declared ahead of the session and the file user, the directory is destroyed after them, so
    // the copy still exists while they go.
    tn::test::TempDir dir;
    WalkSession session;
    DBFileUserPtr p;
    ASSERT_NO_FATAL_FAILURE(OpenCopy(dir, session, p));
    TNFileUser& fu = AsTN(p);
    auto& layouts = fu.GetLayoutCatalog();
    ASSERT_EQ(layouts.Count(), 7u);
    EXPECT_EQ(layouts.GetLayout(layouts.GetLayoutKey(1))->GetName(), u"Patient Form");
    EXPECT_TRUE(layouts.IsLayoutHidden(layouts.FindLayoutByName(u"Invoice")->GetKey()));
    EXPECT_TRUE(layouts.FindLayoutByName(u"Therapists")->IsClassicTheme());
    EXPECT_NE(layouts.GetLayout(1)->GetObjectStore().FindObjectByName(u"lastName"), nullptr);
    EXPECT_EQ(fu.GetScriptCatalog().Count(), 7u);
    // The file's first window runs the start of the practice day.
    ASSERT_EQ(fu.GetWindowTriggers().GetTriggers().size(), 1u);
    const ScriptTrigger& start = fu.GetWindowTriggers().GetTriggers()[0];
    EXPECT_EQ(start.GetID(), ScriptTrigger::kOnFileOpen);
    // A trigger stores its script by key. Looking the key up by name keeps the test free of the
    // numbers given out during the build.
    EXPECT_EQ(start.GetScriptNumber(), fu.GetScriptCatalog().FindScriptByName(u"Start Practice Day")->GetKey());
    EXPECT_EQ(start.GetParamText(), u"Get ( AccountName )");
    // The therapists layout's triggers name their scripts.
    const TNLayout& therapists = *layouts.FindLayoutByName(u"Therapists");
    const ScriptTrigger* load = therapists.GetScriptTrigger(ScriptTrigger::kOnRecordLoad, false);
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(load->GetScriptNumber(), fu.GetScriptCatalog().FindScriptByName(u"Note Current Therapist")->GetKey());
    EXPECT_EQ(load->GetModeFlags(), uint32_t(ScriptTrigger::kBrowseMode));
    EXPECT_EQ(load->GetParamText(), u"Therapists::Name & \" (\" & Therapists::Qualification & \")\"");
    const ScriptTrigger* exit = therapists.GetObjectStore().GetObject(2)->GetScriptTrigger(ScriptTrigger::kOnObjectExit, false);
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->GetScriptNumber(), fu.GetScriptCatalog().FindScriptByName(u"Tidy Therapist Name")->GetKey());
    auto exporting = fu.GetScriptCatalog().FindScriptByName(u"Export Appointments");
    EXPECT_TRUE(exporting->RunsWithFullAccess());
    const auto& steps = exporting->GetSteps();
    // Asserted, not expected, since the lines below index up to steps[3]. A disabled step still
    // counts: the fourth is stored but switched off.
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[0].GetTextData(TNScriptStep::kTarget), u"Appointments");
    EXPECT_EQ(steps[1].GetTextData(TNScriptStep::kRequests), u"TransferStatus=0");
    EXPECT_EQ(steps[2].optionBits, TNScriptStep::kWithoutDialog);
    EXPECT_FALSE(steps[3].IsStepEnabled());
    ASSERT_NE(fu.GetMenuSetCatalog().GetMenuSet(fu.GetMenuSetCatalog().GetDefaultMenuSetKey()), nullptr);

    DBSchema& schema = fu.GetSchema();
    struct Count { const char16_t* table; int64_t rows; };
    // These are rows in the file's tables, read through a proxy without a window, so no found set
    // can narrow them.
    for (auto c : { Count { u"Patients", 52 }, Count { u"Therapists", 4 }, Count { u"Appointments", 205 },
             Count { u"Invoices", 28 } }) {
        DBTableProxy proxy(fu, schema.FindTableAlias(c.table));
        ASSERT_TRUE(proxy.IsValid());
        EXPECT_EQ(proxy.GetRowCount(), c.rows);
    }
    std::vector<unistring> carriers;
    ASSERT_FALSE(schema.GetValueListValues(schema.GetValueListCatalog().FindByName(u"Carriers").GetSerialKeyValue(), carriers));
    EXPECT_EQ(carriers.size(), 5u);

    // A window over the engine's found set of the layout's table.
    TNWindowModel* w = nullptr;
    ASSERT_FALSE(session.OpenWindow(fu, 0, nullptr, nullptr, 0, &w));
    auto* walk = static_cast<WalkWindow*>(w);
    ASSERT_EQ(w->GetRowSet()->GetRowCount(), 52);
    DBTableProxy patients(fu, schema.FindTableAlias(u"Patients"));
    uint64_t last = schema.FindField(schema.FindTable(u"Patients"), u"LastName");
    // Reads a field by record ID straight from the table, so looking at a name does not depend on
    // the window's cursor.
    auto nameOf = [&](uint64_t rid) {
        DBData d;
        patients.GetField(rid, last, 1, d);
        return d.GetAsText().ToUTF8();
    };
    std::vector<std::string> names;
    // The first record is current already, so its name is read before the first move. NextRecord
    // returns an error on the last record, which ends the loop after 51 successful moves for 52
    // names.
    do
        names.push_back(nameOf(w->GetCurrentRecordID()));
    while (!w->NextRecord());
    ASSERT_EQ(names.size(), 52u);
    // This is the unsorted order: it starts with Becker yet ends with Berger. The sort test below
    // expects the same ends after its unsort.
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 4),
        (std::vector<std::string> { "Becker", "Hoffmann", "Schulz", "Wagner" }));
    EXPECT_EQ(names.back(), "Berger");
    ASSERT_FALSE(w->GetDataEntryModel().CreateRow());
    EXPECT_EQ(patients.GetRowCount(), 53) << "the record is made in the file";
    // The cursor counts from 0, so the 53rd record, added at the end, is row 52.
    EXPECT_EQ(w->GetCursor(), 52);
    ASSERT_FALSE(w->GetDataEntryModel().GotoObject(4));
    ASSERT_FALSE(w->GetDataEntryModel().CommitRecord());
    ASSERT_FALSE(w->GetDataEntryModel().DeleteRow());
    EXPECT_EQ(patients.GetRowCount(), 52);
    // With the last row deleted, the cursor falls back to the row that is now last, 51.
    EXPECT_EQ(w->GetCursor(), 51);
    std::vector<std::string> moves;
    // The walk gives "row 1" to "row 51". Row 0 is missing because opening the window logs
    // nothing, and neither does the failed move past the end.
    for (int row = 1; row <= 51; ++row)
        moves.push_back("row " + std::to_string(row));
    // Creating logs the new count and then the new row, and deleting does the same. Count comes
    // before row both times, so a listener never sees a cursor beyond the count it was told.
    // Entering an object and committing add no entry.
    for (const char* m : { "count 53", "row 52", "count 52", "row 51" })
        moves.push_back(m);
    EXPECT_EQ(walk->log, moves);
    session.CloseFileUser(p);
}

TEST(PrimarySolutionFile, TheSortStepAsksTheWindowWithItsStoredOrder)
{
    tn::test::TempDir dir;
    WalkSession session;
    DBFileUserPtr p;
    ASSERT_NO_FATAL_FAILURE(OpenCopy(dir, session, p));
    TNFileUser& fu = AsTN(p);
    TNWindowModel* w = nullptr;
    ASSERT_FALSE(session.OpenWindow(fu, 0, nullptr, nullptr, 0, &w));
    auto* walk = static_cast<WalkWindow*>(w);
    // The window hands the proposed order back untouched, so the result of the sort comes from the
    // order stored in the script step.
    walk->keepAskedSort = true;
    DBSchema& schema = fu.GetSchema();
    DBTableProxy patients(fu, schema.FindTableAlias(u"Patients"));
    const uint64_t last = schema.FindField(schema.FindTable(u"Patients"), u"LastName");
    // Reads the names by position in the found set, which shows the order without moving the
    // window's cursor.
    auto names = [&] {
        std::vector<std::string> out;
        for (int64_t i = 0; i < w->GetRowSet()->GetRowCount(); ++i) {
            DBData d;
            patients.GetField(w->GetRowSet()->GetRowAt(i), last, 1, d);
            out.push_back(d.GetAsText().ToUTF8());
        }
        return out;
    };
    auto script = MakeRefCounted<TNScript>();
    script->SetName(u"Sort");
    // The step is not given kWithoutDialog, so it puts its order to the window before it sorts.
    script->GetSteps().push_back(
        TNScriptStep(ScriptRuntimeBase::kStepSortRecords).SetTextData(TNScriptStep::kSortOrder, u"LastName descending"));
    // CallScript is handed a key and not the script itself, so the script has to be in the
    // catalogue before the first run.
    ASSERT_FALSE(fu.GetScriptCatalog().AddScript(script));
    ScriptRuntimeBase& rt = *session.GetScriptRuntime();
    auto run = [&] { return rt.CallScript(w, script->GetKey(), {}, 0, false, nullptr, nullptr, false); };

    ASSERT_FALSE(run());
    ASSERT_EQ(walk->askedSorts.size(), 1u);
    ASSERT_EQ(walk->askedSorts[0].GetEntryCount(), 1u);
    // The step's text "LastName descending" has been resolved by now: the name to the field's ID
    // in the schema, the word to the direction.
    EXPECT_EQ(walk->askedSorts[0].GetEntries()[0].field, last);
    EXPECT_EQ(walk->askedSorts[0].GetEntries()[0].order, DBSortSpec::kDescending);
    // The first and the last four of the order.
    auto ends = [&] {
        // Cuts 52 names down to 8. The vector all is initialized first in this declaration, so out
        // can be built from it, and the found set must hold at least four rows.
        std::vector<std::string> all = names(), out(all.begin(), all.begin() + 4);
        out.insert(out.end(), all.end() - 4, all.end());
        return out;
    };
    const std::vector<std::string> down = { "Zimmermann", "Wolf", "Werner", "Weiß", "Fischer", "Braun", "Berger", "Becker" };
    EXPECT_EQ(ends(), down);
    // The window cancels: error 1, the order stays; it unsorts instead.
    walk->cancelSort = true;
    // Error 1 from the cancelled sort is passed through the step and comes out as the result of
    // the whole script.
    EXPECT_EQ(run().Code(), 1);
    EXPECT_EQ(ends(), down);
    // The cancel has to be taken back first, as a window that answers false would have its kUnsort
    // ignored.
    walk->cancelSort = false;
    walk->sortAction = DataEntryView::kUnsort;
    ASSERT_FALSE(run());
    EXPECT_EQ(ends(), (std::vector<std::string> { "Becker", "Hoffmann", "Schulz", "Wagner", "Keller", "Günther", "Frank", "Berger" }));
    // Neither the cancelled run nor the others may leave a script on the runtime.
    EXPECT_FALSE(rt.IsScript());
    session.CloseFileUser(p);
}

TEST(TNSolutionBuilder, BadDescriptionsFailWithoutLeavingAFile)
{
    tn::test::TempDir dir;
    struct Case { const char* what; std::string xml; };
    // Keep each description down to the one mistake its label names. Where a trigger case is about
    // something else, script S is defined first, so that the build does not stop at an unknown
    // script instead.
    const Case cases[] = {
        { "not XML", "<solution>" },
        { "document type", "<!DOCTYPE s [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><solution>&x;</solution>" },
        { "wrong root", "<layouts/>" },
        { "unknown element", "<solution><view/></solution>" },
        { "unknown field type", "<solution><table name=\"T\"><field name=\"F\" type=\"blob\"/></table></solution>" },
        { "bad value", "<solution><table name=\"T\"><field name=\"N\" type=\"number\"/><record><value field=\"N\">abc</value></record></table></solution>" },
        { "bad layout", "<solution><layout name=\"L\" width=\"wide\"/></solution>" },
        { "hostile layout", "<solution><layout name=\"L\"><script/></layout></solution>" },
        { "layout of an unknown table", "<solution><layout name=\"L\" table=\"Nowhere\"/></solution>" },
        { "duplicate layout", "<solution><layout name=\"L\"/><layout name=\"L\"/></solution>" },
        { "bad step", "<solution><script name=\"S\"><step id=\"0\"/></script></solution>" },
        { "step options as text", "<solution><script name=\"S\"><step id=\"6\">layout=L</step></script></solution>" },
        { "setting without a number", "<solution><script name=\"S\"><step id=\"6\"><text>L</text></step></script></solution>" },
        { "setting given twice",
            "<solution><script name=\"S\"><step id=\"6\"><text n=\"1\">L</text><number n=\"1\">2</number></step></script></solution>" },
        { "number that is not one", "<solution><script name=\"S\"><step id=\"6\"><number n=\"2\">2x</number></step></script></solution>" },
        { "unknown setting", "<solution><script name=\"S\"><step id=\"6\"><path n=\"2\">a</path></step></script></solution>" },
        { "unknown result type", "<solution><script name=\"S\"><step id=\"141\"><calc n=\"3\" type=\"blob\">1</calc></step></script></solution>" },
        { "calculation of an unknown table",
            "<solution><script name=\"S\"><step id=\"141\"><calc n=\"3\" context=\"Nowhere\">1</calc></step></script></solution>" },
        { "field of an unknown table",
            "<solution><script name=\"S\"><step id=\"76\"><field n=\"2\" table=\"Nowhere\">F</field></step></script></solution>" },
        { "option out of range", "<solution><script name=\"S\"><step id=\"16\" option=\"70000\"/></script></solution>" },
        { "menu of unknown script", "<solution><menu name=\"M\"><item title=\"x\" script=\"none\"/></menu></solution>" },
        { "trigger of unknown script", "<solution><layout key=\"1\" name=\"L\"><trigger event=\"101\" script=\"none\"/></layout></solution>" },
        { "trigger of no event", "<solution><script name=\"S\"/><layout key=\"1\" name=\"L\"><trigger script=\"S\"/></layout></solution>" },
        { "trigger mode unknown", "<solution><script name=\"S\"/><layout key=\"1\" name=\"L\"><trigger event=\"101\" script=\"S\" modes=\"layout\"/></layout></solution>" },
        { "window trigger of a layout event", "<solution><script name=\"S\"/><trigger event=\"101\" script=\"S\"/></solution>" },
        { "window trigger twice", "<solution><script name=\"S\"/><trigger event=\"204\" script=\"S\"/><trigger event=\"204\" script=\"S\"/></solution>" },
        { "trigger twice", "<solution><script name=\"S\"/><layout key=\"1\" name=\"L\"><object key=\"2\" kind=\"5\"><trigger event=\"1\" script=\"S\"/><trigger event=\"1\" script=\"S\"/></object></layout></solution>" },
        { "menu of unknown submenu", "<solution><menu name=\"M\"><item title=\"x\" submenu=\"none\"/></menu></solution>" },
        { "standard menu without its id", "<solution><menu name=\"M\" standard=\"yes\"/></solution>" },
        { "standard menu with items",
            "<solution><menu name=\"M\" base=\"2\" standard=\"yes\"><separator/></menu></solution>" },
        { "unknown menu mode", "<solution><menu name=\"M\" modes=\"browse layout\"/></solution>" },
        { "shortcut of two keys", "<solution><menu name=\"M\"><item title=\"x\" key=\"ab\"/></menu></solution>" },
        { "unknown modifier", "<solution><menu name=\"M\"><item title=\"x\" key=\"a\" modifiers=\"hyper\"/></menu></solution>" },
        { "menu set of an unknown menu", "<solution><menuset name=\"S\"><menu name=\"M\"/></menuset></solution>" },
        { "script folder holding a layout", "<solution><scriptfolder name=\"F\"><layout name=\"L\"/></scriptfolder></solution>" },
        { "bad script in a folder", "<solution><scriptfolder name=\"F\"><script name=\"S\"><step id=\"0\"/></script></scriptfolder></solution>" },
    };
    for (const auto& c : cases) {
        auto desc = dir / "d.xml";
        // The stream is a temporary that is closed at the end of this statement, so the text is on
        // disk before Build reads it. Truncating matters as well, because the cases share one file
        // and a shorter text would otherwise keep the tail of the longer one before it.
        std::ofstream(desc, std::ios::binary | std::ios::trunc) << c.xml;
        auto out = dir / "out.tnp12";
        std::string msg;
        // True means an error here. The checks are EXPECTs with the label attached, so one failing
        // case does not hide the rest.
        EXPECT_TRUE(TNSolutionBuilder::Build(desc, out, msg)) << c.what;
        EXPECT_FALSE(msg.empty()) << c.what;
        EXPECT_FALSE(std::filesystem::exists(out)) << c.what;
        // The name with .building is checked too, so that a failed build leaves no partial file
        // under either name.
        EXPECT_FALSE(std::filesystem::exists(dir / "out.tnp12.building")) << c.what;
    }
    std::string msg;
    // A description that does not exist has to fail in the same manner, without creating its
    // output.
    EXPECT_TRUE(TNSolutionBuilder::Build(dir / "missing.xml", dir / "x.tnp12", msg));
    EXPECT_FALSE(std::filesystem::exists(dir / "x.tnp12"));
}

// A script folder holds its scripts in the file's custom order, as a
// layout folder holds its layouts.
TEST(TNSolutionBuilder, ScriptFoldersHoldTheirScriptsInTheOrder)
{
    tn::test::TempDir dir;
    auto desc = dir / "d.xml";
    // The account is spelled out because the finished file is opened below with the session's
    // login. Of the four scripts, two sit in the folder and one of those is hidden.
    std::ofstream(desc, std::ios::binary | std::ios::trunc)
        << "<solution account=\"Admin\" password=\"\"><script name=\"First\"/><scriptfolder name=\"Daily\">"
           "<script name=\"Open\"/><script name=\"Close\" hidden=\"yes\"/></scriptfolder><script name=\"Last\"/></solution>";
    auto out = dir / "out.tnp12";
    std::string msg;
    ASSERT_FALSE(TNSolutionBuilder::Build(desc, out, msg)) << msg;
    WalkSession session;
    DBFileUserPtr p;
    ASSERT_FALSE(session.OpenFileUser(p, { out }));
    const TNScriptCatalog& scripts = AsTN(p).GetScriptCatalog();
    std::vector<std::string> order;
    // The order is a flat list in which a folder is a pair of entries, kFolder and kEndFolder. A
    // script belongs to the folder whose pair encloses it, so the brackets written here make the
    // nesting visible.
    for (const TNCatalogOrder::Entry& e : scripts.GetOrder().Entries()) {
        if (e.kind == TNCatalogOrder::kFolder)
            order.push_back("[" + e.name.ToUTF8());
        else if (e.kind == TNCatalogOrder::kEndFolder)
            order.push_back("]");
        else if (auto script = scripts.GetScript(e.key))
            order.push_back(script->GetName().ToUTF8() + (e.hidden ? "~" : ""));
    }
    // The hidden script keeps its place and is merely marked, here with a tilde. The closing
    // bracket before "Last" shows that the folder ends in time.
    EXPECT_EQ(order, (std::vector<std::string> { "First", "[Daily", "Open", "Close~", "]", "Last" }));
    session.CloseFileUser(p);
}

TEST(TNSolutionBuilder, RebuildReplacesTheFile)
{
    tn::test::TempDir dir;
    auto out = dir / "Praxis.tnp12";
    std::string msg;
    ASSERT_FALSE(TNSolutionBuilder::Build(TN_SOLUTION_DESCRIPTION, out, msg)) << msg;
    // The same call again, now with the output already there, must succeed as well.
    ASSERT_FALSE(TNSolutionBuilder::Build(TN_SOLUTION_DESCRIPTION, out, msg)) << msg;
    WalkSession session;
    DBFileUserPtr p;
    ASSERT_FALSE(session.OpenFileUser(p, { out }));
    // Seven layouts, as after a single build: a second build that added to the file would double
    // them or trip over the duplicate names.
    EXPECT_EQ(AsTN(p).GetLayoutCatalog().Count(), 7u);
    session.CloseFileUser(p);
}

TEST(PrimarySolutionFile, FindQuickFindSortAndShowAllInAWindow)
{
    tn::test::TempDir dir;
    WalkSession session;
    DBFileUserPtr p;
    ASSERT_NO_FATAL_FAILURE(OpenCopy(dir, session, p));
    TNFileUser& fu = AsTN(p);
    TNWindowModel* w = nullptr;
    auto list = fu.GetLayoutCatalog().FindLayoutByName(u"Appointments");
    ASSERT_FALSE(session.OpenWindow(fu, list->GetKey(), nullptr, nullptr, 0, &w));
    ASSERT_EQ(w->GetRowSet()->GetRowCount(), 205);
    DBSchema& schema = fu.GetSchema();
    uint64_t table = schema.FindTable(u"Appointments");
    uint64_t status = schema.FindField(table, u"TransferStatus");
    uint64_t date = schema.FindField(table, u"Date");
    uint64_t method = schema.FindField(table, u"Method");
    DBTableProxy proxy(fu, schema.FindTableAlias(u"Appointments"));
    // Reads from whichever record is current, so the checks below go to a row first or rely on
    // where the last command left the cursor.
    auto text = [&](uint64_t field) {
        DBData d;
        proxy.GetField(w->GetCurrentRecordID(), field, 1, d);
        return d.GetAsText().ToUTF8();
    };

    auto& de = w->GetDataEntryModel();
    ASSERT_FALSE(w->SetUserMode(DataEntryView::kFindMode));
    // Entering find mode supplies one request to fill in. The finds below pass a cursor of their
    // own instead.
    ASSERT_EQ(de.GetFindRequests().GetRequestCount(), 1u);
    DBRequestCursor open;
    open.AddRequest().Add(status, u"0");
    ASSERT_FALSE(de.FindRecords(open));
    // A successful find takes the window back to browse mode by itself.
    EXPECT_EQ(w->GetUserMode(), DataEntryView::kBrowseMode);
    EXPECT_EQ(w->GetRowSet()->GetRowCount(), 86) << "the appointments not yet transferred";

    DBSortSpec byDate;
    byDate.AddEntry({ date, DBSortSpec::kDescending });
    ASSERT_FALSE(w->GotoRecord(1));
    // Taken as a record ID and not as a row, because the sort moves the record to another position
    // while it stays current.
    uint64_t before = w->GetCurrentRecordID();
    ASSERT_FALSE(de.SortRecords(byDate));
    EXPECT_EQ(w->GetCurrentRecordID(), before) << "the current record stays current";
    ASSERT_FALSE(w->GotoRecord(0));
    // Descending by date puts the latest appointment first. The ascending sort further down starts
    // with 1/12/2027, so the dates are ordered as dates.
    EXPECT_EQ(text(date), "3/1/2027");

    DBRequestCursor none;
    none.AddRequest().Add(status, u"7");
    EXPECT_EQ(de.FindRecords(none).Code(), 401);
    EXPECT_EQ(w->GetRowSet()->GetRowCount(), 86) << "a find without result keeps the found set";
    auto* walk = static_cast<WalkWindow*>(w);
    // The single entry also shows that the successful find before it did not ask the window to
    // confirm anything.
    EXPECT_EQ(walk->queryResults, std::vector<int16_t> { 401 }) << "the window sees the find's result";

    // The sort asked of the window; its cancel sorts nothing.
    walk->sortSpec.AddEntry({ date, DBSortSpec::kAscending });
    walk->cancelSort = true;
    // Called without an order, SortRecords asks the window. The cancel comes back as code 1, and
    // the first row keeps the latest date.
    EXPECT_EQ(de.SortRecords().Code(), 1);
    ASSERT_FALSE(w->GotoRecord(0));
    EXPECT_EQ(text(date), "3/1/2027");
    walk->cancelSort = false;
    ASSERT_FALSE(de.SortRecords());
    ASSERT_FALSE(w->GotoRecord(0));
    EXPECT_EQ(text(date), "1/12/2027");
    // Omitting starts at the current record, row 0, and takes the window's answer of 2: 86 less 2
    // leaves 84. The former third row moves up and becomes current, which is why the date changes
    // without a GotoRecord.
    ASSERT_FALSE(de.OmitMultiple());
    EXPECT_EQ(w->GetRowSet()->GetRowCount(), 84) << "two omitted from the first";
    EXPECT_EQ(text(date), "1/19/2027");
    EXPECT_EQ(proxy.GetRowCount(), 205) << "omitting keeps the records in the file";

    ASSERT_FALSE(de.QuickFind(u"Home visit"));
    ASSERT_EQ(w->GetRowSet()->GetRowCount(), 45);
    EXPECT_EQ(text(method), "Home visit");
    // Brings back the whole table, including the two records omitted above, since those left the
    // found set and not the file.
    ASSERT_FALSE(de.ShowAllRecords());
    EXPECT_EQ(w->GetRowSet()->GetRowCount(), 205);
    session.CloseFileUser(p);
}
