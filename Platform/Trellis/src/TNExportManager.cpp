/*
 * Writes the records of a row set as delimited text, HTML, XML, dBase, an Excel workbook or a new
 * native file. PerformExport checks the type and resolves the field names before it touches the
 * disk, then calls the writer for the type. Output is built under a temporary name beside the
 * target and renamed into place, so a failed export leaves an older file there as it was. The
 * writers walk the records with ExportEntryTraversal, whose values line up by index with
 * m_options.entries, the names and m_formats. They share m_exported, the running record count
 * passed to the progress callback.
 */
#include "Trellis/TNExportManager.h"

#include "Stratum/DBData.h"
#include "Stratum/DBFile.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBRecordImporter.h"
#include "Stratum/DBRowSet.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBUserAccountCatalog.h"
#include "Trellis/ExportEntryTraversal.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNRecordsXML.h"
#include "Trellis/TNSession.h"
#include "Trellis/TNTextCharset.h"
#include "Trellis/TNTranslationData.h"

#include <fcntl.h>
#include <libxml/parser.h>
#include <libxml/xmlwriter.h>
#include <xlsxwriter.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <set>
#include <memory>
#include <cstdlib>

namespace Vireo {

namespace {

struct BufferFreer {
    void operator()(xmlBuffer* b) const { xmlBufferFree(b); }
};
struct XmlBuffer : std::unique_ptr<xmlBuffer, BufferFreer> {
    XmlBuffer() : std::unique_ptr<xmlBuffer, BufferFreer>(xmlBufferCreate()) {}
};

// Line breaks inside a value travel as vertical tabs, so that a record
// stays one line.
std::u16string Flat(const unistring& v)
{
    std::u16string s = v.str();
    for (size_t i = 0; i < s.size(); ++i) {
        // A CR LF pair counts as one break: the LF is erased first and the CR then becomes the
        // tab, so "a\r\nb" turns into "a\vb" and not into a value with two breaks.
        if (s[i] == u'\r' && i + 1 < s.size() && s[i + 1] == u'\n')
            s.erase(i + 1, 1);
        if (s[i] == u'\r' || s[i] == u'\n')
            s[i] = u'\v';
    }
    return s;
}

// Wraps the value in quotes and doubles the quotes inside it, so that a reader can tell them from
// the closing one: say "hi" becomes "say ""hi""". Commas need no treatment because the whole value
// is quoted.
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

// Appends one finished line for the text types. HTML gets a table row whose cells depend on
// header; tab-separated values go out bare; the other types get commas and quotes around each
// value, numbers included. An empty list still yields a line end.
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

// Alias 0 in an entry means the table being exported; another alias is first turned into its
// table. GetFieldDefinition returns a true value on failure, and the type then falls back to text,
// so callers get a usable type in either case.
DBDataType TNExportManager::EntryType(DBTableProxy& proxy, size_t entry) const
{
    const DBFieldSpec& spec = m_options.entries[entry].field;
    DBSchema& schema = proxy.GetFileUser().GetSchema();
    DBFieldDefinition def;
    const uint64_t table = spec.alias ? schema.GetAliasTable(spec.alias) : proxy.GetTable();
    return schema.GetFieldDefinition(table, spec.field, def) ? DBDataType::kText : def.dataType;
}

// Keeps the readable reason in m_errorDetail and passes the code through, so a caller can fail in
// one return statement. Only the file name goes into the text, not its folder.
Error TNExportManager::Failed(Error e, const std::filesystem::path& path, const char* what)
{
    m_errorDetail = unistring::FromUTF8(path.filename().string() + ": " + what);
    return e;
}

// Builds the entire document in UTF-16 and encodes it once at the end, so memory use grows with
// the export and nothing reaches the disk if the walk fails or is cancelled.
Error TNExportManager::Write(DBRowSet& rows, QuadChar type, const std::vector<unistring>& names, std::string& bytes)
{
    std::u16string out;
    const bool html = type == TNTranslationData::FTHTML;
    const int16_t set = m_options.characterSet;
    if (html)
        out += u"<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\""
            + unistring::FromUTF8(TNTextCharset::IanaName(set)).str()
            + u"\">\n<title></title>\n</head>\n<body>\n<table border=\"1\">\n";
    // Only HTML and merge files start with the field names; tab- and comma-separated files begin
    // directly with the first record.
    if (html || type == TNTranslationData::FTMerge)
        Row(out, names, type, true);
    ExportEntryTraversal walk(rows, m_options.entries, m_formats);
    if (Error e = walk.Prepare())
        return e;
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
        // The callback is asked once per kProgressStride records, not for each one, and a false
        // return cancels. A remainder smaller than the stride passes without a call, so the last
        // count reported can be below the total.
        if (m_exported % kProgressStride == 0 && m_progress && !m_progress(m_exported, total))
            return Error(kCancelled);
    }
    if (error)
        return error;
    if (html)
        out += u"</table>\n</body>\n</html>\n";
    if (!TNTextCharset::Encode(unistring(std::move(out)), set, bytes))
        return Error(kUnknownType);
    // UTF-16 output gets a byte order mark in its own byte order, since a reader could not
    // otherwise tell the two apart. It is added after encoding, as raw bytes; other character sets
    // get none.
    if (set == TNTextCharset::kUTF16BE)
        bytes.insert(0, "\xFE\xFF");
    else if (set == TNTextCharset::kUTF16LE)
        bytes.insert(0, "\xFF\xFE");
    return {};
}

// Gets the complete bytes from the writer for the type before opening the file, so a read error or
// a cancel leaves temp untouched.
Error TNExportManager::WriteText(DBRowSet& rows, QuadChar type, const std::vector<unistring>& names,
    const std::string& temp)
{
    std::string bytes;
    Error written = type == TNTranslationData::FTXML ? WriteXML(rows, names, bytes)
        : type == TNTranslationData::FTDBase         ? WriteDBase(rows, names, bytes)
                                                     : Write(rows, type, names, bytes);
    if (written)
        return written;
    // There is no O_CREAT here: temp must already exist, as the file mkstemp made in
    // PerformExport.
    int fd = ::open(temp.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0)
        return Error(kUnwritable);
    size_t done = 0;
    while (done < bytes.size()) {
        // A write may take fewer bytes than offered, so the loop continues from done. With 10
        // bytes to write and 4 taken, the next call offers the remaining 6. An interrupted call is
        // repeated; another failure ends the loop with done short of the size, which the check
        // below turns into kUnwritable.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += size_t(n);
    }
    // The data is forced to disk before the caller renames the file over the target, so the new
    // name does not appear ahead of its contents.
    bool ok = done == bytes.size() && ::fsync(fd) == 0;
    // close stands on the left of && so that the descriptor is released even when the write or
    // fsync has already failed.
    ok = ::close(fd) == 0 && ok;
    return ok ? Error() : Error(kUnwritable);
}

// Fills one worksheet, one column per entry. The library writes the file and frees the workbook in
// workbook_close, so each return after workbook_new has to pass through that call. Returning
// kOverLimits means a valid but shortened workbook, which PerformExport still moves into place.
Error TNExportManager::WriteWorkbook(DBRowSet& rows, const std::vector<unistring>& names, const std::string& temp)
{
    lxw_workbook* book = workbook_new(temp.c_str());
    if (!book)
        return Error(kUnwritable);
    std::string sheetName = m_options.sheetName.ToUTF8();
    lxw_worksheet* sheet = nullptr;
    // An empty name skips the check and is passed as null, which lets the library choose its
    // default name. A name it rejects leaves sheet null and ends in kBadSheetName.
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

    // What does not fit the writer's limits is left out, and said.
    Error limits;
    const size_t columns = std::min(m_options.entries.size(), m_options.maxColumns);
    if (columns < m_options.entries.size())
        limits = Error(kOverLimits);
    // A firstRecord past the end gives 0 records, not a negative count. A negative recordCount
    // means all that remain. With 50 rows, firstRecord 40 and recordCount 20, available is 10 and
    // so is records.
    const int64_t available = std::max<int64_t>(0, rows.GetRowCount() - m_options.firstRecord);
    int64_t records = m_options.recordCount < 0 ? available : std::min(m_options.recordCount, available);
    if (records > m_options.maxRows) {
        records = m_options.maxRows;
        limits = Error(kOverLimits);
    }
    // The names row uses up one of the maxRows rows. With maxRows 100 and 120 records, the cap
    // above gives 100 and this step 99; exactly 100 records also drop to 99. Without a names row
    // all 100 fit.
    if (m_options.fieldNamesRow && records == m_options.maxRows && records > 0) {
        --records;
        limits = Error(kOverLimits);
    }

    lxw_row_t row = 0;
    if (m_options.fieldNamesRow) {
        for (size_t c = 0; c < columns; ++c)
            worksheet_write_string(sheet, row, lxw_col_t(c), names[c].ToUTF8().c_str(), nullptr);
        ++row;
    }
    ExportEntryTraversal walk(rows, m_options.entries, m_formats);
    if (Error e = walk.Prepare()) {
        workbook_close(book);
        return e;
    }
    // Seek follows Prepare and moves the walk to the first wanted record. Sheet rows are counted
    // separately in row, so the output starts at the top whatever firstRecord is.
    walk.Seek(m_options.firstRecord);
    DBTableProxy& proxy = rows.GetProxy();
    std::vector<DBData> data;
    Error error;
    lxw_error written = LXW_NO_ERROR;
    // The order of the tests matters: the count and the last write are checked before Next, so no
    // record is read that would not be written.
    for (int64_t done = 0; done < records && !written && walk.Next(data, error); ++done) {
        for (size_t c = 0; c < columns && c < data.size() && !written; ++c) {
            const DBData& v = data[c];
            auto col = lxw_col_t(c);
            // The repetitions list may be shorter than the columns; a column without an entry
            // shows one repetition.
            const int16_t shown = c < m_options.repetitions.size() ? m_options.repetitions[c] : 1;
            if (shown > 1) {
                // Every shown repetition in one text cell, a group separator between.
                std::u16string text = v.GetAsText().str();
                // The first repetition came with the walk, the others are read here by record ID.
                // The separator is added before the read, so an empty or unreadable repetition
                // keeps its place: "a", nothing and "c" give two separators in a row between a and
                // c.
                for (int16_t r = 2; r <= shown; ++r) {
                    DBData more;
                    text += u'\x1D';
                    if (!proxy.GetField(walk.GetRecordID(), m_options.entries[c].field.field, r, more))
                        text += more.GetAsText().str();
                }
                written = worksheet_write_string(sheet, row, col, unistring(text).ToUTF8().c_str(), nullptr);
                continue;
            }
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
                // A spreadsheet holds a time of day as a fraction of a day, so the seconds are
                // divided by 86400: 43200 becomes 0.5, shown as 12:00:00.
                written = worksheet_write_number(sheet, row, col, v.GetNumber() / 86400.0, timeFormat);
                break;
            case DBData::Kind::kTimestamp: {
                double secs = v.GetNumber();
                // Splits the seconds into whole days and a rest within the day. A rest of 3725.5
                // gives 1 hour, 2 minutes and 5.5 seconds; the fraction survives because the
                // seconds member of lxw_datetime is a double.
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
        // Cancelling only sets error here, so that the loop ends normally and workbook_close still
        // runs. The total reported is the capped number of records, not the size of the row set.
        if (m_exported % kProgressStride == 0 && m_progress && !m_progress(m_exported, records))
            error = Error(kCancelled);
        if (error)
            break;
    }
    lxw_error closed = workbook_close(book);
    if (error)
        return error;
    // Closing can fail even if all cell writes succeeded, since that is when the file is really
    // produced. Such a failure outranks limits, which would otherwise present the file as usable.
    return written || closed ? Error(kUnwritable) : limits;
}

// Writes a records element with a fields list, then one record element per row with its values in
// the same order as the fields. The text is collected in memory and, if a style sheet is set,
// passed through Transform.
Error TNExportManager::WriteXML(DBRowSet& rows, const std::vector<unistring>& names, std::string& bytes)
{
    DBTableProxy& proxy = rows.GetProxy();
    unistring tableName;
    proxy.GetFileUser().GetSchema().GetTableCatalog().GetMemberName(HBAbstractKey::Serial(proxy.GetTable()), tableName);
    // The buffer is declared before the writer and so destroyed after it. Freeing the writer
    // flushes into the buffer, which must still exist then, also on the early returns.
    XmlBuffer buf;
    xmlTextWriterPtr w = xmlNewTextWriterMemory(buf.get(), 0);
    if (!w)
        return Error(kUnwritable);
    std::unique_ptr<xmlTextWriter, void (*)(xmlTextWriterPtr)> writer(w, xmlFreeTextWriter);
    // The returned pointer belongs to the string passed in. For a temporary such as
    // names[i].ToUTF8() it holds until the end of the full statement, so it must not be stored in
    // a variable.
    auto x = [](const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); };
    xmlTextWriterSetIndent(w, 1);
    xmlTextWriterStartDocument(w, nullptr, "UTF-8", nullptr);
    xmlTextWriterStartElementNS(w, nullptr, x("records"), x(kTNRecordsNamespace));
    xmlTextWriterWriteAttribute(w, x("table"), x(tableName.ToUTF8()));
    xmlTextWriterWriteAttribute(w, x("count"), x(std::to_string(rows.GetRowCount())));
    xmlTextWriterStartElement(w, x("fields"));
    static const char* const kTypes[] = { "text", "text", "number", "date", "time", "timestamp", "container" };
    for (size_t i = 0; i < names.size(); ++i) {
        const int type = int(EntryType(proxy, i));
        xmlTextWriterStartElement(w, x("field"));
        xmlTextWriterWriteAttribute(w, x("name"), x(names[i].ToUTF8()));
        // The table is indexed by the numeric value of the field type: 3 gives "date". Values
        // outside 1 to 6 fall back to "text", which keeps the index within the table.
        xmlTextWriterWriteAttribute(w, x("type"), x(kTypes[type >= 1 && type <= 6 ? type : 1]));
        xmlTextWriterEndElement(w);
    }
    xmlTextWriterEndElement(w);
    ExportEntryTraversal walk(rows, m_options.entries, m_formats);
    if (Error e = walk.Prepare())
        return e;
    const int64_t total = walk.GetRecordCount();
    std::vector<DBData> data;
    Error error;
    int64_t index = 0;
    while (walk.Next(data, error)) {
        DBRowKey rid;
        // The walk hands out values, so the record ID is fetched by a parallel index. This pairs
        // up only because both start at the first row and advance together; a Seek on the walk
        // would have to move index as well.
        rows.GetRowAt(index++, rid);
        xmlTextWriterStartElement(w, x("record"));
        xmlTextWriterWriteAttribute(w, x("id"), x(std::to_string(rid.Value())));
        for (const DBData& v : data) {
            std::string text;
            // XML 1.0 cannot hold most control characters.
            for (char c : (v.IsEmpty() ? unistring() : v.GetAsText()).ToUTF8())
                if (uint8_t(c) >= 0x20 || c == '\t' || c == '\n')
                    text += c;
                else if (c == '\r' || c == '\v')
                    text += '\n';
            xmlTextWriterWriteElement(w, x("value"), x(text));
        }
        xmlTextWriterEndElement(w);
        ++m_exported;
        if (m_exported % kProgressStride == 0 && m_progress && !m_progress(m_exported, total))
            return Error(kCancelled);
    }
    if (error)
        return error;
    // Ending the document also closes the records element, which is still open at this point.
    if (xmlTextWriterEndDocument(w) < 0)
        return Error(kUnwritable);
    // The writer keeps output of its own until it is flushed. Freeing it first makes the buffer
    // complete before its content and length are read.
    writer.reset();
    bytes.assign(reinterpret_cast<const char*>(xmlBufferContent(buf.get())), size_t(xmlBufferLength(buf.get())));
    if (m_options.styleSheet.empty() && m_options.styleSheetText.empty())
        return {};
    return Transform(bytes);
}

// The sheet given as text takes precedence when both options are set. WriteXML calls this only if
// at least one of them is not empty.
Error TNExportManager::Transform(std::string& bytes)
{
    const TNStyleSheetResult done = m_options.styleSheetText.empty()
        ? TNApplyStyleSheet(m_options.styleSheet, bytes)
        : TNApplyStyleSheetText(m_options.styleSheetText, bytes);
    switch (done) {
    case TNStyleSheetResult::kDone: return {};
    case TNStyleSheetResult::kBadInput: return Error(kUnwritable);
    case TNStyleSheetResult::kBadStyleSheet: break;
    }
    return Error(kBadStyleSheet);
}

// The header states column widths and comes before the records, so the values are walked once to
// measure them and once more to write them. Only m_exported in the second pass counts towards
// progress.
Error TNExportManager::WriteDBase(DBRowSet& rows, const std::vector<unistring>& names, std::string& bytes)
{
    // Two passes: the first finds each column's width.
    const int16_t set = m_options.characterSet == TNTextCharset::kShiftJIS ? int16_t(TNTextCharset::kShiftJIS)
                                                                           : int16_t(TNTextCharset::kDOS);
    // Describes one column of the file: type is C for text, N for numbers or D for dates, width is
    // the size in bytes of each value, and decimals counts digits after the point. Width starts at
    // 1, so a column with no values still takes up a byte.
    struct Column {
        char type = 'C';
        size_t width = 1;
        size_t decimals = 0;
    };
    std::vector<Column> columns(m_options.entries.size());
    for (size_t i = 0; i < columns.size(); ++i) {
        const DBDataType t = EntryType(rows.GetProxy(), i);
        columns[i].type = t == DBDataType::kNumber ? 'N' : t == DBDataType::kDate ? 'D' : 'C';
        if (columns[i].type == 'D')
            columns[i].width = 8;
    }
    // Turns one value into the bytes of its cell, without padding. Both passes use it, so
    // measuring and writing see the same text. An empty value gives an empty string, which the
    // second pass pads to blanks; false means the text could not be encoded.
    auto cell = [&](const Column& c, const DBData& v, std::string& out) -> bool {
        out.clear();
        if (v.IsEmpty())
            return true;
        if (c.type == 'D') {
            int y = 0, m = 0, d = 0;
            DBData::DateParts(int64_t(v.GetNumber()), y, m, d);
            char buf[16];
            // Dates are eight digits without separators: 5 March 2024 becomes 20240305, which is
            // why D columns have the fixed width 8.
            std::snprintf(buf, sizeof buf, "%04d%02d%02d", y % 10000, m, d);
            out = buf;
            return true;
        }
        if (c.type == 'N') {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.10f", v.GetNumber());
            out = buf;
            // Trailing zeros are removed only while a point is present. "2.5000000000" becomes
            // "2.5" and "10.0000000000" becomes "10"; once the point itself is gone the loop
            // stops, so the zero of 10 stays.
            while (out.find('.') != std::string::npos && (out.back() == '0' || out.back() == '.'))
                out.pop_back();
            return true;
        }
        return TNTextCharset::Encode(unistring(Flat(v.GetAsText())), set, out);
    };
    std::vector<DBData> data;
    std::string text;
    Error error;
    {
        ExportEntryTraversal walk(rows, m_options.entries, m_formats);
        if (Error e = walk.Prepare())
            return e;
        while (walk.Next(data, error)) {
            for (size_t i = 0; i < columns.size(); ++i) {
                Column& c = columns[i];
                if (c.type == 'D' || !cell(c, data[i], text))
                    continue;
                if (c.type == 'N') {
                    size_t dot = text.find('.');
                    // For "2.25" the size is 4 and the point is at 1, so 4 - 1 - 1 gives 2
                    // decimals. The column keeps the largest count found.
                    if (dot != std::string::npos)
                        c.decimals = std::min<size_t>(15, std::max(c.decimals, text.size() - dot - 1));
                }
                // Width is measured in encoded bytes and stops at 254, because the header stores
                // it in a single byte. A longer text is cut to the column width in the second
                // pass.
                c.width = std::min<size_t>(254, std::max(c.width, text.size()));
            }
        }
    }
    if (error)
        return error;
    for (Column& c : columns)
        if (c.type == 'N')
            c.width = std::min<size_t>(20, std::max(c.width, c.decimals + 2));
    // The header is 32 bytes, plus 32 per column and one closing byte: 3 columns give 129. A
    // record starts with one flag byte, hence the initial 1. Both lengths are stored in two bytes,
    // so anything above 0xFFFF has to be refused.
    const size_t headerLength = 32 + 32 * columns.size() + 1;
    size_t recordLength = 1;
    for (const Column& c : columns)
        recordLength += c.width;
    if (headerLength > 0xFFFF || recordLength > 0xFFFF)
        return Error(kTooManyRows);
    const int64_t total = rows.GetRowCount();
    bytes.assign(headerLength, '\0');
    // Stores the low n bytes of v with the least significant first, whatever the machine's own
    // order: 1000 in two bytes becomes E8 03.
    auto put = [&](size_t at, uint64_t v, size_t n) {
        for (size_t i = 0; i < n; ++i)
            bytes[at + i] = char(v >> (8 * i) & 0xFF);
    };
    bytes[0] = '\x03';
    std::time_t now = std::time(nullptr);
    std::tm tm {};
    gmtime_r(&now, &tm);
    // tm_year counts from 1900, so 2024 is 124 and is stored as 24.
    bytes[1] = char(tm.tm_year % 100);
    bytes[2] = char(tm.tm_mon + 1);
    bytes[3] = char(tm.tm_mday);
    put(4, uint64_t(total), 4);
    put(8, headerLength, 2);
    put(10, recordLength, 2);
    bytes[29] = set == TNTextCharset::kShiftJIS ? '\x13' : '\x01';
    std::set<std::string> used;
    for (size_t i = 0; i < columns.size(); ++i) {
        std::string name;
        // Keeps at most ten ASCII letters, digits and underscores, in upper case. "Orders::Total"
        // becomes ORDERSTOTA, as the colons are dropped. A name that ends up empty or starts with
        // a digit gets an F in front: "1st" becomes F1ST.
        for (char c : names[i].ToUTF8())
            if (name.size() < 10 && (std::isalnum(uint8_t(c)) || c == '_') && uint8_t(c) < 0x80)
                name += char(std::toupper(uint8_t(c)));
        if (name.empty() || std::isdigit(uint8_t(name[0])))
            name = ("F" + name).substr(0, 10);
        std::string unique = name;
        for (int n = 2; used.count(unique); ++n)
            unique = name.substr(0, 10 - std::to_string(n).size()) + std::to_string(n);
        used.insert(unique);
        size_t at = 32 + 32 * i;
        // As many bytes are replaced as are put in, so later offsets do not move. The zeros from
        // the initial fill remain behind the name and end it.
        bytes.replace(at, unique.size(), unique);
        bytes[at + 11] = columns[i].type;
        bytes[at + 16] = char(columns[i].width);
        bytes[at + 17] = char(columns[i].decimals);
    }
    bytes[headerLength - 1] = '\x0D';
    // A new traversal starts again from the first record. The one used for measuring has already
    // reached the end.
    ExportEntryTraversal walk(rows, m_options.entries, m_formats);
    if (Error e = walk.Prepare())
        return e;
    while (walk.Next(data, error)) {
        bytes += ' ';
        for (size_t i = 0; i < columns.size(); ++i) {
            const Column& c = columns[i];
            cell(c, data[i], text);
            if (text.size() > c.width)
                text.resize(c.width); // never reached: the widths were taken from the values
            // Numbers are padded on the left and other values on the right, so every record has
            // exactly recordLength bytes. At width 6, "2.5" gets three blanks in front.
            if (c.type == 'N')
                bytes += std::string(c.width - text.size(), ' ') + text;
            else
                bytes += text + std::string(c.width - text.size(), ' ');
        }
        ++m_exported;
        if (m_exported % kProgressStride == 0 && m_progress && !m_progress(m_exported, total))
            return Error(kCancelled);
    }
    if (error)
        return error;
    // The header was given the row count up front. If the walk delivered a different number of
    // records, the count is corrected here, as readers rely on it.
    if (m_exported != total)
        put(4, uint64_t(m_exported), 4);
    bytes += '\x1A';
    return {};
}

// Each entry's format is that of the layout's first object of its field.
void TNExportManager::FindFormats(DBTableProxy& proxy)
{
    // The list is rebuilt before the early return, so no pointer from an earlier export survives.
    // A null slot means that the entry has no layout format.
    m_formats.assign(m_options.entries.size(), nullptr);
    if (!m_options.layoutFormat || !m_layout)
        return;
    DBSchema& schema = proxy.GetFileUser().GetSchema();
    // Only fields of the layout's own table occurrence are considered. With the key "Orders", an
    // object named "Orders::Total" passes, and "Total" is then looked up in the exported table.
    const unistring own = m_layout->GetTableAliasKey() + u"::";
    const LayoutObjectStore& store = m_layout->GetObjectStore();
    for (size_t i = 0; i < store.Count(); ++i) {
        const auto* object = dynamic_cast<const FieldLayoutObject*>(&store.GetObjectAt(i));
        if (!object || !object->GetFieldName().starts_with(own))
            continue;
        const uint64_t field = schema.FindField(proxy.GetTable(), object->GetFieldName().substr(own.size()));
        // The inner loop runs to the end because a field may be exported by several entries, and
        // each of them gets the format. An already filled slot is left alone, which makes the
        // first object win. The pointers refer to the layout's objects, so the layout must stay
        // alive until the export is done.
        for (size_t e = 0; e < m_options.entries.size(); ++e)
            if (m_options.entries[e].field.field == field && !m_formats[e]
                && !m_options.entries[e].IsOfAnotherOccurrence(proxy.GetAlias()))
                m_formats[e] = &object->GetBaseExtendedAttrs();
    }
}

// Creates the file, its account, one table and its fields, commits that schema, and only then
// imports the records. It can return midway and leave a half-made file behind; ExportNative, which
// calls it on a path in a temporary folder, deletes that.
Error TNExportManager::WriteNative(DBRowSet& rows, const std::vector<unistring>& names,
    const std::filesystem::path& path)
{
    DBTableProxy& proxy = rows.GetProxy();
    DBFileUser& source = proxy.GetFileUser();
    const unistring account = source.GetAccountName();
    if (account.empty() || account == DBUserAccount::sGuestAccountName)
        return Error(kNoAccountToGive);
    RefCountedObjPtr<DBFile> file;
    if (DBError e = DBFile::Create(path, account, unistring(), file))
        return Error(kUnwritable);
    // The one who exported opens the new file with the password they have.
    if (DBUserAccountCatalog(*file).CopyCredentials(source.GetFile(), account))
        return Error(kNoAccountToGive);
    // Layouts need the solution model's file user.
    auto* session = dynamic_cast<TNSession*>(&source.GetSession());
    DBFileUserPtr user = session ? DBFileUserPtr(MakeRefCounted<TNFileUser>(*session, file.get(), &file->GetHBFile()))
                                 : DBFileUserPtr(new DBFileUser(source.GetSession(), file.get(), &file->GetHBFile()));
    uint32_t access = 0;
    DBPrivileges::GetAccess(*file, KIndex, access);
    user->SetLogin(account, KIndex, access);

    unistring tableName;
    source.GetSchema().GetTableAliasCatalog().GetMemberName(HBAbstractKey::Serial(proxy.GetAlias()), tableName);
    DBSchema& schema = user->GetSchema();
    if (Error e = schema.Open())
        return e;
    uint64_t table = 0, alias = 0;
    Error e = schema.CreateTable(tableName, table, &alias);
    std::vector<uint64_t> fields;
    for (size_t i = 0; !e && i < names.size(); ++i) {
        // Each entry becomes a stored field of its value's type; a summary
        // exported for two groupings, or a related field of a name taken,
        // gets a second name.
        DBFieldDefinition def;
        def.dataType = EntryType(proxy, i);
        std::u16string plain = names[i].str();
        // Drops the occurrence from a qualified name, so "Orders::Total" becomes "Total". If that
        // name is already taken in the new table, the loop below tries "Total_2", "Total_3" and so
        // on.
        if (size_t colons = plain.rfind(u"::"); colons != std::u16string::npos)
            plain.erase(0, colons + 2);
        unistring name(plain);
        for (int n = 2; schema.FindField(table, name); ++n)
            name = unistring(plain + u"_" + unistring::FromUTF8(std::to_string(n)).str());
        uint64_t field = 0;
        e = schema.CreateField(table, name, def, field);
        // The IDs are gathered in entry order, because the importer is given this list together
        // with values that arrive in the same order.
        fields.push_back(field);
    }
    if (e) {
        schema.Abort();
        return e;
    }
    // The fields must be committed before the importer is built on them.
    if (Error c = schema.Commit())
        return c;

    DBRecordImporter importer(*user, alias, fields);
    if (Error b = importer.Begin())
        return b;
    ExportEntryTraversal walk(rows, m_options.entries, m_formats);
    if (Error p = walk.Prepare())
        return p;
    const int64_t total = walk.GetRecordCount();
    std::vector<DBData> data;
    Error error;
    while (walk.Next(data, error)) {
        if (Error a = importer.Add(data))
            return a;
        ++m_exported;
        if (m_exported % kProgressStride == 0 && m_progress && !m_progress(m_exported, total))
            return Error(kCancelled);
    }
    if (error)
        return error;
    if (Error c = importer.Commit())
        return c;
    if (!m_newFileSetUp)
        return {};
    auto* tn = dynamic_cast<TNFileUser*>(user.get());
    // The set-up callback needs a TNFileUser, which exists only if the session is a TNSession.
    // Without one, an export that has a callback ends in kUnknownType, and the file is not moved
    // into place.
    return tn ? m_newFileSetUp(*tn, alias) : Error(kUnknownType);
}

// The new file is made in a fresh folder beside its place, so that its
// journal stays with it, and moved into place once closed.
Error TNExportManager::ExportNative(DBRowSet& rows, const std::vector<unistring>& names,
    const std::filesystem::path& path)
{
    std::error_code ec;
    // For a target that does not exist yet, equivalent reports an error through ec and returns
    // false, so the export goes on. Comparing the files and not the path texts also catches a link
    // to the source.
    if (std::filesystem::equivalent(path, rows.GetProxy().GetFileUser().GetFile().GetPath(), ec))
        return Failed(Error(kUnwritable), path, "the file is the one being exported from");
    std::string folder = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
    if (!mkdtemp(folder.data()))
        return Failed(Error(kUnwritable), path, "the file cannot be written");
    const std::filesystem::path temp = std::filesystem::path(folder) / path.filename();
    Error e = WriteNative(rows, names, temp);
    if (!e) {
        // The folder lies beside the target, so both are normally on one file system and the
        // rename replaces an older file in a single step.
        std::filesystem::rename(temp, path, ec);
        if (ec)
            e = Error(kUnwritable);
    }
    // Runs after success as well as failure: it removes the folder with whatever is left in it,
    // such as the journal or an unfinished file.
    std::filesystem::remove_all(folder, ec);
    if (!e)
        return {};
    m_exported = 0;
    const char* what = e == kCancelled ? "the export was cancelled"
        : e == kNoAccountToGive        ? "a new file needs an account of its own to be given (not a guest's)"
        : e == kUnwritable             ? "the file cannot be written"
                                       : "the records cannot be read";
    return Failed(e, path, what);
}

// Entry point for all types. It resets the count and the error text, so both describe the latest
// call. On failure the count goes back to 0, except for kOverLimits, where a shortened workbook
// was delivered and the count tells how many records it holds.
Error TNExportManager::PerformExport(DBRowSet& rows, const std::filesystem::path& path, QuadChar type)
{
    m_exported = 0;
    m_errorDetail = {};
    const bool workbook = type == TNTranslationData::FTExcel2007;
    const bool native = type == TNTranslationData::FTTNNova;
    const bool inMemory = type == TNTranslationData::FTXML || type == TNTranslationData::FTDBase;
    if (!workbook && !inMemory && !native && type != TNTranslationData::FTTabSep && type != TNTranslationData::FTCommaSep
        && type != TNTranslationData::FTMerge && type != TNTranslationData::FTHTML)
        return Failed(Error(kUnknownType), path, "records cannot be exported to this type");
    DBTableProxy& proxy = rows.GetProxy();
    DBSchema& schema = proxy.GetFileUser().GetSchema();
    std::vector<unistring> names;
    for (const TNExportOptions::Entry& entry : m_options.entries) {
        // A field of a related occurrence goes out under its qualified name.
        const bool related = entry.IsOfAnotherOccurrence(proxy.GetAlias());
        const uint64_t table = related ? schema.GetAliasTable(entry.field.alias) : proxy.GetTable();
        unistring name, alias;
        // The catalog calls return a true value on failure, so the condition reads as a list of
        // things that can be missing: the field, the related occurrence, or the field a summary is
        // grouped by. Checking here means that nothing has been created yet when the export is
        // refused.
        if (schema.GetFieldCatalog(table).GetMemberName(HBAbstractKey::Serial(entry.field.field), name)
            || (related && schema.GetTableAliasCatalog().GetMemberName(HBAbstractKey::Serial(entry.field.alias), alias))
            || (entry.summaryBy.field && !proxy.Fields().count(entry.summaryBy.field)))
            return Failed(Error(DBErr::kFieldMissing), path, "a field to export no longer exists");
        names.push_back(related ? unistring(alias.str() + u"::" + name.str()) : name);
    }
    FindFormats(proxy);
    if (native)
        return ExportNative(rows, names, path);
    // Written under a fresh name in the same folder, then moved into place.
    std::string temp = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
    // mkstemp replaces the X characters in place and creates the file, which reserves the name.
    // The descriptor is not needed, as the writers open the file again by name.
    int fd = mkstemp(temp.data());
    if (fd < 0)
        return Failed(Error(kUnwritable), path, "the file cannot be written");
    ::close(fd);
    Error e = workbook ? WriteWorkbook(rows, names, temp) : WriteText(rows, type, names, temp);
    std::error_code ec;
    const bool partial = e == kOverLimits;
    if (!e || partial) {
        // mkstemp creates files that only the owner can read, so the usual permissions are set
        // before the file appears under its final name.
        std::filesystem::permissions(temp, std::filesystem::perms(0644), ec);
        std::filesystem::rename(temp, path, ec);
        // If the move fails, kUnwritable replaces a kOverLimits result too. The code below then
        // deletes the temporary file and does not report a partial success.
        if (ec)
            e = Error(kUnwritable);
    }
    if (!e)
        return {};
    if (e == kOverLimits)
        return Failed(e, path, "not every record or field fits the workbook");
    std::filesystem::remove(temp, ec);
    m_exported = 0;
    const char* what = e == kCancelled ? "the export was cancelled"
        : e == kBadSheetName           ? "the worksheet name is not allowed"
        : e == kTooManyRows            ? "the records do not fit on one worksheet"
        : e == kBadStyleSheet          ? "the style sheet cannot be used (it may read no file or network)"
        : e == kUnwritable             ? "the file cannot be written"
                                       : "the records cannot be read";
    return Failed(e, path, what);
}

}
