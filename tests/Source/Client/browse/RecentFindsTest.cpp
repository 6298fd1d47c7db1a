// The file's recent finds on copies of the primary file: performed finds
// are remembered, kept across close and reopen, and performed again. And
// the saved finds its accounts keep, per account and user name.
#include "../app/ProgramShellFixture.h"

#include "app/AppCommand.h"
#include "app/AppUpdateCommand.h"
#include "app/ClientUserDataDirector.h"
#include "app/ClientUserDataDirectorCallback.h"
#include "app/TNAppFileUser.h"
#include "browse/CEditFindRequestsDlog.h"
#include "browse/CEditFindRequestsListData.h"
#include "browse/CFindRequestsDlog.h"
#include "browse/CFindRequestsListData.h"
#include "browse/RecentFindsManager.h"
#include "browse/SavedFindsDialogExpert.h"
#include "browse/SavedFindsManager.h"
#include "browse/TNUserAccount.h"
#include "docwindow/ControlMgr.h"
#include "framework/CocoaMenu.h"
#include "framework/XMenu.h"
#include "AppKit/NSWindow.h"
#include "AppKit/NSControl.h"
#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSKeyboardState.h"
#include "AppKit/NSTableView.h"
#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSString.h"
#include "AppKit/NSTextField.h"
#include "framework/XKeyState.h"
#include "framework/CocoaBridge.h"

#include "Stratum/DBAuthenticationInfo.h"
#include "Stratum/DBCatalog.h"
#include "Stratum/DBError.h"
#include "Stratum/DBPrivileges.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBUserAccountCatalog.h"
#include "Stratum/HBFile.h"
#include "Stratum/HBPosition.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TriggerState.h"
#include "Trellis/DataEntryView.h"
#include "Trellis/TNRowSet.h"

#include <algorithm>


