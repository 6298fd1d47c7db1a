// Privilege sets over a copy of the primary file: the set dialog with its
// presets and custom entries, the access dialogs of value lists and records,
// the extended privileges, and that what they store is what a login holds.
#include "AdminSession.h"
#include "DialogControls.h"
#include "FileSizeLimit.h"
#include "HeadlessApp.h"
#include "SqliteCli.h"
#include "TempDir.h"

#include "calc/CalcDialogControllerMac.h"
#include "calc/CalcTextView.h"
#include "dialogs/TNPrivilegesPopup.h"
#include "framework/CocoaBridge.h"
#include "framework/XMenu.h"
#include "schema/EditPrivilegesDialog.h"
#include "schema/ExtensionsByPrivilegeListData.h"
#include "schema/LayoutPrivilegesDialog.h"
#include "schema/RecordPrivilegesDialog.h"
#include "schema/ScriptPrivilegesDialog.h"
#include "schema/ValuelistPrivilegesDialog.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSTableView.h"
#include "AppKit/NSTextField.h"
#include "Stratum/DBPrivileges.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBTableProxy.h"
#include "Stratum/DBUserAccountCatalog.h"
#include "Stratum/DBValueListCatalog.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNScriptCatalog.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using tn::test::DialogControl;
using tn::test::DialogListRows;
// These are constants because a using-declaration cannot rename a function.
constexpr auto Choose = tn::test::DialogChoose;
constexpr auto Chosen = tn::test::DialogChosen;
using E = EditPrivilegesDialog;

