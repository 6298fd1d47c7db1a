/*
 * Runs imports from text, dBASE, XML, Excel and other database files into a real database file,
 * then reads the file with sqlite3 itself, so a check does not depend on the code under test to
 * report what was stored. ImportTest makes the database and seeds one record; its Import gives
 * each call a new manager, applies the shared configure hook and leaves the manager in place for
 * the counts, error text and translator to be asked afterwards. The derived fixtures run SetUp of
 * the base first and then build their sources, mostly with Python libraries whose own reading
 * serves as the expectation in places. The usual path is to take the rows before, import, and
 * compare the rows after with the old ones plus the expected additions. Rows pile up within a
 * test, so the order of imports and cases matters.
 */
#include "LoopbackWebServer.h"
#include "TempDir.h"
#include "Stratum/DBFile.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBSession.h"
#include "Stratum/DBTableProxy.h"
#include "Trellis/TNImportDBaseTranslator.h"
#include "Trellis/TNImportExcel.h"
#include "Trellis/TNImportExcel2007Translator.h"
#include "Trellis/TNImportManager.h"
#include "Trellis/TNImportTextTranslator.h"
#include "Trellis/TNImportXMLTranslator.h"
#include "Trellis/TNTextCharset.h"
#include "Trellis/TNTranslationData.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <tuple>

using namespace Vireo;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// The bytes are a std::string and not a C string because many cases hold NUL bytes; those are
// built with an explicit length, as a plain literal would end at the first NUL.
struct CharsetCase {
    const char* name;
    std::string bytes;
    int16_t detected;
};

// Text in UTF-16 or UTF-32 of either byte order, without a mark.
std::string Wide(std::u16string_view text, size_t width, bool little)
{
    // Takes one code unit at a time and pads it with zero bytes to the width. U+00FC gives FC 00
    // for width 2 little-endian, 00 FC big-endian, FC 00 00 00 for width 4 little-endian and 00 00
    // 00 FC big-endian. Units are not joined into surrogate pairs, so text for width 4 has to stay
    // below U+10000.
    std::string out;
    for (char16_t c : text)
        for (size_t i = 0; i < width; ++i)
            out += char(little ? (i < 2 ? c >> (8 * i) : 0) : (width - 1 - i < 2 ? c >> (8 * (width - 1 - i)) : 0));
    return out;
}

TEST(TNTextCharset, DetectsTheSetOfAText)
{
    // A literal is split where a letter after a hex escape would be read as part of it: in "\xBF"
    // "abc" the a, b and c are hex digits, while the m of "\x89mile" is not and needs no split.
    const CharsetCase cases[] = {
        { "UTF-8 mark", "\xEF\xBB\xBF" "abc", TNTextCharset::kUTF8 },
        { "UTF-16 big-endian mark", std::string("\xFE\xFF\0a", 4), TNTextCharset::kUTF16BE },
        { "UTF-16 little-endian mark", std::string("\xFF\xFE" "a\0", 4), TNTextCharset::kUTF16LE },
        { "unmarked valid UTF-8 with a letter above 127", "\xC3\x89mile", TNTextCharset::kUTF8 },
        { "plain ASCII", "Emile", TNTextCharset::kWindows },
        { "8-bit text that is not UTF-8", "\xC9mile", TNTextCharset::kWindows },
        { "overlong UTF-8", "\xC0\xAF", TNTextCharset::kWindows },
        { "UTF-8 cut in a letter", "ab\xC3", TNTextCharset::kWindows },
        { "encoded surrogate", "\xED\xA0\x80", TNTextCharset::kWindows },
        { "UTF-32 little-endian mark", std::string("\xFF\xFE\0\0", 4) + Wide(u"a", 4, true), TNTextCharset::kUTF32 },
        { "UTF-32 big-endian mark", std::string("\0\0\xFE\xFF", 4) + Wide(u"a", 4, false),
            TNTextCharset::kUTF32Swapped },
        { "unmarked UTF-16 little-endian", Wide(u"Id,Name\nM\u00FCller", 2, true), TNTextCharset::kUTF16LE },
        { "unmarked UTF-16 big-endian", Wide(u"Id,Name\nM\u00FCller", 2, false), TNTextCharset::kUTF16BE },
        { "unmarked UTF-16 of one value", Wide(u"M\u00FCller", 2, false), TNTextCharset::kUTF16BE },
        // U+4E00 has a zero byte where Latin letters have none; the line
        // breaks still tell the order.
        { "unmarked UTF-16 with zeros on both sides", Wide(u"\u4E00\u4E8C,\u4E09\r\n", 2, true),
            TNTextCharset::kUTF16LE },
        { "8-bit text with a NUL byte", std::string("ab\0d\r\n", 6), TNTextCharset::kUndecided },
        { "an odd number of bytes with a NUL", std::string("a\0b", 3), TNTextCharset::kUndecided },
        { "a U+0000 unit", std::string("a\0\0\0", 4), TNTextCharset::kUndecided },
        { "an unpaired surrogate", Wide(u"a,b", 2, true) + std::string("\x00\xD8", 2), TNTextCharset::kUndecided },
    };
    // The doubtful cases turn on small details. C0 AF spells a slash in two bytes and ED A0 80
    // spells U+D800, both forbidden in UTF-8, so the 8-bit set is expected. In "ab", NUL, "d", CR,
    // LF the last two bytes fuse into 0A0D or 0D0A, a line break in neither order. The two
    // ideographs put a zero byte at an even offset, but CR LF as 0D 00 0A 00 is a line break only
    // when read little-endian.
    for (const auto& c : cases)
        EXPECT_EQ(TNTextCharset::Detect(c.bytes, TNTextCharset::kWindows), c.detected) << c.name;
}

// The stored codes: 3 is UTF-16 in this machine's order and 4 in the other,
// as the marks the recommended set comes from say.
TEST(TNTextCharset, MarksGiveTheirStoredCodes)
{
    // The numbers follow the machine and the converter names follow the bytes. FF FE is header 2
    // and code 3 on a little-endian machine, header 3 and code 4 on a big-endian one, and
    // "UTF-16LE" on both.
    const bool little = std::endian::native == std::endian::little;
    // A converter of nullptr marks the case without a mark, where no name is asked for because the
    // code is -1.
    const struct {
        std::string mark;
        int header;
        int16_t code;
        const char* converter;
    } cases[] = {
        { "\xEF\xBB\xBF", 1, 5, "UTF-8" },
        { "\xFF\xFE", little ? 2 : 3, little ? 3 : 4, "UTF-16LE" },
        { "\xFE\xFF", little ? 3 : 2, little ? 4 : 3, "UTF-16BE" },
        { std::string("\xFF\xFE\0\0", 4), little ? 4 : 5, little ? 11 : 12, "UTF-32LE" },
        { std::string("\0\0\xFE\xFF", 4), little ? 5 : 4, little ? 12 : 11, "UTF-32BE" },
        { "abc", 0, -1, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // The extra letter shows that only the start of the text is looked at. FF FE is also the
        // start of the UTF-32 mark FF FE 00 00, so the longer mark has to be told apart from the
        // shorter one followed by text.
        const int header = TNTextCharset::CheckForUnicodeHeader(c.mark + "x");
        EXPECT_EQ(header, c.header);
        // For "abc" the mark column holds plain text and not a mark, so the expected length is 0
        // and not its 3 bytes.
        EXPECT_EQ(TNTextCharset::HeaderLength(header), c.header ? c.mark.size() : 0u);
        EXPECT_EQ(TNTextCharset::CodeOfMark(header), c.code);
        if (c.converter) {
            EXPECT_STREQ(TNTextCharset::ConverterName(c.code), c.converter);
        }
    }
}

TEST(TNTextCharset, EveryCodeHasAConverterAndRoundTrips)
{
    // The sample stays within ASCII so that the narrowest 8-bit sets in the table can hold it; a
    // letter such as an umlaut would make the round trip depend on the set.
    for (const auto& entry : TNTextCharset::Table()) {
        std::string bytes;
        ASSERT_TRUE(TNTextCharset::Encode(u"Name 42", entry.code, bytes)) << entry.converter;
        unistring back;
        size_t bad = 0;
        ASSERT_TRUE(TNTextCharset::Decode(bytes, entry.code, back, bad)) << entry.converter;
        EXPECT_EQ(back.str(), u"Name 42") << entry.converter;
    }
    size_t bad = 0;
    unistring out;
    // The third result is the offset of the first byte that does not fit the set: o is at 0, k at
    // 1 and FF at 2.
    EXPECT_FALSE(TNTextCharset::Decode("ok\xFF" "x", TNTextCharset::kUTF8, out, bad));
    EXPECT_EQ(bad, 2u);
}

// A file with the table Appointments(Id number indexed, Patient text,
// Room text, Day date) holding one record.
class ImportTest : public ::testing::Test {
protected:
    // An Error is true when something failed, hence ASSERT_FALSE on the calls here. A fatal
    // failure in SetUp keeps the test body from running, so the tests can rely on user, table and
    // the field ids being set.
    void SetUp() override
    {
        ASSERT_FALSE(session.CreateFileUser(user, path, DBAuthenticationInfo(u"Admin", u"secret")));
        DBSchema& schema = user->GetSchema();
        // Creating the table yields two ids that are not interchangeable here: alias is what an
        // import's options take, and table is what the schema calls and the SQL names need.
        ASSERT_FALSE(schema.CreateTable(u"Appointments", table, &alias));
        DBFieldDefinition num, text, date;
        num.dataType = DBDataType::kNumber;
        num.options = DBFieldDefinition::kIndexed;
        date.dataType = DBDataType::kDate;
        ASSERT_FALSE(schema.CreateField(table, u"Id", num, id));
        ASSERT_FALSE(schema.CreateField(table, u"Patient", text, patient));
        ASSERT_FALSE(schema.CreateField(table, u"Room", text, room));
        ASSERT_FALSE(schema.CreateField(table, u"Day", date, day));
        // The seed goes through an import, so the header names pair the columns with the fields,
        // and each test starts with a manager left from this import and one row, { "1.0", "Seed",
        // "R0" }.
        ASSERT_EQ(Import("seed.csv", "Id,Patient,Room,Day\n1,Seed,R0,1/2/2024\n"), Error())
            << manager->GetErrorDetail().ToUTF8();
    }

    // Binary mode keeps CR LF and NUL bytes as given. The stream is a temporary that closes at the
    // end of its statement, so the bytes are on disk before the path is handed back. Writing the
    // same name again replaces the old content.
    std::filesystem::path Write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return dir / name;
    }

    // A new manager clears the counts, error detail and options of the import before. The table is
    // set ahead of configure so that configure can replace it, as the tests with KNewTable do. The
    // default type leaves the choice of translator to the manager.
    Error Import(const std::string& name, const std::string& bytes, QuadChar type = TNTranslationData::FTAllAvailable)
    {
        manager = std::make_unique<TNImportManager>(*user);
        manager->GetImportOptions().table = alias;
        if (configure)
            configure(manager->GetImportOptions());
        return manager->PerformImport(Write(name, bytes), type);
    }

    // The rows of a table as sqlite3 reads them from the file, in record order.
    Rows Read(const std::string& sql)
    {
        // A second, read-only connection sees only what the import has committed. SQL NULL comes
        // back as the word "NULL" to tell it from an empty string, and a number held as a real
        // prints with its fraction, which is why an Id of 2 is expected as "2.0".
        Rows rows;
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        // When the statement could not be prepared st stays null and the loop is passed over;
        // sqlite3_finalize and sqlite3_close both accept null, so the failure is reported without
        // a crash.
        while (st && sqlite3_step(st) == SQLITE_ROW) {
            rows.emplace_back();
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                auto* t = sqlite3_column_text(st, c);
                // The text belongs to the statement and lasts only until the next step, so it is
                // copied into the row at once.
                rows.back().push_back(t ? reinterpret_cast<const char*>(t) : "NULL");
            }
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        return rows;
    }

    // Gives Id, Patient and Room; Day is left out and has its own queries. Sorting by rid puts new
    // records after the old ones, which the tests count on when they append the expected rows to
    // the earlier ones.
    Rows Appointments()
    {
        return Read("SELECT " + DBSchema::ColumnName(id) + ", " + DBSchema::ColumnName(patient) + ", "
            + DBSchema::ColumnName(room) + " FROM " + DBSchema::TableName(table) + " ORDER BY rid");
    }

    // The order of these members matters. path is built from dir, and destruction runs backwards,
    // so manager, which was made from *user, goes before user, and user before session.
    tn::test::TempDir dir;
    std::filesystem::path path = dir / "Praxis.tnp12";
    DBSession session;
    DBFileUserPtr user;
    uint64_t table = 0, alias = 0, id = 0, patient = 0, room = 0, day = 0;
    // Runs on the options in each Import and stays set for later imports of the same test until it
    // is replaced, so a later plain import in that test still gets its changes.
    std::function<void(TNImportOptions&)> configure;
    // Holds the last import. Counts, error detail, options and translator have to be read before
    // the next Import replaces it, and pointers or references taken from it end there too.
    std::unique_ptr<TNImportManager> manager;
};

