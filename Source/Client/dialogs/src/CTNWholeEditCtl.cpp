/*
 * Edit control for whole numbers, with two ways of reading the text. GetEnteredValue() and
 * GetValue() go through a double and return 32 bits, while WholeOf() works digit by digit in 64
 * bits for values a double could not hold exactly. Both drop the fraction. Validate() tests the
 * text against m_min and m_max, whereas GetValue() silently moves it into that range.
 */
#include "dialogs/CTNWholeEditCtl.h"

#include "dialogs/TNError.h"
#include "framework/XWndView.h"

#include <algorithm>
#include <cmath>
#include <limits>

MAC_IMPLEMENT_DYNCREATE(CTNWholeEditCtl, CTNEditCtl)

namespace {

Vireo::unistring Decimal(long long v)
{
    return Vireo::unistring::FromUTF8(std::to_string(v));
}

// Converting a NaN or an out-of-range double to an integer is undefined in C++, so those cases are
// settled before the cast.
int32_t ToInt32(double v)
{
    if (std::isnan(v))
        return 0;
    if (v <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (v >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return int32_t(v);
}

Vireo::unistring TextOf(const CMacControlBase& control)
{
    Vireo::unistring text;
    if (XWndView* view = control.GetView())
        view->GetCtlText(int(control.GetDlgCtrlID()), text);
    return text;
}

}

void CTNWholeEditCtl::SetValue(int32_t value)
{
    if (XWndView* view = GetView())
        view->SetCtlText(int(GetDlgCtrlID()), Decimal(value));
}

int32_t CTNWholeEditCtl::GetEnteredValue() const
{
    double v = 0;
    // The result of Parse() can be ignored because v is 0 when there is no digit. Truncation goes
    // towards zero, so "-2.7" gives -2.
    DialogNumberText::Parse(TextOf(*this), Vireo::DBLocale {}, v);
    return ToInt32(std::trunc(v));
}

int32_t CTNWholeEditCtl::GetValue() const
{
    // Held in 64 bits for the comparisons. The upper limit is applied last and wins if the two
    // cross, and the clamp below keeps the cast in range even when the limits are wider than 32
    // bits.
    long long v = GetEnteredValue();
    if (v < m_min)
        v = m_min;
    if (v >= m_max)
        v = m_max;
    return int32_t(std::clamp<long long>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

long long CTNWholeEditCtl::WholeOf(const Vireo::unistring& text, long long minimum, long long maximum)
{
    const char16_t separator = Vireo::DBLocale {}.DecimalSeparator();
    // Past this many the digits can only say "more than any bound".
    constexpr long long kMost = std::numeric_limits<long long>::max() / 10 - 9;
    bool negative = false, digit = false;
    long long magnitude = 0;
    for (char16_t raw : text.str()) {
        const char16_t c = DialogNumberText::FoldToASCII(raw);
        if (c >= u'0' && c <= u'9') {
            digit = true;
            // Up to kMost, ten times the number plus 9 still fits in a long long. Beyond it the
            // magnitude goes to the maximum and stays there, since that is itself above kMost.
            magnitude = magnitude > kMost ? std::numeric_limits<long long>::max() : magnitude * 10 + (c - u'0');
        } else if (c == separator) {
            // Stopping at the separator makes "12.9" read as 12; skipping it would give 129.
            break;
        } else if (c == u'-' && !digit) {
            // A minus after the first digit is ignored, so "5-" reads as 5.
            negative = true;
        }
    }
    // std::clamp needs its lower bound not to exceed the upper one, so crossed bounds yield the
    // minimum. Text without digits counts as 0 and is clamped as well: with bounds 1 and 9 it
    // gives 1.
    return std::clamp(negative ? -magnitude : magnitude, minimum, std::max(minimum, maximum));
}

long long CTNWholeEditCtl::GetWholeValue(long long minimum, long long maximum) const
{
    return WholeOf(TextOf(*this), minimum, maximum);
}

void CTNWholeEditCtl::SetWholeValue(long long value)
{
    if (XWndView* view = GetView())
        view->SetCtlText(int(GetDlgCtrlID()), Decimal(value));
}

bool CTNWholeEditCtl::FilterChar(char16_t c)
{
    // No decimal separator can be typed, and a minus only if the range reaches below zero.
    return FilterNumber(c, false, m_min < 0, Vireo::DBLocale {});
}

bool CTNWholeEditCtl::Validate()
{
    double number = 0;
    const bool isNumber = DialogNumberText::Parse(TextOf(*this), Vireo::DBLocale {}, number);
    // A field without digits counts as 0, which is allowed only where m_min does not exceed 0.
    const bool acceptable = isNumber || m_min <= 0;
    // Truncated before the test, as in GetEnteredValue(), so "10.9" passes with a maximum of 10
    // and is read as 10.
    const double value = std::trunc(number);
    if (acceptable && value >= double(m_min) && value <= double(m_max))
        return true;
    SetSel(0, -1);
    TNError::ErrorParamText(Decimal(m_min), Decimal(m_max));
    TNError::HandleError(TNError(int16_t(3351)));
    return false;
}
