/*
 * Exercises scripting of tables, records, cells, windows, layouts, find requests and menus on a
 * copy of the primary file. Helpers build specifiers, send an event and turn the reply into
 * comparable text. PrimaryCopy opens the copy and registers its session with scripting; the
 * fixtures derived from it add a small table of known values, a window or a menu bar, while
 * LimitedAccounts logs in with restricted accounts. Many tests change data through events and read
 * it back through the table proxy or the window model, so scripting is not its own witness.
 */
#include "AdminSession.h"
#include "TempDir.h"

#include "Stratum/DBAuthenticationInfo.h"
#include "Stratum/DBCursor.h"
#include "Stratum/DBData.h"
#include "Stratum/DBPrivileges.h"
#include "Stratum/DBRowSet.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBTableProxy.h"
#include "framework/XURL.h"
#include "scripting/CSModelDirector.h"
#include "scripting/OSLDBCell.h"
#include "scripting/OSLDirector.h"
#include "scripting/OSLModelObject.h"
#include "scripting/StAEDescriptor.h"

#include "ScriptingEvents.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace {

using tn::test::AESpec;
using tn::test::AEUText;
using tn::test::AEValue;

constexpr DescType kDocument = FourCharCode("docu");
constexpr DescType kTable = FourCharCode("cTBL");
constexpr DescType kRecord = FourCharCode("crow");
constexpr DescType kField = FourCharCode("ccol");
constexpr DescType kCell = FourCharCode("ccel");
constexpr DescType kRepetition = FourCharCode("cREP");

// A descriptor as text: lists in braces, whole reals without a fraction.
std::u16string Show(const AEDesc& desc)
{
    // Lists are shown recursively, so a record with a repeating field reads {apple, 1, {c1, c2},
    // 2}. Items are fetched from 1 upward with typeWildCard, which leaves each in its own type for
    // the inner call.
    if (desc.descriptorType == typeAEList) {
        long count = 0;
        AECountItems(&desc, &count);
        std::u16string out = u"{";
        for (long i = 1; i <= count; ++i) {
            AEDesc item;
            AEGetNthDesc(&desc, i, typeWildCard, nullptr, &item);
            out += (i > 1 ? u", " : u"") + Show(item);
        }
        return out + u"}";
    }
    if (desc.descriptorType == typeIEEE64BitFloatingPoint) {
        double v = 0;
        AEGetDescData(&desc, &v, sizeof v);
        // A whole number such as 2.0 becomes "2" through the integer, while 2.5 keeps the six
        // decimals of std::to_string and reads "2.500000".
        const std::string s = v == std::floor(v) ? std::to_string(int64_t(v)) : std::to_string(v);
        return std::u16string(s.begin(), s.end());
    }
    if (desc.descriptorType == typeEnumerated || desc.descriptorType == typeType) {
        DescType code = 0;
        AEGetDescData(&desc, &code, sizeof code);
        std::u16string out;
        // The code is taken apart from its high byte down, so 'TABL' comes out as the letters T,
        // A, B, L.
        for (int shift = 24; shift >= 0; shift -= 8)
            out += char16_t((code >> shift) & 0xFF);
        return out;
    }
    // All other types go through the coercion to text; one that has none shows as "<?>", so a
    // wrong type appears in a failed comparison instead of as an empty string.
    AEDesc text;
    if (AECoerceDesc(&desc, typeUnicodeText, &text) != noErr)
        return u"<?>";
    std::u16string s(AEGetDescDataSize(&text) / 2, u'\0');
    AEGetDescData(&text, s.data(), s.size() * 2);
    return s;
}

// What a sent event came to: error 0 for success, and a null descriptor as the value when the
// reply has no direct object.
struct Reply {
    int32_t error = 0;
    AEDesc value;
};

Reply Send(const char (&eventClass)[5], const char (&eventID)[5],
    const std::vector<std::pair<AEKeyword, AEDesc>>& parameters)
{
    const AppleEvent reply = tn::test::AESendToSelf(eventClass, eventID, parameters);
    Reply out;
    out.error = tn::test::AEReplyError(reply);
    // typeWildCard takes the value in the type the program chose. The result of the call is not
    // needed: after a failed event the value simply stays null.
    AEGetParamDesc(&reply, keyDirectObject, typeWildCard, &out.value);
    return out;
}

AEDesc Index(DescType want, AEDesc from, int32_t n)
{
    return AESpec(want, from, formAbsolutePosition, AEValue(typeSInt32, n));
}

AEDesc Named(DescType want, AEDesc from, const std::u16string& name)
{
    return AESpec(want, from, formName, AEUText(name));
}

AEDesc Property(AEDesc of, const char (&code)[5])
{
    return AESpec(typeProperty, of, formPropertyID, AEValue(typeType, FourCharCode(code)));
}

// Elements first to last of the container; the ends name their elements
// in full.
AEDesc Range(DescType want, AEDesc from, int32_t first, int32_t last)
{
    AEDesc start = Index(want, from, first), stop = Index(want, from, last), range;
    // The false argument leaves start and stop undisposed; they remain this function's own.
    EXPECT_EQ(CreateRangeDescriptor(&start, &stop, false, &range), noErr);
    return AESpec(want, from, formRange, range);
}

AEDesc Every(DescType want, AEDesc from)
{
    // An ordinal is a four-letter code used in place of a number, so it goes with the form for
    // positions but under its own type, typeAbsoluteOrdinal.
    const DescType all = FourCharCode("all ");
    return AESpec(want, from, formAbsolutePosition, AEValue(typeAbsoluteOrdinal, all));
}

AEDesc List(const std::vector<AEDesc>& items)
{
    AEDesc list;
    AECreateList(nullptr, 0, false, &list);
    // Index 0 appends, which keeps the order of the items.
    for (const AEDesc& item : items)
        AEPutDesc(&list, 0, &item);
    return list;
}

Reply Get(const AEDesc& specifier, DescType as = 0)
{
    // Without a wanted type the parameter is left out altogether, and the program answers in the
    // type it prefers.
    if (!as)
        return Send("core", "getd", { { keyDirectObject, specifier } });
    return Send("core", "getd", { { keyDirectObject, specifier }, { FourCharCode("rtyp"), AEValue(typeType, as) } });
}

int32_t Set(const AEDesc& specifier, const AEDesc& value)
{
    return Send("core", "setd", { { keyDirectObject, specifier }, { FourCharCode("data"), value } }).error;
}

// The examined record's cell of a field, as a whose clause names it.
AEDesc ExaminedCell(const std::u16string& field)
{
    // A descriptor of type 'exmn' without data stands for whichever object is being tested, so the
    // same clause applies to each record in turn.
    AEDesc examined;
    AECreateDesc(FourCharCode("exmn"), nullptr, 0, &examined);
    return Named(kCell, examined, field);
}

AEDesc Compare(const char (&op)[5], const std::u16string& field, const std::u16string& value)
{
    // The cell is the first operand and the text the second, so ">   " with B and "1" reads as B >
    // 1. Values are given as text for number fields too. The operator codes are padded with blanks
    // to four characters.
    AEDesc cell = ExaminedCell(field), text = AEUText(value), out;
    EXPECT_EQ(CreateCompDescriptor(FourCharCode(op), &cell, &text, false, &out), noErr);
    return out;
}

AEDesc Logical(const char (&op)[5], const std::vector<AEDesc>& terms)
{
    // The terms go in as a list, also for NOT, which gets a list of one. Terms may themselves be
    // logical descriptors, and so clauses nest.
    AEDesc list = List(terms), out;
    EXPECT_EQ(CreateLogicalDescriptor(&list, FourCharCode(op), false, &out), noErr);
    return out;
}

// Scripting over a copy of the primary file opened in its own session.
class PrimaryCopy : public ::testing::Test {
protected:
    void SetUp() override
    {
        CSModelDirector::sharedModelDirector()->configureAppleEventHandlers();
        const auto path = dir / "Praxis.tnp12";
        std::filesystem::copy_file(TN_PRIMARY_FILE, path);
        // A false result means the file was opened.
        ASSERT_FALSE(session.OpenFileUser(file, { path }));
        OSLDirector::SetAESession(&session);
    }
    void TearDown() override
    {
        // Order matters: the lazy objects are finalized while the session and the file are still
        // there, then scripting lets go of the session, and the file closes last.
        OSLModelObject::FinalizeLazies();
        OSLDirector::SetAESession(nullptr);
        if (file)
            session.CloseFileUser(file);
    }

    // Destroyed in reverse order, so the directory holding the copy outlives the file handle and
    // the session.
    tn::test::TempDir dir;
    tn::test::AdminSession session;
    Vireo::DBFileUserPtr file;
};

// The copy with a small table of its own: Tiny (A text, B number, C text
// of two repetitions, D = B * 2).
class TableObjects : public PrimaryCopy {
protected:
    void SetUp() override
    {
        PrimaryCopy::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function. Without this check
        // the lines below would use a file that was never opened.
        if (HasFatalFailure())
            return;
        Vireo::DBSchema& schema = file->GetSchema();
        ASSERT_FALSE(schema.CreateTable(u"Tiny", table, &alias));
        // Only what differs from the defaults is set: A remains a text with one repetition. The
        // fields are created in the order A, B, C, D, and the cell numbers used in the tests rest
        // on that order.
        Vireo::DBFieldDefinition text, number, twice, calc;
        number.dataType = Vireo::DBDataType::kNumber;
        twice.repetitions = 2;
        calc.kind = Vireo::DBFieldDefinition::kCalculation;
        calc.dataType = Vireo::DBDataType::kNumber;
        ASSERT_FALSE(schema.CreateField(table, u"A", text, a));
        ASSERT_FALSE(schema.CreateField(table, u"B", number, b));
        ASSERT_FALSE(schema.CreateField(table, u"C", twice, c));
        ASSERT_FALSE(schema.CreateField(table, u"D", calc, d));
        // The formula is given with the table's alias as its context, since B is named without an
        // occurrence.
        ASSERT_FALSE(schema.SetCalculation(table, d, 0, u"B * 2", alias));
        // Three records whose calculated D is 2, 4 and 6. The second has both repetitions of C
        // empty, the third only the first one; the expected lists and texts in the tests follow
        // from these rows.
        for (const auto& [va, vb, vc1, vc2] : { std::tuple { u"apple", 1, u"c1", u"c2" },
                 std::tuple { u"banana", 2, u"", u"" }, std::tuple { u"cherry", 3, u"", u"x" } })
            AddRecord(va, vb, vc1, vc2);
        // A specifier, not a resolved object: every event resolves it anew, so it stays usable
        // while records are added and deleted.
        tiny = Named(kTable, Index(kDocument, AEDesc(), 1), u"Tiny");
    }

    void AddRecord(const char16_t* va, int vb, const char16_t* vc1, const char16_t* vc2)
    {
        // Writes through the table proxy and not through scripting, so the starting data does not
        // depend on the code being tested.
        Vireo::DBTableProxy proxy(*file, alias);
        Vireo::DBRowKey rid;
        ASSERT_FALSE(proxy.NewRecord(rid));
        ASSERT_FALSE(proxy.SetField(rid.Value(), a, 1, Vireo::DBData::Text(va)));
        ASSERT_FALSE(proxy.SetField(rid.Value(), b, 1, Vireo::DBData::Number(vb)));
        ASSERT_FALSE(proxy.SetField(rid.Value(), c, 1, Vireo::DBData::Text(vc1)));
        ASSERT_FALSE(proxy.SetField(rid.Value(), c, 2, Vireo::DBData::Text(vc2)));
        // Ids are kept in the order of creation: rids[0] belongs to record 1, rids[3] to the first
        // record a test adds with this method.
        rids.push_back(rid.Value());
    }