// The added rows have the shape that Appointments returns, so a column the source lacks is written
// as "NULL".
struct SourceCase {
    const char* name;
    std::string file;
    std::string bytes;
    QuadChar type;
    Rows added;
};

TEST_F(ImportTest, TextSourcesAddTheirRecords)
{
    // The expectations fix rules that differ by format. Quotes wrap values in comma text, with a
    // doubled quote standing for one, but are plain characters in tab text, where a vertical tab
    // becomes a CR. An empty value is stored as NULL. The merge file names Room before Id to show
    // that columns pair by name and not by place. The marked UTF-16 case is the 12 bytes of a mark
    // and "Id\n10", whose last record has no line break and still counts.
    const SourceCase cases[] = {
        { "comma with quotes, commas and CR LF", "a.csv",
            "Id,Patient,Room\r\n2,\"Berg, Anna\",\"R \"\"1\"\"\"\r\n3,Lind,\r\n", TNTranslationData::FTAllAvailable,
            { { "2.0", "Berg, Anna", "R \"1\"" }, { "3.0", "Lind", "NULL" } } },
        { "comma with a UTF-8 mark", "b.csv", "\xEF\xBB\xBFId,Patient\n4,\xC3\x89mile\n",
            TNTranslationData::FTCommaSep, { { "4.0", "\xC3\x89mile", "NULL" } } },
        { "comma in unmarked UTF-8", "c.csv", "Id,Patient\n5,Zo\xC3\xA9\n", TNTranslationData::FTCommaSep,
            { { "5.0", "Zo\xC3\xA9", "NULL" } } },
        { "comma in the 8-bit set", "d.csv", "Id,Patient\n6,Zo\xE9\n", TNTranslationData::FTCommaSep,
            { { "6.0", "Zo\xC3\xA9", "NULL" } } },
        { "quoted line break", "e.csv", "Id,Patient,Room\n7,\"two\nlines\",R7\n", TNTranslationData::FTCommaSep,
            { { "7.0", "two\nlines", "R7" } } },
        { "tab with a vertical tab inside a value", "f.tab", "Id\tPatient\tRoom\n8\ta\vb\t\"R8\"\n",
            TNTranslationData::FTTabSep, { { "8.0", "a\rb", "\"R8\"" } } },
        { "merge", "g.mer", "\"Room\",\"Id\"\r\n\"R9\",\"9\"\r\n", TNTranslationData::FTMerge,
            { { "9.0", "NULL", "R9" } } },
        { "UTF-16 little-endian with a mark", "h.csv", std::string("\xFF\xFEI\0d\0\n\0" "1\0" "0\0", 12),
            TNTranslationData::FTCommaSep, { { "10.0", "NULL", "NULL" } } },
        { "UTF-16 little-endian without a mark", "i.csv", Wide(u"Id,Patient\r\n11,M\u00FCller\r\n", 2, true),
            TNTranslationData::FTCommaSep, { { "11.0", "M\xC3\xBCller", "NULL" } } },
        { "UTF-16 big-endian without a mark", "j.tab", Wide(u"Id\tPatient\n12\tM\u00FCller\n", 2, false),
            TNTranslationData::FTTabSep, { { "12.0", "M\xC3\xBCller", "NULL" } } },
        { "UTF-32 little-endian with a mark", "k.csv",
            std::string("\xFF\xFE\0\0", 4) + Wide(u"Id,Patient\n13,M\u00FCller\n", 4, true),
            TNTranslationData::FTCommaSep, { { "13.0", "M\xC3\xBCller", "NULL" } } },
        { "UTF-32 big-endian with a mark", "l.csv",
            std::string("\0\0\xFE\xFF", 4) + Wide(u"Id,Patient\n14,M\u00FCller\n", 4, false),
            TNTranslationData::FTCommaSep, { { "14.0", "M\xC3\xBCller", "NULL" } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows are read anew for each case because the cases share one table; a case that
        // stores something wrong then fails alone without upsetting those after it.
        Rows before = Appointments();
        ASSERT_EQ(Import(c.file, c.bytes, c.type), Error()) << manager->GetErrorDetail().ToUTF8();
        Rows expected = before;
        expected.insert(expected.end(), c.added.begin(), c.added.end());
        EXPECT_EQ(Appointments(), expected);
        EXPECT_EQ(manager->GetAddedCount(), int64_t(c.added.size()));
    }
}

// Read in chunks so small that every character, CR LF and quote crosses an
// edge, a file stores what it stores read whole.
TEST_F(ImportTest, ChunkedReadingStoresWhatAWholeReadingStores)
{
    // The text mixes characters of two, three and four bytes, a CR LF inside quotes that belongs
    // to the value, CR LF outside quotes that ends a record, and doubled quotes. With chunks of 1,
    // 2 or 3 bytes the four-byte character cannot fit in one chunk, and 5 moves the edges to other
    // places.
    const std::string bytes = "Id,Patient,Room\r\n2,\"Berg,\r\nAnna\",Zo\xC3\xA9\r\n"
                              "3,\xE2\x82\xAC\xF0\x9D\x84\x9E,\"R \"\"1\"\"\"\r\n4,\"\",\r\n";
    const Rows added = { { "2.0", "Berg,\r\nAnna", "Zo\xC3\xA9" },
        { "3.0", "\xE2\x82\xAC\xF0\x9D\x84\x9E", "R \"1\"" }, { "4.0", "NULL", "NULL" } };
    for (size_t chunk : { size_t(0), size_t(1), size_t(2), size_t(3), size_t(5) }) {
        SCOPED_TRACE(::testing::Message() << "chunk " << chunk);
        TNImportTextTranslator::SetChunkSizeForTesting(chunk);
        Rows expected = Appointments();
        expected.insert(expected.end(), added.begin(), added.end());
        Error e = Import("edges.csv", bytes, TNTranslationData::FTCommaSep);
        // The size is set on the class and not on one translator, so it would carry over into
        // later imports. It is put back before the assertion, which may leave the test.
        TNImportTextTranslator::SetChunkSizeForTesting(0);
        ASSERT_EQ(e, Error()) << manager->GetErrorDetail().ToUTF8();
        EXPECT_EQ(Appointments(), expected);
    }
}

TEST_F(ImportTest, TheUsersCharacterSetWinsOverDetection)
{
    // The source is valid UTF-8, which detection would take as such. Read as the 8-bit set, C3 and
    // A9 become two letters, and each is stored as two bytes of UTF-8: C3 83 and C2 A9.
    configure = [](TNImportOptions& o) { o.characterSet = TNTextCharset::kWindows; };
    ASSERT_EQ(Import("a.csv", "Id,Patient\n2,Zo\xC3\xA9\n"), Error());
    EXPECT_EQ(Appointments().back()[1], "Zo\xC3\x83\xC2\xA9");
    // The translator outlives the import and can still be asked which set it used. The set is not
    // fixed here because the bytes left room for a choice; wide text is the opposite case.
    auto* text = dynamic_cast<TNImportTextTranslator*>(manager->GetTranslator());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->GetCharacterSetTaken(), TNTextCharset::kWindows);
    EXPECT_FALSE(text->IsCharacterSetFixed());
}

// Wide text is read in its own set whatever set is chosen, and no stored
// value holds a NUL.
TEST_F(ImportTest, WideTextIsReadInItsOwnSetWhateverIsChosen)
{
    const std::string sources[] = {
        Wide(u"Id,Patient\n2,Anna\n", 2, true),
        Wide(u"Id,Patient\n2,Anna\n", 2, false),
        std::string("\xFF\xFE\0\0", 4) + Wide(u"Id,Patient\n2,Anna\n", 4, true),
    };
    // -1 chooses no set. The three sets and three sources make nine imports of the same Id, and
    // each adds a row: the index on Id does not demand unique values, and an import that only adds
    // does not look for matches.
    for (int16_t set : { int16_t(-1), int16_t(TNTextCharset::kWindows), int16_t(TNTextCharset::kUTF8) }) {
        for (const std::string& bytes : sources) {
            SCOPED_TRACE(::testing::Message() << "set " << set << ", " << bytes.size() << " bytes");
            configure = [set](TNImportOptions& o) { o.characterSet = set; };
            Rows before = Appointments();
            ASSERT_EQ(Import("w.csv", bytes, TNTranslationData::FTCommaSep), Error()) << manager->GetErrorDetail().ToUTF8();
            EXPECT_EQ(manager->GetAddedCount(), 1);
            before.push_back({ "2.0", "Anna", "NULL" });
            EXPECT_EQ(Appointments(), before);
            auto* text = dynamic_cast<TNImportTextTranslator*>(manager->GetTranslator());
            ASSERT_TRUE(text);
            EXPECT_TRUE(text->IsCharacterSetFixed());
        }
    }
    // instr gives NULL for an empty field, and a NULL condition does not select a row, so fields
    // without a value do not count as holding a NUL.
    EXPECT_EQ(Read("SELECT count(*) FROM " + DBSchema::TableName(table) + " WHERE instr(" + DBSchema::ColumnName(patient)
                  + ", char(0)) > 0 OR instr(" + DBSchema::ColumnName(room) + ", char(0)) > 0"),
        (Rows { { "0" } }));
}

// The detail is only the start of the expected message, so the wording after it may change. A
// characterSet of -1 leaves the set unchosen.
struct BadCase {
    const char* name;
    std::string bytes;
    std::string detail;
    int16_t characterSet = -1;
};

TEST_F(ImportTest, BadInputStopsNamingFileAndLineAndAddsNothing)
{
    const BadCase cases[] = {
        { "unclosed quote", "Id,Patient\n2,a\n3,\"open\n4,b\n", "bad.csv, line 3: a quoted value is not closed" },
        { "text after a closing quote", "Id,Patient\n2,\"a\"b\n", "bad.csv, line 2: a quoted value is followed" },
        { "a number field given a word", "Id,Patient\n2,a\nnone,b\n", "bad.csv, line 3: the value for the field" },
        { "a date that is no date", "Id,Day\n2,1/2/2024\n3,13/45/2024\n", "bad.csv, line 3:" },
        { "bytes invalid in the chosen set", "Id,Patient\n2,a\n3,\xFF\n", "bad.csv, line 3: the text holds bytes",
            TNTextCharset::kUTF8 },
        { "NUL bytes of no certain UTF-16", std::string("Id,Patient\n2,a\0b\n", 16), "bad.csv: the text holds NUL bytes" },
        { "NUL bytes in a chosen 8-bit set", std::string("Id,Patient\n2,a\0b\n", 16), "bad.csv: the text holds NUL bytes",
            TNTextCharset::kWindows },
    };
    Rows before = Appointments();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int16_t set = c.characterSet;
        configure = [set](TNImportOptions& o) { o.characterSet = set; };
        Error e = Import("bad.csv", c.bytes);
        EXPECT_TRUE(e);
        EXPECT_EQ(manager->GetErrorDetail().ToUTF8().substr(0, c.detail.size()), c.detail);
        EXPECT_EQ(manager->GetAddedCount(), 0);
        EXPECT_EQ(Appointments(), before);
    }
}

