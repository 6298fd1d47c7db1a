#include "Trellis/TNExportManager.h"

#include "Stratum/DBFileUser.h"
#include "Stratum/DBRowSet.h"
#include "Stratum/DBSchema.h"
#include "Trellis/DataViewTraversal.h"
#include "Trellis/TNTextCharset.h"
#include "Trellis/TNTranslationData.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace Vireo {

namespace {

// Line breaks inside a value travel as vertical tabs, so that a record
// stays one line.
std::u16string Flat(const unistring& v)
{
    std::u16string s = v.str();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == u'\r' && i + 1 < s.size() && s[i + 1] == u'\n')
            s.erase(i + 1, 1);
        if (s[i] == u'\r' || s[i] == u'\n')
            s[i] = u'\v';
    }
    return s;
}

std::u16string Quoted(const unistring& v)
{
    std::u16string out = u"\"";
    for (char16_t c : Flat(v)) {
        if (c == u'"')
            out += u'"';
        out += c;
    }
    return out + u"\"";
}

std::u16string Html(const unistring& v)
{
    std::u16string out;
    for (char16_t c : v.str()) {
        switch (c) {
        case u'&':
            out += u"&amp;";
            break;
        case u'<':
            out += u"&lt;";
            break;
        case u'>':
            out += u"&gt;";
            break;
        case u'"':
            out += u"&quot;";
            break;
        case u'\r':
        case u'\n':
        case u'\v':
            out += u"<br>";
            break;
        default:
            // Other control characters have no place in HTML.
            if (c >= 0x20 || c == u'\t')
                out += c;
        }
    }
    return out;
}

void Row(std::u16string& out, const std::vector<unistring>& values, QuadChar type, bool header)
{
    if (type == TNTranslationData::FTHTML) {
        out += u"<tr>";
        for (const unistring& v : values)
            out += (header ? u"<th>" : u"<td>") + Html(v) + (header ? u"</th>" : u"</td>");
        out += u"</tr>\n";
        return;
    }
    const bool tab = type == TNTranslationData::FTTabSep;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i)
            out += tab ? u'\t' : u',';
        out += tab ? Flat(values[i]) : Quoted(values[i]);
    }
    out += u"\r\n";
}

}

Error TNExportManager::Failed(Error e, const std::filesystem::path& path, const char* what)
{
    m_errorDetail = unistring::FromUTF8(path.filename().string() + ": " + what);
    return e;
}

Error TNExportManager::Write(DBRowSet& rows, QuadChar type, const std::vector<unistring>& names, std::string& bytes)
{
    std::u16string out;
    const bool html = type == TNTranslationData::FTHTML;
    if (html)
        out += u"<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title></title>\n</head>\n<body>\n"
               u"<table border=\"1\">\n";
    if (html || type == TNTranslationData::FTMerge)
        Row(out, names, type, true);
    DataViewTraversal walk(rows, m_options.fields);
    const int64_t total = walk.GetRecordCount();
    std::vector<unistring> values;
    Error error;
    while (walk.Next(values, error)) {
        Row(out, values, type, false);
        ++m_exported;
        if (m_exported % kProgressStride == 0 && m_progress && !m_progress(m_exported, total))
            return Error(kCancelled);
    }
    if (error)
        return error;
    if (html)
        out += u"</table>\n</body>\n</html>\n";
    int16_t set = html ? int16_t(TNTextCharset::kUTF8) : m_options.characterSet;
    if (!TNTextCharset::Encode(unistring(std::move(out)), set, bytes))
        return Error(kUnknownType);
    if (set == TNTextCharset::kUTF16BE)
        bytes.insert(0, "\xFE\xFF");
    else if (set == TNTextCharset::kUTF16LE)
        bytes.insert(0, "\xFF\xFE");
    return {};
}

Error TNExportManager::PerformExport(DBRowSet& rows, const std::filesystem::path& path, QuadChar type)
{
    m_exported = 0;
    m_errorDetail = {};
    if (type != TNTranslationData::FTTabSep && type != TNTranslationData::FTCommaSep
        && type != TNTranslationData::FTMerge && type != TNTranslationData::FTHTML)
        return Failed(Error(kUnknownType), path, "records cannot be exported to this type");
    DBTableProxy& proxy = rows.GetProxy();
    DBFieldCatalog catalog = proxy.GetFileUser().GetSchema().GetFieldCatalog(proxy.GetTable());
    std::vector<unistring> names;
    for (uint64_t f : m_options.fields) {
        unistring name;
        if (catalog.GetMemberName(HBAbstractKey::Serial(f), name))
            return Failed(Error(DBErr::kFieldMissing), path, "a field to export no longer exists");
        names.push_back(name);
    }
    std::string bytes;
    if (Error e = Write(rows, type, names, bytes)) {
        m_exported = 0;
        return Failed(e, path, e == kCancelled ? "the export was cancelled" : "the records cannot be read");
    }
    // Written under a fresh name in the same folder, then moved into place.
    std::string temp = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
    int fd = mkstemp(temp.data());
    if (fd < 0)
        return Failed(Error(kUnwritable), path, "the file cannot be written");
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += size_t(n);
    }
    bool ok = done == bytes.size() && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    std::error_code ec;
    if (ok) {
        std::filesystem::permissions(temp, std::filesystem::perms(0644), ec);
        std::filesystem::rename(temp, path, ec);
        ok = !ec;
    }
    if (!ok) {
        std::filesystem::remove(temp, ec);
        m_exported = 0;
        return Failed(Error(kUnwritable), path, "the file cannot be written");
    }
    return {};
}

}