// Fixture that gives a test its own copy of the primary file, opened through the admin session,
// with the catalogs of privilege sets and extended privileges on top. Tests queue the work for a
// modal dialog with Answer, run the dialog, and then read the result through Set, often after
// Reopen. Objects made from the file or its catalogs belong to one opening: after Reopen or
// RightsOf a set must be fetched again before it is used.
class PrivilegesDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Answers are global to the process, so any left by an earlier test would be taken by the
        // first dialog here.
        NSModalAnswers::clear();
        // copy_file throws when the target exists; the temporary directory belongs to this fixture
        // instance, so the name is free.
        std::filesystem::copy_file(TN_PRIMARY_FILE, Path());
        Open();
    }
    void TearDown() override
    {
        // An answer still queued means that a dialog or alert the test counted on did not open.
        // The count has to be read before the clear below.
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "every scripted answer was taken";
        NSModalAnswers::clear();
        Close();
    }
    std::filesystem::path Path() const { return dir / "Praxis.tnp12"; }
    void Open()
    {
        // Errors convert to true, so ASSERT_FALSE asks for success here and throughout. A failure
        // returns from Open alone; Google Test then skips the test body if this was SetUp, but
        // TearDown still runs.
        ASSERT_FALSE(session.OpenFileUser(file, { Path() }));
        // The same object under its more specific type, or null if it is of another type. It is
        // not owned and holds only as long as the file stays open.
        user = dynamic_cast<Vireo::TNFileUser*>(file.get());
        sets = std::make_unique<Vireo::DBCatalog>(file->GetFile(), Vireo::DBCatalogKeys::kPrivileges);
        extensions = std::make_unique<Vireo::DBPrivilegeExtensionsCatalog>(file->GetFile());
    }
    void Close()
    {
        // The catalogs were built on the file behind this file user, so they go before the session
        // closes it.
        sets.reset();
        extensions.reset();
        // The file is null when Open failed, and there is nothing to close then.
        if (file)
            session.CloseFileUser(file);
        file = nullptr;
    }
    // Checks made after this read what reached the disk, not what the objects of the previous
    // opening still held in memory.
    void Reopen()
    {
        Close();
        Open();
    }
    std::unique_ptr<Vireo::DBPrivileges> Set(const char16_t* name)
    {
        // FindByName answers KUnknown for a name that is not stored. The result is then still an
        // object, not null, so callers that doubt the name ask Exists.
        return std::make_unique<Vireo::DBPrivileges>(*sets, sets->FindByName(name), file.get());
    }
    Vireo::HBAbstractKey ValueList(const char16_t* name)
    {
        return file->GetSchema().GetValueListCatalog().FindByName(name);
    }
    Vireo::HBAbstractKey Table(const char16_t* name)
    {
        // Table access and its formulas are kept under a key made from the table's serial, not
        // under the table's name.
        return Vireo::HBAbstractKey::Serial(file->GetSchema().FindTable(name));
    }
    // The rights a login as the account holds.
    uint32_t RightsOf(const char16_t* account, const char16_t* password,
        const std::function<void(Vireo::DBFileUser&)>& check = {})
    {
        // The admin's file user is closed first, so the login below opens the stored file afresh.
        // The catalogs are replaced on the way, and a set fetched before this call must not be
        // used after it.
        Close();
        Vireo::DBFileUserPtr login;
        Vireo::DBAuthenticationInfo info;
        info.SetToUserNamePassword(account, password);
        EXPECT_FALSE(session.OpenFileUser(login, { Path() }, nullptr, info));
        // Confirms that the login is really the account asked for. A failed login compares as an
        // empty name, which fails the check without touching a null pointer.
        EXPECT_EQ(login ? login->GetAccountName().ToUTF8() : "", Vireo::unistring(account).ToUTF8());
        // The mask gathers the bits that HasAccess grants. A failed login gives 0, which would
        // satisfy tests for missing rights, but the expectation on opening has already failed by
        // then.
        uint32_t rights = 0;
        for (uint32_t bit : { Vireo::DBAccess::kViewRecords, Vireo::DBAccess::kEditRecords,
                 Vireo::DBAccess::kCreateRecords, Vireo::DBAccess::kDeleteRecords, Vireo::DBAccess::kEditLayouts,
                 Vireo::DBAccess::kNoIdleDisconnect })
            if (login && login->HasAccess(bit))
                rights |= bit;
        // The extra check runs while the login is still open; the default argument is an empty
        // function and is skipped.
        if (login && check)
            check(*login);
        if (login)
            session.CloseFileUser(login);
        // The admin's file user and the catalogs are opened again so that the test can go on.
        Open();
        return rights;
    }

    // Queues work for the next modal dialog, so it must come before the call that opens one. The
    // work runs inside that call, after Answer has returned, and has to press the closing button
    // itself. The action is copied into the queue, but whatever it captures by reference must
    // outlive the dialog.
    static void Answer(std::function<void(NSWindow&)> action)
    {
        NSModalAnswers::push({ NSModalResponseStop, 0, [action](NSWindow* w) {
                                  if (w)
                                      action(*w);
                              } });
    }
    // In the dialogs tested here tag 1 is OK and tag 2 is Cancel.
    static void Click(NSWindow& w, NSInteger tag) { CocoaPerformClick(DialogControl(w, tag)); }
    static bool Enabled(NSWindow& w, NSInteger tag) { return NSDynamicCast<NSControl>(DialogControl(w, tag))->isEnabled(); }
    // A box in the mixed state does not have state 1 and counts as unchecked.
    static bool Checked(NSWindow& w, NSInteger tag) { return NSDynamicCast<NSButton>(DialogControl(w, tag))->state() == 1; }
    static std::string Text(NSWindow& w, NSInteger tag)
    {
        return NSDynamicCast<NSTextField>(DialogControl(w, tag))->stringValue();
    }
    static void Type(NSWindow& w, NSInteger tag, const std::string& text)
    {
        // The text is set directly, without key events.
        NSDynamicCast<NSTextField>(DialogControl(w, tag))->setStringValue(text);
    }
    // The radio button of a group of three that is on, -1 when none is.
    static int CheckedOf(NSWindow& w, NSInteger first)
    {
        // The three buttons have consecutive tags. With the button at first + 1 on, the result is
        // 1; rows with mixed levels leave all three off and give -1.
        for (int i = 0; i < 3; ++i)
            if (Checked(w, first + i))
                return i;
        return -1;
    }
    static void SelectRows(NSWindow& w, const std::vector<std::string>& names)
    {
        auto& table = *NSDynamicCast<NSTableView>(DialogControl(w, 100));
        // Replacing the selection with an empty one drops the rows chosen before, because the
        // calls below only extend it.
        table.selectRowIndexes(NSIndexSet(), false);
        for (const std::string& name : names) {
            const std::vector<std::string> rows = DialogListRows(w, 100);
            const auto it = std::find(rows.begin(), rows.end(), name);
            // The assertion leaves SelectRows only: the names before the missing one stay
            // selected, and the caller's action goes on.
            ASSERT_NE(it, rows.end()) << name;
            // Extending adds the row to those already selected, so { "Carriers", "Methods" } ends
            // with both.
            table.selectRowIndexes(NSIndexSet { NSInteger(it - rows.begin()) }, true);
        }
    }

    // Members are destroyed in reverse order, so the catalogs and the file user are gone before
    // the session, the directory and the application.
    tn::test::HeadlessApp app;
    tn::test::TempDir dir;
    tn::test::AdminSession session;
    Vireo::DBFileUserPtr file;
    Vireo::TNFileUser* user = nullptr;
    std::unique_ptr<Vireo::DBCatalog> sets;
    std::unique_ptr<Vireo::DBPrivilegeExtensionsCatalog> extensions;
};