TEST_F(ImportTest, UpdateMatchingOnIdChangesMatchesAndAddsTheRestOnlyWhenAsked)
{
    // Gives three records, 1, 2 and 3, so that the update file can hit two of them out of order,
    // leave one alone and bring an Id that is not there.
    ASSERT_EQ(Import("more.csv", "Id,Patient,Room\n2,Two,R2\n3,Three,R3\n"), Error());
    for (bool addRemaining : { false, true }) {
        SCOPED_TRACE(addRemaining);
        // The lambda refers to the loop variable, so it may only run during its own pass; it is
        // replaced before the import that follows the loop.
        configure = [&](TNImportOptions& o) {
            o.mode = TNImportOptions::kUpdateMatching;
            o.flags = addRemaining ? uint32_t(TNImportOptions::kAddRemaining) : 0u;
            // The map pairs with the columns by position, and the file has no row of names. The
            // third column is named in the map but not imported, so "ignored" and "Nine" must not
            // show up in Patient.
            o.map = { { id, TNImportFieldMapEntry::kMatch }, { room, TNImportFieldMapEntry::kImport },
                { patient, TNImportFieldMapEntry::kDoNotImport } };
        };
        ASSERT_EQ(Import("upd.csv", "3,R3b,ignored\n1,R1b,x\n9,R9,Nine\n"), Error()) << manager->GetErrorDetail().ToUTF8();
        // Both passes count two updates, though the second writes the values already there. Id 9
        // matches nothing: it is passed over in the first pass and added in the second.
        EXPECT_EQ(manager->GetUpdatedCount(), 2);
        EXPECT_EQ(manager->GetAddedCount(), addRemaining ? 1 : 0);
    }
    // The inner parentheses keep the macro from splitting its arguments at the commas between the
    // braces.
    EXPECT_EQ(Appointments(), (Rows { { "1.0", "Seed", "R1b" }, { "2.0", "Two", "R2" }, { "3.0", "Three", "R3b" },
                                  { "9.0", "NULL", "R9" } }));
    // Update mode without a map leaves no field marked to match on, which has to be refused with a
    // message that says so.
    configure = [&](TNImportOptions& o) { o.mode = TNImportOptions::kUpdateMatching; };
    EXPECT_TRUE(Import("upd.csv", "3,x\n"));
    EXPECT_NE(manager->GetErrorDetail().ToUTF8().find("match"), std::string::npos);
}

