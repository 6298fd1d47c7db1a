#pragma once

#include "docwindow/ContainerData.h"
#include "dialogs/CustomSelectFileModel.h"

#include "Plinth/FileFilterSpec.h"
#include "Plinth/unistring.h"

#include <optional>
#include <string>
#include <vector>

// The insert-file commands' model of the custom select-file panel: one
// file, its type chosen by the filter's pop-up, stored as a reference or
// in the field as the filter's storage setting lets the user choose.
class FLTR_CustomSelectFileModel : public CustomSelectFileModel, public InsertFileSelectOptions {
public:
    // The filter is not owned.
    explicit FLTR_CustomSelectFileModel(const Vireo::FileFilterSpec* filter) : m_filter(filter) {}

    void SetCanMultipleSelect(bool on) override { m_multiple = on; }
    void SetCanChooseFiles(bool on) override { m_files = on; }
    void SetCanChooseFolders(bool on) override { m_folders = on; }
    void SetCanCreateFolders(bool on) override { m_createFolders = on; }
    void SetShouldResolveLinksToOriginalFile(bool on) override { m_resolveLinks = on; }
    void SetDialogTitle(const Vireo::unistring& title) override { m_title = title; }
    void SetDialogBannerText(const Vireo::unistring& text) override { m_banner = text; }
    void SetOpenActionButtonTitle(const Vireo::unistring& title) override { m_action = title; }
    void AddSelectedFile(const std::string& path) override { m_selected.push_back(path); }
    void ClearSelectedFiles() override { m_selected.clear(); }
    bool GetCanMultipleSelect() const override { return m_multiple; }
    bool GetCanChooseFiles() const override { return m_files; }
    bool GetCanChooseFolders() const override { return m_folders; }
    bool GetCanCreateFolders() const override { return m_createFolders; }
    bool GetShouldResolveLinksToOriginalFile() const override { return m_resolveLinks; }
    Vireo::unistring GetDialogTitle() const override { return m_title; }
    Vireo::unistring GetDialogBannerText() const override { return m_banner; }
    Vireo::unistring GetOpenActionButtonTitle() const override { return m_action; }
    std::vector<std::string> GetSelectedFiles() const override { return m_selected; }
    // The filter's pop-up narrows the types.
    std::optional<std::vector<std::string>> GetAllowedFileTypes() const override { return std::nullopt; }
    std::string GetAccessoryViewControllerName() const override { return "InsertFileCustomAVController"; }
    std::string GetAccessoryViewNibName() const override { return "CSFAV_InsertFile"; }

    const Vireo::FileFilterSpec* GetFileFilter() const override { return m_filter; }
    // Fixed by a storage setting of 1 (always) or 2 (never); else the user's choice.
    bool GetShouldInsertAsReference() const override;
    void SetShouldInsertAsReference(bool on) override { m_asReference = on; }
    bool GetShouldCompress() const override { return m_compress; }
    // As a file under a display setting of 0; else as the file's type says.
    ContainerData::InsertAsType GetInsertAsType(const std::string& path) const;
    void SetShouldCompress(bool on) override { m_compress = on; }

private:
    const Vireo::FileFilterSpec* m_filter;
    bool m_multiple = false;
    bool m_files = true;
    bool m_folders = false;
    bool m_createFolders = false;
    bool m_resolveLinks = true;
    Vireo::unistring m_title;
    Vireo::unistring m_banner;
    Vireo::unistring m_action;
    std::vector<std::string> m_selected;
    bool m_asReference = false;
    bool m_compress = false;
};
