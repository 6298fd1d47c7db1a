/*
 * Shows the outcome of an item import from its logger: completed or cancelled, then the imported,
 * error and renamed counts. The logger is held by reference and must outlive the dialog, and a
 * button opens its log.
 */
#include "importexport/CImportItemSummaryDlog.h"

#include "framework/XResString.h"
#include "scripts/SendEvent.h"

#include "Plinth/ParamText.h"
#include "Trellis/ItemImportEventLogger.h"

#include <string>

namespace {

constexpr short kStrings = 329, kComplete = 1224, kCancelled = 1226;

}

MAC_BEGIN_MESSAGE_MAP(CImportItemSummaryDlog, CTNDialog)
MAC_ON_COMMAND(CImportItemSummaryDlog::kOpenLog, OnOpenLog)
MAC_END_MESSAGE_MAP()

CImportItemSummaryDlog::CImportItemSummaryDlog(Vireo::ItemImportEventLogger& logger)
    : CTNDialog(kTemplate), m_logger(logger)
{
}

bool CImportItemSummaryDlog::OnInitDialog()
{
    CTNDialog::OnInitDialog();
    Vireo::unistring line;
    GetCtlText(kOutcome, line);
    Vireo::Unicode::ParamText(line, XGetResString(kStrings, m_logger.IsCancelled() ? kCancelled : kComplete), {}, {}, {});
    SetCtlText(kOutcome, line);
    const int64_t counts[] = { m_logger.GetImportedCount(), m_logger.GetErrorCount(), m_logger.GetRenamedCount() };
    for (short i = 0; i < 3; ++i)
        SetCtlText(short(kImported + i), Vireo::unistring::FromUTF8(std::to_string(counts[i])));
    return true;
}

void CImportItemSummaryDlog::OnOpenLog()
{
    // Flushing first writes out buffered entries, so the log that opens is up to date.
    m_logger.Flush();
    SendOpenEvent(m_logger.GetLogPath(), std::nullopt);
}
