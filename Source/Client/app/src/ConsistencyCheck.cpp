/*
 * Verifies a file with a log written to the same folder, then sorts the result code into one of
 * two endings. A code from the stopping list goes to the error alert, and any other code leads to
 * the summary dialog with the counts gathered on the way.
 */
#include "ConsistencyCheck.h"

#include "dialogs/CConsistencyCheckSummaryDlg.h"
#include "dialogs/TNError.h"
#include "dialogs/TNTaskHandler.h"
#include "framework/XResString.h"

#include "Plinth/ParamText.h"
#include "Stratum/DBDamagedFile.h"
#include "Stratum/DBLogger.h"

#include <algorithm>
#include <string>

namespace {

constexpr uint32_t kNoProblems = 1, kProblems = 2;
constexpr int16_t kNoProblemsText = 874, kProblemsText = 875;
// Errors that stop a check before it tells anything of the file.
constexpr int16_t kStoppingErrors[] = { 1, 100, 300, 412, 806, 807, 808, 816 };

Vireo::unistring Number(uint32_t n) { return Vireo::unistring::FromUTF8(std::to_string(n)); }

}

void APP_CheckConsistency(const std::filesystem::path& file)
{
    const std::filesystem::path log = file.parent_path() / XGetResString(151, 0).ToUTF8();
    Vireo::DBLogger logger(log, false);
    TNTaskHandler::GetDefaultHandler();
    Vireo::DBDamagedFile::Statistics statistics;
    const Vireo::DBError e = Vireo::DBDamagedFile(file).Verify(statistics, logger, false);
    // A nonzero code outside the list is not an alert: it means the check ran and found problems.
    // So 0 gives text 874, 807 gives the alert and an unlisted code such as 5 gives text 875.
    if (std::find(std::begin(kStoppingErrors), std::end(kStoppingErrors), e.Code()) != std::end(kStoppingErrors)) {
        TNError::HandleError(TNError(e));
        return;
    }
    const bool sound = e.Code() == 0;
    Vireo::unistring summary = XGetResString(329, sound ? kNoProblemsText : kProblemsText);
    // The counts fill the text's parameters by position, so this order must match the resource
    // strings: records, problems, pages.
    Vireo::Unicode::ParamText(summary, Number(statistics.records), Number(statistics.problems), Number(statistics.pages), {});
    CConsistencyCheckSummaryDlg(sound ? kNoProblems : kProblems, log, summary).DoModal();
}
