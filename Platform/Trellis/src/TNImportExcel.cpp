/*
 * Imports one worksheet of a binary Excel workbook through libfreexl, which runs in a forked
 * process. Load forks twice: ListSheets reports the sheet names, then, once a sheet is chosen from
 * the profile or by SpecifyWorksheet, ReadSheet reports its rows. Report writes numbers and texts
 * into a pipe in the child, ReadApart collects the bytes in the parent, and Reading takes them
 * apart in the same order. The child's exit status is an Outcome, which the parent turns into an
 * error text. Rows end up in the row store that Open clears first and restarts at the end.
 */
#include "Trellis/TNImportExcel.h"

#include "Trellis/TNTranslationData.h"

#include <freexl.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cerrno>
#include <cstring>
#include <memory>
#include <functional>
#include <system_error>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define TN_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TN_ADDRESS_SANITIZER 1
#endif
#endif
#if TN_ADDRESS_SANITIZER
#include <sanitizer/common_interface_defs.h>
#endif

namespace Vireo {

namespace {

// Lets unique_ptr close the workbook on each return path; unique_ptr does not call it for a null
// handle.
struct BookCloser {
    void operator()(const void* book) const { freexl_close(book); }
};

// "2024-03-01", "2024-03-01 10:30:00" or "10:30:00" as the engine's
// "3/1/2024", "3/1/2024 10:30:00" and "10:30:00".
std::string DateText(const char* text)
{
    int y = 0, m = 0, d = 0, h = 0, mi = 0, s = 0;
    // Catches trailing characters: "2024-03-01x" makes the date pattern yield 4 instead of 3, so
    // no pattern fits and the text is returned unchanged.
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

// Gives the shortest text that reads back as the same double, with a point whatever the locale:
// 0.1 stays "0.1". A failure gives an empty text, which ReadSheet takes for an empty cell.
std::string NumberText(double v)
{
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string();
}

}

QuadChar TNImportExcel::GetFileType() const { return TNTranslationData::FTExcel2003; }

unistring TNImportExcel::GetWorkbookName() const { return unistring::FromUTF8(m_path.filename().string()); }

// The answer counts from 1, so that 0 and below can mean cancelled: stored index 2 gives 3, and
// without a valid stored index the first sheet is taken.
int16_t TNImportExcel::SpecifyWorksheet(int16_t storedIndex, bool storedIndexValid)
{
    return storedIndexValid ? int16_t(storedIndex + 1) : int16_t(1);
}

// Finds the profile's sheet in m_sheets and sets choice to its index from 0. On false choice is
// left as it was. Profiles that name a range are not resolved, as this reader has no ranges.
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
    // The stored index counts only when no name was stored. With a name that no longer exists the
    // result is false, so another sheet that now has that index is not read by mistake.
    if (name.empty() && size_t(m_profile.GetWorksheetIndex()) < m_sheets.size()) {
        choice = m_profile.GetWorksheetIndex();
        return true;
    }
    return false;
}

namespace {

// What the reading process ends with besides success.
enum Outcome : int {
    kRead = 0,
    kDamaged = 1,
    kProtected = 2,
    kNoSheet = 3,
    kTooManySheets = 4,
    kTooManyCells = 5,
    kTextTooLong = 6,
    // Bounds the exit statuses ReadApart accepts and sizes the text table.
    kOutcomeCount
};
// Indexed by Outcome, so the texts must stay in the order of the enumerators.
const char* const kOutcomeText[kOutcomeCount] = {
    "",
    "the workbook is damaged or not an Excel workbook",
    "the workbook is protected by a password",
    "the workbook has no worksheet",
    "the workbook holds too many worksheets",
    "the worksheet holds too many cells",
    "a text of the worksheet is too long",
};
// The reading process's report may not exceed this.
constexpr size_t kMaxReport = size_t(1) << 30;
// Nor may it take longer than this.
constexpr unsigned kMaxSeconds = 600;
constexpr unsigned kMaxSheetRows = 65536;
constexpr unsigned kMaxSheetColumns = 256;

// Length-prefixed numbers and texts into the pipe.
class Report {
public:
    explicit Report(int fd) : m_fd(fd) {}
    void Number(uint32_t v)
    {
        // Lowest byte first, as Reading::Number puts it together again.
        char b[4] = { char(v), char(v >> 8), char(v >> 16), char(v >> 24) };
        m_buffer.append(b, 4);
        // Sends in blocks of about 64 KB, which keeps the child's memory small and saves system
        // calls. What is left at the end goes out with the last Flush in ReadApart.
        if (m_buffer.size() >= 65536)
            Flush();
    }
    void Text(const std::string& t)
    {
        Number(uint32_t(t.size()));
        m_buffer += t;
        if (m_buffer.size() >= 65536)
            Flush();
    }
    bool Flush()
    {
        // A write to a pipe may take fewer bytes than offered or be interrupted by a signal, so it
        // goes on from done until the buffer is gone.
        size_t done = 0;
        while (done < m_buffer.size()) {
            const ssize_t n = ::write(m_fd, m_buffer.data() + done, m_buffer.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            done += size_t(n);
        }
        m_buffer.clear();
        return true;
    }

private:
    int m_fd;
    std::string m_buffer;
};

// Takes a report apart in the order Report wrote it. It keeps a reference to the bytes, so the
// string must outlive it and must not be refilled while it is in use.
class Reading {
public:
    explicit Reading(const std::string& bytes) : m_bytes(bytes) {}
    bool Number(uint32_t& v)
    {
        // m_at never passes the size, so this subtraction cannot wrap, while m_at + 4 on the other
        // side would need its own overflow check.
        if (m_bytes.size() - m_at < 4)
            return false;
        const auto* b = reinterpret_cast<const uint8_t*>(m_bytes.data() + m_at);
        v = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
        m_at += 4;
        return true;
    }
    bool Text(std::string& t)
    {
        uint32_t n = 0;
        // The length comes from the report and is checked against the bytes left before anything
        // is copied.
        if (!Number(n) || m_bytes.size() - m_at < n)
            return false;
        t.assign(m_bytes, m_at, n);
        m_at += n;
        return true;
    }

private:
    const std::string& m_bytes;
    size_t m_at = 0;
};

// libfreexl is not safe on every damaged file: it reads in a process of
// its own, whose crash or hang is a damaged workbook. The work's outcome is
// its exit status; false when it did not end by itself.
bool ReadApart(const std::function<int(Report&)>& work, std::string& report, int& outcome)
{
    int fds[2];
    // Close-on-exec keeps the pipe out of programs the process starts meanwhile; an inherited
    // write end would keep the read loop below from seeing the end.
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return false;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    if (pid == 0) {
        ::close(fds[0]);
        // The library's faults on damaged files are this process's outcome,
        // whatever handlers the program installed.
        for (int sig : { SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGALRM })
            ::signal(sig, SIG_DFL);
#if TN_ADDRESS_SANITIZER
        // Under the address sanitizer a fault is reported by its runtime instead of ending in a
        // plain signal. The report is discarded and the process ends with kDamaged, so the parent
        // sees an ordinary outcome.
        __sanitizer_set_report_path("/dev/null");
        __sanitizer_set_death_callback([] { ::_exit(kDamaged); });
#endif
        ::alarm(kMaxSeconds);
        // Counts as damaged until the work has returned and its last bytes are written.
        int code = kDamaged;
        // No exception may leave this block: it would unwind into the child's copy of the caller's
        // code. The child ends through _exit, which skips the exit handlers and buffered output
        // inherited from the parent.
        try {
            Report out(fds[1]);
            code = work(out);
            if (!out.Flush())
                code = kDamaged;
        } catch (...) {
            code = kDamaged;
        }
        ::_exit(code);
    }
    ::close(fds[1]);
    // The parent's own write end is closed by now. Otherwise read would never return 0, even after
    // the child has ended.
    report.clear();
    bool whole = true;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        // Checked before appending, so report never grows past kMaxReport. The child is killed
        // because it could otherwise block on a full pipe while waitpid waits for it.
        if (report.size() + size_t(n) > kMaxReport) {
            whole = false;
            ::kill(pid, SIGKILL);
            break;
        }
        report.append(buf, size_t(n));
    }
    ::close(fds[0]);
    int status = 0;
    // The child is waited for on each path, also after a kill, so that it does not stay behind as
    // a zombie.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    if (!whole) {
        // The kill was the parent's decision, so the signal status is not looked at and the size
        // is given as the reason.
        outcome = kTooManyCells;
        return true;
    }
    // Ended by a signal: a crash in the library, or the alarm after kMaxSeconds.
    if (!WIFEXITED(status))
        return false;
    // An exit status outside the enum becomes kDamaged, which keeps the caller's index into
    // kOutcomeText in range.
    outcome = WEXITSTATUS(status) < kOutcomeCount ? WEXITSTATUS(status) : kDamaged;
    return true;
}

// Opens the workbook in the reading process: kRead with the handle, or
// what went wrong.
int OpenBook(const std::filesystem::path& path, std::unique_ptr<const void, BookCloser>& book)
{
    const void* handle = nullptr;
    const int opened = freexl_open(path.c_str(), &handle);
    // Taken over before the result is checked, so a handle set by a failed open is closed too.
    book.reset(handle);
    if (opened != FREEXL_OK || !handle)
        return kDamaged;
    unsigned int info = 0;
    // A password state that cannot be found out is treated like a protected workbook.
    if (freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &info) != FREEXL_OK || info == FREEXL_BIFF_OBFUSCATED)
        return kProtected;
    return kRead;
}

