/*
 * Checks how a list of catalogue members, its view-by pop-up and a value-list pop-up stay in step
 * with the catalogue they show. The tests work on a new file with five value lists, reach the
 * catalogue through the file user, and compare the rows shown with strings of joined names. A sort
 * or a move goes from the list into the catalogue, and the stored ordering byte is read back
 * through a separate SQLite connection. Changes come back to the list through SetCatalog,
 * RebuildList, the change broadcaster or simply the next reading of the rows. Expected rows depend
 * on what earlier steps of the same test stored, so the order of statements matters.
 */
#include "NewFileFixture.h"

#include "dialogs/TNCatalogListData.h"
#include "dialogs/TNValueListPopup.h"
#include "dialogs/TNViewOrderMediator.h"
#include "Plinth/Task.h"
#include "framework/CMacComboBox.h"
#include "framework/CMacListCtrl.h"
#include "framework/XDialog.h"
#include "framework/XMenu.h"
#include "framework/CatalogChangeBroadcaster.h"

#include "AppKit/NSPopUpButton.h"
#include "Stratum/DBCatalogMember.h"
#include "Stratum/DBSchema.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNSession.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using Vireo::DBCatalog;
using Vireo::HBAbstractKey;

namespace {

constexpr unsigned kNumberDialog = 1498;
constexpr short kPopup = tn::test::ListDialog::kPopup;

// The pop-up 1020 as a value-list pop-up.
class PopupDialog : public XDialog {
public:
    // The control's class is registered in the constructor, before a test calls CreateDialog, so
    // that the window is built with a TNValueListPopup under this id. PopUp() gives null if the
    // item has another class.
    PopupDialog() : XDialog(kNumberDialog, nullptr, nullptr)
    {
        AddCtlDynamic(unsigned(kPopup), MAC_RUNTIME_CLASS(TNValueListPopup));
    }
    TNValueListPopup* PopUp() { return MAC_DYNAMIC_DOWNCAST(TNValueListPopup, GetDlgItem(unsigned(kPopup))); }
};

// Records the kind of each notification in order of arrival. The cast is unchecked, so attach it
// just to objects that send XListDataNotification. It must be removed from the list before it goes
// out of scope, as the tests declare it after the list and it is destroyed first.
class KindRecorder : public XObserver {
public:
    void OnNotify(XAspect* aspect) override { kinds.push_back(static_cast<XListDataNotification*>(aspect)->GetKind()); }
    std::vector<int> kinds;
};

// A value-list catalogue of a new file with the members A to E, made in
// that order.
class CatalogListTest : public tn::test::NewFileFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first, because Catalog() goes through the file user. Afterwards
        // keys[0] is A and keys[4] is E; the tests use these indexes as the members' numbers,
        // whatever row a member is shown in.
        NewFileFixture::SetUp();
        for (const char16_t* name : { u"A", u"B", u"C", u"D", u"E" }) {
            HBAbstractKey key;
            ASSERT_FALSE(Catalog().CreateMember(name, key));
            keys.push_back(key);
        }
    }
    DBCatalog& Catalog() { return fu->GetSchema().GetValueListCatalog(); }
    // Joins the text of column 2 without a separator, so a whole order fits one string such as
    // "EDCBA". Names in a test must stay distinguishable when run together.
    static std::string Rows(const TNCatalogListData& list)
    {
        std::string s;
        for (int row = 0; row < list.GetItemCount(); ++row)
            s += list.GetItemText(row, 2).ToUTF8();
        return s;
    }
    // The ordering byte as the file holds it.
    int StoredByte()
    {
        // A second, read-only connection sees just what has been committed, so a change still
        // pending in the session does not show here. The result is -1 when there is no row or the
        // value is not exactly one byte long.
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(FilePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT v FROM store WHERE k = ?", -1, &st, nullptr);
        // The storage key of KUnknown stands for the catalogue itself rather than for one of its
        // members; the ordering column is appended to it.
        const std::vector<uint8_t> k = (Catalog().MemberStorageKey(Vireo::KUnknown) + Vireo::KLastViewOrdering).Bytes();
        sqlite3_bind_blob(st, 1, k.data(), int(k.size()), SQLITE_TRANSIENT);
        int value = -1;
        // The step must come before the column calls, and the length is checked before the first
        // byte is read.
        if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_bytes(st, 0) == 1)
            value = static_cast<const uint8_t*>(sqlite3_column_blob(st, 0))[0];
        sqlite3_finalize(st);
        sqlite3_close(db);
        return value;
    }
    // The numbers are indexes into keys, thus creation order, not rows of the list.
    void Select(TNCatalogListData& list, std::initializer_list<int> members)
    {
        TNCatalogListData::KeyList selection;
        for (int m : members)
            selection.emplace_back(keys[size_t(m)]);
        list.SelectItemKeys(selection);
    }

    std::vector<HBAbstractKey> keys;
};

}

