// The file's recent finds on copies of the primary file: performed finds
// are remembered, kept across close and reopen, and performed again.
#include "ProgramShellFixture.h"

#include "app/AppCommand.h"
#include "app/AppUpdateCommand.h"
#include "app/TNAppFileUser.h"
#include "browse/RecentFindsManager.h"
#include "docwindow/ControlMgr.h"
#include "framework/XMenu.h"

#include "Stratum/DBAuthenticationInfo.h"
#include "Stratum/DBSchema.h"
#include "Stratum/HBFile.h"
#include "Stratum/HBPosition.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/DataEntryView.h"
#include "Trellis/TNRowSet.h"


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
    // A failed ASSERT leaves only this lambda; the quit scheduled below still ends Main.
    headless.at(0.2, [&] {
        TNDocWindow* window = OpenPraxis(dir);
        ASSERT_NE(window, nullptr);
        body(path, *window);
    });
    headless.at(0.4, [&] { ChooseMenuItem(57665); });
    app.Main(0, nullptr);
    EXPECT_FALSE(headless.horizonReached());
    // The hooks are set on the class, not on a window, so they are emptied once the program has
    // ended.
    TNDocWindow::SetDataEntryHooks({});
}

// The cast to a reference throws std::bad_cast if the window's file is of another type.
TNAppFileUser& File(TNDocWindow& w) { return dynamic_cast<TNAppFileUser&>(w.GetFileUser()); }

// Looked up through the window on each call, so after a reopen the tests get the manager of the
// newly opened file.
RecentFindsManager& Recents(TNDocWindow& w)
{
    auto* m = dynamic_cast<RecentFindsManager*>(File(w).GetRecentFindsManager());
    EXPECT_NE(m, nullptr);
    return *m;
}

uint64_t Field(TNDocWindow& w, const char16_t* name)
{
    Vireo::DBSchema& schema = w.GetFileUser().GetSchema();
    return schema.FindField(schema.FindTable(u"Patients"), name);
}

// Performs a find from find mode as the Perform Find button does; the
// number of records found.
int64_t Perform(TNDocWindow& w, std::vector<std::pair<const char16_t*, std::string>> criteria)
{
    // Find mode comes first, then the requests are replaced as a whole, then the button performs
    // them, so nothing from an earlier find is left in the criteria.
    EXPECT_FALSE(w.SetUserMode(Vireo::DataEntryView::kFindMode));
    Vireo::DBRequestCursor requests;
    // All criteria go into this one request.
    auto& request = requests.AddRequest();
    for (const auto& [field, text] : criteria)
        request.Add(Field(w, field), unistring::FromUTF8(text));
    w.GetDataEntryModel().GetFindRequests() = requests;
    w.GetControlMgr().ContinueButton(false, false, false);
    // -1 means there is no row set, which keeps that case apart from a find with zero records.
    return w.GetRowSet() ? w.GetRowSet()->GetRowCount() : -1;
}

// In the manager's own order, oldest first: the find performed last is at the back.
std::vector<std::string> Names(TNDocWindow& w)
{
    std::vector<std::string> out;
    for (const auto& f : Recents(w).GetObjectList())
        out.push_back(f->GetDisplayName().ToUTF8());
    return out;
}

// Finds the session's own pointer to the window's file by comparing addresses, because
// CloseFileUser is given that pointer and not a reference. Empty when the session does not list
// the file.
Vireo::DBFileUserPtr FileOf(TNDocWindow& w)
{
    std::vector<Vireo::DBFileUserPtr> files;
    w.GetSession().GetFileUserListCopy(files);
    for (auto& f : files)
        if (f.get() == &w.GetFileUser())
            return f;
    return {};
}

// Closes the file through its session. The tests use neither the window nor its file afterwards,
// so they must take what they still need from it before the call.
void Close(TNDocWindow& w)
{
    Vireo::TNSession& session = w.GetSession();
    Vireo::DBFileUserPtr file = FileOf(w);
    ASSERT_TRUE(file);
    EXPECT_FALSE(session.CloseFileUser(file));
}

