/*
 * Runs whole sessions on files in a temporary directory: solutions are stored and opened again,
 * windows change modes, records and layouts, and scripts and triggers run. TestSession creates
 * LoggingWindow objects, which write each callback into the session's log, so tests can compare
 * the order of events as a list of strings. It also answers logins from a queue that the test
 * fills before opening a file. FillSolution gives a file its layouts, scripts and menus. Tests
 * that reopen a file close it in the first session before another login reads it.
 */
#include "LayoutTestUtil.h"
#include "TempDir.h"
#include "Plinth/CommandIds.h"
#include "Stratum/HBFile.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/MultiPartIter.h"
#include "Trellis/TNLayoutXML.h"
#include "Trellis/TNMemoryRowSet.h"
#include "Trellis/TNSession.h"
#include "Trellis/WindowState.h"
#include "Stratum/HBAbstractKey.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Vireo;

namespace {

// A window that logs its callbacks.
class LoggingWindow : public TNWindowModel {
public:
    using TNWindowModel::TNWindowModel;
    // Points to the log of the session and is not owned. It stays null until the session has
    // constructed the window, so callbacks before that are not recorded.
    std::vector<std::string>* log = nullptr;
    // Makes OnCloseWindow say no, so a test can see that a refused close leaves the window open.
    bool refuseClose = false;

    // The question mark marks a callback that came while the window had no layout. Expected logs
    // have none, so each comparison also checks that the layout was there in time.
    void Note(const std::string& s) { if (log) log->push_back(s + (GetLayout() ? "" : "?")); }
    // The old mode is passed in and the new one is read from the window, so an entry such as "mode
    // 0>1" also shows that the mode had already changed when the callback came.
    void OnModeChange(int16_t old) override { Note("mode " + std::to_string(old) + ">" + std::to_string(GetUserMode())); }
    void ExitMode(int16_t m) override { Note("exit " + std::to_string(m)); }
    // The layout is dereferenced without a check, so this callback relies on the new layout being
    // in place.
    void OnLayoutChange() override { Note("layout " + GetLayout()->GetName().ToUTF8()); }
    void OnViewChange() override { Note("view " + std::to_string(GetViewStyle())); }
    void OnRowSelectionChange() override { Note("row " + std::to_string(GetCursor())); }
    void OnRowCountChange() override { Note("count " + std::to_string(GetRowCount())); }
    void OnRowStateChange() override { Note(std::string("state ") + (GetDataEntryModel().IsRecordOpen() ? "open" : "closed")); }
    void OnDataChange(uint64_t rid) override { Note("data " + std::to_string(rid)); }
    void OnLayoutListChange() override { Note("layouts"); }
    // The question is logged before the answer is given, so refused attempts appear in the log
    // too.
    bool OnCloseWindow() override { Note("close?"); return !refuseClose; }
    // An instance that answers operation 2 with 301 and all others with 0. The unusual number
    // shows the window order test that a call really reached this object.
    struct Busy : ELOInstance {
        int16_t TestOperation(int op) const override { return op == 2 ? 301 : 0; }
    };
    // Gives a new object on each call. If two requests for the same row and object return the same
    // pointer, the manager must have kept the first one.
    std::unique_ptr<ELOInstance> CreateELOInstance(LayoutObject::Key) override { return std::make_unique<Busy>(); }
    void OnReallyClosingWindow() override { Note("closing"); }
};

// A session whose windows log their callbacks and whose logins need no dialog.
class TestSession : public TNSession {
public:
    // Shared by all windows of the session, so entries of different windows stand in the order in
    // which they happened.
    std::vector<std::string> log;
    // Holds the flags of each call to Authenticate, so its length is the number of attempts.
    std::vector<uint32_t> authFlags;
    // Credentials for coming logins, used from the front, one for each attempt. A test must fill
    // it before it opens an existing file.
    std::vector<DBAuthenticationInfo> answers;

    RefCountedObjPtr<TNWindowModel> CreateWindowObject(const TNFileUser& fu, const HBAbstractKey& layout, const unistring* name,
        const XRect* frame, int flags) override
    {
        // The window model takes the layout's key as a plain 32-bit number, so the serial value is
        // taken out of the abstract key here.
        auto w = MakeRefCounted<LoggingWindow>(fu, uint32_t(layout.GetSerialKeyValue()), name, frame, flags);
        // This can only be done after construction. The log lives in the session, which must
        // therefore outlast its windows.
        w->log = &log;
        return w;
    }
    DBError Authenticate(const DBError&, LoginFlags flags, const std::filesystem::path&, DBAuthenticationInfo& info,
        unistring*&, int) override
    {
        // The flags are noted before the queue is looked at, so an attempt that finds no answer is
        // counted as well.
        authFlags.push_back(flags);
        if (answers.empty())
            return DBError(1);
        // The answer is copied out before it is erased, because front returns a reference into the
        // vector. The next attempt then gets the next answer.
        info = answers.front();
        answers.erase(answers.begin());
        return {};
    }
};

// Fills a file user with a solution: two layouts, a folder, scripts, menus.
void FillSolution(TNFileUser& fu)
{
    auto form = tn::test::MakeSampleLayout();
    form->SetKey(0);
    // A failed ASSERT returns from this function only, and the calling test goes on, so the first
    // failure reported here explains those that follow. It also requires the function to return
    // void.
    ASSERT_FALSE(fu.GetLayoutCatalog().AddLayout(form));
    auto list = MakeRefCounted<TNLayout>();
    list->SetName(u"Patient List");
    // The list is set to offer both list and table view. The tests on views rely on it opening as
    // a table.
    list->SetLayoutFlags(TNLayout::kDefaultLayoutFlags | TNLayout::kDefaultViewList | TNLayout::kDefaultViewTable, false);
    list->GetPartList().AddPart(LayoutPart(LayoutPart::kBody, 20));
    // Gives the list the classic theme, so that reopening the file can show the theme was stored
    // and not replaced by a default.
    list->OnThemeChange(TNTheme::kClassicName);
    // The order is built by the sequence of calls: the list is added between the start and the end
    // of the folder and so lies inside it, and the separator follows the folder.
    fu.GetLayoutCatalog().GetOrder().AppendFolder(u"Lists");
    ASSERT_FALSE(fu.GetLayoutCatalog().AddLayout(list));
    fu.GetLayoutCatalog().GetOrder().AppendEndFolder();
    fu.GetLayoutCatalog().GetOrder().AppendSeparator();
    auto hidden = MakeRefCounted<TNLayout>();
    hidden->SetName(u"Print Invoice");
    // The second argument hides the layout. It still counts as a layout of the catalog but is
    // reported as hidden.
    ASSERT_FALSE(fu.GetLayoutCatalog().AddLayout(hidden, true));

    auto s = MakeRefCounted<TNScript>();
    s->SetName(u"Show Layout");
    // Every kind of setting, and options and flags (on disabled steps, so
    // that running the script performs only the others).
    TNScriptStep setField(76, false);
    // The setters return the step itself, so the calls can be chained. The settings cover a field,
    // a calculation with a letter outside ASCII, and a negative number too large for 32 bits.
    setField.SetFieldSpec(TNScriptStep::kField, { u"Patients", u"Name", 2 })
        .SetCalculation(TNScriptStep::kValue, { u"\"Ü\" & Name", u"Patients", 1 })
        .SetNumericData(40, -0x123456789A);
    TNScriptStep goTo(16, false);
    goTo.option = 4;
    goTo.optionBits = TNScriptStep::kExitAfterLast | TNScriptStep::kWithoutDialog;
    goTo.stateFlags = TNScriptStep::kStateOn;
    // Of the five steps only 6 and 141 are enabled. The test that runs this script expects exactly
    // these two to be performed.
    s->GetSteps() = { TNScriptStep(6).SetTextData(TNScriptStep::kTarget, u"Patient List"), TNScriptStep(89, false),
        TNScriptStep(141).SetTextData(TNScriptStep::kTarget, u"$done"), setField, goTo };
    ASSERT_FALSE(fu.GetScriptCatalog().AddScript(s));
    auto s2 = MakeRefCounted<TNScript>();
    s2->SetName(u"Export Appointments");
    // Full access, compatibility and folder state are set away from their usual values here, so a
    // file that lost one of them would show it after reopening.
    s2->SetRunsWithFullAccess(true);
    s2->SetCompatibility(4);
    s2->SetFolderState(TNScript::kNotInMenu);
    ASSERT_FALSE(fu.GetScriptCatalog().AddScript(s2, true));

    uint32_t menu = 0;
    uint32_t fileMenu = 0;
    // The File menu is added first because its key is needed twice below: as the submenu of the
    // Practice menu and as the first entry of the menu set.
    TNCustomMenu standard;
    standard.name = u"[File]";
    standard.baseMenuID = 2;
    standard.flags = TNCustomMenu::kMac | TNCustomMenu::kStandardMenu;
    ASSERT_FALSE(fu.GetMenuCatalog().AddMenu(standard, &fileMenu));
    TNCustomMenu practice;
    practice.name = practice.title = u"Practice";
    // The four items cover the different kinds: one that runs a script with its own title and
    // shortcut, a separator, one that stands for a command, and one that opens another menu.
    CustomMenuItem show, separator, quit, files;
    show.flags |= CustomMenuItem::kOwnTitle | CustomMenuItem::kOwnAction;
    show.title = u"Show Patients";
    // The script must already be in the catalog here, since the item refers to it by its key.
    show.scriptKey = s->GetKey();
    show.shortcutKey = u'P';
    show.shortcutModifiers = CustomMenuItem::kCommand;
    separator.flags |= CustomMenuItem::kSeparator;
    quit.commandID = 57665;
    files.flags |= CustomMenuItem::kSubmenu;
    files.title = u"Files";
    files.submenuKey = fileMenu;
    practice.items = { show, separator, quit, files };
    ASSERT_FALSE(fu.GetMenuCatalog().AddMenu(practice, &menu));
    uint32_t set = 0;
    // The set refers to both menus by key, so it can only be added once both have theirs. Its own
    // key is then used to make it the default.
    ASSERT_FALSE(fu.GetMenuSetCatalog().AddMenuSet({ 0, u"Practice Menus", { fileMenu, menu }, {} }, &set));
    fu.GetMenuSetCatalog().SetDefaultMenuSetKey(set);
}

// Compares the catalogs of two files entry by entry. Keys are used to find the counterparts, so
// both files must have been filled by the same calls in the same order.
void ExpectSameSolution(TNFileUser& a, TNFileUser& b)
{
    auto& la = a.GetLayoutCatalog();
    auto& lb = b.GetLayoutCatalog();
    ASSERT_EQ(la.Count(), lb.Count());
    EXPECT_EQ(la.GetOrder(), lb.GetOrder());
    // The order also holds folders and separators, so only the keys of its members are visited.
    for (uint32_t k : la.GetOrder().MemberKeys()) {
        // The counterpart is asserted first because the next line dereferences it.
        ASSERT_TRUE(lb.GetLayout(k)) << k;
        EXPECT_TRUE(la.GetLayout(k)->SameAs(*lb.GetLayout(k))) << TNLayoutXML::Write(*lb.GetLayout(k));
    }
    // The counter has to survive reopening as well, so that a layout added later gets the same key
    // in either file.
    EXPECT_EQ(la.GetNextKey(), lb.GetNextKey());
    EXPECT_EQ(a.GetScriptCatalog().GetOrder(), b.GetScriptCatalog().GetOrder());
    for (uint32_t k : a.GetScriptCatalog().GetOrder().MemberKeys())
        EXPECT_TRUE(a.GetScriptCatalog().GetScript(k)->SameAs(*b.GetScriptCatalog().GetScript(k)));
    EXPECT_EQ(a.GetMenuCatalog(), b.GetMenuCatalog());
    EXPECT_EQ(a.GetMenuSetCatalog(), b.GetMenuSetCatalog());
}

// Gives the file user as the class that has the solution's catalogs. The pointer must hold an open
// file user, since the result of the cast is dereferenced at once, and the reference returned does
// not keep it alive.
TNFileUser& AsTN(const DBFileUserPtr& p) { return *dynamic_cast<TNFileUser*>(p.get()); }

class TrellisFile : public ::testing::Test {
protected:
    // Must be declared before the path, because members are initialized in the order of their
    // declaration and the path is built from the directory.
    tn::test::TempDir dir;
    std::filesystem::path path = dir / "Praxis.tnp12";
    // The same account creates the files and opens them again, so a test puts it into the queue of
    // answers for each login that should succeed.
    DBAuthenticationInfo admin { u"Admin", u"secret" };

