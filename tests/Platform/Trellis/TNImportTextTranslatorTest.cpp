/*
 * Checks that delimited text read in chunks gives the same records, line numbers, columns,
 * character set and error wherever a chunk edge falls. A case's bytes go to a temporary file, Read
 * drives a translator over it to the end or the first error, and the outcome is packed into a
 * Reading that compares and prints as one value. The chunk size is a static setting of the
 * translator, so a ChunkSize guard has to be alive when Read makes its translator. One test tries
 * short files at many chunk sizes, the other uses files longer than kChunkSize.
 */
#include "TempDir.h"
#include "Trellis/TNImportTextTranslator.h"
#include "Trellis/TNTextCharset.h"
#include "Trellis/TNTranslationData.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace Vireo;

namespace {

using Records = std::vector<std::vector<std::string>>;

// Text as UTF-16 or UTF-32 units of either byte order.
std::string Units(std::u16string_view text, size_t width, bool little)
{
    std::string out;
    for (char16_t c : text)
        for (size_t i = 0; i < width; ++i) {
            // shift is the rank of the byte being written, 0 for the lowest. U+00E9 becomes E9 00
            // 00 00 with width 4 in little-endian order, and 00 E9 with width 2 in big-endian
            // order.
            const size_t shift = little ? i : width - 1 - i;
            // A char16_t has two bytes, so the upper two of a UTF-32 unit are zero. The halves of
            // a surrogate pair get a unit each, which is right for UTF-16 only, so text for width
            // 4 must hold no such pairs.
            out += char(shift < 2 ? (c >> (8 * shift)) & 0xFF : 0);
        }
    return out;
}

// Everything a reading shows: the records with their lines, the columns,
// the set taken, or the error.
struct Reading {
    Records records;
    // Runs parallel to records; Read appends to both in the same pass, and the printing below
    // relies on equal lengths.
    std::vector<int64_t> lines;
    size_t columns = 0;
    std::vector<std::string> names;
    int16_t taken = -1;
    bool fixed = false;
    std::string error;

    bool operator==(const Reading&) const = default;
};

// GoogleTest prints both sides of a failed comparison with this. names and fixed are compared but
// not printed, so two unequal readings that look alike differ in one of those.
std::ostream& operator<<(std::ostream& os, const Reading& r)
{
    os << r.error << " set " << r.taken << " columns " << r.columns << ":";
    for (size_t i = 0; i < r.records.size(); ++i) {
        os << " [" << r.lines[i];
        for (const auto& v : r.records[i])
            os << " '" << v << "'";
        os << "]";
    }
    return os;
}

// Sets the chunk size of the translators made while it lives.
struct ChunkSize {
    explicit ChunkSize(size_t bytes) { TNImportTextTranslator::SetChunkSizeForTesting(bytes); }
    // Puts back 0, not the value found before, so an inner guard would also end the effect of an
    // outer one.
    ~ChunkSize() { TNImportTextTranslator::SetChunkSizeForTesting(0); }
};

// Reads the file to its end, either by path or from bytes loaded beforehand, so both ways in can
// be held against each other.
Reading Read(const std::filesystem::path& path, QuadChar type, int16_t set, bool fromBytes)
{
    Reading r;
    TNImportTextTranslator t(type);
    t.SetCharacterSet(set);
    Error e;
    if (fromBytes) {
        std::ifstream in(path, std::ios::binary);
        // The path goes along with the bytes because the expected errors begin with the file's
        // name here too.
        e = t.OpenBytes(std::string(std::istreambuf_iterator<char>(in), {}), path);
    } else {
        e = t.Open(path);
    }
    std::vector<unistring> values;
    bool end = false;
    // The order of the tests matters: a failed open skips NextRecord, and the end is checked
    // before storing, so the call that reports the end adds no record.
    while (!e && !(e = t.NextRecord(values, end)) && !end) {
        r.records.emplace_back();
        for (const auto& v : values)
            r.records.back().push_back(v.ToUTF8());
        r.lines.push_back(t.GetLine());
    }
    // Records read before the error are dropped. The other fields keep their defaults, which is
    // why an error case expects no records, no lines and zero columns.
    if (e)
        return Reading { .error = t.GetErrorDetail().ToUTF8() };
    r.columns = t.GetColumnCount();
    for (const auto& n : t.GetColumnNames())
        r.names.push_back(n.ToUTF8());
    r.taken = t.GetCharacterSetTaken();
    r.fixed = t.IsCharacterSetFixed();
    return r;
}

struct EdgeCase {
    const char* name;
    QuadChar type;
    std::string bytes;
    // -1 leaves the translator to find the set from the bytes; another value chooses it.
    int16_t set;
    Records records; // empty with an error
    std::vector<int64_t> lines;
    std::string error;
};

const QuadChar kComma = TNTranslationData::FTCommaSep;

}

