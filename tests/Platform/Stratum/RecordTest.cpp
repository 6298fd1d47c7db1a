/*
 * Exercises the records of a Stratum file end to end: finds, sorts, summaries, relationships,
 * cursors, transactions, record locks, field values and container streams. A fixture fills two
 * related tables before each parameterised test, which then reaches them through table proxies,
 * row sets and cursors. A DBError is true when a call failed, so ASSERT_FALSE around a call means
 * it has to succeed. The parameter is the backend, and steps that go around the engine with
 * sqlite3 or libpq branch on GetParam(). Second sessions on the same file play the other client,
 * and a few plain tests need no fixture.
 */
#include "Plinth/Task.h"
#include "StratumFixture.h"
#include "CommandOutput.h"

#include "Stratum/DBContainerStream.h"
#include "Stratum/DBCursor.h"
#include "Stratum/DBLocalFile.h"
#include "Stratum/DBLockMgr.h"
#include "Stratum/DBRecordReader.h"
#include "Stratum/DBRowSet.h"
#include "Stratum/DBSummaryDef.h"
#include "Stratum/DBTransaction.h"
#include "Stratum/DBValueList.h"

#include <libpq-fe.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

using namespace Vireo;

using Names = std::vector<Vireo::unistring>;

namespace {

// One row of the find table. All its requests go into a single find, and an empty expected list
// means the find must fail with kNoRecordsMatch, not succeed with an empty set.
struct FindCase {
    const char* what;
    std::vector<DBFindRequest> requests;
    Names expected;
    // A row with this flag also sorts the found set. The ages 8, 27, 34, 51 and 62 are all
    // different, so the expected order is never in doubt.
    bool byAge = false; // expected in age order, else in any order
};

// People(Name text indexed, City text, Age number, Born date) and
// Pets(Owner text, Kind text), related by name.
class RecordTest : public StratumFileTest {
protected:
    // Creation follows the ids: a field needs its table's id, the relationship needs both
    // occurrences and both fields, and the rows need the fields. An ASSERT that fails here leaves
    // the later ids at 0.
    void SetUp() override
    {
        StratumFileTest::SetUp();
        // A skip or a fatal failure only returns from the function it happens in. Without this
        // check the schema calls below would still run after the base class gave up.
        if (IsSkipped() || HasFatalFailure())
            return;
        // CreateTable hands out two ids. Fields and definitions are made on the table's own id,
        // while proxies, relationships and related sort levels take the id of its occurrence.
        ASSERT_FALSE(schema().CreateTable(u"People", people, &peopleTO));
        ASSERT_FALSE(schema().CreateTable(u"Pets", pets, &petsTO));
        DBFieldDefinition text, num, date;
        text.options = DBFieldDefinition::kIndexed;
        num.dataType = DBDataType::kNumber;
        date.dataType = DBDataType::kDate;
        ASSERT_FALSE(schema().CreateField(people, u"Name", text, name));
        // The same definition object serves every text field, so the index option has to be
        // cleared here. Otherwise City, Owner and Kind would be indexed along with Name.
        text.options = 0;
        ASSERT_FALSE(schema().CreateField(people, u"City", text, city));
        ASSERT_FALSE(schema().CreateField(people, u"Age", num, age));
        ASSERT_FALSE(schema().CreateField(people, u"Born", date, born));
        ASSERT_FALSE(schema().CreateField(pets, u"Owner", text, owner));
        ASSERT_FALSE(schema().CreateField(pets, u"Kind", text, kind));
        // Joins a person to the pets whose Owner equals the Name. The match ignores case, and the
        // rows below count on that: the dog is stored under "anna berg" and still belongs to Anna
        // Berg, who therefore has two pets.
        ASSERT_FALSE(schema().CreateRelationship({ peopleTO, petsTO, { { name, DBRelationPredicate::kEqual, owner } } }, rel));
        // The order of these rows is part of many expectations, because unsorted sets are compared
        // in record order and one test addresses Anna Berg as record 1. The mixed spellings matter
        // too: "Oslo" and "oslo" have to count as equal, and "anna Lind" has to sort beside "Anna
        // Berg".
        Add(u"Anna Berg", u"Oslo", u"34", u"3/14/1990");
        Add(u"Bruno Adler", u"Bergen", u"51", u"7/1/1973");
        Add(u"Clara Berg", u"oslo", u"8", u"12/24/2016");
        Add(u"Émile Zola", u"Paris", u"62", u"4/2/1962");
        Add(u"anna Lind", u"Stockholm", u"27", u"1/30/1997");
        AddPet(u"Anna Berg", u"cat");
        AddPet(u"anna berg", u"dog");
        AddPet(u"Clara Berg", u"fish");
    }

    // Makes one person and returns the record's id. Age and date arrive as text and are converted
    // first, and an empty text is accepted for both, which gives a person without them. The checks
    // are EXPECT, since ASSERT can only be used in a function that returns nothing.
    uint64_t Add(const unistring& n, const unistring& c, const unistring& a, const unistring& b)
    {
        DBTableProxy p(*user, peopleTO);
        DBRowKey rid;
        EXPECT_FALSE(p.NewRecord(rid));
        DBData d;
        EXPECT_FALSE(p.SetField(rid.Value(), name, 1, DBData::Text(n)));
        EXPECT_FALSE(p.SetField(rid.Value(), city, 1, DBData::Text(c)));
        EXPECT_FALSE(d.SetAsText(a, DBDataType::kNumber));
        EXPECT_FALSE(p.SetField(rid.Value(), age, 1, d));
        EXPECT_FALSE(d.SetAsText(b, DBDataType::kDate));
        EXPECT_FALSE(p.SetField(rid.Value(), born, 1, d));
        return rid.Value();
    }
    // The record of the person of that exact name.
    uint64_t PersonNamed(const unistring& exact)
    {
        DBTableProxy p(*user, peopleTO);
        DBRowSetPtr found;
        DBFindRequest r;
        // The == form compares the whole field but ignores case, so asking for "anna berg" finds
        // Anna Berg as well.
        r.Add(name, unistring(u"==") + exact);
        DBRowKey rid;
        // The find is tested first, so the set is looked into only when there is one. Any failure
        // comes back as 0, which callers that need the person compare against.
        if (DBRowSet::Find(p, DBRequestCursor({ r }), found) || !found->GetRowAt(0, rid))
            return 0;
        return rid.Value();
    }
    // Makes one pet for an owner given by name; the relationship, not this method, ties the two
    // together. A failed ASSERT ends this call alone, and the test that called it goes on.
    void AddPet(const unistring& o, const unistring& k)
    {
        DBTableProxy p(*user, petsTO);
        DBRowKey rid;
        ASSERT_FALSE(p.NewRecord(rid));
        ASSERT_FALSE(p.SetField(rid.Value(), owner, 1, DBData::Text(o)));
        ASSERT_FALSE(p.SetField(rid.Value(), kind, 1, DBData::Text(k)));
    }
    // Walks the set in its current order and collects the Name of each record, so the set must be
    // over People. IsValid is what keeps an empty set from entering the loop, and Next ends it
    // after the last row.
    std::vector<unistring> RowNames(DBRowSet& set)
    {
        std::vector<unistring> out;
        DBCursor c(&set);
        for (bool ok = c.IsValid(); ok; ok = c.Next()) {
            DBData d;
            EXPECT_FALSE(c.GetField(name, 1, d));
            out.push_back(d.GetText());
        }
        return out;
    }
    // Taking the find as a function lets the same cases run on a new proxy for each find or on one
    // proxy kept for all of them. The pass text tells the runs apart in a failure message.
    void ExpectFinds(const std::function<DBError(const std::vector<DBFindRequest>&, DBRowSetPtr&)>& find,
        const std::vector<FindCase>& cases, const char* pass);
    // Makes a new proxy for each call, so nothing an earlier find left on a proxy can help or
    // disturb this one. The set is read after the local proxy is gone, so it must not depend on
    // it. Tests about a kept proxy call DBRowSet::Find themselves.
    DBError Find(std::vector<DBFindRequest> requests, DBRowSetPtr& out)
    {
        DBTableProxy p(*user, peopleTO);
        return DBRowSet::Find(p, DBRequestCursor(std::move(requests)), out);
    }

    // Ids given out by SetUp, 0 until then. Those ending in TO belong to occurrences and go to
    // proxies; people and pets go to the schema calls that change a table.
    uint64_t people = 0, pets = 0, peopleTO = 0, petsTO = 0, rel = 0;
    uint64_t name = 0, city = 0, age = 0, born = 0, owner = 0, kind = 0;
};

// The table of cases, all written against the five people of SetUp. Several rows use a form of
// criterion twice with different values: on a kept proxy the second use fails if anything of the
// first one's values is still in place. Changing a person in SetUp means working these lists out
// again.
std::vector<FindCase> FindCases(uint64_t name, uint64_t city, uint64_t age, uint64_t born)
{
    // Builds a request with a single criterion. Criteria inside one request must all hold, while
    // separate requests add their results together, so the cases with several requests call this
    // once for each.
    auto req = [](uint64_t f, const char16_t* t, bool omit = false) {
        DBFindRequest r;
        // An omit request takes its matches out of the result instead of adding them. With "berg"
        // found first, omitting Bergen leaves Anna and Clara, since Bergen is Bruno's city and the
        // word is only looked for there.
        r.omit = omit;
        r.Add(f, t);
        return r;
    };
    // Traced from SetUp: "berg an" needs both words in any order, which only Anna Berg has. 27..51
    // includes both ends, so it takes the ages 27, 34 and 51. "!" finds values that occur more
    // than once, here Oslo and oslo. With nothing but an omit the find starts from every record,
    // so leaving out ages below 60 keeps the one aged 62. The quoted text in the injection case
    // has to be compared as text and so matches nobody.
    return {
        { "word start, caseless", { req(name, u"ann") }, { u"Anna Berg", u"anna Lind" } },
        { "every word must start a word", { req(name, u"berg an") }, { u"Anna Berg" } },
        { "exact field", { req(city, u"==oslo") }, { u"Anna Berg", u"Clara Berg" } },
        { "exact whole word", { req(name, u"=Ann") }, {} },
        { "wildcard", { req(name, u"B*r") }, { u"Anna Berg", u"Bruno Adler", u"Clara Berg" } },
        { "one character", { req(city, u"==osl@") }, { u"Anna Berg", u"Clara Berg" } },
        { "stars and digits", { req(name, u"==*n*a*b*#") }, {} },
        // Each star tried against every split would take years here.
        { "many stars", { req(name, u"==************************************x") }, {} },
        { "many stars, a match", { req(name, u"***********a**n***************g") }, { u"Anna Berg" } },
        { "number range", { req(age, u"27..51") }, { u"anna Lind", u"Anna Berg", u"Bruno Adler" }, true },
        { "less than", { req(age, u"<27") }, { u"Clara Berg" } },
        { "at most", { req(age, u"\u226427") }, { u"Clara Berg", u"anna Lind" }, true },
        { "greater", { req(age, u">51") }, { u"Émile Zola" } },
        { "at least", { req(age, u"\u226551") }, { u"Bruno Adler", u"Émile Zola" }, true },
        { "date range", { req(born, u"1/1/1970...12/31/1995") }, { u"Anna Berg", u"Bruno Adler" }, true },
        { "text range by collation", { req(name, u"b..d") }, { u"Bruno Adler", u"Clara Berg" } },
        { "accents fold for order, not equality", { req(name, u"==emile zola") }, {} },
        { "any value", { req(city, u"*") }, { u"Anna Berg", u"Bruno Adler", u"Clara Berg", u"Émile Zola", u"anna Lind" } },
        { "duplicates", { req(city, u"!") }, { u"Anna Berg", u"Clara Berg" } },
        { "two requests", { req(city, u"paris"), req(age, u"<10") }, { u"Clara Berg", u"Émile Zola" } },
        { "omit", { req(name, u"berg"), req(city, u"bergen", true) }, { u"Anna Berg", u"Clara Berg" } },
        { "only omits", { req(age, u"<60", true) }, { u"Émile Zola" } },
        { "injection is a value", { req(name, u"x' OR 1=1 --") }, {} },
        { "relaxed: the whole field without case or accents", { req(name, u"~emile zola") }, { u"Émile Zola" } },
        { "relaxed: not a word of it", { req(name, u"~emile") }, {} },
        { "a backslash takes a wildcard literally", { req(name, u"B\\*r") }, {} },
        { "no invalid dates are kept", { req(born, u"?") }, {} },
        // The same forms as rows above with other values.
        { "word start, another word", { req(name, u"clar") }, { u"Clara Berg" } },
        { "exact field, another value", { req(city, u"==paris") }, { u"Émile Zola" } },
        { "less than, another number", { req(age, u"<60") }, { u"Clara Berg", u"anna Lind", u"Anna Berg", u"Bruno Adler" }, true },
        { "two requests, other values", { req(city, u"oslo"), req(age, u"<30") }, { u"Anna Berg", u"Clara Berg", u"anna Lind" } },
        { "two words, other words", { req(name, u"lind an") }, { u"anna Lind" } },
        { "one word of two a pattern", { req(name, u"B*r an") }, { u"Anna Berg" } },
        { "an empty criterion asks nothing", { req(city, u" ") }, { u"Anna Berg", u"Bruno Adler", u"Clara Berg", u"Émile Zola", u"anna Lind" } },
    };
}

}

// Each TEST_P of the class receives its backend from here, and the tests read it back with
// GetParam().
TN_ON_BOTH_BACKENDS(RecordTest);

// Runs the cases one after another and names the pass and the case in each message. An ASSERT that
// fails stops the remaining cases of the pass, because it returns from this method.
void RecordTest::ExpectFinds(const std::function<DBError(const std::vector<DBFindRequest>&, DBRowSetPtr&)>& find,
    const std::vector<FindCase>& cases, const char* pass)
{
    for (const auto& c : cases) {
        DBRowSetPtr set;
        DBError e = find(c.requests, set);
        // Nothing to find is settled by the error code alone. The set is not looked at in that
        // case, so the loop moves on before the code below would dereference it.
        if (c.expected.empty()) {
            EXPECT_EQ(e.Code(), DBErr::kNoRecordsMatch) << pass << ": " << c.what;
            continue;
        }
        ASSERT_FALSE(e) << pass << ": " << c.what << " " << e.Code();
        Names want = c.expected;
        if (c.byAge) {
            // The engine sorts the found set and the names must then come in exactly the order
            // listed: for 27..51 that is anna Lind with 27, Anna Berg with 34 and Bruno Adler with
            // 51.
            DBSortSpec byAge;
            byAge.AddEntry({ age });
            ASSERT_FALSE(set->Sort(byAge));
        } else {
            // Without a sort the case says nothing about row order, so the wanted and the found
            // names are both put into the same plain order before they are compared.
            std::sort(want.begin(), want.end());
        }
        Names got = RowNames(*set);
        if (!c.byAge)
            std::sort(got.begin(), got.end());
        EXPECT_EQ(got, want) << pass << ": " << c.what;
    }
}

TEST_P(RecordTest, FindCriteriaForms)
{
    ExpectFinds([&](const std::vector<DBFindRequest>& r, DBRowSetPtr& out) { return Find(r, out); },
        FindCases(name, city, age, born), "each find on its own proxy");

    auto req = [](uint64_t f, const char16_t* t) {
        DBFindRequest r;
        r.Add(f, t);
        return r;
    };
    // Several criteria in one request.
    DBFindRequest both;
    // Both criteria have to hold for the same record: "berg" alone gives Anna Berg, 34, and Clara
    // Berg, 8, and the age above 10 then leaves only Anna.
    both.Add(name, u"berg").Add(age, u">10");
    DBRowSetPtr set;
    ASSERT_FALSE(Find({ both }, set));
    EXPECT_EQ(RowNames(*set), (Names { u"Anna Berg" }));
    // A criterion that is no number for a number field.
    EXPECT_EQ(Find({ req(age, u"abc") }, set).Code(), DBErr::kBadCriterion);
}

