/*
 * Checks the menus of the catalogue pop-ups: tables, fields, table occurrences, menu sets, data
 * sources and external base tables. Each test opens a copy of the program's file, has Make build a
 * dialog with one pop-up class, gives the pop-up its catalogue and options, and then selects by
 * key, position or item. Items turns the resulting menu into one string with texts, indentation,
 * disabled items and the selection, so one comparison covers the whole menu. The selected key is
 * then read back to show that items map to the right members even when headers, separators or
 * filters shift them.
 */
#include "NewFileFixture.h"

#include "schema/TNDataSourceRefPopup.h"
#include "dialogs/TNExternalBaseTablePopup.h"
#include "dialogs/TNFieldPopup.h"
#include "dialogs/TNMenuSetPopup.h"
#include "dialogs/TNTableAliasPopup.h"
#include "dialogs/TNTablePopup.h"
#include "framework/CocoaMenu.h"
#include "framework/XMenu.h"

#include "Stratum/DBFileReference.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBTableAliasCatalog.h"
#include "Trellis/TNCustomMenuSetCatalog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

using Vireo::HBAbstractKey;

namespace {

constexpr unsigned kPopup = unsigned(tn::test::ListDialog::kPopup);

// The number dialog with a pop-up of one kind in place of its pop-up.
class PopupDialog : public XDialog {
public:
    // The class is registered before CreateDialog builds the window. PopUp gives null when the
    // control is not of the class asked for, which the tests check first.
    explicit PopupDialog(CMacRuntimeClass* kind) : XDialog(1498, nullptr, nullptr) { AddCtlDynamic(kPopup, kind); }
    template <class Popup> Popup* PopUp() { return dynamic_cast<Popup*>(GetDlgItem(kPopup)); }
};

// Every item as "text", then "~" when disabled, "*" when selected, with
// ">" before it for each indentation step; items joined by "|".
std::string Items(const TNCatalogPopup& popup)
{
    std::string s;
    const XMenu* menu = popup.GetMenu();
    // A pop-up without a menu gives an empty string, the same as an empty menu.
    for (int position = 0; menu && position < menu->GetItemCount(); ++position) {
        Vireo::unistring text;
        menu->GetItemString(position, text);
        s += position ? "|" : "";
        s += std::string(size_t(menu->GetNativeMenu()->itemAtIndex(position)->indentationLevel()), '>');
        s += text.ToUTF8();
        if (!CocoaMenuIsEnabled(menu->GetNativeMenu(), position))
            s += "~";
        // Positions count from 0 and the menu selection from 1. With selection 0 no item matches,
        // so no star appears.
        if (popup.GetMenuSelection() == position + 1)
            s += "*";
    }
    return s;
}

// A copy of the program's own file, opened with its automatic login.
class CatalogPopupTest : public tn::test::NewFileFixture {
protected:
    Vireo::Error Open() override
    {
        // Tests create tables, occurrences and references, so they work on a copy in the test's
        // own directory. copy_file throws if the source is missing or the target already exists.
        std::filesystem::copy_file(TN_PRIMARY_FILE, dir / "Praxis.tnp12");
        return session.OpenFileUser(file, { dir / "Praxis.tnp12" });
    }
    void TearDown() override
    {
        // The window is destroyed ahead of the base fixture's teardown. In tests whose loop
        // destroys the window itself, this is a further call on the same dialog, as the holder
        // keeps it.
        popups.DestroyWindow();
        NewFileFixture::TearDown();
    }
    // Building a pop-up replaces the dialog made before, so a pointer from an earlier call must
    // not be used afterwards. Popup and kind must name the same class, or the result is null.
    // EXPECT is used because a GoogleTest ASSERT cannot stand in a function that returns a value.
    template <class Popup> Popup* Make(CMacRuntimeClass* kind)
    {
        popups.emplace(kind);
        EXPECT_EQ(popups->CreateDialog(), 1);
        return popups->PopUp<Popup>();
    }
    Vireo::DBSchema& Schema() { return fu->GetSchema(); }
    uint64_t Table(const char16_t* name) { return Schema().FindTable(name); }
    uint64_t Alias(const char16_t* name) { return Schema().FindTableAlias(name); }
    HBAbstractKey FieldKey(const char16_t* table, const char16_t* name)
    {
        return HBAbstractKey::Serial(Schema().FindField(Table(table), name));
    }