    std::u16string Stored(uint64_t rid, uint64_t field, int16_t rep = 1)
    {
        // Reads directly from the table, past scripting, to show what a write has really left
        // there. A field that cannot be read leaves the value as constructed.
        Vireo::DBData value;
        Vireo::DBTableProxy(*file, alias).GetField(rid, field, rep, value);
        return value.GetAsText().str();
    }
    std::u16string Value(const AEDesc& specifier, DescType as = 0)
    {
        // Reads the contents property and expects success, so it suits only specifiers that must
        // resolve; Ids is the one that tolerates errors.
        const Reply r = Get(Property(specifier, "pcnt"), as);
        EXPECT_EQ(r.error, 0);
        return Show(r.value);
    }
    std::u16string Ids(const AEDesc& records)
    {
        const Reply r = Get(Property(records, "ID  "));
        if (r.error) {
            // An error becomes text such as "error -1708", so it can be compared in the same way
            // as a list of ids.
            const std::string s = "error " + std::to_string(r.error);
            return std::u16string(s.begin(), s.end());
        }
        return Show(r.value);
    }
    std::u16string IdsOf(std::initializer_list<int> rows)
    {
        // Builds the text that Ids returns for these rows, counted from 1. One row gives its bare
        // id, since a single record answers with a value and not a list; rows 1 and 3 give both
        // ids in braces.
        std::u16string out = rows.size() == 1 ? u"" : u"{";
        bool first = true;
        for (int row : rows) {
            const std::string s = std::to_string(rids[size_t(row - 1)]);
            out += (first ? u"" : u", ") + std::u16string(s.begin(), s.end());
            first = false;
        }
        return rows.size() == 1 ? out : out + u"}";
    }

    uint64_t table = 0, alias = 0, a = 0, b = 0, c = 0, d = 0;
    std::vector<uint64_t> rids;
    AEDesc tiny;
};

TEST_F(TableObjects, RecordsFieldsAndCellsReadTheirValues)
{
    struct Case {
        const char* what;
        AEDesc specifier;
        DescType as;
        std::u16string value;
    };
    // As text, a tab parts the fields of a record, a return the records, and the character 1D the
    // repetitions. So record 3 reads cherry, 3, then an empty repetition, 1D and x, then 6. Cells
    // picked by name over several records are parted by two tabs, while a field over the same
    // records uses one.
    const Case cases[] = {
        { "one record as a list", Index(kRecord, tiny, 1), 0, u"{apple, 1, {c1, c2}, 2}" },
        { "two records", Range(kRecord, tiny, 1, 2), 0, u"{{apple, 1, {c1, c2}, 2}, {banana, 2, {, }, 4}}" },
        { "a record as text", Index(kRecord, tiny, 3), typeChar, u"cherry\t3\t\u001Dx\t6" },
        { "the table as text", tiny, typeChar,
            u"apple\t1\tc1\u001Dc2\t2\rbanana\t2\t\u001D\t4\rcherry\t3\t\u001Dx\t6" },
        { "a field as text", Named(kField, tiny, u"A"), typeChar, u"apple\tbanana\tcherry" },
        { "a repeating field as a list", Named(kField, tiny, u"C"), 0, u"{{c1, c2}, {, }, {, x}}" },
        // With 4 fields cell 5 is field 1 of record 2, cell 7 field 3.
        { "cell 5", Index(kCell, tiny, 5), 0, u"banana" },
        { "cell 7", Index(kCell, tiny, 7), 0, u"{, }" },
        { "a cell by name is in record 1", Named(kCell, tiny, u"B"), 0, u"1" },
        { "cells of a record by name", Named(kCell, Range(kRecord, tiny, 2, 3), u"A"), 0, u"{banana, cherry}" },
        { "cells of a record as text", Named(kCell, Range(kRecord, tiny, 1, 3), u"A"), typeChar,
            u"apple\t\tbanana\t\tcherry" },
        { "a repetition of a cell", Index(kRepetition, Named(kCell, Index(kRecord, tiny, 1), u"C"), 2), 0, u"c2" },
        { "a repetition of a field", Index(kRepetition, Named(kField, tiny, u"C"), 1), 0, u"{c1, , }" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Value(c.specifier, c.as), c.value) << c.what;

    EXPECT_EQ(Ids(Range(kRecord, tiny, 1, 3)), IdsOf({ 1, 2, 3 }));
    EXPECT_EQ(Ids(Index(kRecord, tiny, 2)), IdsOf({ 2 }));
    EXPECT_EQ(Ids(Every(kRecord, tiny)), IdsOf({ 1, 2, 3 }));
    // The ends both exist, but 3 comes before 2, and the range resolves to no object.
    EXPECT_EQ(Get(Property(Range(kRecord, tiny, 3, 2), "ID  ")).error, errAENoSuchObject)
        << "a reversed range is no run of records";
    // After each event has been answered no lazy object may be left over.
    EXPECT_TRUE(OSLModelObject::LazyModels().empty());
}

TEST_F(TableObjects, PropertiesOfFieldsCellsAndRecords)
{
    struct Case {
        const char* what;
        AEDesc specifier;
        std::u16string value;
    };
    const AEDesc fieldC = Named(kField, tiny, u"C");
    const AEDesc fieldA = Named(kField, tiny, u"A");
    // Types and enumerations come back as four-letter codes, which Show spells out. One repetition
    // of C counts 1 repetition where the whole field counts 2, and a range of two records gives
    // its protection once per record.
    const Case cases[] = {
        { "single field", Property(fieldA, "pRPT"), u"rSgl" },
        { "repeating field", Property(fieldC, "pRPT"), u"rFxd" },
        { "repetitions", Property(fieldC, "pRPS"), u"2" },
        { "field type", Property(Named(kField, tiny, u"B"), "deft"), u"doub" },
        { "formula", Property(Named(kField, tiny, u"D"), "pfor"), u"B * 2" },
        { "field name", Property(fieldC, "pnam"), u"C" },
        { "field kind", Property(fieldC, "pbst"), u"ccol" },
        { "cell name", Property(Named(kCell, tiny, u"C"), "pnam"), u"C" },
        { "cell repetitions of one repetition", Property(Index(kRepetition, Named(kCell, tiny, u"C"), 2), "pRPS"), u"1" },
        { "record lock", Property(Index(kRecord, tiny, 1), "pLCK"), u"NOLK" },
        { "record protection per record", Property(Range(kRecord, tiny, 1, 2), "ppro"), u"{fpro, fpro}" },
        { "table lock", Property(tiny, "pLCK"), u"NOLK" },
        { "table kind", Property(tiny, "pKND"), u"TABL" },
    };
    for (const Case& c : cases) {
        const Reply r = Get(c.specifier);
        EXPECT_EQ(r.error, 0) << c.what;
        EXPECT_EQ(Show(r.value), c.value) << c.what;
    }
    // The formula of a field that is no calculation is no value at all.
    const Reply none = Get(Property(fieldA, "pfor"));
    EXPECT_EQ(none.error, 0);
    // The event succeeds with a null value, which a caller has to tell apart from an error.
    EXPECT_EQ(none.value.descriptorType, typeNull);

    struct Failure {
        const char* what;
        int32_t error;
    };
    // The checks after the loop pick rows 0 and 4 by index, so a new row belongs at the end. The
    // events are sent while the array is built.
    const Failure failures[] = {
        { "third repetition of a field of two", Get(Index(kRepetition, fieldC, 3)).error },
        { "cell 0 of a field", Get(Property(Index(kCell, fieldC, 0), "pnam")).error },
        { "record 4 of three", Get(Property(Index(kRecord, tiny, 4), "ID  ")).error },
        { "a field of no name", Get(Property(Named(kField, tiny, u"Z"), "pnam")).error },
        { "naming a field", Set(Property(fieldA, "pnam"), AEUText(u"E")) },
        { "naming a record", Set(Property(Index(kRecord, tiny, 1), "pnam"), AEUText(u"E")) },
    };
    // Every row must fail in some way; the exact error is checked for two of them only.
    for (const Failure& f : failures)
        EXPECT_NE(f.error, 0) << f.what;
    EXPECT_EQ(failures[0].error, errAENoSuchObject);
    EXPECT_EQ(failures[4].error, errAENotModifiable);
}

TEST_F(TableObjects, ElementsDescribeThemselvesSoTheyResolveAgain)
{
    // Each element is resolved to a token, asked through its model for a specifier of its own, and
    // that specifier resolved again. The original and the new one must then read the same value,
    // however differently they are written.
    for (const AEDesc& specifier : { Index(kCell, tiny, 7), Index(kRecord, tiny, 2), Named(kField, tiny, u"C") }) {
        StAEDescriptor token, again;
        ASSERT_EQ(OSLDirector::Resolve(specifier, token.mDesc), noErr);
        AEDesc self;
        OSLModelObject::GetModelFromToken(token)->MakeSpecifier(self);
        ASSERT_EQ(OSLDirector::Resolve(self, again.mDesc), noErr);
        EXPECT_EQ(Value(self), Value(specifier));
    }
    // Cell 7 is field 3 of record 2, and reports that position.
    StAEDescriptor token;
    ASSERT_EQ(OSLDirector::Resolve(Index(kCell, tiny, 7), token.mDesc), noErr);
    const auto* cell = dynamic_cast<const OSLDBCell*>(OSLModelObject::GetModelFromToken(token));
    ASSERT_NE(cell, nullptr);
    // With 4 fields, cell 7 lies (7 - 1) / 4 = 1 full record further on, at remainder 2: record 2,
    // field 3, which is C. Going back, (2 - 1) * 4 + 3 gives 7 again.
    EXPECT_EQ(cell->GetFieldSpec().field, c);
    EXPECT_EQ(cell->GetFirstRow(), 2);
    EXPECT_EQ(cell->GetSuperModel()->GetPositionOfSubModel(kCell, cell), 7);
}

TEST_F(TableObjects, WritingValuesSpreadsListsOverFieldsRecordsAndRepetitions)
{
    // A record takes its list field by field and leaves the rest.
    EXPECT_EQ(Set(Property(Index(kRecord, tiny, 1), "pcnt"), List({ AEUText(u"x"), AEUText(u"9") })), 0);
    // Two items for four fields: A and B take them, and the first repetition of C still holds c1.
    EXPECT_EQ(Stored(rids[0], a), u"x");
    EXPECT_EQ(Stored(rids[0], b), u"9");
    EXPECT_EQ(Stored(rids[0], c), u"c1");
    // A run of records gives each the same list; a list item that is a list
    // fills the repetitions.
    EXPECT_EQ(Set(Property(Range(kRecord, tiny, 2, 3), "pcnt"),
                  List({ AEUText(u"r"), AEUText(u"5"), List({ AEUText(u"p"), AEUText(u"q"), AEUText(u"extra") }) })),
        0);
    // C has two repetitions, so the third item "extra" has no place and is dropped without an
    // error.
    for (uint64_t rid : { rids[1], rids[2] }) {
        EXPECT_EQ(Stored(rid, a), u"r");
        EXPECT_EQ(Stored(rid, c, 1), u"p");
        EXPECT_EQ(Stored(rid, c, 2), u"q");
    }
    // A single value goes into every record of a field; a list one item
    // per record, stopping with the list.
    EXPECT_EQ(Set(Property(Named(kField, tiny, u"A"), "pcnt"), AEUText(u"same")), 0);
    // One value, three records: each of them gets the whole of it.
    EXPECT_EQ(Value(Named(kField, tiny, u"A")), u"{same, same, same}");
    EXPECT_EQ(Set(Property(Named(kCell, Range(kRecord, tiny, 1, 3), u"A"), "pcnt"),
                  List({ AEUText(u"one"), AEUText(u"two") })),
        0);
    // Two items for three records: the third record keeps the "same" of the step before.
    EXPECT_EQ(Value(Named(kField, tiny, u"A")), u"{one, two, same}");
    // A list for a single repetition writes its first item only.
    EXPECT_EQ(Set(Property(Index(kRepetition, Named(kCell, tiny, u"C"), 2), "pcnt"),
                  List({ AEUText(u"first"), AEUText(u"second") })),
        0);
    // The specifier covers repetition 2 alone; "second" goes nowhere and causes no error.
    EXPECT_EQ(Stored(rids[0], c, 2), u"first");
    // Every cell of a range of cells takes its own item of the list.
    EXPECT_EQ(Set(Property(Range(kCell, Index(kRecord, tiny, 1), 1, 2), "pcnt"),
                  List({ AEUText(u"left"), AEUText(u"7") })),
        0);
    // Cells 1 and 2 of a single record are its fields A and B, so each item lands in its own
    // field.
    EXPECT_EQ(Stored(rids[0], a), u"left");
    EXPECT_EQ(Stored(rids[0], b), u"7");
}

TEST_F(TableObjects, FailedWritesAreReportedAndWriteNothingWrong)
{
    // A number field refuses a text; the record's other values are kept
    // (committed) but the refusal is reported even though a later field of
    // the record took its value.
    const int32_t refused
        = Set(Property(Index(kRecord, tiny, 1), "pcnt"), List({ AEUText(u"kept"), AEUText(u"abc"), AEUText(u"c") }));
    // A took its value before B refused "abc", so the record ends up partly changed: A holds
    // "kept" while B still has its 1.
    EXPECT_NE(refused, 0);
    EXPECT_EQ(Stored(rids[0], a), u"kept");
    EXPECT_EQ(Stored(rids[0], b), u"1");
    // A calculation takes no value: a non-empty one is refused, an empty
    // one passed over.
    EXPECT_NE(Set(Property(Named(kCell, tiny, u"D"), "pcnt"), AEUText(u"5")), 0);
    EXPECT_EQ(Set(Property(Index(kRecord, tiny, 2), "pcnt"),
                  List({ AEUText(u"b2"), AEUText(u"8"), AEUText(u"c"), AEUText(u"") })),
        0);
    // The empty item meant for D was passed over, and the new B makes the calculation 8 * 2 = 16.
    EXPECT_EQ(Stored(rids[1], d), u"16");
    // Nothing to write is a type error before anything is written.
    EXPECT_EQ(Set(Property(Index(kRecord, tiny, 3), "pcnt"), AEDesc()), errAETypeError);
    // The null value is turned down before the first field is touched, so A keeps its original
    // text.
    EXPECT_EQ(Stored(rids[2], a), u"cherry");
}

// A picture as PNG bytes.
std::vector<uint8_t> Png(int width, int height)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    std::vector<uint8_t> png;
    // cairo may call the writer several times with pieces of the file, so each call appends. The
    // lambda captures nothing, as a plain function pointer is needed; the vector reaches it
    // through the closure argument.
    cairo_surface_write_to_png_stream(surface, [](void* out, const unsigned char* data, unsigned int length) {
        auto* bytes = static_cast<std::vector<uint8_t>*>(out);
        bytes->insert(bytes->end(), data, data + length);
        return CAIRO_STATUS_SUCCESS;
    }, &png);
    cairo_surface_destroy(surface);
    return png;
}