// One proxy kept across every find (as a window keeps it) answers each
// with its own values and form, whatever it found before, and follows a
// change of the field's definition.
TEST_P(RecordTest, AKeptProxyFindsEachFormWithItsOwnValues)
{
    // This one proxy lives through the whole test and the lambda below refers to it, unlike the
    // fixture's Find, which starts afresh each time.
    DBTableProxy p(*user, peopleTO);
    const auto kept = [&](const std::vector<DBFindRequest>& r, DBRowSetPtr& out) {
        return DBRowSet::Find(p, DBRequestCursor(r), out);
    };
    std::vector<FindCase> cases = FindCases(name, city, age, born);
    ExpectFinds(kept, cases, "first pass");
    // In reverse each case runs after the one it came before in the first pass. Something left
    // behind by a find that happened not to matter in one order meets a different case in the
    // other.
    std::reverse(cases.begin(), cases.end());
    ExpectFinds(kept, cases, "again, backwards");

    DBFindRequest r;
    r.Add(age, u"<30");
    DBRowSetPtr set;
    ASSERT_FALSE(kept({ r }, set));
    EXPECT_EQ(set->GetRowCount(), 2);
    // An age below 30 has just been found on this proxy, so the form is already known to it. The
    // new value still has to be checked against the field's type.
    DBFindRequest bad;
    bad.Add(age, u"abc");
    EXPECT_EQ(kept({ bad }, set).Code(), DBErr::kBadCriterion) << "a value a kept form does not take";
    // Once City holds numbers only, it becomes a number field.
    for (const char16_t* person : { u"Anna Berg", u"Bruno Adler", u"Clara Berg", u"Émile Zola", u"anna Lind" })
        ASSERT_FALSE(p.SetField(PersonNamed(person), city, 1, DBData::Text(u"")));
    // The two values are chosen because text and number order disagree about them: as text "100"
    // comes before "20" and "7" after it, as numbers it is the other way round. The same request
    // therefore finds Clara Berg before the field changes and Anna Berg afterwards.
    ASSERT_FALSE(p.SetField(PersonNamed(u"Anna Berg"), city, 1, DBData::Text(u"7")));
    ASSERT_FALSE(p.SetField(PersonNamed(u"Clara Berg"), city, 1, DBData::Text(u"100")));
    DBFindRequest under;
    under.Add(city, u"<20");
    ASSERT_FALSE(kept({ under }, set));
    EXPECT_EQ(RowNames(*set), (Names { u"Clara Berg" })) << "\"100\" < \"20\" as texts";
    DBFieldDefinition def;
    ASSERT_FALSE(schema().GetFieldDefinition(people, city, def));
    def.dataType = DBDataType::kNumber;
    // The change goes through the schema and not through the proxy, so the proxy has to notice on
    // its own that its field is of another type now.
    ASSERT_FALSE(schema().SetFieldDefinition(people, city, def));
    ASSERT_FALSE(kept({ under }, set));
    EXPECT_EQ(RowNames(*set), (Names { u"Anna Berg" })) << "7 < 20 as numbers";
}

TEST_P(RecordTest, SortsAscendingDescendingAndByValueList)
{
    DBTableProxy p(*user, peopleTO);
    DBRowSetPtr all;
    ASSERT_FALSE(DBRowSet::All(p, all));
    EXPECT_EQ(all->GetRowCount(), 5);

    DBSortSpec byName;
    byName.AddEntry({ name });
    ASSERT_FALSE(all->Sort(byName));
    // Names compare by collation, not by character code: by code the small a of "anna Lind" would
    // put it after Bruno and Clara instead of beside Anna Berg.
    EXPECT_EQ(RowNames(*all), (Names { u"Anna Berg", u"anna Lind", u"Bruno Adler", u"Clara Berg", u"Émile Zola" }));

    DBSortSpec twoLevels;
    // City descending gives Stockholm, Paris, Oslo, Oslo, Bergen. The two spellings of Oslo tie,
    // so the second level decides between them and puts Clara with 8 before Anna with 34.
    twoLevels.AddEntry({ city, DBSortSpec::kDescending });
    twoLevels.AddEntry({ age, DBSortSpec::kAscending });
    ASSERT_FALSE(all->Sort(twoLevels));
    EXPECT_EQ(RowNames(*all), (Names { u"anna Lind", u"Émile Zola", u"Clara Berg", u"Anna Berg", u"Bruno Adler" }));

    uint64_t vl = 0;
    ASSERT_FALSE(schema().CreateValueList(u"Cities", { u"Paris", u"Oslo", u"Bergen" }, vl));
    DBSortSpec byList;
    // The order is that of the list's entries: Paris, Oslo, Bergen. Stockholm is not in the list
    // and comes last. Anna and Clara tie on Oslo, whatever its case, and the name level settles
    // them.
    byList.AddEntry({ city, DBSortSpec::kByValueList, vl });
    byList.AddEntry({ name });
    ASSERT_FALSE(all->Sort(byList));
    EXPECT_EQ(RowNames(*all), (Names { u"Émile Zola", u"Anna Berg", u"Clara Berg", u"Bruno Adler", u"anna Lind" }));

    DBSortSpec bad;
    // No field of the table has this id. The sort has to report that and not pass over the level
    // in silence.
    bad.AddEntry({ 999 });
    EXPECT_TRUE(all->Sort(bad));

    DBData total, mx;
    // The ages add up as 34 + 51 + 8 + 62 + 27 = 182. The maximum of a text field is the value
    // that comes last in sort order, the same name that ended the sort by name above.
    ASSERT_FALSE(all->GetSummary(age, DBFieldDefinition::kTotal, total));
    EXPECT_EQ(total.GetNumber(), 182);
    ASSERT_FALSE(all->GetSummary(name, DBFieldDefinition::kMaximum, mx));
    EXPECT_EQ(mx.GetText(), u"Émile Zola");
}

// A level on another occurrence sorts by the first related record (by
// creation, not the least value) through the chain of relationships, from
// either side of a relationship; a record with none sorts as empty does;
// an occurrence no relationship reaches is refused.
TEST_P(RecordTest, SortsByTheFirstRelatedRecordsField)
{
    // Zebra is made before ant on purpose. Bruno's first related record is then not the one with
    // the least value, so a sort that took the least would place him before Anna with her cat, and
    // the cases below would show it.
    AddPet(u"Bruno Adler", u"zebra");
    AddPet(u"Bruno Adler", u"ant");
    uint64_t kinds = 0, kindsTO = 0, kindName = 0, legs = 0, toKinds = 0, notes = 0, notesTO = 0, text = 0;
    ASSERT_FALSE(schema().CreateTable(u"Kinds", kinds, &kindsTO));
    DBFieldDefinition plain, num;
    num.dataType = DBDataType::kNumber;
    ASSERT_FALSE(schema().CreateField(kinds, u"Kind", plain, kindName));
    ASSERT_FALSE(schema().CreateField(kinds, u"Legs", num, legs));
    // Ties Pets to Kinds, which makes Kinds reachable from People in two steps, by way of Pets.
    ASSERT_FALSE(schema().CreateRelationship({ petsTO, kindsTO, { { kind, DBRelationPredicate::kEqual, kindName } } }, toKinds));
    // Notes gets a field but no relationship, so it exists without being reachable from People.
    // The first refusal at the end of the test needs exactly that.
    ASSERT_FALSE(schema().CreateTable(u"Notes", notes, &notesTO));
    ASSERT_FALSE(schema().CreateField(notes, u"Text", plain, text));
    // The dog gets no row, which does not matter to the sort of people, as Anna's first pet is the
    // cat. The fish has a stored 0 so that a value of zero can be told from no value at all.
    for (auto [k, n] : { std::pair { u"ant", u"6" }, std::pair { u"cat", u"4" }, std::pair { u"fish", u"0" },
             std::pair { u"zebra", u"2" } }) {
        DBTableProxy p(*user, kindsTO);
        DBRowKey rid;
        ASSERT_FALSE(p.NewRecord(rid));
        DBData d;
        ASSERT_FALSE(p.SetField(rid.Value(), kindName, 1, DBData::Text(k)));
        ASSERT_FALSE(d.SetAsText(n, DBDataType::kNumber));
        ASSERT_FALSE(p.SetField(rid.Value(), legs, 1, d));
    }
    // The alias of an entry names the occurrence its field is read on. With 0 the level belongs to
    // the set's own occurrence, which can also be named outright, as the third case does with
    // People.
    auto level = [](uint64_t field, uint64_t occurrence, int16_t order = DBSortSpec::kAscending) {
        DBSortSpec::Entry e(field, order);
        e.alias = occurrence;
        return e;
    };
    struct Case {
        const char* what;
        std::vector<DBSortSpec::Entry> levels;
        Names people;
    };
    // The first pets are a cat for Anna, a zebra for Bruno and a fish for Clara; anna Lind and
    // Émile Zola have none and are ordered by the name level. In the third case the legs are 4 for
    // the cat, 2 for the zebra and 0 for the fish, so the order after the two without a pet is
    // Clara, Bruno, Anna.
    const Case cases[] = {
        { "a related field, ascending: no pet first", { level(kind, petsTO), level(name, 0) },
            { u"anna Lind", u"Émile Zola", u"Anna Berg", u"Clara Berg", u"Bruno Adler" } },
        { "descending: no pet last", { level(kind, petsTO, DBSortSpec::kDescending), level(name, 0) },
            { u"Bruno Adler", u"Clara Berg", u"Anna Berg", u"anna Lind", u"Émile Zola" } },
        { "two relationships away", { level(legs, kindsTO), level(name, peopleTO) },
            { u"anna Lind", u"Émile Zola", u"Clara Berg", u"Bruno Adler", u"Anna Berg" } },
    };
    DBTableProxy p(*user, peopleTO);
    DBRowSetPtr all;
    // One set is sorted again for each case, so a new sort has to replace the former levels and
    // not add to them.
    ASSERT_FALSE(DBRowSet::All(p, all));
    for (const Case& c : cases) {
        DBSortSpec spec;
        for (const auto& e : c.levels)
            spec.AddEntry(e);
        ASSERT_FALSE(all->Sort(spec)) << c.what;
        EXPECT_EQ(RowNames(*all), c.people) << c.what;
    }
    // The set still carries the levels of the last case. Levels count from 1 and 0 means there is
    // none, and a related field is found only together with its occurrence.
    EXPECT_EQ(all->GetSortSpec().FindEntryLevel(legs, kindsTO), 1);
    EXPECT_EQ(all->GetSortSpec().FindEntryLevel(legs), 0) << "the set's own table has no such level";

    // Pets by their owner's age: the other side of the relationship.
    DBTableProxy petsProxy(*user, petsTO);
    // The local name hides the fixture's table id of the same name; from here to the end of the
    // test it means the row set.
    DBRowSetPtr pets;
    ASSERT_FALSE(DBRowSet::All(petsProxy, pets));
    DBSortSpec byOwnerAge;
    // By owner's age from the top: Bruno, 51, owns the zebra and the ant, Anna, 34, the cat and
    // the dog, Clara, 8, the fish. The second level orders the pets of one owner by kind, which
    // puts the ant before the zebra although it was made later.
    byOwnerAge.AddEntry(level(age, peopleTO, DBSortSpec::kDescending));
    byOwnerAge.AddEntry(level(kind, 0));
    ASSERT_FALSE(pets->Sort(byOwnerAge));
    std::vector<unistring> kindsInOrder;
    DBCursor cursor(pets.get());
    for (bool ok = cursor.IsValid(); ok; ok = cursor.Next()) {
        DBData d;
        EXPECT_FALSE(cursor.GetField(kind, 1, d));
        kindsInOrder.push_back(d.GetText());
    }
    EXPECT_EQ(kindsInOrder, (Names { u"ant", u"zebra", u"cat", u"dog", u"fish" }));

    DBSortSpec unrelated;
    // The two refusals have different codes: an occurrence that exists but cannot be reached is
    // kValidation, one that does not exist is kTableMissing. Neither may disturb the order left by
    // the last good sort, which is checked after them.
    unrelated.AddEntry(level(text, notesTO));
    EXPECT_EQ(all->Sort(unrelated).Code(), DBErr::kValidation);
    DBSortSpec missing;
    missing.AddEntry(level(name, 987654));
    EXPECT_EQ(all->Sort(missing).Code(), DBErr::kTableMissing);
    EXPECT_EQ(RowNames(*all), cases[2].people) << "a refused sort keeps the order";
}

