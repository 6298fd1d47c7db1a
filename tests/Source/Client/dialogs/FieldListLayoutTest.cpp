/*
 * Checks how lists of database fields name, order and describe their rows, and how a mediator
 * switches one list control between a table's fields and a layout's fields. One fixture works on a
 * copy of an existing file with its tables, layouts and accounts; the other makes a table and adds
 * a field for each definition under test. Lists are mostly compared as one comma-separated string
 * of their rows. In the mediator tests a pop-up is given its occurrences, current occurrence and
 * layout, then the mediator is told of a choice, and afterwards the control's list data is
 * examined. Reopening the file under another account replaces the file user, so layouts and
 * catalogs have to be fetched after that.
 */
#include "NewFileFixture.h"

#include "dialogs/FieldSpecLists.h"
#include "dialogs/TNFieldListData.h"
#include "dialogs/TNFieldListLayoutMediator.h"
#include "dialogs/TNImpUserFieldListData.h"
#include "dialogs/TNTableAliasLayoutPopup.h"
#include "dialogs/TNUserFieldListData.h"
#include "framework/XMenu.h"

#include "Stratum/DBAuthenticationInfo.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBSummaryDef.h"
#include "Stratum/DBTableAliasCatalog.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/PortalLayoutObject.h"
#include "Trellis/TNImportOptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using Vireo::DBFieldDefinition;
using Vireo::DBFieldSpec;
using Vireo::HBAbstractKey;

namespace {

// The number dialog with a layout pop-up in place of its pop-up.
class LayoutPopupDialog : public XDialog {
public:
    // The classes are registered for their items here, before CreateDialog. List and PopUp find
    // the controls by item number and give null when the item is absent or of another class.
    LayoutPopupDialog() : XDialog(1498, nullptr, nullptr)
    {
        AddCtlDynamic(tn::test::ListDialog::kList, MAC_RUNTIME_CLASS(CMacListCtrl));
        AddCtlDynamic(unsigned(tn::test::ListDialog::kPopup), MAC_RUNTIME_CLASS(TNTableAliasLayoutPopup));
    }
    CMacListCtrl* List() { return MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(tn::test::ListDialog::kList)); }
    TNTableAliasLayoutPopup* PopUp()
    {
        return MAC_DYNAMIC_DOWNCAST(TNTableAliasLayoutPopup, GetDlgItem(unsigned(tn::test::ListDialog::kPopup)));
    }
    // The pop-up over the occurrences, the current one set, offering the layout.
    TNTableAliasLayoutPopup* Offer(
        const Vireo::DBTableAliasCatalog& aliases, uint64_t current, const Vireo::TNLayout* layout)
    {
        // Without a created window there may be no pop-up; the null is handed on for the test to
        // assert.
        TNTableAliasLayoutPopup* popup = PopUp();
        if (!popup)
            return nullptr;
        popup->SetTableAliasCatalog(&aliases);
        popup->SetCurTableAliasKey(current, false, false, false);
        // The layout goes in last, when the occurrences and the current one are known. Its item
        // then heads the menu and is the one selected.
        popup->SetLayout(layout);
        return popup;
    }
};

