// Find and replace over the fields and records of the primary file's
// patients: the order matches are selected in, case, whole words, the one
// wrap of "all", and Replace All with its confirmation.
#include "BrowseWindowFixture.h"

#include "browse/CFindReplace.h"
#include "browse/CFindReplaceDlog.h"
#include "docwindow/DSScriptRuntimeBase.h"
#include "docwindow/TNBrowseToolbar.h"
#include "docwindow/TNDocWindowControllerCocoa.h"
#include "framework/CocoaBridge.h"
#include "dialogs/TNTaskHandler.h"

#include "AppKit/NSBeep.h"
#include "AppKit/NSControl.h"
#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSView.h"
#include "AppKit/NSWindow.h"
#include "Stratum/DBCatalog.h"
#include "Stratum/DBError.h"
#include "Stratum/DBPrivileges.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/PortalLayoutObject.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNScriptCatalog.h"
#include "text/XInteractiveText.h"

#include <tuple>

namespace {

using tn::test::kFirstName;
using tn::test::kLastName;
// Record (from 1), field, where the match starts.
using Hit = std::tuple<int64_t, Vireo::LayoutObject::Key, uint32_t>;

// Fixture for the walks: four patients in the found set, and one settings object that a test fills
// before it builds an engine. The tests count records from 1, while the window's cursor counts
// from 0.
class FindReplaceTest : public tn::test::BrowseWindowTest {
protected:
    void SetUp() override
    {
        tn::test::BrowseWindowTest::SetUp();
        // The expected hits and the count of searched records below hold for these four: Becker
        // Anna, Hoffmann Jonas, Schulz Maria and Wagner Lukas.
        FindFirstPatients(4);
    }
    // Puts the caret into a field of a record.
    void CaretAt(int64_t record, Vireo::LayoutObject::Key key, uint32_t offset)
    {
        // GotoRecord takes an offset from 0, so record 1 becomes 0. A fatal assertion in here
        // leaves just this helper; the calling test runs on.
        ASSERT_FALSE(m_w->GotoRecord(record - 1));
        m_w->UpdateWindow();
        Click(key);
        ASSERT_NE(Active(), nullptr);
        // An empty selection is a caret. A walk starts from it, so the offset decides whether a
        // match in the same field is still ahead.
        Active()->GetText()->SetSelection(offset, offset);
    }
    // Finds until the walk ends; the selections made on the way, and where
    // asked the portal row and repetition of each.
    using Place = std::pair<int64_t, int16_t>;
    // Drives the engine one match at a time and reads each result back from the active field, so
    // it checks what the user would see selected. It appends to places without clearing it.
    std::vector<Hit> FindAll(CFindReplace& engine, std::vector<Place>* places = nullptr)
    {
        std::vector<Hit> hits;
        // The bound keeps a walk that never reports its end from hanging the test; it then returns
        // 20 hits, which fails against a shorter expected list.
        for (int i = 0; i < 20; ++i) {
            EXPECT_FALSE(engine.DoFindReplace());
            // Checked before anything is noted: the call that ends the walk has made no new
            // selection, and the field may no longer be active.
            if (engine.IsDone())
                break;
            // The cursor counts from 0, a Hit from 1, hence the + 1.
            hits.emplace_back(m_w->GetCursor() + 1, Active()->GetObjectKey(), Active()->GetText()->GetSelectionStart());
            // The portal row is 0 for a field outside a portal and counts from 1 inside one;
            // repetitions count from 1.
            if (places)
                places->emplace_back(Active()->GetPortalRow(), Active()->GetRepetition());
            // The length is compared with m_settings, so an engine handed to this helper has to be
            // built from m_settings too.
            EXPECT_EQ(Active()->GetText()->GetSelectionEnd() - Active()->GetText()->GetSelectionStart(), m_settings.findText.size());
        }
        return hits;
    }
    // An answer to the status dialog that notes its texts 100 to 104.
    NSModalAnswer ReadStatus(std::vector<std::string>& texts)
    {
        // The callback holds texts by reference, so the vector must live until the dialog has been
        // answered.
        return { NSModalResponseOK, 0, [&texts](NSWindow* window) {
                    // A tag without a control adds nothing, so the vector can end up shorter than
                    // five; check its size before indexing where a dialog may not have come.
                    for (NSInteger tag = 100; window && tag <= 104; ++tag)
                        if (auto* text = dynamic_cast<NSControl*>(window->contentView()->viewWithTag(tag)))
                            texts.push_back(text->stringValue());
                } };
    }
    // An engine works on this object rather than on a copy: changes made after construction reach
    // it, and the engine itself may change the scope. Finish one walk before changing settings for
    // the next.
    CFindReplaceData m_settings;
};

// A replacement that would take a text past the engine's 32-bit length is
// refused; the sum is taken in 64 bits, so it cannot wrap round.
TEST(FindReplaceLengthTest, AReplacementMustKeepTheTextBelowTheThirtyTwoBitLimit)
{
    // The new length must stay below this value, not just reach it: kMax - 1 fits, kMax does not.
    constexpr uint32_t kMax = 0xFFFFFFFFu;
    // The sum is length - selected + replacement. For { kMax, 5, 4 } it is kMax - 1 and fits. For
    // 100 + kMax + 200 a 32-bit sum would come out as 299 and look harmless. For { 3, 7, 1 } the
    // selection counts as 3, giving 1 instead of a negative length.
    const struct {
        uint32_t length, selected;
        uint64_t replacement;
        bool fits;
    } cases[] = {
        { 10, 3, 5, true },
        { kMax - 1, 0, 0, true },
        { kMax - 1, 0, 1, false },
        { kMax - 1, 1, 1, true },
        { kMax, 5, 4, true },
        { 100, 0, uint64_t(kMax), false },
        { 100, 0, uint64_t(kMax) + 200, false } /* would wrap in 32 bits */,
        { 3, 7, 1, true } /* a selection longer than the text takes the text */,
    };
    for (const auto& c : cases)
        EXPECT_EQ(CFindReplace::ReplacementFits(c.length, c.selected, c.replacement), c.fits)
            << c.length << " - " << c.selected << " + " << c.replacement;
}

// Within a record the last name comes before the first name, whatever the offsets: "Hoffmann"
// gives 6 and 7 before "Jonas" gives 2. The third patient has no "n" in either name and so does
// not appear. Backward must give exactly the reverse list.
TEST_F(FindReplaceTest, FindSelectsEachMatchInFieldOrderThenRecordOrder)
{
    m_settings.findText = u"n";
    CaretAt(1, kFirstName, 0);
    CFindReplace forward(*m_w, m_settings);
    EXPECT_EQ(FindAll(forward), (std::vector<Hit> { { 1, kFirstName, 1 }, { 1, kFirstName, 2 }, { 2, kLastName, 6 },
                                    { 2, kLastName, 7 }, { 2, kFirstName, 2 }, { 4, kLastName, 3 } }));

    m_settings.direction = FindReplaceType::kBackward;
    // Offset 6 is the end of "Wagner", so the whole last name lies before the caret and its "n" at
    // 3 is the first hit going backward.
    CaretAt(4, kLastName, 6);
    CFindReplace backward(*m_w, m_settings);
    EXPECT_EQ(FindAll(backward), (std::vector<Hit> { { 4, kLastName, 3 }, { 2, kFirstName, 2 }, { 2, kLastName, 7 },
                                     { 2, kLastName, 6 }, { 1, kFirstName, 2 }, { 1, kFirstName, 1 } }));
}

TEST_F(FindReplaceTest, APortalsFieldsAreSearchedRowByRowInTheirOwnRecords)
{
    // Key of the service code field inside the appointments' portal.
    constexpr Vireo::LayoutObject::Key kServiceCode = 17;
    m_settings.findText = u"X0";
    CaretAt(1, kLastName, 0);
    CFindReplace forward(*m_w, m_settings);
    std::vector<Place> places;
    // The first two hits are equal in record, field and start, so this list alone cannot tell two
    // rows from one row found twice. The places below do that.
    EXPECT_EQ(FindAll(forward, &places), (std::vector<Hit> { { 1, kServiceCode, 0 }, { 1, kServiceCode, 0 }, { 3, kServiceCode, 0 } }));
    EXPECT_EQ(places, (std::vector<Place> { { 1, 1 }, { 2, 1 }, { 1, 1 } })) << "each appointment in its row";
}

// A login whose privilege set gives the last names no access: Find passes
// over them, so no match tells what they hold.
class NoAccessFindTest : public FindReplaceTest {
protected:
    void PrepareLayout(Vireo::TNLayout& form) override
    {
        // The set as a whole may view and edit records; the restriction comes solely from the
        // field entry set further down.
        const uint32_t rights = Vireo::DBAccess::kViewRecords | Vireo::DBAccess::kEditRecords;
        Vireo::HBAbstractKey set;
        // Create fills in the key of the new set, which is then used both to open the set and to
        // log in.
        ASSERT_FALSE(Vireo::DBPrivileges::Create(m_fu->GetFile(), u"Desk", rights, set));
        Vireo::DBSchema& schema = m_fu->GetSchema();
        const uint64_t table = schema.FindTable(u"Patients");
        Vireo::DBCatalog sets(m_fu->GetFile(), Vireo::DBCatalogKeys::kPrivileges);
        Vireo::DBPrivileges privileges(sets, set);
        ASSERT_FALSE(privileges.Open(true));
        // The entry is addressed by the serials of table and field, which are looked up by name
        // here instead of being written as fixed numbers.
        ASSERT_FALSE(privileges.SetFieldAccess(Vireo::HBAbstractKey::Serial(table),
            Vireo::HBAbstractKey::Serial(schema.FindField(table, u"LastName")), 1));
        // The layout needs its own entry in the set, since the test works through this form under
        // the restricted login.
        ASSERT_FALSE(privileges.SetMemberPrivileges(Vireo::DBPrivileges::kLayouts, form.GetKey(), 3, 3));
        ASSERT_FALSE(privileges.Commit(true, nullptr));
        // The login changes after the commit, so the set it names is already stored with its field
        // entry.
        m_fu->SetLogin(u"Desk", set, rights);
    }
};

TEST_F(NoAccessFindTest, FindPassesOverAFieldTheLoginHasNoAccessTo)
{
    // "n" lies in Hoffmann and Wagner too; only the first names are found,
    // starting in the hidden field as well as beside it.
    m_settings.findText = u"n";
    // Compared with the unrestricted walk, the hits at 6 and 7 in "Hoffmann" and at 3 in "Wagner"
    // must be missing and nothing else.
    const std::vector<Hit> firstNames { { 1, kFirstName, 1 }, { 1, kFirstName, 2 }, { 2, kFirstName, 2 } };
    CaretAt(1, kFirstName, 0);
    CFindReplace fromFirstName(*m_w, m_settings);
    EXPECT_EQ(FindAll(fromFirstName), firstNames);
    // The caret now stands in the field that must be passed over. The walk has to leave it without
    // searching it and still arrive at the same three hits.
    CaretAt(1, kLastName, 0);
    CFindReplace fromLastName(*m_w, m_settings);
    EXPECT_EQ(FindAll(fromLastName), firstNames);
}

// The first name field of the form shows a field of three repetitions.
class RepeatingFieldFindTest : public FindReplaceTest {
protected:
    void PrepareLayout(Vireo::TNLayout& form) override
    {
        Vireo::DBSchema& schema = m_fu->GetSchema();
        const uint64_t alias = schema.FindTableAlias(u"Patients");
        Vireo::DBFieldDefinition def;
        def.dataType = Vireo::DBDataType::kText;
        // Repetitions are set twice: here for what the field can store, and below on the layout
        // object for how many it shows. The third value is reached only with both at 3.
        def.repetitions = 3;
        uint64_t field = 0;
        ASSERT_FALSE(schema.CreateField(schema.GetAliasTable(alias), u"Aliases", def, field));
        // The object keeps its key and changes its field, so hits in the aliases are reported
        // under kFirstName.
        auto& object = static_cast<Vireo::FieldLayoutObject&>(*form.GetObjectStore().GetObject(kFirstName));
        object.SetFieldName(u"Patients::Aliases");
        object.SetRepetitionCount(3);
        Vireo::DBTableProxy patients(*m_fu, alias);
        // Record, repetition and text. Record 1 has matches in repetitions 1 and 2, record 2 has
        // two matches in repetition 3 behind two empty ones, so the walk must also get past empty
        // repetitions.
        const std::tuple<uint64_t, int16_t, const char16_t*> values[] = { { 1, 1, u"xQ" }, { 1, 2, u"Q" }, { 2, 3, u"QQ" } };
        for (const auto& [rid, repetition, text] : values)
            ASSERT_FALSE(patients.SetField(rid, field, repetition, Vireo::DBData::Text(text)));
    }
};

TEST_F(RepeatingFieldFindTest, EachRepetitionIsSearchedInTurn)
{
    m_settings.findText = u"q";
    std::vector<Place> places;
    CaretAt(1, kLastName, 0);
    CFindReplace forward(*m_w, m_settings);
    // "xQ" matches at 1, then "Q" at 0 in the next repetition, then "QQ" at 0 and 1 in the second
    // record. The small "q" finds them because case is not heeded by default.
    EXPECT_EQ(FindAll(forward, &places), (std::vector<Hit> { { 1, kFirstName, 1 }, { 1, kFirstName, 0 }, { 2, kFirstName, 0 },
                                              { 2, kFirstName, 1 } }));
    // Row 0 throughout, as the field is in no portal; the repetition is what separates these hits.
    EXPECT_EQ(places, (std::vector<Place> { { 0, 1 }, { 0, 2 }, { 0, 3 }, { 0, 3 } }));

    // FindAll appends, so the forward places have to go first.
    places.clear();
    m_settings.direction = FindReplaceType::kBackward;
    CaretAt(4, kLastName, 0);
    CFindReplace backward(*m_w, m_settings);
    EXPECT_EQ(FindAll(backward, &places), (std::vector<Hit> { { 2, kFirstName, 1 }, { 2, kFirstName, 0 }, { 1, kFirstName, 0 },
                                               { 1, kFirstName, 1 } }));
    EXPECT_EQ(places, (std::vector<Place> { { 0, 3 }, { 0, 3 }, { 0, 2 }, { 0, 1 } }));
}

// The patient form over every patient: the file tells which records may
// hold the text, and the walk passes the others by. The form as designed
// (the appointments' portal shown), without its portals, with the portal
// shown from its third related record on, and with a field a condition
// hides on some records.
enum class Form { kDesigned, kNoPortals, kPortalFromThirdRow, kHiddenOnSome };

// Supplies the suffix of each parameterised test's name. GoogleTest accepts only letters, digits
// and underscores there.
std::string FormName(const ::testing::TestParamInfo<Form>& info)
{
    // Indexed by the value of Form, so the names must stay in the order of the enumerators, and a
    // new form needs a name here.
    const char* const names[] = { "Designed", "NoPortals", "PortalFromThirdRow", "HiddenOnSome" };
    return names[int(info.param)];
}

// Each case is walked twice on the same form, once through every record and once with the file
// passing records by, and the two outcomes are compared. No fixed hit lists are needed, so the
// patients' data may grow without changing the cases.
class PrefilteredFindTest : public FindReplaceTest, public ::testing::WithParamInterface<Form> {
protected:
    void PrepareLayout(Vireo::TNLayout& form) override
    {
        // The keys are gathered first, because removing objects while going through the store's
        // own list would change that list underneath the loop.
        std::vector<Vireo::LayoutObject::Key> portals;
        for (const auto& object : form.GetObjectStore().GetAllObjects())
            if (object->GetKind() == Vireo::LayoutObject::kPortal)
                portals.push_back(object->GetKey());
        // With no portal on the form, the two portal variants would silently test the same thing
        // as the designed one.
        ASSERT_FALSE(portals.empty());
        auto& store = form.GetObjectStore();
        switch (GetParam()) {
        case Form::kDesigned:
            break;
        case Form::kNoPortals:
            // A portal goes with the fields inside it.
            for (Vireo::LayoutObject::Key key : portals)
                store.RemoveObject(key);
            break;
        case Form::kPortalFromThirdRow:
            // The cast relies on the keys having been gathered from objects of kind kPortal.
            for (Vireo::LayoutObject::Key key : portals)
                static_cast<Vireo::PortalLayoutObject*>(store.GetObject(key))->SetFirstRow(3);
            break;
        case Form::kHiddenOnSome:
            // On such a record the first name still holds its text in the file but is not shown,
            // so a record the file offers as a candidate may yield no hit in the walk.
            store.GetObject(kFirstName)->SetHideCondition(u"Patients::InsuranceCarrier = \"AOK\"");
            break;
        }
    }
    void SetUp() override
    {
        // Calls the base fixture directly and skips FindReplaceTest::SetUp, which would cut the
        // found set down to four patients.
        tn::test::BrowseWindowTest::SetUp();
        ASSERT_FALSE(m_w->GetDataEntryModel().ShowAllRecords());
        // More records than the four of the other tests, which also makes last / 2 in the cases at
        // least 2, a valid record.
        ASSERT_GT(m_w->GetRowSet()->GetRowCount(), 4);
    }
    // What one walk leaves behind: its hits, the counts of its summary, and the cursor, which
    // counts from 0.
    struct Walk {
        std::vector<Hit> hits;
        int64_t records = 0, fields = 0, found = 0;
        int64_t at = 0;
        bool operator==(const Walk&) const = default;
    };
    Walk Run(bool every, int64_t startRecord)
    {
        Walk w;
        // The caret is put back for every run, as the previous walk has moved the window;
        // otherwise the two runs would not start alike.
        CaretAt(startRecord, kLastName, 0);
        CFindReplace engine(*m_w, m_settings);
        // Has to be chosen before FindAll makes the first call that searches.
        engine.SearchEveryRecord(every);
        // FindAll stops after 20 finds. A text with more matches is therefore compared over its
        // first 20 and the counts up to there, in both runs alike.
        w.hits = FindAll(engine);
        w.records = engine.GetSummary().recordsSearched;
        w.fields = engine.GetSummary().fieldsSearched;
        w.found = engine.GetSummary().found;
        w.at = m_w->GetCursor();
        return w;
    }
};

TEST_P(PrefilteredFindTest, PassingRecordsByFindsWhatWalkingEveryRecordFinds)
{
    // Start records count from 1, so the row count is also the number of the last record.
    const int64_t last = m_w->GetRowSet()->GetRowCount();
    struct Case {
        const char* what;
        const char16_t* text;
        FindReplaceType::Direction direction;
        bool matchCase, wholeWord;
        int64_t start;
    };
    using D = FindReplaceType;
    // The cases vary what could make the file's answer differ from the walk's: case, whole words,
    // numbers and dates found by their shown form, values from related records, a pop-up's value,
    // and text that is nowhere. Starts at the end and in the middle cover backward walks and the
    // wrap.
    const Case cases[] = {
        { "a letter of many names", u"n", D::kForward, false, false, 1 },
        { "backward from the last", u"n", D::kBackward, false, false, last },
        { "a capital, case kept", u"W", D::kForward, true, false, 1 },
        { "a capital, case folded", u"W", D::kForward, false, false, 1 },
        { "whole words", u"er", D::kForward, false, true, 2 },
        { "digits, in numbers and dates too", u"19", D::kForward, false, false, 1 },
        { "a date's separator", u"/", D::kForward, false, false, 1 },
        { "in no record", u"qqzxq", D::kForward, false, false, 1 },
        { "in no record, over everything", u"qqzxq", D::kAll, false, false, 3 },
        { "over everything from the middle", u"mann", D::kAll, false, false, last / 2 },
        { "a diagnosis of related records", u"M54", D::kForward, false, false, 1 },
        { "a service code, backward", u"x12", D::kBackward, false, false, last },
        { "a method shown by a pop-up", u"Group", D::kAll, true, false, last / 2 },
        { "an appointment's year", u"2027", D::kForward, false, false, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_settings.findText = c.text;
        m_settings.direction = c.direction;
        m_settings.matchCase = c.matchCase;
        m_settings.wholeWord = c.wholeWord;
        // The walk through every record is the yardstick for the other one.
        const Walk every = Run(true, c.start);
        const Walk passing = Run(false, c.start);
        EXPECT_EQ(passing.hits, every.hits);
        // Records passed by still count as searched, so the user sees the same totals however the
        // walk was done. The same goes for their fields.
        EXPECT_EQ(passing.records, every.records) << "records counted as searched";
        EXPECT_EQ(passing.fields, every.fields) << "fields counted as searched";
        EXPECT_EQ(passing.found, every.found);
        // This matters most where nothing is found: passing records by must not leave the window
        // on another record than the full walk does.
        EXPECT_EQ(passing.at, every.at) << "where the walk left the window";
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, PrefilteredFindTest,
    ::testing::Values(Form::kDesigned, Form::kNoPortals, Form::kPortalFromThirdRow, Form::kHiddenOnSome), FormName);

// The caret stands right before the "n" of "Jonas", so that match is both the first hit and the
// place where the wrapped walk must stop. After the wrap, "Hoffmann" in the same record is still
// searched, as it comes before the starting field.
TEST_F(FindReplaceTest, AllWrapsOnceAndStopsAtTheStartingMatchWithoutCountingIt)
{
    m_settings.findText = u"n";
    m_settings.direction = FindReplaceType::kAll;
    CaretAt(2, kFirstName, 2);
    CFindReplace engine(*m_w, m_settings);
    EXPECT_EQ(FindAll(engine), (std::vector<Hit> { { 2, kFirstName, 2 }, { 4, kLastName, 3 }, { 1, kFirstName, 1 },
                                   { 1, kFirstName, 2 }, { 2, kLastName, 6 }, { 2, kLastName, 7 } }));
    // Three more in the appointments' "Individual" methods, a pop-up field
    // that is searched but cannot be selected.
    EXPECT_EQ(engine.GetSummary().found, 9) << "the match the walk stopped at is not counted";
}

TEST_F(FindReplaceTest, ACancelledTaskEndsTheWalkAndTheNextFindStartsAfresh)
{
    m_settings.findText = u"n";
    CaretAt(1, kFirstName, 0);
    CFindReplace engine(*m_w, m_settings);
    // The abort is set before the walk begins, so the first call already meets it. It ends the
    // walk as done and without an error.
    TNTaskHandler::GetDefaultHandler().SetAbort();
    EXPECT_FALSE(engine.DoFindReplace());
    EXPECT_TRUE(engine.IsDone());
    EXPECT_EQ(Active()->GetText()->GetSelectionStart(), 0u) << "nothing selected";
    // The engine has to take the abort back; were it left set, the next find would end at once as
    // well.
    EXPECT_FALSE(TNTaskHandler::GetDefaultHandler().IsAborted());
    CFindReplace again(*m_w, m_settings);
    EXPECT_FALSE(again.DoFindReplace());
    EXPECT_EQ(Active()->GetText()->GetSelectionStart(), 1u);
}

TEST_F(FindReplaceTest, CaseAndWholeWordDecideWhatMatches)
{
    struct Case {
        const char16_t* text;
        bool matchCase, wholeWord;
        size_t hits;
    };
    // Capital "N" occurs in no name, but matches six times with case folded. "ann" is no whole
    // word because "Anna" goes on after it, and "Ann" with case kept finds "Anna" but not the
    // "ann" in "Hoffmann".
    for (const Case& c : { Case { u"N", true, false, 0 }, Case { u"N", false, false, 6 }, Case { u"anna", false, true, 1 },
             Case { u"ann", false, true, 0 }, Case { u"Ann", true, false, 1 } }) {
        m_settings.findText = c.text;
        m_settings.matchCase = c.matchCase;
        m_settings.wholeWord = c.wholeWord;
        // The previous case's walk has moved the window or left the field, so each case starts
        // again from the first record.
        CaretAt(1, kLastName, 0);
        CFindReplace engine(*m_w, m_settings);
        EXPECT_EQ(FindAll(engine).size(), c.hits) << Vireo::unistring(c.text).ToUTF8() << c.matchCase << c.wholeWord;
    }
}

// Hands the engine texts directly instead of walking fields, so the word rules are tested apart
// from the patients' data.
TEST_F(FindReplaceTest, WholeWordsEndAtSeparators)
{
    CFindReplaceData settings;
    settings.findText = u"Ann";
    settings.wholeWord = true;
    CaretAt(1, kLastName, 0);
    CFindReplace engine(*m_w, settings);
    struct Case {
        const char16_t* text;
        bool whole;
    };
    // Brackets, a comma and a no-break space end a word, as do the ends of the text. "xAnn" fails
    // at its front, "Anna" at its back.
    for (const Case& c : { Case { u"Ann", true }, Case { u"Anna", false }, Case { u"(Ann)", true }, Case { u"Ann, Bo", true },
             Case { u"x Ann\u00A0", true }, Case { u"xAnn", false } }) {
        engine.SetSearchText(c.text, 0);
        EXPECT_EQ(engine.FindMatch(), c.whole) << Vireo::unistring(c.text).ToUTF8();
    }
    // Backward: after a match at 1 nothing is left before it.
    settings.direction = FindReplaceType::kBackward;
    // The engine was built before these changes and still follows them, since it reads the
    // settings through the caller's object.
    settings.findText = u"aa";
    settings.wholeWord = false;
    // The match covers 1 and 2. An earlier one would have to end by 1 and so start at -1; the
    // position becomes kNone rather than wrapping round as an unsigned number.
    engine.SetSearchText(u"aaaa", 1);
    ASSERT_TRUE(engine.FindPattern());
    EXPECT_EQ(engine.GetMatchStart(), 1u);
    EXPECT_EQ(engine.GetSearchPosition(), CFindReplace::kNone);
    EXPECT_FALSE(engine.FindPattern());
}

TEST_F(FindReplaceTest, ReplaceAllAsksFirstAndThenReplacesEveryMatch)
{
    m_settings.findText = u"n";
    m_settings.replaceText = u"NN";
    m_settings.operation = FindReplaceType::kReplaceAll;
    CaretAt(1, kFirstName, 0);
    {
        // The second button declines. Answers are used up in the order they are pushed, one per
        // dialog.
        NSModalAnswers::push({ NSAlertSecondButtonReturn, 0, nullptr });
        CFindReplace declined(*m_w, m_settings);
        EXPECT_EQ(declined.DoFindReplace().Code(), CFindReplace::kCancelled);
        EXPECT_EQ(declined.GetSummary().replaced, 0);
        EXPECT_EQ(Active()->GetText()->GetString().ToUTF8(), "Anna") << "a declined confirmation changes nothing";
    }
    // Three dialogs follow: the confirmation, the alert about what failed, and the status. The
    // answers must be pushed in that order, or the callback would read the alert's texts.
    NSModalAnswers::push({ NSAlertFirstButtonReturn, 0, nullptr });
    std::vector<std::string> status;
    NSModalAnswers::push({});
    NSModalAnswers::push(ReadStatus(status));
    CFindReplace engine(*m_w, m_settings);
    engine.DoFindReplace();
    // An empty queue shows that all three dialogs did come up.
    EXPECT_EQ(NSModalAnswers::count(), 0u);
    NSModalAnswers::clear();
    // Two in "Anna", two in "Hoffmann", one each in "Jonas" and "Wagner". With case folded, "NN"
    // matches "n" itself, so the search has to go on behind the inserted text or it would never
    // finish.
    EXPECT_EQ(engine.GetSummary().replaced, 6);
    EXPECT_EQ(engine.GetSummary().recordsSearched, 4);
    // The appointments' "Individual" methods match too, in a pop-up field
    // that cannot be changed in place: each row counts once as failed.
    EXPECT_EQ(engine.GetReportedError().Code(), CFindReplace::kFailedInBrowse);
    EXPECT_EQ(engine.GetFailedCount(), 3);
    // The number of fields depends on the form, so it is taken from the engine; the test checks
    // that the dialog shows the same number.
    const int64_t fields = engine.GetSummary().fieldsSearched;
    EXPECT_EQ(status, (std::vector<std::string> { "Replace All is finished.", "Matches found: 9", "Matches replaced: 6",
                          "Records searched: 4", "Fields searched: " + std::to_string(fields) }))
        << "the status dialog after the alert";
    // A replacement changes the record being edited; the commit writes what the walk left open
    // before the stored values are compared.
    ASSERT_FALSE(m_w->GetDataEntryModel().CommitRecord());
    const std::vector<std::pair<const char*, const char*>> stored { { "Becker", "ANNNNa" }, { "HoffmaNNNN", "JoNNas" },
        { "Schulz", "Maria" }, { "WagNNer", "Lukas" } };
    for (int64_t r = 0; r < 4; ++r) {
        ASSERT_FALSE(m_w->GotoRecord(r));
        EXPECT_EQ(Stored(u"LastName"), stored[size_t(r)].first);
        EXPECT_EQ(Stored(u"FirstName"), stored[size_t(r)].second);
    }
}

TEST_F(FindReplaceTest, ReplaceAllOverEverythingPutsTheCaretBackWhereItStarted)
{
    m_settings.findText = u"n";
    m_settings.replaceText = u"NN";
    m_settings.operation = FindReplaceType::kReplaceAll;
    m_settings.direction = FindReplaceType::kAll;
    // Offset 5 is the end of "Jonas", so the walk goes round and comes to this field's own match
    // at the very end.
    CaretAt(2, kFirstName, 5);
    NSModalAnswers::push({ NSAlertFirstButtonReturn, 0, nullptr });
    NSModalAnswers::push({});
    NSModalAnswers::push({});
    CFindReplace engine(*m_w, m_settings);
    engine.DoFindReplace();
    NSModalAnswers::clear();
    // Going round must not replace the inserted "NN" again, although it matches; each original "n"
    // counts once.
    EXPECT_EQ(engine.GetSummary().replaced, 6);
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(m_w->GetCursor(), 1);
    EXPECT_EQ(Active()->GetObjectKey(), kFirstName);
    EXPECT_EQ(Active()->GetText()->GetString().ToUTF8(), "JoNNas");
    // Not after the last replacement: at the end, where the walk started.
    EXPECT_EQ(Active()->GetText()->GetSelectionStart(), 6u);
    // The caret was at 5 and the replacement before it made the text one longer, so "where it
    // started" is now 6.
    EXPECT_EQ(Active()->GetText()->GetSelectionEnd(), 6u);
}

TEST_F(FindReplaceTest, AFieldThatCannotBeLeftEndsTheWalkWithItsError)
{
    m_settings.findText = u"n";
    // Offset 3 is behind the last "n" of "Anna", so the engine has to leave the field to go on,
    // which is what the prepared answer refuses.
    CaretAt(1, kFirstName, 3);
    m_w->GetDataEntryModel().SetNextAnswer(509);
    CFindReplace engine(*m_w, m_settings);
    EXPECT_EQ(engine.DoFindReplace().Code(), 509);
    // Without this a caller that loops until the walk is done, as FindAll does, would try the same
    // field over and over.
    EXPECT_TRUE(engine.IsDone()) << "the walk ends instead of searching the same field again";
    EXPECT_EQ(Active()->GetObjectKey(), kFirstName);
}

TEST_F(FindReplaceTest, ReplaceAllPassesOverARecordAnotherUserHoldsAndSaysSo)
{
    CaretAt(1, kFirstName, 0);
    // A second session holds the second record.
    tn::test::DocSession other;
    Vireo::DBFileUserPtr otherFile;
    ASSERT_FALSE(other.OpenFileUser(otherFile, { m_fu->GetFile().GetPath() }));
    Vireo::TNWindowModel* holder = nullptr;
    ASSERT_FALSE(other.OpenWindow(*dynamic_cast<Vireo::TNFileUser*>(otherFile.get()), 0, nullptr, nullptr, 0, &holder));
    // Offset 1 is the second record. Opening it in the other session's window is what takes the
    // lock.
    ASSERT_FALSE(holder->GotoRecord(1));
    ASSERT_FALSE(holder->GetDataEntryModel().OpenRecord());

    m_settings.findText = u"n";
    m_settings.replaceText = u"NN";
    m_settings.operation = FindReplaceType::kReplaceAll;
    NSModalAnswers::push({ NSAlertFirstButtonReturn, 0, nullptr });
    std::vector<std::string> status;
    // The default answer goes to the alert about the locked record, the next one to the status
    // dialog.
    NSModalAnswers::push({});
    NSModalAnswers::push(ReadStatus(status));
    CFindReplace engine(*m_w, m_settings);
    engine.DoFindReplace();
    NSModalAnswers::clear();
    // Fatal, because status[2] is read next.
    ASSERT_EQ(status.size(), 5u) << "the status follows the lock alert";
    // Two in "Anna" and one in "Wagner"; the three matches of the held record are left out.
    EXPECT_EQ(status[2], "Matches replaced: 3");
    EXPECT_EQ(engine.GetSummary().replaced, 3) << "the other records were replaced";
    // The record has matches in two fields, yet it is the record that is counted, not its matches.
    EXPECT_EQ(engine.GetLockedCount(), 1) << "the held record counts once";
    EXPECT_EQ(engine.GetReportedError().Code(), CFindReplace::kRecordsLocked);
    Vireo::ErrorCount counts;
    // The error carries the number of locked records with it, so whoever shows the message needs
    // no access to the engine.
    ASSERT_TRUE(Vireo::ErrorCount::Retrieve(engine.GetReportedError(), counts));
    EXPECT_EQ(counts.first, 1);
    ASSERT_FALSE(m_w->GetDataEntryModel().CommitRecord());
    ASSERT_FALSE(m_w->GotoRecord(1));
    EXPECT_EQ(Stored(u"LastName"), "Hoffmann");
    // Gives the record up before the other session closes its file.
    holder->GetDataEntryModel().AbortRecord();
    other.CloseFileUser(otherFile);
}

TEST_F(FindReplaceTest, TheScriptStepRunsWithItsOwnOptionsAndWithoutDialogWhenSetSo)
{
    using Step = Vireo::TNScriptStep;
    CaretAt(1, kFirstName, 0);
    // Operation 0 (or 3), within the current field of the current record, with the given bits.
    auto step = [](uint16_t operation, uint32_t bits, const char16_t* find, const char16_t* replace = nullptr) {
        Step s(128, true);
        s.option = operation;
        s.optionBits = bits;
        s.SetNumericData(Step::kScope, 1).SetNumericData(Step::kWithin, 1);
        // The texts are calculations, not plain strings, which is why the callers pass them with
        // quotes of their own: "\"nn\"" evaluates to nn.
        s.SetCalculation(Step::kValue, { find, u"", 1 });
        if (replace)
            s.SetCalculation(Step::kReplaceText, { replace, u"", 1 });
        return s;
    };
    // Wraps the step in a script of its own and runs it through the window's runtime, so the
    // options pass the same way as in a real script. Bits and beep count in the name tell the
    // scripts apart.
    auto run = [&](const Step& s) {
        auto script = Vireo::MakeRefCounted<Vireo::TNScript>();
        script->SetName(Vireo::unistring::FromUTF8("Find " + std::to_string(s.optionBits) + " " + std::to_string(NSBeepCount())));
        script->GetSteps() = { s };
        EXPECT_FALSE(m_fu->GetScriptCatalog().AddScript(script));
        return m_w->GetScriptRuntime()->CallScript(m_w, script->GetKey(), {}, 0, false, nullptr, nullptr, false);
    };
    // Case and whole words as the step says; a walk without a match leaves the field.
    EXPECT_FALSE(run(step(0, Step::kMatchCase, u"\"anna\"")));
    // The field has been left, so the caret must be set again before the next step, which searches
    // the current field.
    EXPECT_EQ(Active(), nullptr) << "no match in that case";
    CaretAt(1, kFirstName, 0);
    EXPECT_FALSE(run(step(0, Step::kWholeWord, u"\"nn\"")));
    EXPECT_EQ(Active(), nullptr) << "no match as a whole word";
    CaretAt(1, kFirstName, 0);
    EXPECT_FALSE(run(step(0, 0, u"\"nn\"")));
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->GetObjectKey(), kFirstName);
    EXPECT_EQ(Active()->GetText()->GetSelectionStart(), 1u);
    EXPECT_EQ(Active()->GetText()->GetSelectionEnd(), 3u);
    const CFindReplaceData& settings = CFindReplaceData::Application();
    EXPECT_EQ(settings.findText, u"nn") << "the step's options became the application's settings";
    EXPECT_EQ(settings.scope, 1);
    // The step before last had set whole words; a step without that bit must switch it off again
    // rather than leave it as it was.
    EXPECT_FALSE(settings.wholeWord);

    // Replace All without dialog: no confirmation is asked, a beep ends it.
    Active()->GetText()->SetSelection(0, 0);
    // Taken beforehand, because the count runs on across the steps above.
    const int beeps = NSBeepCount();
    // Were the user asked, this answer would decline.
    NSModalAnswers::push({ NSAlertSecondButtonReturn, 0, nullptr });
    EXPECT_FALSE(run(step(3, Step::kWithoutDialog, u"\"n\"", u"\"m\"")));
    EXPECT_EQ(NSModalAnswers::count(), 1u) << "nobody was asked";
    NSModalAnswers::clear();
    EXPECT_EQ(NSBeepCount(), beeps + 1);
    ASSERT_FALSE(m_w->GetDataEntryModel().CommitRecord());
    // Both matches of the current field are replaced, and the dialogless step leaves the result
    // uncommitted until the line above.
    EXPECT_EQ(Stored(u"FirstName"), "Amma");
}

TEST_F(FindReplaceTest, AWalkATriggerInterruptsHandsItsStartToTheRuntime)
{
    m_settings.findText = u"n";
    // After the last "n" of "Hoffmann": leaving the field runs a trigger.
    CaretAt(2, kLastName, 8);
    Vireo::ScriptRuntimeBase& runtime = *m_w->GetScriptRuntime();
    // Throws away any state captured earlier, so the one taken after the walk can only come from
    // it.
    runtime.TakeCapturedActiveState();
    CFindReplace engine(*m_w, m_settings);
    // The next attempt to leave a field is answered as if a trigger had to run first.
    m_w->GetDataEntryModel().SetNextAnswer(Vireo::ScriptRuntimeBase::kErrTriggerPending);
    EXPECT_EQ(engine.DoFindReplace().Code(), Vireo::ScriptRuntimeBase::kErrTriggerPending);
    const std::optional<Vireo::ActiveObjectState> state = runtime.TakeCapturedActiveState();
    ASSERT_TRUE(state.has_value());
    EXPECT_EQ(state->GetObjectKey(), kLastName);
    // The row offset counts from 1 here, unlike the window's cursor: the second record is 2.
    EXPECT_EQ(state->GetRowOffset(), 2);
}

TEST_F(FindReplaceTest, TheDialogRunsWhatItShowsWithoutTriggersAndTheSettingsKeepIt)
{
    CaretAt(1, kLastName, 0);
    auto* runtime = dynamic_cast<DSScriptRuntimeBase*>(m_w->GetScriptRuntime());
    ASSERT_NE(runtime, nullptr);
    // Switched on first, so that finding it off inside the dialog proves that the dialog did it.
    runtime->SetMasterTriggerSwitch(true);
    CFindReplaceData& settings = CFindReplaceData::Application();
    // The application's settings outlast a single test, so they are put back to their defaults
    // before use.
    settings.Set(FindReplaceType {});
    settings.replaceText = u"kept";
    bool triggersOff = false, keptActive = false;
    std::string shownReplace;
    // Neither value can result from the search, so a click that selects nothing shows up as 99.
    uint32_t start = 99, end = 99;
    // The callback runs while the dialog is open. It just notes what it sees; the checks follow
    // once the dialog has closed.
    NSModalAnswers::push({ NSModalResponseCancel, 0, [&](NSWindow* window) {
        auto control = [window](NSInteger tag) { return dynamic_cast<NSControl*>(window->contentView()->viewWithTag(tag)); };
        triggersOff = !runtime->GetMasterTriggerSwitch();
        keptActive = m_w->GetKeepActive();
        shownReplace = control(106)->stringValue();
        control(103)->setStringValue("Becker");
        CocoaPerformClick(control(118));
        if (Active()) {
            start = Active()->GetText()->GetSelectionStart();
            end = Active()->GetText()->GetSelectionEnd();
        }
        // Typed after the last search, so this text can reach the settings only through closing
        // the dialog.
        control(103)->setStringValue("Wagner");
        CocoaPerformClick(control(2));
    } });
    CFindReplaceDlog dialog(*m_w, runtime);
    dialog.DoModal();
    NSModalAnswers::clear();
    EXPECT_TRUE(triggersOff) << "no trigger runs while the dialog is open";
    EXPECT_TRUE(runtime->GetMasterTriggerSwitch()) << "and they run again after";
    EXPECT_TRUE(keptActive) << "the window keeps its field while the dialog is open";
    EXPECT_FALSE(m_w->GetKeepActive());
    EXPECT_EQ(shownReplace, "kept") << "the dialog shows the settings";
    EXPECT_EQ(start, 0u) << "Find Next selected the match";
    EXPECT_EQ(end, 6u);
    EXPECT_EQ(settings.findText, u"Wagner") << "closing keeps what the dialog shows";
}

// The dialog is modal: the window's idle pass, which updates its status
// area, does not run until it closes.
TEST_F(FindReplaceTest, TheRecordFoundShowsInTheStatusAreaWhileTheDialogIsOpen)
{
    CaretAt(1, kLastName, 0);
    CFindReplaceData::Application().Set(FindReplaceType {});
    std::string shown;
    NSModalAnswers::push({ NSModalResponseCancel, 0, [&](NSWindow* window) {
        auto control = [window](NSInteger tag) { return dynamic_cast<NSControl*>(window->contentView()->viewWithTag(tag)); };
        control(103)->setStringValue("Wagner");
        CocoaPerformClick(control(118));
        // Read between the find and the closing click; after closing, the idle pass could have
        // updated the field and hidden a missing update.
        shown = m_w->GetWindowController()->GetCocoaController()->browseToolbar()->navigationField()->stringValue();
        CocoaPerformClick(control(2));
    } });
    CFindReplaceDlog(*m_w, dynamic_cast<DSScriptRuntimeBase*>(m_w->GetScriptRuntime())).DoModal();
    NSModalAnswers::clear();
    EXPECT_EQ(m_w->GetCursor(), 3) << "Find Next went to the fourth patient";
    EXPECT_EQ(shown, "4") << "the record field shows it before the dialog closes";
}

TEST_F(FindReplaceTest, ALockedStatusAreaKeepsTheSearchToTheCurrentRecord)
{
    // Behind the last "n" of the first record's names, so the next selectable match would be in
    // "Hoffmann", on a later record.
    CaretAt(1, kFirstName, 3);
    // Locked and hidden: a locked area that still shows lets the search go on.
    m_w->SetStatusAreaVisible(false);
    m_w->SetStateFlag(Vireo::TNWindowModel::kStateStatusLocked, true);
    m_settings.findText = u"n";
    // Building the engine is enough to narrow the scope, and it writes this into the caller's
    // settings.
    CFindReplace engine(*m_w, m_settings);
    EXPECT_EQ(m_settings.scope, 1) << "the setting stays changed";
    EXPECT_FALSE(engine.DoFindReplace());
    EXPECT_TRUE(engine.IsDone()) << "no later record was searched";
    EXPECT_EQ(m_w->GetCursor(), 0);

    // Starts as true, so the test fails if the callback never runs.
    bool allRecordsEnabled = true;
    NSModalAnswers::push({ NSModalResponseCancel, 0, [&](NSWindow* window) {
        allRecordsEnabled = dynamic_cast<NSControl*>(window->contentView()->viewWithTag(113))->isEnabled();
    } });
    CFindReplaceDlog(*m_w, dynamic_cast<DSScriptRuntimeBase*>(m_w->GetScriptRuntime())).DoModal();
    NSModalAnswers::clear();
    EXPECT_FALSE(allRecordsEnabled) << "the dialog offers only the current record";
    m_w->SetStateFlag(Vireo::TNWindowModel::kStateStatusLocked, false);
    m_w->SetStatusAreaVisible(true);
}

}