// Opens the file already at path, whereas OpenPraxis first copies the primary file there; this is
// how a test sees what the last close stored.
TNDocWindow* Reopen(const std::filesystem::path& path)
{
    Vireo::DBError error;
    auto* w = dynamic_cast<TNDocWindow*>(CTNNovaApp::OpenDatabaseWindow(path, error, u"Admin", u"", false, false));
    EXPECT_FALSE(error) << error.Code();
    return w;
}

// The recents' keys that the closed file's index lists, oldest first.
std::vector<uint64_t> StoredIndex(const std::filesystem::path& path)
{
    // Opens the file a second time, apart from the program, so the tests call this only after
    // Close. Read-only, so that looking does not change what a later step compares.
    Vireo::HBFile file(path);
    EXPECT_FALSE(file.Open(Vireo::HBFile::kReadOnly));
    Vireo::HBPosition index(file, RecentFindsManager::GetKeyAtRoot() + Vireo::KIndex);
    std::vector<uint64_t> out;
    // The position comes from the entry's key and the recent from its value: an entry whose value
    // holds the bytes of Serial(77) is returned as 77.
    for (const auto& k : index.Keys()) {
        std::vector<uint8_t> v;
        EXPECT_FALSE(index.Get(k, v));
        out.push_back(Vireo::HBAbstractKey(v).GetSerialKeyValue());
    }
    return out;
}

// Follows one list through repeated finds, a close and reopen, the menu and clearing, each part
// starting from the state the one before left.
TEST(RecentFindsTest, PerformedFindsAreKeptAcrossCloseAndReopenAndPerformAgain)
{
    WithPraxis([](const std::filesystem::path& path, TNDocWindow& first) {
        // The count is kept to compare with the found set when the menu item performs this find
        // again; it must be above zero for that to mean anything.
        const int64_t beckers = Perform(first, { { u"LastName", "Becker" } });
        ASSERT_GT(beckers, 0);
        ASSERT_EQ(Names(first), (std::vector<std::string> { "Becker" }));
        // Both sides perform the find, so it runs twice; the counts must agree and the list must
        // grow by one entry only.
        EXPECT_EQ(Perform(first, { { u"LastName", "Hoffmann" } }), Perform(first, { { u"LastName", "Hoffmann" } }));
        EXPECT_EQ(Names(first), (std::vector<std::string> { "Becker", "Hoffmann" })) << "the same find is kept once";
        EXPECT_GT(Perform(first, { { u"LastName", "Wagner" } }), 0);
        // Repeating a remembered find moves it: Becker, Hoffmann, Wagner becomes Hoffmann, Wagner,
        // Becker, still three entries.
        Perform(first, { { u"LastName", "Becker" } });
        EXPECT_EQ(Names(first), (std::vector<std::string> { "Hoffmann", "Wagner", "Becker" })) << "moved to the top";

        Close(first);
        EXPECT_EQ(StoredIndex(path).size(), 3u);
        TNDocWindow* again = Reopen(path);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(Names(*again), (std::vector<std::string> { "Hoffmann", "Wagner", "Becker" }));

        // The menu offers them newest first; its items perform them.
        XMenu* menu = XMenu::Create(1052, unistring(u"x"));
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(Recents(*again).AddItemsToUIList(again, menu));
        unistring newest, clear;
        const int items = menu->GetItemCount();
        menu->GetItemString(1, newest);
        // Positions count from 0. Three finds make six items: one before them, the finds at 1 to
        // 3, and two after them, the last being the clear command.
        menu->GetItemString(5, clear);
        // Destroyed before the ASSERT below, which would otherwise leave the function with the
        // menu still alive.
        menu->Destroy();
        ASSERT_EQ(items, 6);
        // The item's text is the find's name indented by five no-break spaces.
        EXPECT_EQ(newest, unistring(5, u'\u00A0') + u"Becker");
        EXPECT_EQ(clear.ToUTF8(), "Clear Recent Finds");
        ASSERT_FALSE(again->SetUserMode(Vireo::DataEntryView::kBrowseMode));
        // Showing all records first makes sure that the count checked below comes from the menu
        // command and not from a found set left over.
        ASSERT_FALSE(again->GetDataEntryModel().ShowAllRecords());
        // Offset 0 is the newest find, Becker, although it stands last in the manager's list.
        EXPECT_TRUE(AppExecuteCommand(nullptr, RecentFindsManager::kGroup + 0, false, true));
        EXPECT_EQ(again->GetRowSet()->GetRowCount(), beckers) << "the same found set";
        EXPECT_EQ(Names(*again).back(), "Becker");
        // Performing a recent empties the menu's ids, so the clear command stays disabled until
        // AddItemsToUIList has run again.
        EXPECT_EQ(Recents(*again).GetMenuIDs().size(), 0u) << "the menu is rebuilt";

        // Clearing (offered once the menu was built again) empties the list
        // now and the file at its close.
        EXPECT_FALSE(AppCommandEnabled(again, RecentFindsManager::kClearCommand, false));
        XMenu* rebuilt = XMenu::Create(1052, unistring(u"x"));
        Recents(*again).AddItemsToUIList(again, rebuilt);
        // The menu itself is not needed; the call that filled it is what makes the clear command
        // available.
        rebuilt->Destroy();
        EXPECT_TRUE(AppExecuteCommand(again, RecentFindsManager::kClearCommand, false, true));
        EXPECT_TRUE(Names(*again).empty());
        // The stored index can be checked only after this close, which writes the emptied list.
        Close(*again);
        EXPECT_TRUE(StoredIndex(path).empty());
    });
}

