/*
 * Asks for a number in one of two forms: the record, page or layout to go to, or how many records
 * to omit. The constructor used sets m_omit, and OnInitDialog and OnOK branch on it. m_number
 * gives the starting value and receives the answer in OnOK. The go-to form is checked against
 * m_maximum by the edit control, the omit form against the window's rows, and a refused number
 * leaves the dialog open unless a script suppresses error dialogs.
 */
#include "scripts/CSpecifyRecordNumberDlog.h"

#include "dialogs/CTNWholeEditCtl.h"
#include "dialogs/TNError.h"
#include "docwindow/NovaDocPreviewController.h"
#include "docwindow/TNDocWindow.h"
#include "framework/XResString.h"

#include "Trellis/ScriptRuntimeBase.h"

#include <algorithm>
#include <string>

namespace {

constexpr int16_t kTextList = 129;
constexpr int16_t kBrowseWhat = 563;
constexpr int16_t kFindWhat = 564;
constexpr int16_t kPreviewWhat = 565;
constexpr int16_t kLayoutWhat = 566;
constexpr int16_t kRangeOf = 567;
constexpr long kTextLimit = 255;
constexpr long long kLargestWhole = 0x7FFFFFFF;
constexpr int16_t kErrTooManyToOmit = 405;
constexpr int kCancel = 2;
constexpr int kSelectAllEnd = 32767;

int16_t WhatText(int16_t mode)
{
    // Browse is also the answer for modes not listed here.
    switch (mode) {
    case Vireo::DataEntryView::kFindMode:
        return kFindWhat;
    case Vireo::DataEntryView::kLayoutMode:
        return kLayoutWhat;
    case Vireo::DataEntryView::kPreviewMode:
        return kPreviewWhat;
    default:
        return kBrowseWhat;
    }
}

Vireo::unistring Number(long long n) { return Vireo::unistring::FromASCII(std::to_string(n)); }

}

CSpecifyRecordNumberDlog::CSpecifyRecordNumberDlog(const TNDocWindow& window, long long& number, const long long& maximum)
    : CTNDialog(kGoToTemplate)
    , m_window(window)
    , m_number(number)
    , m_maximum(maximum)
    , m_omit(false)
{
}

// No maximum is passed in: OnOK asks GetOmitMaximum when the number is confirmed.
CSpecifyRecordNumberDlog::CSpecifyRecordNumberDlog(const TNDocWindow& window, long long& number)
    : CTNDialog(kOmitTemplate)
    , m_window(window)
    , m_number(number)
    , m_omit(true)
{
}

bool CSpecifyRecordNumberDlog::OnInitDialog()
{
    const bool result = CTNDialog::OnInitDialog();
    if (m_omit) {
        // 0 is allowed here, unlike in the go-to form; OnOK then closes without a check against
        // the rows.
        DLOG_InstallWholeEdit(kNumberEdit, long(std::clamp(m_number, 0LL, kLargestWhole)), 0, long(kLargestWhole), kTextLimit);
    } else {
        const int16_t mode = m_window.GetUserMode();
        SetCtlParamText(kWhatText, XGetResString(kTextList, WhatText(mode)));
        Vireo::unistring range = XGetResString(kTextList, kRangeOf);
        // The escape takes exactly four hex digits, so the mark being replaced is the character
        // U+007F followed by the digit 1.
        range.ReplaceAll(u"\u007F1", Number(m_maximum).str());
        // A preview that has not laid out every page does not know its count.
        const auto* preview = m_window.GetPreviewController();
        if (mode == Vireo::DataEntryView::kPreviewMode
            && !(preview && preview->HasPreviewFlags(IDocPreviewController::kAllPagesArranged)))
            range.clear();
        SetCtlParamText(kRangeText, {}, {}, range);
        // Record numbers may pass 32 bits: the number is set and read whole.
        const long long maximum = std::max(m_maximum, 1LL);
        // The maximum was raised to at least 1, because std::clamp needs a lower bound that isn't
        // above the upper one. An empty set thus shows 1.
        if (CTNWholeEditCtl* edit = DLOG_InstallWholeEdit(kNumberEdit, 1, 1, long(maximum), kTextLimit))
            edit->SetWholeValue(std::clamp(m_number, 1LL, maximum));
    }
    SetCtlFocus(kNumberEdit);
    SelectDialogItemText(kNumberEdit, 0, kSelectAllEnd);
    return result;
}

void CSpecifyRecordNumberDlog::OnOK()
{
    auto* edit = MAC_DYNAMIC_DOWNCAST(CTNWholeEditCtl, GetDlgItem(kNumberEdit));
    if (!edit)
        return;
    // A number to go to outside 1 to the maximum is answered, and the dialog
    // stays for another.
    if (!m_omit && !edit->Validate())
        return;
    // Any number of digits; past the range the nearest end.
    m_number = m_omit ? edit->GetWholeValue(0, kLargestWhole) : edit->GetWholeValue(1, std::max(m_maximum, 1LL));
    // The value kept within the range is the one the dialog closes with.
    edit->SetWholeValue(m_number);
    // A go-to number has already been validated, and omitting 0 records can't exceed the rows, so
    // neither needs the check below.
    if (!m_omit || m_number < 1) {
        CTNDialog::OnOK();
        return;
    }
    const long long maximum = GetOmitMaximum();
    if (m_number <= maximum) {
        CTNDialog::OnOK();
        return;
    }
    TNError::ErrorParamText(Number(maximum));
    TNError::HandleError(TNError(kErrTooManyToOmit));
    const Vireo::ScriptRuntimeBase* runtime = m_window.GetScriptRuntime();
    // A script that suppresses error dialogs gets no second try: the dialog ends as cancelled
    // instead of waiting for another number.
    if (runtime && runtime->IsScript() && runtime->SuppressesErrorDialogs()) {
        EndDialog(kCancel);
        return;
    }
    // The largest allowed count is offered and selected, so it can be confirmed or typed over. It
    // is limited first because SetValue gets a 32-bit number.
    edit->SetValue(int32_t(std::min(maximum, kLargestWhole)));
    SelectDialogItemText(kNumberEdit, 0, kSelectAllEnd);
}

long long CSpecifyRecordNumberDlog::GetOmitMaximum() const
{
    const auto& rows = m_window.GetRowSet();
    if (!rows || m_window.GetCursor() < 0)
        return 0;
    // The cursor counts from 0 and its own record is included: with 10 rows and the cursor at 7,
    // rows 7, 8 and 9 remain, so 3 may be omitted and 4 is refused. A cursor past the end gives 0.
    return std::max<long long>(0, rows->GetRowCount() - m_window.GetCursor());
}
