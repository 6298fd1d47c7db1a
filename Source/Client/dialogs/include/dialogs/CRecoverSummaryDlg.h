#pragma once

#include "dialogs/CTNAlertDialog.h"

#include <filesystem>

// The summary after a file recovery: item 105 shows the summary, button
// 110 opens the log file.
class CRecoverSummaryDlg : public CTNAlertDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr uint32_t kTemplate = 1029;

    CRecoverSummaryDlg(uint32_t alertKind, std::filesystem::path logFile, Vireo::unistring summary, int = 0);

    bool OnInitDialog() override;
    void OnShowLogFileButton();

private:
    std::filesystem::path m_logFile;
    Vireo::unistring m_summary;
};