AEDesc Bytes(DescType type, const void* data, size_t size)
{
    AEDesc d;
    AECreateDesc(type, data, long(size), &d);
    return d;
}

std::string DescBytes(const AEDesc& desc)
{
    // Sized by the descriptor first, so data with zero bytes in it is copied whole.
    std::string bytes(size_t(AEGetDescDataSize(&desc)), '\0');
    AEGetDescData(&desc, bytes.data(), long(bytes.size()));
    return bytes;
}

TEST_F(TableObjects, ContainerCellsTakeFileReferencesAndPictures)
{
    Vireo::DBFieldDefinition container;
    container.dataType = Vireo::DBDataType::kContainer;
    uint64_t pic = 0;
    // A fifth field on Tiny, added after its records: those have nothing in it yet, and cell
    // numbers would count five to a record in this test.
    ASSERT_FALSE(file->GetSchema().CreateField(table, u"Pic", container, pic));
    const AEDesc cell = Named(kCell, Index(kRecord, tiny, 1), u"Pic");
    // Reads the cell afresh on every call, so it shows the effect of the write just before it.
    const auto stored = [&] {
        Vireo::DBData value;
        Vireo::DBTableProxy(*file, alias).GetField(rids[0], pic, 1, value);
        return value;
    };

    // A file URL stores a reference to the file, which leaves as its URL.
    const std::vector<uint8_t> png = Png(4, 3);
    const std::string path = (dir / "a picture.png").string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    // The blank in the file's name has to be escaped for the URL. The checks below expect it as a
    // plain blank in the stored reference and escaped again in the URL that is read.
    const std::string url = "file://" + XURLAddPercentEscapes(path);
    ASSERT_EQ(Set(cell, Bytes(FourCharCode("furl"), url.data(), url.size())), 0);
    EXPECT_EQ(stored().GetKind(), Vireo::DBData::Kind::kText);
    EXPECT_NE(stored().GetText().ToUTF8().find("a picture.png"), std::string::npos);
    Reply read = Get(cell);
    ASSERT_EQ(read.error, 0);
    EXPECT_EQ(read.value.descriptorType, FourCharCode("furl"));
    EXPECT_EQ(DescBytes(read.value), url);

    // Picture data under its own type is stored and read back as it is;
    // over several records the data is not sent.
    ASSERT_EQ(Set(cell, Bytes(FourCharCode("PNGf"), png.data(), png.size())), 0);
    // The value is kept in a variable because the stream pointer taken from it in the next line
    // points into it; a temporary would be gone before the comparison.
    const Vireo::DBData picture = stored();
    const std::vector<uint8_t>* kept = picture.GetBinary().GetStream(Vireo::DBBinaryData::Type("PNGf"));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(*kept, png);
    read = Get(cell);
    ASSERT_EQ(read.error, 0);
    EXPECT_EQ(read.value.descriptorType, FourCharCode("PNGf"));
    EXPECT_EQ(DescBytes(read.value), std::string(png.begin(), png.end()));
    read = Get(Property(Named(kCell, Range(kRecord, tiny, 1, 2), u"Pic"), "pcnt"));
    ASSERT_EQ(read.error, 0);
    AEDesc first;
    ASSERT_EQ(AEGetNthDesc(&read.value, 1, typeWildCard, nullptr, &first), noErr);
    // Each record still has its item in the list, but it is an empty 'tdta' descriptor in place of
    // the picture.
    EXPECT_EQ(first.descriptorType, FourCharCode("tdta"));
    EXPECT_EQ(AEGetDescDataSize(&first), 0);

    // A picture not shown natively leaves as its preview, a file as its
    // raw data.
    const auto storedAs = [&](std::vector<std::pair<const char*, std::vector<uint8_t>>> streams) {
        // Writes the streams straight into the field, past scripting, because these stream types
        // are to be tested on the way out only. It returns the type and the bytes with which the
        // cell leaves.
        Vireo::DBBinaryData binary;
        for (auto& [type, bytes] : streams)
            binary.SetStream(Vireo::DBBinaryData::Type(Vireo::QuadChar(type[0], type[1], type[2], type[3])), bytes);
        EXPECT_FALSE(Vireo::DBTableProxy(*file, alias).SetField(rids[0], pic, 1, Vireo::DBData::Container(binary)));
        const Reply r = Get(cell);
        EXPECT_EQ(r.error, 0);
        return std::pair { r.value.descriptorType, DescBytes(r.value) };
    };
    // A few bytes are enough, since the streams are passed on by their type and are not decoded as
    // pictures here.
    const std::vector<uint8_t> tiff = { 'I', 'I', 42, 0 }, jpeg = { 0xFF, 0xD8, 0xFF }, plain = { 'n', 'o', 't', 'e' };
    EXPECT_EQ(storedAs({ { "TIFF", tiff }, { "JPEG", jpeg } }),
        std::pair(FourCharCode("JPEG"), std::string(jpeg.begin(), jpeg.end())));
    EXPECT_EQ(storedAs({ { "FILE", plain } }), std::pair(FourCharCode("tdta"), std::string(plain.begin(), plain.end())));
    // A file stored compressed leaves inflated; one whose compressed bytes
    // were damaged leaves nothing.
    std::vector<uint8_t> packed(compressBound(uLong(plain.size())));
    // length goes in as the room available, which compressBound made large enough, and comes back
    // as the bytes used; the resize then cuts off the unused rest.
    uLongf length = uLongf(packed.size());
    ASSERT_EQ(compress(packed.data(), &length, plain.data(), uLong(plain.size())), Z_OK);
    packed.resize(length);
    EXPECT_EQ(storedAs({ { "ZLIB", packed } }), std::pair(FourCharCode("tdta"), std::string(plain.begin(), plain.end())));
    {
        Vireo::DBBinaryData binary;
        // The last three bytes belong to the four-byte checksum that ends a zlib stream, so
        // unpacking cannot finish. The reply then holds no bytes at all, not the part that did
        // unpack.
        binary.SetStream(Vireo::DBBinaryData::Type("ZLIB"), std::vector<uint8_t>(packed.begin(), packed.end() - 3));
        ASSERT_FALSE(Vireo::DBTableProxy(*file, alias).SetField(rids[0], pic, 1, Vireo::DBData::Container(binary)));
        const Reply r = Get(cell);
        EXPECT_EQ(r.value.descriptorType, FourCharCode("tdta"));
        EXPECT_EQ(DescBytes(r.value), "");
    }
    // Puts a good picture back, so the refusals below have a value that they must leave alone.
    ASSERT_EQ(Set(cell, Bytes(FourCharCode("PNGf"), png.data(), png.size())), 0);

    // What is no picture, or names no file, is refused and keeps the value.
    const uint8_t damaged[] = { 1, 2, 3 };
    const std::string missing = "file://" + XURLAddPercentEscapes((dir / "gone.png").string());
    // Three ways to be refused: bytes that are no PNG, a file URL whose file does not exist, and
    // an http URL. The 24 is the length of that last text without its terminating zero.
    for (const AEDesc& bad : { Bytes(FourCharCode("PNGf"), damaged, sizeof damaged),
             Bytes(FourCharCode("furl"), missing.data(), missing.size()),
             Bytes(FourCharCode("furl"), "http://example.org/a.png", 24) }) {
        EXPECT_NE(Set(cell, bad), 0) << DescBytes(bad);
        ASSERT_NE(stored().GetBinary().GetStream(Vireo::DBBinaryData::Type("PNGf")), nullptr);
    }
    // Text is stored as text.
    ASSERT_EQ(Set(cell, AEUText(u"just words")), 0);
    EXPECT_EQ(Show(Get(cell).value), u"just words");
}

TEST_F(TableObjects, RecordsAreCreatedDeletedAndDuplicated)
{
    // Class, place and starting values of the new record. The two items fill A and B, C shows its
    // two empty repetitions, and D is calculated as 4 * 2 = 8.
    const Reply made = Send("core", "crel",
        { { FourCharCode("kocl"), AEValue(typeType, kRecord) }, { FourCharCode("insh"), tiny },
            { FourCharCode("data"), List({ AEUText(u"new"), AEUText(u"4") }) } });
    ASSERT_EQ(made.error, 0);
    EXPECT_EQ(Value(made.value), u"{new, 4, {, }, 8}");
    // The specifier in the reply and position 4 lead to the same new record.
    EXPECT_EQ(Value(Index(kRecord, tiny, 4)), u"{new, 4, {, }, 8}");

    const Reply empty = Send("core", "crel", { { FourCharCode("kocl"), AEValue(typeType, kRecord) }, { FourCharCode("insh"), tiny } });
    EXPECT_EQ(empty.error, 0);
    EXPECT_EQ(Vireo::DBTableProxy(*file, alias).GetRowCount(), 5);

    // A value the table refuses undoes the new record.
    const Reply refused = Send("core", "crel",
        { { FourCharCode("kocl"), AEValue(typeType, kRecord) }, { FourCharCode("insh"), tiny },
            { FourCharCode("data"), List({ AEUText(u"bad"), AEUText(u"abc") }) } });
    EXPECT_NE(refused.error, 0);
    // Still 5: "bad" fits the field A, yet the whole record disappears because B refused its
    // value.
    EXPECT_EQ(Vireo::DBTableProxy(*file, alias).GetRowCount(), 5);
    const Reply field = Send("core", "crel", { { FourCharCode("kocl"), AEValue(typeType, kField) }, { FourCharCode("insh"), tiny } });
    EXPECT_EQ(field.error, errAEEventNotHandled);

    const Reply copy = Send("core", "clon", { { keyDirectObject, Index(kRecord, tiny, 1) } });
    ASSERT_EQ(copy.error, 0);
    // The reply names the copy, and its values are those of record 1, including the calculated
    // one.
    EXPECT_EQ(Value(copy.value), u"{apple, 1, {c1, c2}, 2}");
    EXPECT_EQ(Vireo::DBTableProxy(*file, alias).GetRowCount(), 6);

    // The six records are apple, banana, cherry, new, an empty one and the copy of apple. Deleting
    // 2 to 4 as one run leaves apple, the empty one and the copy.
    EXPECT_EQ(Send("core", "delo", { { keyDirectObject, Range(kRecord, tiny, 2, 4) } }).error, 0);
    EXPECT_EQ(Value(Named(kField, tiny, u"A")), u"{apple, , apple}");
}