// The records an import stored, for the found set it shows: each once, in
// the order the source first stored it, by their ids as sqlite3 reads them.
TEST_F(ImportTest, TheStoredRecordsAreEachRecordOnceInTheOrderFirstStored)
{
    ASSERT_EQ(Import("more.csv", "Id,Patient,Room\n2,Two,R2\n3,Three,R3\n"), Error());
    struct Case {
        const char* what;
        bool matching;
        std::string bytes;
        std::vector<std::string> ids;
    };
    const Case cases[] = {
        { "added", false, "20,a\n21,b\n22,c\n", { "20.0", "21.0", "22.0" } },
        { "updated twice and added", true, "3,x\n1,y\n3,z\n9,w\n1,v\n2,u\n", { "3.0", "1.0", "9.0", "2.0" } },
        { "added, then updated", true, "10,a\n10,b\n3,c\n", { "10.0", "3.0" } },
        { "nothing repeated", true, "22,a\n21,b\n", { "22.0", "21.0" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        configure = [&](TNImportOptions& o) {
            o.map = { { id, c.matching ? TNImportFieldMapEntry::kMatch : TNImportFieldMapEntry::kImport },
                { room, TNImportFieldMapEntry::kImport } };
            // The plain case leaves mode and flags at the defaults of the new manager; nothing
            // remains from a matching case before it.
            if (c.matching) {
                o.mode = TNImportOptions::kUpdateMatching;
                o.flags = uint32_t(TNImportOptions::kAddRemaining);
            }
        };
        ASSERT_EQ(Import("stored.csv", c.bytes), Error()) << manager->GetErrorDetail().ToUTF8();
        // The manager reports record ids, while the cases are written in values of the Id field,
        // so the table is read once into a map from the one to the other.
        std::map<std::string, std::string> idOf;
        for (const auto& row : Read("SELECT rid, " + DBSchema::ColumnName(id) + " FROM " + DBSchema::TableName(table)))
            idOf[row[0]] = row[1];
        std::vector<std::string> stored;
        // A reported id without a row turns into "missing", so the comparison fails with a
        // readable value and the map is not filled with an empty entry.
        for (uint64_t rid : manager->GetStoredRecords())
            stored.push_back(idOf.count(std::to_string(rid)) ? idOf[std::to_string(rid)] : "missing");
        EXPECT_EQ(stored, c.ids);
    }
}

TEST_F(ImportTest, ANewTableTakesTheSourcesColumnsAndAUniqueName)
{
    // Replaces the alias that Import has just set, so the import makes its own table and
    // Appointments stays as it was.
    configure = [](TNImportOptions& o) { o.table = TNImportOptions::KNewTable; };
    // The file is called Appointments, a name the fixture's table already holds, so the first
    // import ends at "Appointments 2" and the second, finding that taken too, at "Appointments 3".
    for (const char* expectedName : { "Appointments 2", "Appointments 3" }) {
        ASSERT_EQ(Import("Appointments.csv", "Name,,Name\nA,B,C\nD\n"), Error()) << manager->GetErrorDetail().ToUTF8();
        // After the import the options no longer hold KNewTable: table has become an alias of the
        // table that was made, and looking it up must lead back to it.
        const TNImportOptions& o = manager->GetImportOptions();
        EXPECT_TRUE(o.madeNewTable);
        DBSchema& schema = user->GetSchema();
        uint64_t made = schema.FindTable(unistring::FromUTF8(expectedName));
        ASSERT_NE(made, 0u) << expectedName;
        EXPECT_EQ(schema.GetAliasTable(o.table), made);
        std::vector<std::string> names;
        for (uint64_t f : schema.GetFields(made)) {
            unistring name;
            EXPECT_FALSE(schema.GetFieldCatalog(made).GetMemberName(HBAbstractKey::Serial(f), name));
            names.push_back(name.ToUTF8());
        }
        // From the headings "Name", nothing and "Name", the empty one is named after its position,
        // f2, and the repeated one gets a number. The record "D" is shorter than the headings and
        // is still one of the two rows.
        EXPECT_EQ(names, (std::vector<std::string> { "Name", "f2", "Name 2" }));
        EXPECT_EQ(Read("SELECT * FROM " + DBSchema::TableName(made) + " ORDER BY rid").size(), 2u);
    }
    // A name that starts with a digit gets "Table" in front, a colon becomes an underscore, and a
    // name of a lone dot before the extension falls back to "Table".
    struct NameCase {
        const char* file;
        const char* name;
    } names[] = { { "2024 list.csv", "Table 2024 list" }, { "a/b:c.csv", "b_c" }, { "..csv", "Table" } };
    for (const auto& n : names) {
        // Only the last part of the path is used, since the file is written straight into dir:
        // "a/b:c.csv" becomes "b:c.csv", which explains the expected b_c.
        ASSERT_EQ(Import(std::filesystem::path(n.file).filename().string(), "x\n1\n"), Error()) << n.file;
        EXPECT_NE(user->GetSchema().FindTable(unistring::FromUTF8(n.name)), 0u) << n.file;
    }
}

TEST_F(ImportTest, ProgressIsReportedAndCancelAddsNothing)
{
    // The import has to be long enough to report at least three times, or the cancel would never
    // come; a handful of records could be done before that.
    std::string big = "Id,Patient\n";
    for (int i = 0; i < 3500; ++i)
        big += std::to_string(i + 2) + ",P" + std::to_string(i) + "\n";
    std::vector<std::pair<int64_t, int64_t>> reports;
    // Import cannot be used here, as the progress function has to be put on the manager between
    // making it and running it.
    manager = std::make_unique<TNImportManager>(*user);
    manager->GetImportOptions().table = alias;
    manager->SetProgress([&](int64_t done, int64_t end) {
        reports.emplace_back(done, end);
        // The report is added before the size is tested, so the first two calls go on with sizes 1
        // and 2, and the third returns false and cancels.
        return reports.size() < 3;
    });
    Rows before = Appointments();
    EXPECT_EQ(manager->PerformImport(Write("big.csv", big), TNTranslationData::FTCommaSep), TNImportManager::kCancelled);
    // Exactly three reports also means that the function is not called again once it has returned
    // false.
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_LT(reports[0].first, reports[1].first);
    EXPECT_LE(reports[2].first, reports[2].second);
    // Reports had already come in when the cancel was given, so this shows that a cancelled import
    // leaves none of its records behind.
    EXPECT_EQ(Appointments(), before);
    EXPECT_EQ(manager->GetAddedCount(), 0);
}

TEST_F(ImportTest, RecordsWiderThanTheMapAreCountedWithTheirLines)
{
    // Entries that give only the field leave the action at its default, and the map then covers
    // the first two columns of the source.
    configure = [&](TNImportOptions& o) { o.map = { { id }, { patient } }; };
    ASSERT_EQ(Import("wide.csv", "2,a\n3,b,extra\n4,c,\n5,d,e,f\n"), Error());
    EXPECT_EQ(manager->GetAddedCount(), 4);
    EXPECT_EQ(manager->GetLongRecordLines(), (std::vector<int64_t> { 2, 4 }));
}

TEST_F(ImportTest, UnknownTypesAndMissingFilesAreRefused)
{
    manager = std::make_unique<TNImportManager>(*user);
    manager->GetImportOptions().table = alias;
    EXPECT_TRUE(manager->PerformImport(dir / "absent.csv", TNTranslationData::FTCommaSep));
    EXPECT_NE(manager->GetErrorDetail().ToUTF8().find("absent.csv"), std::string::npos);
    // With no type given, the manager has to choose a translator itself, and nothing fits this
    // name and content. The same manager has just failed on the absent file, so it is also used
    // twice here.
    EXPECT_TRUE(manager->PerformImport(Write("x.bin", "data"), TNTranslationData::FTAllAvailable));
    EXPECT_EQ(Appointments().size(), 1u);
}

}

namespace {

// dBASE and workbook sources written by Python's dbf and openpyxl modules.
class ForeignImportTest : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        // A fatal assertion leaves only the function it stands in, so without this check the
        // set-up would go on after the base failed and use a database that is not there.
        if (HasFatalFailure())
            return;
        std::ofstream(dir / "make.py") << R"(
import datetime, sys, zipfile, dbf, openpyxl
out = sys.argv[1]
t = dbf.Table(out + '/visits.dbf', 'Id N(5,0); Patient C(20); Day D; Paid L', codepage='cp1252')
t.open(dbf.READ_WRITE)
t.append((2, 'Zo\u00e9', datetime.date(2024, 3, 1), True))
t.append((3, 'Gone', None, False))
t.append((4, 'Lind', None, None))
dbf.delete(t[1])
t.close()
wb = openpyxl.Workbook()
ws = wb.active
ws.title = 'Termine'
ws.append(['Id', 'Patient', 'Day'])
ws.append([2, 'Zo\u00e9', datetime.date(2024, 3, 1)])
ws.append([3, 'Berg, Anna', None])
ws.append([4.5, '=1+1', datetime.date(2024, 3, 1)])
wb.save(out + '/visits.xlsx')
with zipfile.ZipFile(out + '/visits.xlsx') as src, zipfile.ZipFile(out + '/dtd.xlsx', 'w') as dst:
    for item in src.infolist():
        data = src.read(item.filename)
        if item.filename == 'xl/worksheets/sheet1.xml':
            dtd = b'<!DOCTYPE worksheet [<!ENTITY x SYSTEM "file:///etc/passwd">]>'
            data = data.replace(b'?>', b'?>' + dtd, 1) if data.startswith(b'<?xml') else dtd + data
        dst.writestr(item, data)
)";
        // Debian's interpreter, which holds the packages the setup installs.
        std::string cmd = "/usr/bin/python3 '" + (dir / "make.py").string() + "' '" + dir.path().string() + "'";
        // A non-zero exit means that the interpreter or one of its modules failed. Stopping here
        // shows that as a set-up failure and not as a fault of an import.
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }

    std::string Slurp(const std::string& name)
    {
        // A missing file gives an empty string here and no failure, so a wrong name shows up only
        // in the checks that follow.
        std::ifstream in(dir / name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // The stored Day of the record with an Id, beside the Day the same text
    // gives through a comma-separated import.
    std::string Day(const std::string& idValue)
    {
        // The value goes into the query as a number, so "2" finds the Id stored as 2.0. "none" for
        // no record is kept apart from "NULL" for a record without a date.
        Rows r = Read("SELECT " + DBSchema::ColumnName(day) + " FROM " + DBSchema::TableName(table) + " WHERE "
            + DBSchema::ColumnName(id) + " = " + idValue);
        return r.empty() ? "none" : r[0][0];
    }
};

TEST_F(ForeignImportTest, DBaseRecordsAreAddedWithoutTheDeletedOne)
{
    ASSERT_EQ(Import("visits.dbf", Slurp("visits.dbf")), Error())
        << manager->GetErrorDetail().ToUTF8();
    // Three records were written and one was marked as deleted, so two are left.
    EXPECT_EQ(manager->GetAddedCount(), 2);
    Rows rows = Appointments();
    EXPECT_EQ(Rows(rows.begin() + 1, rows.end()), (Rows { { "2.0", "Zo\xC3\xA9", "NULL" }, { "4.0", "Lind", "NULL" } }));
    // The date is March 1, month first, the same day the script wrote. Comparing two stored values
    // means the test need not know how a date is kept in the file.
    ASSERT_EQ(Import("d.csv", "Id,Day\n99,3/1/2024\n"), Error());
    EXPECT_EQ(Day("2"), Day("99"));
    EXPECT_EQ(Day("4"), "NULL");
}

// A header that counts fewer records than the file holds: every record is
// read, as dbfread reads them.
TEST_F(ForeignImportTest, DBaseRecordsPastTheHeadersCountAreAdded)
{
    const std::string good = Slurp("visits.dbf");
    // Bytes 4 to 7 of a dBASE header are the record count, lowest byte first; the cases swap in 1
    // or 0 and keep the rest. The last one also leaves off the trailing 1A that marks the end, so
    // only the length of the data can tell where the records stop.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        { "count 1 of 3", good.substr(0, 4) + std::string("\x01\0\0\0", 4) + good.substr(8) },
        { "count 0 of 3", good.substr(0, 4) + std::string(4, '\0') + good.substr(8) },
        { "count 1 of 3 and no end marker", good.substr(0, 4) + std::string("\x01\0\0\0", 4)
                + good.substr(8, good.find_last_not_of('\x1A') + 1 - 8) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written ahead of the import because dbfread needs the file on disk; Import then writes
        // the same bytes under the same name.
        const std::filesystem::path file = Write("short.dbf", c.bytes);
        std::string count;
        {
            const std::string cmd = "/usr/bin/python3 -c 'import dbfread, sys; print(len(list(dbfread.DBF(sys.argv[1]))))' '"
                + file.string() + "'";
            // The count by dbfread checks the expectation independently: three records less the
            // deleted one is 2. The line keeps its line break, hence "2\n", and when Python prints
            // nothing the count stays empty and the comparison fails.
            FILE* p = popen(cmd.c_str(), "r");
            ASSERT_TRUE(p);
            char line[32] = {};
            if (fgets(line, sizeof line, p))
                count = line;
            pclose(p);
        }
        EXPECT_EQ(count, "2\n") << "dbfread's count";
        Rows before = Appointments();
        ASSERT_EQ(Import("short.dbf", c.bytes, TNTranslationData::FTDBase), Error()) << manager->GetErrorDetail().ToUTF8();
        EXPECT_EQ(manager->GetAddedCount(), 2);
        before.push_back({ "2.0", "Zo\xC3\xA9", "NULL" });
        before.push_back({ "4.0", "Lind", "NULL" });
        EXPECT_EQ(Appointments(), before);
    }
    // A record the end cuts short is refused, not dropped.
    const size_t recordLength = uint8_t(good[10]) | uint8_t(good[11]) << 8;
    std::string cut = good.substr(0, good.find_last_not_of('\x1A') + 1);
    // A record here takes 35 bytes: one for the deletion mark and 5, 20, 8 and 1 for the fields.
    // With the end marker removed, the first 34 bytes of the last record are added again, so the
    // table ends one byte short of a full record beyond the three the header counts.
    cut += cut.substr(cut.size() - recordLength, recordLength - 1);
    Rows before = Appointments();
    EXPECT_TRUE(Import("cut.dbf", cut, TNTranslationData::FTDBase));
    EXPECT_NE(manager->GetErrorDetail().ToUTF8().find("cut.dbf: the dBASE table ends inside a record"), std::string::npos)
        << manager->GetErrorDetail().ToUTF8();
    EXPECT_EQ(Appointments(), before);
}

TEST_F(ForeignImportTest, ALyingDBaseHeaderIsRefused)
{
    std::string good = Slurp("visits.dbf");
    // Each entry overwrites the bytes at one offset, and the detail is a part of the message,
    // looked for anywhere in it.
    struct Lie {
        const char* name;
        size_t at;
        std::string bytes;
        const char* detail;
    } lies[] = {
        { "more records than the file holds", 4, std::string("\xFF\xFF\x00\x00", 4), "shorter than its header" },
        { "a record length its fields do not sum to", 10, std::string("\x05\x00", 2), "record length" },
        { "a header longer than the file", 8, std::string("\xFF\xFF", 2), "header length" },
        { "no dBASE level", 0, std::string("\x01", 1), "not a dBASE table" },
    };
    Rows before = Appointments();
    for (const auto& lie : lies) {
        // A fresh copy keeps the lies apart, and replacing like with like leaves the file length
        // alone, so each refusal is due to the one changed value.
        std::string bytes = good;
        bytes.replace(lie.at, lie.bytes.size(), lie.bytes);
        EXPECT_TRUE(Import("lie.dbf", bytes, TNTranslationData::FTDBase)) << lie.name;
        EXPECT_NE(manager->GetErrorDetail().ToUTF8().find(lie.detail), std::string::npos)
            << lie.name << ": " << manager->GetErrorDetail().ToUTF8();
    }
    // A dBASE header starts with 32 bytes followed by 32 for each field, so 40 bytes end inside
    // the first field's description.
    EXPECT_TRUE(Import("cut.dbf", good.substr(0, 40), TNTranslationData::FTDBase));
    EXPECT_EQ(Appointments(), before);
}

TEST_F(ForeignImportTest, WorkbookRowsAreAddedWithTextNumbersAndDates)
{
    ASSERT_EQ(Import("visits.xlsx", Slurp("visits.xlsx")), Error())
        << manager->GetErrorDetail().ToUTF8();
    EXPECT_EQ(manager->GetAddedCount(), 3);
    auto* sheet = dynamic_cast<TNImportExcel2007Translator*>(manager->GetTranslator());
    ASSERT_TRUE(sheet);
    // The title set in the script shows that the name comes from the workbook and not from the
    // file.
    EXPECT_EQ(sheet->GetSheetName().ToUTF8(), "Termine");
    // The first row has been taken as column names, which is why three records are counted for
    // four rows.
    EXPECT_EQ(sheet->GetColumnNames(), (std::vector<unistring> { u"Id", u"Patient", u"Day" }));
    Rows rows = Appointments();
    EXPECT_EQ(Rows(rows.begin() + 1, rows.end()),
        (Rows { { "2.0", "Zo\xC3\xA9", "NULL" }, { "3.0", "Berg, Anna", "NULL" }, { "4.5", "NULL", "NULL" } }))
        << "a formula without a kept result is empty";
    ASSERT_EQ(Import("d.csv", "Id,Day\n99,3/1/2024\n"), Error());
    // The workbook date must store the same value as the text 3/1/2024, in a row with an Id of 2
    // as well as in the one with 4.5.
    EXPECT_EQ(Day("2"), Day("99"));
    EXPECT_EQ(Day("4.5"), Day("99"));
}

TEST_F(ForeignImportTest, DamagedWorkbooksAreRefused)
{
    std::string good = Slurp("visits.xlsx");
    // The three sources fail at different depths: an archive without its end, the first bytes of
    // an archive with nothing behind them, and a whole archive whose sheet XML declares a document
    // type.
    struct Damage {
        const char* name;
        std::string bytes;
    } damages[] = {
        { "cut in half", good.substr(0, good.size() / 2) },
        { "not an archive", "PK\x03\x04 no more" },
        { "XML with a document type and an outside entity", Slurp("dtd.xlsx") },
    };
    Rows before = Appointments();
    for (const auto& d : damages) {
        EXPECT_TRUE(Import("bad.xlsx", d.bytes, TNTranslationData::FTExcel2007)) << d.name;
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the message begins with the file name.
        EXPECT_EQ(manager->GetErrorDetail().ToUTF8().rfind("bad.xlsx: ", 0), 0u)
            << d.name << ": " << manager->GetErrorDetail().ToUTF8();
    }
    EXPECT_EQ(Appointments(), before);
}

}

