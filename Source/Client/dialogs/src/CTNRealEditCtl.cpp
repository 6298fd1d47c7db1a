/*
 * Edit control for a decimal number with a range, a precision and its own locale. SetMinMax() sets
 * the rules that typing, display and validation then follow. Conversion is left to
 * DialogNumberText.
 */
#include "dialogs/CTNRealEditCtl.h"

#include "dialogs/TNError.h"
#include "framework/XWndView.h"

MAC_IMPLEMENT_DYNCREATE(CTNRealEditCtl, CTNEditCtl)

void CTNRealEditCtl::SetMinMax(double minimum, double maximum, short precision, bool allowZero)
{
    m_min = minimum;
    m_max = maximum;
    m_precision = precision;
    m_allowZero = allowZero;
}

void CTNRealEditCtl::SetValue(double value, bool usePrecision)
{
    int digits = 18;
    // A precision outside 0 to 18 falls back to 2 decimals, so with 25 the value 1.5 shows as
    // "1.50". With usePrecision off, 18 asks Format() for the shortest exact text.
    if (usePrecision)
        digits = m_precision >= 0 && m_precision <= 18 ? m_precision : 2;
    if (XWndView* view = GetView())
        view->SetCtlText(int(GetDlgCtrlID()), DialogNumberText::Format(value, digits, m_locale));
}

bool CTNRealEditCtl::GetValue(double& value) const
{
    Vireo::unistring text;
    if (XWndView* view = GetView())
        view->GetCtlText(int(GetDlgCtrlID()), text);
    return DialogNumberText::Parse(text, m_locale, value);
}

bool CTNRealEditCtl::FilterChar(char16_t c)
{
    return FilterNumber(c, true, m_min < 0, m_locale);
}

bool CTNRealEditCtl::Validate()
{
    double value = 0;
    const bool isNumber = GetValue(value);
    // GetValue() gives 0 for a field without digits, so m_allowZero also accepts an empty field,
    // even if the range is 1 to 10.
    if (value == 0 && m_allowZero)
        return true;
    if (isNumber && m_min <= value && value <= m_max)
        return true;
    // The whole text is selected so that typing replaces it; the alert then names both limits.
    SetSel(0, -1);
    TNError::ErrorParamText(DialogNumberText::Format(m_min, 3, m_locale), DialogNumberText::Format(m_max, 3, m_locale));
    TNError::HandleError(TNError(int16_t(3351)));
    return false;
}