    // Lets the fixture hold no dialog until Make is called, and replace it later. The arrow does
    // not check for an empty holder, so emplace must come first; DestroyWindow does nothing when
    // no dialog was made.
    struct Holder {
        std::optional<PopupDialog> dialog;
        void emplace(CMacRuntimeClass* kind) { dialog.emplace(kind); }
        PopupDialog* operator->() { return &*dialog; }
        void DestroyWindow()
        {
            if (dialog)
                dialog->DestroyWindow();
        }
    } popups;
};

}

TEST_F(CatalogPopupTest, ATablePopUpListsPraxissTablesAndMapsItemsToKeys)
{
    auto* popup = Make<TNTablePopup>(MAC_RUNTIME_CLASS(TNTablePopup));
    ASSERT_NE(popup, nullptr);
    int16_t list = 0, index = 0;
    popup->GetDefineStringInfo(list, index);
    EXPECT_EQ(list, 329);
    EXPECT_EQ(index, 1570);
    // Patients is the first item and is selected without any call to select it.
    popup->SetCatalog(&Schema().GetTableCatalog());
    EXPECT_EQ(Items(*popup), "Patients*|Therapists|Appointments|Invoices") << "creation order, no define item";
    EXPECT_FALSE(popup->IsDefineSelected());

    const struct {
        const char16_t* table;
        int item;
    } cases[] = { { u"Patients", 1 }, { u"Appointments", 3 }, { u"Invoices", 4 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(Vireo::unistring(c.table).ToUTF8());
        popup->SetSelectByKey(HBAbstractKey::Serial(Table(c.table)));
        EXPECT_EQ(popup->GetMenuSelection(), c.item);
        HBAbstractKey key;
        ASSERT_TRUE(popup->GetSelectedKey(key));
        EXPECT_EQ(key, HBAbstractKey::Serial(Table(c.table)));
    }
    // A number beyond the ones in use, taken from an occurrence rather than a table, so that no
    // table has this key.
    popup->SetSelectByKey(HBAbstractKey::Serial(Alias(u"Patients") + 1000));
    EXPECT_EQ(popup->GetMenuSelection(), 0) << "a key that is no member selects nothing";
    HBAbstractKey key;
    EXPECT_FALSE(popup->GetSelectedKey(key));

    // The catalogue's stored ordering is the pop-up's, and a table made
    // behind the menu shows at the next reading.
    ASSERT_FALSE(Schema().GetTableCatalog().SetMemberDataSwapped(Vireo::KLastViewOrdering, uint8_t(2)));
    popup->SetCatalog(&Schema().GetTableCatalog());
    EXPECT_EQ(popup->GetCatalogOrder(), 2);
    EXPECT_EQ(Items(*popup), "Appointments*|Invoices|Patients|Therapists");
    uint64_t table = 0;
    ASSERT_FALSE(Schema().CreateTable(u"Billing", table));
    // Patients was item 3 of the four sorted names. Billing comes in ahead of it, and the choice
    // must end on item 4 with the key unchanged.
    popup->SetSelectByKey(HBAbstractKey::Serial(Table(u"Patients")));
    ASSERT_TRUE(popup->GetSelectedKey(key));
    EXPECT_EQ(key, HBAbstractKey::Serial(Table(u"Patients")));
    EXPECT_EQ(Items(*popup), "Appointments|Billing|Invoices|Patients*|Therapists");
}

TEST_F(CatalogPopupTest, AFieldPopUpListsATablesFieldsAndItsFilterKeepsOneKindAndType)
{
    auto* popup = Make<TNFieldPopup>(MAC_RUNTIME_CLASS(TNFieldPopup));
    ASSERT_NE(popup, nullptr);
    Vireo::DBFieldCatalog fields = Schema().GetFieldCatalog(Table(u"Patients"));
    popup->SetCatalog(&fields);
    EXPECT_EQ(Items(*popup), "Id*|LastName|FirstName|BirthDate|SocialInsuranceNumber|InsuranceCarrier|Phone|Photo|Notes");

    using Vireo::DBDataType;
    using Vireo::DBFieldDefinition;
    // The cases run on one pop-up, so each call must replace the filter before it. No field is a
    // summary, which leaves the menu empty. The last case passes the date type again but with the
    // filter off, and all nine fields return, with the first one selected.
    const struct {
        int32_t kind;
        DBDataType type;
        bool on;
        const char* items;
    } cases[] = {
        { DBFieldDefinition::kNormal, DBDataType::kText, true,
            "LastName*|FirstName|SocialInsuranceNumber|InsuranceCarrier|Phone|Notes" },
        { DBFieldDefinition::kNormal, DBDataType::kDate, true, "BirthDate*" },
        { DBFieldDefinition::kSummary, DBDataType::kNumber, true, "" },
        { DBFieldDefinition::kNormal, DBDataType::kDate, false,
            "Id*|LastName|FirstName|BirthDate|SocialInsuranceNumber|InsuranceCarrier|Phone|Photo|Notes" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.items);
        popup->SetFieldDefinitionFilter(c.kind, int32_t(c.type), c.on);
        EXPECT_EQ(Items(*popup), c.items);
    }

    // Filtered, items still map to their own fields.
    popup->SetFieldDefinitionFilter(DBFieldDefinition::kNormal, int32_t(DBDataType::kText), true);
    popup->SetSelectByKey(FieldKey(u"Patients", u"InsuranceCarrier"));
    // InsuranceCarrier is the sixth field but the fourth text field, since Id and BirthDate are
    // left out. In the same way item 2 is FirstName, the third field of the table.
    EXPECT_EQ(popup->GetMenuSelection(), 4);
    popup->SetMenuSelection(2);
    HBAbstractKey key;
    ASSERT_TRUE(popup->GetSelectedKey(key));
    EXPECT_EQ(key, FieldKey(u"Patients", u"FirstName"));
    popup->SetSelectByKey(FieldKey(u"Patients", u"BirthDate"));
    EXPECT_EQ(popup->GetMenuSelection(), 0) << "a field the filter leaves out selects nothing";
}

TEST_F(CatalogPopupTest, AGroupedOccurrencePopUpIndentsItsOccurrencesUnderTheirLabels)
{
    auto* popup = Make<TNTableAliasPopup>(MAC_RUNTIME_CLASS(TNTableAliasPopup));
    ASSERT_NE(popup, nullptr);
    uint64_t lonely = 0;
    // An occurrence with no relationship to the others, so that the unrelated group has a member
    // when Patients is current, and the related group is empty when Lonely is current.
    ASSERT_FALSE(Schema().CreateTableAlias(u"Lonely", Table(u"Invoices"), lonely));
    Vireo::DBTableAliasCatalog aliases(*fu);
    popup->SetTableAliasCatalog(&aliases);

    const struct {
        const char16_t* current;
        bool disableUnrelated, selectable;
        const char* items;
    } cases[] = {
        { u"Patients", false, true,
            "Patients (current table)*|-~|Related Tables~|>Appointments|>Invoices|>Therapists|Unrelated Tables~|>Lonely" },
        { u"Lonely", true, false,
            "Lonely (current table)~*|-~|Related Tables~|><none>~|Unrelated Tables~|>Appointments~|>Invoices~|>Patients~"
            "|>Therapists~" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Vireo::unistring(c.current).ToUTF8());
        popup->SetCurTableAliasKey(Alias(c.current), c.disableUnrelated, true, c.selectable);
        popup->SetSelectByTableKey(Alias(c.current));
        EXPECT_EQ(Items(*popup), c.items);
        EXPECT_EQ(popup->GetSelectedTableKey(), Alias(c.current)) << "the current table is chosen by key";
    }
    // The last case still applies: Lonely is current and unrelated occurrences are disabled.
    // Asking for Patients gives key 0 and does not leave Lonely selected.
    popup->SetSelectByTableKey(Alias(u"Patients"));
    EXPECT_EQ(popup->GetMenuSelection(), 0) << "a disabled unrelated occurrence is the default item";
    EXPECT_EQ(popup->GetSelectedTableKey(), 0u);
}

TEST_F(CatalogPopupTest, AMenuSetPopUpListsTheSetsAndStandsForTheFileDefault)
{
    Vireo::TNCustomMenuSetCatalog& sets = fu->GetMenuSetCatalog();
    ASSERT_EQ(sets.MenuSets().size(), 2u);
    // The sets are taken by their position in the catalogue, first and second, so the keys need
    // not be known here. This is done before the third set is added.
    const uint32_t practice = sets.MenuSets().begin()->first;
    const uint32_t reception = std::next(sets.MenuSets().begin())->first;
    uint32_t hyphen = 0;
    // A set whose name is a lone hyphen must stay a normal item. It is expected as "- " with a
    // trailing space, enabled, while a real separator reads "-~".
    ASSERT_FALSE(sets.AddMenuSet({ 0, u"-", {}, {} }, &hyphen));
    const Vireo::TNCustomMenuSetCatalog empty;

    // Key 0 means the file default where that item exists and the standard menus otherwise. With
    // the file default present, the standard menus need their own key, KStandardMenuSet, to be
    // told apart from 0. An empty catalogue leaves a single item, and a key it does not hold falls
    // back to 0.
    const struct {
        bool fileDefault;
        const Vireo::TNCustomMenuSetCatalog* catalog;
        uint32_t select;
        const char* items;
        uint32_t selected;
    } cases[] = {
        { false, &sets, 0, "[Standard Menus]*|Practice Menus|Reception|- ", 0 },
        { false, &sets, reception, "[Standard Menus]|Practice Menus|Reception*|- ", reception },
        { true, &sets, 0, "[Standard Menus]|Practice Menus|Reception|- |-~|[File Default]*", 0 },
        { true, &sets, hyphen, "[Standard Menus]|Practice Menus|Reception|- *|-~|[File Default]", hyphen },
        { true, &sets, Vireo::KStandardMenuSet, "[Standard Menus]*|Practice Menus|Reception|- |-~|[File Default]",
            Vireo::KStandardMenuSet },
        { true, &empty, practice, "[File Default]*", 0 },
        { false, &empty, practice, "[Standard Menus]*", 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.items);
        auto* popup = Make<TNMenuSetPopup>(MAC_RUNTIME_CLASS(TNMenuSetPopup));
        ASSERT_NE(popup, nullptr);
        popup->SetWithFileDefault(c.fileDefault);
        // The key is set before the catalogue, while the menu has no sets yet. The choice has to
        // be kept until the sets are there to be matched with it.
        popup->SetSelectByMenuSetKey(c.select);
        popup->SetMenuSetCatalog(c.catalog);
        EXPECT_EQ(Items(*popup), c.items);
        EXPECT_EQ(popup->GetSelectedMenuSetKey(), c.selected);
        EXPECT_EQ(popup->IsFileDefaultSelection(), c.fileDefault && c.selected == 0);
        EXPECT_FALSE(popup->IsDefineSelected());
        popups.DestroyWindow();
    }
}

TEST_F(CatalogPopupTest, ChoosingInAMenuSetPopUpSetsItsKey)
{
    auto* popup = Make<TNMenuSetPopup>(MAC_RUNTIME_CLASS(TNMenuSetPopup));
    ASSERT_NE(popup, nullptr);
    const Vireo::TNCustomMenuSetCatalog& sets = fu->GetMenuSetCatalog();
    const uint32_t reception = std::next(sets.MenuSets().begin())->first;
    popup->SetWithFileDefault(true);
    popup->SetMenuSetCatalog(&sets);
    // Reports a change without choosing anything first: the key must stay at the file default.
    popup->OnMenuChanged();
    EXPECT_EQ(popup->GetSelectedMenuSetKey(), 0u) << "the file default";

    const struct {
        int item;
        uint32_t key;
    } cases[] = { { 3, reception }, { 1, Vireo::KStandardMenuSet }, { 5, 0 } };
    // The items are Standard Menus, Practice Menus, Reception, a separator and File Default, so 3
    // is Reception and 5 the file default. That one comes last because the checks after the loop
    // start from it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        popup->SetMenuSelection(short(c.item));
        popup->OnMenuChanged();
        EXPECT_EQ(popup->GetSelectedMenuSetKey(), c.key);
        HBAbstractKey key;
        // The file default is no member, so reading a key fails for it and succeeds for the
        // standard menus, whose key is not 0.
        EXPECT_EQ(popup->GetSelectedKey(key), c.key != 0);
    }
    EXPECT_TRUE(popup->IsFileDefaultSelection());
    popup->RebuildMenu();
    EXPECT_TRUE(popup->IsFileDefaultSelection()) << "a rebuild keeps the choice";
}