namespace {

// Every cut of a good source, and every single flipped byte of a dBASE
// table, opens and reads or fails with a message; none reads out of bounds.
TEST_F(ForeignImportTest, CutAndFlippedSourcesFailCleanly)
{
    // Counts records until the end or an error. The call that sets end brings no record of its
    // own, so it is not counted.
    auto readAll = [](TNImportTranslator& t) {
        std::vector<unistring> values;
        bool end = false;
        int64_t n = 0;
        while (!t.NextRecord(values, end) && !end)
            ++n;
        return n;
    };
    std::string dbase = Slurp("visits.dbf");
    std::string book = Slurp("visits.xlsx");
    // One index serves both tests: the table is cut to that length, and in a full copy the byte at
    // that place has its eight bits turned over. Length 0 covers the empty source.
    for (size_t cut = 0; cut < dbase.size(); ++cut) {
        TNImportDBaseTranslator t;
        // A source that fails to open has to say why. One that opens is read through, and an error
        // on the way is accepted; the reading only has to come to an end.
        if (t.OpenBytes(dbase.substr(0, cut), "cut.dbf")) {
            EXPECT_FALSE(t.GetErrorDetail().empty());
        } else {
            readAll(t);
        }
        std::string flipped = dbase;
        flipped[cut] = char(~flipped[cut]);
        TNImportDBaseTranslator f;
        if (!f.OpenBytes(flipped, "flip.dbf"))
            readAll(f);
    }
    for (size_t cut = 0; cut < book.size(); cut += 7) {
        TNImportExcel2007Translator t;
        if (t.OpenBytes(book.substr(0, cut), "cut.xlsx")) {
            EXPECT_FALSE(t.GetErrorDetail().empty());
        }
    }
    TNImportExcel2007Translator whole;
    ASSERT_FALSE(whole.OpenBytes(book, "visits.xlsx"));
    // Four, where the import of the same workbook adds three records, because the translator alone
    // hands out the row of names like any other row.
    EXPECT_EQ(readAll(whole), 4);
}

}

namespace {

// Another database file of this product: its Patients table goes into
// Appointments by field names, or into a new table with the same types.
class NativeImportTest : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        if (HasFatalFailure())
            return;
        DBSession other;
        DBFileUserPtr src;
        ASSERT_FALSE(other.CreateFileUser(src, source, DBAuthenticationInfo(u"Admin", u"other")));
        DBSchema& schema = src->GetSchema();
        uint64_t t = 0, a = 0, fId = 0, fName = 0, fDay = 0;
        ASSERT_FALSE(schema.CreateTable(u"Patients", t, &a));
        DBFieldDefinition num, text, date;
        num.dataType = DBDataType::kNumber;
        date.dataType = DBDataType::kDate;
        ASSERT_FALSE(schema.CreateField(t, u"Id", num, fId));
        ASSERT_FALSE(schema.CreateField(t, u"Patient", text, fName));
        ASSERT_FALSE(schema.CreateField(t, u"Day", date, fDay));
        DBTableProxy p(*src, a);
        // The second entry has an empty date, which skips setting Day and leaves the field without
        // a value. The test of a copied table still counts both records.
        for (auto [i, n, d] : { std::tuple { u"7", u"Berg, Anna", u"3/1/2024" }, { u"8", u"Zo\u00e9", u"" } }) {
            DBRowKey rid;
            ASSERT_FALSE(p.NewRecord(rid));
            DBData v;
            ASSERT_FALSE(v.SetAsText(i, DBDataType::kNumber));
            ASSERT_FALSE(p.SetField(rid.Value(), fId, 1, v));
            ASSERT_FALSE(p.SetField(rid.Value(), fName, 1, DBData::Text(n)));
            if (*d) {
                ASSERT_FALSE(v.SetAsText(d, DBDataType::kDate));
                ASSERT_FALSE(p.SetField(rid.Value(), fDay, 1, v));
            }
        }
        // The file is closed before a test imports from it, so the import opens a finished file
        // and not one still held by this session.
        other.CloseFileUser(src);
    }

    // Differs from Import in that the source is already on disk and needs a user name and
    // password, which have to be set before PerformImport opens it.
    Error ImportSource()
    {
        manager = std::make_unique<TNImportManager>(*user);
        manager->GetImportOptions().table = alias;
        if (configure)
            configure(manager->GetImportOptions());
        manager->SetSourceAuthentication(DBAuthenticationInfo(u"Admin", u"other"));
        return manager->PerformImport(source, TNTranslationData::FTAllAvailable);
    }

    // dir belongs to the base class, which is built before this member, so it can be used here.
    std::filesystem::path source = dir / "Other.tnp12";
};

TEST_F(NativeImportTest, RecordsOfAnotherFileAreAddedByFieldName)
{
    ASSERT_EQ(ImportSource(), Error()) << manager->GetErrorDetail().ToUTF8();
    EXPECT_EQ(manager->GetAddedCount(), 2);
    Rows rows = Appointments();
    // Patients has no Room, so that column stays NULL. Day is not in these rows and is compared on
    // its own below.
    EXPECT_EQ(Rows(rows.begin() + 1, rows.end()), (Rows { { "7.0", "Berg, Anna", "NULL" }, { "8.0", "Zo\xC3\xA9", "NULL" } }));
    ASSERT_EQ(Import("d.csv", "Id,Day\n99,3/1/2024\n"), Error());
    // The order of the two rows does not matter, as they are only compared with each other: record
    // 7 from the other file and 99 from text carry the same date.
    Rows days = Read("SELECT " + DBSchema::ColumnName(day) + " FROM " + DBSchema::TableName(table) + " WHERE "
        + DBSchema::ColumnName(id) + " IN (7, 99)");
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[0], days[1]);
}

TEST_F(NativeImportTest, ANewTableCopiesTheFieldsAndTheirTypes)
{
    configure = [](TNImportOptions& o) { o.table = TNImportOptions::KNewTable; };
    ASSERT_EQ(ImportSource(), Error()) << manager->GetErrorDetail().ToUTF8();
    DBSchema& schema = user->GetSchema();
    // The new table is named after the source file, Other, and not after Patients, the table the
    // records come from.
    uint64_t made = schema.FindTable(u"Other");
    ASSERT_NE(made, 0u);
    std::vector<DBDataType> types;
    for (uint64_t f : schema.GetFields(made)) {
        DBFieldDefinition def;
        ASSERT_FALSE(schema.GetFieldDefinition(made, f, def));
        types.push_back(def.dataType);
    }
    // The types are listed in the order in which SetUp made the fields. With text files there is
    // nothing but headings to go by; here the source knows its types.
    EXPECT_EQ(types, (std::vector<DBDataType> { DBDataType::kNumber, DBDataType::kText, DBDataType::kDate }));
    EXPECT_EQ(Read("SELECT count(*) FROM " + DBSchema::TableName(made)), (Rows { { "2" } }));
}

TEST_F(NativeImportTest, AWrongPasswordOrAFileOfAnotherKindIsRefused)
{
    manager = std::make_unique<TNImportManager>(*user);
    manager->GetImportOptions().table = alias;
    manager->SetSourceAuthentication(DBAuthenticationInfo(u"Admin", u"wrong"));
    // The user name is right and only the password is wrong. The message has to name the file all
    // the same.
    EXPECT_TRUE(manager->PerformImport(source, TNTranslationData::FTTNNova));
    EXPECT_NE(manager->GetErrorDetail().ToUTF8().find("Other.tnp12"), std::string::npos);
    EXPECT_TRUE(Import("fake.tnp12", "not a database", TNTranslationData::FTTNNova));
    EXPECT_EQ(Appointments().size(), 1u);
}

}

namespace {

const std::string kRecordsHead = "<?xml version=\"1.0\"?>\n<records xmlns=\"urn:tablinum-nova:records\" table=\"Visits\">\n";

}