// A copy of the program's own file, opened with its automatic login.
class PraxisFieldsTest : public tn::test::NewFileFixture {
protected:
    // Works on a copy in the test's own directory, so that changes never reach the original file.
    // copy_file throws if the copying fails or the target exists already; a failure to open is
    // returned as an error.
    Vireo::Error Open() override
    {
        std::filesystem::copy_file(TN_PRIMARY_FILE, Path());
        return session.OpenFileUser(file, { Path() });
    }
    std::filesystem::path Path() const { return dir / "Praxis.tnp12"; }
    // The file opened again by the front desk's account.
    void ReopenAsFrontDesk()
    {
        // The file is closed before it is opened under the other account. The assertions here
        // return from this helper alone, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
        session.CloseFileUser(file);
        Vireo::DBAuthenticationInfo info;
        info.SetToUserNamePassword(u"Front Desk", u"reception");
        ASSERT_FALSE(session.OpenFileUser(file, { Path() }, nullptr, info));
        // fu is a plain pointer to the file user just closed, so it has to be taken anew from file
        // before Schema, Alias or Field are used again.
        fu = dynamic_cast<Vireo::TNFileUser*>(file.get());
        ASSERT_NE(fu, nullptr);
    }
    Vireo::DBSchema& Schema() { return fu->GetSchema(); }
    uint64_t Alias(const char16_t* name) { return Schema().FindTableAlias(name); }
    // Goes from the occurrence's name to its table and searches the field there, since fields
    // belong to tables and not to occurrences.
    uint64_t Field(const char16_t* alias, const char16_t* name)
    {
        return Schema().FindField(Schema().GetAliasTable(Alias(alias)), name);
    }
    Vireo::DBFieldCatalog Fields(const char16_t* alias) { return Schema().GetFieldCatalog(Schema().GetAliasTable(Alias(alias))); }
    // Every row's text, comma-separated.
    static std::string Rows(const XListDataSpec& list)
    {
        // Rows are joined in list order without any sorting, so a comparison also checks the
        // order. An empty list gives an empty string.
        std::string s;
        for (int row = 0; row < list.GetItemCount(); ++row)
            s += (row ? "," : "") + list.GetItemText(row, 0).ToUTF8();
        return s;
    }
};

}

TEST_F(PraxisFieldsTest, TheOptionsColumnDescribesPraxissAppointmentFields)
{
    // Kept in a local variable because the list is given its address.
    Vireo::DBFieldCatalog catalog = Fields(u"Appointments");
    TNFieldListData list(&catalog, dialog.List(), false, false);
    const struct {
        const char16_t* field;
        const char* options;
    } cases[] = {
        { u"Id", "Indexed, Auto-enter Serial" },
        { u"Date", "Indexed" },
        { u"Time", "" },
        { u"AppointmentCount", "= Count of Id" },
        { u"TotalUnits", "= Total of Quantity" },
    };
    for (const auto& c : cases) {
        // The row is looked up by the field's key, so the cases need not follow the order of the
        // list. A negative index means that the field is not listed.
        const int row = list.GetItemIndex(HBAbstractKey::Serial(Field(u"Appointments", c.field)));
        ASSERT_GE(row, 0) << Vireo::unistring(c.field).ToUTF8();
        // Column 1000 holds the options text, while column 0 holds the field's name.
        EXPECT_EQ(list.GetItemText(row, 1000).ToUTF8(), c.options) << Vireo::unistring(c.field).ToUTF8();
    }
}

namespace {

// Fields of one table made to each definition, each shown in a list of
// its table.
class FieldListOptionsTest : public tn::test::NewFileFixture {
protected:
    void SetUp() override
    {
        NewFileFixture::SetUp();
        ASSERT_FALSE(fu->GetSchema().CreateTable(u"Visits", table, &alias));
        DBFieldDefinition number;
        number.dataType = Vireo::DBDataType::kNumber;
        ASSERT_FALSE(fu->GetSchema().CreateField(table, u"Units", number, units));
        ASSERT_FALSE(fu->GetSchema().CreateField(table, u"Weight", number, weight));
    }
    // The options text of a new field of that definition.
    std::string Options(const DBFieldDefinition& definition)
    {
        uint64_t field = 0;
        // The counter gives each field a name of its own, Fa, Fb, Fc and so on, as a table cannot
        // take the same name twice. The letters last for 26 fields in one test.
        const std::u16string name = u"F" + std::u16string(1, char16_t(u'a' + made++));
        EXPECT_FALSE(fu->GetSchema().CreateField(table, Vireo::unistring(name), definition, field));
        // The catalog is taken after the field was made, so that the new field is in it.
        Vireo::DBFieldCatalog catalog = fu->GetSchema().GetFieldCatalog(table);
        TNFieldListData list(&catalog, dialog.List(), false, false);
        const int row = list.GetItemIndex(HBAbstractKey::Serial(field));
        // GoogleTest's ASSERT macros cannot be used in a function that returns a value, so a
        // missing row is reported as a text that matches no expected one.
        return row < 0 ? "(not listed)" : list.GetItemText(row, 1000).ToUTF8();
    }
    // Packs the type and the flags into one word, as the definition stores them. byAlias and by
    // name the second field, by which a summary restarts, is weighted or is subtotaled; 0 stands
    // for none.
    static DBFieldDefinition Summary(uint8_t type, uint8_t flags, uint64_t of, uint64_t byAlias = 0, uint64_t by = 0)
    {
        DBFieldDefinition d;
        d.kind = DBFieldDefinition::kSummary;
        d.dataType = Vireo::DBDataType::kNumber;
        d.summaryOp = Vireo::DBSummaryDef { type, flags }.ToWord();
        d.summaryField = of;
        d.summaryByAlias = byAlias;
        d.summaryByField = by;
        return d;
    }