TEST_F(CatalogListTest, ShowsTheStoredOrderingOfTheFirstCatalogAndKeepsItForTheNext)
{
    ASSERT_FALSE(Catalog().SetMemberName(keys[0], u"Zulu"));
    // The low bits hold the ordering and 0x80 marks descending: 0x82 is ordering 2, by name, from
    // last to first. With A renamed to Zulu, the ascending names B C D E Zulu become Zulu E D C B.
    ASSERT_FALSE(Catalog().SetMemberDataSwapped(Vireo::KLastViewOrdering, uint8_t(0x82)));
    TNCatalogListData list(&Catalog(), dialog.List());
    EXPECT_EQ(list.GetItemCount(), 0) << "nothing before SetCatalog";
    EXPECT_EQ(list.GetItemText(0, 2).ToUTF8(), "");
    list.SetCatalog(&Catalog());
    EXPECT_EQ(list.GetSortSubItem(), 2);
    EXPECT_FALSE(list.SortAscending());
    EXPECT_EQ(Rows(list), "ZuluEDCB") << "by name, descending";
    EXPECT_EQ(list.GetItemIndex(keys[0]), 0) << "the last member by name is the first row";
    EXPECT_EQ(list.GetItemIndex(keys[1]), 4);
    EXPECT_EQ(list.GetItemIndex(HBAbstractKey::Serial(999)), -1);
    HBAbstractKey key;
    // Five members fill rows 0 to 4, so row 5 is the first one outside. The call fails and leaves
    // KUnknown in the key.
    EXPECT_FALSE(list.GetItemKey(5, key));
    EXPECT_EQ(key, Vireo::KUnknown);
    EXPECT_EQ(list.GetItemText(0, 0).ToUTF8(), "Zulu");
    EXPECT_EQ(list.GetItemText(0, 3).ToUTF8(), "");
    EXPECT_EQ(list.GetItemImage(0, 2), 0);
    EXPECT_EQ(list.GetItemImage(0, 3), -2);

    // A second catalogue in the same file, under another key. Its stored ordering is 1, so a list
    // that read it again would switch from 2 to 1.
    DBCatalog other(fu->GetFile(), HBAbstractKey::Byte(0x61));
    HBAbstractKey only;
    ASSERT_FALSE(other.CreateMember(u"Only", only));
    ASSERT_FALSE(other.SetMemberDataSwapped(Vireo::KLastViewOrdering, uint8_t(1)));
    list.SetCatalog(&other);
    EXPECT_EQ(list.GetSortSubItem(), 2) << "a second catalogue keeps the list's ordering";
    EXPECT_EQ(Rows(list), "Only");
}

TEST_F(CatalogListTest, SortsOnlyByTheCatalogsOrderingsAndStoresTheChoice)
{
    TNCatalogListData list(&Catalog(), dialog.List());
    list.SetCatalog(&Catalog());
    EXPECT_EQ(list.GetSortSubItem(), 1) << "nothing stored: by creation";
    // Refused columns must leave both the ordering and the direction as they were, although the
    // call asks for descending.
    for (int column : { 0, 6, 1000 }) {
        EXPECT_FALSE(list.Sort(column, false, false)) << column;
        EXPECT_EQ(list.GetSortSubItem(), 1);
        EXPECT_TRUE(list.SortAscending());
    }
    // Sorting alone is not what this test relies on for storing: SaveViewOrder follows each sort.
    // Ordering 2 descending is written as 0x80 + 2 = 0x82, ordering 4 ascending as plain 4.
    ASSERT_TRUE(list.Sort(2, false, false));
    EXPECT_EQ(Rows(list), "EDCBA");
    list.SaveViewOrder();
    EXPECT_EQ(StoredByte(), 0x82);
    ASSERT_TRUE(list.Sort(4, true, false));
    list.SaveViewOrder();
    EXPECT_EQ(StoredByte(), 4);

    TNCatalogListData empty(nullptr, dialog.List());
    EXPECT_FALSE(empty.Sort(2, true, false)) << "no catalogue";
    EXPECT_EQ(empty.GetSortSubItem(), 4);
}