// A new set is named after the base name, made unique; what the dialog
// shows when it was confirmed is stored and read back after reopening, and
// the logins of the set's accounts hold what it says.
TEST_F(PrivilegesDialogsTest, ANewSetIsNamedEditedAndStoredForItsAccounts)
{
    // The key comes back through a reference because the ASSERT macros return without a value and
    // so need a function returning void.
    const auto makeSet = [&](const std::function<void(NSWindow&)>& work, Vireo::HBAbstractKey& key) {
        Vireo::DBPrivileges set(*sets, Vireo::KUnknown, file.get());
        // The name is a placeholder; InitNewPrivileges puts the unique base name in its place
        // before the dialog shows.
        ASSERT_FALSE(set.Create(u"x"));
        Answer(work);
        // True means the dialog was confirmed. The set is still uncommitted at this point, and the
        // caller decides between Commit and Abort.
        ASSERT_TRUE(InitNewPrivileges(set, *extensions));
        ASSERT_FALSE(set.Commit(false, nullptr));
        key = set.GetKey();
    };
    Vireo::HBAbstractKey first, second;
    makeSet([](NSWindow& w) {
        EXPECT_EQ(Text(w, E::kName), "New Privilege Set");
        EXPECT_EQ(Chosen(w, E::kRecordsPopup), 3) << "a new set has no access to records";
        EXPECT_EQ(Chosen(w, E::kThreeWay), 2);
        EXPECT_FALSE(Enabled(w, E::kSetting13Check)) << "its users may not change their password";
        // The spaces around the name are there to be stripped: the set is looked up as "Billing"
        // further down.
        Type(w, E::kName, "  Billing  ");
        Type(w, E::kDescription, "Invoices only");
        Choose(w, E::kRecordsPopup, 1);
        Choose(w, E::kLayoutsPopup, 1);
        // The controls depend on one another in a chain: this box enables the length box, and the
        // length box enables its value. The clicks have to follow that order.
        Click(w, E::kAllowChangePassword);
        EXPECT_TRUE(Enabled(w, E::kSetting13Check));
        EXPECT_FALSE(Enabled(w, E::kSetting13Value)) << "until its box is checked";
        Click(w, E::kSetting13Check);
        EXPECT_TRUE(Enabled(w, E::kSetting13Value));
        // Options nothing acts on cannot be changed.
        for (NSInteger tag : { E::kOption0008, E::kOption0100, E::kOption0200, E::kOption0400, E::kSetting12Check,
                 E::kThreeWay })
            EXPECT_FALSE(Enabled(w, tag)) << tag;
        Click(w, E::kOption0002Inverted);
        Click(w, 1);
    }, first);
    makeSet([](NSWindow& w) {
        EXPECT_EQ(Text(w, E::kName), "New Privilege Set") << "the first name is free again";
        Click(w, 1);
    }, second);
    // This set is made without makeSet because its dialog is cancelled, and makeSet asserts a
    // confirmed one. The second set now holds the plain base name, so this one is offered it with
    // a 2.
    Vireo::DBPrivileges other(*sets, Vireo::KUnknown, file.get());
    ASSERT_FALSE(other.Create(u"y"));
    Answer([](NSWindow& w) {
        EXPECT_EQ(Text(w, E::kName), "New Privilege Set 2");
        Click(w, 2);
    });
    EXPECT_FALSE(InitNewPrivileges(other, *extensions));
    // A cancelled dialog leaves the created set uncommitted, and the caller has to drop it.
    other.Abort();

    // The one-character password is accepted although the set asks for five; the length is tested
    // below through SetPassword. The key still comes from this opening, so the account is made
    // before Reopen.
    ASSERT_FALSE(Vireo::DBUserAccountCatalog(file->GetFile()).CreateAccount(u"Billing Clerk", u"b", first));
    Reopen();
    auto set = Set(u"Billing");
    ASSERT_TRUE(set->Exists()) << "stored stripped";
    EXPECT_EQ(set->GetDescription().ToUTF8(), "Invoices only");
    const Vireo::DBAccess records = set->GetDefaultTableAccess();
    // Preset 1 grants three of the four row rights. The one left at 0 is deleting, which the login
    // at the end of the test also lacks.
    EXPECT_EQ(records.rows, (std::array<int32_t, 4> { 1, 1, 1, 0 }));
    EXPECT_EQ(records.GetDefaultFieldAccessLevel(), 3);
    // The test checked the box but typed no number, so the 5 the field offered must have been
    // stored. Setting 12 stays 0 because its box could not be changed.
    EXPECT_EQ(set->GetMemberDataSwapped(13), 5) << "checked at the value shown";
    EXPECT_EQ(set->GetMemberDataSwapped(12), 0);
    // The set's minimum length holds for its accounts' new passwords.
    Vireo::DBUserAccountCatalog accounts(file->GetFile());
    // With a minimum of 5, "abcd" has four characters and is refused with 208, while "abcde" has
    // exactly five and passes.
    EXPECT_EQ(accounts.SetPassword(u"Billing Clerk", u"abcd").Code(), 208);
    EXPECT_FALSE(accounts.SetPassword(u"Billing Clerk", u"abcde"));
    // Comparing with the whole mask requires both bits; a plain truth test would pass with one of
    // them.
    EXPECT_EQ(set->GetFileOptions() & 0x0006, 0x0006);
    EXPECT_EQ(sets->FindByName(u"New Privilege Set 2"), Vireo::KUnknown) << "the cancelled set is gone";

    // The dialog opens on the set read from disk, so the items shown have to be worked out again
    // from the stored levels.
    Answer([](NSWindow& w) {
        EXPECT_EQ(Text(w, E::kName), "Billing");
        EXPECT_EQ(Chosen(w, E::kRecordsPopup), 1);
        EXPECT_EQ(Chosen(w, E::kLayoutsPopup), 1);
        EXPECT_TRUE(Checked(w, E::kSetting13Check));
        EXPECT_EQ(Text(w, E::kSetting13Value), "5");
        Click(w, 1);
    });
    EXPECT_EQ(E(*set, *extensions).DoModal(), E::kOK);

    // Logging in with "abcde" also shows that the new password replaced "b".
    const uint32_t rights = RightsOf(u"Billing Clerk", u"abcde");
    EXPECT_TRUE(rights & Vireo::DBAccess::kEditRecords);
    EXPECT_FALSE(rights & Vireo::DBAccess::kDeleteRecords) << "the preset keeps the set from deleting";
    EXPECT_FALSE(rights & Vireo::DBAccess::kEditLayouts);
    EXPECT_TRUE(rights & Vireo::DBAccess::kNoIdleDisconnect) << "its users are not disconnected when idle";
}