    uint64_t table = 0, alias = 0, units = 0, weight = 0;
    // Counts the fields made by Options and supplies the letter for the next name.
    int made = 0;
};

}

TEST_F(FieldListOptionsTest, NormalFieldsListTheirOptionsInTheirOrder)
{
    using F = Vireo::DBField;
    // Starts from a default definition and applies one change, so that each case shows just what
    // differs from a field without options.
    auto with = [](std::function<void(DBFieldDefinition&)> change) {
        DBFieldDefinition d;
        change(d);
        return d;
    };
    // The expected texts fix the order of the parts as well as their wording. Some flags depend on
    // others: external storage reads "Secure" unless the open flag is set too, and the furigana
    // flag alone writes nothing. In the last case number and time are both set, but just the
    // number is named.
    const struct {
        DBFieldDefinition definition;
        const char* options;
    } cases[] = {
        { with([](auto&) {}), "" },
        { with([](auto& d) { d.options = DBFieldDefinition::kGlobal | DBFieldDefinition::kIndexed; }),
            "Global, Indexed" },
        { with([](auto& d) {
              // The wording follows entryVariable and not the option: the creation option with the
              // modification account reads "Modifier Account Name".
              d.options = DBFieldDefinition::kAutoEnterCreation;
              d.entryVariable = DBFieldDefinition::kModificationAccount;
          }),
            "Modifier Account Name" },
        { with([](auto& d) {
              d.calculations[DBFieldDefinition::kAutoEnter] = u"1";
              d.editorOptions = F::kOptCalcKeepsValue | F::kOptAutoEnterLocked;
          }),
            "Auto-enter Calculation (keeps existing value), Prohibit Modification" },
        { with([](auto& d) { d.editorOptions = F::kOptExternalStorage | F::kOptOpenStorage; }), "Open External Storage" },
        { with([](auto& d) { d.editorOptions = F::kOptFurigana; }), "" },
        { with([](auto& d) { d.editorOptions = F::kOptExternalStorage; }), "Secure External Storage" },
        { with([](auto& d) {
              // "Strict" is written because there is validation and kValidNotStrict is missing. It
              // stands after the rules and before the custom message; a field without validation,
              // as in the first case, does not get it.
              d.options = DBFieldDefinition::kRequired | DBFieldDefinition::kUnique;
              d.validationOptions = F::kValidDate | F::kValidMessage;
          }),
            "Not Empty, Unique, 4-digit year date, Strict, Custom Message" },
        { with([](auto& d) {
              // With kValidNotStrict set "Strict" is left out, and "Always Validate" comes ahead
              // of the rules.
              d.options = DBFieldDefinition::kRequired;
              d.validationOptions = F::kValidNotStrict | F::kValidAlways;
          }),
            "Always Validate, Not Empty" },
        { with([](auto& d) { d.validationOptions = F::kValidNotStrict | F::kValidNumber | F::kValidTime | F::kValidMaxSize; }),
            "Numeric only, Maximum Size" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Options(c.definition), c.options);

    DBFieldDefinition reading = with([](auto& d) {
        d.editorOptions = F::kOptFurigana;
        d.options = DBFieldDefinition::kAutoEnterSerial;
    });
    // The flag alone gave an empty text in the cases above; here a source field is set, and it is
    // named by looking up its key. The furigana part comes before the auto-enter part.
    reading.yomiganaMode = 0;
    reading.yomiganaField = units;
    EXPECT_EQ(Options(reading), "Furigana of \"Units\", Auto-enter Serial") << "the source field named";
}

TEST_F(FieldListOptionsTest, ACalculationShowsItsContextOnlyAmongSeveralOccurrencesOnOneLine)
{
    DBFieldDefinition calculation;
    calculation.kind = DBFieldDefinition::kCalculation;
    calculation.options = DBFieldDefinition::kUnstored;
    // The line breaks are there to be flattened: the carriage return becomes a space and the line
    // feed is dropped, so the text reads "Units +Weight" on one line.
    calculation.calculations[DBFieldDefinition::kFormula] = u"Units\r+\nWeight";
    calculation.contexts[DBFieldDefinition::kFormula] = alias;
    EXPECT_EQ(Options(calculation), "Unstored, = Units +Weight") << "one occurrence: no context";

    DBFieldDefinition lost = calculation;
    // A context of 0 matches no occurrence. That is shown as "<unknown>" even while the table has
    // a single occurrence, where a valid context is left out.
    lost.contexts[DBFieldDefinition::kFormula] = 0;
    EXPECT_EQ(Options(lost), "Unstored, from <unknown>, = Units +Weight");

    uint64_t second = 0;
    // From here on the table has two occurrences, so the same formula needs its context named to
    // be unambiguous.
    ASSERT_FALSE(fu->GetSchema().CreateTableAlias(u"Visits 2", table, second));
    calculation.contexts[DBFieldDefinition::kFormula] = second;
    EXPECT_EQ(Options(calculation), "Unstored, from Visits 2, = Units +Weight");
}

TEST_F(FieldListOptionsTest, SummariesNameWhatTheySummariseAndHowTheyAreQualified)
{
    using S = Vireo::DBSummaryDef;
    // Flags change the wording together with the type. Running with restart reads "restarting by
    // Weight" in place of "(running)"; an average is weighted only with kByField, so the second
    // field alone is ignored. The second field is written as "Visits::Weight" when its occurrence
    // is given and as "Weight" when that is 0. A list shows neither flag.
    const struct {
        DBFieldDefinition definition;
        const char* options;
    } cases[] = {
        { Summary(S::kTotal, 0, units), "= Total of Units" },
        { Summary(S::kTotal, S::kRunning, units), "= Total of Units (running)" },
        { Summary(S::kTotal, S::kRunning | S::kRestart, units, 0, weight), "= Total of Units, restarting by Weight" },
        { Summary(S::kCount, S::kRunning | S::kRestart, units, 0, weight), "= Count of Units, restarting by Weight" },
        { Summary(S::kAverage, S::kByField, units, 0, weight), "= Average of Units weighted by Weight" },
        { Summary(S::kAverage, 0, units, 0, weight), "= Average of Units" },
        { Summary(S::kStandardDeviation, S::kByPopulation, units), "= Standard Deviation of Units (of population)" },
        { Summary(S::kFractionOfTotal, S::kByField, units, alias, weight), "= Fraction of Total of Units subtotaled by Visits::Weight" },
        { Summary(S::kList, S::kByField | S::kRunning, units), "= List of Units" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Options(c.definition), c.options);
}

namespace {

// The layout is given as a function because the cases are written as a table and the layout is
// fetched or built when its turn comes, from the file then open. eachRepetition ends up in the
// list's mLayoutAppend flag.
struct LayoutCase {
    const char* what;
    std::function<Vireo::RefCountedObjPtr<Vireo::TNLayout>(Vireo::TNFileUser&)> layout;
    bool eachRepetition;
    const char* rows;
};

Vireo::RefCountedObjPtr<Vireo::TNLayout> Named(Vireo::TNFileUser& file, const char16_t* name)
{
    return file.GetLayoutCatalog().FindLayoutByName(name);
}

// A layout of Patients with the field objects named, the last few in a portal.
Vireo::RefCountedObjPtr<Vireo::TNLayout> Made(std::vector<const char16_t*> fields, size_t inPortal = 0,
    int16_t repetitions = 1)
{
    auto layout = Vireo::RefCountedObjPtr<Vireo::TNLayout>(new Vireo::TNLayout);
    layout->SetTableAlias(u"Patients");
    // Stays at "no object" unless a portal is added, in which case AddObject fills in the portal's
    // key for the fields below.
    Vireo::LayoutObject::Key portal = Vireo::LayoutObject::kNoObjectKey;
    if (inPortal) {
        auto object = std::make_unique<Vireo::PortalLayoutObject>();
        object->SetRelatedTable(u"Appointments");
        // The store takes over the object here, so its related table has to be set before this
        // call.
        layout->GetObjectStore().AddObject(std::move(object), Vireo::LayoutObject::kNoObjectKey, &portal);
    }
    for (size_t i = 0; i < fields.size(); ++i) {
        auto object = std::make_unique<Vireo::FieldLayoutObject>();
        object->SetFieldName(fields[i]);
        object->SetRepetitionCount(repetitions);
        // The last inPortal fields go into the portal. With six fields and inPortal 1 the test i +
        // 1 >= 6 holds for i = 5 alone; with inPortal 0 it holds for none, and the fields lie
        // directly on the layout.
        layout->GetObjectStore().AddObject(
            std::move(object), i + inPortal >= fields.size() ? portal : Vireo::LayoutObject::kNoObjectKey);
    }
    return layout;
}

}

TEST_F(PraxisFieldsTest, ALayoutsFieldListIsSortedByOccurrenceAndNameWithEachFieldOnce)
{
    // Fields of the layout's own occurrence come first and without a prefix, then those of related
    // occurrences by name. In the made layout of six, "Nowhere::Id" and "Patients::Gone" match no
    // field and the second "Patients::Phone" is a repeat, which leaves three rows. With two
    // repetitions the first keeps the bare name and the second gets "[2]".
    const LayoutCase cases[] = {
        { "a list layout", [](auto& f) { return Named(f, u"Patient List"); }, false,
            "InsuranceCarrier,LastName,SocialInsuranceNumber" },
        { "own fields first, then each related occurrence's, a repeated field once",
            [](auto& f) { return Named(f, u"Appointments by Patient"); }, false,
            "AppointmentCount,Date,Diagnosis,Method,Quantity,ServiceCode,Time,TotalUnits,"
            "Patients::FirstName,Patients::LastName" },
        { "portal and popover fields included", [](auto& f) { return Named(f, u"Patient Form"); }, false,
            "BirthDate,FirstName,InsuranceCarrier,LastName,Notes,Phone,Photo,SocialInsuranceNumber,"
            "Appointments::Date,Appointments::Diagnosis,Appointments::Method,Appointments::Quantity,"
            "Appointments::ServiceCode,Appointments::TransferStatus,Invoices::Amount,Invoices::Date,Invoices::Paid" },
        { "names that are no field of the file are dropped",
            [](auto&) { return Made({ u"Patients::Phone", u"Nowhere::Id", u"Patients::Gone", u"Patients::Id", u"Patients::Phone", u"Appointments::Date" }, 1); },
            false, "Id,Phone,Appointments::Date" },
        { "each shown repetition with the layout-append flag",
            [](auto&) { return Made({ u"Patients::Phone", u"Patients::Id" }, 0, 2); }, true,
            "Id,Id[2],Phone,Phone[2]" },
        { "no layout", [](auto&) { return Vireo::RefCountedObjPtr<Vireo::TNLayout>(); }, false, "" },
    };
    for (const LayoutCase& c : cases) {
        // Held in a local variable because SetLayout gets a bare pointer, and the layout must live
        // as long as the list uses it. In the last case that pointer is null and the list stays
        // empty.
        const Vireo::RefCountedObjPtr<Vireo::TNLayout> layout = c.layout(*fu);
        TNUserFieldListData list(fu, dialog.List(), 0);
        list.mLayoutAppend = c.eachRepetition;
        list.SetLayout(layout.get());
        EXPECT_EQ(Rows(list), c.rows) << c.what;
        EXPECT_EQ(list.GetNumElements(), list.GetItemCount()) << c.what;
    }
}

TEST_F(PraxisFieldsTest, AFieldMissingOrWithoutAccessIsNamedByItsError)
{
    ASSERT_NO_FATAL_FAILURE(ReopenAsFrontDesk());
    Vireo::TNImportOptions options;
    options.table = file->GetSchema().FindTableAlias(u"Invoices");
    const uint64_t invoices = file->GetSchema().GetAliasTable(options.table);
    // Three places: a field this account may not read, a key that belongs to no field, and a place
    // left empty. The first two rows show different errors and the third shows nothing.
    options.map = { { file->GetSchema().FindField(invoices, u"Amount") }, { 999999 }, {} };
    TNImpUserFieldListData list(*file, nullptr, options);
    EXPECT_EQ(list.GetItemText(0, 0).ToUTF8(), "<No Access>");
    EXPECT_EQ(list.GetItemText(1, 0).ToUTF8(), "<Field Missing>");
    EXPECT_EQ(list.GetItemText(2, 0).ToUTF8(), "") << "a place without a field";

    const uint64_t patients = file->GetSchema().GetAliasTable(file->GetSchema().FindTableAlias(u"Patients"));
    // The same list is used again: changing options is enough for row 0 to show the new field, so
    // the list reads the caller's options and these must outlive it.
    options.table = file->GetSchema().FindTableAlias(u"Patients");
    options.map = { { file->GetSchema().FindField(patients, u"LastName") } };
    EXPECT_EQ(list.GetItemText(0, 0).ToUTF8(), "LastName");
    // For a field that exists and may be read there is no access error to show, even though an
    // error is passed in.
    EXPECT_FALSE(TNImpUserFieldListData::GetAccessError(
        Vireo::DBField(*file, patients, HBAbstractKey::Serial(options.map[0].field)), Vireo::Error(102)));
}

TEST_F(PraxisFieldsTest, TheLayoutItemMovesTheListToTheLayoutsFieldsAndBack)
{
    LayoutPopupDialog popups;
    ASSERT_EQ(popups.CreateDialog(), 1);
    const Vireo::RefCountedObjPtr<Vireo::TNLayout> layout = Named(*fu, u"Patient List");
    Vireo::DBTableAliasCatalog aliases(*fu);
    TNTableAliasLayoutPopup* popup = popups.Offer(aliases, Alias(u"Patients"), layout.get());
    CMacListCtrl* control = popups.List();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(control, nullptr);
    // Joins the menu's items with "|". The comma operator first has GetItemString fill text and
    // then yields its contents; the positions count from 0.
    auto items = [&] {
        std::string s;
        Vireo::unistring text;
        for (int position = 0; position < popup->GetMenu()->GetItemCount(); ++position)
            s += (position ? "|" : "") + (popup->GetMenu()->GetItemString(position, text), text.ToUTF8());
        return s;
    };
    EXPECT_EQ(items(), "Current Layout (“Patient List”)|Appointments|Invoices|Patients|Therapists");
    EXPECT_TRUE(popup->IsLayoutItemSelected()) << "a rebuild selects the layout item";
    // The layout item stands for no table, so its key is 0.
    EXPECT_EQ(popup->GetSelectedTableKey(), 0u);

    // Made without a catalog, so it has no table's fields until the mediator gives it those of the
    // chosen occurrence.
    TNFieldListData fields(nullptr, nullptr, false, true);
    TNUserFieldListData layoutFields(fu, nullptr, 0);
    layoutFields.SetLayout(layout.get());
    // Just the table list is attached to the control. It is the mediator that puts the layout list
    // in its place and back again.
    fields.AddListCtrl(control);
    TNFieldListLayoutMediator mediator(popup, &fields, &layoutFields);

    mediator.SelectLayoutMenuItem(control);
    EXPECT_TRUE(mediator.IsLayoutSelected());
    EXPECT_EQ(control->GetListData(), &layoutFields);
    EXPECT_EQ(control->GetItemCount(), 3);
    DBFieldSpec spec;
    // Rows count from 0 and the layout list is sorted, so row 1 is LastName, after
    // InsuranceCarrier. The spec also carries the occurrence and repetition 1.
    ASSERT_TRUE(mediator.GetItem(1, spec));
    EXPECT_EQ(spec, (DBFieldSpec { Alias(u"Patients"), Field(u"Patients", u"LastName"), 1 }));
    HBAbstractKey key;
    // The list has three rows, so row 7 is out of range: the call returns false and sets the key
    // to the unknown key.
    EXPECT_FALSE(mediator.GetItemKey(7, key));
    EXPECT_EQ(key, Vireo::KUnknown);

    // Another occurrence than the current one: its fields, each with "::".
    popup->SetSelectByTableKey(Alias(u"Therapists"));
    mediator.OnMenuChanged(control);
    EXPECT_FALSE(mediator.IsLayoutSelected());
    EXPECT_EQ(control->GetListData(), &fields);
    EXPECT_EQ(Rows(fields), "::Id,::Name,::Qualification");
    ASSERT_TRUE(mediator.GetItem(1, spec));
    EXPECT_EQ(spec, (DBFieldSpec { Alias(u"Therapists"), Field(u"Therapists", u"Name"), 1 }));

    popup->SetSelectByTableKey(Alias(u"Patients"));
    mediator.OnMenuChanged(control);
    // A table's fields come in the table's own order, with Id first, and are not sorted by name as
    // the layout's are.
    EXPECT_EQ(Rows(fields), "Id,LastName,FirstName,BirthDate,SocialInsuranceNumber,InsuranceCarrier,Phone,Photo,Notes")
        << "the current occurrence: no prefix";

    // The menu selection counts from 1, so this is the layout item at the top.
    popup->SetMenuSelection(1);
    mediator.OnMenuChanged(control);
    EXPECT_TRUE(mediator.IsLayoutSelected());
    EXPECT_EQ(control->GetListData(), &layoutFields);
    EXPECT_EQ(popup->GetSelectedTableKey(), 0u) << "choosing the layout item makes the table unknown";

    // Without the layout the pop-up is a plain one and the list follows its choice.
    popup->SetLayout(nullptr);
    EXPECT_EQ(items(), "Appointments|Invoices|Patients|Therapists");
    // With no layout list this mediator has only the table list to show. The prefix is still
    // decided by the current occurrence, Patients, so the fields of Invoices get "::".
    TNFieldListLayoutMediator plain(popup, &fields, nullptr);
    popup->SetSelectByTableKey(Alias(u"Invoices"));
    plain.OnMenuChanged(control);
    EXPECT_EQ(Rows(fields), "::Id,::PatientId,::Date,::Amount,::Paid");
    // The window goes while the lists, the mediators and the layout its controls were working with
    // are still in scope.
    popups.DestroyWindow();
}

// A restricted account choosing the layout item: the layout's fields it
// may not read keep their places, named by their access error.
TEST_F(PraxisFieldsTest, ALayoutFieldTheAccountCannotSeeShowsNoAccess)
{
    // Comes first because it replaces fu; the layout, the catalog and the layout list below must
    // all belong to the new file user.
    ASSERT_NO_FATAL_FAILURE(ReopenAsFrontDesk());
    LayoutPopupDialog popups;
    ASSERT_EQ(popups.CreateDialog(), 1);
    const Vireo::RefCountedObjPtr<Vireo::TNLayout> layout = Named(*fu, u"Patient Form");
    Vireo::DBTableAliasCatalog aliases(*fu);
    TNTableAliasLayoutPopup* popup = popups.Offer(aliases, Alias(u"Patients"), layout.get());
    CMacListCtrl* control = popups.List();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(control, nullptr);
    TNFieldListData fields(nullptr, nullptr, false, true);
    TNUserFieldListData layoutFields(fu, nullptr, 0);
    layoutFields.SetLayout(layout.get());
    fields.AddListCtrl(control);
    TNFieldListLayoutMediator mediator(popup, &fields, &layoutFields);
    mediator.SetTableAliasPopup(popup);
    mediator.SelectLayoutMenuItem(control);
    ASSERT_EQ(control->GetListData(), &layoutFields);
    // The fields without access are still sorted as Invoices fields, so they keep the last three
    // rows. Names and access errors come from the same rows, and nothing is dropped or moved.
    EXPECT_EQ(Rows(layoutFields),
        "BirthDate,FirstName,InsuranceCarrier,LastName,Notes,Phone,Photo,SocialInsuranceNumber,"
        "Appointments::Date,Appointments::Diagnosis,Appointments::Method,Appointments::Quantity,"
        "Appointments::ServiceCode,Appointments::TransferStatus,<No Access>,<No Access>,<No Access>");
    DBFieldSpec spec;
    // Eight fields of Patients take rows 0 to 7 and six of Appointments rows 8 to 13, so row 14 is
    // the first field of Invoices.
    ASSERT_TRUE(mediator.GetItem(14, spec));
    EXPECT_EQ(spec.alias, Alias(u"Invoices")) << "the row still stands for its field";
    EXPECT_EQ(mediator.GetFileUser(), fu);
    popups.DestroyWindow();
}
