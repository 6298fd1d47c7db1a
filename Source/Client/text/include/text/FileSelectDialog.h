#pragma once

#include "Plinth/unistring.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class FileDialogFileFilterBase;
class XWindow;

// The plain open panel: one file (or several) of the types its filter
// allows, without the accessory views of the document panels.
class FileSelectDialog {
public:
    FileSelectDialog(XWindow* parent, uint32_t dialogID) : m_parent(parent), m_dialogID(dialogID) {}
    virtual ~FileSelectDialog() = default;

    void SetDialogWindowTitle(const Vireo::unistring& title) { m_title = title; }
    void SetMessage(const Vireo::unistring& message) { m_message = message; }
    void SetStandardButtonTitles(const Vireo::unistring& defaultTitle, const Vireo::unistring& cancelTitle)
    {
        m_defaultButton = defaultTitle;
        m_cancelButton = cancelTitle;
    }
    void SetDefaultFilename(const Vireo::unistring& name) { m_defaultName = name; }
    void SetAllowMultipleSelections(bool allow) { m_multiple = allow; }
    // Not owned.
    void SetFileFilter(FileDialogFileFilterBase* filter) { m_filter = filter; }
    uint32_t GetDialogID() const { return m_dialogID; }

    // True with the chosen files in paths; false on cancel or without a
    // filter, paths left as they were.
    virtual bool GetFileSelections(std::vector<std::filesystem::path>& paths);

protected:
    // A text handed to the panel only when it is set.
    static std::optional<std::string> Given(const Vireo::unistring& text);

    XWindow* m_parent;
    uint32_t m_dialogID;
    Vireo::unistring m_title;
    Vireo::unistring m_message;
    Vireo::unistring m_defaultName;
    Vireo::unistring m_defaultButton;
    Vireo::unistring m_cancelButton;
    FileDialogFileFilterBase* m_filter = nullptr;
    bool m_multiple = false;
};