// The sheets' names.
int ListSheets(const std::filesystem::path& path, Report& out)
{
    std::unique_ptr<const void, BookCloser> book;
    if (int e = OpenBook(path, book))
        return e;
    unsigned int count = 0;
    if (freexl_get_info(book.get(), FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK || count == 0)
        return kNoSheet;
    if (count > TNImportExcel::kMaxWorksheets)
        return kTooManySheets;
    // The count goes first, since Load uses it to know how many names follow.
    out.Number(count);
    for (unsigned int i = 0; i < count; ++i) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(book.get(), uint16_t(i), &name) != FREEXL_OK || !name)
            return kDamaged;
        // An overlong sheet name is cut at kMaxText, whereas an overlong cell text fails the
        // import.
        out.Text(std::string(name, strnlen(name, TNImportExcel::kMaxText)));
    }
    return kRead;
}

// The rows of a sheet that hold a value: the row number from 1, the count
// of values up to the last one, and the values.
int ReadSheet(const std::filesystem::path& path, uint16_t sheet, Report& out)
{
    std::unique_ptr<const void, BookCloser> book;
    if (int e = OpenBook(path, book))
        return e;
    if (freexl_select_active_worksheet(book.get(), sheet) != FREEXL_OK)
        return kDamaged;
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(book.get(), &rows, &columns) != FREEXL_OK)
        return kDamaged;
    // A sheet has at most 65,536 rows of 256 columns; a larger size is
    // damage, and one without columns holds nothing however many rows.
    if (rows > kMaxSheetRows || columns > kMaxSheetColumns)
        return kDamaged;
    // An empty sheet is a success with an empty report, from which Load makes no rows.
    if (rows == 0 || columns == 0)
        return kRead;
    std::vector<std::string> values;
    for (unsigned int r = 0; r < rows; ++r) {
        values.clear();
        // Stays 0 while the row has no value; otherwise it is the column count up to the last
        // value.
        size_t filled = 0;
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue cell {};
            if (freexl_get_cell_value(book.get(), r, c, &cell) != FREEXL_OK)
                return kDamaged;
            // A sparse sheet is mostly empty cells: they cost only this test.
            if (cell.type == FREEXL_CELL_NULL)
                continue;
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
                    // Looking one byte past the limit tells a text of exactly kMaxText from a
                    // longer one without scanning the whole text.
                    const size_t n = strnlen(cell.value.text_value, TNImportExcel::kMaxText + 1);
                    if (n > TNImportExcel::kMaxText)
                        return kTextTooLong;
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
            // A text that came out empty counts as no value, just like a missing cell.
            if (text.empty())
                continue;
            // Fills the skipped columns with empty texts. With values in A and D, values has size
            // 1 when c is 3; it grows to 3 and the push makes D the fourth.
            values.resize(c);
            values.push_back(std::move(text));
            filled = values.size();
        }
        // A row without values is no record; empty cells at its end are dropped.
        if (!filled)
            continue;
        // Row 5 with values in A and C is sent as 5, 3, then the texts of A, B (empty) and C. Load
        // reads them in this order.
        out.Number(r + 1);
        out.Number(uint32_t(filled));
        for (size_t i = 0; i < filled; ++i)
            out.Text(values[i]);
    }
    return kRead;
}

}

