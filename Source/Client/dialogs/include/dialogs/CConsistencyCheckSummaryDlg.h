#pragma once

#include "dialogs/CTNAlertDialog.h"

#include <filesystem>

// The summary after a consistency check: item 105 shows the summary, button
// 106 opens the log file.
class CConsistencyCheckSummaryDlg : public CTNAlertDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr uint32_t kTemplate = 1030;

    CConsistencyCheckSummaryDlg(uint32_t alertKind, std::filesystem::path logFile, Vireo::unistring summary);

    bool OnInitDialog() override;
    void OnShowLogFileButton();

private:
    std::filesystem::path m_logFile;
    Vireo::unistring m_summary;
};