// A set with a table of its own shows the custom entry for records; a
// preset chosen then resets it, and the one already current writes nothing.
TEST_F(PrivilegesDialogsTest, PresetsMatchWhatIsStoredAndResetMemberSettings)
{
    // A table of its own follows its own access.
    const auto creates = [](Vireo::DBFileUser& login, const char16_t* occurrence) {
        // The proxy is made on a table occurrence for this login, so NewRecord is judged by the
        // login's access to that table. No error means the record may be created.
        Vireo::DBTableProxy proxy(login, login.GetSchema().FindTableAlias(occurrence));
        Vireo::DBRowKey rid;
        return !proxy.NewRecord(rid);
    };
    // Two tables give different answers for one account, which shows that the set holds access for
    // a single table besides its default.
    const uint32_t before = RightsOf(u"Front Desk", u"reception", [&](Vireo::DBFileUser& login) {
        EXPECT_TRUE(creates(login, u"Patients"));
        EXPECT_FALSE(creates(login, u"Invoices"));
    });
    EXPECT_TRUE(before & Vireo::DBAccess::kEditRecords);
    EXPECT_FALSE(before & Vireo::DBAccess::kDeleteRecords);

    auto set = Set(u"Reception");
    // Without access of its own for some table the pop-up would show a preset, and there would be
    // nothing for the preset to reset.
    ASSERT_FALSE(set->AllTableAccessDefaulted());
    Answer([](NSWindow& w) {
        EXPECT_EQ(Chosen(w, E::kRecordsPopup), 5) << "custom";
        EXPECT_EQ(Chosen(w, E::kLayoutsPopup), 1);
        EXPECT_EQ(Chosen(w, E::kValueListsPopup), 1);
        EXPECT_EQ(Chosen(w, E::kScriptsPopup), 1);
        Choose(w, E::kRecordsPopup, 2);
        Choose(w, E::kScriptsPopup, 1);
        Click(w, 1);
    });
    ASSERT_EQ(E(*set, *extensions).DoModal(), E::kOK);
    Reopen();
    set = Set(u"Reception");
    EXPECT_TRUE(set->AllTableAccessDefaulted()) << "the table of its own is gone";
    // Invoices has no access of its own now and answers with the set's default: the single 1 is
    // viewing, as the login below confirms.
    EXPECT_EQ(set->GetTableAccess(Table(u"Invoices")).rows, (std::array<int32_t, 4> { 0, 1, 0, 0 }));
    EXPECT_EQ(set->GetDefaultTableAccess().GetDefaultFieldAccessLevel(), 2);
    const uint32_t after = RightsOf(u"Front Desk", u"reception");
    EXPECT_TRUE(after & Vireo::DBAccess::kViewRecords);
    // The combined mask gives zero only when both rights are missing.
    EXPECT_FALSE(after & (Vireo::DBAccess::kEditRecords | Vireo::DBAccess::kCreateRecords));

    // Layout defaults that match a preset's levels but not its flag are custom.
    set = Set(u"Reception");
    // Changes made directly to a set need it open, and Commit stores them and ends the edit.
    ASSERT_FALSE(set->Open());
    ASSERT_FALSE(Vireo::TNLayoutCatalog::SetDefaultPrivileges(*set, 3, 3));
    // Clearing just this flag leaves both levels at 3, so the pop-up can tell the set from the
    // preset by the flag alone.
    ASSERT_FALSE(set->SetFileOptions(set->GetFileOptions() & ~Vireo::DBPrivileges::kLayoutsCreate));
    ASSERT_FALSE(set->Commit());
    Answer([](NSWindow& w) {
        EXPECT_EQ(Chosen(w, E::kLayoutsPopup), 4);
        Click(w, 2);
    });
    EXPECT_EQ(E(*set, *extensions).DoModal(), E::kCancel);
}

// The custom entry writes the pending edits, then opens the access dialog on
// the same set; cancelling the access dialog puts the pop-up back.
TEST_F(PrivilegesDialogsTest, TheCustomEntryOpensTheAccessDialogOfItsPopup)
{
    auto set = Set(u"Therapist");
    Answer([&](NSWindow& w) {
        Type(w, E::kDescription, "Written first");
        // The answer for the inner dialog is queued from within the outer one, just before the
        // choice that opens it.
        Answer([&](NSWindow& values) {
            EXPECT_EQ(DialogListRows(values, 100).back(), "[Any New Value List]");
            // The outer dialog is still open here, so the typed description can be in the set only
            // if the custom entry wrote it first.
            EXPECT_EQ(set->GetDescription().ToUTF8(), "Written first");
            SelectRows(values, { "Carriers" });
            // The buttons run opposite to the stored levels: button 0 stores 3, button 1 stores 2
            // and button 2 stores 1. Carriers therefore reads back as 1.
            Click(values, ValuelistPrivilegesDialog::kAccessFirst + 2);
            Click(values, 1);
        });
        Choose(w, E::kValueListsPopup, 4);
        EXPECT_EQ(Chosen(w, E::kValueListsPopup), 4);
        Answer([&](NSWindow& layouts) { Click(layouts, 2); });
        Choose(w, E::kLayoutsPopup, 4);
        EXPECT_EQ(Chosen(w, E::kLayoutsPopup), 1) << "back on the preset shown before";
        Click(w, 1);
    });
    ASSERT_EQ(E(*set, *extensions).DoModal(), E::kOK);
    Reopen();
    set = Set(u"Therapist");
    EXPECT_EQ(Vireo::DBValueListCatalog::GetPrivileges(*set, ValueList(u"Carriers")), 1);
    // Methods was not selected and keeps level 2.
    EXPECT_EQ(Vireo::DBValueListCatalog::GetPrivileges(*set, ValueList(u"Methods")), 2);
    EXPECT_FALSE(Vireo::DBValueListCatalog::AllPrivilegesDefaulted(*set));
}

