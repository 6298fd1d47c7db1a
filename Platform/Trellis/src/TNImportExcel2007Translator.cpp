/*
 * Imports one worksheet or one named range of an Excel 2007 workbook, a zip archive of XML parts.
 * Load unpacks the parts from memory through Archive, parses them with libxml2, and lists the
 * sheets and defined names. It then settles the choice through ResolveProfile and
 * SpecifyWorksheet, and after that reads the shared strings, the styles and the chosen sheet.
 * Cells refer to strings and styles by position, so those tables must be complete before the rows
 * are read. Texts, dates and numbers all become strings in the row store, which OpenBytes clears
 * first and restarts at the end.
 */
#include "Trellis/TNImportExcel2007Translator.h"

#include "Trellis/TNTranslationData.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <unzip.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string_view>

namespace Vireo {

namespace {

// The archive read from memory through minizip's file functions.
struct Memory {
    // Borrowed: the string must live as long as the archive reading from it.
    const std::string* bytes;
    ZPOS64_T pos = 0;
};

// The Memory object itself serves as the stream, so the file name is ignored and there is one read
// position for all.
voidpf MemOpen(voidpf opaque, const void*, int) { return opaque; }
uLong MemRead(voidpf, voidpf stream, void* buf, uLong size)
{
    auto* m = static_cast<Memory*>(stream);
    // At or past the end nothing is left, and the read gives 0 bytes.
    ZPOS64_T left = m->pos < m->bytes->size() ? m->bytes->size() - m->pos : 0;
    uLong n = uLong(std::min<ZPOS64_T>(left, size));
    std::memcpy(buf, m->bytes->data() + m->pos, n);
    m->pos += n;
    return n;
}
// Reports that nothing was written, as the archive is only read.
uLong MemWrite(voidpf, voidpf, const void*, uLong) { return 0; }
ZPOS64_T MemTell(voidpf, voidpf stream) { return static_cast<Memory*>(stream)->pos; }
long MemSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto* m = static_cast<Memory*>(stream);
    ZPOS64_T base = origin == ZLIB_FILEFUNC_SEEK_SET ? 0 : origin == ZLIB_FILEFUNC_SEEK_CUR ? m->pos : m->bytes->size();
    // Moving exactly to the end is allowed; anything beyond fails and leaves the position
    // unchanged.
    if (base + offset > m->bytes->size())
        return -1;
    m->pos = base + offset;
    return 0;
}
// Nothing to release, since the Memory belongs to the Archive.
int MemClose(voidpf, voidpf) { return 0; }
int MemError(voidpf, voidpf) { return 0; }

struct ZipCloser {
    void operator()(void* z) const { unzClose(z); }
};
struct DocFreer {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using Doc = std::unique_ptr<xmlDoc, DocFreer>;

// The open archive for the length of Load. minizip holds a pointer to m_memory, so the object must
// stay at its address once built.
class Archive {
public:
    explicit Archive(const std::string& bytes) : m_memory { &bytes }
    {
        zlib_filefunc64_def f {};
        f.zopen64_file = MemOpen;
        f.zread_file = MemRead;
        f.zwrite_file = MemWrite;
        f.ztell64_file = MemTell;
        f.zseek64_file = MemSeek;
        f.zclose_file = MemClose;
        f.zerror_file = MemError;
        f.opaque = &m_memory;
        // The name is a placeholder that MemOpen ignores. On failure the pointer stays null, which
        // IsOpen tells the caller.
        m_zip.reset(unzOpen2_64("workbook", &f));
    }
    bool IsOpen() const { return m_zip != nullptr; }
    size_t EntryCount() const
    {
        unz_global_info64 info {};
        // A failed query gives the largest number, which fails the caller's limit on entries.
        return unzGetGlobalInfo64(m_zip.get(), &info) == UNZ_OK ? size_t(info.number_entry) : SIZE_MAX;
    }
    // 0 read, 1 absent, 2 damaged, 3 too large.
    int Read(const std::string& name, std::string& out)
    {
        out.clear();
        // The 1 asks for a match of upper and lower case.
        if (unzLocateFile(m_zip.get(), name.c_str(), 1) != UNZ_OK)
            return 1;
        if (unzOpenCurrentFile(m_zip.get()) != UNZ_OK)
            return 2;
        char buf[65536];
        int n;
        while ((n = unzReadCurrentFile(m_zip.get(), buf, sizeof buf)) > 0) {
            // Measured on the bytes actually unpacked and not on the size the entry states, so a
            // small entry that unpacks to a huge one stops here.
            if (out.size() + size_t(n) > TNImportExcel2007Translator::kMaxEntrySize) {
                unzCloseCurrentFile(m_zip.get());
                return 3;
            }
            out.append(buf, size_t(n));
        }
        // Closing is where minizip reports a checksum mismatch, so an entry read to its end can
        // still turn out damaged.
        int closed = unzCloseCurrentFile(m_zip.get());
        return n < 0 || closed != UNZ_OK ? 2 : 0;
    }

private:
    Memory m_memory;
    std::unique_ptr<void, ZipCloser> m_zip;
};

Doc Parse(const std::string& text)
{
    // No network, no DTD, no entity substitution; the default depth limit.
    Doc doc(xmlReadMemory(text.data(), int(text.size()), "part.xml", nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR
            | XML_PARSE_NOWARNING));
    // The presence of a DTD refuses the document, as that is where entities would be declared.
    // Callers see null, the same as for malformed XML.
    if (doc && (doc->intSubset || doc->extSubset))
        return nullptr;
    return doc;
}

// Compares the name without its namespace prefix, which libxml2 keeps apart, so "x:row" matches
// "row" too.
bool Is(const xmlNode* n, const char* name)
{
    return n->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(n->name), name) == 0;
}

// An absent attribute and an empty one both give an empty string. Prefixes are ignored here as
// well, so "id" finds r:id.
std::string Attr(const xmlNode* n, const char* name)
{
    for (const xmlAttr* a = n->properties; a; a = a->next)
        if (std::strcmp(reinterpret_cast<const char*>(a->name), name) == 0 && a->children && a->children->content)
            return reinterpret_cast<const char*>(a->children->content);
    return {};
}

// Accepts null, so that calls can be nested: a missing outer element makes the whole chain null.
const xmlNode* Child(const xmlNode* n, const char* name)
{
    for (const xmlNode* c = n ? n->children : nullptr; c; c = c->next)
        if (Is(c, name))
            return c;
    return nullptr;
}

// The text of t elements below a node, in order.
void Texts(const xmlNode* n, std::string& out)
{
    // Goes down into the runs of formatted text, so "Ja" and "n" in two r elements become "Jan".
    // Other children, such as phonetic hints, are left out.
    for (const xmlNode* c = n->children; c; c = c->next) {
        if (Is(c, "t")) {
            for (const xmlNode* t = c->children; t; t = t->next)
                if (t->content)
                    out += reinterpret_cast<const char*>(t->content);
        } else if (Is(c, "r")) {
            Texts(c, out);
        }
    }
}

std::string Content(const xmlNode* n)
{
    std::string out;
    for (const xmlNode* t = n ? n->children : nullptr; t; t = t->next)
        if (t->content)
            out += reinterpret_cast<const char*>(t->content);
    return out;
}

// Tells whether a number format shows a date or time, by looking for a day, month, year, hour or
// second letter outside quotes and brackets. "yyyy-mm-dd" does, while "0.00" and "[Red]0" do not.
bool IsDateFormat(const std::string& code)
{
    bool quoted = false;
    for (size_t i = 0; i < code.size(); ++i) {
        char c = code[i];
        if (c == '"')
            quoted = !quoted;
        else if (c == '[') {
            // Skips a bracketed part such as a colour, whose letters would otherwise count: the d
            // of "[Red]".
            size_t close = code.find(']', i);
            if (close == std::string::npos)
                return false;
            i = close;
        } else if (!quoted && std::strchr("dmyhsDMYHS", c))
            return true;
    }
    return false;
}

std::string Pad(int v) { return v < 10 ? "0" + std::to_string(v) : std::to_string(v); }

// A serial day of the 1900 date system as the engine's date or time text.
std::string SerialText(double serial)
{
    // The whole part is the day and the fraction the time: 0.5 is 43200 seconds, or 12:00:00.
    double days = std::floor(serial);
    int seconds = int(std::lround((serial - days) * 86400.0));
    // Rounding can reach a full day: 0.999999 gives 86399.9, rounded to 86400. That is midnight of
    // the next day, not 24:00:00.
    if (seconds == 86400) {
        days += 1;
        seconds = 0;
    }
    std::string time = std::to_string(seconds / 3600) + ":" + Pad(seconds / 60 % 60) + ":" + Pad(seconds % 60);
    // Below 1 there is no date, just a time of day.
    if (days < 1)
        return time;
    // Day 25569 is 1 January 1970; day 60 is the leap day 1900 never had.
    int64_t d = int64_t(days) - (days > 60 ? 25569 : 25568);
    // The civil date of a day count from 1970 (Howard Hinnant's algorithm).
    d += 719468;
    // Serial 45352 makes d 19783, and 739251 after the shift. That gives era 5, doe 8766, yoe 24,
    // y 2024, doy 0 and mp 0, hence day 1 and month 3: "3/1/2024".
    int64_t era = (d >= 0 ? d : d - 146096) / 146097;
    int64_t doe = d - era * 146097;
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t y = yoe + era * 400;
    // Years here run from 1 March, which puts a leap day at the very end.
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    int64_t day = doy - (153 * mp + 2) / 5 + 1;
    int64_t month = mp < 10 ? mp + 3 : mp - 9;
    // January and February end such a year, so they belong to the next calendar year.
    y += month <= 2;
    std::string date = std::to_string(month) + "/" + std::to_string(day) + "/" + std::to_string(y);
    // A time of exactly midnight is left off, so a plain date stays a plain date.
    return seconds ? date + " " + time : date;
}

// The column of a cell reference, counted from 1: "AB7" gives 1 * 26 + 2 = 28. A reference without
// letters gives 0, which Load takes as not stated.
size_t ColumnOf(const std::string& ref)
{
    size_t col = 0;
    size_t i = 0;
    // Stops after four letters, which keeps the number small however long the reference is.
    for (; i < ref.size() && i < 4 && std::isalpha(uint8_t(ref[i])); ++i)
        col = col * 26 + size_t(std::toupper(uint8_t(ref[i])) - 'A' + 1);
    return i ? col : 0;
}

// One end of an area: "$B$3", "B3", "$B" (a whole column) or "$3" (a whole row).
bool ParseCell(std::string_view s, int64_t& row, int64_t& col)
{
    // 0 stands for a part that is not given: "$B" leaves row at 0, "$3" leaves col at 0.
    row = col = 0;
    size_t i = 0;
    if (i < s.size() && s[i] == '$')
        ++i;
    size_t letters = 0;
    for (; i < s.size() && std::isalpha(uint8_t(s[i])); ++i, ++letters) {
        // A fourth letter, and below an eighth digit, fails at once, so neither number can
        // overflow.
        if (letters == 3)
            return false;
        col = col * 26 + (std::toupper(uint8_t(s[i])) - 'A' + 1);
    }
    // A dollar sign here belongs to the row and needs a column before it, so "$$3" is refused.
    if (i < s.size() && s[i] == '$' && letters)
        ++i;
    size_t digits = 0;
    for (; i < s.size() && std::isdigit(uint8_t(s[i])); ++i, ++digits) {
        if (digits == 7)
            return false;
        row = row * 10 + (s[i] - '0');
    }
    // The whole text must be used up and hold a column or a row. A written row 0 is refused, since
    // 0 would otherwise read as "not given".
    if (i != s.size() || (!letters && !digits) || col > TNImportExcel2007Translator::kMaxColumn
        || row > TNImportExcel2007Translator::kMaxRow || (digits && row == 0))
        return false;
    return true;
}

// A defined name's text as one area of one sheet: "Jan!$A$1:$B$3",
// "'My sheet'!$A:$C", "$A$1". False for anything else (formulas, constants,
// several areas, #REF!).
bool ParseArea(const std::string& text, std::string& sheet, int64_t& r1, int64_t& c1, int64_t& r2, int64_t& c2)
{
    std::string_view s = text;
    sheet.clear();
    if (!s.empty() && s[0] == '\'') {
        size_t i = 1;
        for (;; ++i) {
            if (i >= s.size())
                return false;
            if (s[i] == '\'') {
                // A doubled quote stands for one quote within the name: 'Bob''s'!$A$1 names the
                // sheet Bob's.
                if (i + 1 < s.size() && s[i + 1] == '\'') {
                    sheet += '\'';
                    ++i;
                    continue;
                }
                break;
            }
            sheet += s[i];
        }
        if (i + 1 >= s.size() || s[i + 1] != '!')
            return false;
        // Drops the closing quote and the exclamation mark.
        s.remove_prefix(i + 2);
    } else if (size_t bang = s.find('!'); bang != std::string_view::npos) {
        sheet = std::string(s.substr(0, bang));
        // An unquoted name with one of these characters is part of a formula or points into
        // another workbook, as in "SUM(Jan!A1)" or "[1]Jan!A1".
        if (sheet.empty() || sheet.find_first_of("()[]:,'\"") != std::string::npos)
            return false;
        s.remove_prefix(bang + 1);
    }
    size_t colon = s.find(':');
    int64_t ra, ca, rb, cb;
    if (!ParseCell(s.substr(0, colon), ra, ca))
        return false;
    if (colon == std::string_view::npos) {
        // Without a colon both column and row are needed; a whole column is written "$B:$B".
        if (!ra || !ca)
            return false;
        rb = ra;
        // Both ends must be of one kind, so "A1:B" is refused.
        cb = ca;
    } else if (!ParseCell(s.substr(colon + 1), rb, cb) || (ra == 0) != (rb == 0) || (ca == 0) != (cb == 0)) {
        return false;
    }
    // A whole column or row reaches the sheet's edge.
    r1 = ra ? std::min(ra, rb) : 1;
    // The ends may come in either order: "$C:$A" gives columns 1 to 3 and rows 1 to kMaxRow.
    r2 = ra ? std::max(ra, rb) : TNImportExcel2007Translator::kMaxRow;
    c1 = ca ? std::min(ca, cb) : 1;
    c2 = ca ? std::max(ca, cb) : TNImportExcel2007Translator::kMaxColumn;
    return true;
}

}