// A whose clause has to pick exactly the listed rows, both for a whole table and for a run of its
// records; in the run, a test that all records pass still returns no record from outside it.
TEST_F(TableObjects, WhoseClausesBecomeFinds)
{
    struct Case {
        const char* what;
        AEDesc test;
        std::initializer_list<int> rows;
    };
    // Worked on the rows apple 1, banana 2, cherry 3. The or with a nested and takes apple, and of
    // B > 1 only cherry contains "err", giving 1 and 3. The and with a nested or has B < 3 for
    // rows 1 and 2 and a name with b or c for rows 2 and 3, giving 2.
    const Case cases[] = {
        { "equals", Compare("=   ", u"A", u"banana"), { 2 } },
        { "contains", Compare("cont", u"A", u"rr"), { 3 } },
        { "begins with", Compare("bgwt", u"A", u"ba"), { 2 } },
        { "ends with", Compare("ends", u"A", u"y"), { 3 } },
        { "greater than", Compare(">   ", u"B", u"1"), { 2, 3 } },
        { "at most", Compare("<=  ", u"B", u"2"), { 1, 2 } },
        { "and in one request", Logical("AND ", { Compare(">   ", u"B", u"1"), Compare("cont", u"A", u"an") }), { 2 } },
        { "or in two requests", Logical("OR  ", { Compare("=   ", u"B", u"1"), Compare("=   ", u"B", u"3") }), { 1, 3 } },
        { "not of a comparison", Logical("NOT ", { Compare("=   ", u"A", u"apple") }), { 2, 3 } },
        { "not of an or",
            Logical("NOT ", { Logical("OR  ", { Compare("=   ", u"B", u"1"), Compare("=   ", u"B", u"2") }) }), { 3 } },
        { "or with a nested and",
            Logical("OR  ",
                { Compare("=   ", u"A", u"apple"),
                    Logical("AND ", { Compare(">   ", u"B", u"1"), Compare("cont", u"A", u"err") }) }),
            { 1, 3 } },
        { "and with a nested or",
            Logical("AND ", { Compare("<   ", u"B", u"3"),
                                Logical("OR  ", { Compare("bgwt", u"A", u"b"), Compare("bgwt", u"A", u"c") }) }),
            { 2 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Ids(AESpec(kRecord, tiny, formTest, c.test)), IdsOf(c.rows)) << c.what;

    // A value is matched as it stands: its wildcards are plain characters.
    AddRecord(u"a*", 9, u"", u"");
    EXPECT_EQ(Ids(AESpec(kRecord, tiny, formTest, Compare("=   ", u"A", u"a*"))), IdsOf({ 4 }));
    EXPECT_EQ(Ids(AESpec(kRecord, tiny, formTest, Compare("cont", u"A", u"@"))), u"error -1708");

    // What the finds cannot express is left to the manager: no match, a
    // first object that is no cell, another class.
    const AEDesc noMatch = AESpec(kRecord, tiny, formTest, Compare("=   ", u"A", u"kiwi"));
    const AEDesc notACell = AESpec(kRecord, tiny, formTest,
        [] {
            // Compares the name property of the examined record, not one of its cells, which is
            // the one shape of operand that a find can take.
            AEDesc examined, property, value = AEUText(u"x"), out;
            AECreateDesc(FourCharCode("exmn"), nullptr, 0, &examined);
            property = Property(examined, "pnam");
            CreateCompDescriptor(FourCharCode("=   "), &property, &value, false, &out);
            return out;
        }());
    // All three end in the same error, so a script cannot tell from the number whether nothing
    // matched or the clause could not be turned into a find.
    for (const AEDesc& specifier : { noMatch, notACell, AESpec(kField, tiny, formTest, Compare("=   ", u"A", u"apple")) })
        EXPECT_EQ(Get(Property(specifier, "ID  ")).error, errAEEventNotHandled);

    // Records of a record object narrow its own run.
    EXPECT_EQ(Ids(AESpec(kRecord, Range(kRecord, tiny, 2, 3), formTest, Compare(">   ", u"B", u"0"))),
        IdsOf({ 2, 3 }));
}

}

namespace {

TEST_F(TableObjects, ADatabasePassesRecordsToItsFirstTable)
{
    // The database is addressed from the application, without naming a document first.
    const AEDesc database = Index(FourCharCode("cDB "), AEDesc(), 1);
    const AEDesc patients = Named(kTable, database, u"Patients");
    const auto count = [](const AEDesc& container, DescType classID) {
        return Send("core", "cnte", { { keyDirectObject, container }, { FourCharCode("kocl"), AEValue(typeType, classID) } });
    };
    // Taken before the new record is made below, and so the base for the final count.
    const int64_t records = Vireo::DBTableProxy(*file, file->GetSchema().FindTableAlias(u"Patients")).GetRowCount();
    const Reply counted = count(database, kRecord);
    ASSERT_EQ(counted.error, 0);
    // Both counts are compared as text, so the integer type chosen for the reply does not matter.
    EXPECT_EQ(Show(counted.value), Show(AEValue(typeSInt32, int32_t(records))));
    EXPECT_EQ(Value(Index(kRecord, database, 2)), Value(Index(kRecord, patients, 2)));
    // A cell named without a record is the one in record 1 of the first table.
    EXPECT_EQ(Value(Named(kCell, database, u"LastName")), u"Becker");

    const Reply made = Send("core", "crel",
        { { FourCharCode("kocl"), AEValue(typeType, kRecord) }, { FourCharCode("insh"), database } });
    EXPECT_EQ(made.error, 0);
    // The new record went into Patients although only the database was named as its place.
    EXPECT_EQ(Vireo::DBTableProxy(*file, file->GetSchema().FindTableAlias(u"Patients")).GetRowCount(), records + 1);

    // A document passes records to its window, and has none here.
    EXPECT_EQ(count(Index(kDocument, AEDesc(), 1), kRecord).error, errAENoSuchObject);

    const bool shared = Vireo::DBPrivilegeExtensions(file->GetFile(), Vireo::DBPrivilegeExtensions::kNetworkAccess)
                            .AnyPrivilegeSetInList();
    const Reply sharing = Get(Property(database, "pMUr"));
    EXPECT_EQ(sharing.error, 0);
    // The property is an enumeration, not a Boolean, so Show gives its four letters: "true" or
    // "fals".
    EXPECT_EQ(Show(sharing.value), shared ? u"true" : u"fals");

    const AEDesc script = Index(FourCharCode("cSCP"), database, 1);
    EXPECT_EQ(Show(Get(Property(script, "pACS")).value), u"3");
    EXPECT_EQ(Show(Get(Property(script, "ppro")).value), u"3");
}

TEST_F(TableObjects, OpeningDocumentsChecksWhatItIsGiven)
{
    const auto url = [](const std::string& text) {
        // Takes the text as it is; a blank in a path must come already escaped, as the case with
        // %20 does.
        AEDesc d;
        AECreateDesc(FourCharCode("furl"), text.data(), text.size(), &d);
        return d;
    };
    // A file that exists and can be read but holds no database, to tell that failure from a
    // missing file.
    std::ofstream(dir / "list.csv") << "a,b\n";
    const AEDesc here = url("file://" + (dir / "Praxis.tnp12").string());
    struct Case {
        const char* what;
        std::vector<std::pair<AEKeyword, AEDesc>> parameters;
        const char* event;
        int32_t error;
    };
    // Accounts and passwords are lists that run beside the documents, so three for two documents,
    // or an account without its password, is a bad item. A file that is not there and one that is
    // no database get different errors.
    const Case cases[] = {
        { "three accounts for two documents",
            { { keyDirectObject, List({ here, here }) },
                { FourCharCode("pACT"), List({ AEUText(u"a"), AEUText(u"b"), AEUText(u"c") }) },
                { FourCharCode("pPAS"), List({ AEUText(u"x"), AEUText(u"y"), AEUText(u"z") }) } },
            "odoc", errAEBadListItem },
        { "an account without its password",
            { { keyDirectObject, here }, { FourCharCode("pACT"), AEUText(u"a") } }, "odoc", errAEBadListItem },
        { "no address of a file", { { keyDirectObject, AEUText(u"/tmp/x.tnp12") } }, "odoc", memFullErr },
        { "another scheme", { { keyDirectObject, url("https://example.org/x.tnp12") } }, "odoc", memFullErr },
        { "a file that is not there", { { keyDirectObject, url("file:///nonexistent/x%20y.tnp12") } }, "odoc", fnfErr },
        { "a file that is no database", { { keyDirectObject, url("file://" + (dir / "list.csv").string()) } }, "odoc",
            errAEEventFailed },
        { "printing where no window opens for it", { { keyDirectObject, here } }, "pdoc", errAEEventFailed },
    };
    for (const Case& c : cases) {
        // Send takes a reference to an array of five characters, which a pointer from the table
        // cannot bind to; the code is copied with its terminating zero.
        const char eventID[5] = { c.event[0], c.event[1], c.event[2], c.event[3], 0 };
        EXPECT_EQ(Send("aevt", eventID, c.parameters).error, c.error) << c.what;
    }
}

// The invoices as the front desk (no access to their records, fields at
// level 1) and a therapist (records viewed, fields read only) see them.
class LimitedAccounts : public ::testing::Test {
protected:
    // Logs in with one of the file's sample accounts.
    void Open(const std::u16string& account, const std::u16string& password)
    {
        // A plain method and not SetUp, because the account changes within a test. The copy
        // overwrites the one of the previous call, so each login starts from the unchanged file.
        CSModelDirector::sharedModelDirector()->configureAppleEventHandlers();
        const auto path = dir / "Praxis.tnp12";
        std::filesystem::copy_file(TN_PRIMARY_FILE, path, std::filesystem::copy_options::overwrite_existing);
        ASSERT_FALSE(session.OpenFileUser(file, { path }, nullptr, Vireo::DBAuthenticationInfo(account, password)));
        // A login with global access would be held back by nothing, and the refusals expected
        // later would mean little.
        ASSERT_FALSE(file->HasGlobalAccess());
        OSLDirector::SetAESession(&session);
        invoices = Named(kTable, Index(kDocument, AEDesc(), 1), u"Invoices");
    }
    void Close()
    {
        // Called by the test itself, also between two accounts, in the same order as the TearDown
        // of PrimaryCopy. The handle is cleared so the next Open starts with none.
        OSLModelObject::FinalizeLazies();
        OSLDirector::SetAESession(nullptr);
        session.CloseFileUser(file);
        file = nullptr;
    }

    tn::test::TempDir dir;
    tn::test::AdminSession session;
    Vireo::DBFileUserPtr file;
    AEDesc invoices;
};

TEST_F(LimitedAccounts, FieldAndRecordRightsAreChecked)
{
    {
        Open(u"Front Desk", u"reception");
        const AEDesc amount = Named(kField, invoices, u"Amount");
        // Without access to the field even its name and id are withheld, not just its contents.
        for (const AEDesc& property : { Property(amount, "pnam"), Property(amount, "ID  "), Property(amount, "pcnt") })
            EXPECT_EQ(Get(property).error, errAEPrivilegeError);
        EXPECT_EQ(Get(Property(Named(kCell, invoices, u"Amount"), "pcnt")).error, errAEPrivilegeError);
        Close();
    }
    // The second account starts on a fresh copy and a new session user; the specifier in invoices
    // has been built again by Open.
    Open(u"Clinician", u"therapist");
    Vireo::DBSchema& schema = file->GetSchema();
    Vireo::DBTableProxy proxy(*file, schema.FindTableAlias(u"Invoices"));
    const uint64_t amount = schema.FindField(proxy.GetTable(), u"Amount");
    Vireo::DBRowSetPtr all;
    ASSERT_FALSE(Vireo::DBRowSet::All(proxy, all));
    // Fetches the first record's id through the engine, so the stored amount can be compared
    // before and after the refused writes.
    Vireo::DBRowKey first;
    ASSERT_TRUE(all->GetRowAt(0, first));
    Vireo::DBData before, after;
    ASSERT_FALSE(proxy.GetField(first.Value(), amount, 1, before));

    const AEDesc cell = Named(kCell, invoices, u"Amount");
    // The set may not export, so no value is read; its fields are read only.
    EXPECT_EQ(Get(Property(cell, "pcnt")).error, errAEPrivilegeError);
    EXPECT_EQ(Get(Property(invoices, "pcnt")).error, errAEPrivilegeError);
    // The same amount is attacked from three sides: as one cell, as part of a record's list and as
    // a whole field.
    EXPECT_NE(Set(Property(cell, "pcnt"), AEUText(u"1")), 0);
    EXPECT_NE(Set(Property(Index(kRecord, invoices, 1), "pcnt"), List({ AEUText(u"99"), AEUText(u"99") })), 0);
    EXPECT_NE(Set(Property(Named(kField, invoices, u"Amount"), "pcnt"), AEUText(u"5")), 0);
    ASSERT_FALSE(proxy.GetField(first.Value(), amount, 1, after));
    // Compared with the value read before, to show that none of the three refused writes got
    // through in part.
    EXPECT_EQ(after, before);
    EXPECT_EQ(Show(Get(Property(cell, "ppro")).value), u"nmod");
    Close();
}

}

#include "Trellis/TNEngineRowSet.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayoutCatalog.h"
#include "Trellis/TNWindowModel.h"
#include "Stratum/DBTransaction.h"
#include "Trellis/DBValueListIter.h"
#include "framework/CMacMenuBar.h"
#include "framework/XMenu.h"
#include "framework/XMenuBar.h"
#include "scripting/OMWindow.h"
#include "scripting/OSLField.h"
#include "scripting/OSLRecord.h"
#include "scripting/OSLResultCell.h"

namespace {

// The primary file with a window on its patient form.
class WindowObjects : public PrimaryCopy {
protected:
    void SetUp() override
    {
        PrimaryCopy::SetUp();
        // Stops here if the copy could not be opened, since the cast below needs the file.
        if (HasFatalFailure())
            return;
        auto* solution = dynamic_cast<Vireo::TNFileUser*>(file.get());
        ASSERT_NE(solution, nullptr);
        // The window opens on layout 1, and the field counts and positions used by the tests are
        // those of that layout.
        ASSERT_FALSE(session.OpenWindow(*solution, kPatientForm, nullptr, nullptr, 0, &window));
        ASSERT_NE(window, nullptr);
        patients = file->GetSchema().FindTableAlias(u"Patients");
        Vireo::DBTableProxy proxy(*file, patients);
        // A fixed list of all records, independent of the window. It remains the reference for
        // RowID while tests narrow, sort or empty the window's found set.
        ASSERT_FALSE(Vireo::DBRowSet::All(proxy, all));
    }
    uint64_t RowID(int64_t row) const
    {
        Vireo::DBRowKey rid;
        // Rows count from 1 as in scripts, while the row set counts from 0: row 2 is entry 1.
        all->GetRowAt(row - 1, rid);
        return rid.Value();
    }
    // A record object of the window over rows of its found set, inside the
    // application.
    OSLRecord* WindowRecord(int64_t first, int64_t last)
    {
        // The found set is asked for on every call, so the row numbers refer to what the window
        // shows at that moment and not to the fixture's list of all records.
        Vireo::DBRowSetPtr found = OSLRecord::FoundSet(*window);
        OSLRecord* record = OSLRecord::CreateRecordObject(window, kPatientForm, found, first, last, false,
            OSLModelObject::GetDefaultModel(), kRecord);
        // Marked lazy, the object is left to FinalizeLazies, which the base TearDown calls; tests
        // hold plain pointers and delete none of them.
        if (record)
            record->SetLaziness(true);
        return record;
    }

    static constexpr uint32_t kPatientForm = 1;
    Vireo::TNWindowModel* window = nullptr;
    uint64_t patients = 0;
    Vireo::DBRowSetPtr all;
};

TEST_F(WindowObjects, TableRecordsAreShownInTheFilesWindow)
{
    const AEDesc table = Named(kTable, Index(kDocument, AEDesc(), 1), u"Patients");
    EXPECT_EQ(Send("misc", "mvis", { { keyDirectObject, Range(kRecord, table, 2, 3) } }).error, 0);
    ASSERT_EQ(window->GetRowCount(), 2);
    // The window's own row set counts from 0, so its entries 0 and 1 are the records 2 and 3 of
    // the table.
    EXPECT_EQ(window->GetRowSet()->GetRowAt(0), RowID(2));
    EXPECT_EQ(window->GetRowSet()->GetRowAt(1), RowID(3));

    // Showing rows 2 to 2 of the window's own found set leaves that record.
    OSLRecord* second = WindowRecord(2, 2);
    ASSERT_NE(second, nullptr);
    Vireo::DBRowSetPtr found = OSLRecord::FoundSet(*window);
    // The rows refer to the found set passed in. That holds records 2 and 3 by now, so its row 2
    // is record 3 of the table.
    EXPECT_TRUE(OSLRecord::ShowRows(window, patients, found, kPatientForm, false, 2, 2));
    ASSERT_EQ(window->GetRowCount(), 1);
    EXPECT_EQ(window->GetRowSet()->GetRowAt(0), RowID(3));
    // Find requests are not records to show; another table's are not shown.
    EXPECT_FALSE(OSLRecord::ShowRows(window, patients, found, kPatientForm, true, 1, 1));
    EXPECT_FALSE(OSLRecord::ShowRows(window, file->GetSchema().FindTableAlias(u"Invoices"), all, 0, false, 1, 1));
    // Both refused calls return false and leave the window with its one record.
    EXPECT_EQ(window->GetRowCount(), 1);
}

TEST_F(WindowObjects, WindowRecordsReadTheLayoutsFieldsAndAreGoneTo)
{
    OSLRecord* record = WindowRecord(1, 1);
    ASSERT_NE(record, nullptr);
    Vireo::DBFieldSpec lastName, date;
    short first = 0, last = 0;
    // A field of the window's own table goes by its bare name, one of another occurrence as
    // "Occurrence::Field". The lookup covers the layout and not the schema, so a field that exists
    // but is not placed there is not found.
    ASSERT_TRUE(record->GetNamedField(u"LastName", lastName, first, last));
    ASSERT_TRUE(record->GetNamedField(u"Appointments::Date", date, first, last));
    EXPECT_FALSE(record->GetNamedField(u"Invoices::PatientId", date, first, last)) << "not on the layout";
    // The position among the layout's fields, counted from 1. It serves below as the index into
    // the record's list of values, so 0 must be excluded first.
    const int32_t lastNameAt = record->GetFieldIndex(lastName, first, last);
    const int32_t dateAt = record->GetFieldIndex(date, first, last);
    ASSERT_GT(lastNameAt, 0);
    ASSERT_GT(dateAt, 0);
    EXPECT_EQ(record->CountSubModels(kField), OMWindow::GetFieldCount(*window, kPatientForm));

    AEDesc values;
    // One item per field of the layout, in the layout's order.
    record->GetRowsValueAsList(values);
    AEDesc item;
    ASSERT_EQ(AEGetNthDesc(&values, lastNameAt, typeWildCard, nullptr, &item), noErr);
    EXPECT_EQ(Show(item), u"Becker");
    // A portal field is the list of its values in the related records.
    ASSERT_EQ(AEGetNthDesc(&values, dateAt, typeWildCard, nullptr, &item), noErr);
    EXPECT_EQ(item.descriptorType, typeAEList);

    // A window cell of a field of another occurrence names it with its
    // occurrence.
    AEDesc token, id;
    Vireo::DBRowSetPtr found = OSLRecord::FoundSet(*window);
    OSLResultCell* cell = OSLResultCell::CreateCellObject(window, kPatientForm, found, 1, 1, date, 1, 1, false, record, kCell);
    ASSERT_NE(cell, nullptr);
    cell->SetLaziness(true);
    cell->GetAEProperty(formUniqueID, AEDesc(), id);
    // The id of a cell pairs its record with its field. For a field of another occurrence the
    // second part is itself a pair, {record, {occurrence, field}}, because the field's number
    // alone would not say through which occurrence it is seen.
    const std::string ids = std::to_string(RowID(1)) + ", {" + std::to_string(date.alias) + ", " + std::to_string(date.field) + "}";
    EXPECT_EQ(Show(id), u"{" + std::u16string(ids.begin(), ids.end()) + u"}");

    OSLRecord* third = WindowRecord(3, 3);
    ASSERT_NE(third, nullptr);
    third->GoToRow();
    // The cursor counts from 0, so the third record is at 2.
    EXPECT_EQ(window->GetCursor(), 2);
    EXPECT_EQ(window->GetCurrentRecordID(), RowID(3));
    // A run of records is not gone to.
    WindowRecord(1, 2)->GoToRow();
    // Going to a run of two records changes nothing; the cursor stays on the third.
    EXPECT_EQ(window->GetCursor(), 2);
    // The current record of one window record goes to another.
    AEDesc target;
    // The target is passed as a token, as a resolved object arrives in an event. The record called
    // upon covers row 1, yet row 2 becomes current: the token decides.
    OSLModelObject::PutInToken(WindowRecord(2, 2), target);
    record->SetCurrentRecord(target);
    EXPECT_EQ(window->GetCurrentRecordID(), RowID(2));
}

TEST_F(WindowObjects, WindowFieldsCoverTheFoundSetAndListTheirChoices)
{
    Vireo::DBRowSetPtr found = OSLRecord::FoundSet(*window);
    // Narrows the window to records 2 and 3. From here on row 1 of the window is record 2, while
    // RowID goes on counting over all records.
    ASSERT_TRUE(OSLRecord::ShowRows(window, patients, all, kPatientForm, false, 2, 3));
    OSLRecord* shown = WindowRecord(1, 2);
    ASSERT_NE(shown, nullptr);
    Vireo::DBFieldSpec carrier, date;
    short first = 0, last = 0;
    ASSERT_TRUE(shown->GetNamedField(u"InsuranceCarrier", carrier, first, last));
    ASSERT_TRUE(shown->GetNamedField(u"Appointments::Date", date, first, last));
    AEDesc token;
    OSLField* field = OSLField::CreateFieldObject(window, kPatientForm, carrier, 1, 1, OSLModelObject::GetDefaultModel(), token);
    const auto property = [&](OSLModelObject* node, DescType code) {
        AEDesc out;
        node->GetAEProperty(code, AEDesc(), out);
        return Show(out);
    };
    // One cell for each of the two records found.
    EXPECT_EQ(field->CountSubModels(kCell), 2);
    EXPECT_EQ(property(field, FourCharCode("pcnt")), u"{TK, BARMER}");
    EXPECT_EQ(property(field, FourCharCode("pnam")), u"InsuranceCarrier");

    // Setting the field writes every record of the found set and no other.
    AEDesc ignored;
    field->SetAEProperty(FourCharCode("pcnt"), AEUText(u"AOK"), ignored);
    Vireo::DBTableProxy proxy(*file, patients);
    // Reads by position among all records, so it also reaches records outside the found set.
    // Record 4 is such a one and has to keep its DAK.
    const auto carrierOf = [&](int64_t row) {
        Vireo::DBData value;
        proxy.GetField(RowID(row), carrier.field, 1, value);
        return value.GetAsText().str();
    };
    EXPECT_EQ(carrierOf(2), u"AOK");
    EXPECT_EQ(carrierOf(3), u"AOK");
    EXPECT_EQ(carrierOf(4), u"DAK");

    std::unique_ptr<Vireo::DBValueListIter> carriers;
    ASSERT_FALSE(Vireo::DBValueListIter::FromValueList(file->GetSchema(), u"Carriers", carriers));
    // Guards the comparison with item 0 below and makes sure there is a list worth comparing.
    ASSERT_GT(carriers->GetCount(), 1u);
    AEDesc choices;
    field->GetAEProperty(FourCharCode("pCHS"), AEDesc(), choices);
    long count = 0;
    AECountItems(&choices, &count);
    // The choices come from the value list the field shows on the layout, here compared by number
    // and by first item.
    EXPECT_EQ(size_t(count), carriers->GetCount());
    AEDesc firstChoice;
    AEGetNthDesc(&choices, 1, typeWildCard, nullptr, &firstChoice);
    EXPECT_EQ(Show(firstChoice), carriers->GetItem(0).str());

    // A field of a portal is named and identified with its occurrence.
    OSLField* related = OSLField::CreateFieldObject(window, kPatientForm, date, 1, 1, OSLModelObject::GetDefaultModel(), token);
    EXPECT_EQ(property(related, FourCharCode("pnam")), u"Appointments::Date");
    // As with cells, a field reached through another occurrence is identified by the pair of
    // occurrence and field.
    const std::string ids = "{" + std::to_string(date.alias) + ", " + std::to_string(date.field) + "}";
    EXPECT_EQ(property(related, formUniqueID), std::u16string(ids.begin(), ids.end()));
    EXPECT_EQ(property(related, FourCharCode("pCHS")), u"") << "shows no value list";
}

TEST_F(WindowObjects, AWindowRecordTakesValuesThroughTheLayout)
{
    Vireo::DBFieldSpec firstField;
    short first = 0, last = 0;
    // Field 1 of the layout, whichever it is; a single value given to a record is expected in that
    // field.
    ASSERT_TRUE(OMWindow::GetIndexedField(*window, 1, kPatientForm, firstField, first, last));
    OSLRecord* three = WindowRecord(1, 3);
    ASSERT_NE(three, nullptr);
    {
        // The inner block ends the transaction's life before the proxy reads the stored values.
        Vireo::DBTransaction transaction(*file);
        ASSERT_FALSE(transaction.Begin());
        three->SetRowsValue(transaction, AEUText(u"same"), true);
    }
    Vireo::DBTableProxy proxy(*file, patients);
    // Rows 1 to 3 are the run that was written. Row 4 lies just outside it and must not have taken
    // the value.
    for (int64_t row : { 1, 2, 3, 4 }) {
        Vireo::DBData value;
        proxy.GetField(RowID(row), firstField.field, 1, value);
        EXPECT_EQ(value.GetAsText().str(), row <= 3 ? u"same" : u"") << row;
    }
}


constexpr DescType kWindow = FourCharCode("cwin");
// Differs from the code of a table, 'cTBL', in its case alone, and the two name different classes;
// mixing them up still compiles.
constexpr DescType kLayout = FourCharCode("ctbl");

Reply CountOf(const AEDesc& container, DescType classID)
{
    // The container may be null, which counts the elements of the application.
    return Send("core", "cnte", { { keyDirectObject, container }, { FourCharCode("kocl"), AEValue(typeType, classID) } });
}

std::u16string Decimal(uint64_t n)
{
    const std::string s = std::to_string(n);
    return std::u16string(s.begin(), s.end());
}

int32_t Number(const Reply& reply)
{
    // Stays -1 when the value cannot be read as an integer, as after a failed event, so an error
    // is not taken for a count of 0.
    int32_t n = -1;
    AEDesc coerced;
    if (AECoerceDesc(&reply.value, typeSInt32, &coerced) == noErr)
        AEGetDescData(&coerced, &n, sizeof n);
    return n;
}

Reply Sort(const AEDesc& target, const AEDesc& fields, const AEDesc& orders)
{
    std::vector<std::pair<AEKeyword, AEDesc>> parameters = { { keyDirectObject, target } };
    // A null descriptor means leave this parameter out, which is not the same event as one
    // carrying a null parameter. That is how the tests send a sort without fields or without
    // orders.
    if (fields.descriptorType != typeNull)
        parameters.push_back({ FourCharCode("SRTE"), fields });
    if (orders.descriptorType != typeNull)
        parameters.push_back({ FourCharCode("SRTT"), orders });
    return Send("DATA", "SORT", parameters);
}

// The window's records' values of a field, in found-set order.
std::vector<std::u16string> Column(Vireo::DBFileUser& file, Vireo::TNWindowModel& window, const std::u16string& name)
{
    Vireo::DBRowSetPtr found = OSLRecord::FoundSet(window);
    Vireo::DBTableProxy proxy(file, found->GetProxy().GetAlias());
    // The name is looked up in the table behind the found set's occurrence, so this works for
    // fields of the window's own table, not for related ones.
    const uint64_t field = file.GetSchema().FindField(file.GetSchema().GetAliasTable(found->GetProxy().GetAlias()), name);
    std::vector<std::u16string> values;
    // Walks the found set in its current order, reading each value from the table, so that the
    // result shows both which records are found and how they are sorted.
    for (int64_t i = 0; i < found->GetRowCount(); ++i) {
        Vireo::DBRowKey rid;
        found->GetRowAt(i, rid);
        Vireo::DBData value;
        proxy.GetField(rid.Value(), field, 1, value);
        values.push_back(value.GetAsText().str());
    }
    return values;
}

TEST_F(WindowObjects, WindowsAreElementsOfTheApplicationAndTheirDocument)
{
    // Gives the window a known name, since the lookups by name below depend on it.
    window->SetWindowName(u"Praxis");
    const AEDesc first = Index(kWindow, AEDesc(), 1);
    EXPECT_EQ(Number(CountOf(AEDesc(), kWindow)), 1);
    EXPECT_EQ(Show(Get(Property(first, "pnam")).value), u"Praxis");
    EXPECT_EQ(Show(Get(Property(first, "pidx")).value), u"1");
    EXPECT_EQ(Get(Property(Named(kWindow, AEDesc(), u"Praxis"), "pnam")).error, 0);
    EXPECT_EQ(Get(Property(Named(kWindow, AEDesc(), u"Nowhere"), "pnam")).error, errAENoSuchObject);
    EXPECT_EQ(Get(Property(Index(kWindow, AEDesc(), 2), "pnam")).error, errAENoSuchObject);
    const AEDesc document = Index(kDocument, AEDesc(), 1);
    EXPECT_EQ(Number(CountOf(document, kWindow)), 1);
    EXPECT_EQ(Show(Get(Property(Named(kWindow, document, u"Praxis"), "pidx")).value), u"1");

    // What belongs to a window goes to the front window and the file's
    // default window.
    const int32_t found = int32_t(window->GetRowCount());
    // The checks below use the second record and need at least one more.
    ASSERT_GT(found, 2);
    // The application, the window and the document are three containers that all end at the same
    // window, so their record counts must agree.
    for (const AEDesc& container : { AEDesc(), first, document })
        EXPECT_EQ(Number(CountOf(container, kRecord)), found);
    const int32_t fields = OMWindow::GetFieldCount(*window, kPatientForm);
    EXPECT_EQ(Number(CountOf(first, kField)), fields);
    // A window's cells are the fields of its layout times the records found, not times the records
    // or fields of the table.
    EXPECT_EQ(Number(CountOf(first, kCell)), fields * found);
    EXPECT_EQ(Number(CountOf(first, kLayout)), int32_t(window->GetFileUser().GetLayoutCatalog().Count()));

    // Cell F + 1 is the first field of the second record.
    Vireo::DBFieldSpec spec;
    short firstRep = 0, lastRep = 0;
    ASSERT_TRUE(OMWindow::GetIndexedField(*window, 1, kPatientForm, spec, firstRep, lastRep));
    // Only a field of the window's own occurrence has a plain field number in its id, which the
    // next check expects.
    ASSERT_EQ(spec.alias, patients);
    // Cells run through the fields of one record before the next: with F fields, cells 1 to F
    // belong to record 1, and F + 1 starts record 2.
    EXPECT_EQ(Show(Get(Property(Index(kCell, first, fields + 1), "ID  ")).value),
        u"{" + Decimal(RowID(2)) + u", " + Decimal(spec.field) + u"}");
    EXPECT_EQ(Show(Get(Property(Index(kRecord, first, 2), "ID  ")).value), Decimal(RowID(2)));
    EXPECT_EQ(Show(Get(Named(kCell, first, u"LastName")).value), u"Becker");
    // One past the last cell of the last record.
    EXPECT_EQ(Get(Index(kCell, first, fields * found + 1)).error, errAENoSuchObject);

    // Every record is one record object over the found set.
    const Reply every = Get(Property(Every(kRecord, first), "ID  "));
    // One request is answered by one list with an item for each record found.
    ASSERT_EQ(every.error, 0);
    long items = 0;
    AECountItems(&every.value, &items);
    EXPECT_EQ(items, found);

    EXPECT_EQ(Show(Get(Property(Index(kLayout, first, 2), "pnam")).value), u"Patient List");
    EXPECT_EQ(Show(Get(Property(Named(kLayout, document, u"Therapists"), "ID  ")).value), u"4");
    // Position 0 is accepted for a layout, but what it gives reports the class of a table, 'cTBL'.
    EXPECT_EQ(Show(Get(Property(Index(kLayout, first, 0), "pcls")).value), u"cTBL");
    // A property may itself be an object, so its specifier can be the container of another one:
    // the name of the current layout of the window.
    EXPECT_EQ(Show(Get(Property(Property(first, "pCLY"), "pnam")).value), u"Patient Form");
    EXPECT_EQ(Show(Get(Property(Property(first, "pCTB"), "pnam")).value), u"Patients");
    EXPECT_EQ(Show(Get(Property(Property(first, "pCRW"), "ID  ")).value), Decimal(RowID(1)));
}

TEST_F(WindowObjects, WindowBoundsAndVisibilityChangeTheWindow)
{
    const AEDesc first = Index(kWindow, AEDesc(), 1);
    // The order is top, left, bottom, right. This asks for 100 by 100 at 50, 60; the position is
    // taken over, while the size is raised to 288 high and 330 wide.
    const int16_t asked[4] = { 50, 60, 150, 160 };
    AEDesc rect;
    AECreateDesc(FourCharCode("qdrt"), asked, sizeof asked, &rect);
    ASSERT_EQ(Set(Property(first, "pbnd"), rect), 0);
    // A reference to the window's frame, so the check after the refused value below looks at the
    // current frame and not at a copy.
    const Vireo::XRect& frame = window->GetFrame();
    EXPECT_EQ(frame.top, 50);
    EXPECT_EQ(frame.left, 60);
    EXPECT_EQ(frame.Height(), 288) << "raised to the smallest window";
    EXPECT_EQ(frame.Width(), 330);
    EXPECT_EQ(Set(Property(first, "pbnd"), AEUText(u"wide")), errAETypeError);
    EXPECT_EQ(frame.Width(), 330);

    // Sends the flag as a one-byte Boolean descriptor and returns the error number of the event.
    const auto visible = [&](bool on) {
        const uint8_t flag = on;
        AEDesc value;
        AECreateDesc(typeBoolean, &flag, 1, &value);
        return Set(Property(first, "pvis"), value);
    };
    ASSERT_EQ(visible(true), 0);
    EXPECT_TRUE(window->IsVisible());
    ASSERT_EQ(visible(false), 0);
    EXPECT_FALSE(window->IsVisible());
    // A hidden window is still a document window of the application.
    EXPECT_EQ(Show(Get(Property(first, "pvis")).value), u"false");
    ASSERT_EQ(visible(true), 0);
    EXPECT_TRUE(window->IsVisible());

    // The name can be read but not written through scripting, although the engine's own
    // SetWindowName changes it.
    EXPECT_EQ(Set(Property(first, "pnam"), AEUText(u"Other")), errAENotModifiable);
    EXPECT_EQ(Show(Get(Property(first, "isfl")).value), u"false");
    // Only the program's windows zoom and print.
    EXPECT_EQ(Show(Get(Property(first, "pzum")).value), u"false");
    EXPECT_EQ(Send("aevt", "pdoc", { { keyDirectObject, first } }).error, errAEEventFailed);
    EXPECT_EQ(Send("aevt", "pdoc", { { keyDirectObject, Index(kDocument, AEDesc(), 1) } }).error, 0)
        << "a document's print is not told";
}

TEST_F(WindowObjects, LayoutsOfAWindowShowItsRecordsAndSwitchIt)
{
    const AEDesc first = Index(kWindow, AEDesc(), 1);
    // Names whatever layout is current when an event resolves it. After the switch below the same
    // specifier therefore stands for the new layout.
    const AEDesc current = Property(first, "pCLY");
    const Reply text = Get(Property(current, "pcnt"), typeChar);
    ASSERT_EQ(text.error, 0);
    const std::u16string shown = Show(text.value);
    // Returns stand between records and not after the last, so N records hold N - 1 of them.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), u'\r'), window->GetRowCount() - 1) << "one line a record";
    EXPECT_NE(shown.find(u"Becker"), std::u16string::npos);
    // Records of a layout are the window's, seen through that layout.
    EXPECT_EQ(Number(CountOf(Named(kLayout, first, u"Patient Form"), kRecord)), int32_t(window->GetRowCount()));
    // The count follows the layout that is named, although the window is showing the other one.
    EXPECT_EQ(Number(CountOf(Named(kLayout, first, u"Patient List"), kField)), OMWindow::GetFieldCount(*window, 2));

    EXPECT_EQ(Set(Property(current, "pnam"), AEUText(u"Renamed")), errAENotModifiable);
    // The new value is a specifier of a layout, not a name or a number; setting the property makes
    // the window change over.
    ASSERT_EQ(Set(current, Named(kLayout, first, u"Patient List")), 0);
    EXPECT_EQ(window->GetLayoutKey(), 2u);
    EXPECT_EQ(Show(Get(Property(current, "pnam")).value), u"Patient List");
    // A record is no layout to switch to.
    EXPECT_EQ(Set(current, Index(kRecord, first, 1)), errAEEventNotHandled);
    // The refused value left the layout chosen before.
    EXPECT_EQ(window->GetLayoutKey(), 2u);
    // The current cell of a layout the window does not show is none.
    EXPECT_NE(Get(Property(Named(kLayout, first, u"Patient Form"), "pCCL")).error, 0);

    // As a layout record: its name with its records' text.
    const Reply record = Get(Property(current, "pcnt"), kLayout);
    ASSERT_EQ(record.error, 0);
    AEDesc name, data;
    // Asked for as 'ctbl', the contents come as a record with keys, and each part is fetched by
    // its key and not by position.
    ASSERT_EQ(AEGetKeyDesc(&record.value, FourCharCode("pnam"), typeWildCard, &name), noErr);
    EXPECT_EQ(Show(name), u"Patient List");
    ASSERT_EQ(AEGetKeyDesc(&record.value, FourCharCode("data"), typeWildCard, &data), noErr);
    EXPECT_NE(Show(data).find(u"Becker"), std::u16string::npos);

    // With no records found there is no text, and nothing to write to.
    Vireo::DBRowSetPtr none;
    Vireo::RefCountedObjPtr<Vireo::TNEngineRowSet> empty;
    Vireo::DBTableProxy proxy(*file, patients);
    // An empty set of records is built in two steps, first as a row set over the table, then
    // wrapped in the engine row set that a window takes.
    ASSERT_FALSE(Vireo::DBRowSet::FromRecords(proxy, {}, none));
    ASSERT_FALSE(Vireo::TNEngineRowSet::FromRows(none, empty));
    window->SetRowSet(empty);
    const Reply nothing = Get(Property(current, "pcnt"), typeChar);
    // Reading from an empty found set succeeds with a null value, whereas writing to it is an
    // error.
    EXPECT_EQ(nothing.error, 0);
    EXPECT_EQ(nothing.value.descriptorType, typeNull);
    EXPECT_EQ(Set(Property(current, "pcnt"), AEUText(u"all")), errAENoSuchObject) << "the engine's 101";
}

TEST_F(WindowObjects, SortingAWindowOrdersItsFoundSet)
{
    const AEDesc first = Index(kWindow, AEDesc(), 1);
    const AEDesc layout = Property(first, "pCLY");
    // The order before any sort, needed again at the end to show that unsorting brings it back.
    const std::vector<std::u16string> created = Column(*file, *window, u"LastName");
    // Orders are numbers sent as enumerations: 1 sorts ascending, 2 descending, 4 by the value
    // list of the field.
    const auto order = [](int32_t n) { return AEValue(typeEnumerated, n); };
    const AEDesc lastName = Named(kField, first, u"LastName");
    // The engine's collation orders names; descending is ascending reversed.
    ASSERT_EQ(Sort(layout, lastName, order(1)).error, 0);
    const std::vector<std::u16string> ascending = Column(*file, *window, u"LastName");
    // Makes sure the sort moved something; otherwise the checks that follow could pass on an
    // untouched window.
    EXPECT_NE(ascending, created);
    ASSERT_EQ(Sort(layout, lastName, order(2)).error, 0);
    std::vector<std::u16string> names = Column(*file, *window, u"LastName");
    // Comparing one list backwards with the other needs no second collation in the test. With both
    // ends given for each list, a difference in length fails as well.
    EXPECT_TRUE(std::equal(names.rbegin(), names.rend(), ascending.begin(), ascending.end())) << "descending";

    // Two fields with one order sort both by it.
    ASSERT_EQ(Sort(layout, List({ Named(kField, first, u"InsuranceCarrier"), lastName }), List({ order(1) })).error, 0);
    const std::vector<std::u16string> carriers = Column(*file, *window, u"InsuranceCarrier");
    // One order was given for two fields. The first field has to be in ascending order over the
    // whole found set; the last name only decides among equal carriers.
    EXPECT_TRUE(std::is_sorted(carriers.begin(), carriers.end()));

    // By the value list the field shows: its order, not the alphabet.
    ASSERT_EQ(Sort(layout, Named(kField, first, u"InsuranceCarrier"), order(4)).error, 0);
    const std::vector<std::u16string> byList = Column(*file, *window, u"InsuranceCarrier");
    const std::vector<std::u16string> listed = { u"AOK", u"BARMER", u"DAK", u"IKK", u"TK" };
    // The rank is the position in the expected list: DAK gives 2, and a value that is not in the
    // list gives 5, which puts it behind all the others.
    const auto rank = [&](const std::u16string& v) { return std::find(listed.begin(), listed.end(), v) - listed.begin(); };
    EXPECT_TRUE(std::is_sorted(byList.begin(), byList.end(), [&](auto& a, auto& b) { return rank(a) < rank(b); }));
    // Remembers the order after the last good sort, so that a refused sort can be shown to have
    // moved nothing.
    names = Column(*file, *window, u"LastName");
    EXPECT_EQ(Sort(layout, Named(kField, first, u"FirstName"), order(4)).error, -10017) << "shows no value list";
    EXPECT_EQ(Column(*file, *window, u"LastName"), names) << "sorts nothing";
    EXPECT_EQ(Sort(layout, Index(kRecord, first, 1), order(1)).error, errAEWrongDataType);
    EXPECT_EQ(Sort(layout, AEDesc(), AEDesc()).error, 0) << "no fields: an empty sort";

    // Sorting the window itself shows its records unsorted.
    ASSERT_EQ(Sort(first, AEDesc(), AEDesc()).error, 0);
    // With the window as target, and not its layout, the records return to the order from before
    // the first sort.
    EXPECT_EQ(Column(*file, *window, u"LastName"), created);
    // The application sorts its front window's current layout.
    ASSERT_EQ(Sort(AEDesc(), lastName, order(1)).error, 0);
    // No target was named, so the front window's current layout was sorted, with the same result
    // as when it was named.
    EXPECT_EQ(Column(*file, *window, u"LastName"), ascending);
}

TEST_F(WindowObjects, WindowRecordsAreFoundMergedAndMade)
{
    const AEDesc first = Index(kWindow, AEDesc(), 1);
    // The found set's size is held against the window again after the two searches by script.
    const int64_t found = window->GetRowCount();
    const AEDesc becker = AESpec(kRecord, first, formTest, Compare("=   ", u"LastName", u"Becker"));
    EXPECT_EQ(Show(Get(Property(becker, "ID  ")).value), Decimal(RowID(1)));
    const AEDesc nobody = AESpec(kRecord, first, formTest, Compare("=   ", u"LastName", u"Nobody"));
    EXPECT_EQ(Get(Property(nobody, "ID  ")).error, errAEEventNotHandled);
    EXPECT_EQ(window->GetRowCount(), found) << "a find through a script leaves the found set";

    const Reply made = Send("core", "crel",
        { { FourCharCode("kocl"), AEValue(typeType, kRecord) }, { FourCharCode("insh"), first } });
    ASSERT_EQ(made.error, 0);
    // A record made in the window joins its found set at once, so the window and the script count
    // one more.
    EXPECT_EQ(window->GetRowCount(), found + 1);
    EXPECT_EQ(Number(CountOf(first, kRecord)), int32_t(found + 1));
}

constexpr DescType kRequest = FourCharCode("cRQT");

AEDesc Flag(bool on)
{
    // A Boolean descriptor holds a single byte, so the flag is stored as one before its address is
    // passed on.
    const uint8_t flag = on;
    AEDesc value;
    AECreateDesc(typeBoolean, &flag, 1, &value);
    return value;
}

Reply MakeRequest(const AEDesc& window, const std::vector<std::pair<AEKeyword, AEDesc>>& more = {})
{
    // Class and place are sent with every request; more adds the optional parts, such as starting
    // data or the omit flag, behind them.
    std::vector<std::pair<AEKeyword, AEDesc>> parameters
        = { { FourCharCode("kocl"), AEValue(typeType, kRequest) }, { FourCharCode("insh"), window } };
    parameters.insert(parameters.end(), more.begin(), more.end());
    return Send("core", "crel", parameters);
}

TEST_F(WindowObjects, FindRequestsAreMadeOmittedAndDeleted)
{
    // Requests exist in find mode only, so the mode is changed first. It starts with one request,
    // which all the counts below include.
    ASSERT_FALSE(window->SetUserMode(Vireo::DataEntryView::kFindMode));
    const AEDesc first = Index(kWindow, AEDesc(), 1);
    // A reference to the window's own cursor, so it shows each change made by an event without
    // being fetched again.
    const Vireo::DBRequestCursor& requests = window->GetRequestCursor();
    ASSERT_EQ(Number(CountOf(first, kRequest)), 1);

    // The reply names the new request so that it resolves again.
    const Reply omitted = MakeRequest(first, { { FourCharCode("prdt"), Flag(true) } });
    ASSERT_EQ(omitted.error, 0);
    // The specifier from the reply is used as a container here, which works only if it can be
    // resolved on its own.
    EXPECT_EQ(Show(Get(Property(omitted.value, "pOMT")).value), u"true");
    ASSERT_EQ(MakeRequest(first).error, 0);
    // The one from entering find mode, the omitting one and the plain one.
    ASSERT_EQ(requests.GetRequestCount(), 3u);
    EXPECT_EQ(window->GetRowCount(), 3) << "the window shows its requests";
    // A request whose data the requests cannot take is not kept.
    const std::u16string tooLong(Vireo::DBRequestCursor::kMaxText + 1, u'x');
    EXPECT_NE(MakeRequest(first, { { FourCharCode("data"), List({ AEUText(tooLong) }) } }).error, 0);
    // The request was made before its data was refused, and it is taken away again.
    EXPECT_EQ(requests.GetRequestCount(), 3u);
    EXPECT_EQ(Show(Get(Property(Every(kRequest, first), "pOMT")).value), u"{false, true, false}");
    EXPECT_EQ(Show(Get(Property(Index(kRequest, first, 2), "pbst")).value), u"list");
    EXPECT_EQ(Get(Index(kRequest, first, 4)).error, errAENoSuchObject);
    // The application and a layout of the window count the window's requests.
    EXPECT_EQ(Number(CountOf(AEDesc(), kRequest)), 3);
    EXPECT_EQ(Number(CountOf(Named(kLayout, first, u"Patient Form"), kRequest)), 3);
    // Showing a request makes it the current one.
    ASSERT_EQ(window->GetCursor(), 0);
    ASSERT_EQ(Send("misc", "mvis", { { keyDirectObject, Index(kRequest, first, 2) } }).error, 0);
    EXPECT_EQ(window->GetUserMode(), Vireo::DataEntryView::kFindMode);
    // Request 2 is at cursor position 1, counted from 0.
    EXPECT_EQ(window->GetCursor(), 1);

    // The list is spread over the run: request 2 gets false and request 3 true. The cursor counts
    // from 0 and knows them as 1 and 2.
    ASSERT_EQ(Set(Property(Range(kRequest, first, 2, 3), "pOMT"), List({ Flag(false), Flag(true) })), 0);
    EXPECT_FALSE(requests.GetOmitState(1));
    EXPECT_TRUE(requests.GetOmitState(2));
    // One value that is no flag changes none of them.
    EXPECT_EQ(Set(Property(Range(kRequest, first, 1, 2), "pOMT"), List({ Flag(true), AEUText(u"maybe") })),
        errAETypeError);
    // The first value of the list was a proper flag, yet request 1 did not take it, so the whole
    // list is checked before anything is written.
    EXPECT_FALSE(requests.GetOmitState(0));
    // Records have no omitted state.
    EXPECT_NE(Get(Property(Index(kRecord, first, 1), "pOMT")).error, 0);
    EXPECT_EQ(Set(Property(Index(kRecord, first, 1), "pOMT"), Flag(true)), errAENoSuchObject);

    // Requests are not duplicated; they are deleted while one is left.
    EXPECT_EQ(Send("core", "clon", { { keyDirectObject, Index(kRequest, first, 1) } }).error, errAEEventFailed);
    // With requests 1 and 2 gone, the third moves up to index 0 and brings along the omit state it
    // was given above. That is how the next check knows which one survived.
    EXPECT_EQ(Send("core", "delo", { { keyDirectObject, Range(kRequest, first, 1, 2) } }).error, 0);
    ASSERT_EQ(requests.GetRequestCount(), 1u);
    EXPECT_TRUE(requests.GetOmitState(0)) << "the third is left";
    // A window in find mode keeps at least one request, so deleting the last one fails and leaves
    // it in place.
    EXPECT_NE(Send("core", "delo", { { keyDirectObject, Index(kRequest, first, 1) } }).error, 0);
    EXPECT_EQ(requests.GetRequestCount(), 1u);
    EXPECT_EQ(window->GetRowCount(), 1);
}

TEST_F(WindowObjects, CellsOfFindRequestsAreTheirCriteria)
{
    ASSERT_FALSE(window->SetUserMode(Vireo::DataEntryView::kFindMode));
    const AEDesc first = Index(kWindow, AEDesc(), 1);
    const Vireo::DBRequestCursor& requests = window->GetRequestCursor();
    Vireo::DBFieldSpec firstField, lastName, date;
    short firstRep = 0, lastRep = 0;
    ASSERT_TRUE(OMWindow::GetIndexedField(*window, 1, kPatientForm, firstField, firstRep, lastRep));
    ASSERT_TRUE(OMWindow::GetNamedField(*window, u"LastName", kPatientForm, lastName, firstRep, lastRep));
    ASSERT_TRUE(OMWindow::GetNamedField(*window, u"Appointments::Date", kPatientForm, date, firstRep, lastRep));
    // Looks a criterion up in the engine and not through scripting. The occurrence is 0 for fields
    // of the window's own table and the alias for related ones. "-" stands for no criterion, which
    // differs from a criterion with an empty text.
    const auto criterion = [&](size_t request, const Vireo::DBFieldSpec& spec, uint64_t occurrence) {
        const int at = requests.FindCriterion(request, spec.field, 1, occurrence);
        return at < 0 ? std::u16string(u"-") : requests.GetRequests()[request].criteria[size_t(at)].text.str();
    };

    // A new request takes its data field by field in layout order.
    ASSERT_EQ(MakeRequest(first, { { FourCharCode("data"), List({ AEUText(u"x*") }) } }).error, 0);
    // One item of data goes to the first field of the layout, in the request just made, which is
    // index 1.
    EXPECT_EQ(criterion(1, firstField, 0), u"x*");
    // In find mode a cell by name is the first request's.
    ASSERT_EQ(Set(Named(kCell, first, u"LastName"), AEUText(u"Becker")), 0);
    // No request was named, so the cell of request 1 was meant, as a cell without a record means
    // record 1 in browse mode.
    EXPECT_EQ(criterion(0, lastName, 0), u"Becker");
    EXPECT_EQ(Show(Get(Named(kCell, first, u"LastName")).value), u"Becker");
    // A field of a portal is a criterion on its occurrence.
    const AEDesc second = Index(kRequest, first, 2);
    ASSERT_EQ(Set(Named(kCell, second, u"Appointments::Date"), AEUText(u"1/1/2020")), 0);
    // The criterion is filed under the portal's occurrence; looked up with occurrence 0, as in the
    // next line, the same field has none.
    EXPECT_EQ(criterion(1, date, date.alias), u"1/1/2020");
    EXPECT_EQ(criterion(1, date, 0), u"-");

    // A cell over both requests spreads a list and reads one value each.
    const AEDesc names = Named(kCell, Every(kRequest, first), u"LastName");
    ASSERT_EQ(Set(names, List({ AEUText(u"A"), AEUText(u"B") })), 0);
    EXPECT_EQ(criterion(0, lastName, 0), u"A");
    EXPECT_EQ(criterion(1, lastName, 0), u"B");
    EXPECT_EQ(Show(Get(Property(names, "pcnt")).value), u"{A, B}");
    ASSERT_EQ(Set(names, AEUText(u"")), 0) << "an empty value clears the criterion";
    EXPECT_EQ(criterion(0, lastName, 0), u"-");
    EXPECT_EQ(criterion(1, lastName, 0), u"-");

    // A request's value lists its layout's fields.
    const Reply values = Get(Property(second, "pcnt"));
    ASSERT_EQ(values.error, 0);
    long count = 0;
    AECountItems(&values.value, &count);
    // Fields without a criterion have their place in the list too, so an item's index is the
    // field's position on the layout.
    EXPECT_EQ(count, OMWindow::GetFieldCount(*window, kPatientForm));
    AEDesc item;
    ASSERT_EQ(AEGetNthDesc(&values.value, 1, typeWildCard, nullptr, &item), noErr);
    EXPECT_EQ(Show(item), u"x*");
    const Reply text = Get(Property(second, "pcnt"), typeChar);
    ASSERT_EQ(text.error, 0);
    // The first field's text and the tab that parts it from the next field: three characters.
    EXPECT_EQ(Show(text.value).substr(0, 3), u"x*\t");
    // Whose clauses are finds over records, not over requests.
    EXPECT_EQ(Get(AESpec(kRecord, second, formTest, Compare("=   ", u"LastName", u"Becker"))).error,
        errAEEventNotHandled);

    // The criteria find the records they describe.
    ASSERT_EQ(Set(Named(kCell, Index(kRequest, first, 1), u"LastName"), AEUText(u"Becker")), 0);
    // Requests are alternatives, so the second one, with criteria of its own, would have a say in
    // the find. It is removed to leave the last name as the only condition.
    ASSERT_EQ(Send("core", "delo", { { keyDirectObject, second } }).error, 0);
    ASSERT_FALSE(window->GetDataEntryModel().FindRecords());
    const std::vector<std::u16string> found = Column(*file, *window, u"LastName");
    // all_of is true for an empty range, so an empty result has to be ruled out first.
    ASSERT_FALSE(found.empty());
    EXPECT_TRUE(std::all_of(found.begin(), found.end(), [](const auto& name) { return name == u"Becker"; }));
}

// A menu bar of two menus: the application menu and Tools with a command,
// a separator and an item without a command.
class MenuObjects : public PrimaryCopy {
protected:
    void SetUp() override
    {
        PrimaryCopy::SetUp();
        bar = static_cast<CMacMenuBar*>(MAC_RUNTIME_CLASS(XMenuBar)->CreateObject());
        // The first argument is the menu's ID, by which scripts can ask for it; InsertCommand
        // takes the text, the command number and a position counted from 0.
        XMenu* application = XMenu::Create(1, u"Nova");
        application->InsertCommand(u"About", 49153, 0);
        XMenu* tools = XMenu::Create(300, u"Tools");
        tools->InsertCommand(u"Alpha", 49316, 0);
        tools->InsertCommand(u"-", 0, 1);
        tools->InsertCommand(u"Beta", kMacNoCommand, 2);
        // Item 4 holds the sub-menu 301.
        XMenu* more = XMenu::Create(301, u"More");
        more->InsertCommand(u"Gamma", 49317, 0);
        // The item that opens the sub-menu carries the sub-menu's ID, 301, where other items have
        // a command. Position 3 makes it item 4 for scripts.
        tools->InsertCommand(u"More", 301, 3);
        // The sub-menu is tied in at three levels: under the native item, in the parent menu and,
        // below, in the bar with its parent given. The lookups through Tools rely on it being
        // there.
        tools->GetNativeMenu()->itemAtIndex(3)->setSubmenu(NSRef<NSMenu>(more->GetNativeMenu()));
        tools->AddSubMenu(more);
        bar->InstallMenu(application, 0, nullptr);
        bar->InstallMenu(tools, 0, nullptr);
        bar->InstallMenu(more, -1, tools);
        // The bar that was current before is kept, for TearDown to put back.
        previous = CMacMenuBar::SetCurrentMenuBar(bar);
    }
    void TearDown() override
    {
        // The former bar is made current again before this one is destroyed, so the program is not
        // left with a destroyed bar as its current one. This also holds after a test that has set
        // no bar at all.
        CMacMenuBar::SetCurrentMenuBar(previous);
        bar->Destroy();
        PrimaryCopy::TearDown();
    }

    // Made in SetUp and ended by Destroy in TearDown; the other pointer is only borrowed.
    CMacMenuBar* bar = nullptr;
    CMacMenuBar* previous = nullptr;
};

TEST_F(MenuObjects, MenusAndItemsAreReadFromTheMenuBar)
{
    constexpr DescType kMenu = FourCharCode("cmnu");
    constexpr DescType kItem = FourCharCode("cmen");
    // Three menus were installed, but the sub-menu is not an element of the application.
    EXPECT_EQ(Number(CountOf(AEDesc(), kMenu)), 2);
    // The application menu answers with the character F8FF, the Apple sign, and not with the title
    // it was created with.
    EXPECT_EQ(Show(Get(Property(Index(kMenu, AEDesc(), 1), "pnam")).value), u"\uF8FF");
    const AEDesc tools = Named(kMenu, AEDesc(), u"Tools");
    EXPECT_EQ(Show(Get(Property(AESpec(kMenu, AEDesc(), formUniqueID, AEValue(typeSInt32, 300)), "pnam")).value), u"Tools");
    // 302 is an ID that no menu of this bar has.
    EXPECT_EQ(Get(Property(AESpec(kMenu, AEDesc(), formUniqueID, AEValue(typeSInt32, 302)), "pnam")).error, errAENoSuchObject);
    EXPECT_EQ(Number(CountOf(tools, kItem)), 4);
    EXPECT_EQ(Number(CountOf(tools, kMenu)), 0) << "sub-menus are not counted";
    // A menu inside a menu is counted by the item it hangs on, so the only sub-menu of Tools is
    // its menu 4, not its menu 1.
    EXPECT_EQ(Show(Get(Property(Index(kMenu, tools, 4), "pnam")).value), u"More");
    EXPECT_EQ(Show(Get(Property(Index(kItem, Named(kMenu, tools, u"more"), 1), "pnam")).value), u"Gamma");
    EXPECT_EQ(Get(Property(Index(kMenu, tools, 1), "pnam")).error, errAENoSuchObject);
    // The name does find an item, but one without a sub-menu, so the error is about the type and
    // not about a missing object.
    EXPECT_EQ(Get(Property(Named(kMenu, tools, u"Alpha"), "pnam")).error, errAEWrongDataType);

    struct Case {
        AEDesc item;
        DescType property;
        std::u16string value;
        int32_t error;
    };
    // Beta has no command. Asked for by position it is not found, yet by name, in whatever case,
    // it answers with its position 3 and with -11264, which is kMacNoCommand read back. The
    // separator is an item as well and has a name.
    const Case cases[] = {
        { Index(kItem, tools, 1), FourCharCode("pnam"), u"Alpha", 0 },
        { Index(kItem, tools, 1), FourCharCode("itmn"), u"1", 0 },
        { Index(kItem, tools, 2), FourCharCode("pnam"), u"-", 0 },
        { Index(kItem, tools, 3), FourCharCode("pnam"), u"", errAENoSuchObject },
        { Named(kItem, tools, u"beta"), FourCharCode("ID  "), u"-11264", 0 },
        { Named(kItem, tools, u"beta"), FourCharCode("itmn"), u"3", 0 },
        { Every(kItem, tools), FourCharCode("pnam"), u"", errAENoSuchObject },
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // Property takes its code as a literal of four letters; here the code is a variable, so
        // the specifier is built directly.
        const Reply reply = Get(AESpec(typeProperty, c.item, formPropertyID, AEValue(typeType, c.property)));
        EXPECT_EQ(reply.error, c.error) << "case " << i;
        if (!c.error) {
            EXPECT_EQ(Show(reply.value), c.value) << "case " << i;
        }
    }

    // Scripts change no menu.
    EXPECT_EQ(Set(Property(tools, "pnam"), AEUText(u"Other")), 0);
    // Setting the title reported success above, so only reading it again shows that nothing was
    // changed.
    EXPECT_EQ(Show(Get(Property(tools, "pnam")).value), u"Tools");
    EXPECT_EQ(Set(Property(tools, "enbl"), AEUText(u"maybe")), errAETypeError);
    EXPECT_EQ(Set(Property(tools, "ID  "), AEValue(typeSInt32, 7)), errAENotModifiable);
    EXPECT_EQ(Set(Property(Index(kItem, tools, 1), "pnam"), AEUText(u"Gamma")), errAEEventFailed);
    const Reply made = Send("core", "crel",
        { { FourCharCode("kocl"), AEValue(typeType, kItem) }, { FourCharCode("insh"), tools },
            { FourCharCode("prdt"), AEUText(u"Gamma") } });
    EXPECT_EQ(made.error, errAEEventFailed);
    // The failed attempt to make an item added none.
    EXPECT_EQ(Number(CountOf(tools, kItem)), 4);
    // Without a document window no command is enabled to run.
    EXPECT_EQ(Send("misc", "menu", { { keyDirectObject, Index(kItem, tools, 1) } }).error, errAEEventFailed);

    // An item whose menu has left the bar answers nothing.
    CMacMenuBar::SetCurrentMenuBar(nullptr);
    EXPECT_EQ(Get(Property(Named(kMenu, AEDesc(), u"Tools"), "pnam")).error, errAENoSuchObject);
}
}