// Levels over several rows, the default row and its pinning, Select All and
// Cancel in the value-list access dialog.
TEST_F(PrivilegesDialogsTest, ValueListLevelsApplyToTheSelectedRowsAndPinTheOthers)
{
    using V = ValuelistPrivilegesDialog;
    auto set = Set(u"Therapist");
    // The tests below start from level 2 in each list, which is why button 1 is on at first.
    ASSERT_EQ(Vireo::DBValueListCatalog::GetDefaultPrivileges(*set), 2);
    // The lambda holds the set pointer by reference, so after Reopen it works on the set fetched
    // anew.
    const auto run = [&](const std::function<void(NSWindow&)>& work) {
        Answer(work);
        return V(*set).DoModal();
    };
    EXPECT_EQ(run([](NSWindow& w) {
        EXPECT_EQ(CheckedOf(w, V::kAccessFirst), -1) << "no row, no level";
        EXPECT_FALSE(Enabled(w, V::kAccessFirst));
        SelectRows(w, { "Carriers", "Methods" });
        EXPECT_EQ(CheckedOf(w, V::kAccessFirst), 1);
        Click(w, V::kAccessFirst);
        // Carriers was just raised to 3 and Paid is still at 2, so no single button fits both
        // rows.
        SelectRows(w, { "Carriers", "Paid" });
        EXPECT_EQ(CheckedOf(w, V::kAccessFirst), -1) << "mixed";
        Click(w, 2);
    }), V::kCancel);
    EXPECT_TRUE(Vireo::DBValueListCatalog::AllPrivilegesDefaulted(*set)) << "Cancel keeps nothing";

    // The default starts at 2. The first click sets Carriers and the default to 1, and lists that
    // followed the default, such as Paid, are pinned at 2. The second sets Methods and the default
    // to 3. The outcome is Carriers 1, Methods 3, Paid 2 and default 3.
    EXPECT_EQ(run([](NSWindow& w) {
        SelectRows(w, { "Carriers", "[Any New Value List]" });
        Click(w, V::kAccessFirst + 2);
        SelectRows(w, { "Methods", "[Any New Value List]" });
        Click(w, V::kAccessFirst);
        Click(w, 1);
    }), V::kOK);
    Reopen();
    set = Set(u"Therapist");
    EXPECT_EQ(Vireo::DBValueListCatalog::GetDefaultPrivileges(*set), 3);
    EXPECT_EQ(Vireo::DBValueListCatalog::GetPrivileges(*set, ValueList(u"Carriers")), 1);
    EXPECT_EQ(Vireo::DBValueListCatalog::GetPrivileges(*set, ValueList(u"Methods")), 3);
    EXPECT_EQ(Vireo::DBValueListCatalog::GetPrivileges(*set, ValueList(u"Paid")), 2) << "pinned at its level";

    EXPECT_EQ(run([](NSWindow& w) {
        // Select All takes in the default row as well, which is why the default also reads 2
        // afterwards.
        Click(w, V::kSelectAll);
        Click(w, V::kAccessFirst + 1);
        EXPECT_EQ(CheckedOf(w, V::kAccessFirst), 1);
        Click(w, 1);
    }), V::kOK);
    EXPECT_EQ(Vireo::DBValueListCatalog::GetPrivileges(*set, ValueList(u"Carriers")), 2);
    EXPECT_EQ(Vireo::DBValueListCatalog::GetDefaultPrivileges(*set), 2);
}