// XML of the records grammar adds its records, its fields paired with the
// table's by name; XML that is not well formed, declares a document type
// (so an entity could read a file) or is of another grammar is refused
// whole, naming file and line.
TEST_F(ImportTest, XMLOfTheRecordsGrammarAddsItsRecordsAndOtherXMLIsRefused)
{
    // The source puts Patient before Id, the reverse of the table, to show that values follow the
    // names in the source's own field list. &amp; is decoded, and the CDATA text keeps its angle
    // brackets as data.
    const std::string good = kRecordsHead
        + "<fields><field name=\"Patient\" type=\"text\"/><field name=\"Id\" type=\"number\"/></fields>\n"
          "<record id=\"1\"><value>Berg &amp; Anna</value><value>2</value></record>\n"
          "<record id=\"2\"><value><![CDATA[<Lind>]]></value><value>3</value></record>\n</records>\n";
    Rows before = Appointments();
    ASSERT_EQ(Import("visits.xml", good), Error()) << manager->GetErrorDetail().ToUTF8();
    Rows expected = before;
    expected.push_back({ "2.0", "Berg & Anna", "NULL" });
    expected.push_back({ "3.0", "<Lind>", "NULL" });
    EXPECT_EQ(Appointments(), expected);
    // The name comes from the table attribute of the records element, not from the file name
    // visits.xml.
    EXPECT_EQ(manager->GetTranslator()->GetDataSourceName().ToUTF8(), "Visits");

    const BadCase cases[] = {
        { "not well formed", kRecordsHead + "<fields>\n<field name=\"Id\">\n</records>", "bad.xml, line 5: the XML is not well formed" },
        { "an external entity", "<?xml version=\"1.0\"?>\n<!DOCTYPE records [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n"
            "<records xmlns=\"urn:tablinum-nova:records\"><fields><field name=\"Patient\"/></fields>"
            "<record><value>&x;</value></record></records>", "bad.xml: the XML declares a document type" },
        { "another grammar", "<patients><p name=\"Lind\"/></patients>", "bad.xml, line 1: the XML does not hold records" },
        { "the grammar's names without its namespace", "<records><fields/></records>", "bad.xml, line 1: the XML does not hold records" },
        { "a record before the fields", kRecordsHead + "<record><value>1</value></record></records>",
            "bad.xml, line 3: a record comes before the fields" },
    };
    // Read again because the good import above has added two rows.
    before = Appointments();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Import("bad.xml", c.bytes), Error(TNImportXMLTranslator::kBadXML));
        EXPECT_EQ(manager->GetErrorDetail().ToUTF8().substr(0, c.detail.size()), c.detail);
        EXPECT_EQ(Appointments(), before);
    }
}

// A style sheet turns another grammar into records first; one that would
// read a file is refused.
TEST(TNImportXMLTranslator, AStyleSheetTurnsAnotherGrammarIntoRecords)
{
    tn::test::TempDir dir;
    // The default namespace is what puts the literal elements of the style sheet into the records
    // grammar; without it the output would have the right names and still not be records.
    const std::string head = "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" "
                             "xmlns=\"urn:tablinum-nova:records\">";
    std::ofstream(dir / "patients.xsl") << head
        << "<xsl:template match=\"/patients\"><records table=\"Patients\"><fields><field name=\"Name\"/>"
           "<field name=\"Born\" type=\"date\"/></fields><xsl:for-each select=\"p\"><record><value><xsl:value-of "
           "select=\"@name\"/></value><value><xsl:value-of select=\"@born\"/></value></record></xsl:for-each>"
           "</records></xsl:template></xsl:stylesheet>";
    std::ofstream(dir / "reads.xsl") << head
        << "<xsl:template match=\"/\"><records><fields><field name=\"x\"/></fields><record><value><xsl:value-of "
           "select=\"document('/etc/hostname')\"/></value></record></records></xsl:template></xsl:stylesheet>";
    // The second entry has no born attribute, so its value comes out as an empty text and the
    // record keeps both columns.
    const std::string source = "<patients><p name=\"Anna Berg\" born=\"3/4/1980\"/><p name=\"Jonas Lind\"/></patients>";

    TNImportXMLTranslator t;
    // The style sheet has to be set before OpenBytes, which applies it and reads the columns from
    // its output.
    t.SetStyleSheet(dir / "patients.xsl");
    ASSERT_EQ(t.OpenBytes(source, "patients.xml"), Error()) << t.GetErrorDetail().ToUTF8();
    EXPECT_EQ(t.GetColumnNames(), (std::vector<unistring> { u"Name", u"Born" }));
    // A field without a type is taken as text, while type="date" gives a date. The values
    // themselves are still handed out as text.
    EXPECT_EQ(t.GetColumnTypes(), (std::vector<DBDataType> { DBDataType::kText, DBDataType::kDate }));
    std::vector<unistring> values;
    bool end = false;
    ASSERT_EQ(t.NextRecord(values, end), Error());
    EXPECT_EQ(values, (std::vector<unistring> { u"Anna Berg", u"3/4/1980" }));
    ASSERT_EQ(t.NextRecord(values, end), Error());
    EXPECT_EQ(values, (std::vector<unistring> { u"Jonas Lind", u"" }));
    // The end is learnt from one call more than there are records: the third call succeeds but
    // sets end.
    ASSERT_EQ(t.NextRecord(values, end), Error());
    EXPECT_TRUE(end);

    TNImportXMLTranslator reads;
    reads.SetStyleSheet(dir / "reads.xsl");
    EXPECT_EQ(reads.OpenBytes(source, "patients.xml"), Error(TNImportXMLTranslator::kBadXML));
    // The message names the style sheet and not the XML source, since the sheet is what failed.
    EXPECT_EQ(reads.GetErrorDetail().ToUTF8(), "reads.xsl: the style sheet cannot be read or applied");
}

namespace {

// An import whose XML source and style sheet are web addresses, with a
// small cap and a short time-out.
class WebImportManager : public TNImportManager {
public:
    WebImportManager(DBFileUser& user, std::string source, std::string sheet)
        : TNImportManager(user), m_source(std::move(source)), m_sheet(std::move(sheet))
    {
    }

protected:
    // The type is ignored: whichever one PerformImport is given, the import reads m_source through
    // an XML translator. The limits have to be set before the translator is returned, as the
    // manager opens it after that.
    std::unique_ptr<TNImportTranslator> CreateTranslator(QuadChar) override
    {
        auto xml = std::make_unique<TNImportXMLTranslator>();
        xml->SetWebSource(m_source);
        xml->SetWebStyleSheet(m_sheet);
        xml->SetWebSourceLimit(4096);
        xml->SetWebTimeout(2);
        return xml;
    }

private:
    std::string m_source, m_sheet;
};

}

