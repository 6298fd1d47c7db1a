#include "Trellis/TNImportExcel2007Translator.h"

#include "Trellis/TNTranslationData.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <unzip.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <set>

namespace Vireo {

namespace {

// The archive read from memory through minizip's file functions.
struct Memory {
    const std::string* bytes;
    ZPOS64_T pos = 0;
};

voidpf MemOpen(voidpf opaque, const void*, int) { return opaque; }
uLong MemRead(voidpf, voidpf stream, void* buf, uLong size)
{
    auto* m = static_cast<Memory*>(stream);
    ZPOS64_T left = m->pos < m->bytes->size() ? m->bytes->size() - m->pos : 0;
    uLong n = uLong(std::min<ZPOS64_T>(left, size));
    std::memcpy(buf, m->bytes->data() + m->pos, n);
    m->pos += n;
    return n;
}
uLong MemWrite(voidpf, voidpf, const void*, uLong) { return 0; }
ZPOS64_T MemTell(voidpf, voidpf stream) { return static_cast<Memory*>(stream)->pos; }
long MemSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto* m = static_cast<Memory*>(stream);
    ZPOS64_T base = origin == ZLIB_FILEFUNC_SEEK_SET ? 0 : origin == ZLIB_FILEFUNC_SEEK_CUR ? m->pos : m->bytes->size();
    if (base + offset > m->bytes->size())
        return -1;
    m->pos = base + offset;
    return 0;
}
int MemClose(voidpf, voidpf) { return 0; }
int MemError(voidpf, voidpf) { return 0; }

struct ZipCloser {
    void operator()(void* z) const { unzClose(z); }
};
struct DocFreer {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using Doc = std::unique_ptr<xmlDoc, DocFreer>;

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
        m_zip.reset(unzOpen2_64("workbook", &f));
    }
    bool IsOpen() const { return m_zip != nullptr; }
    size_t EntryCount() const
    {
        unz_global_info64 info {};
        return unzGetGlobalInfo64(m_zip.get(), &info) == UNZ_OK ? size_t(info.number_entry) : SIZE_MAX;
    }
    // 0 read, 1 absent, 2 damaged, 3 too large.
    int Read(const std::string& name, std::string& out)
    {
        out.clear();
        if (unzLocateFile(m_zip.get(), name.c_str(), 1) != UNZ_OK)
            return 1;
        if (unzOpenCurrentFile(m_zip.get()) != UNZ_OK)
            return 2;
        char buf[65536];
        int n;
        while ((n = unzReadCurrentFile(m_zip.get(), buf, sizeof buf)) > 0) {
            if (out.size() + size_t(n) > TNImportExcel2007Translator::kMaxEntrySize) {
                unzCloseCurrentFile(m_zip.get());
                return 3;
            }
            out.append(buf, size_t(n));
        }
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
    if (doc && (doc->intSubset || doc->extSubset))
        return nullptr;
    return doc;
}

bool Is(const xmlNode* n, const char* name)
{
    return n->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(n->name), name) == 0;
}

std::string Attr(const xmlNode* n, const char* name)
{
    for (const xmlAttr* a = n->properties; a; a = a->next)
        if (std::strcmp(reinterpret_cast<const char*>(a->name), name) == 0 && a->children && a->children->content)
            return reinterpret_cast<const char*>(a->children->content);
    return {};
}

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