// Record access over several tables: mixed levels show no item, view no
// takes edit along, the limited item needs exactly one table.
TEST_F(PrivilegesDialogsTest, RecordAccessOverSeveralTables)
{
    using R = RecordPrivilegesDialog;
    auto set = Set(u"Therapist");
    Answer([](NSWindow& w) {
        // Item 1 is the limited entry of each access pop-up; its enabled state is read apart from
        // that of the pop-up itself.
        const auto limitedEnabled = [&](NSInteger tag) {
            return NSDynamicCast<NSPopUpButton>(DialogControl(w, tag))->itemAtIndex(1)->enabled;
        };
        SelectRows(w, { "Invoices" });
        EXPECT_EQ(Chosen(w, R::kView), 0);
        EXPECT_EQ(Chosen(w, R::kEdit), 2);
        EXPECT_EQ(Chosen(w, R::kFieldAccess), 1);
        EXPECT_TRUE(limitedEnabled(R::kView));
        SelectRows(w, { "Invoices", "Patients" });
        EXPECT_EQ(Chosen(w, R::kView), 0);
        EXPECT_EQ(Chosen(w, R::kEdit), -1) << "mixed";
        EXPECT_FALSE(limitedEnabled(R::kView));
        // The default row stands for tables yet to be made, so the limited entry is off although a
        // single row is selected.
        SelectRows(w, { "[Any New Table]" });
        EXPECT_FALSE(limitedEnabled(R::kEdit));
        SelectRows(w, { "Patients", "Appointments" });
        // Item 2 means no access and is stored as level 0. Edit follows to the same item and is
        // locked there, so both read back as 0 below.
        Choose(w, R::kView, 2);
        EXPECT_EQ(Chosen(w, R::kEdit), 2) << "no view, no edit";
        EXPECT_FALSE(Enabled(w, R::kEdit));
        SelectRows(w, { "Invoices" });
        // Field access runs the other way from its level: item 0 is stored as 3.
        Choose(w, R::kFieldAccess, 0);
        Click(w, 1);
    });
    ASSERT_EQ(R(*set).DoModal(), R::kOK);
    Reopen();
    set = Set(u"Therapist");
    for (const char16_t* table : { u"Patients", u"Appointments" }) {
        const Vireo::DBAccess a = set->GetTableAccess(Table(table));
        EXPECT_EQ(a.GetRowAccessLevel(Vireo::DBAccess::kView), 0);
        EXPECT_EQ(a.GetRowAccessLevel(Vireo::DBAccess::kEdit), 0);
        EXPECT_EQ(a.GetRowAccessLevel(Vireo::DBAccess::kCreate), 1) << "only view and edit changed";
    }
    EXPECT_EQ(set->GetTableAccess(Table(u"Invoices")).GetDefaultFieldAccessLevel(), 3);
    EXPECT_EQ(set->GetDefaultTableAccess().GetRowAccessLevel(Vireo::DBAccess::kView), 1) << "the default untouched";
}

// Only the rows whose check changed are written, and only by Apply.
TEST_F(PrivilegesDialogsTest, ExtendedPrivilegesAreWrittenOnlyWhenChanged)
{
    AddBuildtInPrivilegeExtensions(*extensions);
    ASSERT_EQ(extensions->GetMemberCount(), int32_t(Vireo::DBPrivilegeExtensions::kBuiltInExtensions.size()));
    // Adding the built-in extensions a second time must leave the count as it was, with no
    // duplicates.
    AddBuildtInPrivilegeExtensions(*extensions);
    EXPECT_EQ(extensions->GetMemberCount(), int32_t(Vireo::DBPrivilegeExtensions::kBuiltInExtensions.size()));
    auto set = Set(u"Reception");
    // This object is made before the list writes anything, yet it has to report the change after
    // Apply, so it must not answer from a copy taken now.
    const Vireo::DBPrivilegeExtensions network(file->GetFile(), Vireo::DBPrivilegeExtensions::kNetworkAccess);
    ExtensionsByPrivilegeListData list(*extensions, *set, nullptr);
    // The row is found by the keyword in its text, so the test does not depend on the order of the
    // list. It stays -1 when nothing matches.
    int row = -1;
    for (int i = 0; i < list.GetItemCount(); ++i)
        if (list.GetItemText(i, list.kColumn).ToUTF8().find("(tnnetwork)") != std::string::npos)
            row = i;
    ASSERT_GE(row, 0) << "a row reads its description and keyword";
    // The catalog's modification count reveals a write even when the stored values would come out
    // the same.
    const uint32_t stamp = sets->GetModCount();
    list.SetCheck(row, list.kColumn, 1, 1);
    list.SetCheck(row, list.kColumn, 0, 1);
    ASSERT_FALSE(list.Apply());
    EXPECT_EQ(sets->GetModCount(), stamp) << "checked and unchecked again writes nothing";
    list.SetCheck(row, list.kColumn, 1, 1);
    EXPECT_FALSE(network.IsPrivilegeSetInList(set->GetKey())) << "not before Apply";
    ASSERT_FALSE(list.Apply());
    EXPECT_TRUE(network.IsPrivilegeSetInList(set->GetKey()));
    EXPECT_TRUE(network.AnyPrivilegeSetInList());
}

// A commit the engine refuses leaves the set open there, and the dialog
// holds it as the engine does: OK tries to store it again, and Cancel drops
// the edit.
TEST_F(PrivilegesDialogsTest, ARefusedCommitKeepsTheSetOpenForOKAndCancel)
{
    {
        // The block ends the object that created the set, so the dialog works on a separate one
        // that was read by name.
        Vireo::DBPrivileges made(*sets, Vireo::KUnknown, file.get());
        ASSERT_FALSE(made.Create(u"Temporary"));
        ASSERT_FALSE(made.Commit(false, nullptr));
    }
    auto set = Set(u"Temporary");
    ASSERT_TRUE(set->Exists());
    // The dialog is a named variable because the action asks it for IsOpened while it runs.
    E dialog(*set, *extensions);
    std::vector<bool> held;
    Answer([&](NSWindow& w) {
        Type(w, E::kName, "Billing");
        // Removed meanwhile, as another window may: the rename cannot be stored.
        ASSERT_FALSE(sets->DeleteMember(set->GetKey()));
        // The second OK meets the same refusal. Both rounds must find the set and the dialog open,
        // since a dialog that gave up its hold after the first failure would pass a single round.
        for (int i = 0; i < 2; ++i) {
            Click(w, 1);
            held.push_back(set->IsOpen() && dialog.IsOpened());
        }
        Click(w, 2);
    });
    EXPECT_EQ(dialog.DoModal(), E::kCancel);
    EXPECT_EQ(held, (std::vector<bool> { true, true })) << "no OK closes as if stored";
    EXPECT_FALSE(set->IsOpen()) << "Cancel dropped the edit";
    EXPECT_EQ(sets->FindByName(u"Billing"), Vireo::KUnknown);
}