// XML and its style sheet read from the web go through the same parse and
// style sheet as files do; a redirect off the web, a source over the cap,
// a server that never answers, an https server whose certificate does not
// verify and a style sheet that reads a file each fail naming the address,
// and add nothing.
TEST_F(ImportTest, XMLFromTheWebIsReadWithinItsLimits)
{
    const std::string sheet = "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" "
                              "xmlns=\"urn:tablinum-nova:records\"><xsl:template match=\"/visits\"><records>"
                              "<fields><field name=\"Patient\"/><field name=\"Room\"/></fields><xsl:for-each "
                              "select=\"v\"><record><value><xsl:value-of select=\"@who\"/></value><value>"
                              "<xsl:value-of select=\"@room\"/></value></record></xsl:for-each></records>"
                              "</xsl:template></xsl:stylesheet>";
    // The server is given this same directory, so a file written here is found under its name as
    // an address.
    Write("visits.xsl", sheet);
    Write("visits.xml", "<visits><v who=\"Anna Berg\" room=\"R4\"/><v who=\"Jonas Lind\" room=\"R5\"/></visits>");
    // Eight and nine characters of tags around 5,000 spaces make 5,017 bytes, over the cap of
    // 4,096 that the manager sets.
    Write("large.xml", "<visits>" + std::string(5000, ' ') + "</visits>");
    Write("reads.xsl", "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                       "<xsl:template match=\"/\"><xsl:copy-of select=\"document('/etc/hostname')\"/>"
                       "</xsl:template></xsl:stylesheet>");
    // The certificate and key have to exist before the second server is made from them. Being
    // self-signed, the certificate is one that a client has no reason to accept.
    ASSERT_TRUE(tn::test::LoopbackWebServer::MakeSelfSigned(dir / "cert.pem", dir / "key.pem"));
    tn::test::LoopbackWebServer web(dir.path());
    tn::test::LoopbackWebServer tls(dir.path(), dir / "cert.pem", dir / "key.pem");
    ASSERT_TRUE(web.Started());
    ASSERT_TRUE(tls.Started());

    const Rows before = Appointments();
    Rows expected = before;
    expected.push_back({ "NULL", "Anna Berg", "R4" });
    expected.push_back({ "NULL", "Jonas Lind", "R5" });
    // The address carries a key in its query to show that a query does not hinder the reading; the
    // silent case below checks that such a key stays out of the error text.
    manager = std::make_unique<WebImportManager>(*user, web.URL("/visits.xml?key=secret"), web.URL("/visits.xsl"));
    manager->GetImportOptions().table = alias;
    ASSERT_EQ(manager->PerformImport(web.URL("/visits.xml"), TNTranslationData::FTXML), Error())
        << manager->GetErrorDetail().ToUTF8();
    EXPECT_EQ(Appointments(), expected);

    // The expected messages begin with the last part of the address alone, without host or query.
    // The style sheet case names the sheet instead, because its source can be read.
    const struct {
        const char* name;
        std::string source, sheet;
        std::string detail;
    } cases[] = {
        { "a redirect to a file", web.URL("/to-a-file"), "", "to-a-file: the address cannot be read" },
        { "a source over the cap", web.URL("/large.xml"), "", "large.xml: the address gives more than an import reads" },
        { "a server that never answers", web.URL("/silent.xml?key=secret"), "",
            "silent.xml: the address did not answer in time" },
        { "an unverified certificate", tls.URL("/visits.xml", true), web.URL("/visits.xsl"),
            "visits.xml: the server's certificate does not verify" },
        { "a missing page", web.URL("/gone.xml"), "", "gone.xml: the address cannot be read" },
        { "a style sheet that reads a file", web.URL("/visits.xml"), web.URL("/reads.xsl"),
            "reads.xsl: the style sheet cannot be read or applied" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        manager = std::make_unique<WebImportManager>(*user, c.source, c.sheet);
        manager->GetImportOptions().table = alias;
        EXPECT_EQ(manager->PerformImport(c.source, TNTranslationData::FTXML), Error(TNImportXMLTranslator::kBadXML));
        EXPECT_EQ(manager->GetErrorDetail().ToUTF8().substr(0, c.detail.size()), c.detail);
        // Asked of each case, though it bites only where the source has a key in its query:
        // silent.xml must be named without it.
        EXPECT_EQ(manager->GetErrorDetail().ToUTF8().find("secret"), std::string::npos);
        // The two rows of the good import are still there and nothing has joined them, so a
        // failure adds nothing and takes nothing away.
        EXPECT_EQ(Appointments(), expected);
    }
}


namespace {

// A workbook of three sheets with names of both scopes, and openpyxl's own
// reading of every sheet and named range: one file per choice, a row a
// line, values tab-separated without trailing empty cells.
class WorkbookChoiceTest : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        if (HasFatalFailure())
            return;
        // The names cover the ways a name can fail to be a simple range: Total exists twice with
        // different scopes, Rate is a constant, Gone points nowhere, Rooms is a whole column of a
        // sheet with a quote in its name, and Whole is a pair of full rows. The text files are
        // numbered by the position of the sheet or name, which is how the tests find them. Rows
        // without any value are left out of them.
        std::ofstream(dir / "book.py") << R"(
import sys, openpyxl
from openpyxl.workbook.defined_name import DefinedName
out = sys.argv[1]
wb = openpyxl.Workbook()
jan = wb.active
jan.title = 'Jan'
for row in [['Id', 'Patient', 'Room'], [10, 'Jan a', 'R1'], [11, 'Jan b', 'R2']]:
    jan.append(row)
feb = wb.create_sheet('Feb')
for row in [['Id', 'Patient', 'Room', 'Note'], [20, 'Feb a', 'R3', 'x'], [21, 'Feb b', 'R4', 'y'],
            [22, 'Feb c', None, 'z'], [23, 'Feb d', 'R6', 'w'], ['below']]:
    feb.append(row)
mar = wb.create_sheet('Mar')
mar.append([30, 'Mar a', 'R7'])
wb.create_sheet("Apr's")['B2'] = 'apr'
for name, scope, text in [('Total', 0, 'Jan!$A$2:$C$3'), ('Rate', None, '0.5'), ('Total', 1, 'Feb!$A$3:$C$5'),
                          ('Rooms', None, "'Apr''s'!$B:$B"), ('Gone', None, '#REF!'), ('Whole', None, 'Feb!$1:$2')]:
    wb.defined_names.append(DefinedName(name, localSheetId=scope, attr_text=text))
mar.print_area = 'A1:C1'
wb.save(out + '/book.xlsx')

def text(rows):
    # A single column comes back as its cells.
    rows = [r if isinstance(r, tuple) else (r,) for r in rows]
    lines = []
    for row in rows:
        vals = ['' if c.value is None else str(c.value) for c in row]
        while vals and vals[-1] == '':
            vals.pop()
        if vals:
            lines.append('\t'.join(vals) + '\n')
    return ''.join(lines)

book = openpyxl.load_workbook(out + '/book.xlsx')
for i, ws in enumerate(book.worksheets):
    open(out + '/sheet-%d.txt' % i, 'w').write(text(ws.iter_rows()))
with open(out + '/names.txt', 'w') as names:
    for i, dn in enumerate(book.defined_names.definedName):
        places = list(dn.destinations) if dn.type == 'RANGE' and not dn.is_reserved else []
        names.write('%s\t%d\n' % (dn.name, len(places)))
        for sheet, cells in places:
            # destinations leave a quoted name's doubled quotes as written.
            open(out + '/name-%d.txt' % i, 'w').write(text(book[sheet.replace("''", "'")][cells]))
)";
        std::string cmd = "/usr/bin/python3 '" + (dir / "book.py").string() + "' '" + dir.path().string() + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        std::ifstream in(dir / "book.xlsx", std::ios::binary);
        book.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string Expected(const std::string& name)
    {
        std::ifstream in(dir / name);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // What a translator reads, in the form of the expectations.
    static std::string ReadAll(TNImportTranslator& t)
    {
        // Mirrors the text function of the script, or the two could not be compared: empty values
        // at the end are dropped, a row with nothing left gives no line, and empty values in front
        // stay, so an empty cell followed by "apr" is a tab and then apr.
        std::string out;
        std::vector<unistring> values;
        bool end = false;
        while (!t.NextRecord(values, end) && !end) {
            while (!values.empty() && values.back().empty())
                values.pop_back();
            for (size_t i = 0; i < values.size(); ++i)
                out += (i ? "\t" : "") + values[i].ToUTF8();
            if (!values.empty())
                out += "\n";
        }
        return out;
    }

    std::string book;
};

// Answers the question with a set choice and keeps what it was asked.
class AskingWorkbook : public TNImportExcel2007Translator {
public:
    // The answer counts from 1 while the profile counts from 0: answer 3 keeps sheet index 2, and
    // 0x1003 keeps the range 0x1002. -1 cancels.
    explicit AskingWorkbook(int16_t answer) : m_answer(answer) {}
    int asked = 0;
    int16_t storedIndex = 0;
    bool storedValid = false;

protected:
    // Called while the workbook is being opened, and only when a question is due. The two
    // arguments are the choice kept in the profile and whether it can still be offered.
    int16_t SpecifyWorksheet(int16_t stored, bool valid) override
    {
        ++asked;
        storedIndex = stored;
        storedValid = valid;
        return m_answer;
    }

private:
    int16_t m_answer;
};

TEST_F(WorkbookChoiceTest, EverySheetAndNamedRangeReadsAsOpenpyxlReadsIt)
{
    TNImportExcel2007Translator names;
    ASSERT_EQ(names.OpenBytes(book, "book.xlsx"), Error()) << names.GetErrorDetail().ToUTF8();
    ASSERT_EQ(names.GetWorksheets().size(), 4u);
    std::string listed;
    for (const auto& n : names.GetDefinedNames())
        listed += n.name.ToUTF8() + "\t" + (n.range ? "1" : "0") + "\n";
    // openpyxl keeps the print area with its sheet, written last.
    ASSERT_EQ(names.GetDefinedNames().size(), 7u);
    EXPECT_EQ(names.GetDefinedNames()[6].name, unistring(u"_xlnm.Print_Area"));
    // The print area is last in the list, so cutting the length of its line from the end leaves
    // just the names that openpyxl lists for the workbook.
    listed.resize(listed.size() - std::string("_xlnm.Print_Area\t0\n").size());
    EXPECT_EQ(listed, Expected("names.txt")) << "the name table in order, ranges marked as openpyxl finds them";
    // The four are both Totals, Rooms and Whole. Rate and Gone have no cells, and the print area
    // is not offered as a range.
    EXPECT_EQ(names.GetNamedRangeCount(), 4u);
    EXPECT_EQ(names.GetDefinedNames()[0].worksheet, 0) << "scoped to Jan";
    EXPECT_EQ(names.GetDefinedNames()[2].worksheet, 1) << "scoped to Feb";
    EXPECT_EQ(names.GetDefinedNames()[3].worksheet, 3) << "a workbook name belongs to the sheet of its cells";

    for (size_t i = 0; i < names.GetWorksheets().size(); ++i) {
        TNImportExcel2007Translator t;
        // Only the index is set, with no name to go with it, and execution mode takes the kept
        // choice without a question.
        t.GetProfile().SetWorksheetIndex(int16_t(i));
        t.SetExecutionMode(true);
        ASSERT_EQ(t.OpenBytes(book, "book.xlsx"), Error()) << t.GetErrorDetail().ToUTF8();
        EXPECT_EQ(ReadAll(t), Expected("sheet-" + std::to_string(i) + ".txt")) << "sheet " << i;
        EXPECT_EQ(t.GetSheetName(), names.GetWorksheets()[i].name);
    }
    for (size_t i = 0; i < names.GetDefinedNames().size(); ++i) {
        if (!names.GetDefinedNames()[i].range)
            continue;
        TNImportExcel2007Translator t;
        // The position in the list of names is joined with the kNamedRange bit, so index 2 is a
        // range when the bit is set and the third sheet when it is not.
        t.GetProfile().SetWorksheetIndex(int16_t(i | TNExcelProfile::kNamedRange));
        t.SetExecutionMode(true);
        ASSERT_EQ(t.OpenBytes(book, "book.xlsx"), Error()) << t.GetErrorDetail().ToUTF8();
        EXPECT_EQ(ReadAll(t), Expected("name-" + std::to_string(i) + ".txt")) << "name " << i;
        // For a named range the translator reports the name of the range, not that of the sheet
        // its cells are on.
        EXPECT_EQ(t.GetSheetName(), names.GetDefinedNames()[i].name);
    }
}

TEST_F(WorkbookChoiceTest, TheChoiceIsAskedOrTakenFromTheProfile)
{
    // The stored pair is what the profile holds before opening, the kept pair what it holds
    // afterwards. rows is null where the opening is cancelled and there is nothing to read.
    const struct Case {
        const char* name;
        int16_t storedIndex;
        const char16_t* storedName;
        bool execution;
        int16_t answer;
        int asked;
        bool askedValid;
        Error result;
        int16_t keptIndex;
        const char16_t* keptName;
        const char* rows;
    } cases[] = {
        { "nothing kept: the third sheet chosen", -1, u"", false, 3, 1, false, Error(), 2, u"Mar", "sheet-2.txt" },
        { "a kept range is offered", 0x1002, u"Total", false, 0x1003, 1, true, Error(), 0x1002, u"Total",
            "name-2.txt" },
        { "a step reads its range unasked", 0x1002, u"Total", true, 0, 0, false, Error(), 0x1002, u"Total",
            "name-2.txt" },
        { "a moved sheet is found by its name", 0, u"Feb", true, 0, 0, false, Error(), 1, u"Feb", "sheet-1.txt" },
        { "a range found by its name when its index moved", 0x1001, u"Rooms", true, 0, 0, false, Error(), 0x1003,
            u"Rooms", "name-3.txt" },
        { "cancelled", -1, u"", false, -1, 1, false, Error(TNExcelProfile::kCancelled), -1, u"", nullptr },
        { "an answer naming no range", -1, u"", false, 0x1002, 1, false, Error(TNExcelProfile::kCancelled), -1, u"",
            nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AskingWorkbook t(c.answer);
        // Profile and mode have to be in place before OpenBytes, as the choice is settled during
        // the opening.
        t.GetProfile().SetWorksheetIndex(c.storedIndex);
        t.GetProfile().SetWorksheetName(c.storedName);
        t.SetExecutionMode(c.execution);
        EXPECT_EQ(t.OpenBytes(book, "book.xlsx"), c.result) << t.GetErrorDetail().ToUTF8();
        EXPECT_EQ(t.asked, c.asked);
        // storedValid has a meaning only after a question; otherwise it still has its starting
        // value.
        if (c.asked) {
            EXPECT_EQ(t.storedValid, c.askedValid);
        }
        if (c.askedValid) {
            EXPECT_EQ(t.storedIndex, c.storedIndex);
        }
        if (!c.rows)
            continue;
        // The choice is written back to the profile, so that a later run can repeat it without
        // asking.
        EXPECT_EQ(t.GetProfile().GetWorksheetIndex(), c.keptIndex);
        EXPECT_EQ(t.GetProfile().GetWorksheetName(), unistring(c.keptName));
        EXPECT_EQ(ReadAll(t), Expected(c.rows));
    }
    // A step whose sheet is gone fails naming the file, and asks nothing.
    AskingWorkbook gone(1);
    // Index 0 is a sheet that exists, but the kept name does not. The reading must not fall back
    // on the index, which would import Jan in place of May.
    gone.GetProfile().SetWorksheetIndex(0);
    gone.GetProfile().SetWorksheetName(u"May");
    gone.SetExecutionMode(true);
    EXPECT_TRUE(gone.OpenBytes(book, "book.xlsx"));
    EXPECT_EQ(gone.asked, 0);
    EXPECT_EQ(gone.GetErrorDetail().ToUTF8().rfind("book.xlsx: ", 0), 0u) << gone.GetErrorDetail().ToUTF8();
}

// Feb's Total into Appointments adds exactly its rows; a damaged choice
// adds nothing.
TEST_F(WorkbookChoiceTest, ARangeImportsOnlyItsRows)
{
    // Total in the scope of Feb covers rows 3 to 5 and columns A to C: the Ids 21, 22 and 23. The
    // Note column, the row of 20 and the line below all lie outside it.
    TNExcelProfile feb;
    feb.SetWorksheetIndex(0x1002);
    feb.SetWorksheetName(u"Total");
    manager = std::make_unique<TNImportManager>(*user);
    manager->GetImportOptions().table = alias;
    // The range starts in the middle of the data, so its first row is a record. Taken as names, it
    // would cost one row and leave the columns without a field to pair with.
    manager->SetFirstRowIsNames(false);
    manager->SetWorksheetChoice(feb);
    Rows before = Appointments();
    ASSERT_EQ(manager->PerformImport(Write("book.xlsx", book), TNTranslationData::FTExcel2007), Error())
        << manager->GetErrorDetail().ToUTF8();
    Rows added;
    std::istringstream expected(Expected("name-2.txt"));
    // Turns the expected text into rows as Appointments gives them: 22 and "Feb c" without a room
    // become "22.0", "Feb c" and "NULL". The missing cells have to be filled up to three, because
    // the text drops empty ones at the end.
    for (std::string line; std::getline(expected, line);) {
        std::vector<std::string> cells;
        std::istringstream in(line);
        for (std::string cell; std::getline(in, cell, '\t');)
            cells.push_back(cell);
        cells.resize(3);
        cells[0] += ".0";
        for (std::string& cell : cells)
            if (cell.empty())
                cell = "NULL";
        added.push_back(cells);
    }
    // Makes sure the expectation itself holds rows; an empty file would otherwise compare equal to
    // an import that added nothing.
    ASSERT_EQ(added.size(), 3u);
    Rows after = Appointments();
    EXPECT_EQ(Rows(after.begin() + long(before.size()), after.end()), added);

    // The index still points at an existing range, Whole, but the name is gone, and the name
    // counts, so the import is refused.
    feb.SetWorksheetName(u"Missing");
    feb.SetWorksheetIndex(0x1005);
    manager = std::make_unique<TNImportManager>(*user);
    manager->GetImportOptions().table = alias;
    manager->SetWorksheetChoice(feb);
    EXPECT_TRUE(manager->PerformImport(Write("book.xlsx", book), TNTranslationData::FTExcel2007));
    EXPECT_NE(manager->GetErrorDetail().ToUTF8().find("book.xlsx"), std::string::npos);
    EXPECT_EQ(Appointments(), after);
}

}

namespace {

// Older workbooks written by xlwt: a first sheet to pass over and the
// visits on the second, with a date-formatted cell.
class OldWorkbookTest : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        if (HasFatalFailure())
            return;
        // Dates in an .xls file are plain numbers, and only the cell format shows them as dates,
        // so date cells get the day style. Cells without a value are not written at all and have
        // to come back as empty.
        std::ofstream(dir / "xls.py") << R"(
import datetime, sys, xlwt
wb = xlwt.Workbook(encoding='utf-8')
notes = wb.add_sheet('Notes')
notes.write(0, 0, 'not these')
visits = wb.add_sheet('Visits')
day = xlwt.easyxf(num_format_str='YYYY-MM-DD')
for r, row in enumerate([['Id', 'Patient', 'Room', 'Day'], [2, 'Zo\u00e9', 'R1', datetime.date(2024, 3, 1)],
                         [3.5, 'Berg, Anna', None, None], [4, 'Lind', 'R3', datetime.date(2023, 12, 31)]]):
    for c, v in enumerate(row):
        if v is not None:
            visits.write(r, c, v, day if isinstance(v, datetime.date) else xlwt.Style.default_style)
wb.save(sys.argv[1] + '/visits.xls')
)";
        std::string cmd = "/usr/bin/python3 '" + (dir / "xls.py").string() + "' '" + dir.path().string() + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        std::ifstream in(dir / "visits.xls", std::ios::binary);
        book.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string Day(const std::string& idValue)
    {
        // Compares Id as a number and tells a missing record, "none", from a record without a
        // date, "NULL".
        Rows r = Read("SELECT " + DBSchema::ColumnName(day) + " FROM " + DBSchema::TableName(table) + " WHERE "
            + DBSchema::ColumnName(id) + " = " + idValue);
        return r.empty() ? "none" : r[0][0];
    }

    std::string book;
};