// With the current file, the data-source pop-up starts with the file's item
// and a separator; it stands for no reference, and the references and the
// define item keep their places after it.
TEST_F(CatalogPopupTest, ADataSourcePopUpLedByTheCurrentFileStandsForNoReference)
{
    Vireo::DBFileRefCatalog references(fu->GetFile());
    HBAbstractKey billing;
    {
        Vireo::DBFileReference ref(references);
        ASSERT_FALSE(ref.Create(u"Billing"));
        ASSERT_FALSE(ref.SetUniversalPathListFromString(u"file:Billing.tnp12", u"\r"));
        ASSERT_FALSE(ref.Commit());
        billing = ref.GetKey();
    }
    // With the current file in front, Billing moves from item 1 to item 3 and must still be found
    // by its key. An unknown key selects the current file's item, for which GetSelectedKey returns
    // false and leaves KUnknown. The define part adds a second separator and three items, disabled
    // here.
    const struct {
        bool current;
        bool define;
        HBAbstractKey select;
        const char* items;
        bool found;
    } cases[] = {
        { false, false, billing, "Billing*", true },
        { true, false, Vireo::KUnknown, "Current File (\"Praxis\")*|-~|Billing", false },
        { true, false, billing, "Current File (\"Praxis\")|-~|Billing*", true },
        { true, true, Vireo::KUnknown,
            "Current File (\"Praxis\")*|-~|Billing|-~|New File Reference…~|New ODBC Data Source…~"
            "|Manage Data Sources…~",
            false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.items);
        auto* popup = Make<TNDataSourceRefPopup>(MAC_RUNTIME_CLASS(TNDataSourceRefPopup));
        ASSERT_NE(popup, nullptr);
        popup->SetCatalog(&references, c.define);
        // The current file is set after the catalogue and before the selection, so the key is
        // looked up in a menu that already has its leading items.
        popup->SetHasCurrentFile(c.current, u"Praxis");
        popup->SetSelectByKey(c.select);
        EXPECT_EQ(Items(*popup), c.items);
        HBAbstractKey chosen;
        EXPECT_EQ(popup->GetSelectedKey(chosen), c.found);
        EXPECT_EQ(chosen, c.found ? billing : Vireo::KUnknown);
        EXPECT_FALSE(popup->IsDefineSelected());
        popups.DestroyWindow();
    }
}

