// External data sources: the file references of a new file as the engine
// keeps them, the texts of their list, the rules of the edit-data-source
// dialog, and Manage External Data Sources with the edit dialog driven
// through their windows.
#include "DialogControls.h"
#include "HeadlessApp.h"
#include "ODBCTestSource.h"
#include "SqliteCli.h"
#include "TempDir.h"

#include "calc/CCalculationDlog.h"
#include "calc/CalcTextView.h"
#include "schema/TNDataSourceRefPopup.h"
#include "framework/CocoaMenu.h"
#include "framework/XDialog.h"
#include "framework/XMenu.h"
#include "framework/CocoaBridge.h"
#include "schema/CEditDataSourceModel.h"
#include "schema/CManageDataSourcesDlog.h"
#include "schema/DataSourceUIModel.h"
#include "schema/EditDataSource_ODBC_subview.h"
#include "schema/EditDataSource_TN_subview.h"
#include "schema/TNEditDataSourceDialogMac.h"
#include "schema/TNFileReferenceListData.h"
#include "schema/TNOdbcDataSourceRef.h"

#include "Plinth/PasswordKeychain.h"
#include "Stratum/DBFileReference.h"
#include "Trellis/TNODBCConnProfile.h"
#include "Trellis/TNSession.h"

#include "AppKit/NSAlert.h"
#include "AppKit/NSApplication.h"
#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSSavePanel.h"
#include "AppKit/NSTableView.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSTextView.h"
#include "CoreGraphics/CGContext.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using tn::test::DialogControl;
using tn::test::DialogListRows;
using tn::test::DialogPickRow;
using D = CManageDataSourcesDlog;
using E = TNEditDataSourceDialogMac;
using Ref = Vireo::DBFileReference;
using Odbc = EditDataSource_ODBC_subview;

// Turns the tests' UTF-8 literals into the engine's string type.
Vireo::unistring U(const char* text) { return Vireo::unistring::FromUTF8(text); }

// The number dialog with a pop-up of the file's data sources.
class DataSourcePopupDialog : public XDialog {
public:
    static constexpr unsigned kPopup = 1020;
    DataSourcePopupDialog() : XDialog(1498, nullptr, nullptr)
    {
        // The pop-up is added under its own class before CreateDialog() is called, so that PopUp()
        // can find it by number in the finished window.
        AddCtlDynamic(kPopup, MAC_RUNTIME_CLASS(TNDataSourceRefPopup));
    }
    // Null when the control is missing or of another class; the tests assert on it before use.
    TNDataSourceRefPopup* PopUp() { return dynamic_cast<TNDataSourceRefPopup*>(GetDlgItem(kPopup)); }
    // The window as drawn, pixel by pixel.
    std::vector<uint32_t> Pixels()
    {
        // Reads the window's drawing row by row and keeps the low 24 bits of each pixel, so two
        // results are equal just when the pictures have the same colours. The pop-up test compares
        // one taken before a choice with one taken after it.
        CGContext& image = GetNativeWindow()->display();
        std::vector<uint32_t> out;
        for (int row = 0; row < image.Height(); ++row)
            for (int column = 0; column < image.Width(); ++column)
                out.push_back(image.PixelAt(column, row) & 0xFFFFFF);
        return out;
    }
};

// Every item's text, "~" after a disabled one, "*" after the selected one.
std::vector<std::string> PopupItems(const TNCatalogPopup& popup)
{
    std::vector<std::string> out;
    const XMenu* menu = popup.GetMenu();
    // A pop-up without a menu gives an empty list.
    for (int position = 0; menu && position < menu->GetItemCount(); ++position) {
        Vireo::unistring text;
        menu->GetItemString(position, text);
        // Menu positions count from 0 but the selection counts from 1, hence the + 1: the item at
        // position 2 is marked when the selection is 3.
        out.push_back(text.ToUTF8() + (CocoaMenuIsEnabled(menu->GetNativeMenu(), position) ? "" : "~")
            + (popup.GetMenuSelection() == position + 1 ? "*" : ""));
    }
    return out;
}

