/*
 * Shows the outcome of a replace run: the constructor picks the template by window mode, and
 * OnInitDialog fills each line through SetItem.
 */
#include "CFindReplaceStatusDlog.h"

#include "docwindow/TNDocWindow.h"
#include "framework/XResString.h"

#include "Trellis/DataEntryView.h"

#include <algorithm>
#include <string>

namespace {

constexpr int16_t kStrings = 329;
constexpr short kFinished = 2405, kStopped = 2410, kFound = 2406, kReplaced = 2407, kRecords = 2408, kRequests = 2409;
constexpr int16_t kCancelled = 1, kTextTooLong = 2013;

using DEV = Vireo::DataEntryView;

}

// The window and summary are held by reference and must outlive the dialog; the error is held by
// value.
CFindReplaceStatusDlog::CFindReplaceStatusDlog(const TNDocWindow& window, const FindReplaceSummary& summary,
    const Vireo::Error& error)
    : CTNDialog(window.GetUserMode() == DEV::kLayoutMode ? kLayoutTemplate : kTemplate)
    , m_window(window)
    , m_summary(summary)
    , m_error(error)
{
}

bool CFindReplaceStatusDlog::OnInitDialog()
{
    const bool result = CTNDialog::OnInitDialog();
    // Any other code, no error included, shows the finished text.
    const bool stopped = m_error.Code() == kCancelled || m_error.Code() == kTextTooLong;
    SetItem(100, stopped ? kStopped : kFinished, 0);
    // The found count is never shown below the replaced one: 3 found and 5 replaced shows 5.
    SetItem(101, kFound, std::max(m_summary.found, m_summary.replaced));
    SetItem(102, kReplaced, m_summary.replaced);
    if (m_window.GetUserMode() != DEV::kLayoutMode) {
        SetItem(103, m_window.GetUserMode() == DEV::kFindMode ? kRequests : kRecords, m_summary.recordsSearched);
        SetItem(104, -1, m_summary.fieldsSearched);
    }
    return result;
}

void CFindReplaceStatusDlog::SetItem(unsigned int id, short index, long long value)
{
    if (index >= 0) {
        SetCtlText(int(id), XGetResString(kStrings, index));
        // The finished text takes no value; the stopped text goes on with the 0 passed in.
        if (index == kFinished)
            return;
    }
    SetCtlParamText(int(id), Vireo::unistring::FromASCII(std::to_string(value)));
}
