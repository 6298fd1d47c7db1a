/*
 * Appends import events to a log file as tab-separated lines: time, first name on the name stack,
 * innermost name, text. The Log calls count errors and renames, build their text from string
 * resources and end in WriteLine. That method opens the file at the first event, so a logger with
 * nothing to say creates none. If opening fails, lines are dropped while the counters go on.
 */
#include "Trellis/ItemImportEventLogger.h"

#include "Stratum/DBFile.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBResource.h"
#include "Stratum/StratumServices.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <string>

namespace Vireo {

namespace {

constexpr int16_t kStrings = 329;
constexpr int16_t kErrorLine = 1227, kImportedAsLine = 1228;

// One line an event whatever the names hold.
std::string OneLine(const unistring& text)
{
    // Tabs separate the columns and a newline ends the record, so control bytes become spaces.
    // Bytes of multibyte UTF-8 characters are 0x80 or higher; the cast keeps them from comparing
    // as negative.
    std::string out = text.ToUTF8();
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    return out;
}

std::string Now()
{
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts {};
    localtime_r(&t, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

}

ItemImportEventLogger::ItemImportEventLogger(const DBFileUser& file)
    : m_path(LogPathFor(file)), m_names { file.GetName() }
{
}

ItemImportEventLogger::~ItemImportEventLogger()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::filesystem::path ItemImportEventLogger::LogPathFor(const DBFileUser& file)
{
    if (!file.IsRemote() && !file.GetFile().GetPath().empty())
        return file.GetFile().GetPath().parent_path() / "Import.log";
    return GetUserConfigFolder() / "TablinumNova" / "Import.log";
}

// Replaces the whole stack, so the first name, which fills the second column, changes too.
void ItemImportEventLogger::SetItemName(const unistring& name) { m_names.assign(1, name); }

void ItemImportEventLogger::PushItemName(const unistring& name) { m_names.push_back(name); }

void ItemImportEventLogger::PopItemName()
{
    // The last name stays, because WriteLine and GetItemName read front() and back() without a
    // check.
    if (m_names.size() > 1)
        m_names.pop_back();
}

const unistring& ItemImportEventLogger::GetItemName() const { return m_names.back(); }

void ItemImportEventLogger::LogMessage(int16_t strID, const unistring& param)
{
    WriteLine(DBResource::SetParamText(kStrings, strID, 1, param));
}

void ItemImportEventLogger::LogText(const unistring& text) { WriteLine(text); }

void ItemImportEventLogger::LogError(const Error& error, const unistring& detail)
{
    ++m_errors;
    unistring text = DBResource::SetParamText(kStrings, kErrorLine, 1,
        unistring::FromUTF8(std::to_string(error.Code())), detail);
    WriteLine(text);
}

void ItemImportEventLogger::LogItemImportedAs(const unistring& name, const unistring& newName)
{
    ++m_renamed;
    WriteLine(DBResource::SetParamText(kStrings, kImportedAsLine, 1, name, newName));
}

void ItemImportEventLogger::WriteLine(const unistring& text)
{
    if (!m_opened) {
        // Set before the attempt, so a failed open is not tried again for later lines.
        m_opened = true;
        std::error_code ec;
        const std::filesystem::path folder = m_path.parent_path();
        if (!std::filesystem::exists(folder, ec)) {
            std::filesystem::create_directories(folder.parent_path(), ec);
            ::mkdir(folder.c_str(), 0700);
        }
        // O_APPEND puts each write at the end of the file, and O_NOFOLLOW refuses a symbolic link
        // as the last path component. The checks below use the open descriptor, so they concern
        // the very file that will be written.
        const int fd = ::open(m_path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
        struct stat st {};
        if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
            m_fd = fd;
        else if (fd >= 0)
            ::close(fd);
    }
    if (m_fd < 0)
        return;
    const std::string line = Now() + '\t' + OneLine(m_names.front()) + '\t'
        + (m_names.size() > 1 ? OneLine(m_names.back()) : "") + '\t' + OneLine(text) + '\n';
    // write() may take fewer bytes than asked, so the loop goes on from there. An error drops the
    // rest of the line.
    size_t written = 0;
    while (written < line.size()) {
        const ssize_t n = ::write(m_fd, line.data() + written, line.size() - written);
        if (n <= 0)
            break;
        written += size_t(n);
    }
}

void ItemImportEventLogger::Flush()
{
    if (m_fd >= 0)
        ::fdatasync(m_fd);
}

}