bool IsDateFormat(const std::string& code)
{
    bool quoted = false;
    for (size_t i = 0; i < code.size(); ++i) {
        char c = code[i];
        if (c == '"')
            quoted = !quoted;
        else if (c == '[') {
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
    double days = std::floor(serial);
    int seconds = int(std::lround((serial - days) * 86400.0));
    if (seconds == 86400) {
        days += 1;
        seconds = 0;
    }
    std::string time = std::to_string(seconds / 3600) + ":" + Pad(seconds / 60 % 60) + ":" + Pad(seconds % 60);
    if (days < 1)
        return time;
    // Day 25569 is 1 January 1970; day 60 is the leap day 1900 never had.
    int64_t d = int64_t(days) - (days > 60 ? 25569 : 25568);
    // The civil date of a day count from 1970 (Howard Hinnant's algorithm).
    d += 719468;
    int64_t era = (d >= 0 ? d : d - 146096) / 146097;
    int64_t doe = d - era * 146097;
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t y = yoe + era * 400;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    int64_t day = doy - (153 * mp + 2) / 5 + 1;
    int64_t month = mp < 10 ? mp + 3 : mp - 9;
    y += month <= 2;
    std::string date = std::to_string(month) + "/" + std::to_string(day) + "/" + std::to_string(y);
    return seconds ? date + " " + time : date;
}

size_t ColumnOf(const std::string& ref)
{
    size_t col = 0;
    size_t i = 0;
    for (; i < ref.size() && i < 4 && std::isalpha(uint8_t(ref[i])); ++i)
        col = col * 26 + size_t(std::toupper(uint8_t(ref[i])) - 'A' + 1);
    return i ? col : 0;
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
    m_path = name;
    m_rows.clear();
    m_rowNumbers.clear();
    if (Error e = Load(bytes))
        return e;
    return RestartFile();
}

Error TNImportExcel2007Translator::Load(const std::string& bytes)
{
    Archive zip(bytes);
    if (!zip.IsOpen())
        return Fail(kBadSource, m_path, 0, "the workbook is not a readable archive");
    if (zip.EntryCount() > kMaxEntries)
        return Fail(kBadSource, m_path, 0, "the workbook holds too many parts");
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
    const xmlNode* sheet = Child(Child(xmlDocGetRootElement(workbook.get()), "sheets"), "sheet");
    if (!sheet)
        return Fail(kBadSource, m_path, 0, "the workbook has no worksheet");
    m_sheetName = unistring::FromUTF8(Attr(sheet, "name"));
    std::string rid = Attr(sheet, "id");
    std::string target = "worksheets/sheet1.xml";
    if (Error e = read("xl/_rels/workbook.xml.rels", text, true))
        return e;
    if (!text.empty()) {
        Doc rels = Parse(text);
        if (!rels)
            return bad();
        for (const xmlNode* r = xmlDocGetRootElement(rels.get())->children; r; r = r->next)
            if (Is(r, "Relationship") && Attr(r, "Id") == rid)
                target = Attr(r, "Target");
    }
    std::string sheetPart = target.rfind("/", 0) == 0 ? target.substr(1) : "xl/" + target;
    if (sheetPart.find("..") != std::string::npos)
        return Fail(kBadSource, m_path, 0, "the workbook names a worksheet outside it");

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
        std::set<int> dateFormats { 14, 15, 16, 17, 18, 19, 20, 21, 22, 45, 46, 47 };
        for (const xmlNode* f = Child(Child(root, "numFmts"), "numFmt"); f; f = f->next)
            if (Is(f, "numFmt") && IsDateFormat(Attr(f, "formatCode")))
                dateFormats.insert(std::atoi(Attr(f, "numFmtId").c_str()));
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
    m_columnCount = 0;
    for (const xmlNode* row = data ? data->children : nullptr; row; row = row->next) {
        if (!Is(row, "row"))
            continue;
        int64_t number = std::atoll(Attr(row, "r").c_str());
        if (number <= 0)
            number = m_rowNumbers.empty() ? 1 : m_rowNumbers.back() + 1;
        std::vector<unistring> values;
        for (const xmlNode* c = row->children; c; c = c->next) {
            if (!Is(c, "c"))
                continue;
            if (++cells > kMaxCells)
                return Fail(kBadSource, m_path, number, "the worksheet holds too many cells");
            size_t col = ColumnOf(Attr(c, "r"));
            col = col ? col - 1 : values.size();
            if (col < values.size() || col > 16383)
                return Fail(kBadSource, m_path, number, "a cell of the worksheet is out of place");
            values.resize(col);
            std::string type = Attr(c, "t");
            std::string v = Content(Child(c, "v"));
            std::string value;
            if (type == "s") {
                char* end = nullptr;
                unsigned long i = std::strtoul(v.c_str(), &end, 10);
                if (v.empty() || *end || i >= shared.size())
                    return Fail(kBadSource, m_path, number, "a cell names a string the workbook lacks");
                value = shared[i];
            } else if (type == "inlineStr") {
                if (const xmlNode* is = Child(c, "is"))
                    Texts(is, value);
            } else if (type == "b") {
                value = v == "1" ? "1" : "0";
            } else if (type == "e") {
                value.clear();
            } else if (type == "str") {
                value = v;
            } else {
                size_t style = size_t(std::atoi(Attr(c, "s").c_str()));
                char* end = nullptr;
                double serial = std::strtod(v.c_str(), &end);
                bool number = !v.empty() && !*end && std::isfinite(serial);
                value = number && style < dateStyles.size() && dateStyles[style] && serial >= 0 && serial < 2958466
                    ? SerialText(serial)
                    : v;
            }
            values.push_back(unistring::FromUTF8(value));
        }
        m_columnCount = std::max(m_columnCount, values.size());
        m_rows.push_back(std::move(values));
        m_rowNumbers.push_back(number);
    }
    return {};
}

Error TNImportExcel2007Translator::RestartFile()
{
    m_next = 0;
    m_line = 0;
    m_columnNames.clear();
    if (m_firstRowNames && !m_rows.empty()) {
        m_columnNames = m_rows[0];
        m_next = 1;
    }
    return {};
}

Error TNImportExcel2007Translator::NextRecord(std::vector<unistring>& values, bool& end)
{
    end = m_next >= m_rows.size();
    if (end) {
        values.clear();
        return {};
    }
    m_line = m_rowNumbers[m_next];
    values = m_rows[m_next++];
    return {};
}

}
