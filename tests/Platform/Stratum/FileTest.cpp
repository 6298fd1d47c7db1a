/*
 * Exercises the engine's storage from the bottom up: ordered keys and trees, find requests,
 * schema, catalogues, logins, containers, file copies and the check of damaged files. Tests under
 * StratumFileTest work through the fixture's open file and take its backend as a parameter, while
 * those under LocalFileTest run for the local backend alone because they need a path and bytes on
 * disk. The plain tests make their own files or need none. Several write damage below the engine's
 * own calls, through raw keys, SQLite or the file's bytes, and then read back through the normal
 * calls. A DBError is true when it holds an error, so ASSERT_FALSE around a call means it
 * succeeded.
 */
#include "StratumFixture.h"

#include "FileLocks.h"

#include "Stratum/DBDamagedFile.h"
#include "Stratum/DBFileCopy.h"
#include "Stratum/DBLogger.h"
#include "Stratum/DBLocalFile.h"
#include "Stratum/DBRequestCursor.h"
#include "Stratum/DBRequestTransaction.h"
#include "Stratum/DBStreamContent.h"
#include "Stratum/DBTableProxy.h"
#include "Stratum/DBUserAccountCatalog.h"
#include "Stratum/HBPosition.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <random>

using namespace Vireo;

namespace {

// Reads the bytes as they are, zero bytes included. A file that cannot be opened gives an empty
// string and no error.
std::string ReadAll(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Plays the person at the login dialog: hands out the prepared answers in order and notes the
// error that led to each question. When the answers run out it returns an error, which ends the
// login as cancelled.
class ScriptedSession : public DBSession {
public:
    std::vector<DBAuthenticationInfo> answers;
    std::vector<int16_t> errorsSeen;
    DBError Authenticate(const DBError& e, LoginFlags, const std::filesystem::path&, DBAuthenticationInfo& info,
        unistring*&, int) override
    {
        // Noted before the list is checked, so a question that finds no answer left is recorded as
        // well.
        errorsSeen.push_back(e.Code());
        if (answers.empty())
            return DBError(1);
        info = answers.front();
        answers.erase(answers.begin());
        return {};
    }
};

}

// Keys are compared as bytes, so a number has to be laid out in such a way that byte order equals
// number order.
TEST(HBAbstractKey, PartsOrderAsTheirNumbers)
{
    // 255 and 256 differ in the number of bytes they fill; with the low byte first, 256 would sort
    // before 255.
    EXPECT_LT(HBAbstractKey::Serial(255), HBAbstractKey::Serial(256));
    // In plain two's complement -5 begins with 0xFF and would come after 3 in an unsigned
    // comparison, so the sign needs its own treatment.
    EXPECT_LT(HBAbstractKey::Int32(-5), HBAbstractKey::Int32(3));
    EXPECT_LT(HBAbstractKey::Int16(9), HBAbstractKey::Int16(300));
    EXPECT_EQ(HBAbstractKey::Serial(123456).GetSerialKeyValue(), 123456u);
    // The template number does not enter the key's value, so the same serial compares equal across
    // the two types.
    EXPECT_EQ(HBSerialKey<5>(7), HBSerialKey<7>(7));
    EXPECT_NE(KUnknown, KNull);
    HBAbstractKey k = HBAbstractKey::Byte(27) + HBAbstractKey::Int32(42);
    EXPECT_EQ(HBAbstractKey::TextToInternalKey(k.InternalKeyToText()), k);
    // The end of a prefix is the first key behind all keys that begin with it. 0xFF cannot be
    // raised, so it is dropped and the byte before it goes from 1 to 2.
    EXPECT_EQ(HBAbstractKey({ 1, 0xFF }).PrefixEnd(), (std::vector<uint8_t> { 2 }));
    // Keys order as the store's keys do in SQLite, byte by byte unsigned,
    // a key before the longer ones it begins.
    struct Case {
        std::vector<uint8_t> a, b;
        int order;
    };
    // 0x7F against 0x80 would turn round if bytes were compared as signed, and so would 0xFF
    // against 0x01. That pair also shows that the first differing byte decides before length does,
    // as the shorter key is the greater one.
    const Case cases[] = {
        { {}, { 0 }, -1 },
        { { 1, 2 }, { 1, 2, 0 }, -1 },
        { { 0x7F }, { 0x80 }, -1 },
        { { 0xFF, 0 }, { 0x01, 0xFF, 0xFF }, 1 },
        { { 3, 4 }, { 3, 4 }, 0 },
    };
    for (const Case& c : cases) {
        const HBAbstractKey a(c.a), b(c.b);
        EXPECT_EQ(a.Compare(b), c.order) << a.InternalKeyToText().ToUTF8() << " " << b.InternalKeyToText().ToUTF8();
        // The comparison has to be the exact mirror of itself, as sorting relies on it.
        EXPECT_EQ(b.Compare(a), -c.order);
        EXPECT_EQ(a < b, c.order < 0);
        EXPECT_EQ(a == b, c.order == 0);
    }
}

// Criteria are set in place, appended or removed by field and repetition;
// requests out of range are refused; a transaction puts the set back as it
// was at its last commit.
TEST(DBRequestCursor, CriteriaAndRequestsAreEditedAndKeptOrDroppedTogether)
{
    DBRequestCursor set;
    set.AddRequest().Add(1, u"a").Add(2, u"b");
    // Made after the first request was filled, so the state it goes back to holds the criteria a
    // and b, not an empty set.
    DBRequestTransaction transaction(set);
    struct Case {
        uint64_t field;
        int16_t repetition;
        const char16_t* text;
        int16_t error;
        std::vector<std::string> after;
    };
    // The rows build on one another, each starting from the set the row before left. An empty text
    // removes a criterion, and removing one that is not there (field 9) is no error. Repetition 0
    // is refused and leaves the set as it was.
    const Case cases[] = {
        { 1, 1, u"A", 0, { "1:1:A", "2:1:b" } },
        { 1, 2, u"c", 0, { "1:1:A", "2:1:b", "1:2:c" } },
        { 2, 1, u"", 0, { "1:1:A", "1:2:c" } },
        { 9, 1, u"", 0, { "1:1:A", "1:2:c" } },
        { 3, 0, u"x", DBErr::kUnsupported, { "1:1:A", "1:2:c" } },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(set.SetCriterion(0, c.field, c.repetition, c.text).Code(), c.error) << c.field << ":" << c.repetition;
        std::vector<std::string> now;
        for (const auto& criterion : set.GetRequests()[0].criteria)
            now.push_back(std::to_string(criterion.field) + ":" + std::to_string(criterion.repetition) + ":"
                + criterion.text.ToUTF8());
        EXPECT_EQ(now, c.after);
    }
    // The result is a position counted from 0 within the request: field 1, repetition 2 was
    // appended and now stands behind 1:1. A request that does not exist gives -1 and not an error.
    EXPECT_EQ(set.FindCriterion(0, 1, 2), 1);
    EXPECT_EQ(set.FindCriterion(1, 1, 1), -1);
    // The set holds a single request with index 0, so 1 is already out of range for all three
    // calls.
    EXPECT_EQ(set.SetCriterion(1, 1, 1, u"x").Code(), DBErr::kUnsupported);
    EXPECT_EQ(set.DeleteRequest(1).Code(), DBErr::kUnsupported);
    EXPECT_EQ(set.CopyRequest(1).Code(), DBErr::kUnsupported);

    EXPECT_FALSE(transaction.Abort());
    ASSERT_EQ(set.GetRequestCount(), 1u);
    EXPECT_EQ(set.GetRequests()[0].criteria.size(), 2u) << "back as it was";
    EXPECT_FALSE(set.CopyRequest(0));
    set.SetOmitState(1, true);
    // Moves the point to go back to: the copied request and its omit state are now part of it, and
    // the abort after the deletion brings both requests back.
    EXPECT_FALSE(transaction.Commit());
    EXPECT_FALSE(set.DeleteRequest(0));
    EXPECT_FALSE(transaction.Abort());
    ASSERT_EQ(set.GetRequestCount(), 2u) << "back as it was at the commit";
    EXPECT_TRUE(set.GetOmitState(1));
}

// A position is a root key, and whatever is put, listed or deleted through it is addressed
// relative to that root.
TEST_P(StratumFileTest, KeyedStorageOrdersDeletesAndCopiesTrees)
{
    HBPosition root(user->GetHBFile(), HBAbstractKey::Byte(27) + HBAbstractKey::Int32(1));
    // Pages and parts go in out of order, so the sorted listing below cannot come from the order
    // of insertion. Three pages with two parts each give the six keys.
    for (int32_t page : { 3, 1, 2 })
        for (int16_t part : { 2, 1 })
            ASSERT_FALSE(root.Put(HBAbstractKey::Int32(page) + HBAbstractKey::Byte(1) + HBAbstractKey::Int16(part),
                { uint8_t(page), uint8_t(part) }));
    auto keys = root.Keys();
    ASSERT_EQ(keys.size(), 6u);
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    // A key passed to Keys narrows the listing to what lies below it, here the two parts of page
    // 2.
    EXPECT_EQ(root.Keys(HBAbstractKey::Int32(2)).size(), 2u);

    HBPosition copy(user->GetHBFile(), HBAbstractKey::Byte(27) + HBAbstractKey::Int32(2));
    ASSERT_FALSE(root.CopyTo(copy));
    // The lists can be equal although the roots differ, because keys are returned without the root
    // they lie under.
    EXPECT_EQ(copy.Keys(), keys);

    // Deleting takes the whole subtree: page 2 has two parts, so 6 keys become 4.
    ASSERT_FALSE(root.Delete(HBAbstractKey::Int32(2)));
    EXPECT_EQ(root.Keys().size(), 4u);
    ASSERT_FALSE(root.Delete());
    EXPECT_FALSE(root.Exists());
    // The copy has its own entries and outlives the tree it was made from.
    EXPECT_EQ(copy.Keys().size(), 6u);

    {
        // The inner block ends the writer's life before a reader is made for the same key.
        HBCharOStream out(user->GetHBFile(), KStatus + KProfile);
        out.PutInt32(-2);
        out.PutInt16(7);
    }
    HBCharIStream in(user->GetHBFile(), KStatus + KProfile);
    EXPECT_EQ(in.GetInt32(), -2);
    EXPECT_EQ(in.GetInt16(), 7);
    // Four and two bytes were written, so a seventh does not exist. Reading past the end is
    // reported through Failed, not by the value returned.
    in.GetByte();
    EXPECT_TRUE(in.Failed());
}

// Covers the stored form of a request set: what comes back, when two stored sets count as the
// same, and how much survives when single values of the tree are spoiled.
TEST_P(StratumFileTest, RequestSetsRoundTripCompareAndLoadWhatADamagedTreeHolds)
{
    HBPosition node(user->GetHBFile(), HBAbstractKey::Byte(27) + HBAbstractKey::Serial(4));
    DBRequestCursor set;
    set.AddRequest().Add(7, u"Becker").Add(9, u"A\rB", 2);
    // The arguments after the text are repetition and occurrence. The criterion with an empty text
    // is kept here, unlike with SetCriterion, so "cat" is found at position 1 below.
    set.AddRequest(true).Add(9, u"").Add(7, u"cat", 1, 12);
    ASSERT_FALSE(set.Store(node, 3));
    DBRequestCursor back;
    uint64_t alias = 0;
    ASSERT_FALSE(back.Load(node, alias));
    EXPECT_EQ(alias, 3u);
    ASSERT_EQ(back.GetRequestCount(), 2u);
    EXPECT_TRUE(back.GetOmitState(1));
    EXPECT_EQ(back.GetRequests()[0].criteria[1].text, unistring(u"A\rB"));
    EXPECT_EQ(back.GetRequests()[0].criteria[1].repetition, 2);
    EXPECT_EQ(back.GetRequests()[0].criteria[1].occurrence, 0u);
    EXPECT_EQ(back.GetRequests()[1].criteria[1].occurrence, 12u) << "a related criterion keeps its occurrence";
    // The occurrence is part of what identifies a criterion: without it, field 7 of the second
    // request is not found although the same field and repetition are there.
    EXPECT_EQ(back.FindCriterion(1, 7, 1, 12), 1);
    EXPECT_EQ(back.FindCriterion(1, 7, 1), -1);

    // The same requests compare equal wherever they are stored.
    HBPosition other(user->GetHBFile(), HBAbstractKey::Byte(27) + HBAbstractKey::Serial(5));
    ASSERT_FALSE(back.Store(other, 3));
    EXPECT_TRUE(node.ContentsIdentical(other));
    // The number of the table occurrence is stored with the requests, so equal requests under 4
    // instead of 3 make the contents differ.
    ASSERT_FALSE(back.Store(other, 4));
    EXPECT_FALSE(node.ContentsIdentical(other)) << "another table occurrence";

    // Serial keys keep counting past deleted ones.
    HBPosition recents(user->GetHBFile(), HBAbstractKey::Byte(28));
    HBAbstractKey a, b, c;
    ASSERT_FALSE(recents.GenerateSerialKey(a));
    ASSERT_FALSE(recents.Put(a, { 1 }));
    ASSERT_FALSE(recents.GenerateSerialKey(b));
    ASSERT_FALSE(recents.Delete(b));
    // The keys before were 1 and 2. Although 2 is gone, the next is 3, so a number once given out
    // is not given to something else.
    ASSERT_FALSE(recents.GenerateSerialKey(c));
    EXPECT_EQ(c.GetSerialKeyValue(), 3u);

    const HBAbstractKey requests = KRequests;
    const HBAbstractKey header = requests + HBAbstractKey::Byte(0);
    const HBAbstractKey first = requests + HBAbstractKey::Serial(1);
    // One value written over a sound tree, and what loading it should give: the error, the number
    // of requests left and the number of criteria in the first.
    struct Damage {
        const char* what;
        HBAbstractKey key;
        std::vector<uint8_t> value;
        int16_t error;
        size_t requests;
        size_t firstCriteria;
    };
    // Damage to the header's length or format makes the whole set unreadable. Any other damage
    // costs as little as it can: a huge count does not keep the two real requests from loading, a
    // spoiled criterion is left out while its neighbour stays, and a request too short to read is
    // left out with its criteria.
    const std::vector<Damage> cases {
        { "a two-byte header", header, { 1, 0 }, DBErr::kDamaged, 0, 0 },
        { "an unknown format", header, { 9, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 2 }, DBErr::kDamaged, 0, 0 },
        { "a huge request count", header, { 1, 0, 0, 0, 0, 0, 0, 0, 3, 0xFF, 0xFF, 0xFF, 0xFF }, 0, 2, 2 },
        { "a short request", first, { 0 }, 0, 1, 0 },
        { "a huge criteria count", first, { 0, 0xFF, 0xFF, 0xFF, 0xFF }, 0, 2, 2 },
        { "a text past its value", first + HBAbstractKey::Serial(1),
            { 0, 0, 0, 0, 0, 0, 0, 7, 0, 1, 0x7F, 0xFF, 0xFF, 0xFF, 0, 'B' }, 0, 2, 1 },
        { "repetition 0", first + HBAbstractKey::Serial(2), { 0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0 }, 0, 2, 1 },
    };
    for (const Damage& d : cases) {
        // Stored afresh for each case, so the damage of one does not reach the next.
        ASSERT_FALSE(set.Store(node, 3));
        ASSERT_FALSE(node.Put(d.key, d.value));
        DBRequestCursor loaded;
        EXPECT_EQ(loaded.Load(node, alias).Code(), d.error) << d.what;
        EXPECT_EQ(loaded.GetRequestCount(), d.requests) << d.what;
        // If a request was dropped, index 0 is what used to be the second one, and its criteria
        // say nothing about the damaged request.
        if (d.requests == 2) {
            EXPECT_EQ(loaded.GetRequests()[0].criteria.size(), d.firstCriteria) << d.what;
        }
    }
    ASSERT_FALSE(node.Delete());
    DBRequestCursor missing;
    // A tree that is not there is told apart from one that is there but cannot be read.
    EXPECT_EQ(missing.Load(node, alias).Code(), DBErr::kFileMissing);
}

// Builds tables, fields, an alias and a relationship, then looks at them through a newly opened
// file, so that what is compared comes from storage.
TEST_P(StratumFileTest, SchemaSurvivesCloseAndReopen)
{
    uint64_t people = 0, pets = 0, peopleTO = 0, petsTO = 0;
    ASSERT_FALSE(schema().CreateTable(u"People", people, &peopleTO));
    ASSERT_FALSE(schema().CreateTable(u"Pets", pets, &petsTO));
    std::vector<uint64_t> fields;
    // One field for each of the six data types. The first gets three repetitions and the second an
    // index, so the definitions read back are not all defaults.
    for (int type = 1; type <= 6; ++type) {
        DBFieldDefinition d;
        d.dataType = DBDataType(type);
        d.repetitions = type == 1 ? 3 : 1;
        d.options = type == 2 ? uint32_t(DBFieldDefinition::kIndexed) : 0u;
        uint64_t f = 0;
        ASSERT_FALSE(schema().CreateField(people, unistring(u"F") + unistring::FromASCII(std::to_string(type)), d, f));
        fields.push_back(f);
    }
    uint64_t owner = 0, alias = 0, rel = 0;
    DBFieldDefinition num;
    num.dataType = DBDataType::kNumber;
    ASSERT_FALSE(schema().CreateField(pets, u"Owner", num, owner));
    ASSERT_FALSE(schema().CreateTableAlias(u"Pets of owner", pets, alias));
    // Joins the second field of People to Owner in Pets, by way of the extra occurrence of Pets
    // and not its first one.
    ASSERT_FALSE(schema().CreateRelationship({ peopleTO, alias, { { fields[1], DBRelationPredicate::kEqual, owner } } }, rel));
    // Differs from the existing name in case alone. The call is handed the variable that holds the
    // table's id, and the lookup after reopening depends on the refusal having left it intact.
    EXPECT_EQ(schema().CreateTable(u"people", people).Code(), DBErr::kNotUnique);

    Reopen();
    int16_t version = 0;
    ASSERT_FALSE(user->GetHBFile().GetVersion(version));
    EXPECT_EQ(version, HBFile::kCurrentVersion);
    // Fetched after Reopen, since the schema used before belonged to the file that was closed.
    DBSchema& s = schema();
    EXPECT_EQ(s.FindTable(u"PEOPLE"), people);
    EXPECT_EQ(s.GetFields(people), fields);
    DBFieldDefinition d;
    ASSERT_FALSE(s.GetFieldDefinition(people, fields[0], d));
    EXPECT_EQ(d.repetitions, 3);
    ASSERT_FALSE(s.GetFieldDefinition(people, fields[5], d));
    EXPECT_EQ(d.dataType, DBDataType::kContainer);
    EXPECT_EQ(s.GetAliasTable(s.FindTableAlias(u"Pets of owner")), pets);
    DBRelationship r;
    ASSERT_FALSE(s.GetRelationship(rel, r));
    EXPECT_EQ(r.leftAlias, peopleTO);
    ASSERT_EQ(r.predicates.size(), 1u);
    EXPECT_EQ(r.predicates[0].rightField, owner);
    // The occurrences are given right before left compared with how the relationship was created;
    // it is found all the same.
    EXPECT_EQ(s.FindRelationships(alias, peopleTO), std::vector<uint64_t> { rel });
}

// The locale a file names is kept with it; a name that is no locale is
// refused, and a damaged record reads as the engine's own formats.
TEST_P(StratumFileTest, TheFilesLocaleIsKeptAndADamagedOneReadsAsTheEngines)
{
    EXPECT_EQ(file().GetLocale().name, "en_US");
    ASSERT_FALSE(file().SetLocale({ "de_DE" }));
    // Covers an empty name, foreign characters, a path, a name of the right shape that is no
    // locale, and one that is too long.
    for (const char* bad : { "", "de-DE;x", "../de", "zz_QQ", "de_DE_followed_by_more_than_a_locale_name" })
        EXPECT_EQ(file().SetLocale({ bad }).Code(), DBErr::kNameInvalid) << bad;
    Reopen();
    EXPECT_EQ(user->GetLocale().name, "de_DE") << "kept, and the refused names changed nothing";
    // Goes past SetLocale, which would refuse such a name, and puts the bytes straight into the
    // stored record. Reading then gives the default and no error.
    ASSERT_FALSE(file().GetHBFile().Put(KStatus + HBAbstractKey::Byte(15), { 'd', 0xFF, ';' }));
    EXPECT_EQ(file().GetLocale().name, "en_US");
}

// Follows one catalogue through its orderings, its change count, a dropped edit and its rule that
// names are unique whatever their case.
TEST_P(StratumFileTest, CatalogOrderingsCustomOrderAndModCount)
{
    DBCatalog cat(file(), DBCatalogKeys::kValueLists);
    HBAbstractKey b, a, c;
    ASSERT_FALSE(cat.CreateMember(u"beta", b));
    ASSERT_FALSE(cat.CreateMember(u"Alpha", a));
    ASSERT_FALSE(cat.CreateMember(u"gamma", c));
    // Collects keys, not names, in the order the iterator visits them, so orders can be compared
    // without reading the members.
    auto names = [&](int16_t ordering) {
        std::vector<HBAbstractKey> out;
        auto it = cat.MakeIterator(ordering);
        HBAbstractKey k;
        while (it->Next(k))
            out.push_back(k);
        return out;
    };
    EXPECT_EQ(names(DBCatalog::kByCreation), (std::vector { b, a, c }));
    EXPECT_EQ(names(DBCatalog::kByName), (std::vector { a, b, c }));
    uint32_t mod = cat.GetModCount();
    // With a key, the number is the place to move to, not a distance: gamma goes from third to
    // first.
    ASSERT_FALSE(cat.ShiftItemPosition(c, 1));
    EXPECT_EQ(names(DBCatalog::kByCustomOrder), (std::vector { c, b, a }));
    EXPECT_NE(cat.GetModCount(), mod);
    EXPECT_EQ(cat.MakeIterator(DBCatalog::kByName)->GetIndexedMember(1), a);

    ASSERT_FALSE(cat.SetMemberDataSwapped(a, KLastViewOrdering, uint8_t(0x82)));
    uint8_t v = 0;
    ASSERT_FALSE(cat.GetMemberDataSwapped(a, KLastViewOrdering, v));
    EXPECT_EQ(v, 0x82);

    // An edit opened and abandoned leaves nothing.
    cat.SetDirectMode(false);
    HBAbstractKey tmp;
    EXPECT_TRUE(cat.CreateMember(u"not open", tmp));
    ASSERT_FALSE(cat.Open());
    ASSERT_FALSE(cat.CreateMember(u"delta", tmp));
    ASSERT_FALSE(cat.SetMemberName(a, u"Renamed"));
    cat.Abort();
    EXPECT_EQ(cat.GetMemberCount(), 3);
    unistring name;
    ASSERT_FALSE(cat.GetMemberName(a, name));
    EXPECT_EQ(name, u"Alpha");

    // A rename may not take another member's name, in any case; its own
    // name in another case it may.
    cat.SetDirectMode(true);
    // "BETA" clashes with the existing "beta", and the refusal leaves the old name in place. The
    // check leaves out the member itself, or "ALPHA" could not replace "Alpha".
    EXPECT_EQ(cat.SetMemberName(a, u"BETA").Code(), DBErr::kNotUnique);
    ASSERT_FALSE(cat.GetMemberName(a, name));
    EXPECT_EQ(name, u"Alpha");
    EXPECT_FALSE(cat.SetMemberName(a, u"ALPHA"));
}

// A catalogue's count is what the file holds at the moment it is asked,
// whoever changed it: this connection in direct mode or in an edit it drops,
// or another session that committed. Reading it leaves no read open that
// would hide the other session's changes from the next query.
TEST_P(StratumFileTest, ACatalogsCountFollowsEveryChangeOfIt)
{
    // A second session with its own connection to the same file, so a count cached by either side
    // would show up as a difference.
    DBSession otherSession;
    DBFileUserPtr other;
    ASSERT_FALSE(Open(otherSession, other));
    DBCatalog here(file(), DBCatalogKeys::kValueLists);
    DBCatalog there(other->GetFile(), DBCatalogKeys::kValueLists);
    HBAbstractKey first;
    ASSERT_FALSE(here.CreateMember(u"first", first));

    struct Change {
        const char* what;
        std::function<void()> run;
        bool counts; // whether the catalogue's count moves
    };
    // Counts the other session's additions. It makes their names differ ("other 1", "other 2") and
    // gives the total at the end.
    int made = 0;
    const std::vector<Change> changes {
        { "renamed here", [&] { ASSERT_FALSE(here.SetMemberName(first, u"renamed")); }, true },
        { "added by the other session", [&] {
             HBAbstractKey k;
             ASSERT_FALSE(there.CreateMember(unistring::FromUTF8("other " + std::to_string(++made)), k));
         }, true },
        { "an edit here that is dropped", [&] {
             here.SetDirectMode(false);
             ASSERT_FALSE(here.Open());
             HBAbstractKey k;
             ASSERT_FALSE(here.CreateMember(u"dropped", k));
             EXPECT_NE(here.GetModCount(), there.GetModCount()) << "the edit is not the other session's yet";
             here.Abort();
             here.SetDirectMode(true);
         }, false },
        { "renamed by the other session", [&] { ASSERT_FALSE(there.SetMemberName(first, u"theirs")); }, true },
        { "added by the other session again", [&] {
             HBAbstractKey k;
             ASSERT_FALSE(there.CreateMember(unistring::FromUTF8("other " + std::to_string(++made)), k));
         }, true },
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        const uint32_t before = here.GetModCount();
        ASSERT_EQ(before, there.GetModCount());
        c.run();
        // A failed ASSERT inside a lambda leaves just that lambda, so the loop has to stop the
        // test itself.
        if (HasFatalFailure())
            return;
        // Placed between the two readings of the count: if the first had left a read open, this
        // query would still see the file as it was before the other session's change.
        EXPECT_EQ(here.GetMemberCount(), there.GetMemberCount()) << "the next query sees the same file";
        const uint32_t after = here.GetModCount();
        EXPECT_EQ(after != before, c.counts) << before << " then " << after;
        EXPECT_EQ(after, there.GetModCount());
    }
    // The first member and the two made by the other session give 3; the dropped one is not among
    // them.
    EXPECT_EQ(here.GetMemberCount(), 1 + made);
}

// Moves by place follow a list moved by hand, however often members go
// between the same two neighbours, to either end and back.
TEST_P(StratumFileTest, CustomOrderShiftsMatchAListMovedByHand)
{
    // Repeats each shift on a plain vector of names and compares the catalogue with it, so no
    // expected order has to be written out by hand.
    DBCatalog cat(file(), DBCatalogKeys::kValueLists);
    std::vector<std::string> model;
    for (int i = 0; i < 12; ++i) {
        model.push_back(std::string(1, char('a' + i)));
        HBAbstractKey k;
        ASSERT_FALSE(cat.CreateMember(unistring::FromUTF8(model.back()), k));
    }
    // Lists the names in custom order and stops at the first that cannot be read, which then shows
    // as an order that is too short.
    const auto order = [&] {
        std::vector<std::string> out;
        auto it = cat.MakeIterator(DBCatalog::kByCustomOrder);
        HBAbstractKey key;
        unistring name;
        while (it->Next(key) && !cat.GetMemberName(key, name))
            out.push_back(name.ToUTF8());
        return out;
    };
    struct Shift {
        int32_t place, delta;
    };
    // Places count from 1 and the delta is a distance. One that leads past an end stops there: 2
    // by 100 ends at 12, and 12 by -100 ends at 1.
    std::vector<Shift> shifts { { 1, 11 }, { 12, -11 }, { 1, 5 }, { 6, -5 }, { 3, 1 }, { 4, -1 }, { 12, -1 }, { 11, 1 },
        { 2, 100 }, { 12, -100 } };
    // Member after member into the same gap: its numbers run out.
    for (int i = 0; i < 30; ++i)
        shifts.push_back({ 1, 6 });
    // Sends one member to and fro between places 1 and 7, so after each pair the order is as
    // before while the stored numbers have been used again.
    for (int i = 0; i < 30; ++i)
        shifts.push_back({ i % 2 ? 7 : 1, i % 2 ? -6 : 6 });
    // Works near the other end: starts from places 12, 11 and 10 and moves back by one to four.
    for (int i = 0; i < 30; ++i)
        shifts.push_back({ 12 - i % 3, -(1 + i % 4) });
    for (const Shift& s : shifts) {
        ASSERT_FALSE(cat.ShiftItemPosition(s.place, s.delta)) << s.place << " by " << s.delta;
        // Place 1 is index 0. The target is clamped as the catalogue does it, and as the member is
        // taken out before it is put in, the target index is its final position: place 1 by 5
        // moves index 0 to index 5.
        const size_t from = size_t(s.place - 1);
        const size_t to = size_t(std::clamp<int32_t>(s.place + s.delta, 1, int32_t(model.size())) - 1);
        const std::string moved = model[from];
        model.erase(model.begin() + long(from));
        model.insert(model.begin() + long(to), moved);
        // Compared after every shift, so a failure names the first move that went wrong.
        ASSERT_EQ(order(), model) << s.place << " by " << s.delta;
    }
    HBAbstractKey added;
    ASSERT_FALSE(cat.CreateMember(u"new", added));
    model.push_back("new");
    EXPECT_EQ(order(), model) << "a new member comes last";
    auto byName = cat.MakeIterator(DBCatalog::kByName);
    // "a" is first by name; its true index is its place in the custom order, which the model gives
    // as an index from 0, hence the added 1.
    EXPECT_EQ(byName->GetTrueIndexFromIndex(1), int32_t(std::find(model.begin(), model.end(), "a") - model.begin()) + 1);
}

// Checks shifts by place in a catalogue whose stored places are not consecutive, shifts counted in
// another ordering, and when an iterator goes out of date.
TEST_P(StratumFileTest, CustomOrderShiftsByPlaceAcrossGapsAndKeepsTheViewOrderingByte)
{
    DBCatalog cat(file(), DBCatalogKeys::kValueLists);
    std::vector<HBAbstractKey> k(6);
    for (size_t i = 0; i < k.size(); ++i)
        ASSERT_FALSE(cat.CreateMember(unistring(std::u16string(1, char16_t(u'A' + i))), k[i]));
    // Takes out C. Places given from now on count the five members left, whatever numbers are
    // stored for them.
    ASSERT_FALSE(cat.DeleteMember(k[2])); // a gap in the stored places
    auto order = [&] {
        std::string s;
        auto it = cat.MakeIterator(DBCatalog::kByCustomOrder);
        HBAbstractKey key;
        unistring name;
        while (it->Next(key) && !cat.GetMemberName(key, name))
            s += name.ToUTF8();
        return s;
    };
    ASSERT_EQ(order(), "ABDEF");
    // Runs by name in descending order, F E D B A, so A has index 5 here and true index 1. It is
    // kept until after the shifts to see it become invalid.
    auto before = cat.MakeIterator(DBCatalog::kByName, true);
    EXPECT_TRUE(before->IsPositionValid());
    EXPECT_EQ(before->GetIndexByKey(k[0]), 5);
    EXPECT_EQ(before->GetIndexByKey(k[2]), 0) << "deleted";
    EXPECT_EQ(before->GetTrueIndexFromIndex(5), 1) << "A is first in the custom order";
    struct Shift {
        int32_t place, delta;
        const char* result;
    };
    // From ABDEF, A moves three on to place 4, giving BDEAF; F goes from 5 to 1; D would... B
    // moves from 2 towards 11 and stops at 5; a shift by 0 changes nothing.
    for (const Shift& s : { Shift { 1, 3, "BDEAF" }, Shift { 5, -4, "FBDEA" }, Shift { 2, 9, "FDEAB" },
             Shift { 3, 0, "FDEAB" } }) {
        ASSERT_FALSE(cat.ShiftItemPosition(s.place, s.delta)) << s.result;
        EXPECT_EQ(order(), s.result);
    }
    // Five members are left, so place 6 is refused, while a distance that is too long is just cut
    // short.
    EXPECT_TRUE(cat.ShiftItemPosition(6, -1)) << "no such place";
    EXPECT_FALSE(before->IsPositionValid()) << "the catalogue changed";
    auto byName = cat.MakeIterator(DBCatalog::kByName);
    // The place is counted in the iterator's ordering but the move happens in the custom one: D is
    // third in ABDEF, stands second in FDEAB and so becomes third, FEDAB.
    ASSERT_FALSE(cat.ShiftItemPosition(*byName, 3, 1)) << "D, third by name, one place on";
    EXPECT_EQ(order(), "FEDAB");
    // Makes the custom order a copy of the iterator's ordering; the second argument reverses it,
    // so ABDEF gives FEDBA.
    ASSERT_FALSE(cat.RebuildOrdering(*byName, true));
    EXPECT_EQ(order(), "FEDBA");

    int16_t ordering = 0;
    bool ascending = false;
    cat.GetStoredViewOrdering(ordering, ascending);
    EXPECT_EQ(ordering, DBCatalog::kByCreation) << "nothing stored";
    EXPECT_TRUE(ascending);
    ASSERT_FALSE(cat.SetMemberDataSwapped(KLastViewOrdering, uint8_t(0x83)));
    cat.GetStoredViewOrdering(ordering, ascending);
    EXPECT_EQ(ordering, DBCatalog::kByKind);
    EXPECT_FALSE(ascending);
    // Storing 0 deletes the entry, so the read after it fails instead of returning 0.
    ASSERT_FALSE(cat.SetMemberDataSwapped(KLastViewOrdering, uint8_t(0)));
    uint8_t v = 9;
    EXPECT_TRUE(cat.GetMemberDataSwapped(KLastViewOrdering, v)) << "0 removes the byte";
    ASSERT_FALSE(cat.SetMemberDataSwapped(KLastViewOrdering, uint8_t(0x86)));
    cat.GetStoredViewOrdering(ordering, ascending);
    EXPECT_EQ(ordering, DBCatalog::kByCreation) << "a damaged byte reads as nothing stored";
}

// What only a local file has: a path and its bytes on disk.
using LocalFileTest = StratumFileTest;
// The alias gives the fixture a second suite name, and this line runs that suite with the local
// backend alone. A test that needs the file's path belongs under LocalFileTest; under
// StratumFileTest it would run for other backends too.
INSTANTIATE_TEST_SUITE_P(Local, LocalFileTest, ::testing::Values(Backend::kLocal), BackendName);

// Covers the three ways a login ends: a right answer after wrong ones, no further answer, and too
// many wrong ones.
TEST_P(LocalFileTest, LoginAsksAgainAndRefusesWrongPasswords)
{
    ASSERT_FALSE(session.CloseFileUser(user));
    ScriptedSession s;
    s.answers = { DBAuthenticationInfo(u"Admin", u"wrong"), DBAuthenticationInfo(u"admin", u"secret") };
    DBFileUserPtr u;
    // The account passed in is tried first and fails, then Admin with the wrong password; each
    // failure leads to a question, so two errors are seen before the third attempt succeeds.
    ASSERT_FALSE(s.OpenFileUser(u, { path }, nullptr, DBAuthenticationInfo(u"nobody", u"x")));
    EXPECT_EQ(s.errorsSeen, (std::vector<int16_t> { DBErr::kLoginInvalid, DBErr::kLoginInvalid }));
    EXPECT_TRUE(u->HasGlobalAccess());
    // The answer was typed as "admin"; the user carries the account's name as it is stored.
    EXPECT_EQ(u->GetAccountName(), u"Admin");

    // Has no answers, so its first question already counts as cancelled.
    ScriptedSession cancel;
    DBFileUserPtr none;
    EXPECT_EQ(cancel.OpenFileUser(none, { path }, nullptr, DBAuthenticationInfo(u"Admin", u"bad")).Code(), DBErr::kCancelled);
    EXPECT_FALSE(none);

    // The file stores no password in clear.
    EXPECT_EQ(ReadAll(path).find("secret"), std::string::npos);

    ScriptedSession stubborn;
    // Ten wrong answers are more than the session will take. If it went on asking until the list
    // was empty, the result would be kCancelled and not kTooManyLogins.
    for (int i = 0; i < 10; ++i)
        stubborn.answers.push_back(DBAuthenticationInfo(u"Admin", u"guess"));
    EXPECT_EQ(stubborn.OpenFileUser(none, { path }, nullptr, DBAuthenticationInfo(u"Admin", u"x")).Code(),
        DBErr::kTooManyLogins);
}

// The table, a record and the active guest account are made as Admin, then the file is opened
// again as a guest.
TEST_P(LocalFileTest, GuestAndReadOnlyAccountsHaveTheirRights)
{
    uint64_t t = 0, alias = 0, f = 0;
    ASSERT_FALSE(schema().CreateTable(u"Notes", t, &alias));
    ASSERT_FALSE(schema().CreateField(t, u"Text", DBFieldDefinition(), f));
    DBTableProxy p(*user, alias);
    DBRowKey rid;
    ASSERT_FALSE(p.NewRecord(rid));
    DBUserAccountCatalog accounts(file());
    ASSERT_FALSE(accounts.SetActive(DBUserAccount::sGuestAccountName, true));
    ASSERT_FALSE(session.CloseFileUser(user));

    DBSession s;
    DBAuthenticationInfo guest;
    guest.SetToPredefined(DBAuthenticationInfo::kGuest);
    DBFileUserPtr u;
    ASSERT_FALSE(s.OpenFileUser(u, { path }, nullptr, guest));
    EXPECT_FALSE(u->HasGlobalAccess());
    EXPECT_TRUE(u->HasAccess(DBAccess::kViewRecords));
    EXPECT_FALSE(u->HasAccess(DBAccess::kEditRecords));
    DBTableProxy q(*u, alias);
    DBData d;
    // The read comes first and succeeds, which shows that the field can be reached; the refusals
    // after it are then about rights and not about a wrong id.
    EXPECT_FALSE(q.GetField(rid.Value(), f, 1, d));
    EXPECT_EQ(q.SetField(rid.Value(), f, 1, DBData::Text(u"x")).Code(), DBErr::kAccessDenied);
    EXPECT_EQ(q.NewRecord(rid).Code(), DBErr::kAccessDenied);
    EXPECT_EQ(q.DeleteRecord(rid.Value()).Code(), DBErr::kAccessDenied);
}

// The fixture's session keeps the file open meanwhile, so two sessions share it.
TEST_P(LocalFileTest, SecondSessionOpensTheSameFile)
{
    DBSession other;
    DBFileUserPtr u;
    // The paths are tried in order: the first does not exist, so the second is opened and the call
    // as a whole succeeds.
    DBError e = other.OpenFileUser(u, { dir / "missing.tnp12", path }, nullptr, DBAuthenticationInfo(u"Admin", u"secret"));
    ASSERT_FALSE(e) << e.Code();
    DBFileUserPtr found;
    // Looked up by the file's name without folder or extension, and the answer is the user already
    // open.
    ASSERT_FALSE(other.FindFileUser(found, u"Test"));
    EXPECT_EQ(found, u);
    std::vector<DBFileUserPtr> list;
    other.GetFileUserListCopy(list);
    EXPECT_EQ(list.size(), 1u);
}

// Goes from no file at all to an engine file with a part lost, and checks for each the exact error
// code and that the attempt to open it wrote nothing.
TEST(StratumFileErrors, BadFilesGiveErrorsAndStayUnchanged)
{
    tn::test::TempDir dir;
    DBSession session;
    DBFileUserPtr user;
    // The account is the one that make gives its files, so a refusal is due to the file and not to
    // the login. The bytes are read before and after and have to be the same.
    auto expectError = [&](const std::filesystem::path& p, int16_t code) {
        std::string before = ReadAll(p);
        DBFileUserPtr u;
        DBError e = session.OpenFileUser(u, { p }, nullptr, DBAuthenticationInfo(u"Admin", u"pw"));
        EXPECT_EQ(e.Code(), code) << p;
        EXPECT_FALSE(u);
        EXPECT_EQ(ReadAll(p), before) << p;
    };

    EXPECT_EQ(session.OpenFileUser(user, { dir / "none.tnp12" }).Code(), DBErr::kFileMissing);

    // What is not a regular file is not opened at all (a pipe would wait for
    // a writer), for reading or writing, nor is its version read.
    std::filesystem::create_directory(dir / "folder.tnp12");
    ASSERT_EQ(::mkfifo((dir / "pipe.tnp12").c_str(), 0600), 0);
    for (const char* name : { "folder.tnp12", "pipe.tnp12" }) {
        for (int permission : { HBFile::kReadOnly, HBFile::kReadWrite }) {
            RefCountedObjPtr<DBFile> file;
            EXPECT_EQ(DBFile::Open(dir / name, permission, file).Code(), DBErr::kFileMissing) << name;
        }
        int16_t version = 0;
        EXPECT_EQ(HBFile::ReadVersion(dir / name, version).Code(), DBErr::kFileMissing) << name;
    }

    // Empty, and shorter than a header that starts as SQLite's does.
    std::ofstream(dir / "empty.tnp12").close();
    expectError(dir / "empty.tnp12", DBErr::kNotEngineFile);
    // The length is passed because the text contains zero bytes, at the first of which the string
    // would otherwise end. Twenty bytes are the start of SQLite's 100-byte header.
    std::ofstream(dir / "short.tnp12", std::ios::binary) << std::string("SQLite format 3\0\x10\0\2\2", 20);
    expectError(dir / "short.tnp12", DBErr::kNotEngineFile);

    std::ofstream(dir / "text.tnp12") << "just some text, not a database at all, long enough to have a header........"
                                         "...........................................";
    expectError(dir / "text.tnp12", DBErr::kNotEngineFile);

    // Another program's SQLite database.
    sqlite3* db = nullptr;
    sqlite3_open((dir / "other.db").c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE t(x); INSERT INTO t VALUES(1);", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    expectError(dir / "other.db", DBErr::kNotEngineFile);

    // Another program's database with changes still in its journal: refused,
    // and the journal is not written into its file.
    sqlite3_open((dir / "journaled.db").c_str(), &db);
    // The checkpoint brings the new table into the main file and empties the log, so what the log
    // holds later is the insert alone.
    sqlite3_exec(db, "PRAGMA journal_mode = WAL; CREATE TABLE t(x); PRAGMA wal_checkpoint(TRUNCATE);", nullptr,
        nullptr, nullptr);
    // SQLite normally copies the log into the database and deletes it when the last connection
    // closes. This setting prevents it, so the insert stays in the log.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_exec(db, "INSERT INTO t VALUES(zeroblob(20000));", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    ASSERT_GT(std::filesystem::file_size(dir / "journaled.db-wal"), 0u);
    expectError(dir / "journaled.db", DBErr::kNotEngineFile);
    // Opening and closing the file in the usual way would have emptied the log, so its still
    // having bytes shows that this did not happen.
    EXPECT_GT(std::filesystem::file_size(dir / "journaled.db-wal"), 0u);

    // Makes a closed engine file with the account Admin/pw. Version 0 leaves the version it was
    // created with. The forty tables fill enough pages for the damage done further down to hit
    // pages in use.
    auto make = [&](const std::string& name, int16_t version) {
        DBSession s;
        DBFileUserPtr u;
        EXPECT_FALSE(s.CreateFileUser(u, dir / name, DBAuthenticationInfo(u"Admin", u"pw")));
        uint64_t t;
        for (int i = 0; i < 40; ++i)
            u->GetSchema().CreateTable(unistring::FromASCII("T" + std::to_string(i)), t);
        if (version) {
            EXPECT_FALSE(u->GetHBFile().SetVersion(version));
        }
        s.CloseFileUser(u);
    };
    make("newer.tnp12", 1300);
    expectError(dir / "newer.tnp12", DBErr::kNewerVersion);
    make("older.tnp12", 1207);
    expectError(dir / "older.tnp12", DBErr::kNeedsConversion);
    int16_t version = 0;
    // The version can be read without a login, also from a file that has to be converted before it
    // opens.
    EXPECT_FALSE(HBFile::ReadVersion(dir / "older.tnp12", version));
    EXPECT_EQ(version, 1207);

    make("cut.tnp12", 0);
    std::filesystem::resize_file(dir / "cut.tnp12", std::filesystem::file_size(dir / "cut.tnp12") / 2);
    expectError(dir / "cut.tnp12", DBErr::kDamaged);

    make("garbled.tnp12", 0);
    {
        std::fstream f(dir / "garbled.tnp12", std::ios::in | std::ios::out | std::ios::binary);
        // Leaves the first 4096 bytes, and with them SQLite's header, as they are. The file still
        // looks like a database, so the answer is kDamaged and not kNotEngineFile. Bytes 4096 to
        // 12287 are overwritten.
        f.seekp(4096);
        std::string junk(8192, '\x5A');
        f.write(junk.data(), std::streamsize(junk.size()));
    }
    expectError(dir / "garbled.tnp12", DBErr::kDamaged);

    // An engine file that lost its version record, or the engine's tables.
    make("unversioned.tnp12", 0);
    {
        // Works on the store directly, without session or login, and the block ends before the
        // file is opened the normal way.
        HBFile hb(dir / "unversioned.tnp12");
        ASSERT_FALSE(hb.Open());
        ASSERT_FALSE(hb.DeleteTree(KStatus + KVersion));
    }
    expectError(dir / "unversioned.tnp12", DBErr::kDamaged);
    EXPECT_EQ(HBFile::ReadVersion(dir / "unversioned.tnp12", version).Code(), DBErr::kDamaged);
    make("uncatalogued.tnp12", 0);
    sqlite3_open((dir / "uncatalogued.tnp12").c_str(), &db);
    // Uses SQLite itself to remove one of the engine's tables; the database stays sound for
    // SQLite, so the engine has to notice the loss on its own.
    ASSERT_EQ(sqlite3_exec(db, "DROP TABLE catalog", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    expectError(dir / "uncatalogued.tnp12", DBErr::kDamaged);
}

namespace {

// A container value's stream types in their order, each followed by "|".
std::string StreamOrder(const DBData& v)
{
    std::string s;
    // A stream type is four characters without a closing zero, so the length has to be given.
    for (const auto& t : v.GetBinary().GetStreamOrder())
        s += std::string(t.data(), 4) + "|";
    return s;
}

// The streams are put in an order that differs from the alphabetical one, so that the two cannot
// be mistaken for each other.
TEST_P(LocalFileTest, ContainerStreamsKeepTheirOrderAlsoInFilesWrittenBefore)
{
    uint64_t table = 0, alias = 0, picture = 0;
    ASSERT_FALSE(schema().CreateTable(u"Pictures", table, &alias));
    DBFieldDefinition def;
    def.dataType = DBDataType::kContainer;
    ASSERT_FALSE(schema().CreateField(table, u"Picture", def, picture));
    DBBinaryData streams;
    for (const char* t : { "ZLIB", "JPEG", "FNAM" })
        streams.SetStream({ t[0], t[1], t[2], t[3] }, { uint8_t(t[0]) });
    // Setting a type that is already there replaces its bytes; it does not move the stream to the
    // end.
    streams.SetStream(DBBinaryData::Type("ZLIB"), { 1, 2 });
    ASSERT_EQ(StreamOrder(DBData::Container(streams)), "ZLIB|JPEG|FNAM|") << "a stream set again keeps its place";
    DBRowKey rid;
    {
        DBTableProxy proxy(*user, alias);
        ASSERT_FALSE(proxy.NewRecord(rid));
        ASSERT_FALSE(proxy.SetField(rid.Value(), picture, 1, DBData::Container(streams)));
    }
    Reopen();
    DBData read;
    ASSERT_FALSE(DBTableProxy(*user, alias).GetField(rid.Value(), picture, 1, read));
    EXPECT_EQ(StreamOrder(read), "ZLIB|JPEG|FNAM|");
    EXPECT_EQ(*read.GetBinary().GetStream(DBBinaryData::Type("ZLIB")), (std::vector<uint8_t> { 1, 2 }));

    // A file from before the order was kept reads its streams by type, and
    // keeps the order from its next write on.
    sqlite3* db = DBLocalFileHandle(file());
    // Brings the table into its earlier form by taking away the column with the order.
    ASSERT_EQ(sqlite3_exec(db, "ALTER TABLE container DROP COLUMN ord", nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_FALSE(DBTableProxy(*user, alias).GetField(rid.Value(), picture, 1, read));
    EXPECT_EQ(StreamOrder(read), "FNAM|JPEG|ZLIB|");
    // The column was dropped, so this write has to store the order anew; otherwise the next read
    // would again come back by type.
    ASSERT_FALSE(DBTableProxy(*user, alias).SetField(rid.Value(), picture, 1, DBData::Container(streams)));
    ASSERT_FALSE(DBTableProxy(*user, alias).GetField(rid.Value(), picture, 1, read));
    EXPECT_EQ(StreamOrder(read), "ZLIB|JPEG|FNAM|");
}

}

// The open file and its log are never read into a container: reading one
// would close a descriptor of it and so drop the engine's lock. Any other
// file reads as before.
TEST_P(LocalFileTest, TheOpenFileIsNotReadIntoAContainer)
{
    // Checked beforehand, as the same check at the end would mean nothing if no lock had been
    // held.
    ASSERT_TRUE(tn::test::HoldsLock(getpid(), path)) << "the engine's lock";
    const std::filesystem::path log = path.string() + "-wal";
    ASSERT_TRUE(std::filesystem::exists(log));
    for (const std::filesystem::path& held : { path, log }) {
        DBBinaryData data;
        EXPECT_EQ(data.AddStreamFromFile(QuadChar::kType_FILE, held.string()).Code(), 20407) << held;
        // A refused file leaves no empty stream behind.
        EXPECT_EQ(data.GetStreamCount(), 0u) << held;
    }
    EXPECT_TRUE(tn::test::HoldsLock(getpid(), path)) << "the lock is kept";
    const std::filesystem::path note = dir / "note.txt";
    std::ofstream(note) << "abc";
    DBBinaryData data;
    ASSERT_FALSE(data.AddStreamFromFile(QuadChar::kType_FILE, note.string()));
    EXPECT_EQ(*data.GetStream(DBBinaryData::Type("FILE")), (std::vector<uint8_t> { 'a', 'b', 'c' }));
}

// A copy of the open file (a hosted one is downloaded) opens with every
// record and passes the integrity check, in both kinds; it replaces what
// stood at its path. A copy onto the
// file itself or into a missing folder is refused and writes nothing.
TEST_P(StratumFileTest, ACopyOfTheOpenFileOpensWithItsRecords)
{
    uint64_t table = 0, alias = 0, name = 0;
    ASSERT_FALSE(schema().CreateTable(u"People", table, &alias));
    ASSERT_FALSE(schema().CreateField(table, u"Name", DBFieldDefinition(), name));
    DBTableProxy people(*user, alias);
    // The count of 40 is compared with that of the copy, and after refused attempts with that of
    // the file itself.
    for (int i = 0; i < 40; ++i) {
        DBRowKey rid;
        ASSERT_FALSE(people.NewRecord(rid));
        ASSERT_FALSE(people.SetField(rid.Value(), name, 1, DBData::Text(u"Person")));
    }
    // A hosted file is downloaded, remembering where it came from.
    const bool hosted = GetParam() != Backend::kLocal;
    for (DBFileCopy::Kind kind : { DBFileCopy::kPlain, DBFileCopy::kCompacted }) {
        SCOPED_TRACE(int(kind));
        // The braces close the stream, so the old content is on disk before the copy replaces it.
        const auto target = dir.path() / ("copy" + std::to_string(int(kind)) + ".tnp12");
        { std::ofstream(target) << "an older file"; }
        const DBError written = DBFileCopy::Write(*user, target, kind);
        ASSERT_FALSE(written) << Describe(written);
        // No file with the ending .partial may be left beside the finished copy.
        EXPECT_FALSE(std::filesystem::exists(target.string() + ".partial"));
        DBSession other;
        DBFileUserPtr copy;
        ASSERT_FALSE(other.OpenFileUser(copy, { target }, nullptr, DBAuthenticationInfo(u"Admin", u"secret")));
        EXPECT_EQ(DBTableProxy(*copy, alias).GetRowCount(), 40);
        sqlite3_stmt* check = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(DBLocalFileHandle(copy->GetFile()), "PRAGMA integrity_check", -1, &check, nullptr),
            SQLITE_OK);
        // SQLite returns a single row with "ok" for a sound database, and otherwise rows that
        // describe the problems.
        ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
        sqlite3_finalize(check);
        // The error of Get is ignored on purpose: without such an entry the tag stays empty, which
        // is what a copy of a local file should show.
        std::vector<uint8_t> tag;
        (void)copy->GetFile().GetHBFile().Get(KStatus + KHostedTag, tag);
        EXPECT_EQ(tag.empty(), !hosted);
        ASSERT_FALSE(other.CloseFileUser(copy));
    }
    if (hosted) {
        const auto target = dir.path() / "missing" / "copy.tnp12";
        EXPECT_EQ(DBFileCopy::Write(*user, target, DBFileCopy::kPlain).Code(), 800);
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
        EXPECT_EQ(DBTableProxy(*user, alias).GetRowCount(), 40);
        // The cases below include copying the file onto its own path, which a hosted file does not
        // have.
        return;
    }
    struct Refused {
        std::filesystem::path target;
        // The outer code is 800 for both refusals; the nested one tells the reason apart, 20407
        // for the file itself and 819 for the folder that does not exist.
        int16_t nested;
    };
    for (const Refused& r : { Refused { path, 20407 }, Refused { dir.path() / "missing" / "copy.tnp12", 819 } }) {
        SCOPED_TRACE(r.target.string());
        const auto before = std::filesystem::file_size(path);
        DBError e = DBFileCopy::Write(*user, r.target, DBFileCopy::kPlain);
        EXPECT_EQ(e.Code(), 800);
        DBFileError info;
        ASSERT_TRUE(DBFileError::Retrieve(e, info));
        EXPECT_EQ(info.nested, r.nested);
        EXPECT_EQ(info.path, unistring::FromUTF8(r.target.string()));
        // Taken together with the row count, this shows that the attempt to copy the file onto
        // itself neither cut it short nor replaced it.
        EXPECT_EQ(std::filesystem::file_size(path), before);
        EXPECT_EQ(DBTableProxy(*user, alias).GetRowCount(), 40);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
}

// A compressed copy keeps its container files deflated, each in its place
// and read back whole; a file that would not shrink, an empty one and other
// streams stay as they were, and so does the open file.
TEST_P(StratumFileTest, ACompressedCopyDeflatesTheContainerFilesThatShrink)
{
    uint64_t table = 0, alias = 0, field = 0;
    ASSERT_FALSE(schema().CreateTable(u"Documents", table, &alias));
    DBFieldDefinition def;
    def.dataType = DBDataType::kContainer;
    ASSERT_FALSE(schema().CreateField(table, u"Document", def, field));
    const std::string sentence = "Bring the referral to the front desk. ";
    std::vector<uint8_t> text;
    // The sentence has 38 bytes, so the loop ends after 1579 copies with 60002 bytes, which
    // deflate to very little.
    while (text.size() < 60000)
        text.insert(text.end(), sentence.begin(), sentence.end());
    std::vector<uint8_t> noise(6000);
    // A fixed seed gives the same noise in each run. Random bytes do not get smaller when
    // deflated, so this stream has to stay as it is.
    std::mt19937 random(7);
    for (uint8_t& b : noise)
        b = uint8_t(random());
    struct Value {
        std::vector<std::pair<DBBinaryData::StreamType, std::vector<uint8_t>>> streams;
        const char* copied;
    };
    // Each value comes with the stream order expected in the copy. The deflated file takes the
    // place FILE had, behind FNAM in the first value. The JPEG stream holds the same text and
    // would shrink as well, but it is not a FILE stream and is left alone.
    const Value values[] = {
        { { { DBBinaryData::Type("FNAM"), { 'a' } }, { DBBinaryData::Type("FILE"), text } }, "FNAM|ZLIB|" },
        { { { DBBinaryData::Type("FILE"), noise }, { DBBinaryData::Type("FNAM"), { 'b' } } }, "FILE|FNAM|" },
        { { { DBBinaryData::Type("FILE"), {} } }, "FILE|" },
        { { { DBBinaryData::Type("JPEG"), text }, { DBBinaryData::Type("SIZE"), { 0, 1 } } }, "JPEG|SIZE|" },
    };
    std::vector<uint64_t> rows;
    for (const Value& v : values) {
        DBBinaryData binary;
        for (const auto& [type, bytes] : v.streams)
            binary.SetStream(type, bytes);
        DBRowKey rid;
        DBTableProxy proxy(*user, alias);
        ASSERT_FALSE(proxy.NewRecord(rid));
        ASSERT_FALSE(proxy.SetField(rid.Value(), field, 1, DBData::Container(binary)));
        rows.push_back(rid.Value());
    }
    const auto compacted = dir.path() / "compacted.tnp12", compressed = dir.path() / "compressed.tnp12";
    ASSERT_FALSE(DBFileCopy::Write(*user, compacted, DBFileCopy::kCompacted));
    const DBError written = DBFileCopy::Write(*user, compressed, DBFileCopy::kCompressed);
    ASSERT_FALSE(written) << Describe(written);
    // Compared with the compacted copy and not with the open file, so the difference comes from
    // deflating and not from unused space.
    EXPECT_LT(std::filesystem::file_size(compressed), std::filesystem::file_size(compacted));

    DBSession other;
    DBFileUserPtr copy;
    ASSERT_FALSE(other.OpenFileUser(copy, { compressed }, nullptr, DBAuthenticationInfo(u"Admin", u"secret")));
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(values[i].copied);
        DBData read, original;
        ASSERT_FALSE(DBTableProxy(*copy, alias).GetField(rows[i], field, 1, read));
        EXPECT_EQ(StreamOrder(read), values[i].copied);
        for (const auto& [type, bytes] : values[i].streams) {
            // If the original type is gone from the copy, its content is expected under ZLIB.
            // ReadStreamContent undoes the deflating, so in both cases the result has to equal the
            // bytes put in.
            const bool packed = !read.GetBinary().HasStream(type);
            std::vector<uint8_t> content;
            EXPECT_FALSE(ReadStreamContent(read.GetBinary(), packed ? DBBinaryData::Type("ZLIB") : type, content));
            EXPECT_EQ(content, bytes);
        }
        // Reads the same row from the source, which would show if the copy had been made by
        // changing the open file first.
        ASSERT_FALSE(DBTableProxy(*user, alias).GetField(rows[i], field, 1, original));
        EXPECT_EQ(original.GetBinary().GetStreamOrder().size(), values[i].streams.size());
        EXPECT_FALSE(original.GetBinary().HasStream(DBBinaryData::Type("ZLIB"))) << "the open file keeps its own";
    }
    sqlite3_stmt* check = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(DBLocalFileHandle(copy->GetFile()), "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);
    ASSERT_FALSE(other.CloseFileUser(copy));
}

// The consistency check of a file that may be damaged: a sound file passes
// with its pages and records counted; pages overwritten in the middle, a
// text file and another program's database are problems the log names; a
// missing file is its own error. The file checked is never changed.
TEST(StratumFileErrors, TheConsistencyCheckCountsAndLogsWhatItFinds)
{
    tn::test::TempDir dir;
    {
        DBSession session;
        DBFileUserPtr user;
        ASSERT_FALSE(session.CreateFileUser(user, dir / "sound.tnp12", DBAuthenticationInfo(u"Admin", u"pw")));
        DBSchema& schema = user->GetSchema();
        uint64_t table = 0, alias = 0, field = 0;
        ASSERT_FALSE(schema.CreateTable(u"Notes", table, &alias));
        ASSERT_FALSE(schema.CreateField(table, u"Text", DBFieldDefinition(), field));
        DBTableProxy proxy(*user, alias);
        // 3000 texts of 200 characters are 600,000 bytes or more, over 146 pages of 4096, so the
        // sound file is well above the 100 pages asked for below.
        for (int i = 0; i < 3000; ++i) {
            DBRowKey rid;
            ASSERT_FALSE(proxy.NewRecord(rid));
            ASSERT_FALSE(proxy.SetField(rid.Value(), field, 1, DBData::Text(unistring::FromUTF8(std::string(200, 'a' + i % 26)))));
        }
        ASSERT_FALSE(session.CloseFileUser(user));
    }
    // The logger lives inside the lambda, so it is gone before the test reads the log file.
    auto check = [&](const std::filesystem::path& file, DBDamagedFile::Statistics& stats) {
        DBLogger log(dir / "check.log", true);
        return DBDamagedFile(file).Verify(stats, log, false);
    };
    DBDamagedFile::Statistics stats;
    EXPECT_EQ(check(dir / "sound.tnp12", stats).Code(), 0);
    EXPECT_EQ(stats.records, 3000u);
    EXPECT_GT(stats.pages, 100u);
    EXPECT_EQ(stats.problems, 0u);
    EXPECT_NE(ReadAll(dir / "check.log").find("3000 records, 0 problems"), std::string::npos);

    // The same file with pages in its middle overwritten.
    std::filesystem::copy_file(dir / "sound.tnp12", dir / "damaged.tnp12");
    {
        std::fstream f(dir / "damaged.tnp12", std::ios::in | std::ios::out | std::ios::binary);
        // The page count comes from the check of the sound file and has to be used before the next
        // check fills stats again. Four pages from the middle on are overwritten and the header is
        // left alone.
        f.seekp(std::streamoff(stats.pages / 2) * 4096);
        const std::string garbage(4096 * 4, '\x5A');
        f.write(garbage.data(), std::streamsize(garbage.size()));
    }
    const std::string before = ReadAll(dir / "damaged.tnp12");
    EXPECT_EQ(check(dir / "damaged.tnp12", stats).Code(), DBErr::kDamaged);
    EXPECT_GT(stats.problems, 0u);
    EXPECT_NE(ReadAll(dir / "check.log").find("Problem: "), std::string::npos);
    EXPECT_EQ(ReadAll(dir / "damaged.tnp12"), before) << "checked, not changed";

    std::ofstream(dir / "text.tnp12") << "just some text";
    // Opening such a file reports kNotEngineFile; the check counts it as damaged, since its task
    // is to judge a file that should be one of the engine's.
    EXPECT_EQ(check(dir / "text.tnp12", stats).Code(), DBErr::kDamaged);
    sqlite3* db = nullptr;
    sqlite3_open((dir / "other.db").c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE t(x); INSERT INTO t VALUES(1);", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(check(dir / "other.db", stats).Code(), DBErr::kDamaged) << "no catalogue of this program";
    // A file that is not there has nothing to be judged, so the code differs from that for damage.
    EXPECT_EQ(check(dir / "none.tnp12", stats).Code(), DBErr::kFileMissing);
}