QuadChar TNImportExcel2007Translator::GetFileType() const { return TNTranslationData::FTExcel2007; }

Error TNImportExcel2007Translator::Open(const std::filesystem::path& path)
{
    std::string bytes;
    if (Error e = ReadSource(path, kMaxFileSize, bytes))
        return e;
    return OpenBytes(std::move(bytes), path);
}

Error TNImportExcel2007Translator::OpenBytes(std::string bytes, const std::filesystem::path& name)
{
    // Set before Load, whose error messages name the file. The bytes themselves are needed just
    // until Load returns, as the rows hold their own text.
    m_path = name;
    ClearRows();
    if (Error e = Load(bytes))
        return e;
    return RestartFile();
}

// Runs in a fixed order: sheets first, then names, which refer to sheets by index, then the
// choice, then the tables and the sheet it needs. Any failure returns at once.
Error TNImportExcel2007Translator::Load(const std::string& bytes)
{
    Archive zip(bytes);
    if (!zip.IsOpen())
        return Fail(kBadSource, m_path, 0, "the workbook is not a readable archive");
    if (zip.EntryCount() > kMaxEntries)
        return Fail(kBadSource, m_path, 0, "the workbook holds too many parts");
    // An absent optional part is no error. Archive::Read empties the text first, so the checks for
    // empty text below see a missing part and not the contents of the one read before.
    auto read = [&](const std::string& part, std::string& out, bool optional) -> Error {
        switch (zip.Read(part, out)) {
        case 0:
            return {};
        case 1:
            return optional ? Error() : Fail(kBadSource, m_path, 0, "the workbook lacks a part it needs");
        case 3:
            return Fail(kBadSource, m_path, 0, "a part of the workbook is too large");
        default:
            return Fail(kBadSource, m_path, 0, "the workbook is damaged");
        }
    };
    auto bad = [&]() { return Fail(kBadSource, m_path, 0, "the workbook holds XML that cannot be read"); };

    std::string text;
    if (Error e = read("xl/workbook.xml", text, false))
        return e;
    Doc workbook = Parse(text);
    if (!workbook)
        return bad();
    const xmlNode* root = xmlDocGetRootElement(workbook.get());
    std::map<std::string, std::string> targets;
    if (Error e = read("xl/_rels/workbook.xml.rels", text, true))
        return e;
    if (!text.empty()) {
        Doc rels = Parse(text);
        if (!rels)
            return bad();
        for (const xmlNode* r = xmlDocGetRootElement(rels.get())->children; r; r = r->next)
            if (Is(r, "Relationship"))
                targets[Attr(r, "Id")] = Attr(r, "Target");
    }
    m_sheets.clear();
    for (const xmlNode* sheet = Child(Child(root, "sheets"), "sheet"); sheet; sheet = sheet->next) {
        if (!Is(sheet, "sheet"))
            continue;
        if (m_sheets.size() == kMaxWorksheets)
            return Fail(kBadSource, m_path, 0, "the workbook holds too many worksheets");
        // The id leads through the relationships to the part that holds the sheet, since sheet
        // order and part numbers need not agree.
        auto target = targets.find(Attr(sheet, "id"));
        // Without a relationship the part is guessed from the position: the third sheet becomes
        // "worksheets/sheet3.xml".
        std::string part = target != targets.end() ? target->second
                                                   : "worksheets/sheet" + std::to_string(m_sheets.size() + 1) + ".xml";
        // A target starting with a slash counts from the archive's root, any other from xl:
        // "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml".
        part = part.rfind("/", 0) == 0 ? part.substr(1) : "xl/" + part;
        if (part.find("..") != std::string::npos)
            return Fail(kBadSource, m_path, 0, "the workbook names a worksheet outside it");
        m_sheets.push_back({ unistring::FromUTF8(Attr(sheet, "name")), part });
    }
    if (m_sheets.empty())
        return Fail(kBadSource, m_path, 0, "the workbook has no worksheet");
    m_names.clear();
    for (const xmlNode* n = Child(Child(root, "definedNames"), "definedName"); n; n = n->next) {
        if (!Is(n, "definedName"))
            continue;
        if (m_names.size() == kMaxNames)
            return Fail(kBadSource, m_path, 0, "the workbook holds too many names");
        DefinedName name;
        const std::string utf8 = Attr(n, "name");
        name.name = unistring::FromUTF8(utf8);
        const std::string local = Attr(n, "localSheetId");
        char* stop = nullptr;
        const long scope = local.empty() ? -1 : std::strtol(local.c_str(), &stop, 10);
        // The scope must be a whole number that is the index of a listed sheet; the sheets are
        // therefore read before the names.
        const bool scoped = !local.empty() && !*stop && scope >= 0 && size_t(scope) < m_sheets.size();
        std::string sheetName;
        // The program's own names (print areas, filters) are not offered.
        if ((local.empty() || scoped) && utf8.rfind("_xlnm.", 0) != 0
            && ParseArea(Content(n), sheetName, name.firstRow, name.firstColumn, name.lastRow, name.lastColumn)) {
            // An area without a sheet name, "$A$1:$B$3", belongs to the sheet the name is scoped
            // to; without a scope it has none.
            if (sheetName.empty()) {
                name.sheet = scoped ? int16_t(scope) : int16_t(-1);
            } else {
                const unistring wanted = unistring::FromUTF8(sheetName);
                for (size_t i = 0; i < m_sheets.size(); ++i)
                    if (m_sheets[i].name == wanted)
                        name.sheet = int16_t(i);
            }
            // Marks the names that can be imported: those whose area lies on a sheet of this
            // workbook.
            name.range = name.sheet >= 0;
        }
        name.worksheet = scoped ? int16_t(scope) : name.sheet;
        // Names that are no range are kept too, so that an index into m_names, as stored in a
        // profile, stays the name's position in the workbook.
        m_names.push_back(std::move(name));
    }

    int16_t choice = 0;
    const bool kept = ResolveProfile(choice);
    if (!kept && IsExecutionMode() && m_profile.HasWorksheet())
        return Fail(kBadSource, m_path, 0, "the workbook lacks the worksheet or range the import reads");
    // A named range is a choice as well, so even a workbook with a single sheet asks when it has
    // one.
    if (!(kept && IsExecutionMode()) && (m_sheets.size() > 1 || GetNamedRangeCount() > 0)) {
        const int16_t answer = SpecifyWorksheet(kept ? choice : m_profile.GetWorksheetIndex(), kept);
        if (answer <= 0)
            return Error(TNExcelProfile::kCancelled);
        // The answer counts from 1. After the subtraction the kNamedRange bit tells whether the
        // rest is an index into m_names or into m_sheets.
        choice = int16_t(answer - 1);
        const size_t index = size_t(choice & ~TNExcelProfile::kNamedRange);
        if ((choice & TNExcelProfile::kNamedRange) ? index >= m_names.size() || !m_names[index].range
                                                   : index >= m_sheets.size())
            return Error(TNExcelProfile::kCancelled);
    } else if (!kept) {
        choice = 0;
    }
    const DefinedName* range = nullptr;
    size_t sheetIndex = size_t(choice);
    if (choice & TNExcelProfile::kNamedRange) {
        // Points into m_names, which must not change while the rows are read.
        range = &m_names[size_t(choice & ~TNExcelProfile::kNamedRange)];
        sheetIndex = size_t(range->sheet);
        m_sheetName = range->name;
    } else {
        m_sheetName = m_sheets[sheetIndex].name;
    }
    // Stored with its kNamedRange bit, so that ResolveProfile can tell a range from a sheet later.
    m_profile.SetWorksheetIndex(choice);
    m_profile.SetWorksheetName(m_sheetName);
    const std::string sheetPart = m_sheets[sheetIndex].part;

    std::vector<std::string> shared;
    if (Error e = read("xl/sharedStrings.xml", text, true))
        return e;
    if (!text.empty()) {
        Doc strings = Parse(text);
        if (!strings)
            return bad();
        for (const xmlNode* si = xmlDocGetRootElement(strings.get())->children; si; si = si->next) {
            if (!Is(si, "si"))
                continue;
            // An entry is added even for an empty text, as cells refer to strings by position.
            shared.emplace_back();
            Texts(si, shared.back());
        }
    }

    std::vector<bool> dateStyles;
    if (Error e = read("xl/styles.xml", text, true))
        return e;
    if (!text.empty()) {
        Doc styles = Parse(text);
        if (!styles)
            return bad();
        const xmlNode* root = xmlDocGetRootElement(styles.get());
        // Ids of built-in date and time formats. Files normally do not list these under numFmts,
        // so IsDateFormat would never see them.
        std::set<int> dateFormats { 14, 15, 16, 17, 18, 19, 20, 21, 22, 45, 46, 47 };
        for (const xmlNode* f = Child(Child(root, "numFmts"), "numFmt"); f; f = f->next)
            if (Is(f, "numFmt") && IsDateFormat(Attr(f, "formatCode")))
                dateFormats.insert(std::atoi(Attr(f, "numFmtId").c_str()));
        // One entry for each xf in file order, because a cell's s attribute is a position in this
        // list.
        for (const xmlNode* xf = Child(Child(root, "cellXfs"), "xf"); xf; xf = xf->next)
            if (Is(xf, "xf"))
                dateStyles.push_back(dateFormats.count(std::atoi(Attr(xf, "numFmtId").c_str())) > 0);
    }

    if (Error e = read(sheetPart, text, false))
        return e;
    Doc ws = Parse(text);
    if (!ws)
        return bad();
    const xmlNode* data = Child(xmlDocGetRootElement(ws.get()), "sheetData");
    size_t cells = 0;
    int64_t previous = 0;
    m_columnCount = 0;
    for (const xmlNode* row = data ? data->children : nullptr; row; row = row->next) {
        if (!Is(row, "row"))
            continue;
        int64_t number = std::atoll(Attr(row, "r").c_str());
        // A row without a number follows the one before it: after row 4 it is row 5.
        if (number <= 0)
            number = previous + 1;
        previous = number;
        if (number > kMaxRow)
            return Fail(kBadSource, m_path, number, "a row of the worksheet is out of place");
        const bool inside = !range || (number >= range->firstRow && number <= range->lastRow);
        std::vector<unistring> values;
        // SIZE_MAX means no cell seen yet. Adding 1 wraps to 0, so a first cell without a
        // reference lands in the first column.
        size_t lastColumn = SIZE_MAX;
        for (const xmlNode* c = row->children; c; c = c->next) {
            if (!Is(c, "c"))
                continue;
            // Cells outside the range count as well, since the limit is on the work done and not
            // on the values kept.
            if (++cells > kMaxCells)
                return Fail(kBadSource, m_path, number, "the worksheet holds too many cells");
            size_t col = ColumnOf(Attr(c, "r"));
            // From here on col counts from 0.
            col = col ? col - 1 : lastColumn + 1;
            // Columns must strictly rise within a row. A step back or a repeat would make the
            // resize below cut off values already read.
            if ((lastColumn != SIZE_MAX && col <= lastColumn) || col >= size_t(kMaxColumn))
                return Fail(kBadSource, m_path, number, "a cell of the worksheet is out of place");
            lastColumn = col;
            // A range keeps its own columns, counted from its first.
            if (!inside || (range && (int64_t(col) < range->firstColumn - 1 || int64_t(col) >= range->lastColumn)))
                continue;
            // Pads skipped columns with empty values. In a range from B, column D has col 3, so
            // values grows to 2 and D becomes the third value.
            values.resize(range ? col - size_t(range->firstColumn - 1) : col);
            std::string type = Attr(c, "t");
            std::string v = Content(Child(c, "v"));
            std::string value;
            if (type == "s") {
                char* end = nullptr;
                unsigned long i = std::strtoul(v.c_str(), &end, 10);
                // The index must be a plain number within the table; trailing characters fail too.
                if (v.empty() || *end || i >= shared.size())
                    return Fail(kBadSource, m_path, number, "a cell names a string the workbook lacks");
                value = shared[i];
            } else if (type == "inlineStr") {
                if (const xmlNode* is = Child(c, "is"))
                    Texts(is, value);
            } else if (type == "b") {
                value = v == "1" ? "1" : "0";
            } else if (type == "e") {
                // An error result such as #N/A is imported as an empty value.
                value.clear();
            } else if (type == "str") {
                value = v;
            } else {
                // A cell without a style gives 0, the first entry of the list.
                size_t style = size_t(std::atoi(Attr(c, "s").c_str()));
                char* end = nullptr;
                double serial = std::strtod(v.c_str(), &end);
                bool number = !v.empty() && !*end && std::isfinite(serial);
                // Serial 2958465 is 31 December 9999, the last day converted. With a date style
                // "45352.5" becomes "3/1/2024 12:00:00"; a number without one keeps the text of
                // the file.
                value = number && style < dateStyles.size() && dateStyles[style] && serial >= 0 && serial < 2958466
                    ? SerialText(serial)
                    : v;
            }
            values.push_back(unistring::FromUTF8(value));
        }
        // Rows outside the range are dropped here and not earlier, so their cells still pass the
        // order and count checks.
        if (!inside)
            continue;
        // Taken before the move below gives the values away.
        m_columnCount = std::max(m_columnCount, values.size());
        AddRow(std::move(values), number);
    }
    return {};
}

