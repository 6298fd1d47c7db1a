#include "Trellis/TNImportExcel.h"

#include "Trellis/TNTranslationData.h"

#include <freexl.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

namespace Vireo {

namespace {

struct BookCloser {
    void operator()(const void* book) const { freexl_close(book); }
};

// "2024-03-01", "2024-03-01 10:30:00" or "10:30:00" as the engine's
// "3/1/2024", "3/1/2024 10:30:00" and "10:30:00".
std::string DateText(const char* text)
{
    int y = 0, m = 0, d = 0, h = 0, mi = 0, s = 0;
    char tail = 0;
    if (std::sscanf(text, "%d-%d-%d %d:%d:%d%c", &y, &m, &d, &h, &mi, &s, &tail) == 6)
        return std::to_string(m) + "/" + std::to_string(d) + "/" + std::to_string(y) + " " + std::to_string(h) + ":"
            + (mi < 10 ? "0" : "") + std::to_string(mi) + ":" + (s < 10 ? "0" : "") + std::to_string(s);
    if (std::sscanf(text, "%d-%d-%d%c", &y, &m, &d, &tail) == 3)
        return std::to_string(m) + "/" + std::to_string(d) + "/" + std::to_string(y);
    if (std::sscanf(text, "%d:%d:%d%c", &h, &mi, &s, &tail) == 3)
        return std::to_string(h) + ":" + (mi < 10 ? "0" : "") + std::to_string(mi) + ":" + (s < 10 ? "0" : "")
            + std::to_string(s);
    return text;
}

std::string NumberText(double v)
{
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string();
}

}

QuadChar TNImportExcel::GetFileType() const { return TNTranslationData::FTExcel2003; }

unistring TNImportExcel::GetWorkbookName() const { return unistring::FromUTF8(m_path.filename().string()); }

int16_t TNImportExcel::SpecifyWorksheet(int16_t storedIndex, bool storedIndexValid)
{
    return storedIndexValid ? int16_t(storedIndex + 1) : int16_t(1);
}

bool TNImportExcel::ResolveProfile(int16_t& choice) const
{
    if (!m_profile.HasWorksheet() || m_profile.IsNamedRange())
        return false;
    const unistring& name = m_profile.GetWorksheetName();
    for (size_t i = 0; i < m_sheets.size() && !name.empty(); ++i)
        if (m_sheets[i] == name) {
            choice = int16_t(i);
            return true;
        }
    if (name.empty() && size_t(m_profile.GetWorksheetIndex()) < m_sheets.size()) {
        choice = m_profile.GetWorksheetIndex();
        return true;
    }
    return false;
}

Error TNImportExcel::Open(const std::filesystem::path& path)
{
    m_path = path;
    m_rows.clear();
    m_rowNumbers.clear();
    m_sheets.clear();
    m_columnCount = 0;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || !std::filesystem::is_regular_file(path, ec))
        return Fail(kUnreadable, path, 0, "the file cannot be read");
    if (size > kMaxFileSize)
        return Fail(kBadSource, path, 0, "the file is too large to import");
    const void* handle = nullptr;
    const int opened = freexl_open(path.c_str(), &handle);
    std::unique_ptr<const void, BookCloser> book(handle);
    if (opened != FREEXL_OK || !handle)
        return Fail(kBadSource, path, 0, "the workbook is damaged or not an Excel workbook");
    if (Error e = Load(handle))
        return e;
    return RestartFile();
}

Error TNImportExcel::Load(const void* book)
{
    unsigned int info = 0;
    if (freexl_get_info(book, FREEXL_BIFF_PASSWORD, &info) != FREEXL_OK || info == FREEXL_BIFF_OBFUSCATED)
        return Fail(kBadSource, m_path, 0, "the workbook is protected by a password");
    unsigned int count = 0;
    if (freexl_get_info(book, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK || count == 0)
        return Fail(kBadSource, m_path, 0, "the workbook has no worksheet");
    if (count > kMaxWorksheets)
        return Fail(kBadSource, m_path, 0, "the workbook holds too many worksheets");
    for (unsigned int i = 0; i < count; ++i) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(book, uint16_t(i), &name) != FREEXL_OK || !name)
            return Fail(kBadSource, m_path, 0, "the workbook is damaged");
        m_sheets.push_back(unistring::FromUTF8(std::string(name, strnlen(name, kMaxText))));
    }

    int16_t choice = 0;
    const bool kept = ResolveProfile(choice);
    if (!kept && IsExecutionMode() && m_profile.HasWorksheet())
        return Fail(kBadSource, m_path, 0, "the workbook lacks the worksheet the import reads");
    if (!(kept && IsExecutionMode()) && m_sheets.size() > 1) {
        const int16_t answer = SpecifyWorksheet(kept ? choice : m_profile.GetWorksheetIndex(), kept);
        if (answer <= 0 || size_t(answer - 1) >= m_sheets.size())
            return Error(TNExcelProfile::kCancelled);
        choice = int16_t(answer - 1);
    } else if (!kept) {
        choice = 0;
    }
    m_sheetName = m_sheets[size_t(choice)];
    m_profile.SetWorksheetIndex(choice);
    m_profile.SetWorksheetName(m_sheetName);

    if (freexl_select_active_worksheet(book, uint16_t(choice)) != FREEXL_OK)
        return Fail(kBadSource, m_path, 0, "the workbook is damaged");
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(book, &rows, &columns) != FREEXL_OK)
        return Fail(kBadSource, m_path, 0, "the workbook is damaged");
    if (uint64_t(rows) * columns > kMaxCells)
        return Fail(kBadSource, m_path, 0, "the worksheet holds too many cells");
    for (unsigned int r = 0; r < rows; ++r) {
        std::vector<unistring> values;
        size_t filled = 0;
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue cell {};
            if (freexl_get_cell_value(book, r, c, &cell) != FREEXL_OK)
                return Fail(kBadSource, m_path, int64_t(r) + 1, "a cell of the worksheet cannot be read");
            std::string text;
            switch (cell.type) {
            case FREEXL_CELL_INT:
                text = std::to_string(cell.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                text = NumberText(cell.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                if (cell.value.text_value) {
                    const size_t n = strnlen(cell.value.text_value, kMaxText + 1);
                    if (n > kMaxText)
                        return Fail(kBadSource, m_path, int64_t(r) + 1, "a text of the worksheet is too long");
                    text.assign(cell.value.text_value, n);
                }
                break;
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                if (cell.value.text_value)
                    text = DateText(cell.value.text_value);
                break;
            default:
                break;
            }
            values.push_back(unistring::FromUTF8(text));
            if (!text.empty())
                filled = values.size();
        }
        // A row without values is no record; empty cells at its end are dropped.
        if (!filled)
            continue;
        values.resize(filled);
        m_columnCount = std::max(m_columnCount, values.size());
        m_rows.push_back(std::move(values));
        m_rowNumbers.push_back(int64_t(r) + 1);
    }
    return {};
}

Error TNImportExcel::RestartFile()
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

Error TNImportExcel::NextRecord(std::vector<unistring>& values, bool& end)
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