namespace {

using Vireo::unistring;

// The program with a window over a copy of the primary file at path; body
// may close the file and open it again.
void WithPraxis(const std::function<void(const std::filesystem::path&, TNDocWindow&)>& body)
{
    tn::test::HeadlessApp headless(120);
    ProgramShellApp app;
    tn::test::TempDir dir;
    BRWS_Install(false);
    const auto path = dir / "Praxis.tnp12";
    // The call only queues the step; the body runs later, inside Main. Capturing by reference
    // works because Main returns before these locals go out of scope. A failed ASSERT leaves the
    // lambda alone, so the step queued after it still gets its turn.
    headless.at(0.2, [&] {
        TNDocWindow* window = OpenPraxis(dir);
        ASSERT_NE(window, nullptr);
        body(path, *window);
    });
    // Queued for a later time than the body, so the menu item is chosen once the test's work is
    // done. Both steps have to be queued before Main is entered.
    headless.at(0.4, [&] { ChooseMenuItem(57665); });
    app.Main(0, nullptr);
    EXPECT_FALSE(headless.horizonReached());
    // The hooks are set on the class, not on a window, so they are emptied here and do not reach
    // the next test in the same process.
    TNDocWindow::SetDataEntryHooks({});
}

// The cast is to a reference, so a file user of another type throws std::bad_cast instead of
// yielding a null pointer.
TNAppFileUser& File(TNDocWindow& w) { return dynamic_cast<TNAppFileUser&>(w.GetFileUser()); }

RecentFindsManager& Recents(TNDocWindow& w)
{
    // The file hands out its manager by a general type, while the tests need the members of the
    // recent finds' own. EXPECT is used because ASSERT returns without a value, which a function
    // with a result does not allow.
    auto* m = dynamic_cast<RecentFindsManager*>(File(w).GetRecentFindsManager());
    EXPECT_NE(m, nullptr);
    return *m;
}

SavedFindsManager& Saved(TNDocWindow& w)
{
    auto* m = dynamic_cast<SavedFindsManager*>(File(w).GetSavedFindsManager());
    EXPECT_NE(m, nullptr);
    return *m;
}

// The texts of the saved finds' menu items for the window.
std::vector<std::string> SavedMenu(TNDocWindow& w)
{
    // The items go into a menu made for the moment and destroyed again before returning. Building
    // them also prepares the manager for commands counted from kGroup, so some tests call this
    // function and ignore its result.
    XMenu* menu = XMenu::Create(1052, unistring(u"x"));
    Saved(w).AddItemsToUIList(&w, menu);
    std::vector<std::string> out;
    for (int i = 0; i < menu->GetItemCount(); ++i) {
        unistring text;
        menu->GetItemString(short(i), text);
        out.push_back(text.ToUTF8());
    }
    menu->Destroy();
    return out;
}

// Each item as text, command and enabled state: "text|command|on".
std::vector<std::string> Items(XMenu& menu)
{
    std::vector<std::string> out;
    for (int i = 0; i < menu.GetItemCount(); ++i) {
        unistring text;
        menu.GetItemString(short(i), text);
        // The command and the enabled state are part of the text, so one vector comparison checks
        // order, wording, command numbers and state together. A separator comes out as "-|0|off".
        out.push_back(text.ToUTF8() + "|" + std::to_string(menu.GetCommand(i)) + "|"
            + (CocoaMenuIsEnabled(menu.GetNativeMenu(), i) ? "on" : "off"));
    }
    return out;
}

// What the add dialog showed when it was answered.
struct AddDialogSeen {
    std::string title, name;
    bool advancedEnabled = true;
};

// Answers the add dialog: typing text into the name (unless null), then
// pressing a button.
NSModalAnswer PressInAddDialog(int button, const char16_t* typed = nullptr, AddDialogSeen* seen = nullptr)
{
    // The answer is prepared now, but its action runs when the dialog opens. It copies the two
    // pointers, not what they point to, so the text and the seen structure have to live until the
    // dialog was answered.
    NSModalAnswer answer;
    answer.response = NSModalResponseStop;
    answer.action = [=](NSWindow* window) {
        ASSERT_NE(window, nullptr);
        NSView* content = window->contentView();
        auto* name = NSDynamicCast<NSTextField>(content->viewWithTag(120));
        ASSERT_NE(name, nullptr);
        // What the dialog shows is noted before anything is typed, so the name is the one offered
        // and not the one entered by the test.
        if (seen) {
            seen->title = window->title();
            seen->name = name->stringValue();
            auto* advanced = NSDynamicCast<NSControl>(content->viewWithTag(130));
            // A missing control is reported as not enabled, the same as one that is switched off.
            seen->advancedEnabled = advanced && advanced->isEnabled();
        }
        if (typed) {
            // Selecting the text first makes the insertion replace the offered name; without it
            // the typed text would be added to that name.
            name->selectText();
            name->insertText(typed);
        }
        CocoaPerformClick(content->viewWithTag(button));
    };
    return answer;
}

// Counts the notices of a changed list. Tests register it as a local with the shared director, so
// it has to be removed from there before it goes out of scope.
struct ListsHeard : ClientUserDataDirectorCallback {
    void OnDataListsChanged() override { ++count; }
    int count = 0;
};

uint64_t Field(TNDocWindow& w, const char16_t* name)
{
    Vireo::DBSchema& schema = w.GetFileUser().GetSchema();
    // Finds fields of the Patients table by name. Tests that need a field of another table, such
    // as the invoices' amount, look it up themselves.
    return schema.FindField(schema.FindTable(u"Patients"), name);
}

// Performs a find from find mode as the Perform Find button does; the
// number of records found.
int64_t Perform(TNDocWindow& w, std::vector<std::pair<const char16_t*, std::string>> criteria)
{
    // Find mode comes first, then the requests are put into the data entry model, then the button
    // performs what the model holds. A test that expects nothing to be found must have queued an
    // answer for the alert beforehand.
    EXPECT_FALSE(w.SetUserMode(Vireo::DataEntryView::kFindMode));
    Vireo::DBRequestCursor requests;
    // The criteria all go into a single request, so a record has to meet them together.
    auto& request = requests.AddRequest();
    for (const auto& [field, text] : criteria)
        request.Add(Field(w, field), unistring::FromUTF8(text));
    w.GetDataEntryModel().GetFindRequests() = requests;
    w.GetControlMgr().ContinueButton(false, false, false);
    // The count is -1 without a row set, which cannot be mistaken for a find of zero records.
    return w.GetRowSet() ? w.GetRowSet()->GetRowCount() : -1;
}

std::vector<std::string> Names(TNDocWindow& w)
{
    std::vector<std::string> out;
    // The manager's list runs from the oldest to the newest, so back() is the find remembered
    // last. The menu shows the reverse order.
    for (const auto& f : Recents(w).GetObjectList())
        out.push_back(f->GetDisplayName().ToUTF8());
    return out;
}

Vireo::DBFileUserPtr FileOf(TNDocWindow& w)
{
    // Closing a file takes the shared pointer, but a window gives just a reference to its file
    // user. The session's list is therefore searched for the pointer with the same address; the
    // result is empty when the file is not in it.
    std::vector<Vireo::DBFileUserPtr> files;
    w.GetSession().GetFileUserListCopy(files);
    for (auto& f : files)
        if (f.get() == &w.GetFileUser())
            return f;
    return {};
}

void Close(TNDocWindow& w)
{
    // The session is fetched before the close. Callers do the same with whatever they still need
    // from the window, and go on with a new window from Reopen.
    Vireo::TNSession& session = w.GetSession();
    Vireo::DBFileUserPtr file = FileOf(w);
    ASSERT_TRUE(file);
    EXPECT_FALSE(session.CloseFileUser(file));
}

TNDocWindow* Reopen(const std::filesystem::path& path, const unistring& account = u"Admin",
    const unistring& password = u"")
{
    // Without further arguments the file opens as Admin with an empty password. A failed opening
    // is recorded here, and the callers check the pointer themselves, since it may be null.
    Vireo::DBError error;
    auto* w = dynamic_cast<TNDocWindow*>(CTNNovaApp::OpenDatabaseWindow(path, error, account, password, false, false));
    EXPECT_FALSE(error) << error.Code();
    return w;
}

// The recents' keys that the closed file's index lists, oldest first.
std::vector<uint64_t> StoredIndex(const std::filesystem::path& path)
{
    // Reads the stored data directly, past the managers, so it shows what was written and not what
    // is in memory. The tests call it after Close.
    Vireo::HBFile file(path);
    EXPECT_FALSE(file.Open(Vireo::HBFile::kReadOnly));
    Vireo::HBPosition index(file, RecentFindsManager::GetKeyAtRoot() + Vireo::KIndex);
    std::vector<uint64_t> out;
    for (const auto& k : index.Keys()) {
        std::vector<uint8_t> v;
        EXPECT_FALSE(index.Get(k, v));
        // The recent's key is the value of an index entry; the entry's own key gives just its
        // place in the order.
        out.push_back(Vireo::HBAbstractKey(v).GetSerialKeyValue());
    }
    return out;
}

// A request set of one request on the Patients form's table occurrence.
struct Requests {
    Vireo::DBRequestCursor set;
    uint64_t alias = 0;
};

Requests RequestsOf(TNDocWindow& w, const char16_t* field, const char* text)
{
    Requests r;
    r.set.AddRequest().Add(Field(w, field), unistring::FromUTF8(text));
    // The occurrence is that of the layout the window shows at this moment, so a test has to be on
    // a Patients layout when it calls this.
    r.alias = w.GetFileUser().GetSchema().FindTableAlias(w.GetLayout()->GetTableAliasKey());
    return r;
}

// Saves a find under the current user; a given name is kept as the user's.
Vireo::HBAbstractKey Save(TNUserAccount& account, const Requests& r, const char* name = nullptr)
{
    // Stores the find without touching the stored count, so tests that check the count write it
    // themselves with PutNumSavedFinds. PutSavedFind gives the find its key, which is read back
    // from the object afterwards.
    SavedFindObject find;
    const bool given = name != nullptr;
    // The mark is set in both cases: true with a given name, false when the name is to be made
    // from the requests.
    find.SetNameIsUserSpecified(&given);
    if (name)
        find.SetDisplayName(unistring::FromUTF8(name));
    EXPECT_FALSE(account.PutSavedFind(account.GetCurrentUsername(), r.set, r.alias, find));
    ClientUserDataObject::FindKey key;
    EXPECT_TRUE(find.GetVRTMKey(key));
    return key;
}

std::vector<std::string> SavedNames(TNUserAccount& account)
{
    TNUserAccount::FindList list;
    EXPECT_FALSE(account.LoadSavedFinds(account.GetCurrentUsernameKey(), list));
    std::vector<std::string> out;
    // A trailing star stands for a name given by the user, so "Mine*" and "Mine" tell apart two
    // finds that look the same in the menu.
    for (const auto& find : list)
        out.push_back(find->GetDisplayName().ToUTF8() + (find->GetNameIsUserSpecified() ? "*" : ""));
    return out;
}

// The current user's saved finds node in the file.
Vireo::HBPosition SavedFindsNode(TNDocWindow& w)
{
    Vireo::DBFileUser& user = w.GetFileUser();
    // The path runs from the account's storage key over its client user data and the user name to
    // the saved finds. The name is fixed to "admin" in lower case, the form the user names are
    // stored in, so the node is the right one just for windows opened as Admin.
    Vireo::DBCatalogCommon accounts(user.GetFile(), Vireo::DBCatalogKeys::kAccounts);
    return Vireo::HBPosition(user.GetHBFile(), accounts.MemberStorageKey(user.GetUserAccountKey())
            + Vireo::KClientUserData + TNUserAccount::GetUsernameKey(u"admin") + Vireo::KSavedFinds);
}

// A find that matches nothing asks: Modify Find stays in find mode with the
// requests, Cancel goes back to the records as they were.
TEST(RecentFindsTest, AFindThatMatchesNothingAsksToModifyOrGiveItUp)
{
    WithPraxis([](const std::filesystem::path&, TNDocWindow& w) {
        // Taken before the find, as the measure for the unchanged found set in both rounds.
        const int64_t all = w.GetRowSet()->GetRowCount();
        const struct {
            int button;
            int16_t mode;
        } answers[] = { { 1, Vireo::DataEntryView::kFindMode }, { 2, Vireo::DataEntryView::kBrowseMode } };
        for (const auto& a : answers) {
            std::string message;
            // The alert runs inside Perform, so its answer has to be queued first. The action
            // reads the message before it clicks, because the click closes the alert.
            NSModalAnswers::push({ NSModalResponseStop, 0, [&](NSWindow* window) {
                                      auto* text = dynamic_cast<NSControl*>(window->contentView()->viewWithTag(100));
                                      message = text ? text->stringValue() : std::string();
                                      CocoaPerformClick(window->contentView()->viewWithTag(a.button));
                                  } });
            Perform(w, { { u"LastName", "Nobody at all" } });
            // An answer left in the queue would mean that no alert came up, and it would then be
            // used by the next dialog.
            EXPECT_EQ(NSModalAnswers::count(), 0u) << "the alert was shown";
            EXPECT_EQ(message, "No records match this find request.");
            EXPECT_EQ(w.GetUserMode(), a.mode) << a.button;
            EXPECT_EQ(w.GetRowSet()->GetRowCount(), all) << "the found set stays";
            // The first round ends in find mode, so browse mode is restored for the second. After
            // Cancel the window is in browse mode already.
            if (w.GetUserMode() == Vireo::DataEntryView::kFindMode) {
                ASSERT_FALSE(w.SetUserMode(Vireo::DataEntryView::kBrowseMode));
            }
        }
    });
}

TEST(RecentFindsTest, PerformedFindsAreKeptAcrossCloseAndReopenAndPerformAgain)
{
    WithPraxis([](const std::filesystem::path& path, TNDocWindow& first) {
        // Kept for the end of the test, where the find chosen from the menu has to give the same
        // number of records.
        const int64_t beckers = Perform(first, { { u"LastName", "Becker" } });
        ASSERT_GT(beckers, 0);
        ASSERT_EQ(Names(first), (std::vector<std::string> { "Becker" }));
        // The same find is performed twice within one line. Both runs must find the same number of
        // records, and the list must grow by one entry, not by two.
        EXPECT_EQ(Perform(first, { { u"LastName", "Hoffmann" } }), Perform(first, { { u"LastName", "Hoffmann" } }));
        EXPECT_EQ(Names(first), (std::vector<std::string> { "Becker", "Hoffmann" })) << "the same find is kept once";
        EXPECT_GT(Perform(first, { { u"LastName", "Wagner" } }), 0);
        Perform(first, { { u"LastName", "Becker" } });
        // Five finds have been performed, but two of them repeat an earlier one. Repeating the
        // Becker find moves its entry to the end and leaves the other two in their order.
        EXPECT_EQ(Names(first), (std::vector<std::string> { "Hoffmann", "Wagner", "Becker" })) << "moved to the top";

        Close(first);
        // The three entries are on disk once the file is closed, which is why the index is read
        // between Close and Reopen.
        EXPECT_EQ(StoredIndex(path).size(), 3u);
        TNDocWindow* again = Reopen(path);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(Names(*again), (std::vector<std::string> { "Hoffmann", "Wagner", "Becker" }));

        // The menu offers them newest first; its items perform them.
        XMenu* menu = XMenu::Create(1052, unistring(u"x"));
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(Recents(*again).AddItemsToUIList(again, menu));
        unistring newest, clear;
        // The texts and the count are copied out and the menu destroyed before the assertion, so a
        // failing check does not leave the menu behind. The six items are a heading at 0, the
        // finds at 1 to 3, a separator at 4 and the clear command at 5.
        const int items = menu->GetItemCount();
        menu->GetItemString(1, newest);
        menu->GetItemString(5, clear);
        menu->Destroy();
        ASSERT_EQ(items, 6);
        // Offered finds are indented below their heading by five no-break spaces, which are part
        // of the item's text.
        EXPECT_EQ(newest, unistring(5, u'\u00A0') + u"Becker");
        EXPECT_EQ(clear.ToUTF8(), "Clear Recent Finds");
        ASSERT_FALSE(again->SetUserMode(Vireo::DataEntryView::kBrowseMode));
        // Showing all the records first makes the later count meaningful; otherwise it could be
        // left over from an earlier find.
        ASSERT_FALSE(again->GetDataEntryModel().ShowAllRecords());
        // The command is the group's base plus the find's place in the menu, so 0 is the newest
        // one, Becker.
        EXPECT_TRUE(AppExecuteCommand(nullptr, RecentFindsManager::kGroup + 0, Scripted::No, Confirm::Yes));
        EXPECT_EQ(again->GetRowSet()->GetRowCount(), beckers) << "the same found set";
        EXPECT_EQ(Names(*again).back(), "Becker");
        // Performing a find changes the recents, so the manager drops the keys that its menu items
        // stood for. Until a menu is built again there is nothing a group command could refer to.
        EXPECT_EQ(Recents(*again).GetMenuIDs().size(), 0u) << "the menu is rebuilt";

        // Clearing (offered once the menu was built again) empties the list
        // now and the file at its close.
        EXPECT_FALSE(AppCommandEnabled(again, cmd::kClearRecentFinds, Scripted::No));
        // This menu is built for its effect on the manager and thrown away; after it the clear
        // command can be executed.
        XMenu* rebuilt = XMenu::Create(1052, unistring(u"x"));
        Recents(*again).AddItemsToUIList(again, rebuilt);
        rebuilt->Destroy();
        EXPECT_TRUE(AppExecuteCommand(again, cmd::kClearRecentFinds, Scripted::No, Confirm::Yes));
        EXPECT_TRUE(Names(*again).empty());
        Close(*again);
        // The cleared list reaches the file with Close, so the index is checked afterwards and
        // must hold no entries.
        EXPECT_TRUE(StoredIndex(path).empty());
    });
}

TEST(RecentFindsTest, TheNewestTwentyFourAreKeptAndNamedRecentsStandApart)
{
    WithPraxis([](const std::filesystem::path& path, TNDocWindow& w) {
        // Twenty-five different finds are one more than the list holds. The first, "1", falls out
        // at the old end, leaving "2" to "25".
        for (int id = 1; id <= 25; ++id)
            Perform(w, { { u"Id", std::to_string(id) } });
        std::vector<std::string> names = Names(w);
        ASSERT_EQ(names.size(), 24u);
        EXPECT_EQ(names.front(), "2");
        EXPECT_EQ(names.back(), "25");

        // A given name makes the same requests another recent.
        Vireo::DBRequestCursor requests;
        requests.AddRequest().Add(Field(w, u"Id"), u"25");
        // The requests are placed in the model without being performed, and OnSaveARecent below
        // takes them from there.
        w.GetDataEntryModel().GetFindRequests() = requests;
        const unistring given(u"Last one");
        // Storing the named copy of "25" pushes "2" out. The call without a name then meets the
        // existing unnamed "25" and moves it to the end. That leaves "3" to "24" at places 0 to
        // 21, "Last one" at 22 and "25" at 23.
        Recents(w).OnSaveARecent(w, &given);
        Recents(w).OnSaveARecent(w, nullptr);
        names = Names(w);
        ASSERT_EQ(names.size(), 24u);
        EXPECT_EQ(names.back(), "25") << "the unnamed one came back to the top";
        EXPECT_EQ(names[22], "Last one");

        XMenu* menu = XMenu::Create(1052, unistring(u"x"));
        EXPECT_TRUE(Recents(w).AddItemsToUIList(&w, menu));
        const int items = menu->GetItemCount();
        menu->Destroy();
        // A heading, ten finds, a separator and the clear command make 13 items, although the list
        // itself holds 24 finds.
        EXPECT_EQ(items, 1 + 10 + 2) << "the ten newest";

        Close(w);
        const std::vector<uint64_t> index = StoredIndex(path);
        ASSERT_EQ(index.size(), 24u);
        TNDocWindow* again = Reopen(path);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(Names(*again), names) << "the given name is stored";
        // Only the recents' own request sets stay in the file.
        Vireo::HBFile* status = File(*again).GetStatusStore();
        ASSERT_NE(status, nullptr);
        // The stored finds are read through the file's status store, where each recent has a node
        // under its own key.
        Vireo::HBPosition recents(*status, RecentFindsManager::GetKeyAtRecents());
        std::set<uint64_t> stored;
        for (const auto& k : recents.Children())
            if (k != Vireo::KSerNum)
                stored.insert(k.GetSerialKeyValue());
        // Twenty-six recents were made, counting the named one. The nodes must match the index
        // exactly, so the request sets of the two that fell out have to be gone too.
        EXPECT_EQ(stored, std::set<uint64_t>(index.begin(), index.end()));
    });
}

TEST(RecentFindsTest, DamagedStoredRecentsAreSkippedAndKeptAndReadOnlyFilesKeepTheirs)
{
    WithPraxis([](const std::filesystem::path& path, TNDocWindow& w) {
        Perform(w, { { u"LastName", "Becker" } });
        Perform(w, { { u"LastName", "Hoffmann" } });
        Perform(w, { { u"LastName", "Schulz" } });
        Close(w);
        // The index is in order of age, so entry 0 is Becker, 1 is Hoffmann and 2 is Schulz. The
        // first two are damaged below and the third is left as it is.
        std::vector<uint64_t> index = StoredIndex(path);
        ASSERT_EQ(index.size(), 3u);
        {
            // Damage: a short header, a criterion whose text runs past its
            // value, and an index entry naming no stored find.
            Vireo::HBFile file(path);
            // The damage is written straight into the closed file, and the file is closed again
            // before the program reopens it.
            ASSERT_FALSE(file.Open());
            const auto recents = RecentFindsManager::GetKeyAtRecents();
            // Builds the place of a recent's stored requests from its key, as the index gives it.
            const auto node = [&](uint64_t key) { return recents + Vireo::HBAbstractKey::Serial(key) + Vireo::KRequests; };
            ASSERT_FALSE(file.Put(node(index[0]) + Vireo::HBAbstractKey::Byte(0), { 1, 0 }));
            ASSERT_FALSE(file.Put(node(index[1]) + Vireo::HBAbstractKey::Serial(1) + Vireo::HBAbstractKey::Serial(1),
                { 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0x7F, 0xFF, 0xFF, 0xFF, 0, 'A' }));
            Vireo::HBPosition(file, RecentFindsManager::GetKeyAtRoot() + Vireo::KIndex)
                .Put(Vireo::HBAbstractKey::Serial(9), Vireo::HBAbstractKey::Serial(77).Bytes());
            // Without this the program would open the file while the test still held it open for
            // writing.
            file.Close();
        }
        TNDocWindow* again = Reopen(path);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(Names(*again), (std::vector<std::string> { "Schulz" })) << "the readable one is offered";
        // A new find is performed so that the list changes and is written again at the close; the
        // damaged entries have to survive that.
        Perform(*again, { { u"LastName", "Wagner" } });
        // The session is still needed once the window's file is closed, to open the file
        // read-only.
        Vireo::TNSession& session = again->GetSession();
        Close(*again);
        index = StoredIndex(path);
        // Four is the three original finds and Wagner. The added entry that names key 77, for
        // which there is no find, would have made it five.
        EXPECT_EQ(index.size(), 4u) << "the damaged ones are kept in the file";

        // Read-only: what is stored stays as it is.
        Vireo::DBFileUserPtr user;
        ASSERT_FALSE(session.OpenFileUser(user, { path }, nullptr,
            Vireo::DBAuthenticationInfo(u"Admin", u""), Vireo::HBFile::kReadOnly, nullptr));
        // Reopen has no argument for the open mode, so the file user is opened read-only by hand
        // and the window is then made for it.
        auto* readOnly = dynamic_cast<TNDocWindow*>(
            CTNNovaApp::OpenDatabaseWindow(dynamic_cast<Vireo::TNFileUser&>(*user), false));
        // The test gives up its own pointer at once, so that it does not hold on to the file user
        // when the window's file is closed later.
        user.reset();
        ASSERT_NE(readOnly, nullptr);
        EXPECT_TRUE(File(*readOnly).IsReadOnly());
        EXPECT_EQ(Names(*readOnly), (std::vector<std::string> { "Schulz", "Wagner" }));
        Perform(*readOnly, { { u"LastName", "Becker" } });
        // Three are listed: Schulz, Wagner and the new Becker. The damaged Becker from before is
        // not listed, so it does not merge with the new one.
        EXPECT_EQ(Names(*readOnly).size(), 3u) << "remembered while open";
        Close(*readOnly);
        // The whole index is compared with the one from before the read-only opening, so the
        // Becker find performed in between must have left no trace.
        EXPECT_EQ(StoredIndex(path), index);
    });
}

// The recent finds a window's menu offers, by name.
std::vector<std::string> Offered(TNDocWindow& w)
{
    XMenu* menu = XMenu::Create(1052, unistring(u"x"));
    Recents(w).AddItemsToUIList(&w, menu);
    std::vector<std::string> out;
    // The manager keeps one ID for each find it put in the menu, so their number bounds the loop
    // and leaves out the separator and the clear command. Item 0 is the heading, hence the shift
    // by one.
    for (size_t i = 0; i < Recents(w).GetMenuIDs().size(); ++i) {
        unistring text;
        menu->GetItemString(short(i + 1), text);
        // The indent is measured in UTF-8: a no-break space takes two bytes, so five of them make
        // ten bytes to cut off.
        out.push_back(text.ToUTF8().substr(unistring(5, u'\u00A0').ToUTF8().size()));
    }
    menu->Destroy();
    return out;
}

// Recent finds belong to the file, but an account is offered only those
// whose every field it may read: the front desk does not see invoices, so
// a find that names an invoice's amount, and the amount with it, is not
// offered to it.
TEST(RecentFindsTest, ARecentFindIsOfferedOnlyToAccountsThatMayReadItsFields)
{
    WithPraxis([](const std::filesystem::path& path, TNDocWindow& w) {
        Vireo::DBSchema& schema = w.GetFileUser().GetSchema();
        const uint64_t invoices = schema.FindTableAlias(u"Invoices");
        // The field is searched in the table behind the occurrence, since fields belong to tables,
        // while the criterion below also needs the occurrence itself.
        const uint64_t amount = schema.FindField(schema.GetAliasTable(invoices), u"Amount");
        ASSERT_NE(amount, 0u);
        ASSERT_GT(Perform(w, { { u"LastName", "Becker" } }), 0);
        ASSERT_FALSE(w.SetUserMode(Vireo::DataEntryView::kFindMode));
        // Perform knows just fields of Patients, so this request is put together by hand. Its
        // second criterion names the Invoices occurrence.
        Vireo::DBRequestCursor requests;
        auto& request = requests.AddRequest();
        request.Add(Field(w, u"LastName"), u"Hoffmann");
        request.Add(amount, u"84.6", 1, invoices);
        w.GetDataEntryModel().GetFindRequests() = requests;
        w.GetControlMgr().ContinueButton(false, false, false);
        ASSERT_EQ(Names(w).size(), 2u) << "both finds were performed";
        // The name is kept as Admin sees it, amount included, and is compared with the one the
        // clinician is offered later.
        const std::string billed = Names(w).back();
        EXPECT_EQ(Offered(w), (std::vector<std::string> { billed, "Becker" }));
        // The file is closed here so that the accounts below load the recents anew, each with its
        // own rights.
        Close(w);

        const struct {
            const char16_t* account;
            const char16_t* password;
            std::vector<std::string> offered;
            bool readsAmounts;
        } cases[] = {
            { u"Front Desk", u"reception", { "Becker" }, false },
            { u"Clinician", u"therapist", { billed, "Becker" }, true },
        };
        for (const auto& c : cases) {
            // Names the account in the output of a failure, as the same checks run for both.
            SCOPED_TRACE(unistring(c.account).ToUTF8());
            TNDocWindow* again = Reopen(path, c.account, c.password);
            ASSERT_NE(again, nullptr);
            EXPECT_EQ(Offered(*again), c.offered);
            // The names the managing dialog lists, and the lists of the
            // requests, show no value the account may not read.
            const auto shows = [](const std::string& text) { return text.find("84.6") != std::string::npos; };
            // These are the names in the manager's list, not in the menu. The front desk's list
            // still holds the find, but its name must not carry the amount.
            const std::vector<std::string> names = Names(*again);
            EXPECT_EQ(std::any_of(names.begin(), names.end(), shows), c.readsAmounts);
            Vireo::DBRequestCursor stored;
            uint64_t alias = 0;
            // The last entry is the find on the invoice, and its requests can be retrieved under
            // both accounts. What differs is the text the two list classes make of them.
            ASSERT_TRUE(RecentFindsManager::RetrieveRecent(*Recents(*again).GetObjectList().back(), File(*again), stored, alias));
            // Row 0 is the one request and column 1 its criteria in words. In the next check row 1
            // is the second criterion, the amount, and column 2 its value.
            EXPECT_EQ(shows(CFindRequestsListData(again->GetFileUser(), stored, alias).GetItemText(0, 1).ToUTF8()), c.readsAmounts);
            EXPECT_EQ(shows(CEditFindRequestsListData(again->GetFileUser(), stored, 0, alias).GetItemText(1, 2).ToUTF8()),
                c.readsAmounts);
            Close(*again);
        }
    });
}

// Three saves under Admin, a delete, the custom order, and a second
// account that sees none of them.
TEST(RecentFindsTest, SavedFindsAreKeptPerAccountWithTheirNamesCountAndOrder)
{
    WithPraxis([](const std::filesystem::path& path, TNDocWindow& w) {
        TNUserAccount admin(File(w));
        EXPECT_EQ(admin.GetCurrentUsername().ToUTF8(), "admin") << "lower case: names differing in case share one node";
        int32_t count = 0;
        // Nothing was saved yet, so the user's node does not exist. That has a code of its own and
        // differs from a count of zero.
        EXPECT_EQ(admin.GetNumSavedFinds(admin.GetCurrentUsernameKey(), count).Code(), TNUserAccount::kNoNode);
        // Open begins an edit of the account's data; the three saves and the count belong to it,
        // and Commit below ends it.
        ASSERT_FALSE(admin.Open());
        const auto first = Save(admin, RequestsOf(w, u"LastName", "Becker"));
        const auto second = Save(admin, RequestsOf(w, u"LastName", "Hoffmann"), "Mine");
        const auto third = Save(admin, RequestsOf(w, u"InsuranceCarrier", "AOK"));
        // PutSavedFind leaves the count alone, so the caller writes the new number of finds.
        ASSERT_FALSE(admin.PutNumSavedFinds(admin.GetCurrentUsernameKey(), 3));
        ASSERT_FALSE(admin.Commit());
        std::vector<uint8_t> bytes;
        EXPECT_FALSE(SavedFindsNode(w).Get(Vireo::KCount, bytes));
        // The count is stored in four bytes with the highest first, so 3 is 0, 0, 0, 3.
        EXPECT_EQ(bytes, (std::vector<uint8_t> { 0, 0, 0, 3 }));
        EXPECT_EQ(SavedNames(admin), (std::vector<std::string> { "Becker", "Mine*", "AOK" })) << "creation order";
        EXPECT_EQ(admin.GetUsernameFromKey(admin.GetCurrentUsernameKey(), false).ToUTF8(), "admin");
        // A user name without a node has no name to look up, and the result is an empty text.
        EXPECT_EQ(admin.GetUsernameFromKey(TNUserAccount::GetUsernameKey(u"nobody"), true).ToUTF8(), "");

        // A deleted find is gone and counted out; its key stays in the
        // custom order.
        ASSERT_FALSE(admin.DeleteSavedFind(admin.GetCurrentUsernameKey(), second));
        // Unlike saving, deleting adjusts the stored count itself: 3 becomes 2 without a call from
        // here.
        EXPECT_FALSE(admin.GetNumSavedFinds(admin.GetCurrentUsernameKey(), count));
        EXPECT_EQ(count, 2);
        EXPECT_EQ(SavedNames(admin), (std::vector<std::string> { "Becker", "AOK" }));
        uint32_t kind = 0;
        std::vector<Vireo::HBAbstractKey> order;
        EXPECT_FALSE(admin.LoadSavedFindsOrder(kind, order));
        EXPECT_EQ(kind, uint32_t(TNUserAccount::kStoredOrder)) << "the stored order when none was chosen";
        // The order kind is changed without giving a list, so the entries that are already stored
        // stay. The next load shows them, the deleted find's key among them.
        ASSERT_FALSE(admin.SaveSavedFindsOrder(TNUserAccount::kCustomOrder, nullptr));
        EXPECT_FALSE(admin.LoadSavedFindsOrder(kind, order));
        EXPECT_EQ(order, (std::vector<Vireo::HBAbstractKey> { first, second, third }));
        // The reverse of the creation order, so that the check after reopening can tell the custom
        // order from the natural one.
        const std::vector<Vireo::HBAbstractKey> custom { third, first };
        ASSERT_FALSE(admin.SaveSavedFindsOrder(TNUserAccount::kCustomOrder, &custom));

        // Another account of the file.
        ASSERT_FALSE(Vireo::DBUserAccountCatalog(w.GetFileUser().GetFile()).CreateAccount(u"Clerk", u"pass", Vireo::KIndex));
        Close(w);
        // The account was created as "Clerk" and is opened as "CLERK". The current user name is
        // lower case in any spelling, so both lead to the same saved finds.
        TNDocWindow* clerkWindow = Reopen(path, u"CLERK", u"pass");
        ASSERT_NE(clerkWindow, nullptr);
        TNUserAccount clerk(File(*clerkWindow));
        EXPECT_EQ(clerk.GetCurrentUsername().ToUTF8(), "clerk");
        EXPECT_TRUE(SavedNames(clerk).empty()) << "another account's finds are not seen";
        Save(clerk, RequestsOf(*clerkWindow, u"LastName", "Wagner"));
        EXPECT_EQ(SavedNames(clerk), (std::vector<std::string> { "Wagner" }));
        Close(*clerkWindow);

        TNDocWindow* again = Reopen(path);
        ASSERT_NE(again, nullptr);
        TNUserAccount reopened(File(*again));
        // The finds still load in creation order although the custom order puts AOK first. The
        // account returns the stored order separately and leaves the sorting to its caller.
        EXPECT_EQ(SavedNames(reopened), (std::vector<std::string> { "Becker", "AOK" }));
        EXPECT_FALSE(reopened.LoadSavedFindsOrder(kind, order));
        EXPECT_EQ(kind, uint32_t(TNUserAccount::kCustomOrder));
        EXPECT_EQ(order, custom);
        Close(*again);
    });
}

// A duplicate is a new saved find under a new key with the source's name
// and mark; a find that is gone cannot be duplicated.
TEST(RecentFindsTest, ADuplicatedSavedFindKeepsItsNameUnderANewKey)
{
    WithPraxis([](const std::filesystem::path&, TNDocWindow& w) {
        TNUserAccount admin(File(w));
        const auto user = admin.GetCurrentUsernameKey();
        ASSERT_FALSE(admin.Open());
        const auto plain = Save(admin, RequestsOf(w, u"LastName", "Becker"));
        const auto named = Save(admin, RequestsOf(w, u"LastName", "Hoffmann"), "Mine");
        // The count is set to the two sources, so the check further down can show that duplicating
        // does not change it.
        ASSERT_FALSE(admin.PutNumSavedFinds(user, 2));
        TNUserAccount::FindList copies;
        // Each successful call adds its copy to the end of the list, so copies[0] belongs to
        // "Mine" and copies[1] to "Becker".
        ASSERT_FALSE(admin.DuplicateSavedFind(user, named, copies));
        ASSERT_FALSE(admin.DuplicateSavedFind(user, plain, copies));
        ASSERT_EQ(copies.size(), 2u);
        ClientUserDataObject::FindKey first, second;
        ASSERT_TRUE(copies[0]->GetVRTMKey(first));
        ASSERT_TRUE(copies[1]->GetVRTMKey(second));
        EXPECT_NE(Vireo::HBAbstractKey(first), named);
        EXPECT_NE(Vireo::HBAbstractKey(second), plain);
        EXPECT_EQ(copies[0]->GetDisplayName().ToUTF8(), "Mine");
        EXPECT_TRUE(copies[0]->GetNameIsUserSpecified());
        EXPECT_FALSE(copies[1]->GetNameIsUserSpecified());
        // The copies come after both sources and in the order they were made, which here is the
        // reverse of the sources' order. The star shows that the mark was copied with the name.
        EXPECT_EQ(SavedNames(admin), (std::vector<std::string> { "Becker", "Mine*", "Mine*", "Becker" }));
        int32_t count = 0;
        EXPECT_FALSE(admin.GetNumSavedFinds(user, count));
        EXPECT_EQ(count, 2) << "the caller counts";

        // With its source gone a duplicate has to fail, and so does one for a user without saved
        // finds. The size check below shows that the failed calls added nothing to the list.
        ASSERT_FALSE(admin.DeleteSavedFind(user, named));
        EXPECT_TRUE(admin.DuplicateSavedFind(user, named, copies));
        EXPECT_TRUE(admin.DuplicateSavedFind(TNUserAccount::GetUsernameKey(u"nobody"), plain, copies));
        EXPECT_EQ(copies.size(), 2u);
        ASSERT_FALSE(admin.Commit());
    });
}

// Damaged saved finds data: what is readable loads, nothing is written
// as a negative count.
TEST(RecentFindsTest, DamagedSavedFindsLoadWhatTheyCan)
{
    WithPraxis([](const std::filesystem::path&, TNDocWindow& w) {
        TNUserAccount admin(File(w));
        const auto user = admin.GetCurrentUsernameKey();
        const auto kept = Save(admin, RequestsOf(w, u"LastName", "Becker"), "Kept");
        const auto dropped = Save(admin, RequestsOf(w, u"LastName", "Hoffmann"));
        Vireo::HBPosition node = SavedFindsNode(w);
        // Five thousand characters are more than kMaxStoredName allows. The bytes are built with
        // the low byte of each character first and stored directly, past the limit that saving
        // would apply.
        const std::u16string longName(5000, u'x');
        std::vector<uint8_t> nameBytes;
        for (char16_t c : longName)
            nameBytes.insert(nameBytes.end(), { uint8_t(c), uint8_t(c >> 8) });
        // Each entry is one damaged value and the key it is written under, below the saved finds
        // node; the first member explains a failing write.
        struct Damage {
            const char* what;
            Vireo::HBAbstractKey key;
            std::vector<uint8_t> value;
        } damages[] = {
            { "a two-byte count", Vireo::KCount, { 0, 2 } },
            { "a custom order naming an unknown key", Vireo::KCustomList + Vireo::HBAbstractKey::Serial(7),
                Vireo::HBAbstractKey::Serial(99).Bytes() },
            { "an over-long custom order entry", Vireo::KCustomList + Vireo::HBAbstractKey::Serial(8),
                std::vector<uint8_t>(40, 1) },
            { "an over-long name", Vireo::KNameList + kept, nameBytes },
            { "an odd-sized name", Vireo::KNameList + dropped, { 'a' } },
        };
        // The order is stored before the damage, so the entries of the two real finds are in
        // place. The damaged ones at 7 and 8 then come after them.
        ASSERT_FALSE(admin.SaveSavedFindsOrder(TNUserAccount::kCustomOrder, nullptr));
        for (const Damage& d : damages)
            ASSERT_FALSE(node.Put(d.key, d.value)) << d.what;
        int32_t count = 0;
        // A count of the wrong size is reported as a missing entry and the output is set to -1, so
        // the caller can tell it from a real number.
        EXPECT_EQ(admin.GetNumSavedFinds(user, count).Code(), TNUserAccount::kEntryMissing);
        EXPECT_EQ(count, -1);
        TNUserAccount::FindList list;
        ASSERT_FALSE(admin.LoadSavedFinds(user, list));
        // Damage to the count, the order and the names does not cost a find: both are still
        // loaded.
        ASSERT_EQ(list.size(), 2u);
        // The long name is cut to the limit, not thrown away. The one-byte name cannot be read as
        // characters, so the next line expects the made name instead.
        EXPECT_EQ(list[0]->GetDisplayName().size(), TNUserAccount::kMaxStoredName);
        EXPECT_EQ(list[1]->GetDisplayName().ToUTF8(), "Hoffmann") << "an unreadable name is made from the requests";
        uint32_t kind = 0;
        std::vector<Vireo::HBAbstractKey> order;
        EXPECT_FALSE(admin.LoadSavedFindsOrder(kind, order));
        EXPECT_EQ(order, (std::vector<Vireo::HBAbstractKey> { kept, dropped, Vireo::HBAbstractKey::Serial(99) }))
            << "the unknown key is the manager's to skip; the over-long entry is not read";
        ASSERT_FALSE(node.Put(Vireo::KDefaults + Vireo::KDefaults, { 0, 0, 0, 9 }));
        EXPECT_FALSE(admin.LoadSavedFindsOrder(kind, order));
        EXPECT_EQ(kind, uint32_t(TNUserAccount::kStoredOrder)) << "an unknown sort kind";
        // A missing request set loads the others; the count is counted again.
        ASSERT_FALSE(admin.DeleteSavedFind(user, dropped));
        // The stored count was unreadable, so the delete could not simply take one off it. The
        // remaining finds were counted, which gives 1.
        EXPECT_FALSE(admin.GetNumSavedFinds(user, count));
        EXPECT_EQ(count, 1);
        // The request sets are kept in a separate branch below the account, next to the one with
        // names and order, and under the same user key. That makes it possible to remove a find's
        // requests and leave its other entries.
        Vireo::HBPosition requests(w.GetFileUser().GetHBFile(),
            Vireo::DBCatalogCommon(w.GetFileUser().GetFile(), Vireo::DBCatalogKeys::kAccounts)
                    .MemberStorageKey(w.GetFileUser().GetUserAccountKey())
                + Vireo::KClientUserDataRequests + user);
        ASSERT_FALSE(requests.Delete(kept));
        // The list still holds the two finds loaded earlier, so it is emptied before the next load
        // is judged by it.
        list.clear();
        // A find without its request set is left out, yet the load as a whole reports no error.
        EXPECT_FALSE(admin.LoadSavedFinds(user, list));
        EXPECT_TRUE(list.empty());
        ASSERT_FALSE(admin.DeleteSavedFind(user, kept));
        EXPECT_FALSE(admin.GetNumSavedFinds(user, count));
        EXPECT_EQ(count, 0) << "never below zero";
    });
}

// Save Current Find stores the window's find for its account; the menu
// offers it and performs it in browse mode, or loads it in find mode;
// another account sees none.
TEST(RecentFindsTest, TheCurrentFindIsSavedForItsAccountAndPerformedFromTheMenu)
{
    WithPraxis([](const std::filesystem::path& path, TNDocWindow& w) {
        const std::string indent = unistring(5, u'\u00A0').ToUTF8();
        // With nothing saved there are five items: the two commands, a separator, the heading and
        // an indented placeholder. Later the find takes the placeholder's position, which is why
        // the tests look at the last item.
        EXPECT_EQ(SavedMenu(w), (std::vector<std::string> { "Save Current Find", "Edit Saved Finds…", "-",
                                    "Saved Finds", indent + "<None>" }));
        const int64_t beckers = Perform(w, { { u"LastName", "Becker" } });
        ASSERT_GT(beckers, 0);
        ASSERT_TRUE(AppCommandEnabled(&w, cmd::kSaveCurrentFind, Scripted::No));
        EXPECT_TRUE(AppCommandEnabled(&w, cmd::kEditSavedFinds, Scripted::No));
        // The add dialog runs inside the command, so its answer has to be queued first. Button 1
        // accepts the offered name.
        NSModalAnswers::push(PressInAddDialog(1));
        ASSERT_TRUE(AppExecuteCommand(&w, cmd::kSaveCurrentFind, Scripted::No, Confirm::Yes));
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "the add dialog ran";
        ASSERT_EQ(Saved(w).GetObjectList().size(), 1u);
        EXPECT_EQ(Saved(w).GetObjectList()[0]->GetDisplayName().ToUTF8(), "Becker");
        std::vector<uint8_t> count;
        // Here the count is checked in the file: the command writes it along with the find, unlike
        // the test helper Save.
        EXPECT_FALSE(SavedFindsNode(w).Get(Vireo::KCount, count));
        EXPECT_EQ(count, (std::vector<uint8_t> { 0, 0, 0, 1 }));

        EXPECT_EQ(SavedMenu(w).back(), indent + "Becker");
        // The full record set is shown, and checked to be larger, so that the count after the
        // command proves that the find ran.
        ASSERT_FALSE(w.GetDataEntryModel().ShowAllRecords());
        ASSERT_GT(w.GetRowSet()->GetRowCount(), beckers);
        ASSERT_TRUE(AppCommandEnabled(&w, SavedFindsManager::kGroup + 0, Scripted::No));
        EXPECT_TRUE(AppExecuteCommand(&w, SavedFindsManager::kGroup + 0, Scripted::No, Confirm::Yes));
        EXPECT_EQ(w.GetRowSet()->GetRowCount(), beckers) << "performed";
        EXPECT_EQ(Names(w).back(), "Becker") << "and remembered as a recent";

        // In find mode the requests are loaded, not performed.
        Perform(w, { { u"LastName", "Hoffmann" } });
        ASSERT_FALSE(w.SetUserMode(Vireo::DataEntryView::kFindMode));
        // Called for its effect: the menu's finds are listed again after the last find and the
        // change of mode, and then 0 refers to the saved Becker find.
        SavedMenu(w);
        EXPECT_TRUE(AppExecuteCommand(&w, SavedFindsManager::kGroup + 0, Scripted::No, Confirm::Yes));
        EXPECT_EQ(w.GetUserMode(), Vireo::DataEntryView::kFindMode);
        const auto& requests = w.GetDataEntryModel().GetFindRequests().GetRequests();
        // The window had just performed a Hoffmann find, so a single request with the single
        // criterion "Becker" shows that the saved requests replaced the earlier ones and were not
        // added to them.
        ASSERT_EQ(requests.size(), 1u);
        ASSERT_EQ(requests[0].criteria.size(), 1u);
        EXPECT_EQ(requests[0].criteria[0].text.ToUTF8(), "Becker");
        ASSERT_FALSE(w.SetUserMode(Vireo::DataEntryView::kBrowseMode));

        ASSERT_FALSE(Vireo::DBUserAccountCatalog(w.GetFileUser().GetFile()).CreateAccount(u"Clerk", u"pass", Vireo::KIndex));
        // The new account has to log in, so the file is closed and opened again under its name.
        // The third opening, as Admin, shows that the find was hidden from the clerk and not lost.
        Close(w);
        TNDocWindow* clerk = Reopen(path, u"Clerk", u"pass");
        ASSERT_NE(clerk, nullptr);
        EXPECT_TRUE(Saved(*clerk).GetObjectList().empty()) << "another account's saved find";
        EXPECT_EQ(SavedMenu(*clerk).back(), indent + "<None>");
        Close(*clerk);
        TNDocWindow* admin = Reopen(path);
        ASSERT_NE(admin, nullptr);
        EXPECT_EQ(SavedMenu(*admin).back(), indent + "Becker") << "kept in the file";
    });
}

// The finds menu holds the saved finds items, then the recent ones; the
// menu bar and toolbar menus get copies of it, and the director passes
// commands and the window's events to the managers of its file.
TEST(RecentFindsTest, TheDirectorCopiesTheFindsMenuAndPassesEventsToTheManagers)
{
    {
        // Before any file is open there is no finds menu to copy.
        ClientUserDataDirector fresh;
        XMenu* menu = XMenu::Create(1054, unistring());
        // There is neither a window nor a finds menu, so nothing is copied, and the call must not
        // create a menu either.
        fresh.AddFindsUserDataItems(nullptr, menu, false);
        EXPECT_EQ(fresh.GetFindsMenu(), nullptr);
        EXPECT_EQ(menu->GetItemCount(), 0);
        menu->Destroy();
    }
    WithPraxis([](const std::filesystem::path&, TNDocWindow& w) {
        ClientUserDataDirector& director = ClientUserDataDirector::Get();
        ASSERT_NE(director.GetFindsMenu(), nullptr);
        EXPECT_EQ(director.GetFindsMenu()->GetMenuID(), 1052);
        // Two listeners, one for each kind of list, so that a notice can be traced to the manager
        // that sent it.
        ListsHeard saved, recent;
        director.AddListener(ClientUserDataDirector::kSavedFinds, &saved);
        director.AddListener(ClientUserDataDirector::kRecentFinds, &recent);

        ASSERT_GT(Perform(w, { { u"LastName", "Becker" } }), 0);
        // The second find uses another field, so there are two recents, with Anna as the newer one
        // and therefore first in the menu.
        ASSERT_GT(Perform(w, { { u"FirstName", "Anna" } }), 0);
        EXPECT_GT(recent.count, 0) << "a performed find changes the recents";
        const std::string indent = unistring(5, u'\u00A0').ToUTF8();
        const std::string group = std::to_string(RecentFindsManager::kGroup);
        // The whole menu as one list: the saved finds' part without a find, then the recent ones.
        // The headings and the placeholder share the command 49325, and the recents count up from
        // their group's base.
        const std::vector<std::string> finds { "Save Current Find|51323|on", "Edit Saved Finds…|51322|on", "-|0|off",
            "Saved Finds|49325|on", indent + "<None>|49325|on", "Recent Finds|49325|on", indent + "Anna|" + group + "|on",
            indent + "Becker|" + std::to_string(RecentFindsManager::kGroup + 1) + "|on", "-|0|off",
            "Clear Recent Finds|50233|on" };

        // A menu that holds items gets the copies after them; clear first empties it.
        XMenu* menu = XMenu::Create(1054, unistring());
        // An item of its own shows where the copies go: after it when clear is false, and in its
        // place when clear is true.
        menu->InsertCommand(unistring(u"Find Mode"), 49158, 0);
        director.AddFindsUserDataItems(&w, menu, false);
        std::vector<std::string> expected { "Find Mode|49158|on" };
        expected.insert(expected.end(), finds.begin(), finds.end());
        EXPECT_EQ(Items(*menu), expected);
        EXPECT_EQ(director.GetMenuWindow(), &w);
        director.AddFindsUserDataItems(&w, menu, true);
        // The comparison holds the finds items once. Building twice without clearing the old
        // copies would have listed them double.
        EXPECT_EQ(Items(*menu), finds) << "the saved finds manager always rebuilds";

        // Every item by its own command; the recents as their group.
        director.UpdateEnablement(&w, menu);
        // The places follow the list above: 0 and 1 are the commands, 3 the saved heading, 6 Anna,
        // 7 Becker and 9 the clear command. The heading was on when it was copied and is switched
        // off by the update.
        std::vector<std::string> enabled = Items(*menu);
        EXPECT_EQ(enabled[0], "Save Current Find|51323|on");
        EXPECT_EQ(enabled[1], "Edit Saved Finds…|51322|on");
        EXPECT_EQ(enabled[3], "Saved Finds|49325|off");
        EXPECT_EQ(enabled[6], indent + "Anna|" + group + "|on");
        EXPECT_EQ(enabled[9], "Clear Recent Finds|50233|on");
        // Preview mode does not allow finds, so the same update has to switch the recents off.
        // Browse mode is restored before the rest of the test.
        ASSERT_FALSE(w.SetUserMode(Vireo::DataEntryView::kPreviewMode));
        director.UpdateEnablement(&w, menu);
        enabled = Items(*menu);
        EXPECT_EQ(enabled[6], indent + "Anna|" + group + "|off") << "no finds in preview mode";
        EXPECT_EQ(enabled[7], indent + "Becker|" + std::to_string(RecentFindsManager::kGroup + 1) + "|off");
        ASSERT_FALSE(w.SetUserMode(Vireo::DataEntryView::kBrowseMode));

        // Commands go to the manager that owns them; without a window nothing happens.
        EXPECT_FALSE(director.UpdateThisCommand(nullptr, cmd::kClearRecentFinds));
        director.HandleThisCommand(nullptr, cmd::kClearRecentFinds);
        // Both recents are still there, so the clear command without a window was dropped and not
        // sent to the manager of some other window.
        EXPECT_EQ(Recents(w).GetObjectList().size(), 2u);
        EXPECT_FALSE(director.UpdateThisCommand(&w, 49158)) << "not a finds command";
        // The same command is accepted with a window, since the finds menu was built for it and
        // there are recents to clear.
        EXPECT_TRUE(director.UpdateThisCommand(&w, cmd::kClearRecentFinds));

        // A layout switch and a catalogue change reach both managers.
        saved.count = recent.count = 0;
        ASSERT_FALSE(w.GotoLayout(2)) << "the Patients list";
        EXPECT_GT(saved.count, 0);
        EXPECT_GT(recent.count, 0);
        // After the switch the manager has forgotten which finds its items stood for, because
        // another layout may offer different ones.
        EXPECT_TRUE(Recents(w).GetMenuIDs().empty());
        // Asked for here for its effect, which is to build the finds menu again and fill the IDs.
        // Otherwise the check after the catalogue change would find them empty from before.
        director.GetFindsUserDataMenu(&w);
        ASSERT_FALSE(Recents(w).GetMenuIDs().empty());
        // Set back so that just the notices of the catalogue change are counted.
        recent.count = 0;
        File(w).OnCatalogChange(Vireo::DBCatalogKeys::kValueLists, Vireo::KNull);
        EXPECT_GT(recent.count, 0);
        EXPECT_TRUE(Recents(w).GetMenuIDs().empty());

        // The catalogue change emptied the IDs again, so the menu is rebuilt before the clear
        // command is sent.
        director.GetFindsUserDataMenu(&w);
        director.HandleThisCommand(&w, cmd::kClearRecentFinds);
        EXPECT_TRUE(Recents(w).GetObjectList().empty()) << "cleared through the director";
        // Both listeners are locals of this body and the director outlives it, so they are taken
        // off before the body ends.
        director.RemoveListener(ClientUserDataDirector::kSavedFinds, &saved);
        director.RemoveListener(ClientUserDataDirector::kRecentFinds, &recent);
        menu->Destroy();
    });
}

// Save Current Find asks for the name in the add dialog: a typed name is
// kept without its spaces as the user's, Cancel stores nothing, and with
// Option held the find is saved at once under the name its requests give.
TEST(RecentFindsTest, SaveCurrentFindAsksForTheNameUnlessOptionIsHeld)
{
    WithPraxis([](const std::filesystem::path&, TNDocWindow& w) {
        ASSERT_GT(Perform(w, { { u"LastName", "Becker" } }), 0);
        // A separate account object reads the names from the file, so the test checks the stored
        // finds and, next to them, the manager's list in memory.
        TNUserAccount account(w.GetFileUser());
        AddDialogSeen seen;
        // The spaces around the typed name have to go, and the star in the expectation shows that
        // the name counts as the user's.
        NSModalAnswers::push(PressInAddDialog(1, u"  My Beckers  ", &seen));
        ASSERT_TRUE(AppExecuteCommand(&w, cmd::kSaveCurrentFind, Scripted::No, Confirm::Yes));
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        EXPECT_EQ(seen.title, "Save Find");
        EXPECT_EQ(seen.name, "Becker") << "the name the requests give";
        EXPECT_TRUE(seen.advancedEnabled) << "Advanced opens the find requests dialog";
        EXPECT_EQ(SavedNames(account), (std::vector<std::string> { "My Beckers*" }));
        ASSERT_EQ(Saved(w).GetObjectList().size(), 1u);
        EXPECT_EQ(Saved(w).GetObjectList()[0]->GetDisplayName().ToUTF8(), "My Beckers");

        // Cancel: nothing stored, nothing counted, no alert.
        std::vector<uint8_t> count;
        NSModalAnswers::push(PressInAddDialog(2, u"Dropped"));
        ASSERT_TRUE(AppExecuteCommand(&w, cmd::kSaveCurrentFind, Scripted::No, Confirm::Yes));
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        EXPECT_EQ(SavedNames(account), (std::vector<std::string> { "My Beckers*" }));
        EXPECT_EQ(Saved(w).GetObjectList().size(), 1u);
        // Read again after Cancel: still 1, so the count was not raised before the dialog was
        // answered.
        EXPECT_FALSE(SavedFindsNode(w).Get(Vireo::KCount, count));
        EXPECT_EQ(count, (std::vector<uint8_t> { 0, 0, 0, 1 }));

        // OK with the name left as shown keeps it as the requests' name.
        NSModalAnswers::push(PressInAddDialog(1));
        ASSERT_TRUE(AppExecuteCommand(&w, cmd::kSaveCurrentFind, Scripted::No, Confirm::Yes));
        EXPECT_EQ(SavedNames(account), (std::vector<std::string> { "My Beckers*", "Becker" }));

        // Option held: no dialog.
        NSKeyboardState::noteEvent(*NSEvent::keyEvent(NSEventTypeFlagsChanged, {}, NSEventModifierFlagOption, 0, 0, "", "", false, 58));
        // Makes sure that the event was taken as Option being held. If it was not, the command
        // would open a dialog for which no answer is queued.
        ASSERT_TRUE(XKeyState(58));
        // The result is kept and checked after the keyboard state was reset. A failing ASSERT in
        // between would leave Option held for the tests that follow.
        const bool saved = AppExecuteCommand(&w, cmd::kSaveCurrentFind, Scripted::No, Confirm::Yes);
        NSKeyboardState::reset();
        ASSERT_TRUE(saved);
        // A second "Becker" is stored: saved finds with the same name and requests stand side by
        // side, whereas the recents keep such a find once.
        EXPECT_EQ(SavedNames(account), (std::vector<std::string> { "My Beckers*", "Becker", "Becker" }));
        EXPECT_FALSE(SavedFindsNode(w).Get(Vireo::KCount, count));
        EXPECT_EQ(count, (std::vector<uint8_t> { 0, 0, 0, 3 }));
    });
}

// The manage dialog's list: orders by name, stored and custom, a drag
// makes the order custom, deleted rows leave the store; OK stores the
// order.
TEST(RecentFindsTest, TheSavedFindsListSortsMovesAndDeletesItsRows)
{
    WithPraxis([](const std::filesystem::path&, TNDocWindow& w) {
        TNUserAccount admin(File(w));
        ASSERT_FALSE(admin.Open());
        const auto becker = Save(admin, RequestsOf(w, u"LastName", "Becker"));
        Save(admin, RequestsOf(w, u"LastName", "Hoffmann"), "Mine");
        const auto aok = Save(admin, RequestsOf(w, u"InsuranceCarrier", "AOK"));
        ASSERT_FALSE(admin.PutNumSavedFinds(admin.GetCurrentUsernameKey(), 3));
        ASSERT_FALSE(admin.Commit());
        // The finds were stored through an account object, past the manager, so the manager has to
        // read them before the dialog's list can show them.
        Saved(w).ReloadSavedFindsFromDisk(File(w));

        SavedFindsDialogExpert expert(w, Saved(w));
        CUDSavedFindsListData& list = expert.GetSavedFindsList();
        // Reads the rows at the moment of the call, so the same lambda shows the list after each
        // sort, move and delete.
        auto names = [&list] {
            std::vector<std::string> out;
            for (int row = 0; row < list.GetItemCount(); ++row)
                out.push_back(list.GetItemText(row, 0).ToUTF8());
            return out;
        };
        list.RebuildList();
        EXPECT_EQ(names(), (std::vector<std::string> { "Becker", "Mine", "AOK" })) << "stored order";
        EXPECT_EQ(list.GetItemText(2, 1).ToUTF8(), Saved(w).GetObjectList()[2]->GetDisplayDescription().ToUTF8());
        // Sorting by column 0, the name, with 1 for ascending. The call further down passes 0
        // there and gets the names in descending order.
        ASSERT_TRUE(list.Sort(0, 1, 0));
        EXPECT_EQ(names(), (std::vector<std::string> { "AOK", "Becker", "Mine" }));
        // The sort kinds are counted from kOrderSortBase, so the list takes either a column or a
        // kind through the same argument.
        ASSERT_TRUE(list.Sort(CUDSavedFindsListData::kOrderSortBase, 0, 0));
        EXPECT_EQ(names(), (std::vector<std::string> { "Mine", "Becker", "AOK" })) << "by name, descending";
        // Column 1 is the description and cannot be sorted by. It is refused in the same way as
        // numbers that name no column.
        for (int refused : { -1, 1, 99 })
            EXPECT_FALSE(list.Sort(refused, 1, 0)) << refused;

        // A drag while viewing by name: the order becomes custom.
        ASSERT_TRUE(list.Sort(0, 1, 0));
        // The list reads AOK, Becker, Mine; taking row 0 to place 2 gives Becker, Mine, AOK. What
        // was shown before the drag is the start for the custom order, not the stored one.
        ASSERT_TRUE(list.MoveItem(0, 2));
        EXPECT_EQ(list.GetSortOrder(), uint32_t(TNUserAccount::kCustomOrder));
        EXPECT_EQ(names(), (std::vector<std::string> { "Becker", "Mine", "AOK" }));
        list.RefreshList();
        EXPECT_EQ(names(), (std::vector<std::string> { "Becker", "Mine", "AOK" })) << "the custom order is kept";

        // Deleting a row removes its saved find in the open edit.
        ASSERT_FALSE(expert.GetAccount().Open());
        // One row from row 1 on, which is "Mine". A negative row or a count of zero, tried below,
        // is refused.
        ASSERT_TRUE(list.DeleteItem(1, 1));
        list.RefreshList();
        EXPECT_EQ(names(), (std::vector<std::string> { "Becker", "AOK" }));
        // Read through the other account object and before the edit is committed, so the deletion
        // is already in effect for both.
        EXPECT_EQ(SavedNames(admin), (std::vector<std::string> { "Becker", "AOK" }));
        EXPECT_FALSE(list.DeleteItem(-1, 1));
        EXPECT_FALSE(list.DeleteItem(0, 0));

        // The argument true stands for OK: the order is stored and the open edit is ended, which
        // the next line checks.
        expert.OnManageSaveProperties(true);
        EXPECT_FALSE(expert.AccountIsOpen());
        uint32_t kind = 0;
        std::vector<Vireo::HBAbstractKey> order;
        EXPECT_FALSE(admin.LoadSavedFindsOrder(kind, order));
        EXPECT_EQ(kind, uint32_t(TNUserAccount::kCustomOrder));
        // The key of the deleted find is gone from the order, because the dialog writes the rows
        // it has. A delete through the account alone leaves the key in place.
        EXPECT_EQ(order, (std::vector<Vireo::HBAbstractKey> { becker, aok }));
        EXPECT_EQ(Saved(w).GetSortKind(), uint32_t(TNUserAccount::kCustomOrder));
    });
}

// Edit Saved Finds: duplicating and deleting the selected rows and OK keep
// the changes and count the finds; an addition is undone by Cancel after
// the question.
TEST(RecentFindsTest, EditSavedFindsKeepsItsChangesOnOKAndDropsThemOnCancel)
{
    WithPraxis([](const std::filesystem::path&, TNDocWindow& w) {
        ASSERT_GT(Perform(w, { { u"LastName", "Becker" } }), 0);
        NSModalAnswers::push(PressInAddDialog(1));
        ASSERT_TRUE(AppExecuteCommand(&w, cmd::kSaveCurrentFind, Scripted::No, Confirm::Yes));
        ASSERT_TRUE(AppCommandEnabled(&w, cmd::kEditSavedFinds, Scripted::No));
        TNUserAccount account(w.GetFileUser());

        // Filled by the dialogs' actions and checked after the command has returned, as the window
        // can no longer be asked by then.
        struct Seen {
            std::string title;
            std::vector<bool> buttons;
            NSInteger rows = 0, selected = -1;
        } seen;
        // Tags 140 to 143 are New, Edit, Duplicate and Delete, in this order, so the four flags
        // can be read as the row of buttons.
        auto buttons = [](NSWindow* window) {
            std::vector<bool> out;
            for (int tag = 140; tag <= 143; ++tag) {
                auto* button = NSDynamicCast<NSControl>(window->contentView()->viewWithTag(tag));
                out.push_back(button && button->isEnabled());
            }
            return out;
        };
        NSModalAnswer duplicate;
        duplicate.response = NSModalResponseStop;
        duplicate.action = [&](NSWindow* window) {
            ASSERT_NE(window, nullptr);
            auto* table = NSDynamicCast<NSTableView>(window->contentView()->viewWithTag(130));
            ASSERT_NE(table, nullptr);
            seen.title = window->title();
            // Noted before a row is selected, when New is the only button to be enabled.
            seen.buttons = buttons(window);
            table->selectRowIndexes({ 0 }, false);
            EXPECT_EQ(buttons(window), (std::vector<bool> { true, true, true, true })) << "one row selected";
            // The duplicate is added and selected while the dialog is open, so the rows and the
            // selection are read before the click on OK.
            CocoaPerformClick(window->contentView()->viewWithTag(142));
            seen.rows = table->numberOfRows();
            seen.selected = table->selectedRow();
            CocoaPerformClick(window->contentView()->viewWithTag(1));
        };
        NSModalAnswers::push(duplicate);
        ASSERT_TRUE(AppExecuteCommand(&w, cmd::kEditSavedFinds, Scripted::No, Confirm::Yes));
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        EXPECT_EQ(seen.title, "Edit Saved Finds");
        EXPECT_EQ(seen.buttons, (std::vector<bool> { true, false, false, false })) << "nothing selected";
        EXPECT_EQ(seen.rows, 2);
        EXPECT_EQ(seen.selected, 1) << "the copy is selected";
        EXPECT_EQ(SavedNames(account), (std::vector<std::string> { "Becker", "Becker" }));
        EXPECT_EQ(Saved(w).GetObjectList().size(), 2u);
        std::vector<uint8_t> count;
        EXPECT_FALSE(SavedFindsNode(w).Get(Vireo::KCount, count));
        // The command wrote the new number itself: one saved find and its copy.
        EXPECT_EQ(count, (std::vector<uint8_t> { 0, 0, 0, 2 }));

        // Delete takes every selected row, without a question.
        NSModalAnswer deleteBoth;
        deleteBoth.response = NSModalResponseStop;
        deleteBoth.action = [&](NSWindow* window) {
            ASSERT_NE(window, nullptr);
            auto* table = NSDynamicCast<NSTableView>(window->contentView()->viewWithTag(130));
            table->selectRowIndexes({ 0, 1 }, false);
            // With two rows selected Edit is off, while Duplicate and Delete stay on.
            seen.buttons = buttons(window);
            CocoaPerformClick(window->contentView()->viewWithTag(143));
            seen.rows = table->numberOfRows();
            CocoaPerformClick(window->contentView()->viewWithTag(1));
        };
        NSModalAnswers::push(deleteBoth);
        ASSERT_TRUE(AppExecuteCommand(&w, cmd::kEditSavedFinds, Scripted::No, Confirm::Yes));
        EXPECT_EQ(seen.buttons, (std::vector<bool> { true, false, true, true })) << "edit takes one row";
        EXPECT_EQ(seen.rows, 0);
        EXPECT_TRUE(SavedNames(account).empty());
        EXPECT_FALSE(SavedFindsNode(w).Get(Vireo::KCount, count));
        // A zero count is stored as a value; the entry is not removed with the last find.
        EXPECT_EQ(count, (std::vector<uint8_t> { 0, 0, 0, 0 }));

        // New… adds through the add dialog; Cancel asks and drops it.
        NSModalAnswer addThenCancel;
        addThenCancel.response = NSModalResponseStop;
        addThenCancel.action = [&](NSWindow* window) {
            ASSERT_NE(window, nullptr);
            // The click opens the add dialog on top of this one and returns when that has been
            // answered. The row count on the next line therefore includes the new find.
            CocoaPerformClick(window->contentView()->viewWithTag(140));
            seen.rows = NSDynamicCast<NSTableView>(window->contentView()->viewWithTag(130))->numberOfRows();
            CocoaPerformClick(window->contentView()->viewWithTag(2));
        };
        NSModalAnswers::push(addThenCancel);
        // Answers are used in the order in which dialogs open: the edit dialog, the add dialog
        // opened from it, and then the question that Cancel asks about the unsaved addition.
        NSModalAnswers::push(PressInAddDialog(1, u"Extra"));
        NSModalAnswers::push({ NSAlertFirstButtonReturn, 0, nullptr });
        ASSERT_TRUE(AppExecuteCommand(&w, cmd::kEditSavedFinds, Scripted::No, Confirm::Yes));
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "the question was asked";
        EXPECT_EQ(seen.rows, 1) << "the addition was listed";
        EXPECT_TRUE(SavedNames(account).empty());
        // The dialog had added the find to the manager's list, so dropping it in the file is not
        // enough; the list in memory must be empty too.
        EXPECT_TRUE(Saved(w).GetObjectList().empty()) << "read again";
        // Clears what a failed run may have left, so that the next test's dialogs do not take this
        // one's answers.
        NSModalAnswers::clear();
    });
}


// The texts of a column of the dialog's list.
std::vector<std::string> Cells(NSWindow* window, NSInteger tag, int column)
{
    std::vector<std::string> out;
    auto* table = NSDynamicCast<NSTableView>(window->contentView()->viewWithTag(tag));
    // A missing table or column gives an empty list, which then fails the comparison in the test
    // instead of crashing here.
    if (!table || !table->dataSource() || size_t(column) >= table->tableColumns().size())
        return out;
    for (NSInteger row = 0; row < table->numberOfRows(); ++row) {
        // The text is asked from the data source, row by row, so it does not depend on what is
        // drawn or scrolled into view.
        NSRef<NSObject> value
            = table->dataSource()->tableViewObjectValueForTableColumnRow(*table, table->tableColumns()[size_t(column)].get(), row);
        auto* text = NSDynamicCast<NSString>(value.get());
        // A cell without a string still takes its place as an empty text, so positions in the
        // result match the table's rows.
        out.push_back(text ? text->UTF8String() : "");
    }
    return out;
}

NSTableView* Table(NSWindow* window, NSInteger tag)
{
    return NSDynamicCast<NSTableView>(window->contentView()->viewWithTag(tag));
}

void Click(NSWindow* window, NSInteger tag) { CocoaPerformClick(window->contentView()->viewWithTag(tag)); }

// Which of the controls are enabled, as a string of 1 and 0.
std::string Enabled(NSWindow* window, std::initializer_list<NSInteger> tags)
{
    std::string out;
    for (NSInteger tag : tags) {
        auto* control = NSDynamicCast<NSControl>(window->contentView()->viewWithTag(tag));
        // A control that is missing counts as 0, and the digits follow the order of the tags:
        // "100" for 113, 114, 115 means that just 113 is enabled.
        out += control && control->isEnabled() ? '1' : '0';
    }
    return out;
}

std::string Text(NSWindow* window, NSInteger tag)
{
    auto* field = NSDynamicCast<NSControl>(window->contentView()->viewWithTag(tag));
    // The question mark tells a missing control from one whose text is empty.
    return field ? field->stringValue() : "?";
}

void Type(NSWindow* window, NSInteger tag, const char16_t* text)
{
    auto* field = NSDynamicCast<NSTextField>(window->contentView()->viewWithTag(tag));
    ASSERT_NE(field, nullptr);
    // The old text is selected first, so the new one replaces it and is not added to it.
    field->selectText();
    field->insertText(text);
}

// Selects the row of the list whose first column shows text.
void Pick(NSWindow* window, NSInteger tag, const std::string& text)
{
    const std::vector<std::string> rows = Cells(window, tag, 0);
    // The row is looked up by its text, so the tests do not rely on the order of the fields. The
    // first match is taken; without one, the assertion ends this helper but not the action that
    // called it.
    const auto it = std::find(rows.begin(), rows.end(), text);
    ASSERT_NE(it, rows.end()) << text;
    Table(window, tag)->selectRowIndexes({ NSInteger(it - rows.begin()) }, false);
}

NSModalAnswer Answer(std::function<void(NSWindow*)> action)
{
    NSModalAnswer answer;
    answer.response = NSModalResponseStop;
    // Wraps the test's action in a check for the window. The function object is copied into the
    // answer, but what it captured by reference must still exist when the dialog opens.
    answer.action = [action](NSWindow* window) {
        ASSERT_NE(window, nullptr);
        action(window);
    };
    return answer;
}

uint64_t LayoutAlias(TNDocWindow& w)
{
    return w.GetFileUser().GetSchema().FindTableAlias(w.GetLayout()->GetTableAliasKey());
}

std::vector<std::string> RequestTexts(const Vireo::DBRequestCursor& set)
{
    std::vector<std::string> out;
    for (const auto& request : set.GetRequests()) {
        // Gives a request as one line, such as "omit 1:Becker 1:Anna": the action, then repetition
        // and text of each criterion. The fields are not part of it.
        std::string text = request.omit ? "omit" : "find";
        for (const auto& c : request.criteria)
            text += " " + std::to_string(c.repetition) + ":" + c.text.ToUTF8();
        out.push_back(text);
    }
    return out;
}

// The requests dialog lists the set's requests; Delete takes the selected
// rows, Duplicate appends a copy, and Cancel after a change asks (2 stays).
TEST(RecentFindsTest, TheFindRequestsDialogListsDuplicatesAndDeletesRequests)
{
    WithPraxis([](const std::filesystem::path&, TNDocWindow& w) {
        const uint64_t last = Field(w, u"LastName");
        Vireo::DBRequestCursor set;
        // Five requests with a single criterion each. The first gets a second criterion whose
        // carriage return must show as a space, and the fifth, at index 4, is turned into an omit
        // request.
        for (const char16_t* name : { u"Becker", u"Hoffmann", u"Schulz", u"Weber", u"Koch" })
            set.AddRequest().Add(last, name);
        set.GetRequest(0)->Add(Field(w, u"InsuranceCarrier"), u"AOK\rplus");
        set.SetOmitState(4, true);

        struct {
            std::vector<std::string> actions, criteria, afterDelete, afterDuplicate;
            std::string none, two, one;
            NSInteger selected = -1;
        } seen;
        NSModalAnswers::push(Answer([&](NSWindow* window) {
            seen.actions = Cells(window, 105, 0);
            seen.criteria = Cells(window, 105, 1);
            // The tags 101 to 104 are New, Edit, Duplicate and Delete, and 105 is the list.
            // Without a selection New alone is enabled, hence "1000".
            seen.none = Enabled(window, { 101, 102, 103, 104 });
            // Rows 1 and 3 are Hoffmann and Weber. They are not next to each other, so the delete
            // has to take both without being misled by the rows that move up.
            Table(window, 105)->selectRowIndexes({ 1, 3 }, false);
            seen.two = Enabled(window, { 101, 102, 103, 104 });
            Click(window, 104);
            seen.afterDelete = Cells(window, 105, 1);
            // After the delete the selection is at row 1, where the first deleted row was and
            // where Schulz now stands.
            seen.selected = Table(window, 105)->selectedRow();
            seen.one = Enabled(window, { 101, 102, 103, 104 });
            Table(window, 105)->selectRowIndexes({ 0 }, false);
            Click(window, 103);
            seen.afterDuplicate = Cells(window, 105, 1);
            // The first Cancel is answered with the second button and the dialog stays open; the
            // second Cancel is answered with the first button and closes it. Both answers are
            // queued below in this order.
            Click(window, 2);
            Click(window, 2);
        }));
        NSModalAnswers::push({ NSAlertSecondButtonReturn, 0, nullptr });
        NSModalAnswers::push({ NSAlertFirstButtonReturn, 0, nullptr });
        CFindRequestsDlog dialog(w.GetFileUser(), set, LayoutAlias(w));
        EXPECT_EQ(dialog.DoModal(), 2);
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "Cancel asked twice";
        EXPECT_EQ(seen.actions, (std::vector<std::string> { "Find Records", "Find Records", "Find Records",
                                    "Find Records", "Omit Records" }));
        EXPECT_EQ(seen.criteria[0], "LastName: [Becker] and InsuranceCarrier: [AOK plus]");
        EXPECT_EQ(seen.criteria[4], "LastName: [Koch]");
        EXPECT_EQ(seen.none, "1000");
        EXPECT_EQ(seen.two, "1001") << "several rows: only Delete";
        EXPECT_EQ(seen.afterDelete, (std::vector<std::string> { seen.criteria[0], "LastName: [Schulz]", "LastName: [Koch]" }));
        EXPECT_EQ(seen.selected, 1) << "the first deleted row";
        EXPECT_EQ(seen.one, "1111");
        ASSERT_EQ(seen.afterDuplicate.size(), 4u);
        EXPECT_EQ(seen.afterDuplicate.back(), seen.criteria[0]);
        // Five requests, less two deleted, plus one copy make four. The dialog works on the
        // caller's set, so a caller that gets 2 back must not store this set.
        EXPECT_EQ(set.GetRequestCount(), 4u) << "committed changes stay in the set for the caller to drop";

        // A new find's one empty request is no row, nor is a new request
        // left without criteria.
        Vireo::DBRequestCursor fresh;
        // An empty request is what a new find begins with, so the set has a request while the list
        // shows no row.
        fresh.AddRequest();
        NSInteger rows = -1, afterNew = -1;
        NSModalAnswers::push(Answer([&](NSWindow* window) {
            rows = Table(window, 105)->numberOfRows();
            // New opens the edit dialog, which the second queued answer closes with OK and no
            // criteria. The click returns after that, so the row count already reflects it.
            Click(window, 101);
            afterNew = Table(window, 105)->numberOfRows();
            Click(window, 1);
        }));
        NSModalAnswers::push(Answer([&](NSWindow* window) { Click(window, 1); }));
        EXPECT_EQ(CFindRequestsDlog(w.GetFileUser(), fresh, LayoutAlias(w)).DoModal(), 1);
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        EXPECT_EQ(rows, 0);
        EXPECT_EQ(afterNew, 0);
        // On OK the requests without criteria are removed from the set, the one it began with
        // included.
        EXPECT_EQ(fresh.GetRequestCount(), 0u);
        NSModalAnswers::clear();
    });
}

// New opens the edit dialog on a new request: criteria are added from the
// field list, a field and repetition already there is refused (3054), a
// criterion left pending at OK is asked about (3201), and the action
// switches to omit. Cancel there drops the new request.
TEST(RecentFindsTest, TheEditRequestDialogAddsChangesAndRemovesCriteria)
{
    WithPraxis([](const std::filesystem::path&, TNDocWindow& w) {
        Vireo::DBRequestCursor set;
        set.AddRequest();
        struct {
            std::string explanation, buttonsAtStart, afterTyping, omitText, afterChange;
            std::vector<std::string> afterAdd, afterRemove, rows;
            size_t refusedAlerts = 0;
        } seen;
        // Prepared first because it is long, but queued second: the requests dialog opens before
        // it.
        NSModalAnswer edit = Answer([&](NSWindow* window) {
            seen.explanation = Text(window, 103);
            seen.buttonsAtStart = Enabled(window, { 113, 114, 115 });
            // Add is enabled when a field is picked and a text is typed. The states are noted
            // before and after to show the step from "000" to "100".
            Pick(window, 110, "LastName");
            Type(window, 111, u"Beck*");
            seen.afterTyping = Enabled(window, { 113, 114, 115 });
            Click(window, 113);
            // Column 2 of the criteria list holds the value; column 1, read later, holds the
            // field.
            seen.afterAdd = Cells(window, 112, 2);
            // The selected criterion edited and changed.
            Type(window, 111, u"Becker");
            // The added criterion stays selected. Its own text is being edited, so Change and
            // Remove are enabled and Add is not.
            seen.afterChange = Enabled(window, { 113, 114, 115 });
            Click(window, 114);
            // The same field and repetition again, with no criterion selected.
            Table(window, 112)->selectRowIndexes({}, false);
            Pick(window, 110, "LastName");
            Type(window, 111, u"Other");
            // The count of queued answers is taken inside the action. The refusing alert uses one,
            // so the difference is 1 if it was shown and 0 if the criterion was simply added.
            const size_t before = NSModalAnswers::count();
            Click(window, 113);
            seen.refusedAlerts = before - NSModalAnswers::count();
            // Another repetition is another criterion; then removed again.
            auto* repetition = NSDynamicCast<NSTextField>(window->contentView()->viewWithTag(117));
            repetition->selectText();
            repetition->insertText(u"2");
            Click(window, 113);
            // Read before the removal, while both criteria are listed. The one for repetition 2
            // appears as "LastName[?]".
            seen.afterRemove = Cells(window, 112, 1);
            // Remove takes the criterion that was just added and is still selected, so the changed
            // "Becker" is the one that stays.
            Click(window, 115);
            auto* action = NSDynamicCast<NSPopUpButton>(window->contentView()->viewWithTag(108));
            action->selectItemAtIndex(1);
            // Choosing an item from code does not send the pop-up's action, so a click follows to
            // let the dialog react to the choice.
            action->performClick(nullptr);
            seen.omitText = Text(window, 103);
            // Left pending at OK: answered 1, it is stored.
            Table(window, 112)->selectRowIndexes({}, false);
            Pick(window, 110, "FirstName");
            Type(window, 111, u"Anna");
            // A field and a text are entered but not added, so OK asks first. The answer 1 takes
            // the criterion in, and the dialog closes.
            Click(window, 1);
        });
        NSModalAnswers::push(Answer([&](NSWindow* window) {
            Click(window, 101);
            seen.rows = Cells(window, 105, 1);
            Click(window, 101);
            Click(window, 1);
        }));
        // The queue follows the order in which things open: the requests dialog, the edit dialog
        // from its first New, the two alerts within that, and the edit dialog from the second New.
        NSModalAnswers::push(edit);
        NSModalAnswers::push({ NSAlertFirstButtonReturn, 0, nullptr }); // 3054
        NSModalAnswers::push({ NSAlertFirstButtonReturn, 0, nullptr }); // 3201
        NSModalAnswers::push(Answer([&](NSWindow* window) { Click(window, 2); }));
        EXPECT_EQ(CFindRequestsDlog(w.GetFileUser(), set, LayoutAlias(w)).DoModal(), 1);
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        EXPECT_EQ(seen.explanation, "Find records when all of these criteria match:");
        EXPECT_EQ(seen.buttonsAtStart, "000");
        EXPECT_EQ(seen.afterTyping, "100");
        EXPECT_EQ(seen.afterAdd, (std::vector<std::string> { "Beck*" }));
        EXPECT_EQ(seen.afterChange, "011") << "the selected criterion's text changed";
        EXPECT_EQ(seen.refusedAlerts, 1u) << "3054 was shown";
        EXPECT_EQ(seen.afterRemove, (std::vector<std::string> { "LastName", "LastName[?]" }));
        EXPECT_EQ(seen.omitText, "Omit records when all of these criteria match:");
        EXPECT_EQ(seen.rows, (std::vector<std::string> { "LastName: [Becker] and FirstName: [Anna]" }));
        // The set itself is checked, not the list. "Beck*" was replaced by "Becker", repetition 2
        // is gone, the pending criterion is in, and the action is omit. The cancelled second
        // request left nothing.
        EXPECT_EQ(RequestTexts(set), (std::vector<std::string> { "omit 1:Becker 1:Anna" })) << "Cancel added nothing";
        NSModalAnswers::clear();
    });
}

// The table-occurrence pop-up offers the occurrences related to the set's:
// a criterion added on one of them keeps that occurrence, names it in the
// lists, and brings its fields back when selected.
TEST(RecentFindsTest, TheEditRequestDialogTakesCriteriaOnRelatedOccurrences)
{
    WithPraxis([](const std::filesystem::path&, TNDocWindow& w) {
        Vireo::DBSchema& schema = w.GetFileUser().GetSchema();
        const uint64_t appointments = schema.FindTableAlias(u"Appointments");
        Vireo::DBRequestCursor set;
        set.AddRequest().Add(Field(w, u"LastName"), u"Becker");
        struct {
            std::vector<std::string> occurrences, fieldsAfterPick, criteria, ownFields, fieldsOnSelect;
        } seen;
        NSModalAnswers::push(Answer([&](NSWindow* window) {
            auto* tables = NSDynamicCast<NSPopUpButton>(window->contentView()->viewWithTag(104));
            ASSERT_NE(tables, nullptr);
            // The titles are collected in the pop-up's order, because the test also checks that
            // the set's own occurrence comes first.
            for (NSInteger i = 0; i < tables->numberOfItems(); ++i)
                seen.occurrences.push_back(tables->itemAtIndex(i)->title);
            const auto at = std::find(seen.occurrences.begin(), seen.occurrences.end(), "Appointments");
            ASSERT_NE(at, seen.occurrences.end());
            tables->selectItemAtIndex(NSInteger(at - seen.occurrences.begin()));
            // As the selection alone sends no action, the click makes the dialog fill the field
            // list for the chosen occurrence.
            tables->performClick(nullptr);
            seen.fieldsAfterPick = Cells(window, 110, 0);
            Pick(window, 110, "ServiceCode");
            Type(window, 111, u"X0301");
            Click(window, 113);
            // The criterion on the other occurrence is listed with the occurrence's name in front,
            // while the set's own field stands without one.
            seen.criteria = Cells(window, 112, 1);
            // The patient's own criterion brings the patients' fields back.
            Table(window, 112)->selectRowIndexes({ 0 }, false);
            // Selecting a criterion switches the field list to that criterion's occurrence. It is
            // tried in both directions, so neither list can be a leftover from before.
            seen.ownFields = Cells(window, 110, 0);
            Table(window, 112)->selectRowIndexes({ 1 }, false);
            seen.fieldsOnSelect = Cells(window, 110, 0);
            Click(window, 1);
        }));
        // The edit dialog is run directly on request 0, without the requests dialog around it.
        EXPECT_EQ(CEditFindRequestsDlog(w.GetFileUser(), set, 0, LayoutAlias(w)).DoModal(), 1);
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        ASSERT_FALSE(seen.occurrences.empty());
        EXPECT_EQ(seen.occurrences.front(), "Patients") << "the set's own occurrence first";
        EXPECT_NE(std::find(seen.fieldsAfterPick.begin(), seen.fieldsAfterPick.end(), "ServiceCode"),
            seen.fieldsAfterPick.end());
        EXPECT_EQ(seen.criteria, (std::vector<std::string> { "LastName", "Appointments::ServiceCode" }));
        EXPECT_NE(std::find(seen.ownFields.begin(), seen.ownFields.end(), "LastName"), seen.ownFields.end());
        EXPECT_EQ(seen.fieldsOnSelect, seen.fieldsAfterPick) << "the selected criterion's occurrence";
        ASSERT_EQ(set.GetRequests()[0].criteria.size(), 2u);
        EXPECT_EQ(set.GetRequests()[0].criteria[1].occurrence, appointments);
        // A criterion on the set's own occurrence stores 0 instead of the occurrence's key, and
        // the dialog has to leave it that way.
        EXPECT_EQ(set.GetRequests()[0].criteria[0].occurrence, 0u);
        NSModalAnswers::clear();
    });
}

// An operator from the symbols menu goes in at the criterion's selection;
// a pair of quotes leaves the insertion point between them.
TEST(RecentFindsTest, TheSymbolsMenuInsertsAnOperatorAtTheSelection)
{
    WithPraxis([](const std::filesystem::path&, TNDocWindow& w) {
        Vireo::DBRequestCursor set;
        set.AddRequest().Add(Field(w, u"LastName"), u"x");
        // Kept in a variable, because the action calls InsertSymbol on it while the dialog is
        // running.
        CEditFindRequestsDlog dialog(w.GetFileUser(), set, 0, LayoutAlias(w));
        std::vector<std::string> texts;
        NSModalAnswers::push(Answer([&](NSWindow* window) {
            Type(window, 111, u"ab");
            // Queued just before the click on the symbols button, since the menu that opens there
            // takes its choice from the same queue.
            NSModalAnswers::push({ NSModalResponse(int32_t(0x80050000u + 2)), 0, nullptr }); // ">"
            Click(window, 109);
            texts.push_back(Text(window, 111));
            dialog.InsertSymbol(15); // "" matches the phrase
            // The quotes are in the text by now, and an operator index that does not exist must
            // change neither the text nor the insertion point.
            dialog.InsertSymbol(99); // no such operator
            // Inserted without selecting the text first, unlike in the helper Type. The letter
            // goes to the insertion point between the quotes, so ab>"" becomes ab>"z".
            NSDynamicCast<NSTextField>(window->contentView()->viewWithTag(111))->insertText(u"z");
            texts.push_back(Text(window, 111));
            Click(window, 2);
        }));
        EXPECT_EQ(dialog.DoModal(), 2);
        EXPECT_EQ(texts, (std::vector<std::string> { "ab>", "ab>\"z\"" }));
        NSModalAnswers::clear();
    });
}


// Advanced in Save Find opens the saved find's requests: a criterion
// changed there is stored, the generated name follows it, and the find
// chosen from the menu runs as edited.
TEST(RecentFindsTest, AdvancedEditsTheSavedFindsRequestsAndTheFindRunsAsEdited)
{
    WithPraxis([](const std::filesystem::path&, TNDocWindow& w) {
        // The find with "*" is performed first to learn its count. The Becker find comes after it
        // and is therefore the window's current find when the command runs.
        const int64_t named = Perform(w, { { u"LastName", "*" } });
        const int64_t beckers = Perform(w, { { u"LastName", "Becker" } });
        ASSERT_GT(beckers, 0);
        // The two counts must differ, or the last checks could not tell the edited find from the
        // original one.
        ASSERT_GT(named, beckers);
        struct {
            std::string advanced, nameBefore, nameAfter;
            std::vector<std::string> rows;
        } seen;
        NSModalAnswers::push(Answer([&](NSWindow* window) {
            seen.advanced = Enabled(window, { 130 });
            seen.nameBefore = Text(window, 120);
            // Opens the requests dialog, and from there the edit dialog. The click returns when
            // both are closed, so the name read on the next line is the one after the change.
            Click(window, 130);
            seen.nameAfter = Text(window, 120);
            Click(window, 1);
        }));
        NSModalAnswers::push(Answer([&](NSWindow* window) {
            Table(window, 105)->selectRowIndexes({ 0 }, false);
            // Edit opens the selected request in the third dialog; the rows read afterwards show
            // the changed value.
            Click(window, 102);
            seen.rows = Cells(window, 105, 1);
            Click(window, 1);
        }));
        NSModalAnswers::push(Answer([&](NSWindow* window) {
            Table(window, 112)->selectRowIndexes({ 0 }, false);
            // The selected criterion's text is replaced and confirmed with Change. Left as pending
            // text it would make OK ask a question, for which no answer is queued.
            Type(window, 111, u"*");
            Click(window, 114);
            Click(window, 1);
        }));
        ASSERT_TRUE(AppExecuteCommand(&w, cmd::kSaveCurrentFind, Scripted::No, Confirm::Yes));
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        EXPECT_EQ(seen.advanced, "1");
        EXPECT_EQ(seen.nameBefore, "Becker");
        EXPECT_EQ(seen.nameAfter, "*") << "the made name follows the requests";
        EXPECT_EQ(seen.rows, (std::vector<std::string> { "LastName: [*]" }));
        TNUserAccount account(w.GetFileUser());
        // There is no star: the name was still made from the requests, and so it could follow
        // them.
        EXPECT_EQ(SavedNames(account), (std::vector<std::string> { "*" }));

        const std::string indent = unistring(5, u'\u00A0').ToUTF8();
        ASSERT_EQ(SavedMenu(w).back(), indent + "*");
        ASSERT_FALSE(w.GetDataEntryModel().ShowAllRecords());
        EXPECT_TRUE(AppExecuteCommand(&w, SavedFindsManager::kGroup + 0, Scripted::No, Confirm::Yes));
        // The saved find gives the count of the "*" find, so its edited requests were stored and
        // not just shown.
        EXPECT_EQ(w.GetRowSet()->GetRowCount(), named);

        // Edit Saved Finds ▸ Edit… ▸ Advanced, then Cancel in the requests
        // dialog: the stored requests stay as they were.
        NSModalAnswers::push(Answer([&](NSWindow* window) {
            Table(window, 130)->selectRowIndexes({ 0 }, false);
            // Edit opens the add dialog for the selected find, and its Advanced button leads to
            // the requests dialog. The answers are queued in that order, with the question after
            // the delete as the last.
            Click(window, 141);
            Click(window, 1);
        }));
        NSModalAnswers::push(Answer([&](NSWindow* window) {
            Click(window, 130);
            Click(window, 1);
        }));
        NSModalAnswers::push(Answer([&](NSWindow* window) {
            Table(window, 105)->selectRowIndexes({ 0 }, false);
            Click(window, 104);
            Click(window, 2);
        }));
        NSModalAnswers::push({ NSAlertFirstButtonReturn, 0, nullptr });
        ASSERT_TRUE(AppExecuteCommand(&w, cmd::kEditSavedFinds, Scripted::No, Confirm::Yes));
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "Cancel asked after the delete";
        ASSERT_FALSE(w.GetDataEntryModel().ShowAllRecords());
        // The finds were read again after the dialog, so the menu is rebuilt before its first item
        // is used.
        SavedMenu(w);
        EXPECT_TRUE(AppExecuteCommand(&w, SavedFindsManager::kGroup + 0, Scripted::No, Confirm::Yes));
        // If the deletion of the request had been kept, the find could not give this count again.
        EXPECT_EQ(w.GetRowSet()->GetRowCount(), named);
        NSModalAnswers::clear();
    });
}

// The recent finds' manage dialog lists them with their keys; Delete drops
// the selected ones; emptying the list and Cancel keeps them, OK removes
// them. The add dialog shows one
// without letting its name be edited and keeps nothing.
TEST(RecentFindsTest, TheRecentFindsDialogsShowTheRecentsAndEmptyTheListOnlyOnOK)
{
    WithPraxis([](const std::filesystem::path&, TNDocWindow& w) {
        ASSERT_GT(Perform(w, { { u"LastName", "Becker" } }), 0);
        ASSERT_GT(Perform(w, { { u"LastName", "Hoffmann" } }), 0);
        RecentFindsManager& recents = Recents(w);
        const std::vector<std::string> names = Names(w);
        ASSERT_EQ(names, (std::vector<std::string> { "Becker", "Hoffmann" }));

        struct {
            std::string title, none, selected, emptied, hidden;
            std::vector<std::string> keys, marks, names, descriptions;
            NSInteger rows = -1;
        } seen;
        // Makes the same visit to the dialog twice with a different closing button. The button's
        // tag is captured by value, because the parameter is gone when the action runs; what was
        // seen is captured by reference.
        auto manage = [&](NSInteger close) {
            return Answer([&seen, close](NSWindow* window) {
                seen.title = window->title();
                seen.keys = Cells(window, 130, 0);
                seen.marks = Cells(window, 130, 1);
                seen.names = Cells(window, 130, 2);
                seen.descriptions = Cells(window, 130, 3);
                seen.none = Enabled(window, { 140, 141 });
                // The text is added to piece by piece below, so it is emptied for the second
                // visit.
                seen.hidden.clear();
                for (NSInteger tag : { 110, 120, 142, 143 })
                    seen.hidden += window->contentView()->viewWithTag(tag)->isHidden() ? '1' : '0';
                Table(window, 130)->selectRowIndexes({ 0 }, false);
                seen.selected = Enabled(window, { 140, 141 });
                // Tag 141 empties the whole list, whatever is selected, and 140 deletes the
                // selected rows. Afterwards there are no rows and both are disabled.
                Click(window, 141);
                seen.rows = Table(window, 130)->numberOfRows();
                seen.emptied = Enabled(window, { 140, 141 });
                Click(window, close);
            });
        };
        NSModalAnswers::push(manage(2));
        recents.DoManageDialog(w);
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "Cancel asks nothing";
        EXPECT_EQ(seen.title, "Clear Recent Finds");
        ASSERT_EQ(seen.keys.size(), 2u);
        for (const std::string& key : seen.keys)
            EXPECT_TRUE(!key.empty() && key.find_first_not_of("0123456789") == std::string::npos) << key;
        EXPECT_NE(seen.keys[0], seen.keys[1]);
        EXPECT_EQ(seen.marks, (std::vector<std::string> { "", "" }));
        EXPECT_EQ(seen.names, names);
        EXPECT_EQ(seen.descriptions[0], "Patients::LastName: [ Becker ]");
        EXPECT_EQ(seen.hidden, "1111") << "no view-by pop-up, no third and fourth button";
        // Without a selection there is nothing to delete, but the list can be emptied; a selected
        // row enables both.
        EXPECT_EQ(seen.none, "01");
        EXPECT_EQ(seen.selected, "11");
        EXPECT_EQ(seen.rows, 0);
        EXPECT_EQ(seen.emptied, "00");
        // The rows were removed in the dialog alone. Until OK the manager keeps its list, so
        // Cancel has nothing to bring back and asks no question.
        EXPECT_EQ(Names(w), names) << "Cancel keeps them";

        // Delete takes the selected ones only.
        NSInteger left = -1;
        NSModalAnswers::push(Answer([&](NSWindow* window) {
            Table(window, 130)->selectRowIndexes({ 0 }, false);
            Click(window, 140);
            // Read before OK, while the dialog still exists. The list runs from the oldest on, so
            // row 0 was Becker and Hoffmann is left.
            left = Table(window, 130)->numberOfRows();
            seen.names = Cells(window, 130, 2);
            Click(window, 1);
        }));
        recents.DoManageDialog(w);
        EXPECT_EQ(left, 1);
        EXPECT_EQ(seen.names, (std::vector<std::string> { "Hoffmann" }));
        EXPECT_EQ(Names(w), (std::vector<std::string> { "Hoffmann" }));

        NSModalAnswers::push(manage(1));
        recents.DoManageDialog(w);
        EXPECT_TRUE(Names(w).empty()) << "OK removes them";

        // The add dialog remembers the window's find first.
        ASSERT_GT(Perform(w, { { u"LastName", "Becker" } }), 0);
        std::string title, nameEnabled, advancedEnabled;
        std::vector<std::string> requests;
        NSModalAnswers::push(Answer([&](NSWindow* window) {
            title = window->title();
            nameEnabled = Enabled(window, { 120 });
            advancedEnabled = Enabled(window, { 130 });
            // Advanced shows the requests of the recent find in the requests dialog, which is why
            // a second answer is queued for it.
            Click(window, 130);
            Click(window, 1);
        }));
        NSModalAnswers::push(Answer([&](NSWindow* window) {
            requests = Cells(window, 105, 1);
            Click(window, 1);
        }));
        recents.DoAddDialog(w);
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        EXPECT_EQ(title, "Recent Find");
        EXPECT_EQ(nameEnabled, "0");
        EXPECT_EQ(advancedEnabled, "1");
        EXPECT_EQ(requests, (std::vector<std::string> { "LastName: [Becker]" }));
        // One entry: the find was remembered when it was performed, and showing it in the dialog
        // did not add it again.
        EXPECT_EQ(Names(w), (std::vector<std::string> { "Becker" })) << "nothing added or renamed";
        NSModalAnswers::clear();
    });
}

// The managing dialog lists the recents the finds menu would offer by
// their fields: the front desk sees neither the invoice find nor its row,
// and deleting the rows it sees leaves the find it cannot see in the file.
TEST(RecentFindsTest, ManageListsOnlyTheRecentsTheAccountMayRead)
{
    WithPraxis([](const std::filesystem::path& path, TNDocWindow& w) {
        Vireo::DBSchema& schema = w.GetFileUser().GetSchema();
        const uint64_t invoices = schema.FindTableAlias(u"Invoices");
        const uint64_t amount = schema.FindField(schema.GetAliasTable(invoices), u"Amount");
        ASSERT_NE(amount, 0u);
        ASSERT_GT(Perform(w, { { u"LastName", "Becker" } }), 0);
        ASSERT_FALSE(w.SetUserMode(Vireo::DataEntryView::kFindMode));
        // Put together by hand, as in the test of the offered recents, because Perform cannot name
        // a field of another occurrence.
        Vireo::DBRequestCursor requests;
        auto& request = requests.AddRequest();
        request.Add(Field(w, u"LastName"), u"Hoffmann");
        request.Add(amount, u"84.6", 1, invoices);
        w.GetDataEntryModel().GetFindRequests() = requests;
        w.GetControlMgr().ContinueButton(false, false, false);
        ASSERT_EQ(Names(w).size(), 2u);
        const std::string billed = Names(w).back();
        // A third find that both accounts may read is added after the invoice find. The hidden
        // find thus stands in the middle, and the rows the front desk sees no longer have the same
        // numbers as the manager's list.
        ASSERT_GT(Perform(w, { { u"LastName", "Hoffmann" } }), 0);
        ASSERT_EQ(Names(w), (std::vector<std::string> { "Becker", billed, "Hoffmann" }));
        Close(w);

        std::vector<std::string> listed;
        // The same answer is queued for each account. It writes to the shared list, which is
        // compared before the next account overwrites it.
        const auto listThenCancel = Answer([&](NSWindow* window) {
            listed = Cells(window, 130, 2);
            Click(window, 2);
        });
        const struct {
            const char16_t* account;
            const char16_t* password;
            std::vector<std::string> listed;
        } cases[] = {
            { u"Clinician", u"therapist", { "Becker", billed, "Hoffmann" } },
            { u"Front Desk", u"reception", { "Becker", "Hoffmann" } },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(unistring(c.account).ToUTF8());
            TNDocWindow* again = Reopen(path, c.account, c.password);
            ASSERT_NE(again, nullptr);
            NSModalAnswers::push(listThenCancel);
            Recents(*again).DoManageDialog(*again);
            EXPECT_EQ(NSModalAnswers::count(), 0u);
            EXPECT_EQ(listed, c.listed);
            Close(*again);
        }

        TNDocWindow* desk = Reopen(path, u"Front Desk", u"reception");
        ASSERT_NE(desk, nullptr);
        std::string emptyEnabled;
        NSModalAnswers::push(Answer([&](NSWindow* window) {
            // Row 1 is Hoffmann for the front desk, but it is number 2 in the manager's list,
            // where number 1 is the hidden find. Deleting by row number would remove the wrong
            // one.
            Table(window, 130)->selectRowIndexes({ 1 }, false);
            Click(window, 140);
            listed = Cells(window, 130, 2);
            emptyEnabled = Enabled(window, { 141 });
            Click(window, 1);
        }));
        Recents(*desk).DoManageDialog(*desk);
        EXPECT_EQ(listed, (std::vector<std::string> { "Becker" }));
        EXPECT_EQ(emptyEnabled, "1");
        // The hidden find stays; its name is made for the account that
        // loads it, so it may read "<No Access>" in place of the amount.
        const std::vector<std::string> kept = Names(*desk);
        ASSERT_EQ(kept.size(), 2u) << "the row shown was deleted";
        EXPECT_EQ(kept[0], "Becker");
        // The search starts and ends at position 0, so this tests how the name begins. The "and"
        // shows that it is the find with two criteria and not the plain Hoffmann find.
        EXPECT_EQ(kept[1].rfind("Hoffmann and ", 0), 0u) << kept[1];
        Close(*desk);
        NSModalAnswers::clear();
    });
}

// One open file, its account changed by logging in again, on a copy whose
// front desk may not read an appointment's diagnosis. The front desk
// remembers a find on a diagnosis: its text holds the access error in place
// of the field and its value. The clinician, who may read it, is offered
// the find with the value and without the error, and the front desk's own
// menu is the same before and after.
TEST(RecentFindsTest, RecentFindTextsAreMadeForTheAccountThatReadsThem)
{
    WithPraxis([](const std::filesystem::path&, TNDocWindow& w) {
        Vireo::DBSchema& schema = w.GetFileUser().GetSchema();
        const uint64_t appointments = schema.FindTableAlias(u"Appointments");
        const uint64_t table = schema.GetAliasTable(appointments);
        const uint64_t diagnosis = schema.FindField(table, u"Diagnosis");
        ASSERT_NE(diagnosis, 0u);
        // This find has no restricted field, so both accounts are offered it and it serves as the
        // constant part of the menus.
        ASSERT_GT(Perform(w, { { u"LastName", "Becker" } }), 0);
        const auto login = [&](const char16_t* account, const char16_t* password) {
            // The account changes while the file stays open. The director is told after the login
            // has succeeded, when the new account's rights are already in force.
            ASSERT_FALSE(w.GetSession().Relogin(w.GetFileUser(), Vireo::DBAuthenticationInfo(account, password)));
            ClientUserDataDirector::Get().OnUserLogin(&w);
        };
        const std::string denied = Vireo::DBError::GetErrorString(Vireo::DBError(Vireo::DBErr::kAccessDenied)).ToUTF8();
        // An empty text is found in every string, which would make the checks for a missing error
        // text fail and those for a present one pass.
        ASSERT_FALSE(denied.empty());

        login(u"Front Desk", u"reception");
        {
            Vireo::DBCatalog sets(w.GetFileUser().GetFile(), Vireo::DBCatalogKeys::kPrivileges);
            // The key is that of the account now logged in, so this changes the front desk's own
            // privilege set. It has to come after the login above.
            Vireo::DBPrivileges reception(sets, w.GetFileUser().GetPrivilegesKey());
            ASSERT_FALSE(reception.Open(true));
            ASSERT_FALSE(reception.SetFieldAccess(Vireo::HBAbstractKey::Serial(table),
                Vireo::HBAbstractKey::Serial(diagnosis), 1));
            // The change must be in force before the find below is remembered, as its text is made
            // with the rights of that moment.
            ASSERT_FALSE(reception.Commit(true, nullptr));
        }
        ASSERT_FALSE(w.SetUserMode(Vireo::DataEntryView::kFindMode));
        Vireo::DBRequestCursor requests;
        auto& request = requests.AddRequest();
        request.Add(Field(w, u"LastName"), u"Hoffmann");
        request.Add(diagnosis, u"F80.0", 1, appointments);
        w.GetDataEntryModel().GetFindRequests() = requests;
        // Remembered without being performed: the model holds the requests, and no name is given,
        // so the name is made from them for the front desk.
        Recents(w).OnSaveARecent(w, nullptr);
        ASSERT_EQ(Names(w).size(), 2u);
        EXPECT_NE(Names(w).back().find(denied), std::string::npos) << Names(w).back();
        EXPECT_EQ(Names(w).back().find("F80.0"), std::string::npos) << Names(w).back();
        const std::vector<std::string> desk = Offered(w);
        // The account that stored the find is not offered it either, since being allowed to read
        // the fields decides and not who made the entry.
        EXPECT_EQ(desk, (std::vector<std::string> { "Becker" }));

        login(u"Clinician", u"therapist");
        const std::vector<std::string> clinician = Offered(w);
        ASSERT_EQ(clinician.size(), 2u);
        // The diagnosis find is newer and stands first in the menu, and the Becker find follows
        // it.
        EXPECT_EQ(clinician.back(), "Becker");
        EXPECT_NE(clinician.front().find("F80.0"), std::string::npos) << clinician.front();
        EXPECT_EQ(clinician.front().find(denied), std::string::npos) << clinician.front();
        // The managing dialog's name and description columns likewise.
        std::vector<std::string> names, descriptions;
        NSModalAnswers::push(Answer([&](NSWindow* window) {
            names = Cells(window, 130, 2);
            descriptions = Cells(window, 130, 3);
            Click(window, 2);
        }));
        Recents(w).DoManageDialog(w);
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        ASSERT_EQ(names.size(), 2u);
        ASSERT_EQ(descriptions.size(), 2u);
        // The row is looked up by the value in its name. Names and descriptions come from the same
        // rows, so the position found here also picks the description.
        const auto diagnosed = std::find_if(names.begin(), names.end(),
            [](const std::string& name) { return name.find("F80.0") != std::string::npos; });
        ASSERT_NE(diagnosed, names.end());
        const std::string& description = descriptions[size_t(diagnosed - names.begin())];
        EXPECT_NE(description.find("Diagnosis"), std::string::npos) << description;
        EXPECT_NE(description.find("F80.0"), std::string::npos) << description;
        for (const std::string& text : names)
            EXPECT_EQ(text.find(denied), std::string::npos) << text;
        EXPECT_EQ(description.find(denied), std::string::npos) << description;

        login(u"Front Desk", u"reception");
        // Compared with the menu from before the clinician's login, so the texts made for the
        // clinician must not have been kept for the front desk.
        EXPECT_EQ(Offered(w), desk);
    });
}

// A saved or recent find chosen while leaving the active field must first
// run a trigger script is not performed then, but once the runtime
// performs the captured action.
TEST(RecentFindsTest, AFindChosenWhileATriggerMustRunIsPerformedAfterIt)
{
    WithPraxis([](const std::filesystem::path&, TNDocWindow& w) {
        constexpr Vireo::LayoutObject::Key kLastNameField = 4;
        const int64_t beckers = Perform(w, { { u"LastName", "Becker" } });
        ASSERT_GT(beckers, 0);
        // Saves the current Becker find. It is the one saved find, so the command at the group's
        // base refers to it.
        ASSERT_FALSE(Saved(w).OnSaveAFind(w, false));
        Vireo::ScriptRuntimeBase* runtime = w.GetFileUser().GetScriptRuntime();
        ASSERT_NE(runtime, nullptr);
        struct Case {
            const char* what;
            uint32_t command;
        };
        // The base command of each group stands for its first listed find. For the recents that is
        // the newest, here the Becker find in both rounds.
        for (const Case& c : { Case { "saved", SavedFindsManager::kGroup }, Case { "recent", RecentFindsManager::kGroup } }) {
            SCOPED_TRACE(c.what);
            // Done in each round, because the round before ends with the Becker records as the
            // found set.
            ASSERT_FALSE(w.GetDataEntryModel().ShowAllRecords());
            const int64_t all = w.GetRowSet()->GetRowCount();
            XMenu* menu = XMenu::Create(1052, unistring(u"x"));
            // The managers have to list their finds before a group command can refer to one. The
            // menu itself is not needed and goes at once.
            Saved(w).AddItemsToUIList(&w, menu);
            Recents(w).AddItemsToUIList(&w, menu);
            menu->Destroy();
            // The field is made active first and then marked as having a trigger to run, so
            // leaving it is what holds the find up.
            ASSERT_FALSE(w.GetDataEntryModel().GotoObject(kLastNameField));
            w.GetDataEntryModel().SetNextAnswerTriggerPending(true);
            // The command reports success although the find has not run; the unchanged count and
            // the pending trigger on the next lines show that it was put off.
            EXPECT_TRUE(AppExecuteCommand(&w, c.command, Scripted::No, Confirm::Yes));
            EXPECT_EQ(w.GetRowSet()->GetRowCount(), all) << "not performed yet";
            ASSERT_TRUE(runtime->IsTriggerPending());
            // Stands for the moment when the runtime gets to work. It performs the captured find,
            // and afterwards no trigger may be left pending.
            runtime->PerformTriggerActions(&w, nullptr, Vireo::TriggerState());
            EXPECT_FALSE(runtime->IsTriggerPending());
            EXPECT_EQ(w.GetRowSet()->GetRowCount(), beckers) << "performed after the trigger";
        }
    });
}

}