// Each test gets a new, empty database file in a temporary directory, a password store in memory
// and an empty queue of scripted modal answers. Dialogs run modally, so a test queues what is to
// happen in a window before it makes the click that opens it.
class DataSourcesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        NSModalAnswers::clear();
        // The memory store is in place before the file exists, so the passwords used here do not
        // reach the user's own keyring.
        Vireo::PasswordKeychain::SetBackend(Vireo::PasswordKeychain::MakeMemoryBackend());
        ASSERT_FALSE(session.CreateFileUser(file, Path(), { u"Admin", u"pw" }));
        refs = std::make_unique<Vireo::DBFileRefCatalog>(file->GetFile());
    }
    void TearDown() override
    {
        // Counted before the queue is cleared: an answer left over means that a dialog or alert
        // the test expected did not appear.
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "every scripted answer was taken";
        NSModalAnswers::clear();
        Close();
        Vireo::PasswordKeychain::SetBackend(nullptr);
    }
    std::filesystem::path Path() const { return dir / "Clinic.tnp12"; }
    // Drops the catalog before closing the file it was built on. A second call does nothing, so
    // Reopen() and TearDown() can follow a test that has closed the file itself.
    void Close()
    {
        refs.reset();
        if (file)
            session.CloseFileUser(file);
        file = nullptr;
    }
    // Closes the file and opens it again with a new catalog, so that what a test reads next comes
    // from storage. Keys stay usable across this, but a reference made earlier belongs to the old
    // catalog and must not be used any more.
    void Reopen()
    {
        Close();
        ASSERT_FALSE(session.OpenFileUser(file, { Path() }, nullptr, { u"Admin", u"pw" }));
        refs = std::make_unique<Vireo::DBFileRefCatalog>(file->GetFile());
    }
    // Gives KUnknown when no reference has the name.
    Vireo::HBAbstractKey Key(const char* name) { return refs->FindByName(U(name)); }
    // A committed reference to database files.
    Vireo::HBAbstractKey AddFiles(const char* name, const char* paths)
    {
        // The new reference becomes part of the catalog at Commit(); the paths are passed as one
        // text with returns between them.
        Ref ref(*refs);
        EXPECT_FALSE(ref.Create(U(name)));
        EXPECT_FALSE(ref.SetUniversalPathListFromString(U(paths), U("\r")));
        EXPECT_FALSE(ref.Commit());
        return ref.GetKey();
    }
    // A committed ODBC reference whose login is given as user and password.
    Vireo::HBAbstractKey AddOdbc(const char* name, const char* dsn, const char* user = "", const char* password = "")
    {
        Ref ref(*refs);
        EXPECT_FALSE(ref.Create(U(name)));
        EXPECT_FALSE(ref.SetDsn(U(dsn)));
        Ref::OdbcAuth auth;
        auth.user = U(user);
        auth.password = U(password);
        // An empty user name makes a source that asks for the login when it connects; "reader"
        // makes one that keeps it.
        auth.prompt = !*user;
        bool inUser = false;
        EXPECT_FALSE(ref.SetOdbcAuthProperties(auth, inUser));
        EXPECT_FALSE(ref.Commit());
        return ref.GetKey();
    }
    // Every reference as "name|details", in creation order.
    std::vector<std::string> Stored()
    {
        std::vector<std::string> out;
        TNFileReferenceListData list(*refs);
        // The rows are read from the catalog here; column 2 holds the name and column 1000 the
        // details, which gives "Lab|DSN: LabResults".
        list.RebuildList();
        for (int row = 0; row < list.GetItemCount(); ++row)
            out.push_back(list.GetItemText(row, 2).ToUTF8() + "|" + list.GetItemText(row, 1000).ToUTF8());
        return out;
    }

    // Queues the work for the next modal window. The action is copied into the answer because it
    // runs later, after this call has returned.
    static void Answer(std::function<void(NSWindow&)> action)
    {
        NSModalAnswers::push({ NSModalResponseStop, 0, [action](NSWindow* w) {
                                  if (w)
                                      action(*w);
                              } });
    }
    // The edit dialog's window controller ends the run with the answer's
    // code: the button the action closes it with.
    static void AnswerEdit(NSModalResponse button, std::function<void(NSWindow&)> action)
    {
        NSModalAnswers::push({ button, 0, [action](NSWindow* w) {
                                  if (w)
                                      action(*w);
                              } });
    }
    // Answers the next alert with a button; nothing is done in its window.
    static void AnswerAlert(NSModalResponse button) { NSModalAnswers::push({ button, 0, {} }); }
    // Clicks the control with this tag. In the dialogs driven here tag 1 is OK and tag 2 is
    // Cancel, the numbers their runs also return.
    static void Click(NSWindow& w, NSInteger tag) { CocoaPerformClick(DialogControl(w, tag)); }
    static bool Enabled(NSWindow& w, NSInteger tag) { return NSDynamicCast<NSControl>(DialogControl(w, tag))->isEnabled(); }
    static NSTextField& Field(NSWindow& w, NSInteger tag) { return *NSDynamicCast<NSTextField>(DialogControl(w, tag)); }
    // Types as the keyboard does, so that the dialog hears of each change.
    static void Type(NSWindow& w, NSInteger tag, const std::string& text)
    {
        NSTextField& field = Field(w, tag);
        // Selecting the text first makes the insertion replace what the field held instead of
        // adding to it.
        field.selectText();
        field.insertText(U(text.c_str()).str());
    }
    static NSTextView& PathList(NSWindow& w)
    {
        return *NSDynamicCast<NSTextView>(DialogControl(w, EditDataSource_TN_subview::kPathListTag));
    }
    // The window's controller as the edit dialog; the tests call it just for windows opened
    // through AnswerEdit().
    static E& Controller(NSWindow& w) { return *NSDynamicCast<E>(w.windowController()); }

    // Runs Manage External Data Sources; the answer works the window, then
    // clicks the button.
    long RunManage(const std::function<void(NSWindow&)>& work, NSInteger button,
        Vireo::HBAbstractKey preselect = Vireo::KUnknown, Vireo::HBAbstractKey* result = nullptr,
        Vireo::DBFileUser* fileUser = nullptr)
    {
        // The captures by reference hold because DoModal() below uses up the answer before this
        // method returns.
        Answer([&](NSWindow& w) {
            work(w);
            Click(w, button);
        });
        D dialog(*refs, preselect, fileUser);
        const long answer = dialog.DoModal();
        // The selection is read after the run but while the dialog still exists, whichever button
        // closed it.
        if (result)
            *result = dialog.GetSelectionResult();
        return answer;
    }

    // Members are destroyed from the last to the first: refs and file go before the session, and
    // the application that the windows need goes last.
    tn::test::HeadlessApp app;
    tn::test::TempDir dir;
    Vireo::TNSession session;
    Vireo::DBFileUserPtr file;
    std::unique_ptr<Vireo::DBFileRefCatalog> refs;
};

