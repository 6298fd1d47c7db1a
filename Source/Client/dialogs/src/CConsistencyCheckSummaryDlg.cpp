/*
 * Shows the result text of a consistency check in control 105 and lets button 106 open the log
 * that goes with it. The summary and the log path are moved in at construction, so the dialog
 * keeps its own copies for as long as it is up.
 */
#include "dialogs/CConsistencyCheckSummaryDlg.h"

#include "LogFileOpener.h"

MAC_BEGIN_MESSAGE_MAP(CConsistencyCheckSummaryDlg, CTNAlertDialog)
MAC_ON_COMMAND(106, OnShowLogFileButton)
MAC_END_MESSAGE_MAP()

CConsistencyCheckSummaryDlg::CConsistencyCheckSummaryDlg(uint32_t alertKind, std::filesystem::path logFile, Vireo::unistring summary)
    : CTNAlertDialog(kTemplate, alertKind, 1, 1), m_logFile(std::move(logFile)), m_summary(std::move(summary))
{
}

bool CConsistencyCheckSummaryDlg::OnInitDialog()
{
    bool result = CTNAlertDialog::OnInitDialog();
    SetCtlText(105, m_summary);
    return result;
}

void CConsistencyCheckSummaryDlg::OnShowLogFileButton()
{
    // A log that cannot be opened leaves the summary as it is.
    (void)LOG_OpenLogFile(m_logFile);
}
