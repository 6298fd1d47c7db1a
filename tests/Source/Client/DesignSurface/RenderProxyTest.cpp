/*
 * Checks what a render proxy answers for a layout object: its text, style, value list and web
 * page. Most tests open a layout of the sample file, look up an object key, attach a view for that
 * key and a record, and ask the view's proxy. Between reads they change what the answer depends
 * on, such as the locale, the find requests, the login's privileges or the object itself. The
 * flags passed to GetText mostly start at the opposite of the expected value, so a call that does
 * not write them fails. The access flag guard and the page generator are also tested without a
 * window.
 */
#include "RenderProxyFixture.h"

#include "DesignSurface/CursorAccessFlagGuard.h"
#include "DesignSurface/WebContainerContents.h"
#include "Stratum/DBCatalog.h"
#include "Stratum/DBPrivileges.h"
#include "Stratum/DBRowSet.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBTableProxy.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/DBValueListIter.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TextLayoutObject.h"

#include <stdexcept>

namespace tn::test {

namespace {

// Forces the fetch unless told otherwise, and leaves out the placeholder and error flags for tests
// that do not look at them.
const Vireo::unistring& Text(LayoutObjectRenderProxy& p, bool force = true)
{
    return p.GetText(force);
}

}

// If a gets id 5, b gets 6. After b is detached, c must get 7, not 6 again.
TEST_F(RenderProxyTest, ProxyIdsCountUpAndNeverRepeat)
{
    Open(u"Patient Form");
    uint32_t key = FieldObjectKey(u"Patients::LastName");
    auto a = AddView("a", key, m_window->GetCurrentRecordID());
    auto b = AddView("b", key, m_window->GetCurrentRecordID());
    EXPECT_EQ(b->GetProxy()->GetID(), a->GetProxy()->GetID() + 1);
    // Read before the Detach, since the proxy is gone afterwards.
    uint64_t last = b->GetProxy()->GetID();
    b->Detach();
    auto c = AddView("c", key, m_window->GetCurrentRecordID());
    EXPECT_EQ(c->GetProxy()->GetID(), last + 1) << "an id of a destroyed proxy is not given again";
}

TEST_F(RenderProxyTest, TextIsFetchedOnlyWhenForcedAndFormattedByLocale)
{
    Open(u"Appointments");
    // Guards the access to row index 2 below.
    ASSERT_GE(m_window->GetRowSet()->GetRowCount(), 3);
    uint64_t third = m_window->GetRowSet()->GetRowAt(2);
    auto date = AddView("date", FieldObjectKey(u"Appointments::Date"), third);
    auto quantity = AddView("qty", FieldObjectKey(u"Appointments::Quantity"), third);
    LayoutObjectRenderProxy& p = *date->GetProxy();

    EXPECT_TRUE(p.IsTextDirty());
    EXPECT_EQ(Text(p, false), Vireo::unistring()) << "without force nothing is fetched";
    EXPECT_TRUE(p.IsTextDirty());
    EXPECT_EQ(Text(p).ToUTF8(), "1/13/2027");
    EXPECT_FALSE(p.IsTextDirty());
    // Once a text has been fetched there is something to draw, even if it turns dirty later.
    EXPECT_TRUE(p.CanUseDirtyText());
    EXPECT_EQ(Text(*quantity->GetProxy()).ToUTF8(), "2");

    // A field-data change leaves the old text to draw until the next forced fetch.
    p.SetFieldDataDirty();
    // The new locale does not touch the text already held: the unforced read below still gives the
    // old format, and only the forced one formats the date again.
    m_manager->SetLocale({ "de_DE" });
    EXPECT_EQ(Text(p, false).ToUTF8(), "1/13/2027");
    std::string german = Text(p).ToUTF8();
    EXPECT_NE(german, "1/13/2027");
    // Only the leading day and the year are checked, which leaves the rest of the German date
    // pattern open.
    EXPECT_EQ(german.substr(0, 3), "13.") << german;
    EXPECT_NE(german.find("2027"), std::string::npos) << german;
}

TEST_F(RenderProxyTest, NumbersFollowTheLocaleAndEmptyFieldsShowThePlaceholder)
{
    Open(u"Patient Form");
    uint32_t lastName = FieldObjectKey(u"Patients::LastName");
    auto shown = AddView("shown", lastName, m_window->GetCurrentRecordID());
    // Both start as true, so the false values below must have been written by GetText.
    bool placeholder = true, error = true;
    EXPECT_EQ(shown->GetProxy()->GetText(true, &placeholder, &error).ToUTF8(), "Becker");
    EXPECT_FALSE(placeholder);
    EXPECT_FALSE(error);

    // These calls return an error that is false on success. The new record is committed with no
    // field filled in and becomes the current one, so the view below reads an empty last name.
    ASSERT_FALSE(m_window->GetDataEntryModel().CreateRow());
    ASSERT_FALSE(m_window->GetDataEntryModel().CommitRecord());
    auto empty = AddView("empty", lastName, m_window->GetCurrentRecordID());
    EXPECT_EQ(empty->GetProxy()->GetText(true, &placeholder, &error).ToUTF8(), "Last name");
    EXPECT_TRUE(placeholder);
    EXPECT_FALSE(error);
    // The proxy also keeps the placeholder state in its cache bits, so it can be asked for without
    // another fetch.
    EXPECT_TRUE(empty->GetProxy()->GetCacheBits() & LayoutObjectRenderProxy::kPlaceholderShown);
}

TEST_F(RenderProxyTest, FindModeShowsTheCurrentRequestsCriteria)
{
    Open(u"Patient Form");
    uint32_t lastName = FieldObjectKey(u"Patients::LastName"), firstName = FieldObjectKey(u"Patients::FirstName");
    // In find mode the fields show criteria instead of record values, so the mode is set before
    // the views are read.
    ASSERT_FALSE(m_window->SetUserMode(Vireo::DataEntryView::kFindMode));
    auto& schema = m_fu->GetSchema();
    const uint64_t field = schema.FindField(schema.FindTable(u"Patients"), u"LastName");
    ASSERT_NE(field, 0u);
    Vireo::DBFindRequest request;
    request.Add(field, u"Beck*");
    // Replaces the whole request cursor, which leaves this one request as the current one.
    m_window->GetDataEntryModel().GetFindRequests() = Vireo::DBRequestCursor({ request });
    // Row 0 means that the view has no row of its own, so it follows the current request.
    auto last = AddView("last", lastName, 0);
    auto first = AddView("first", firstName, 0);
    bool placeholder = true, error = true;
    EXPECT_EQ(last->GetProxy()->GetText(true, &placeholder, &error).ToUTF8(), "Beck*");
    EXPECT_FALSE(error);
    // No criterion: the field is empty, not the record's value.
    EXPECT_EQ(first->GetProxy()->GetText(true, &placeholder, &error).ToUTF8().find("Anna"), std::string::npos);
    // A field without a criterion is a normal state in find mode, not a failed fetch.
    EXPECT_FALSE(error);
}

// A list in find mode has a row per request: each row's field shows its
// own request's criterion, a view without a row the current request's.
TEST_F(RenderProxyTest, FindModeRowsShowTheirOwnRequestsCriteria)
{
    Open(u"Patient Form");
    const uint32_t lastName = FieldObjectKey(u"Patients::LastName");
    ASSERT_FALSE(m_window->SetUserMode(Vireo::DataEntryView::kFindMode));
    auto& schema = m_fu->GetSchema();
    const uint64_t field = schema.FindField(schema.FindTable(u"Patients"), u"LastName");
    Vireo::DBFindRequest becker, paul;
    becker.Add(field, u"Becker");
    paul.Add(field, u"Peters");
    m_window->GetDataEntryModel().GetFindRequests() = Vireo::DBRequestCursor({ becker, paul });
    m_window->GetDataEntryModel().SetupRequestSet(true, true);
    // SelectRow counts from 0 while the rows in the table below count from 1: index 1 selects the
    // second request, the one with "Peters". That is why the case with row 0 expects "Peters" as
    // well.
    ASSERT_FALSE(m_window->GetDataEntryModel().SelectRow(1));
    // Row 3 lies past the two requests; its empty text marks the case in which nothing may be
    // shown.
    const struct {
        const char* name;
        uint64_t row;
        const char* shown;
    } cases[] = { { "row1", 1, "Becker" }, { "row2", 2, "Peters" }, { "current", 0, "Peters" }, { "past", 3, "" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = AddView(c.name, lastName, c.row);
        bool placeholder = false, error = true;
        const std::string text = view->GetProxy()->GetText(true, &placeholder, &error).ToUTF8();
        EXPECT_FALSE(error);
        if (*c.shown) {
            EXPECT_EQ(text, c.shown);
        } else {
            // Both an empty text and the placeholder are accepted here; what must not appear is a
            // criterion of another request.
            EXPECT_TRUE(text.empty() || placeholder) << text;
        }
    }
}

TEST_F(RenderProxyTest, DecimalNumbersUseTheLocaleSeparator)
{
    Open(u"Invoice");
    auto amount = AddView("amount", FieldObjectKey(u"Invoices::Amount"), m_window->GetRowSet()->GetRowAt(0));
    EXPECT_EQ(Text(*amount->GetProxy()).ToUTF8(), "84.6");
    // The stored amount stays the same; the second forced read formats it again, so 84.6 becomes
    // 84,6.
    amount->GetProxy()->SetFieldDataDirty();
    m_manager->SetLocale({ "de_DE" });
    EXPECT_EQ(Text(*amount->GetProxy()).ToUTF8(), "84,6");
}

// Puts a new field object with the given qualified name on the open layout and returns its key.
// The store takes over ownership, so the object can be reached only through the key from then on.
// This lets a test show a field of another table occurrence than the layout's own.
uint32_t RenderProxyTest::AddFieldObject(const char16_t* name)
{
    auto field = std::make_unique<Vireo::FieldLayoutObject>();
    field->SetFieldName(name);
    field->SetBounds({ 0, 0, 20, 100 });
    Vireo::LayoutObject::Key key = 0;
    // EXPECT is used because the ASSERT macros return without a value, which does not compile in a
    // function with a result. If adding fails without a key being written, the caller gets 0.
    EXPECT_FALSE(m_window->GetLayout()->GetObjectStore().AddObject(std::move(field), 0, &key));
    return key;
}

TEST_F(RenderProxyTest, AFieldOfARelatedOccurrenceShowsTheRelatedRecord)
{
    Open(u"Appointments");
    // The row is an appointment, while the field belongs to Patients. The proxy has to follow the
    // relation from the third appointment to its patient to find the name.
    auto patient = AddView("patient", AddFieldObject(u"Patients::LastName"), m_window->GetRowSet()->GetRowAt(2));
    EXPECT_EQ(Text(*patient->GetProxy()).ToUTF8(), "Hoffmann");
}

TEST_F(RenderProxyTest, RelatedFieldsShowTheFirstRelatedRecordOrThePortalRow)
{
    Open(u"Patient Form");
    const uint64_t becker = m_window->GetRowSet()->GetRowAt(0);
    const uint32_t date = AddFieldObject(u"Appointments::Date");
    // This view names no portal row, so out of the patient's several appointments the first
    // related one is shown.
    auto first = AddView("first", date, becker);
    EXPECT_EQ(Text(*first->GetProxy()).ToUTF8(), "1/12/2027");
    auto& schema = m_fu->GetSchema();
    Vireo::DBTableProxy appointments(*m_fu, schema.FindTableAlias(u"Appointments"));
    Vireo::DBRowSetPtr all;
    // Reads the appointments directly from the table to get the key of the second record, which
    // the portal row needs.
    ASSERT_FALSE(Vireo::DBRowSet::All(appointments, all));
    Vireo::DBRowKey second;
    ASSERT_TRUE(all->GetRowAt(1, second));
    auto row = AddView("row", date, becker);
    // With a portal row set, the proxy reads that related record instead of the first one:
    // 1/19/2027 in place of 1/12/2027. It is set before the first fetch of this view.
    row->portalRow = second.Value();
    EXPECT_EQ(Text(*row->GetProxy()).ToUTF8(), "1/19/2027");

    // No related record: empty, not an error. An unknown occurrence is one.
    bool error = true;
    auto invoice = AddView("invoice", AddFieldObject(u"Invoices::Amount"), becker);
    EXPECT_TRUE(invoice->GetProxy()->GetText(true, nullptr, &error).empty());
    EXPECT_FALSE(error);
    auto nowhere = AddView("nowhere", AddFieldObject(u"Nowhere::Amount"), becker);
    // The flag is false after the check before, so a true value here comes from this fetch.
    nowhere->GetProxy()->GetText(true, nullptr, &error);
    EXPECT_TRUE(error);
}

TEST_F(RenderProxyTest, FieldsAnswerTheirValueListAndOtherObjectsAnEmptyOne)
{
    Open(u"Patient Form");
    const uint64_t row = m_window->GetCurrentRecordID();
    bool exists = false;
    auto carrier = AddView("carrier", FieldObjectKey(u"Patients::InsuranceCarrier"), row);
    auto list = carrier->GetProxy()->GetValueList(exists);
    EXPECT_TRUE(exists);
    // Fatal, so that the item below is not read from a list that is too short.
    ASSERT_EQ(list->GetCount(), 5u);
    EXPECT_EQ(list->GetItem(1).ToUTF8(), "BARMER");
    // A field without a list, a list the file does not hold, and a label.
    auto name = AddView("name", FieldObjectKey(u"Patients::LastName"), row);
    // The count is read straight from the result: a field without a list answers with an empty
    // list, not with a null pointer, and exists tells the two kinds of empty apart.
    EXPECT_EQ(name->GetProxy()->GetValueList(exists)->GetCount(), 0u);
    EXPECT_FALSE(exists);
    auto& field = static_cast<Vireo::FieldLayoutObject&>(*m_window->GetLayout()->GetObjectStore().GetObject(
        FieldObjectKey(u"Patients::LastName")));
    // Changes the layout object in place. The existing proxy must notice it at the next call, and
    // a name that leads to no list counts as having none.
    field.SetValueList(u"Nowhere");
    EXPECT_EQ(name->GetProxy()->GetValueList(exists)->GetCount(), 0u);
    EXPECT_FALSE(exists);
    auto label = AddView("label", 3, row);
    EXPECT_EQ(label->GetProxy()->GetValueList(exists)->GetCount(), 0u);
    EXPECT_FALSE(exists);
}

TEST_F(RenderProxyTest, AGoneObjectAnswersEmptyAndRecordsTheFetchError)
{
    Open(u"Patient Form");
    uint32_t key = FieldObjectKey(u"Patients::FirstName");
    auto view = AddView("v", key, m_window->GetCurrentRecordID());
    Vireo::CoordRect rect { 0, 0, 100, 20 };
    // Fetched while the object still exists, because this is the style the proxy falls back on
    // after the removal.
    auto style = view->GetProxy()->GetRenderStyle(&rect, Vireo::TNStyle::kSelf, Vireo::TNStyle::kNormal);
    ASSERT_TRUE(style);
    // Only the layout object goes away; the view and its proxy stay and must go on answering.
    m_window->GetLayout()->GetObjectStore().RemoveObject(key);
    EXPECT_EQ(view->GetProxy()->GetType(), 0);
    // Asks for the hover state, yet gets the style fetched for the normal state, since no new one
    // can be built without the object.
    EXPECT_EQ(view->GetProxy()->GetRenderStyle(&rect, Vireo::TNStyle::kSelf, Vireo::TNStyle::kHover), style)
        << "the last style it had";
    bool error = false;
    EXPECT_TRUE(view->GetProxy()->GetText(true, nullptr, &error).empty());
    EXPECT_TRUE(error);
}

// A record the login's set may not view by its formula shows the no-access
// text in its fields, as no value; the other records show theirs.
TEST_F(RenderProxyTest, ARecordTheViewLimitHidesShowsNoAccess)
{
    Open(u"Patient Form");
    Vireo::DBFile& file = m_fu->GetFile();
    Vireo::DBSchema& schema = m_fu->GetSchema();
    // The occurrence and its base table have different ids. Access is stored for the table, while
    // the formula is evaluated from the occurrence, so both are needed.
    const uint64_t patientsTO = schema.FindTableAlias(u"Patients");
    const uint64_t patients = schema.GetAliasTable(patientsTO);
    const uint32_t rights = Vireo::DBAccess::kViewRecords | Vireo::DBAccess::kEditRecords;
    Vireo::HBAbstractKey key;
    ASSERT_FALSE(Vireo::DBPrivileges::Create(file, u"Desk", rights, key));
    {
        // The block closes the set and its catalog before the login starts to use the privileges.
        Vireo::DBCatalog sets(file, Vireo::DBCatalogKeys::kPrivileges);
        Vireo::DBPrivileges set(sets, key);
        ASSERT_FALSE(set.Open());
        Vireo::DBAccess access;
        // Limited access leaves the decision to the formula below, evaluated for each record: the
        // one with last name "Becker" gives false and is hidden, the others give true.
        access.SetRowAccessLevel(Vireo::DBAccess::kView, Vireo::DBAccess::kLimited);
        ASSERT_FALSE(set.SetCalculation(Vireo::HBAbstractKey::Serial(patients), Vireo::DBAccess::kView,
            Vireo::HBAbstractKey::Serial(patientsTO), u"LastName ≠ \"Becker\""));
        ASSERT_FALSE(set.SetTableAccess(Vireo::HBAbstractKey::Serial(patients), access));
        ASSERT_FALSE(set.Commit());
    }
    m_fu->SetLogin(u"desk", key, rights);
    const uint32_t lastName = FieldObjectKey(u"Patients::LastName");
    // The current record is the Becker one, which the formula hides.
    auto hidden = AddView("hidden", lastName, m_window->GetCurrentRecordID());
    bool placeholder = true, error = false;
    EXPECT_EQ(hidden->GetProxy()->GetText(true, &placeholder, &error).ToUTF8(), "<No Access>");
    EXPECT_TRUE(error) << "the text is not the value";
    EXPECT_FALSE(placeholder);
    const uint64_t other = m_window->GetRowSet()->GetRowAt(1);
    // Makes sure that the second view does not show the hidden record again, which would make the
    // comparison worthless.
    ASSERT_NE(other, m_window->GetCurrentRecordID());
    auto shown = AddView("shown", lastName, other);
    const std::string text = shown->GetProxy()->GetText(true, nullptr, &error).ToUTF8();
    EXPECT_FALSE(error);
    EXPECT_FALSE(text.empty());
    EXPECT_NE(text, "<No Access>");
}

// A field the login's set gives no access shows the no-access text wherever
// its value would show, in its field and as a merge field in a text; the
// fields open to the login show their values.
TEST_F(RenderProxyTest, AFieldWithoutAccessShowsNoAccessWhereverItsValueWouldShow)
{
    Open(u"Patient Form");
    Vireo::DBSchema& schema = m_fu->GetSchema();
    const uint64_t patients = schema.FindTable(u"Patients");
    const uint32_t rights = Vireo::DBAccess::kViewRecords | Vireo::DBAccess::kEditRecords;
    Vireo::HBAbstractKey key;
    ASSERT_FALSE(Vireo::DBPrivileges::Create(m_fu->GetFile(), u"Desk", rights, key));
    {
        Vireo::DBCatalog sets(m_fu->GetFile(), Vireo::DBCatalogKeys::kPrivileges);
        Vireo::DBPrivileges set(sets, key);
        ASSERT_FALSE(set.Open(true));
        // Restricts LastName alone. FirstName keeps its access, which gives the cases below one
        // closed and one open field.
        ASSERT_FALSE(set.SetFieldAccess(Vireo::HBAbstractKey::Serial(patients),
            Vireo::HBAbstractKey::Serial(schema.FindField(patients, u"LastName")), 1));
        ASSERT_FALSE(set.Commit(true, nullptr));
    }
    m_fu->SetLogin(u"desk", key, rights);
    auto object = std::make_unique<Vireo::TextLayoutObject>();
    // Merge fields are written between double angle brackets and replaced when the proxy builds
    // the text.
    object->SetText(u"Dear <<LastName>>, <<FirstName>>");
    object->SetBounds({ 0, 0, 20, 200 });
    Vireo::LayoutObject::Key letter = 0;
    ASSERT_FALSE(m_window->GetLayout()->GetObjectStore().AddObject(std::move(object), 0, &letter));
    const uint64_t becker = m_window->GetCurrentRecordID();
    // The field itself reports an error, because its text stands in for a value. The letter
    // reports none although it contains the same words: only the merge field inside it is
    // replaced, so "Dear <<LastName>>, <<FirstName>>" becomes "Dear <No Access>, Anna".
    const struct {
        const char* name;
        uint32_t object;
        const char* shown;
        bool error;
    } cases[] = {
        { "field", FieldObjectKey(u"Patients::LastName"), "<No Access>", true },
        { "field open to the login", FieldObjectKey(u"Patients::FirstName"), "Anna", false },
        { "merge fields", letter, "Dear <No Access>, Anna", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = AddView(c.name, c.object, becker);
        // Starts as the opposite of the expected result, so each case proves that GetText writes
        // the flag.
        bool error = !c.error;
        EXPECT_EQ(view->GetProxy()->GetText(true, nullptr, &error).ToUTF8(), c.shown);
        EXPECT_EQ(error, c.error) << "the text is not the value";
    }
}

TEST(CursorAccessFlagGuard, ClearsTheFlagOnEveryWayOutAndKeepsOneRaisedBefore)
{
    // An unrelated bit that the guard has to leave alone: 0x1 becomes 0x4001 inside the scope and
    // 0x1 again after it.
    uint32_t flags = 0x1;
    {
        CursorAccessFlagGuard guard(flags, 0x4000);
        EXPECT_EQ(flags, 0x4001u);
    }
    EXPECT_EQ(flags, 0x1u);
    try {
        // Leaving the block by an exception still runs the guard's destructor, so the bit is
        // cleared during unwinding.
        CursorAccessFlagGuard guard(flags, 0x4000);
        throw std::runtime_error("fetch failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(flags, 0x1u) << "cleared when the work throws";
    // The bit is already up when the guard starts, so the guard did not raise it and must not
    // clear it.
    flags = 0x4000;
    { CursorAccessFlagGuard guard(flags, 0x4000); }
    EXPECT_EQ(flags, 0x4000u) << "a flag raised by someone else stays";
    // With false as third argument the guard does nothing, so the flags stay 0 inside the scope
    // too.
    flags = 0;
    { CursorAccessFlagGuard guard(flags, 0x4000, false); EXPECT_EQ(flags, 0u); }
}

TEST_F(RenderProxyTest, ContainerPageHoldsTheAccessFlagOnlyWhileItIsMade)
{
    Open(u"Patient Form");
    auto view = AddView("v", FieldObjectKey(u"Patients::LastName"), m_window->GetCurrentRecordID());
    std::string page = view->GetProxy()->CreateWebContainerContents({ 0, 0, 100, 80 }, u"<b>Scan</b>").text;
    // Checked after the call has returned: the flag must not remain set in the manager, which
    // outlives the page.
    EXPECT_EQ(m_manager->MainCursorAccessFlags() & LayoutObjectRenderProxy::kContainerPageAccessFlag, 0u);
    EXPECT_NE(page.find("&lt;b&gt;Scan&lt;/b&gt;"), std::string::npos) << page;
    EXPECT_EQ(page.find("<b>"), std::string::npos);

    // The object's own background colour is the page's, written by the program.
    using S = Vireo::TNStyle;
    const uint32_t photo = FieldObjectKey(u"Patients::Photo");
    Vireo::LayoutObject* object = m_window->GetLayout()->GetObjectStore().GetObject(photo);
    ASSERT_NE(object, nullptr);
    object->GetStyle().local.Set(S::kSelf, S::kNormal, S::kBackgroundColor, S::Color { 1, 0.5f, 0, 1 });
    auto photoView = AddView("photo", photo, m_window->GetCurrentRecordID());
    // No text is passed this time, so the check is about the style element built from the object's
    // own colour.
    page = photoView->GetProxy()->CreateWebContainerContents({ 0, 0, 100, 80 }, {}).text;
    EXPECT_NE(page.find("<style>body {background-color:" + S::Color { 1, 0.5f, 0, 1 }.GetCSS() + ";}</style>"), std::string::npos)
        << page;

    // No object has key 9999, so the fetch fails, and the flag has to be cleared on that path as
    // well.
    auto gone = AddView("gone", 9999, m_window->GetCurrentRecordID());
    gone->GetProxy()->CreateWebContainerContents({ 0, 0, 10, 10 }, u"x");
    EXPECT_EQ(m_manager->MainCursorAccessFlags(), 0u) << "cleared after a failed fetch too";
}

TEST(WebContainerContents, EveryTextFromTheDataIsEscaped)
{
    Vireo::DBBinaryData binary;
    // Holds all five characters with a meaning in HTML: the double quote, both angle brackets, the
    // apostrophe and the ampersand.
    std::string name = "a\"><script>alert('x')<script>&.dat";
    binary.SetStream(Vireo::DBBinaryData::Type("FNAM"), std::vector<uint8_t>(name.begin(), name.end()));
    binary.SetStream(Vireo::DBBinaryData::Type("FILE"), std::vector<uint8_t>(10, 1));
    WebContainerLook look;
    look.bounds = { 0, 0, 150, 80 };
    look.title = u"T&T\"";
    std::string page = GenerateWebContainerContents(Vireo::DBData::Container(binary), look).text;
    // No script tag from the file name may survive anywhere in the page, whatever element or
    // attribute the name is written to.
    EXPECT_EQ(page.find("<script>"), std::string::npos) << page;
    EXPECT_NE(page.find(" title=\"T&amp;T&quot;\" "), std::string::npos) << "no attribute is closed by the data";
    EXPECT_NE(page.find("a&quot;&gt;&lt;script&gt;alert(&#39;x&#39;)&lt;script&gt;&amp;.dat"), std::string::npos);
}
}