TEST_F(CatalogListTest, MovedMembersEndUpTogetherNextToTheDropMember)
{
    struct Case {
        std::initializer_list<int> moved;
        bool after;
        int drop;
        const char* result;
    };
    // The drop number is a row counted before the move. For { 1, 4 } before 3, B and E are taken
    // out of ABCDE, leaving ACD, and go in front of D: ACBED. For { 0, 4 } after 2, BCD remains
    // and A and E follow C: BCAED.
    const Case cases[] = {
        { { 0, 1 }, true, 3, "CDABE" },
        { { 0, 1 }, false, 3, "CABDE" },
        { { 3, 4 }, false, 1, "ADEBC" },
        { { 1, 4 }, false, 3, "ACBED" },
        { { 0, 4 }, true, 2, "BCAED" },
    };
    for (const Case& c : cases) {
        // The cases share one catalogue, so the custom order left by the previous case is first
        // put back to creation order.
        auto creation = Catalog().MakeIterator(DBCatalog::kByCreation);
        ASSERT_FALSE(Catalog().RebuildOrdering(*creation, false));
        TNCatalogListData list(&Catalog(), dialog.List());
        list.SetCatalog(&Catalog());
        // From the second case on the stored ordering is 4, which SetCatalog would show. Sorting
        // by name gives ABCDE again, where row numbers and indexes into keys agree.
        ASSERT_TRUE(list.Sort(2, true, false));
        Select(list, c.moved);
        EXPECT_TRUE(list.MoveSelectedItems(c.after, c.drop, nullptr));
        EXPECT_EQ(Rows(list), c.result) << c.result;
        EXPECT_EQ(list.GetSortSubItem(), 4);
        EXPECT_EQ(StoredByte(), 4);
        TNCatalogListData::KeyList selected;
        list.GetSelectedItemKeys(selected, false, false);
        EXPECT_EQ(selected.size(), c.moved.size()) << "the moved members stay selected";
    }
    // Keys given out of their order are still placed in the order given.
    TNCatalogListData list(&Catalog(), dialog.List());
    list.SetCatalog(&Catalog());
    // Creation order gives ABCDE to start from. Without E and A that is BCD, and E, A go before C
    // in the order of the argument: BEACD.
    ASSERT_TRUE(list.Sort(1, true, false));
    ASSERT_TRUE(list.MoveKeys({ keys[4], keys[0] }, false, keys[2], true));
    EXPECT_EQ(Rows(list), "BEACD");
}

TEST_F(CatalogListTest, DraggingARowBuildsTheCustomOrderFromTheOrderShown)
{
    TNCatalogListData list(&Catalog(), dialog.List());
    list.SetCatalog(&Catalog());
    ASSERT_TRUE(list.Sort(2, false, false));
    ASSERT_EQ(Rows(list), "EDCBA");
    // Row 0 goes to row 2: EDCBA becomes DCEBA. The descending order shown is written out as the
    // custom order, which is then read ascending, so the rows do not flip.
    ASSERT_TRUE(list.MoveItem(0, 2));
    EXPECT_EQ(list.GetSortSubItem(), 4);
    EXPECT_TRUE(list.SortAscending());
    EXPECT_EQ(StoredByte(), 4);
    EXPECT_EQ(Rows(list), "DCEBA");
    auto custom = Catalog().MakeIterator(DBCatalog::kByCustomOrder);
    // GetIndexedMember counts from 1: the third of D C E B A is E, keys[4].
    EXPECT_EQ(custom->GetIndexedMember(3), keys[4]) << "stored in the catalogue, not only in the list";

    // While the dialog holds the catalogue open, a Cancel takes the move back.
    Catalog().SetDirectMode(false);
    KindRecorder recorder;
    list.AddObserver(&recorder);
    ASSERT_TRUE(list.MoveItem(4, 0));
    EXPECT_TRUE(Catalog().IsOpen());
    // A move is announced once as a moved row, not as a rebuild of the rows.
    EXPECT_EQ(recorder.kinds, std::vector<int> { kListRowMoved });
    EXPECT_EQ(Rows(list), "ADCEB");
    Catalog().Abort();
    list.RebuildList();
    EXPECT_EQ(Rows(list), "DCEBA");
    list.RemoveObserver(&recorder);
}