TEST(RecentFindsTest, TheNewestTwentyFourAreKeptAndNamedRecentsStandApart)
{
    WithPraxis([](const std::filesystem::path& path, TNDocWindow& w) {
        // One find more than the 24 that are kept: the find for 1 drops out, which leaves 2 to 25.
        for (int id = 1; id <= 25; ++id)
            Perform(w, { { u"Id", std::to_string(id) } });
        std::vector<std::string> names = Names(w);
        ASSERT_EQ(names.size(), 24u);
        EXPECT_EQ(names.front(), "2");
        EXPECT_EQ(names.back(), "25");

        // A given name makes the same requests another recent.
        Vireo::DBRequestCursor requests;
        // The same criterion as the last find performed, so only the given name can set the two
        // recents apart.
        requests.AddRequest().Add(Field(w, u"Id"), u"25");
        w.GetDataEntryModel().GetFindRequests() = requests;
        const unistring given(u"Last one");
        // Saved under a name it counts as new, so the oldest, 2, drops out. The save without a
        // name then matches the existing 25 and moves it behind "Last one", which ends at index 22
        // of 24.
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
        // One item before the finds, ten finds and two items after them, though 24 are remembered.
        EXPECT_EQ(items, 1 + 10 + 2) << "the ten newest";

        Close(w);
        const std::vector<uint64_t> index = StoredIndex(path);
        ASSERT_EQ(index.size(), 24u);
        TNDocWindow* again = Reopen(path);
        ASSERT_NE(again, nullptr);
        // Compares the whole list, so the order must survive the reopen as well as the given name.
        EXPECT_EQ(Names(*again), names) << "the given name is stored";
        // Only the recents' own request sets stay in the file.
        Vireo::HBFile* status = File(*again).GetStatusStore();
        ASSERT_NE(status, nullptr);
        Vireo::HBPosition recents(*status, RecentFindsManager::GetKeyAtRecents());
        std::set<uint64_t> stored;
        // Request sets are children of this node under their serial keys; KSerNum is a child too
        // but no recent, so it is left out.
        for (const auto& k : recents.Children())
            if (k != Vireo::KSerNum)
                stored.insert(k.GetSerialKeyValue());
        // Equality works both ways: a set left behind by a dropped find such as 1 or 2 fails the
        // test, and so does an index entry without its set.
        EXPECT_EQ(stored, std::set<uint64_t>(index.begin(), index.end()));
    });
}