// Each sub-total function's summary over the whole set, read back in the
// set's order.
TEST_P(RecordTest, EachSubTotalFunctionSummarisesTheSet)
{
    DBTableProxy p(*user, peopleTO);
    DBRowSetPtr all;
    ASSERT_FALSE(DBRowSet::All(p, all));
    // The text decides how a row is checked: where it is null the result is compared as a number,
    // otherwise the text is compared and the number is not used.
    struct Case {
        int function;
        uint64_t field;
        double number;
        const char16_t* text;
    };
    // Ages 34, 51, 8, 62, 27.
    const Case cases[] = {
        { 0, age, 182, nullptr }, { 1, age, 36.4, nullptr }, { 2, age, 8, nullptr }, { 3, name, 5, nullptr },
        { 4, name, 0, u"Anna Berg\rBruno Adler\rClara Berg\rÉmile Zola\ranna Lind" }, { 5, age, 62, nullptr },
        { 6, age, 21.0309296038, nullptr }, { 7, age, 18.8106352896, nullptr }, { 8, age, 1, nullptr },
        { 9, age, 182, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        uint8_t type = 0, options = 0;
        // Translates the function to a summary type with options and then back, and both
        // directions have to agree. ToWord afterwards packs the pair into the single value that
        // GetSummary takes.
        ASSERT_TRUE(DBSummaryDef::GetSummaryInfoFromSubTotalFunction(c.function, type, options));
        EXPECT_EQ(DBSummaryDef::GetSubTotalFunctionFromSummaryInfo(type, options), c.function);
        DBData out;
        ASSERT_FALSE(all->GetSummary(c.field, DBSummaryDef { type, options }.ToWord(), out));
        // Text must match exactly. Numbers are allowed a distance of 1e-9, because the two
        // deviations are written with only ten decimals.
        if (c.text)
            EXPECT_EQ(out.GetText(), unistring(c.text));
        else
            EXPECT_NEAR(out.GetNumber(), c.number, 1e-9);
    }
    uint8_t type = 0, options = 0;
    // The functions run from 0 to 9, so 10 is the first one the translation turns down. A pair put
    // together by hand does not pass through the translation, which is why GetSummary has to check
    // the type as well.
    EXPECT_FALSE(DBSummaryDef::GetSummaryInfoFromSubTotalFunction(10, type, options));
    DBData out;
    EXPECT_EQ(all->GetSummary(age, DBSummaryDef { 8, 0 }.ToWord(), out).Code(), DBErr::kValidation) << "no such type";
}

// Criteria on related occurrences: a person matches when a related record
// meets them, also through a chain of relationships; omits work alike.
TEST_P(RecordTest, RelatedCriteriaFindTheRecordsWhoseRelatedRecordsMatch)
{
    uint64_t foods = 0, foodsTO = 0, foodKind = 0, food = 0, toFoods = 0, lonely = 0, lonelyTO = 0;
    DBFieldDefinition text;
    ASSERT_FALSE(schema().CreateTable(u"Foods", foods, &foodsTO));
    ASSERT_FALSE(schema().CreateField(foods, u"Kind", text, foodKind));
    ASSERT_FALSE(schema().CreateField(foods, u"Food", text, food));
    // Foods hangs on Pets by kind, not on People directly, so a criterion on Foods has to pass
    // through a person's pets.
    ASSERT_FALSE(schema().CreateRelationship({ petsTO, foodsTO, { { kind, DBRelationPredicate::kEqual, foodKind } } }, toFoods));
    ASSERT_FALSE(schema().CreateTable(u"Lonely", lonely, &lonelyTO));
    DBTableProxy fp(*user, foodsTO);
    for (const auto& [k, f] : { std::pair { u"fish", u"flakes" }, std::pair { u"dog", u"bones" } }) {
        DBRowKey rid;
        ASSERT_FALSE(fp.NewRecord(rid));
        ASSERT_FALSE(fp.SetField(rid.Value(), foodKind, 1, DBData::Text(k)));
        ASSERT_FALSE(fp.SetField(rid.Value(), food, 1, DBData::Text(f)));
    }
    // The path lists the relationships in the order they are walked: from People to Pets first,
    // then from Pets to Foods.
    EXPECT_EQ(schema().RelationshipPath(peopleTO, foodsTO), (std::vector<uint64_t> { rel, toFoods }));

    // The last argument of Add is the occurrence on which the field is tested. A criterion added
    // without it, like the city further down, is about the person's own field.
    auto related = [](uint64_t field, const char16_t* text, uint64_t occurrence, bool omit = false) {
        DBFindRequest r;
        r.omit = omit;
        r.Add(field, text, 1, occurrence);
        return r;
    };
    // Both criteria sit in one request and must hold for the same person. Clara lives in Oslo too
    // but has only a fish, so Anna with the dog remains.
    DBFindRequest dogInOslo = related(kind, u"dog", petsTO);
    dogInOslo.Add(city, u"oslo");
    struct Case {
        const char* what;
        std::vector<DBFindRequest> requests;
        Names found;
    };
    // Flakes lead through the fish to Clara and bones through the dog to Anna. For people with no
    // pet the first request takes all five, and the omit then removes those who have a pet of any
    // kind. The sets are read unsorted, so the names are listed in record order.
    const Case cases[] = {
        { "a pet of hers", { related(kind, u"cat", petsTO) }, { u"Anna Berg" } },
        { "her own criterion beside", { dogInOslo }, { u"Anna Berg" } },
        { "two steps away", { related(food, u"flakes", foodsTO) }, { u"Clara Berg" } },
        { "either request", { related(kind, u"fish", petsTO), related(food, u"bones", foodsTO) },
            { u"Anna Berg", u"Clara Berg" } },
        { "those with no pet", { DBFindRequest {}.Add(name, u"*"), related(kind, u"*", petsTO, true) },
            { u"Bruno Adler", u"Émile Zola", u"anna Lind" } },
        { "the find's own occurrence named", { related(city, u"bergen", peopleTO) }, { u"Bruno Adler" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DBRowSetPtr set;
        ASSERT_FALSE(Find(c.requests, set));
        EXPECT_EQ(RowNames(*set), c.found);
    }
    DBRowSetPtr none;
    EXPECT_EQ(Find({ related(kind, u"hamster", petsTO) }, none).Code(), DBErr::kNoRecordsMatch);
    // A criterion on an occurrence that no relationship leads to cannot be answered, and its code
    // says so. A reachable occurrence without a match, like the hamster before it, gives
    // kNoRecordsMatch.
    EXPECT_EQ(Find({ related(kind, u"cat", lonelyTO) }, none).Code(), DBErr::kBadCriterion) << "an unrelated occurrence";
}

TEST_P(RecordTest, RelatedRecordsThroughARelationshipBothWays)
{
    DBTableProxy p(*user, peopleTO);
    const uint64_t anna = PersonNamed(u"anna berg");
    ASSERT_NE(anna, 0u);
    DBRowSetPtr related;
    uint64_t to = 0;
    // The proxy's occurrence decides from which end the relationship is followed, so the same id
    // leads from People to Pets here and from Pets to People further down. The last argument
    // receives the occurrence that was reached and may be left out.
    ASSERT_FALSE(DBRowSet::Related(p, anna, rel, related, &to));
    EXPECT_EQ(to, petsTO);
    EXPECT_EQ(related->GetRowCount(), 2);

    DBTableProxy petsProxy(*user, petsTO);
    DBRowSetPtr allPets, owners;
    ASSERT_FALSE(DBRowSet::All(petsProxy, allPets));
    DBRowKey rid;
    // Rows count from 0, so this is the third pet made: Clara Berg's fish.
    ASSERT_TRUE(allPets->GetRowAt(2, rid));
    ASSERT_FALSE(DBRowSet::Related(petsProxy, rid.Value(), rel, owners));
    EXPECT_EQ(RowNames(*owners), (Names { u"Clara Berg" }));
}

// More related records than a step reads come in steps on a task: empty
// until the last step, reported in tenths of a percent, ending at 1000;
// a cancelled set stays empty and its steps stop.
TEST_P(RecordTest, ManyRelatedRecordsAreReadInStepsOnATask)
{
    {
        DBTransaction t(*user);
        ASSERT_FALSE(t.Begin());
        // With the fish from SetUp Clara then has two full steps of pets plus one. The last step
        // is left with a single record, which is what the percentages further down rest on.
        for (int64_t i = 0; i < 2 * DBRowSet::kStepRows; ++i)
            AddPet(u"Clara Berg", u"mouse");
        ASSERT_FALSE(t.Commit());
    }
    DBTableProxy p(*user, peopleTO);
    const uint64_t clara = PersonNamed(u"clara berg");
    ASSERT_NE(clara, 0u);
    DBRowSetPtr atOnce;
    ASSERT_FALSE(DBRowSet::Related(p, clara, rel, atOnce));
    ASSERT_EQ(atOnce->GetRowCount(), 2 * DBRowSet::kStepRows + 1);

    std::vector<TaskStep> steps;
    // Keeps each step instead of running it, so the test decides when a step runs and can look at
    // the set in between. The lambda refers to the local vector, so it has to be taken off again
    // before that goes away.
    SetTaskStepScheduler([&](TaskStep step) { steps.push_back(std::move(step)); });
    DBRowSetPtr stepped;
    ASSERT_FALSE(DBRowSet::RelatedInSteps(p, clara, rel, stepped));
    ASSERT_TRUE(stepped->IsInSetup());
    // Taken while the setup is still running: the set lets go of its handler once it is complete,
    // and the test still asks the handler about its state after that.
    const std::shared_ptr<TaskHandler> handler = stepped->GetTaskHandler();
    ASSERT_NE(handler, nullptr);
    std::vector<int32_t> percents;
    ASSERT_TRUE(handler->AddUpdateFunction(this, [&](const TaskData& d) { percents.push_back(d.PercentDone()); }));
    ASSERT_EQ(steps.size(), 1u);
    // A step returns true as long as another is due. The body therefore runs after every step
    // except the last one, and it is the last one that makes the rows appear.
    while (steps.front()())
        EXPECT_EQ(stepped->GetRowCount(), 0) << "nothing shows before the last step";
    // With k records to a step there are 2k + 1 in all. After one step k / (2k + 1) is just under
    // a half, 499 when cut to a whole number of thousandths. After two it is just under the whole,
    // 999, and the single record left over brings 1000.
    EXPECT_EQ(percents, (std::vector<int32_t> { 499, 999, 1000 }));
    EXPECT_FALSE(stepped->IsInSetup());
    EXPECT_EQ(stepped->GetTaskHandler(), nullptr);
    EXPECT_FALSE(handler->IsRunning());
    std::vector<uint64_t> expected, got;
    // Reading in steps must give the same records in the same order as the read in one go, so the
    // two lists are compared whole and not just counted.
    ASSERT_FALSE(atOnce->GetRows(0, atOnce->GetRowCount(), expected));
    ASSERT_FALSE(stepped->GetRows(0, stepped->GetRowCount(), got));
    EXPECT_EQ(got, expected);

    // Without this the front of the vector would still be the finished step of the first set, and
    // the calls below would run that one.
    steps.clear();
    DBRowSetPtr dropped;
    ASSERT_FALSE(DBRowSet::RelatedInSteps(p, clara, rel, dropped));
    const std::shared_ptr<TaskHandler> cancelled = dropped->GetTaskHandler();
    // One step runs before the set is cancelled, so that there are records already read which must
    // not show up in it.
    ASSERT_TRUE(steps.front()());
    dropped->StopDeferredSetupIfNeeded(true);
    EXPECT_TRUE(cancelled->IsCancelled());
    EXPECT_FALSE(cancelled->IsRunning());
    // A scheduler may still hold a step when its set is cancelled. The step therefore has to stay
    // callable and answer that there is nothing more to do.
    EXPECT_FALSE(steps.front()()) << "the task's next step does nothing";
    EXPECT_EQ(dropped->GetRowCount(), 0);

    // A few related records come at once, on no task.
    SetTaskStepScheduler(nullptr);
    DBRowKey pet;
    ASSERT_TRUE(atOnce->GetRowAt(0, pet));
    DBTableProxy pets(*user, petsTO);
    DBRowSetPtr owner;
    // From a pet the relationship leads to its one owner, far fewer records than a step reads, so
    // the set comes back complete.
    ASSERT_FALSE(DBRowSet::RelatedInSteps(pets, pet.Value(), rel, owner));
    EXPECT_FALSE(owner->IsInSetup());
    EXPECT_EQ(RowNames(*owner), (Names { u"Clara Berg" }));
}

TEST_P(RecordTest, CursorReadsPagesAndFindsRecords)
{
    DBTableProxy p(*user, peopleTO);
    DBRowSetPtr all;
    // 120 people are added one by one and 300 more in a transaction. With the five of SetUp that
    // makes the 425 counted later. Each of the 300 gets its loop number as age, which makes their
    // order by age known in advance.
    for (int i = 0; i < 120; ++i)
        Add(unistring(u"Extra ") + unistring::FromASCII(std::to_string(i)), u"X", u"1", u"1/1/2000");
    {
        DBTransaction t(*user);
        ASSERT_FALSE(t.Begin());
        for (int i = 0; i < 300; ++i)
            Add(unistring(u"Bulk ") + unistring::FromASCII(std::to_string(i)), u"Y", unistring::FromASCII(std::to_string(i)), u"1/1/2000");
        ASSERT_FALSE(t.Commit());
    }
    // A found set too large to keep in memory, then sorted and cut.
    DBRowSetPtr bulk;
    DBFindRequest r;
    r.Add(city, u"==y");
    ASSERT_FALSE(DBRowSet::Find(p, DBRequestCursor({ r }), bulk));
    EXPECT_EQ(bulk->GetRowCount(), 300);
    DBSortSpec byAgeDown;
    byAgeDown.AddEntry({ age, DBSortSpec::kDescending });
    ASSERT_FALSE(bulk->Sort(byAgeDown));
    DBRowKey top;
    ASSERT_TRUE(bulk->GetRowAt(0, top));
    // Omit takes the record out of the set and leaves it in the table. After the top one, Bulk
    // 299, is gone the set runs from Bulk 298 down to Bulk 0, while the count of all records later
    // still includes it.
    ASSERT_FALSE(bulk->Omit(top.Value()));
    EXPECT_EQ(bulk->GetRowCount(), 299);
    EXPECT_EQ(RowNames(*bulk).front(), u"Bulk 298");
    EXPECT_EQ(RowNames(*bulk).back(), u"Bulk 0");
    // Takes off the last row again and again until one is left, which needs 298 omissions from 299
    // rows. The bound of 300 only keeps a set that does not shrink from holding the loop forever.
    for (int i = 0; i < 300; ++i) {
        DBRowKey last;
        ASSERT_TRUE(bulk->GetRowAt(bulk->GetRowCount() - 1, last));
        if (bulk->GetRowCount() == 1)
            break;
        ASSERT_FALSE(bulk->Omit(last.Value()));
    }
    EXPECT_EQ(bulk->GetRowCount(), 1);
    DBFindRequest none;
    none.Add(city, u"==nowhere");
    DBRowSetPtr empty;
    EXPECT_EQ(DBRowSet::Find(p, DBRequestCursor({ none }), empty).Code(), DBErr::kNoRecordsMatch);
    ASSERT_FALSE(DBRowSet::All(p, all));
    ASSERT_EQ(all->GetRowCount(), 425);
    {
        std::vector<uint64_t> rows;
        ASSERT_FALSE(all->GetRows(0, 1000, rows));
        // Rows 0 to 124 are the five people of SetUp and the 120 extra ones, so everything from
        // 125 on is the bulk. The ids were all read beforehand, so deleting does not shift the
        // positions the loop uses.
        for (size_t i = 125; i < rows.size(); ++i)
            ASSERT_FALSE(p.DeleteRecord(rows[i]));
    }
    ASSERT_FALSE(DBRowSet::All(p, all));
    DBCursor c(all);
    // The count starts at 1 because a new cursor already stands on the first record: 125 records
    // are 124 moves. The Next that fails leaves the cursor on the last record, as the offset of
    // 125 shows.
    int n = 1;
    while (c.Next())
        ++n;
    EXPECT_EQ(n, 125);
    EXPECT_EQ(c.GetRowOffset(), 125);
    // A cursor's offset counts from 1, while GetRowAt, GetRows and IndexOf count from 0. Offset 3
    // is therefore the third person, Clara Berg, whose index is 2.
    ASSERT_TRUE(c.SetRowOffset(3));
    DBData d;
    ASSERT_FALSE(c.GetField(name, 1, d));
    EXPECT_EQ(d.GetText(), u"Clara Berg");
    DBRowKey clara = c.GetRow();
    // Moves far away first, so that Set has to look up Clara's place and cannot succeed by already
    // standing there.
    ASSERT_TRUE(c.SetRowOffset(100));
    ASSERT_TRUE(c.Set(clara));
    EXPECT_EQ(c.GetRowOffset(), 3);
    ASSERT_FALSE(all->Omit(clara.Value()));
    EXPECT_EQ(all->GetRowCount(), 124);
    EXPECT_EQ(all->IndexOf(clara.Value()), -1);
}

// Far into a large set of all records, positions and record indexes agree
// with a walk from the start, also once records with gaps were deleted.
TEST_P(RecordTest, DeepPositionsOfAllRecordsAgreeWithAWalk)
{
    DBTableProxy p(*user, peopleTO);
    // The savepoint gathers the 3000 new records into one unit of work. EndSavepoint(true) keeps
    // what was done since it began, and false, as other tests use it, rolls it back.
    ASSERT_FALSE(user->GetFile().BeginSavepoint());
    for (int i = 0; i < 3000; ++i) {
        DBRowKey rid;
        ASSERT_FALSE(p.NewRecord(rid));
    }
    ASSERT_FALSE(user->GetFile().EndSavepoint(true));
    // Takes one walk over the whole set as the truth and compares each way of reaching a position
    // with it: a short read, the index of a record, a cursor's offset and a cursor set to a
    // record. A failed ASSERT leaves only this lambda, so the rest of the test still runs.
    auto check = [&](const std::vector<int64_t>& positions) {
        DBRowSetPtr all;
        ASSERT_FALSE(DBRowSet::All(p, all));
        std::vector<uint64_t> walk;
        ASSERT_FALSE(all->GetRows(0, all->GetRowCount(), walk));
        ASSERT_EQ(int64_t(walk.size()), all->GetRowCount());
        DBCursor c(all);
        for (int64_t i : positions) {
            SCOPED_TRACE(i);
            std::vector<uint64_t> one;
            ASSERT_FALSE(all->GetRows(i, 3, one));
            // Three rows are asked for, but fewer may be left: of 3005 records, position 3004
            // gives only the last one.
            ASSERT_EQ(one.size(), std::min<size_t>(3, walk.size() - size_t(i)));
            EXPECT_EQ(one[0], walk[size_t(i)]);
            EXPECT_EQ(all->IndexOf(walk[size_t(i)]), i);
            ASSERT_TRUE(c.SetRowOffset(i + 1));
            EXPECT_EQ(c.GetRowID(), walk[size_t(i)]);
            ASSERT_TRUE(c.Set(DBRowKey(walk[size_t(i)])));
            EXPECT_EQ(c.GetRowOffset(), i + 1);
        }
        std::vector<uint64_t> past;
        // A read that starts just behind the last row is not an error; it succeeds and gives no
        // rows. Loops that read page after page can use that as their end.
        EXPECT_FALSE(all->GetRows(all->GetRowCount(), 1, past));
        EXPECT_TRUE(past.empty());
    };
    check({ 1023, 1024, 1025, 2047, 2500, 3004 });
    // Deleting records before a deep position moves it.
    DBRowSetPtr all;
    ASSERT_FALSE(DBRowSet::All(p, all));
    std::vector<uint64_t> rows;
    ASSERT_FALSE(all->GetRows(0, 2000, rows));
    // Removes every seventh of the rows 10 to 1999, 285 records in all, so that 2720 remain and
    // the ids have gaps. Position 2718 in the check below is then the last but one and has only
    // two rows to give.
    for (size_t i = 10; i < 2000; i += 7)
        ASSERT_FALSE(p.DeleteRecord(rows[i]));
    check({ 1023, 1024, 1500, 2000, 2718 });
}

// The set of all records keeps its count and deep positions while only
// values change, and reads them again after every kind of change to its
// rows: added or deleted here, a rolled back transaction or savepoint, a
// table-wide delete, another session's commit.
TEST_P(RecordTest, AllRecordsFollowEveryChangeToTheTablesRows)
{
    DBTableProxy p(*user, peopleTO);
    ASSERT_FALSE(user->GetFile().BeginSavepoint());
    // Together with the five of SetUp this makes 1205 records, enough for the deep position 1100
    // that is read after each change.
    for (int i = 0; i < 1200; ++i) {
        DBRowKey rid;
        ASSERT_FALSE(p.NewRecord(rid));
    }
    ASSERT_FALSE(user->GetFile().EndSavepoint(true));
    DBRowSetPtr all;
    ASSERT_FALSE(DBRowSet::All(p, all));
    // Count, walk and deep positions as a fresh set of all records sees them;
    // then record after record from the 31st (read on from the last row, and
    // ahead of it), the set left reading ahead from the 30th.
    auto agree = [&](const char* after) {
        SCOPED_TRACE(after);
        DBRowSetPtr fresh;
        ASSERT_FALSE(DBRowSet::All(p, fresh));
        std::vector<uint64_t> walk, kept;
        ASSERT_FALSE(fresh->GetRows(0, fresh->GetRowCount(), walk));
        ASSERT_EQ(all->GetRowCount(), int64_t(walk.size()));
        for (int64_t i = 31; i < 100 && i < int64_t(walk.size()); ++i) {
            ASSERT_FALSE(all->GetRows(i, 1, kept));
            ASSERT_EQ(kept.size(), 1u);
            EXPECT_EQ(kept[0], walk[size_t(i)]) << "record " << i << " of a step";
        }
        // Leaves the kept set in the middle of a run of single reads. The next change then meets a
        // set that may hold rows beyond the one asked for, which it must not hand out afterwards.
        const auto leaveReadingAhead = [&] {
            for (int64_t i : { 29, 30 })
                if (i < int64_t(walk.size()))
                    ASSERT_FALSE(all->GetRows(i, 1, kept));
        };
        // Looks at the first row, a deep one and the last one. In an empty table the last index is
        // -1, and the check below skips that along with positions beyond the end.
        for (int64_t i : { int64_t(0), int64_t(1100), int64_t(walk.size()) - 1 }) {
            if (i < 0 || i >= int64_t(walk.size()))
                continue;
            ASSERT_FALSE(all->GetRows(i, 1, kept));
            ASSERT_EQ(kept.size(), 1u);
            EXPECT_EQ(kept[0], walk[size_t(i)]) << i;
            EXPECT_EQ(all->IndexOf(walk[size_t(i)]), i);
        }
        leaveReadingAhead();
    };
    agree("the first read");
    std::vector<uint64_t> rows;
    // These ids stay in use for the whole test. Each deletion takes a different one, rows 3, 5, 7
    // and 9, so none depends on whether an earlier deletion was rolled back.
    ASSERT_FALSE(all->GetRows(0, 1205, rows));
    for (size_t i = 0; i < 50; ++i)
        ASSERT_FALSE(p.SetField(rows[i], city, 1, DBData::Text(u"Narvik")));
    agree("values changed");
    DBRowKey made;
    ASSERT_FALSE(p.NewRecord(made));
    agree("a record added");
    ASSERT_FALSE(p.DeleteRecord(rows[3]));
    agree("a record deleted");
    {
        DBTransaction t(*user);
        ASSERT_FALSE(t.Begin());
        ASSERT_FALSE(p.NewRecord(made));
        // One record added and one deleted leave the count as it was, so only the rows themselves
        // can show that the set has followed.
        ASSERT_FALSE(p.DeleteRecord(rows[5]));
        agree("inside a transaction");
        ASSERT_FALSE(t.Abort());
    }
    agree("a transaction rolled back");
    ASSERT_FALSE(user->GetFile().BeginSavepoint());
    // Two savepoints are open, one inside the other. Rolling back the inner one must leave the
    // outer one open, which is then ended by itself with nothing lost.
    ASSERT_FALSE(user->GetFile().BeginSavepoint());
    ASSERT_FALSE(p.NewRecord(made));
    ASSERT_FALSE(p.DeleteRecord(rows[7]));
    agree("inside a savepoint");
    ASSERT_FALSE(user->GetFile().EndSavepoint(false));
    agree("a savepoint rolled back");
    ASSERT_FALSE(user->GetFile().EndSavepoint(true));
    {
        DBSession other;
        DBFileUserPtr u2;
        ASSERT_FALSE(Open(other, u2));
        DBTableProxy p2(*u2, peopleTO);
        // Two records added and one deleted also change the count by one, so a set that missed the
        // commit shows it in the count and not only in its rows.
        ASSERT_FALSE(p2.NewRecord(made));
        ASSERT_FALSE(p2.NewRecord(made));
        ASSERT_FALSE(p2.DeleteRecord(rows[9]));
        // A host tells its other clients of the commits; the session takes
        // the news when it processes them.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Waits on a host only, and asks the session to take in the news on each turn. If the
        // counts still differ at the deadline the loop just ends, and the comparison after it
        // reports the difference.
        while (GetParam() != Backend::kLocal && all->GetRowCount() != p.GetRowCount()
            && std::chrono::steady_clock::now() < deadline) {
            session.ProcessHostChanges();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        agree("another session's commit");
        other.CloseFileUser(u2);
    }
    DBTableProxy pets(*user, petsTO);
    // A change to Pets must neither disturb the set of people nor be taken for one of its rows.
    ASSERT_FALSE(pets.NewRecord(made));
    agree("a record of another table");
    if (GetParam() != Backend::kLocal)
        return;
    // A DELETE without a WHERE lets SQLite empty the table in one go, and its update hook is then
    // not called for the single rows. A set that relied on such notices would keep its old count.
    // The step comes last because it leaves no people.
    const std::string wipe = "DELETE FROM " + DBSchema::TableName(people);
    ASSERT_EQ(sqlite3_exec(DBLocalFileHandle(file()), wipe.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    agree("every row deleted at once");
    EXPECT_EQ(all->GetRowCount(), 0);
}

// The page cache keeps each record's values with its own record, whatever
// the order of the set, and sees a write made after the page was read.
TEST_P(RecordTest, CursorPageValuesFollowTheirRecords)
{
    // The person without an age reads as 0 and sorts behind Clara with her 8 when ages descend.
    // That places a record with missing values on the same page as the others.
    uint64_t blank = Add(u"Nobody", u"", u"", u"");
    DBTableProxy p(*user, peopleTO);
    ASSERT_FALSE(p.SetField(blank, city, 1, DBData()));
    DBRowSetPtr all;
    ASSERT_FALSE(DBRowSet::All(p, all));
    DBSortSpec byAgeDown;
    byAgeDown.AddEntry({ age, DBSortSpec::kDescending });
    ASSERT_FALSE(all->Sort(byAgeDown));
    std::vector<std::pair<unistring, double>> seen;
    DBCursor c(all);
    for (bool ok = c.IsValid(); ok; ok = c.Next()) {
        DBData n, a;
        ASSERT_FALSE(c.GetField(name, 1, n));
        ASSERT_FALSE(c.GetField(age, 1, a));
        seen.emplace_back(n.GetText(), a.GetNumber());
    }
    std::vector<std::pair<unistring, double>> expected { { u"Émile Zola", 62 }, { u"Bruno Adler", 51 },
        { u"Anna Berg", 34 }, { u"anna Lind", 27 }, { u"Clara Berg", 8 }, { u"Nobody", 0 } };
    EXPECT_EQ(seen, expected);
    ASSERT_TRUE(c.Set(DBRowKey(blank)));
    DBData d;
    ASSERT_FALSE(c.GetField(city, 1, d));
    EXPECT_TRUE(d.IsEmpty());
    ASSERT_FALSE(c.GetField(born, 1, d));
    EXPECT_TRUE(d.IsEmpty());
    ASSERT_FALSE(p.SetField(blank, city, 1, DBData::Text(u"Tromsø")));
    ASSERT_FALSE(c.GetField(city, 1, d));
    EXPECT_EQ(d.GetText(), u"Tromsø");

    // The set sorted again or a record omitted after the page was read: the
    // cursor still lands on the record it is set to, with its values.
    const auto setTo = [&](uint64_t rid) {
        EXPECT_TRUE(c.Set(DBRowKey(rid)));
        EXPECT_EQ(c.GetRowID(), rid);
        EXPECT_EQ(c.GetRowOffset(), all->IndexOf(rid) + 1);
        DBData n;
        EXPECT_FALSE(c.GetField(name, 1, n));
        return n.GetText();
    };
    DBRowKey first;
    ASSERT_TRUE(all->GetRowAt(0, first));
    // The cursor stands on the oldest person, so his page is read while the set is ordered by age.
    // Sorting by name then moves him away from row 1, and the same cursor has to find him again.
    ASSERT_TRUE(c.SetRowOffset(1));
    DBSortSpec byName;
    byName.AddEntry({ name });
    ASSERT_FALSE(all->Sort(byName));
    EXPECT_EQ(setTo(blank), u"Nobody");
    EXPECT_EQ(setTo(first.Value()), u"Émile Zola");
    ASSERT_FALSE(all->Omit(blank));
    EXPECT_EQ(setTo(first.Value()), u"Émile Zola");
}

// A value the cursor's page holds reads as the record's own: a stored zero
// and day zero are values, a missing one is empty; a value stored as another
// type than its field's reads as the record gives it.
TEST_P(RecordTest, CursorPageReadsZeroEmptyAndMissingValuesAsTheRecordDoes)
{
    struct Stored {
        const char* what;
        uint64_t field;
        DBData value; // set through the engine
        const char* literal; // else stored as this on the file's own handle
        DBData::Kind kind;
    };
    // A case with a literal goes around the engine, so no conversion on writing takes part and the
    // column holds just what the statement put there. The kind is what the field must read it as:
    // an integer 0 under City is text, an empty text under Age is a number, and NULL is empty.
    const std::vector<Stored> cases {
        { "a number zero", age, DBData::Number(0), nullptr, DBData::Kind::kNumber },
        { "a negative zero", age, DBData::Number(-0.0), nullptr, DBData::Kind::kNumber },
        { "a missing number", age, DBData(), nullptr, DBData::Kind::kEmpty },
        { "day zero", born, DBData::Date(0), nullptr, DBData::Kind::kDate },
        { "a missing date", born, DBData(), nullptr, DBData::Kind::kEmpty },
        { "an empty text, which is no value", city, DBData::Text(u""), nullptr, DBData::Kind::kEmpty },
        { "a text zero", city, DBData::Text(u"0"), nullptr, DBData::Kind::kText },
        { "a missing text", city, DBData(), nullptr, DBData::Kind::kEmpty },
        { "an integer zero in a text field", city, {}, "0", DBData::Kind::kText },
        { "an empty text in a number field", age, {}, "''", DBData::Kind::kNumber },
        { "a real zero in a date field", born, {}, "0.0", DBData::Kind::kDate },
        { "a NULL in a text field", city, {}, "NULL", DBData::Kind::kEmpty },
    };
    DBTableProxy p(*user, peopleTO);
    std::vector<uint64_t> rids;
    for (const Stored& s : cases) {
        // The statement needs the local file's own handle. The reading loop below skips the same
        // cases by the same condition, and the two must stay alike, because the record ids are
        // matched to the cases by counting.
        if (s.literal && GetParam() != Backend::kLocal)
            continue;
        SCOPED_TRACE(s.what);
        DBRowKey rid;
        ASSERT_FALSE(p.NewRecord(rid));
        ASSERT_FALSE(p.SetField(rid.Value(), name, 1, DBData::Text(u"Case")));
        if (s.literal) {
            const std::string q = "UPDATE " + DBSchema::TableName(people) + " SET " + DBSchema::ColumnName(s.field)
                + " = " + s.literal + " WHERE rid = " + std::to_string(rid.Value());
            ASSERT_EQ(sqlite3_exec(DBLocalFileHandle(file()), q.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        } else {
            ASSERT_FALSE(p.SetField(rid.Value(), s.field, 1, s.value));
        }
        rids.push_back(rid.Value());
    }
    DBRowSetPtr all;
    ASSERT_FALSE(DBRowSet::All(p, all));
    DBCursor c(all);
    // One value read into again and again keeps nothing of what it held:
    // first a container, then each value before.
    DBBinaryData picture;
    picture.SetStream(DBBinaryData::Type("PNGf"), { 1, 2, 3 });
    DBData reused = DBData::Container(picture);
    size_t i = 0;
    for (const Stored& s : cases) {
        if (s.literal && GetParam() != Backend::kLocal)
            continue;
        SCOPED_TRACE(s.what);
        ASSERT_TRUE(c.Set(DBRowKey(rids[i++])));
        DBData paged, own;
        ASSERT_FALSE(c.GetField(s.field, 1, paged));
        // The same value read by record id through the proxy, without the cursor. The two ways
        // have to agree on the kind and on the value.
        ASSERT_FALSE(p.GetField(c.GetRowID(), s.field, 1, own));
        EXPECT_EQ(int(paged.GetKind()), int(s.kind));
        EXPECT_EQ(int(own.GetKind()), int(s.kind));
        EXPECT_TRUE(paged == own) << paged.GetAsText().ToUTF8() << " against " << own.GetAsText().ToUTF8();
        // Kind, text, number and bytes are then compared one by one, because each of them could be
        // left over on its own from the value read before.
        ASSERT_FALSE(c.GetField(s.field, 1, reused));
        EXPECT_EQ(int(reused.GetKind()), int(own.GetKind()));
        EXPECT_EQ(reused.GetText(), own.GetText());
        EXPECT_EQ(reused.GetNumber(), own.GetNumber());
        EXPECT_TRUE(reused.GetBinary().IsEmpty());
    }
}

// A cursor keeps its page's values while nothing changed the file; every
// way a value changes shows at the next read: a write of the engine, a
// statement on the file's own handle, another connection's commit once the
// engine reads again, a savepoint rolled back.
TEST_P(RecordTest, CursorValuesFollowEveryWayTheFileChanges)
{
    if (GetParam() != Backend::kLocal)
        GTEST_SKIP() << "the file's own handle and other connections are a local file's";
    DBTableProxy p(*user, peopleTO);
    DBFindRequest r;
    r.Add(name, u"==Anna Berg");
    DBRowSetPtr found;
    ASSERT_FALSE(Find({ r }, found));
    DBRowKey anna;
    ASSERT_TRUE(found->GetRowAt(0, anna));
    DBRowSetPtr all;
    ASSERT_FALSE(DBRowSet::All(p, all));
    DBCursor c(all);
    ASSERT_TRUE(c.Set(anna));
    const auto cityNow = [&] {
        DBData d;
        EXPECT_FALSE(c.GetField(city, 1, d));
        return d.GetText();
    };
    // This read also brings the city into the cursor's page. Without it the read after the first
    // change would be the page's first and could not be out of date.
    ASSERT_EQ(cityNow(), u"Oslo");
    const std::string table = DBSchema::TableName(people);
    const std::string column = DBSchema::ColumnName(city);
    const std::string rid = std::to_string(anna.Value());
    // The connection is a parameter so that the same statement can come from the engine's own
    // handle or from a connection the engine knows nothing of.
    const auto update = [&](sqlite3* db, const char* to) {
        const std::string q = "UPDATE " + table + " SET " + column + " = '" + to + "' WHERE rid = " + rid;
        ASSERT_EQ(sqlite3_exec(db, q.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    };
    struct Way {
        const char* what;
        std::function<void()> change;
        const char16_t* expected;
    };
    // The order matters: up to the third way each text differs from the one before, so a page that
    // was kept too long shows the former city. The last way must bring back Narvik, which the
    // third one wrote.
    const std::vector<Way> ways {
        { "the engine writes", [&] { ASSERT_FALSE(p.SetField(anna.Value(), city, 1, DBData::Text(u"Bergen"))); }, u"Bergen" },
        { "a statement on the file's own handle", [&] { update(DBLocalFileHandle(file()), "Tromsø"); }, u"Tromsø" },
        { "another connection commits, then the engine reads",
            [&] {
                sqlite3* other = nullptr;
                ASSERT_EQ(sqlite3_open_v2(path.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
                // Lets the other connection wait up to five seconds for a lock instead of failing
                // at once when the engine holds one.
                sqlite3_busy_timeout(other, 5000);
                update(other, "Narvik");
                sqlite3_close_v2(other);
                // A read by the engine itself, after which the cursor has to know of the other
                // connection's commit. The count stays at five because only a value was changed.
                EXPECT_EQ(p.GetRowCount(), 5);
            },
            u"Narvik" },
        { "a savepoint rolled back after its write was read",
            [&] {
                ASSERT_FALSE(file().BeginSavepoint());
                ASSERT_FALSE(p.SetField(anna.Value(), city, 1, DBData::Text(u"Lima")));
                // Reading the new city puts it into the page. Only then can the rollback leave
                // something behind that the next read must not show.
                EXPECT_EQ(cityNow(), u"Lima");
                ASSERT_FALSE(file().EndSavepoint(false));
            },
            u"Narvik" },
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.what);
        w.change();
        EXPECT_EQ(cityNow(), w.expected);
        EXPECT_EQ(cityNow(), w.expected) << "read again";
    }
}

// A record made in a set goes to its end, in memory or in the row table,
// also when another set's rows follow; the set of all records counts it
// however it was made.
TEST_P(RecordTest, NewRecordsJoinTheirSet)
{
    DBTableProxy p(*user, peopleTO);
    DBRowSetPtr all;
    ASSERT_FALSE(DBRowSet::All(p, all));
    EXPECT_EQ(all->GetRowCount(), 5);
    DBRowKey made;
    ASSERT_FALSE(p.NewRecord(made));
    EXPECT_EQ(all->GetRowCount(), 6);
    ASSERT_FALSE(all->NewRecord(made));
    EXPECT_EQ(all->GetRowCount(), 7);
    // The new record is the seventh row and rows count from 0, so its index is 6.
    EXPECT_EQ(all->IndexOf(made.Value()), 6);
    ASSERT_FALSE(p.DeleteRecord(made.Value()));
    EXPECT_EQ(all->GetRowCount(), 6);

    // These people share a city of their own, which gives the third case a found set of 300 rows
    // beside the two small ones.
    for (int i = 0; i < 300; ++i)
        Add(unistring(u"Bulk ") + unistring::FromASCII(std::to_string(i)), u"Y", u"1", u"1/1/2000");
    struct Case {
        const char16_t* city;
        int64_t count;
        bool sorted; // sorted sets live in the row table
    };
    for (Case c : { Case { u"==oslo", 2, false }, Case { u"==oslo", 2, true }, Case { u"==y", 300, false } }) {
        DBRowSetPtr found, later;
        DBFindRequest r;
        r.Add(city, c.city);
        ASSERT_FALSE(Find({ r }, found));
        DBSortSpec byName;
        byName.AddEntry({ name, DBSortSpec::kDescending });
        if (c.sorted) {
            ASSERT_FALSE(found->Sort(byName));
        }
        ASSERT_FALSE(Find({ r }, later)); // its rows follow the first set's
        if (c.sorted) {
            ASSERT_FALSE(later->Sort(byName));
        }
        std::vector<uint64_t> before;
        ASSERT_FALSE(found->GetRows(0, 1000, before));
        // NewRecord makes the record in the table and also puts it into this set. It has no city
        // and does not meet the find's criterion, so it belongs to the set only because it was
        // made there. Adding it a second time is no error and must not list it twice, hence a
        // count that grows by one.
        ASSERT_FALSE(found->NewRecord(made));
        ASSERT_FALSE(found->AddRecord(made.Value()));
        EXPECT_EQ(found->GetRowCount(), c.count + 1);
        std::vector<uint64_t> after;
        ASSERT_FALSE(found->GetRows(0, 1000, after));
        before.push_back(made.Value());
        EXPECT_EQ(after, before);
        DBCursor cursor(found);
        EXPECT_TRUE(cursor.Set(made));
        // The other set came from the same find and its rows lie behind those of the first. It
        // must neither grow nor lose a row to the record appended there.
        EXPECT_EQ(later->GetRowCount(), c.count);
        EXPECT_EQ(later->IndexOf(made.Value()), -1);
    }
}

namespace {

// The temporary tables of sorted sets on the hosted file's server.
int64_t SortedTablesOnHost(const std::string& db)
{
    const TestHost* host = TestHost::Get();
    const std::string port = std::to_string(host->adminAddress.port);
    const char* keys[] = { "host", "port", "dbname", "user", nullptr };
    const char* values[] = { host->adminAddress.host.c_str(), port.c_str(), db.c_str(), "postgres", nullptr };
    PGconn* admin = PQconnectdbParams(keys, values, 0);
    // pg_class lists the temporary tables of other sessions too, so they can be counted from this
    // separate connection. The backslash makes the underscore a plain character, since LIKE takes
    // a bare one for any character, and relkind 'r' leaves out indexes. A failed query gives -1,
    // which no expectation accepts.
    PGresult* r = PQexec(admin, "SELECT count(*) FROM pg_class WHERE relname LIKE 'tn\\_sorted%' AND relkind = 'r'");
    const int64_t n = PQresultStatus(r) == PGRES_TUPLES_OK ? std::atoll(PQgetvalue(r, 0, 0)) : -1;
    PQclear(r);
    // A connection object has to be released even when connecting failed, so the cleanup runs
    // whatever the query gave.
    PQfinish(admin);
    return n;
}

}

// A sorted set too large for the host's shared row table reads as a small
// one does: pages, deep positions, an omission, added records, a find
// within it and a second sort follow the order worked out here; on a host
// its rows go with it.
TEST_P(RecordTest, LargeSortedSetsKeepTheirOrderThroughEveryChange)
{
    DBTableProxy p(*user, peopleTO);
    ASSERT_FALSE(file().BeginSavepoint());
    for (int64_t i = 0; i < DBRowSet::kOwnRowsFrom + 40; ++i) {
        DBRowKey rid;
        ASSERT_FALSE(p.NewRecord(rid));
        // Scatters the ages over 0 to 999: the first records get 0, 919 and 838. 7919 and 1000
        // have no common factor, so ages repeat only after 1000 records, and those repeats are the
        // ties that the expected order has to settle.
        ASSERT_FALSE(p.SetField(rid.Value(), age, 1, DBData::Number(double((i * 7919) % 1000))));
    }
    ASSERT_FALSE(file().EndSavepoint(true));
    DBRowSetPtr all;
    ASSERT_FALSE(DBRowSet::All(p, all));
    std::vector<uint64_t> rids;
    ASSERT_FALSE(all->GetRows(0, all->GetRowCount(), rids));
    // A copy of each record's age on the test's side. It is read back and not worked out from the
    // loop, because the five people of SetUp are in the set as well.
    std::map<uint64_t, double> ages;
    for (uint64_t rid : rids) {
        DBData d;
        ASSERT_FALSE(p.GetField(rid, age, 1, d));
        ages[rid] = d.GetNumber();
    }
    // By age, ties in record order.
    const auto sorted = [&](bool down) {
        // Starts from record order, and a stable sort keeps equal ages in it. The comparison is
        // turned round for descending rather than the result reversed, since reversing would also
        // turn the ties round.
        std::vector<uint64_t> out = rids;
        std::stable_sort(out.begin(), out.end(), [&](uint64_t a, uint64_t b) {
            return down ? ages[a] > ages[b] : ages[a] < ages[b];
        });
        return out;
    };
    // Only a host has tables to count. For another backend the answer is a fixed 1, so the checks
    // for one table hold there without asking anything.
    const auto tables = [&] { return GetParam() == Backend::kHosted ? SortedTablesOnHost(hostedName) : 1; };
    const auto sortBy = [&](DBSortSpec::Order order) {
        DBSortSpec spec;
        spec.AddEntry({ age, order });
        return all->Sort(spec);
    };
    ASSERT_FALSE(sortBy(DBSortSpec::kDescending));
    std::vector<uint64_t> expected = sorted(true);
    // Refers to the expected order and does not copy it, so each change below has to be made in
    // that list before the comparison is called. The list must hold at least 2003 rows for the
    // deep read.
    const auto agree = [&](const char* after) {
        SCOPED_TRACE(after);
        ASSERT_EQ(all->GetRowCount(), int64_t(expected.size()));
        std::vector<uint64_t> read, page;
        // Reads pages of 50 until one is empty or the read fails. A failure is not reported here
        // but shows in the comparison, as a list that is too short.
        for (int64_t from = 0; !all->GetRows(from, 50, page) && !page.empty(); from += 50)
            read.insert(read.end(), page.begin(), page.end());
        EXPECT_EQ(read, expected);
        for (size_t i : { size_t(0), size_t(1500), expected.size() - 1 })
            EXPECT_EQ(all->IndexOf(expected[i]), int64_t(i));
        std::vector<uint64_t> deep;
        ASSERT_FALSE(all->GetRows(2000, 3, deep));
        EXPECT_EQ(deep, std::vector<uint64_t>(expected.begin() + 2000, expected.begin() + 2003));
        DBCursor c(all);
        ASSERT_TRUE(c.SetRowOffset(1800));
        // Offsets count from 1 and the vector from 0, so offset 1800 is element 1799.
        EXPECT_EQ(c.GetRowID(), expected[1799]);
    };
    agree("the sort");
    EXPECT_EQ(tables(), 1);

    // The record leaves both lists: expected is the order the set has now, and rids is the base
    // from which the second sort is worked out.
    ASSERT_FALSE(all->Omit(expected[3]));
    rids.erase(std::find(rids.begin(), rids.end(), expected[3]));
    expected.erase(expected.begin() + 3);
    agree("an omission");

    DBRowKey made, madeHere;
    ASSERT_FALSE(p.NewRecord(made));
    ASSERT_FALSE(all->AddRecord(made.Value()));
    ASSERT_FALSE(all->NewRecord(madeHere));
    for (uint64_t rid : { made.Value(), madeHere.Value() }) {
        ASSERT_FALSE(p.SetField(rid, age, 1, DBData::Number(500)));
        ages[rid] = 500;
        rids.push_back(rid);
        // Added records go to the end, although an age of 500 belongs in the middle: adding does
        // not sort the set again. They find their proper place only with the second sort.
        expected.push_back(rid);
    }
    agree("two added records");

    DBFindRequest old;
    old.Add(age, u">990");
    DBRowSetPtr within;
    // Finds among the rows of the set and not in the whole table, so the omitted record must not
    // come back. The result is expected in record order, not in the set's order by age, which is
    // why the wanted rows are gathered by walking rids.
    ASSERT_FALSE(DBRowSet::Refine(*all, DBRequestCursor({ old }), false, within));
    std::vector<uint64_t> found, wanted;
    ASSERT_FALSE(within->GetRows(0, within->GetRowCount(), found));
    for (uint64_t rid : rids)
        if (ages[rid] > 990)
            wanted.push_back(rid);
    EXPECT_EQ(found, wanted);

    ASSERT_FALSE(sortBy(DBSortSpec::kAscending));
    // Worked out again from rids, which now lacks the omitted record and ends with the two added
    // ones. Those two move in among the other ages of 500, behind them because they were made
    // last.
    expected = sorted(false);
    agree("a second sort");
    EXPECT_EQ(tables(), 1);
    // Drops the sorted set while the one found within it still lives. On a host its table has to
    // be gone at once and must not wait for the session to end.
    all.reset();
    if (GetParam() == Backend::kHosted) {
        EXPECT_EQ(tables(), 0);
    }
}

// The order a host's own sort of every record, or of the records with a
// name or an age, numbers them (the whole sort as it was made before its first
// page was read apart), read through libpq.
std::vector<uint64_t> WholeSortOnHost(const std::string& db, uint64_t table, uint64_t name, uint64_t age, bool found)
{
    const TestHost* host = TestHost::Get();
    const std::string port = std::to_string(host->adminAddress.port);
    const char* keys[] = { "host", "port", "dbname", "user", nullptr };
    const char* values[] = { host->adminAddress.host.c_str(), port.c_str(), db.c_str(), "postgres", nullptr };
    PGconn* admin = PQconnectdbParams(keys, values, 0);
    const std::string n = "t." + DBSchema::ColumnName(name), a = "t." + DBSchema::ColumnName(age);
    // Names ascend with missing ones first, ages descend with missing ones last, and the record id
    // is the last key. That makes the order complete, so two records never tie and the list can be
    // compared row by row. With found set, the condition matches a find for any name or any age.
    const std::string q = "SELECT rid FROM (SELECT row_number() OVER (ORDER BY " + n + " COLLATE tn_icu ASC NULLS FIRST, "
        + a + " DESC NULLS LAST, t.rid) AS rowid, t.rid FROM " + DBSchema::TableName(table) + " t"
        + (found ? " WHERE (" + n + " IS NOT NULL AND " + n + " <> '') OR " + a + " IS NOT NULL" : "")
        + ") s ORDER BY rowid";
    PGresult* r = PQexec(admin, q.c_str());
    std::vector<uint64_t> out;
    // If the query fails the list stays empty and the failure is noted here; the caller's check of
    // the size then stops the test.
    if (PQresultStatus(r) == PGRES_TUPLES_OK)
        for (int i = 0; i < PQntuples(r); ++i)
            out.push_back(std::strtoull(PQgetvalue(r, i, 0), nullptr, 10));
    else
        ADD_FAILURE() << PQerrorMessage(admin);
    PQclear(r);
    PQfinish(admin);
    return out;
}

// A large hosted set sorted by two fields shows its first page before the
// host numbers the whole set: the same rows as the whole sort's first
// (ties, case and accents, empty values), and the rest in the order of the
// file at the sort, a write of this session before it is read included.
TEST_P(RecordTest, AHostedSortsFirstPageIsTheWholeSortsFirstRows)
{
    if (GetParam() != Backend::kHosted)
        GTEST_SKIP() << "only a host's large sets are sorted into their own tables";
    DBTableProxy p(*user, peopleTO);
    // Variants in case and accent that have to tie or sort closely together, an empty text and a
    // null. The null leaves the name unset, so a name written as empty and one never written both
    // occur.
    const char16_t* names[] = { u"anna", u"Anna", u"Änna", u"Zoe", u"zoë", u"", nullptr, u"Bo", u"bo", u"Émile" };
    ASSERT_FALSE(file().BeginSavepoint());
    for (int64_t i = 0; i < DBRowSet::kOwnRowsFrom + 60; ++i) {
        DBRowKey rid;
        ASSERT_FALSE(p.NewRecord(rid));
        // 7 and 10 have no common factor, so the index goes through all ten names before it
        // repeats.
        if (const char16_t* n = names[(i * 7) % std::size(names)])
            ASSERT_FALSE(p.SetField(rid.Value(), name, 1, DBData::Text(n)));
        // Every eleventh record, the first included, gets no age. The others share 50 values, so
        // many records agree in name and age and only the record id orders them.
        if (i % 11)
            ASSERT_FALSE(p.SetField(rid.Value(), age, 1, DBData::Number(double((i * 13) % 50))));
    }
    ASSERT_FALSE(file().EndSavepoint(true));
    DBSortSpec spec;
    spec.AddEntry({ name, DBSortSpec::kAscending });
    spec.AddEntry({ age, DBSortSpec::kDescending });

    struct Case {
        const char* what;
        bool found;
        bool writeFirst;
    };
    for (const Case& c : { Case { "every record", false, false }, Case { "a found set", true, false },
             Case { "every record, a write before the rest is read", false, true } }) {
        SCOPED_TRACE(c.what);
        DBRowSetPtr set;
        if (c.found) {
            // Two separate requests, so a record with either a name or an age is found and only
            // those with neither are left out. The query on the host uses the same condition.
            DBFindRequest named, aged;
            named.Add(name, u"*");
            aged.Add(age, u"*");
            ASSERT_FALSE(DBRowSet::Find(p, DBRequestCursor({ named, aged }), set));
        } else {
            ASSERT_FALSE(DBRowSet::All(p, set));
        }
        // Read before the sort, because the last case changes a name between the first page and
        // the rest. The set has to keep the order as it was at the sort, which is this one.
        const std::vector<uint64_t> whole = WholeSortOnHost(hostedName, people, name, age, c.found);
        ASSERT_GE(whole.size(), size_t(DBRowSet::kOwnRowsFrom));
        ASSERT_FALSE(set->Sort(spec));
        std::vector<uint64_t> page;
        ASSERT_FALSE(set->GetRows(0, 50, page));
        EXPECT_EQ(page, std::vector<uint64_t>(whole.begin(), whole.begin() + 50));
        EXPECT_EQ(set->IndexOf(whole[49]), 49);
        EXPECT_EQ(SortedTablesOnHost(hostedName), 0) << "the first page alone is read";
        // The stamp is taken while only the first page is there. Reading the rest must not change
        // it, as the rows already given out keep their positions.
        const uint64_t stamp = set->GetOrderStamp();
        DBData was;
        ASSERT_FALSE(p.GetField(whole.back(), name, 1, was));
        // The record that sorts last gets a name that would bring it far forward. If the remaining
        // rows were ordered by the values at the time of reading, it would leave its place at the
        // end.
        if (c.writeFirst)
            ASSERT_FALSE(p.SetField(whole.back(), name, 1, DBData::Text(u"aaa")));
        std::vector<uint64_t> all;
        ASSERT_FALSE(set->GetRows(0, set->GetRowCount(), all));
        EXPECT_EQ(all, whole);
        EXPECT_EQ(set->GetOrderStamp(), stamp) << "the rows read keep their places";
        // Reading beyond the first page has made one table for this set. The set is local to the
        // loop, so the tables of earlier cases must have gone with theirs for the count to be 1.
        EXPECT_EQ(SortedTablesOnHost(hostedName), 1);
        if (c.writeFirst)
            ASSERT_FALSE(p.SetField(whole.back(), name, 1, was));
    }
}

// A proxy that read the fields before another session added one gives the
// new field too (on a host once its notice of the change came in).
TEST_P(RecordTest, AFieldAnotherSessionAddsReachesAProxyThatReadTheFields)
{
    DBSession other;
    DBFileUserPtr u2;
    ASSERT_FALSE(Open(other, u2));
    DBTableProxy p2(*u2, peopleTO);
    // Besides checking the four fields of SetUp, this makes the second session's proxy read them
    // now. The point is that it learns of the next field later, without being made again.
    ASSERT_EQ(p2.Fields().size(), 4u);
    DBFieldDefinition text;
    uint64_t nickname = 0;
    ASSERT_FALSE(schema().CreateField(people, u"Nickname", text, nickname));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The loop only waits and asks; it never tells the second session to take in changes. The news
    // has to reach the proxy through Fields itself.
    while (!p2.Fields().count(nickname) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(p2.Fields().count(nickname), 1u);
    if (GetParam() != Backend::kLocal)
        return;

    // On a local file the next call after the commit gives it, whatever
    // the log went through before (each row adds one more field).
    const auto checkpoint = [](sqlite3* db) {
        // This mode copies the whole write-ahead log into the database and cuts the log to
        // nothing. A change made afterwards starts the log over, and the other side still has to
        // see it.
        ASSERT_EQ(sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
    };
    struct Way {
        const char* what;
        std::function<void()> before;
    };
    const std::vector<Way> ways {
        { "nothing else", [] {} },
        { "another connection writes a record between the calls",
            [&] {
                DBRowKey added;
                DBTableProxy mine(*user, peopleTO);
                ASSERT_FALSE(mine.NewRecord(added));
                EXPECT_EQ(p2.Fields().size(), p2.Fields().size());
            } },
        { "the writing side empties the log", [&] { checkpoint(DBLocalFileHandle(file())); } },
        { "the reading side empties the log", [&] { checkpoint(DBLocalFileHandle(u2->GetFile())); } },
        { "the writing side closes and opens again", [&] { Reopen(); } },
    };
    // A row set keeps its own copy of the proxy, made before the changes.
    DBRowSetPtr kept;
    ASSERT_FALSE(DBRowSet::All(p2, kept));
    int n = 0;
    for (const Way& w : ways) {
        SCOPED_TRACE(w.what);
        const size_t had = p2.Fields().size();
        w.before();
        uint64_t added = 0;
        // Gives each way a field name of its own: AddedA, AddedB and so on.
        const std::u16string fieldName = u"Added" + std::u16string(1, char16_t(u'A' + n++));
        ASSERT_FALSE(schema().CreateField(people, fieldName, text, added));
        EXPECT_EQ(p2.Fields().count(added), 1u);
        EXPECT_EQ(p2.Fields().size(), had + 1);
        DBCursor c(kept);
        ASSERT_TRUE(c.IsValid());
        DBData d;
        EXPECT_FALSE(c.GetField(added, 1, d)) << "the row set's copy knows the field";
    }

    // Names both sessions found before one of them renamed their objects
    // are found as they are now.
    const std::vector<DBFileUser*> users { user.get(), u2.get() };
    for (DBFileUser* u : users) {
        // Both sessions look up the old names before they change. Without these lookups neither
        // could have remembered anything out of date, and the checks after the renaming would
        // prove little.
        EXPECT_EQ(u->GetSchema().FindField(people, u"Nickname"), nickname);
        EXPECT_EQ(u->GetSchema().FindTableAlias(u"People"), peopleTO);
    }
    ASSERT_FALSE(schema().RenameField(people, nickname, u"Alias"));
    ASSERT_FALSE(schema().RenameTableAlias(peopleTO, u"Folk"));
    for (DBFileUser* u : users) {
        SCOPED_TRACE(u == user.get() ? "the renaming session" : "the other session");
        // A lookup gives 0 for a name that does not exist. The ids stay the same through a
        // renaming, so the new name has to lead to the id the old one had.
        EXPECT_EQ(u->GetSchema().FindField(people, u"Nickname"), 0u);
        EXPECT_EQ(u->GetSchema().FindField(people, u"Alias"), nickname);
        EXPECT_EQ(u->GetSchema().FindTableAlias(u"People"), 0u);
        EXPECT_EQ(u->GetSchema().FindTableAlias(u"Folk"), peopleTO);
        EXPECT_EQ(u->GetSchema().GetAliasTable(peopleTO), people);
    }
    // Inside a transaction, before anything is committed, and after it is
    // rolled back.
    ASSERT_FALSE(file().BeginSavepoint());
    ASSERT_FALSE(schema().RenameField(people, nickname, u"Moniker"));
    EXPECT_EQ(schema().FindField(people, u"Alias"), 0u);
    EXPECT_EQ(schema().FindField(people, u"Moniker"), nickname);
    ASSERT_FALSE(file().EndSavepoint(false));
    EXPECT_EQ(schema().FindField(people, u"Moniker"), 0u) << "rolled back";
    EXPECT_EQ(schema().FindField(people, u"Alias"), nickname);
}

// A proxy kept across finds knows the fields as the file has them at each
// find: a field another session added, and not one of its own session's
// dropped transaction.
TEST_P(RecordTest, AKeptProxyFindsWithTheFieldsOfTheFileAsItIs)
{
    DBTableProxy p(*user, peopleTO);
    // Folds the outcome into one number: the count of rows found, or the error's code negated. A
    // check against 1 or against a negated code then tells success from each kind of failure.
    auto find = [&](uint64_t field, const char16_t* value) {
        DBFindRequest r;
        r.Add(field, value);
        DBRowSetPtr found;
        const DBError e = DBRowSet::Find(p, DBRequestCursor({ r }), found);
        return e ? int64_t(-e.Code()) : found->GetRowCount();
    };
    ASSERT_EQ(find(name, u"==Anna Berg"), 1);
    ASSERT_EQ(find(name, u"==Anna Berg"), 1) << "the second find, on the fields read by the first";

    DBSession otherSession;
    DBFileUserPtr other;
    ASSERT_FALSE(Open(otherSession, other));
    DBFieldDefinition text;
    uint64_t nickname = 0;
    ASSERT_FALSE(other->GetSchema().CreateField(people, u"Nickname", text, nickname));
    DBTableProxy theirs(*other, peopleTO);
    DBRowKey added;
    ASSERT_FALSE(theirs.NewRecord(added));
    ASSERT_FALSE(theirs.SetField(added.Value(), nickname, 1, DBData::Text(u"Nick")));
    // A host tells of the change a while later.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Until the news has come the find may still fail because it does not know the field, which
    // gives a negative number. Only the one expected record ends the loop early.
    while (find(nickname, u"==Nick") != 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(find(nickname, u"==Nick"), 1) << "a field the other session added";

    if (GetParam() == Backend::kHosted)
        return;
    uint64_t dropped = 0;
    {
        DBTransaction t(*user);
        ASSERT_FALSE(t.Begin());
        ASSERT_FALSE(schema().CreateField(people, u"Dropped", text, dropped));
        // The two codes tell the states apart. Inside the transaction the field is known and
        // merely has no such value; after the abort the same id no longer names a field at all.
        EXPECT_EQ(find(dropped, u"==x"), -DBErr::kNoRecordsMatch) << "in the transaction that adds it";
        ASSERT_FALSE(t.Abort());
    }
    EXPECT_EQ(find(dropped, u"==x"), -DBErr::kFieldMissing) << "once the transaction that added it was dropped";
}

// A find sees the file as it is when it runs: what another session
// committed since the last find, and what an open transaction of its own
// changed, which stays the caller's to drop.
TEST_P(RecordTest, AFindSeesTheFileAsItIsAndLeavesTheCallersTransactionOpen)
{
    // A find without a match is reported as an error, which here simply counts as 0. Any other
    // error fails the test and is described in the message.
    auto count = [&](const char* what) {
        SCOPED_TRACE(what);
        DBRowSetPtr found;
        DBFindRequest r;
        r.Add(name, u"==Anna Berg");
        const DBError e = Find({ r }, found);
        EXPECT_TRUE(!e || e.Code() == DBErr::kNoRecordsMatch) << Describe(e);
        return e ? int64_t(0) : found->GetRowCount();
    };
    ASSERT_EQ(count("at first"), 1);

    DBSession otherSession;
    DBFileUserPtr other;
    ASSERT_FALSE(Open(otherSession, other));
    DBTableProxy theirs(*other, peopleTO);
    DBRowKey added;
    ASSERT_FALSE(theirs.NewRecord(added));
    ASSERT_FALSE(theirs.SetField(added.Value(), name, 1, DBData::Text(u"Anna Berg")));
    EXPECT_EQ(count("after the other session's record"), 2);

    {
        DBTransaction t(*user);
        ASSERT_FALSE(t.Begin());
        DBTableProxy p(*user, peopleTO);
        DBRowKey rid;
        ASSERT_FALSE(p.NewRecord(rid));
        ASSERT_FALSE(p.SetField(rid.Value(), name, 1, DBData::Text(u"Anna Berg")));
        // Two committed records of that name and the one not yet committed make three. The find
        // must see this session's own open changes.
        EXPECT_EQ(count("in a transaction of this session"), 3);
        // Succeeds only if the find above left the transaction open; a find that ended it would
        // make this abort fail or leave the third record behind.
        ASSERT_FALSE(t.Abort());
    }
    EXPECT_EQ(count("after the transaction was dropped"), 2);
    ASSERT_FALSE(theirs.DeleteRecord(added.Value()));
    EXPECT_EQ(count("after the other session deleted one"), 1);
}

TEST_P(RecordTest, TwoSessionsConflictOnARecordLock)
{
    DBSession other;
    DBFileUserPtr u2;
    ASSERT_FALSE(Open(other, u2));
    // One proxy and one set for each session. The lock belongs to the session that opened the
    // record, so the conflict needs two of them on the same file.
    DBTableProxy p1(*user, peopleTO), p2(*u2, peopleTO);
    DBRowSetPtr s1, s2;
    ASSERT_FALSE(DBRowSet::All(p1, s1));
    ASSERT_FALSE(DBRowSet::All(p2, s2));
    DBRecordCursor c1(s1), c2(s2);
    // Opening takes the lock on the record the cursor stands on, the first one. The second cursor
    // stands on the same record, and each attempt below therefore meets the lock.
    ASSERT_FALSE(c1.Open());
    ASSERT_FALSE(c1.SetField(city, 1, DBData::Text(u"Tromsø")));

    // Each refusal names the holder, the record's table and its file.
    const std::pair<const char*, std::function<DBError()>> refused[] = {
        { "open", [&] { return c2.Open(); } },
        { "delete", [&] { return p2.DeleteRecord(c2.GetRowID()); } },
        { "set", [&] { return p2.SetField(c2.GetRowID(), city, 1, DBData::Text(u"x")); } },
    };
    for (const auto& [what, attempt] : refused) {
        SCOPED_TRACE(what);
        DBError e = attempt();
        EXPECT_EQ(e.Code(), DBErr::kLocked);
        DBLockError info;
        // The details travel with the error and are fetched from it. They name the holder's
        // account and identify the table and the file as the refused session knows them.
        ASSERT_TRUE(DBLockError::Retrieve(e, info));
        EXPECT_EQ(info.GetConflictNameList(), std::vector<unistring> { u"Admin" });
        EXPECT_EQ(info.table, p2.GetTable());
        EXPECT_EQ(info.file, u2->GetFile().GetIdentity());
    }

    ASSERT_FALSE(c1.Commit());
    // The commit has released the lock, so the same call that was refused before now succeeds. The
    // record it opens has to show the other session's new city and not a value read earlier.
    ASSERT_FALSE(c2.Open());
    DBData d;
    ASSERT_FALSE(c2.GetField(city, 1, d));
    EXPECT_EQ(d.GetText(), u"Tromsø");
    c2.Abort();
}

TEST_P(RecordTest, AbortedTransactionLeavesNothing)
{
    DBTableProxy p(*user, peopleTO);
    int64_t before = p.GetRowCount();
    {
        DBTransaction t(*user);
        ASSERT_FALSE(t.Begin());
        DBRowKey rid;
        ASSERT_FALSE(p.NewRecord(rid));
        ASSERT_FALSE(p.SetField(rid.Value(), name, 1, DBData::Text(u"Ghost")));
        // Record 1 is Anna Berg, the first one SetUp makes. The abort has to undo a change to an
        // existing record as well as take back the new one, so her city must read Oslo again.
        ASSERT_FALSE(p.SetField(1, city, 1, DBData::Text(u"Nowhere")));
        ASSERT_FALSE(t.Abort());
    }
    EXPECT_EQ(p.GetRowCount(), before);
    DBData d;
    ASSERT_FALSE(p.GetField(1, city, 1, d));
    EXPECT_EQ(d.GetText(), u"Oslo");
    {
        DBTransaction t(*user);
        ASSERT_FALSE(t.Begin());
        DBRowKey rid;
        ASSERT_FALSE(p.NewRecord(rid));
        // Going out of scope without Commit drops it too.
    }
    EXPECT_EQ(p.GetRowCount(), before);
}

TEST_P(RecordTest, ValuesOfEveryTypeAndRepetitionsSurviveReopen)
{
    uint64_t t = 0, alias = 0;
    ASSERT_FALSE(schema().CreateTable(u"Things", t, &alias));
    std::vector<uint64_t> f(6);
    // Casts the numbers 1 to 6 to the data types. As the values below show, these are text,
    // number, date, time, timestamp and container, in that order, each in the element one below
    // its number. Only the text field gets a second repetition.
    for (int type = 1; type <= 6; ++type) {
        DBFieldDefinition d;
        d.dataType = DBDataType(type);
        d.repetitions = type == 1 ? 2 : 1;
        ASSERT_FALSE(schema().CreateField(t, unistring::FromASCII("F" + std::to_string(type)), d, f[size_t(type - 1)]));
    }
    DBTableProxy p(*user, alias);
    DBRowKey rid;
    ASSERT_FALSE(p.NewRecord(rid));
    DBBinaryData bin;
    // The bytes include 0 and 255, so a store that took them for text or stopped at a zero would
    // not give them back.
    bin.SetStream(DBBinaryData::Type("FILE"), { 0, 1, 2, 255 });
    bin.SetStream(DBBinaryData::Type("FNAM"), { 'a', '.', 'p', 'n', 'g' });
    DBData num, date, time, stamp;
    ASSERT_FALSE(num.SetAsText(u"-1,234.5", DBDataType::kNumber));
    ASSERT_FALSE(date.SetAsText(u"2/29/2024", DBDataType::kDate));
    ASSERT_FALSE(time.SetAsText(u"1:05:09 PM", DBDataType::kTime));
    ASSERT_FALSE(stamp.SetAsText(u"2/29/2024 23:59:58", DBDataType::kTimestamp));
    // Writes the second repetition and leaves the first one empty. The third is refused further
    // down, because the field was defined with two.
    ASSERT_FALSE(p.SetField(rid.Value(), f[0], 2, DBData::Text(u"second")));
    ASSERT_FALSE(p.SetField(rid.Value(), f[1], 1, num));
    ASSERT_FALSE(p.SetField(rid.Value(), f[2], 1, date));
    ASSERT_FALSE(p.SetField(rid.Value(), f[3], 1, time));
    ASSERT_FALSE(p.SetField(rid.Value(), f[4], 1, stamp));
    ASSERT_FALSE(p.SetField(rid.Value(), f[5], 1, DBData::Container(bin)));
    // The text is handed over without being converted, and the number field itself has to refuse
    // it. The number written before must survive the refusal, which the read after reopening
    // confirms.
    DBError refused = p.SetField(rid.Value(), f[1], 1, DBData::Text(u"twelve"));
    EXPECT_EQ(refused.Code(), DBErr::kValidation);
    DBFieldError named;
    ASSERT_TRUE(DBFieldError::Retrieve(refused, named));
    EXPECT_EQ(named.name, u"Things::F2") << "the error names the field for its message";
    ASSERT_TRUE(DBFieldError::Retrieve(p.SetField(rid.Value(), 999, 1, DBData::Text(u"x")), named));
    EXPECT_TRUE(named.name.empty()) << "a missing field has no name";
    EXPECT_TRUE(p.SetField(rid.Value(), f[0], 3, DBData::Text(u"no such repetition")));

    // Closing and opening the file makes sure the values below come from what was stored and not
    // from the session's memory. The old proxy belongs to the user before that, so a new one is
    // made.
    Reopen();
    DBTableProxy q(*user, alias);
    DBData d;
    ASSERT_FALSE(q.GetField(rid.Value(), f[0], 2, d));
    EXPECT_EQ(d.GetText(), u"second");
    ASSERT_FALSE(q.GetField(rid.Value(), f[1], 1, d));
    // What was typed as "-1,234.5" is kept as a number, so it comes back without the thousands
    // comma.
    EXPECT_EQ(d.GetAsText(), u"-1234.5");
    ASSERT_FALSE(q.GetField(rid.Value(), f[2], 1, d));
    EXPECT_EQ(d.GetAsText(), u"2/29/2024");
    EXPECT_EQ(d.GetAsText(DBLocale { "de_DE" }), u"29.2.2024");
    ASSERT_FALSE(q.GetField(rid.Value(), f[3], 1, d));
    EXPECT_EQ(d.GetAsText(), u"13:05:09");
    ASSERT_FALSE(q.GetField(rid.Value(), f[4], 1, d));
    EXPECT_EQ(d.GetAsText(), u"2/29/2024 23:59:58");
    ASSERT_FALSE(q.GetField(rid.Value(), f[5], 1, d));
    EXPECT_EQ(d.GetBinary(), bin);
    // As text a container gives the name held in its FNAM stream, not its bytes.
    EXPECT_EQ(d.GetAsText(), u"a.png");
}

// A text field becomes a number field only when every stored text reads
// as a number; otherwise the change is refused and no text is lost.
TEST_P(RecordTest, ATextFieldBecomesANumberFieldOnlyWhenEveryTextReadsAsANumber)
{
    DBTableProxy p(*user, peopleTO);
    const uint64_t anna = PersonNamed(u"Anna Berg");
    ASSERT_NE(anna, 0u);
    DBFieldDefinition def;
    ASSERT_FALSE(schema().GetFieldDefinition(people, city, def));
    def.dataType = DBDataType::kNumber;
    // The city of Anna Berg and the others is no number, so the change has to be refused as a
    // whole. The definition and the text are both read again after it, since a refusal halfway
    // could have changed one of them.
    EXPECT_EQ(schema().SetFieldDefinition(people, city, def).Code(), DBErr::kValidation);
    DBFieldDefinition kept;
    // Read into a second object, because the first still asks for a number field and is used again
    // for the attempt that succeeds.
    ASSERT_FALSE(schema().GetFieldDefinition(people, city, kept));
    EXPECT_EQ(kept.dataType, DBDataType::kText);
    DBData d;
    ASSERT_FALSE(p.GetField(anna, city, 1, d));
    EXPECT_EQ(d.GetText(), u"Oslo");

    // Texts of blanks only or of nothing count as no value and do not stand in the way. The
    // thousands comma is accepted, so "1,234" becomes 1234.
    const std::vector<std::pair<const char16_t*, const char16_t*>> texts { { u"Anna Berg", u"12" },
        { u"Bruno Adler", u"-3.5" }, { u"Clara Berg", u"  " }, { u"Émile Zola", u"1,234" }, { u"anna Lind", u"" } };
    for (const auto& [person, text] : texts)
        ASSERT_FALSE(p.SetField(PersonNamed(person), city, 1, DBData::Text(text)));
    ASSERT_FALSE(schema().SetFieldDefinition(people, city, def));
    const std::vector<std::pair<const char16_t*, const char16_t*>> numbers { { u"Anna Berg", u"12" },
        { u"Bruno Adler", u"-3.5" }, { u"Clara Berg", u"" }, { u"Émile Zola", u"1234" }, { u"anna Lind", u"" } };
    for (const auto& [person, text] : numbers) {
        ASSERT_FALSE(p.GetField(PersonNamed(person), city, 1, d));
        EXPECT_EQ(d.GetAsText(), text) << Vireo::unistring(person).ToUTF8();
    }
}

TEST(DBDataText, LocaleNumbersAndDates)
{
    struct Case {
        const char* locale;
        const char16_t* text;
        DBDataType type;
        const char16_t* back; // null: refused
    };
    // In de_DE the point groups digits and the comma marks the decimals. 1e-400 is too small for a
    // double and becomes 0, while 1e400 is too large and is refused. 5e lacks its exponent.
    // February has no day 30, the year 99 becomes 1999, and 12:00 AM is midnight, written 0:00:00.
    const Case cases[] = {
        { "en_US", u"1,234.50", DBDataType::kNumber, u"1234.5" },
        { "de_DE", u"1.234,5", DBDataType::kNumber, u"1234,5" },
        { "en_US", u"12abc", DBDataType::kNumber, nullptr },
        { "en_US", u" +0.5e1 ", DBDataType::kNumber, u"5" },
        { "en_US", u"2.", DBDataType::kNumber, u"2" },
        { "en_US", u"-.25", DBDataType::kNumber, u"-0.25" },
        { "en_US", u"1e-400", DBDataType::kNumber, u"0" },
        { "en_US", u"1e400", DBDataType::kNumber, nullptr },
        { "en_US", u"5e", DBDataType::kNumber, nullptr },
        { "de_DE", u"24.12.2016", DBDataType::kDate, u"24.12.2016" },
        { "en_US", u"2/30/2024", DBDataType::kDate, nullptr },
        { "en_US", u"12/31/99", DBDataType::kDate, u"12/31/1999" },
        { "en_US", u"12:00 AM", DBDataType::kTime, u"0:00:00" },
        { "en_US", u"25:61", DBDataType::kTime, nullptr },
    };
    for (const auto& c : cases) {
        DBData d;
        // The same locale is used to read the text and to write it again, so the expected text is
        // the value in its plain form for that locale and not always what was typed.
        DBError e = d.SetAsText(c.text, c.type, DBLocale { c.locale });
        if (!c.back) {
            EXPECT_TRUE(e) << unistring(c.text).ToUTF8();
            continue;
        }
        ASSERT_FALSE(e) << unistring(c.text).ToUTF8();
        EXPECT_EQ(d.GetAsText(DBLocale { c.locale }), c.back) << unistring(c.text).ToUTF8();
    }
    EXPECT_EQ(DBData::GuessDataType(u"3/4/2020"), DBDataType::kDate);
    EXPECT_EQ(DBData::GuessDataType(u"42"), DBDataType::kNumber);
    int y, m, d;
    // Day 1 is the first day of year 1. The three parts are checked in a single number: 1 * 10000
    // + 1 * 100 + 1 = 10101.
    DBData::DateParts(DBData::DayNumber(1, 1, 1), y, m, d);
    EXPECT_EQ(DBData::DayNumber(1, 1, 1), 1);
    EXPECT_EQ(y * 10000 + m * 100 + d, 10101);
}

// A process killed while it commits leaves every committed record and a
// file that opens.
TEST(StratumCrash, KilledDuringCommitKeepsCommittedRecords)
{
    tn::test::TempDir dir;
    auto path = dir / "Crash.tnp12";
    uint64_t alias = 0, field = 0;
    {
        // The block closes the session before the fork. An open SQLite connection must not be
        // carried into a child process, so the child opens the file for itself.
        DBSession s;
        DBFileUserPtr u;
        ASSERT_FALSE(s.CreateFileUser(u, path, DBAuthenticationInfo(u"Admin", u"pw")));
        uint64_t t = 0;
        ASSERT_FALSE(u->GetSchema().CreateTable(u"Log", t, &alias));
        ASSERT_FALSE(u->GetSchema().CreateField(t, u"Line", DBFieldDefinition(), field));
    }
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // The child leaves by _exit only, so it never runs the parent's exit handlers or goes on with
    // the test run. The loop has no end of its own; the parent's signal ends it.
    if (pid == 0) {
        close(fds[0]);
        DBSession s;
        DBFileUserPtr u;
        if (s.OpenFileUser(u, { path }, nullptr, DBAuthenticationInfo(u"Admin", u"pw")))
            _exit(2);
        DBTableProxy p(*u, alias);
        for (uint32_t i = 1;; ++i) {
            // One transaction for each record, so the number of records in the file equals the
            // number of commits that went through.
            DBTransaction t(*u);
            t.Begin();
            DBRowKey rid;
            p.NewRecord(rid);
            p.SetField(rid.Value(), field, 1, DBData::Text(unistring(1000, u'x')));
            if (t.Commit())
                _exit(3);
            // Tell the parent how many are committed.
            if (write(fds[1], &i, sizeof i) != sizeof i)
                _exit(4);
        }
    }
    // The parent gives up its copy of the writing end. If it kept it, a read would wait for more
    // data even after the child is dead, and the second loop below would never finish.
    close(fds[1]);
    uint32_t committed = 0, n = 0;
    while (committed < 300 && read(fds[0], &n, sizeof n) == sizeof n)
        committed = n;
    // The signal falls wherever the child happens to be in its loop, quite possibly in the middle
    // of a commit, and gives it no chance to clean up.
    kill(pid, SIGKILL);
    int status = 0;
    // Waits until the child is really gone, which also frees its hold on the file and closes its
    // end of the pipe, before the file is opened again.
    waitpid(pid, &status, 0);
    // Takes in the numbers sent between the last read and the signal. Without them the count would
    // be too low and the upper bound below would fail.
    while (read(fds[0], &n, sizeof n) == sizeof n)
        committed = n;
    close(fds[0]);
    // A child that stopped early because of an error closes the pipe, so the count falls short of
    // 300 and the test ends here.
    ASSERT_GE(committed, 300u);

    DBSession s;
    DBFileUserPtr u;
    ASSERT_FALSE(s.OpenFileUser(u, { path }, nullptr, DBAuthenticationInfo(u"Admin", u"pw")));
    DBTableProxy p(*u, alias);
    EXPECT_GE(p.GetRowCount(), int64_t(committed));
    // One more than reported is possible: the child may be killed after a commit has succeeded but
    // before its number was written. The number is sent only after the commit, so fewer would mean
    // that a committed record was lost.
    EXPECT_LE(p.GetRowCount(), int64_t(committed) + 1);
}

TEST(ValueListText, EveryKindOfLineEndSeparatesValues)
{
    // \r\n counts as one line end, and a line end closes a value but does not open another: "a\n"
    // is one value, "\r\n" is one empty value and an empty text is none. Between two \r in a row
    // there is an empty value, which is kept, and a lone hyphen is a value like any other.
    const struct {
        const char16_t* text;
        Names values;
    } cases[] = {
        { u"a\rb\nc\r\nd", { u"a", u"b", u"c", u"d" } },
        { u"a\r\rb", { u"a", u"", u"b" } },
        { u"a\n", { u"a" } },
        { u"\r\n", { u"" } },
        { u"", {} },
        { u"-\rlast", { u"-", u"last" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DBSchema::SplitValueListText(c.text), c.values) << unistring(c.text).ToUTF8();
}

TEST_P(RecordTest, CustomValuesAreEditedAsTypedAndAnAbortPutsThemBack)
{
    uint64_t key = 0;
    ASSERT_FALSE(schema().CreateValueList(u"Codes", { u"A1", u"B2" }, key));
    DBValueList list(schema(), key);
    unistring text;
    ASSERT_FALSE(list.GetCustomListData(text));
    // The list was made from separate values, so its text joins them with \r. Text that was typed
    // is kept with the line ends it had, as the end of the test shows.
    EXPECT_EQ(text, u"A1\rB2");
    EXPECT_EQ(list.OpenCustomListEdit().Code(), DBErr::kAccessDenied) << "the catalogue is not open";
    EXPECT_TRUE(list.SetCustomListData(u"x"));

    // The catalogue has to be opened before the list can be edited, and the edit before its text
    // can be set. The two calls above were refused because these steps had not been taken.
    ASSERT_FALSE(list.GetCatalog().Open());
    ASSERT_FALSE(list.OpenCustomListEdit());
    ASSERT_FALSE(list.SetCustomListData(u"C3\nD4\r\n"));
    Names values;
    // The edit already shows in the schema before it is committed, split into values in the usual
    // way, so there is something for the abort to put back.
    ASSERT_FALSE(schema().GetValueListValues(key, values));
    EXPECT_EQ(values, (Names { u"C3", u"D4" }));
    // Ends the edit of the list but not the hold on the catalogue: the next edit opens without
    // opening the catalogue again.
    list.Abort();
    ASSERT_FALSE(schema().GetValueListValues(key, values));
    EXPECT_EQ(values, (Names { u"A1", u"B2" })) << "the abort restored the values";

    ASSERT_FALSE(list.OpenCustomListEdit());
    ASSERT_FALSE(list.SetCustomListData(u"C3\nD4\r\n"));
    // The list is committed first and the catalogue after it, the reverse of the order they were
    // opened in. Reopening the file then shows that both took effect.
    ASSERT_FALSE(list.Commit());
    ASSERT_FALSE(list.GetCatalog().Commit(true));
    Reopen();
    DBValueList again(schema(), key);
    ASSERT_FALSE(again.GetCustomListData(text));
    EXPECT_EQ(text, u"C3\nD4\r\n") << "kept as typed";
    ASSERT_FALSE(schema().GetValueListValues(key, values));
    EXPECT_EQ(values, (Names { u"C3", u"D4" }));
    EXPECT_EQ(DBValueList(schema(), 9999).OpenCustomListEdit().Code(), 3);
}

// The whole-record reader gives what GetField gives field by field, in the
// order asked, containers and all; and the errors of GetField.
TEST_P(RecordTest, TheRecordReaderReadsWhatEachFieldReads)
{
    DBFieldDefinition picture;
    picture.dataType = DBDataType::kContainer;
    uint64_t photo = 0;
    ASSERT_FALSE(schema().CreateField(people, u"Photo", picture, photo));
    DBTableProxy p(*user, peopleTO);
    // The five people of SetUp are the last records made, so the last id less 4 is Anna Berg and
    // the loop below goes from her to anna Lind.
    uint64_t first = p.GetLastRecordID() - 4;
    DBBinaryData bytes;
    bytes.SetStream(DBBinaryData::Type("FILE"), { 1, 2, 3 });
    ASSERT_FALSE(p.SetField(first, photo, 1, DBData::Container(bytes)));

    // Asked in another order than the fields were made, with the container in the middle, so
    // values returned in the table's own order would not match. Only Anna has a photo, and for the
    // others the reader has to give an empty value in that place.
    const std::vector<uint64_t> fields { born, photo, name, age, city };
    DBRecordReader reader(p, fields);
    for (uint64_t rid = first; rid < first + 5; ++rid) {
        std::vector<DBData> values;
        ASSERT_FALSE(reader.Read(rid, values)) << rid;
        ASSERT_EQ(values.size(), fields.size());
        for (size_t i = 0; i < fields.size(); ++i) {
            DBData one;
            ASSERT_FALSE(p.GetField(rid, fields[i], 1, one));
            EXPECT_TRUE(values[i] == one) << rid << " " << i;
        }
    }
    std::vector<DBData> values;
    EXPECT_EQ(reader.Read(first + 100, values).Code(), DBErr::kRecordMissing);
    DBRecordReader missing(p, { name, 99999 });
    EXPECT_EQ(missing.Read(first, values).Code(), DBErr::kFieldMissing);
    // Between records the file stays free to change.
    EXPECT_FALSE(p.SetField(first, city, 1, DBData::Text(u"Trondheim")));
    ASSERT_FALSE(reader.Read(first, values));
    // City is the last of the fields asked for, so its value is element 4. The same reader is used
    // as before the write and must not give the old text again.
    EXPECT_EQ(values[4].GetAsText(), u"Trondheim");
}

// A new record takes every kind of auto-entered value: the serial number,
// the account that made it, data, the previous record's value and a formula
// over the others.
TEST_P(RecordTest, ANewRecordTakesEveryKindOfAutoEnteredValue)
{
    uint64_t visits = 0, visitsTO = 0;
    ASSERT_FALSE(schema().CreateTable(u"Visits", visits, &visitsTO));
    struct Field {
        const char16_t* name;
        DBDataType type;
        uint32_t options, editor;
        const char16_t* data;
        uint64_t id = 0;
    };
    std::vector<Field> fields {
        { u"No", DBDataType::kNumber, DBFieldDefinition::kAutoEnterSerial, 0, u"" },
        { u"By", DBDataType::kText, DBFieldDefinition::kAutoEnterCreation, 0, u"" },
        { u"Kind", DBDataType::kText, 0, DBField::kOptAutoEnterData, u"new" },
        { u"Fee", DBDataType::kNumber, 0, DBField::kOptAutoEnterData, u"abc" },
        { u"Last", DBDataType::kText, 0, DBField::kOptPreviousValue, u"" },
        { u"Label", DBDataType::kText, 0, 0, u"" },
    };
    // The increment and the creation account are set on every field, though only the serial field
    // and the creation field are expected to show them. What a field enters is chosen by its
    // options.
    for (Field& f : fields) {
        DBFieldDefinition def;
        def.dataType = f.type;
        def.options = f.options;
        def.editorOptions = f.editor;
        def.autoValue = f.data;
        def.serialIncrement = 10;
        def.entryVariable = DBFieldDefinition::kCreationAccount;
        ASSERT_FALSE(schema().CreateField(visits, f.name, def, f.id));
    }
    // Comes after the loop because the formula refers to Kind and No by name and needs the id of
    // the Label field, all of which exist only now.
    ASSERT_FALSE(schema().SetCalculation(visits, fields[5].id, DBFieldDefinition::kAutoEnter, u"Kind & \" \" & No", visitsTO));
    DBTableProxy p(*user, visitsTO);
    DBRowKey first, second;
    ASSERT_FALSE(p.NewRecord(first));
    // Written before the second record is made, because that record takes over the previous one's
    // value at the moment it is created.
    ASSERT_FALSE(p.SetField(first.Value(), fields[4].id, 1, DBData::Text(u"seen")));
    ASSERT_FALSE(p.NewRecord(second));
    const auto text = [&](const DBRowKey& record, size_t field) {
        DBData d;
        EXPECT_FALSE(p.GetField(record.Value(), fields[field].id, 1, d));
        return d.GetAsText(DBLocale()).str();
    };
    DBData no1, no2;
    ASSERT_FALSE(p.GetField(first.Value(), fields[0].id, 1, no1));
    ASSERT_FALSE(p.GetField(second.Value(), fields[0].id, 1, no2));
    EXPECT_GT(no1.GetNumber(), 0);
    // Only the distance between the two serial numbers is fixed, by the increment of 10. The
    // starting number is merely required to be above 0.
    EXPECT_EQ(no2.GetNumber(), no1.GetNumber() + 10);
    EXPECT_EQ(text(second, 1), user->GetAccountName().str());
    EXPECT_EQ(text(second, 2), u"new");
    // The data "abc" does not fit a number field. The record is made all the same and the field is
    // simply left without a value.
    EXPECT_EQ(text(second, 3), u"") << "data that is no number";
    EXPECT_EQ(text(first, 4), u"seen");
    EXPECT_EQ(text(second, 4), u"seen") << "the previous record's value";
    // The formula works on values entered into the same record, so they have to be there before it
    // runs: with a serial number of 11 the label would read "new 11".
    EXPECT_EQ(text(second, 5), u"new " + text(second, 0));
}

namespace {

// A container stream's bytes as the file holds them, read from outside:
// sqlite3 on a local file (closed first), libpq as the server's
// administrator on a hosted one.
std::vector<uint8_t> StoredStreamFromOutside(Backend backend, const std::filesystem::path& path, const std::string& db,
    uint64_t table, uint64_t rid, uint64_t field, const char* stream)
{
    std::vector<uint8_t> out;
    const std::string q = "SELECT data FROM container WHERE tbl = " + std::to_string(table) + " AND rid = " + std::to_string(rid)
        + " AND field = " + std::to_string(field) + " AND rep = 1 AND stream = '" + stream + "'";
    if (backend == Backend::kLocal) {
        sqlite3* file = nullptr;
        sqlite3_stmt* st = nullptr;
        // Each step runs only if the one before succeeded, so the blob is read only when there is
        // a row. A failure at any of them ends in the same message.
        if (sqlite3_open_v2(path.c_str(), &file, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
            && sqlite3_prepare_v2(file, q.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
            const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(st, 0));
            // Copies the bytes at once, because the pointer belongs to the statement and is no
            // longer valid after it is finalized.
            out.assign(p, p + sqlite3_column_bytes(st, 0));
        } else {
            ADD_FAILURE() << sqlite3_errmsg(file);
        }
        // Finalizing a null statement does nothing, so this also suits a query that could not be
        // prepared. The statement goes before the connection, since sqlite3_close refuses to close
        // one that still has statements.
        sqlite3_finalize(st);
        sqlite3_close(file);
        return out;
    }
    const TestHost* host = TestHost::Get();
    const std::string port = std::to_string(host->adminAddress.port);
    const char* keys[] = { "host", "port", "dbname", "user", nullptr };
    const char* values[] = { host->adminAddress.host.c_str(), port.c_str(), db.c_str(), "postgres", nullptr };
    PGconn* admin = PQconnectdbParams(keys, values, 0);
    // The last argument asks for the result in binary form, so the bytes arrive as they are stored
    // and not written out as text.
    PGresult* r = PQexecParams(admin, q.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 1);
    if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1) {
        const auto* p = reinterpret_cast<const uint8_t*>(PQgetvalue(r, 0, 0));
        out.assign(p, p + PQgetlength(r, 0, 0));
    } else {
        ADD_FAILURE() << PQerrorMessage(admin);
    }
    PQclear(r);
    PQfinish(admin);
    return out;
}

}

// A container's stream is read in ranges where it is stored: each range is
// those bytes of the stream as the file holds it, a range past the end is
// cut there, one at the end is empty, and the size is the stream's.
TEST_P(RecordTest, AContainerStreamIsReadInRangesAsStored)
{
    DBFieldDefinition media;
    media.dataType = DBDataType::kContainer;
    uint64_t clip = 0;
    ASSERT_FALSE(schema().CreateField(people, u"Clip", media, clip));
    DBTableProxy p(*user, peopleTO);
    const uint64_t rid = p.GetLastRecordID();
    // More than one of the engines' pages, no byte pattern repeating soon.
    std::vector<uint8_t> movie(300000);
    // Starts from a fixed number, so each run uses the same bytes. It must not be 0: shifting and
    // combining zeros would give zeros for ever.
    uint32_t x = 2463534242u;
    for (uint8_t& b : movie) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        b = uint8_t(x);
    }
    DBBinaryData value;
    value.SetStream(DBBinaryData::Type("MP4 "), movie);
    value.SetStream(DBBinaryData::Type("FNAM"), { 'c', '.', 'm', 'p', '4' });
    ASSERT_FALSE(p.SetField(rid, clip, 1, DBData::Container(value)));

    struct Range {
        uint64_t offset, length, expected;
    };
    const uint64_t n = movie.size();
    // The stream has 300000 bytes. From 299990 only 10 of the 100 asked for are left, and at
    // 300000 or beyond there are none, yet the call succeeds. The third range begins one byte
    // before a multiple of 65536 and ends past the next. The largest possible length must simply
    // give the whole stream.
    for (const Range& c : std::vector<Range> { { 0, 2, 2 }, { 0, 65536, 65536 }, { 131071, 70000, 70000 }, { n - 10, 100, 10 },
             { n, 10, 0 }, { n + 5, 10, 0 }, { 0, UINT64_MAX, n } }) {
        SCOPED_TRACE(std::to_string(c.offset) + "+" + std::to_string(c.length));
        std::vector<uint8_t> got;
        uint64_t size = 0;
        ASSERT_FALSE(ReadContainerStreamRange(p, rid, clip, 1, DBBinaryData::Type("MP4 "), c.offset, c.length, got, size));
        // The size is that of the whole stream, whatever the range, so a caller learns it even
        // from an empty range.
        EXPECT_EQ(size, n);
        ASSERT_EQ(got.size(), c.expected);
        // The start is limited to the end of the data, because an iterator beyond the end may not
        // even be formed, although nothing would be compared there.
        EXPECT_TRUE(std::equal(got.begin(), got.end(), movie.begin() + std::ptrdiff_t(std::min(c.offset, n))));
    }
    std::vector<uint8_t> got;
    uint64_t size = 0;
    EXPECT_EQ(ReadContainerStreamRange(p, rid, clip, 1, DBBinaryData::Type("JPEG"), 0, 10, got, size).Code(), DBErr::kFileMissing)
        << "no such stream";
    EXPECT_EQ(ReadContainerStreamRange(p, rid, name, 1, DBBinaryData::Type("MP4 "), 0, 10, got, size).Code(), DBErr::kFieldMissing)
        << "not a container";
    EXPECT_TRUE(got.empty());

    ASSERT_FALSE(session.CloseFileUser(user));
    EXPECT_EQ(StoredStreamFromOutside(GetParam(), path, hostedName, people, rid, clip, "MP4 "), movie);
    ASSERT_FALSE(Open(session, user));
}

// A container's outline names its streams in their stored order with their
// sizes and digests; only streams within the limit bring their bytes. A file
// reference has no outline, and a field that is no container none either.
TEST_P(RecordTest, AContainersOutlineGivesItsStreamsWithoutTheirLargeBytes)
{
    DBFieldDefinition media;
    media.dataType = DBDataType::kContainer;
    uint64_t clip = 0;
    ASSERT_FALSE(schema().CreateField(people, u"Clip", media, clip));
    DBTableProxy p(*user, peopleTO);
    const uint64_t rid = p.GetLastRecordID();
    std::vector<uint8_t> movie(300000);
    uint32_t x = 88675123u;
    for (uint8_t& b : movie) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        b = uint8_t(x);
    }
    const std::vector<uint8_t> fileName { 'c', '.', 'm', 'p', '4' };
    DBBinaryData value;
    value.SetStream(DBBinaryData::Type("MP4 "), movie);
    value.SetStream(DBBinaryData::Type("FNAM"), fileName);
    ASSERT_FALSE(p.SetField(rid, clip, 1, DBData::Container(value)));
    // The digests as sha256sum gives them.
    tn::test::TempDir dir;
    // The expected digest comes from a program outside the engine, which prints 64 hexadecimal
    // digits before the file's name. The output stream is a temporary and closes at the end of its
    // statement, so the bytes are on disk when the program reads them.
    auto sha256 = [&](const std::vector<uint8_t>& bytes) {
        std::ofstream(dir / "bytes", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return tn::test::CommandOutput("sha256sum '" + (dir / "bytes").string() + "'").substr(0, 64);
    };

    std::vector<ContainerStreamOutline> streams;
    // With a limit of 4096 the 300000 bytes of the film stay out and the five of the file name
    // come along. Size and digest are given for both.
    ASSERT_FALSE(ReadContainerOutline(p, rid, clip, 1, 4096, streams));
    ASSERT_EQ(streams.size(), 2u);
    EXPECT_EQ(streams[0].stream, DBBinaryData::Type("MP4 "));
    EXPECT_EQ(streams[0].size, movie.size());
    EXPECT_TRUE(streams[0].bytes.empty()) << "past the limit";
    EXPECT_EQ(streams[0].digest, sha256(movie));
    EXPECT_EQ(streams[1].stream, DBBinaryData::Type("FNAM"));
    EXPECT_EQ(streams[1].size, fileName.size());
    EXPECT_EQ(streams[1].bytes, fileName);
    EXPECT_EQ(streams[1].digest, sha256(fileName));
    // The limit now equals the size of the film, and a stream of just that size still counts as
    // within it. The vector already holds two entries, so a count of two also shows that it is
    // filled anew and not added to.
    ASSERT_FALSE(ReadContainerOutline(p, rid, clip, 1, movie.size(), streams));
    ASSERT_EQ(streams.size(), 2u);
    EXPECT_EQ(streams[0].bytes, movie) << "within the limit";

    // Both rows have to leave the vector empty, although it still holds the two streams read
    // above. A field without a value is no error, while a reference to a file is reported as
    // unsupported.
    const struct {
        const char* what;
        DBData stored;
        int16_t error;
    } others[] = {
        { "no value", DBData(), 0 },
        { "a file reference", DBData::Text(u"file:clip.mp4"), DBErr::kUnsupported },
    };
    for (const auto& c : others) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(p.SetField(rid, clip, 1, c.stored));
        EXPECT_EQ(ReadContainerOutline(p, rid, clip, 1, 4096, streams).Code(), c.error);
        EXPECT_TRUE(streams.empty());
    }
    EXPECT_EQ(ReadContainerOutline(p, rid, name, 1, 4096, streams).Code(), DBErr::kFieldMissing) << "not a container";
}