Error TNImportExcel::Open(const std::filesystem::path& path)
{
    m_path = path;
    // The rows and sheets of an earlier open go first, so a failed open does not leave them
    // behind.
    ClearRows();
    m_sheets.clear();
    m_columnCount = 0;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // A directory or named pipe is refused here, before the library tries to open it.
    if (ec || !std::filesystem::is_regular_file(path, ec))
        return Fail(kUnreadable, path, 0, "the file cannot be read");
    if (size > kMaxFileSize)
        return Fail(kBadSource, path, 0, "the file is too large to import");
    if (Error e = Load())
        return e;
    return RestartFile();
}

// Reads the names and the rows in two separate processes, because the sheet must be chosen in
// between, in the parent. The child's changes to memory are lost when it ends, so whatever the
// parent needs has to come through the report.
Error TNImportExcel::Load()
{
    std::string report;
    int outcome = kDamaged;
    const std::filesystem::path path = m_path;
    if (!ReadApart([&path](Report& out) { return ListSheets(path, out); }, report, outcome))
        return Fail(kBadSource, m_path, 0, kOutcomeText[kDamaged]);
    if (outcome != kRead)
        return Fail(kBadSource, m_path, 0, kOutcomeText[outcome]);
    Reading names(report);
    uint32_t count = 0;
    // The report is checked in full although the child gave success, since a library gone astray
    // may have written nonsense.
    if (!names.Number(count) || count == 0 || count > kMaxWorksheets)
        return Fail(kBadSource, m_path, 0, kOutcomeText[kDamaged]);
    for (uint32_t i = 0; i < count; ++i) {
        std::string name;
        if (!names.Text(name))
            return Fail(kBadSource, m_path, 0, kOutcomeText[kDamaged]);
        m_sheets.push_back(unistring::FromUTF8(name));
    }

    int16_t choice = 0;
    const bool kept = ResolveProfile(choice);
    // An unattended run must not switch to another sheet when the stored one is missing.
    if (!kept && IsExecutionMode() && m_profile.HasWorksheet())
        return Fail(kBadSource, m_path, 0, "the workbook lacks the worksheet the import reads");
    // A choice is asked for when there are several sheets, unless an unattended run has already
    // found its stored one. A single sheet is taken without asking.
    if (!(kept && IsExecutionMode()) && m_sheets.size() > 1) {
        const int16_t answer = SpecifyWorksheet(kept ? choice : m_profile.GetWorksheetIndex(), kept);
        // The answer counts from 1: with three sheets 1 to 3 are valid, and 0 or 4 cancels.
        if (answer <= 0 || size_t(answer - 1) >= m_sheets.size())
            return Error(TNExcelProfile::kCancelled);
        choice = int16_t(answer - 1);
    } else if (!kept) {
        choice = 0;
    }
    m_sheetName = m_sheets[size_t(choice)];
    // Index and name are stored together, so a later ResolveProfile finds the sheet by name even
    // if it has moved.
    m_profile.SetWorksheetIndex(choice);
    m_profile.SetWorksheetName(m_sheetName);

    const uint16_t sheet = uint16_t(choice);
    if (!ReadApart([&path, sheet](Report& out) { return ReadSheet(path, sheet, out); }, report, outcome))
        return Fail(kBadSource, m_path, 0, kOutcomeText[kDamaged]);
    if (outcome != kRead)
        return Fail(kBadSource, m_path, 0, kOutcomeText[outcome]);
    Reading rows(report);
    // Ends when no further row number can be read, which is the normal end of the report.
    for (uint32_t number = 0; rows.Number(number);) {
        uint32_t width = 0;
        if (!rows.Number(width) || width == 0 || width > 65536)
            return Fail(kBadSource, m_path, 0, kOutcomeText[kDamaged]);
        std::vector<unistring> values;
        for (uint32_t i = 0; i < width; ++i) {
            std::string text;
            if (!rows.Text(text))
                return Fail(kBadSource, m_path, 0, kOutcomeText[kDamaged]);
            values.push_back(unistring::FromUTF8(text));
        }
        // The widest row decides the column count. This has to come before AddRow, which is given
        // the values by move.
        m_columnCount = std::max(m_columnCount, values.size());
        AddRow(std::move(values), int64_t(number));
    }
    return {};
}

}