// Index entries 0, 1 and 2 are Becker, Hoffmann and Schulz; the first two are damaged and Schulz
// stays readable.
TEST(RecentFindsTest, DamagedStoredRecentsAreSkippedAndKeptAndReadOnlyFilesKeepTheirs)
{
    WithPraxis([](const std::filesystem::path& path, TNDocWindow& w) {
        Perform(w, { { u"LastName", "Becker" } });
        Perform(w, { { u"LastName", "Hoffmann" } });
        Perform(w, { { u"LastName", "Schulz" } });
        Close(w);
        std::vector<uint64_t> index = StoredIndex(path);
        ASSERT_EQ(index.size(), 3u);
        {
            // Damage: a short header, a criterion whose text runs past its
            // value, and an index entry naming no stored find.
            Vireo::HBFile file(path);
            ASSERT_FALSE(file.Open());
            const auto recents = RecentFindsManager::GetKeyAtRecents();
            // The path to the requests stored for one recent, given its key from the index.
            const auto node = [&](uint64_t key) { return recents + Vireo::HBAbstractKey::Serial(key) + Vireo::KRequests; };
            ASSERT_FALSE(file.Put(node(index[0]) + Vireo::HBAbstractKey::Byte(0), { 1, 0 }));
            ASSERT_FALSE(file.Put(node(index[1]) + Vireo::HBAbstractKey::Serial(1) + Vireo::HBAbstractKey::Serial(1),
                { 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0x7F, 0xFF, 0xFF, 0xFF, 0, 'A' }));
            Vireo::HBPosition(file, RecentFindsManager::GetKeyAtRoot() + Vireo::KIndex)
                .Put(Vireo::HBAbstractKey::Serial(9), Vireo::HBAbstractKey::Serial(77).Bytes());
            // Closed before the program opens the same file again.
            file.Close();
        }
        TNDocWindow* again = Reopen(path);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(Names(*again), (std::vector<std::string> { "Schulz" })) << "the readable one is offered";
        Perform(*again, { { u"LastName", "Wagner" } });
        // Taken before the close, because the read-only open below needs the session and the
        // window is no longer used by then.
        Vireo::TNSession& session = again->GetSession();
        Close(*again);
        // Read again after Wagner was added; this is the state the read-only part must leave
        // unchanged.
        index = StoredIndex(path);
        EXPECT_EQ(index.size(), 4u) << "the damaged ones are kept in the file";

        // Read-only: what is stored stays as it is.
        Vireo::DBFileUserPtr user;
        // Opened through the session because Reopen has no parameter for the read-only mode; the
        // window is then made over the file user this returns.
        ASSERT_FALSE(session.OpenFileUser(user, { path }, nullptr,
            Vireo::DBAuthenticationInfo(u"Admin", u""), Vireo::HBFile::kReadOnly, nullptr));
        auto* readOnly = dynamic_cast<TNDocWindow*>(
            CTNNovaApp::OpenDatabaseWindow(dynamic_cast<Vireo::TNFileUser&>(*user), false));
        // The test's own pointer is given up here; Close later gets one from the session's list.
        user.reset();
        ASSERT_NE(readOnly, nullptr);
        EXPECT_TRUE(File(*readOnly).IsReadOnly());
        EXPECT_EQ(Names(*readOnly), (std::vector<std::string> { "Schulz", "Wagner" }));
        Perform(*readOnly, { { u"LastName", "Becker" } });
        // The damaged Becker entry is not in the list, so this find is added as a third one
        // instead of moving an old one up.
        EXPECT_EQ(Names(*readOnly).size(), 3u) << "remembered while open";
        Close(*readOnly);
        // Compares keys and order, not just the number, so neither the new find nor a reordering
        // may have reached the file.
        EXPECT_EQ(StoredIndex(path), index);
    });
}

}