    // A new file holding the solution, with a window on its first layout.
    TNWindowModel* OpenWindow(TestSession& session, DBFileUserPtr& p, const unistring* name = nullptr)
    {
        // Returns null if the file or the window cannot be made, so tests check the pointer before
        // they go on. The file user is handed back through the reference and must be closed by the
        // test.
        TNWindowModel* w = nullptr;
        if (session.CreateFileUser(p, path, admin))
            return nullptr;
        FillSolution(AsTN(p));
        // An error converts to true, so the null is chosen on failure and the window on success.
        return session.OpenWindow(AsTN(p), 0, name, nullptr, 0, &w) ? nullptr : w;
    }
};

}

// The first session lives in a block of its own, so everything it held in memory is gone before
// the file is opened again. What the second session finds can only come from the file.
TEST_F(TrellisFile, SolutionIsStoredAndReadBackIdentically)
{
    DBFileUserPtr created;
    {
        TestSession session;
        ASSERT_FALSE(session.CreateFileUser(created, path, admin));
        FillSolution(AsTN(created));
        ASSERT_FALSE(AsTN(created).SaveSolution());
        session.CloseFileUser(created);
    }
    TestSession session;
    // The first answer is wrong on purpose. The session has to ask a second time and mark that
    // attempt as a retry, which the recorded flags show.
    session.answers = { { u"Admin", u"wrong" }, admin };
    DBFileUserPtr reopened;
    ASSERT_FALSE(session.OpenFileUser(reopened, { path }));
    // Credentials asked on each attempt, the retry bit after the failure;
    // a local file's password may come from the keychain.
    EXPECT_EQ(session.authFlags,
        (std::vector<uint32_t> { DBSession::kUseKeychain, DBSession::kUseKeychain | DBSession::kLoginRetry }));
    TNFileUser& fu = AsTN(reopened);
    // All three layouts are counted, the hidden one included.
    EXPECT_EQ(fu.GetLayoutCatalog().Count(), 3u);
    EXPECT_TRUE(fu.GetLayoutCatalog().IsLayoutHidden(fu.GetLayoutCatalog().FindLayoutByName(u"Print Invoice")->GetKey()));
    EXPECT_TRUE(fu.GetLayoutCatalog().FindLayoutByName(u"Patient List")->IsClassicTheme());
    EXPECT_TRUE(fu.GetScriptCatalog().IsScriptHidden(fu.GetScriptCatalog().FindScriptByName(u"Export Appointments")->GetKey()));
    // Asking for the second script with true leaves out hidden ones. Only one remains, so the
    // answer is 0, which stands for no script.
    EXPECT_EQ(fu.GetScriptCatalog().GetScriptKey(2, true), 0u) << "the hidden script is not counted";
    const auto exported = fu.GetScriptCatalog().FindScriptByName(u"Export Appointments");
    EXPECT_EQ(exported->GetCompatibility(), 4);
    EXPECT_EQ(exported->GetFolderState(), TNScript::kNotInMenu);

    // Compare with a file user filled the same way.
    TestSession other;
    DBFileUserPtr fresh;
    // The expected solution comes from a second file that has been filled but not read back.
    // Comparing with it shows what storing and reading changed, without listing every setting
    // here.
    ASSERT_FALSE(other.CreateFileUser(fresh, dir / "Other.tnp12", admin));
    FillSolution(AsTN(fresh));
    ExpectSameSolution(AsTN(fresh), fu);
    session.CloseFileUser(reopened);
    other.CloseFileUser(fresh);
}

TEST_F(TrellisFile, DamagedSolutionRecordFailsTheOpen)
{
    {
        TestSession session;
        DBFileUserPtr fu;
        ASSERT_FALSE(session.CreateFileUser(fu, path, admin));
        FillSolution(AsTN(fu));
        ASSERT_FALSE(AsTN(fu).SaveSolution());
        // A stored layout turned into hostile XML, and a truncated script.
        std::string evil = "<!DOCTYPE l [<!ENTITY a \"a\">]><layout name=\"&a;\"/>";
        // The record is overwritten directly in the file beneath the catalogs, so nothing checks
        // it at this point. The text is well-formed XML but declares an entity, which the layout
        // reader refuses, and so the damage shows up only when the file is opened.
        ASSERT_FALSE(fu->GetHBFile().Put(KLayoutDefs + KItems + HBAbstractKey::Serial(1),
            std::vector<uint8_t>(evil.begin(), evil.end())));
        session.CloseFileUser(fu);
    }
    TestSession session;
    session.answers = { admin };
    DBFileUserPtr fu;
    // One unreadable layout fails the whole open, and the caller gets no file user that lacks it.
    EXPECT_EQ(session.OpenFileUser(fu, { path }).Code(), 805);
    EXPECT_FALSE(fu);
}