class AskingOldWorkbook : public TNImportExcel {
public:
    // storedValid starts as true so that the false expected after opening must have come from the
    // call.
    int asked = 0;
    bool storedValid = true;

protected:
    // The answer 2 is the second sheet, as answers count from 1; the profile then holds index 1.
    int16_t SpecifyWorksheet(int16_t, bool valid) override
    {
        ++asked;
        storedValid = valid;
        return 2;
    }
};

TEST_F(OldWorkbookTest, TheSecondSheetImportsItsTextNumbersAndDates)
{
    AskingOldWorkbook asking;
    ASSERT_EQ(asking.Open(Write("visits.xls", book)), Error()) << asking.GetErrorDetail().ToUTF8();
    EXPECT_EQ(asking.asked, 1);
    // Nothing was kept in the profile before, so there is no valid choice to offer.
    EXPECT_FALSE(asking.storedValid);
    EXPECT_EQ(asking.GetWorksheetNames(), (std::vector<unistring> { u"Notes", u"Visits" }));
    EXPECT_TRUE(asking.GetDefinedNames().empty()) << "the reader gives no names";
    EXPECT_EQ(asking.GetProfile().GetWorksheetIndex(), 1);
    EXPECT_EQ(asking.GetProfile().GetWorksheetName(), unistring(u"Visits"));

    TNExcelProfile visits;
    // The index alone is enough to choose the sheet; the name stays unset.
    visits.SetWorksheetIndex(1);
    manager = std::make_unique<TNImportManager>(*user);
    manager->GetImportOptions().table = alias;
    manager->SetFirstRowIsNames(true);
    manager->SetWorksheetChoice(visits);
    Rows before = Appointments();
    ASSERT_EQ(manager->PerformImport(Write("visits.xls", book), TNTranslationData::FTAllAvailable), Error())
        << manager->GetErrorDetail().ToUTF8();
    EXPECT_EQ(manager->GetAddedCount(), 3);
    Rows rows = Appointments();
    EXPECT_EQ(Rows(rows.begin() + long(before.size()), rows.end()),
        (Rows { { "2.0", "Zo\xC3\xA9", "R1" }, { "3.5", "Berg, Anna", "NULL" }, { "4.0", "Lind", "R3" } }));
    ASSERT_EQ(Import("d.csv", "Id,Day\n98,3/1/2024\n99,12/31/2023\n"), Error());
    // Makes sure that the reference date was stored at all, as two missing dates would also be
    // equal.
    EXPECT_NE(Day("98"), "NULL");
    EXPECT_EQ(Day("2"), Day("98"));
    EXPECT_EQ(Day("4"), Day("99"));
    EXPECT_EQ(Day("3.5"), "NULL");
}

// A damaged workbook fails naming the file and adds nothing; no cut of a
// good one reads out of bounds.
TEST_F(OldWorkbookTest, DamagedWorkbooksAreRefused)
{
    // Each sheet's size record claims 70,000 rows, more than a sheet holds.
    std::string tooTall = book;
    // Looks for record type 0200 with a length of 14, which is the size record of a sheet. After
    // the 4 header bytes and 4 for the first row comes the row limit, lowest byte first, so 70 11
    // 01 with the zero behind it is hex 11170, or 70,000. An .xls sheet holds at most 65,536.
    for (size_t at = 0; (at = tooTall.find(std::string("\x00\x02\x0e\x00", 4), at)) != std::string::npos; at += 4) {
        tooTall[at + 8] = char(0x70);
        tooTall[at + 9] = char(0x11);
        tooTall[at + 10] = char(0x01);
    }
    // The first 512 bytes of an .xls file are the header of its container, so that cut leaves a
    // valid beginning with no content behind it.
    const struct {
        const char* name;
        std::string bytes;
    } damages[] = {
        { "more rows than a sheet holds", tooTall },
        { "cut in half", book.substr(0, book.size() / 2) },
        { "cut after the header", book.substr(0, 512) },
        { "not a workbook", "PK\x03\x04 no more" },
        { "empty", "" },
    };
    Rows before = Appointments();
    for (const auto& d : damages) {
        EXPECT_TRUE(Import("bad.xls", d.bytes, TNTranslationData::FTExcel2003)) << d.name;
        EXPECT_EQ(manager->GetErrorDetail().ToUTF8().rfind("bad.xls: ", 0), 0u)
            << d.name << ": " << manager->GetErrorDetail().ToUTF8();
    }
    EXPECT_EQ(Appointments(), before);
    // Tries a cut at each 61st length, starting with none at all. Opening may succeed on a cut
    // file; when it fails, there has to be a message.
    for (size_t cut = 0; cut < book.size(); cut += 61) {
        TNImportExcel t;
        if (t.Open(Write("cut.xls", book.substr(0, cut)))) {
            EXPECT_FALSE(t.GetErrorDetail().empty());
        }
    }
    // A flipped byte: refused with a message, or rows within the column
    // count. The steps pass byte 1766, whose flip makes libfreexl 1.0.6 read
    // out of bounds.
    for (size_t at = 1766 % 61; at < book.size(); at += 61) {
        // Works on a fresh copy, so only one byte differs from the good workbook at a time.
        std::string flipped = book;
        flipped[at] = char(~flipped[at]);
        TNImportExcel t;
        if (t.Open(Write("flip.xls", flipped))) {
            EXPECT_FALSE(t.GetErrorDetail().empty()) << at;
            continue;
        }
        std::vector<unistring> values;
        bool end = false;
        // An error in the middle of the rows is accepted and ends the loop; what is checked is
        // that a row handed out is no wider than the column count the translator reports.
        while (!t.NextRecord(values, end) && !end)
            EXPECT_LE(values.size(), t.GetColumnCount()) << at;
    }
}

}