// A commit refused for want of room keeps the dialog open with the edit:
// the next OK stores it once the disk has room, Cancel leaves the file as
// it was (read by the sqlite3 tool).
TEST_F(PrivilegesDialogsTest, AnEditTheDiskRefusedIsStoredByTheNextOKOrDroppedByCancel)
{
    // Each case gives the button pressed after the refused OK and how many sets named "Night Desk"
    // the file should then hold.
    const struct {
        const char* what;
        NSInteger then;
        int stored;
    } cases[] = { { "OK again", 1, 1 }, { "Cancel", 2, 0 } };
    // The count is read from the file by a separate tool, so nothing the open objects hold in
    // memory can affect it. It comes back as text.
    const auto named = [&](const char* name) {
        return tn::test::Cli(Path(), std::string("SELECT count(*) FROM member WHERE name = '") + name + "'", true);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            Vireo::DBPrivileges made(*sets, Vireo::KUnknown, file.get());
            ASSERT_FALSE(made.Create(u"Evening Desk"));
            ASSERT_FALSE(made.Commit(false, nullptr));
        }
        auto set = Set(u"Evening Desk");
        E dialog(*set, *extensions);
        bool heldOpen = false;
        Answer([&](NSWindow& w) {
            Type(w, E::kName, "Night Desk");
            {
                // The limit lasts as long as this block, so the first OK runs under it and the
                // second button press does not.
                tn::test::FileSizeLimit full(1);
                Click(w, 1);
            }
            heldOpen = set->IsOpen() && dialog.IsOpened() && w.isVisible();
            Click(w, c.then);
        });
        EXPECT_EQ(dialog.DoModal(), c.then == 1 ? E::kOK : E::kCancel);
        EXPECT_TRUE(heldOpen) << "the refused OK did not close the dialog";
        EXPECT_FALSE(set->IsOpen());
        EXPECT_EQ(named("Night Desk"), std::to_string(c.stored));
        // Exactly one of the two names is stored: 0 old and 1 new after the second OK, 1 old and 0
        // new after Cancel.
        EXPECT_EQ(named("Evening Desk"), std::to_string(1 - c.stored));
        // The set object is released before its member is deleted from the catalog.
        set.reset();
        // The next case starts from a file without either name.
        ASSERT_FALSE(sets->DeleteMember(sets->FindByName(c.stored ? u"Night Desk" : u"Evening Desk")));
    }
}

// A pop-up lists the sets from its first item, again after a change.
TEST_F(PrivilegesDialogsTest, ThePrivilegeSetsPopupListsTheCurrentSets)
{
    TNPrivilegesPopup popup;
    popup.SetCatalog(sets.get());
    const auto names = [&] {
        std::vector<std::string> out;
        for (int i = 0; i < popup.GetMenu()->GetItemCount(); ++i) {
            Vireo::unistring text;
            popup.GetMenu()->GetItemString(i, text);
            out.push_back(text.ToUTF8());
        }
        return out;
    };
    const std::vector<std::string> first = names();
    // The first item is read with front() below, which needs a list that is not empty.
    ASSERT_FALSE(first.empty());
    EXPECT_NE(std::find(first.begin(), first.end(), "Reception"), first.end());
    Vireo::HBAbstractKey key;
    ASSERT_FALSE(sets->CreateMember(u"Auditor", key));
    // The menu is filled again by handing over the same catalog; the test does this after the
    // change before it compares.
    popup.SetCatalog(sets.get());
    EXPECT_EQ(names().size(), first.size() + 1);
    EXPECT_EQ(names().front(), first.front());
}

}

