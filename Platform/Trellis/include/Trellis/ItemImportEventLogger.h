#pragma once

#include "Plinth/Error.h"
#include "Plinth/unistring.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace Vireo {

class DBFileUser;

// The item log of one destination file: one line an event, with the time,
// the file's name, the innermost item name and the text. The log is the
// file "Import.log" beside a local file; a hosted file's is in the user's
// settings folder (TablinumNova/Import.log). Lines are appended to a file of
// the user's own, made 0600; a link or another user's file there is left
// alone and nothing is logged.
class ItemImportEventLogger {
public:
    explicit ItemImportEventLogger(const DBFileUser& file);
    ~ItemImportEventLogger();
    ItemImportEventLogger(const ItemImportEventLogger&) = delete;
    ItemImportEventLogger& operator=(const ItemImportEventLogger&) = delete;

    // Level 0: the file's name; it clears the item names above it.
    void SetItemName(const unistring& name);
    void PushItemName(const unistring& name);
    void PopItemName();
    const unistring& GetItemName() const;

    // A line of string list 329 with the parameter put in.
    void LogMessage(int16_t strID, const unistring& param = {});
    void LogText(const unistring& text);
    // An error line; counted.
    void LogError(const Error& error, const unistring& detail = {});
    // An item that took another name on a clash; counted.
    void LogItemImportedAs(const unistring& name, const unistring& newName);

    void SetCancelled(bool cancelled) { m_cancelled = cancelled; }
    bool IsCancelled() const { return m_cancelled; }
    void SetImportedCount(int64_t count) { m_imported = count; }
    int64_t GetImportedCount() const { return m_imported; }
    int64_t GetErrorCount() const { return m_errors; }
    int64_t GetRenamedCount() const { return m_renamed; }

    const std::filesystem::path& GetLogPath() const { return m_path; }
    void Flush();
    static std::filesystem::path LogPathFor(const DBFileUser& file);

private:
    void WriteLine(const unistring& text);

    std::filesystem::path m_path;
    int m_fd = -1;
    bool m_opened = false;
    std::vector<unistring> m_names;
    bool m_cancelled = false;
    int64_t m_imported = 0, m_errors = 0, m_renamed = 0;
};

}