TEST_F(DataSourcesTest, TheEngineKeepsPathListsAndOdbcSourcesAndTellsTheirKinds)
{
    const Vireo::HBAbstractKey local = AddFiles("Billing", "file:Billing\rfilelinux:/srv/db/Billing.tnp12");
    const Vireo::HBAbstractKey hosted = AddFiles("Archive", "tnnet:/db.example.org/Archive");
    const Vireo::HBAbstractKey odbc = AddOdbc("Lab", "LabResults");
    {
        Ref fresh(*refs);
        ASSERT_FALSE(fresh.Create({}));
        // A reference just created has no kind yet, but the dialog has to show some pane and falls
        // back to database files.
        EXPECT_EQ(CEditDataSourceModel(fresh).GetType(), CEditDataSourceModel::kOther);
        EXPECT_EQ(CEditDataSourceModel(fresh).GetDataSourceTypeDefaultToTN(), CEditDataSourceModel::kDatabaseFiles);
        // A path list the engine cannot read leaves the reference as it was.
        for (const char* bad : { "", "\r\r", "file:a\rfile:../b" }) {
            SCOPED_TRACE(bad);
            // An empty text, a text of returns alone and a list with one bad path are refused
            // alike; in the last one the good "file:a" is not kept either.
            EXPECT_EQ(fresh.SetUniversalPathListFromString(U(bad), U("\r")).Code(), Ref::kErrBadPathList);
        }
        EXPECT_EQ(fresh.GetKind(), Ref::kNone);
        // The new reference is dropped, and the block ends before Reopen() replaces the catalog it
        // was made on.
        fresh.Abort();
    }
    Reopen();
    // The type numbers are the model's: 0 for database files and 1 for ODBC. The paths are
    // expected as joined by "; ", not by the return they were entered with.
    struct Case {
        const char* name;
        bool local, hosted, foreign;
        int type;
        const char* paths;
    } cases[] = {
        { "Billing", true, false, false, 0, "file:Billing; filelinux:/srv/db/Billing.tnp12" },
        { "Archive", false, true, false, 0, "tnnet:/db.example.org/Archive" },
        { "Lab", false, false, true, 1, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref ref(*refs, Key(c.name));
        EXPECT_EQ(ref.IsLocal(), c.local);
        EXPECT_EQ(ref.IsHosted(), c.hosted);
        EXPECT_EQ(ref.IsForeignReference(), c.foreign);
        // ODBC is the one foreign kind here; a hosted file is neither local nor foreign.
        EXPECT_EQ(ref.IsOdbcReference(), c.foreign);
        EXPECT_EQ(CEditDataSourceModel(ref).GetType(), c.type);
        EXPECT_EQ(ref.GetUniversalPathListAsString(U("; ")).ToUTF8(), c.paths);
    }
    EXPECT_EQ(Ref(*refs, odbc).GetDsn().ToUTF8(), "LabResults");
    EXPECT_TRUE(Ref(*refs, local).GetDsn().empty());
    EXPECT_NE(local, hosted);

    // A damaged list's entries without a path are left out, so the text
    // shown is one the dialog takes back unchanged.
    const std::string damaged = "file:Billing\r:\r";
    // Writes the bytes straight into the catalog, past the checks of
    // SetUniversalPathListFromString(), which would refuse the ":" entry.
    ASSERT_FALSE(refs->SetMemberData(
        local, Vireo::HBAbstractKey::Byte(Ref::kPathListData), std::vector<uint8_t>(damaged.begin(), damaged.end())));
    Ref ref(*refs, local);
    const Vireo::unistring shown = ref.GetUniversalPathListAsString(U("\r"));
    EXPECT_EQ(shown.ToUTF8(), "file:Billing");
    // A stored reference has to be opened before it can be changed. The shown text goes back in
    // and comes out the same, and Abort() then drops the edit.
    ASSERT_FALSE(ref.Open());
    EXPECT_FALSE(ref.SetUniversalPathListFromString(shown, U("\r")));
    EXPECT_EQ(ref.GetUniversalPathListAsString(U("\r")), shown);
    ref.Abort();
}

TEST_F(DataSourcesTest, AnOdbcPasswordIsKeptInTheKeyringAndNeverInTheFile)
{
    const Vireo::HBAbstractKey key = AddOdbc("Lab", "LabResults", "reader", "s3cret-Pa55");
    // After the reopening, the login has to be put together again from the file and the keyring.
    Reopen();
    Ref ref(*refs, key);
    Ref::OdbcAuth auth;
    ASSERT_FALSE(ref.GetOdbcAuthProperties(auth));
    EXPECT_EQ(auth.user.ToUTF8(), "reader");
    EXPECT_EQ(auth.password.ToUTF8(), "s3cret-Pa55");
    EXPECT_FALSE(auth.prompt);
    // The file is closed first so that its bytes on disk are complete when they are searched.
    Close();
    std::ifstream in(Path(), std::ios::binary);
    // The extra parentheses around the first iterator keep the compiler from taking this line for
    // a function declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The DSN is the control: since it can be found as plain text, not finding the password the
    // same way means something.
    ASSERT_NE(bytes.find("LabResults"), std::string::npos) << "the DSN is stored";
    EXPECT_EQ(bytes.find("s3cret-Pa55"), std::string::npos);
    Reopen();
    // Clearing the password removes the keyring's item.
    Ref again(*refs, key);
    ASSERT_FALSE(again.Open());
    Ref::OdbcAuth none;
    // An empty login with the prompt on is how the stored password is given up.
    none.prompt = true;
    bool inUser = false;
    ASSERT_FALSE(again.SetOdbcAuthProperties(none, inUser));
    ASSERT_FALSE(again.Commit());
    Vireo::unistring account;
    Vireo::unistringSecure password;
    // The lookup goes to the keyring itself, under the path that belongs to this reference, and
    // not through the reference's login.
    EXPECT_EQ(Vireo::PasswordKeychain::LookupPassword(again.KeyringPath(), account, password, false),
        Vireo::PasswordKeychain::kNotFound);

    // A source turned from ODBC into database files forgets its password.
    const Vireo::HBAbstractKey other = AddOdbc("Other", "OtherDSN", "reader", "pw2");
    Ref turned(*refs, other);
    ASSERT_FALSE(turned.Open());
    // Giving an ODBC source a path list changes its kind; the keyring's item has to go with the
    // commit, although no login was cleared by hand.
    ASSERT_FALSE(turned.SetUniversalPathListFromString(U("file:Other"), U("\r")));
    ASSERT_FALSE(turned.Commit());
    EXPECT_EQ(Vireo::PasswordKeychain::LookupPassword(turned.KeyringPath(), account, password, false),
        Vireo::PasswordKeychain::kNotFound);
    EXPECT_TRUE(turned.IsLocal());
}

TEST_F(DataSourcesTest, ADeletedOdbcSourceLosesItsPasswordOnlyWhenTheDeletionIsKept)
{
    // Cancel comes first because it keeps the reference, which the second round then deletes for
    // good.
    for (NSInteger button : { 2, 1 }) {
        SCOPED_TRACE(button == 1 ? "OK" : "Cancel");
        // The reference is made in the first round and found again in the second.
        const Vireo::HBAbstractKey key = Key("Lab") == Vireo::KUnknown ? AddOdbc("Lab", "LabResults", "reader", "pw")
                                                                       : Key("Lab");
        // The keyring path is asked for while the reference still exists, because the lookup below
        // may come after its deletion.
        const std::filesystem::path item = Ref(*refs, key).KeyringPath();
        ASSERT_EQ(RunManage(
                      [&](NSWindow& w) {
                          DialogPickRow(w, D::kList, "Lab");
                          Click(w, D::kDelete);
                          // Cancelling with a pending deletion brings up an alert. The OK round
                          // queues no answer, because one left over would fail TearDown().
                          if (button == 2)
                              AnswerAlert(NSAlertFirstButtonReturn);
                      },
                      button),
            button);
        Vireo::unistring account;
        Vireo::unistringSecure password;
        const int found = Vireo::PasswordKeychain::LookupPassword(item, account, password, false);
        EXPECT_EQ(found, button == 1 ? Vireo::PasswordKeychain::kNotFound : Vireo::PasswordKeychain::kOK);
        EXPECT_EQ(refs->MemberExists(key), button == 2);
    }
}

TEST_F(DataSourcesTest, TheListShowsTypeAndDetailsOfEachReference)
{
    AddFiles("Billing", "file:Billing\rfile:Backup/Billing");
    AddOdbc("Lab", "LabResults");
    TNFileReferenceListData list(*refs);
    list.RebuildList();
    ASSERT_EQ(list.GetItemCount(), 2);
    // Rows follow the order of creation, so Billing is row 0 and Lab row 1. Paths appear joined by
    // "; ", and column 1002 stays empty for the ODBC source.
    struct Case {
        int row, column;
        const char* text;
    } cases[] = {
        { 0, 2, "Billing" },
        { 0, TNFileReferenceListData::kTypeColumn, "Database File" },
        { 0, 1000, "File paths: file:Billing; file:Backup/Billing" },
        { 1, 2, "Lab" },
        { 1, TNFileReferenceListData::kTypeColumn, "ODBC" },
        { 1, 1000, "DSN: LabResults" },
        { 1, 1002, "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(list.GetItemText(c.row, c.column).ToUTF8(), c.text) << c.row << "/" << c.column;
}

TEST_F(DataSourcesTest, ThePopUpOfDataSourcesListsOdbcReferencesDisabledWhenAsked)
{
    AddFiles("Billing", "file:Billing");
    AddOdbc("Lab", "LabResults");
    AddFiles("Archive", "tnnet:/db.example.org/Archive");
    DataSourceUIModel popup;
    popup.SetCatalog(refs.get(), true, true);
    // Reads the items anew at each call, so the same lambda shows the list before and after a
    // switch.
    auto enabled = [&] {
        std::vector<std::string> out;
        for (const DataSourceUIModel::Item& item : popup.GetItems())
            out.push_back(item.text.ToUTF8() + (item.enabled ? "" : " (off)"));
        return out;
    };
    EXPECT_EQ(enabled(), (std::vector<std::string> { "Billing", "Lab", "Archive" }));
    // Foreign means ODBC here: the hosted Archive stays enabled, and switching back restores Lab
    // without setting the catalog again.
    popup.DisableForeignItems(true);
    EXPECT_EQ(enabled(), (std::vector<std::string> { "Billing", "Lab (off)", "Archive" }));
    popup.DisableForeignItems(false);
    EXPECT_EQ(enabled(), (std::vector<std::string> { "Billing", "Lab", "Archive" }));
}

// The define item closes the list after a separator, enabled only for full
// access; it chooses no reference, and the current file moves it down.
TEST_F(DataSourcesTest, ThePopUpEndsWithManageDataSourcesForFullAccess)
{
    AddFiles("Billing", "file:Billing");
    for (const bool full : { true, false }) {
        SCOPED_TRACE(full);
        DataSourceUIModel popup;
        popup.SetCatalog(refs.get(), true, true);
        popup.SetDefineWanted(true, full);
        std::vector<std::string> items;
        for (const DataSourceUIModel::Item& item : popup.GetItems())
            items.push_back(item.separator ? "-" : item.text.ToUTF8() + (item.enabled ? "" : " (off)"));
        const std::string define = full ? "Manage Data Sources…" : "Manage Data Sources… (off)";
        EXPECT_EQ(items, (std::vector<std::string> { "Billing", "-", define }));
        // Billing is at 0, the separator at 1 and the define item at 2, whether it is enabled or
        // not.
        EXPECT_TRUE(popup.IsDefinePosition(2));
        uint64_t key = 0;
        // The define item stands for no reference, so there is no key to hand out.
        EXPECT_FALSE(popup.GetKeyFromIndex(2, key));
        popup.SetSelectByKey(Key("Billing").GetSerialKeyValue());
        int position = 2;
        // False tells the caller that no reference was chosen, and the selection stays on Billing
        // at index 0.
        EXPECT_FALSE(popup.OnSelection(position));
        EXPECT_EQ(popup.GetSelectedIndex(), 0) << "the define item is no choice";
        // The current file and its own separator come in front, so the define item moves from 2 to
        // 4 and the list grows to five.
        popup.SetHasCurrentFile(true);
        EXPECT_TRUE(popup.IsDefinePosition(4));
        EXPECT_EQ(popup.GetItems().size(), 5u);
    }
}

TEST_F(DataSourcesTest, OKNeedsANameAndTheCheckTextOfThePane)
{
    const Vireo::unistring blank = U("  "), path = U("file:Billing");
    // A null check text means that the pane asks for none, so the name alone decides. A text that
    // is given must hold more than blanks, as must the name.
    struct Case {
        const char* name;
        const Vireo::unistring* check;
        bool enabled;
    } cases[] = {
        { "Billing", nullptr, true },
        { "", nullptr, false },
        { "   ", nullptr, false },
        { "Billing", &path, true },
        { "Billing", &blank, false },
        { " ", &path, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CEditDataSourceModel::AbleOK(U(c.name), c.check), c.enabled)
            << "'" << c.name << "' " << (c.check ? c.check->ToUTF8() : "(none)");
}

TEST_F(DataSourcesTest, PathListsAreJoinedByReturnsAndEachLineIsChecked)
{
    struct Join {
        const char* typed;
        const char* joined;
    } joins[] = {
        { "file:a\nfile:b", "file:a\rfile:b" },
        { "file:a\t\tfile:b\r\n\nfile:c", "file:a\rfile:b\rfile:c" },
        { "file:a", "file:a" },
    };
    // A run of tabs, returns and newlines counts as one break: the second case has two tabs and
    // then three line-end characters, and still gives three paths without an empty line.
    for (const Join& j : joins)
        EXPECT_EQ(CEditDataSourceModel::NormalizePathList(U(j.typed)).ToUTF8(), j.joined) << j.typed;

    const Vireo::HBAbstractKey key = AddFiles("Billing", "file:Billing");
    Ref ref(*refs, key);
    const CEditDataSourceModel model(ref);
    // The bad line counts from 0, and -1 means that the list is good. Prefixes are matched without
    // regard to case and an empty line is passed over, while a picture path, a missing prefix, an
    // empty path, a step up with ".." and a host name with blanks are bad.
    struct Check {
        const char* list;
        int badLine;
    } checks[] = {
        { "file:Billing", -1 },
        { "FILE:Billing\rFileLinux:/srv/Billing", -1 },
        { "file:a\r\rtnnet:/host.example.org/Shared", -1 },
        { "file:a\rimage:pictures/a.png", 1 },
        { "Billing", 0 },
        { "file:a\rfile:", 1 },
        { "file:a\rfile:../up", 1 },
        { "tnnet:/not a host/x", 0 },
    };
    for (const Check& c : checks)
        EXPECT_EQ(model.FindBadPathLine(U(c.list)), c.badLine) << c.list;
}

TEST_F(DataSourcesTest, NewFromTheDialogIsStoredByOKAndTheEditDialogWaitsForANameAndAPath)
{
    AddFiles("Billing", "file:Billing");
    // The chosen file lies in a folder beside the database, so it is listed by the relative path
    // file:Shared/Billing, without its extension.
    const std::filesystem::path chosen = dir / "Shared" / "Billing.tnp12";
    std::filesystem::create_directories(chosen.parent_path());
    std::ofstream(chosen) << "";
    Vireo::HBAbstractKey result;
    ASSERT_EQ(RunManage(
                  [&](NSWindow& w) {
                      // Queued inside the Manage window's own action, just before the click on New
                      // that opens the edit dialog. The nested steps thus run in the order in
                      // which the windows appear.
                      AnswerEdit(1, [&](NSWindow& e) {
                          EXPECT_EQ(Controller(e).typeInRadios(), CEditDataSourceModel::kDatabaseFiles);
                          EXPECT_EQ(Field(e, E::kNameTag).stringValue(), "");
                          EXPECT_FALSE(Enabled(e, 1)) << "no name, no path";
                          // The chosen file proposes its name, made unique.
                          NSModalAnswers::push({ NSModalResponseOK, 0,
                              [&](NSWindow* panel) { NSDynamicCast<NSOpenPanel>(panel)->setURL(chosen); } });
                          // The click runs the open panel to its end, so its answer had to be
                          // queued first and the results can be checked straight away.
                          Click(e, EditDataSource_TN_subview::kAddFileTag);
                          EXPECT_EQ(PathList(e).string(), "file:Shared/Billing");
                          // Billing is already taken by the reference made above, so the proposed
                          // name gets " Copy" added.
                          EXPECT_EQ(Field(e, E::kNameTag).stringValue(), "Billing Copy");
                          EXPECT_TRUE(Enabled(e, 1));
                          // With a name typed, a second file leaves it alone.
                          Type(e, E::kNameTag, "Shared Billing");
                          // An empty selection behind the last character makes the insertion add
                          // to the list instead of replacing it.
                          PathList(e).setSelectedRange({ NSUInteger(PathList(e).text().size()), 0 });
                          PathList(e).insertText(u"\nfilelinux:/srv/Billing");
                          Click(e, 1);
                      });
                      Click(w, D::kNew);
                      // The new reference shows in the list as soon as the edit dialog is
                      // confirmed, before Manage itself is closed with OK.
                      EXPECT_EQ(DialogListRows(w, D::kList), (std::vector<std::string> { "Billing", "Shared Billing" }));
                  },
                  1, Vireo::KUnknown, &result),
        1);
    Reopen();
    // The key handed back by the dialog must be the one under which the reference is found after
    // the file was reopened.
    EXPECT_EQ(result, Key("Shared Billing")) << (result == Vireo::KUnknown ? "none" : std::to_string(result.GetSerialKeyValue()));
    EXPECT_EQ(Stored(), (std::vector<std::string> { "Billing|File paths: file:Billing",
                            "Shared Billing|File paths: file:Shared/Billing; filelinux:/srv/Billing" }));
}

TEST_F(DataSourcesTest, ABadPathLineKeepsTheEditDialogOpenAndCancelLeavesTheReferencesAsTheyWere)
{
    const std::vector<std::string> before = { "Billing|File paths: file:Billing" };
    AddFiles("Billing", "file:Billing");
    ASSERT_EQ(RunManage(
                  [&](NSWindow& w) {
                      // The edit dialog ends with 2 because the attempts at OK are refused and it
                      // is left by Cancel at last.
                      AnswerEdit(2, [&](NSWindow& e) {
                          Type(e, E::kNameTag, "Broken");
                          PathList(e).insertText(u"file:ok\nimage:pictures/a.png");
                          // OK is enabled by a name and some path text; whether the lines are
                          // valid is checked at the click.
                          ASSERT_TRUE(Enabled(e, 1));
                          AnswerAlert(NSAlertFirstButtonReturn);
                          Click(e, 1);
                          EXPECT_TRUE(e.isVisible()) << "the bad line is shown, not stored";
                          // The refused OK has already turned the newline into the return that
                          // separates stored paths.
                          EXPECT_EQ(PathList(e).string(), "file:ok\rimage:pictures/a.png");
                          // The focus goes to the control that needs correcting: the path list
                          // here, the name field further down.
                          EXPECT_EQ(e.firstResponder(), &PathList(e));
                          // A name past the limit is cut with an alert; a taken
                          // one is refused by the engine at OK.
                          AnswerAlert(NSAlertFirstButtonReturn);
                          Type(e, E::kNameTag, std::string(120, 'x'));
                          // 120 characters were typed and 100 are kept.
                          EXPECT_EQ(Field(e, E::kNameTag).stringValue(), std::string(100, 'x'));
                          PathList(e).setString("file:ok");
                          // Differs from the existing Billing in case alone, which is enough for
                          // the engine to call it taken.
                          Type(e, E::kNameTag, "billing");
                          AnswerAlert(NSAlertFirstButtonReturn);
                          Click(e, 1);
                          EXPECT_TRUE(e.isVisible()) << "the name is taken";
                          EXPECT_EQ(e.firstResponder(), &Field(e, E::kNameTag));
                          Click(e, 2);
                      });
                      Click(w, D::kNew);
                      EXPECT_EQ(DialogListRows(w, D::kList), (std::vector<std::string> { "Billing" }));
                      // A deletion is dropped with the rest by Cancel.
                      DialogPickRow(w, D::kList, "Billing");
                      Click(w, D::kDelete);
                      // The deletion shows at once but is still pending. The alert's answer is
                      // queued for the Cancel that RunManage() clicks after this work.
                      EXPECT_TRUE(DialogListRows(w, D::kList).empty());
                      AnswerAlert(NSAlertFirstButtonReturn);
                  },
                  2),
        2);
    // Checked on the open file and again after reopening, so neither the catalog in memory nor the
    // stored one may have changed.
    EXPECT_EQ(Stored(), before);
    Reopen();
    EXPECT_EQ(Stored(), before);
}

TEST_F(DataSourcesTest, EditingAnOdbcSourceSwitchesPanesAndPromptDiscardsTheLogin)
{
    AddOdbc("Lab", "LabResults", "reader", "s3cret");
    // Walks one ODBC source through the edit dialog: the filled pane, a switch to database files
    // and back, then the prompt option and OK.
    ASSERT_EQ(RunManage(
                  [&](NSWindow& w) {
                      AnswerEdit(1, [&](NSWindow& e) {
                          E& dialog = Controller(e);
                          ASSERT_EQ(dialog.typeInRadios(), CEditDataSourceModel::kOdbc);
                          // Kept to be compared with the pane after a click on the type already
                          // shown; it must not be used once another type has replaced it.
                          EditDataSource_BaseView* pane = dialog.subview();
                          EXPECT_EQ(Field(e, Odbc::kDSNTag).stringValue(), "LabResults");
                          EXPECT_EQ(Field(e, Odbc::kUserTag).stringValue(), "reader");
                          EXPECT_TRUE(Enabled(e, Odbc::kPasswordTag));
                          EXPECT_FALSE(Enabled(e, Odbc::kSPNTag));
                          // The same kind keeps its pane; another kind makes a new one.
                          Click(e, E::kTypeODBCTag);
                          EXPECT_EQ(dialog.subview(), pane);
                          Click(e, E::kTypeTNTag);
                          EXPECT_EQ(dialog.subview()->GetAssociatedType(), 0);
                          // The reference has no paths, so the pane for database files starts
                          // empty and holds OK back.
                          EXPECT_FALSE(Enabled(e, 1)) << "no path yet";
                          Click(e, E::kTypeODBCTag);
                          EXPECT_EQ(dialog.subview()->GetAssociatedType(), 1);
                          Click(e, Odbc::kPromptTag);
                          EXPECT_FALSE(Enabled(e, Odbc::kUserTag));
                          // The login is discarded with this OK, while the DSN outlives both the
                          // change of panes and the prompt option.
                          Click(e, 1);
                      });
                      DialogPickRow(w, D::kList, "Lab");
                      Click(w, D::kEdit);
                  },
                  1),
        1);
    Reopen();
    Ref ref(*refs, Key("Lab"));
    Ref::OdbcAuth auth;
    ASSERT_FALSE(ref.GetOdbcAuthProperties(auth));
    EXPECT_TRUE(auth.prompt);
    EXPECT_EQ(auth.user.ToUTF8(), "");
    EXPECT_EQ(auth.password.ToUTF8(), "");
    EXPECT_EQ(ref.GetDsn().ToUTF8(), "LabResults");
}

TEST_F(DataSourcesTest, AnOdbcSourceTakesItsDsnFromTheDriverManagersList)
{
    tn::test::ODBCTestSource source("ReferralsODBC");
    ASSERT_TRUE(source.HasDriver()) << "libsqlite3odbc.so not under /usr/lib/*/odbc (package libsqliteodbc)";
    // The Select DSN dialog's next run: the source's row, then the button.
    auto choose = [&](NSInteger button) {
        // The button is copied because choose() returns before the answer runs; the source lives
        // in the test and can be captured by reference.
        Answer([&, button](NSWindow& s) {
            DialogPickRow(s, 100, source.Dsn());
            Click(s, button);
        });
    };
    ASSERT_EQ(RunManage(
                  [&](NSWindow& w) {
                      AnswerEdit(1, [&](NSWindow& e) {
                          Click(e, E::kTypeODBCTag);
                          EXPECT_FALSE(Enabled(e, 1)) << "no DSN yet";
                          // The list is cancelled first: no DSN may appear, and OK must stay
                          // disabled.
                          choose(2);
                          Click(e, Odbc::kSpecifyDSNTag);
                          EXPECT_EQ(Field(e, Odbc::kDSNTag).stringValue(), "");
                          EXPECT_FALSE(Enabled(e, 1));
                          choose(1);
                          Click(e, Odbc::kSpecifyDSNTag);
                          EXPECT_EQ(Field(e, Odbc::kDSNTag).stringValue(), "ReferralsODBC");
                          // The name field was still empty, so the DSN fills it, and with both in
                          // place OK is enabled.
                          EXPECT_EQ(Field(e, E::kNameTag).stringValue(), "ReferralsODBC") << "the DSN names the source";
                          EXPECT_TRUE(Enabled(e, 1));
                          Click(e, 1);
                      });
                      Click(w, D::kNew);
                  },
                  1),
        1);
    EXPECT_EQ(Stored(), (std::vector<std::string> { "ReferralsODBC|DSN: ReferralsODBC" }));
    Ref::OdbcFilter filter;
    ASSERT_FALSE(Ref(*refs, Key("ReferralsODBC")).GetOdbcFilterProperties(filter));
    EXPECT_EQ(filter, Ref::OdbcFilter()) << "a new source offers tables only";

    // Choosing the same DSN again still forgets the login; a cancel keeps it.
    TNOdbcDataSourceRef chooser;
    chooser.SetDsn(U("ReferralsODBC"));
    // Cancel comes before OK, and the login is set again in each round, so every round starts with
    // a login to lose.
    for (NSInteger button : { 2, 1 }) {
        chooser.GetProfile().SetUserName(U("reader"));
        chooser.GetProfile().SetPassword(u"pw");
        choose(button);
        // The call answers 0 for a DSN chosen and 1 for a cancel.
        EXPECT_EQ(chooser.GetSystemDsnSelection(nullptr, true).Code(), button == 1 ? 0 : 1);
        Vireo::unistring dsn;
        chooser.GetDsn(dsn);
        EXPECT_EQ(dsn.ToUTF8(), "ReferralsODBC");
        EXPECT_EQ(chooser.GetProfile().GetUserName().empty(), button == 1);
        EXPECT_EQ(chooser.GetProfile().GetPassword().empty(), button == 1);
    }
}

TEST_F(DataSourcesTest, TheUserNameFormulaIsWorkedOutInTheCalculationDialog)
{
    AddOdbc("Lab", "LabResults", "reader", "s3cret");
    // The classic calculation dialog's next run: the formula typed, then the
    // button; a formula that does not parse keeps it open with the error selected.
    auto calc = [](const char* formula, NSInteger button) {
        NSModalAnswers::push({ NSModalResponseStop, 0, [=](NSWindow* w) {
                                  // An ASSERT here leaves just this lambda and not the test, yet
                                  // still marks the test as failed.
                                  ASSERT_NE(w, nullptr);
                                  auto* edit = NSDynamicCast<NSTextView>(DialogControl(*w, CCalculationDlog::kFormula));
                                  ASSERT_NE(edit, nullptr) << "the classic calculation dialog runs";
                                  EXPECT_FALSE(NSDynamicCast<NSControl>(DialogControl(*w, CCalculationDlog::kFieldList))
                                                   ->isEnabled())
                                      << "no occurrence to take fields from";
                                  EXPECT_TRUE(DialogControl(*w, CCalculationDlog::kContextPopup)->isHidden());
                                  if (button == 1) {
                                      // Before an OK, a misspelt function name is tried first: the
                                      // click must leave this window running modally with the
                                      // error selected. The real formula then replaces the text.
                                      edit->setString("Lenth ( 1 )");
                                      CocoaPerformClick(DialogControl(*w, 1));
                                      EXPECT_EQ(NSApplication::sharedApplication().modalWindow(), w);
                                      EXPECT_GT(edit->selectedRange().length, 0u) << "the error is selected";
                                  }
                                  edit->setString(formula);
                                  CocoaPerformClick(DialogControl(*w, button));
                              } });
    };
    ASSERT_EQ(RunManage(
                  [&](NSWindow& w) {
                      AnswerEdit(1, [&](NSWindow& e) {
                          ASSERT_TRUE(Enabled(e, Odbc::kSpecifyUserTag));
                          EXPECT_FALSE(Enabled(e, Odbc::kSpecifyPasswordTag)) << "a password is never shown in clear";
                          // Even a valid formula is dropped when the calculation dialog is
                          // cancelled.
                          calc("\"nobody\"", 2);
                          Click(e, Odbc::kSpecifyUserTag);
                          EXPECT_EQ(Field(e, Odbc::kUserTag).stringValue(), "reader") << "Cancel keeps the name";
                          calc("Get ( AccountName )", 1);
                          Click(e, Odbc::kSpecifyUserTag);
                          EXPECT_EQ(Field(e, Odbc::kUserTag).stringValue(), "Get ( AccountName )");
                          // The prompt option is switched on and off again before OK, so the login
                          // must come through whole: the new formula as the user name and the old
                          // password.
                          Click(e, Odbc::kPromptTag);
                          EXPECT_FALSE(Enabled(e, Odbc::kSpecifyUserTag));
                          Click(e, Odbc::kSpecifyTag);
                          Click(e, 1);
                      });
                      DialogPickRow(w, D::kList, "Lab");
                      Click(w, D::kEdit);
                  },
                  1, Vireo::KUnknown, nullptr, file.get()),
        1);
    Ref ref(*refs, Key("Lab"));
    Ref::OdbcAuth auth;
    ASSERT_FALSE(ref.GetOdbcAuthProperties(auth));
    // The formula is stored as its text, not as the account name it works out to.
    EXPECT_EQ(auth.user.ToUTF8(), "Get ( AccountName )");
    EXPECT_EQ(auth.password.ToUTF8(), "s3cret");
}

TEST_F(DataSourcesTest, TheSelectionHandedBackIsTheOneSelectedReference)
{
    const Vireo::HBAbstractKey billing = AddFiles("Billing", "file:Billing");
    const Vireo::HBAbstractKey lab = AddOdbc("Lab", "LabResults");
    // A selection counts just when it is a single listed reference; no row, two rows or a key that
    // is not in the list give KUnknown.
    struct Case {
        const char* name;
        Vireo::HBAbstractKey preselect;
        std::vector<std::string> pick; // rows selected before closing; "-" keeps the preselection
        Vireo::HBAbstractKey expected;
    } cases[] = {
        { "preselected", lab, { "-" }, lab },
        { "another picked", lab, { "Billing" }, billing },
        { "none", Vireo::KUnknown, {}, Vireo::KUnknown },
        { "a key not listed", Vireo::HBAbstractKey::Serial(999), { "-" }, Vireo::KUnknown },
        { "two", billing, { "Billing", "Lab" }, Vireo::KUnknown },
    };
    // Cancel hands back the selection as OK does, so both buttons expect the same key.
    for (const Case& c : cases)
        for (NSInteger button : { 1, 2 }) {
            SCOPED_TRACE(std::string(c.name) + (button == 1 ? " OK" : " Cancel"));
            // Starts as KNull, which no case expects, so a result that was not written would be
            // noticed.
            Vireo::HBAbstractKey result = Vireo::KNull;
            ASSERT_EQ(RunManage(
                          [&](NSWindow& w) {
                              auto& table = *NSDynamicCast<NSTableView>(DialogControl(w, D::kList));
                              // Clears the preselection unless the case keeps it. The empty test
                              // comes first because pick[0] must not be read from an empty list.
                              if (c.pick.empty() || c.pick[0] != "-")
                                  table.selectRowIndexes(NSIndexSet(), false);
                              for (const std::string& name : c.pick)
                                  if (name != "-") {
                                      const std::vector<std::string> rows = DialogListRows(w, D::kList);
                                      const auto it = std::find(rows.begin(), rows.end(), name);
                                      // The last argument adds the row to the selection, so the
                                      // case "two" ends with both rows selected.
                                      table.selectRowIndexes(NSIndexSet { NSInteger(it - rows.begin()) }, true);
                                  }
                          },
                          button, c.preselect, &result),
                button);
            EXPECT_EQ(result, c.expected);
        }
}

// The pop-up's new items run the edit dialog on a new reference of their
// kind: OK keeps it in the file and selects it, Cancel changes nothing.
TEST_F(DataSourcesTest, ThePopUpsNewItemsMakeAReferenceOfTheirKindAndSelectIt)
{
    const Vireo::HBAbstractKey billing = AddFiles("Billing", "file:Billing");
    tn::test::ODBCTestSource source("ReferralsODBC");
    ASSERT_TRUE(source.HasDriver()) << "libsqlite3odbc.so not under /usr/lib/*/odbc (package libsqliteodbc)";
    // Queues the answer for the DSN list before clicking the button that opens it.
    auto chooseDsn = [&](NSWindow& e) {
        Answer([&](NSWindow& s) {
            DialogPickRow(s, 100, source.Dsn());
            Click(s, 1);
        });
        Click(e, Odbc::kSpecifyDSNTag);
    };
    // Returns the work for a files case. The name and path are copied as pointers to literals,
    // which outlive the call.
    auto files = [](const char* name, const char* path) {
        return [=](NSWindow& e) {
            Type(e, E::kNameTag, name);
            PathList(e).insertText(U(path).str());
        };
    };
    const struct Case {
        const char* item;
        int kind;
        NSInteger button;
        std::function<void(NSWindow&)> work;
        const char* stored; // the row added, or null
        const char* text; // stored text sqlite3 looks for
        const char* selected;
    } cases[] = {
        { "New File Reference…", CEditDataSourceModel::kDatabaseFiles, 2, files("Dropped", "file:Dropped/Billing"),
            nullptr, "file:Dropped/Billing", "Billing" },
        { "New File Reference…", CEditDataSourceModel::kDatabaseFiles, 1,
            files("Shared Billing", "file:Shared/Billing"), "Shared Billing|File paths: file:Shared/Billing",
            "file:Shared/Billing", "Shared Billing" },
        { "New ODBC Data Source…", CEditDataSourceModel::kOdbc, 2, chooseDsn, nullptr, "ReferralsODBC", "Billing" },
        { "New ODBC Data Source…", CEditDataSourceModel::kOdbc, 1, chooseDsn, "ReferralsODBC|DSN: ReferralsODBC",
            "ReferralsODBC", "ReferralsODBC" },
    };
    // The expected list grows with each confirmed case, so the order of the cases matters: a
    // cancelled one must leave the list as the earlier cases made it.
    std::vector<std::string> stored = Stored();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + (c.button == 1 ? " OK" : " Cancel"));
        DataSourcePopupDialog dialog;
        ASSERT_EQ(dialog.CreateDialog(), 1);
        TNDataSourceRefPopup* popup = dialog.PopUp();
        ASSERT_NE(popup, nullptr);
        popup->SetFileUser(file.get());
        popup->SetCatalog(refs.get(), true);
        popup->SetHasCurrentFile(true, u"Clinic");
        popup->SetSelectByKey(billing);
        std::vector<std::string> items = PopupItems(*popup);
        // The comparison is with the whole text, so it also shows that the item is enabled and not
        // selected; otherwise "~" or "*" would follow it.
        const auto it = std::find(items.begin(), items.end(), c.item);
        ASSERT_NE(it, items.end());
        EXPECT_EQ(items.back(), "Manage Data Sources…");
        AnswerEdit(c.button, [&](NSWindow& e) {
            EXPECT_EQ(Controller(e).typeInRadios(), c.kind);
            c.work(e);
            // For a cancelled case the state of OK does not matter.
            if (c.button == 1)
                EXPECT_TRUE(Enabled(e, 1));
            Click(e, c.button);
        });
        const std::vector<uint32_t> before = dialog.Pixels();
        // Plays the user's choice: the menu selection counts from 1, so the item's position is
        // raised by one. It is worked out from items before the list is read again below.
        popup->SetMenuSelection(short(it - items.begin() + 1));
        // Runs the edit dialog and returns when it has closed. The key passed is the earlier
        // choice, which a cancel has to bring back.
        popup->OnMenuChanged(billing);
        // The closed pop-up shows the new reference, or the choice before.
        EXPECT_EQ(dialog.Pixels() == before, c.button != 1);
        Vireo::HBAbstractKey chosen;
        EXPECT_TRUE(popup->GetSelectedKey(chosen));
        EXPECT_EQ(chosen, Key(c.selected));
        items = PopupItems(*popup);
        EXPECT_NE(std::find(items.begin(), items.end(), std::string(c.selected) + "*"), items.end());
        // The pop-up was given the catalog and the file, so its window goes before Close() drops
        // both.
        dialog.DestroyWindow();
        if (c.stored)
            stored.push_back(c.stored);
        // The file is closed so that the sqlite3 tool sees a finished database.
        Close();
        // Asks whether some stored value contains the text. The cast lets instr search binary
        // values as well, and a cancelled reference must give 0.
        const std::string sql = std::string("SELECT count(*) > 0 FROM store WHERE instr(CAST(v AS TEXT), '") + c.text
            + "')";
        EXPECT_EQ(tn::test::Cli(Path(), sql, true), c.stored ? "1" : "0");
        Reopen();
        EXPECT_EQ(Stored(), stored);
    }
}

// The new items belong to Manage Data Sources…, enabled as it is: another
// define item replaces the three and their separator, leaving nothing behind.
TEST_F(DataSourcesTest, ThePopUpsNewItemsGoWithManageDataSources)
{
    AddFiles("Billing", "file:Billing");
    DataSourcePopupDialog dialog;
    ASSERT_EQ(dialog.CreateDialog(), 1);
    TNDataSourceRefPopup* popup = dialog.PopUp();
    ASSERT_NE(popup, nullptr);
    // The full menu as PopupItems() writes it: a separator counts as a disabled item, and the
    // current file is selected while no reference is.
    const std::vector<std::string> full = { "Current File (\"Clinic\")*", "-~", "Billing", "-~", "New File Reference…",
        "New ODBC Data Source…", "Manage Data Sources…" };
    for (const bool access : { true, false }) {
        SCOPED_TRACE(access);
        // Without a file user there is no access to judge by, and the define items are disabled.
        popup->SetFileUser(access ? file.get() : nullptr);
        popup->SetCatalog(refs.get(), true);
        popup->SetHasCurrentFile(true, u"Clinic");
        popup->SetSelectByKey(Vireo::KUnknown);
        std::vector<std::string> expected = full;
        // Index 4 is the first of the three items behind the second separator; from there on each
        // one is expected disabled.
        for (size_t i = 4; !access && i < expected.size(); ++i)
            expected[i] += "~";
        EXPECT_EQ(PopupItems(*popup), expected);
        // Takes the current file out again, so the next round builds the menu up from the start.
        popup->SetHasCurrentFile(false, {});
    }
    popup->SetFileUser(file.get());
    popup->SetHasCurrentFile(true, u"Clinic");
    // A define text of another list, then Manage Data Sources… again; with
    // no reference the current file's separator is the define item's too.
    popup->SetDefineStringInfo(330, 1);
    // The other define text stands alone behind the second separator, in place of the three items.
    EXPECT_EQ(PopupItems(*popup), (std::vector<std::string> { full[0], full[1], full[2], full[3], "%CURRENT%" }));
    popup->SetDefineStringInfo(329, 1390);
    // Going back to the first text must bring the two new items back as well, in the same places.
    EXPECT_EQ(PopupItems(*popup), full);
    ASSERT_FALSE(refs->DeleteMember(Key("Billing")));
    // The reference was deleted directly in the catalog, so the pop-up is told to read it again.
    popup->RebuildMenu();
    popup->SetDefineStringInfo(330, 1);
    // With no reference left, one separator stands between the current file and the define item,
    // not two in a row.
    EXPECT_EQ(PopupItems(*popup), (std::vector<std::string> { full[0], full[1], "%CURRENT%" }));
    popup->SetDefineStringInfo(329, 1390);
    // The same holds for the full set: the three items follow directly on the current file's
    // separator.
    EXPECT_EQ(PopupItems(*popup), (std::vector<std::string> { full[0], full[1], full[4], full[5], full[6] }));
    dialog.DestroyWindow();
}
}