// The base tables listed under the header of the file's own tables, which
// cannot be chosen; a key or position that is no table selects the first.
TEST_F(CatalogPopupTest, AnExternalBaseTablePopUpListsTheFilesTablesUnderTheirHeader)
{
    auto* popup = Make<TNExternalBaseTablePopup>(MAC_RUNTIME_CLASS(TNExternalBaseTablePopup));
    ASSERT_NE(popup, nullptr);
    popup->SetCatalog(&Schema().GetTableCatalog());
    EXPECT_EQ(Items(*popup), "Tables in This File~|>Patients*|>Therapists|>Appointments|>Invoices");
    const HBAbstractKey appointments = HBAbstractKey::Serial(Table(u"Appointments"));
    // The key is used when there is one, otherwise the position. The header is item 1, so
    // Appointments, the third table, is item 4. Position 4 gives item 5, Invoices, while 0, 9 and
    // -1 name no table and give item 2, Patients.
    const struct {
        std::optional<HBAbstractKey> key;
        int position;
        int item;
        bool found;
    } cases[] = {
        { appointments, 0, 4, true },
        { Vireo::KUnknown, 0, 2, true },
        { HBAbstractKey::Serial(Table(u"Patients") + 1000), 0, 2, true },
        { std::nullopt, 4, 5, true },
        { std::nullopt, 0, 2, true },
        { std::nullopt, 9, 2, true },
        { std::nullopt, -1, 2, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        if (c.key)
            popup->SetSelectByKey(*c.key);
        else
            popup->SetSelectByIndex(c.position);
        EXPECT_EQ(popup->GetMenuSelection(), c.item);
        HBAbstractKey key;
        EXPECT_EQ(popup->GetSelectedKey(key), c.found);
        // Even the fallback gives a real table key: unlike the table pop-up, this one does not end
        // up without a choice for a key it does not list.
        EXPECT_NE(key, Vireo::KUnknown);
    }
    EXPECT_FALSE(popup->IsDefineSelected());
}
