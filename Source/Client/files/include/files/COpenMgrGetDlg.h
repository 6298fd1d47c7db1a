#pragma once

#include "files/IXMacAccessoryViewModel.h"
#include "Plinth/unistring.h"

#include <cstdint>
#include <filesystem>
#include <vector>

// Counts a panel while it is up, however its run ends.
class COpenMgrDlgInstanceCounter {
public:
    COpenMgrDlgInstanceCounter();
    ~COpenMgrDlgInstanceCounter();
    COpenMgrDlgInstanceCounter(const COpenMgrDlgInstanceCounter&) = delete;
    COpenMgrDlgInstanceCounter& operator=(const COpenMgrDlgInstanceCounter&) = delete;
};

// Runs one open panel: titles from string list 329, the model's controls,
// the filter callback deciding which items are offered.
class COpenMgrGetDlg {
public:
    // True hides the item.
    using Filter = bool (*)(const std::filesystem::path&);

    COpenMgrGetDlg(Filter filter, int16_t kind, std::filesystem::path& path, IXMacAccessoryViewModel* model,
        int16_t titleId, int16_t promptId, Vireo::unistring banner);
    virtual ~COpenMgrGetDlg() = default;
    COpenMgrGetDlg(const COpenMgrGetDlg&) = delete;
    COpenMgrGetDlg& operator=(const COpenMgrGetDlg&) = delete;

    void SetMultipleSelection(bool multiple) { m_multiple = multiple; }
    // The chosen paths are appended to it; not owned.
    void SetResultList(std::vector<std::filesystem::path>* list) { m_results = list; }
    void SetActionLabel(Vireo::unistring label) { m_actionLabel = std::move(label); }

    // True when the panel ended with OK and at least one path was taken.
    virtual bool DoModal();

    // The panels up now.
    static int32_t m_dlgCount;

protected:
    bool m_multiple = false;
    std::vector<std::filesystem::path>* m_results = nullptr;
    Filter m_filter;
    std::filesystem::path& m_path;
    IXMacAccessoryViewModel* m_model;
    Vireo::unistring m_banner;
    int16_t m_kind;
    int16_t m_titleId;
    int16_t m_promptId;
    Vireo::unistring m_actionLabel;
};