// Same order as m_sheets, so a name's position is the index used for choosing its sheet.
std::vector<unistring> TNImportExcel2007Translator::GetWorksheetNames() const
{
    std::vector<unistring> names;
    for (const Worksheet& sheet : m_sheets)
        names.push_back(sheet.name);
    return names;
}

unistring TNImportExcel2007Translator::GetWorkbookName() const
{
    return unistring::FromUTF8(m_path.filename().string());
}

// Counts from 1, as Load takes 0 and below for cancelled. A stored index of 0 gives 1, and so does
// a missing one.
int16_t TNImportExcel2007Translator::SpecifyWorksheet(int16_t storedIndex, bool storedIndexValid)
{
    return storedIndexValid ? int16_t(storedIndex + 1) : int16_t(1);
}

bool TNImportExcel2007Translator::ResolveProfile(int16_t& choice) const
{
    if (!m_profile.HasWorksheet())
        return false;
    const unistring& name = m_profile.GetWorksheetName();
    // Without the kNamedRange bit this is a plain index, into m_names or m_sheets depending on the
    // profile.
    const size_t index = size_t(m_profile.GetWorksheetIndex() & ~TNExcelProfile::kNamedRange);
    if (m_profile.IsNamedRange()) {
        // The name at its index, else the first range of that name.
        if (index < m_names.size() && m_names[index].range && (name.empty() || m_names[index].name == name)) {
            choice = m_profile.GetWorksheetIndex();
            return true;
        }
        // Needed when names were added or removed since the profile was stored and the index now
        // points elsewhere.
        for (size_t i = 0; i < m_names.size(); ++i)
            if (m_names[i].range && !name.empty() && m_names[i].name == name) {
                // The bit is put back, since Load tells ranges from sheets by it.
                choice = int16_t(i | TNExcelProfile::kNamedRange);
                return true;
            }
        return false;
    }
    // A sheet is found by its name first, as sheets move.
    for (size_t i = 0; i < m_sheets.size() && !name.empty(); ++i)
        if (m_sheets[i].name == name) {
            choice = int16_t(i);
            return true;
        }
    // The index alone decides just for a profile without a name. A stored name that is gone gives
    // false instead of whichever sheet now has its place.
    if (name.empty() && index < m_sheets.size()) {
        choice = int16_t(index);
        return true;
    }
    return false;
}

}
