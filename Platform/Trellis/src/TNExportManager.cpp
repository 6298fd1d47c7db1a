#include "Trellis/TNExportManager.h"

#include "Stratum/DBData.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBRowSet.h"
#include "Stratum/DBSchema.h"
#include "Trellis/DataViewTraversal.h"
#include "Trellis/TNTextCharset.h"
#include "Trellis/TNTranslationData.h"

#include <fcntl.h>
#include <xlsxwriter.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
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
    std::vector<DBData> data;
    std::vector<unistring> values;
    Error error;
    while (walk.Next(data, error)) {
        values.clear();
        for (const DBData& v : data)
            values.push_back(v.IsEmpty() ? unistring() : v.GetAsText());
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

Error TNExportManager::WriteText(DBRowSet& rows, QuadChar type, const std::vector<unistring>& names,
    const std::string& temp)
{
    std::string bytes;
    if (Error e = Write(rows, type, names, bytes))
        return e;
    int fd = ::open(temp.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0)
        return Error(kUnwritable);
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
    return ok ? Error() : Error(kUnwritable);
}

Error TNExportManager::WriteWorkbook(DBRowSet& rows, const std::vector<unistring>& names, const std::string& temp)
{
    lxw_workbook* book = workbook_new(temp.c_str());
    if (!book)
        return Error(kUnwritable);
    std::string sheetName = m_options.sheetName.ToUTF8();
    lxw_worksheet* sheet = nullptr;
    if (sheetName.empty() || workbook_validate_sheet_name(book, sheetName.c_str()) == LXW_NO_ERROR)
        sheet = workbook_add_worksheet(book, sheetName.empty() ? nullptr : sheetName.c_str());
    if (!sheet) {
        workbook_close(book);
        return Error(kBadSheetName);
    }
    std::string title = m_options.title.ToUTF8(), subject = m_options.subject.ToUTF8(),
                author = m_options.author.ToUTF8();
    lxw_doc_properties props {};
    props.title = title.empty() ? nullptr : title.data();
    props.subject = subject.empty() ? nullptr : subject.data();
    props.author = author.empty() ? nullptr : author.data();
    workbook_set_properties(book, &props);
    lxw_format* dateFormat = workbook_add_format(book);
    format_set_num_format(dateFormat, "m/d/yyyy");
    lxw_format* timeFormat = workbook_add_format(book);
    format_set_num_format(timeFormat, "h:mm:ss");
    lxw_format* stampFormat = workbook_add_format(book);
    format_set_num_format(stampFormat, "m/d/yyyy h:mm:ss");

    lxw_row_t row = 0;
    if (m_options.fieldNamesRow) {
        for (size_t c = 0; c < names.size(); ++c)
            worksheet_write_string(sheet, row, lxw_col_t(c), names[c].ToUTF8().c_str(), nullptr);
        ++row;
    }
    DataViewTraversal walk(rows, m_options.fields);
    const int64_t total = walk.GetRecordCount();
    std::vector<DBData> data;
    Error error;
    lxw_error written = LXW_NO_ERROR;
    while (!written && walk.Next(data, error)) {
        if (row >= LXW_ROW_MAX) {
            error = Error(kTooManyRows);
            break;
        }
        for (size_t c = 0; c < data.size() && !written; ++c) {
            const DBData& v = data[c];
            auto col = lxw_col_t(c);
            int y = 0, mo = 0, d = 0;
            switch (v.GetKind()) {
            case DBData::Kind::kEmpty:
                break;
            case DBData::Kind::kNumber:
                written = worksheet_write_number(sheet, row, col, v.GetNumber(), nullptr);
                break;
            case DBData::Kind::kDate: {
                DBData::DateParts(int64_t(v.GetNumber()), y, mo, d);
                lxw_datetime dt { y, mo, d, 0, 0, 0 };
                written = worksheet_write_datetime(sheet, row, col, &dt, dateFormat);
                break;
            }
            case DBData::Kind::kTime:
                written = worksheet_write_number(sheet, row, col, v.GetNumber() / 86400.0, timeFormat);
                break;
            case DBData::Kind::kTimestamp: {
                double secs = v.GetNumber();
                auto day = int64_t(secs / 86400.0);
                double rest = secs - double(day) * 86400.0;
                DBData::DateParts(day, y, mo, d);
                lxw_datetime dt { y, mo, d, int(rest / 3600), int(std::fmod(rest, 3600) / 60), std::fmod(rest, 60) };
                written = worksheet_write_datetime(sheet, row, col, &dt, stampFormat);
                break;
            }
            default:
                written = worksheet_write_string(sheet, row, col, v.GetAsText().ToUTF8().c_str(), nullptr);
            }
        }
        ++row;
        ++m_exported;
        if (m_exported % kProgressStride == 0 && m_progress && !m_progress(m_exported, total))
            error = Error(kCancelled);
        if (error)
            break;
    }
    lxw_error closed = workbook_close(book);
    if (error)
        return error;
    return written || closed ? Error(kUnwritable) : Error();
}

Error TNExportManager::PerformExport(DBRowSet& rows, const std::filesystem::path& path, QuadChar type)
{
    m_exported = 0;
    m_errorDetail = {};
    const bool workbook = type == TNTranslationData::FTExcel2007;
    if (!workbook && type != TNTranslationData::FTTabSep && type != TNTranslationData::FTCommaSep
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
    // Written under a fresh name in the same folder, then moved into place.
    std::string temp = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
    int fd = mkstemp(temp.data());
    if (fd < 0)
        return Failed(Error(kUnwritable), path, "the file cannot be written");
    ::close(fd);
    Error e = workbook ? WriteWorkbook(rows, names, temp) : WriteText(rows, type, names, temp);
    std::error_code ec;
    if (!e) {
        std::filesystem::permissions(temp, std::filesystem::perms(0644), ec);
        std::filesystem::rename(temp, path, ec);
        if (ec)
            e = Error(kUnwritable);
    }
    if (!e)
        return {};
    std::filesystem::remove(temp, ec);
    m_exported = 0;
    const char* what = e == kCancelled ? "the export was cancelled"
        : e == kBadSheetName           ? "the worksheet name is not allowed"
        : e == kTooManyRows            ? "the records do not fit on one worksheet"
        : e == kUnwritable             ? "the file cannot be written"
                                       : "the records cannot be read";
    return Failed(e, path, what);
}

}
