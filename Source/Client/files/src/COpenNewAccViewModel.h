#pragma once

#include "files/CustomDlogData.h"
#include "files/IXMacAccessoryViewModel.h"

#include <filesystem>
#include <string>
#include <vector>

class TNOpenNewAccessoryViewModel;

// The open panel's type pop-up (when other types than own database files
// are offered); choosing a type re-filters the panel or, for a source that
// is not a file, closes it. With a recurring import to set up, its check box.
class COpenNewAccViewModel : public IXMacAccessoryViewModel {
public:
    explicit COpenNewAccViewModel(const CustomDlogData& options);
    ~COpenNewAccViewModel() override;

    NSRef<NSView> MakeAccessoryView(NSSavePanel& panel) override;
    const char* GetCocoaNibName() const override { return "IDD_OPEN_NEW"; }

    // index from 0; changed tells whether the type changed. True when the
    // panel must close for the chosen type.
    bool UpdateFilterSelection(int index, bool& changed);
    const std::vector<std::string>& GetTypeTitles() const { return m_titles; }
    static constexpr NSInteger kRecurringTag = 110;
    bool PresentsRecurringAutomaticImport() const { return m_linkInfo != nullptr; }
    bool GetRecurringAutomaticImport() const;
    void SetRecurringAutomaticImport(bool on);
    // The open-remote dialog: true when it chose a file, which is then the
    // panel's answer (OpenMgr::sDlgDid 2).
    bool RunOpenRemoteDialog();
    const std::filesystem::path& GetRemotePath() const { return m_remotePath; }

private:
    NSRef<TNOpenNewAccessoryViewModel> m_cocoaModel;
    std::vector<std::string> m_titles;
    std::vector<bool> m_enabled;
    Vireo::TNImportLinkToInfo* m_linkInfo = nullptr;
    std::filesystem::path m_remotePath;
};