TEST_F(TrellisFile, DamagedMenuRecordFailsTheOpen)
{
    // Each case can interfere at two points. Before the save it can make the solution refer to
    // something missing, which gives an intact record with bad content; after the save it can
    // change the bytes of the record itself.
    struct Case {
        const char* what;
        std::function<void(TNFileUser&)> beforeSave;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    // Being generic, this one lambda converts to both function types of the struct, so each case
    // leaves out the step it does not need.
    auto none = [](auto&) {};
    // The first three cases damage the bytes: one too few, a changed first byte, one too many. The
    // other three store references to key 9999, which no menu or set has. All of them must fail
    // the open with the same code.
    const Case cases[] = {
        { "cut short", none, [](std::vector<uint8_t>& b) { b.pop_back(); } },
        { "another format", none, [](std::vector<uint8_t>& b) { b[0] ^= 0xFF; } },
        { "trailing bytes", none, [](std::vector<uint8_t>& b) { b.push_back(0); } },
        { "a set of a missing menu",
            [](TNFileUser& fu) { ASSERT_FALSE(fu.GetMenuSetCatalog().AddMenuSet({ 0, u"Broken", { 9999 }, {} })); }, none },
        { "a submenu that is missing",
            [](TNFileUser& fu) {
                // The menu itself is complete; only the submenu key of its single item leads
                // nowhere.
                TNCustomMenu menu;
                menu.name = u"Holder";
                menu.items.resize(1);
                menu.items[0].flags |= CustomMenuItem::kSubmenu;
                menu.items[0].submenuKey = 9999;
                ASSERT_FALSE(fu.GetMenuCatalog().AddMenu(menu));
            },
            none },
        { "a default set that is missing", [](TNFileUser& fu) { fu.GetMenuSetCatalog().SetDefaultMenuSetKey(9999); },
            none },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case creates its file anew under the same path, so the one left by the case before
        // has to go. Removing a file that is not there is no error.
        std::filesystem::remove(path);
        {
            TestSession session;
            DBFileUserPtr fu;
            ASSERT_FALSE(session.CreateFileUser(fu, path, admin));
            FillSolution(AsTN(fu));
            c.beforeSave(AsTN(fu));
            ASSERT_FALSE(AsTN(fu).SaveSolution());
            std::vector<uint8_t> stored;
            // Menus and menu sets are stored together in this one record, so a bad reference in
            // either makes the same record unreadable.
            ASSERT_FALSE(fu->GetHBFile().Get(KMenuDefs + KDescription, stored));
            c.damage(stored);
            // The record is put back even when the case changed nothing in it, so all cases take
            // the same path.
            ASSERT_FALSE(fu->GetHBFile().Put(KMenuDefs + KDescription, stored));
            session.CloseFileUser(fu);
        }
        TestSession session;
        // The login is correct, so the failure can only come from the record.
        session.answers = { admin };
        DBFileUserPtr fu;
        EXPECT_EQ(session.OpenFileUser(fu, { path }).Code(), 805);
        EXPECT_FALSE(fu);
    }
}

TEST_F(TrellisFile, ScriptsOfTheEarlierRecordsAreReadAsSettings)
{
    // A script as the earlier records stored it: the name, full access,
    // and each step's id, enabled flag and option words.
    std::vector<uint8_t> earlier;
    // The small functions append to the record a byte, a 16-bit or a 32-bit number with its low
    // byte first, or a text.
    auto u8 = [&](uint8_t v) { earlier.push_back(v); };
    // The low byte goes first, so 6 becomes the bytes 06 00.
    auto u16 = [&](uint16_t v) { u8(uint8_t(v)); u8(uint8_t(v >> 8)); };
    auto u32 = [&](uint32_t v) { u16(uint16_t(v)); u16(uint16_t(v >> 16)); };
    // A text is its length in bytes as a 32-bit number followed by the bytes without an end mark.
    // "Old" becomes 03 00 00 00 and three letters.
    auto text = [&](const std::string& t) { u32(uint32_t(t.size())); earlier.insert(earlier.end(), t.begin(), t.end()); };
    // The head of the record is the name, a zero for no full access, and the number of steps,
    // which must match the four written below.
    text("Old");
    u8(0);
    u32(4);
    // Each step is chosen for a different kind of word: a layout name, a record to go to with an
    // exit, a state, and a word that has no setting beside one that has.
    const std::pair<uint16_t, std::string> steps[] = { { 6, "layout=Patient List" }, { 16, "next;exit" },
        { 86, "on" }, { 28, "find TransferStatus=0;field=Status" } };
    for (const auto& [id, options] : steps) {
        u16(id);
        u8(1);
        text(options);
    }
    uint32_t key = 0;
    {
        TestSession session;
        DBFileUserPtr fu;
        ASSERT_FALSE(session.CreateFileUser(fu, path, admin));
        FillSolution(AsTN(fu));
        ASSERT_FALSE(AsTN(fu).SaveSolution());
        // The record replaces that of an existing script, so its key is already known to the
        // catalog and the file is otherwise intact.
        key = AsTN(fu).GetScriptCatalog().FindScriptByName(u"Show Layout")->GetKey();
        ASSERT_FALSE(fu->GetHBFile().Put(KScriptDefs + KItems + HBAbstractKey::Serial(key), earlier));
        session.CloseFileUser(fu);
    }
    {
        TestSession session;
        session.answers = { admin };
        DBFileUserPtr fu;
        ASSERT_FALSE(session.OpenFileUser(fu, { path }));
        auto script = AsTN(fu).GetScriptCatalog().GetScript(key);
        ASSERT_TRUE(script);
        EXPECT_EQ(script->GetName(), u"Old");
        const auto& st = script->GetSteps();
        // The number of steps is asserted because the lines below index into them.
        ASSERT_EQ(st.size(), 4u);
        EXPECT_EQ(st[0].GetTextData(TNScriptStep::kTarget), u"Patient List");
        // The words "next;exit" have become two settings: next is the option 4, and exit is the
        // bit for leaving after the last record.
        EXPECT_EQ(st[1].option, 4);
        EXPECT_EQ(st[1].optionBits, TNScriptStep::kExitAfterLast);
        EXPECT_EQ(st[2].stateFlags, TNScriptStep::kStateOn);
        // Only "field=Status" is turned into a field. The other word in the same text also has an
        // equals sign but is kept whole, as the next check shows.
        EXPECT_EQ(st[3].GetFieldSpec(TNScriptStep::kField).field, u"Status");
        EXPECT_EQ(st[3].GetTextData(99), u"find TransferStatus=0") << "words without a setting are kept";
        // Saved again, the script is written in settings and reads back the same.
        ASSERT_FALSE(AsTN(fu).SaveSolution());
        // The script is copied by value because closing the file takes the catalog with it, and
        // the copy is what both later openings are compared with.
        const TNScript converted = *script;
        session.CloseFileUser(fu);
        DBFileUserPtr again;
        // The first answer was used up by the first opening, so the queue is filled again before
        // each further one.
        session.answers = { admin };
        ASSERT_FALSE(session.OpenFileUser(again, { path }));
        EXPECT_TRUE(AsTN(again).GetScriptCatalog().GetScript(key)->SameAs(converted));

        // A record of the format before the compatibility and folder state
        // reads with neither.
        std::vector<uint8_t> stored;
        ASSERT_FALSE(again->GetHBFile().Get(KScriptDefs + KItems + HBAbstractKey::Serial(key), stored));
        // The offset is made of 5 bytes at the start, 4 for the length of the name, the name
        // itself and 1 byte after it. For "Old" this is 5 + 4 + 3 + 1 = 13, and the 8 bytes from
        // there on are the compatibility and the folder state.
        const size_t state = 5 + 4 + converted.GetName().ToUTF8().size() + 1;
        // Guards the erase below, which needs all 8 bytes to lie inside the record.
        ASSERT_GT(stored.size(), state + 8);
        std::vector<uint8_t> before = stored;
        // The byte at index 4 is the number of the format. The 8 bytes have to be taken out
        // together with changing it, or the reader would take them for what follows.
        before[4] = 2;
        before.erase(before.begin() + std::ptrdiff_t(state), before.begin() + std::ptrdiff_t(state + 8));
        ASSERT_FALSE(again->GetHBFile().Put(KScriptDefs + KItems + HBAbstractKey::Serial(key), before));
        session.CloseFileUser(again);
        session.answers = { admin };
        ASSERT_FALSE(session.OpenFileUser(again, { path }));
        // The converted script had neither value set, so leaving them out of the record makes no
        // difference and the two scripts are still the same.
        EXPECT_TRUE(AsTN(again).GetScriptCatalog().GetScript(key)->SameAs(converted));
        EXPECT_EQ(AsTN(again).GetScriptCatalog().GetScript(key)->GetCompatibility(), 0);

        // A record of a later format refuses the open rather than losing
        // what it holds.
        stored[4] = 4;
        // This is the full record again with only its format number raised. The refusal therefore
        // comes from the number and not from missing bytes.
        ASSERT_FALSE(again->GetHBFile().Put(KScriptDefs + KItems + HBAbstractKey::Serial(key), stored));
        session.CloseFileUser(again);
        session.answers = { admin };
        EXPECT_EQ(session.OpenFileUser(again, { path }).Code(), 805);
        EXPECT_FALSE(again);
    }
}

TEST_F(TrellisFile, WindowModelModesViewsRecordsAndCallbackOrder)
{
    TestSession session;
    DBFileUserPtr p;
    unistring name(u"Patients");
    TNWindowModel* w = OpenWindow(session, p, &name);
    ASSERT_NE(w, nullptr);
    TNFileUser& fu = AsTN(p);
    auto& log = session.log;
    // The bytes C3 9C are the UTF-8 form of the umlaut in the layout's name. This is the only
    // entry, so opening a window makes no other callback.
    EXPECT_EQ(log, (std::vector<std::string> { "layout Patient Form \xC3\x9C" })) << "the layout is loaded before the callback";
    w->SetRowSet(MakeRefCounted<TNMemoryRowSet>(std::vector<uint64_t> { 11, 12, 13 }));
    EXPECT_EQ(w->GetCurrentRecordID(), 11u);
    // Setting the rows may have logged something, so the log is emptied to hold only what the
    // steps below cause.
    log.clear();

    // The cursor goes from 0 to 1 and 2. The third call is refused and logs nothing, and the
    // window stays on record 13.
    ASSERT_FALSE(w->NextRecord());
    ASSERT_FALSE(w->NextRecord());
    EXPECT_EQ(w->NextRecord().Code(), 101) << "past the last record";
    EXPECT_EQ(w->GetCurrentRecordID(), 13u);
    // Entering a field opens the record. The change to find mode that follows must then close it
    // first.
    ASSERT_FALSE(w->GetDataEntryModel().GotoNextObject(true));
    ASSERT_FALSE(w->SetUserMode(DataEntryView::kFindMode));
    ASSERT_FALSE(w->SetViewStyle(DataEntryView::kTableView));
    // No such view exists, so the call returns an error, and the log below has no entry for it.
    EXPECT_TRUE(w->SetViewStyle(7));
    ASSERT_FALSE(w->SetUserMode(DataEntryView::kBrowseMode));
    ASSERT_FALSE(w->GetDataEntryModel().CreateRow());
    ASSERT_FALSE(w->GetDataEntryModel().DeleteRow());
    auto list = fu.GetLayoutCatalog().FindLayoutByName(u"Patient List");
    ASSERT_FALSE(w->GotoLayout(list->GetKey()));
    EXPECT_EQ(w->GotoLayout(999).Code(), 108);
    EXPECT_EQ(w->GetLayout()->GetName(), u"Patient List") << "a failed switch keeps the layout";
    // The entries follow the calls above: two moves, the record opened by entering a field, and
    // then the change to find mode, which closes and stores record 13 before it leaves browse
    // mode. The new row is announced by its count before its position, and so is its removal. The
    // refused calls have no entry. The list makes no view entry either, because the window already
    // showed a table.
    EXPECT_EQ(log, (std::vector<std::string> { "row 1", "row 2", "state open", "state closed", "data 13", "exit 0",
        "mode 0>1", "view 2", "exit 1", "mode 1>0", "count 4", "row 3", "count 3", "row 2", "layout Patient List" }));
    EXPECT_EQ(w->GetCurrentRecordID(), 13u);
    EXPECT_EQ(w->GetViewStyle(), DataEntryView::kTableView) << "the list opens in its default view";
    EXPECT_TRUE(w->ShouldDisplayMultiRowViewHeader());
    // A new window keeps its source's view; going to a layout takes the layout's.
    ASSERT_FALSE(w->SetViewStyle(DataEntryView::kListView));
    TNWindowModel* copy = nullptr;
    // The source shows the list view while the layout's default is the table, so the view of the
    // copy tells which of the two was taken.
    ASSERT_FALSE(session.OpenWindowLike(*w, w->GetLayoutKey(), nullptr, nullptr, 0, &copy));
    EXPECT_EQ(copy->GetViewStyle(), DataEntryView::kListView);
    ASSERT_FALSE(w->GotoLayout(w->GetLayoutKey()));
    EXPECT_EQ(w->GetViewStyle(), DataEntryView::kListView) << "staying on the layout keeps the view";
    ASSERT_FALSE(w->GotoLayout(fu.GetLayoutCatalog().FindLayoutByName(u"Patient Form \u00DC")->GetKey()));
    EXPECT_EQ(w->GetViewStyle(), DataEntryView::kFormView);
    session.CloseFileUser(p);
}

// In find mode the window's rows are its requests: made, copied, visited
// and deleted with the record operations, told to the window as rows.
// A window opening on a file takes the grid and guides the file keeps for
// its windows; a record it cannot read, or none, leaves the window's own.
TEST_F(TrellisFile, AWindowTakesTheGridAndGuidesItsFileKeeps)
{
    // The numbers all differ from what a window has by itself, so each check below can tell the
    // kept state from the defaults.
    WindowState kept;
    // The window does not use these values. They are here to show at the end that storing its
    // state leaves them alone.
    kept.values = { 3, 1, 4, 1, 5, 9, 2, 6 };
    kept.gridFlags = WindowState::kGridShown | WindowState::kGridSnaps;
    // The window holds whole spacings and shows this one as 36.
    kept.gridSpacing = 36.4;
    kept.gridSteps = 4;
    kept.guideFlags = WindowState::kGuidesShown;
    kept.guides = { { TGuide::kHorizontal, 2, 40.25 }, { TGuide::kVertical, 0, 12.5 } };
    // One byte less than a complete record, so the reader must notice the missing end instead of
    // taking over the part it could read.
    std::vector<uint8_t> cut = kept.Write();
    cut.pop_back();
    // The optional record separates a file that has none from one whose record cannot be read.
    // Both must leave the window with its own settings.
    const struct {
        const char* name;
        std::optional<std::vector<uint8_t>> record;
        bool taken;
    } cases[] = { { "kept", kept.Write(), true }, { "cut short", cut, false }, { "another form", std::vector<uint8_t> { 9 }, false },
        { "none", std::nullopt, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a file without the state that the case before stored in it.
        std::filesystem::remove(path);
        TestSession session;
        DBFileUserPtr p;
        ASSERT_FALSE(session.CreateFileUser(p, path, admin));
        FillSolution(AsTN(p));
        if (c.record)
            ASSERT_FALSE(AsTN(p).GetHBFile().Put(KStatus + KState, *c.record));
        TNWindowModel* w = nullptr;
        // The record has to be in the file before this call, because the window takes the state
        // when it opens.
        ASSERT_FALSE(session.OpenWindow(AsTN(p), 0, nullptr, nullptr, 0, &w));
        ASSERT_NE(w, nullptr);
        if (c.taken) {
            EXPECT_EQ(w->GetMajorGridSpacing(), 36);
            EXPECT_EQ(w->GetMinorGridSteps(), 4);
            // Flag 1 is the shown grid and flag 2 the snapping one. Both were set in the record,
            // and the second part of the test sets only the first.
            EXPECT_TRUE(w->HasGridFlag(1) && w->HasGridFlag(2));
            EXPECT_TRUE(w->HasGuideFlag(TNWindowModel::kShowGuides));
            // The record has the flag for showing guides but not the one for snapping. A window by
            // itself has both, so the missing bit must switch one off.
            EXPECT_FALSE(w->HasGuideFlag(TNWindowModel::kSnapToGuides));
            ASSERT_EQ(w->GetGlobalGuides().GetCount(), 2);
            // Guides keep fractions such as 40.25, unlike the spacing of the grid.
            EXPECT_EQ(w->GetGlobalGuides().Get(0), (TGuide { TGuide::kHorizontal, 2, 40.25 }));
            EXPECT_EQ(w->GetGlobalGuides().Get(1), (TGuide { TGuide::kVertical, 0, 12.5 }));
        } else {
            // These are the settings of a window without a readable record: a spacing of 72 in 8
            // steps, no grid, both guide flags on and no guides.
            EXPECT_EQ(w->GetMajorGridSpacing(), 72);
            EXPECT_EQ(w->GetMinorGridSteps(), 8);
            EXPECT_FALSE(w->HasGridFlag(1) || w->HasGridFlag(2));
            EXPECT_TRUE(w->HasGuideFlag(TNWindowModel::kShowGuides) && w->HasGuideFlag(TNWindowModel::kSnapToGuides));
            EXPECT_EQ(w->GetGlobalGuides().GetCount(), 0);
        }
        // What a window changes is kept for the next one; the rest of the
        // kept state stays.
        w->SetGrid(18, 3, 1);
        w->SetGuideFlag(TNWindowModel::kShowGuides, false);
        w->GetGlobalGuides().Add({ TGuide::kVertical, TGuide::kLocked, 99 });
        // The changes belong to the window alone until this call writes them to the file. It
        // returns true on success, even where the record found before could not be read.
        ASSERT_TRUE(w->StoreWindowState());
        TNWindowModel* next = nullptr;
        ASSERT_FALSE(session.OpenWindow(AsTN(p), 0, nullptr, nullptr, 0, &next));
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->GetMajorGridSpacing(), 18);
        EXPECT_EQ(next->GetMinorGridSteps(), 3);
        EXPECT_TRUE(next->HasGridFlag(1) && !next->HasGridFlag(2));
        EXPECT_FALSE(next->HasGuideFlag(TNWindowModel::kShowGuides));
        // In the first case the list holds the two kept guides and the new one, in the others just
        // the new one, so it is compared with that of the first window.
        EXPECT_EQ(next->GetGlobalGuides(), w->GetGlobalGuides());
        std::vector<uint8_t> stored;
        ASSERT_FALSE(AsTN(p).GetHBFile().Get(KStatus + KState, stored));
        const std::optional<WindowState> read = WindowState::Read(stored);
        ASSERT_TRUE(read);
        // The window rewrites the record but knows nothing of these values, so it must carry them
        // over from the record it finds. Where that record was missing or unreadable, the default
        // values stand in for them.
        EXPECT_EQ(read->values, c.taken ? kept.values : WindowState::Default().values);
        session.CloseFileUser(p);
    }
}

namespace {

// A runtime whose Pause step pauses, runs the probe and goes on.
class ProbingRuntime : public ScriptRuntimeBase {
public:
    using ScriptRuntimeBase::ScriptRuntimeBase;
    // Called while the script is paused. It is set by the test after the runtime has been created,
    // and may be empty.
    std::function<void(ProbingRuntime&)> probe;
    // Replaces what any step does, so the id of the step does not matter here. The probe runs
    // inside CallScript, the only time at which a test on a single thread can look at a paused
    // script.
    Error DispatchStep(ScriptStackElement&, const TNScriptStep&) override
    {
        PauseScript();
        if (probe)
            probe(*this);
        // The probe may have paused the script again in another way. Resuming after it lets the
        // call to the script come to its end.
        ResumeScript();
        return {};
    }
};

// Supplies the probing runtime, which is why the test may cast the session's runtime to that
// class.
class ProbingSession : public TestSession {
public:
    std::unique_ptr<ScriptRuntimeBase> CreateScriptRuntime() override { return std::make_unique<ProbingRuntime>(*this); }
};

}

// Continue, Continue and Cancel and Cancel Script Pause go on with a
// paused script in the windows of its own file; otherwise, and during a
// pause that only its duration ends, they perform the find.
TEST_F(TrellisFile, ContinueGoesOnWithAPausedScriptOfTheWindowsFile)
{
    // The windows are chosen so that each tells something else: the one the script runs in, a
    // second one of the same file, and one of another file in the same session.
    ProbingSession session;
    DBFileUserPtr p, q;
    TNWindowModel* w = OpenWindow(session, p);
    ASSERT_NE(w, nullptr);
    TNWindowModel *second = nullptr, *foreign = nullptr;
    ASSERT_FALSE(session.OpenWindow(AsTN(p), 0, nullptr, nullptr, 0, &second));
    ASSERT_FALSE(session.CreateFileUser(q, dir / "Other.tnp12", admin));
    FillSolution(AsTN(q));
    ASSERT_FALSE(session.OpenWindow(AsTN(q), 0, nullptr, nullptr, 0, &foreign));
    ASSERT_TRUE(second && foreign);
    auto script = MakeRefCounted<TNScript>();
    script->SetName(u"Pause Here");
    // One step is enough, as the runtime pauses at each step it is given.
    script->GetSteps() = { TNScriptStep(ScriptRuntimeBase::kStepPauseResume) };
    ASSERT_FALSE(AsTN(p).GetScriptCatalog().AddScript(script));

    // With kNone no script is running, kContinuable is a pause the user may end, and kTimedOnly is
    // one that ends only by its duration.
    enum Pause { kNone, kContinuable, kTimedOnly };
    struct Row {
        Pause pause;
        TNWindowModel* window;
        int16_t mode;
        bool enabled;
    };
    const int16_t browse = DataEntryView::kBrowseMode, find = DataEntryView::kFindMode;
    // Without a pause the commands depend on the mode alone: off in browse mode, on in find mode.
    // A pause the user may end turns them on in both windows of the script's file and off in the
    // other file's window, even in find mode. A pause that only time ends changes nothing, so the
    // last two rows repeat the first two.
    const Row rows[] = {
        { kNone, w, browse, false },
        { kNone, w, find, true },
        { kContinuable, w, browse, true },
        { kContinuable, second, browse, true },
        { kContinuable, foreign, browse, false },
        { kContinuable, foreign, find, false },
        { kTimedOnly, w, browse, false },
        { kTimedOnly, w, find, true },
    };
    const unsigned int commands[] = { cmd::kContinue, cmd::kContinueAndCancel, cmd::kCancelScriptPause };
    // Sets the mode of the row, asks for the three commands and goes back to browse mode, so the
    // next row starts from the same state.
    const auto check = [&](const Row& row) {
        SCOPED_TRACE(testing::Message() << "pause " << row.pause << (row.window == w ? ", the script's window"
                                              : row.window == second ? ", its file's other window"
                                                                     : ", another file's window")
                                        << ", mode " << row.mode);
        ASSERT_FALSE(row.window->SetUserMode(row.mode));
        for (unsigned int command : commands)
            EXPECT_EQ(row.window->IsCommandEnabled(command, true), row.enabled) << command;
        ASSERT_FALSE(row.window->SetUserMode(browse));
    };
    auto& runtime = static_cast<ProbingRuntime&>(*session.GetScriptRuntime());
    // The checks sit in a callback. Were the step not reached, none of them would run and the test
    // would pass without having tested anything, so the flag is checked afterwards.
    bool probed = false;
    runtime.probe = [&](ProbingRuntime& rt) {
        probed = true;
        for (const Row& row : rows) {
            if (row.pause == kNone)
                continue;
            // The step has already paused the script; pausing it again sets the kind of pause this
            // row needs.
            rt.PauseScript(row.pause == kContinuable);
            check(row);
        }
    };
    ASSERT_FALSE(runtime.CallScript(w, script->GetKey(), {}, 0, false, nullptr, nullptr, false));
    EXPECT_TRUE(probed) << "the pause step ran";
    // These rows need a runtime with no script in it, so they wait until the call above has
    // returned.
    for (const Row& row : rows)
        if (row.pause == kNone)
            check(row);
    session.CloseFileUser(q);
    session.CloseFileUser(p);
}

TEST_F(TrellisFile, FindModesRowsAreItsRequests)
{
    TestSession session;
    DBFileUserPtr p;
    TNWindowModel* w = OpenWindow(session, p);
    ASSERT_NE(w, nullptr);
    w->SetRowSet(MakeRefCounted<TNMemoryRowSet>(std::vector<uint64_t> { 11, 12, 13 }));
    // Positions count from 0, so this goes to record 13. The position is kept aside during find
    // mode and checked again at the end.
    ASSERT_FALSE(w->GotoRecord(2));
    ASSERT_FALSE(w->SetUserMode(DataEntryView::kFindMode));
    auto& de = w->GetDataEntryModel();
    auto& log = session.log;
    // Entering find mode has logged its own callbacks, which are not the subject here.
    log.clear();
    // Find mode begins with a single request, so the window reports one row although its found set
    // has three records.
    EXPECT_EQ(w->GetRowCount(), 1);
    EXPECT_EQ(w->GetCursor(), 0);
    EXPECT_FALSE(w->IsCommandEnabled(50211, true)) << "the last request stays";
    // The refusal agrees with the disabled command above, so the window is not left without a
    // request.
    EXPECT_EQ(de.DeleteRow().Code(), 3);

    // The requests become a, then a and b, then a, b and a copy of b. Each new one is made the
    // current one, which is why the text and the omit state go to the request just created.
    de.GetCurrentRequest()->Add(1, u"a");
    ASSERT_FALSE(de.CreateRow());
    de.GetCurrentRequest()->Add(1, u"b");
    de.SetOmitRequest(false, true);
    ASSERT_FALSE(de.DuplicateRow());
    EXPECT_TRUE(w->IsCommandEnabled(50211, true));
    EXPECT_EQ(w->GetRequestCursor().GetRequestCount(), 3u);
    EXPECT_TRUE(w->GetRequestCursor().GetOmitState(2)) << "the copy omits as its source";
    EXPECT_EQ(w->GetRequestCursor().GetRequests()[2].criteria.front().text, u"b");
    // There are three requests, so position 3 lies one past the last, and the error is the same as
    // for records.
    EXPECT_EQ(w->GotoRecord(3).Code(), 101);
    ASSERT_FALSE(w->PrevRecord());
    // The position is 1 and the number is 2, since requests are numbered from 1.
    EXPECT_EQ(w->GetCurrentRowKey(), 2u) << "a request is known by its number";
    // This deletes the original b at position 1. The copy takes its place, so the position stays 1
    // while the number of rows drops to two.
    ASSERT_FALSE(de.DeleteRow());
    EXPECT_EQ(w->GetRequestCursor().GetRequests()[1].criteria.front().text, u"b") << "the copy moved up";
    // A new request gives its count and then its row, the omit state gives a state entry, the copy
    // again count and row, and the step back a row. Deleting also reports the row, although its
    // number is the same, because another request now stands there. The refused move to position 3
    // has left no entry.
    EXPECT_EQ(log, (std::vector<std::string> { "count 2", "row 1", "state closed", "count 3", "row 2", "row 1",
                        "count 2", "row 1" }));
    EXPECT_EQ(w->GetCurrentRecordID(), 13u) << "the records keep their current one";

    // Leaving find mode brings back the rows and the position of the found set, which the work on
    // the requests must not have touched.
    ASSERT_FALSE(w->SetUserMode(DataEntryView::kBrowseMode));
    EXPECT_EQ(w->GetCursor(), 2);
    EXPECT_EQ(w->GetRowCount(), 3);
    ASSERT_FALSE(w->SetUserMode(DataEntryView::kFindMode));
    EXPECT_EQ(w->GetRowCount(), 1) << "find mode starts again with one empty request";
    // The request still has to be empty: had the criteria of the last visit stayed, a new find
    // would begin with them.
    EXPECT_TRUE(w->GetRequestCursor().GetRequests()[0].criteria.empty());
    EXPECT_FALSE(w->GetRequestCursor().GetOmitState(0));
    session.CloseFileUser(p);
}

// Going to a layout that does not offer the window's view shows it in the
// first view it offers.
// The list opens in its default view, table, or the first view it offers.
TEST_F(TrellisFile, ALayoutShowsInItsDefaultViewOrTheFirstItOffers)
{
    TestSession session;
    DBFileUserPtr p;
    ASSERT_FALSE(session.CreateFileUser(p, path, admin));
    TNFileUser& fu = AsTN(p);
    FillSolution(fu);
    TNWindowModel* w = nullptr;
    unistring name(u"Patients");
    ASSERT_FALSE(session.OpenWindow(fu, 0, &name, nullptr, 0, &w));
    auto form = fu.GetLayoutCatalog().FindLayoutByName(u"Patient Form \u00DC");
    auto list = fu.GetLayoutCatalog().FindLayoutByName(u"Patient List");
    ASSERT_TRUE(form && list);
    struct Case {
        uint8_t allowed;
        int16_t shown;
    };
    // The number 4 offers the table alone and 6 has the same bit, so both show the default view.
    // The number 3 lacks it, and the window falls back to the form view, the first one offered.
    for (Case c : { Case { 6, DataEntryView::kTableView }, Case { 4, DataEntryView::kTableView },
             Case { 3, DataEntryView::kFormView } }) {
        // Going to the layout that is already shown keeps the view, so each case first moves to
        // the form and sets its view. Only then does the step to the list have to choose one.
        ASSERT_FALSE(w->GotoLayout(form->GetKey()));
        ASSERT_FALSE(w->SetViewStyle(DataEntryView::kFormView));
        // This changes the layout in the catalog, while a window works on a copy of its own. It
        // has to come before the window goes to the list, or the copy would not have the new
        // views.
        list->SetAllowedViews(c.allowed);
        ASSERT_FALSE(w->GotoLayout(list->GetKey()));
        EXPECT_EQ(w->GetViewStyle(), c.shown) << int(c.allowed);
    }
    session.CloseFileUser(p);
}

TEST(DataEntryModelWalk, NextObjectFollowsPositionsAndSkipsNoEntry)
{
    TestSession session;
    tn::test::TempDir dir;
    DBFileUserPtr p;
    ASSERT_FALSE(session.CreateFileUser(p, dir / "walk.tnp12", DBAuthenticationInfo(u"Admin", u"")));
    TNFileUser& fu = AsTN(p);
    auto l = MakeRefCounted<TNLayout>();
    l->SetName(u"Walk");
    std::vector<LayoutObject::Key> keys;
    // The walk goes by the first coordinate and then by the second: the fields at 10/10 and
    // 10/200, then the one at 50. The array has them in another order, so following the order in
    // which they were added would fail.
    const XRect places[] = { { 50, 10, 60, 20 }, { 10, 200, 20, 220 }, { 10, 10, 20, 20 }, { 30, 10, 40, 20 } };
    for (size_t i = 0; i < 4; ++i) {
        auto f = std::make_unique<FieldLayoutObject>();
        f->SetBounds(places[i]);
        // The last field may not be entered in browse mode. It lies between the others by
        // position, at 30, so the walk has to pass over it.
        if (i == 3)
            f->SetFieldFlags(FieldLayoutObject::kNoEntryInBrowse);
        LayoutObject::Key k;
        l->GetObjectStore().AddObject(std::move(f), 0, &k);
        keys.push_back(k);
    }
    fu.GetLayoutCatalog().AddLayout(l);
    TNWindowModel* w = nullptr;
    ASSERT_FALSE(session.OpenWindow(fu, l->GetKey(), nullptr, nullptr, 0, &w));
    // One record is enough, but the walk needs a row in which fields can be entered.
    w->SetRowSet(MakeRefCounted<TNMemoryRowSet>(std::vector<uint64_t> { 1 }));
    auto& de = w->GetDataEntryModel();
    std::vector<LayoutObject::Key> seen;
    // Four steps over three fields that can be entered, so the last step must return to the first
    // field.
    for (int i = 0; i < 4; ++i) {
        ASSERT_FALSE(de.GotoNextObject(true));
        seen.push_back(de.GetActiveObject()->GetObjectKey());
    }
    EXPECT_EQ(seen, (std::vector<LayoutObject::Key> { keys[2], keys[1], keys[0], keys[2] }));
    // Going back from the first field wraps around to the last one, the field at 50.
    ASSERT_FALSE(de.GotoNextObject(false));
    EXPECT_EQ(de.GetActiveObject()->GetObjectKey(), keys[0]);
    // Going straight to the field is refused as well, so the setting is not only a matter of the
    // walk.
    EXPECT_EQ(de.GotoObject(keys[3]).Code(), 108);
    ASSERT_FALSE(w->SetUserMode(DataEntryView::kFindMode));
    EXPECT_EQ(de.GetActiveObject(), nullptr) << "leaving browse mode leaves the object";
    ASSERT_FALSE(de.GotoObject(keys[3])) << "enterable in find mode";
    ASSERT_FALSE(w->SetUserMode(DataEntryView::kLayoutMode));
    // In layout mode no object can be entered for data, not even one that takes entry in the other
    // modes.
    EXPECT_EQ(de.GotoObject(keys[0]).Code(), 3);
    session.CloseFileUser(p);
}

TEST_F(TrellisFile, WindowOrderModalCountAndSnapshots)
{
    TestSession session;
    DBFileUserPtr p;
    ASSERT_FALSE(session.CreateFileUser(p, path, admin));
    TNFileUser& fu = AsTN(p);
    FillSolution(fu);
    TNWindowModel *a, *b, *c, *m;
    ASSERT_FALSE(session.OpenWindow(fu, 0, nullptr, nullptr, 0, &a));
    ASSERT_FALSE(session.OpenWindow(fu, 0, nullptr, nullptr, 0, &b));
    ASSERT_FALSE(session.OpenWindow(fu, 0, nullptr, nullptr, 0, &c));
    // The order runs from front to back, so the window opened last comes first.
    EXPECT_EQ(session.GetShownWindows(), (std::vector<TNWindowModel*> { c, b, a }));
    EXPECT_EQ(fu.GetContextWindow(), c);
    EXPECT_EQ(session.GetModalDocWndCount(), 0);
    ASSERT_FALSE(session.OpenWindow(fu, 0, nullptr, nullptr, TNWindowModel::kFlagModal, &m));
    EXPECT_EQ(session.GetModalDocWndCount(), 1);
    EXPECT_EQ(session.GetLastModalDocWnd(), m);

    // Remembers the order m, c, b, a, with which the window list is compared from here on.
    session.TakeWindowsOrderSnapshot();
    TNWindowModel *x = nullptr, *y = nullptr;
    EXPECT_FALSE(session.FindWrongOrder(x, y, false));
    // The order is now a, m, c, b. The call below reports a as the window out of place and b as
    // the one it stood behind in the snapshot.
    session.BringToFront(*a);
    ASSERT_TRUE(session.FindWrongOrder(x, y, false));
    EXPECT_EQ(x, a);
    EXPECT_EQ(y, b);
    // A second move makes the order b, a, m, c. Restoring has to put all windows back, not just
    // undo the last move.
    session.BringToFront(*b);
    session.RestoreWindowsOrder(false);
    EXPECT_EQ(session.GetShownWindows(), (std::vector<TNWindowModel*> { m, c, b, a }));
    EXPECT_FALSE(session.FindWrongOrder(x, y, true)) << "one modal window is always in order";

    // One window is minimized and another hidden, so of the four only m and a are left for the
    // visit of visible windows.
    session.SetWindowMinimized(*b, true);
    session.SetWindowVisible(*c, false);
    EXPECT_EQ(session.GetMinimizedCount(), 1);
    EXPECT_EQ(session.GetHiddenWindows(), (std::vector<TNWindowModel*> { c }));
    std::vector<TNWindowModel*> visible;
    session.ForEachVisibleWindowDo([&](TNWindowModel& w) { visible.push_back(&w); });
    EXPECT_EQ(visible, (std::vector<TNWindowModel*> { m, a }));
    session.SetWindowVisible(*c, true);
    EXPECT_EQ(session.GetShownWindows().front(), c) << "a window shown again comes to the front";

    EXPECT_EQ(session.FindWindowByID(c->GetWindowID()), c);
    // A window like another shares its found set, mode and view.
    c->SetRowSet(MakeRefCounted<TNMemoryRowSet>(std::vector<uint64_t> { 4, 5 }));
    // Moves to record 5, so the window opened like this one can show that it also took over the
    // position.
    ASSERT_FALSE(c->NextRecord());
    ASSERT_FALSE(c->SetViewStyle(DataEntryView::kListView));
    TNWindowModel* like = nullptr;
    // The 0 for the layout means the one of the source, as the comparison of the names confirms.
    // The names are equal but the layout objects are not.
    ASSERT_FALSE(session.OpenWindowLike(*c, 0, nullptr, nullptr, 0, &like));
    EXPECT_EQ(like->GetRowSet(), c->GetRowSet());
    EXPECT_EQ(like->GetCurrentRecordID(), 5u);
    EXPECT_EQ(like->GetViewStyle(), DataEntryView::kListView);
    EXPECT_EQ(like->GetLayout()->GetName(), c->GetLayout()->GetName());
    EXPECT_NE(like->GetLayout(), c->GetLayout()) << "each window has its own copy";
    // Closed again so that it does not disturb the counts checked further down. The same goes for
    // the hidden window opened next.
    EXPECT_FALSE(like->CloseWindow());
    TNWindowModel* hidden = session.OpenWindow(fu, true, true);
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(session.GetHiddenWindows().front(), hidden);
    EXPECT_FALSE(hidden->CloseWindow());
    EXPECT_EQ(session.FindWindowByID(999), nullptr);
    // Asking for an instance does not create one. The result is null until CreateInstance has been
    // called for this window, row and object.
    EXPECT_EQ(ELOManager::GetInstance(*c, 11, 4), nullptr);
    ELOInstance* elo = ELOManager::CreateInstance(*c, 11, 4);
    ASSERT_NE(elo, nullptr);
    // A second request for the same row and object gives back the existing instance.
    EXPECT_EQ(ELOManager::CreateInstance(*c, 11, 4), elo);
    EXPECT_EQ(ELOManager::GetInstance(*c, 11, 4)->TestOperation(2), 301);
    EXPECT_EQ(ELOManager::GetInstance(*b, 11, 4), nullptr) << "instances are per window";
    // Releasing names only the row, and the instance of object 4 in it is gone afterwards.
    ELOManager::Release(*c, 11);
    EXPECT_EQ(ELOManager::GetInstance(*c, 11, 4), nullptr);
    // A row stays in use until each view that marked it gives its mark back.
    ELOManager::MarkRowInUse(*c, 11, true);
    ELOManager::MarkRowInUse(*c, 11, true);
    // Row 12 was not marked, so giving back a mark does nothing to it. Marking row 0 has no effect
    // either.
    ELOManager::MarkRowInUse(*c, 12, false);
    ELOManager::MarkRowInUse(*c, 0, true);
    EXPECT_FALSE(c->GetELOManager().IsRowInUse(12));
    EXPECT_FALSE(c->GetELOManager().IsRowInUse(0));
    EXPECT_FALSE(b->GetELOManager().IsRowInUse(11));
    // Two marks less one leaves the row in use. The next call gives back the second, and the one
    // after it is one too many.
    ELOManager::MarkRowInUse(*c, 11, false);
    EXPECT_TRUE(c->GetELOManager().IsRowInUse(11));
    ELOManager::MarkRowInUse(*c, 11, false);
    ELOManager::MarkRowInUse(*c, 11, false);
    EXPECT_FALSE(c->GetELOManager().IsRowInUse(11));
    // Had the surplus release brought the count to -1, this mark would only bring it to 0 and the
    // row would not be in use.
    ELOManager::MarkRowInUse(*c, 11, true);
    EXPECT_TRUE(c->GetELOManager().IsRowInUse(11)) << "a surplus release leaves no debt";
    b->SetFrame({ 100, 100, 500, 700 });
    a->SetFrame({ 0, 0, 100, 200 });
    a->SetCardParent(b);
    EXPECT_TRUE(a->HasFlag(TNWindowModel::kFlagCard));
    // The card is centred on its parent and keeps its size. The parent spans 100 to 500 and 100 to
    // 700, with the middle at 300 and 400, so a card of 100 by 200 goes to 250 to 350 and 300 to
    // 500.
    b->CalibrateChildCardWindow();
    EXPECT_EQ(a->GetFrame(), (XRect { 250, 300, 350, 500 }));
    // Taking the parent away from the card must also clear the link the parent holds to it.
    a->SetCardParent(nullptr);
    EXPECT_EQ(b->GetCardChild(), nullptr);

    // The cast is valid because TestSession creates no other class of window. A refused close
    // gives code 1, and the modal count stays as it was.
    static_cast<LoggingWindow*>(m)->refuseClose = true;
    EXPECT_EQ(m->CloseWindow().Code(), 1);
    EXPECT_EQ(session.GetModalDocWndCount(), 1);
    static_cast<LoggingWindow*>(m)->refuseClose = false;
    EXPECT_FALSE(m->CloseWindow());
    EXPECT_EQ(session.GetModalDocWndCount(), 0);
    EXPECT_EQ(session.GetLastModalDocWnd(), nullptr);
    EXPECT_EQ(session.GetWindowsOrderSnapshot().size(), 3u) << "a closed window leaves the snapshot";
    EXPECT_EQ(session.GetWindowCount(), 3u);

    // The same notice is posted twice before it is processed. Three windows are left, and three
    // entries mean that the two notices were merged into one.
    session.PostNotification(&fu, TNSession::kLayoutListChanged);
    session.PostNotification(&fu, TNSession::kLayoutListChanged);
    // Emptied after posting, so the entries counted below come from the processing alone.
    session.log.clear();
    session.ProcessNotifications();
    EXPECT_EQ(std::count(session.log.begin(), session.log.end(), "layouts"), 3) << "once per window";

    session.CloseFileUser(p);
    EXPECT_EQ(session.GetWindowCount(), 0u) << "closing the file closes its windows";
}

TEST_F(TrellisFile, DeadFileUsersAreClosedUnlessTheyMayReconnect)
{
    TestSession session;
    DBFileUserPtr p1, p2;
    ASSERT_FALSE(session.CreateFileUser(p1, path, admin));
    ASSERT_FALSE(session.CreateFileUser(p2, dir / "Second.tnp12", admin));
    // Both connections are lost in the same way, and only the second file is then marked as one
    // that may reconnect. Just the first is closed by the clean-up, so the second has to be closed
    // by hand.
    AsTN(p1).Disconnect(false, {}, true);
    AsTN(p2).Disconnect(false, {}, true);
    session.SetFilesCanReconnect({ &AsTN(p2) }, true);
    session.CloseAllDeadFileUsers();
    EXPECT_EQ(session.GetFileUserCount(), 1u);
    session.CloseFileUser(p2);
}

namespace {

struct RecordingAction : TriggerAction {
    // Points to the log of the test and is not owned. The runtime owns the actions and may destroy
    // them, so the log has to live outside them.
    std::vector<std::string>* log;
    explicit RecordingAction(std::vector<std::string>* l) : log(l) {}
    // The layout's name is read when the action is performed, so the log shows where the window
    // was then and not when the action was captured.
    void PerformAction(TNWindowModel& w) override { log->push_back("perform " + w.GetLayout()->GetName().ToUTF8()); }
    void PerformAction(TNFileUser*) override { log->push_back("perform file"); }
    // Takes the place of performing when the state does not allow the action.
    void Cleanup(const TriggerState&) override { log->push_back("cleanup"); }
};

}

// The engine jumps by the links of the control steps as they stand: a
// step left unlinked, or linked to a step of the wrong kind, ends the
// script before its first step.
TEST_F(TrellisFile, ControlStepsJumpByTheirLinks)
{
    TestSession session;
    DBFileUserPtr p;
    ASSERT_FALSE(session.CreateFileUser(p, path, admin));
    TNFileUser& fu = AsTN(p);
    FillSolution(fu);
    TNWindowModel* w;
    ASSERT_FALSE(session.OpenWindow(fu, 0, nullptr, nullptr, 0, &w));
    ScriptRuntimeBase& rt = *session.GetScriptRuntime();
    using RB = ScriptRuntimeBase;
    // Builds a step that sets the named variable to 1. After a run, the variables that exist show
    // which branch was taken.
    const auto set = [](const char16_t* name) {
        return TNScriptStep(RB::kStepSetVariable).SetTextData(TNScriptStep::kTarget, name).SetCalculation(
            TNScriptStep::kValue, { u"1", {}, 0 });
    };
    auto script = MakeRefCounted<TNScript>();
    script->SetName(u"Branches");
    // The steps have the indexes 0 to 4: If, the first variable, Else, the second variable, End
    // If. The condition is 0, so a correct run must take the second branch.
    script->GetSteps() = { TNScriptStep(RB::kStepIf).SetCalculation(TNScriptStep::kValue, { u"0", {}, 0 }),
        set(u"$$then"), TNScriptStep(RB::kStepElse), set(u"$$else"), TNScriptStep(RB::kStepEndIf) };
    ASSERT_FALSE(fu.GetScriptCatalog().AddScript(script));
    // The links are changed in the script the catalog holds, so the next call sees them. The
    // variables are cleared first, or a value left by an earlier run could be taken for one of
    // this run.
    const auto run = [&](int16_t ifLink, int16_t elseLink) {
        script->GetSteps()[0].linkIndex = ifLink;
        script->GetSteps()[2].linkIndex = elseLink;
        rt.GetGlobalVariables().Clear();
        return rt.CallScript(w, script->GetKey(), {}, 0, false, nullptr, nullptr, false).Code();
    };
    DBData value;
    // The first run leaves both steps unlinked. In the second the If leads to a plain step at 1,
    // and in the third the Else leads to one at 3; both links are numbers within the script but of
    // the wrong kind.
    EXPECT_EQ(run(-1, -1), RB::kErrBadStructure);
    EXPECT_EQ(run(1, 4), RB::kErrBadStructure);
    EXPECT_EQ(run(2, 3), RB::kErrBadStructure);
    // The third run has a correct If and a false condition, so it could have reached this
    // variable. That it is missing shows the links are checked before the first step runs.
    EXPECT_FALSE(rt.GetGlobalVariables().GetVariableValue(u"$$else", value));
    // With the links 2 and 4 the false condition jumps to the Else and goes on with the step
    // behind it.
    EXPECT_EQ(run(2, 4), 0);
    EXPECT_TRUE(rt.GetGlobalVariables().GetVariableValue(u"$$else", value));
    EXPECT_FALSE(rt.GetGlobalVariables().GetVariableValue(u"$$then", value));
    session.CloseFileUser(p);
}

TEST_F(TrellisFile, ScriptsRunStepsAndCapturedTriggerActionsReplay)
{
    TestSession session;
    DBFileUserPtr p;
    ASSERT_FALSE(session.CreateFileUser(p, path, admin));
    TNFileUser& fu = AsTN(p);
    FillSolution(fu);
    TNWindowModel* w;
    ASSERT_FALSE(session.OpenWindow(fu, 0, nullptr, nullptr, 0, &w));
    ScriptRuntimeBase& rt = *session.GetScriptRuntime();
    // The file user has no runtime of its own but gives the one of the session.
    EXPECT_EQ(fu.GetScriptRuntime(), &rt);
    auto script = fu.GetScriptCatalog().FindScriptByName(u"Show Layout");
    EXPECT_TRUE(rt.IsUserAbort()) << "the user may interrupt what starts";
    // User abort is a permission: turned off, the script still runs, and
    // the next outermost script allows it again.
    rt.SetUserAbort(false);
    ASSERT_FALSE(rt.CallScript(w, script->GetKey(), u"x", 0, false, nullptr, nullptr, false));
    EXPECT_EQ(rt.GetPerformedSteps(), (std::vector<int16_t> { 6, 141 })) << "the disabled step is skipped";
    EXPECT_TRUE(rt.IsUserAbort());
    EXPECT_FALSE(rt.IsScript());
    // No script has this key, so nothing runs and the call returns an error.
    EXPECT_EQ(rt.CallScript(w, 999, u"", 0, false, nullptr, nullptr, false).Code(), 104);

    // The script is marked to run with full access and has no steps. The right must not stay with
    // the runtime after the call.
    auto full = fu.GetScriptCatalog().FindScriptByName(u"Export Appointments");
    EXPECT_FALSE(rt.IsRunningWithFullAccess());
    ASSERT_FALSE(rt.CallScript(w, full->GetKey(), u"", 0, false, nullptr, nullptr, false));
    EXPECT_FALSE(rt.IsRunningWithFullAccess()) << "full access ends with the script";

    // Collects what the four captured actions do: two are performed for the window, one for the
    // file and the last only cleaned up.
    std::vector<std::string> log;
    // The runtime takes ownership of the action and keeps it until the actions are performed. Two
    // are captured to show that the first is not replaced.
    rt.CaptureTriggerAction(std::make_unique<RecordingAction>(&log), nullptr, true);
    rt.CaptureTriggerAction(std::make_unique<RecordingAction>(&log), nullptr, true);
    EXPECT_TRUE(rt.IsTriggerPending());
    TriggerState allowed;
    rt.PerformTriggerActions(w, &fu, allowed);
    EXPECT_FALSE(rt.IsTriggerPending());
    rt.CaptureTriggerAction(std::make_unique<RecordingAction>(&log), nullptr, false);
    // With no window given, the action is performed for the file user.
    rt.PerformTriggerActions(nullptr, &fu, allowed);
    TriggerState refused;
    // An action that is not allowed is not dropped without notice: its clean-up is called instead.
    refused.allowed = false;
    rt.CaptureTriggerAction(std::make_unique<RecordingAction>(&log), nullptr, true);
    rt.PerformTriggerActions(w, &fu, refused);
    // The script above moved the window to its layout.
    EXPECT_EQ(log, (std::vector<std::string> { "perform Patient List", "perform Patient List", "perform file", "cleanup" }));
    // A panel switch's trigger waits in the queue with what was switched,
    // and hands it on to a trigger queued behind a later one.
    ScriptTrigger switched(ScriptTrigger::kOnPanelSwitch);
    // The trigger needs a script and a mode that fits the window, which is in browse mode.
    switched.SetScriptNumber(script->GetKey());
    switched.SetModeFlags(ScriptTrigger::kBrowseMode);
    EXPECT_EQ(rt.BottomQueuedTriggerState(), nullptr);
    // Firing returns false, and the trigger is then found in the queue. The numbers 5 and 9 are
    // the container and the panel, which the queued state has to hold.
    EXPECT_FALSE(rt.FireScriptTrigger(*w, &switched, 5, 9));
    TriggerState* queued = rt.BottomQueuedTriggerState();
    EXPECT_NE(queued, nullptr);
    TriggerState later, other;
    // The pointer is checked again because the expectation above does not end the test.
    if (queued) {
        EXPECT_EQ(queued->event, ScriptTrigger::kOnPanelSwitch);
        EXPECT_EQ(std::make_pair(queued->switchedContainer, queued->switchedPanel), std::make_pair(5u, 9u));
        // Passes on the container and the panel but not the event. The state called later
        // therefore does not count as a panel switch, and its own relay below leaves the other one
        // empty.
        queued->RelayOnPanelSwitchedInfo(later);
    }
    EXPECT_EQ(std::make_pair(later.switchedContainer, later.switchedPanel), std::make_pair(5u, 9u));
    later.RelayOnPanelSwitchedInfo(other);
    EXPECT_EQ(other.switchedPanel, 0u) << "only a panel switch's state relays";
    // Drops what is queued for this window, so no trigger is left waiting for a window that is
    // gone.
    rt.ForgetWindow(*w);
    EXPECT_EQ(rt.BottomQueuedTriggerState(), nullptr);

    // No script is running, so there is no state to find with false, while true yields one even
    // now.
    EXPECT_EQ(rt.FindTriggerState(false), nullptr);
    EXPECT_NE(rt.FindTriggerState(true), nullptr);

    rt.SetMasterTriggerSwitch(false);
    EXPECT_FALSE(rt.TriggersEnabled());
    rt.SetLastError(Error(825));
    EXPECT_EQ(rt.GetLastError().Code(), 825);
    session.CloseFileUser(p);
}

TEST_F(TrellisFile, LayoutEditsAreSavedToTheFileAndReachOtherWindows)
{
    {
        // The first session ends with this block, so the bounds checked at the end must have come
        // from the file.
        TestSession session;
        DBFileUserPtr p;
        ASSERT_FALSE(session.CreateFileUser(p, path, admin));
        TNFileUser& fu = AsTN(p);
        FillSolution(fu);
        ASSERT_FALSE(fu.SaveSolution());
        TNWindowModel *editor, *viewer;
        ASSERT_FALSE(session.OpenWindow(fu, 0, nullptr, nullptr, 0, &editor));
        ASSERT_FALSE(session.OpenWindow(fu, 0, nullptr, nullptr, 0, &viewer));
        // The same call succeeds two lines further down, once the window is in layout mode.
        EXPECT_EQ(editor->OpenLayout(true).Code(), 3) << "only in layout mode";
        ASSERT_FALSE(editor->SetUserMode(DataEntryView::kLayoutMode));
        ASSERT_FALSE(editor->OpenLayout(true));
        auto key = editor->GetLayout()->GetObjectStore().FindObjectByName(u"lastName")->GetKey();
        // This changes the editor's own copy of the layout. LayoutEdited then has to be called, as
        // it is what tells the window that there are edits to save.
        editor->GetLayout()->GetObjectStore().SetBounds(key, { 1, 2, 3, 4 });
        editor->LayoutEdited();
        EXPECT_FALSE(viewer->NeedLayoutReload()) << "nothing is stored before the save";
        // Emptied here so that the layout entry looked for below can only come from what follows.
        session.log.clear();
        EXPECT_EQ(editor->SetUserMode(DataEntryView::kBrowseMode).Code(), 3) << "pending edits keep layout mode";
        EXPECT_EQ(editor->GetUserMode(), DataEntryView::kLayoutMode);
        EXPECT_FALSE(viewer->NeedLayoutReload()) << "and are not stored on their own";
        EXPECT_EQ(editor->GetLayout()->GetObjectStore().GetObject(key)->GetBounds(), (XRect { 1, 2, 3, 4 }));
        // After saving there are no pending edits, so the same change of mode that was just
        // refused now succeeds.
        ASSERT_FALSE(editor->SaveLayout());
        ASSERT_FALSE(editor->SetUserMode(DataEntryView::kBrowseMode));
        // The viewer is told that its copy is out of date but does not load the new one on its
        // own. That happens when the notifications are processed.
        EXPECT_TRUE(viewer->NeedLayoutReload());
        session.ProcessNotifications();
        EXPECT_FALSE(viewer->NeedLayoutReload());
        EXPECT_EQ(viewer->GetLayout()->GetObjectStore().GetObject(key)->GetBounds(), (XRect { 1, 2, 3, 4 }));
        EXPECT_NE(std::find(session.log.begin(), session.log.end(), "layout Patient Form \xC3\x9C"), session.log.end());

        ASSERT_FALSE(editor->SetUserMode(DataEntryView::kLayoutMode));
        editor->GetLayout()->GetObjectStore().SetBounds(key, { 9, 9, 9, 9 });
        editor->LayoutEdited();
        // Reverting goes back to the saved bounds and not to those from before the first edit.
        ASSERT_FALSE(editor->RevertLayout());
        EXPECT_EQ(editor->GetLayout()->GetObjectStore().GetObject(key)->GetBounds(), (XRect { 1, 2, 3, 4 }));
        session.CloseFileUser(p);
    }
    TestSession session;
    session.answers = { admin };
    DBFileUserPtr p;
    ASSERT_FALSE(session.OpenFileUser(p, { path }));
    // SaveSolution was called only before the edits. Finding the new bounds here shows that
    // SaveLayout itself wrote them to the file.
    auto l = AsTN(p).GetLayoutCatalog().GetLayout(AsTN(p).GetDefaultLayoutKey());
    EXPECT_EQ(l->GetObjectStore().FindObjectByName(u"lastName")->GetBounds(), (XRect { 1, 2, 3, 4 }));
    session.CloseFileUser(p);
}

TEST_F(TrellisFile, MultiPartIterStepsThroughPartsAndRows)
{
    TestSession session;
    DBFileUserPtr p;
    ASSERT_FALSE(session.CreateFileUser(p, path, admin));
    TNFileUser& fu = AsTN(p);
    auto l = MakeRefCounted<TNLayout>();
    l->SetName(u"Report");
    // The parts are added out of order, with the title header last. The walk must still give them
    // in the order of the page.
    for (auto [t, h] : { std::pair { LayoutPart::kHeader, 30 }, { LayoutPart::kBody, 20 },
             { LayoutPart::kTrailingGrandSummary, 15 }, { LayoutPart::kFooter, 10 }, { LayoutPart::kTitleHeader, 40 } })
        l->GetPartList().AddPart(LayoutPart(t, int16_t(h)));
    fu.GetLayoutCatalog().AddLayout(l);
    TNWindowModel* w;
    ASSERT_FALSE(session.OpenWindow(fu, l->GetKey(), nullptr, nullptr, 0, &w));
    w->SetRowSet(MakeRefCounted<TNMemoryRowSet>(std::vector<uint64_t> { 5, 6, 7 }));
    // Describes each band as type:row@top. The iterator starts before the first band, so Next has
    // to be called before anything is read from it. It is made anew on each call and so follows
    // the window's current view and rows.
    auto walk = [&] {
        std::vector<std::string> out;
        for (MultiPartIter it(*w); it.Next();)
            out.push_back(std::to_string(l->GetPartList().GetPart(it.GetPartIndex()).GetType()) + ":"
                + std::to_string(it.GetRow()) + "@" + std::to_string(it.GetTop()));
        return out;
    };
    ASSERT_FALSE(w->SetViewStyle(DataEntryView::kListView));
    // In list view the body is repeated for each of the three rows, and parts that belong to no
    // row have -1. The tops add up the heights: 40, then 40 + 30 = 70, three bodies of 20, and the
    // summary at 130. The footer is not part of the walk.
    EXPECT_EQ(walk(), (std::vector<std::string> { "0:-1@0", "1:-1@40", "4:0@70", "4:1@90", "4:2@110", "6:-1@130" }));
    // Random access lands on the bands the walk gives, by index and by any position inside them.
    {
        MultiPartIter seek(*w);
        EXPECT_EQ(seek.GetInstanceCount(), 6);
        // The last band begins at 130 and is 15 high, which makes 145. The footer's 10 are not
        // included.
        EXPECT_EQ(seek.GetDocumentHeight(), 145);
        int64_t i = 0;
        for (MultiPartIter it(*w); it.Next(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(it.GetAbsolute(), i);
            // The first and the last position inside a band must both lead to it, which would
            // catch a border that is off by one.
            for (int64_t y : { it.GetTop(), it.GetTop() + it.GetPartHeight() - 1 }) {
                ASSERT_TRUE(seek.SetPosition(y));
                EXPECT_EQ(seek.GetAbsolute(), i);
            }
            ASSERT_TRUE(seek.SetAbsolute(i));
            EXPECT_EQ(seek.GetPartIndex(), it.GetPartIndex());
            EXPECT_EQ(seek.GetRow(), it.GetRow());
            EXPECT_EQ(seek.GetTop(), it.GetTop());
        }
        // There are six bands and a height of 145, so index 6 and position 145 are the first
        // values past the end. A refused call leaves the iterator where it was, on band 5.
        EXPECT_FALSE(seek.SetAbsolute(6));
        EXPECT_FALSE(seek.SetPosition(145));
        EXPECT_FALSE(seek.SetPosition(-1));
        EXPECT_EQ(seek.GetAbsolute(), 5);
        ASSERT_TRUE(seek.SkipToBodyPartOfRow(1));
        EXPECT_EQ(seek.GetTop(), 90);
        // The rows are 0 to 2, so row 3 has no body part.
        EXPECT_FALSE(seek.SkipToBodyPartOfRow(3));
    }
    ASSERT_FALSE(w->SetViewStyle(DataEntryView::kFormView));
    ASSERT_FALSE(w->GotoRecord(2));
    // Form view gives only the body of the current record, placed at the top.
    EXPECT_EQ(walk(), (std::vector<std::string> { "4:2@0" }));
    // Without rows there is no body to repeat, and of the whole report only the summary remains.
    w->SetRowSet(MakeRefCounted<TNMemoryRowSet>());
    ASSERT_FALSE(w->SetViewStyle(DataEntryView::kTableView));
    // A table's column headers stand in for its header parts.
    EXPECT_EQ(walk(), (std::vector<std::string> { "6:-1@0" }));
    session.CloseFileUser(p);
}