TEST_F(CatalogListTest, RebuildsOnlyForChangesOfItsOwnFilesCatalog)
{
    Vireo::DBFileUserPtr otherFile;
    ASSERT_FALSE(session.CreateFileUser(otherFile, dir / "Other.tnp12", { u"Admin", u"pw" }));
    auto* other = dynamic_cast<Vireo::TNFileUser*>(otherFile.get());
    ASSERT_NE(other, nullptr);
    TNCatalogListData list(&Catalog(), dialog.List());
    list.SetCatalog(&Catalog());
    KindRecorder recorder;
    list.AddObserver(&recorder);
    CatalogChangeBroadcaster& broadcaster = CatalogChangeBroadcaster::GetBroadcaster();
    HBAbstractKey added;
    ASSERT_FALSE(Catalog().CreateMember(u"F", added));
    // Both the file and the catalogue must match. Creating F has sent the recorder nothing either,
    // so the one rebuild counted below comes from the third broadcast.
    broadcaster.OnCatalogChange(*other, Vireo::DBCatalogKeys::kValueLists, added);
    broadcaster.OnCatalogChange(*fu, Vireo::DBCatalogKeys::kTables, added);
    EXPECT_TRUE(recorder.kinds.empty()) << "another file's catalogue, or another catalogue";
    broadcaster.OnCatalogChange(*fu, Vireo::DBCatalogKeys::kValueLists, added);
    // Counts rebuilds alone, so notifications of other kinds may arrive as well without failing
    // the test.
    EXPECT_EQ(std::count(recorder.kinds.begin(), recorder.kinds.end(), int(kListRowsRebuilt)), 1);
    EXPECT_EQ(Rows(list), "ABCDEF");
    list.RemoveObserver(&recorder);
    session.CloseFileUser(otherFile);
}

TEST_F(CatalogListTest, CancellingTheTaskWhileCollectingKeysGivesNone)
{
    TNCatalogListData list(&Catalog(), dialog.List());
    list.SetCatalog(&Catalog());
    Select(list, { 1, 3 });
    TNCatalogListData::KeyList selected;
    list.GetSelectedItemKeys(selected, false, false);
    EXPECT_EQ(selected, (TNCatalogListData::KeyList { keys[1], keys[3] }));
    Vireo::TaskHandler handler;
    Vireo::Task task(&handler, 0, true, 0, 2);
    task.Begin();
    // The abort is set before the call, and selected still holds B and D from the first call. An
    // empty result thus shows that a cancelled collection clears the caller's list instead of
    // leaving old keys in it.
    handler.SetAbort();
    list.GetSelectedItemKeys(selected, false, false, &task);
    EXPECT_TRUE(selected.empty());
    EXPECT_EQ(list.AddItem(keys[0], true), 0) << "repositioned: the row of the key";
}

