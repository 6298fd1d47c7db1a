/*
 * Edit control for a calculation, checked against the file's schema when the control is validated.
 * Validate() keeps the outcome in m_lastCheck, which HiliteErrorText() uses to select the faulty
 * part of the text. The static mShowAlert is shared by all these controls and decides whether a
 * bad formula is reported and whether it holds the user in the field.
 */
#include "dialogs/CTNCalculationEditCtl.h"

#include "dialogs/TNError.h"
#include "framework/XWndView.h"

#include "Stratum/DBCalcFormula.h"
#include "Stratum/DBError.h"
#include "Stratum/DBFileUser.h"

MAC_IMPLEMENT_DYNCREATE(CTNCalculationEditCtl, CTNEditCtl)
MAC_IMPLEMENT_DYNCREATE(CustomMenuCalculationEditCtl, CTNCalculationEditCtl)

int32_t CTNCalculationEditCtl::mShowAlert = 0;

int CTNCalculationEditCtl::GetQuotingOption() const
{
    // The conditional covers the whole test: 1 if quoting is not turned off and the result is not
    // a number, otherwise 0.
    return !m_noQuoting && m_resultType != Vireo::DBDataType::kNumber ? 1 : 0;
}

bool CTNCalculationEditCtl::Validate()
{
    XWndView* view = GetView();
    // No check is made when the focus has gone to the companion control, or once mShowAlert is
    // above 1.
    if (!view || (m_companion != 0 && view->GetCtlFocus() == int(m_companion)) || mShowAlert > 1)
        return true;
    // Without a file there is no catalog to check the formula against.
    if (!m_file)
        return true;
    const int id = int(GetDlgCtrlID());
    Vireo::unistring text;
    view->GetCtlText(id, text);
    // For a text result with m_extraOption set the options are 1 | 0x10, which is 0x11.
    uint32_t options = uint32_t(GetQuotingOption());
    if (m_extraOption)
        options |= 0x10;
    auto& file = const_cast<Vireo::DBFileUser&>(*m_file);
    m_lastCheck = Vireo::DBCalcFormula::IsValid(text, m_table ? m_table->Value() : 0, file.GetSchema(),
        Vireo::DBLocale {}, options);
    if (m_lastCheck) {
        // Raised before the error is reported, so a Validate() call that arrives meanwhile returns
        // true at once.
        if (mShowAlert == 1)
            mShowAlert = 3;
        HiliteErrorText();
        TNError error(m_lastCheck);
        TNError::HandleFieldDefinitionError(error, {}, {}, false);
        // With mShowAlert at 0 the bad formula is refused; from 1 up it has been reported but the
        // control lets go.
        return mShowAlert > 0;
    }
    view->SetCtlText(id, text);
    return true;
}

void CTNCalculationEditCtl::HiliteErrorText()
{
    // An error without a stored range leaves the selection as it is.
    Vireo::DBScanError range;
    if (!Vireo::DBScanError::Retrieve(m_lastCheck, range))
        return;
    SetSel(range.start, range.end);
}
