/*
 * Shows the result of a recovery as an alert: the summary goes into control 105 once the base
 * dialog has initialised, and command 110 opens the log file whose path was given at construction.
 */
#include "dialogs/CRecoverSummaryDlg.h"

#include "LogFileOpener.h"

MAC_BEGIN_MESSAGE_MAP(CRecoverSummaryDlg, CTNAlertDialog)
MAC_ON_COMMAND(110, OnShowLogFileButton)
MAC_END_MESSAGE_MAP()

CRecoverSummaryDlg::CRecoverSummaryDlg(uint32_t alertKind, std::filesystem::path logFile, Vireo::unistring summary, int)
    : CTNAlertDialog(kTemplate, alertKind, 1, 1), m_logFile(std::move(logFile)), m_summary(std::move(summary))
{
}

bool CRecoverSummaryDlg::OnInitDialog()
{
    bool result = CTNAlertDialog::OnInitDialog();
    SetCtlText(105, m_summary);
    return result;
}

void CRecoverSummaryDlg::OnShowLogFileButton()
{
    // A log that cannot be opened leaves the summary as it is.
    (void)LOG_OpenLogFile(m_logFile);
}