namespace {

// The layout dialog's two groups; the script dialog's note on scripts that
// run with full access; the lists sorted both ways keep their selection and
// the default row last.
TEST_F(PrivilegesDialogsTest, LayoutAndScriptListsShowTheirLevelsAndSortByColumn)
{
    using L = LayoutPrivilegesDialog;
    using S = ScriptPrivilegesDialog;
    auto set = Set(u"Therapist");
    // The dialogs in this test are named variables because the actions reach into their lists
    // while the dialogs are open.
    L layouts(*set);
    Answer([&](NSWindow& w) {
        SelectRows(w, { "Invoice" });
        EXPECT_EQ(CheckedOf(w, L::kLayoutFirst), 1);
        EXPECT_EQ(CheckedOf(w, L::kRecordFirst), 0);
        // Button 2 gives the layout level 1. The record buttons are merely disabled: their button
        // 0 stood for level 3, and that level is still stored afterwards.
        Click(w, L::kLayoutFirst + 2);
        EXPECT_FALSE(Enabled(w, L::kRecordFirst)) << "no records through a layout without access";
        EXPECT_EQ(layouts.GetList().GetItemText(int(DialogListRows(w, 100).size()) - 1, 2).ToUTF8(), "[Any New Layout]");
        Click(w, 1);
    });
    ASSERT_EQ(layouts.DoModal(), L::kOK);
    const auto invoice = user->GetLayoutCatalog().FindLayoutByName(u"Invoice");
    ASSERT_TRUE(invoice);
    Vireo::DBAccessLevel level = 0, records = 0;
    Vireo::TNLayoutCatalog::GetPrivileges(*set, invoice->GetKey(), level, records);
    EXPECT_EQ(level, 1);
    EXPECT_EQ(records, 3) << "the record level stays as it was";

    S scripts(*set);
    Answer([&](NSWindow& w) {
        ScriptPrivilegesListData& list = scripts.GetList();
        // Members take rows 0 to count - 1, so the default row's index equals the count.
        const int defaultRow = list.GetMemberCount();
        SelectRows(w, { "Show Patient List" });
        EXPECT_TRUE(DialogControl(w, S::kNote)->isHidden());
        // One selected script that runs with full access is enough to show the note, even with the
        // default row selected beside it.
        SelectRows(w, { "Export Appointments", "[Any New Script]" });
        EXPECT_FALSE(DialogControl(w, S::kNote)->isHidden()) << "it runs with full access";
        Click(w, S::kAccessFirst);
        const std::vector<std::string> rows = DialogListRows(w, 100);
        const int row = int(std::find(rows.begin(), rows.end(), "Export Appointments") - rows.begin());
        EXPECT_EQ(list.GetItemText(row, 1001).ToUTF8(), "modifiable (locked)");
        EXPECT_EQ(list.GetItemText(row, 1002).ToUTF8(), "runs with full access");

        // The list is sorted on its data, in descending order first, and the table is read again
        // to see the new rows.
        list.Sort(2, false, 1);
        std::vector<std::string> sorted = DialogListRows(w, 100);
        EXPECT_EQ(sorted.back(), "[Any New Script]") << "the default row stays last";
        // The default row is left out of the comparison with end() - 1, since it stays last
        // whatever its name.
        EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end() - 1, std::greater<>()));
        EXPECT_TRUE(list.IsRowSelected(defaultRow));
        // Sorting may move the script to another row, so its index is looked up again before the
        // selection is checked there.
        const int moved = int(std::find(sorted.begin(), sorted.end(), "Export Appointments") - sorted.begin());
        EXPECT_TRUE(list.IsRowSelected(moved)) << "the selection follows the key";
        EXPECT_EQ(list.GetSelectedRows().size(), 2u);
        list.Sort(2, true, 1);
        sorted = DialogListRows(w, 100);
        EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end() - 1));
        Click(w, 2);
    });
    EXPECT_EQ(scripts.DoModal(), S::kCancel);
    EXPECT_TRUE(Vireo::TNScriptCatalog::AllPrivilegesDefaulted(*set)) << "Cancel keeps nothing";
}

}

namespace {

// Limited access asks for the formula: Cancel leaves the level, OK stores
// the formula and makes the level limited.
TEST_F(PrivilegesDialogsTest, LimitedRecordAccessStoresItsFormula)
{
    using R = RecordPrivilegesDialog;
    auto set = Set(u"Therapist");
    // Queues the answer for the formula dialog, which opens inside Choose, so it must be called
    // before the choice. The text and the button are captured by value because they are used after
    // this lambda has returned.
    const auto formula = [](const std::string& text, NSInteger button) {
        NSModalAnswers::push({ NSModalResponse(button), 0, [=](NSWindow* calc) {
                                  auto* dialog = calc ? NSDynamicCast<CalcDialogControllerMac>(calc->windowController()) : nullptr;
                                  ASSERT_NE(dialog, nullptr);
                                  dialog->calcFormulaEdit()->setString(text);
                                  Click(*calc, button);
                              } });
    };
    Answer([&](NSWindow& w) {
        SelectRows(w, { "Invoices" });
        formula("Invoices::Paid = 1", 2);
        // The same item is chosen for Delete and for Edit. Only the button pressed in the formula
        // dialog differs, and after Cancel the pop-up has to return to item 2.
        Choose(w, R::kDelete, 1);
        EXPECT_EQ(Chosen(w, R::kDelete), 2) << "still no";
        formula("Invoices::Paid = 0", 1);
        Choose(w, R::kEdit, 1);
        EXPECT_EQ(Chosen(w, R::kEdit), 1);
        Click(w, 1);
    });
    ASSERT_EQ(R(*set).DoModal(), R::kOK);
    Reopen();
    set = Set(u"Therapist");
    const Vireo::DBAccess access = set->GetTableAccess(Table(u"Invoices"));
    EXPECT_EQ(access.GetRowAccessLevel(Vireo::DBAccess::kEdit), Vireo::DBAccess::kLimited);
    EXPECT_EQ(access.GetRowAccessLevel(Vireo::DBAccess::kDelete), Vireo::DBAccess::kNo);
    Vireo::HBAbstractKey context;
    Vireo::unistring text;
    ASSERT_FALSE(set->GetCalculationText(Table(u"Invoices"), Vireo::DBAccess::kEdit, context, text));
    EXPECT_EQ(text.ToUTF8(), "Invoices::Paid = 0");
    // Error 10 shows that the formula typed for Delete was not stored, so the cancelled dialog
    // left neither a level nor a text behind.
    EXPECT_EQ(set->GetCalculationText(Table(u"Invoices"), Vireo::DBAccess::kDelete, context, text).Code(), 10);
}

}