TEST_F(CatalogListTest, TheViewByPopUpAndTheSortColumnFollowEachOther)
{
    NSView* content = dialog.GetContentView();
    ASSERT_NE(content, nullptr);
    auto* button = NSDynamicCast<NSPopUpButton>(content->viewWithTag(kPopup));
    ASSERT_NE(button, nullptr);
    for (const char* title : { "Creation", "Name", "Kind", "Custom" })
        button->addItemWithTitle(title);
    TNCatalogListData list(&Catalog(), dialog.List());
    ASSERT_FALSE(Catalog().SetMemberDataSwapped(Vireo::KLastViewOrdering, uint8_t(0x82)));
    list.SetCatalog(&Catalog());
    {
        // The mediator lives in this block so that its destruction can be tested: the sort after
        // the block must no longer move the pop-up.
        TNViewOrderMediator mediator(&list, &dialog, kPopup);
        for (int32_t item = 0; item < 4; ++item)
            mediator.Map(item, item + 1);
        mediator.OnInitDialog();
        EXPECT_EQ(button->indexOfSelectedItem(), 1) << "the stored ordering's item";
        button->selectItemAtIndex(0);
        // Item 0 maps to ordering 1. The descending direction from 0x82 remains, so creation order
        // is shown from its end: EDCBA.
        button->performClick(button);
        EXPECT_EQ(list.GetSortSubItem(), 1);
        EXPECT_FALSE(list.SortAscending()) << "the direction is kept";
        EXPECT_EQ(Rows(list), "EDCBA");
        ASSERT_TRUE(list.Sort(4, true, false));
        EXPECT_EQ(mediator.GetSelectedListSubItem(), 4);
        EXPECT_EQ(button->indexOfSelectedItem(), 3);
        // The list accepts ordering 5 although no item stands for it, so the selection stays on
        // Custom, item 3.
        ASSERT_TRUE(list.Sort(5, true, false));
        EXPECT_EQ(button->indexOfSelectedItem(), 3) << "an unmapped ordering leaves the pop-up";
    }
    ASSERT_TRUE(list.Sort(2, true, false)) << "the mediator gone, nothing observes";
    EXPECT_EQ(button->indexOfSelectedItem(), 3);
}

TEST_F(CatalogListTest, APopUpListsTheMembersInTheStoredOrderingAndMapsItemsToKeys)
{
    PopupDialog popups;
    ASSERT_EQ(popups.CreateDialog(), 1);
    TNValueListPopup* popup = popups.PopUp();
    ASSERT_NE(popup, nullptr);
    HBAbstractKey key;
    EXPECT_FALSE(popup->GetSelectedKey(key)) << "no catalogue, no choice";
    ASSERT_FALSE(Catalog().SetMemberName(keys[0], u"Zulu"));
    ASSERT_FALSE(Catalog().SetMemberDataSwapped(Vireo::KLastViewOrdering, uint8_t(0x82)));
    popup->SetCatalog(&Catalog());
    EXPECT_EQ(popup->GetCatalogOrder(), 2) << "the stored ordering, its direction ignored";
    // Each name is followed by a space, the last one included. The comma expression fills text
    // before it is converted.
    auto items = [&] {
        std::string s;
        Vireo::unistring text;
        for (int position = 0; position < popup->GetMenu()->GetItemCount(); ++position)
            s += (popup->GetMenu()->GetItemString(position, text), text.ToUTF8()) + " ";
        return s;
    };
    EXPECT_EQ(items(), "B C D E Zulu ");
    ASSERT_TRUE(popup->GetSelectedKey(key));
    EXPECT_EQ(key, keys[1]) << "the first member is chosen";
    popup->SetSelectByKey(keys[0]);
    // Menu selection counts from 1, with 0 for no selection, while GetItemString takes positions
    // from 0. Zulu at position 4 is therefore item 5.
    EXPECT_EQ(popup->GetMenuSelection(), 5);
    popup->SetSelectByKey(HBAbstractKey::Serial(999));
    EXPECT_EQ(popup->GetMenuSelection(), 0);
    EXPECT_FALSE(popup->GetSelectedKey(key));

    // A member added behind the menu: the choice is read as shown, then kept.
    popup->SetSelectByKey(keys[3]);
    HBAbstractKey added;
    ASSERT_FALSE(Catalog().CreateMember(u"Alpha", added));
    // D was item 3 of B C D E Zulu. With Alpha in front it is item 4, so the choice has to follow
    // the key and not the item number.
    ASSERT_TRUE(popup->GetSelectedKey(key));
    EXPECT_EQ(key, keys[3]);
    EXPECT_EQ(items(), "Alpha B C D E Zulu ");
    EXPECT_EQ(popup->GetMenuSelection(), 4);
    ASSERT_FALSE(Catalog().DeleteMember(keys[3]));
    EXPECT_FALSE(popup->GetSelectedKey(key)) << "a member deleted since is no choice";

    int16_t list = 0, index = 0;
    popup->SetDefineStringInfo(329, 1405);
    popup->GetDefineStringInfo(list, index);
    EXPECT_EQ(index, 1404) << "a new index alone changes nothing";
    EXPECT_FALSE(popup->IsDefineSelected());
    popups.DestroyWindow();
}