// Every chunk size up to past the file's length puts each multi-byte
// character, mark, CR LF and quote across an edge somewhere; the reading
// must not change.
TEST(TNImportTextTranslator, ChunkEdgesChangeNothingOfTheReading)
{
    // CR LF ends one line, not two, even when an edge parts it. The UTF-32 mark begins with the
    // two bytes of the UTF-16 one, so a chunk of two ends where both are still possible; its
    // length is given because the literal holds NULs. An unclosed quote is reported where it
    // opens, and of two errors the earlier in the text wins, even if the bad byte after it is
    // already in the chunk.
    const EdgeCase cases[] = {
        { "UTF-8 letters of two, three and four bytes", kComma,
            "Id,Name\n1,Zo\xC3\xA9\n2,\xE2\x82\xAC \xF0\x9D\x84\x9E\n", -1,
            { { "Id", "Name" }, { "1", "Zo\xC3\xA9" }, { "2", "\xE2\x82\xAC \xF0\x9D\x84\x9E" } }, { 1, 2, 3 }, "" },
        { "CR LF, CR and LF endings", kComma, "a,b\r\nc,d\re,f\ng\r\n\r\nh", -1,
            { { "a", "b" }, { "c", "d" }, { "e", "f" }, { "g" }, { "" }, { "h" } }, { 1, 2, 3, 4, 5, 6 }, "" },
        { "quoted quotes, commas and line breaks", kComma, "\"x\"\"y\",\"1,2\"\r\n\"two\r\nlines\",z\r\n\"\"\n\"\"\"\"",
            -1, { { "x\"y", "1,2" }, { "two\r\nlines", "z" }, { "" }, { "\"" } }, { 1, 2, 4, 5 }, "" },
        { "a UTF-8 mark", kComma, "\xEF\xBB\xBFId,N\n1,\xC3\xA9\n", -1, { { "Id", "N" }, { "1", "\xC3\xA9" } }, { 1, 2 }, "" },
        { "UTF-16 little-endian with a mark and a surrogate pair", kComma,
            "\xFF\xFE" + Units(u"a,\U0001D11E\r\nb,\"c\r\nd\"\r\n", 2, true), -1,
            { { "a", "\xF0\x9D\x84\x9E" }, { "b", "c\r\nd" } }, { 1, 2 }, "" },
        { "UTF-16 big-endian without a mark", TNTranslationData::FTTabSep, Units(u"Id\tN\r\n1\tM\u00FCller\r\n", 2, false),
            -1, { { "Id", "N" }, { "1", "M\xC3\xBCller" } }, { 1, 2 }, "" },
        { "UTF-32 little-endian with a mark", kComma, std::string("\xFF\xFE\0\0", 4) + Units(u"a,\u00E9\r\nc\r\n", 4, true),
            -1, { { "a", "\xC3\xA9" }, { "c" } }, { 1, 2 }, "" },
        { "Shift_JIS chosen", kComma, "Id,N\r\n1,\x93\xFA\x96\x7B\x95\x5C\r\n", TNTextCharset::kShiftJIS,
            { { "Id", "N" }, { "1", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xA1\xA8" } }, { 1, 2 }, "" },
        { "a quote inside a value, and quoted empty values", kComma, "a\"b,\"\",c\n,\"\"\n", -1,
            { { "a\"b", "", "c" }, { "", "" } }, { 1, 2 }, "" },
        { "merge names", TNTranslationData::FTMerge, "\"Room\",\"Id\"\r\n\"R9\",\"9\"\r\n", -1, { { "R9", "9" } }, { 2 }, "" },
        { "a vertical tab in a tab value", TNTranslationData::FTTabSep, "a\vb\tc\n", -1, { { "a\rb", "c" } }, { 1 }, "" },
        { "a byte invalid in UTF-8 after a CR LF", kComma, "a,b\r\nc,\xC3\r\nd\n", TNTextCharset::kUTF8, {}, {},
            "t.csv, line 2: the text holds bytes that are not valid in its character set" },
        { "a bad byte after a lone CR", kComma, "a\rb\r\xFF\n", TNTextCharset::kUTF8, {}, {},
            "t.csv, line 3: the text holds bytes that are not valid in its character set" },
        { "an unpaired surrogate in UTF-16 after CR LF", kComma,
            "\xFF\xFE" + Units(u"a\r\nb\r\n", 2, true) + std::string("\x00\xD8", 2) + Units(u"c\r\n", 2, true),
            -1, {}, {}, "t.csv, line 3: the text holds bytes that are not valid in its character set" },
        { "UTF-8 cut at the end", kComma, "a\n\xE2\x82", TNTextCharset::kUTF8, {}, {},
            "t.csv, line 2: the text holds bytes that are not valid in its character set" },
        { "an unclosed quote", kComma, "a\n\"b\r\nc\n", -1, {}, {}, "t.csv, line 2: a quoted value is not closed" },
        { "text after a closing quote", kComma, "a\n\"b\"c\n", -1, {}, {},
            "t.csv, line 2: a quoted value is followed by other text" },
        { "text after a closing quote before a bad byte", kComma, "a\n\"b\"c\nd\xFF\n", TNTextCharset::kUTF8, {}, {},
            "t.csv, line 2: a quoted value is followed by other text" },
    };
    tn::test::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = dir / "t.csv";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // it is read. Binary mode keeps the line endings as written.
        std::ofstream(path, std::ios::binary) << c.bytes;
        const Reading whole = Read(path, c.type, c.set, false);
        EXPECT_EQ(whole.error, c.error);
        EXPECT_EQ(whole.records, c.records);
        EXPECT_EQ(whole.lines, c.lines);
        // The columns are those of the widest record.
        size_t widest = 0;
        for (const auto& record : c.records)
            widest = std::max(widest, record.size());
        EXPECT_EQ(whole.columns, widest);
        // The last two sizes are a chunk the file fills exactly and one it doesn't fill. Zero is
        // left out, being the value that ends a ChunkSize.
        for (size_t chunk = 1; chunk <= c.bytes.size() + 1; ++chunk) {
            SCOPED_TRACE(::testing::Message() << "chunk " << chunk);
            ChunkSize size(chunk);
            EXPECT_EQ(Read(path, c.type, c.set, false), whole);
            EXPECT_EQ(Read(path, c.type, c.set, true), whole);
        }
    }
}

// Past the first chunk the set is still that of the whole file: UTF-8 only
// when every byte is, and NUL bytes are refused with their line.
TEST(TNImportTextTranslator, TheSetOfALongFileIsThatOfAllItsBytes)
{
    std::string ascii;
    int64_t lines = 0;
    // Whole lines are added, so the tail starts on a fresh line past the first chunk, and lines +
    // 1 is that line's number.
    while (ascii.size() < TNImportTextTranslator::kChunkSize + 100) {
        ascii += std::to_string(lines) + ",plain text of a long source\n";
        ++lines;
    }
    struct {
        const char* name;
        std::string tail;
        int16_t taken;
        std::string last;
        std::string error;
    } const cases[] = {
        { "UTF-8 late", "9,Zo\xC3\xA9\n", TNTextCharset::kUTF8, "Zo\xC3\xA9", "" },
        { "an 8-bit letter late", "9,Zo\xE9\n", TNTextCharset::kWindows, "Zo\xC3\xA9", "" },
        { "UTF-8 late, then a byte that is not", "9,Zo\xC3\xA9\n10,\xE9\n", TNTextCharset::kWindows, "\xC3\xA9", "" },
        { "a NUL late", std::string("9,a\0b\n", 6), -1, "",
            "t.csv, line " + std::to_string(lines + 1) + ": the text holds NUL bytes" },
    };
    tn::test::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = dir / "t.csv";
        std::ofstream(path, std::ios::binary) << ascii << c.tail;
        for (size_t chunk : { size_t(0), size_t(4096), size_t(3) }) {
            SCOPED_TRACE(::testing::Message() << "chunk " << chunk);
            ChunkSize size(chunk);
            const Reading r = Read(path, kComma, -1, false);
            // With no error expected this compares two empty strings; an unexpected error then
            // shows below as a set of -1 and no records.
            EXPECT_EQ(r.error.substr(0, c.error.size()), c.error);
            if (!c.error.empty())
                continue;
            EXPECT_EQ(r.taken, c.taken);
            EXPECT_FALSE(r.fixed);
            ASSERT_FALSE(r.records.empty());
            EXPECT_EQ(r.records.back().back(), c.last);
            // No value here holds a line break, so the last record's line equals the number of
            // records unless an edge upset the count.
            EXPECT_EQ(r.lines.back(), int64_t(r.records.size()));
        }
    }
}