// The list keeps its members' names between rebuilds; every change of the
// catalogue shows, made by this session, dropped again, or made by another
// (once this session reads the file again, as its list of members does).
TEST_F(CatalogListTest, TheNamesShownFollowEveryChangeOfTheCatalogue)
{
    TNCatalogListData list(&Catalog(), dialog.List());
    list.SetCatalog(&Catalog());
    ASSERT_EQ(Rows(list), "ABCDE");
    Vireo::TNSession otherSession;
    Vireo::DBFileUserPtr otherFile;
    ASSERT_FALSE(otherSession.OpenFileUser(otherFile, { FilePath() }, nullptr, { u"Admin", u"pw" }));
    DBCatalog& otherCatalog = otherFile->GetSchema().GetValueListCatalog();
    HBAbstractKey made;
    struct Step {
        const char* what;
        std::function<void()> change;
        const char* rows;
    };
    // The steps run in order on one catalogue, and each expected string builds on the step before.
    // Nothing is stored as ordering, so rows stay in creation order and a renamed member keeps its
    // place.
    const Step steps[] = {
        { "renamed", [&] { ASSERT_FALSE(Catalog().SetMemberName(keys[1], u"Bee")); }, "ABeeCDE" },
        { "made after a rename", [&] { ASSERT_FALSE(Catalog().CreateMember(u"F", made)); }, "ABeeCDEF" },
        { "deleted", [&] { ASSERT_FALSE(Catalog().DeleteMember(keys[2])); }, "ABeeDEF" },
        { "renamed in a dropped change",
            [&] {
                ASSERT_FALSE(fu->GetFile().BeginSavepoint());
                ASSERT_FALSE(Catalog().SetMemberName(keys[3], u"Dx"));
                ASSERT_FALSE(Catalog().CreateMember(u"G", made));
                // Reading the rows inside the savepoint makes the list take up Dx and G. Only then
                // does dropping the savepoint show that such names do not stay behind.
                ASSERT_EQ(Rows(list), "ABeeDxEFG");
                ASSERT_FALSE(fu->GetFile().EndSavepoint(false));
            },
            "ABeeDEF" },
        { "renamed by another session",
            [&] {
                ASSERT_FALSE(otherCatalog.SetMemberName(keys[4], u"Ex"));
                // Called for its reading of the file, not for the count: it lets this session
                // notice what the other one wrote.
                Catalog().GetMemberCount();
            },
            "ABeeDExF" },
        { "made by another session",
            [&] {
                ASSERT_FALSE(otherCatalog.CreateMember(u"H", made));
                Catalog().GetMemberCount();
            },
            "ABeeDExFH" },
        { "renamed back", [&] { ASSERT_FALSE(Catalog().SetMemberName(keys[1], u"B")); }, "ABDExFH" },
    };
    for (const Step& step : steps) {
        step.change();
        // An ASSERT inside a lambda leaves just the lambda, so a failed change has to be caught
        // here before its rows are compared.
        ASSERT_FALSE(HasFatalFailure()) << step.what;
        EXPECT_EQ(Rows(list), step.rows) << step.what;
        // The rows are compared before and after the rebuild: the first shows that the list
        // follows the change by itself, the second that a rebuild comes to the same result.
        list.RebuildList();
        EXPECT_EQ(Rows(list), step.rows) << step.what << ", rebuilt";
        // A name asked by key is the stored one too.
        for (int row = 0; row < list.GetItemCount(); ++row) {
            HBAbstractKey key;
            ASSERT_TRUE(list.GetItemKey(row, key));
            EXPECT_EQ(list.GetNameText(key), Vireo::DBCatalogMember(Catalog(), key).GetName()) << step.what;
        }
    }
    otherSession.CloseFileUser(otherFile);
}
